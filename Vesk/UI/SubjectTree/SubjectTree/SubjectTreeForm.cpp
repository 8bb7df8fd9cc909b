/*
 * Builds the widget tree of the subject-tree page: an outer tab widget with tabs for subjects,
 * mashahir and articles, each with a splitter that holds a tree first and its display second.
 * setupUi does the work through small helpers that create, name and lay out a widget, and stores
 * the pointers in the form for other code to use. Parents must exist before their children, and
 * pages must be in their tabs and stacks before the titles and the current indexes are set, so
 * those steps close the method. No articles, addresses or tree nodes are loaded here.
 */
#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeForm.h"

#include "core/settings/ThemeValues.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/SubjectTree/ArticleView/ArticleViewWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The parent given to the constructor owns the widget, so callers keep a plain pointer. The object
// name is set at once because style sheets can select by it, as the sheet of viewBgWidget does.
template <class W> W* make(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Constructing a layout with an owner installs it there, so call this once per widget: Qt refuses
// a second layout. Spacing starts at 0 instead of the style's value; a panel that wants gaps sets
// its own afterwards, as verticalLayout_24 does with 10.
template <class L> L* layout(QWidget* owner, const char* name, int left, int top, int right, int bottom)
{
    auto* l = new L(owner);
    l->setObjectName(QString::fromLatin1(name));
    l->setSpacing(0);
    l->setContentsMargins(left, top, right, bottom);
    return l;
}

// A page of a tab or stack, made where it stays (`parent`: the stack, or
// the tab widget's stack): moved in when added, it would have the style
// sheets go over all of it again.
QWidget* pageWidget(QWidget* parent, const char* name)
{
    return make<QWidget>(parent, name);
}

// Sets a dynamic property that style sheet rules can match. A change made after the widget is
// polished needs a repolish to show, so setupUi calls this right after creating the widget.
void styleType(QWidget* w, const char* type)
{
    w->setProperty("veskStyleSheetType", QString::fromLatin1(type));
}

// A row of a panel that never shows: the menu container and its menu.
void zeroHeight(QWidget* w)
{
    // 16777215 is Qt's value for no limit, so the width stays free while the height is held at 0;
    // the widget still exists and keeps its children.
    w->setMaximumSize(16777215, 0);
}

// The 36-pixel strip above an address list that holds its count.
QWidget* countStrip(QWidget* parent, const char* name, QHBoxLayout** strip, const char* layoutName,
                    QLabel** label, const char* labelName)
{
    QWidget* w = make<QWidget>(parent, name);
    // Equal minimum and maximum heights fix the strip at 36 pixels. Its layout and label go back
    // through the pointer arguments, which setupUi aims at the form's own members.
    w->setMinimumSize(0, 36);
    w->setMaximumSize(16777215, 36);
    styleType(w, "veskBgTabWidget");
    *strip = layout<QHBoxLayout>(w, layoutName, 0, 5, 25, 0);
    *label = make<QLabel>(w, labelName);
    (*strip)->addWidget(*label);
    return w;
}

// Like countStrip, but without a fixed height: the label wraps, so a long path takes more lines
// and the strip can grow with it. Margins of 25 keep the text off both sides.
QWidget* pathStrip(QWidget* parent, const char* name, QHBoxLayout** strip, const char* layoutName,
                   QLabel** label, const char* labelName)
{
    QWidget* w = make<QWidget>(parent, name);
    *strip = layout<QHBoxLayout>(w, layoutName, 25, 5, 25, 5);
    *label = make<QLabel>(w, labelName);
    (*label)->setWordWrap(true);
    (*strip)->addWidget(*label);
    return w;
}

// The handle is the gap the user drags, in pixels: setupUi uses 1 between a tree and its view and
// 3 between the upper and lower part of a view.
QSplitter* splitterOf(QWidget* parent, const char* name, Qt::Orientation orientation, int handle)
{
    auto* s = make<QSplitter>(parent, name);
    s->setOrientation(orientation);
    s->setHandleWidth(handle);
    return s;
}

} // namespace

namespace Ui {

using namespace Vesk::UI;

// Creates from the outside in and adds from the inside out: a widget is made under its final
// parent, filled, and then put into that parent's layout. In the end top owns everything, and
// since its layout is installed here, the method wants a fresh widget and a single call.
void SubjectTree::setupUi(QWidget* top)
{
    if (top->objectName().isEmpty())
        top->setObjectName(QStringLiteral("SubjectTree"));
    top->resize(647, 499);
    top->setMinimumSize(0, 0);
    top->setMaximumSize(16777215, 16777215);
    top->setWindowTitle(QStringLiteral("SubjectTree"));
    horizontalLayout = layout<QHBoxLayout>(top, "horizontalLayout", 0, 0, 0, 0);
    subjectTreeBgWidget = make<QWidget>(top, "subjectTreeBgWidget");
    styleType(subjectTreeBgWidget, "veskBgTabWidget");
    horizontalLayout_6 = layout<QHBoxLayout>(subjectTreeBgWidget, "horizontalLayout_6", 0, 11, 0, 0);
    baseTabWidget = make<QTabWidget>(subjectTreeBgWidget, "baseTabWidget");
    baseTabWidget->setTabShape(QTabWidget::Rounded);

    // Subjects: the tree beside either an address list over a book page or the result tabs.
    tab_1 = pageWidget(Core::tabPageParent(baseTabWidget), "tab_1");
    // The page already sits under the tab widget's stack but is no tab yet; addTab follows at the
    // end of the block, once its contents are complete.
    styleType(tab_1, "veskBgTabWidget");
    verticalLayout_11 = layout<QVBoxLayout>(tab_1, "verticalLayout_11", 0, 0, 0, 0);
    widget = make<QWidget>(tab_1, "widget");
    verticalLayout_2 = layout<QVBoxLayout>(widget, "verticalLayout_2", 0, 0, 0, 0);
    // The menu row takes no room: this container, the inner one and the menu each get their own
    // height limit of 0.
    container = make<Core::ContainerWidget>(widget, "container");
    container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    zeroHeight(container);
    container->setAcceptParentBuddy(false);
    horizontalLayout_2 = layout<QHBoxLayout>(container, "horizontalLayout_2", 0, 0, 0, 0);
    menuContainer = make<Core::ContainerWidget>(container, "menuContainer");
    zeroHeight(menuContainer);
    horizontalLayout_9 = layout<QHBoxLayout>(menuContainer, "horizontalLayout_9", 0, 0, 0, 0);
    MenuWidget = make<Core::MenuWidget>(menuContainer, "MenuWidget");
    zeroHeight(MenuWidget);
    MenuWidget->setVisibleSearchInCurrentText(false);
    MenuWidget->setVisibleNote(false);
    horizontalLayout_9->addWidget(MenuWidget);
    horizontalLayout_2->addWidget(menuContainer);
    verticalLayout_2->addWidget(container);
    // The splitter orders its parts by addWidget, so the tree is index 0 and the view index 1. The
    // expanding policy lets the splitter take the height that the menu row above leaves.
    subjectSplitter = splitterOf(widget, "subjectSplitter", Qt::Horizontal, 1);
    subjectSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    treeBgWidget = make<QWidget>(subjectSplitter, "treeBgWidget");
    // The top margin of 36 equals the fixed height of the count strip, so beside the first stack
    // page the tree starts level with the path strip under the count.
    verticalLayout_14 = layout<QVBoxLayout>(treeBgWidget, "verticalLayout_14", 0, 36, 0, 0);
    subjectTree = make<Core::TreeWidget>(treeBgWidget, "subjectTree");
    verticalLayout_14->addWidget(subjectTree);
    subjectSplitter->addWidget(treeBgWidget);
    // The sheet below selects #viewBgWidget, the name given here; rename one without the other and
    // the colour is lost. The selector also keeps the colour from spreading to the children.
    viewBgWidget = make<QWidget>(subjectSplitter, "viewBgWidget");
    // Its colour before its contents: a sheet set later would have the style
    // sheets go over all of them (three book pages) again.
    viewBgWidget->setStyleSheet(QStringLiteral("#viewBgWidget{background-color: %1;}")
                                    .arg(Vesk::getColor(QStringLiteral("Background"))));
    verticalLayout = layout<QVBoxLayout>(viewBgWidget, "verticalLayout", 0, 0, 0, 0);
    stackedWidget = make<QStackedWidget>(viewBgWidget, "stackedWidget");

    // Index 0 of the stack: count, path and address list above, one book page below, with no tabs
    // around them.
    page = pageWidget(stackedWidget, "page");
    verticalLayout_9 = layout<QVBoxLayout>(page, "verticalLayout_9", 0, 0, 0, 0);
    splitter = splitterOf(page, "splitter", Qt::Vertical, 3);
    widget_2 = make<QWidget>(splitter, "widget_2");
    verticalLayout_10 = layout<QVBoxLayout>(widget_2, "verticalLayout_10", 0, 0, 0, 0);
    widget_11 = countStrip(widget_2, "widget_11", &horizontalLayout_3, "horizontalLayout_3",
                           &subjectWidgetCountlabel, "subjectWidgetCountlabel");
    verticalLayout_10->addWidget(widget_11);
    pathBgWidget = pathStrip(widget_2, "pathBgWidget", &horizontalLayout_4, "horizontalLayout_4",
                             &subjectPathLabel, "subjectPathLabel");
    verticalLayout_10->addWidget(pathBgWidget);
    addressLazyTextView = make<Core::LazyTextViewWidget>(widget_2, "addressLazyTextView");
    verticalLayout_10->addWidget(addressLazyTextView);
    splitter->addWidget(widget_2);
    widget_7 = make<QWidget>(splitter, "widget_7");
    horizontalLayout_18 = layout<QHBoxLayout>(widget_7, "horizontalLayout_18", 0, 0, 0, 0);
    documentWidget = make<Document::DocumentWidget>(widget_7, "documentWidget");
    horizontalLayout_18->addWidget(documentWidget);
    splitter->addWidget(widget_7);
    verticalLayout_9->addWidget(splitter);
    stackedWidget->addWidget(page);

    // Index 1 of the stack, current once setupUi ends: the same kind of address list and book
    // page, but as the first of the result tabs. Its widgets, such as documentWidget_2, are
    // separate objects, so what is set on the first page does not appear here.
    page_2 = pageWidget(stackedWidget, "page_2");
    verticalLayout_17 = layout<QVBoxLayout>(page_2, "verticalLayout_17", 0, 0, 0, 0);
    othersBgWidget = make<QWidget>(page_2, "othersBgWidget");
    styleType(othersBgWidget, "veskBgTabWidget");
    verticalLayout_23 = layout<QVBoxLayout>(othersBgWidget, "verticalLayout_23", 0, 11, 4, 0);
    // The tabs go in as document, article and image, at indexes 0 to 2. Taking one out shifts
    // those after it, so find a page by its pointer, as retranslateUi does.
    resultTabWidget = make<QTabWidget>(othersBgWidget, "resultTabWidget");
    resultTabWidget->setTabShape(QTabWidget::Rounded);
    documentTab = pageWidget(Core::tabPageParent(resultTabWidget), "documentTab");
    verticalLayout_19 = layout<QVBoxLayout>(documentTab, "verticalLayout_19", 0, 0, 0, 0);
    splitter_2 = splitterOf(documentTab, "splitter_2", Qt::Vertical, 3);
    widget_8 = make<QWidget>(splitter_2, "widget_8");
    verticalLayout_18 = layout<QVBoxLayout>(widget_8, "verticalLayout_18", 0, 0, 0, 0);
    widget_14 = countStrip(widget_8, "widget_14", &horizontalLayout_17, "horizontalLayout_17",
                           &subjectWidgetCountlabel_2, "subjectWidgetCountlabel_2");
    verticalLayout_18->addWidget(widget_14);
    pathBgWidget_3 = pathStrip(widget_8, "pathBgWidget_3", &horizontalLayout_19, "horizontalLayout_19",
                               &subjectPathLabel_2, "subjectPathLabel_2");
    verticalLayout_18->addWidget(pathBgWidget_3);
    addressLazyTextView_2 = make<Core::LazyTextViewWidget>(widget_8, "addressLazyTextView_2");
    verticalLayout_18->addWidget(addressLazyTextView_2);
    splitter_2->addWidget(widget_8);
    widget_15 = make<QWidget>(splitter_2, "widget_15");
    horizontalLayout_20 = layout<QHBoxLayout>(widget_15, "horizontalLayout_20", 0, 0, 0, 0);
    documentWidget_2 = make<Document::DocumentWidget>(widget_15, "documentWidget_2");
    horizontalLayout_20->addWidget(documentWidget_2);
    splitter_2->addWidget(widget_15);
    verticalLayout_19->addWidget(splitter_2);
    // The title stays empty until retranslateUi, near the end of setupUi, looks the page up and
    // names it.
    resultTabWidget->addTab(documentTab, QString());

    ArticleResultTab = pageWidget(Core::tabPageParent(resultTabWidget), "ArticleResultTab");
    styleType(ArticleResultTab, "veskBgTabWidget");
    verticalLayout_12 = layout<QVBoxLayout>(ArticleResultTab, "verticalLayout_12", 0, 0, 0, 0);
    splitter_4 = splitterOf(ArticleResultTab, "splitter_4", Qt::Vertical, 3);
    widget_4 = make<QWidget>(splitter_4, "widget_4");
    // With no selector this sheet reaches the children too, so the list inside is white as well.
    widget_4->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    verticalLayout_13 = layout<QVBoxLayout>(widget_4, "verticalLayout_13", 15, 15, 15, 15);
    articleListView = make<QListView>(widget_4, "articleListView");
    articleListView->setFrameShape(QFrame::NoFrame);
    verticalLayout_13->addWidget(articleListView);
    splitter_4->addWidget(widget_4);
    widget_18 = make<QWidget>(splitter_4, "widget_18");
    horizontalLayout_29 = layout<QHBoxLayout>(widget_18, "horizontalLayout_29", 0, 0, 0, 0);
    // A second article view, apart from articleViewWidget in the Articles tab; each has its own
    // texts, picture and scene.
    articleViewWidget_2 = make<ArticleViewWidget>(widget_18, "articleViewWidget_2");
    // A direction set explicitly is not overridden by the parents, so the panel stays
    // left-to-right in a right-to-left interface.
    articleViewWidget_2->setLayoutDirection(Qt::LeftToRight);
    horizontalLayout_29->addWidget(articleViewWidget_2);
    splitter_4->addWidget(widget_18);
    verticalLayout_12->addWidget(splitter_4);
    resultTabWidget->addTab(ArticleResultTab, QString());

    imageResultTab = pageWidget(Core::tabPageParent(resultTabWidget), "imageResultTab");
    styleType(imageResultTab, "veskBgTabWidget");
    verticalLayout_16 = layout<QVBoxLayout>(imageResultTab, "verticalLayout_16", 0, 0, 0, 0);
    widget_12 = make<QWidget>(imageResultTab, "widget_12");
    horizontalLayout_5 = layout<QHBoxLayout>(widget_12, "horizontalLayout_5", 0, 0, 0, 0);
    listWidgetGallery = make<QListView>(widget_12, "listWidgetGallery");
    listWidgetGallery->setFrameShape(QFrame::NoFrame);
    listWidgetGallery->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Icon mode wraps the items and Adjust lays them out again at a resize, so the rows follow the
    // width and vertical scrolling is enough.
    listWidgetGallery->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidgetGallery->setSelectionBehavior(QAbstractItemView::SelectRows);
    listWidgetGallery->setMovement(QListView::Free);
    listWidgetGallery->setResizeMode(QListView::Adjust);
    listWidgetGallery->setSpacing(4);
    // IconMode changes the defaults of the list's layout properties, but Qt keeps those set
    // explicitly before, so Free, Adjust and the spacing of 4 survive this call.
    listWidgetGallery->setViewMode(QListView::IconMode);
    listWidgetGallery->setProperty("veskBackground", 1);
    horizontalLayout_5->addWidget(listWidgetGallery);
    verticalLayout_16->addWidget(widget_12);
    resultTabWidget->addTab(imageResultTab, QString());
    verticalLayout_23->addWidget(resultTabWidget);
    verticalLayout_17->addWidget(othersBgWidget);
    stackedWidget->addWidget(page_2);
    verticalLayout->addWidget(stackedWidget);
    subjectSplitter->addWidget(viewBgWidget);
    verticalLayout_2->addWidget(subjectSplitter);
    verticalLayout_11->addWidget(widget);
    baseTabWidget->addTab(tab_1, QString());

    // Mashahir: the tree beside the address list over a book page or the refusal panel.
    tab = pageWidget(Core::tabPageParent(baseTabWidget), "tab");
    // Follows the Subjects tab, with its own menu, splitter and tree, but has a single address
    // list and no result tabs.
    styleType(tab, "veskBgTabWidget");
    verticalLayout_8 = layout<QVBoxLayout>(tab, "verticalLayout_8", 0, 0, 0, 0);
    widget_9 = make<QWidget>(tab, "widget_9");
    verticalLayout_6 = layout<QVBoxLayout>(widget_9, "verticalLayout_6", 0, 0, 0, 0);
    container_2 = make<Core::ContainerWidget>(widget_9, "container_2");
    container_2->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    zeroHeight(container_2);
    container_2->setAcceptParentBuddy(false);
    horizontalLayout_14 = layout<QHBoxLayout>(container_2, "horizontalLayout_14", 0, 0, 0, 0);
    menuContainer_2 = make<Core::ContainerWidget>(container_2, "menuContainer_2");
    zeroHeight(menuContainer_2);
    horizontalLayout_15 = layout<QHBoxLayout>(menuContainer_2, "horizontalLayout_15", 0, 0, 0, 0);
    MenuWidget_2 = make<Core::MenuWidget>(menuContainer_2, "MenuWidget_2");
    zeroHeight(MenuWidget_2);
    MenuWidget_2->setVisibleSearchInCurrentText(false);
    horizontalLayout_15->addWidget(MenuWidget_2);
    horizontalLayout_14->addWidget(menuContainer_2);
    verticalLayout_6->addWidget(container_2);
    mashahirSplitter = splitterOf(widget_9, "mashahirSplitter", Qt::Horizontal, 1);
    mashahirSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    treeBgWidget_2 = make<QWidget>(mashahirSplitter, "treeBgWidget_2");
    // Here too 36 matches the count strip beside the tree: the strip fills 0 to 36, and the tree
    // and the path strip both begin at 36.
    horizontalLayout_16 = layout<QHBoxLayout>(treeBgWidget_2, "horizontalLayout_16", 0, 36, 0, 0);
    mashahirTree = make<Core::TreeWidget>(treeBgWidget_2, "mashahirTree");
    horizontalLayout_16->addWidget(mashahirTree);
    mashahirSplitter->addWidget(treeBgWidget_2);
    viewBgWidget_2 = make<QWidget>(mashahirSplitter, "viewBgWidget_2");
    verticalLayout_7 = layout<QVBoxLayout>(viewBgWidget_2, "verticalLayout_7", 0, 0, 0, 0);
    splitter_3 = splitterOf(viewBgWidget_2, "splitter_3", Qt::Vertical, 3);
    widget_16 = make<QWidget>(splitter_3, "widget_16");
    verticalLayout_22 = layout<QVBoxLayout>(widget_16, "verticalLayout_22", 0, 0, 0, 0);
    widget_13 = countStrip(widget_16, "widget_13", &horizontalLayout_8, "horizontalLayout_8",
                           &mashahirWidgetCountlabel, "mashahirWidgetCountlabel");
    verticalLayout_22->addWidget(widget_13);
    widget_10 = make<QWidget>(widget_16, "widget_10");
    verticalLayout_15 = layout<QVBoxLayout>(widget_10, "verticalLayout_15", 0, 0, 0, 0);
    pathBgWidget_2 = pathStrip(widget_10, "pathBgWidget_2", &horizontalLayout_13, "horizontalLayout_13",
                               &mashahirPathLabel, "mashahirPathLabel");
    verticalLayout_15->addWidget(pathBgWidget_2);
    mashahirLazyTextView = make<Core::LazyTextViewWidget>(widget_10, "mashahirLazyTextView");
    verticalLayout_15->addWidget(mashahirLazyTextView);
    verticalLayout_22->addWidget(widget_10);
    splitter_3->addWidget(widget_16);
    widget_17 = make<QWidget>(splitter_3, "widget_17");
    horizontalLayout_27 = layout<QHBoxLayout>(widget_17, "horizontalLayout_27", 0, 0, 0, 0);
    // Index 0 is the book page, index 1 a panel with a label over a read-only text. Only this
    // lower part switches, so the address list above stays in place.
    textStackedWidget_3 = make<QStackedWidget>(widget_17, "textStackedWidget_3");
    page_7 = pageWidget(textStackedWidget_3, "page_7");
    horizontalLayout_25 = layout<QHBoxLayout>(page_7, "horizontalLayout_25", 0, 0, 0, 0);
    mashahirDocumentWidget = make<Document::DocumentWidget>(page_7, "mashahirDocumentWidget");
    horizontalLayout_25->addWidget(mashahirDocumentWidget);
    textStackedWidget_3->addWidget(page_7);
    page_8 = pageWidget(textStackedWidget_3, "page_8");
    horizontalLayout_26 = layout<QHBoxLayout>(page_8, "horizontalLayout_26", 0, 0, 0, 0);
    bgWidget_3 = make<QWidget>(page_8, "bgWidget_3");
    styleType(bgWidget_3, "veskBackgroundColor");
    verticalLayout_24 = layout<QVBoxLayout>(bgWidget_3, "verticalLayout_24", 10, 10, 10, 0);
    // Overrides the 0 that layout() sets, for a 10-pixel gap between label and text.
    verticalLayout_24->setSpacing(10);
    label_3 = make<QLabel>(bgWidget_3, "label_3");
    label_3->setAlignment(Qt::AlignCenter);
    // retranslateUi does not touch this text, so code that shows the panel has to set the label
    // itself, also after a change of language.
    label_3->setText(QCoreApplication::translate("SubjectTree", "TextLabel"));
    verticalLayout_24->addWidget(label_3);
    textEdit_3 = make<QTextEdit>(bgWidget_3, "textEdit_3");
    textEdit_3->setFrameShape(QFrame::NoFrame);
    textEdit_3->setReadOnly(true);
    textEdit_3->setAcceptRichText(true);
    verticalLayout_24->addWidget(textEdit_3);
    horizontalLayout_26->addWidget(bgWidget_3);
    textStackedWidget_3->addWidget(page_8);
    horizontalLayout_27->addWidget(textStackedWidget_3);
    splitter_3->addWidget(widget_17);
    verticalLayout_7->addWidget(splitter_3);
    mashahirSplitter->addWidget(viewBgWidget_2);
    verticalLayout_6->addWidget(mashahirSplitter);
    verticalLayout_8->addWidget(widget_9);
    baseTabWidget->addTab(tab, QString());

    // Articles: the tree beside the article view.
    tab_2 = pageWidget(Core::tabPageParent(baseTabWidget), "tab_2");
    styleType(tab_2, "veskBgTabWidget");
    verticalLayout_5 = layout<QVBoxLayout>(tab_2, "verticalLayout_5", 0, 0, 0, 0);
    widget_3 = make<QWidget>(tab_2, "widget_3");
    // The top margin sits on the layout around the splitter, so tree and article start at the same
    // height; in the other tabs just the tree is pushed down.
    horizontalLayout_11 = layout<QHBoxLayout>(widget_3, "horizontalLayout_11", 0, 37, 0, 0);
    articleSplitter = splitterOf(widget_3, "articleSplitter", Qt::Horizontal, 1);
    treeBgWidget_3 = make<QWidget>(articleSplitter, "treeBgWidget_3");
    horizontalLayout_12 = layout<QHBoxLayout>(treeBgWidget_3, "horizontalLayout_12", 0, 0, 0, 0);
    articleTree = make<Core::TreeWidget>(treeBgWidget_3, "articleTree");
    horizontalLayout_12->addWidget(articleTree);
    articleSplitter->addWidget(treeBgWidget_3);
    viewBgWidget_3 = make<QWidget>(articleSplitter, "viewBgWidget_3");
    verticalLayout_3 = layout<QVBoxLayout>(viewBgWidget_3, "verticalLayout_3", 0, 0, 0, 0);
    widget_5 = make<QWidget>(viewBgWidget_3, "widget_5");
    horizontalLayout_7 = layout<QHBoxLayout>(widget_5, "horizontalLayout_7", 0, 0, 0, 0);
    widget_6 = make<QWidget>(widget_5, "widget_6");
    verticalLayout_4 = layout<QVBoxLayout>(widget_6, "verticalLayout_4", 0, 0, 0, 0);
    verticalLayout_4->setSpacing(10);
    articleViewWidget = make<ArticleViewWidget>(widget_6, "articleViewWidget");
    articleViewWidget->setLayoutDirection(Qt::LeftToRight);
    verticalLayout_4->addWidget(articleViewWidget);
    horizontalLayout_7->addWidget(widget_6);
    verticalLayout_3->addWidget(widget_5);
    articleSplitter->addWidget(viewBgWidget_3);
    horizontalLayout_11->addWidget(articleSplitter);
    verticalLayout_5->addWidget(widget_3);
    baseTabWidget->addTab(tab_2, QString());

    horizontalLayout_6->addWidget(baseTabWidget);
    horizontalLayout->addWidget(subjectTreeBgWidget);

    container->setBuddy(top);
    container_2->setBuddy(top);
    // Needs the tabs in place, since a page that is not found in its tab widget gets no title.
    retranslateUi(top);
    baseTabWidget->setCurrentIndex(0);
    // Selects page_2, the result tabs. These indexes follow the order of the addWidget and addTab
    // calls above, so reordering those changes what opens first.
    stackedWidget->setCurrentIndex(1);
    resultTabWidget->setCurrentIndex(0);
    textStackedWidget_3->setCurrentIndex(0);
}

// Sets tab titles and nothing else, so it can run again after a change of language. A page that is
// out of its tab widget has index -1 and is passed over; whoever puts it back has to supply the
// title. With the Articles result tab removed, for example, images moves from index 2 to 1 and is
// still named correctly.
void SubjectTree::retranslateUi(QWidget*)
{
    // By page: the result tabs are taken out and put back as nodes change.
    auto title = [](QTabWidget* tabs, QWidget* page, const char* text) {
        const int i = tabs->indexOf(page);
        if (i >= 0)
            tabs->setTabText(i, QCoreApplication::translate("SubjectTree", text));
    };
    // Inside the lambda translate() receives a variable, which lupdate cannot read; the macro
    // marks the literal for extraction, and its context has to equal the one passed to
    // translate().
    title(baseTabWidget, tab_1, QT_TRANSLATE_NOOP("SubjectTree", "Subjects"));
    title(baseTabWidget, tab, QT_TRANSLATE_NOOP("SubjectTree", "Mashahir"));
    title(baseTabWidget, tab_2, QT_TRANSLATE_NOOP("SubjectTree", "Articles"));
    title(resultTabWidget, documentTab, QT_TRANSLATE_NOOP("SubjectTree", "Display"));
    title(resultTabWidget, ArticleResultTab, QT_TRANSLATE_NOOP("SubjectTree", "Articles"));
    title(resultTabWidget, imageResultTab, QT_TRANSLATE_NOOP("SubjectTree", "images"));
}

} // namespace Ui
