#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLabel>

class QTabWidget;

namespace Vesk::UI::Core {

// A label that draws its text cut to its width with an ellipsis, can be
// squeezed to any width, and can narrow itself so that a watched tab
// widget's tab bar and corner widgets keep their room.
class VESK_EXPORT ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ElidedLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());

    void setText(const QString& text);
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode);
    void setTabWidget(QTabWidget* tabWidget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // What the label draws now.
    QString elidedText() const { return m_elidedText; }

protected:
    void cacheElidedText(int width);
    void setWidth(int width);
    void updateWidth();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    QString m_elidedText;
    QTabWidget* m_tabWidget = nullptr;
    bool m_widthFixed = false;
};

} // namespace Vesk::UI::Core
