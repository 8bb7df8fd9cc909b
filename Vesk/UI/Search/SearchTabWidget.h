#pragma once

#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include "platform/os/Export.h"

#include <QDataStream>

namespace Vesk::UI::Core {
class LayoutButtonWidget;
class MenuWidget;
class SearchLineEdit;
class SearchToolBar;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Search {

class Widget;

// One search tab: the search bar (search line, text actions, layout button
// and options) above a search page, which is the bar's buddy and the tab's
// page. Its saved state is the search page's.
class VESK_EXPORT SearchTabWidget : public Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SearchTabWidget(QWidget* parent = nullptr);
    ~SearchTabWidget() override;

    Widget* searchWidget() const { return m_searchWidget; }
    Core::SearchLineEdit* searchLineEdit() const { return m_searchLine; }
    Core::SearchToolBar* searchToolBar() const { return m_toolBar; }
    Core::LayoutButtonWidget* layoutButton() const { return m_layoutButton; }

private:
    Widget* m_searchWidget = nullptr;
    Core::SearchLineEdit* m_searchLine = nullptr;
    Core::SearchToolBar* m_toolBar = nullptr;
    Core::LayoutButtonWidget* m_layoutButton = nullptr;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const SearchTabWidget& tab);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, SearchTabWidget& tab);

} // namespace Vesk::UI::Search
