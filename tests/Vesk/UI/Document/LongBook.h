#pragma once

// A Persian book long enough that the text views build it lazily: every
// paragraph has a word break without a joiner (ZWNJ), a verse with
// diacritics and a footnote reference; three paragraphs to a page, each
// page with its footnotes kept after the main text.
#include <QString>
#include <QTextStream>

namespace LongBook {

// The words of the verse of every paragraph, diacritics included.
inline QString verse()
{
    return QStringLiteral("اللَّهُ لا إِلهَ إِلاَّ هُوَ");
}

inline QString paragraph(int n)
{
    return QStringLiteral("بند <b>%1</b> از کتاب‌های نمونه با آیهٔ <format class=\"ayah\" surah=\"2\" "
                          "ayah=\"255\">%2</format> و پانوشت<lfootnote noteId=\"n%1\">۱</lfootnote> که "
                          "متن آن چند واژه دارد تا سطرها پر شوند.")
        .arg(n)
        .arg(verse());
}

// The book's statements after its metadata: `items` main-text paragraphs
// (items 1 to `items`), their footnotes after them.
inline QString body(int items)
{
    QString s;
    QTextStream out(&s);
    out << "story 1 MainText : MainText\nstory 2 Footnote : Footnote\n"
        << QStringLiteral("section 1 Volume 1 : جلد یکم\npagelayout 1 1\n");
    for (int i = 1; i <= items; ++i)
        out << "item " << i << " story=1 section=1 : " << paragraph(i) << "\n";
    for (int i = 1; i <= items; ++i)
        out << "item " << items + i << " story=2 section=1 no=n" << i << QStringLiteral(" : پانوشت بند ") << i
            << "\n";
    const int pages = (items + 2) / 3;
    for (int p = 1; p <= pages; ++p) {
        out << "page " << p << " number=" << p << " layout=1\n";
        out << "break page=" << p << " item=" << (p - 1) * 3 + 1 << " offset=0\n";
        out << "break page=" << p << " item=" << items + (p - 1) * 3 + 1 << " offset=0\n";
    }
    out << QStringLiteral("toc 1 level=0 : فهرست\ntoc 2 level=1 parent=1 item=1 : جلد یکم\n");
    return s;
}

} // namespace LongBook
