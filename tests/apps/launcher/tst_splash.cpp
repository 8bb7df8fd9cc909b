#include "apps/launcher/Launcher.h"
#include "apps/launcher/splash/Splash.h"
#include "apps/launcher/splash/SplashWindow.h"
#include "core/settings/Settings.h"
#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/Registry.h"
#include "ScreenGrab.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// After Xlib, whose types it uses.
#include <X11/extensions/XShm.h>

using namespace Vesk::Launcher;

namespace {
const QString appName = QStringLiteral("Launcher");
const QString languageKey = QStringLiteral("SOFTWARE/VESK/Vesk Library Std-Launcher/Language/Name");

QString registryFile()
{
    return QString::fromStdString(Vesk::Os::Registry::currentUserFile());
}

QString splashIni()
{
    return QString::fromStdString(Vesk::Os::Folders::splashIniFile(appName.toStdString()));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setSplashLanguage(int language)
{
    writeFile(splashIni(), QByteArray::number(language));
}

QRgb opaque(std::uint32_t premultiplied)
{
    return qRgb(int((premultiplied >> 16) & 0xFF), int((premultiplied >> 8) & 0xFF),
                int(premultiplied & 0xFF));
}
} // namespace

class SplashTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(registryFile());
        QDir(Vesk::Testing::testHome() + QStringLiteral("/config/vesk")).removeRecursively();
        QDir(Vesk::Testing::testHome() + QStringLiteral("/data/Vesk")).removeRecursively();
    }

    void progressFormula_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("progress");
        for (const auto& [tick, progress] :
             {std::pair{0, 0}, {1, 10}, {2, 14}, {3, 18}, {899, 311}, {900, 312}})
            QTest::addRow("tick %d", tick) << tick << progress;
    }
    void progressFormula()
    {
        QFETCH(int, tick);
        QFETCH(int, progress);
        QCOMPARE(splashProgress(tick, 312), progress);
    }

    void language_data()
    {
        QTest::addColumn<QVariant>("registry");    // invalid: no value
        QTest::addColumn<QByteArray>("iniBefore"); // null: no file
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("iniAfter");
        QTest::addColumn<QVariant>("registryAfter");

        QTest::newRow("nothing known") << QVariant() << QByteArray() << 1065 << QByteArray() << QVariant();
        QTest::newRow("setup chose Persian")
            << QVariant(0) << QByteArray("1033") << 1065 << QByteArray("1065") << QVariant(-1);
        QTest::newRow("setup chose Arabic")
            << QVariant(1) << QByteArray() << 1025 << QByteArray("1025") << QVariant(-1);
        QTest::newRow("setup chose English")
            << QVariant(2) << QByteArray() << 1033 << QByteArray("1033") << QVariant(-1);
        QTest::newRow("taken over before: the file decides")
            << QVariant(-1) << QByteArray("1025") << 1025 << QByteArray("1025") << QVariant(-1);
        QTest::newRow("unknown setup value")
            << QVariant(7) << QByteArray() << 1065 << QByteArray() << QVariant(7);
        QTest::newRow("setup value no number") << QVariant(QStringLiteral("one")) << QByteArray() << 1065
                                               << QByteArray() << QVariant(QStringLiteral("one"));
        QTest::newRow("file not a number")
            << QVariant() << QByteArray("x1025") << 1065 << QByteArray("x1025") << QVariant();
        QTest::newRow("low 16 bits") << QVariant() << QByteArray("66561") << 1025 << QByteArray("66561")
                                     << QVariant();
    }
    void language()
    {
        QFETCH(QVariant, registry);
        QFETCH(QByteArray, iniBefore);
        QFETCH(int, language);
        QFETCH(QByteArray, iniAfter);
        QFETCH(QVariant, registryAfter);

        // The setup writes the registry through QSettings; the launcher must
        // read and write the same file.
        if (registry.isValid()) {
            QSettings setup(registryFile(), QSettings::IniFormat);
            setup.setValue(languageKey, registry);
            setup.setValue(QStringLiteral("SOFTWARE/VESK/Other/Value"), QStringLiteral("kept"));
        }
        if (!iniBefore.isNull())
            writeFile(splashIni(), iniBefore);

        QCOMPARE(splashLanguage(appName.toStdString()), language);

        if (iniAfter.isNull()) {
            QVERIFY(!QFileInfo::exists(Vesk::Testing::testHome() + QStringLiteral("/data/Vesk")));
        } else {
            QCOMPARE(readFile(splashIni()), iniAfter);
        }
        QSettings after(registryFile(), QSettings::IniFormat);
        QCOMPARE(after.value(languageKey).toString(), registryAfter.toString());
        if (registry.isValid())
            QCOMPARE(after.value(QStringLiteral("SOFTWARE/VESK/Other/Value")).toString(),
                     QStringLiteral("kept"));
    }

    // The core library reads the language the launcher saved, at the same path,
    // also for a name that is no file name.
    void splashIniSharedWithCoreSettings()
    {
        const QString name = QStringLiteral(u"Vesk Reader/کتاب");
        {
            QSettings setup(registryFile(), QSettings::IniFormat);
            setup.setValue(QStringLiteral(u"SOFTWARE/VESK/Vesk Library Std-Vesk Reader/کتاب/Language/Name"),
                           1);
        }
        QCOMPARE(splashLanguage(name.toStdString()), 1025);
        const QString oldName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(Vesk::Settings::splashIniPath(),
                 QString::fromStdString(Vesk::Os::Folders::splashIniFile(name.toStdString())));
        QVERIFY(QFileInfo::exists(Vesk::Settings::splashIniPath()));
        QCOMPARE(Vesk::Settings::readSplashLocal().language(), QLocale::Arabic);
        QCoreApplication::setApplicationName(oldName);
    }

    // The language is among the user's settings; one kept beside the user's
    // data by an earlier version moves there, leaving no folder behind.
    void splashIniMovesToTheSettings()
    {
        const QString oldTop = QString::fromStdString(Vesk::Os::Folders::dataHome()) + QStringLiteral("/Vesk");
        const QString name = QStringLiteral("Moved");
        QFile::remove(QString::fromStdString(Vesk::Os::Folders::configHome()) + "/vesk/" + name + "/Splash.ini");
        writeFile(oldTop + "/" + name + "/Settings/Splash.ini", "1025");
        const QString file = QString::fromStdString(Vesk::Os::Folders::splashIniFile(name.toStdString()));
        QCOMPARE(file, QString::fromStdString(Vesk::Os::Folders::configHome()) + "/vesk/" + name + "/Splash.ini");
        QCOMPARE(readFile(file), QByteArray("1025"));
        QVERIFY(!QFileInfo::exists(oldTop));
        QCOMPARE(splashLanguage(name.toStdString()), 1025);
    }

    void direction_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("direction");
        QTest::addColumn<unsigned>("size");
        const int rtl = CSplash::RightToLeft;
        const int ltr = CSplash::LeftToRight;
        QTest::newRow("Persian, as the language") << 1065 << "AUTO" << rtl << 480u;
        QTest::newRow("Persian, LTR") << 1065 << "LTR" << ltr << 480u;
        QTest::newRow("Persian, ltr is no setting") << 1065 << "ltr" << rtl << 480u;
        QTest::newRow("Arabic, empty") << 1025 << "" << rtl << 312u;
        QTest::newRow("English, as the language") << 1033 << "AUTO" << ltr << 312u;
        QTest::newRow("English, RTL") << 1033 << "RTL" << rtl << 312u;
        QTest::newRow("English, RTL with a space") << 1033 << "RTL " << ltr << 312u;
        QTest::newRow("no pictures in that language") << 1036 << "AUTO" << ltr << 0u;
    }
    void direction()
    {
        QFETCH(int, language);
        QFETCH(QString, setting);
        QFETCH(int, direction);
        QFETCH(unsigned, size);
        setSplashLanguage(language);
        CSplash splash(setting.toStdString(), appName.toStdString());
        QCOMPARE(splash.language(), language);
        QCOMPARE(int(splash.direction()), direction);
        QCOMPARE(splash.width(), size);
        QCOMPARE(splash.height(), size);
        QCOMPARE(splash.hasPictures(), size > 0);
        if (size == 0) {
            // Without pictures the ticks, the fill and the close still work.
            splash.onTimerTick();
            splash.onTimerTick();
            splash.fillBar();
            splash.closeWindow();
            QVERIFY(!splash.hasWindow());
        }
    }

    void pngDecoding()
    {
        // A picture without alpha becomes opaque; premultiplying scales colour by alpha.
        QImage rgb(3, 2, QImage::Format_RGB888);
        rgb.fill(QColor(200, 100, 50));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(rgb.save(&buffer, "PNG"));
        Picture picture =
            decodePng(reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size()));
        QCOMPARE(picture.width, 3u);
        QCOMPARE(picture.height, 2u);
        QCOMPARE(picture.at(2, 1), 0xFFC86432u);

        picture.pixels[0] = 0x80C86432u; // alpha 128
        premultiplyAlpha(picture);
        QCOMPARE(picture.pixels[0], 0x80643219u);
        QCOMPARE(picture.at(2, 1), 0xFFC86432u);

        const QByteArray junk("\x89PNG\r\n\x1a\nnot really", 18);
        QVERIFY(decodePng(reinterpret_cast<const unsigned char*>(junk.constData()), size_t(junk.size()))
                    .isNull());
        png.chop(png.size() / 2);
        QVERIFY(
            decodePng(reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())).isNull());
    }

    void pictures()
    {
        for (const int language : {1025, 1033, 1065}) {
            const unsigned size = language == 1065 ? 480 : 312;
            for (const int id : {129, 130}) {
                const Picture picture = loadPngPicture(id, language);
                QCOMPARE(picture.width, size);
                QCOMPARE(picture.height, size);
                QCOMPARE(picture.at(0, 0) >> 24, 0u); // translucent around the card
                QCOMPARE(picture.at(size / 2, size / 2) >> 24, 255u);
                const auto header = pngPictureSize(id, language);
                QVERIFY(header);
                QCOMPARE(header->first, size);
                QCOMPARE(header->second, size);
            }
        }
        QVERIFY(loadPngPicture(131, 1065).isNull());
        QVERIFY(loadPngPicture(129, 1036).isNull());
        QVERIFY(!pngPictureSize(131, 1065));
        QVERIFY(!pngPictureSize(129, 1036));
    }

    // The bar grows from the right for right to left, from the left otherwise,
    // and only strips of the bar picture are laid on the background.
    void barStrips_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("right to left") << "RTL";
        QTest::newRow("left to right") << "LTR";
    }
    void barStrips()
    {
        QFETCH(QString, setting);
        setSplashLanguage(1033);
        CSplash splash(setting.toStdString(), appName.toStdString());
        Picture background = loadPngPicture(129, 1033);
        Picture bar = loadPngPicture(130, 1033);
        premultiplyAlpha(background);
        premultiplyAlpha(bar);

        splash.onTimerTick();
        QCOMPARE(splash.progress(), 0);
        QCOMPARE(splash.drawnPicture().pixels, background.pixels);
        for (int i = 1; i < 100; ++i)
            splash.onTimerTick();
        QCOMPARE(splash.tickCount(), 100);
        QCOMPARE(splash.progress(), 103); // tick 99

        const Picture drawn = splash.drawnPicture();
        const unsigned y = unsigned(312 * 0.80 + 4); // through the bar's track
        const bool rtl = setting == QLatin1String("RTL");
        const unsigned inside = rtl ? 312 - 103 + 20 : 103 - 20;
        const unsigned outside = rtl ? 312 - 103 - 10 : 103 + 10;
        QVERIFY(bar.at(inside, y) != background.at(inside, y));
        QCOMPARE(drawn.at(inside, y), bar.at(inside, y));
        QCOMPARE(drawn.at(outside, y), background.at(outside, y));
        // The shadow outside the card does not darken where strips were laid.
        QCOMPARE(drawn.at(rtl ? 311 : 0, 2), background.at(rtl ? 311 : 0, 2));
    }

    // After 900 ticks (45 s) the bar is as full as the ticks make it: filling
    // draws nothing more, and closing does not hold the window.
    void nothingToFillAfterAllTicks()
    {
        setSplashLanguage(1033);
        CSplash splash("AUTO", appName.toStdString());
        for (int i = 0; i < 900; ++i)
            splash.onTimerTick();
        QCOMPARE(splash.progress(), 311);
        splash.fillBar();
        QCOMPARE(splash.progress(), 311);
        QElapsedTimer timer;
        timer.start();
        splash.closeWindow();
        QVERIFY(timer.elapsed() < 190);
        QVERIFY(!splash.hasWindow());
    }

    // closeSplash with true twice, then false twice: one full bar, one ending,
    // and nothing from the last call. The splash thread has ended before the
    // splash is deleted.
    void closeSplashSequence()
    {
        setSplashLanguage(1065);
        SplashRun run;
        startSplash(run, "AUTO", appName.toStdString());
        const std::function<void(bool)> closeSplash = makeCloseSplash(run);
        const CSplash* splash = run.madeSplash();
        QVERIFY(splash);
        QTRY_VERIFY(splash->tickCount() >= 2);

        closeSplash(true);
        QCOMPARE(splash->progress(), 480);
        closeSplash(true);
        QCOMPARE(splash->progress(), 480);
        QVERIFY(run.thread.joinable());

        const bool withWindow = splash->hasWindow();
        QElapsedTimer timer;
        timer.start();
        closeSplash(false);
        QVERIFY(!run.splash);
        QVERIFY(!run.thread.joinable());
        // The full bar stays up 200 ms, as the ticks had not filled it, on
        // the closing thread rather than the caller's.
        QVERIFY(run.closer.joinable());
        run.closer.join();
        if (withWindow)
            QVERIFY(timer.elapsed() >= 200);
        closeSplash(false);
        closeSplash(true);
        QVERIFY(!run.splash);
        QVERIFY(!run.closer.joinable());
    }

    // On a display: a splash closed before its ticks filled the bar shows the
    // full bar before it goes, drawn by the closing thread: its last picture
    // is the one a bar filled on the caller's thread shows.
    void closedBeforeFullShowsTheFullBar()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        setSplashLanguage(1065);
        const QString dump = Vesk::Testing::testHome() + "/closing-splash.png";
        qputenv("VESK_SPLASH_DUMP", QFile::encodeName(dump));
        const auto unset = qScopeGuard([] { qunsetenv("VESK_SPLASH_DUMP"); });
        const auto closedPicture = [&](bool filledFirst) {
            QFile::remove(dump);
            SplashRun run;
            startSplash(run, "AUTO", appName.toStdString());
            const CSplash* splash = run.madeSplash();
            const std::function<void(bool)> closeSplash = makeCloseSplash(run);
            if (!splash || !splash->hasWindow() ||
                !QTest::qWaitFor([splash] { return splash->tickCount() >= 2; }, 15000)) {
                closeSplash(false);
                return QImage();
            }
            if (filledFirst)
                closeSplash(true);
            closeSplash(false);
            if (run.closer.joinable())
                run.closer.join();
            return QImage(dump);
        };
        const QImage filled = closedPicture(true);
        const QImage closed = closedPicture(false);
        QVERIFY(!filled.isNull());
        QCOMPARE(closed, filled);
    }

    // On a display: a window shown over the splash (the application's, as
    // it comes up) goes below it again when the splash is raised, as it is
    // while it closes.
    void raisedAboveAWindowShownOverIt()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        setSplashLanguage(1065);
        CSplash splash("AUTO", appName.toStdString());
        QVERIFY(splash.hasWindow());
        const QImage screen = Vesk::Testing::grabScreen();
        QVERIFY(!screen.isNull());
        const int x = screen.width() / 2;
        const int y = screen.height() / 2;
        Picture background = loadPngPicture(129, 1065);
        premultiplyAlpha(background);
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(x, y), opaque(background.at(240, 240)), 15000);

        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const int number = DefaultScreen(display);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xFF00FF;
        const Window cover = XCreateWindow(
            display, RootWindow(display, number), 0, 0, unsigned(screen.width()), unsigned(screen.height()),
            0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, cover);
        XSync(display, False);
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(x, y), qRgb(255, 0, 255), 15000);

        splash.raise();
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(x, y), opaque(background.at(240, 240)), 15000);
        XDestroyWindow(display, cover);
        XCloseDisplay(display);
    }

    // On a display, without a compositing manager: every pixel of the window
    // is the picture laid over what the screen showed behind it, whatever
    // band of rows it was read and drawn in.
    void laidOverWhatWasBehind()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        setSplashLanguage(1065);
        Display* display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const auto closed = qScopeGuard([display] { XCloseDisplay(display); });
        const int number = DefaultScreen(display);
        const int width = DisplayWidth(display, number);
        const int height = DisplayHeight(display, number);
        const auto behindAt = [](int x, int y) {
            return std::uint32_t(((y * 7) & 0xFF) << 16 | ((x * 3) & 0xFF) << 8 | ((x + y) & 0xFF));
        };
        // A cover whose every row and column differ, drawn from the picture
        // below.
        XImage* pattern =
            XCreateImage(display, DefaultVisual(display, number), unsigned(DefaultDepth(display, number)),
                         ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
        QVERIFY(pattern);
        pattern->data =
            static_cast<char*>(std::malloc(std::size_t(pattern->bytes_per_line) * unsigned(height)));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                XPutPixel(pattern, x, y, behindAt(x, y));
        const Window root = RootWindow(display, number);
        const Pixmap pixmap = XCreatePixmap(display, root, unsigned(width), unsigned(height),
                                            unsigned(DefaultDepth(display, number)));
        XPutImage(display, pixmap, DefaultGC(display, number), pattern, 0, 0, 0, 0, unsigned(width),
                  unsigned(height));
        XDestroyImage(pattern);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixmap = pixmap;
        const Window cover =
            XCreateWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap, &attributes);
        XMapRaised(display, cover);
        XSync(display, False);
        const auto removed = qScopeGuard([&] {
            XDestroyWindow(display, cover);
            XFreePixmap(display, pixmap);
            XSync(display, False);
        });
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(5, 9), QRgb(0xFF000000 | behindAt(5, 9)), 15000);

        CSplash splash("AUTO", appName.toStdString());
        QVERIFY(splash.hasWindow());
        const Picture drawn = splash.drawnPicture();
        QCOMPARE(drawn.width, 480u);
        const int left = (width - 480) / 2;
        const int top = (height - 480) / 2;
        const auto expected = [&](unsigned x, unsigned y) {
            const std::uint32_t p = drawn.at(x, y);
            const std::uint32_t b = behindAt(left + int(x), top + int(y));
            const std::uint32_t keep = 255 - (p >> 24);
            const auto channel = [&](int shift) {
                return int(((p >> shift) & 0xFF) + (((b >> shift) & 0xFF) * keep + 127) / 255);
            };
            return qRgb(channel(16), channel(8), channel(0));
        };
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(left + 479, top + 479), expected(479, 479),
                                  15000);
        const QImage screen = Vesk::Testing::grabScreen();
        for (unsigned y = 0; y < 480; ++y)
            for (unsigned x = 0; x < 480; ++x)
                if (screen.pixel(left + int(x), top + int(y)) != expected(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(screen.pixel(left + int(x), top + int(y)), 8, 16)
                                         .arg(expected(x, y), 8, 16)));
    }

    // On a display: the splash is made on its own thread, and a full bar
    // asked for on the launcher's main thread reaches the screen.
    void filledFromTheMainThreadOnDisplay()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        setSplashLanguage(1065);
        const QImage before = Vesk::Testing::grabScreen();
        QVERIFY(!before.isNull());
        SplashRun run;
        startSplash(run, "AUTO", appName.toStdString());
        const std::function<void(bool)> closeSplash = makeCloseSplash(run);
        const auto ended = qScopeGuard([&] { closeSplash(false); });
        CSplash* splash = run.madeSplash();
        QVERIFY(splash && splash->hasWindow());
        closeSplash(true);
        QCOMPARE(splash->progress(), 480);
        // The bar's far end (it grows from the right) is the last to fill.
        Picture background = loadPngPicture(129, 1065);
        premultiplyAlpha(background);
        const Picture drawn = splash->drawnPicture();
        const unsigned y = unsigned(480 * 0.80 + 6);
        unsigned end = 0;
        while (end < 480 && drawn.at(end, y) == background.at(end, y))
            ++end;
        QVERIFY(end < 240);
        const int left = (before.width() - 480) / 2;
        const int top = (before.height() - 480) / 2;
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(left + int(end), top + int(y)),
                                  opaque(drawn.at(end, y)), 15000);
    }

    // On a display: splash windows made and closed on a thread of their own
    // while the application's thread opens connections of its own and asks
    // each for an extension served through libXext (shared memory, as the
    // web engine does). libXext keeps one table for the whole process; the
    // splash must leave it alone, or its last display freeing it corrupts
    // the heap under the other thread.
    void windowsBesideOtherConnections()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        std::atomic<bool> done{false};
        std::atomic<int> made{0};
        std::thread splashes([&] {
            // The server now and then refuses a connection amid so many.
            for (int attempt = 0; made < 150 && attempt < 600; ++attempt) {
                if (auto window = SplashWindow::create(64, 64, "AppSplash", "SPLASH")) {
                    window->map();
                    ++made;
                }
            }
            done = true;
        });
        const auto joined = qScopeGuard([&] { splashes.join(); });
        int opened = 0;
        while (!done) {
            if (Display* other = XOpenDisplay(nullptr)) {
                XShmQueryExtension(other);
                XCloseDisplay(other);
                ++opened;
            }
        }
        QCOMPARE(made.load(), 150);
        QVERIFY(opened > 0);
    }

    void noSplashNoEffect()
    {
        SplashRun run;
        const std::function<void(bool)> closeSplash = makeCloseSplash(run);
        closeSplash(true);
        closeSplash(false);
        QVERIFY(!run.splash);
        QVERIFY(!run.thread.joinable());
    }

    // On a display: a frameless window in the middle of the screen shows the
    // picture, the thread raises the bar, and closing takes the window away.
    void windowOnDisplay()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no display");
        setSplashLanguage(1065);
        QImage before = Vesk::Testing::grabScreen();
        QVERIFY(!before.isNull());

        SplashRun run;
        startSplash(run, "AUTO", appName.toStdString());
        QVERIFY(run.madeSplash()->hasWindow());
        const int left = (before.width() - 480) / 2;
        const int top = (before.height() - 480) / 2;
        Picture background = loadPngPicture(129, 1065);
        premultiplyAlpha(background);
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(left + 240, top + 240),
                                  opaque(background.at(240, 240)), 15000);

        // About three seconds: the bar has reached into the track from the right.
        QTRY_VERIFY_WITH_TIMEOUT(run.splash->progress() > 124, 10000);
        // The X server shows a draw a little after it is made: wait for it.
        const unsigned y = unsigned(480 * 0.80 + 6);
        const Picture drawn = run.splash->drawnPicture();
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(left + 390, top + int(y)),
                                  opaque(drawn.at(390, y)), 15000);
        QVERIFY(drawn.at(390, y) != background.at(390, y));
        QVERIFY(Vesk::Testing::grabScreen()
                    .copy(left - 20, top - 20, 520, 520)
                    .save(Vesk::Testing::testHome() + "/splash-screen.png"));

        makeCloseSplash(run)(false);
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Testing::screenPixel(left + 240, top + 240),
                                  before.pixel(left + 240, top + 240), 15000);
    }
};

VESK_TEST_MAIN(SplashTest)
#include "tst_splash.moc"
