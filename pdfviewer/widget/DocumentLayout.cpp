/*
 * Computes where pages stand when shown singly, in pairs, in pairs after a cover, or in a grid.
 * The index and page functions define which pages share a row, and each prepareLayout must place
 * the pages by the same rule. It stacks rows downwards from the height it is given and records a
 * scroll threshold for each row.
 */
#include "pdfviewer/widget/DocumentLayout.h"

#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/Settings.h"

#include <QtMath>

Settings* DocumentLayout::s_settings = nullptr;

namespace {

// Room the scroll bar and frame take, in pixels.
const int allowance = 6;

} // namespace

DocumentLayout::DocumentLayout()
{
    if (!s_settings)
        s_settings = Settings::instance();
}

DocumentLayout* DocumentLayout::fromLayoutMode(int layoutMode)
{
    // SinglePageMode and unknown values both end in the default.
    switch (layoutMode) {
    case TwoPagesMode:
        return new TwoPagesLayout;
    case TwoPagesWithCoverPageMode:
        return new TwoPagesWithCoverPageLayout;
    case MultiplePagesMode:
        return new MultiplePagesLayout;
    default:
        return new SinglePageLayout;
    }
}

qreal DocumentLayout::visibleHeight(int viewportHeight) const
{
    return viewportHeight - 2.0 * pageSpacing();
}

qreal DocumentLayout::pageSpacing()
{
    return s_settings->documentView().pageSpacing();
}

int DocumentLayout::prefetchDistance()
{
    return s_settings->documentView().prefetchDistance();
}

// One page per row

int SinglePageLayout::currentPage(int page) const
{
    return page;
}

int SinglePageLayout::previousPage(int page) const
{
    return page < 2 ? 1 : page - 1;
}

int SinglePageLayout::nextPage(int page, int count) const
{
    return qMin(page + 1, count);
}

QPair<int, int> SinglePageLayout::prefetchRange(int page, int count) const
{
    const int d = prefetchDistance();
    // More is fetched ahead than behind: with a distance of 3, page 10 gives 9 to 13.
    return {qMax(page - d / 2, 1), qMin(page + d, count)};
}

int SinglePageLayout::leftIndex(int index) const
{
    return index;
}

int SinglePageLayout::rightIndex(int index, int) const
{
    return index;
}

qreal SinglePageLayout::visibleWidth(int viewportWidth) const
{
    return viewportWidth - allowance - 2.0 * pageSpacing();
}

void SinglePageLayout::prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                                     qreal& pageHeight, qreal& left, qreal& right, qreal& height)
{
    const qreal s = pageSpacing();
    for (size_t i = 0; i < pageItems.size(); ++i) {
        PageItem* item = pageItems[i];
        const QRectF rect = item->boundingRect();
        item->setPos(-rect.left() - 0.5 * rect.width(), height - rect.top());
        // Keys fall as rows go down. With spacing 5 and pages 800 high, the first key is 5 - 5 + 0
        // = 0 and the second 5 - 810 + 240 = -565; negated, that is the scroll position where 30%
        // of the previous page is left. So pageHeight must still hold the previous page here.
        heightToIndex.insert(s - height + 0.3 * pageHeight, static_cast<int>(i));
        pageHeight = rect.height();
        left = qMin(left, -0.5 * rect.width() - s);
        right = qMax(right, 0.5 * rect.width() + s);
        height += pageHeight + s;
    }
}

// Two pages per row, odd pages on the left

int TwoPagesLayout::currentPage(int page) const
{
    return page % 2 != 0 ? page : page - 1;
}

int TwoPagesLayout::previousPage(int page) const
{
    return qMax(page - 2, 1);
}

int TwoPagesLayout::nextPage(int page, int count) const
{
    // Near the end this can name a right-hand page: page 5 of 6 gives 6.
    return qMin(page + 2, count);
}

QPair<int, int> TwoPagesLayout::prefetchRange(int page, int count) const
{
    const int d = prefetchDistance();
    return {qMax(page - d, 1), qMin(page + 2 * d + 1, count)};
}

int TwoPagesLayout::leftIndex(int index) const
{
    return index - (index % 2);
}

int TwoPagesLayout::rightIndex(int index, int count) const
{
    // A last page without a partner is its own right page: index 4 of 5 gives 4.
    return qMin(index + 1 - (index % 2), count - 1);
}

qreal TwoPagesLayout::visibleWidth(int viewportWidth) const
{
    // Three gaps: one outside each page and one between them.
    return (viewportWidth - allowance - 3.0 * pageSpacing()) / 2.0;
}

void TwoPagesLayout::prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                                   qreal& pageHeight, qreal& left, qreal& right, qreal& height)
{
    const qreal s = pageSpacing();
    const int count = static_cast<int>(pageItems.size());
    for (int i = 0; i < count; ++i) {
        PageItem* item = pageItems[i];
        const QRectF rect = item->boundingRect();
        if (leftIndex(i) == i) {
            // The gap between the pages is centred on x = 0, so left pages end at -0.5 * s and
            // right pages start at 0.5 * s, whatever their widths.
            item->setPos(-rect.left() - rect.width() - 0.5 * s, height - rect.top());
            heightToIndex.insert(s - height + 0.3 * pageHeight, i);
            pageHeight = rect.height();
            left = qMin(left, -rect.width() - 1.5 * s);
            // With a right page to come, the row's height is added only after it, when pageHeight
            // is the taller of the two.
            if (rightIndex(i, count) != i)
                continue;
            right = qMax(right, 0.5 * s);
        } else {
            item->setPos(0.5 * s - rect.left(), height - rect.top());
            pageHeight = qMax(pageHeight, rect.height());
            right = qMax(right, rect.width() + 1.5 * s);
        }
        height += pageHeight + s;
    }
}

// Two pages per row after a cover page alone

int TwoPagesWithCoverPageLayout::currentPage(int page) const
{
    if (page == 1)
        return 1;
    return page % 2 == 0 ? page : page - 1;
}

int TwoPagesWithCoverPageLayout::leftIndex(int index) const
{
    if (index == 0)
        return 0;
    return index % 2 != 0 ? index : index - 1;
}

int TwoPagesWithCoverPageLayout::rightIndex(int index, int count) const
{
    // Index 0 gives 0, which keeps the cover alone; 1 and 2 both give 2.
    return qMin(index + (index % 2), count - 1);
}

// A grid of several pages per row

int MultiplePagesLayout::pagesPerRow()
{
    // A hand-edited zero would divide by zero.
    return qMax(1, s_settings->documentView().pagesPerRow());
}

int MultiplePagesLayout::currentPage(int page) const
{
    // With 3 per row, page 8 gives 8 - 7 % 3 = 7.
    return page - (page - 1) % pagesPerRow();
}

int MultiplePagesLayout::previousPage(int page) const
{
    return qMax(page - pagesPerRow(), 1);
}

int MultiplePagesLayout::nextPage(int page, int count) const
{
    return qMin(page + pagesPerRow(), count);
}

QPair<int, int> MultiplePagesLayout::prefetchRange(int page, int count) const
{
    const int n = pagesPerRow();
    const int d = prefetchDistance();
    // With 3 per row and a distance of 3, page 7 gives 4 to 18: one row before, its own and three
    // after.
    return {qMax(page - n * (d / 2), 1), qMin(page + n * (d + 1) - 1, count)};
}

int MultiplePagesLayout::leftIndex(int index) const
{
    return index - index % pagesPerRow();
}

int MultiplePagesLayout::rightIndex(int index, int count) const
{
    const int n = pagesPerRow();
    return qMin(index + n - index % n, count) - 1;
}

qreal MultiplePagesLayout::visibleWidth(int viewportWidth) const
{
    const int n = pagesPerRow();
    return (viewportWidth - allowance - (n + 1) * pageSpacing()) / n;
}

void MultiplePagesLayout::prepareLayout(const std::vector<PageItem*>& pageItems,
                                        QMap<qreal, int>& heightToIndex, qreal& pageHeight, qreal& left,
                                        qreal& right, qreal& height)
{
    const qreal s = pageSpacing();
    const int count = static_cast<int>(pageItems.size());
    for (int i = 0; i < count; ++i) {
        PageItem* item = pageItems[i];
        const QRectF rect = item->boundingRect();
        // Here left is the running x within the row. The last page closes its row even if that is
        // short, so the caller gets left back as 0.
        item->setPos(left - rect.left() + s, height - rect.top());
        pageHeight = qMax(pageHeight, rect.height());
        left += rect.width() + s;
        // pageHeight was zeroed after the last row, so unlike in the other layouts it holds this
        // row's first page here.
        if (leftIndex(i) == i)
            heightToIndex.insert(s - height + 0.3 * pageHeight, i);
        if (rightIndex(i, count) == i) {
            height += pageHeight + s;
            pageHeight = 0.0;
            right = qMax(left + s, right);
            left = 0.0;
        }
    }
}
