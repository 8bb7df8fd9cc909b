#pragma once

#include "core/search/SearchSettings.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"
#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QModelIndex>
#include <QTimer>

#include <exception>
#include <memory>

class QAbstractItemModel;
class QMenu;
class QMimeData;
class QTranslator;

namespace Ui {
class VeskNote;
}

namespace Vesk {
class ITreeNode;
class TreeModel;
namespace Research::Model {
class Document;
class Note;
class NoteBook;
class Tag;
} // namespace Research::Model
namespace Search {
class ISearchProxyModel;
}
namespace UI::Core {
class TextContextMenu;
}
} // namespace Vesk

namespace Vesk::UI::Research {

class HighlightModeDelegate;
class SpecTreeNode;

// The research program's window: the notebook, tag, and sources-and-dates trees
// and the colour filter narrow a full-text search of the notes, whose hits
// fill the notes table; the note editor under the table shows the current
// note.
class VESK_EXPORT VeskNote : public Core::FrameWidget
{
    Q_OBJECT
public:
    VeskNote();
    ~VeskNote() override;

    using NotePointer = std::shared_ptr<Vesk::Research::Model::Note>;

    // The filters and the search line as one query.
    QStringList searchTerms() const;
    QString searchQueryText() const;
    // Starts a search of the notes for the query (none while reloading).
    void searchNotes();

    std::shared_ptr<Vesk::Research::Model::NoteBook> currentNoteBook() const;
    std::shared_ptr<Vesk::Research::Model::Tag> currentTag() const;
    NotePointer currentNote() const;
    QList<NotePointer> selectedNotes() const;
    // The selected notes as HTML and plain text; the caller owns it.
    QMimeData* noteMimeData() const;

    Search::ISearchProxyModel* notesModel() const { return searchModel.get(); }
    Ui::VeskNote* form() const { return ui.get(); }

public slots:
    void onDBChanged();
    void addNote();
    int getNoteIdFromResultIndex(const QModelIndex& current) const;
    QModelIndex getResultIndexFromNoteId(int noteId) const;
    void saveNoteChanges();
    void editCurrentNote();
    void deleteCurrentNote();
    void addAttach();
    void deleteAttach();
    void onNoteCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void onSearchNotesFinished();
    void onNoteBookCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void onTagCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void onSpecCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void onNoteBookCustomMenu(const QPoint& pos);
    void onNoteCustomMenu(const QPoint& pos);
    void onTagCustomMenu(const QPoint& pos);
    void addNoteBook();
    void deleteCurrentNoteBook();
    void renameCurrentNoteBook();
    void makeDefaultCurrentNoteBook();
    void searchWithDelay();
    void addTag();
    void renameCurrentTag();
    void deleteCurrentTag();
    void onPersian();
    void onColorCurrentChange(int current);
    void searchWithDelayTimeout();
    void raiseWindow();

signals:
    // A search of the notes ended and the table shows its rows.
    void notesShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class NameDelegate;

    void initNoteBooks();
    void initTags();
    void initSpecifications();
    void initNotes();
    void retranslateMenus();
    void setNoteBookMenuRules();
    void setTagMenuRules();
    void editNoteBookAt(const QModelIndex& index);
    void editTagAt(const QModelIndex& index);
    void onNoteBookEditorClosed(QWidget* editor, int hint);
    void onTagEditorClosed(QWidget* editor, int hint);
    void reloadNoteBooks();
    void reloadTags();
    void reloadSources();
    // The index of a stored notebook or tag of that id in a tree model.
    static QModelIndex indexOfId(const TreeModel* model, int id, const QModelIndex& parent = QModelIndex());
    // Runs work on the notes database; a failure (busy, locked, unreadable)
    // is told to the user and changes nothing. False on failure.
    template <class Work> bool guarded(Work&& work);
    void reportFailure(const std::exception& e);

    std::unique_ptr<Ui::VeskNote> ui;
    QMenu* noteMenu = nullptr;
    QAction* editNoteAction = nullptr;
    QAction* deleteNoteAction = nullptr;
    Core::TextContextMenu* textContextMenu = nullptr;
    QMenu* noteBookMenu = nullptr;
    QAction* createNoteBookAction = nullptr;
    QAction* setDefaultNoteBookAction = nullptr;
    QAction* deleteNoteBookAction = nullptr;
    QAction* renameNoteBookAction = nullptr;
    QMenu* tagMenu = nullptr;
    QAction* createTagAction = nullptr;
    QAction* deleteTagAction = nullptr;
    QAction* renameTagAction = nullptr;
    QList<QTranslator*> translators;
    std::shared_ptr<Vesk::Research::Model::NoteBook> rootNoteBook;
    HighlightModeDelegate* highlightDelegate = nullptr;
    std::shared_ptr<Vesk::Research::Model::Tag> rootTag;
    TreeModel* noteBookModel = nullptr;
    TreeModel* tagModel = nullptr;
    TreeModel* specModel = nullptr;
    Search::SearchSettings searchSettings;
    QTimer searchTimer;
    bool reloading = false;
    std::unique_ptr<Search::ISearchProxyModel> searchModel;
    std::shared_ptr<SpecTreeNode> sourcesNode;
    QList<std::shared_ptr<Vesk::Research::Model::Document>> sourceDocuments;
};

} // namespace Vesk::UI::Research
