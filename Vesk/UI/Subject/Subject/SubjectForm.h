/*
 * Builds the widget tree of the subject page in code and hands out pointers to the parts the page
 * works with. setupUi creates a splitter with the result pane first and a tab pane second, fills
 * the keyword, tag and subject tabs, pairs the bars with their buddies, sets the texts through
 * retranslateUi and connects two signals to slots of the form. The private helpers create, name,
 * style and lay out single pieces, and listPage builds the tag and subject tabs from one pattern.
 * The pointers are unset until setupUi has run, so retranslateUi and the users of the members have
 * to come after it.
 */
#pragma once

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// The subject page's widgets, by the names the page and the panel
// containers look them up by.
class Ui_SubjectForm
{
public:
    using ContainerWidget = Vesk::UI::Core::ContainerWidget;
    using FacetContainerWidget = Vesk::UI::Core::FacetContainerWidget;
    using MenuWidget = Vesk::UI::Core::MenuWidget;

    // The widgets belong to their Qt parents below the form and go when it goes; this class
    // deletes none of them and the pointers must not be used after that.
    QSplitter* splitter;
    QWidget* widget_4;
    ContainerWidget* container_4;
    QPushButton* contextMenuBtn;
    QLabel* subjectWidgetCountlabel;
    QPushButton* filterButton;
    Vesk::UI::Core::LazyTextViewWidget* detailedSubResultsWidget;
    QWidget* tabBgWidget;
    QTabWidget* tabWidget;
    QWidget* keywordPage;
    QWidget* tagPage;
    QWidget* subjectPage;
    QPushButton* KeyBookIds_button;
    QPushButton* KeywordType_button;
    QSplitter* keySplitter;
    FacetContainerWidget* keyFacetContainer;
    QWidget* relatedTabBgWidget;
    QTabWidget* keyRelatedTabWidget;
    QWidget* relatedTab;
    QWidget* derivedTab;
    FacetContainerWidget* keyRelatedFacetContainer;
    FacetContainerWidget* keyDerivedFacetContainer;
    // Footer of the keyword tab. The footers of the tag and subject tabs are container_2 and
    // container_3, whereas container_4 is the header of the result pane.
    ContainerWidget* container;
    QCheckBox* relatedCheckBox;
    // The member has the name of its type, so an alias like those at the top of the class would
    // clash with it; the type is spelled out in full instead.
    Vesk::UI::Core::CountWidget* CountWidget;
    QPushButton* keywordNavBtn;
    QPushButton* TagBookIds_button;
    FacetContainerWidget* tagFacetContainer;
    ContainerWidget* container_2;
    // The numbers do not run in step: this count sits in container_2 on the tag tab, and
    // CountWidget_2 sits in container_3 on the subject tab.
    Vesk::UI::Core::CountWidget* CountWidget_3;
    QPushButton* tagNavBtn;
    QPushButton* SubBookIds_button;
    FacetContainerWidget* subFacetContainer;
    ContainerWidget* container_3;
    Vesk::UI::Core::CountWidget* CountWidget_2;
    QPushButton* subjectNavBtn;

    // Call it once, on a form that has no layout yet, since a widget takes a single top-level
    // layout. The form must have the slots onCurrentTabChanged(int) and
    // onRelatedKeywordsState(int).
    void setupUi(QWidget* form)
    {
        // A name the caller has already given stays, so style rules or lookups that use it go on
        // working.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("SubjectForm"));
        form->resize(784, 561);
        // The result pane is added first, at the far end from the tabs.
        Vesk::UI::Core::followInterfaceDirection(form, true);
        auto* formLayout = vbox(form, QStringLiteral("verticalLayout"), 0, {0, 0, 0, 0});
        auto* widget = named(new QWidget(form), "widget");
        widget->setProperty("veskBackground", 1);
        formLayout->addWidget(widget);
        auto* widgetLayout = vbox(widget, QStringLiteral("verticalLayout_11"), 0, {0, 0, 0, 0});
        splitter = named(new QSplitter(widget), "splitter");
        splitter->setOrientation(Qt::Horizontal);
        splitter->setHandleWidth(1);
        // A pane cannot be dragged shut; it stops at its minimum width, which is 350 for the tab
        // pane. For the result pane it is at least 259: the 250 of container_4 and the left margin
        // of 9 in widget_5.
        splitter->setChildrenCollapsible(false);
        style(splitter, "veskSplitterWhit2Header");
        widgetLayout->addWidget(splitter);

        // The result pane. Each pane goes in the splitter before it is
        // filled: the splitter measures what it is given, which has all in
        // it styled, shown or not.
        widget_4 = named(new QWidget(splitter), "widget_4");
        widget_4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The order of the addWidget calls sets the splitter index: 0 for the results, 1 for the
        // tabs. Code that sets sizes or stretch by index depends on it.
        splitter->addWidget(widget_4);
        auto* hl = hbox(widget_4, QStringLiteral("horizontalLayout"), 0, {0, 0, 0, 0});
        auto* widget_2 = styled(new QWidget(widget_4), "widget_2", "veskBgTabWidget");
        widget_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        hl->addWidget(widget_2);
        // The top margin of 36 moves the content down, so container_4, itself 36 high, takes the
        // band from 36 to 72 within widget_2.
        auto* vl2 = vbox(widget_2, QStringLiteral("verticalLayout_2"), 0, {0, 36, 0, 0});
        auto* widget_5 = styled(new QWidget(widget_2), "widget_5", "veskBgTabWidget");
        widget_5->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        vl2->addWidget(widget_5);
        auto* vl12 = vbox(widget_5, QStringLiteral("verticalLayout_12"), 0, {9, 0, 0, 0});
        container_4 = named(new ContainerWidget(widget_5), "container_4");
        container_4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        container_4->setMinimumSize(250, 36);
        // 16777215 is Qt's QWIDGETSIZE_MAX, meaning no limit. With the minimum above, the bar is
        // fixed at 36 in height and free in width from 250 up.
        container_4->setMaximumSize(16777215, 36);
        Vesk::UI::Core::followInterfaceDirection(container_4);
        container_4->setAcceptParentBuddy(false);
        vl12->addWidget(container_4);
        auto* hl5 = hbox(container_4, QStringLiteral("horizontalLayout_5"), 3, {0, 0, 9, 0});
        contextMenuBtn = styled(new QPushButton(container_4), "contextMenuBtn", "veskPushButton");
        hl5->addWidget(contextMenuBtn);
        subjectWidgetCountlabel = named(new QLabel(container_4), "subjectWidgetCountlabel");
        hl5->addWidget(subjectWidgetCountlabel);
        auto* container_5 = named(new ContainerWidget(container_4), "container_5");
        hl5->addWidget(container_5);
        auto* hl6 = hbox(container_5, QStringLiteral("horizontalLayout_6"), 6, {5, 0, 5, 0});
        // This menu and the next have no member pointing to them, so the object name is the one
        // handle by which other code can find them; renaming them breaks such a lookup without a
        // compile error.
        hl6->addWidget(menuWidget(container_5, "MenuWidget_2"));
        hl5->addWidget(menuWidget(container_4, "MenuWidgetContext"));
        // Takes up the free width and so pushes filterButton to the far end of the bar.
        hl5->addItem(spacer());
        filterButton = styled(new QPushButton(container_4), "filterButton", "veskPushButton");
        filterButton->setMinimumSize(0, 0);
        filterButton->setMaximumSize(16777215, 16777215);
        // A push button that is given a menu draws an arrow beside its text; this rule removes the
        // image and the room kept for it.
        filterButton->setStyleSheet(
            QStringLiteral("QPushButton::menu-indicator {\n    image: none;\n\twidth:0;\n}\n"));
        hl5->addWidget(filterButton);
        detailedSubResultsWidget =
            named(new Vesk::UI::Core::LazyTextViewWidget(widget_5), "detailedSubResultsWidget");
        detailedSubResultsWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A direction set on the widget itself is not replaced by that of its ancestors, so the
        // view stays left to right on a mirrored page.
        detailedSubResultsWidget->setLayoutDirection(Qt::LeftToRight);
        vl12->addWidget(detailedSubResultsWidget);

        // The tab pane.
        tabBgWidget = named(new QWidget(splitter), "tabBgWidget");
        tabBgWidget->setMinimumSize(350, 0);
        splitter->addWidget(tabBgWidget);
        auto* vl4 = vbox(tabBgWidget, QStringLiteral("verticalLayout_4"), 0, {0, 0, 0, 0});
        auto* widget_3 = styled(new QWidget(tabBgWidget), "widget_3", "veskBgTabWidget");
        vl4->addWidget(widget_3);
        auto* vl10 = vbox(widget_3, QStringLiteral("verticalLayout_10"), 0, {0, 11, 0, 0});
        tabWidget = styled(new QTabWidget(widget_3), "tabWidget", "");
        tabWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        Vesk::UI::Core::followInterfaceDirection(tabWidget);
        vl10->addWidget(tabWidget);

        // Each tab's page goes in its tab widget before it is filled: a page
        // put in once filled and shown has all in it styled again.
        keywordPage = named(new QWidget(), "keywordPage");
        // The tab starts without a title; retranslateUi fills it in at the end of setupUi. The
        // page was made without a parent, and addTab gives it one.
        tabWidget->addTab(keywordPage, QString());
        auto* keyPageLayout = vbox(keywordPage, QStringLiteral("verticalLayout_6"), 0, {0, 0, 0, 0});
        auto* keyBgWidget = named(new QWidget(keywordPage), "keyBgWidget");
        keyPageLayout->addWidget(keyBgWidget);
        auto* vl7 = vbox(keyBgWidget, QStringLiteral("verticalLayout_7"), 0, {0, 0, 0, 0});
        auto* container_6 =
            header(keyBgWidget, "container_6", QStringLiteral("horizontalLayout_7"), {9, 0, 9, 0});
        vl7->addWidget(container_6);
        KeyBookIds_button = styled(new QPushButton(container_6), "KeyBookIds_button", "veskPushButton");
        // header() has already put a horizontal layout on the bar, so layout() is not null here,
        // and the order of these calls is the order on screen.
        container_6->layout()->addWidget(KeyBookIds_button);
        KeywordType_button = styled(new QPushButton(container_6), "KeywordType_button", "veskPushButton");
        container_6->layout()->addWidget(KeywordType_button);
        container_6->layout()->addWidget(menuWidget(container_6, "MenuWidget_4"));
        container_6->layout()->addItem(spacer());
        auto* keyFacetBg = named(new QWidget(keyBgWidget), "keyFacerContanerBgWidget");
        vl7->addWidget(keyFacetBg);
        auto* vl14 = vbox(keyFacetBg, QStringLiteral("verticalLayout_14"), 0, {0, 0, 0, 0});
        keySplitter = named(new QSplitter(keyFacetBg), "keySplitter");
        keySplitter->setOrientation(Qt::Vertical);
        keySplitter->setHandleWidth(1);
        keySplitter->setChildrenCollapsible(false);
        vl14->addWidget(keySplitter);
        keyFacetContainer =
            styled(new FacetContainerWidget(keySplitter), "keyFacetContainer", "veskBackgroundColor");
        // Index 0 of the vertical splitter, the upper part; the related and derived lists come
        // below it as index 1.
        keySplitter->addWidget(keyFacetContainer);
        relatedTabBgWidget = styled(new QWidget(keySplitter), "relatedTabBgWidget", "veskBgTabWidget");
        keySplitter->addWidget(relatedTabBgWidget);
        auto* vl13 = vbox(relatedTabBgWidget, QStringLiteral("verticalLayout_13"), 0, {0, 11, 0, 0});
        keyRelatedTabWidget = named(new QTabWidget(relatedTabBgWidget), "keyRelatedTabWidget");
        vl13->addWidget(keyRelatedTabWidget);
        relatedTab = named(new QWidget(), "relatedTab");
        keyRelatedTabWidget->addTab(relatedTab, QString());
        // The page is already in its tab widget when facetPage fills it, in line with the order
        // kept for the main tabs.
        keyRelatedFacetContainer = facetPage(relatedTab, "verticalLayout_15", "keyRelatedFacetContainer");
        derivedTab = named(new QWidget(), "derivedTab");
        keyRelatedTabWidget->addTab(derivedTab, QString());
        keyDerivedFacetContainer = facetPage(derivedTab, "verticalLayout_16", "keyDerivedFacetContainer");
        container = styled(new ContainerWidget(keyBgWidget), "container", "veskFooterBgWidget");
        // The footer goes into the layout around the splitter and not into the splitter, so it
        // keeps its place at the bottom wherever the handle is dragged.
        vl7->addWidget(container);
        auto* hl2 = hbox(container, QStringLiteral("horizontalLayout_2"), 6, {9, 2, 9, 2});
        relatedCheckBox = named(new QCheckBox(container), "relatedCheckBox");
        hl2->addWidget(relatedCheckBox);
        // One spacer before the count and one after it share the free width, so the count floats
        // between the check box and the button.
        hl2->addItem(spacer());
        CountWidget = styled(new Vesk::UI::Core::CountWidget(container), "CountWidget", "");
        hl2->addWidget(CountWidget);
        hl2->addItem(spacer());
        keywordNavBtn = styled(new QPushButton(container), "keywordNavBtn", "veskHighlightPushButton");
        hl2->addWidget(keywordNavBtn);

        tagPage = named(new QWidget(), "tagPage");
        tabWidget->addTab(tagPage, QString());
        // The strings become object names, and the addresses at the end receive the widgets made
        // under them. Many neighbouring arguments have the same type, so the compiler does not
        // notice two that are swapped; keep each name in step with its member.
        listPage(tagPage, "verticalLayout_5", "tagBgWidget", "verticalLayout_8", "container_8",
                 "horizontalLayout_9", "TagBookIds_button", "MenuWidget_6", "tagFacetContainer",
                 "container_2", "horizontalLayout_3", "CountWidget_3", "tagNavBtn", &TagBookIds_button,
                 &tagFacetContainer, &container_2, &CountWidget_3, &tagNavBtn);
        subjectPage = named(new QWidget(), "subjectPage");
        tabWidget->addTab(subjectPage, QString());
        listPage(subjectPage, "verticalLayout_3", "subBgWidget", "verticalLayout_9", "container_10",
                 "horizontalLayout_11", "SubBookIds_button", "MenuWidget_8", "subFacetContainer",
                 "container_3", "horizontalLayout_4", "CountWidget_2", "subjectNavBtn", &SubBookIds_button,
                 &subFacetContainer, &container_3, &CountWidget_2, &subjectNavBtn);

        // Buddies are set after all panes are built because a bar is created before its partner:
        // container_4, for example, exists before detailedSubResultsWidget does, and that pointer
        // would still be unset.
        container_4->setBuddy(detailedSubResultsWidget);
        container_5->setBuddy(contextMenuBtn);
        container->setBuddy(keyFacetContainer);
        container_2->setBuddy(tagFacetContainer);
        container_3->setBuddy(subFacetContainer);

        retranslateUi(form);
        // Connections by SIGNAL and SLOT strings are resolved at run time. If the form lacks one
        // of the slots, the code still compiles and Qt merely prints a warning.
        QObject::connect(tabWidget, SIGNAL(currentChanged(int)), form, SLOT(onCurrentTabChanged(int)));
        QObject::connect(relatedCheckBox, SIGNAL(stateChanged(int)), form, SLOT(onRelatedKeywordsState(int)));
        // The first tab became current when it was added, before the connection was made, so this
        // call changes nothing and onCurrentTabChanged is not run during setup. A page that needs
        // its first tab loaded has to start that itself.
        tabWidget->setCurrentIndex(0);
        keyRelatedTabWidget->setCurrentIndex(0);
    }

    // Sets texts and creates nothing, so it can be called again after a change of language.
    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("SubjectForm", "Subjects"));
        contextMenuBtn->setText(QCoreApplication::translate("SubjectForm", "menu"));
        // A later call empties the label too, so the caller then has to put the count back.
        subjectWidgetCountlabel->setText(QString());
        filterButton->setToolTip(QCoreApplication::translate("SubjectForm", "View Options"));
        filterButton->setText(QCoreApplication::translate("SubjectForm", "View Options"));
        KeyBookIds_button->setText(QCoreApplication::translate("SubjectForm", "Books"));
        KeywordType_button->setText(QCoreApplication::translate("SubjectForm", "Keyword Type"));
        // The index is looked up by page, so tabs can be moved without a title landing on the
        // wrong one. For a page that is no longer in the widget indexOf gives -1, which setTabText
        // ignores.
        keyRelatedTabWidget->setTabText(keyRelatedTabWidget->indexOf(relatedTab),
                                        QCoreApplication::translate("SubjectForm", "Related"));
        keyRelatedTabWidget->setTabText(keyRelatedTabWidget->indexOf(derivedTab),
                                        QCoreApplication::translate("SubjectForm", "Derived"));
        relatedCheckBox->setText(QCoreApplication::translate("SubjectForm", "Related keywords"));
        keywordNavBtn->setText(QCoreApplication::translate("SubjectForm", "Search"));
        tabWidget->setTabText(tabWidget->indexOf(keywordPage),
                              QCoreApplication::translate("SubjectForm", "Keyword"));
        TagBookIds_button->setText(QCoreApplication::translate("SubjectForm", "Books"));
        tagNavBtn->setText(QCoreApplication::translate("SubjectForm", "Search"));
        tabWidget->setTabText(tabWidget->indexOf(tagPage), QCoreApplication::translate("SubjectForm", "Tag"));
        SubBookIds_button->setText(QCoreApplication::translate("SubjectForm", "Books"));
        subjectNavBtn->setText(QCoreApplication::translate("SubjectForm", "Search"));
        tabWidget->setTabText(tabWidget->indexOf(subjectPage),
                              QCoreApplication::translate("SubjectForm", "Subject"));
    }

private:
    // Returns its argument with the type it came in, so that a widget can be created, named and
    // assigned to a typed member in one expression.
    template <class W> static W* named(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // A style sheet rule that selects on a property is not evaluated again when the property
    // changes on a widget already styled. The value is therefore set while the page is being
    // built; a later change needs the widget to be polished anew.
    template <class W> static W* style(W* w, const char* value)
    {
        w->setProperty("veskStyleSheetType", QString::fromLatin1(value));
        return w;
    }
    template <class W> static W* styled(W* w, const char* name, const char* value)
    {
        return style(named(w, name), value);
    }
    // Margins run left, top, right, bottom, so {9, 2, 9, 2} means 9 at the sides and 2 above and
    // below. Both values are set for every layout because Qt would otherwise take them from the
    // current style.
    static void shape(QBoxLayout* layout, const QString& name, int spacing, const QMargins& margins)
    {
        layout->setObjectName(name);
        layout->setSpacing(spacing);
        layout->setContentsMargins(margins);
    }
    // Passing the widget to the constructor installs the layout on it and gives it the ownership.
    // The widget must not have a layout yet, or Qt refuses the new one with a warning.
    static QVBoxLayout* vbox(QWidget* on, const QString& name, int spacing, const QMargins& margins)
    {
        auto* layout = new QVBoxLayout(on);
        shape(layout, name, spacing, margins);
        return layout;
    }
    // Holds to the same condition as vbox. The items run from the leading edge, so the row is
    // mirrored when the widget's direction is right to left.
    static QHBoxLayout* hbox(QWidget* on, const QString& name, int spacing, const QMargins& margins)
    {
        auto* layout = new QHBoxLayout(on);
        shape(layout, name, spacing, margins);
        return layout;
    }
    // Prefers 40 by 20 and grows in width. The item has no owner until addItem hands it to a
    // layout, so each place needs a new one.
    static QSpacerItem* spacer()
    {
        return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    // The caller still has to add the result to a layout; the parent alone does not give it a
    // position.
    static MenuWidget* menuWidget(QWidget* parent, const char* name)
    {
        auto* menu = named(new MenuWidget(parent), name);
        menu->setVisibleSearchInCurrentText(false);
        menu->setVisibleNote(false);
        return menu;
    }
    // Makes a bar of fixed height 36 with an empty row layout, which the callers fill through
    // layout(). Adding the bar to the layout around it is left to them as well.
    static ContainerWidget* header(QWidget* parent, const char* name, const QString& layoutName,
                                   const QMargins& margins)
    {
        auto* bar = styled(new ContainerWidget(parent), name, "veskBgTabWidget");
        bar->setMinimumSize(0, 36);
        bar->setMaximumSize(16777215, 36);
        bar->setAcceptParentBuddy(false);
        hbox(bar, layoutName, 3, margins);
        return bar;
    }
    static FacetContainerWidget* facetPage(QWidget* page, const char* layoutName, const char* name)
    {
        auto* layout = vbox(page, QString::fromLatin1(layoutName), 0, {0, 0, 0, 0});
        auto* facets = styled(new FacetContainerWidget(page), name, "veskBackgroundColor");
        // The related and derived lists are the ones built here, so the containers of the keyword,
        // tag and subject lists keep their own default for this setting.
        facets->setHeaderSelectionWidgetVisibility(false);
        layout->addWidget(facets);
        return facets;
    }
    // Stacks a header bar, the facet list and a footer on a background widget that fills the page.
    // The results are written through the pointers at the end, none of which may be null, and some
    // are read again further down, so the order of the steps matters.
    static void listPage(QWidget* page, const char* pageLayout, const char* bgName, const char* bgLayout,
                         const char* headerName, const char* headerLayout, const char* booksName,
                         const char* menuName, const char* facetsName, const char* footerName,
                         const char* footerLayout, const char* countName, const char* navName,
                         QPushButton** books, FacetContainerWidget** facets, ContainerWidget** footer,
                         Vesk::UI::Core::CountWidget** count, QPushButton** nav)
    {
        auto* pl = vbox(page, QString::fromLatin1(pageLayout), 0, {0, 0, 0, 0});
        auto* bg = named(new QWidget(page), bgName);
        pl->addWidget(bg);
        auto* bl = vbox(bg, QString::fromLatin1(bgLayout), 0, {0, 0, 0, 0});
        auto* bar = header(bg, headerName, QString::fromLatin1(headerLayout), {5, 0, 5, 0});
        bl->addWidget(bar);
        *books = styled(new QPushButton(bar), booksName, "veskPushButton");
        bar->layout()->addWidget(*books);
        bar->layout()->addWidget(menuWidget(bar, menuName));
        bar->layout()->addItem(spacer());
        *facets = named(new FacetContainerWidget(bg), facetsName);
        bl->addWidget(*facets);
        *footer = styled(new ContainerWidget(bg), footerName, "veskFooterBgWidget");
        bl->addWidget(*footer);
        auto* fl = hbox(*footer, QString::fromLatin1(footerLayout), 6, {9, 2, 9, 2});
        // There is no check box in this footer, so the leading spacer alone keeps the count away
        // from the edge, and the second one pushes the button to the far end.
        fl->addItem(spacer());
        *count = named(new Vesk::UI::Core::CountWidget(*footer), countName);
        fl->addWidget(*count);
        fl->addItem(spacer());
        *nav = styled(new QPushButton(*footer), navName, "veskHighlightPushButton");
        fl->addWidget(*nav);
    }
};
