/*
 * Builds the content of the full-window book dialog in code: a tool bar above a book page. The
 * form creates the widgets and names them, then joins bar and page by making the page the bar's
 * buddy, which is how the controls reach it. The widget's constructor runs the form first, since
 * the later steps use its pointers, then sets directions, texts and the page's panes. Title
 * changes of the page are passed on as the widget's own, and a language change sets the texts
 * again.
 */
#include "Vesk/UI/Document/FullDocument/FullDocumentWidget.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "core/i18n/Translation.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Vesk::UI::Document {

using Core::ContainerWidget;

// The tool bar's widgets by their names: those that start with a role name
// and "_" reach the book page under that role.
struct FullDocumentForm
{
    // None of these pointers own anything: each widget and layout belongs to its Qt parent. They
    // are null until setupUi has run.
    QVBoxLayout* verticalLayout;
    ContainerWidget* containerWidget1;
    QHBoxLayout* horizontalLayout_2;
    ContainerWidget* ChangeStackWidgetIndex_container;
    QHBoxLayout* horizontalLayout_5;
    QPushButton* bookTocTreeBtn;
    QPushButton* bookTocSearchBtn;
    QWidget* widget_3;
    QHBoxLayout* horizontalLayout_8;
    QFrame* line;
    QPushButton* GotoBibliography_btn;
    QComboBox* VolumeBox_comboBox;
    QComboBox* sectionBox_Combo;
    ContainerWidget* container_5;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* PreviousPage_btnPrevious;
    ContainerWidget* container_2;
    QHBoxLayout* horizontalLayout_3;
    QLineEdit* pageEdit_Page;
    QPushButton* pageCount_;
    QPushButton* NextPage_btnNext;
    ContainerWidget* container;
    QHBoxLayout* horizontalLayout;
    Core::MenuWidget* MenuWidget;
    DocumentWidget* document;

    // Creates a widget as a child of its parent, which will delete it, and names it. The names are
    // more than labels, because the page finds its controls by them; renaming one can cut it off
    // from the page.
    template <class W, class P> static W* make(P* parent, const char* name)
    {
        auto* w = new W(parent);
        w->setObjectName(QLatin1String(name));
        return w;
    }

    // Constructing the layout on a widget installs it there, so a widget can be given one row and
    // no second. Empty margins mean zero on all sides, not the style's defaults.
    static QHBoxLayout* row(QWidget* on, const char* name, int spacing, const QMargins& margins)
    {
        auto* layout = new QHBoxLayout(on);
        layout->setObjectName(QLatin1String(name));
        layout->setSpacing(spacing);
        layout->setContentsMargins(margins);
        return layout;
    }

    // A default QSize is -1 by -1 and so not valid: without a size the button keeps its natural
    // one, while {26, 26} fixes it.
    static QPushButton* button(QWidget* parent, const char* name, const char* style, const QSize& fixed = {})
    {
        auto* b = make<QPushButton>(parent, name);
        b->setProperty("veskStyleSheetType", QLatin1String(style));
        if (fixed.isValid())
            b->setFixedSize(fixed);
        return b;
    }

    // Meant to run once per form, as a widget accepts no second layout. Parents are made before
    // their children, and the order of the addWidget calls is the order of the controls in the
    // bar.
    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("FullDocument"));
        form->resize(747, 443);
        form->setMouseTracking(true);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        containerWidget1 = make<ContainerWidget>(form, "containerWidget1");
        containerWidget1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        containerWidget1->setMinimumSize(0, 37);
        containerWidget1->setMaximumSize(16777215, 36);
        containerWidget1->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
        horizontalLayout_2 = row(containerWidget1, "horizontalLayout_2", 5, {9, 0, 9, 0});

        // The container carries the role for both buttons, whose own names have no underscore and
        // so name no role.
        ChangeStackWidgetIndex_container = make<ContainerWidget>(containerWidget1, "ChangeStackWidgetIndex_container");
        horizontalLayout_5 = row(ChangeStackWidgetIndex_container, "horizontalLayout_5", 5, {});
        bookTocTreeBtn = button(ChangeStackWidgetIndex_container, "bookTocTreeBtn", "bookTocTreeBtn", {26, 26});
        bookTocTreeBtn->setCheckable(true);
        // The contents button starts pressed. Nothing in this form makes the two buttons
        // exclusive.
        bookTocTreeBtn->setChecked(true);
        bookTocSearchBtn = button(ChangeStackWidgetIndex_container, "bookTocSearchBtn", "bookTocSearchBtn", {26, 26});
        bookTocSearchBtn->setCheckable(true);
        horizontalLayout_5->addWidget(bookTocTreeBtn);
        horizontalLayout_5->addWidget(bookTocSearchBtn);
        horizontalLayout_2->addWidget(ChangeStackWidgetIndex_container);

        widget_3 = make<QWidget>(containerWidget1, "widget_3");
        horizontalLayout_8 = row(widget_3, "horizontalLayout_8", 0, {0, 5, 0, 5});
        line = make<QFrame>(widget_3, "line");
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        horizontalLayout_8->addWidget(line);
        horizontalLayout_2->addWidget(widget_3);

        GotoBibliography_btn = button(containerWidget1, "GotoBibliography_btn", "GotoBibliography");
        horizontalLayout_2->addWidget(GotoBibliography_btn);
        // Takes up the free width, so that the controls before it stay at the bar's start and
        // those after it at its end.
        horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        VolumeBox_comboBox = make<QComboBox>(containerWidget1, "VolumeBox_comboBox");
        VolumeBox_comboBox->setProperty("veskStyleSheetType", QStringLiteral("veskComboBox"));
        horizontalLayout_2->addWidget(VolumeBox_comboBox);
        sectionBox_Combo = make<QComboBox>(containerWidget1, "sectionBox_Combo");
        sectionBox_Combo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        sectionBox_Combo->setMinimumSize(80, 20);
        // Set on the box itself, so it keeps this direction whatever direction the tool bar takes
        // from the interface.
        sectionBox_Combo->setLayoutDirection(Qt::RightToLeft);
        sectionBox_Combo->setFrame(true);
        sectionBox_Combo->setProperty("veskStyleSheetType", QStringLiteral("veskComboBox"));
        horizontalLayout_2->addWidget(sectionBox_Combo);

        container_5 = make<ContainerWidget>(containerWidget1, "container_5");
        // Leaves some room to spare: two arrows of 20, the page box's 71 and two gaps of 2 make
        // 115.
        container_5->setMinimumWidth(130);
        horizontalLayout_7 = row(container_5, "horizontalLayout_7", 2, {});
        // The page arrows run right to left: the previous-page button carries
        // the next-page look and the next-page button the previous-page one.
        PreviousPage_btnPrevious = button(container_5, "PreviousPage_btnPrevious", "NextPage_Button", {20, 20});
        container_2 = make<ContainerWidget>(container_5, "container_2");
        // Just holds both parts at their smallest: 30 for the page edit and 40 for the count, 70
        // together with no spacing.
        container_2->setMinimumWidth(71);
        horizontalLayout_3 = row(container_2, "horizontalLayout_3", 0, {});
        pageEdit_Page = make<QLineEdit>(container_2, "pageEdit_Page");
        pageEdit_Page->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        pageEdit_Page->setMinimumSize(30, 20);
        pageEdit_Page->setMaximumSize(60, 20);
        pageEdit_Page->setProperty("veskStyleSheetType", QStringLiteral("bookPageLineEdit"));
        // The trailing underscore is needed: it ends the role name, with nothing following it.
        pageCount_ = button(container_2, "pageCount_", "PageCount_Button");
        pageCount_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pageCount_->setMinimumSize(40, 20);
        pageCount_->setMaximumSize(16777215, 20);
        horizontalLayout_3->addWidget(pageEdit_Page);
        horizontalLayout_3->addWidget(pageCount_);
        NextPage_btnNext = button(container_5, "NextPage_btnNext", "PreviousPage_Button", {20, 20});
        // The constructor later sets this container right to left, so the first widget added
        // stands on the right: previous page right, page box in the middle, next page left.
        horizontalLayout_7->addWidget(PreviousPage_btnPrevious);
        horizontalLayout_7->addWidget(container_2);
        horizontalLayout_7->addWidget(NextPage_btnNext);
        horizontalLayout_2->addWidget(container_5);

        container = make<ContainerWidget>(containerWidget1, "container");
        container->setMinimumSize(70, 30);
        horizontalLayout = row(container, "horizontalLayout", 0, {});
        MenuWidget = make<Core::MenuWidget>(container, "MenuWidget");
        horizontalLayout->addWidget(MenuWidget);
        // Keeps the menu button at the start of its container when that is wider than the button.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        horizontalLayout_2->addWidget(container);
        verticalLayout->addWidget(containerWidget1);

        document = make<DocumentWidget>(form, "document");
        document->setAutoFillBackground(true);
        document->setProperty("veskStyleSheetTyle", QStringLiteral("veskBackgroundColor"));
        verticalLayout->addWidget(document);

        // Done last, when the controls and the page all exist, because setting the buddy hands the
        // container's controls to the page. A control added to the bar belongs above this line.
        containerWidget1->setBuddy(document);
    }
};

FullDocumentWidget::FullDocumentWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<FullDocumentForm>())
{
    ui->setupUi(this);
    // Has to follow setupUi, which creates the widgets passed here. It also gives the page box the
    // interface's direction again inside the right-to-left arrows.
    followInterfaceAroundPageArrows(ui->containerWidget1, ui->container_5, ui->container_2);
    retranslate();
    DocumentWidget* page = ui->document;
    // This window opens with the contents and find panes enabled, and without the page mark and
    // the settings pane.
    page->setVisibleTocPane(true);
    page->setVisibleFindPane(true);
    page->setVisiblePageMark(false);
    page->setVisibleSettingPane(false);
    // The book's title is the window's.
    connect(page, &QWidget::windowTitleChanged, this, &QWidget::windowTitleChanged);
}

// Defaulted here because the unique pointer needs the complete form type to delete it. That frees
// the struct of pointers; the widgets go with this widget as its children.
FullDocumentWidget::~FullDocumentWidget() = default;

DocumentWidget* FullDocumentWidget::document() const
{
    return ui->document;
}

// Holds the texts that depend on the language, for both the constructor and changeEvent. A new
// translated text of the bar belongs here, or it would keep its old language after a switch.
void FullDocumentWidget::retranslate()
{
    setWindowTitle(vesk::tr("FullDocument"));
    ui->bookTocTreeBtn->setToolTip(vesk::tr("Table of Content (Ctrl+L)"));
    ui->bookTocSearchBtn->setToolTip(vesk::tr("find (Ctrl+F)"));
    ui->GotoBibliography_btn->setToolTip(vesk::tr("Go to Bibliography (Ctrl+B)"));
}

void FullDocumentWidget::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. The texts were stored already
    // translated, so they must be looked up again; the base class still gets every event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Document
