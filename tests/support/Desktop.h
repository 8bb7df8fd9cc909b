#pragma once
// Driving programs on a display of their own (xvfb-run) as a user would:
// their windows found by process and title, keys and clicks through xdotool.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace Vesk::Testing {

// Runs xdotool with the arguments; its output, trimmed.
inline QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The process's first visible top-level window whose title matches the
// regular expression; 0 while there is none.
inline unsigned long visibleWindow(qint64 pid, const QString& title)
{
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", title})
        .section('\n', 0, 0)
        .toULong();
}

// The process's visible top-level windows whose whole title matches the
// regular expression, oldest first (xdotool's own name search does not
// anchor reliably on non-Latin titles).
inline QList<unsigned long> windowsTitled(qint64 pid, const QRegularExpression& title)
{
    QList<unsigned long> found;
    for (const QString& id :
         xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", "."}).split('\n')) {
        if (!id.isEmpty() && title.match(xdotool({"getwindowname", id})).hasMatch())
            found << id.toULong();
    }
    std::sort(found.begin(), found.end());
    return found;
}

template <class Condition> bool waitUntil(Condition condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

inline void focusWindow(unsigned long window)
{
    xdotool({"windowfocus", "--sync", QString::number(window)});
}

} // namespace Vesk::Testing
