// Finding text: the search over all pages with its results, the marks a
// host sets on a page, and the highlight that shows one place.

#include "pdfviewer/widget/DocumentView.h"

#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/SearchTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/TextTask.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QTimer>

#include <memory>

int DocumentView::searchProgress() const
{
    return m_searchTask->progress();
}

void DocumentView::startSearch(const QString& text, bool matchCase)
{
    // Must come first: it stops the running task and empties m_results, so hits of two searches
    // can't mix.
    cancelSearch();
    m_pagesTooHeavyToSearch.clear();
    QList<Model::Page*> pages;
    for (Model::Page* page : m_pages)
        pages << page;
    m_searchTask->start(pages, text, matchCase, m_currentPage);
}

void DocumentView::cancelSearch()
{
    // Cancelling sets the flag that on_searchTask_resultsReady tests, and waiting ensures that the
    // task can queue nothing more once the posted events are delivered below.
    m_searchTask->cancel();
    m_searchTask->wait();
    // Results of the old search may still wait in the queue; they arrive now,
    // while the cancel flag drops them, not after the next search started.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    m_results.clear();
    // m_currentResult is an iterator into m_results, so clearing the map leaves it dangling until
    // it is set again. end() stands for no current result.
    m_currentResult = m_results.end();
    m_highlightIndex = -1;

    for (PageItem* item : m_pageItems)
        item->setHighlights({});
    for (ThumbnailItem* item : m_thumbnailItems)
        item->setHighlights({});

    prepareThumbnailsScene();
    m_highlight->setVisible(false);
}

void DocumentView::on_searchTask_resultsReady(int index, const QList<QRectF>& results)
{
    if (m_searchTask->wasCanceled())
        return;

    // Among equal keys the map puts the newest entry first, so the hits go in backwards: A, B, C
    // inserted as C, B, A are later walked as A, B, C.
    for (int i = results.size() - 1; i >= 0; --i)
        m_results.insert(index, results.at(i));

    if (m_highlightAll && index >= 0 && index < static_cast<int>(m_pageItems.size())) {
        const QList<QRectF> hits = m_results.values(index);
        m_pageItems[index]->setHighlights(hits);
        m_thumbnailItems[index]->setHighlights(hits);
    }

    if (s_settings->documentView().limitThumbnailsToResults())
        prepareThumbnailsScene();

    // The first hits to arrive select a result at once; later pages leave the selection alone. A
    // page without hits doesn't trigger a search step.
    if (m_results.contains(index) && m_currentResult == m_results.end())
        findNext();
}

void DocumentView::findPrevious()
{
    // Steps back from the current result only while its row is still the one shown; after the user
    // has moved elsewhere, the search starts from the page in view.
    if (m_currentResult != m_results.end() &&
        m_layout->leftIndex(m_currentResult.key()) + 1 == m_currentPage) {
        m_currentResult = m_currentResult == m_results.begin() ? m_results.end() : std::prev(m_currentResult);
    } else {
        // Finds the last hit on or before the current page. On page 5, upperBound(4) gives the
        // first hit with an index above 4, and the one before it is wanted; begin() means there is
        // none.
        m_currentResult = m_results.upperBound(m_currentPage - 1);
        m_currentResult = m_currentResult == m_results.begin() ? m_results.end() : std::prev(m_currentResult);
    }

    // Running off the front wraps to the last hit. If the result is still end() after this, there
    // are no hits at all.
    if (m_currentResult == m_results.end() && !m_results.isEmpty())
        m_currentResult = std::prev(m_results.end());

    if (m_currentResult == m_results.end()) {
        m_highlightIndex = -1;
        m_highlight->setVisible(false);
        return;
    }
    // The jump comes first and enters the history; the centring in prepareHighlight then settles
    // the final scroll position.
    jumpToPage(m_currentResult.key() + 1, true, 0.0, 0.0);
    prepareHighlight(m_currentResult.key(), m_currentResult.value(), true);
}

void DocumentView::findNext()
{
    // Stepping past the last hit gives end(), which wraps to the first one below. When the view
    // has moved away, lowerBound takes the first hit on the current page or after it: on page 5
    // that is an index of 4 or more.
    if (m_currentResult != m_results.end() && m_layout->leftIndex(m_currentResult.key()) + 1 == m_currentPage)
        ++m_currentResult;
    else
        m_currentResult = m_results.lowerBound(m_currentPage - 1);

    if (m_currentResult == m_results.end())
        m_currentResult = m_results.begin();

    if (m_currentResult == m_results.end()) {
        m_highlightIndex = -1;
        m_highlight->setVisible(false);
        return;
    }
    jumpToPage(m_currentResult.key() + 1, true, 0.0, 0.0);
    prepareHighlight(m_currentResult.key(), m_currentResult.value(), true);
}

void DocumentView::setHighlightAll(bool highlightAll)
{
    if (m_highlightAll == highlightAll)
        return;
    m_highlightAll = highlightAll;
    // The same index addresses a page and its thumbnail, so both lists must stay parallel.
    for (size_t i = 0; i < m_pageItems.size(); ++i) {
        const QList<QRectF> hits = highlightAll ? m_results.values(static_cast<int>(i)) : QList<QRectF>();
        m_pageItems[i]->setHighlights(hits);
        m_thumbnailItems[i]->setHighlights(hits);
    }
    emit highlightAllChanged(m_highlightAll);
}

// Moves the single m_highlight item to a place on a page and centres the view there. The index
// counts from 0 and isn't checked here, so callers must pass one that exists in m_pageItems.
void DocumentView::prepareHighlight(int index, const QRectF& highlight, bool raise)
{
    PageItem* item = m_pageItems[index];
    m_highlightIndex = index;
    // Sharing the page's position and transform lets the rectangle be given in the page's own
    // coordinates.
    m_highlight->setPos(item->pos());
    m_highlight->setTransform(item->transform());
    m_highlight->setRect(highlight.normalized());
    m_highlight->setBrush(QBrush(s_settings->pageItem().highlightColor()));
    // stackBefore puts the page beneath its sibling m_highlight, which would otherwise be hidden
    // if the page were drawn later.
    if (raise)
        item->stackBefore(m_highlight);
    m_highlight->setVisible(true);

    // Centring must not move the current page by scroll tracking.
    disconnect(verticalScrollBar(), &QScrollBar::valueChanged, this,
               &DocumentView::on_verticalScrollBar_valueChanged);
    centerOn(m_highlight);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DocumentView::on_verticalScrollBar_valueChanged);

    viewport()->update();
}

void DocumentView::temporaryHighlight(int page, const QRectF& highlight)
{
    // A rectangle without width and height marks no place, but one that is flat in a single
    // direction is accepted.
    if (page < 1 || page > numberOfPages() || (highlight.width() == 0.0 && highlight.height() == 0.0))
        return;
    prepareHighlight(page - 1, highlight, true);
    // Starting a running timer restarts it, so a second highlight gets its full duration.
    m_temporaryHighlightTimer->start(s_settings->documentView().highlightDuration());
}

void DocumentView::on_temporaryHighlight_timeout()
{
    m_highlight->setVisible(false);
}

void DocumentView::setHighlights(int index, const QList<QRectF>& highlights)
{
    // An empty list is ignored, so this call can't be used to clear earlier marks.
    if (index < 0 || index >= static_cast<int>(m_pageItems.size()) || highlights.isEmpty())
        return;
    // The view centres on the first rectangle, while the page item receives the whole list.
    prepareHighlight(index, highlights.first(), false);
    m_pageItems[index]->setHighlights(highlights);
}

void DocumentView::setNoteMarks(const QMap<int, QList<QColor>>& marks)
{
    // Pages missing from the map get an empty list, so each call replaces the marks of all pages.
    for (PageItem* item : m_pageItems)
        item->setNoteMarks(marks.value(item->index()));
}

QList<QRectF> DocumentView::searchPage(int index, const QString& text) const
{
    if (index < 0 || index >= numberOfPages() || text.isEmpty())
        return {};
    return m_pages[size_t(index)]->search(text, false);
}

void DocumentView::markWords(int index, const QStringList& words)
{
    if (index < 0 || index >= numberOfPages())
        return;
    const Model::Page* page = m_pages[size_t(index)];
    // Both closures share ownership of the list, which keeps it alive after this function returns.
    auto marks = std::make_shared<QList<QRectF>>();
    m_wordTask->start(
        [page, words, marks] {
            // Cancellation is checked before each word, so a long list can stop early.
            for (const QString& word : words)
                if (!word.isEmpty() && !Model::Cancellation::requested())
                    *marks << page->search(word, false);
        },
        [this, index, marks] { setHighlights(index, *marks); });
}

bool DocumentView::isMarkingWords() const
{
    return m_wordTask->isRunning();
}
