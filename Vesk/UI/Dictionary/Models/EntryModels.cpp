/*
 * Holds two table models: one lists names with hit counts under a leading "All" row, the other
 * turns grouped dictionary hits into HTML, one box per row. The second keeps only row numbers of
 * hits; when a view asks for a row, rowHtml fetches each hit's document from the index model,
 * looks its book up in the book table and marks the text with the search model's highlighter. The
 * index model must therefore be the one the hits' source rows were taken from.
 */
#include "Vesk/UI/Dictionary/Models/EntryModels.h"

#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/text/IHighlighter.h"

#include <exception>

namespace Vesk::UI::Dictionary {

namespace {

QString fieldValue(const Vesk::Search::Document& document, const char* field)
{
    return document.getFieldValue(QString::fromLatin1(field), QString());
}

// What may stand in the script of a link: the link's fields are data.
QString linkToken(const QString& text)
{
    // Everything but ASCII letters, digits, underscore and hyphen is dropped, including quotes,
    // commas and inner spaces. A value can thus neither end the quoted script argument nor add a
    // field to its comma-separated list: " 12,a') " becomes "12a".
    QString out;
    for (const QChar c : text.trimmed()) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') ||
            c == QLatin1Char('-'))
            out += c;
    }
    return out;
}

QString searchInTextRow()
{
    return QStringLiteral(
               "<div style=\"text-align:center;\"><span onclick=\"myqt.onClickItem('searchInText')\" "
               "style=\"cursor:pointer;border-bottom:1px solid black;\">") +
           vesk::tr("Seacrh In Text").toHtmlEscaped() + QStringLiteral("</span></div>");
}

} // namespace

// --- ItemModel

ItemModel::ItemModel(QObject* parent) : QAbstractTableModel(parent) {}

void ItemModel::setItems(const QVector<Item>& items)
{
    beginResetModel();
    m_items.clear();
    m_items += items;
    endResetModel();
}

void ItemModel::setTotal(int total)
{
    // The total is kept apart from the items and shown only in row 0, so that one cell is all that
    // changes. With no items there is no row 0 to announce, and the number waits for the next
    // setItems.
    m_total = total;
    if (!m_items.isEmpty())
        emit dataChanged(index(0, 0), index(0, 0));
}

int ItemModel::rowCount(const QModelIndex& parent) const
{
    // The "All" row exists only beside real items: three items give four rows, none give zero
    // rather than a lone "All (0)".
    if (parent.isValid() || m_items.isEmpty())
        return 0;
    return m_items.size() + 1;
}

int ItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        if (row == 0)
            return vesk::tr("All") + QStringLiteral(" (%L1)").arg(m_total);
        // Row 0 is "All", so view row n shows item n - 1. The bound check above uses rowCount(),
        // which already includes that extra row.
        const Item& item = m_items.at(row - 1);
        // The count is filled into the suffix before it is joined to the name, so a percent sign
        // in a name is never taken for a placeholder.
        return item.name + QStringLiteral(" (%L1)").arg(item.count);
    }
    // The key's type follows m_nameKeys: the name as a string, or the id as an int. Row 0 answers
    // with an empty string or -1 in the same type, which tells a reader of the key that no single
    // item is chosen.
    if (role == KeyRole) {
        if (row == 0)
            return m_nameKeys ? QVariant(QString()) : QVariant(-1);
        const Item& item = m_items.at(row - 1);
        return m_nameKeys ? QVariant(item.name) : QVariant(item.id);
    }
    return {};
}

QVariant ItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- EntryDescriptionModel

EntryDescriptionModel::EntryDescriptionModel(Vesk::Search::ISearchProxyModel* searchModel, QObject* parent)
    : QAbstractTableModel(parent), m_searchModel(searchModel)
{}

// Defined here because destroying the index model needs its full type, which this source includes.
EntryDescriptionModel::~EntryDescriptionModel() = default;

void EntryDescriptionModel::setEntries(const QVector<EntryRow>& entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void EntryDescriptionModel::appendEntries(const QVector<EntryRow>& entries)
{
    // Only rows after the ones shown are an insertion; anything else is a
    // new set of rows.
    const int old = m_entries.size();
    // Rows match when both id and number of groups agree. With three rows shown and five given, a
    // match inserts rows 3 to 4; a list of equal or smaller size takes the reset path.
    bool prefix = entries.size() > old;
    for (int i = 0; prefix && i < old; ++i)
        prefix = entries.at(i).id == m_entries.at(i).id &&
                 entries.at(i).groups.size() == m_entries.at(i).groups.size();
    if (!prefix) {
        setEntries(entries);
        return;
    }
    beginInsertRows(QModelIndex(), old, entries.size() - 1);
    m_entries = entries;
    endInsertRows();
}

void EntryDescriptionModel::setBooks(const BookTable& books)
{
    beginResetModel();
    m_books = books;
    endResetModel();
}

void EntryDescriptionModel::setIndexModel(std::unique_ptr<Vesk::Search::IIndexModel> model)
{
    // Takes ownership and sends no signal. Rows are rendered on request, so the next data() call
    // reads from the new model, but a view repaints only after some other change such as
    // setEntries.
    m_indexModel = std::move(model);
}

int EntryDescriptionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int EntryDescriptionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant EntryDescriptionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant EntryDescriptionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The HTML is built anew on each request and not cached, so a costly row is paid for every
    // time a view reads it.
    return rowHtml(m_entries.at(index.row()));
}

QString EntryDescriptionModel::markedText(const QString& text) const
{
    if (m_searchModel) {
        if (const auto highlighter = m_searchModel->highlighter())
            return highlighter->highlight(text);
    }
    // rowHtml puts the result into markup as it stands, so plain text has to be escaped here.
    return text.toHtmlEscaped();
}

QString EntryDescriptionModel::rowHtml(const EntryRow& row) const
{
    // This row carries no hits, only the link, so it is answered before any document is read.
    if (row.id == EntryRow::SearchInTextId)
        return searchInTextRow();

    // These outlive the group loop: the heading and roots belong to the whole row, and lastTitle
    // keeps neighbouring groups with the same title from repeating it. Titles A, A, B give two
    // headings.
    QString entryHtml;
    QString parentEntry;
    QString rootHtml;
    QString lastBookName;
    QString lastTitle;
    for (const EntryGroup& group : row.groups) {
        QString title;
        QString bookName;
        QString descriptionsHtml;
        for (const EntryHit& hit : group.hits) {
            std::shared_ptr<Vesk::Search::Document> document;
            // A source row of -1 means the hit has no place in the index; it yields no document
            // and is skipped below.
            if (m_indexModel && hit.sourceRow >= 0) {
                const QVariant value =
                    m_indexModel->data(m_indexModel->index(hit.sourceRow, 0), Vesk::DocumentRole);
                document = value.value<std::shared_ptr<Vesk::Search::Document>>();
            }
            if (!document)
                continue;
            // The heading comes from the first document that names a parent entry. Roots are read
            // along with it, so later documents are not asked once it is found.
            if (parentEntry.isEmpty()) {
                parentEntry = fieldValue(*document, "parentEntry");
                const QStringList roots = document->getFieldValues(QStringLiteral("root"));
                if (!roots.isEmpty())
                    // Set off from the entry, as "entry [root: letters]".
                    rootHtml = QStringLiteral("&nbsp;[") + vesk::tr("root").toHtmlEscaped() +
                               QStringLiteral(": <span class=\"entry-root-title\">") +
                               roots.join(QLatin1Char(',')).toHtmlEscaped() + QStringLiteral("</span>]");
            }
            if (title.isEmpty())
                title = fieldValue(*document, "title");
            if (title != lastTitle) {
                entryHtml += QStringLiteral("<div><span class='Entry'>") + title.toHtmlEscaped() +
                             QStringLiteral("</span></div>");
                lastTitle = title;
            }
            // One line per page cited: descriptions of one page are joined.
            const QStringList descriptions = fieldValue(*document, "description").split(QStringLiteral("@@"));
            const QStringList pages = fieldValue(*document, "descriptionPage").split(QStringLiteral("@@"));
            QStringList keptDescriptions;
            QStringList keptPages;
            // Descriptions and pages pair up by position, and the loop stops at the shorter list.
            // Descriptions "a@@b@@c" with pages "1,5@@1,6@@1,5" give two lines: "a" joined with
            // "c" for page 1,5, and "b" for 1,6. Pages are compared as raw text, before trimming.
            for (int i = 0; i < descriptions.size() && i < pages.size(); ++i) {
                const int j = keptPages.indexOf(pages.at(i));
                if (j >= 0) {
                    // Set apart by the semicolon of the definitions' script.
                    keptDescriptions[j] += (descriptions.at(i).isRightToLeft() ? QStringLiteral("\u061B ")
                                                                               : QStringLiteral(" ; ")) +
                                           descriptions.at(i);
                } else {
                    keptDescriptions << descriptions.at(i);
                    keptPages << pages.at(i);
                }
            }
            const BookInfo info = m_books.value(fieldValue(*document, "bookID"));
            bookName = info.name;
            // A book without a name of its own borrows the short title of its series, if the
            // library finds one.
            if (bookName.isEmpty() && !info.seriesId.isEmpty()) {
                try {
                    if (const auto series =
                            Vesk::Library::LibraryService::getInstance()->getSeries(info.seriesId))
                        bookName = series->shortTitle;
                } catch (const std::exception&) {
                    // An unreadable catalogue leaves the name out.
                }
            }
            if (bookName != lastBookName)
                lastBookName = bookName;
            // An id that is empty after filtering turns off the passage links for this hit.
            const QString series = linkToken(info.seriesId);
            for (int k = 0; k < keptDescriptions.size(); ++k) {
                // The sense's line reads in its own script's direction, so
                // that the dash before it stands at its start, whatever the
                // interface's direction.
                const QString description = keptDescriptions.at(k).trimmed();
                descriptionsHtml +=
                    QStringLiteral("<div class=\"EntryDescription\" dir=\"%1\">-")
                        .arg(description.isRightToLeft() ? QLatin1String("rtl") : QLatin1String("ltr")) +
                    markedText(description);
                // A passage is offered only where a book is cited.
                if (!series.isEmpty()) {
                    const QStringList place = keptPages.at(k).trimmed().split(QLatin1Char(','));
                    // A page such as "2,115" fills the first two parts and leaves the third empty.
                    // Missing parts stay as empty fields, so the link always carries six fields
                    // after OpenBook and each keeps its position.
                    const auto part = [&](int i) {
                        return i < place.size() ? linkToken(place.at(i)) : QString();
                    };
                    descriptionsHtml +=
                        QStringLiteral(
                            "<img src=\"qrc:///Resources/images/goto.png\" style=\"cursor:pointer;\" "
                            "onclick=\"var _this=this;var tmr=setTimeout(function(){_this."
                            "scrollIntoViewIfNeeded()},900);myqt.onClickItem('OpenBook,") +
                        QStringList{series,
                                    QString::number(info.volume),
                                    QString::number(info.section),
                                    part(0),
                                    part(1),
                                    part(2)}
                            .join(QLatin1Char(',')) +
                        QStringLiteral("');\" />");
                }
                descriptionsHtml += QStringLiteral("</div>");
            }
        }
        // The title was added to entryHtml inside the hit loop while the descriptions were
        // gathered separately, which places the heading above them. The book is named once, below
        // the group's lines.
        entryHtml += QStringLiteral("<div >") + descriptionsHtml;
        if (!lastBookName.isEmpty())
            entryHtml += QStringLiteral("<div class=\"EntryBook\">(") + lastBookName.toHtmlEscaped() +
                         QStringLiteral(")</div>");
        entryHtml += QStringLiteral("</div>");
    }
    // Assembled last, since the heading and roots are known only after the hits have been read.
    // The entry HTML goes in unescaped because its parts were escaped or marked when they were
    // added.
    return QStringLiteral(
               "<div class='DicEntryBox'><div class='ParentEntry'><span class='ParentEntry-Title' >") +
           parentEntry.toHtmlEscaped() + QStringLiteral("</span><span class='entry-root-container'>") +
           rootHtml +
           QStringLiteral("</span></div><div class='entry-container' style='margin-right:10px;'>") +
           entryHtml + QStringLiteral("</div></div>");
}

} // namespace Vesk::UI::Dictionary
