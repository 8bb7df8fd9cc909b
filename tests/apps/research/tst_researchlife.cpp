// The research program as the user meets it, on a display of its own
// (xvfb): a second start brings the first window forward and ends; a damaged
// notes file is kept aside with one message, and the next start is clean.
#include "tests/support/Desktop.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QWidget>

namespace {

using Vesk::Testing::waitUntil;
using Vesk::Testing::xdotool;

// The notes window in English, Persian or Arabic, perhaps followed by the
// product's name after a dash.
const QRegularExpression kNotesTitle(QStringLiteral(
    "^(VeskNote|\u06cc\u0627\u062f\u062f\u0627\u0634\u062a\u200c\u0647\u0627\u06cc \u0648\u0633\u06a9|"
    "\u0645\u0644\u0627\u062d\u0638\u0627\u062a \u0648\u0633\u0643)( |$)"));
// A message box carries the product's name alone.
const QRegularExpression kBoxTitle(QStringLiteral("^(Vesk|\u0648\u0633\u06a9|\u0648\u0633\u0643)$"));

unsigned long visibleWindow(qint64 pid, const QRegularExpression& title)
{
    const QList<unsigned long> found = Vesk::Testing::windowsTitled(pid, title);
    return found.isEmpty() ? 0 : found.first();
}

QString notesFile()
{
    // The notes are the reader's: one store, whichever program writes.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/Launcher/notes.db");
}

// A box waits for the user; one that comes and goes by itself is none.
unsigned long lastingBox(qint64 pid)
{
    const unsigned long box = visibleWindow(pid, kBoxTitle);
    if (box == 0)
        return 0;
    QTest::qWait(1000);
    return visibleWindow(pid, kBoxTitle) == box ? box : 0;
}

void stop(QProcess& program)
{
    program.terminate();
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace

class ResearchLifeTest : public QObject
{
    Q_OBJECT

    QString m_program;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display");
        m_program = qEnvironmentVariable("VESK_RESEARCH");
        QVERIFY(QFile::exists(m_program));
        // The pointer rests off the windows: a tool tip would be one more.
        xdotool({"mousemove", "1279", "799"});
    }

    // With no window manager on the display, "forward" is the input focus,
    // which the first program takes back from a window of the test's.
    void secondStartBringsTheFirstForward()
    {
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(m_program, QStringList());
        QVERIFY(first.waitForStarted());
        unsigned long window = 0;
        QVERIFY(waitUntil([&] { return (window = visibleWindow(first.processId(), kNotesTitle)) != 0; }, 60000));
        QTest::qWait(1000);

        QWidget cover;
        cover.setWindowTitle(QStringLiteral("cover"));
        cover.resize(400, 300);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        Vesk::Testing::focusWindow(cover.winId());
        const auto focused = [] { return xdotool({"getwindowfocus"}).toULong(); };
        QVERIFY(waitUntil([&] { return focused() == cover.winId(); }, 5000));

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(m_program, QStringList());
        QVERIFY(second.waitForStarted());
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        // Raising above others makes the window anew, with a new id.
        QVERIFY(waitUntil(
            [&] {
                const QString id = QString::number(focused());
                return xdotool({"getwindowpid", id}).toLongLong() == first.processId() &&
                       kNotesTitle.match(xdotool({"getwindowname", id})).hasMatch();
            },
            10000));
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    void damagedNotesAreKeptAsideOnce()
    {
        QVERIFY(QDir().mkpath(QFileInfo(notesFile()).path()));
        QByteArray noise(64 * 1024, '\0');
        for (char& c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        QFile file(notesFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(noise);
        file.close();
        const QDir data(QFileInfo(notesFile()).path());
        const auto keptAside = [&data] { return data.entryList({"notes.db.unreadable-*"}, QDir::Files); };

        for (int start = 1; start <= 2; ++start) {
            QProcess program;
            program.setProcessChannelMode(QProcess::ForwardedChannels);
            program.start(m_program, QStringList());
            QVERIFY(program.waitForStarted());
            QVERIFY(waitUntil([&] { return visibleWindow(program.processId(), kNotesTitle) != 0; }, 60000));
            int boxes = 0;
            for (unsigned long box;
                 boxes < 3 && waitUntil([&] { return (box = lastingBox(program.processId())) != 0; }, 8000);
                 ++boxes) {
                Vesk::Testing::focusWindow(box);
                xdotool({"key", "Return"});
                QTest::qWait(500);
            }
            QCOMPARE(boxes, start == 1 ? 1 : 0);
            QCOMPARE(program.state(), QProcess::Running);
            stop(program);
            const QStringList kept = keptAside();
            QCOMPARE(kept.size(), 1);
            QFile aside(data.filePath(kept.first()));
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), noise);
        }
    }
};

VESK_TEST_MAIN(ResearchLifeTest)

#include "tst_researchlife.moc"
