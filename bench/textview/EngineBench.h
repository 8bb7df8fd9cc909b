#pragma once

// What the web-engine benchmarks share: the engine's environment for a run
// without a desktop, and waiting on the event loop and on the page's answers.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QWebEnginePage>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace EngineBench {

// No wait of a benchmark lasts longer: a page that stops answering ends the
// run with the step it was in rather than hanging it.
constexpr qint64 kWaitMs = 60000;

// Before the application is made: offscreen without a display, the engine
// unsandboxed and drawn in software, as in the tests.
inline void setEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

// Runs the event loop until `done` holds, for at most `ms`; answers whether
// it held.
inline bool spinUntil(const std::function<bool()>& done, qint64 ms = kWaitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The script's answer, or nothing when the page gives none within `ms`.
// The answer's slot outlives the wait: a late answer lands in it harmlessly.
inline std::optional<QVariant> tryJs(QWebEnginePage* page, const QString& script, qint64 ms = kWaitMs)
{
    if (!page)
        return QVariant();
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    if (!spinUntil([&answer] { return answer->has_value(); }, ms))
        return std::nullopt;
    return **answer;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace EngineBench
