/*
 * Keeps the text names of the library's fields and converts between the two. initFieldNames fills
 * the table of enumeration names, which toStdString and fieldFromName consult on each call.
 * toString reads it once into a list of its own, so a name registered after its first call does
 * not show there.
 */
#include "core/library/FieldName.h"

#include <QVector>

namespace Vesk::Library {

void initFieldNames()
{
    // Some names carry the enumeration's prefix; the table keeps what
    // follows it.
    registerEnumName(FieldName::Favorite, "Favorite");
    registerEnumName(FieldName::SeriesOrder, "SeriesOrder");
    registerEnumName(FieldName::Title, "Title");
    registerEnumName(FieldName::Author, "Author");
    registerEnumName(FieldName::Language, "Language");
    registerEnumName(FieldName::VolumeCount, "Volume Count");
    registerEnumName(FieldName::Century, "Century");
    registerEnumName(FieldName::AuthorReligion, "Author Religion");
    registerEnumName(FieldName::PublishYear, "Publish Year");
    registerEnumName(FieldName::Publisher, "Publisher");
    registerEnumName(FieldName::PublishPlace, "Publish Place");
    registerEnumName(FieldName::Creators, "Creators");
    registerEnumName(FieldName::Subject, "Subject");
    registerEnumName(FieldName::DeadDate, "Dead Date");
    registerEnumName(FieldName::AutomationNumber, "FieldName::AutomationNumber");
    registerEnumName(FieldName::NumberOfDownloadedVolumes, "FieldName::NumberOfDownloadedVolumes");
    registerEnumName(FieldName::NumberOfIndexedVolumes, "FieldName::NumberOfIndexedVolumes");
    registerEnumName(FieldName::CoverImage, "FieldName::CoverImage");
    registerEnumName(FieldName::Description, "FieldName::Description");
    registerEnumName(FieldName::IsBooklet, "FieldName::IsBooklet");
    registerEnumName(FieldName::IsPdf, "FieldName::IsPdf");
    // The last field, 21, is just below FieldCount (22). For a field added after it, toString
    // gives an empty string until FieldCount grows too.
    registerEnumName(FieldName::Authors, "Authors");
}

std::string toStdString(FieldName field)
{
    return enumToName(field);
}

QString toString(FieldName field)
{
    // Looked up often (per painted row); the names never change.
    static const QVector<QString> names = [] {
        QVector<QString> n;
        // A name's position is its field's number, so the values must run from 0 without gaps: 2
        // gives "Title".
        for (int i = 0; i < FieldCount; ++i)
            n << QString::fromStdString(enumToName(static_cast<FieldName>(i)));
        return n;
    }();
    const int i = static_cast<int>(field);
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

int fieldFromName(const QString& name, int fallback)
{
    // The enumeration is stored as an int, so a fallback outside the fields, such as -1, survives
    // both casts.
    return static_cast<int>(enumFromName(name.toStdString(), static_cast<FieldName>(fallback)));
}

} // namespace Vesk::Library
