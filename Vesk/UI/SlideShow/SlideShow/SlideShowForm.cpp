/*
 * Shows a list of pictures in two stacked views, a web page that plays the slides and a large
 * QGraphicsView with zoom, above a bar with a status and buttons. Commands go to the page as
 * scripts through runScript; calls on the bridge, registered with the web view as "qt", come back
 * into the form. Both directions share slideList, playing and m_currentNumber, which counts from 1
 * while slide indexes count from 0. Until onViewLoadCompleted sets pageLoaded, scripts are
 * dropped; the list is sent then. Without a web view, next and prev step the large view directly.
 */
#include "Vesk/UI/SlideShow/SlideShow/SlideShowForm.h"

#include "core/settings/ThemeValues.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

myQGraphicsView::myQGraphicsView(QWidget* parent) : QGraphicsView(parent) {}

// Zooms with Ctrl and the wheel by a factor of two a step, keeping zoomLevel between 0 and 3. At a
// limit neither the scale nor the level changes and no zoomChange goes out, so the two stay in
// step.
void myQGraphicsView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    event->accept();
    if (event->angleDelta().y() > 0) {
        if (zoomLevel >= 3)
            return;
        ++zoomLevel;
        scale(2, 2);
    } else {
        if (zoomLevel <= 0)
            return;
        --zoomLevel;
        scale(0.5, 0.5);
    }
    emit zoomChange(zoomLevel);
}

namespace Vesk::UI::SlideShow {

namespace {
// Makes a named child widget around `layout`. Spacing and margins are reset to 0 here, so a caller
// that wants others must set them after the call, as pageLayout does.
QWidget* box(QWidget* parent, const char* name, QBoxLayout* layout)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}
} // namespace

SlideShowForm::SlideShowForm(QWidget* parent) : QWidget(parent), bridge(new SlideShowBridge(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SlideShow"));
    setWindowTitle(QStringLiteral("SlideShowForm"));
    resize(672, 503);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setMinimumHeight(200);
    auto* pageLayout = new QVBoxLayout;
    QWidget* page = box(stackedWidget, "page", pageLayout);
    // The 36 pixels match the fixed height of the bar above the large picture, so both views start
    // at the same height when the pages are switched.
    pageLayout->setContentsMargins(0, 36, 0, 0);
    webWidget = box(page, "webWidget", new QHBoxLayout);
    pageLayout->addWidget(webWidget);

    auto* largeLayout = new QVBoxLayout;
    QWidget* page2 = box(stackedWidget, "page_2", largeLayout);
    auto* topLayout = new QHBoxLayout;
    QWidget* top = box(page2, "widget", topLayout);
    top->setFixedHeight(36);
    auto* descLayout = new QHBoxLayout;
    QWidget* desc = box(top, "widget_2", descLayout);
    descLayout->setContentsMargins(5, 0, 15, 0);
    imageDescLabel = new QLabel(QStringLiteral("TextLabel"), desc);
    imageDescLabel->setObjectName(QStringLiteral("imageDescLabel"));
    descLayout->addWidget(imageDescLabel);
    auto* zoomLayout = new QHBoxLayout;
    QWidget* zoomBg = box(top, "zoomBgWidget", zoomLayout);
    zoomLayout->setContentsMargins(10, 0, 5, 0);
    zoomBg->setFixedWidth(160);
    zoomSlider = new Core::ZoomWidget(zoomBg, Core::ZoomWidget::Horizontal);
    zoomSlider->setObjectName(QStringLiteral("ZoomSlider_h"));
    zoomSlider->setMinZoomPercent(50);
    zoomSlider->setMaxZoomPercent(300);
    zoomSlider->setSliderDisable(true);
    zoomLayout->addWidget(zoomSlider);
    topLayout->addWidget(desc);
    topLayout->addWidget(zoomBg);
    largeLayout->addWidget(top);
    auto* viewLayout = new QVBoxLayout;
    QWidget* viewBg = box(page2, "graphicViewBgWidget", viewLayout);
    graphicsView = new myQGraphicsView(viewBg);
    graphicsView->setContextMenuPolicy(Qt::NoContextMenu);
    graphicsView->setFrameShape(QFrame::NoFrame);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setDragMode(QGraphicsView::ScrollHandDrag);
    viewLayout->addWidget(graphicsView);
    largeLayout->addWidget(viewBg);
    // The order of these two calls fixes the page numbers used elsewhere: 0 is the web view, 1 the
    // large view.
    stackedWidget->addWidget(page);
    stackedWidget->addWidget(page2);
    stackedWidget->setCurrentIndex(1);
    verticalLayout->addWidget(stackedWidget);

    auto* barLayout = new QHBoxLayout;
    controlbar = box(this, "controlbar", barLayout);
    controlbar->setFixedHeight(50);
    controlbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    barLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* statusLayout = new QHBoxLayout;
    QWidget* statusBg = box(controlbar, "widget_3", statusLayout);
    statusBg->setFixedWidth(100);
    lblStatus = new QLabel(statusBg);
    lblStatus->setObjectName(QStringLiteral("lbl_status"));
    lblStatus->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    lblStatus->setMaximumWidth(80);
    statusLayout->addWidget(lblStatus);
    barLayout->addWidget(statusBg);
    barLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttonsLayout = new QHBoxLayout;
    QWidget* buttons = box(controlbar, "sliderBgWidget", buttonsLayout);
    buttons->setLayoutDirection(Qt::LeftToRight);
    buttonsLayout->setSpacing(10);
    buttonsLayout->setContentsMargins(84, 0, 84, 0);
    btnPrev = new QPushButton(buttons);
    btnPrev->setObjectName(QStringLiteral("btn_prev"));
    btnPrev->setFixedSize(20, 14);
    btnPlay = new QPushButton(buttons);
    btnPlay->setObjectName(QStringLiteral("btn_play"));
    btnPlay->setFixedSize(42, 42);
    btnPlay->setCheckable(true);
    btnNext = new QPushButton(buttons);
    btnNext->setObjectName(QStringLiteral("btn_next"));
    btnNext->setFixedSize(20, 14);
    // The platform's media icons until the theme's style sheet draws the buttons.
    btnPrev->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    btnPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnNext->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    for (QPushButton* b : {btnPrev, btnPlay, btnNext}) {
        b->setProperty("veskStyleSheetType", b->objectName());
        buttonsLayout->addWidget(b);
    }
    barLayout->addWidget(buttons);
    barLayout->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // An empty box as wide as the status box, so that the buttons between them stay centred.
    QWidget* right = box(controlbar, "widget_4", new QHBoxLayout);
    right->setFixedWidth(100);
    barLayout->addWidget(right);
    barLayout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    verticalLayout->addWidget(controlbar);

    // Wired here rather than with the web view, so that the large view's
    // keys, stepping and zoom work without a web engine too.
    graphicsView->installEventFilter(this);
    graphicsView->viewport()->installEventFilter(this);
    installEventFilter(this);
    connect(btnNext, &QPushButton::clicked, this, &SlideShowForm::next);
    connect(btnPrev, &QPushButton::clicked, this, &SlideShowForm::prev);
    connect(btnPlay, &QPushButton::clicked, this, &SlideShowForm::playClicked);
    // Only the icon follows toggled. playClicked hangs on clicked, which setChecked does not emit,
    // so code can set the button's state without starting or stopping the show.
    connect(btnPlay, &QPushButton::toggled, this, [this](bool on) {
        btnPlay->setIcon(style()->standardIcon(on ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    });
    zoomTimer = new QTimer(this);
    // With interval 0 the tick comes once the event loop is free again, so several slider values
    // in a row lead to one zoom step toward the last of them.
    zoomTimer->setInterval(0);
    connect(
        graphicsView, &myQGraphicsView::zoomChange, this,
        [this](int level) {
            showZoomLevel(level);
            targetZoomLevel = level;
        },
        Qt::DirectConnection);
    connect(
        zoomTimer, &QTimer::timeout, this,
        [this] {
            zoomTimer->stop();
            showZoomLevel(targetZoomLevel);
            stepZoom(targetZoomLevel);
        },
        Qt::DirectConnection);
    connect(
        zoomSlider, &Core::ZoomWidget::valueChange, this,
        [this](float x) {
            if (syncingZoom)
                return;
            // A fraction goes to the next level in the direction of the move: with the target at
            // 1, 1.4 gives 1 + 1 = 2; with the target at 2, 1.7 gives 1.
            const int whole = int(x);
            targetZoomLevel = qBound(0, whole + (x > targetZoomLevel ? 1 : 0), 3);
            zoomTimer->stop();
            zoomTimer->start();
        },
        Qt::DirectConnection);
    // Play needs the page; it shows once there is one.
    btnPlay->setVisible(false);
}

SlideShowForm::~SlideShowForm()
{
    // Child objects are destroyed only after this body, so the bridge is still alive while it is
    // taken off the web view.
    if (webView)
        webView->deregisterObject(QStringLiteral("qt"), bridge);
}

// Makes the web view once, when a factory is there. Without one it returns, and the next show
// event or showSlide tries again.
void SlideShowForm::ensureWebView()
{
    const auto& factory = Core::IWebEngineViewFactory::instance();
    if (!factory || webView)
        return;
    webView = factory->create(this);
    if (!webView)
        return;
    webWidget->layout()->addWidget(webView);
    webView->setUrl(QUrl(QStringLiteral("qrc:/SliderShow/SliderIndex.html")));
    webView->registerObject(QStringLiteral("qt"), bridge);
    btnPlay->setChecked(playing);
    btnPlay->setVisible(true);
    graphicsView->setBackgroundBrush(getQColor(QStringLiteral("Background")));
    controlbar->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(getColor(QStringLiteral("BgItemView1"))));
}

void SlideShowForm::runScript(const QString& script)
{
    // Before the page has loaded its functions are not there yet; the page
    // starts from the list and the picture shown once it is.
    if (webView && pageLoaded)
        webView->runJavaScript(script, {});
}

QString SlideShowForm::slideListText(const QVector<SlideData>& list, bool autoPlay)
{
    QJsonArray slides;
    for (const SlideData& slide : list)
        slides.append(QJsonObject{
            {QStringLiteral("image"), QUrl::fromLocalFile(slide.imagePath).toString(QUrl::FullyEncoded)}});
    const QJsonObject text{
        {QStringLiteral("autoPlay"), autoPlay ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("controls"), QStringLiteral("false")},
        {QStringLiteral("sleepDuratinon"), QStringLiteral("4000")},
        {QStringLiteral("slideChangingDuration"), QStringLiteral("500")},
        {QStringLiteral("slides"), slides}};
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact));
}

// Before the page has loaded the list is only kept, and onViewLoadCompleted calls this again with
// it. An unchanged list is still sent, which the callers that pass slideList itself rely on.
void SlideShowForm::setSlideList(const QVector<SlideData>& list)
{
    if (list != slideList)
        slideList = list;
    if (!pageLoaded)
        return;
    // The text goes in as a script string literal: a JSON array holding it.
    const QString literal = QString::fromUtf8(
        QJsonDocument(QJsonArray{slideListText(slideList, playing)}).toJson(QJsonDocument::Compact));
    stackedWidget->setCurrentIndex(1);
    // A text {"a":1} travels as ["{\"a\":1}"], its quotes escaped by the JSON writer, and [0]
    // takes the string out again.
    runScript(QStringLiteral("setList(%1[0])").arg(literal));
}

void SlideShowForm::playClicked()
{
    if (!webView) {
        btnPlay->setChecked(false);
        return;
    }
    if (!playing) {
        stackedWidget->setCurrentIndex(0);
        playing = true;
        btnPlay->setChecked(true);
        runScript(QStringLiteral("playPause()"));
    } else {
        // Cleared before showSlide, which would otherwise send playPause a second time and undo
        // the stop.
        playing = false;
        btnPlay->setChecked(false);
        runScript(QStringLiteral("playPause()"));
        showSlide(m_currentNumber > 0 ? m_currentNumber - 1 : 0);
    }
}

void SlideShowForm::pause()
{
    if (playing)
        playClicked();
}

void SlideShowForm::next()
{
    // The number counts from 1, so it is also the index of the following slide: at 2 of 5,
    // showSlide(2) shows the third; at 5 of 5 nothing happens.
    if (!webView) {
        // Without the page the large view steps itself.
        if (m_currentNumber < slideList.size())
            showSlide(m_currentNumber);
        return;
    }
    stackedWidget->setCurrentIndex(0);
    runScript(QStringLiteral("next()"));
}

void SlideShowForm::prev()
{
    if (!webView) {
        if (m_currentNumber > 1)
            showSlide(m_currentNumber - 2);
        return;
    }
    stackedWidget->setCurrentIndex(0);
    runScript(QStringLiteral("prev()"));
}

// Puts the picture in the large view and sends the page to the same slide. A running show is
// stopped first, so that displayLarge finds playing false and does not send playPause again. The
// status is set here only without a web view; otherwise it comes through the bridge.
void SlideShowForm::showSlide(int index)
{
    ensureWebView();
    if (playing) {
        playing = false;
        runScript(QStringLiteral("playPause()"));
    }
    displayLarge(index);
    runScript(QStringLiteral("showSlide(%1)").arg(index));
    if (!webView && index >= 0 && index < slideList.size())
        setStatus(index + 1, slideList.size());
    graphicsView->setFocus();
}

void SlideShowForm::setDescription(const QString& text)
{
    imageDescLabel->setText(text);
}

// An empty list or an index outside it changes nothing, not even the page shown. A file that
// cannot be read as an image leaves the view empty, but its number still becomes the current one.
void SlideShowForm::displayLarge(int index)
{
    if (slideList.isEmpty() || index < 0 || index >= slideList.size())
        return;
    btnPlay->setChecked(false);
    if (playing) {
        playing = false;
        runScript(QStringLiteral("playPause()"));
    }
    m_currentNumber = index + 1;
    // The old pixmap item goes with its scene, so pixmapItem has to be assigned anew before
    // fitPicture uses it.
    delete scene;
    scene = new QGraphicsScene(this);
    pixmapItem = scene->addPixmap(QPixmap::fromImage(QImage(slideList.at(index).imagePath)));
    graphicsView->setScene(scene);
    graphicsView->resetTransform();
    fitPicture();
    // The fitted picture counts as level 1, so level 0 is half its size, 2 twice and 3 four times.
    // The signal brings the slider and targetZoomLevel along.
    graphicsView->zoomLevel = 1;
    emit graphicsView->zoomChange(1);
    largeShownAt = QTime::currentTime();
    stackedWidget->setCurrentIndex(1);
}

// Scales the whole picture into the view: one of 800 x 400 in a view of 400 x 400 comes out about
// 400 x 200.
void SlideShowForm::fitPicture()
{
    if (!pixmapItem)
        return;
    graphicsView->fitInView(pixmapItem, Qt::KeepAspectRatio);
    graphicsView->centerOn(pixmapItem);
}

// Takes a number counted from 1 but reports an index: 3 of 12 shows "3 / 12" and emits
// changeItem(2), while a current of 0 emits -1.
void SlideShowForm::setStatus(int current, int count)
{
    m_currentNumber = current;
    lblStatus->setText(QStringLiteral("%L1 / %L2").arg(current).arg(count));
    emit changeItem(current - 1);
}

void SlideShowForm::onViewLoadCompleted()
{
    pageLoaded = true;
    // A picture put into the large view before the page was there: the
    // page starts on it too, so that the status names the picture shown.
    const int shown = m_currentNumber;
    setSlideList(slideList);
    if (shown > 0 && shown <= slideList.size())
        runScript(QStringLiteral("showSlide(%1)").arg(shown - 1));
}

// The flag makes the slider's valueChange handler return at once, so a move made by code is not
// taken for the user's zoom.
void SlideShowForm::showZoomLevel(int level)
{
    syncingZoom = true;
    zoomSlider->setZoomValue(float(level));
    syncingZoom = false;
}

// Moves at most one level toward `level`. No zoomChange goes out, since the timer's handler has
// already set the slider.
void SlideShowForm::stepZoom(int level)
{
    if (graphicsView->zoomLevel < level) {
        ++graphicsView->zoomLevel;
        graphicsView->scale(2, 2);
    } else if (graphicsView->zoomLevel > level) {
        --graphicsView->zoomLevel;
        graphicsView->scale(0.5, 0.5);
    }
}

int SlideShowForm::zoomLevel() const
{
    return graphicsView->zoomLevel;
}

int SlideShowForm::currentStackPage() const
{
    return stackedWidget->currentIndex();
}

bool SlideShowForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == graphicsView) {
        if (event->type() == QEvent::Resize && pixmapItem) {
            // The filter sees the resize before the view does, so the fit waits until the view has
            // handled it.
            QTimer::singleShot(1, this, [this] { fitPicture(); });
        }
    }
    // A double click arrives at the viewport (and, unhandled, again at the view).
    if (watched == graphicsView->viewport()) {
        // A double click within 500 ms of the picture's appearing is ignored; a later one sends
        // the list to the page again.
        if (event->type() == QEvent::MouseButtonDblClick && !slideList.isEmpty() && largeShownAt.isValid() &&
            largeShownAt.msecsTo(QTime::currentTime()) > 500) {
            setSlideList(slideList);
        }
    }
    if ((watched == graphicsView || watched == this) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right)
            next();
        else if (key == Qt::Key_Left)
            prev();
    }
    return QWidget::eventFilter(watched, event);
}

void SlideShowForm::showEvent(QShowEvent* event)
{
    ensureWebView();
    QWidget::showEvent(event);
}

void SlideShowForm::hideEvent(QHideEvent* event)
{
    // Stops the show so that it does not run on unseen; playClicked also goes back to the large
    // view.
    if (playing)
        playClicked();
    QWidget::hideEvent(event);
}

SlideShowBridge::SlideShowBridge(SlideShowForm* form) : QObject(form), m_form(form) {}

void SlideShowBridge::onViewLoadCompleted()
{
    m_form->onViewLoadCompleted();
}

void SlideShowBridge::setStatus(int current, int count)
{
    // Numbers that do not fit together are dropped: 6 of 5 is ignored, while 0 of 0 passes for an
    // empty list.
    if (count >= 0 && current >= 0 && current <= count)
        m_form->setStatus(current, count);
}

void SlideShowBridge::displayLarge(int index)
{
    m_form->displayLarge(index);
}

} // namespace Vesk::UI::SlideShow
