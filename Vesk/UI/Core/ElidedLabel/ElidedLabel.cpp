/*
 * A QLabel that paints a cached, elided copy of its text, while the full text stays in the base
 * class. setText and resizeEvent refresh the cache and paintEvent draws it. Once a tab widget is
 * set, its Resize and Show events lead through the event filter to updateWidth, which caps the
 * label's maximum width; sizeHint then reports that cap.
 */
#include "Vesk/UI/Core/ElidedLabel/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

namespace Vesk::UI::Core {

ElidedLabel::ElidedLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
}

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags), m_elideMode(mode)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    cacheElidedText(width());
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    updateGeometry();
}

void ElidedLabel::setTabWidget(QTabWidget* tabWidget)
{
    m_tabWidget = tabWidget;
    if (tabWidget)
        tabWidget->installEventFilter(this);
}

void ElidedLabel::cacheElidedText(int width)
{
    m_elidedText = fontMetrics().elidedText(text(), m_elideMode, width, Qt::TextShowMnemonic);
}

void ElidedLabel::setWidth(int width)
{
    m_widthFixed = true;
    setMaximumWidth(width);
}

void ElidedLabel::updateWidth()
{
    // The tab widget handed over has both corner widgets; without one there
    // is nothing to measure against.
    if (!m_tabWidget || !m_tabWidget->tabBar() || !m_tabWidget->tabBar()->isVisible())
        return;
    const QWidget* left = m_tabWidget->cornerWidget(Qt::TopLeftCorner);
    const QWidget* right = m_tabWidget->cornerWidget(Qt::TopRightCorner);
    if (!left || !right)
        return;
    const int w = m_tabWidget->width();
    const int l = left->width();
    const int r = right->width();
    const int b = m_tabWidget->tabBar()->width();
    const int h = m_tabWidget->tabBar()->sizeHint().width();
    const int m = maximumWidth();
    const int s = QLabel::sizeHint().width();
    // A tab bar narrower than its hint takes the difference from the label: b 300, h 340 and a
    // label of 200 give a cap of 160. Otherwise the spare width is added: w 600, b 400, l 50 and r
    // 180 leave -30, so 200 becomes 170. When m < s, a positive spare lets a capped label grow
    // again.
    if (b < h)
        setWidth(width() + b - h);
    else if (w < b + r + l || m < s)
        setWidth(width() + w - b - r - l);
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (m_widthFixed)
        hint.setWidth(maximumWidth());
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero unless a minimum was set, which lets a layout squeeze the label below the width of its
    // text.
    return minimumSize();
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (m_elideMode == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawText(QRect(0, 0, width(), height()), int(alignment()), m_elidedText);
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cacheElidedText(width());
}

bool ElidedLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabWidget && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateWidth();
    return QLabel::eventFilter(watched, event);
}

} // namespace Vesk::UI::Core
