#pragma once

#include <QString>
#include <QStringList>

namespace Vesk::Tools {

// A creator of a series as the metadata names it.
struct BookCreator
{
    QString id;
    QString name;
    QString role;        // in the book's own language
    QString englishRole; // such as "Author"
    QString century;     // the creator's century (gamari-century)
    QString religion;
    bool main = false;
};

// The metadata of a volume (the "document" element that a book database
// keeps as its extra value "info" and a package's description carries).
// Optional parts are written only when set.
struct BookMetadata
{
    QString id;     // the document id, such as "00001_001"
    QString series; // the series id
    QString title;  // the series' main title in the book's own language
    QStringList languages{QStringLiteral("fa")};
    QString modified = QStringLiteral("2017/06/18");
    QString format = QStringLiteral("mbk");
    int serialNo = 1;
    int serialCount = 1;
    int pageCount = 0;
    QString publishYear; // solar hijri year
    QString publishPlace;
    QString publisher;
    QString edition;
    QStringList subjects;
    QString description; // a few lines about the series
    QList<BookCreator> creators;
};

// The "document" element, indented by two blanks, with LF line ends.
QByteArray bookMetadataXml(const BookMetadata& metadata);

} // namespace Vesk::Tools
