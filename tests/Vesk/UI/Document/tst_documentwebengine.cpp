#include "BookLibrary.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "platform/core/document/IDocItem.h"
#include "platform/core/document/IDocument.h"
#include "platform/core/document/IRange.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

using Vesk::UI::Document::DocumentWidget;

namespace {

const char* const volume = R"(story 1 MainText
section 1 Chapter 1 : مقدمه
item 1 story=1 section=1 : به نام خداوند جان و خرد. این کتاب برای آزمودن صفحهٔ کتاب نوشته شده است.
item 2 story=1 section=1 : بند دوم مقدمه.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
)";

} // namespace

// The book page over a builder book with the text view the shell binds at
// run time: the web-engine back-end, loaded from the installation's library
// folder before the application object exists.
class DocumentWebEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void opensABuilderBook()
    {
        Fixture::BookLibrary library;
        QVERIFY(library.ready());
        QVERIFY(library.import(Fixture::volume("00700", 1, 1, QStringLiteral("کتاب نمونه")), volume));

        // The theme carries the page's style sheets, as in the reader.
        QVERIFY(
            !initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian), true).isEmpty());
        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00700")));
        Vesk::UI::Core::ILazyTextView* view = page.lazyTextView();
        QVERIFY(!qobject_cast<Vesk::UI::Core::NullLazyTextView*>(view));

        // Once the page has laid the book out, the view knows the place at
        // its centre.
        std::shared_ptr<const Vesk::Document::IRange> shown;
        QElapsedTimer clock;
        clock.start();
        while (!shown && clock.elapsed() < 90000) {
            view->rangeAt(QPoint(view->width() / 2, view->height() / 2),
                          [&shown](std::shared_ptr<const Vesk::Document::IRange> range) { shown = range; });
            QTest::qWait(500);
        }
        QVERIFY(shown);
        QCOMPARE(shown->getDocument()->getId(), QStringLiteral("00700_001"));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty())
            QVERIFY(page.grab().save(file));
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    // As the shell does: the web-engine back-end is bound before the
    // application, while it can still declare its pages' URL schemes.
    if (!Vesk::UI::Core::getILazyTextViewFactoryInstanceFunction())
        qFatal("The text-view back-end cannot be loaded");
    QApplication app(argc, argv);
    DocumentWebEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_documentwebengine.moc"
