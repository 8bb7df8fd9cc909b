#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"

#include "core/i18n/Translation.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QSplitter>

namespace Vesk::UI::Core {

using Vesk::UI::Search::LayoutSearchResultState;

LayoutButtonWidget::LayoutButtonWidget(QWidget* parent) : QPushButton(parent), m_menu(new QMenu(this))
{
    qRegisterMetaType<LayoutSearchResultState>("Vesk::UI::Search::LayoutSearchResultState");
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_actions[i] = m_menu->addAction(QString());
        m_actions[i]->setCheckable(true);
        m_actions[i]->setData(i);
        group->addAction(m_actions[i]);
        connect(m_actions[i], &QAction::triggered, this,
                [this, i] { choose(static_cast<LayoutSearchResultState>(i)); });
    }
    // The marks follow the splitter, which others lay out as well.
    connect(m_menu, &QMenu::aboutToShow, this, &LayoutButtonWidget::updateChecks);
    setMenu(m_menu);
    translate();
}

LayoutButtonWidget::~LayoutButtonWidget() = default;

void LayoutButtonWidget::setSplitter(QSplitter* splitter)
{
    m_splitter = splitter;
    updateChecks();
}

void LayoutButtonWidget::choose(LayoutSearchResultState layout)
{
    setSplitterLayout(m_splitter, layout, m_horizontal, m_vertical);
    updateChecks();
    emit layoutChanged(layout);
}

void LayoutButtonWidget::updateChecks()
{
    const int current = getSplitterLayout(m_splitter);
    for (int i = 0; i < 3; ++i)
        m_actions[i]->setChecked(i == current);
}

void LayoutButtonWidget::translate()
{
    m_actions[0]->setText(vesk::tr("Detail View"));
    m_actions[1]->setText(vesk::tr("Vertical View"));
    m_actions[2]->setText(vesk::tr("Horizontal View"));
    setText(vesk::tr("Layout"));
}

void LayoutButtonWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QPushButton::changeEvent(event);
}

void LayoutButtonWidget::setSplitterLayout(QSplitter* splitter, LayoutSearchResultState layout,
                                           double horizontal, double vertical)
{
    if (!splitter || splitter->count() == 0)
        return;
    QWidget* first = splitter->widget(0);
    QWidget* second = splitter->count() > 1 ? splitter->widget(1) : nullptr;
    if (layout == Vesk::UI::Search::DetailView || !second) {
        first->show();
        if (second)
            second->hide();
        return;
    }
    const bool sideBySide = layout == Vesk::UI::Search::HorizontalView;
    splitter->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    first->show();
    second->show();
    const int length = sideBySide ? splitter->width() : splitter->height();
    const double share = sideBySide ? horizontal : vertical;
    const int firstLength = qRound(length * share);
    splitter->setSizes({firstLength, qMax(0, length - firstLength)});
}

LayoutSearchResultState LayoutButtonWidget::getSplitterLayout(const QSplitter* splitter)
{
    if (!splitter || splitter->count() < 2)
        return Vesk::UI::Search::DetailView;
    int visible = 0;
    for (int i = 0; i < splitter->count(); ++i)
        if (!splitter->widget(i)->isHidden())
            ++visible;
    if (visible <= 1)
        return Vesk::UI::Search::DetailView;
    return splitter->orientation() == Qt::Horizontal ? Vesk::UI::Search::HorizontalView
                                                     : Vesk::UI::Search::VerticalView;
}

} // namespace Vesk::UI::Core
