/*
 * Builds the category tree from its rows and lists the media under a category. Loading a row makes
 * the node, links it to its parent and loads its media, sharing both through the thread's session
 * if there is one. The node then gathers its items on first demand and keeps them with weak
 * references to their categories.
 */
#include "Vesk/UI/Gallery/GalleryTree/GalleryTreeNode.h"

#include "core/text/TextPreProcess.h"

#include <QLocale>

namespace Vesk::UI::Gallery {

GalleryTreeNode::~GalleryTreeNode() = default;

QVariant GalleryTreeNode::data(int, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return Vesk::Utility::TextPreProcess::localizeDigit(title, QLocale());
    case IdRole:
        return id;
    default:
        return QVariant();
    }
}

// Puts the node's own media first, then those of each child in turn: 2 of its own and a child with
// 3 give 5 items. Each item names the category that holds the media directly, not the one asked.
GalleryItems GalleryTreeNode::getItems(bool recursive)
{
    if (itemsPending) {
        itemsPending = false;
        // The list belongs to this node, so a strong pointer to itself would keep the node alive
        // for ever.
        const std::weak_ptr<ITreeNode> self = weak_from_this();
        for (const auto& media : medias)
            itemList.append({media, self});
        if (recursive) {
            for (const auto& child : children()) {
                if (auto node = std::dynamic_pointer_cast<GalleryTreeNode>(child))
                    for (const GalleryItem& item : node->getItems(true))
                        itemList.append({item.first, item.second});
            }
        }
    }
    GalleryItems items;
    items.reserve(itemList.size());
    // The caller gets strong pointers; an item whose category is gone has a null one but keeps its
    // media.
    for (const auto& item : qAsConst(itemList))
        items.append(GalleryItem(item.first, item.second.lock()));
    return items;
}

} // namespace Vesk::UI::Gallery

namespace Vesk::Db {

using UI::Gallery::GalleryMedia;
using UI::Gallery::GallerySession;
using UI::Gallery::GalleryTreeNode;

namespace {
const char* const kTreeColumns =
    "SELECT \"GalleryTree\".\"title\", \"GalleryTree\".\"id\", \"GalleryTree\".\"levelNo\", "
    "\"GalleryTree\".\"parent\" FROM \"GalleryTree\"";
}

QString Traits<GalleryTreeNode>::querySql()
{
    // The left join keeps a category without a parent, which an inner join would drop, and with it
    // the root.
    return QString::fromLatin1(kTreeColumns) +
           QStringLiteral(
               " LEFT JOIN \"GalleryTree\" AS \"parent\" ON \"parent\".\"id\"=\"GalleryTree\".\"parent\"");
}

QString Traits<GalleryTreeNode>::findSql()
{
    return QString::fromLatin1(kTreeColumns) + QStringLiteral(" WHERE \"GalleryTree\".\"id\"=?");
}

std::shared_ptr<GalleryTreeNode> Traits<GalleryTreeNode>::fromRow(Database& db, const Row& row)
{
    const int id = row.value(1).toInt();
    GallerySession* session = GallerySession::current();
    if (session) {
        // Returns the shared node even while it is still being filled further up the call chain.
        if (auto cached = session->nodes.value(id))
            return cached;
    }
    std::shared_ptr<GalleryTreeNode> node(new GalleryTreeNode);
    node->title = row.value(0).toString();
    node->id = id;
    node->levelNo = row.value(2).toInt();
    // Stored before the parent and media are loaded, so that a load which comes back to this id
    // meets this node instead of building a second one.
    if (session)
        session->nodes.insert(id, node);
    try {
        // A child loaded by its parent holds it weakly: a loaded tree is no
        // cycle of owners.
        GalleryTreeNode::linkParent(db, node, row.value(3), 256, "the gallery's categories form a cycle");
        // A row without a media names nothing to show; it is left out.
        const QVector<Row> mediaRows = db.select(
            QStringLiteral("SELECT \"GalleryTree_medias\".\"MediaId\" FROM \"GalleryTree_medias\" WHERE "
                           "\"GalleryTree_medias\".\"NodeId\"=?"),
            {id});
        for (const Row& mediaRow : mediaRows) {
            // With a session, a media listed in several categories is loaded into one shared
            // record.
            if (mediaRow.value(0).isValid())
                node->medias.append(load<GalleryMedia>(db, mediaRow.value(0)));
        }
    } catch (...) {
        // Takes the half-filled node out again, so that a later load of this id starts afresh; the
        // error still reaches the caller.
        if (session)
            session->nodes.remove(id);
        throw;
    }
    // Runs after the parent and media are in place, outside the block that undoes a failed load.
    GalleryTreeNode::loaded(node);
    node->init(CallbackEvent::PostLoad, db);
    return node;
}

} // namespace Vesk::Db
