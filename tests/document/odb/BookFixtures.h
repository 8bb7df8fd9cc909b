#pragma once

#include "tools/bookbuilder/BookBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

namespace Fixtures {

// Builds a book database from builder source into `dir`.
inline QString build(const QString& dir, const QString& name, const QString& source)
{
    const QString path = QDir(dir).filePath(name);
    Vesk::Tools::buildBook(source, path);
    return path;
}

inline QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Two stories interleaved by id, an id gap, three levels of sections, a NULL
// length (0 where the layout forbids NULL), an integer ItemNo and an empty context.
inline QString itemsBook(const QString& layout = QStringLiteral("shipped"))
{
    return QStringLiteral("layout %1\n"
                          "info id=00001_001 series=00001 : کتاب آزمایش\n"
                          "story 1 MainText : MainText\n"
                          "story 2 Footnote : Footnote\n"
                          "section 1 Part 1 : بخش یکم\n"
                          "section 2 Chapter 2 parent=1 : فصل یکم\n"
                          "section 3 SubChapter 3 parent=2 : زیر فصل\n"
                          "section 4 Part 4\n"
                          "section 5 Endnote 5 : \n"
                          "item 1 story=1 section=1 : <heading level=\"1\">آغاز</heading> سخن\n"
                          "item 2 story=1 section=2 : متن <b>دوم</b> &amp; ادامه\n"
                          "item 3 story=1 section=2 : سوم\n"
                          "item 5 story=1 section=3 : پنجم پس از شکاف\n"
                          "item 6 story=2 section=1 no=f1 : پانوشت یکم\n"
                          "item 7 story=2 section=1 length=%2 : پانوشت دوم\n"
                          "item 8 story=1 section=4 : هشتم\n"
                          "item 9 story=1 section=4 : \n"
                          "story 3 Commentary : شرح\n"
                          "item 10 story=3 section=4 : شرح تنها\n")
        .arg(layout, layout == QLatin1String("mapping") ? QStringLiteral("0") : QStringLiteral("null"));
}

} // namespace Fixtures
