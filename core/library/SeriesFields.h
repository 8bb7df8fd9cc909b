#pragma once

#include "platform/os/Export.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Library {

// The library's fields of a series (by FieldName) as a volume's metadata
// (its "document" element) gives them: author and authors, other creators,
// languages, century and religion of the main creator, year and place of
// publication, publisher and subjects. Fields without a value are left out;
// text that cannot be read gives what was read before the fault.
VESK_EXPORT QMap<int, QStringList> seriesFieldsFromMetadata(const QString& documentXml);

// A creator of a series as a volume's metadata names it.
struct VESK_EXPORT SeriesCreator
{
    QString id;
    QString name;
    QString role;        // in the book's own language
    QString englishRole; // lang="en"
    QString century;
    QString religion;
    bool main = false;

    // The main creator counts as an author, and so does every creator whose
    // English role says so.
    bool isAuthor() const
    {
        return main || englishRole.compare(QLatin1String("Author"), Qt::CaseInsensitive) == 0;
    }
    // The role in an interface's language. The book names it in its own
    // language and in English; another interface translates the English
    // name where it can, else keeps the book's.
    QString roleIn(const QLocale& locale) const;
};

// The creators of the series, in the order the metadata gives them.
VESK_EXPORT QVector<SeriesCreator> seriesCreatorsFromMetadata(const QString& documentXml);

} // namespace Vesk::Library
