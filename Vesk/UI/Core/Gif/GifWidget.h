#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLabel>
#include <QPointer>

class QMovie;

namespace Vesk::UI::Core {

// A picture or an animated GIF laid over a parent widget, placed by an
// alignment and an offset and kept in place when the parent is resized.
// With hover play the animation runs only while the mouse is over it.
class VESK_EXPORT GifWidget : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QSize scaledSize READ scaledSize WRITE setScaledSize)
public:
    GifWidget(const QString& path, QWidget* parent, Qt::Alignment alignment, const QPoint& offset,
              bool hoverPlay, const QSize& scaledSize);
    ~GifWidget() override;

    // The movie's scaled size; (-1, -1) without a movie.
    QSize scaledSize() const;
    void setScaledSize(const QSize& size);
    // Mouse events go to the widgets below; no clicks are reported.
    void setTransparentMouseEvents();
    void setOffset(const QPoint& offset);
    QMovie* movie() const { return m_movie; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void calculateGifPosition();

    QPointer<QWidget> m_parent;
    QMovie* m_movie = nullptr;
    QString m_path;
    bool m_hoverPlay;
    QPoint m_offset;
    Qt::Alignment m_alignment;
    int m_imageWidth = -1;
    int m_imageHeight = -1;
};

VESK_EXPORT GifWidget* showGifWidget(const QString& path, QWidget* parent, Qt::Alignment alignment,
                                     const QPoint& offset, bool hoverPlay, const QSize& scaledSize);
// As showGifWidget, and the overlay flies in from the parent's lower left
// corner, growing to 120 x 120, after every show or resize of the parent.
VESK_EXPORT GifWidget* showGifWidgetWithAnimation(const QString& path, QWidget* parent,
                                                  Qt::Alignment alignment, const QPoint& offset,
                                                  bool hoverPlay, const QSize& scaledSize);

} // namespace Vesk::UI::Core
