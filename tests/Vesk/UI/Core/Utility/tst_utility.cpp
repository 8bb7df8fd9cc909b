/*
 * Exercises free-standing widget helpers and the taskbar progress wrapper on real widgets,
 * checking geometry, layout positions and signals. Going full screen and coming back share
 * remembered state, so showChildWidgetFullScreen() has to precede showChildWidgetNormal(), which
 * then uses up what was remembered. The login prompt test also works on process-wide state: the
 * AppConfig instance, a property on the application object and a two-second hold between prompts.
 * cleanup() puts the first two back after each test function.
 */
#include "Vesk/UI/Core/Utility/Utility.h"
#include "Vesk/UI/Core/WinTaskbarProgress/WinTaskbarProgress.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/AppConfig.h"
#include "platform/os/TaskbarProgress.h"
#include "Vesk/UI/Core/Application/Application.h"

#include "tests/support/TestSupport.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Vesk::UI::Core;
using Vesk::Extras::Windows::WinTaskbarProgress;

class TestUtility : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void fullScreenAndBack();
    void fullScreenIndexBeyondLayoutAppends();
    void normalAfterLeavingFullScreenOnlyForgets();
    void marginTabWidget();
    void dragPicture_data();
    void dragPicture();
    void tabScrollButtonNames();
    void containsToWidget();
    void loginPromptRules();
    void taskbarProgressAttachesAtFirstPaint();
    void taskbarProgressOfShownWindowAttachesAtOnce();
};

void TestUtility::cleanup()
{
    // Qt Test runs cleanup() even when a check fails and returns early from the test, so a setting
    // installed by loginPromptRules() cannot reach the next function.
    Vesk::AppConfig::setInstance(nullptr);
    qApp->setProperty(Vesk::Application::Property::splashIsClosed, QVariant());
}

void TestUtility::fullScreenAndBack()
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    QList<QLabel*> children;
    for (int i = 0; i < 4; ++i) {
        children << new QLabel(QString::number(i));
        layout->addWidget(children.last());
    }
    parent.show();
    // The child becomes a window of its own, and two dynamic properties on it record the way back:
    // its layout index, 2, and its parent.
    showChildWidgetFullScreen(children[2]);
    QVERIFY(children[2]->isWindow());
    QVERIFY(children[2]->isFullScreen());
    QCOMPARE(children[2]->property("VeskIndexInParentWidgetLayout").toInt(), 2);
    QCOMPARE(children[2]->property("VeskParentWidgetPointer").value<QWidget*>(), &parent);
    showChildWidgetNormal();
    QVERIFY(!children[2]->isWindow());
    QVERIFY(!children[2]->isFullScreen());
    QCOMPARE(children[2]->parentWidget(), &parent);
    // The layout holds three items while the child is away, so plain appending would give index 3.
    // Index 2 shows it went back between its old neighbours.
    QCOMPARE(layout->indexOf(children[2]), 2);
    // Nothing remembered any more.
    showChildWidgetNormal();
    QCOMPARE(layout->indexOf(children[2]), 2);
    // A null widget has to be accepted; the test passes if the call simply returns.
    showChildWidgetFullScreen(nullptr);
}

void TestUtility::fullScreenIndexBeyondLayoutAppends()
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    QList<QLabel*> children;
    for (int i = 0; i < 4; ++i) {
        children << new QLabel(QString::number(i));
        layout->addWidget(children.last());
    }
    parent.show();
    showChildWidgetFullScreen(children[3]);
    // A deleted widget also leaves its layout. With children 0 and 1 gone only children[2]
    // remains, so the remembered index 3 lies past the end and the returning child lands at index
    // 1, after the last item.
    delete children[0];
    delete children[1];
    showChildWidgetNormal();
    QCOMPARE(layout->indexOf(children[3]), 1);
}

void TestUtility::normalAfterLeavingFullScreenOnlyForgets()
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* child = new QLabel(QStringLiteral("x"));
    layout->addWidget(child);
    parent.show();
    showChildWidgetFullScreen(child);
    // Full screen ends here without the helper. The later showChildWidgetNormal() finds a child
    // that is no longer full screen and leaves it a separate window instead of putting it back in
    // the layout.
    child->showNormal();
    showChildWidgetNormal();
    QVERIFY(child->isWindow());
    // The child is still a separate window, so it is deleted by hand. A QObject deleted early also
    // drops out of any parent's child list, so no second delete can follow.
    delete child;
}

void TestUtility::marginTabWidget()
{
    QWidget parent;
    QWidget* corner = createMarginTabWidget(&parent);
    QCOMPARE(corner->parentWidget(), &parent);
    QCOMPARE(corner->styleSheet(), QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = qobject_cast<QHBoxLayout*>(corner->layout());
    QVERIFY(layout);
    // QMargins takes left, top, right, bottom, so the 9 pixels are on the right.
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 9, 0));
    QCOMPARE(layout->spacing(), 0);
}

void TestUtility::dragPicture_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<QSize>("size");
    // One picture takes 50 x 60 and each further one adds 6 pixels both ways: four give 50 + 3 * 6
    // = 68 wide. Ten rows give 80 = 50 + 5 * 6, the size for six pictures, so growth stops before
    // ten.
    QTest::newRow("one") << 1 << 0 << QSize(50, 60);
    QTest::newRow("four") << 4 << 0 << QSize(68, 78);
    QTest::newRow("ten") << 10 << 0 << QSize(80, 90);
    QTest::newRow("two and two left out") << 4 << 2 << QSize(56, 66);
    // With no row left to draw the result is a null pixmap, whose size is 0 x 0; the pixel check
    // is then skipped.
    QTest::newRow("all left out") << 2 << 2 << QSize(0, 0);
}

void TestUtility::dragPicture()
{
    QFETCH(int, rows);
    QFETCH(int, leftOut);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cover.png"));
    QImage cover(10, 10, QImage::Format_ARGB32);
    cover.fill(Qt::red);
    QVERIFY(cover.save(file));

    QStandardItemModel model;
    for (int i = 0; i < rows; ++i) {
        auto* item = new QStandardItem(file);
        // A true value under role 1278 leaves the row out of the picture. The first leftOut rows
        // get it: with 4 rows and 2 left out, rows 2 and 3 are drawn, giving 56 x 66.
        item->setData(i < leftOut, 1278);
        model.appendRow(item);
    }
    QItemSelectionModel selection(&model);
    for (int i = 0; i < rows; ++i)
        selection.select(model.index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPixmap picture = dragImageOfRows(selection.selectedRows(0));
    QCOMPARE(picture.size(), size);
    if (!picture.isNull())
        QCOMPARE(picture.toImage().pixelColor(1, 1), QColor(Qt::red));
}

void TestUtility::tabScrollButtonNames()
{
    QTabWidget tabs;
    // Closable tabs add more buttons inside the tab bar. The checks on the close button below make
    // sure that naming the scroll buttons does not rename those as well.
    tabs.setTabsClosable(true);
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    QToolButton* first = initTabScrollButtons(&tabs);
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("PreviousButton"));
    QCOMPARE(first->toolTip(), QStringLiteral("Previous"));
    QVERIFY(tabs.tabBar()->findChild<QAbstractButton*>(QStringLiteral("NextButton")));
    QWidget* close = tabs.tabBar()->tabButton(0, QTabBar::RightSide);
    QVERIFY(close && close->inherits("CloseButton"));
    QVERIFY(close->objectName() != QStringLiteral("NextButton"));
    QVERIFY(!initTabScrollButtons(nullptr));
}

void TestUtility::containsToWidget()
{
    QWidget window;
    auto* child = new QWidget(&window);
    child->setGeometry(10, 20, 30, 40);
    window.move(100, 100);
    window.show();
    // Global coordinates are settled only once the window system has placed the window, so
    // mapToGlobal() waits for exposure.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint topLeft = window.mapToGlobal(QPoint(10, 20));
    QVERIFY(isContainsToWidget(child, topLeft.x(), topLeft.y()));
    // The child is 30 x 40, so offsets 29 and 39 are its last pixel and offset 30 is already
    // outside.
    QVERIFY(isContainsToWidget(child, topLeft.x() + 29, topLeft.y() + 39));
    QVERIFY(!isContainsToWidget(child, topLeft.x() + 30, topLeft.y()));
    // The point is inside the window's area too, but the child covers it there, and the window is
    // not reported.
    QVERIFY(!isContainsToWidget(&window, topLeft.x(), topLeft.y()));
    QVERIFY(!isContainsToWidget(nullptr, 0, 0));
}

void TestUtility::loginPromptRules()
{
    using Vesk::Service::EncryptionMode;
    using Vesk::Service::ValidationErrorCode;
    QSignalSpy login(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::login);
    qApp->setProperty(Vesk::Application::Property::splashIsClosed, true);
    QVERIFY(isSplashClosed());

    loginIfRequired(ValidationErrorCode{5, EncryptionMode::Device});
    QCOMPARE(login.count(), 0);
    // Two prompts in a row give one signal, because the second falls within the two-second hold.
    loginIfRequired(ValidationErrorCode{3, EncryptionMode::None});
    loginIfRequired(ValidationErrorCode{5, EncryptionMode::User});
    QCOMPARE(login.count(), 1);
    QCOMPARE(login.first().first().toBool(), false);

    // Past the two seconds in which a prompt is held back (a clock, not a
    // signal): only the setting can stop the next one.
    QTest::qWait(2100);
    auto config = std::make_shared<Vesk::AppConfig>();
    config->setConfig(Vesk::Feature::NoSignIn, true);
    Vesk::AppConfig::setInstance(config);
    loginIfRequired(ValidationErrorCode{3, EncryptionMode::None});
    QCOMPARE(login.count(), 1);
    Vesk::AppConfig::setInstance(nullptr);

    // While the splash is up nothing is shown, and the prompt still counts.
    qApp->setProperty(Vesk::Application::Property::splashIsClosed, false);
    // No signal goes out here, yet the hold starts again. The call after the splash is closed is
    // therefore held back too, and the count stays at 1 instead of reaching 2.
    loginIfRequired(ValidationErrorCode{3, EncryptionMode::None});
    qApp->setProperty(Vesk::Application::Property::splashIsClosed, true);
    loginIfRequired(ValidationErrorCode{3, EncryptionMode::None});
    QCOMPARE(login.count(), 1);
}

void TestUtility::taskbarProgressAttachesAtFirstPaint()
{
    QWidget window;
    auto* label = new QLabel(QStringLiteral("progress"), &window);
    auto* progress = new WinTaskbarProgress(label);
    // The window has not been shown and has no native handle yet, so there is nothing to attach
    // to.
    QVERIFY(!progress->progress());
    progress->setVisible(true);
    progress->setMaximum(8);
    progress->setValue(3);
    QVERIFY(progress->isVisible());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Attaching waits for the first paint, which may come after exposure, hence the polling.
    QTRY_VERIFY(progress->progress());
    QCOMPARE(progress->progress()->window(), window.windowHandle());
    QVERIFY(progress->progress()->isVisible());
    QCOMPARE(progress->progress()->maximum(), 8);
    // Visibility and maximum set before attaching carry over, but the earlier value 3 does not.
    // Only a setValue() made once attached shows up in the platform object.
    QCOMPARE(progress->progress()->value(), 0);
    progress->setValue(5);
    QCOMPARE(progress->progress()->value(), 5);
}

void TestUtility::taskbarProgressOfShownWindowAttachesAtOnce()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window that already has its handle is attached to in the constructor, with no paint to
    // wait for. Being declared after the window, the progress object is destroyed before it.
    WinTaskbarProgress progress(&window);
    QVERIFY(progress.progress());
    QVERIFY(!progress.progress()->isVisible());
}

VESK_TEST_MAIN(TestUtility)
#include "tst_utility.moc"
