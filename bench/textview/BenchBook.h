#pragma once

// The book the text-view benchmarks render: 5,000 pages of three paragraphs
// of about 230 characters (a heading, a footnote reference and a verse each,
// a poem every tenth page), pages starting four letters into a paragraph,
// and a footnote a page kept after the main text.
#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace BenchBook {

constexpr int kPages = 5000;
constexpr int kItemsPerPage = 3;

inline QString bookSource()
{
    QString s;
    QTextStream out(&s);
    out << QStringLiteral("info id=90001_001 series=90001 language=fa : کتاب سنجش نمایش\n")
        << "story 1 MainText : MainText\nstory 2 Footnote : Footnote\n"
        << QStringLiteral("section 1 Volume 1 : جلد یکم\npagelayout 1 1\n");
    const QString paragraph = QString::fromUtf8(
        "این <b>بند</b> از متن کتاب است و چند واژه دارد تا اندازهٔ آن به بندهای "
        "کتاب‌های "
        "واقعی "
        "نزدیک باشد؛ در آن <heading level=\"2\">نشانه</heading> و شماره‌هایی مانند "
        "۱۲۳ "
        "آمده "
        "است"
        "<lfootnote noteId=\"n%1\">۱</lfootnote> و آیهٔ <format class=\"ayah\" surah=\"2\" ayah=\"255\">"
        "اللَّهُ لا إِلهَ إِلاَّ هُوَ</format> نیز.");
    const QString poem = QString::fromUtf8("<poem>مصراع نخست این بیت\tمصراع دوم این بیت<br/>"
                                           "مصراع سوم\tمصراع <b>چهارم</b></poem>");
    int item = 0;
    QStringList breaks;
    for (int page = 1; page <= kPages; ++page) {
        out << "page " << page << " number=" << page << " layout=1\n";
        for (int k = 0; k < kItemsPerPage; ++k) {
            ++item;
            out << "item " << item
                << " story=1 section=1 : " << (page % 10 == 0 && k == 2 ? poem : paragraph.arg(page)) << "\n";
        }
        breaks << QStringLiteral("break page=%1 item=%2 offset=%3")
                      .arg(page)
                      .arg(item - kItemsPerPage + 1)
                      .arg(page == 1 ? 0 : 4);
    }
    // The footnotes come after the main text, one for every page.
    for (int page = 1; page <= kPages; ++page) {
        ++item;
        out << "item " << item << " story=2 section=1 no=n" << page << QStringLiteral(" : پانوشت صفحهٔ ")
            << page << "\n";
        breaks << QStringLiteral("break page=%1 item=%2 offset=0").arg(page).arg(item);
    }
    out << breaks.join(QLatin1Char('\n')) << "\n";
    return s;
}

// The book built into a folder of its own and opened, with its paragraph
// rows and its page rows (main text); closed when it goes.
class Opened
{
public:
    Opened() : m_document(open(m_dir)), paragraphs(m_document), pages(m_document)
    {
        pages.setItemUnit(Vesk::Document::ItemUnit::Page, Vesk::Document::StoryType::MainText, {});
    }
    ~Opened() { m_document->close(); }

private:
    static std::shared_ptr<Vesk::Document::IDocument> open(const QTemporaryDir& dir)
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        Vesk::Tools::buildBook(bookSource(), path);
        auto document = Vesk::Document::ODB::DocumentFactory::instance()->createDocument(
            path, Vesk::Document::DocumentFormat::Mbk);
        document->open();
        return document;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<Vesk::Document::IDocument> m_document;

public:
    Vesk::Document::Model paragraphs;
    Vesk::Document::Model pages;
};

} // namespace BenchBook
