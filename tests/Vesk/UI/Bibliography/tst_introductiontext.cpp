// The introductions and the biography as the reader sees them: the book
// view with the web-engine text view the shell binds at run time. What the
// page draws is read back from the page itself, not from the view's model,
// which can be full while the page stays blank.
#include "tests/support/TestSupport.h"

#include "core/document/StringDocument.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/TreeModel.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "Vesk/UI/Bibliography/AboutDocument/AboutDocument.h"
#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"
#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Vesk::UI::Bibliography;
using Vesk::Document::StringListDocument::StringDocument;
using Vesk::UI::Document::DocumentWidget;

namespace {

QString bookXml(const QString& series, const QString& title, const QString& authorId, const QString& author)
{
    Vesk::Tools::BookMetadata m;
    m.series = series;
    m.id = series + QStringLiteral("_001");
    m.title = title;
    m.creators = {Vesk::Tools::BookCreator{authorId, author, QStringLiteral("نویسنده"),
                                           QStringLiteral("Author"), QString(), QString(), true}};
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m)).remove(QLatin1Char('\n'));
}

// The shared wait, with this test's patience by default.
template <class Condition> bool waitFor(Condition condition, int ms = 30000)
{
    return Vesk::Testing::waitFor(condition, ms);
}

QVariant js(QWebEngineView* web, const QString& script)
{
    QVariant result;
    bool done = false;
    web->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}

QWebEngineView* webOf(DocumentWidget* view)
{
    return view->findChild<QWebEngineView*>();
}

// The text of the rows the page has filled and laid out inside its visible
// area, joined by lines: what the reader can see.
QString drawnText(DocumentWidget* view)
{
    QWebEngineView* web = webOf(view);
    if (!web || !web->isVisible() || web->width() < 50 || web->height() < 50)
        return QString();
    return js(web,
              QStringLiteral(
                  "(function(){if(typeof virtualHtml==='undefined')return '';"
                  "var c=virtualHtml.ContainerEl.getBoundingClientRect(),z=virtualHtml.m_ZoomVal||1,out=[];"
                  "if(c.width<1||c.height<1)return '';"
                  "document.querySelectorAll('#mainElement > div[loaded=\"true\"]').forEach(function(e){"
                  "var r=e.getBoundingClientRect();"
                  "if(r.height>0&&r.top*z<c.bottom&&r.bottom*z>c.top)out.push(e.innerText);});"
                  "return out.join('\\n');})()"))
        .toString();
}

// The computed font size of the first drawn row, in pixels, times the zoom.
double drawnFontSize(DocumentWidget* view)
{
    QWebEngineView* web = webOf(view);
    if (!web)
        return 0;
    return js(web, QStringLiteral(
                       "(function(){var e=document.querySelector('#mainElement > div[loaded=\"true\"]');"
                       "if(!e)return 0;var m=document.getElementById('mainElement');"
                       "var z=parseFloat(m.style.zoom)||1;"
                       "return parseFloat(getComputedStyle(e).fontSize)*z;})()"))
        .toDouble();
}

bool shows(DocumentWidget* view, const QString& text)
{
    return waitFor([&] { return drawnText(view).contains(text); });
}

} // namespace

class IntroductionTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        auto* library = Vesk::Library::LibraryService::getInstance();
        QVERIFY(library->open());
        QCOMPARE(library->importBookInfo({bookXml("00001", "در ستایش خواندن", "1", "گروه برنامهٔ وسک"),
                                          bookXml("00002", "کتاب الفقه", "2", "علی")}),
                 2);
        QVERIFY(
            !initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian), true).isEmpty());
    }

    // The page opened on a book draws its information, and its
    // introductions once their tabs are shown.
    void theIntroductionsAreDrawn()
    {
        BibliographyWidget page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.showBiblioInfo(QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("book")));
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(shows(page.BookInfoDocument, QStringLiteral("در ستایش خواندن")));
        // Its labels are drawn in their own colour (the view drops inline styles).
        QCOMPARE(js(webOf(page.BookInfoDocument),
                    QStringLiteral("getComputedStyle(document.querySelector('.vesk-bookinfo-label')).color"))
                     .toString(),
                 QStringLiteral("rgb(0, 0, 255)"));
        page.tabWidget->setCurrentIndex(1);
        QVERIFY(shows(page.AboutBookDocument, QStringLiteral("نخستین کتابی")));

        page.tabWidget->setCurrentIndex(2);
        QVERIFY(shows(page.AboutAuthorDocument, QStringLiteral("گروه برنامهٔ وسک")));

        // Another book's introduction replaces what the tab draws.
        QVERIFY(page.showBiblioInfo(QString(), QStringLiteral("00002"), QStringLiteral("book")));
        page.tabWidget->setCurrentIndex(2);
        QVERIFY(shows(page.AboutAuthorDocument, vesk::tr("No Data Exist This Time")));
    }

    // The biography page, made outside any book tab and shown on its own,
    // draws its text; the zoom control scales what is drawn.
    void theBiographyIsDrawnAndZooms()
    {
        PersonalScientific page(nullptr, QStringLiteral("1"));
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        DocumentWidget* view = page.PersonalScienceDocument;
        QVERIFY(shows(view, QStringLiteral("گروه برنامهٔ وسک کار خود را")));

        const double normal = drawnFontSize(view);
        QVERIFY(normal > 0);
        for (int step = 0; step < 5; ++step)
            page.ZoomSlider_Personality->onZoomIn();
        QVERIFY(waitFor([&] { return drawnFontSize(view) > normal * 1.3; }));
    }

    // A footnote mark of an introduction leads nowhere, so the view draws
    // it as text, not as a link; the same text elsewhere gets the link.
    void footnoteMarksAreNoLinks()
    {
        const QString markup = QStringLiteral("متن با پانوشت<lfootnote noteId=\"f1\">۱</lfootnote> در میان.");
        const QString links = QStringLiteral("document.querySelectorAll('.vesk-lfootnote').length");

        DocumentWidget plain;
        plain.resize(800, 600);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        plain.setDocument(std::make_shared<StringDocument>(QStringList{markup}, QLocale()),
                          Vesk::Document::ItemUnit::Parag, {});
        QVERIFY(shows(&plain, QStringLiteral("در میان")));
        QCOMPARE(js(webOf(&plain), links).toInt(), 1);

        DocumentWidget view;
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        AboutText text;
        text.status = AboutText::Loaded;
        text.contents = QStringList{markup};
        text.contentIds = {1};
        QPointer<Vesk::TreeModel> model;
        showAboutText(&view, text, model, &view);
        QVERIFY(shows(&view, QStringLiteral("در میان")));
        QCOMPARE(js(webOf(&view), links).toInt(), 0);
    }

    // With an English interface the English texts are read and drawn.
    void inEnglish()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran)); });
        BibliographyWidget page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.showBiblioInfo(QString(), QStringLiteral("00001"), QStringLiteral("book")));
        page.tabWidget->setCurrentIndex(1);
        QVERIFY(shows(page.AboutBookDocument, QStringLiteral("This small book is the first one")));
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    // As the shell does: the back-end is bound before the application,
    // while the web engine can still declare its pages' URL schemes.
    if (!Vesk::UI::Core::getILazyTextViewFactoryInstanceFunction())
        qFatal("The text-view back-end cannot be loaded");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    IntroductionTextTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_introductiontext.moc"
