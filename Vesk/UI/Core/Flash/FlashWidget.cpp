#include "Vesk/UI/Core/Flash/FlashWidget.h"

#include "core/i18n/Translation.h"
#include "core/media/FlashMovie.h"
#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include <QDataStream>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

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
} // namespace

// What the movie page may call: how the player fared, and nothing else.
class FlashPageBridge : public QObject
{
    Q_OBJECT
public:
    explicit FlashPageBridge(FlashWidget* widget) : QObject(widget), m_widget(widget) {}

public slots:
    void moviePlayed(int, int) { m_widget->onMoviePlayed(); }
    void movieFailed() { m_widget->showNotice(FlashWidget::Notice::CannotPlay); }

private:
    FlashWidget* m_widget;
};

FlashWidget::FlashWidget(QWidget* parent) : QWidget(parent)
{
    init();
}

FlashWidget::FlashWidget(const QString& path, QWidget* parent) : QWidget(parent), m_path(path)
{
    init();
}

FlashWidget::~FlashWidget() = default;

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
    // A movie that is not there, or that is damaged, is said, not shown as
    // an empty page.
    if (m_mode == 0 && !m_path.isEmpty()) {
        switch (Vesk::Media::checkFlashMovie(m_path)) {
        case Vesk::Media::FlashMovieCheck::Missing:
            showNotice(Notice::Missing);
            return;
        case Vesk::Media::FlashMovieCheck::Damaged:
            showNotice(Notice::Damaged);
            return;
        case Vesk::Media::FlashMovieCheck::Whole:
            break;
        }
        if (!QFileInfo::exists(playerFolder() + QStringLiteral("ruffle.js"))) {
            showNotice(Notice::CannotPlay);
            return;
        }
    }
    if (!m_view) {
        m_view = IWebEngineViewFactory::createEx(this, QUrl());
        if (!m_view)
            return;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        connect(m_view, &IWebEngineView::loadFinished, this, &FlashWidget::onLoadFinished);
    }
    if (m_mode == 1) {
        m_view->setUrl(QUrl::fromLocalFile(m_path));
        return;
    }
    if (!QFileInfo::exists(m_path))
        return;
    m_view->setPluginsEnabled(true);
    // A movie starts with its sound, as it would in a player of its own.
    m_view->setPlaybackRequiresGesture(false);
    m_view->registerObject(QStringLiteral("flash"), new FlashPageBridge(this));
    // The movie is named by its file address, escaped, and the page is
    // based in the movie's folder: a name with a quote or a bracket stays a
    // name, and the page may load the file.
    const QFileInfo file(m_path);
    const QString html =
        QString::fromLatin1(kPageTemplate)
            .arg(Vesk::getColor(QStringLiteral("Background")),
                 attributeText(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)),
                 m_stretch ? QStringLiteral("style='width:100%;height:100%'") : QString(),
                 attributeText(QUrl::fromLocalFile(playerFolder()).toString(QUrl::FullyEncoded)));
    m_view->setHtml(html, QUrl::fromLocalFile(file.absolutePath() + QLatin1Char('/')));
}

void FlashWidget::onLoadFinished()
{
    if (m_mode == 0)
        probeSize();
}

void FlashWidget::onMoviePlayed()
{
    if (m_notice != Notice::None)
        return;
    m_playing = true;
    // The player has given the movie its size: measured again.
    probeSize();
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
    const int width = parts.at(0).toInt();
    const int height = parts.at(1).toInt();
    setMinimumSize(width, height);
    if (m_stretch)
        setMaximumSize(kOpenSize, kOpenSize);
    else
        setMaximumSize(width, height);
}

void FlashWidget::showNotice(Notice notice)
{
    if (m_notice != Notice::None)
        return;
    m_notice = notice;
    m_playing = false;
    if (m_view)
        m_view->hide();
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    layout()->addWidget(m_message);
    retranslate();
    setMinimumSize(0, 0);
    setMaximumSize(kOpenSize, kOpenSize);
}

void FlashWidget::retranslate()
{
    if (!m_message)
        return;
    const QString name = QFileInfo(m_path).fileName();
    switch (m_notice) {
    case Notice::Missing:
        m_message->setText(vesk::tr("The file %1 does not exist.").arg(name));
        break;
    case Notice::Damaged:
        m_message->setText(vesk::tr("The Flash movie %1 is damaged and cannot be played.").arg(name));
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
