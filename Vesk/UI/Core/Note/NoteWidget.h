#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTextEdit;

namespace Vesk::Research::Model {
class Note;
class NoteColorModel;
} // namespace Vesk::Research::Model

namespace Vesk::UI::Core {

class ColorComboBox;
class TagManagerWidget;

// The editor of one research note: title, quoted text, annotation, colour,
// tags and notebook. It tells whether the user changed anything, writes
// the note back, and settles with the user a note that another program
// changed or removed meanwhile; whatever the user does, what they wrote
// stays in the editor until it is stored or they choose to drop it.
class VESK_EXPORT NoteWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool editState READ isEditState WRITE setEditState)
    Q_PROPERTY(bool ShowNoteBook READ visibleNoteBook WRITE setVisibleNoteBook)
    Q_PROPERTY(bool ShowAddress READ visibleAddress WRITE setVisibleAddress)

public:
    using NotePointer = std::shared_ptr<Vesk::Research::Model::Note>;

    explicit NoteWidget(QWidget* parent = nullptr);
    ~NoteWidget() override;

    void setNote(const NotePointer& note);
    NotePointer getNote() const { return note; }
    bool hasNote() const { return note != nullptr; }

    void setEditState(bool edit);
    bool isEditState() const { return editState; }
    bool isChange() const { return changed; }
    void setVisibleNoteBook(bool visible);
    bool visibleNoteBook() const { return showNoteBook; }
    void setVisibleAddress(bool visible);
    bool visibleAddress() const { return showAddress; }

    // Writes the editor's values to the note. True when the editing is
    // done: stored, or the note is gone and cannot be stored any more.
    // False leaves the editor open: the user chose to see the other
    // program's version, closed the question, or the store failed.
    bool storeNote();
    // Removes the note; true and false as for storeNote.
    bool deleteNote();

    // The editor's fields, for the views that embed it.
    QLineEdit* titleEdit() const { return titleLineEdit; }
    QTextBrowser* mainText() const { return textBrowserMainTxt; }
    QTextEdit* annotationEdit() const { return annotateText; }
    ColorComboBox* colorBox() const { return colorComboBox; }
    QComboBox* noteBookBox() const { return noteBookComboBox; }
    TagManagerWidget* tagManager() const { return tagManagerWidget; }
    QLabel* source() const { return sourceLabel; }

signals:
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onEdited();
    void onTitleEdited();
    void onTextEdited();
    void onAnnotateEdited();
    void onColorCurrentChange(int index);
    void onNoteBookCurrentChange(int index);

private:
    void setupUi();
    void setTitleState();
    void makeUiState();
    void fillNoteBooks();
    bool storeNoteInTransaction();
    enum class Conflict
    {
        None,
        Changed, // stored by another program since it was read
        Gone,    // removed by another program
    };
    enum class Answer
    {
        Gone,     // the note is gone: the user was told
        Reloaded, // the user chose the stored version, now shown
        Again,    // the user chose their own version: write it again
        Closed,   // the question was closed without an answer
    };
    // Reads the note again and asks the user what to do about a conflict.
    Answer settle(Conflict conflict, const char* goneText, const char* question);
    void reportFailure(const char* what, const std::exception& e);

    bool editState = false;
    bool showNoteBook = false;
    bool showAddress = true;
    bool changed = false;
    QColor currentColor;
    Vesk::Research::Model::NoteColorModel* colorModel = nullptr;
    NotePointer note;

    QComboBox* noteBookComboBox = nullptr;
    QLineEdit* titleLineEdit = nullptr;
    ColorComboBox* colorComboBox = nullptr;
    TagManagerWidget* tagManagerWidget = nullptr;
    QTextBrowser* textBrowserMainTxt = nullptr;
    QLabel* sourceLabel = nullptr;
    QTextEdit* annotateText = nullptr;
};

} // namespace Vesk::UI::Core
