#pragma once

#include "tools/bookbuilder/BookBuilder.h"

#include <QDir>
#include <QString>

namespace TextFixtures {

// A small book of every mark the text views rely on: a heading, a footnote
// reference and its note, a verse, a hadith, a related-book link and its
// destination, a poem of two lines, line breaks, diacritics, entities and
// hostile texts. Main text items 1 to 4, 6 and 7 (an id gap at 5), then the
// footnote, item 8, as books keep each story's ids together; page 2 starts
// four letters into item 2.
inline QString bookSource()
{
    return QStringLiteral(
        "info id=00002_001 series=00002 language=fa : کتاب نمایش\n"
        "story 1 MainText : MainText\n"
        "story 2 Footnote : Footnote\n"
        "section 1 Volume 1 : جلد یکم\n"
        "pagelayout 1 1\n"
        "item 1 story=1 section=1 : <heading level=\"1\">آغاز سخن</heading>\n"
        "item 2 story=1 section=1 : متن <b>دوم</b> با پانوشت<lfootnote noteId=\"f1\">۱</lfootnote> و آیه "
        "<format class=\"ayah\" surah=\"2\" ayah=\"255\">اللَّهُ لا إِلهَ</format> پایان\n"
        "item 3 story=1 section=1 : نشانه &lt;script&gt;alert(1)&lt;/script&gt; و <script>bad()</script> "
        "\"نقل\" &amp; 'تک' <lfootnote noteId=\"x&quot; onmouseover=&quot;evil()\">*</lfootnote>\n"
        "item 4 story=1 section=1 : پیوند <format class=\"Link\" Book=\"00007\" Jeld=\"1\" Section=\"2\" "
        "Page=\"15\" Id=\"3\">به کتاب دیگر</format> و <format class=\"hadith\">حدیث</format> و "
        "<format class=\"sharh\" Id=\"9\"/>شرح\n"
        "item 6 story=1 section=1 : <poem>مصراع یک\tمصراع دو<br/>مصراع سه\tمصراع <b>چهار</b></poem>\n"
        "item 7 story=1 section=1 : سطر یک<br/>سطر دو\n"
        "item 8 story=2 section=1 no=f1 : پانوشت یکم\n"
        "page 1 number=1 layout=1\n"
        "page 2 number=2 layout=1\n"
        "page 3 number=3 layout=1\n"
        "break page=1 item=1 offset=0\n"
        "break page=2 item=2 offset=4\n"
        "break page=2 item=8 offset=0\n"
        "break page=3 item=6 offset=0\n");
}

inline QString build(const QString& dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("text.db"));
    Vesk::Tools::buildBook(bookSource(), path);
    return path;
}

} // namespace TextFixtures
