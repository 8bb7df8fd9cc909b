/*
 * Checks a splash screen pixel by pixel: grabs of the widget are compared with the pictures it
 * should show at a given frame. Frames are advanced either by goNextFrame or by timer events sent
 * straight to the widget, so most cases need no real waiting. The resource file registered at the
 * start supplies the built-in pictures, while the frame-by-frame case writes its own to a
 * temporary folder. Frames are counted from 1.
 */
#include "Vesk/UI/Core/Splash/SplashScreen.h"

#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QResource>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimerEvent>

using Vesk::UI::Core::SplashDirection;
using Vesk::UI::Core::SplashScreen;

Q_DECLARE_METATYPE(SplashDirection)

namespace {

// Premultiplying rounds the colours of translucent pixels, so both sides of a comparison go
// through the same conversion and round alike.
QImage premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Grabbing renders the widget without its having to be shown on screen.
QImage shown(SplashScreen& splash, const QSize& size)
{
    return premultiplied(splash.grab(QRect(QPoint(0, 0), size)).toImage());
}

// Pixels inside `visible` match the picture, all others are transparent.
bool showsOnly(const QImage& shot, const QImage& picture, const QRect& visible)
{
    // The loops follow the picture's size, so the grab must be at least as large. An empty visible
    // rectangle contains no point and thus demands a fully transparent grab.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = visible.contains(x, y) ? picture.pixel(x, y) : 0;
            if (shot.pixel(x, y) != expected) {
                qWarning("pixel %d,%d is %08x, expected %08x", x, y, shot.pixel(x, y), expected);
                return false;
            }
        }
    }
    return true;
}

// Sends the events synchronously, one frame step each. Timer id 0 belongs to no running Qt timer,
// so the widget has to react whatever the id.
void tick(SplashScreen& splash, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QTimerEvent event(0);
        QCoreApplication::sendEvent(&splash, &event);
    }
}

// Opaque single-colour pictures come back from a PNG file unchanged, which allows an exact
// comparison.
QImage solid(const QColor& colour)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

class SplashScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void revealsInEachDirection_data();
    void revealsInEachDirection();
    void defaultFillsFromBottomAndFinishesOnce();
    void framesGoOnPastMissingPicture();
    void languageChoosesPictures_data();
    void languageChoosesPictures();

private:
    // Loaded once before the other cases and only read afterwards, both as the expected picture
    // and as the expected size.
    QImage m_progress;
};

void SplashScreenTest::initTestCase()
{
    // Must come before the first ":/Resources" path is read, otherwise the pictures load as null
    // images.
    QVERIFY(
        QResource::registerResource(Vesk::Testing::buildRoot() + QStringLiteral("/Bin/Vesk.UI.Theme.bin")));
    m_progress = premultiplied(QImage(QStringLiteral(":/Resources/splash/spashProgres.PNG")));
    // 390 pixels in 39 frames: 10 pixels a frame.
    QCOMPARE(m_progress.size(), QSize(390, 390));
}

void SplashScreenTest::revealsInEachDirection_data()
{
    QTest::addColumn<SplashDirection>("direction");
    QTest::addColumn<QRect>("visible");
    // Frame 10 of 39.
    QTest::newRow("left to right") << SplashDirection::LeftToRight << QRect(0, 0, 100, 390);
    // The uncovered 100 pixels lie at the far edge here, so the rectangle starts at 390 - 100 =
    // 290.
    QTest::newRow("right to left") << SplashDirection::RightToLeft << QRect(290, 0, 100, 390);
    QTest::newRow("top to bottom") << SplashDirection::TopToBottom << QRect(0, 0, 390, 100);
    QTest::newRow("bottom to top") << SplashDirection::BottomToTop << QRect(0, 290, 390, 100);
}

void SplashScreenTest::revealsInEachDirection()
{
    QFETCH(SplashDirection, direction);
    QFETCH(QRect, visible);
    SplashScreen splash(direction);
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(splash.minimumSize(), QSize(390, 390));
    // The splash starts at frame 1, so nine steps lead to frame 10.
    for (int i = 0; i < 9; ++i)
        splash.goNextFrame();
    QCOMPARE(splash.frame(), 10);
    QVERIFY(showsOnly(shown(splash, m_progress.size()), m_progress, visible));
}

void SplashScreenTest::defaultFillsFromBottomAndFinishesOnce()
{
    SplashScreen splash;
    QSignalSpy finished(&splash, &SplashScreen::splashFinished);
    tick(splash, 9);
    QCOMPARE(splash.frame(), 10);
    QVERIFY(showsOnly(shown(splash, m_progress.size()), m_progress, QRect(0, 290, 390, 100)));

    // 10 + 29 = 39 reaches the last frame without ending the animation. Only the tick after it
    // emits the signal, and the frame stays at 39.
    tick(splash, 29);
    QCOMPARE(splash.frame(), 39);
    QCOMPARE(finished.count(), 0);
    tick(splash);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(splash.frame(), 39);

    // The animation's own timer has stopped: nothing more comes from it.
    QTest::qWait(400);
    QCOMPARE(finished.count(), 1);

    // A played timer is never stopped and reports the end again; the frame
    // wraps only when advanced by hand.
    splash.play();
    QVERIFY(finished.wait(2000));
    QCOMPARE(splash.frame(), 39);
    // Coming from 39, the frame wraps to 1; the expected value is not the 7 passed in.
    splash.setFrame(7);
    QCOMPARE(splash.frame(), 1);
}

void SplashScreenTest::framesGoOnPastMissingPicture()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The path is shared by the whole process, so it is set before the splash is made and emptied
    // again at the end of the case.
    Vesk::Settings::setApplicationDirPath(root.path());
    const QString folder = Vesk::Settings::getSplashImagesPath();
    QCOMPARE(folder, root.path() + QStringLiteral("/Data/Splash/"));
    QVERIFY(QDir().mkpath(folder));
    const QImage first = solid(Qt::green);
    const QImage second = solid(Qt::red);
    const QImage fourth = solid(Qt::blue);
    // Frame 1 shows 0.png, while later frames use the file of their own number. With no 3.png,
    // frame 3 is the gap.
    QVERIFY(first.save(folder + QStringLiteral("0.png")));
    QVERIFY(second.save(folder + QStringLiteral("2.png")));
    QVERIFY(fourth.save(folder + QStringLiteral("4.png")));

    SplashScreen splash(SplashDirection::Frames);
    // The count is fixed and does not follow the three files in the folder.
    QCOMPARE(splash.frameCount(), 229);
    const QRect all(0, 0, 10, 10);
    QVERIFY(showsOnly(shown(splash, all.size()), first, all));
    tick(splash);
    QCOMPARE(splash.frame(), 2);
    QVERIFY(showsOnly(shown(splash, all.size()), second, all));
    tick(splash);
    QCOMPARE(splash.frame(), 3);
    // A missing picture leaves the widget transparent instead of keeping the red of frame 2; the
    // picture passed here only gives the size to compare.
    QVERIFY(showsOnly(shown(splash, all.size()), second, QRect()));
    tick(splash);
    QCOMPARE(splash.frame(), 4);
    QVERIFY(showsOnly(shown(splash, all.size()), fourth, all));
    Vesk::Settings::setApplicationDirPath(QString());
}

void SplashScreenTest::languageChoosesPictures_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Arabic") << QLocale::Arabic << QStringLiteral("Ar");
    QTest::newRow("English") << QLocale::English << QStringLiteral("En");
    QTest::newRow("Persian") << QLocale::Persian << QStringLiteral("Fa");
    // A language without pictures of its own falls back to the English ones.
    QTest::newRow("French") << QLocale::French << QStringLiteral("En");
}

void SplashScreenTest::languageChoosesPictures()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QString, suffix);
    const QImage window =
        premultiplied(QImage(QStringLiteral(":/Resources/splash/Splash-%1.png").arg(suffix)));
    const QImage progress =
        premultiplied(QImage(QStringLiteral(":/Resources/splash/Progress-%1.png").arg(suffix)));
    QCOMPARE(window.size(), m_progress.size());
    QCOMPARE(progress.size(), m_progress.size());

    SplashScreen splash(SplashDirection::LeftToRight);
    splash.setDynamicObjectsText(language);
    QCOMPARE(premultiplied(splash.pixmap().toImage()), window);
    QCOMPARE(splash.size(), window.size());
    // The window's pixmap is not painted: only the first 10 columns show.
    QVERIFY(showsOnly(shown(splash, progress.size()), progress, QRect(0, 0, 10, 390)));
    // 38 steps from frame 1 reach frame 39, where 39 * 10 = 390 columns uncover the whole picture.
    for (int i = 1; i < 39; ++i)
        splash.goNextFrame();
    QVERIFY(showsOnly(shown(splash, progress.size()), progress, progress.rect()));
}

VESK_TEST_MAIN(SplashScreenTest)
#include "tst_splashscreen.moc"
