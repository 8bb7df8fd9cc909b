/*
 * Runs a start page window and an eliding label through their behaviour, using pictures generated
 * at run time. Before the first test, small resource files of solid colour are compiled into a
 * temporary Bin folder below the application folder, so that one pixel read back tells which
 * language's file is registered. Before each test the default locale returns to Persian and a
 * fresh AppConfig is installed; afterwards that instance is dropped. Registered resources belong
 * to the whole process, so a test that registers one takes it out again, through a guard or by
 * setting an empty path. The label tests need none of the pictures, but read sizes and elided text
 * from widgets that were really laid out.
 */
#include "Vesk/UI/Core/ElidedLabel/ElidedLabel.h"
#include "Vesk/UI/Core/Page1/Page1.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"

#include "tests/support/TestSupport.h"

#include <QHBoxLayout>
#include <QProcess>
#include <QPushButton>
#include <QResource>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Vesk::UI::Core;

namespace {
// Writes a resource file holding the start page's pictures under
// ":/Resources/page1/", each filled with `colour`.
bool makeResource(const QString& rccPath, const QStringList& pictures, const QColor& colour)
{
    // Holds the pictures and the .qrc while rcc runs and is deleted on return, so rccPath has to
    // lie outside it.
    QTemporaryDir work;
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/Resources/page1\">");
    for (const QString& name : pictures) {
        QImage image(name == QLatin1String("background.png") ? QSize(100, 70) : QSize(100, 70),
                     QImage::Format_ARGB32);
        image.fill(colour);
        if (!image.save(work.filePath(name)))
            return false;
        // rcc resolves a bare file name against the folder of the .qrc, and the prefix then makes
        // it ":/Resources/page1/" plus that name.
        qrc += QStringLiteral("<file>%1</file>").arg(name);
    }
    qrc += QStringLiteral("</qresource></RCC>");
    QFile file(work.filePath(QStringLiteral("r.qrc")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(qrc.toUtf8());
    // Closing flushes the text to disk; rcc is a separate process and would otherwise read a short
    // or empty file.
    file.close();
    // execute() blocks until rcc ends and returns its exit code, or a negative number if it could
    // not start or crashed, so 0 alone means the file was written.
    return QProcess::execute(QStringLiteral(VESK_RCC),
                             {QStringLiteral("-binary"), work.filePath(QStringLiteral("r.qrc")),
                              QStringLiteral("-o"), rccPath}) == 0;
}

// One pixel is enough, as each language file is a single colour: red for fa, green for ar, blue
// for the one without a code. With nothing registered the image is null and its colour invalid,
// which matches none of them.
QColor foreground()
{
    return QImage(QStringLiteral(":/Resources/page1/Page1___.png")).pixelColor(0, 0);
}

const QStringList kForeground = {QStringLiteral("Page1___.png"), QStringLiteral("Page1__X.png"),
                                 QStringLiteral("Page1__P.png")};

// Leaves no resource file registered, whatever the test did.
struct Unregister
{
    // Being a reference, it needs the guard declared after the page: locals die in reverse order,
    // so the destructor still finds a live page, even when a failed check returns early.
    Page1& page;
    ~Unregister() { page.setResourceFilePath(QString()); }
};

// Republishes the label's width methods so that the tests can call setWidth directly.
class TestLabel : public ElidedLabel
{
public:
    using ElidedLabel::ElidedLabel;
    using ElidedLabel::setWidth;
    using ElidedLabel::updateWidth;
};
} // namespace

class TestStartPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void companionOfTheLanguage();
    void samePathOnceEmptyPathUnregisters();
    void brokenFileTurnsTheStartPageOff();
    void titleRectangleLeadsIntoTheLibrary();
    void missingPicturesGoToTheLibrary();
    void closeButtonClosesTheApplication();

    void elidesByMode();
    void squeezableAndFixedWidth();
    void narrowsForTheTabBar();

private:
    QTemporaryDir m_root;
};

void TestStartPage::initTestCase()
{
    Vesk::Settings::setApplicationDirPath(m_root.path());
    const QString bin = m_root.filePath(QStringLiteral("Bin"));
    QDir().mkpath(bin);
    // The background sits in the base file alone and the foreground pictures in the language files
    // alone, so a foreground pixel proves that the companion was loaded too.
    QVERIFY(makeResource(bin + QStringLiteral("/start.rcc"), {QStringLiteral("background.png")}, Qt::black));
    QVERIFY(makeResource(bin + QStringLiteral("/start_fa.rcc"), kForeground, Qt::red));
    QVERIFY(makeResource(bin + QStringLiteral("/start_ar.rcc"), kForeground, Qt::green));
    QVERIFY(makeResource(bin + QStringLiteral("/start_.rcc"), kForeground, Qt::blue));
    QFile broken(bin + QStringLiteral("/broken.rcc"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a resource");
}

void TestStartPage::init()
{
    QLocale::setDefault(QLocale(QLocale::Persian));
    // Keeps the NoStartPage setting that the broken file leaves behind from reaching the next
    // test.
    Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>());
}

void TestStartPage::cleanup()
{
    Vesk::AppConfig::setInstance(nullptr);
}

void TestStartPage::companionOfTheLanguage()
{
    Page1 page;
    Unregister guard{page};
    page.setResourceFilePath(QStringLiteral("Bin/start.rcc"));
    QCOMPARE(page.resourceFilePath(), m_root.filePath(QStringLiteral("Bin/start.rcc")));
    QCOMPARE(page.languageResourceFilePath(), m_root.filePath(QStringLiteral("Bin/start_fa.rcc")));
    QCOMPARE(foreground(), QColor(Qt::red));

    QLocale::setDefault(QLocale(QLocale::Arabic));
    QEvent change(QEvent::LanguageChange);
    // QLocale::setDefault notifies no widget, so the event is sent by hand. sendEvent delivers it
    // before returning, so the result can be compared at once.
    QApplication::sendEvent(&page, &change);
    QCOMPARE(page.languageResourceFilePath(), m_root.filePath(QStringLiteral("Bin/start_ar.rcc")));
    QCOMPARE(foreground(), QColor(Qt::green));

    QLocale::setDefault(QLocale(QLocale::German));
    QApplication::sendEvent(&page, &change);
    QCOMPARE(page.languageResourceFilePath(), m_root.filePath(QStringLiteral("Bin/start_.rcc")));
    QCOMPARE(foreground(), QColor(Qt::blue));
}

void TestStartPage::samePathOnceEmptyPathUnregisters()
{
    Page1 page;
    page.setResourceFilePath(QStringLiteral("Bin/start.rcc"));
    // The same file spelled as an absolute path. If it were registered a second time, one
    // registration would outlive the single empty path below and the pictures would still exist.
    page.setResourceFilePath(m_root.filePath(QStringLiteral("Bin/start.rcc")));
    page.setResourceFilePath(QString());
    QVERIFY(page.resourceFilePath().isEmpty());
    QVERIFY(page.languageResourceFilePath().isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral(":/Resources/page1/background.png")));
    QVERIFY(!QFile::exists(QStringLiteral(":/Resources/page1/Page1___.png")));
}

void TestStartPage::brokenFileTurnsTheStartPageOff()
{
    Page1 page;
    page.setResourceFilePath(QStringLiteral("Bin/broken.rcc"));
    QVERIFY(page.resourceFilePath().isEmpty());
    QVERIFY(Vesk::AppConfig::instance()->hasConfig(Vesk::Feature::NoStartPage));
}

void TestStartPage::titleRectangleLeadsIntoTheLibrary()
{
    Page1 page;
    Unregister guard{page};
    page.setResourceFilePath(QStringLiteral("Bin/start.rcc"));
    page.setDefaultTitleRect(QRect(50, 0, 50, 35));
    page.resize(800, 650);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.repaint();
    const QRect title = page.titleRect();
    QVERIFY(title.isValid());
    // Screen coordinates go in here. The title must not count as caption, as it takes a click of
    // its own, while the bare background does count.
    QVERIFY(!page.isInCaption(title.center().x(), title.center().y()));
    auto* bg = page.findChild<QWidget*>(QStringLiteral("bgWidget"));
    const QPoint elsewhere = bg->mapToGlobal(QPoint(5, bg->height() - 5));
    QVERIFY(page.isInCaption(elsewhere.x(), elsewhere.y()));
    auto* close = page.findChild<QPushButton*>(QStringLiteral("closeBtn"));
    const QPoint onClose = close->mapToGlobal(close->rect().center());
    QVERIFY(!page.isInCaption(onClose.x(), onClose.y()));

    QSignalSpy library(&page, &Page1::gotoLibrary);
    // titleRect() is in screen coordinates but mouseClick expects the page's own, hence the
    // mapping.
    QTest::mouseClick(&page, Qt::LeftButton, {}, page.mapFromGlobal(title.center()));
    QCOMPARE(library.count(), 1);
}

void TestStartPage::missingPicturesGoToTheLibrary()
{
    Page1 page;
    QSignalSpy library(&page, &Page1::gotoLibrary);
    page.resize(800, 650);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.repaint();
    // The number of paints before this point is not fixed, so at least one signal is asked for,
    // not exactly one.
    QVERIFY(library.count() >= 1);
}

void TestStartPage::closeButtonClosesTheApplication()
{
    Page1 page;
    QSignalSpy closed(&page, &Page1::closeBtnClicked);
    QSignalSpy app(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::closeApp);
    page.findChild<QPushButton*>(QStringLiteral("closeBtn"))->click();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(app.count(), 1);
    page.updateMaximizedBtn(true);
    QVERIFY(page.findChild<QPushButton*>(QStringLiteral("maxNormBtn"))->isChecked());
}

void TestStartPage::elidesByMode()
{
    const QString text = QStringLiteral("A rather long caption of a window that will not fit");
    TestLabel label(text, Qt::ElideRight);
    // The text is still empty because no resize has reached the label; resizing a hidden widget
    // delivers its event when it is shown.
    QVERIFY(label.elidedText().isEmpty());
    label.resize(120, 20);
    label.show();
    QVERIFY(label.elidedText().endsWith(QChar(0x2026)));
    QVERIFY(label.elidedText().startsWith(QStringLiteral("A rather")));
    label.setElideMode(Qt::ElideLeft);
    QVERIFY(label.elidedText().endsWith(QChar(0x2026)));
    // A new mode takes effect at the next resize, so the old ellipsis stays at the end until the
    // width goes from 120 to 121.
    label.resize(121, 20);
    QVERIFY(label.elidedText().startsWith(QChar(0x2026)));
    label.setText(QStringLiteral("short"));
    QCOMPARE(label.elidedText(), QStringLiteral("short"));
}

void TestStartPage::squeezableAndFixedWidth()
{
    QWidget holder;
    auto* label = new TestLabel(&holder);
    label->setText(QStringLiteral("a caption"));
    // A zero minimum lets the layout squeeze the label down to the single pixel checked below.
    QCOMPARE(label->minimumSizeHint(), QSize(0, 0));
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    holder.resize(1, 20);
    holder.show();
    QCOMPARE(label->width(), 1);
    label->setWidth(100);
    QCOMPARE(label->sizeHint().width(), 100);
}

void TestStartPage::narrowsForTheTabBar()
{
    QTabWidget tabs;
    tabs.setCornerWidget(new QWidget, Qt::TopLeftCorner);
    auto* strip = new QWidget;
    auto* layout = new QHBoxLayout(strip);
    auto* label =
        new TestLabel(QStringLiteral("The caption of the main window, rather long"), Qt::ElideRight);
    layout->addWidget(label);
    tabs.setCornerWidget(strip, Qt::TopRightCorner);
    for (int i = 0; i < 2; ++i)
        tabs.addTab(new QWidget, QStringLiteral("Tab %1").arg(i));
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // Narrow the tab widget until its bar lacks a little room.
    int width = 1200;
    // Narrows in steps of 5 until the bar gets less than its size hint, with 100 as a floor that
    // ends the loop regardless. Events are processed so that each layout settles before it is
    // measured.
    do {
        width -= 5;
        tabs.resize(width, 200);
        QCoreApplication::processEvents();
    } while (width > 100 && tabs.tabBar()->width() >= tabs.tabBar()->sizeHint().width());
    const int lacking = tabs.tabBar()->sizeHint().width() - tabs.tabBar()->width();
    QVERIFY(lacking > 0);
    const int before = label->width();
    // Watching the tab widget, the label narrows on its next resize.
    label->setTabWidget(&tabs);
    // Just the height changes, which triggers the resize while the shortage stays as measured.
    // With a label of 300 and 3 pixels lacking, both widths below come to 297.
    tabs.resize(width, 201);
    QCOMPARE(label->maximumWidth(), before - lacking);
    QCOMPARE(label->sizeHint().width(), before - lacking);
}

VESK_TEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
