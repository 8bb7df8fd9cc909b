#pragma once

#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QVector>

#include <list>
#include <memory>

namespace Vesk::Document {

class IDocItem;
class IDocument;
class IStory;

// The item model of one document's text: one row per item of a story
// (paragraphs), or one row per page of the document (pages). A row's
// document ranges are its data in the range role (IRangeRole, 1266), as a
// RangeList; its plain text is its display data. GUI thread only.
class VESK_EXPORT Model : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Paragraphs of the document's main story.
    explicit Model(std::shared_ptr<IDocument> document, QObject* parent = nullptr);
    ~Model() override;

    std::shared_ptr<IDocument> getDocument() const;

    // Rows become the items (ItemUnit::Parag) of the story of that type and
    // name, or the document's pages (ItemUnit::Page) with their text in that
    // story. Resets the model.
    void setItemUnit(ItemUnit unit, StoryType type, const QString& name);
    ItemUnit getItemUnit() const { return m_unit; }
    std::shared_ptr<IStory> getStory() const { return m_story; }

    // With pages as rows, a page's footnotes belong to its row.
    void showFootnote(bool show);
    bool isFootnoteShown() const { return m_showFootnote; }

    // The row that holds a place (an item and a counted offset in it); with
    // `rest`, the counted characters from the row's start to the place.
    // Invalid when no row holds it.
    QModelIndex getDocItemIndex(const std::shared_ptr<const IDocItem>& item, int offset,
                                int* rest = nullptr) const;
    // The place `offset` units into a row's text; empty outside the rows.
    RangeBoundary getRangeBoundaryByIndex(int row, int offset, RangeUnit unit) const;
    // The item at a counted offset into a row's text.
    std::shared_ptr<const IDocItem> getDocItemByIndex(int row, int offset) const;
    // The page of a row: the row itself with pages as rows, else the page
    // its item starts on.
    std::shared_ptr<IPage> getPage(int row) const;
    // The range of a row's text in the model's story.
    std::shared_ptr<IRange> getRowRange(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    RangeList rowRanges(int row) const;
    int pageRow(const std::shared_ptr<IPage>& page) const;

    std::shared_ptr<IDocument> m_document;
    ItemUnit m_unit = ItemUnit::Parag;
    std::shared_ptr<IStory> m_story;
    std::shared_ptr<IStory> m_footnoteStory;
    bool m_showFootnote = true;
    // Paragraphs: the serial numbers of the story's items, ascending.
    QVector<int> m_serials;
    // Pages: the document's pages in order, and their rows by position.
    QVector<std::shared_ptr<IPage>> m_pages;
    QHash<int, int> m_pageRows;
    // Ranges of recently asked rows.
    mutable QHash<int, RangeList> m_cache;
    mutable std::list<int> m_cacheOrder;
};

} // namespace Vesk::Document
