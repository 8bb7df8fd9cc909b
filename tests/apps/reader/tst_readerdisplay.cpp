// The reader as the user starts it: the launcher on a display of its own
// (xvfb), with the reader module of the build. The first start imports the
// sample book and shows it; the next start imports nothing. Each interface
// language lays the window out in its direction. Screenshots are kept in the
// test's folder.
#include "tests/apps/launcher/ScreenGrab.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QRect>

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

QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The process's visible window of this title, 0 while there is none.
unsigned long mainWindow(qint64 pid, const QString& title)
{
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                    QLatin1Char('^') + title + QLatin1Char('$')})
        .section('\n', 0, 0)
        .toULong();
}

QRect windowRect(unsigned long window)
{
    const QString shell = xdotool({"getwindowgeometry", "--shell", QString::number(window)});
    QMap<QString, int> values;
    for (const QString& line : shell.split('\n'))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// The part of the window's rectangle that is drawn: some displays paint a
// window narrower than its size after it grew.
QRect paintedPart(const QImage& shot, QRect area)
{
    area = area.intersected(shot.rect());
    const int y = area.center().y();
    while (area.width() > 1 && qGray(shot.pixel(area.right(), y)) <= 16)
        area.setRight(area.right() - 1);
    return area;
}

// How many nearly white pixels a row of the window has in its left and in
// its right half.
QPair<int, int> lightPixels(const QImage& shot, const QRect& area, int y)
{
    QPair<int, int> counts(0, 0);
    for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(shot.pixel(x, y)) > 235)
            (x < area.center().x() ? counts.first : counts.second)++;
    return counts;
}

// The longest run of nearly white pixels in a row of the window: the chosen
// main tab, light on the dark title bar.
QPair<int, int> lightSpan(const QImage& shot, const QRect& area, int y)
{
    QPair<int, int> best(0, -1);
    int start = -1;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        const bool light = x <= area.right() && qGray(shot.pixel(x, y)) > 235;
        if (light && start < 0)
            start = x;
        if (!light && start >= 0) {
            if (x - start > best.second - best.first + 1)
                best = qMakePair(start, x - 1);
            start = -1;
        }
    }
    return best;
}

// Waits until the screen stays the same between two looks: the window has
// finished drawing what it shows.
bool screenSettles(int ms)
{
    QImage last = Vesk::Testing::grabScreen();
    return waitUntil(
        [&] {
            QImage now = Vesk::Testing::grabScreen();
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        ms);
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
            QVERIFY(screenSettles(30000));
            const QImage shot = Vesk::Testing::grabScreen();
            QVERIFY(shot.save(Vesk::Testing::testHome() + QStringLiteral("/start-%1.png").arg(start)));
            QCOMPARE(importedBooks(), 1);
            QCOMPARE(reader.state(), QProcess::Running);
            reader.terminate();
            QVERIFY(reader.waitForFinished(30000));
        }
        QVERIFY(QFile::exists(readerDataFolder() + QStringLiteral("Books/00001_001.db")));
    }

    // The book tab in each language: the window is laid out in the
    // language's direction.
    void eachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("fa") << "fa" << QString::fromUtf8("وسک") << true;
        QTest::newRow("ar") << "ar" << QString::fromUtf8("وسك") << true;
        QTest::newRow("en") << "en" << "Vesk" << false;
    }
    void eachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(bool, rightToLeft);
        const QString launcher = qEnvironmentVariable("VESK_LAUNCHER");
        {
            const QStringList arguments{"-AppLanguage", language};
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedChannels);
            reader.start(launcher, arguments);
            QVERIFY(reader.waitForStarted());
            unsigned long window = 0;
            QVERIFY(waitUntil([&] { return (window = mainWindow(reader.processId(), title)) != 0; }, 60000));
            // The chosen page's tab, light on the dark title bar, stands at
            // the end the language starts from, once the window is drawn.
            QImage shot;
            QRect area;
            QPair<int, int> light;
            const auto tabAtItsEnd = [&] {
                shot = Vesk::Testing::grabScreen();
                area = paintedPart(shot, windowRect(window));
                light = lightPixels(shot, area, area.top() + 40);
                return rightToLeft ? light.second > light.first : light.first > light.second;
            };
            waitUntil([&] { return tabAtItsEnd() && screenSettles(10000); }, 30000);
            QVERIFY(shot.save(Vesk::Testing::testHome() + QStringLiteral("/book-%1.png").arg(language)));
            QVERIFY2(rightToLeft ? light.second > light.first : light.first > light.second,
                     qPrintable(QStringLiteral("%1 light at the left, %2 at the right")
                                    .arg(light.first)
                                    .arg(light.second)));

            // The library's tab comes before the books' tab in the reading
            // direction: a click on it shows the library.
            const int row = area.top() + 40;
            const auto books = lightSpan(shot, area, row);
            QVERIFY(books.second > books.first);
            const int width = books.second - books.first + 1;
            const int x = rightToLeft ? books.second + width / 2 : books.first - width / 2;
            const QPoint click = QPoint(x, row);
            xdotool({"mousemove", QString::number(click.x()), QString::number(click.y()), "click", "1"});
            QImage library;
            QPair<int, int> chosen;
            waitUntil(
                [&] {
                    library = Vesk::Testing::grabScreen();
                    chosen = lightSpan(library, area, row);
                    return rightToLeft ? chosen.first > books.second : chosen.second < books.first;
                },
                30000);
            QVERIFY(
                library.save(Vesk::Testing::testHome() + QStringLiteral("/library-%1.png").arg(language)));
            QVERIFY2(rightToLeft ? chosen.first > books.second : chosen.second < books.first,
                     qPrintable(QStringLiteral("books tab %1-%2, chosen %3-%4")
                                    .arg(books.first)
                                    .arg(books.second)
                                    .arg(chosen.first)
                                    .arg(chosen.second)));
            // Back to the book, so that the next start opens on it.
            xdotool({"mousemove", QString::number((books.first + books.second) / 2), QString::number(row),
                     "click", "1"});
            const int middle = (books.first + books.second) / 2;
            QVERIFY(waitUntil(
                [&] {
                    const auto back = lightSpan(Vesk::Testing::grabScreen(), area, row);
                    return back.first <= middle && middle <= back.second;
                },
                30000));
            reader.terminate();
            QVERIFY(reader.waitForFinished(30000));
        }
    }
};

VESK_TEST_MAIN(ReaderDisplayTest)

#include "tst_readerdisplay.moc"
