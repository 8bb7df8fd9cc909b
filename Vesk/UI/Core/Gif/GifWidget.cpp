/*
 * Shows a still picture or a movie in a label that floats over its parent instead of sitting in a
 * layout. The constructor loads the file, records the picture's size and sets the first position.
 * From then on an event filter on the parent runs calculateGifPosition after each resize, and
 * setOffset does the same when the offset changes. The free functions at the end build the widget,
 * the second one adding a resize animation.
 */
#include "Vesk/UI/Core/Gif/GifWidget.h"

#include "Vesk/UI/Core/Animation/AnimationResizableWidget.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMovie>
#include <QPixmap>

namespace Vesk::UI::Core {

GifWidget::GifWidget(const QString& path, QWidget* parent, Qt::Alignment alignment, const QPoint& offset,
                     bool hoverPlay, const QSize& scaledSize)
    : QLabel(parent), m_parent(parent), m_path(path), m_hoverPlay(hoverPlay), m_offset(offset),
      m_alignment(alignment)
{
    // A missing file ends construction here: no filter is installed, the recorded sizes stay -1
    // and movie() stays null, so callers have to check it.
    if (!QFile::exists(path))
        return;
    if (parent)
        parent->installEventFilter(this);
    // For a movie this reads a single frame, whose size is what calculateGifPosition places by.
    const QPixmap pixmap = QPixmap::fromImage(QImage(path));
    m_imageWidth = pixmap.width();
    m_imageHeight = pixmap.height();
    if (QFileInfo(path).suffix().toLower() == QLatin1String("gif")) {
        m_movie = new QMovie(path, QByteArray(), this);
        // QSize(0, 0) keeps the movie's own size. A still picture passes scaledSize by.
        if (scaledSize.width() != 0 || scaledSize.height() != 0)
            m_movie->setScaledSize(scaledSize);
        setMovie(m_movie);
        if (m_movie->isValid()) {
            m_movie->start();
            // Hover play shows the first frame until the mouse comes.
            if (m_hoverPlay)
                m_movie->stop();
        }
    } else {
        setPixmap(pixmap);
    }
    adjustSize();
    // Without a parent the widget is a window of its own, which no parent's showing would bring
    // up.
    if (!parent)
        show();
    calculateGifPosition();
}

GifWidget::~GifWidget() = default;

QSize GifWidget::scaledSize() const
{
    return m_movie ? m_movie->scaledSize() : QSize(-1, -1);
}

void GifWidget::setScaledSize(const QSize& size)
{
    if (m_movie)
        m_movie->setScaledSize(size);
}

void GifWidget::setTransparentMouseEvents()
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GifWidget::setOffset(const QPoint& offset)
{
    m_offset = offset;
    calculateGifPosition();
}

// The press is kept from the label underneath: a click is the release.
void GifWidget::mousePressEvent(QMouseEvent*) {}

// The release arrives here because the empty mousePressEvent leaves the press accepted; QLabel
// would hand it on to the parent. The button is not looked at.
void GifWidget::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked();
}

void GifWidget::enterEvent(QEvent* event)
{
    if (m_hoverPlay && m_movie && m_movie->isValid())
        m_movie->start();
    QLabel::enterEvent(event);
}

// A stopped movie starts again from its first frame, so each hover plays from the beginning.
void GifWidget::leaveEvent(QEvent* event)
{
    if (m_hoverPlay && m_movie && m_movie->isValid())
        m_movie->stop();
    QLabel::leaveEvent(event);
}

bool GifWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) {
        adjustSize();
        calculateGifPosition();
    }
    return QLabel::eventFilter(watched, event);
}

// Left, top and unset alignments leave a coordinate at 0. With a 400 x 300 parent, a 100 x 50
// picture, right and bottom alignment and an offset of (-10, -10), x is 300 and y is 250, so the
// label moves to (290, 240).
void GifWidget::calculateGifPosition()
{
    if (!m_parent)
        return;
    const int width = m_parent->width();
    const int height = m_parent->height();
    int x = 0;
    int y = 0;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignRight)
        x = width - m_imageWidth;
    else if (horizontal == Qt::AlignHCenter)
        x = width / 2 - m_imageWidth / 2;
    const Qt::Alignment vertical = m_alignment & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignBottom)
        y = height - m_imageHeight;
    else if (vertical == Qt::AlignVCenter)
        y = height / 2 - m_imageHeight / 2;
    move(QPoint(x, y) + m_offset);
}

GifWidget* showGifWidget(const QString& path, QWidget* parent, Qt::Alignment alignment, const QPoint& offset,
                         bool hoverPlay, const QSize& scaledSize)
{
    return new GifWidget(path, parent, alignment, offset, hoverPlay, scaledSize);
}

GifWidget* showGifWidgetWithAnimation(const QString& path, QWidget* parent, Qt::Alignment alignment,
                                      const QPoint& offset, bool hoverPlay, const QSize& scaledSize)
{
    auto* gif = showGifWidget(path, parent, alignment, offset, hoverPlay, scaledSize);
    // The small size is set before the animation object is made, so the movie does not appear at
    // full size first.
    if (gif->movie())
        gif->setScaledSize(QSize(10, 10));
    new AnimationResizableWidget(parent, gif);
    return gif;
}

} // namespace Vesk::UI::Core
