/*
 * Drives the notes window against real SQLite stores and checks its searches, filter trees, menus,
 * language change and dialogs. Each test calls freshStore() before it makes the window, so the
 * window opens on a new file with three known notes. Searches finish later than the call that
 * starts them, so a test changes something, lets waitForNotes() see the table settle through a spy
 * on notesShown, and then reads the result with shownTitles(). BoxAnswer closes message boxes that
 * would otherwise block a test, and sqlOutside() writes to the same file through a second
 * connection, as another program would.
 */
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "core/research/Note.h"
#include "core/research/NoteColorModel.h"
#include "core/research/NoteManager.h"
#include "core/search/ISearchProxyModel.h"
#include "tests/support/TestSupport.h"
#include "ui_VeskNote.h"
#include "Vesk/UI/Core/Color/ColorComboBox.h"
#include "Vesk/UI/Core/Note/NoteWidget.h"
#include "Vesk/UI/Research/SpecTree/SpecTreeNode.h"
#include "Vesk/UI/Research/VeskNote/VeskNote.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <sqlcipher/sqlite3.h>

using namespace Vesk;
using Vesk::Research::NoteManager;
using Vesk::UI::Research::SpecTreeNode;
using Vesk::UI::Research::VeskNote;
namespace Model = Vesk::Research::Model;

namespace {

// Answers the next message box with `button` and keeps its text.
class BoxAnswer : public QObject
{
public:
    // The timer repeats until the object is destroyed, so the object must exist before the call
    // that opens a box. A modal box holds its caller in an event loop of its own, and the timer
    // still fires there.
    explicit BoxAnswer(QMessageBox::StandardButton button) : button(button) { startTimer(20); }
    // One entry for each visible box met, in order. Tests compare its size to prove that exactly
    // one box came up.
    QStringList texts;

protected:
    void timerEvent(QTimerEvent*) override
    {
        // The system's boxes may sit inside a frame window of their own.
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A box that was closed but not yet deleted is still in allWidgets(); without the
            // visibility check its text would be recorded again.
            if (!box || !box->isVisible())
                continue;
            // The text is read before the click, because the click closes the box.
            texts << box->text();
            // A box without the wanted button is rejected instead, so that a test fails on its
            // checks and does not hang.
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        }
    }

private:
    QMessageBox::StandardButton button;
};

// Writes the note to the current store before returning it, so an open window has to search again.
// A caller that gives no colour passes on an invalid QColor.
std::shared_ptr<Model::Note> storedNote(const QString& title, const QString& text,
                                        const std::shared_ptr<Model::NoteBook>& book,
                                        const QSet<QString>& tags = {}, const QColor& color = QColor())
{
    auto note = std::make_shared<Model::Note>(book);
    note->setTitle(title);
    note->setText(text);
    note->resetTags(tags);
    note->setColor(color);
    note->persistOrUpdate();
    return note;
}

// Looks each row's note up by its id instead of reading the cell, so the titles are those of the
// notes themselves. A row whose note can no longer be found is left out, which makes the list
// shorter than the table.
QStringList shownTitles(VeskNote& window)
{
    QStringList titles;
    auto* model = window.notesModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (auto note = Model::Note::getNote(window.getNoteIdFromResultIndex(model->index(row, 0))))
            titles << note->getTitle();
    // Sorting makes the result independent of the table's order. It goes by code unit, so expected
    // lists must be written that way: ج (U+062C), then ك (U+0643), then ن (U+0646).
    titles.sort();
    return titles;
}

// The same colour is given to a seeded note and later looked for in the colour box, so neither
// place depends on a fixed value.
QColor firstColor()
{
    Model::NoteColorModel colors;
    return colors.index(0, 0).data(Qt::BackgroundRole).value<QColor>();
}

// Waits for the table to settle: one filter change may start several
// searches, each stopping the one before.
bool waitForNotes(VeskNote&, QSignalSpy& shown)
{
    // wait() counts only signals that arrive after it is called. It must therefore follow the
    // triggering step directly, and false means five seconds passed without a result.
    if (!shown.wait(5000))
        return false;
    // Each further signal starts a new wait of 400 ms; the loop ends at the first such span with
    // no signal.
    while (shown.wait(400)) {
    }
    return true;
}

// A failed QCOMPARE returns from this helper only: the calling test is marked as failed but runs
// on. The string may hold several statements, which sqlite3_exec() runs in turn.
void sqlOutside(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // SQLite takes the file name as UTF-8, whatever the platform's own encoding is.
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. The members describe the store of the test now running and are
// replaced by freshStore().
class TestResearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // File of the current store, kept so that a test can open it a second time with plain SQLite.
    QString m_path;
    // Never reset, so every test gets a file name not used before: notes1.db, then notes2.db.
    int m_stores = 0;
    // The default notebook, first under the root; two of the seeded notes are in it.
    std::shared_ptr<Model::NoteBook> m_fiqh;
    std::shared_ptr<Model::NoteBook> m_history;

    // Seeds three notes that the filters can tell apart: two are in the default notebook and one
    // in the second, the first and third carry the tag, and only the first has a colour. The
    // counts and titles expected in the tests follow from this, so a change here changes them too.
    void freshStore()
    {
        m_path = m_dir.filePath(QStringLiteral("notes%1.db").arg(++m_stores));
        // The new manager goes in before any notebook or note is made, so that they are written to
        // the new file.
        NoteManager::setInstance(std::make_shared<NoteManager>(m_path));
        m_fiqh = Model::NoteBook::getDefault();
        // Position 1 puts this notebook after the default one; the tests reach it as row 1 under
        // the root.
        m_history = std::static_pointer_cast<Model::NoteBook>(
            Model::NoteBook::getRoot()->insertChild(1, QStringLiteral("تاریخ")));
        // Arabic letters in the note, Persian ones in the searches.
        storedNote(QStringLiteral("كتاب الصلاة"), QStringLiteral("في أحكام الصلاة"), m_fiqh,
                   {QStringLiteral("عبادات")}, firstColor());
        // Has neither tag nor colour, so both of those filters must leave it out.
        storedNote(QStringLiteral("نماز جمعه"), QStringLiteral("خطبه‌ها"), m_fiqh);
        storedNote(QStringLiteral("جنگ صفین"), QStringLiteral("سال ۳۷"), m_history,
                   {QStringLiteral("عبادات")});
    }

private slots:
    // A bare word becomes a prefix term with a trailing star, while a quoted phrase keeps its
    // quotes and gets no star.
    void searchTermsFollowTheQuotes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("terms");
        QTest::newRow("empty") << "  " << QStringList();
        QTest::newRow("words and a phrase")
            << "one \"two three\" four" << QStringList{"one*", "\"two three\"", "four*"};
        // A quote that is never closed runs to the end of the line, and the term is given its
        // closing quote.
        QTest::newRow("odd quotes end in a phrase") << "a \"b c" << QStringList{"a*", "\"b c\""};
        // An empty pair of quotes yields no term, and the word after it counts as outside the
        // quotes: b becomes b* and not part of a phrase.
        QTest::newRow("adjacent quotes move on") << "a \"\" b \"c\"" << QStringList{"a*", "b*", "\"c\""};
        // Persian digits become ASCII ones before the star is added.
        QTest::newRow("digits are normalised") << "۱۲" << QStringList{"12*"};
        // Characters with a meaning in the query language get a backslash, but the star added at
        // the end does not: a(b) becomes a\(b\)*.
        QTest::newRow("query syntax is literal") << "a(b) c:d" << QStringList{"a\\(b\\)*", "c\\:d*"};
    }

    // searchTerms() is read straight after the text is set, so it has to reflect the line without
    // waiting for a search.
    void searchTermsFollowTheQuotes()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, terms);
        freshStore();
        VeskNote window;
        window.form()->searchLineEdit->setText(line);
        QCOMPARE(window.searchTerms(), terms);
    }

    // The steps build on each other: a filter set in one step is still in force when the next
    // begins. Each change is waited for, so that a late result is not taken for that of the
    // following step.
    void searchesByWordsAndFilters()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        window.show();
        QVERIFY(waitForNotes(window, shown));
        // No words and no filter: every note.
        QCOMPARE(shownTitles(window).size(), 3);
        QVERIFY(window.form()->noteWidget->isVisible());

        // Persian letters find the Arabic ones.
        window.form()->searchLineEdit->setText(QStringLiteral("کتاب"));
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("كتاب الصلاة")});
        // These words stand together only in the note's text, not in its title, so the text must
        // be searched as well.
        window.form()->searchLineEdit->setText(QStringLiteral("\"أحكام الصلاة\""));
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("كتاب الصلاة")});
        window.form()->searchLineEdit->clear();
        QVERIFY(waitForNotes(window, shown));

        // The button beside the line searches at once, typing or not.
        {
            // With its signals blocked, the line cannot start a search by itself, so the result
            // that follows can come only from the click. The block ends with the scope.
            const QSignalBlocker quiet(window.form()->searchLineEdit);
            window.form()->searchLineEdit->setText(QStringLiteral("کتاب"));
        }
        window.form()->pushButton_2->click();
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("كتاب الصلاة")});
        window.form()->searchLineEdit->clear();
        QVERIFY(waitForNotes(window, shown));

        // The notebook narrows; the tag takes the notebook's place.
        auto* books = window.form()->noteBooksTreeView;
        // The tree has a single top row with the notebooks under it; row 1 is the second notebook,
        // which holds one note.
        books->setCurrentIndex(books->model()->index(1, 0, books->model()->index(0, 0)));
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("جنگ صفین")});
        // The plus sign makes the clause required, so notes of other notebooks cannot match.
        QVERIFY(window.searchQueryText().contains(QStringLiteral("+noteBookId:%1").arg(m_history->getId())));
        auto* tags = window.form()->tagsTreeView;
        tags->setCurrentIndex(tags->model()->index(0, 0, tags->model()->index(0, 0)));
        QVERIFY(waitForNotes(window, shown));
        // Were the notebook still in force, only one of the two tagged notes would be listed.
        QVERIFY(!window.currentNoteBook());
        QCOMPARE(shownTitles(window),
                 (QStringList{QStringLiteral("جنگ صفین"), QStringLiteral("كتاب الصلاة")}));

        // The colour replaces the tag.
        auto* colors = window.form()->colorComboBox;
        int red = -1;
        // Compares plain RGB values, so a difference in how the two QColor objects are stored does
        // not matter. If no row matches, red stays -1 and the check below stops the test.
        for (int row = 0; row < colors->count(); ++row)
            if (colors->itemData(row, Qt::BackgroundRole).value<QColor>().rgb() == firstColor().rgb())
                red = row;
        QVERIFY(red >= 0);
        colors->setCurrentIndex(red);
        QVERIFY(waitForNotes(window, shown));
        // The titles alone could not show this: the coloured note also has the tag, so tag and
        // colour together would give the same single result.
        QVERIFY(!window.currentTag());
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("كتاب الصلاة")});
    }

    void specificationTreeNarrowsByBookAndDay()
    {
        freshStore();
        // Links one note to a book and moves another back by 90 * 86400 = 7776000 seconds, well
        // outside the last month.
        sqlOutside(
            m_path,
            "INSERT INTO \"Document\" (\"id\", \"title\") VALUES ('00020_001', 'الكافي');"
            "UPDATE \"Note\" SET \"documentId\" = '00020_001' WHERE \"title\" = 'نماز جمعه';"
            "UPDATE \"Note\" SET \"createTime\" = \"createTime\" - 90 * 86400 WHERE \"title\" = 'جنگ صفین';");
        // The manager is told of the outside change before the window exists, so the window's
        // first reading already has the book and the new date.
        NoteManager::getInstance()->checkOtherPrograms();
        NoteManager::getInstance()->notifyNotesChanged(QString());
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        QVERIFY(waitForNotes(window, shown));
        auto* sourcesAndDates = window.form()->specificationTreeView;
        auto* model = sourcesAndDates->model();
        // One top row holds two groups: the sources at row 0 and the dates at row 1.
        const QModelIndex root = model->index(0, 0);
        const QModelIndex sources = model->index(0, 0, root);
        const QModelIndex dates = model->index(1, 0, root);
        // Only one note refers to a document, so only one book is listed.
        QCOMPARE(model->rowCount(sources), 1);
        const QModelIndex book = model->index(0, 0, sources);
        QCOMPARE(book.data().toString(), QStringLiteral("الكافي"));

        sourcesAndDates->setCurrentIndex(book);
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window), QStringList{QStringLiteral("نماز جمعه")});
        sourcesAndDates->setCurrentIndex(model->index(1, 0, dates)); // the last month
        QVERIFY(waitForNotes(window, shown));
        // The third note is now 90 days old and drops out.
        QCOMPARE(shownTitles(window),
                 (QStringList{QStringLiteral("كتاب الصلاة"), QStringLiteral("نماز جمعه")}));
        sourcesAndDates->setCurrentIndex(sources); // a group adds no clause
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window).size(), 3);

        // A chosen book stays chosen while notes refer to it, then goes.
        sourcesAndDates->setCurrentIndex(book);
        QVERIFY(waitForNotes(window, shown));
        // The new note refers to no book. It makes the window read its notes again while the book
        // is still in use, so the choice has to survive that reading.
        storedNote(QStringLiteral("new"), QString(), m_fiqh);
        QVERIFY(waitForNotes(window, shown));
        // Compared by id, as the row may have been made anew with the tree.
        QCOMPARE(sourcesAndDates->currentIndex().data(IdRole).toString(), QStringLiteral("00020_001"));
        // With the book chosen the table holds its only note, so row 0 is that note and removing
        // it leaves the book without any.
        Model::Note::getNote(window.getNoteIdFromResultIndex(window.notesModel()->index(0, 0)))->remove();
        QVERIFY(waitForNotes(window, shown));
        QVERIFY(!sourcesAndDates->currentIndex().isValid());
        // The indexes are taken again from the top, since the earlier ones date from before the
        // notes changed.
        QCOMPARE(model->rowCount(model->index(0, 0, model->index(0, 0))), 0);
    }

    void notesWrittenElsewhereAppear()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        QVERIFY(waitForNotes(window, shown));
        // Written in this process, as the note dialogs do.
        storedNote(QStringLiteral("تازه"), QString(), m_fiqh);
        QVERIFY(waitForNotes(window, shown));
        QVERIFY(shownTitles(window).contains(QStringLiteral("تازه")));
        // Written by the reader, another program on the same file.
        sqlOutside(m_path, "UPDATE \"Note\" SET \"title\" = 'دیگر', \"version\" = \"version\" + 1 "
                           "WHERE \"title\" = 'تازه';");
        QVERIFY(NoteManager::getInstance()->checkOtherPrograms());
        QVERIFY(waitForNotes(window, shown));
        QVERIFY(shownTitles(window).contains(QStringLiteral("دیگر")));
        // The old title must be gone too: the note was changed in place, not added beside the old
        // one.
        QVERIFY(!shownTitles(window).contains(QStringLiteral("تازه")));
    }

    // A language change gives the columns their titles again and tells
    // the models of no cell that is not there.
    void languageChangeAnnouncesValidRanges()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        window.show();
        QVERIFY(waitForNotes(window, shown));
        QAbstractItemModel* titles = window.form()->notesTableView->horizontalHeader()->model();
        QVERIFY(titles && titles->columnCount() > 0);
        // Held by pointer because a QSignalSpy, being a QObject, cannot be copied into a list.
        QList<QSignalSpy*> spies;
        for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(window.notesModel()),
                                          window.notesModel()->sourceModel(), titles})
            spies << new QSignalSpy(model, &QAbstractItemModel::dataChanged);
        // A failed check returns from the test at once; the guard deletes the spies on that way
        // out too.
        const auto drop = qScopeGuard([&spies] { qDeleteAll(spies); });
        QSignalSpy titled(titles, &QAbstractItemModel::headerDataChanged);

        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers the event before it returns, so the spies can be read without
        // waiting. The event stays owned by this function.
        QApplication::sendEvent(&window, &change);
        // The two cells are the corners of the changed range. An empty model that announced its
        // range anyway would give an invalid corner. A model that announces nothing passes.
        for (QSignalSpy* spy : qAsConst(spies))
            for (const QList<QVariant>& cells : qAsConst(*spy))
                QVERIFY(cells[0].toModelIndex().isValid() && cells[1].toModelIndex().isValid());
        QVERIFY(!titled.isEmpty());
        // The arguments are the orientation, the first and the last section. Every announcement
        // must span all columns: with five columns, 0 to 4.
        for (const QList<QVariant>& range : qAsConst(titled))
            QCOMPARE((QList<QVariant>{range[1], range[2]}), (QList<QVariant>{0, titles->columnCount() - 1}));
    }

    void notebookMenuRulesAndConfirmations()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        window.show();
        QVERIFY(waitForNotes(window, shown));
        auto* view = window.form()->noteBooksTreeView;
        auto* model = view->model();
        // The trees are read again after each change: indexes are taken afresh.
        const auto top = [model] { return model->index(0, 0); };

        // Creating twice without a name reuses the unnamed notebook; Escape drops it.
        QMetaObject::invokeMethod(&window, "addNoteBook");
        // The second call must not add another notebook: two seeded ones and one unnamed make
        // three rows, not four.
        QMetaObject::invokeMethod(&window, "addNoteBook");
        QTRY_COMPARE(model->rowCount(top()), 3);
        QVERIFY(Model::NoteBook::getNoteBook(QString()));
        // The name is edited in place, so the editor is whatever has the keyboard focus. That
        // needs a shown window.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE(model->rowCount(top()), 2);
        QVERIFY(!Model::NoteBook::getNoteBook(QString()));

        // The default notebook cannot go; the menu still offers it.
        QTRY_VERIFY(!Model::NoteBook::getNoteBook(QString()));
        view->setCurrentIndex(model->index(0, 0, top()));
        {
            // invokeMethod() calls the slot directly in the same thread and returns only when the
            // box is closed, so the answer must be in place first and its texts are complete
            // afterwards.
            BoxAnswer answer(QMessageBox::Ok);
            QMetaObject::invokeMethod(&window, "deleteCurrentNoteBook");
            QCOMPARE(answer.texts, QStringList{QStringLiteral("Cant delete default notebook")});
        }
        QCOMPARE(model->rowCount(top()), 2);

        // A notebook with notes asks first: Cancel keeps it, OK removes it with its notes.
        view->setCurrentIndex(model->index(1, 0, top()));
        {
            // Cancel also leaves the row current, and the second attempt below relies on that.
            BoxAnswer answer(QMessageBox::Cancel);
            QMetaObject::invokeMethod(&window, "deleteCurrentNoteBook");
            QCOMPARE(answer.texts.size(), 1);
            // Only the beginning is compared, so the message may go on after it.
            QVERIFY(answer.texts.first().startsWith(
                QStringLiteral("Are you sure you want to delete the notebook.")));
        }
        QVERIFY(Model::NoteBook::getNoteBook(m_history->getId()));
        {
            BoxAnswer answer(QMessageBox::Ok);
            QMetaObject::invokeMethod(&window, "deleteCurrentNoteBook");
        }
        QVERIFY(!Model::NoteBook::getNoteBook(m_history->getId()));
        // The tree may be rebuilt after the slot returns, hence the retrying comparison.
        QTRY_COMPARE(model->rowCount(top()), 1);
        // The removed notebook's previous sibling is current now.
        QTRY_COMPARE(view->currentIndex().data(IdRole).toInt(), m_fiqh->getId());
        QVERIFY(waitForNotes(window, shown));
        // Three notes less the one that went with its notebook.
        QCOMPARE(shownTitles(window).size(), 2);
    }

    // The tag tree takes a tag dropped on another tag: it goes under it.
    void tagDroppedOnATagGoesUnderIt()
    {
        freshStore();
        QVERIFY(Model::Tag::getRoot()->insertChild(0, QStringLiteral("فقه")));
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        window.show();
        QVERIFY(waitForNotes(window, shown));
        auto* view = window.form()->tagsTreeView;
        QVERIFY(view->dragEnabled());
        QVERIFY(view->acceptDrops());
        QVERIFY(view->showDropIndicator());
        auto* model = view->model();
        const auto top = [model] { return model->index(0, 0); };
        QTRY_COMPARE(model->rowCount(top()), 2);
        // The tags are found by their text, so their order does not matter. No match gives an
        // invalid index, which is checked before use.
        const QModelIndex worship = model->match(model->index(0, 0, top()), Qt::DisplayRole,
                                                 QStringLiteral("عبادات"), 1, Qt::MatchExactly)
                                        .value(0);
        const QModelIndex fiqh = model->match(model->index(0, 0, top()), Qt::DisplayRole,
                                              QStringLiteral("فقه"), 1, Qt::MatchExactly)
                                     .value(0);
        QVERIFY(worship.isValid() && fiqh.isValid());

        // The caller owns the data that mimeData() returns. The drag events below only point to
        // it, so it must outlive all three.
        std::unique_ptr<QMimeData> data(model->mimeData({worship}));
        // The middle of the row counts as a drop on the item; near its edge the view would take it
        // as a drop between rows.
        const QPoint at = view->visualRect(fiqh).center();
        // Enter, move and drop are sent in the order of a real drag, and to the viewport, where an
        // item view receives them.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        QVERIFY(drop.isAccepted());

        // The moved tag is no longer at the top level, so two rows become one.
        QTRY_COMPARE(model->rowCount(top()), 1);
        const QModelIndex under = model->index(0, 0, model->index(0, 0, top()));
        QCOMPARE(under.data().toString(), QStringLiteral("عبادات"));
        // Its notes keep it.
        view->setCurrentIndex(under);
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window).size(), 2);
    }

    void noteActions()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        QVERIFY(waitForNotes(window, shown));
        auto* table = window.form()->notesTableView;
        table->selectAll();
        // Copying two notes: one rule between them, in both forms; markup in a title stays text.
        const auto notes = window.selectedNotes();
        QCOMPARE(notes.size(), 3);
        // The title holds markup on purpose, to be looked for in escaped form further down.
        notes.first()->setTitle(QStringLiteral("<b>x</b>"));
        notes.first()->persistOrUpdate();
        QVERIFY(waitForNotes(window, shown));
        // The selection is made again after the reload: the first call clears and selects row 0,
        // the second adds row 1. The check for the escaped title needs the edited note to be in
        // one of these rows.
        table->selectionModel()->select(table->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table->selectionModel()->select(table->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        std::unique_ptr<QMimeData> data(window.noteMimeData());
        QCOMPARE(data->html().count(QStringLiteral("<hr/>")), 1);
        QCOMPARE(data->text().count(QStringLiteral("\r\n")), 3);
        QVERIFY(data->html().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));

        // Deleting the selection takes both notes at once, without a question.
        QSignalSpy changed(NoteManager::getInstance(), &NoteManager::dbChanged);
        // No BoxAnswer is set up here, so a question would hold the test at this call.
        QMetaObject::invokeMethod(&window, "deleteCurrentNote");
        QVERIFY(waitForNotes(window, shown));
        QCOMPARE(shownTitles(window).size(), 1);
        // How many signals one deletion sends is left open; at least one is required.
        QVERIFY(changed.count() >= 1);
    }

    void aLockedStoreLosesNothing()
    {
        freshStore();
        VeskNote window;
        QSignalSpy shown(&window, &VeskNote::notesShown);
        QVERIFY(waitForNotes(window, shown));
        window.form()->notesTableView->selectAll();
        const int before = shownTitles(window).size();

        // Another program holds the file for writing.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &other), SQLITE_OK);
        // An exclusive transaction keeps other connections from writing until it ends, so the
        // deletion below must fail.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            BoxAnswer answer(QMessageBox::Ok);
            QMetaObject::invokeMethod(&window, "deleteCurrentNote");
            QCOMPARE(answer.texts.size(), 1);
            QVERIFY(answer.texts.first().contains(QStringLiteral("Nothing was changed")));
        }
        // The lock has to go before the store is read again.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // The rows are counted in the database itself, not in the window, so the check does not
        // depend on what the table shows.
        auto tm = NoteManager::getInstance()->getTransaction();
        QCOMPARE(
            tm.database().select(QStringLiteral("SELECT count(*) FROM \"Note\"")).value(0).value(0).toInt(),
            before);
        tm.commitIfOwner();
    }
};

VESK_TEST_MAIN(TestResearch)
#include "tst_notesprogram.moc"
