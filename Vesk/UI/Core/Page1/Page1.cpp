/*
 * Paints a start page from pictures in registered resource files and turns a mouse release on it
 * into gotoLibrary. setResourceFilePath registers the main file and setResourceLang a companion
 * for the language; a change of either drops the decoded pictures it affects, and paintEvent loads
 * them again on demand. The title rectangle is kept in global coordinates and scaled from the
 * normal picture's size; it decides both the hover state and what counts as caption. That size is
 * known only after a load, so the rectangle is empty before then.
 */
#include "Vesk/UI/Core/Page1/Page1.h"

#include "Vesk/UI/Core/Utility/Utility.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"

#include "ui_Page1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>

#include <cmath>

namespace Vesk::UI::Core {

namespace {
// These paths stay the same whichever resource file is registered, so a switch of file shows only
// once the decoded images are dropped.
const QString kHoverPicture = QStringLiteral(":/Resources/page1/Page1__X.png");
const QString kPressedPicture = QStringLiteral(":/Resources/page1/Page1__P.png");
const QString kNormalPicture = QStringLiteral(":/Resources/page1/Page1___.png");
const QString kBackgroundPicture = QStringLiteral(":/Resources/page1/background.png");
} // namespace

Page1::Page1(QWidget* parent) : QWidget(parent), m_form(new Ui::Page1)
{
    m_form->setupUi(this);
    m_form->veskBtn->raise();
    setResourceLang(QLocale().language());
}

Page1::~Page1()
{
    // Frees only the form structure; the widgets it points to are children of the page, and Qt
    // deletes them.
    delete m_form;
}

void Page1::setResourceFilePath(QString path)
{
    // A relative path is taken from the application directory and an absolute one passes
    // unchanged. An empty path stays empty, which unregisters the current files and registers
    // none.
    if (!path.isEmpty())
        path = QDir(Settings::instance()->getApplicationDirPath()).filePath(path);
    if (path == m_resourceFilePath)
        return;
    if (!m_resourceFilePath.isEmpty()) {
        QResource::unregisterResource(m_resourceFilePath, QString());
        if (!m_languageResourceFilePath.isEmpty())
            QResource::unregisterResource(m_languageResourceFilePath, QString());
        m_resourceFilePath.clear();
        // With no language file recorded, setResourceLang cannot return early below, even if the
        // language is the same as before.
        m_languageResourceFilePath.clear();
    }
    if (!path.isEmpty()) {
        if (QResource::registerResource(path, QString())) {
            m_resourceFilePath = path;
            setResourceLang(QLocale().language());
        } else {
            // m_resourceFilePath stays empty here, so a later call with the same path tries to
            // register it again.
            AppConfig::instance()->setConfig(Feature::NoStartPage, true);
        }
    }
    unloadImages();
}

bool Page1::registerLanguageFile(const QString& path, QLocale::Language language)
{
    // The new file is registered before the old one is let go, so a failure leaves the current
    // language file and language in place.
    if (!QResource::registerResource(path, QString()))
        return false;
    if (!m_languageResourceFilePath.isEmpty() && m_languageResourceFilePath != path)
        QResource::unregisterResource(m_languageResourceFilePath, QString());
    m_languageResourceFilePath = path;
    m_resourceLanguage = language;
    unloadForegroundImages();
    return true;
}

void Page1::setResourceLang(QLocale::Language language)
{
    if (m_resourceFilePath.isEmpty())
        return;
    if (language == m_resourceLanguage && !m_languageResourceFilePath.isEmpty())
        return;
    const QFileInfo file(m_resourceFilePath);
    // For "/app/start.rcc" the tag "de" gives "/app/start_de.rcc", and an empty tag gives
    // "/app/start_.rcc".
    const auto companion = [&file](const QString& tag) {
        return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('_') + tag +
               QLatin1Char('.') + file.suffix();
    };
    const bool anyLanguage = language == QLocale::AnyLanguage || language == QLocale::C;
    const QString tag = anyLanguage ? QString() : QLocale(language, QLocale::AnyCountry).bcp47Name();
    if (registerLanguageFile(companion(tag), language))
        return;
    // Falls back to the file with the empty tag. It is recorded under the requested language, so
    // the next call for that language returns early instead of searching again.
    if (!anyLanguage)
        registerLanguageFile(companion(QString()), language);
}

void Page1::setDynamicObjectsText()
{
    setResourceLang(QLocale().language());
}

bool Page1::hasPictures()
{
    for (const QString& picture : {kHoverPicture, kPressedPicture, kNormalPicture, kBackgroundPicture})
        if (!QFile::exists(picture))
            return false;
    return true;
}

bool Page1::getForegroundImage()
{
    // Each result goes into its own variable, so one failed load does not keep the other pictures
    // from being tried.
    const bool hover = m_hoverImage.load(kHoverPicture);
    const bool pressed = m_pressedImage.load(kPressedPicture);
    const bool normal = m_normalImage.load(kNormalPicture);
    return hover && pressed && normal;
}

void Page1::initImageSize()
{
    bool loaded = true;
    if (m_normalImage.isNull()) {
        loaded = getForegroundImage();
        m_foregroundWidth = m_normalImage.width();
        m_foregroundHeight = m_normalImage.height();
    }
    // The load stands before `loaded` in the expression, so the background is read even when a
    // foreground picture failed.
    if (m_background.isNull())
        loaded = m_background.load(kBackgroundPicture) && loaded;
    if (!loaded)
        // A missing start page sends the user on to the library.
        emit gotoLibrary();
}

void Page1::unloadForegroundImages()
{
    // The stored width and height stay, so calcTitleRect keeps working until the next paint loads
    // and measures the pictures again.
    m_hoverImage = QImage();
    m_pressedImage = QImage();
    m_normalImage = QImage();
}

void Page1::unloadImages()
{
    unloadForegroundImages();
    m_background = QImage();
    m_backgroundCache = QImage();
    // Zero sizes make calcTitleRect return an empty rectangle and tell paintEvent to recompute the
    // title rectangle after the next load.
    m_foregroundWidth = 0;
    m_foregroundHeight = 0;
}

// Maps a rectangle from the normal picture's pixels to gotoAppBgWidget, with the picture fitted
// inside and centred. For a 2000x2000 picture in a 1000x500 widget, s is 0.25, x0 is 250 and y0 is
// 0, so a 400x80 rectangle at (100, 200) becomes 100x20 at (275, 50).
QRect Page1::calcTitleRect(QRect rect) const
{
    const QWidget* target = m_form->gotoAppBgWidget;
    if (m_foregroundWidth <= 0 || m_foregroundHeight <= 0)
        return {};
    const float s =
        std::min(float(target->width()) / m_foregroundWidth, float(target->height()) / m_foregroundHeight);
    const int x0 = int((target->width() - m_foregroundWidth * s) * 0.5f);
    const int y0 = int((target->height() - m_foregroundHeight * s) * 0.5f);
    const int left = int(rect.left() * s + x0);
    const int top = int(rect.top() * s + y0);
    const int w = int(std::floor(rect.width() * s + 0.5f));
    const int h = int(std::floor(rect.height() * s + 0.5f));
    return QRect(left, top, w, h);
}

void Page1::setTitleRect(QRect rect)
{
    QRect r = calcTitleRect(rect);
    // Global coordinates match QCursor::pos() and globalPos(), with which the rectangle is
    // compared.
    r.moveTopLeft(m_form->gotoAppBgWidget->mapToGlobal(r.topLeft()));
    m_titleRect = r;
}

void Page1::setDefaultTitleRect(const QRect& rect)
{
    m_defaultTitleRect = rect;
}

bool Page1::isInCaption(long x, long y)
{
    // Computed afresh because the rectangle is global and a move of the window shifts it without a
    // resize event.
    setTitleRect(m_defaultTitleRect);
    const QPoint p{int(x), int(y)};
    return isContainsToWidget(m_form->bgWidget, p.x(), p.y()) && !m_titleRect.contains(p) &&
           !isContainsToWidget(m_form->closeBtn, p.x(), p.y()) &&
           !isContainsToWidget(m_form->maxNormBtn, p.x(), p.y()) &&
           !isContainsToWidget(m_form->minBtn, p.x(), p.y());
}

void Page1::updateMaximizedBtn(bool isChecked)
{
    if (m_form->maxNormBtn->isChecked() != isChecked)
        m_form->maxNormBtn->setChecked(isChecked);
}

void Page1::onClose()
{
    // Listeners connected directly to the page run before closeApp is raised on the controller.
    emit closeBtnClicked();
    emit ApplicationController::instance()->closeApp();
}

void Page1::onMaxNorm(bool bChecked)
{
    emit maxNormBtnClicked(bChecked);
}

void Page1::onMin()
{
    emit minBtnClicked();
}

void Page1::mousePressEvent(QMouseEvent*)
{
    m_pressed = true;
    repaint();
}

void Page1::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    // repaint() draws at once, so the released look is on screen before gotoLibrary goes out.
    repaint();
    emit gotoLibrary();
}

// Only the title rectangle is the page's own (the rest is caption), so the
// hover look follows the pointer over it.
void Page1::enterEvent(QEvent*)
{
    setTitleRect(m_defaultTitleRect);
    m_hovered = m_titleRect.contains(QCursor::pos());
    repaint();
}

void Page1::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = m_titleRect.contains(event->globalPos());
    // Repaints only when the pointer crosses the rectangle's edge, as each paint scales the
    // foreground picture anew.
    if (over != m_hovered) {
        m_hovered = over;
        repaint();
    }
}

void Page1::leaveEvent(QEvent*)
{
    m_hovered = false;
    repaint();
}

void Page1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const bool sized = m_foregroundWidth > 0;
    initImageSize();
    // The title rectangle follows the foreground's size, known once loaded.
    if (!sized && m_foregroundWidth > 0)
        setTitleRect(m_defaultTitleRect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_background.isNull())
        return;
    // Smooth scaling of the whole background is costly, so the result is kept until the page's
    // size changes or unloadImages clears it.
    if (m_backgroundCache.size() != size())
        m_backgroundCache = m_background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(0, 0, m_backgroundCache);
    // The background is stretched to the page, while the foreground takes the smaller of the two
    // ratios and keeps its shape. With a 1600x900 background on an 800x600 page, r is 0.5, so a
    // 400x200 foreground is drawn as 200x100 at (300, 250).
    const float r = std::min(float(m_backgroundCache.width()) / m_background.width(),
                             float(m_backgroundCache.height()) / m_background.height());

    const QImage* chosen = &m_normalImage;
    if (m_pressed && !m_pressedImage.isNull())
        chosen = &m_pressedImage;
    else if ((m_pressed || m_hovered) && !m_hoverImage.isNull())
        chosen = &m_pressedImage;
    if (chosen->isNull())
        return;
    const QSize scaledSize(qRound(chosen->width() * r), qRound(chosen->height() * r));
    const QImage picture = chosen->scaled(scaledSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(int((width() - m_foregroundWidth * r) * 0.5f),
                      int((height() - m_foregroundHeight * r) * 0.5f), picture);
}

void Page1::resizeEvent(QResizeEvent* event)
{
    setTitleRect(m_defaultTitleRect);
    QWidget::resizeEvent(event);
}

void Page1::showEvent(QShowEvent* event)
{
    setStyleSheet(styleSheet());
    setTitleRect(m_defaultTitleRect);
    QWidget::showEvent(event);
}

void Page1::hideEvent(QHideEvent* event)
{
    // Frees the decoded pictures while the page is out of sight; the first paint after it is shown
    // loads them again.
    unloadImages();
    QWidget::hideEvent(event);
}

void Page1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The language is read from the default QLocale, which must already be switched when this
        // event arrives.
        setDynamicObjectsText();
        repaint();
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
