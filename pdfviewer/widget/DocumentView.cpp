// The view itself: opening and refreshing a file, and laying its pages,
// thumbnails and presentation out.

#include "pdfviewer/widget/DocumentView.h"

#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/SearchTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/TextTask.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QtMath>

#include <utility>

// Shared by all views; the first one constructed fills it in.
Settings* DocumentView::s_settings = nullptr;

namespace {

// Stands for a page the plug-in cannot give (a damaged page tree counts more
// pages than it holds): it keeps the numbering, is drawn as an error page and
// holds no text.
class UnreadablePage : public Model::Page
{
public:
    explicit UnreadablePage(const QSizeF& size) : m_size(size) {}

    QSizeF size() const override { return m_size; }
    QImage render(qreal, qreal, Rotation, const QRect&) const override { return {}; }

private:
    QSizeF m_size;
};

} // namespace

// Builds what outlives a single file: scenes, models, tasks and timers. Pages and their items come
// only with prepareDocument.
DocumentView::DocumentView(QWidget* parent) : QGraphicsView(parent), m_layout(new SinglePageLayout)
{
    if (!s_settings)
        s_settings = Settings::instance();
    // Qt can queue a signal to another thread only if its argument types are registered.
    qRegisterMetaType<Rotation>("Rotation");
    qRegisterMetaType<QList<QRectF>>("QList<QRectF>");

    setScene(new QGraphicsScene(this));
    setAcceptDrops(false);
    setDragMode(QGraphicsView::ScrollHandDrag);
    // A bar that came and went would change the viewport width, which the fit modes scale to, and
    // so set off another layout.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DocumentView::on_verticalScrollBar_valueChanged);

    m_thumbnailsScene = new QGraphicsScene(this);
    m_outlineModel = new QStandardItemModel(this);
    m_propertiesModel = new QStandardItemModel(this);

    // One rectangle serves every page; prepareView puts it over the page in m_highlightIndex.
    // Multiplying keeps dark text dark under the colour.
    m_highlight = new QGraphicsRectItem;
    m_highlight->setGraphicsEffect(
        new GraphicsCompositionModeEffect(QPainter::CompositionMode_Multiply, this));
    m_highlight->setVisible(false);
    scene()->addItem(m_highlight);

    m_searchTask = new SearchTask(this);
    m_wordTask = new TextTask(this);
    connect(m_searchTask, &QThread::finished, this, &DocumentView::searchFinished);
    connect(m_searchTask, &SearchTask::progressChanged, this, &DocumentView::searchProgressChanged);
    connect(m_searchTask, &SearchTask::resultsReady, this, &DocumentView::on_searchTask_resultsReady);
    // A report queued before the search was cancelled can still arrive afterwards and must not
    // count. The index is 0-based, the stored page 1-based.
    connect(m_searchTask, &SearchTask::pageTooHeavy, this, [this](int index) {
        if (!m_searchTask->wasCanceled())
            m_pagesTooHeavyToSearch << index + 1;
    });
    m_currentResult = m_results.end();

    m_autoRefreshWatcher = new QFileSystemWatcher(this);
    m_autoRefreshTimer = new QTimer(this);
    m_autoRefreshTimer->setInterval(s_settings->documentView().autoRefreshTimeout());
    m_autoRefreshTimer->setSingleShot(true);
    // Each change restarts the timer, so a file written in several steps is reloaded once, after
    // it has been quiet for the whole interval.
    connect(m_autoRefreshWatcher, &QFileSystemWatcher::fileChanged, m_autoRefreshTimer,
            QOverload<>::of(&QTimer::start));
    connect(m_autoRefreshTimer, &QTimer::timeout, this, &DocumentView::refresh);

    m_prefetchTimer = new QTimer(this);
    m_prefetchTimer->setInterval(s_settings->documentView().prefetchTimeout());
    m_prefetchTimer->setSingleShot(true);
    // Starting a running timer restarts it, so quick paging or zooming prefetches only for the
    // place where it stops.
    const auto startPrefetch = [this] { m_prefetchTimer->start(); };
    connect(this, QOverload<int, bool>::of(&DocumentView::currentPageChanged), m_prefetchTimer,
            startPrefetch);
    connect(this, &DocumentView::layoutModeChanged, m_prefetchTimer, startPrefetch);
    connect(this, &DocumentView::scaleModeChanged, m_prefetchTimer, startPrefetch);
    connect(this, &DocumentView::scaleFactorChanged, m_prefetchTimer, startPrefetch);
    connect(this, &DocumentView::rotationChanged, m_prefetchTimer, startPrefetch);
    connect(m_prefetchTimer, &QTimer::timeout, this, &DocumentView::on_prefetch_timeout);

    m_temporaryHighlightTimer = new QTimer(this);
    m_temporaryHighlightTimer->setSingleShot(true);
    connect(m_temporaryHighlightTimer, &QTimer::timeout, this, &DocumentView::on_temporaryHighlight_timeout);

    setFrameShape(QFrame::NoFrame);
}

DocumentView::~DocumentView()
{
    // cancel() only asks a task to stop, so wait() must follow: the tasks may still be using the
    // pages. After that the users go before what they use: items, then pages, then the document.
    m_searchTask->cancel();
    m_searchTask->wait();
    m_wordTask->cancel();
    m_wordTask->wait();

    // Its page items render from our pages.
    closePresentation();

    for (PageItem* item : m_pageItems)
        delete item;
    for (ThumbnailItem* item : m_thumbnailItems)
        delete item;
    for (Model::Page* page : m_pages)
        delete page;
    delete m_document;
}

LayoutMode DocumentView::layoutMode() const
{
    return m_layout->layoutMode();
}

QSizeF DocumentView::pageSize(int index) const
{
    // An index out of range gives an invalid size.
    return index >= 0 && index < static_cast<int>(m_pageItems.size()) ? m_pageItems[index]->size() : QSizeF();
}

// Returns an unlocked document owned by the caller, or null when loading or unlocking fails.
// `password` works both ways: if it is empty and the file is locked, the user is asked and the
// answer is handed back, so that refresh can reuse it.
Model::Document* DocumentView::loadAndUnlock(const QString& filePath, QString& password)
{
    Model::Document* document = PluginHandler::loadDocument(filePath);
    if (!document)
        return nullptr;
    if (document->isLocked()) {
        if (password.isEmpty()) {
            password =
                QInputDialog::getText(this, tr("Unlock %1").arg(QFileInfo(filePath).completeBaseName()),
                                      tr("Password:"), QLineEdit::Password);
        }
        // True means still locked. A wrong password is not asked for again; the attempt ends here.
        if (document->unlock(password)) {
            delete document;
            return nullptr;
        }
    }
    return document;
}

bool DocumentView::open(const QString& filePath)
{
    return openWithPassword(filePath, QString());
}

bool DocumentView::openWithPassword(const QString& filePath, const QString& password)
{
    QString usedPassword = password;
    Model::Document* document = loadAndUnlock(filePath, usedPassword);
    // Nothing of the current document has been touched yet, so a failure leaves the view as it
    // was.
    if (!document)
        return false;

    // The path must be set before prepareDocument, which gives it to the file watcher, and the
    // page number before prepareView, which scrolls to it.
    m_filePath = filePath;
    m_password = usedPassword;
    m_currentPage = 1;
    m_wasModified = false;
    m_past.clear();
    m_future.clear();

    prepareDocument(document);
    prepareScene();
    prepareView(0.0, 0.0);
    prepareThumbnailsScene();

    // The signals go out only when the new pages and scenes are in place, so receivers can already
    // query them.
    emit documentChanged();
    emit filePathChanged(m_filePath);
    emit numberOfPagesChanged(numberOfPages());
    emit currentPageChanged(m_currentPage, false);
    emit canJumpChanged(false, false);
    return true;
}

// Reloads the same file and returns to the same place on the page. Unlike open, it keeps the jump
// history; if loading fails, the old document stays in view.
bool DocumentView::refresh()
{
    QString password = m_password;
    Model::Document* document = loadAndUnlock(m_filePath, password);
    if (!document)
        return false;
    m_password = password;

    qreal left = 0.0, top = 0.0;
    // Must come before the page number is lowered and the items are replaced, as it measures the
    // old current page.
    saveLeftAndTop(left, top);

    // A file that shrank from 10 pages to 6 while page 8 was shown continues at page 6.
    m_currentPage = qMin(m_currentPage, document->numberOfPages());
    m_wasModified = false;

    prepareDocument(document);
    prepareScene();
    prepareView(left, top);
    prepareThumbnailsScene();

    emit documentChanged();
    emit numberOfPagesChanged(numberOfPages());
    emit currentPageChanged(m_currentPage, false);
    return true;
}

// Takes ownership of `document` and replaces all that was built from the previous one. Users of
// the old pages are stopped first, then items, pages and document are deleted in that order. The
// new items get their scale and position only from prepareScene and prepareThumbnailsScene, so
// those must follow.
void DocumentView::prepareDocument(Model::Document* document)
{
    // The signals are let through again at the end only if prefetching is on. When it is off, the
    // timer may still be started, but its timeout reaches nobody.
    m_prefetchTimer->blockSignals(true);
    m_prefetchTimer->stop();
    cancelSearch();
    m_wordTask->cancel();
    m_wordTask->wait();

    // Its page items render from the pages about to go.
    closePresentation();

    // The highlighted page is about to go; -1 keeps prepareView from placing the rectangle on a
    // new page.
    m_highlightIndex = -1;
    m_highlight->setVisible(false);

    for (PageItem* item : m_pageItems)
        delete item;
    m_pageItems.clear();
    for (ThumbnailItem* item : m_thumbnailItems)
        delete item;
    m_thumbnailItems.clear();
    for (Model::Page* page : m_pages)
        delete page;
    m_pages.clear();

    if (m_document) {
        delete m_document;
        if (!m_autoRefreshWatcher->files().isEmpty())
            m_autoRefreshWatcher->removePaths(m_autoRefreshWatcher->files());
    }

    m_document = document;
    // The path is added anew on each load, since the watcher drops a file that was deleted or
    // replaced, as some programs do when saving.
    if (s_settings->documentView().autoRefresh())
        m_autoRefreshWatcher->addPath(m_filePath);

    m_document->setPaperColor(s_settings->pageItem().paperColor());
    // A4 in points, for an unreadable first page.
    QSizeF lastSize(595.0, 842.0);
    for (int index = 0, count = m_document->numberOfPages(); index < count; ++index) {
        Model::Page* page = m_document->page(index);
        // An unreadable page takes the size of the last readable one before it. It still gets an
        // entry, so that m_pages[n - 1] stays page n.
        if (page)
            lastSize = page->size();
        else
            page = new UnreadablePage(lastSize);
        m_pages.push_back(page);
    }

    m_pageItems.reserve(m_pages.size());
    for (size_t index = 0; index < m_pages.size(); ++index) {
        auto* item = new PageItem(m_pages[index], static_cast<int>(index), false);
        item->setInvertColors(m_invertColors);
        item->setRubberBandMode(m_rubberBandMode);
        scene()->addItem(item);
        m_pageItems.push_back(item);

        connect(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked), this,
                QOverload<int, qreal, qreal>::of(&DocumentView::on_pages_linkClicked));
        connect(item, QOverload<const QString&>::of(&PageItem::linkClicked), this,
                QOverload<const QString&>::of(&DocumentView::on_pages_linkClicked));
        connect(item, QOverload<const QString&, int>::of(&PageItem::linkClicked), this,
                QOverload<const QString&, int>::of(&DocumentView::on_pages_linkClicked));
        connect(item, &PageItem::rubberBandFinished, this, &DocumentView::on_pages_rubberBandFinished);
        connect(item, &PageItem::sourceRequested, this, &DocumentView::on_pages_sourceRequested);
        connect(item, &PageItem::wasModified, this, &DocumentView::on_pages_wasModified);
    }

    m_thumbnailItems.reserve(m_pages.size());
    for (size_t index = 0; index < m_pages.size(); ++index) {
        auto* item = new ThumbnailItem(m_pages[index], static_cast<int>(index));
        item->setInvertColors(m_invertColors);
        m_thumbnailsScene->addItem(item);
        m_thumbnailItems.push_back(item);
        // Of the three linkClicked forms, thumbnails are connected only for the one with a page
        // and a position.
        connect(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked), this,
                QOverload<int, qreal, qreal>::of(&DocumentView::on_pages_linkClicked));
    }

    prepareBackground();

    m_outlineModel->clear();
    m_document->loadOutline(m_outlineModel);
    // Without an outline the pages themselves are listed. clone() copies data and flags, so both
    // columns of a row carry the target page and neither can be edited.
    if (m_outlineModel->rowCount() == 0) {
        for (int page = 1; page <= numberOfPages(); ++page) {
            auto* item = new QStandardItem(tr("Page %1").arg(page));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setData(page, Model::OutlinePageRole);
            auto* pageItem = item->clone();
            pageItem->setText(QString::number(page));
            pageItem->setTextAlignment(Qt::AlignRight);
            m_outlineModel->appendRow({item, pageItem});
        }
    }
    m_propertiesModel->clear();
    m_document->loadProperties(m_propertiesModel);

    if (s_settings->documentView().prefetch()) {
        m_prefetchTimer->blockSignals(false);
        m_prefetchTimer->start();
    }
}

void DocumentView::prepareBackground()
{
    QColor color = s_settings->pageItem().decoratePages() ? s_settings->pageItem().backgroundColor()
                                                          : s_settings->pageItem().paperColor();
    // Flipping all bits also clears the alpha of an opaque colour, so it is set again: white
    // 0xffffffff becomes black 0xff000000.
    if (m_invertColors)
        color = QColor::fromRgb(~color.rgb() | 0xff000000u);
    scene()->setBackgroundBrush(QBrush(color));
    m_thumbnailsScene->setBackgroundBrush(QBrush(color));
}

// Scales and rotates every item for the current viewport and mode, then lets the layout place
// them. Items move in the scene by this, so prepareView must follow to restore the scroll
// position.
void DocumentView::prepareScene()
{
    const qreal visibleWidth = m_layout->visibleWidth(viewport()->width());
    const qreal visibleHeight = m_layout->visibleHeight(viewport()->height());
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();

    for (PageItem* item : m_pageItems) {
        item->setDevicePixelRatio(devicePixelRatioF());
        item->setResolution(dpiX, dpiY);

        QSizeF size = item->size();
        // Points become pixels: at 96 dpi a page 595 points wide takes 793.3 pixels, so a visible
        // width of 1190 gives a fit-to-width factor of 1.5.
        qreal pageWidth = dpiX / 72.0 * size.width();
        qreal pageHeight = dpiY / 72.0 * size.height();
        // After a quarter turn the page's height runs across the screen, and the fit must be
        // measured on the page as shown.
        if (m_rotation == RotateBy90 || m_rotation == RotateBy270)
            std::swap(pageWidth, pageHeight);

        switch (m_scaleMode) {
        case FitToPageWidthMode:
            item->setScaleFactor(visibleWidth / pageWidth);
            break;
        case FitToPageSizeMode:
            item->setScaleFactor(qMin(visibleWidth / pageWidth, visibleHeight / pageHeight));
            break;
        default:
            item->setScaleFactor(m_scaleFactor);
            break;
        }
        item->setRotation(m_rotation);
    }

    m_heightToIndex.clear();
    qreal pageHeight = 0.0, left = 0.0, right = 0.0;
    // The first row starts one gap below the top. The layout adds a gap after each row, so height
    // ends as that of the whole scene.
    qreal height = s_settings->documentView().pageSpacing();
    m_layout->prepareLayout(m_pageItems, m_heightToIndex, pageHeight, left, right, height);
    scene()->setSceneRect(left, 0.0, right - left, height);
}

// Shows the pages the mode calls for and scrolls to a place on the current page. The place is
// given in fractions of the page's width and height, as saveLeftAndTop returns them; 0 and 0 mean
// its top left corner.
void DocumentView::prepareView(qreal changeLeft, qreal changeTop)
{
    const qreal spacing = s_settings->documentView().pageSpacing();
    QRectF rect = scene()->sceneRect();
    int horizontalValue = 0;
    int verticalValue = 0;

    for (size_t i = 0; i < m_pageItems.size(); ++i) {
        PageItem* item = m_pageItems[i];
        const QRectF itemRect = item->boundingRect().translated(item->pos());
        const int index = static_cast<int>(i);

        if (m_continuousMode) {
            // The test compares the first page of the item's row, so both pages of a pair pass it.
            // It relies on m_currentPage being the first page of a row.
            item->setVisible(true);
        } else if (m_layout->leftIndex(index) + 1 == m_currentPage) {
            item->setVisible(true);
            // The scrollable area is cut down to a shown page with a gap above and below. setTop()
            // leaves the bottom edge where it was, so the height has to be set after it.
            rect.setTop(itemRect.top() - spacing);
            rect.setHeight(itemRect.height() + 2.0 * spacing);
        } else {
            item->setVisible(false);
            item->cancelRender();
        }

        if (index + 1 == m_currentPage) {
            horizontalValue = qFloor(itemRect.left() + changeLeft * itemRect.width());
            verticalValue = qFloor(itemRect.top() + changeTop * itemRect.height());
        }
    }

    if (m_highlightIndex >= 0 && m_highlightIndex < static_cast<int>(m_pageItems.size())) {
        PageItem* item = m_pageItems[m_highlightIndex];
        // Layout may have moved, scaled or turned the page, so the highlight takes over its
        // position and transform again; the page is stacked beneath it.
        m_highlight->setPos(item->pos());
        m_highlight->setTransform(item->transform());
        item->stackBefore(m_highlight);
    }

    markCurrentThumbnail();

    // The scroll bars get their range from the scene rectangle and clamp values to it, so it must
    // be set before them.
    setSceneRect(rect);
    horizontalScrollBar()->setValue(horizontalValue);
    verticalScrollBar()->setValue(verticalValue);
    viewport()->update();
}

void DocumentView::markCurrentThumbnail()
{
    const bool mark = s_settings->documentView().highlightCurrentThumbnail();
    // All thumbnails are visited, so the mark also leaves the previous page, or every page when
    // the setting is off.
    for (ThumbnailItem* item : m_thumbnailItems)
        item->setCurrent(mark && item->index() + 1 == m_currentPage);
}

void DocumentView::saveLeftAndTop(qreal& left, qreal& top) const
{
    left = top = 0.0;
    // Without a valid current page both values stay 0.
    if (m_currentPage < 1 || m_currentPage > static_cast<int>(m_pageItems.size()))
        return;
    const PageItem* item = m_pageItems[m_currentPage - 1];
    const QRectF rect = item->boundingRect().translated(item->pos());
    const QPointF topLeft = mapToScene(viewport()->rect().topLeft());
    // The reverse of prepareView: with the page's top at 810, a height of 800 and the viewport's
    // top at 1010, top is 200 / 800 = 0.25. If the viewport starts before the page, as beside a
    // narrow one, the value is 0.
    left = qMax(0.0, (topLeft.x() - rect.left()) / rect.width());
    top = qMax(0.0, (topLeft.y() - rect.top()) / rect.height());
}

// QWidget::show is not virtual, so the scroll to the current page happens only for calls made
// through DocumentView.
void DocumentView::show()
{
    QGraphicsView::show();
    prepareView(0.0, 0.0);
}

void DocumentView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // A fixed scale factor does not depend on the viewport, so only the fit modes need a new
    // layout. The place on the page is kept across it.
    if (m_scaleMode != ScaleFactorMode && m_currentPage >= 1) {
        qreal left = 0.0, top = 0.0;
        saveLeftAndTop(left, top);
        prepareScene();
        prepareView(left, top);
    }
}

void DocumentView::on_prefetch_timeout()
{
    if (m_currentPage < 1)
        return;
    // The range includes both ends and is clipped to the document, so it can index the items
    // directly; with no pages the loop does not run.
    const QPair<int, int> range = m_layout->prefetchRange(m_currentPage, numberOfPages());
    for (int page = range.first; page <= range.second; ++page)
        m_pageItems[page - 1]->startRender(true);
}

void DocumentView::setThumbnailsOrientation(Qt::Orientation orientation)
{
    if (m_thumbnailsOrientation == orientation)
        return;
    m_thumbnailsOrientation = orientation;
    prepareThumbnailsScene();
}

// Lays the thumbnails out in one column centred on x = 0, or in one row centred on y = 0. Both
// sets of extents are declared, but only the one for the current orientation grows and is used at
// the end.
void DocumentView::prepareThumbnailsScene()
{
    const qreal spacing = s_settings->documentView().thumbnailSpacing();
    const qreal thumbnailSize = s_settings->documentView().thumbnailSize();
    // The limit holds only while there are results; otherwise it would hide every thumbnail.
    const bool limit = s_settings->documentView().limitThumbnailsToResults() && !m_results.isEmpty();
    const bool vertical = m_thumbnailsOrientation == Qt::Vertical;
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();

    qreal left = 0.0, right = 0.0, height = spacing;
    qreal top = 0.0, bottom = 0.0, width = spacing;

    for (ThumbnailItem* item : m_thumbnailItems) {
        if (limit && !m_results.contains(item->index())) {
            item->setVisible(false);
            item->cancelRender();
            continue;
        }
        item->setVisible(true);
        item->setDevicePixelRatio(devicePixelRatioF());
        item->setResolution(dpiX, dpiY);
        const QSizeF size = item->size();
        // The smaller factor makes the longer side fill thumbnailSize: at 96 dpi an A4 page is
        // about 793 x 1123 pixels, so a size of 150 gives 150 / 1123 = 0.134.
        const qreal scale =
            qMin(thumbnailSize / (dpiX / 72.0 * size.width()), thumbnailSize / (dpiY / 72.0 * size.height()));
        item->setScaleFactor(scale);

        const QRectF rect = item->boundingRect();
        if (vertical) {
            item->setPos(-rect.left() - 0.5 * rect.width(), height - rect.top());
            left = qMin(left, -0.5 * rect.width() - spacing);
            right = qMax(right, 0.5 * rect.width() + spacing);
            height += rect.height() + spacing;
        } else {
            item->setPos(width - rect.left(), -rect.top() - 0.5 * rect.height());
            top = qMin(top, -0.5 * rect.height() - spacing);
            bottom = qMax(bottom, 0.5 * rect.height() + spacing);
            width += rect.width() + spacing;
        }
    }

    if (vertical)
        m_thumbnailsScene->setSceneRect(left, 0.0, right - left, height);
    else
        m_thumbnailsScene->setSceneRect(0.0, top, width, bottom - top);
}

// Opens a separate window on the same pages, which this view continues to own; the window must
// therefore be gone before they are deleted.
void DocumentView::startPresentation()
{
    const int screenIndex = s_settings->presentationView().screen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A screen number that no longer exists, as after unplugging a monitor, falls back to the
    // primary screen.
    QScreen* screen = screenIndex >= 0 && screenIndex < screens.size() ? screens.at(screenIndex)
                                                                       : QGuiApplication::primaryScreen();

    closePresentation();

    QList<Model::Page*> pages;
    for (Model::Page* page : m_pages)
        pages << page;
    auto* view = new PresentationView(pages);
    m_presentationView = view;
    if (screen)
        view->setGeometry(screen->geometry());
    view->show();
    // With this attribute close() also destroys the window, so the two connections below end the
    // presentation when the path or page count is announced.
    view->setAttribute(Qt::WA_DeleteOnClose);

    connect(this, &DocumentView::filePathChanged, view, &QWidget::close);
    connect(this, &DocumentView::numberOfPagesChanged, view, &QWidget::close);

    view->setRotation(m_rotation);
    view->setInvertColors(m_invertColors);
    // This first jump comes before the connections below, so it is not sent back to this view.
    view->jumpToPage(m_currentPage, false);

    // With sync on, page changes travel both ways; otherwise the presentation only starts at the
    // current page and is then paged on its own.
    if (s_settings->presentationView().sync()) {
        connect(this, QOverload<int, bool>::of(&DocumentView::currentPageChanged), view,
                QOverload<int, bool>::of(&PresentationView::jumpToPage));
        connect(view, QOverload<int, bool>::of(&PresentationView::currentPageChanged), this,
                [this](int page, bool trackChange) { jumpToPage(page, trackChange); });
    }
}

void DocumentView::closePresentation()
{
    // Deleted at once, not later: its page items still use our pages.
    delete m_presentationView.data();
}
