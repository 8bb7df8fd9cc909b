/*
 * Shows a note's tags as a row of chips with an entry for a new tag at the end. The entry sends
 * the typed name with checkItem, and TagManagerWidget answers through checked: a new name turns
 * the entry into a chip and a fresh entry follows, while a duplicate clears it. The map from names
 * to chips is the list that itemList returns. While a name is being typed, a filter on the whole
 * application watches for presses outside the edit, which finish the entry as Enter does.
 */
#include "Vesk/UI/Core/Note/TagManagerWidget.h"

#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

#include "core/research/Note.h"

#include <QApplication>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

namespace Vesk::UI::Core {

namespace {

// The selector matches the object name that setupUi gives to bgWidget; renaming one without the
// other loses the border.
const QString chipFrame = QStringLiteral("#bgWidget{border: 1px solid rgb(175,175,175);border-radius: 7px;}");

QStringList knownTags()
{
    try {
        return Vesk::Research::Model::Tag::getItemsStrList();
    } catch (const std::exception& e) {
        // Completion is a help; the notes store that cannot give it is
        // reported where a note is read or stored.
        qWarning("Tag names cannot be read: %s", e.what());
        return {};
    }
}

} // namespace

// --- myMouseEventFilter

myMouseEventFilter::myMouseEventFilter(NewTagWidget* owner) : QObject(owner), owner(owner) {}

// Sees the events of all objects in the application while installed, so it reports a press and
// never consumes it. The cast skips objects that are not widgets, such as the native window object
// that gets the press first.
bool myMouseEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->parentWidget()) {
            // The position is relative to the widget pressed, which can be any; only global
            // coordinates can be compared with the tag edit.
            const QPoint global = widget->mapToGlobal(static_cast<QMouseEvent*>(event)->pos());
            // The owner may delete this watcher; the press goes on to its target.
            owner->mouseClicked(global);
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- NewTagWidget

void NewTagWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NewTag"));
    resize(100, 25);
    setMaximumSize(100, 25);
    setStyleSheet(QString());
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(stackedWidget);

    // Made without a parent, since adding the page to the stacked widget gives it one. Page 0
    // shows the label and page 1 the edit, and isEditing relies on this order.
    bgWidget = new QWidget;
    bgWidget->setObjectName(QStringLiteral("bgWidget"));
    auto* labelRow = new QHBoxLayout(bgWidget);
    labelRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    labelRow->setSpacing(4);
    labelRow->setContentsMargins(2, 2, 2, 0);
    newTagLabel = new QLabel(QCoreApplication::translate("NewTag", "New Tag ...."), bgWidget);
    newTagLabel->setObjectName(QStringLiteral("newTagLabel"));
    labelRow->addWidget(newTagLabel);
    closeBtn = new QPushButton(bgWidget);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    closeBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    closeBtn->setMinimumSize(16, 16);
    closeBtn->setProperty("veskStyleSheetType", QStringLiteral("btnMinClose"));
    labelRow->addWidget(closeBtn);
    stackedWidget->addWidget(bgWidget);

    auto* page_2 = new QWidget;
    page_2->setObjectName(QStringLiteral("page_2"));
    auto* editRow = new QHBoxLayout(page_2);
    editRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    editRow->setSpacing(5);
    editRow->setContentsMargins(0, 0, 0, 0);
    tagEdit = new QLineEdit(page_2);
    tagEdit->setObjectName(QStringLiteral("tagEdit"));
    tagEdit->setMaximumWidth(80);
    editRow->addWidget(tagEdit);
    stackedWidget->addWidget(page_2);
    stackedWidget->setCurrentIndex(0);

    // The label's text is the name under which the manager keeps this chip, so it is enough to
    // find it.
    connect(closeBtn, &QPushButton::clicked, this, [this] { emit removeItem(newTagLabel->text()); });
}

// Makes a finished chip. No event filter is installed, so pressing its label does not open the
// edit. Pass a QString: a plain string literal converts to bool first and would pick the other
// constructor.
NewTagWidget::NewTagWidget(const QString& name, QWidget* parent) : QWidget(parent)
{
    setupUi();
    newTagLabel->setText(name);
    newTagLabel->setToolTip(name);
    stackedWidget->setCurrentIndex(0);
    setChipFrame();
}

// Makes the entry for a new tag. With editMode it opens on the edit and takes the focus when first
// shown; without it the label waits for a press.
NewTagWidget::NewTagWidget(bool editMode, QWidget* parent) : QWidget(parent), focusOnShow(editMode)
{
    setupUi();
    stackedWidget->setCurrentIndex(editMode ? 1 : 0);
    closeBtn->hide();
    newTagLabel->installEventFilter(this);
    tagEdit->installEventFilter(this);
    auto* completer = new QCompleter(knownTags(), this);
    // Case is ignored for the suggestions only; the manager compares names exactly.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    tagEdit->setCompleter(completer);
}

NewTagWidget::~NewTagWidget() = default;

QString NewTagWidget::text() const
{
    return newTagLabel->text();
}

bool NewTagWidget::isEditing() const
{
    return stackedWidget->currentIndex() == 1;
}

void NewTagWidget::setChipFrame()
{
    bgWidget->setStyleSheet(chipFrame);
}

bool NewTagWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == newTagLabel && event->type() == QEvent::MouseButtonPress) {
        stackedWidget->setCurrentIndex(1);
        tagEdit->setFocus();
    } else if (watched == tagEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (stackedWidget->currentIndex() == 1) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    triggerCheckItem();
                    // The key is consumed, because a dialog around the editor could otherwise take
                    // Enter for its default button and Escape for closing.
                    return true;
                }
                if (key == Qt::Key_Escape) {
                    // checked clears the text before it changes the page, so the FocusOut caused
                    // by hiding the edit finds no name to send.
                    checked(false);
                    return true;
                }
            }
            break;
        case QEvent::FocusIn:
            // The watcher is installed a little later, because the press that opened the edit may
            // still be travelling to the parent widgets and would count as a press outside. The
            // second test inside covers two FocusIn events within the delay.
            if (!mouseWatcher)
                QTimer::singleShot(10, this, [this] {
                    if (mouseWatcher)
                        return;
                    mouseWatcher = new myMouseEventFilter(this);
                    qApp->installEventFilter(mouseWatcher);
                });
            break;
        case QEvent::FocusOut:
            triggerCheckItem();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewTagWidget::mouseClicked(const QPoint& global)
{
    if (!mouseWatcher)
        return;
    // With the edit at global (200, 300) and 80 wide, x from 200 to 279 is inside, and a press at
    // x 280 finishes the entry.
    const QRect edit(tagEdit->mapToGlobal(QPoint(0, 0)), tagEdit->size());
    if (!edit.contains(global))
        triggerCheckItem();
}

// Ends the typing and sends the name for checking. Enter, a lost focus and a press outside all
// lead here, often two of them for one entry, and the watcher pointer lets only the first through.
void NewTagWidget::triggerCheckItem()
{
    if (!mouseWatcher)
        return;
    // Deleted later: the watcher may be the caller.
    mouseWatcher->deleteLater();
    // The watcher lives until the event loop deletes it, so it is taken off the application now.
    // Both this and the null below come before checkItem, whose answer hides the edit and brings a
    // FocusOut back into this method.
    qApp->removeEventFilter(mouseWatcher);
    mouseWatcher = nullptr;
    // A name of spaces only counts as empty, and the entry returns to its label without a signal.
    const QString name = tagEdit->text().trimmed();
    if (!name.isEmpty()) {
        emit checkItem(name);
        return;
    }
    tagEdit->clear();
    stackedWidget->setCurrentIndex(0);
    closeBtn->hide();
}

// The manager's answer to checkItem. Accepted, this same widget becomes the chip: it shows the
// name, gets the frame and close button, and its label no longer opens the edit. Refused, it is an
// empty entry again.
void NewTagWidget::checked(bool accepted)
{
    if (accepted) {
        const QString name = tagEdit->text().trimmed();
        newTagLabel->setText(name);
        newTagLabel->setToolTip(name);
        newTagLabel->removeEventFilter(this);
        setChipFrame();
    } else {
        tagEdit->clear();
    }
    stackedWidget->setCurrentIndex(0);
    closeBtn->setVisible(accepted);
}

void NewTagWidget::showEvent(QShowEvent* event)
{
    // Only the first show takes the focus, so hiding and showing the note later does not pull the
    // user into the tag edit.
    if (focusOnShow) {
        focusOnShow = false;
        tagEdit->setFocus();
    }
    QWidget::showEvent(event);
}

// --- TagManagerWidget

TagManagerWidget::TagManagerWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TagManager"));
    resize(263, 58);
    setMaximumSize(16777215, 58);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_5"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    outer->addWidget(widget);
    auto* inner = new QHBoxLayout(widget);
    inner->setObjectName(QStringLiteral("horizontalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    scrollContainer = new ScrollContainerWidget(widget);
    scrollContainer->setObjectName(QStringLiteral("ScrollContainerWidget"));
    inner->addWidget(scrollContainer);
    scrollArea = new QScrollArea(scrollContainer);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 263, 58);
    contents->setProperty("veskBackground", 0);
    auto* contentsRow = new QHBoxLayout(contents);
    contentsRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    contentsRow->setSpacing(0);
    contentsRow->setContentsMargins(0, 0, 0, 0);
    widget_2 = new QWidget(contents);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    // Left alignment keeps the chips together at their own width instead of spreading them over
    // the scroll area.
    contentsRow->addWidget(widget_2, 0, Qt::AlignLeft);
    row = new QHBoxLayout(widget_2);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(3);
    row->setContentsMargins(0, 0, 0, 0);
    scrollArea->setWidget(contents);
}

TagManagerWidget::~TagManagerWidget() = default;

// Replaces the whole row without sending edited. The chips follow the set's order, which QSet does
// not define.
void TagManagerWidget::setItems(const QSet<QString>& items)
{
    clearItems();
    for (const QString& name : items) {
        auto* chip = new NewTagWidget(name, widget_2);
        connect(chip, &NewTagWidget::removeItem, this, &TagManagerWidget::onRemoveItem);
        row->addWidget(chip);
        tagWidgets.insert(name, chip);
    }
    newTagEntry = new NewTagWidget(false, widget_2);
    connect(newTagEntry, &NewTagWidget::checkItem, this, &TagManagerWidget::onCheckItem);
    row->addWidget(newTagEntry);
}

// Returns confirmed names only; text still being typed in the entry is not among them.
QSet<QString> TagManagerWidget::itemList() const
{
    const auto keys = tagWidgets.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

void TagManagerWidget::clearItems()
{
    if (newTagEntry) {
        row->removeWidget(newTagEntry);
        // Deleted at once, together with its mouse watcher, which is its child. For that reason
        // clearItems must not be called from a signal of the entry or of a chip.
        delete newTagEntry;
        newTagEntry = nullptr;
    }
    for (NewTagWidget* chip : qAsConst(tagWidgets)) {
        row->removeWidget(chip);
        delete chip;
    }
    tagWidgets.clear();
}

bool TagManagerWidget::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void TagManagerWidget::onCheckItem(QString name)
{
    // The comparison is exact: with "work" in the row, a second "work" is refused but "Work"
    // becomes its own tag.
    const bool accepted = !tagWidgets.contains(name);
    NewTagWidget* entry = newTagEntry;
    entry->checked(accepted);
    if (!accepted)
        return;
    tagWidgets.insert(name, entry);
    connect(entry, &NewTagWidget::removeItem, this, &TagManagerWidget::onRemoveItem);
    // The entry is a chip from now on, and only the new entry may ask for a check.
    disconnect(entry, &NewTagWidget::checkItem, this, &TagManagerWidget::onCheckItem);
    // Opens ready for typing, so several tags can be entered one after another.
    newTagEntry = new NewTagWidget(true, widget_2);
    connect(newTagEntry, &NewTagWidget::checkItem, this, &TagManagerWidget::onCheckItem);
    row->addWidget(newTagEntry);
    // The scroll bar's maximum grows only after the layout has taken in the new entry, so
    // scrolling right away would stop short of it.
    QTimer::singleShot(100, this, [this] {
        QScrollBar* bar = scrollArea->horizontalScrollBar();
        bar->setValue(bar->maximum());
    });
    needUpdate = true;
    emit edited();
}

void TagManagerWidget::onRemoveItem(QString name)
{
    // An unknown name gives a null pointer, so a second request for the same chip does nothing.
    NewTagWidget* chip = tagWidgets.value(name);
    if (!chip)
        return;
    row->removeWidget(chip);
    // Removed from the map before edited is sent, so a listener that calls itemList already gets
    // the shorter list.
    tagWidgets.remove(name);
    // The press that asked is still being delivered to the chip's button.
    chip->hide();
    chip->deleteLater();
    needUpdate = true;
    emit edited();
}

} // namespace Vesk::UI::Core
