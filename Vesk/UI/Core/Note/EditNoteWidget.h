#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QDialogButtonBox;

namespace Vesk::Document {
class IRange;
}
namespace Vesk::Research::Model {
class Note;
class NoteBook;
} // namespace Vesk::Research::Model

namespace Vesk::UI::Core {

class NoteWidget;

// The New Note and Edit Note dialog around a note editor. Made only through
// createNote and editNote, which show it modal without waiting and report
// the outcome through a completion function.
class VESK_EXPORT EditNoteWidget : public FrameWidget
{
    Q_OBJECT
public:
    using NotePointer = std::shared_ptr<Vesk::Research::Model::Note>;

    ~EditNoteWidget() override;

    // A new note for a range (may be empty) in a notebook (empty: the
    // default one). `done` gets the stored note after Ok.
    static bool createNote(QWidget* parent, std::shared_ptr<const Vesk::Document::IRange> range,
                           std::shared_ptr<Vesk::Research::Model::NoteBook> noteBook,
                           std::function<void(NotePointer)> done);
    // Edits a stored note; `done` learns whether it was deleted. False, and
    // nothing shown, for an empty note.
    static bool editNote(QWidget* parent, NotePointer note, std::function<void(bool)> done);

    NotePointer getNote() const { return note; }
    bool isNoteDeleted() const { return deleted; }
    void modalShow();
    NoteWidget* editor() const { return noteWidget; }
    QDialogButtonBox* buttons() const { return buttonBox; }

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    EditNoteWidget(QWidget* parent, std::shared_ptr<const Vesk::Document::IRange> range,
                   std::shared_ptr<Vesk::Research::Model::NoteBook> noteBook);
    EditNoteWidget(QWidget* parent, NotePointer note);
    void setupUi();
    // The dialog goes once it has finished.
    void deleteWhenFinished();

    std::shared_ptr<const Vesk::Document::IRange> range;
    NotePointer note;
    bool deleted = false;
    NoteWidget* noteWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

} // namespace Vesk::UI::Core
