#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QVideoWidget;

namespace Vesk::UI::Core {

// What a media show shows: 0 video, 1 nothing, 2 and 4 a picture, 5 the
// speaker's picture of a sound.
enum MediaType
{
    VideoMedia = 0,
    NoMedia = 1,
    PictureMedia = 2,
    SlideMedia = 4,
    SpokesmanMedia = 5,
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
    // The speaker page's picture; a file that cannot be read shows none.
    void setSpokemanImage(const QString& path);
    QString spokemanImage() const { return m_spokesmanPath; }
    QVideoWidget* getVideoWidget() const { return m_video; }
    // The stack's page now shown, -1 while the stack is hidden.
    int currentPage() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updatePicture();

    MediaType m_type = VideoMedia;
    QStackedWidget* m_stack;
    QVideoWidget* m_video;
    QLabel* m_picture;
    QLabel* m_slide;
    QLabel* m_spokesman;
    QString m_spokesmanPath;
};

} // namespace Vesk::UI::Core
