#include "pdfviewer/widget/Settings.h"

#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

Settings* Settings::s_instance = nullptr;

namespace {

QColor readColor(const QSettings* settings, const QString& key, const QColor& defaultValue)
{
    const QVariant value = settings->value(key, QVariant::fromValue(defaultValue));
    if (value.type() == QVariant::Color)
        return value.value<QColor>();
    // A text that names no colour gives an invalid colour, not the default.
    if (value.canConvert<QString>()) {
        const QColor color(value.toString());
        if (color.isValid())
            return color;
    }
    return QColor();
}

Qt::KeyboardModifiers readModifiers(const QSettings* settings, const QString& key,
                                    Qt::KeyboardModifiers fallback)
{
    return Qt::KeyboardModifiers(settings->value(key, static_cast<int>(fallback)).toInt());
}

} // namespace

Settings* Settings::instance()
{
    if (!s_instance)
        s_instance = new Settings(QCoreApplication::instance());
    return s_instance;
}

Settings::Settings(QObject* parent)
    : QObject(parent),
      m_settings(new QSettings(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoview")),
                               QSettings::IniFormat, this)),
      m_pageItem(m_settings), m_presentationView(m_settings), m_documentView(m_settings)
{}

Settings::~Settings()
{
    s_instance = nullptr;
}

void Settings::sync()
{
    m_settings->sync();
    m_pageItem.sync();
    m_documentView.sync();
}

// Page items

Settings::PageItemSettings::PageItemSettings(QSettings* settings)
    : m_settings(settings), m_backgroundColor(Vesk::getQColor(QStringLiteral("Background")))
{}

void Settings::PageItemSettings::sync()
{
    m_cacheSize = m_settings->value("pageItem/cacheSize", 32 * 1024 * 1024).toInt();
    m_progressIcon = QIcon();
    m_errorIcon =
        QIcon::fromTheme(QStringLiteral("image-missing"), QIcon(QStringLiteral(":/icons/image-missing.svg")));
    m_keepObsoletePixmaps = m_settings->value("pageItem/keepObsoletePixmaps", false).toBool();
    m_useDevicePixelRatio = m_settings->value("pageItem/useDevicePixelRatio", false).toBool();
    m_decoratePages = m_settings->value("pageItem/decoratePages", true).toBool();
    m_decorateLinks = m_settings->value("pageItem/decorateLinks", true).toBool();
    m_decorateFormFields = m_settings->value("pageItem/decorateFormFields", true).toBool();
    m_backgroundColor =
        readColor(m_settings, "pageItem/backgroundColor", Vesk::getQColor(QStringLiteral("Background")));
    m_paperColor = readColor(m_settings, "pageItem/paperColor", Qt::white);
    m_highlightColor = readColor(m_settings, "pageItem/highlightColor", Qt::yellow);
}

void Settings::PageItemSettings::setCacheSize(int cacheSize)
{
    if (cacheSize >= 0) {
        m_cacheSize = cacheSize;
        m_settings->setValue("pageItem/cacheSize", cacheSize);
    }
}

void Settings::PageItemSettings::setKeepObsoletePixmaps(bool keep)
{
    m_keepObsoletePixmaps = keep;
    m_settings->setValue("pageItem/keepObsoletePixmaps", keep);
}

void Settings::PageItemSettings::setUseDevicePixelRatio(bool use)
{
    m_useDevicePixelRatio = use;
    m_settings->setValue("pageItem/useDevicePixelRatio", use);
}

void Settings::PageItemSettings::setDecoratePages(bool decorate)
{
    m_decoratePages = decorate;
    m_settings->setValue("pageItem/decoratePages", decorate);
}

void Settings::PageItemSettings::setDecorateLinks(bool decorate)
{
    m_decorateLinks = decorate;
    m_settings->setValue("pageItem/decorateLinks", decorate);
}

void Settings::PageItemSettings::setDecorateFormFields(bool decorate)
{
    m_decorateFormFields = decorate;
    m_settings->setValue("pageItem/decorateFormFields", decorate);
}

void Settings::PageItemSettings::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    m_settings->setValue("pageItem/backgroundColor", color);
}

void Settings::PageItemSettings::setPaperColor(const QColor& color)
{
    m_paperColor = color;
    m_settings->setValue("pageItem/paperColor", color);
}

void Settings::PageItemSettings::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
    m_settings->setValue("pageItem/highlightColor", color);
}

QColor Settings::PageItemSettings::annotationColor() const
{
    return readColor(m_settings, "pageItem/annotationColor", Qt::yellow);
}

void Settings::PageItemSettings::setAnnotationColor(const QColor& color)
{
    m_settings->setValue("pageItem/annotationColor", color);
}

Qt::KeyboardModifiers Settings::PageItemSettings::copyToClipboardModifiers() const
{
    return readModifiers(m_settings, "pageItem/copyToClipboardModifiers", Qt::ShiftModifier);
}

void Settings::PageItemSettings::setCopyToClipboardModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("pageItem/copyToClipboardModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::PageItemSettings::addAnnotationModifiers() const
{
    return readModifiers(m_settings, "pageItem/addAnnotationModifiers", Qt::ControlModifier);
}

void Settings::PageItemSettings::setAddAnnotationModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("pageItem/addAnnotationModifiers", static_cast<int>(modifiers));
}

bool Settings::PageItemSettings::annotationOverlay() const
{
    return m_settings->value("pageItem/annotationOverlay", false).toBool();
}

void Settings::PageItemSettings::setAnnotationOverlay(bool overlay)
{
    m_settings->setValue("pageItem/annotationOverlay", overlay);
}

bool Settings::PageItemSettings::formFieldOverlay() const
{
    return m_settings->value("pageItem/formFieldOverlay", true).toBool();
}

void Settings::PageItemSettings::setFormFieldOverlay(bool overlay)
{
    m_settings->setValue("pageItem/formFieldOverlay", overlay);
}

// Presentation view

bool Settings::PresentationViewSettings::sync() const
{
    return m_settings->value("presentationView/sync", false).toBool();
}

void Settings::PresentationViewSettings::setSync(bool sync)
{
    m_settings->setValue("presentationView/sync", sync);
}

int Settings::PresentationViewSettings::screen() const
{
    const int screen = m_settings->value("presentationView/screen", -1).toInt();
    return screen < -1 || screen >= QGuiApplication::screens().count() ? -1 : screen;
}

void Settings::PresentationViewSettings::setScreen(int screen)
{
    m_settings->setValue("presentationView/screen", screen);
}

QColor Settings::PresentationViewSettings::backgroundColor() const
{
    return readColor(m_settings, "presentationView/backgroundColor", QColor());
}

void Settings::PresentationViewSettings::setBackgroundColor(const QColor& color)
{
    m_settings->setValue("presentationView/backgroundColor", color);
}

// Document view

void Settings::DocumentViewSettings::sync()
{
    m_prefetch = m_settings->value("documentView/prefetch", false).toBool();
    m_prefetchDistance = m_settings->value("documentView/prefetchDistance", 1).toInt();
    m_pagesPerRow = m_settings->value("documentView/pagesPerRow", 3).toInt();
    m_highlightCurrentThumbnail = m_settings->value("documentView/highlightCurrentThumbnail", false).toBool();
    m_limitThumbnailsToResults = m_settings->value("documentView/limitThumbnailsToResults", false).toBool();
    m_pageSpacing = m_settings->value("documentView/pageSpacing", 5.0).toReal();
    m_thumbnailSpacing = m_settings->value("documentView/thumbnailSpacing", 3.0).toReal();
    m_thumbnailSize = m_settings->value("documentView/thumbnailSize", 150.0).toReal();
}

void Settings::DocumentViewSettings::setPrefetch(bool prefetch)
{
    m_prefetch = prefetch;
    m_settings->setValue("documentView/prefetch", prefetch);
}

void Settings::DocumentViewSettings::setPrefetchDistance(int distance)
{
    if (distance > 0) {
        m_prefetchDistance = distance;
        m_settings->setValue("documentView/prefetchDistance", distance);
    }
}

void Settings::DocumentViewSettings::setPagesPerRow(int pagesPerRow)
{
    if (pagesPerRow > 0) {
        m_pagesPerRow = pagesPerRow;
        m_settings->setValue("documentView/pagesPerRow", pagesPerRow);
    }
}

void Settings::DocumentViewSettings::setHighlightCurrentThumbnail(bool highlight)
{
    m_highlightCurrentThumbnail = highlight;
    m_settings->setValue("documentView/highlightCurrentThumbnail", highlight);
}

void Settings::DocumentViewSettings::setLimitThumbnailsToResults(bool limit)
{
    m_limitThumbnailsToResults = limit;
    m_settings->setValue("documentView/limitThumbnailsToResults", limit);
}

void Settings::DocumentViewSettings::setPageSpacing(qreal spacing)
{
    if (spacing >= 0.0) {
        m_pageSpacing = spacing;
        m_settings->setValue("documentView/pageSpacing", spacing);
    }
}

void Settings::DocumentViewSettings::setThumbnailSpacing(qreal spacing)
{
    if (spacing >= 0.0) {
        m_thumbnailSpacing = spacing;
        m_settings->setValue("documentView/thumbnailSpacing", spacing);
    }
}

void Settings::DocumentViewSettings::setThumbnailSize(qreal size)
{
    if (size > 0.0) {
        m_thumbnailSize = size;
        m_settings->setValue("documentView/thumbnailSize", size);
    }
}

bool Settings::DocumentViewSettings::openUrl() const
{
    return m_settings->value("documentView/openUrl", true).toBool();
}

void Settings::DocumentViewSettings::setOpenUrl(bool open)
{
    m_settings->setValue("documentView/openUrl", open);
}

bool Settings::DocumentViewSettings::autoRefresh() const
{
    return m_settings->value("documentView/autoRefresh", false).toBool();
}

void Settings::DocumentViewSettings::setAutoRefresh(bool autoRefresh)
{
    m_settings->setValue("documentView/autoRefresh", autoRefresh);
}

int Settings::DocumentViewSettings::autoRefreshTimeout() const
{
    return m_settings->value("documentView/autoRefreshTimeout", 750).toInt();
}

int Settings::DocumentViewSettings::prefetchTimeout() const
{
    return m_settings->value("documentView/prefetchTimeout", 250).toInt();
}

int Settings::DocumentViewSettings::highlightDuration() const
{
    return m_settings->value("documentView/highlightDuration", 5000).toInt();
}

void Settings::DocumentViewSettings::setHighlightDuration(int milliseconds)
{
    if (milliseconds >= 0)
        m_settings->setValue("documentView/highlightDuration", milliseconds);
}

QString Settings::DocumentViewSettings::sourceEditor() const
{
    return m_settings->value("documentView/sourceEditor", QString()).toString();
}

void Settings::DocumentViewSettings::setSourceEditor(const QString& command)
{
    m_settings->setValue("documentView/sourceEditor", command);
}

Qt::KeyboardModifiers Settings::DocumentViewSettings::zoomModifiers() const
{
    return readModifiers(m_settings, "documentView/zoomModifiers", Qt::ControlModifier);
}

void Settings::DocumentViewSettings::setZoomModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/zoomModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::DocumentViewSettings::rotateModifiers() const
{
    return readModifiers(m_settings, "documentView/rotateModifiers", Qt::ShiftModifier);
}

void Settings::DocumentViewSettings::setRotateModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/rotateModifiers", static_cast<int>(modifiers));
}

Qt::KeyboardModifiers Settings::DocumentViewSettings::scrollModifiers() const
{
    return readModifiers(m_settings, "documentView/scrollModifiers", Qt::AltModifier);
}

void Settings::DocumentViewSettings::setScrollModifiers(Qt::KeyboardModifiers modifiers)
{
    m_settings->setValue("documentView/scrollModifiers", static_cast<int>(modifiers));
}
