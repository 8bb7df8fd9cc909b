#pragma once

#include "core/dbtree/ODBTreeNode.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryMedia.h"

#include <QPair>
#include <QVector>

namespace Vesk::UI::Gallery {

// A media with the category that files it.
using GalleryItem = QPair<std::shared_ptr<GalleryMedia>, std::shared_ptr<ITreeNode>>;
using GalleryItems = QVector<GalleryItem>;

// A category of the gallery (table "GalleryTree") with the media filed
// under it ("GalleryTree_medias").
class VESK_EXPORT GalleryTreeNode : public ODBTreeNode<GalleryTreeNode, ITreeNode>
{
public:
    ~GalleryTreeNode() override;

    QString tableName() const override { return QStringLiteral("GalleryTree"); }
    QString parentFiledName() const override { return QStringLiteral("parent"); }

    // Roles 0, 2 and 3: the title with the default locale's digits; IdRole: the id.
    QVariant data(int column, int role) const override;
    GalleryType type() const { return Category; }

    // The node's own media, then (when recursive) each child's items by
    // ascending id; built once per node, later calls return the same list.
    GalleryItems getItems(bool recursive);
    const QVector<std::shared_ptr<GalleryMedia>>& getMedias() const { return medias; }

protected:
    GalleryTreeNode() = default;

private:
    friend struct Db::Traits<GalleryTreeNode>;
    QVector<std::shared_ptr<GalleryMedia>> medias;
    // Nodes weakly: a node listing itself would own itself. The nodes are
    // this one and its loaded descendants, alive while it is.
    QVector<QPair<std::shared_ptr<GalleryMedia>, std::weak_ptr<ITreeNode>>> itemList;
    bool itemsPending = true;
};

} // namespace Vesk::UI::Gallery

namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<UI::Gallery::GalleryTreeNode>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<UI::Gallery::GalleryTreeNode> fromRow(Database& db, const Row& row);
};

} // namespace Vesk::Db
