#pragma once

#include "core/library/SeriesFields.h"
#include "platform/os/Export.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::UI::Bibliography {

// What the "Book Info" tab shows of a series.
struct VESK_EXPORT BookInfoData
{
    bool found = false;
    QString title;
    QStringList subjects;
    QVector<Library::SeriesCreator> creators;
    QString publisher;
    QString publishPlace;
    QString publishYear;
    int volumeCount = 0;
    QStringList languages; // codes, such as "fa"
    QString description;

    // The series as the library records it; not found for an unknown id.
    static BookInfoData fromLibrary(const QString& seriesId);
};

// The series' first author (its id names the author's about databases);
// empty when the series names none.
VESK_EXPORT Library::SeriesCreator seriesAuthor(const QString& seriesId);
// The name of an author of the library's series; empty when none has it.
VESK_EXPORT QString authorName(const QString& authorId);

// One block of the tab: `key` chooses and orders it.
struct VESK_EXPORT BookInfoRow
{
    QString key;
    QString html;
    bool shown = true;
};

// The edition's list of rows (its property BookInfoRows): letters
// normalised, lower case, split at ","; empty when the edition has none.
VESK_EXPORT QStringList configuredBookInfoRows(const QString& property);

// The rows of a series, in the order the configured list asks for (or the
// natural order: title, subjects, authors, other creators, publisher,
// place, year, volumes, languages, description). Every value is escaped.
VESK_EXPORT QVector<BookInfoRow> bookInfoRows(const BookInfoData& data, const QStringList& configured,
                                              bool showReligion, const QLocale& locale = QLocale());
// The shown rows as paragraphs.
VESK_EXPORT QStringList bookInfoParagraphs(const QVector<BookInfoRow>& rows);

} // namespace Vesk::UI::Bibliography
