/*
 * Exercises the tag row, the colour pickers, the note editor and the dialogs around it on notes
 * that are really stored. A test writes a note, edits it through the widgets and reads it again by
 * its id, so that it checks the store and not the editor's own object. Conflicts are made by
 * changing or removing the stored note while an editor holds it. The editor then asks in a message
 * box and waits, so a timer has to answer it from inside that wait.
 */
#include "core/research/Note.h"
#include "core/research/NoteColorModel.h"
#include "core/research/NoteManager.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Color/ColorComboBox.h"
#include "Vesk/UI/Core/Color/ColorTagWidget.h"
#include "Vesk/UI/Core/Note/EditNoteWidget.h"
#include "Vesk/UI/Core/Note/NoteWidget.h"
#include "Vesk/UI/Core/Note/TagManagerWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

using namespace Vesk;
using namespace Vesk::UI::Core;
namespace Model = Vesk::Research::Model;

namespace {

// Answers every message box that comes up with `answer`, keeping its text;
// NoButton closes it without an answer.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        // The call under test does not return while its box is open, but the box runs an event
        // loop in which this timer still fires. It must therefore be started before that call.
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::allWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                texts << box->text();
                // Closes the box with a code that belongs to no button, as when the user dismisses
                // it.
                if (m_answer == QMessageBox::NoButton)
                    box->done(-1);
                else if (box->button(m_answer))
                    box->button(m_answer)->click();
                // One box for each tick. The answer may open or delete widgets, so the list being
                // walked can no longer be relied on.
                return;
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// Makes a note and stores it, so it has an id by which the tests can load it again.
std::shared_ptr<Model::Note> storedNote(const QString& annotate)
{
    auto note = std::make_shared<Model::Note>();
    note->setTitle(QStringLiteral("عنوان"));
    note->setText(QStringLiteral("متن نقل شده"));
    note->setAnnotate(annotate);
    note->resetTags({QStringLiteral("فقه")});
    note->persistOrUpdate();
    return note;
}

// Another program writes the same note meanwhile.
void changeElsewhere(int id, const QString& annotate)
{
    // Loaded by id, so that the editor's note does not learn of the change.
    auto other = Model::Note::getNote(id);
    other->setAnnotate(annotate);
    other->persistOrUpdate();
}

// Adds a tag as a user would: a click on the label opens the edit, then the name is typed and
// confirmed with Return.
void typeTag(NewTagWidget* entry, const QString& name)
{
    QTest::mouseClick(entry->label(), Qt::LeftButton);
    // Set directly, so the keys do not depend on the window system giving the focus in time.
    entry->lineEdit()->setFocus();
    // The edit ends only once the mouse watcher is in place.
    QTest::qWait(30);
    QTest::keyClicks(entry->lineEdit(), name);
    QTest::keyClick(entry->lineEdit(), Qt::Key_Return);
}

// The dialogs do not block and their makers return just a bool, so an open one has to be searched
// for among all widgets. Hidden ones are passed over, since a closed dialog may linger until it is
// deleted.
EditNoteWidget* openDialog()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* dialog = qobject_cast<EditNoteWidget*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestNoteWidgets : public QObject
{
    Q_OBJECT

private slots:
    void tagRow()
    {
        TagManagerWidget tags;
        QVERIFY(tags.itemList().isEmpty());
        // The entry for new tags does not exist until setItems has built the row.
        QVERIFY(!tags.entry());
        tags.setItems({QStringLiteral("abc")});
        tags.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tags));
        QSignalSpy edited(&tags, &TagManagerWidget::edited);

        typeTag(tags.entry(), QStringLiteral("  def  "));
        // The blanks around the typed name are gone, both in the list and in the chip's tooltip.
        QCOMPARE(tags.itemList(), QSet<QString>({QStringLiteral("abc"), QStringLiteral("def")}));
        QCOMPARE(tags.chip(QStringLiteral("def"))->label()->toolTip(), QStringLiteral("def"));
        // The entry stays open after a tag is added, so the next name can follow at once.
        QVERIFY(tags.entry()->isEditing());
        QCOMPARE(edited.count(), 1);
        QVERIFY(tags.NeedUpdate());

        // A name already there is refused without a word; another case is another tag.
        typeTag(tags.entry(), QStringLiteral("abc"));
        // Still one: the refused name counts as no edit.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(tags.entry()->label()->text(), QStringLiteral("New Tag ...."));
        typeTag(tags.entry(), QStringLiteral("ABC"));
        // "abc", "def" and "ABC", as the comparison respects case.
        QCOMPARE(tags.itemList().size(), 3);
        QCOMPARE(edited.count(), 2);

        tags.chip(QStringLiteral("abc"))->closeButton()->click();
        QCOMPARE(tags.itemList(), QSet<QString>({QStringLiteral("ABC"), QStringLiteral("def")}));
        QCOMPARE(edited.count(), 3);

        // A second setItems replaces the row and keeps the changed flag.
        tags.setItems({});
        QVERIFY(tags.itemList().isEmpty());
        // Replacing the row does not mean that the earlier edits were saved, so the flag stays
        // set.
        QVERIFY(tags.NeedUpdate());
    }

    void colourWidgets()
    {
        Model::NoteColorModel colours;
        ColorComboBox box;
        box.setModel(&colours);
        box.clearSelection();
        QVERIFY(!box.hasSelection());
        // With nothing selected the colour is invalid rather than the first of the list.
        QVERIFY(!box.getSelectedColor().isValid());
        box.setCurrentIndex(3);
        QCOMPARE(box.getSelectedColor(), colours.getColor(3));
        // Looks the colour up in the other direction: the fourth colour leads back to row 3, and a
        // colour outside the list gives an invalid index.
        QCOMPARE(colours.index(colours.getColor(3)).row(), 3);
        QVERIFY(!colours.index(QColor(1, 2, 3)).isValid());

        ColorTagWidget strip;
        QSignalSpy clicked(&strip, &ColorTagWidget::colorClicked);
        strip.findChild<QPushButton*>(QStringLiteral("btn3"))->click();
        QCOMPARE(clicked.count(), 1);
        // The buttons are numbered from one and the model from zero, so btn3 stands for colour 2.
        QCOMPARE(clicked.first().first().value<QColor>(), colours.getColor(2));
    }

    void editorTracksChanges()
    {
        auto note = storedNote(QStringLiteral("یادداشت"));
        NoteWidget editor;
        editor.setEditState(true);
        QSignalSpy edited(&editor, &NoteWidget::edited);
        editor.setNote(note);
        // Filling the fields from a note must not look like an edit by the user.
        QVERIFY(!editor.isChange());
        QCOMPARE(edited.count(), 0);
        QCOMPARE(editor.source()->text(), QStringLiteral("-"));

        // Digits in another form are the same title.
        editor.titleEdit()->setText(QStringLiteral("عنوان"));
        QVERIFY(!editor.isChange());
        editor.titleEdit()->setText(QStringLiteral("عنوان ۲"));
        editor.titleEdit()->setText(QStringLiteral("عنوان 2"));
        // The two texts differ only in the form of the digit, so the second one adds no further
        // signal.
        QCOMPARE(edited.count(), 1);

        editor.colorBox()->setCurrentIndex(1);
        editor.annotationEdit()->setPlainText(QStringLiteral("نوشته تازه"));
        QVERIFY(editor.storeNote());
        // Read from the store again, to see what was written and not what the editor holds.
        const auto stored = Model::Note::getNote(note->getId());
        QCOMPARE(stored->getTitle(), QStringLiteral("عنوان 2"));
        QCOMPARE(stored->getAnnotate(), QStringLiteral("نوشته تازه"));
        QCOMPARE(stored->getColor(), Model::NoteColorModel().getColor(1));
        // The tag was not touched in the editor and must survive the storing of the other fields.
        QCOMPARE(stored->getTagsStrList(), QSet<QString>({QStringLiteral("فقه")}));
        QVERIFY(Model::Tag::getItemsStrList().contains(QStringLiteral("فقه")));
    }

    // A note changed by another program meanwhile: the user decides, and
    // what they wrote is never dropped behind their back.
    void conflictOnStore_data()
    {
        // The columns are the button pressed, what storeNote returns, the text then in the store
        // and the text then in the editor.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("keep mine") << int(QMessageBox::No) << true << QStringLiteral("mine")
                                   << QStringLiteral("mine");
        QTest::newRow("reload") << int(QMessageBox::Yes) << false << QStringLiteral("theirs")
                                << QStringLiteral("theirs");
        QTest::newRow("closed") << int(QMessageBox::NoButton) << false << QStringLiteral("theirs")
                                << QStringLiteral("mine");
    }
    void conflictOnStore()
    {
        QFETCH(int, answer);
        QFETCH(bool, done);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        auto note = storedNote(QStringLiteral("first"));
        NoteWidget editor;
        editor.setEditState(true);
        editor.setNote(note);
        editor.annotationEdit()->setPlainText(QStringLiteral("mine"));
        // Done after setNote, so the editor holds the older state and has a change of its own when
        // it stores.
        changeElsewhere(note->getId(), QStringLiteral("theirs"));

        BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
        QCOMPARE(editor.storeNote(), done);
        // Exactly one question: keeping one's own text must not ask again while it is written.
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().startsWith(
            QStringLiteral("This note has been modified by another program.")));
        QCOMPARE(Model::Note::getNote(note->getId())->getAnnotate(), stored);
        QCOMPARE(editor.annotationEdit()->toPlainText(), shown);
    }

    void noteRemovedElsewhere()
    {
        auto note = storedNote(QStringLiteral("first"));
        NoteWidget editor;
        editor.setEditState(true);
        editor.setNote(note);
        editor.annotationEdit()->setPlainText(QStringLiteral("mine"));
        // Removed through a second load, so the editor still believes that its note exists.
        Model::Note::getNote(note->getId())->remove();

        BoxAnswerer answerer(QMessageBox::Ok);
        // The editor stays open with the text: it can still be copied.
        QVERIFY(!editor.storeNote());
        QCOMPARE(editor.annotationEdit()->toPlainText(), QStringLiteral("mine"));
        QVERIFY(answerer.texts.value(0).startsWith(
            QStringLiteral("This note has been deleted by another program.")));
        // The note being gone already is what the user wanted, so this counts as success, though a
        // second box tells them about it.
        QVERIFY(editor.deleteNote());
        QCOMPARE(answerer.texts.value(1),
                 QStringLiteral("This note has been deleted by another program already."));
    }

    void dialogs()
    {
        // There is nothing to edit without a note, so no dialog is opened.
        QVERIFY(!EditNoteWidget::editNote(nullptr, nullptr, {}));

        std::shared_ptr<Model::Note> made;
        // Returns while the dialog is still open; the note arrives through the callback once Ok is
        // pressed.
        QVERIFY(EditNoteWidget::createNote(nullptr, nullptr, nullptr, [&made](auto note) { made = note; }));
        auto* dialog = openDialog();
        QVERIFY(dialog);
        // A new note has nothing to delete yet. The same button is visible further down, when the
        // stored note is edited.
        QVERIFY(!dialog->buttons()->button(QDialogButtonBox::Discard)->isVisible());
        QVERIFY(dialog->editor()->noteBookBox()->isVisible());
        // Ok without an edit still stores the new note, in the default notebook.
        dialog->buttons()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(made);
        QVERIFY(made->persistedAlready());
        QCOMPARE(made->getNoteBook()->getId(), Model::NoteBook::getDefault()->getId());
        // The closed dialog is deleted a little later by the event loop. Its pointer is only
        // compared here, not followed, as it may already be dangling.
        QTRY_VERIFY(QApplication::allWidgets().indexOf(dialog) < 0);

        bool deleted = false;
        QVERIFY(EditNoteWidget::editNote(nullptr, made, [&deleted](bool gone) { deleted = gone; }));
        auto* edit = openDialog();
        QVERIFY(edit);
        QVERIFY(edit->buttons()->button(QDialogButtonBox::Discard)->isVisible());
        // In this dialog Discard deletes the stored note; the callback gets true, and the note can
        // no longer be loaded.
        edit->buttons()->button(QDialogButtonBox::Discard)->click();
        QVERIFY(deleted);
        QVERIFY(!Model::Note::getNote(made->getId()));
    }
};

VESK_TEST_MAIN(TestNoteWidgets)
#include "tst_notewidgets.moc"
