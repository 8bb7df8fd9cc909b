// Shared by the launch probe and the floor program: the page's own times of
// its load, read the same way from both pages.
#pragma once

#include <QVariant>

#include <iterator>
#include <utility>
#include <vector>

namespace Vesk::Bench {

// In milliseconds since the epoch: when the engine began to fetch the page,
// had it, began to parse it, had run its scripts, sent its load event, and
// had its first rows laid out in its list (the text view's own mark; 0 on a
// page without it).
inline const char* const kPageTimes =
    "(function(){var t=performance.timing,r=performance.getEntriesByName('vesk-first-rows')[0];"
    "return [t.navigationStart,t.responseEnd,t.domLoading,t.domInteractive,t.domContentLoadedEventStart,"
    "t.loadEventStart,r?performance.timeOrigin+r.startTime:0];})()";
inline const char* const kPageSteps[] = {"page-fetch", "page-fetched",    "page-parse", "page-scripts",
                                         "page-dom",   "page-load-event", "page-rows"};

// The steps the page reached, each with its time on the monotonic clock.
inline std::vector<std::pair<const char*, long long>> pageTimeMarks(const QVariant& times,
                                                                    long long epochToMonotonic)
{
    std::vector<std::pair<const char*, long long>> marks;
    const QVariantList list = times.toList();
    for (int i = 0; i < list.size() && i < int(std::size(kPageSteps)); ++i)
        if (list[i].toDouble() > 0)
            marks.emplace_back(kPageSteps[i], (long long)(list[i].toDouble() * 1e6) + epochToMonotonic);
    return marks;
}

} // namespace Vesk::Bench
