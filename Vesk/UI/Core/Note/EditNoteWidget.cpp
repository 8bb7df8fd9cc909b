/*
 * Puts a NoteWidget and a row of Ok, Cancel and Discard buttons into a modal dialog for making or
 * changing a note. createNote and editNote build the dialog, connect the caller's completion
 * function, arrange the deletion and show it without waiting for the user. The buttons later hand
 * storing and deleting to the NoteWidget, and the dialog is accepted only when that succeeds. The
 * completion function therefore runs after a successful Ok or Discard and is not called after
 * Cancel.
 */
#include "Vesk/UI/Core/Note/EditNoteWidget.h"

#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Note/NoteWidget.h"

#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/research/Note.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vesk::UI::Core {

namespace Model = Vesk::Research::Model;

void EditNoteWidget::setupUi()
{
    setObjectName(QStringLiteral("EditNote"));
    resize(467, 358);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto* bgWidget = new QWidget(this);
    bgWidget->setObjectName(QStringLiteral("bgWidget"));
    bgWidget->setProperty("veskStyleSheetType", QStringLiteral("veskBackgroundColor"));
    verticalLayout->addWidget(bgWidget);
    auto* verticalLayout_2 = new QVBoxLayout(bgWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    noteWidget = new NoteWidget(bgWidget);
    noteWidget->setObjectName(QStringLiteral("NoteWidget"));
    // Must come before setNote, which reads the edit state to decide whether the main text is
    // read-only.
    noteWidget->setEditState(true);
    noteWidget->setVisibleNoteBook(true);
    noteWidget->setVisibleAddress(false);
    verticalLayout_2->addWidget(noteWidget);
    auto* widget_6 = new QWidget(bgWidget);
    widget_6->setObjectName(QStringLiteral("widget_6"));
    widget_6->setLayoutDirection(Qt::RightToLeft);
    widget_6->setProperty("veskStyleSheetType", QStringLiteral("veskFooterBgWidget"));
    auto* horizontalLayout_10 = new QHBoxLayout(widget_6);
    horizontalLayout_10->setObjectName(QStringLiteral("horizontalLayout_10"));
    horizontalLayout_10->setSpacing(0);
    horizontalLayout_10->setContentsMargins(5, 5, 5, 5);
    buttonBox = new QDialogButtonBox(widget_6);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setCenterButtons(true);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                  QDialogButtonBox::Discard);
    horizontalLayout_10->addWidget(buttonBox);
    verticalLayout_2->addWidget(widget_6);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &EditNoteWidget::on_buttonBox_clicked);
}

EditNoteWidget::EditNoteWidget(QWidget* parent, std::shared_ptr<const Vesk::Document::IRange> givenRange,
                               std::shared_ptr<Model::NoteBook> noteBook)
    : FrameWidget(parent, false), range(std::move(givenRange))
{
    setupUi();
    // A note that was not stored yet has nothing to delete, so only Ok and Cancel stay.
    buttonBox->button(QDialogButtonBox::Discard)->hide();
    setWindowTitle(vesk::tr("New Note"));
    // An exception from here on leaves the constructor. C++ then destroys what was built and frees
    // the memory, so createNote has no dialog to clean up.
    if (!noteBook)
        noteBook = Model::NoteBook::getDefault();
    note = std::make_shared<Model::Note>(noteBook);
    if (range)
        note->setRange(range);
    noteWidget->setNote(note);
}

EditNoteWidget::EditNoteWidget(QWidget* parent, NotePointer given)
    : FrameWidget(parent, false), note(std::move(given))
{
    setupUi();
    setWindowTitle(vesk::tr("Edit Note"));
    noteWidget->setNote(note);
}

EditNoteWidget::~EditNoteWidget() = default;

void EditNoteWidget::on_buttonBox_clicked(QAbstractButton* button)
{
    // Ok has the accept role, Cancel the reject role and Discard the destructive role, so the
    // choice does not depend on the button texts.
    switch (buttonBox->buttonRole(button)) {
    case QDialogButtonBox::AcceptRole:
        // False keeps the dialog open with its fields, whether the store failed or a conflict was
        // not resolved by writing.
        if (noteWidget->storeNote())
            accept();
        break;
    case QDialogButtonBox::RejectRole:
        reject();
        break;
    case QDialogButtonBox::DestructiveRole:
        if (noteWidget->deleteNote()) {
            // Set before accept(), because the accepted handler reads the flag through
            // isNoteDeleted.
            deleted = true;
            accept();
        }
        break;
    default:
        break;
    }
}

void EditNoteWidget::modalShow()
{
    // show() returns at once, unlike exec(), so the outcome reaches the caller through signals.
    frame()->setWindowModality(Qt::WindowModal);
    frame()->setModal(true);
    frame()->show();
}

void EditNoteWidget::deleteWhenFinished()
{
    // Deletes the whole frame, and with deleteLater, because the signal is sent from dialog code
    // that is still running.
    connect(
        this, &FrameWidget::finished, this, [this] { frame()->deleteLater(); }, Qt::DirectConnection);
}

bool EditNoteWidget::createNote(QWidget* parent, std::shared_ptr<const Vesk::Document::IRange> range,
                                std::shared_ptr<Model::NoteBook> noteBook,
                                std::function<void(NotePointer)> done)
{
    EditNoteWidget* dialog = nullptr;
    try {
        dialog = new EditNoteWidget(parent, std::move(range), std::move(noteBook));
    } catch (const std::exception& e) {
        // The notes store cannot be opened: no note can be made now.
        qWarning("A new note cannot be made: %s", e.what());
        MessageBox::critical(parent, vesk::tr("Message"), vesk::tr("Your notes cannot be read."));
        return false;
    }
    // The direct connection runs done inside the signal, while the dialog behind the raw pointer
    // still exists.
    if (done)
        connect(
            dialog, &FrameWidget::accepted, dialog, [dialog, done] { done(dialog->getNote()); },
            Qt::DirectConnection);
    dialog->deleteWhenFinished();
    dialog->modalShow();
    return true;
}

bool EditNoteWidget::editNote(QWidget* parent, NotePointer note, std::function<void(bool)> done)
{
    if (!note)
        return false;
    auto* dialog = new EditNoteWidget(parent, std::move(note));
    // Ok and Discard both end in accepted; the flag tells them apart, true after Discard and false
    // after Ok.
    if (done)
        connect(
            dialog, &FrameWidget::accepted, dialog, [dialog, done] { done(dialog->isNoteDeleted()); },
            Qt::DirectConnection);
    dialog->deleteWhenFinished();
    dialog->modalShow();
    return true;
}

} // namespace Vesk::UI::Core
