#include "BookLibrary.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QTreeView>
#include <QWebEngineView>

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

// A series of two volumes for the book tab.
const char* const tabVolumeOne = R"(story 1 MainText
section 1 Chapter 1 : مقدمه
section 2 Chapter 2 : بخش یکم
item 1 story=1 section=1 : به نام خداوند جان و خرد. این کتاب برای آزمودن زبانهٔ کتاب نوشته شده است.
item 2 story=1 section=2 : آغاز <b>بخش یکم</b>، که از سوی راست خوانده می‌شود.
item 3 story=1 section=2 : پایان بخش یکم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=1 layout=1
page 3 serial=3 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
break page=3 item=3 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
toc 3 level=1 parent=1 item=2 : بخش یکم
)";

const char* const tabVolumeTwo = R"(story 1 MainText
section 1 Chapter 1 : بخش دوم
item 1 story=1 section=1 : آغاز جلد دوم.
item 2 story=1 section=1 : پایان جلد دوم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : بخش دوم
)";

// A page with a footnote mark, its footnote and a verse.
const char* const notesVolume = R"(story 1 MainText
story 2 Footnote : Footnote
section 1 Chapter 1 : مقدمه
item 1 story=1 section=1 : آغاز متن<lfootnote noteId="n1">۱</lfootnote> و آیهٔ <format class="ayah" surah="2" ayah="255">الله لا اله الا هو</format> در میان.
item 2 story=1 section=1 : بند دوم.
item 3 story=2 section=1 no=n1 : این متن پانوشت یکم است.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
break page=1 item=3 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
)";

// A book with a link destination, and a commentary whose link (symbol
// "L") leads to it.
const char* const linkTarget = R"(story 1 MainText
section 1 Chapter 1 : متن
item 1 story=1 section=1 : آغاز متن اصلی.
item 2 story=1 section=1 : پیش از مقصد<format class="sharh" Id="4"/> این بند شرح می‌شود.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : متن
)";

const char* const commentary = R"(story 1 MainText
section 1 Chapter 1 : شرح
item 1 story=1 section=1 : در این شرح <format class="Link" Book="L" Jeld="1" Section="1" Page="2" Id="4">این پیوند</format> به متن می‌رسد.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : شرح
)";

// Runs a script in the page's web view and waits for its answer.
QVariant js(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qWarning("the page did not answer: %s", qPrintable(script));
    return result;
}

// Sends a mouse event to the first element the selector finds.
bool fire(QWebEngineView* view, const QString& selector, const QString& type)
{
    return js(view, QString("(function(){var e=document.querySelector('%1');if(!e)return false;"
                            "e.dispatchEvent(new MouseEvent('%2',{bubbles:true,clientX:30,clientY:40}));"
                            "return true;})()")
                        .arg(selector, type))
        .toBool();
}

// The range the view reports at its centre, once it has laid a book out.
std::shared_ptr<const Vesk::Document::IRange> rangeAtCentre(Vesk::UI::Core::ILazyTextView* view)
{
    std::shared_ptr<const Vesk::Document::IRange> shown;
    QElapsedTimer clock;
    clock.start();
    while (!shown && clock.elapsed() < 90000) {
        view->rangeAt(QPoint(view->width() / 2, view->height() / 2),
                      [&shown](std::shared_ptr<const Vesk::Document::IRange> range) { shown = range; });
        QTest::qWait(500);
    }
    return shown;
}

} // namespace

// The book page over a builder book with the text view the shell binds at
// run time: the web-engine back-end, loaded from the installation's library
// folder before the application object exists.
class DocumentWebEngineTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        QVERIFY(m_library->import(Fixture::volume("00700", 1, 1, QStringLiteral("کتاب نمونه")), volume));
        const QString title = QStringLiteral("کتاب دو جلدی");
        QVERIFY(m_library->import(Fixture::volume("00710", 1, 2, title), tabVolumeOne));
        QVERIFY(m_library->import(Fixture::volume("00710", 2, 2, title), tabVolumeTwo));
        QVERIFY(m_library->import(Fixture::volume("00720", 1, 1, QStringLiteral("کتاب پانوشت")), notesVolume));
        QVERIFY(m_library->import(Fixture::volume("00730", 1, 1, QStringLiteral("متن اصلی")), linkTarget));
        QVERIFY(m_library->import(Fixture::volume("00740", 1, 1, QStringLiteral("شرح متن")), commentary, QString(),
                                  QStringLiteral("<group-link guid-group=\"g2\" link-name=\"L\" "
                                                 "link-type=\"شرح\" linked-localId=\"00730\"/>")));
        // The theme carries the page's style sheets, as in the reader.
        QVERIFY(
            !initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian), true).isEmpty());
    }

    void opensABuilderBook()
    {
        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00700")));
        Vesk::UI::Core::ILazyTextView* view = page.lazyTextView();
        QVERIFY(!qobject_cast<Vesk::UI::Core::NullLazyTextView*>(view));

        // Once the page has laid the book out, the view knows the place at
        // its centre.
        const auto shown = rangeAtCentre(view);
        QVERIFY(shown);
        QCOMPARE(shown->getDocument()->getId(), QStringLiteral("00700_001"));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty())
            QVERIFY(page.grab().save(file));
    }

    // Marks clicked and hovered in the real page: a footnote mark selects
    // its footnote, the footnote leads back to its mark, and a verse shows
    // its name and offers the Quran tool.
    void itemClicksInThePage()
    {
        DocumentWidget page;
        page.resize(1000, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.initTab(QStringLiteral("00720")));
        auto* web = page.findChild<QWebEngineView*>();
        QVERIFY(web);
        QVERIFY(rangeAtCentre(page.lazyTextView()));
        QTRY_VERIFY_WITH_TIMEOUT(js(web, "!!document.querySelector('.vesk-lfootnote') && "
                                         "!!document.querySelector('.vesk-mnote')")
                                     .toBool(),
                                 60000);
        Vesk::UI::Core::ILazyTextView* view = page.lazyTextView();

        QVERIFY(fire(web, ".vesk-lfootnote", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(view->selectionRange() &&
                                     view->selectionRange()->getStartItem()->getSerialNo() == 3,
                                 30000);
        QCOMPARE(view->selectionRange()->getPlainText(), QStringLiteral("این متن پانوشت یکم است."));

        QVERIFY(fire(web, ".vesk-lfootnote", "mouseover"));
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("این متن پانوشت یکم است."), 30000);

        QVERIFY(fire(web, ".vesk-mnote", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(view->selectionRange() &&
                                     view->selectionRange()->getStartItem()->getSerialNo() == 1,
                                 30000);
        QCOMPARE(view->selectionRange()->getPlainText(), QStringLiteral("۱"));

        QVERIFY(fire(web, ".ayah", "mouseover"));
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("البقرة(2)-255"), 30000);

        QSignalSpy verses(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::showQuranVerse);
        QVERIFY(fire(web, ".ayah", "click"));
        QTRY_VERIFY_WITH_TIMEOUT(!page.findChildren<QMenu*>().isEmpty() &&
                                     page.findChildren<QMenu*>().last()->isVisible(),
                                 30000);
        QMenu* menu = page.findChildren<QMenu*>().last();
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().first()->trigger();
        QCOMPARE(verses.size(), 1);
        QCOMPARE(verses.first(), (QList<QVariant>{2, 255}));
        menu->hide();

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            const QString folder = QFileInfo(file).path();
            const QString name = QFileInfo(file).fileName();
            QVERIFY(fire(web, ".vesk-lfootnote", "click"));
            QTest::qWait(500);
            QVERIFY(page.grab().save(folder + QStringLiteral("/clicks-") + name));
            // Tool tips and menus are windows of their own: a screen with
            // content (not the offscreen one) shows them.
            const auto screen = [&](const QString& prefix) {
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
                return shot.isNull() || shot.save(folder + QLatin1Char('/') + prefix + name);
            };
            QVERIFY(fire(web, ".vesk-lfootnote", "mouseover"));
            QTest::qWait(800);
            QVERIFY(screen(QStringLiteral("tip-")));
            QVERIFY(fire(web, ".ayah", "click"));
            QTest::qWait(800);
            QVERIFY(screen(QStringLiteral("menu-")));
            page.findChildren<QMenu*>().last()->hide();
        }
    }

    // A link of a commentary, clicked in the page, opens its book in the
    // related pane with the link's destination selected.
    void relatedLinkInThePage()
    {
        Vesk::UI::Core::TabWidget tabs;
        tabs.resize(1100, 800);
        auto* templatePage = new Vesk::UI::Document::DocumentTabWidget;
        templatePage->setObjectName(QStringLiteral("tab"));
        tabs.addTab(templatePage, QStringLiteral("Page"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        auto* page = dynamic_cast<DocumentWidget*>(tabs.addNewTabById(QStringLiteral("00740")));
        QVERIFY(page);
        auto* web = page->findChild<QWebEngineView*>();
        QVERIFY(web);
        QVERIFY(rangeAtCentre(page->lazyTextView()));
        QTRY_VERIFY_WITH_TIMEOUT(js(web, "!!document.querySelector('.vesk-related-link')").toBool(), 60000);

        QVERIFY(fire(web, ".vesk-related-link", "click"));
        DocumentWidget* target = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((target = [&]() -> DocumentWidget* {
                                     for (auto* other : tabs.findChildren<DocumentWidget*>())
                                         if (other != page && other->getDocument() &&
                                             other->getDocument()->getId() == QLatin1String("00730_001"))
                                             return other;
                                     return nullptr;
                                 }()),
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(target->lazyTextView()->selectionRange(), 30000);
        const auto selected = target->lazyTextView()->selectionRange();
        QCOMPARE(selected->getStartItem()->getSerialNo(), 2);
        QCOMPARE(selected->getPlainText().trimmed(), QStringLiteral("این بند شرح می‌شود."));

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            QTest::qWait(1500);
            QVERIFY(tabs.grab().save(QFileInfo(file).path() + QStringLiteral("/link-") +
                                     QFileInfo(file).fileName()));
        }
    }

    // A book tab as the reader's "View" page makes it: its toolbar follows
    // the place the view reports, and a volume chosen in the toolbar is
    // what the view shows next.
    void bookTabFollowsTheView()
    {
        Vesk::UI::Core::TabWidget tabs;
        tabs.setLayoutDirection(Qt::RightToLeft);
        tabs.resize(1100, 700);
        auto* templatePage = new Vesk::UI::Document::DocumentTabWidget;
        templatePage->setObjectName(QStringLiteral("tab"));
        tabs.addTab(templatePage, QStringLiteral("Page"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        auto* page = dynamic_cast<DocumentWidget*>(tabs.addNewTabById(QStringLiteral("00710")));
        QVERIFY(page);
        QWidget* tab = tabs.getWidget(tabs.currentIndex());
        auto* volumes = tab->findChild<QComboBox*>(QStringLiteral("VolumeBox_comboBox"));
        auto* pageEdit = tab->findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"));
        QVERIFY(volumes && pageEdit);
        // The tab carries the book's title, whatever the reader's language.
        QCOMPARE(tabs.tabText(tabs.currentIndex()).remove(QChar(0x202B)).trimmed(),
                 QStringLiteral("کتاب دو جلدی"));

        auto shown = rangeAtCentre(page->lazyTextView());
        QVERIFY(shown);
        QCOMPARE(shown->getDocument()->getId(), QStringLiteral("00710_001"));
        // The page box shows the page the view reports; the view may still
        // settle while it lays the book out, so it is asked again.
        auto boxFollowsView = [&] {
            page->updateControls(0);
            QTest::qWait(300);
            const auto now = rangeAtCentre(page->lazyTextView());
            return now && now->getStartPage() &&
                   pageEdit->text() == QStringLiteral("%L1").arg(now->getStartPage()->getNumber().toInt());
        };
        QTRY_VERIFY_WITH_TIMEOUT(boxFollowsView(), 30000);

        const QString file = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!file.isEmpty()) {
            page->findChild<QTreeView*>(QStringLiteral("treeView"))->expandAll();
            QTest::qWait(300);
            QVERIFY(tabs.grab().save(QFileInfo(file).path() + QStringLiteral("/tab-") +
                                     QFileInfo(file).fileName()));
        }

        volumes->setCurrentIndex(1);
        QCOMPARE(page->getDocument()->getId(), QStringLiteral("00710_002"));
        QTRY_VERIFY_WITH_TIMEOUT(rangeAtCentre(page->lazyTextView())->getDocument()->getId() ==
                                     QStringLiteral("00710_002"),
                                 30000);
        pageEdit->clear();
        page->updateControls(0);
        QTRY_VERIFY(!pageEdit->text().isEmpty());
        QCOMPARE(volumes->currentIndex(), 1);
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
