/*
 * Builds a search tab in code, without a form: a bar with the search line over a row of tools, and
 * under it the search page. The constructor makes the bar first and the page last, then names the
 * page as buddy of the tab, the line's holder and the tool row. Searching itself happens in the
 * page, and the stream operators hand the tab's state straight to the page's own. A tab is
 * therefore saved and restored as its page is.
 */
#include "Vesk/UI/Search/SearchTabWidget.h"

#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Search/SearchWidget.h"

#include "core/serialization/Serialization.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Vesk::UI::Search {

namespace {

// The constant exists for its initialiser, which runs while the program's statics are set up; that
// is why the registration is queued rather than done on the spot.
const bool g_stateRegistration = [] {
    Vesk::UI::queueSerializableObjectRegistration<SearchTabWidget>();
    return true;
}();

// Clears margins and spacing, so a caller that wants others sets them after this call, as the bar
// and the tool row do. It returns the base type, which is enough for adding widgets.
QBoxLayout* bare(QBoxLayout* layout, const char* name)
{
    layout->setObjectName(QLatin1String(name));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

SearchTabWidget::SearchTabWidget(QWidget* parent) : ContainerWidget(parent)
{
    // At this point the name can only come from a base constructor. Just the exact name
    // "Container" is dropped.
    if (objectName() == QLatin1String("Container"))
        setObjectName(QString());
    setWindowTitle(QStringLiteral("SearchTab"));
    resize(789, 395);
    auto* top = bare(new QVBoxLayout(this), "verticalLayout");

    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("searchBgWidget"));
    auto* backgroundLayout = bare(new QVBoxLayout(background), "verticalLayout_2");
    top->addWidget(background);

    auto* bar = new QWidget(background);
    bar->setObjectName(QStringLiteral("searchBarBgWidget"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bar->setProperty("veskStyleSheetType", QStringLiteral("veskSearchBgWidget"));
    auto* barLayout = bare(new QVBoxLayout(bar), "verticalLayout_14");
    barLayout->setContentsMargins(0, 2, 0, 0);
    backgroundLayout->addWidget(bar);

    auto* lineHolder = new Core::ContainerWidget(bar);
    lineHolder->setObjectName(QStringLiteral("container_10"));
    auto* lineLayout = bare(new QVBoxLayout(lineHolder), "verticalLayout_15");
    m_searchLine = new Core::SearchLineEdit(lineHolder);
    m_searchLine->setObjectName(QStringLiteral("SearchLineEdit_3"));
    m_searchLine->setMinimumHeight(27);
    lineLayout->addWidget(m_searchLine);
    barLayout->addWidget(lineHolder);

    auto* tools = new Core::ContainerWidget(bar);
    tools->setObjectName(QStringLiteral("container_11"));
    tools->setMinimumHeight(26);
    // Laid out for a right-to-left interface, mirrored in a left-to-right one.
    Core::followInterfaceDirection(tools, true);
    auto* toolsLayout = bare(new QHBoxLayout(tools), "horizontalLayout_9");
    toolsLayout->setSpacing(6);
    toolsLayout->setContentsMargins(9, 3, 9, 3);
    auto* menu = new Core::MenuWidget(tools);
    menu->setObjectName(QStringLiteral("MenuWidget"));
    menu->setVisibleSearchInCurrentText(false);
    menu->setVisibleNote(false);
    toolsLayout->addWidget(menu);
    m_layoutButton = new Core::LayoutButtonWidget(tools);
    m_layoutButton->setObjectName(QStringLiteral("LayoutButton_2"));
    m_layoutButton->setFixedHeight(21);
    m_layoutButton->setHorizontalStretchFactor(0.25);
    m_layoutButton->setVerticalStretchFactor(0.6);
    m_layoutButton->setProperty("veskStyleSheetType", QStringLiteral("veskPushButton"));
    toolsLayout->addWidget(m_layoutButton);
    m_toolBar = new Core::SearchToolBar(tools);
    m_toolBar->setObjectName(QStringLiteral("SearchToolBar_3"));
    // The stretch of 1 gives the tool bar the width left over by the menu and the layout button,
    // which are added with none.
    toolsLayout->addWidget(m_toolBar, 1);
    barLayout->addWidget(tools);

    m_searchWidget = new Widget(background);
    m_searchWidget->setObjectName(QStringLiteral("searchWidget"));
    backgroundLayout->addWidget(m_searchWidget);

    setBuddy(m_searchWidget);
    lineHolder->setBuddy(m_searchWidget);
    tools->setBuddy(m_searchWidget);
}

SearchTabWidget::~SearchTabWidget() = default;

// The constructor makes the page, so the pointer is set for any finished tab. Reading must mirror
// this order.
QDataStream& operator<<(QDataStream& stream, const SearchTabWidget& tab)
{
    Vesk::Serialization::serialize(stream, *tab.searchWidget());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, SearchTabWidget& tab)
{
    Vesk::Serialization::deserialize(stream, *tab.searchWidget());
    return stream;
}

} // namespace Vesk::UI::Search
