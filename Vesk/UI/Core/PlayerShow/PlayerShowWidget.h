#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

class QStackedWidget;

namespace Vesk::UI::Core {

class ModernImageWidget;
class VideoWidget;

// What a media show shows.
enum MediaType
{
    PlainVideo = 0,
    Hidden = 1,
    PlainSlide = 2,
    Unchanged = 3, // recorded only
    FramedVideo = 4,
    FramedSlide = 5, // the speaker's picture of a sound
};

// A picture shown from `start` up to, not including, `end` (milliseconds).
struct VESK_EXPORT MediaSlide
{
    QString path;
    qint32 start = 0;
    qint32 end = 0;
};

// The picture area of a media item: the video of the play bar it is linked
// to, or a picture.
class VESK_EXPORT PlayerShowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerShowWidget(QWidget* parent = nullptr);
    ~PlayerShowWidget() override;

    void setMediaType(MediaType type);
    MediaType mediaType() const { return m_type; }
    QString spokemanImage() const;
    VideoWidget* getVideoWidget() const { return m_video; }
    // The stack's page now shown, -1 while the stack is hidden.
    int currentPage() const;
    // The slide page's picture at its own size, dragged by hand (true), or
    // fitted into the page (false).
    void setZoomable(bool zoomable);
    bool isZoomable() const { return m_zoomable; }

public slots:
    // Switches the slide page between fitted and its own size.
    void fitInCenter();
    // The speaker page's picture; a path with no file changes nothing.
    void setSpokemanImage(const QString& title);

private:
    MediaType m_type = Hidden;
    bool m_zoomable = false;
    QStackedWidget* m_stack;
    VideoWidget* m_video;
    ModernImageWidget* m_slide;
    ModernImageWidget* m_spokesman;
};

} // namespace Vesk::UI::Core
