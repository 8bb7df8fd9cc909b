#pragma once

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "tools/bookbuilder/BookBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace WebFixtures {

// The text of every paragraph of the long book: a heading-free sentence
// with a joiner-free word break (ZWNJ), diacritics in a verse and a
// footnote reference, so that counting and marks are on every row.
inline QString paragraphMarkup(int n)
{
    return QStringLiteral(
               "بند <b>%1</b> از کتاب‌های نمونه با آیهٔ <format class=\"ayah\" "
               "surah=\"2\" "
               "ayah=\"255\">اللَّهُ لا إِلهَ إِلاَّ هُوَ</format> و پانوشت"
               "<lfootnote noteId=\"n%1\">۱</lfootnote> که متن آن چند واژه دارد تا سطرها پر شوند.")
        .arg(n);
}

// A Persian book of `items` paragraphs in one story, without pages, in series
// `series` (five digits).
inline QString paragraphBookSource(const QString& series, int items)
{
    QString s = QStringLiteral("info id=%1_001 series=%1 language=fa : کتاب\n"
                               "story 1 MainText : MainText\nsection 1 Volume 1 : جلد یکم\n")
                    .arg(series);
    for (int i = 1; i <= items; ++i)
        s += QStringLiteral("item %1 story=1 section=1 : %2\n").arg(i).arg(paragraphMarkup(i));
    return s;
}

// A Persian book of `items` paragraphs, three to a page, each with a
// footnote kept after the main text.
inline QString longBookSource(int items)
{
    QString s;
    QTextStream out(&s);
    out << QStringLiteral("info id=00009_001 series=00009 language=fa : کتاب بلند\n")
        << "story 1 MainText : MainText\nstory 2 Footnote : Footnote\n"
        << QStringLiteral("section 1 Volume 1 : جلد یکم\npagelayout 1 1\n");
    for (int i = 1; i <= items; ++i)
        out << "item " << i << " story=1 section=1 : " << paragraphMarkup(i) << "\n";
    for (int i = 1; i <= items; ++i)
        out << "item " << items + i << " story=2 section=1 no=n" << i << QStringLiteral(" : پانوشت بند ") << i
            << "\n";
    const int pages = (items + 2) / 3;
    for (int p = 1; p <= pages; ++p) {
        out << "page " << p << " number=" << p << " layout=1\n";
        out << "break page=" << p << " item=" << (p - 1) * 3 + 1 << " offset=0\n";
        out << "break page=" << p << " item=" << items + (p - 1) * 3 + 1 << " offset=0\n";
    }
    return s;
}

inline QString buildLongBook(const QString& dir, int items)
{
    const QString path = QDir(dir).filePath(QStringLiteral("long.db"));
    Vesk::Tools::buildBook(longBookSource(items), path);
    return path;
}

// Runs a script in the view's page and waits for its answer.
inline QVariant js(Vesk::UI::LazyWebEngine::LazyWebEngineWidget& view, const QString& script,
                   int timeoutMs = 30000)
{
    if (!view.webView() || !view.webView()->page())
        return QVariant();
    // Shared with the callback, which may come after a timeout.
    const auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    view.webView()->page()->runJavaScript(script, [answer](const QVariant& value) {
        answer->second = value;
        answer->first = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!answer->first && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer->second;
}

// Waits until a script of the page answers true.
inline bool waitFor(Vesk::UI::LazyWebEngine::LazyWebEngineWidget& view, const QString& condition,
                    int timeoutMs = 90000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (js(view, condition).toBool())
            return true;
        QTest::qWait(30);
    }
    qWarning("condition not met: %s", qPrintable(condition));
    return false;
}

// The page has its list, every shown row has its HTML and none waits.
inline QString settled()
{
    return QStringLiteral("typeof virtualHtml !== 'undefined' && virtualHtml.paragraphs().length > 0 && "
                          "virtualHtml.isLoadedItems()");
}

// Row `row` is loaded and lies at least partly in the viewport.
inline QString rowInView(int row)
{
    return QStringLiteral("(function(){var e=document.getElementById('para%1');"
                          "if(!e||e.getAttribute('loaded')!=='true')return false;"
                          "var z=virtualHtml.m_ZoomVal,r=e.getBoundingClientRect(),"
                          "c=virtualHtml.ContainerEl.getBoundingClientRect();"
                          "return r.top*z<c.bottom&&r.bottom*z>c.top;})()")
        .arg(row);
}

} // namespace WebFixtures
