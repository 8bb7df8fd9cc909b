/*
 * Gathers the pointers to the widgets and layouts of a page with three tree tabs, so that the
 * page's code can reach each part by name. SubjectTreeWidget allocates one of these, runs setupUi
 * on itself first, and works through the pointers from then on. The struct owns nothing: it has no
 * destructor, so deleting it frees no widget. Since it holds pointers alone, the forward
 * declarations above it are enough, and code that calls into a widget must include that widget's
 * own header.
 */
#pragma once

class ArticleViewWidget;
class QHBoxLayout;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace Vesk::UI::Core {
class ContainerWidget;
class LazyTextViewWidget;
class MenuWidget;
class TreeWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Ui {

// The form "SubjectTree": the tabs of the three trees, each a tree beside
// what its chosen node leads to. The style sheet and the page find the
// widgets by these names.
struct SubjectTree
{
    // Has to run before any pointer below is read, because the members have no initial values of
    // their own.
    void setupUi(QWidget* top);
    // Runs again at each language change; the page writes the result counts after it, since they
    // are not fixed texts.
    void retranslateUi(QWidget* top);

    QHBoxLayout* horizontalLayout;
    QWidget* subjectTreeBgWidget;
    QHBoxLayout* horizontalLayout_6;
    QTabWidget* baseTabWidget;
    // "Subjects"
    QWidget* tab_1;
    QVBoxLayout* verticalLayout_11;
    QWidget* widget;
    QVBoxLayout* verticalLayout_2;
    Vesk::UI::Core::ContainerWidget* container;
    QHBoxLayout* horizontalLayout_2;
    Vesk::UI::Core::ContainerWidget* menuContainer;
    QHBoxLayout* horizontalLayout_9;
    Vesk::UI::Core::MenuWidget* MenuWidget;
    QSplitter* subjectSplitter;
    QWidget* treeBgWidget;
    QVBoxLayout* verticalLayout_14;
    Vesk::UI::Core::TreeWidget* subjectTree;
    QWidget* viewBgWidget;
    QVBoxLayout* verticalLayout;
    // Index 0 shows addresses alone, index 1 adds the tabs for articles and pictures.
    // setResultPage switches it together with the matching label, list and document widget.
    QStackedWidget* stackedWidget;
    QWidget* page;
    QVBoxLayout* verticalLayout_9;
    QSplitter* splitter;
    QWidget* widget_2;
    QVBoxLayout* verticalLayout_10;
    QWidget* widget_11;
    QHBoxLayout* horizontalLayout_3;
    QLabel* subjectWidgetCountlabel;
    QWidget* pathBgWidget;
    QHBoxLayout* horizontalLayout_4;
    QLabel* subjectPathLabel;
    // Shares one address model with addressLazyTextView_2, so both lists hold the same rows, while
    // each has its own selection.
    Vesk::UI::Core::LazyTextViewWidget* addressLazyTextView;
    QWidget* widget_7;
    QHBoxLayout* horizontalLayout_18;
    Vesk::UI::Document::DocumentWidget* documentWidget;
    QWidget* page_2;
    QVBoxLayout* verticalLayout_17;
    QWidget* othersBgWidget;
    QVBoxLayout* verticalLayout_23;
    // The article and picture tabs are taken out and added again for each chosen node, and the
    // page counts on them landing at indexes 1 and 2.
    QTabWidget* resultTabWidget;
    QWidget* documentTab;
    QVBoxLayout* verticalLayout_19;
    QSplitter* splitter_2;
    QWidget* widget_8;
    QVBoxLayout* verticalLayout_18;
    QWidget* widget_14;
    QHBoxLayout* horizontalLayout_17;
    QLabel* subjectWidgetCountlabel_2;
    QWidget* pathBgWidget_3;
    QHBoxLayout* horizontalLayout_19;
    QLabel* subjectPathLabel_2;
    Vesk::UI::Core::LazyTextViewWidget* addressLazyTextView_2;
    QWidget* widget_15;
    QHBoxLayout* horizontalLayout_20;
    Vesk::UI::Document::DocumentWidget* documentWidget_2;
    QWidget* ArticleResultTab;
    QVBoxLayout* verticalLayout_12;
    QSplitter* splitter_4;
    QWidget* widget_4;
    QVBoxLayout* verticalLayout_13;
    QListView* articleListView;
    QWidget* widget_18;
    QHBoxLayout* horizontalLayout_29;
    // Shows the article picked in articleListView; articleViewWidget, without the suffix, serves
    // the article tree.
    ArticleViewWidget* articleViewWidget_2;
    QWidget* imageResultTab;
    QVBoxLayout* verticalLayout_16;
    QWidget* widget_12;
    QHBoxLayout* horizontalLayout_5;
    QListView* listWidgetGallery;
    // "Mashahir"
    QWidget* tab;
    QVBoxLayout* verticalLayout_8;
    QWidget* widget_9;
    QVBoxLayout* verticalLayout_6;
    Vesk::UI::Core::ContainerWidget* container_2;
    QHBoxLayout* horizontalLayout_14;
    Vesk::UI::Core::ContainerWidget* menuContainer_2;
    QHBoxLayout* horizontalLayout_15;
    Vesk::UI::Core::MenuWidget* MenuWidget_2;
    QSplitter* mashahirSplitter;
    QWidget* treeBgWidget_2;
    QHBoxLayout* horizontalLayout_16;
    Vesk::UI::Core::TreeWidget* mashahirTree;
    QWidget* viewBgWidget_2;
    QVBoxLayout* verticalLayout_7;
    QSplitter* splitter_3;
    QWidget* widget_16;
    QVBoxLayout* verticalLayout_22;
    QWidget* widget_13;
    QHBoxLayout* horizontalLayout_8;
    QLabel* mashahirWidgetCountlabel;
    QWidget* widget_10;
    QVBoxLayout* verticalLayout_15;
    QWidget* pathBgWidget_2;
    QHBoxLayout* horizontalLayout_13;
    QLabel* mashahirPathLabel;
    Vesk::UI::Core::LazyTextViewWidget* mashahirLazyTextView;
    QWidget* widget_17;
    QHBoxLayout* horizontalLayout_27;
    // Index 0 shows the book, index 1 the refusal with the passage alone in textEdit_3.
    QStackedWidget* textStackedWidget_3;
    QWidget* page_7;
    QHBoxLayout* horizontalLayout_25;
    Vesk::UI::Document::DocumentWidget* mashahirDocumentWidget;
    QWidget* page_8;
    QHBoxLayout* horizontalLayout_26;
    QWidget* bgWidget_3;
    QVBoxLayout* verticalLayout_24;
    QLabel* label_3;
    QTextEdit* textEdit_3;
    // "Articles"
    QWidget* tab_2;
    QVBoxLayout* verticalLayout_5;
    QWidget* widget_3;
    QHBoxLayout* horizontalLayout_11;
    QSplitter* articleSplitter;
    QWidget* treeBgWidget_3;
    QHBoxLayout* horizontalLayout_12;
    Vesk::UI::Core::TreeWidget* articleTree;
    QWidget* viewBgWidget_3;
    QVBoxLayout* verticalLayout_3;
    QWidget* widget_5;
    QHBoxLayout* horizontalLayout_7;
    QWidget* widget_6;
    QVBoxLayout* verticalLayout_4;
    ArticleViewWidget* articleViewWidget;
};

} // namespace Ui
