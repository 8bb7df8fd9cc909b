/*
 * Turns a series from the library into the HTML paragraphs of a book information page. fromLibrary
 * copies the series' fields into a plain BookInfoData, bookInfoRows makes keyed HTML rows of it,
 * and bookInfoParagraphs cuts the shown rows into paragraphs. The edition's list, parsed by
 * configuredBookInfoRows, decides which rows show and in what order. Rows carry the marker "{br}"
 * wherever a paragraph ends, and only the last step resolves it. The library is asked afresh on
 * each call, and a missing library gives empty results.
 */
#include "Vesk/UI/Bibliography/BibliographyWidget/BookInfo.h"

#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"

#include <QCoreApplication>

#include <algorithm>

namespace Vesk::UI::Bibliography {

using Library::FieldName;

// With no library or an unknown id the default data goes back with found still false, which
// bookInfoRows turns into no rows at all.
BookInfoData BookInfoData::fromLibrary(const QString& seriesId)
{
    BookInfoData data;
    auto* library = Library::LibraryService::getInstance();
    const auto series = library ? library->getSeries(seriesId) : nullptr;
    if (!series)
        return data;
    data.found = true;
    data.title = series->getTitle();
    data.volumeCount = series->getSerialCount();
    data.subjects = library->getSeriesValues(seriesId, int(FieldName::Subject));
    data.creators = library->getSeriesCreators(seriesId);
    // value(0) gives an empty string when the list is empty, so a series without a publisher,
    // place or year needs no check here. Where several values are recorded, only the first is
    // kept.
    data.publisher = library->getSeriesValues(seriesId, int(FieldName::Publisher)).value(0);
    data.publishPlace = library->getSeriesValues(seriesId, int(FieldName::PublishPlace)).value(0);
    data.publishYear = library->getSeriesValues(seriesId, int(FieldName::PublishYear)).value(0);
    data.languages = library->getLanguages(seriesId);
    // Several descriptions become one text. Trimming makes a blank one empty, so it gets no row
    // later.
    data.description =
        library->getSeriesValues(seriesId, int(FieldName::Description)).join(QLatin1Char(' ')).trimmed();
    return data;
}

// Authors without an id are passed over, even when they come first, because callers need the id.
Library::SeriesCreator seriesAuthor(const QString& seriesId)
{
    auto* library = Library::LibraryService::getInstance();
    if (library && !seriesId.isEmpty())
        for (const auto& creator : library->getSeriesCreators(seriesId))
            if (creator.isAuthor() && !creator.id.isEmpty())
                return creator;
    return {};
}

// Scans the creators of every series until one matches, so an unknown id costs a walk through the
// whole library.
QString authorName(const QString& authorId)
{
    auto* library = Library::LibraryService::getInstance();
    if (!library || authorId.isEmpty())
        return QString();
    for (const auto& series : library->getSeries(Library::OrderBy::Recorded))
        for (const auto& creator : library->getSeriesCreators(series->getId()))
            if (creator.isAuthor() && creator.id == authorId)
                return creator.name;
    return QString();
}

// Empty entries are dropped, so "Title,,Author" gives "title" and "author". Row keys must be put
// in the same form before they are compared with this list.
QStringList configuredBookInfoRows(const QString& property)
{
    const QString text = property.trimmed();
    if (text.isEmpty())
        return {};
    // Entries are compared as written: "title, author" does not name "author".
    return Utility::TextPreProcess::normalizeLetter(text).toLower().trimmed().split(QLatin1Char(','),
                                                                                    Qt::SkipEmptyParts);
}

namespace {

// Plain text without markup characters, so it can be joined to finished HTML and split out again
// in bookInfoParagraphs.
const QString kBreak = QStringLiteral("{br}");

// The key is the untranslated field name, so an edition's list works in any interface language;
// labelOf translates the same name for display.
QString keyOf(FieldName field)
{
    return Library::toString(field);
}

QString labelOf(FieldName field)
{
    return vesk::tr(Library::toStdString(field).c_str());
}

// Classes, not inline styles: the book view's parser keeps a plain class and
// drops a style attribute; the view's style sheet draws them.
// The value is a run of its own: a Persian value keeps its full stop at its
// end in a left-to-right card.
QString labelled(const QString& label, const QString& value)
{
    // The value is inserted as HTML, so callers escape it first. Passing both texts to one arg
    // call keeps a "%1" or "%2" inside the label from being taken for a placeholder.
    return QStringLiteral("<span class=\"vesk-bookinfo-label\">%1: </span><span>%2 </span>")
        .arg(label, Vesk::Utility::isolateByContent(value));
}

const QString kIndent = QStringLiteral("<span class=\"vesk-bookinfo-indent\"></span>");

// Ends with the break marker, so the heading becomes a paragraph of its own although it is stored
// inside the first row of its group.
QString heading(const QString& text)
{
    return QStringLiteral("<span class=\"vesk-bookinfo-heading\">%1: </span>").arg(text) +
           QStringLiteral(" ") + kBreak;
}

// The language's English name serves as the translation key: "fa" gives "Persian", which is then
// translated. A code Qt doesn't know gives "C".
QString languageName(const QString& code)
{
    const QLocale::Language language = QLocale(code).language();
    return vesk::tr(QLocale::languageToString(language).toUtf8().constData());
}

} // namespace

// Builds the rows in natural order first, then sorts and hides them by the configured list. Hidden
// rows stay in the result with shown set to false.
QVector<BookInfoRow> bookInfoRows(const BookInfoData& data, const QStringList& configured, bool showReligion,
                                  const QLocale& locale)
{
    QVector<BookInfoRow> rows;
    if (!data.found)
        return rows;
    auto add = [&rows](const QString& key, const QString& html) { rows.append({key, html, true}); };

    if (!data.title.isEmpty())
        add(keyOf(FieldName::Title), labelled(labelOf(FieldName::Title), data.title.toHtmlEscaped()));

    // The subjects are joined with a marker that escaping leaves alone, and the marker becomes a
    // tag only afterwards; joining with the tag directly would escape it too. "A&B" and "C" give
    // "A&amp;B<br/>C".
    if (!data.subjects.isEmpty())
        add(keyOf(FieldName::Subject),
            labelled(labelOf(FieldName::Subject),
                     data.subjects.join(QStringLiteral("{;}"))
                         .toHtmlEscaped()
                         .replace(QStringLiteral("{;}"), QStringLiteral("<br/>"))));

    // Creators: the authors under one heading, the others under another.
    const bool allAuthors = configured.contains(keyOf(FieldName::Author).toLower());
    // Index of the first row in each group, or -1 while the group is empty; it also tells whether
    // the heading has been written.
    int authorPosition = -1;
    int otherPosition = -1;
    QVector<int> authorRows;
    for (const Library::SeriesCreator& creator : data.creators) {
        if (creator.name.isEmpty())
            continue;
        QString details;
        if (creator.isAuthor()) {
            if (!creator.century.isEmpty())
                details += kIndent + kIndent +
                           labelled(labelOf(FieldName::Century), creator.century.toHtmlEscaped()) + kBreak;
            if (showReligion && !creator.religion.isEmpty())
                details += kIndent + kIndent +
                           labelled(vesk::tr("Religion"), creator.religion.toHtmlEscaped()) + kBreak;
        }
        const QString role = creator.roleIn(locale);
        QString html = kIndent + labelled(Vesk::Utility::localizeComma(role), creator.name.toHtmlEscaped()) +
                       kBreak + details;
        if (creator.isAuthor() || allAuthors) {
            if (authorPosition < 0) {
                html.prepend(heading(vesk::tr("Author")));
                authorPosition = rows.size();
            }
            // The row's index is noted before the row is added, when it still equals the size of
            // the list.
            authorRows << rows.size();
            add(keyOf(FieldName::Author), html);
        } else {
            if (otherPosition < 0) {
                html.prepend(heading(vesk::tr("Other creators")));
                otherPosition = rows.size();
            }
            const QString persianRoles = Vesk::Utility::localizeComma(creator.role);
            // A role named in the configured list becomes the row's own key, so the edition can
            // place that role separately; other roles share the general creators key.
            add(configured.contains(persianRoles) ? persianRoles : keyOf(FieldName::Creators), html);
        }
    }
    // A single author's row names the role itself: a heading over it would
    // stand alone, empty, and with none the row stands level with the others.
    if (authorRows.size() == 1) {
        // This must come before the authors are moved, since authorRows holds indices into the
        // present order.
        QString& html = rows[authorRows.first()].html;
        const QString head = heading(vesk::tr("Author"));
        if (html.startsWith(head))
            html.remove(0, head.size());
        if (html.startsWith(kIndent))
            html.remove(0, kIndent.size());
    }
    // A translator listed before the authors still comes after them.
    if (authorPosition >= 0 && otherPosition >= 0 && otherPosition < authorPosition) {
        QVector<BookInfoRow> authors;
        // Taking from the highest index down keeps the remaining indices valid, and prepending
        // restores the order. With a translator at 0 and authors at 1 and 2, row 2 is taken, then
        // row 1; they go back in at 0 and 1, and the translator ends at 2.
        for (int i = authorRows.size() - 1; i >= 0; --i)
            authors.prepend(rows.takeAt(authorRows.at(i)));
        for (int i = 0; i < authors.size(); ++i)
            rows.insert(otherPosition + i, authors.at(i));
    }

    if (!data.publisher.isEmpty())
        add(keyOf(FieldName::Publisher),
            labelled(labelOf(FieldName::Publisher), data.publisher.toHtmlEscaped()));
    if (!data.publishPlace.isEmpty())
        add(keyOf(FieldName::PublishPlace),
            labelled(labelOf(FieldName::PublishPlace), data.publishPlace.toHtmlEscaped()));
    // Numbers in the language's digits, drawn in their own shapes.
    if (!data.publishYear.isEmpty())
        add(keyOf(FieldName::PublishYear),
            labelled(labelOf(FieldName::PublishYear), localNumbersHtml(data.publishYear, locale)));
    // Added without a check, so a found series has a volume count row even when the count is zero.
    add(keyOf(FieldName::VolumeCount), labelled(labelOf(FieldName::VolumeCount),
                                                localNumbersHtml(locale.toString(data.volumeCount), locale)));
    QStringList languages;
    for (const QString& code : data.languages)
        languages << languageName(code);
    // With no languages recorded, the fallback "C" is the same key that languageName uses for an
    // unknown code.
    add(keyOf(FieldName::Language),
        labelled(labelOf(FieldName::Language),
                 (languages.isEmpty() ? vesk::tr("C") : languages.join(QLatin1Char('-'))).toHtmlEscaped()));
    // The description itself is the key looked up for a translation, and stays as it is when there
    // is none. Escaping comes last so that it covers the translated text.
    if (!data.description.isEmpty())
        add(keyOf(FieldName::Description),
            labelled(vesk::tr("Description"),
                     QCoreApplication::translate("BookDescription", data.description.toUtf8().constData())
                         .toHtmlEscaped()));

    if (!configured.isEmpty()) {
        // An unlisted row gets the size of the list, one past the last valid position. With two
        // entries, a row matching the second gets 1 and an unmatched row gets 2, so it sorts last
        // and is hidden below.
        auto position = [&configured](const BookInfoRow& row) {
            const int at = configured.indexOf(Utility::TextPreProcess::normalizeLetter(row.key).toLower());
            return at < 0 ? configured.size() : at;
        };
        // The sort has to be stable: rows with the same key, such as several authors, keep their
        // natural order.
        std::stable_sort(rows.begin(), rows.end(), [&](const BookInfoRow& a, const BookInfoRow& b) {
            return position(a) < position(b);
        });
        for (BookInfoRow& row : rows)
            row.shown = position(row) < configured.size();
    }
    return rows;
}

QStringList bookInfoParagraphs(const QVector<BookInfoRow>& rows)
{
    QStringList shown;
    for (const BookInfoRow& row : rows)
        if (row.shown)
            shown << row.html;
    // A row may hold several paragraphs and may end with a marker of its own, so joining can put
    // two markers side by side. "heading{br}name{br}" followed by "publisher" gives three
    // paragraphs, the empty one being skipped.
    return shown.join(kBreak).split(kBreak, Qt::SkipEmptyParts);
}

} // namespace Vesk::UI::Bibliography
