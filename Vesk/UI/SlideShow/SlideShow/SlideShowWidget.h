#pragma once

#include "Vesk/UI/SlideShow/SlideShow/SlideData.h"

#include <QWidget>

namespace Vesk::UI::SlideShow {

class SlideShowForm;

// The picture viewer of the gallery: a list of pictures shown as a slide
// show or one at a time, large and zoomable.
class VESK_EXPORT SlideShowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SlideShowWidget(QWidget* parent = nullptr);
    ~SlideShowWidget() override;

    void setSlideList(QVector<SlideData> list);
    void showSlide(int index);
    void pauseSlide();
    void setDescription(const QString& text);
    SlideShowForm* form() const { return m_form; }

signals:
    // The 0-based index of the slide the page reports as current.
    void changeItem(int itemIndex);

private:
    SlideShowForm* m_form;
};

} // namespace Vesk::UI::SlideShow
