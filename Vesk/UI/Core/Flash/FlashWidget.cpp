#include "Vesk/UI/Core/Flash/FlashWidget.h"

#include "core/i18n/Translation.h"
#include "core/media/FlashMovie.h"
#include "core/media/MovieCopies.h"
#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"
#include "core/text/TextDirection.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMovie>
#include <QPair>
#include <QtConcurrent>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace Vesk::UI::Core {

namespace {
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<FlashWidget>(); });

constexpr int kOpenSize = 65535;

// The player's scripts come first: the page script (%4 names the player's
// folder) sets the player up and reports to the object "flash". In standards
// mode the body measures its content, not the window.
const char* const kPageTemplate =
    "<!DOCTYPE html><html><head><script src='qrc:///qtwebchannel/qwebchannel.js'></script><script "
    "src='%4FlashPage.js'>"
    "</script><script src='%4ruffle.js'></script></head><body style='background-color: %1;text-align: "
    "center;'><object ><param value='%2'><embed src='%2' %3></embed></param></object></body></html>";
const char* const kSizeProbe =
    "getwidth=function(){return document.body.scrollWidth+','+document.body.scrollHeight;};getwidth()";

// Text for an attribute quoted with either quote sign.
QString attributeText(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

const char* const kLoadingPicture = ":/Resources/images/loading.gif";

QString movieAddress(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// A movie's page whose widget has gone, its movie ended, until the next
// movie's widget in the same window takes it. It stays shown, outside the
// window's area: a page hidden and shown again comes back blank for a while.
QPointer<IWebEngineView> g_keptPage;
} // namespace

// What the movie page may call: how the player fared, and nothing else.
// It lives with the page, which may outlive its widget: each call carries
// the number of the movie it is about, and only the movie shown now is
// heard.
class FlashPageBridge : public QObject
{
    Q_OBJECT
public:
    explicit FlashPageBridge(IWebEngineView* page) : QObject(page) {}

    // The page's calls go to `widget` (none: nowhere) from now on; answers
    // the number of the movie they are about.
    int follow(FlashWidget* widget)
    {
        if (widget && m_followed)
            ++m_movie;
        m_followed = m_followed || widget;
        m_widget = widget;
        return m_movie;
    }

public slots:
    void moviePlayed(int movie, int, int)
    {
        if (FlashWidget* widget = heard(movie))
            widget->onMoviePlayed();
    }
    void firstFrameDrawn(int movie)
    {
        if (FlashWidget* widget = heard(movie))
            widget->onFirstFrameDrawn();
    }
    void movieFailed(int movie)
    {
        if (FlashWidget* widget = heard(movie))
            widget->showNotice(FlashWidget::Notice::CannotPlay);
    }

private:
    FlashWidget* heard(int movie) const { return movie == m_movie ? m_widget.data() : nullptr; }

    QPointer<FlashWidget> m_widget;
    int m_movie = 1;
    bool m_followed = false;
};

FlashWidget::FlashWidget(QWidget* parent)
    : QWidget(parent), m_stop(std::make_shared<std::atomic<bool>>(false))
{
    init();
}

FlashWidget::FlashWidget(const QString& path, QWidget* parent)
    : QWidget(parent), m_path(path), m_stop(std::make_shared<std::atomic<bool>>(false))
{
    init();
}

FlashWidget::~FlashWidget()
{
    // A check still running is of no use now.
    m_stop->store(true);
    // The page, its player started and compiled, waits in the window for
    // the next movie; one whose player gave up is not trusted with another.
    // A window that is closing (hidden by now) takes its pages with it.
    QWidget* host = window();
    if (!m_view || !m_bridge || !m_pageLoaded || m_notice != Notice::None || g_keptPage || host == this ||
        !host->isVisible())
        return;
    m_bridge->follow(nullptr);
    m_view->runJavaScript(QStringLiteral("vsStop()"), {});
    layout()->removeWidget(m_view);
    const QSize size = m_view->size();
    m_view->setParent(host);
    m_view->setGeometry(QRect(QPoint(-size.width() - 100, -size.height() - 100), size));
    m_view->show();
    g_keptPage = m_view;
}

void FlashWidget::releaseKeptPage()
{
    delete g_keptPage.data();
}

void FlashWidget::init()
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Collapsed until the content is measured.
    setMaximumSize(0, 0);
}

void FlashWidget::setFlashFilePath(const QString& path, bool stretch)
{
    m_path = path;
    m_stretch = stretch;
    m_mode = 0;
}

void FlashWidget::setHtml5FilePath(const QString& path)
{
    m_path = path;
    m_mode = 1;
    setMaximumSize(kOpenSize, kOpenSize);
}

IWebEngineView* FlashWidget::webView() const
{
    return m_view;
}

QString FlashWidget::message() const
{
    return m_notice != Notice::None && m_message ? m_message->text() : QString();
}

bool FlashWidget::isLoading() const
{
    return m_loading && !m_loading->isHidden();
}

void FlashWidget::showEvent(QShowEvent* event)
{
    if (m_pendingCreation) {
        m_pendingCreation = false;
        createWebEngine();
    }
    QWidget::showEvent(event);
}

QString FlashWidget::playerFolder()
{
    return Vesk::Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk/FlashPlayer/");
}

void FlashWidget::createWebEngine()
{
    if (m_mode == 1) {
        m_view = IWebEngineViewFactory::createEx(this, QUrl());
        if (!m_view)
            return;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_view->setUrl(QUrl::fromLocalFile(m_path));
        return;
    }
    if (m_path.isEmpty())
        return;
    // A movie that is not there, or that is damaged, is said, not shown as
    // an empty page. The file may be large, or slow to read: it is judged
    // off the GUI thread, with the loading picture in place meanwhile. The
    // page plays a copy of the bytes that were judged, which nobody but
    // this user can change: the file itself may be changed in the meantime.
    // The copy stays open while it is used: that holds it, and a later
    // start leaves it alone.
    showLoading();
    m_copy = Vesk::Media::newMovieCopy();
    const int copyHandle = m_copy ? ::fcntl(m_copy->handle(), F_DUPFD_CLOEXEC, 0) : -1;
    if (copyHandle < 0) {
        showNotice(Notice::CannotPlay);
        return;
    }
    auto* watcher = new QFutureWatcher<QPair<int, int>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QPair<int, int> result = watcher->result();
        watcher->deleteLater();
        onChecked(result.first, result.second);
    });
    // Quitting does not wait for a long check: the application waits for
    // the pool's work before it ends.
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    connect(qApp, &QCoreApplication::aboutToQuit, this, [stop] { stop->store(true); });
    const QString path = m_path;
    watcher->setFuture(QtConcurrent::run([path, copyHandle, stop] {
        QFile copy;
        if (!copy.open(copyHandle, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
            ::close(copyHandle);
            return qMakePair(int(Vesk::Media::FlashMovieCheck::NotCopied), 0);
        }
        int frames = 0;
        const Vesk::Media::FlashMovieCheck check =
            Vesk::Media::copyFlashMovie(path, copy, &frames, stop.get());
        return qMakePair(int(check), frames);
    }));
}

void FlashWidget::onChecked(int check, int frames)
{
    switch (Vesk::Media::FlashMovieCheck(check)) {
    case Vesk::Media::FlashMovieCheck::Missing:
        showNotice(Notice::Missing);
        return;
    case Vesk::Media::FlashMovieCheck::Damaged:
        showNotice(Notice::Damaged);
        return;
    case Vesk::Media::FlashMovieCheck::TooManyFrames:
        m_frames = frames;
        showNotice(Notice::TooManyFrames);
        return;
    case Vesk::Media::FlashMovieCheck::NotCopied:
    case Vesk::Media::FlashMovieCheck::Stopped:
        showNotice(Notice::CannotPlay);
        return;
    case Vesk::Media::FlashMovieCheck::Whole:
        break;
    }
    if (!QFileInfo::exists(playerFolder() + QStringLiteral("ruffle.js"))) {
        showNotice(Notice::CannotPlay);
        return;
    }
    playMovie();
}

void FlashWidget::playMovie()
{
    if (g_keptPage && g_keptPage->window() != window())
        releaseKeptPage();
    if (g_keptPage) {
        // The kept page plays this movie: its player is ready.
        m_view = g_keptPage;
        g_keptPage = nullptr;
        m_view->setParent(this);
        layout()->addWidget(m_view);
        m_view->show();
        m_bridge = m_view->findChild<FlashPageBridge*>(QString(), Qt::FindDirectChildrenOnly);
    } else {
        m_view = IWebEngineViewFactory::createEx(this, QUrl());
    }
    if (!m_view) {
        hideLoading();
        return;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_view, &IWebEngineView::loadFinished, this, &FlashWidget::onLoadFinished);
    if (m_loading)
        m_loading->raise();
    if (m_bridge) {
        m_pageLoaded = true;
        const QJsonArray call{movieAddress(m_copy->fileName()), m_stretch, m_bridge->follow(this)};
        m_view->runJavaScript(QStringLiteral("vsPlay.apply(null, %1)")
                                  .arg(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact))),
                              {});
        return;
    }
    m_view->setPluginsEnabled(true);
    // A movie starts with its sound, as it would in a player of its own.
    m_view->setPlaybackRequiresGesture(false);
    m_bridge = new FlashPageBridge(m_view);
    m_bridge->follow(this);
    m_view->registerObject(QStringLiteral("flash"), m_bridge);
    // The movie is named by its copy's file address, escaped, and the page
    // is based in the movie's folder: a name with a quote or a bracket stays
    // a name, and the page may load the file.
    const QFileInfo file(m_path);
    const QString html =
        QString::fromLatin1(kPageTemplate)
            .arg(Vesk::getColor(QStringLiteral("Background")),
                 attributeText(movieAddress(m_copy->fileName())),
                 m_stretch ? QStringLiteral("style='width:100%;height:100%'") : QString(),
                 attributeText(QUrl::fromLocalFile(playerFolder()).toString(QUrl::FullyEncoded)));
    m_view->setHtml(html, QUrl::fromLocalFile(file.absolutePath() + QLatin1Char('/')));
}

void FlashWidget::onLoadFinished(bool ok)
{
    if (ok)
        m_pageLoaded = true;
    if (m_mode == 0)
        probeSize();
}

void FlashWidget::onMoviePlayed()
{
    if (m_notice != Notice::None)
        return;
    m_playing = true;
    // The player holds the movie whole by now: its copy may go.
    m_copy.reset();
    // The player has given the movie its size: measured again.
    probeSize();
}

void FlashWidget::onFirstFrameDrawn()
{
    if (m_notice == Notice::None)
        hideLoading();
}

void FlashWidget::probeSize()
{
    if (!m_view)
        return;
    const QPointer<FlashWidget> self(this);
    m_view->runJavaScript(QString::fromLatin1(kSizeProbe), [self](const QVariant& result) {
        if (self)
            self->applyProbe(result);
    });
}

void FlashWidget::applyProbe(const QVariant& result)
{
    if (m_notice != Notice::None)
        return;
    const QStringList parts = result.toString().split(QLatin1Char(','));
    if (parts.size() != 2)
        return;
    m_probed = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    updateSize();
}

void FlashWidget::showLoading()
{
    if (!m_loading) {
        // Over the page, which must stay shown to draw the movie.
        m_loading = new QLabel(this);
        m_loading->setObjectName(QStringLiteral("lbl_loading"));
        m_loading->setAlignment(Qt::AlignCenter);
        m_loading->setStyleSheet(QStringLiteral("#lbl_loading{background-color: %1;}")
                                     .arg(Vesk::getColor(QStringLiteral("Background")), 0, QLatin1Char(' ')));
        auto* movie = new QMovie(QLatin1String(kLoadingPicture), QByteArray(), m_loading);
        m_loading->setMovie(movie);
    }
    if (QMovie* movie = m_loading->movie())
        movie->start();
    m_loading->setGeometry(rect());
    m_loading->show();
    m_loading->raise();
    updateSize();
}

void FlashWidget::hideLoading()
{
    if (!m_loading)
        return;
    if (QMovie* movie = m_loading->movie())
        movie->stop();
    m_loading->hide();
    updateSize();
}

void FlashWidget::updateSize()
{
    if (m_mode != 0)
        return;
    if (m_notice != Notice::None) {
        setMinimumSize(0, 0);
        setMaximumSize(kOpenSize, kOpenSize);
        return;
    }
    // Collapsed until the content is measured; while loading, room for
    // the loading picture.
    QSize minimum(0, 0);
    QSize maximum(0, 0);
    if (m_probed.isValid()) {
        minimum = m_probed;
        maximum = m_stretch ? QSize(kOpenSize, kOpenSize) : m_probed;
    }
    if (isLoading()) {
        minimum = minimum.expandedTo(m_loading->sizeHint());
        maximum = m_stretch ? QSize(kOpenSize, kOpenSize) : maximum.expandedTo(minimum);
    }
    setMinimumSize(minimum);
    setMaximumSize(maximum);
}

void FlashWidget::resizeEvent(QResizeEvent* event)
{
    if (m_loading)
        m_loading->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void FlashWidget::showNotice(Notice notice)
{
    if (m_notice != Notice::None)
        return;
    m_notice = notice;
    m_playing = false;
    m_copy.reset();
    hideLoading();
    if (m_view)
        m_view->hide();
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout()->addWidget(m_message);
    retranslate();
    updateSize();
}

void FlashWidget::retranslate()
{
    if (!m_message)
        return;
    const QString name = Utility::isolateLeftToRight(QFileInfo(m_path).fileName());
    switch (m_notice) {
    case Notice::Missing:
        m_message->setText(vesk::tr("The file %1 does not exist.").arg(name));
        break;
    case Notice::Damaged:
        m_message->setText(vesk::tr("The Flash movie %1 is damaged and cannot be played.").arg(name));
        break;
    case Notice::TooManyFrames:
        m_message->setText(vesk::tr("The Flash movie %1 has %2 frames, which the player cannot show.")
                               .arg(name, QLocale().toString(m_frames)));
        break;
    default:
        m_message->setText(vesk::tr("%1 is a Flash movie, which cannot be played here.").arg(name));
        break;
    }
}

void FlashWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

FlashWidget* showFlash(const QString& path, QWidget* parent)
{
    auto* widget = new FlashWidget(parent);
    widget->setFlashFilePath(path, false);
    return widget;
}

QDataStream& operator<<(QDataStream& stream, const FlashWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, FlashWidget&)
{
    return stream;
}

} // namespace Vesk::UI::Core

#include "FlashWidget.moc"
