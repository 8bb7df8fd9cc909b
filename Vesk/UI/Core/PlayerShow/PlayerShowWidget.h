#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace Vesk::UI::Core {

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
    QString spokemanImage() const { return m_spokesmanPath; }
    VideoWidget* getVideoWidget() const { return m_video; }
    // The stack's page now shown, -1 while the stack is hidden.
    int currentPage() const;

public slots:
    // The speaker page's picture; a file that cannot be read shows none.
    void setSpokemanImage(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePicture();

    MediaType m_type = Hidden;
    QStackedWidget* m_stack;
    VideoWidget* m_video;
    QLabel* m_picture;
    QLabel* m_slide;
    QLabel* m_spokesman;
    QString m_spokesmanPath;
};

} // namespace Vesk::UI::Core
