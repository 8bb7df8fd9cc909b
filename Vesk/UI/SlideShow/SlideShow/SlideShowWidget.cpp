/*
 * Puts a slide show form into a layout without margins, forwards the widget's calls to it and
 * passes its changeItem signal on under the same name.
 */
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include "Vesk/UI/SlideShow/SlideShow/SlideShowForm.h"

#include <QHBoxLayout>

namespace Vesk::UI::SlideShow {

SlideShowWidget::SlideShowWidget(QWidget* parent) : QWidget(parent), m_form(new SlideShowForm(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    connect(m_form, &SlideShowForm::changeItem, this, &SlideShowWidget::changeItem);
}

SlideShowWidget::~SlideShowWidget() = default;

void SlideShowWidget::setSlideList(QVector<SlideData> list)
{
    m_form->setSlideList(list);
}

void SlideShowWidget::showSlide(int index)
{
    m_form->showSlide(index);
}

void SlideShowWidget::pauseSlide()
{
    // playClicked is called only while the form reports that it is playing, so pausing a show that
    // stands still does nothing.
    if (m_form->isPlaying())
        m_form->playClicked();
}

void SlideShowWidget::setDescription(const QString& text)
{
    m_form->setDescription(text);
}

} // namespace Vesk::UI::SlideShow
