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

namespace Fixtures {

// Pages over two stories: a page that starts inside an item, a page without
// breaks, a footnote story that skips pages, nested sections, a contents
// tree with a root entry, and a page with NULL serial number and number.
inline QString pagesBook()
{
    return QStringLiteral("info id=00002_001 series=00002 : صفحه‌ها\n"
                          "story 1 MainText : MainText\n"
                          "story 2 Footnote : Footnote\n"
                          "section 1 Part 1 : بخش\n"
                          "section 2 Chapter 2 parent=1 : فصل\n"
                          "section 3 Part 3\n"
                          "pagelayout 1 0\n"
                          "item 1 story=1 section=1 : <heading level=\"1\">آغاز</heading> کتاب\n"
                          "item 2 story=1 section=1 : یک دو سه چهار پنج شش\n"
                          "item 3 story=2 section=1 no=1 : پانوشت یک\n"
                          "item 4 story=1 section=2 : هفت هشت <b>نه</b> ده\n"
                          "item 5 story=1 section=2 : یازده دوازده\n"
                          "item 6 story=2 section=1 no=2 : پانوشت دو\n"
                          "item 7 story=1 section=3 : سیزده چهارده\n"
                          "page 1 layout=1\n"
                          "page 2 layout=1\n"
                          "page 3\n"
                          "page 4\n"
                          "page 5 serial=null number=null\n"
                          "page 6\n"
                          "page 7\n"
                          "page 8 number=x\n"
                          "break page=1 item=1 offset=0\n"
                          "break page=2 item=2 offset=4\n"
                          "break page=2 item=3 offset=0\n"
                          "break page=3 item=4 offset=0\n"
                          "break page=4 item=4 offset=6\n"
                          "break page=6 item=5 offset=0\n"
                          "break page=6 item=6 offset=0\n"
                          "break page=7 item=7 offset=0\n"
                          "toc 0 level=0 : فهرست\n"
                          "toc 1 level=1 parent=0 item=1 start=0 end=4 : آغاز\n"
                          "toc 2 level=1 parent=0 item=4 start=0 end=3 : فصل 2\n"
                          "toc 3 level=2 parent=2 item=4 start=4 end=8 : زیر\n"
                          "toc 4 level=2 parent=2 item=5 start=0 end=5 : زیر دو\n"
                          "toc 5 level=1 parent=0 item=7 start=0 end=5 : پایان\n");
}

} // namespace Fixtures

namespace Fixtures {

// Three pages over two stories, for notes and their anchors. Counted
// lengths: items 1 to 4 have 10, 8, 7 and 10; footnotes 5 and 6 have 8.
// Page 2 starts 3 into item 2; page 1's footnotes run to page 3's.
inline QString notesBook(const QString& id)
{
    return QStringLiteral("info id=%1 series=%2 : یادداشت‌ها\n"
                          "story 1 MainText : MainText\n"
                          "story 2 Footnote : Footnote\n"
                          "section 1 Part 1 : بخش یکم\n"
                          "section 2 Part 2 : بخش دوم\n"
                          "pagelayout 1 0\n"
                          "item 1 story=1 section=1 : یک دو سه چهار\n"
                          "item 2 story=1 section=1 : پنج <b>شش</b> هفت\n"
                          "item 3 story=1 section=2 : هشت نه ده\n"
                          "item 4 story=1 section=2 : یازده دوازده\n"
                          "item 5 story=2 section=1 no=1 : پانوشت یک\n"
                          "item 6 story=2 section=2 no=2 : پانوشت دو\n"
                          "page 1 layout=1\n"
                          "page 2 layout=1\n"
                          "page 3 layout=1\n"
                          "break page=1 item=1 offset=0\n"
                          "break page=1 item=5 offset=0\n"
                          "break page=2 item=2 offset=3\n"
                          "break page=3 item=3 offset=0\n"
                          "break page=3 item=6 offset=0\n")
        .arg(id, id.section(QLatin1Char('_'), 0, 0));
}

} // namespace Fixtures

namespace Fixtures {

// Every inline format over three pages: footnote and endnote marks with
// their notes, a heading, a verse, a hadith, a link to another book and a
// link destination written as an empty element, a poem and an introduction.
// Item 6 holds hostile marks: a note id no item has, a footnote mark that
// names an endnote, a lower-case link class and an unknown class.
inline QString formatsBook(const QString& id = QStringLiteral("00003_001"))
{
    return QStringLiteral(
               "info id=%1 series=%2 : قالب‌ها\n"
               "story 1 MainText : MainText\n"
               "story 2 Footnote : Footnote\n"
               "story 3 Endnote : Endnote\n"
               "section 1 Part 1 : بخش\n"
               "pagelayout 1 0\n"
               "item 1 story=1 section=1 : <heading level=\"1\" title=\"آغاز\">آغاز</heading> متن"
               "<lfootnote noteId=\"f1\">1</lfootnote> و <lendnote noteId=\"e1\">2</lendnote>\n"
               "item 2 story=1 section=1 : <format class=\"ayah\" surah=\"2\" ayah=\"255\">الله لا اله الا هو</format>"
               " و <format class=\"hadith\">حدیث نبوی</format>\n"
               "item 3 story=1 section=1 : <format class=\"Link\" Book=\"B1\" Jeld=\"2\" Section=\"x\" Page=\"7\" "
               "Id=\"9\">پیوند</format> سپس<format class=\"sharh\" Id=\"4\"/> مقصد تا پایان\n"
               "item 4 story=1 section=1 : <poem>مصراع یک\tمصراع دو</poem>\n"
               "item 5 story=1 section=1 : <format class=\"BeginIntroduction\"/>پیش گفتار"
               "<format class=\"EndIntroduction\"/> پس از آن\n"
               "item 6 story=1 section=1 : بد<lfootnote noteId=\"nothing\">3</lfootnote> "
               "<lfootnote noteId=\"e1\">4</lfootnote> <format class=\"link\">کوچک</format> "
               "<format class=\"unknown\">ناشناخته</format>\n"
               "item 7 story=2 section=1 no=f1 : متن پانوشت\n"
               "item 8 story=3 section=1 no=e1 : متن پی‌نوشت\n"
               "page 1 layout=1\n"
               "page 2 layout=1\n"
               "page 3 layout=1\n"
               "break page=1 item=1 offset=0\n"
               "break page=2 item=3 offset=0\n"
               "break page=3 item=5 offset=0\n"
               "break page=1 item=7 offset=0\n"
               "break page=3 item=8 offset=0\n")
        .arg(id, id.section(QLatin1Char('_'), 0, 0));
}

} // namespace Fixtures
