#include "pdfviewer/widget/DocumentView.h"

#include "pdfviewer/widget/DocumentLayout.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/SearchTask.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/ShortcutHandler.h"
#include "pdfviewer/widget/TextTask.h"
#include "pdfviewer/widget/ThumbnailItem.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGraphicsRectItem>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

extern "C" {
#include <synctex/synctex_parser.h>
}

Settings* DocumentView::s_settings = nullptr;

std::function<bool(QWidget*, const QUrl&)> DocumentView::s_confirmOpenUrl = [](QWidget* parent,
                                                                               const QUrl& url) {
    return QMessageBox::question(parent, DocumentView::tr("Open link"),
                                 DocumentView::tr("The document links to '%1'. Open it?")
                                     .arg(url.toDisplayString(QUrl::PreferLocalFile))) == QMessageBox::Yes;
};

namespace {

const qreal minimumScaleFactor = 0.6;
const qreal maximumScaleFactor = 2.0;
const qreal zoomStep = 0.1;

bool sameScale(qreal a, qreal b)
{
    return qAbs(a - b) <= 1e-12 * qMin(qAbs(a), qAbs(b));
}

qreal bounded(qreal value)
{
    return std::isnan(value) ? 0.0 : qBound(0.0, value, 1.0);
}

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

// Keeps the automatic refresh, which replaces the pages, back while printing
// renders them aside; a change of the file meanwhile refreshes afterwards.
class RefreshHold
{
public:
    RefreshHold(QFileSystemWatcher* watcher, QTimer* timer)
        : m_timer(timer), m_changed(timer->isActive()), m_wasBlocked(timer->blockSignals(true))
    {
        m_connection =
            QObject::connect(watcher, &QFileSystemWatcher::fileChanged, [this] { m_changed = true; });
    }
    ~RefreshHold()
    {
        QObject::disconnect(m_connection);
        m_timer->blockSignals(m_wasBlocked);
        if (m_changed)
            m_timer->start();
    }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

private:
    QTimer* m_timer;
    bool m_changed;
    bool m_wasBlocked;
    QMetaObject::Connection m_connection;
};

// Renders a page for the printer on a thread of its own, so that the window
// goes on answering; the progress dialog's Cancel stops a long page.
QImage renderAside(Model::Page* page, qreal horizontal, qreal vertical, QProgressDialog* progress)
{
    std::atomic_bool canceled{progress->wasCanceled()};
    const QMetaObject::Connection connection =
        QObject::connect(progress, &QProgressDialog::canceled, [&canceled] { canceled = true; });
    QImage image;
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        const Model::Cancellation cancellation(&canceled);
        image = page->render(horizontal, vertical, RotateBy0);
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    QObject::disconnect(connection);
    return image;
}

} // namespace

DocumentView::DocumentView(QWidget* parent) : QGraphicsView(parent), m_layout(new SinglePageLayout)
{
    if (!s_settings)
        s_settings = Settings::instance();
    qRegisterMetaType<Rotation>("Rotation");
    qRegisterMetaType<QList<QRectF>>("QList<QRectF>");

    setScene(new QGraphicsScene(this));
    setAcceptDrops(false);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DocumentView::on_verticalScrollBar_valueChanged);

    m_thumbnailsScene = new QGraphicsScene(this);
    m_outlineModel = new QStandardItemModel(this);
    m_propertiesModel = new QStandardItemModel(this);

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
    m_currentResult = m_results.end();

    m_autoRefreshWatcher = new QFileSystemWatcher(this);
    m_autoRefreshTimer = new QTimer(this);
    m_autoRefreshTimer->setInterval(s_settings->documentView().autoRefreshTimeout());
    m_autoRefreshTimer->setSingleShot(true);
    connect(m_autoRefreshWatcher, &QFileSystemWatcher::fileChanged, m_autoRefreshTimer,
            QOverload<>::of(&QTimer::start));
    connect(m_autoRefreshTimer, &QTimer::timeout, this, &DocumentView::refresh);

    m_prefetchTimer = new QTimer(this);
    m_prefetchTimer->setInterval(s_settings->documentView().prefetchTimeout());
    m_prefetchTimer->setSingleShot(true);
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
    return index >= 0 && index < static_cast<int>(m_pageItems.size()) ? m_pageItems[index]->size() : QSizeF();
}

// Opening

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
    if (!document)
        return false;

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

    emit documentChanged();
    emit filePathChanged(m_filePath);
    emit numberOfPagesChanged(numberOfPages());
    emit currentPageChanged(m_currentPage, false);
    emit canJumpChanged(false, false);
    return true;
}

bool DocumentView::refresh()
{
    QString password = m_password;
    Model::Document* document = loadAndUnlock(m_filePath, password);
    if (!document)
        return false;
    m_password = password;

    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);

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

void DocumentView::prepareDocument(Model::Document* document)
{
    m_prefetchTimer->blockSignals(true);
    m_prefetchTimer->stop();
    cancelSearch();
    m_wordTask->cancel();
    m_wordTask->wait();

    // Its page items render from the pages about to go.
    closePresentation();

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
    if (s_settings->documentView().autoRefresh())
        m_autoRefreshWatcher->addPath(m_filePath);

    m_document->setPaperColor(s_settings->pageItem().paperColor());
    // A4 in points, for an unreadable first page.
    QSizeF lastSize(595.0, 842.0);
    for (int index = 0, count = m_document->numberOfPages(); index < count; ++index) {
        Model::Page* page = m_document->page(index);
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
        connect(item, QOverload<int, qreal, qreal>::of(&PageItem::linkClicked), this,
                QOverload<int, qreal, qreal>::of(&DocumentView::on_pages_linkClicked));
    }

    prepareBackground();

    m_outlineModel->clear();
    m_document->loadOutline(m_outlineModel);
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
    if (m_invertColors)
        color = QColor::fromRgb(~color.rgb() | 0xff000000u);
    scene()->setBackgroundBrush(QBrush(color));
    m_thumbnailsScene->setBackgroundBrush(QBrush(color));
}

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
        qreal pageWidth = dpiX / 72.0 * size.width();
        qreal pageHeight = dpiY / 72.0 * size.height();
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
    qreal height = s_settings->documentView().pageSpacing();
    m_layout->prepareLayout(m_pageItems, m_heightToIndex, pageHeight, left, right, height);
    scene()->setSceneRect(left, 0.0, right - left, height);
}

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
            item->setVisible(true);
        } else if (m_layout->leftIndex(index) + 1 == m_currentPage) {
            item->setVisible(true);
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
        m_highlight->setPos(item->pos());
        m_highlight->setTransform(item->transform());
        item->stackBefore(m_highlight);
    }

    markCurrentThumbnail();

    setSceneRect(rect);
    horizontalScrollBar()->setValue(horizontalValue);
    verticalScrollBar()->setValue(verticalValue);
    viewport()->update();
}

void DocumentView::markCurrentThumbnail()
{
    const bool mark = s_settings->documentView().highlightCurrentThumbnail();
    for (ThumbnailItem* item : m_thumbnailItems)
        item->setCurrent(mark && item->index() + 1 == m_currentPage);
}

void DocumentView::saveLeftAndTop(qreal& left, qreal& top) const
{
    left = top = 0.0;
    if (m_currentPage < 1 || m_currentPage > static_cast<int>(m_pageItems.size()))
        return;
    const PageItem* item = m_pageItems[m_currentPage - 1];
    const QRectF rect = item->boundingRect().translated(item->pos());
    const QPointF topLeft = mapToScene(viewport()->rect().topLeft());
    left = qMax(0.0, (topLeft.x() - rect.left()) / rect.width());
    top = qMax(0.0, (topLeft.y() - rect.top()) / rect.height());
}

// Modes

void DocumentView::setContinuousMode(bool continuousMode)
{
    if (m_continuousMode == continuousMode)
        return;
    m_continuousMode = continuousMode;
    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);
    prepareView(left, top);
    emit continousModeChanged(m_continuousMode);
}

void DocumentView::setLayoutMode(int layoutMode)
{
    if (layoutMode < 0 || layoutMode >= NumberOfLayoutModes || layoutMode == m_layout->layoutMode())
        return;
    m_layout.reset(DocumentLayout::fromLayoutMode(layoutMode));
    if (m_currentPage >= 1 && m_layout->currentPage(m_currentPage) != m_currentPage) {
        m_currentPage = m_layout->currentPage(m_currentPage);
        emit currentPageChanged(m_currentPage, false);
    }
    prepareScene();
    prepareView(0.0, 0.0);
    emit layoutModeChanged(m_layout->layoutMode());
}

void DocumentView::setScaleMode(int scaleMode)
{
    if (scaleMode < 0 || scaleMode >= NumberOfScaleModes || scaleMode == m_scaleMode)
        return;
    m_scaleMode = static_cast<ScaleMode>(scaleMode);
    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);
    prepareScene();
    prepareView(left, top);
    emit scaleModeChanged(m_scaleMode);
}

void DocumentView::setScaleFactor(qreal scaleFactor)
{
    if (sameScale(m_scaleFactor, scaleFactor) || scaleFactor < minimumScaleFactor ||
        scaleFactor > maximumScaleFactor)
        return;
    m_scaleFactor = scaleFactor;
    if (m_scaleMode == ScaleFactorMode) {
        qreal left = 0.0, top = 0.0;
        saveLeftAndTop(left, top);
        prepareScene();
        prepareView(left, top);
    }
    emit scaleFactorChanged(m_scaleFactor);
}

void DocumentView::setRotation(int rotation)
{
    if (rotation < RotateBy0 || rotation > RotateBy270 || rotation == m_rotation)
        return;
    m_rotation = static_cast<Rotation>(rotation);
    prepareScene();
    prepareView(0.0, 0.0);
    emit rotationChanged(m_rotation);
}

void DocumentView::setInvertColors(bool invertColors)
{
    if (m_invertColors == invertColors)
        return;
    m_invertColors = invertColors;
    for (PageItem* item : m_pageItems)
        item->setInvertColors(invertColors);
    for (ThumbnailItem* item : m_thumbnailItems)
        item->setInvertColors(invertColors);
    prepareBackground();
    emit invertColorsChanged(m_invertColors);
}

void DocumentView::setRubberBandMode(int rubberBandMode)
{
    if (rubberBandMode < 0 || rubberBandMode >= NumberOfRubberBandModes || rubberBandMode == m_rubberBandMode)
        return;
    m_rubberBandMode = static_cast<RubberBandMode>(rubberBandMode);
    for (PageItem* item : m_pageItems)
        item->setRubberBandMode(m_rubberBandMode);
    emit rubberBandModeChanged(m_rubberBandMode);
}

void DocumentView::zoomIn()
{
    if (m_scaleMode == ScaleFactorMode) {
        setScaleFactor(qMin(m_scaleFactor + zoomStep, maximumScaleFactor));
    } else if (m_currentPage >= 1) {
        setScaleFactor(qMin(m_pageItems[m_currentPage - 1]->scaleFactor() + zoomStep, maximumScaleFactor));
        setScaleMode(ScaleFactorMode);
    }
}

void DocumentView::zoomOut()
{
    if (m_scaleMode == ScaleFactorMode) {
        setScaleFactor(qMax(m_scaleFactor - zoomStep, minimumScaleFactor));
    } else if (m_currentPage >= 1) {
        setScaleFactor(qMax(m_pageItems[m_currentPage - 1]->scaleFactor() - zoomStep, minimumScaleFactor));
        setScaleMode(ScaleFactorMode);
    }
}

void DocumentView::originalSize()
{
    setScaleFactor(1.0);
    setScaleMode(ScaleFactorMode);
}

void DocumentView::rotateLeft()
{
    setRotation((m_rotation + 3) % 4);
}

void DocumentView::rotateRight()
{
    setRotation((m_rotation + 1) % 4);
}

// Navigation

void DocumentView::previousPage()
{
    jumpToPage(m_layout->previousPage(m_currentPage), true, 0.0, 0.0);
}

void DocumentView::nextPage()
{
    jumpToPage(m_layout->nextPage(m_currentPage, numberOfPages()), true, 0.0, 0.0);
}

void DocumentView::firstPage()
{
    jumpToPage(1, true, 0.0, 0.0);
}

void DocumentView::lastPage()
{
    jumpToPage(numberOfPages(), true, 0.0, 0.0);
}

void DocumentView::jumpToPage(int page, bool trackChange, qreal changeLeft, qreal changeTop)
{
    if (page < 1 || page > numberOfPages())
        return;

    qreal left = 0.0, top = 0.0;
    saveLeftAndTop(left, top);

    if (m_layout->currentPage(page) == m_currentPage && qAbs(left - changeLeft) <= 0.01 &&
        qAbs(top - changeTop) <= 0.01)
        return;

    if (trackChange) {
        m_past.append({m_currentPage, left, top});
        m_future.clear();
        emit canJumpChanged(true, false);
    }

    m_currentPage = m_layout->currentPage(page);
    prepareView(changeLeft, changeTop);
    emit currentPageChanged(m_currentPage, trackChange);
}

DocumentView::Position DocumentView::currentPosition() const
{
    Position position;
    position.page = m_currentPage;
    saveLeftAndTop(position.left, position.top);
    return position;
}

void DocumentView::jumpInHistory(const Position& position)
{
    jumpToPage(position.page, false, position.left, position.top);
    emit canJumpChanged(!m_past.isEmpty(), !m_future.isEmpty());
}

bool DocumentView::canJumpBackward() const
{
    return !m_past.isEmpty();
}

void DocumentView::jumpBackward()
{
    if (m_past.isEmpty())
        return;
    m_future.prepend(currentPosition());
    jumpInHistory(m_past.takeLast());
}

bool DocumentView::canJumpForward() const
{
    return !m_future.isEmpty();
}

void DocumentView::jumpForward()
{
    if (m_future.isEmpty())
        return;
    m_past.append(currentPosition());
    jumpInHistory(m_future.takeFirst());
}

void DocumentView::on_verticalScrollBar_valueChanged(int value)
{
    if (!m_continuousMode)
        return;

    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    for (PageItem* item : m_pageItems) {
        if (!item->boundingRect().translated(item->pos()).intersects(visible))
            item->cancelRender();
    }

    const auto it = m_heightToIndex.lowerBound(-value);
    if (it != m_heightToIndex.end() && it.value() + 1 != m_currentPage) {
        m_currentPage = it.value() + 1;
        emit currentPageChanged(m_currentPage, false);
        markCurrentThumbnail();
    }
}

void DocumentView::on_prefetch_timeout()
{
    if (m_currentPage < 1)
        return;
    const QPair<int, int> range = m_layout->prefetchRange(m_currentPage, numberOfPages());
    for (int page = range.first; page <= range.second; ++page)
        m_pageItems[page - 1]->startRender(true);
}

void DocumentView::on_pages_rubberBandFinished()
{
    setRubberBandMode(ModifiersMode);
}

void DocumentView::on_pages_wasModified()
{
    m_wasModified = true;
}

// Input

void DocumentView::show()
{
    QGraphicsView::show();
    prepareView(0.0, 0.0);
}

void DocumentView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_scaleMode != ScaleFactorMode && m_currentPage >= 1) {
        qreal left = 0.0, top = 0.0;
        saveLeftAndTop(left, top);
        prepareScene();
        prepareView(left, top);
    }
}

void DocumentView::keyPressEvent(QKeyEvent* event)
{
    const ShortcutHandler* shortcuts = ShortcutHandler::instance();
    const QKeySequence keySequence(event->modifiers() | event->key());

    int key = -1;
    if (shortcuts->isSkipBackwardKey(keySequence))
        key = Qt::Key_PageUp;
    else if (shortcuts->isSkipForwardKey(keySequence))
        key = Qt::Key_PageDown;
    else if (shortcuts->isMoveUpKey(keySequence))
        key = Qt::Key_Up;
    else if (shortcuts->isMoveDownKey(keySequence))
        key = Qt::Key_Down;
    else if (shortcuts->isMoveLeftKey(keySequence))
        key = Qt::Key_Left;
    else if (shortcuts->isMoveRightKey(keySequence))
        key = Qt::Key_Right;

    if (key == -1) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->ignore();
            return;
        default:
            QGraphicsView::keyPressEvent(event);
            return;
        }
    }

    QKeyEvent translated(event->type(), key, Qt::NoModifier, event->text(), event->isAutoRepeat(),
                         static_cast<ushort>(event->count()));
    QGraphicsView::keyPressEvent(&translated);

    for (const PageItem* item : m_pageItems) {
        if (item->showsAnnotationOverlay() || item->showsFormFieldOverlay())
            return;
    }

    QScrollBar* vertical = verticalScrollBar();
    const int lastRowPage = m_layout->currentPage(numberOfPages());
    if (!m_continuousMode && key == Qt::Key_PageUp && vertical->value() == vertical->minimum() &&
        m_currentPage != 1) {
        previousPage();
        vertical->setValue(vertical->maximum());
        event->accept();
    } else if (!m_continuousMode && key == Qt::Key_PageDown && vertical->value() == vertical->maximum() &&
               m_currentPage != lastRowPage) {
        nextPage();
        vertical->setValue(vertical->minimum());
        event->accept();
    } else if (key == Qt::Key_Up && vertical->minimum() == vertical->maximum()) {
        previousPage();
        event->accept();
    } else if (key == Qt::Key_Down && vertical->minimum() == vertical->maximum()) {
        nextPage();
        event->accept();
    } else if (key == Qt::Key_Left && !horizontalScrollBar()->isVisible()) {
        previousPage();
        event->accept();
    } else if (key == Qt::Key_Right && !horizontalScrollBar()->isVisible()) {
        nextPage();
        event->accept();
    }
}

void DocumentView::wheelEvent(QWheelEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();

    if (modifiers == s_settings->documentView().zoomModifiers()) {
        if (delta > 0)
            zoomIn();
        else
            zoomOut();
        event->accept();
        return;
    }
    if (modifiers == s_settings->documentView().rotateModifiers()) {
        if (delta > 0)
            rotateLeft();
        else
            rotateRight();
        event->accept();
        return;
    }
    if (modifiers == s_settings->documentView().scrollModifiers()) {
        QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(), QPoint(delta, 0),
                             event->buttons(), Qt::AltModifier, event->phase(), event->inverted());
        QGraphicsView::wheelEvent(&sideways);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && !m_continuousMode) {
        QScrollBar* vertical = verticalScrollBar();
        if (delta > 0 && vertical->value() == vertical->minimum() && m_currentPage != 1) {
            previousPage();
            vertical->setValue(vertical->maximum());
            event->accept();
            return;
        }
        if (delta < 0 && vertical->value() == vertical->maximum() &&
            m_currentPage != m_layout->currentPage(numberOfPages())) {
            nextPage();
            vertical->setValue(vertical->minimum());
            event->accept();
            return;
        }
    }
    QGraphicsView::wheelEvent(event);
}

void DocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    event->setAccepted(false);
    QGraphicsView::contextMenuEvent(event);
    if (!event->isAccepted()) {
        event->setAccepted(true);
        emit customContextMenuRequested(event->pos());
    }
}

// Search and highlights

int DocumentView::searchProgress() const
{
    return m_searchTask->progress();
}

void DocumentView::startSearch(const QString& text, bool matchCase)
{
    cancelSearch();
    QList<Model::Page*> pages;
    for (Model::Page* page : m_pages)
        pages << page;
    m_searchTask->start(pages, text, matchCase, m_currentPage);
}

void DocumentView::cancelSearch()
{
    m_searchTask->cancel();
    m_searchTask->wait();
    // Results of the old search may still wait in the queue; they arrive now,
    // while the cancel flag drops them, not after the next search started.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    m_results.clear();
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

    for (int i = results.size() - 1; i >= 0; --i)
        m_results.insert(index, results.at(i));

    if (m_highlightAll && index >= 0 && index < static_cast<int>(m_pageItems.size())) {
        const QList<QRectF> hits = m_results.values(index);
        m_pageItems[index]->setHighlights(hits);
        m_thumbnailItems[index]->setHighlights(hits);
    }

    if (s_settings->documentView().limitThumbnailsToResults())
        prepareThumbnailsScene();

    if (m_results.contains(index) && m_currentResult == m_results.end())
        findNext();
}

void DocumentView::findPrevious()
{
    if (m_currentResult != m_results.end() &&
        m_layout->leftIndex(m_currentResult.key()) + 1 == m_currentPage) {
        m_currentResult = m_currentResult == m_results.begin() ? m_results.end() : std::prev(m_currentResult);
    } else {
        m_currentResult = m_results.upperBound(m_currentPage - 1);
        m_currentResult = m_currentResult == m_results.begin() ? m_results.end() : std::prev(m_currentResult);
    }

    if (m_currentResult == m_results.end() && !m_results.isEmpty())
        m_currentResult = std::prev(m_results.end());

    if (m_currentResult == m_results.end()) {
        m_highlightIndex = -1;
        m_highlight->setVisible(false);
        return;
    }
    jumpToPage(m_currentResult.key() + 1, true, 0.0, 0.0);
    prepareHighlight(m_currentResult.key(), m_currentResult.value(), true);
}

void DocumentView::findNext()
{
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
    for (size_t i = 0; i < m_pageItems.size(); ++i) {
        const QList<QRectF> hits = highlightAll ? m_results.values(static_cast<int>(i)) : QList<QRectF>();
        m_pageItems[i]->setHighlights(hits);
        m_thumbnailItems[i]->setHighlights(hits);
    }
    emit highlightAllChanged(m_highlightAll);
}

void DocumentView::prepareHighlight(int index, const QRectF& highlight, bool raise)
{
    PageItem* item = m_pageItems[index];
    m_highlightIndex = index;
    m_highlight->setPos(item->pos());
    m_highlight->setTransform(item->transform());
    m_highlight->setRect(highlight.normalized());
    m_highlight->setBrush(QBrush(s_settings->pageItem().highlightColor()));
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
    if (page < 1 || page > numberOfPages() || (highlight.width() == 0.0 && highlight.height() == 0.0))
        return;
    prepareHighlight(page - 1, highlight, true);
    m_temporaryHighlightTimer->start(s_settings->documentView().highlightDuration());
}

void DocumentView::on_temporaryHighlight_timeout()
{
    m_highlight->setVisible(false);
}

void DocumentView::setHighlights(int index, const QList<QRectF>& highlights)
{
    if (index < 0 || index >= static_cast<int>(m_pageItems.size()) || highlights.isEmpty())
        return;
    prepareHighlight(index, highlights.first(), false);
    m_pageItems[index]->setHighlights(highlights);
}

void DocumentView::setNoteMarks(const QMap<int, QList<QColor>>& marks)
{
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
    auto marks = std::make_shared<QList<QRectF>>();
    m_wordTask->start(
        [page, words, marks] {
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

// Thumbnails

void DocumentView::setThumbnailsOrientation(Qt::Orientation orientation)
{
    if (m_thumbnailsOrientation == orientation)
        return;
    m_thumbnailsOrientation = orientation;
    prepareThumbnailsScene();
}

void DocumentView::prepareThumbnailsScene()
{
    const qreal spacing = s_settings->documentView().thumbnailSpacing();
    const qreal thumbnailSize = s_settings->documentView().thumbnailSize();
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

// Links

void DocumentView::on_pages_linkClicked(int page, qreal left, qreal top)
{
    if (numberOfPages() < 1)
        return;
    jumpToPage(qBound(1, page, numberOfPages()), true, bounded(left), bounded(top));
}

void DocumentView::on_pages_linkClicked(const QString& url)
{
    if (!s_settings->documentView().openUrl()) {
        QMessageBox::information(this, tr("Information"), tr("Opening URL is disabled in the settings."));
        return;
    }

    QUrl target(url);
    if (target.isRelative() && QDir::isRelativePath(url))
        target.setPath(QFileInfo(m_filePath).dir().filePath(url), QUrl::DecodedMode);

    // A document may not open local files or start programs unasked.
    const QString scheme = target.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("mailto");
    if (!web) {
        if (target.scheme().isEmpty())
            target = QUrl::fromLocalFile(target.path());
        if (!s_confirmOpenUrl(this, target))
            return;
    }
    QDesktopServices::openUrl(target);
}

void DocumentView::on_pages_linkClicked(const QString& fileName, int page)
{
    const QString filePath =
        QFileInfo(fileName).isAbsolute() ? fileName : QFileInfo(m_filePath).dir().filePath(fileName);
    emit linkClicked(filePath, page);
}

// Jump to the TeX source

QStringList DocumentView::sourceEditorCommand(const QString& editor, const QString& file, int line)
{
    QStringList command = QProcess::splitCommand(editor);
    for (QString& argument : command) {
        // One pass, so a %2 inside the file name stays as it is.
        QString filled;
        for (int i = 0; i < argument.size(); ++i) {
            const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
            if (argument.at(i) == QLatin1Char('%') && (next == '1' || next == '2' || next == '3')) {
                filled += next == '1' ? file : next == '2' ? QString::number(line) : QStringLiteral("0");
                ++i;
            } else {
                filled += argument.at(i);
            }
        }
        argument = filled;
    }
    return command;
}

void DocumentView::on_pages_sourceRequested(int page, const QPointF& pos)
{
    const QString editor = s_settings->documentView().sourceEditor();
    if (editor.isEmpty())
        return;

    const QString path = QFileInfo(m_filePath).absoluteFilePath();
    synctex_scanner_p scanner =
        synctex_scanner_new_with_output_file(path.toLocal8Bit().constData(), nullptr, 1);
    if (!scanner) {
        QMessageBox::warning(this, tr("Warning"), tr("SyncTeX data for '%1' could not be found.").arg(path));
        return;
    }

    if (synctex_edit_query(scanner, page, static_cast<float>(pos.x()), static_cast<float>(pos.y())) > 0) {
        if (synctex_node_p node = synctex_scanner_next_result(scanner)) {
            const QString sourceName =
                QString::fromLocal8Bit(synctex_scanner_get_name(scanner, synctex_node_tag(node)));
            const int line = qMax(0, synctex_node_line(node));
            const QString sourcePath = QFileInfo(m_filePath).dir().filePath(sourceName);
            QStringList command = sourceEditorCommand(editor, sourcePath, line);
            if (!command.isEmpty()) {
                const QString program = command.takeFirst();
                QProcess::startDetached(program, command);
            }
        }
    }
    synctex_scanner_free(scanner);
}

// Output

QStringList DocumentView::openFilter()
{
    return {tr("Supported formats (%1)").arg(QStringLiteral("*.pdf")),
            tr("Portable document format (*.pdf)")};
}

QStringList DocumentView::saveFilter() const
{
    return m_document ? m_document->saveFilter() : QStringList();
}

bool DocumentView::canSave() const
{
    return m_document && m_document->canSave();
}

QStandardItemModel* DocumentView::fontsModel() const
{
    auto* model = new QStandardItemModel;
    if (m_document)
        m_document->loadFonts(model);
    return model;
}

bool DocumentView::save(const QString& filePath, bool withChanges)
{
    if (!m_document)
        return false;

    QTemporaryFile temporaryFile;
    if (!temporaryFile.open())
        return false;
    temporaryFile.close();
    if (!m_document->save(temporaryFile.fileName(), withChanges))
        return false;
    if (!temporaryFile.open())
        return false;

    // Written beside the target and renamed over it, so a failure leaves the
    // original whole (saving over the open file is the common case).
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[4096];
    while (!temporaryFile.atEnd()) {
        const qint64 read = temporaryFile.read(buffer, sizeof buffer);
        if (read < 0 || file.write(buffer, read) != read) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit())
        return false;

    if (withChanges)
        m_wasModified = false;
    return true;
}

QList<int> DocumentView::printedPages(int fromPage, int toPage, int numberOfPages, const PrintOptions& options)
{
    QList<int> pages;
    const QString ranges = options.pageRanges.trimmed();
    if (ranges.isEmpty()) {
        for (int page = qMax(1, fromPage); page <= qMin(toPage, numberOfPages); ++page)
            pages << page;
    } else {
        // "1-3, 7, 9-": pages outside the document are left out.
        for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList ends = part.split(QLatin1Char('-'));
            bool firstOk = false;
            bool lastOk = false;
            const int first = ends.value(0).trimmed().isEmpty() ? 1 : ends.value(0).trimmed().toInt(&firstOk);
            firstOk = firstOk || ends.value(0).trimmed().isEmpty();
            int last = first;
            lastOk = true;
            if (ends.size() == 2)
                last = ends.at(1).trimmed().isEmpty() ? numberOfPages : ends.at(1).trimmed().toInt(&lastOk);
            if (!firstOk || !lastOk || ends.size() > 2)
                continue;
            for (int page = qMax(1, first); page <= qMin(last, numberOfPages); ++page)
                pages << page;
        }
    }
    if (options.pageSet == 1 || options.pageSet == 2) {
        const int remainder = options.pageSet == 1 ? 0 : 1;
        QList<int> kept;
        for (int page : qAsConst(pages)) {
            if (page % 2 == remainder)
                kept << page;
        }
        pages = kept;
    }
    return pages;
}

QRectF DocumentView::numberUpCell(int position, int perSheet, unsigned layout, const QSizeF& sheet)
{
    static const int columnsFor[] = {1, 2, 2, 3, 3, 4};
    static const int rowsFor[] = {1, 1, 2, 2, 3, 4};
    int kind = 0;
    for (int i = 0; i < 6; ++i) {
        if (columnsFor[i] * rowsFor[i] == perSheet)
            kind = i;
    }
    int columns = columnsFor[kind];
    int rows = rowsFor[kind];
    // Pages standing taller than wide share a sheet taller than wide in rows.
    if (sheet.height() > sheet.width())
        std::swap(columns, rows);

    // The orders: 0 bottom to top then left to right, 1 bottom to top then
    // right to left, 2 left to right then bottom to top, 3 left to right then
    // top to bottom, 4 right to left then bottom to top, 5 right to left then
    // top to bottom, 6 top to bottom then left to right, 7 top to bottom then
    // right to left.
    const bool columnsFirst = layout == 0 || layout == 1 || layout == 6 || layout == 7;
    int column = columnsFirst ? position / rows : position % columns;
    int row = columnsFirst ? position % rows : position / columns;
    const bool rightToLeft = layout == 1 || layout == 4 || layout == 5 || layout == 7;
    const bool bottomToTop = layout == 0 || layout == 1 || layout == 2 || layout == 4;
    if (rightToLeft)
        column = columns - 1 - column;
    if (bottomToTop)
        row = rows - 1 - row;

    const qreal width = sheet.width() / columns;
    const qreal height = sheet.height() / rows;
    return QRectF(column * width, row * height, width, height);
}

bool DocumentView::print(QPrinter* printer, const PrintOptions& printOptions)
{
    const int fromPage = printer->fromPage() != 0 ? printer->fromPage() : 1;
    const int toPage = printer->toPage() != 0 ? printer->toPage() : numberOfPages();
    const QList<int> pages = printedPages(fromPage, toPage, numberOfPages(), printOptions);
    static const int perSheetFor[] = {1, 2, 4, 6, 9, 16};
    const int perSheet = perSheetFor[qMin(printOptions.numberUp, 5u)];

    auto* progressDialog = new QProgressDialog(this);
    progressDialog->setLabelText(tr("Printing '%1'...").arg(m_filePath));
    progressDialog->setRange(0, pages.size());
    // Shown at once and modal: the window answers while pages render, but
    // nothing may take the pages away meanwhile.
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->setMinimumDuration(0);
    const RefreshHold refreshHold(m_autoRefreshWatcher, m_autoRefreshTimer);

    QPainter painter;
    if (!painter.begin(printer)) {
        delete progressDialog;
        return false;
    }

    const qreal toLogicalX = qreal(printer->logicalDpiX()) / printer->physicalDpiX();
    const qreal toLogicalY = qreal(printer->logicalDpiY()) / printer->physicalDpiY();
    const QSizeF sheet(printer->width() / toLogicalX, printer->height() / toLogicalY);

    for (int n = 0; n < pages.size(); ++n) {
        progressDialog->setValue(n);
        QApplication::processEvents();

        Model::Page* page = m_pages[pages.at(n) - 1];
        const QSizeF size = page->size();
        painter.save();
        if (perSheet > 1) {
            // Each page scaled into its cell of the sheet, in the middle of it.
            const QRectF cell = numberUpCell(n % perSheet, perSheet, printOptions.numberUpLayout, sheet);
            const qreal w = printer->physicalDpiX() / 72.0 * size.width();
            const qreal h = printer->physicalDpiY() / 72.0 * size.height();
            const qreal scale = qMin(cell.width() / w, cell.height() / h);
            const QImage image = renderAside(page, printer->physicalDpiX() * scale,
                                             printer->physicalDpiY() * scale, progressDialog);
            painter.setTransform(QTransform::fromScale(toLogicalX, toLogicalY));
            // Drawn at the size asked for: a page past the render budget comes with fewer pixels.
            painter.drawImage(QRectF(cell.x() + (cell.width() - w * scale) / 2.0,
                                     cell.y() + (cell.height() - h * scale) / 2.0, w * scale, h * scale),
                              image);
        } else {
            if (printOptions.fitToPage) {
                const qreal w = printer->physicalDpiX() / 72.0 * size.width();
                const qreal h = printer->physicalDpiY() / 72.0 * size.height();
                const qreal scale = qMin(printer->width() / w, printer->height() / h);
                painter.setTransform(QTransform::fromScale(scale, scale));
            } else {
                painter.setTransform(QTransform::fromScale(toLogicalX, toLogicalY));
            }
            const QImage image =
                renderAside(page, printer->physicalDpiX(), printer->physicalDpiY(), progressDialog);
            painter.drawImage(QRectF(0.0, 0.0, printer->physicalDpiX() / 72.0 * size.width(),
                                     printer->physicalDpiY() / 72.0 * size.height()),
                              image);
        }
        painter.restore();

        if (n < pages.size() - 1 && (n + 1) % perSheet == 0)
            printer->newPage();
        QApplication::processEvents();

        if (progressDialog->wasCanceled()) {
            printer->abort();
            delete progressDialog;
            return false;
        }
    }

    delete progressDialog;
    return true;
}

// Presentation

void DocumentView::startPresentation()
{
    const int screenIndex = s_settings->presentationView().screen();
    const QList<QScreen*> screens = QGuiApplication::screens();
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
    view->setAttribute(Qt::WA_DeleteOnClose);

    connect(this, &DocumentView::filePathChanged, view, &QWidget::close);
    connect(this, &DocumentView::numberOfPagesChanged, view, &QWidget::close);

    view->setRotation(m_rotation);
    view->setInvertColors(m_invertColors);
    view->jumpToPage(m_currentPage, false);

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
