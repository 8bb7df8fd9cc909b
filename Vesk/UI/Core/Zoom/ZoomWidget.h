#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <memory>

namespace Ui {
class Zoom;
}

namespace Vesk::UI::Core {

// The zoom control: a percent label (or a percent list with page-fit
// entries), zoom out, a slider and zoom in. The slider's scale is linear on
// each side of 100 %: from the minimum percent to 100 % on its left half,
// from 100 % to the maximum percent on its right half. The zoom is reported
// as a factor, a page-fit choice as a mode. Always laid out horizontally.
class VESK_EXPORT ZoomWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Orientation Orientation READ getOrientation WRITE setOrientation DESIGNABLE true STORED true)
    Q_PROPERTY(int MinimumPercent READ getMinZoomPercent WRITE setMinZoomPercent DESIGNABLE true STORED true)
    Q_PROPERTY(int MaximumPercent READ getMaxZoomPercent WRITE setMaxZoomPercent DESIGNABLE true STORED true)
    Q_PROPERTY(bool PageSizeEffect READ getPageSizeEffect WRITE setPageSizeEffect DESIGNABLE true STORED true)
    Q_PROPERTY(bool SliderDisable READ getSliderDisable WRITE setSliderDisable DESIGNABLE true STORED true)
public:
    enum Orientation
    {
        Horizontal = 0,
        Vertical = 1
    };
    Q_ENUM(Orientation)

    explicit ZoomWidget(QWidget* parent = nullptr, Orientation orientation = Horizontal);
    ~ZoomWidget() override;

    // Shows a percent (clamped to the limits).
    void setZoomValue(int percent);
    // Shows a factor, rounded down to a multiple of 10 %.
    void setZoomValue(float factor);
    // The percent of the slider's position.
    int getZoomPos() const;
    void setFixedSizeCustom(int width, int height);
    // At least 1, at most the maximum; the slider does not move.
    void setMinZoomPercent(int percent);
    // At most 500, at least the minimum; the slider does not move.
    void setMaxZoomPercent(int percent);
    int getMinZoomPercent() const { return m_minimumPercent; }
    int getMaxZoomPercent() const { return m_maximumPercent; }
    // The percent list with "Page Width" and "Page Size" in place of the label.
    void setPageSizeEffect(bool enable);
    bool getPageSizeEffect() const { return m_pageSizeEffect; }
    void setSliderDisable(bool disable);
    bool getSliderDisable() const { return m_sliderDisabled; }

signals:
    // The zoom as a factor: percent / 100.
    void valueChange(float factor);
    // A page-fit choice: 0 page width, 1 whole page.
    void zoomPageModeIndex(int mode);

public slots:
    void onZoomIn();
    void onZoomValueChanged(int nValue);
    void onZoomOut();
    Orientation getOrientation();
    void setOrientation(Orientation orientation);
    void onComboCurrentIndexChanged(int index);
    void onUpdateZoomValue();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int sliderPosToTextSizePercent(int position) const;
    int textSizePercentToSliderPos(int percent) const;
    int zoomPercentToPos(int percent);
    void initPageSizeEffect();
    void showPercent(int percent);
    void setSliderShown(bool shown);
    void retranslate();

    std::shared_ptr<Ui::Zoom> ui;
    int m_currentPercent = 100;
    int m_minimumPercent = 40;
    // The percentage the widget shows, written again after a language switch.
    int m_shownPercent = 100;
    int m_maximumPercent = 500;
    Orientation m_orientation = Horizontal;
    bool m_pageSizeEffect = false;
    bool m_pageMode = true;
    bool m_sliderDisabled = false;
    // In a window whose keys the shortcut manager holds, the buttons keep
    // no keys of their own: the manager's zoom keys reach the control.
    bool m_keysHandedOver = false;
};

} // namespace Vesk::UI::Core
