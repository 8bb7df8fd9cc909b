// The reader as the user starts it: the launcher on a display of its own
// (xvfb), with the reader module of the build. The first start imports the
// sample book and shows it; the next start imports nothing. Screenshots of
// both are kept in the test's folder.
#include "tests/apps/launcher/ScreenGrab.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {

QString readerDataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/Launcher/");
}

int importedBooks()
{
    QFile log(readerDataFolder() + QStringLiteral("import.log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count("Imported ");
}

// Waits until the condition holds (at most `ms`).
template <class Condition> bool waitUntil(Condition condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(200);
    }
    return true;
}

// The share of the picture's pixels in a rectangle that are not black: the
// window covers the screen's black root there.
double drawn(const QImage& shot, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4)
            count += qGray(shot.pixel(x, y)) > 16;
    return double(count) / ((area.width() / 4 + 1) * (area.height() / 4 + 1));
}

} // namespace

class ReaderDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display");
        // Signed in, so that no sign-in dialog covers the window.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/vesk/Launcher");
        QVERIFY(QDir().mkpath(config));
        QFile account(config + QStringLiteral("/account.ini"));
        QVERIFY(account.open(QIODevice::WriteOnly));
        account.write("[General]\npersonId=reader-display-test\n");
    }

    void firstAndSecondStart()
    {
        const QString launcher = qEnvironmentVariable("VESK_LAUNCHER");
        QVERIFY(QFile::exists(launcher));
        const QRect window(200, 200, 600, 400);
        for (int start = 1; start <= 2; ++start) {
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedChannels);
            reader.start(launcher, QStringList());
            QVERIFY(reader.waitForStarted());
            if (start == 1)
                QVERIFY(waitUntil([] { return importedBooks() == 1; }, 60000));
            QVERIFY(waitUntil([&] { return drawn(Vesk::Testing::grabScreen(), window) > 0.9; }, 60000));
            // The book's text view fills in a little later.
            QTest::qWait(3000);
            const QImage shot = Vesk::Testing::grabScreen();
            QVERIFY(shot.save(Vesk::Testing::testHome() + QStringLiteral("/start-%1.png").arg(start)));
            QCOMPARE(importedBooks(), 1);
            QCOMPARE(reader.state(), QProcess::Running);
            reader.terminate();
            QVERIFY(reader.waitForFinished(30000));
        }
        QVERIFY(QFile::exists(readerDataFolder() + QStringLiteral("Books/00001_001.db")));
    }
};

VESK_TEST_MAIN(ReaderDisplayTest)

#include "tst_readerdisplay.moc"
