/*
 * Keeps a slider, two buttons, a percent label and an optional combo box in step and reports the
 * user's choice as signals. The slider holds the zoom: a requested percent goes through
 * zoomPercentToPos to the slider, whose valueChanged comes back to onZoomValueChanged, and that
 * emits valueChange. m_currentPercent is worked out from the slider position, while m_shownPercent
 * is the text last displayed, so rounding can make the two differ. Code here changes the combo box
 * only under a QSignalBlocker, which leaves onComboCurrentIndexChanged to the user's own choices.
 */
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include "core/i18n/LocalText.h"

#include "ui_Zoom.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace Vesk::UI::Core {

ZoomWidget::ZoomWidget(QWidget* parent, Orientation) : QWidget(parent), ui(std::make_shared<Ui::Zoom>())
{
    ui->setupUi(this);
    // Runs before the slider is connected below, so building the widget emits no valueChange.
    zoomPercentToPos(100);
    ui->horizontalSlider->installEventFilter(this);
    // An application property that was never set reads as false, and the sizes from the form then
    // stay.
    if (qApp && qApp->property("doInitLibraryGraphicSetting").toBool())
        setFixedSizeCustom(18, 18);
    initPageSizeEffect();
    ui->zoomInBtn->setDefault(false);
    ui->zoomOutBtn->setDefault(false);
    connect(ui->zoomInBtn, &QPushButton::clicked, this, &ZoomWidget::onZoomIn);
    connect(ui->zoomOutBtn, &QPushButton::clicked, this, &ZoomWidget::onZoomOut);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &ZoomWidget::onZoomValueChanged);
}

ZoomWidget::~ZoomWidget() = default;

// With a slider of 0 to 100 and limits of 40 and 500, half is 50: position 25 gives 60 * 25 / 50 +
// 40 = 70 %, and position 75 gives 100 + 400 * 25 / 50 = 300 %. The fraction is cut off.
int ZoomWidget::sliderPosToTextSizePercent(int position) const
{
    if (!ui)
        return 100;
    const int low = ui->horizontalSlider->minimum();
    const int high = ui->horizontalSlider->maximum();
    const int half = (high - low) / 2;
    // A slider spanning fewer than two steps has no halves to divide by.
    if (half <= 0)
        return 100;
    position = std::clamp(position, low, high);
    float percent;
    if (position <= half)
        percent = float((100 - m_minimumPercent) * position) / float(half) + float(m_minimumPercent);
    else
        percent = 100.0f + float(m_maximumPercent - 100) * float(position - half) / float(half);
    return int(percent);
}

// The inverse of sliderPosToTextSizePercent: on a slider of 0 to 100 with a maximum of 500, 300 %
// gives 50 / 400 * 200 + 50 = 75. The result is cut to a whole position, so converting it back can
// give a slightly lower percent. A percent outside the limits gives 0.
int ZoomWidget::textSizePercentToSliderPos(int percent) const
{
    const int half = (ui->horizontalSlider->maximum() - ui->horizontalSlider->minimum()) / 2;
    if (m_minimumPercent <= percent && percent <= 100) {
        // A minimum of 100 leaves the left half one point wide.
        if (m_minimumPercent == 100)
            return half;
        return int(float(half) / float(100 - m_minimumPercent) * float(percent - m_minimumPercent));
    }
    if (100 < percent && percent <= m_maximumPercent)
        return int(float(half) / float(m_maximumPercent - 100) * float(percent - 100) + float(half));
    return 0;
}

void ZoomWidget::showPercent(int percent)
{
    m_shownPercent = percent;
    const QString text = percentText(percent);
    ui->lbl_zoom->setText(text);
    // Programmatic: entry 0 is selected without choosing it, so hidden
    // slider and buttons stay hidden.
    const QSignalBlocker blocker(ui->comboBox);
    if (ui->comboBox->count() > 0) {
        ui->comboBox->setCurrentIndex(0);
        ui->comboBox->setItemText(0, text);
    }
}

// Moving the slider calls onZoomValueChanged at once, so valueChange goes out from inside this
// call. If the percent falls on the position the slider already has, only the displayed text
// changes and nothing is emitted.
int ZoomWidget::zoomPercentToPos(int percent)
{
    percent = std::clamp(percent, m_minimumPercent, std::max(m_minimumPercent, m_maximumPercent));
    const int position = textSizePercentToSliderPos(percent);
    QSlider* slider = ui->horizontalSlider;
    if (position >= slider->minimum() && position <= slider->maximum() && position != slider->value())
        slider->setValue(position);
    // Must follow setValue: onZoomValueChanged has by then displayed the percent of the rounded
    // position, and this puts the requested one back.
    showPercent(percent);
    return position;
}

void ZoomWidget::onZoomValueChanged(int nValue)
{
    const int percent = sliderPosToTextSizePercent(nValue);
    // Neighbouring positions can round to the same percent, which is reported once.
    if (percent == m_currentPercent)
        return;
    m_currentPercent = percent;
    showPercent(percent);
    emit valueChange(float(double(percent) / 100.0));
}

// Goes to the next multiple of 10 above the slider's percent: 130 and 135 both lead to 140. The
// maximum is enforced by the clamp in zoomPercentToPos.
void ZoomWidget::onZoomIn()
{
    zoomPercentToPos(sliderPosToTextSizePercent(ui->horizontalSlider->value()) / 10 * 10 + 10);
}

// Rounds down to a multiple of 10 first and then takes 10 off, so 130 and 135 both lead to 120.
void ZoomWidget::onZoomOut()
{
    zoomPercentToPos(sliderPosToTextSizePercent(ui->horizontalSlider->value()) / 10 * 10 - 10);
}

ZoomWidget::Orientation ZoomWidget::getOrientation()
{
    return m_orientation;
}

void ZoomWidget::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
}

void ZoomWidget::setZoomValue(int percent)
{
    zoomPercentToPos(percent);
}

void ZoomWidget::setZoomValue(float factor)
{
    zoomPercentToPos(int(factor * 100.0f) / 10 * 10);
}

int ZoomWidget::getZoomPos() const
{
    return sliderPosToTextSizePercent(ui->horizontalSlider->value());
}

void ZoomWidget::setFixedSizeCustom(int width, int height)
{
    ui->zoomInBtn->setFixedSize(width, height);
    ui->zoomOutBtn->setFixedSize(width, height);
    ui->horizontalSlider->setFixedHeight(height);
    setFixedHeight(height);
}

// Each limit is held against the other, so the order of the two setters matters: to go from 40-100
// to 150-300, set the maximum first, or the minimum stops at 100.
void ZoomWidget::setMinZoomPercent(int percent)
{
    if (percent <= 0)
        percent = 1;
    if (percent > m_maximumPercent)
        percent = m_maximumPercent;
    m_minimumPercent = percent;
}

void ZoomWidget::setMaxZoomPercent(int percent)
{
    if (percent > 500)
        percent = 500;
    if (percent < m_minimumPercent)
        percent = m_minimumPercent;
    m_maximumPercent = percent;
}

void ZoomWidget::setPageSizeEffect(bool enable)
{
    m_pageSizeEffect = enable;
    initPageSizeEffect();
}

void ZoomWidget::setSliderDisable(bool disable)
{
    m_sliderDisabled = disable;
    // Only the slider is disabled; the zoom buttons still work and move it through setValue.
    ui->horizontalSlider->setEnabled(!disable);
}

void ZoomWidget::setSliderShown(bool shown)
{
    ui->horizontalSlider->setVisible(shown);
    ui->zoomInBtn->setVisible(shown);
    ui->zoomOutBtn->setVisible(shown);
}

// Runs again on every setPageSizeEffect call. Switching the list on refills it, returns to the
// percent entry and emits the current factor, so listeners leave a page-fit mode.
void ZoomWidget::initPageSizeEffect()
{
    if (!m_pageSizeEffect) {
        ui->comboBox->hide();
        ui->lbl_zoom->show();
        return;
    }
    ui->comboBox->show();
    {
        // Clearing and refilling change the current index, which would otherwise reach
        // onComboCurrentIndexChanged after an earlier call has connected it.
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->clear();
        ui->comboBox->addItem(percentText(100));
        ui->comboBox->addItem(QCoreApplication::translate("Zoom", "Page Width"));
        ui->comboBox->addItem(QCoreApplication::translate("Zoom", "Page Size"));
    }
    setSliderShown(true);
    ui->comboBox->setMaximumWidth(80);
    emit valueChange(float(double(m_currentPercent) / 100.0));
    // The unique connection keeps repeated calls from making the slot run several times for one
    // choice.
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZoomWidget::onComboCurrentIndexChanged, Qt::UniqueConnection);
    ui->lbl_zoom->hide();
}

void ZoomWidget::onComboCurrentIndexChanged(int index)
{
    if (!m_pageSizeEffect)
        return;
    if (index == 0) {
        setSliderShown(true);
        ui->comboBox->setMaximumWidth(80);
        emit valueChange(float(double(m_currentPercent) / 100.0));
        return;
    }
    setSliderShown(false);
    ui->comboBox->setMaximumWidth(150);
    // Entry 0 is the percentage, so the modes are one lower than the entries: entry 1 gives mode 0
    // and entry 2 gives mode 1.
    emit zoomPageModeIndex(index == 1 ? 0 : 1);
}

// Puts the control back to page width. The entry is selected silently and the handler's steps are
// repeated here, so the mode is emitted once even if that entry was already selected.
void ZoomWidget::onUpdateZoomValue()
{
    if (m_pageMode) {
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->setCurrentIndex(1);
    }
    if (m_pageSizeEffect) {
        setSliderShown(false);
        ui->comboBox->setMaximumWidth(150);
        emit zoomPageModeIndex(0);
    }
}

bool ZoomWidget::eventFilter(QObject* watched, QEvent* event)
{
    // One 10 % step a wheel turn, not the slider's own step.
    if (watched == ui->horizontalSlider && event->type() == QEvent::Wheel) {
        // A wheel that reports only sideways movement is read from x.
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        if ((delta.y() != 0 ? delta.y() : delta.x()) > 0)
            onZoomIn();
        else
            onZoomOut();
        // Keeps the slider from also handling the turn with its own step.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZoomWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checked on showing, when the widget sits in its final window; if the manager does not serve
    // that window, the next show tries again.
    if (m_keysHandedOver || !ShortcutManager::getInstance()->serves(window()))
        return;
    // Two keys for one sequence in a window would cancel each other out.
    m_keysHandedOver = true;
    ui->zoomInBtn->setShortcut(QKeySequence());
    ui->zoomOutBtn->setShortcut(QKeySequence());
    // With askOnly set, the callback only answers whether it takes the shortcut and leaves the
    // zoom alone.
    ShortcutManager::getInstance()->addWidget(this, [this](Vesk::Shortcut shortcut, bool askOnly) {
        const bool handled = shortcut == Vesk::Shortcut::ZoomIn || shortcut == Vesk::Shortcut::ZoomOut;
        if (handled && !askOnly) {
            if (shortcut == Vesk::Shortcut::ZoomIn)
                onZoomIn();
            else
                onZoomOut();
        }
        return handled;
    });
}

void ZoomWidget::retranslate()
{
    ui->zoomOutBtn->setToolTip(QCoreApplication::translate("Zoom", "Zoom Out"));
    ui->zoomInBtn->setToolTip(QCoreApplication::translate("Zoom", "Zoom In"));
    // The percentage in the language's digits and sign; the entry chosen
    // stays.
    ui->lbl_zoom->setText(percentText(m_shownPercent));
    // Entry texts are rewritten only when the list holds the three entries that initPageSizeEffect
    // adds.
    if (ui->comboBox->count() == 3) {
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->setItemText(0, percentText(m_shownPercent));
        ui->comboBox->setItemText(1, QCoreApplication::translate("Zoom", "Page Width"));
        ui->comboBox->setItemText(2, QCoreApplication::translate("Zoom", "Page Size"));
    }
}

void ZoomWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
