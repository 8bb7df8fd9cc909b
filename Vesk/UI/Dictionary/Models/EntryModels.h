#pragma once

#include "core/search/IIndexModel.h"
#include "Vesk/UI/Core/Global.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Search {
class ISearchProxyModel;
}

namespace Vesk::UI::Dictionary {

// One hit of a search: the index document at `sourceRow`.
struct EntryHit
{
    int bookId = 0;
    QString text;
    QModelIndex proxyIndex;
    int sourceRow = -1;
};

// The hits of one word of an entry.
struct EntryGroup
{
    int id = 0;
    QString name;
    QVector<EntryHit> hits;
};

// The hits of one entry, shown as one box of the description.
struct EntryRow
{
    // The row that offers to search the texts of all entries.
    static constexpr int SearchInTextId = 0xFFFFFF;

    int id = 0;
    QString name;
    QVector<EntryGroup> groups;
};

// A library book that the dictionary cites, by its id in the dictionary.
struct BookInfo
{
    QString name;
    QString seriesId;
    int volume = 0;
    int section = 0;
    int spare = 0;
};

using BookTable = QMap<QString, BookInfo>;

// A filter list of the dictionary page: an "All" row, then one row per
// item, each with its count.
class VESK_EXPORT ItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1001;

    struct Item
    {
        int id = 0;
        QString name;
        int count = 0;
        int spare = -1;
    };

    explicit ItemModel(QObject* parent = nullptr);

    void setItems(const QVector<Item>& items);
    const QVector<Item>& items() const { return m_items; }
    void setTotal(int total);
    int total() const { return m_total; }
    // True: the key role gives the item's name (and "" for "All"); false:
    // its id (and -1 for "All").
    void setNameKeys(bool nameKeys) { m_nameKeys = nameKeys; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<Item> m_items;
    int m_total = 0;
    bool m_nameKeys = false;
};

// The description of the entries a search found: one HTML box per entry,
// built from the index documents of its hits each time it is asked for.
// Links raise the text view's item click events "OpenBook,<series>,
// <volume>,<section>,<page>,<start>,<end>" and "searchInText". Texts of the
// dictionary are escaped; only the search's marks are HTML.
class VESK_EXPORT EntryDescriptionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    EntryDescriptionModel(Vesk::Search::ISearchProxyModel* searchModel, QObject* parent = nullptr);
    ~EntryDescriptionModel() override;

    void setEntries(const QVector<EntryRow>& entries);
    // `entries` begins with the rows shown; the rows after them are added.
    void appendEntries(const QVector<EntryRow>& entries);
    const QVector<EntryRow>& entries() const { return m_entries; }
    void setBooks(const BookTable& books);
    const BookTable& books() const { return m_books; }
    // The index whose documents the rows show; owned from now on.
    void setIndexModel(std::unique_ptr<Vesk::Search::IIndexModel> model);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The HTML of one row.
    QString rowHtml(const EntryRow& row) const;

private:
    QString markedText(const QString& text) const;

    QPointer<Vesk::Search::ISearchProxyModel> m_searchModel;
    QVector<EntryRow> m_entries;
    BookTable m_books;
    std::unique_ptr<Vesk::Search::IIndexModel> m_indexModel;
};

} // namespace Vesk::UI::Dictionary
