/*
 * Edits one note in a form and writes it back, settling conflicts with other programs on the way.
 * setNote copies the note into the fields, the change handlers set a shared flag once they see an
 * edit, and storeNote writes the fields back only if that flag is set. When the note was changed
 * or removed elsewhere, storing and deleting both go through settle, which asks the user and
 * returns what to do next. The edit state has to be set before setNote, since that call applies it
 * to the main text.
 */
#include "Vesk/UI/Core/Note/NoteWidget.h"

#include "Vesk/UI/Core/Color/ColorComboBox.h"
#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Note/TagManagerWidget.h"

#include "core/i18n/Translation.h"
#include "core/research/Note.h"
#include "core/research/NoteColorModel.h"
#include "core/research/NoteManager.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Exceptions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScroller>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace Model = Vesk::Research::Model;
using Vesk::Utility::TextPreProcess;

namespace {

// Starting content of both text fields, one empty right-to-left paragraph; setNote replaces it.
const QString emptyDocument =
    QStringLiteral("<html><head><style>body{font-family:'Vazir'; font-size:14px;}</style></head>"
                   "<body><p dir=\"rtl\"></p></body></html>");

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setProperty("veskStyleSheetType", QStringLiteral("veskHorizontalLine"));
    return frame;
}

} // namespace

// Builds and fills the fields first and connects their signals afterwards. Without a note the text
// handlers count every change as an edit, so connecting earlier would report the initial content
// as the user's work.
NoteWidget::NoteWidget(QWidget* parent) : QWidget(parent)
{
    colorModel = new Model::NoteColorModel(this);
    setupUi();
    noteBookComboBox->setVisible(showNoteBook);
    sourceLabel->clear();
    // Lets eventFilter trim the title when the field loses the focus.
    titleLineEdit->installEventFilter(this);
    fillNoteBooks();
    colorComboBox->setModel(colorModel);
    colorComboBox->clearSelection();
    connect(titleLineEdit, &QLineEdit::textChanged, this, &NoteWidget::onTitleEdited);
    connect(colorComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &NoteWidget::onColorCurrentChange);
    connect(textBrowserMainTxt, &QTextEdit::textChanged, this, &NoteWidget::onTextEdited);
    connect(annotateText, &QTextEdit::textChanged, this, &NoteWidget::onAnnotateEdited);
    connect(tagManagerWidget, &TagManagerWidget::edited, this, &NoteWidget::onEdited);
    makeUiState();
    setLineEditClearButtonStyle(titleLineEdit);
    LineEditStyleSetter::setTextEditeMenu(annotateText);
}

NoteWidget::~NoteWidget() = default;

void NoteWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Note"));
    resize(655, 367);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setFixedHeight(36);
    widget_2->setProperty("veskStyleSheetType", QStringLiteral("veskBgTabWidget"));
    auto* headerLayout = new QVBoxLayout(widget_2);
    headerLayout->setContentsMargins(9, 4, 9, 4);
    auto* widget_1 = new QWidget(widget_2);
    widget_1->setObjectName(QStringLiteral("widget_1"));
    widget_1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    headerLayout->addWidget(widget_1);
    auto* header = new QHBoxLayout(widget_1);
    header->setSpacing(5);
    header->setContentsMargins(0, 0, 0, 0);
    noteBookComboBox = new QComboBox(widget_1);
    noteBookComboBox->setObjectName(QStringLiteral("noteBookComboBox"));
    noteBookComboBox->setLayoutDirection(Qt::RightToLeft);
    noteBookComboBox->setProperty("veskStyleSheetType", QStringLiteral("veskComboBox"));
    header->addWidget(noteBookComboBox);
    titleLineEdit = new QLineEdit(widget_1);
    titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
    titleLineEdit->setProperty("veskStyleSheetType", QStringLiteral("veskLineEdit"));
    titleLineEdit->setPlaceholderText(QCoreApplication::translate("Note", "Untitled"));
    header->addWidget(titleLineEdit);
    colorComboBox = new ColorComboBox(widget_1);
    colorComboBox->setObjectName(QStringLiteral("colorComboBox"));
    colorComboBox->setLayoutDirection(Qt::RightToLeft);
    header->addWidget(colorComboBox);
    outer->addWidget(widget_2);

    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumSize(440, 260);
    widget->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    auto* body = new QVBoxLayout(widget);
    body->setSpacing(0);
    body->setContentsMargins(9, 2, 9, 9);
    auto* tagContainer = new QWidget(widget);
    tagContainer->setObjectName(QStringLiteral("tagContainer"));
    auto* tagLayout = new QHBoxLayout(tagContainer);
    tagLayout->setContentsMargins(0, 0, 0, 3);
    tagManagerWidget = new TagManagerWidget(tagContainer);
    tagManagerWidget->setObjectName(QStringLiteral("tagManagerWidget"));
    tagManagerWidget->setLayoutDirection(Qt::RightToLeft);
    tagLayout->addWidget(tagManagerWidget);
    body->addWidget(tagContainer);
    body->addWidget(line(widget, "line_3"));

    auto* widget_4 = new QWidget(widget);
    widget_4->setObjectName(QStringLiteral("widget_4"));
    auto* textLayout = new QVBoxLayout(widget_4);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textBrowserMainTxt = new QTextBrowser(widget_4);
    textBrowserMainTxt->setObjectName(QStringLiteral("textBrowserMainTxt"));
    textBrowserMainTxt->setLayoutDirection(Qt::RightToLeft);
    textBrowserMainTxt->setFrameShape(QFrame::NoFrame);
    textBrowserMainTxt->setUndoRedoEnabled(false);
    textBrowserMainTxt->setAcceptRichText(false);
    // With links not opened, a click on one cannot replace the note's text by another page.
    textBrowserMainTxt->setOpenLinks(false);
    textBrowserMainTxt->setOpenExternalLinks(false);
    textBrowserMainTxt->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    textBrowserMainTxt->setHtml(emptyDocument);
    textLayout->addWidget(textBrowserMainTxt);
    body->addWidget(widget_4, 1);
    body->addWidget(line(widget, "line"));

    auto* widget_5 = new QWidget(widget);
    widget_5->setObjectName(QStringLiteral("widget_5"));
    auto* sourceLayout = new QHBoxLayout(widget_5);
    sourceLayout->setContentsMargins(0, 2, 0, 2);
    sourceLabel = new QLabel(widget_5);
    sourceLabel->setObjectName(QStringLiteral("sourceLabel"));
    sourceLabel->setLayoutDirection(Qt::RightToLeft);
    sourceLayout->addWidget(sourceLabel);
    body->addWidget(widget_5);

    auto* widget_7 = new QWidget(widget);
    widget_7->setObjectName(QStringLiteral("widget_7"));
    widget_7->setMaximumHeight(70);
    auto* annotateLayout = new QVBoxLayout(widget_7);
    annotateLayout->setContentsMargins(0, 0, 0, 0);
    annotateText = new QTextEdit(widget_7);
    annotateText->setObjectName(QStringLiteral("annotateText"));
    annotateText->setLayoutDirection(Qt::LeftToRight);
    annotateText->setFrameShape(QFrame::Box);
    annotateText->setAcceptRichText(false);
    annotateText->setProperty("veskStyleSheetType", QStringLiteral("veskTextEdit"));
    annotateText->setPlaceholderText(QCoreApplication::translate("Note", "annotate"));
    annotateText->setHtml(emptyDocument);
    annotateLayout->addWidget(annotateText);
    body->addWidget(widget_7);
    outer->addWidget(widget);

    // The viewport is what receives the touches in a scroll area. Touch alone is grabbed, so
    // dragging with the mouse still selects text.
    QScroller::grabGesture(textBrowserMainTxt->viewport(), QScroller::TouchGesture);
    QScroller::grabGesture(annotateText->viewport(), QScroller::TouchGesture);
}

// Each entry carries the notebook's id as item data. setNote finds the entry by that id, and
// storing reads the id back, so the order and the titles do not matter.
void NoteWidget::fillNoteBooks()
{
    try {
        for (const auto& book : Model::NoteBook::getNoteBooks())
            noteBookComboBox->addItem(book->getTitle(), book->getId());
    } catch (const std::exception& e) {
        // The list stays empty; storing keeps the note's notebook.
        qWarning("The notebooks cannot be read: %s", e.what());
    }
}

// Shows a note and starts a new round of change tracking. An empty pointer is ignored, and the
// note shown before stays. settle calls this again with the same note after a reload.
void NoteWidget::setNote(const NotePointer& newNote)
{
    if (!newNote)
        return;
    // Assigned before the fields are filled: the setters below fire the change handlers, which
    // compare with this note and must not find the previous one.
    note = newNote;
    changed = false;
    titleLineEdit->setText(note->getTitle());

    // Stays -1, no entry selected, when the note has no notebook, the notebook is not in the list
    // or it cannot be read. storeNote then leaves the notebook as it is.
    int bookIndex = -1;
    try {
        if (const auto book = note->getNoteBook())
            bookIndex = noteBookComboBox->findData(book->getId());
    } catch (const std::exception& e) {
        qWarning("A note's notebook cannot be read: %s", e.what());
    }
    noteBookComboBox->setCurrentIndex(bookIndex);
    // Connected after the first selection, so that selection is not taken for an edit. The unique
    // connection keeps repeated setNote calls from running the slot several times per change.
    connect(noteBookComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &NoteWidget::onNoteBookCurrentChange, Qt::UniqueConnection);

    // Set before the combo box changes, so that onColorCurrentChange finds the same colour and
    // returns without reporting an edit.
    currentColor = note->getColor();
    const QModelIndex colorRow = colorModel->index(currentColor);
    colorComboBox->setCurrentIndex(colorRow.isValid() ? colorRow.row() : -1);

    textBrowserMainTxt->setStyleSheet(note->getStyleSheet());
    textBrowserMainTxt->setText(note->getText());
    // The edit state reaches the main text here and not in makeUiState, so a later setEditState
    // changes the title and colour fields but not this one.
    textBrowserMainTxt->setReadOnly(!editState);

    // The dash stays for a note without a document and for one whose place cannot be read.
    QString source = QStringLiteral("-");
    if (note->hasDocument()) {
        try {
            source = note->getAddressDisplay();
        } catch (const std::exception& e) {
            qWarning("A note's place cannot be read: %s", e.what());
        }
    }
    sourceLabel->setText(source);

    annotateText->setPlainText(note->getAnnotate());
    // setItems sends no edited signal, so filling the tags does not mark the note as changed.
    tagManagerWidget->setItems(note->getTagsStrList());
    makeUiState();
}

void NoteWidget::setEditState(bool edit)
{
    editState = edit;
    makeUiState();
}

void NoteWidget::setVisibleNoteBook(bool visible)
{
    // The wish is kept in its own flag, because isVisible() is also false while a parent is
    // hidden.
    showNoteBook = visible;
    noteBookComboBox->setVisible(visible);
}

void NoteWidget::setVisibleAddress(bool visible)
{
    showAddress = visible;
    sourceLabel->setVisible(visible);
}

// Trims the title and applies the edit state to it. The text is set only if trimming changes it,
// since setText moves the cursor to the end and clears the undo history.
void NoteWidget::setTitleState()
{
    const QString trimmed = titleLineEdit->text().trimmed();
    if (trimmed != titleLineEdit->text())
        titleLineEdit->setText(trimmed);
    titleLineEdit->setReadOnly(!editState);
}

void NoteWidget::makeUiState()
{
    setTitleState();
    colorComboBox->setEnabled(editState);
}

bool NoteWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titleLineEdit && event->type() == QEvent::FocusOut && editState)
        setTitleState();
    // The focus event is passed on, because the line edit needs it for its own cursor and
    // selection.
    return QWidget::eventFilter(watched, event);
}

// Sends edited for the first change only. The flag is cleared again by setNote, so there is at
// most one signal for each note set, and typing the old value back does not undo it.
void NoteWidget::onEdited()
{
    if (changed)
        return;
    changed = true;
    emit edited();
}

void NoteWidget::onTitleEdited()
{
    // Both sides are normalized, as storing normalizes the title too; a difference that
    // normalizeDigit removes is no edit.
    if (!note || TextPreProcess::normalizeDigit(titleLineEdit->text()) !=
                     TextPreProcess::normalizeDigit(note->getTitle()))
        onEdited();
}

void NoteWidget::onTextEdited()
{
    if (!note || textBrowserMainTxt->toPlainText() != note->getText())
        onEdited();
}

void NoteWidget::onAnnotateEdited()
{
    if (!note || annotateText->toPlainText() != note->getAnnotate())
        onEdited();
}

void NoteWidget::onColorCurrentChange(int)
{
    const QColor selected = colorComboBox->getSelectedColor();
    // Two invalid colours both mean that no colour is chosen, so going from one to the other is no
    // change.
    if (selected == currentColor || (!selected.isValid() && !currentColor.isValid()))
        return;
    currentColor = selected;
    textBrowserMainTxt->setStyleSheet(Model::Note::getStyleSheet(currentColor));
    onEdited();
}

void NoteWidget::onNoteBookCurrentChange(int index)
{
    if (!note)
        return;
    // 0 stands for no notebook on both sides. With a note in notebook 3, choosing the entry with
    // id 7 compares 7 with 3 and is an edit, while choosing id 3 is not.
    const int chosen = index < 0 ? 0 : noteBookComboBox->itemData(index).toInt();
    int held = 0;
    try {
        if (const auto book = note->getNoteBook())
            held = book->getId();
    } catch (const std::exception& e) {
        qWarning("A note's notebook cannot be read: %s", e.what());
    }
    if (chosen != held)
        onEdited();
}

// Logs the untranslated text with the exception's message and shows the user the translated text
// alone. The text has to be marked with QT_TRANSLATE_NOOP where it is passed, since tr gets a
// variable here and the translation tools cannot find it.
void NoteWidget::reportFailure(const char* what, const std::exception& e)
{
    qWarning("%s (%s)", what, e.what());
    MessageBox::critical(this, vesk::tr("Message"), vesk::tr(what));
}

// Returns true once the note is stored. The conflict exceptions of the write are handled in
// storeNoteInTransaction; other standard exceptions end here, are reported and give false.
bool NoteWidget::storeNote()
{
    if (!note)
        return false;
    try {
        if (!changed) {
            // An untouched new note is still stored, so Ok in the New Note dialog makes a note
            // even if nothing was typed. An untouched stored note is not written at all.
            if (!note->persistedAlready())
                note->persistOrUpdate();
            return true;
        }
        auto tm = Vesk::Research::NoteManager::getInstance()->getTransaction();
        const bool done = storeNoteInTransaction();
        // After a conflict that ended without a write, the transaction object goes out of scope
        // uncommitted.
        if (done)
            tm.commitIfOwner();
        return done;
    } catch (const std::exception& e) {
        // The editor keeps what the user wrote: they may try again.
        reportFailure(QT_TRANSLATE_NOOP("vesk", "The note cannot be stored."), e);
        return false;
    }
}

// Copies the fields into the note and writes it, calling itself again while the user insists on
// their version. For example, the write throws ObjectChanged, settle reloads the note and the user
// answers No: the second call copies the fields over the reloaded values and writes once more.
// Another change in the meantime only leads to the same question again.
bool NoteWidget::storeNoteInTransaction()
{
    note->setTitle(TextPreProcess::normalizeDigit(titleLineEdit->text()));
    note->setText(textBrowserMainTxt->toPlainText());
    note->setAnnotate(annotateText->toPlainText());
    // Without a notebook chosen the note stays in its own.
    if (noteBookComboBox->currentIndex() >= 0)
        if (const auto book = Model::NoteBook::getNoteBook(noteBookComboBox->currentData().toInt()))
            note->setNoteBook(book);
    // Taken from the member that setNote and onColorCurrentChange maintain, not from the combo
    // box, so a colour missing from the list is kept.
    note->setColor(currentColor);
    note->resetTags(tagManagerWidget->itemList());
    // The handlers only record the kind of conflict; the message boxes open after the exception
    // has been dealt with.
    Conflict conflict = Conflict::None;
    try {
        note->persistOrUpdate();
        return true;
    } catch (const Db::ObjectChanged&) {
        conflict = Conflict::Changed;
    } catch (const Db::ObjectNotPersistent&) {
        conflict = Conflict::Gone;
    }
    // The editor stays open with the user's text unless they chose
    // otherwise; a note gone elsewhere can still be copied from it.
    switch (settle(
        conflict,
        QT_TRANSLATE_NOOP("vesk",
                          "This note has been deleted by another program.\nYou cant change it anymore."),
        QT_TRANSLATE_NOOP("vesk", "This note has been modified by another program.\nDo you want to reload "
                                  "it and lose your changes?"))) {
    case Answer::Again:
        return storeNoteInTransaction();
    default:
        // Gone, Reloaded and Closed all mean that nothing was written, so storeNote does not
        // commit and the dialog stays open.
        return false;
    }
}

// Turns a conflict into an answer that the caller acts on. The note is reloaded before the
// question is asked, so from then on it holds the other program's values while the fields still
// show the user's.
NoteWidget::Answer NoteWidget::settle(Conflict conflict, const char* goneText, const char* question)
{
    try {
        // Joins the path of a reload that finds the note missing, so both cases show the same
        // message.
        if (conflict == Conflict::Gone)
            throw Db::ObjectNotPersistent();
        note->reload();
    } catch (const Db::ObjectNotPersistent&) {
        MessageBox::critical(this, vesk::tr("Conflict"), vesk::tr(goneText), QMessageBox::Ok);
        return Answer::Gone;
    }
    const auto answer = MessageBox::critical(this, vesk::tr("Conflict"), vesk::tr(question),
                                             QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // Fills the fields from the reloaded note and clears the changed flag, so the user's edits
        // are dropped only after Yes.
        setNote(note);
        return Answer::Reloaded;
    }
    // A question closed without an answer drops nothing the user wrote.
    return answer == QMessageBox::No ? Answer::Again : Answer::Closed;
}

// Returns true when the note no longer exists in the store, whoever removed it. Again, the answer
// No, tries the removal once more on the reloaded note.
bool NoteWidget::deleteNote()
{
    if (!note)
        return false;
    // A note that was never stored needs no removal.
    if (!note->persistedAlready())
        return true;
    try {
        Conflict conflict = Conflict::None;
        try {
            note->remove();
            return true;
        } catch (const Db::ObjectChanged&) {
            conflict = Conflict::Changed;
        } catch (const Db::ObjectNotPersistent&) {
            conflict = Conflict::Gone;
        }
        switch (settle(
            conflict, QT_TRANSLATE_NOOP("vesk", "This note has been deleted by another program already."),
            QT_TRANSLATE_NOOP("vesk", "This note has been modified by another program.\nDo you want to "
                                      "reload it and see the changes?"))) {
        case Answer::Gone:
            // Unlike in storing, a note already removed elsewhere is a success here, as the user
            // wanted it gone.
            return true;
        case Answer::Again:
            return deleteNote();
        default:
            return false;
        }
    } catch (const std::exception& e) {
        // Also catches what settle lets through, such as a reload that fails for another reason
        // than a missing note.
        reportFailure(QT_TRANSLATE_NOOP("vesk", "The note cannot be removed."), e);
        return false;
    }
}

} // namespace Vesk::UI::Core
