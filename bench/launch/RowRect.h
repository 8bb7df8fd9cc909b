// Shared by the launch probe and the floor program: where, on the page, the
// first row with text in view lies, for bench_launch to watch its pixels
// from outside the process.
#pragma once

#include <QRect>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cmath>
#include <cstdio>

namespace Vesk::Bench {

// The top band (at most 40 px: the row's first line or two) of the first row
// with text that shows in the list, in the page's pixels, clipped to the
// list; [] when none. Rows lie in the zoomed block, whose own measures are
// in its unzoomed units.
inline const char* const kRowRect =
    "(function(){var m=document.getElementById('mainElement'),c=document.getElementById('containerEl');"
    "if(!m||!c)return [];var z=Number(m.style.zoom||1),b=c.getBoundingClientRect();"
    "for(var i=0;i<m.children.length;++i){var e=m.children[i];if(!e.textContent.trim())continue;"
    "var r=e.getBoundingClientRect(),t=Math.max(r.top*z,b.top),u=Math.min(r.bottom*z,b.bottom),"
    "l=Math.max(r.left*z,b.left),w=Math.min(r.right*z,b.right)-l;"
    "if(u-t>=4&&w>=4)return [l,t,w,Math.min(u-t,40)];}return [];})()";

// The answer to kRowRect on the screen, in the screen's pixels.
inline QRect rowOnScreen(const QWebEngineView* view, const QVariant& answer)
{
    const QVariantList rect = answer.toList();
    if (rect.size() != 4)
        return QRect();
    const double scale = view->zoomFactor(), ratio = view->devicePixelRatioF();
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    const auto at = [&](int i) { return rect[i].toDouble() * scale; };
    return QRect(int(std::lround((origin.x() + at(0)) * ratio)),
                 int(std::lround((origin.y() + at(1)) * ratio)), int(at(2) * ratio), int(at(3) * ratio));
}

// "launch-row <x> <y> <width> <height>" on stderr, for bench_launch, which
// reads it until the start ends.
inline void reportRow(const QRect& row)
{
    if (row.isEmpty())
        return;
    std::fprintf(stderr, "launch-row %d %d %d %d\n", row.x(), row.y(), row.width(), row.height());
    std::fflush(stderr);
}

} // namespace Vesk::Bench
