/*
 * Drives the PDF viewer's window and its helper widgets through their actions, keys and signals,
 * with scripted answers in place of modal dialogs. The sample PDFs are written once; before each
 * test the settings are cleared and the static prompt callbacks installed afresh. These read their
 * replies from the shared m_answers and log there what was asked. A test therefore sets the
 * answers, triggers an action by name, then checks the window, the log and the settings file. The
 * command table pairs action names with check functions that one common body runs.
 */
#include "core/settings/Settings.h"
#include "pdfviewer/widget/BookmarkMenu.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/HelpDialog.h"
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "pdfviewer/widget/PDFWindow.h"
#include "pdfviewer/widget/PresentationView.h"
#include "pdfviewer/widget/PrintDialog.h"
#include "pdfviewer/widget/RecentlyUsedMenu.h"
#include "pdfviewer/widget/Settings.h"
#include "pdfviewer/widget/SettingsDialog.h"
#include "pdfviewer/widget/ShortcutHandler.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QScopeGuard>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace Vesk;

namespace {

// Makes one string per page, numbered from 1, so the eighth of pageTexts(10) is "Page 8 of the
// sample". Searches in the tests count on these words: "Page 8" occurs on one page of ten, while
// "Page 1" would match page 10 as well.
QStringList pageTexts(int count, const QString& prefix = QStringLiteral("Page"))
{
    QStringList pages;
    for (int i = 1; i <= count; ++i)
        pages << QStringLiteral("%1 %2 of the sample").arg(prefix).arg(i);
    return pages;
}

// Looks an action up by object name and falls back to the visible text only where the object name
// is empty, which is how "Settings..." and "&About" are found, ampersand included. Giving such an
// action an object name therefore breaks its lookup by text. The result is null when nothing
// matches; trigger() checks for that, while direct callers must pass a name that exists.
QAction* action(PDFWindow& window, const QString& name)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->objectName() == name || (action->objectName().isEmpty() && action->text() == name))
            return action;
    }
    return nullptr;
}

// What the window asked and answered through its prompts during a test.
struct Answers
{
    // The prompt for one file returns the first entry, or an empty string if there is none; the
    // prompt for several files returns the whole list.
    QStringList openFileNames;
    // Empty by default, which is also what Qt's own file dialog returns when it is cancelled.
    QString saveFileName;
    int integer = 1;
    // Copied to the ok flag of the number and text prompts. Both still return a value when it is
    // false, so the window has to look at the flag and not at the value.
    bool accept = true;
    QMessageBox::StandardButton saveAnswer = QMessageBox::Cancel;
    // Stands in for running a dialog modally: it gets the finished dialog, may fill it in, and
    // returns the result code. The default rejects at once, so an unexpected dialog cannot block
    // the run.
    std::function<int(QDialog*)> exec = [](QDialog*) { return int(QDialog::Rejected); };
    QString chosenMenuEntry;

    QStringList warnings;
    // One log for several kinds of prompt, in the order they came. File opening adds the caption,
    // saving "caption:folder", a number "caption:value:min:max" and a text "caption:text"; the
    // exec callbacks of some tests add tags of their own.
    QStringList captions;
    int saveQuestions = 0;
};

// The control of a form row, by its label.
QWidget* formField(QWidget* dialog, const QString& label)
{
    // Goes through every form layout below the dialog, so a field is found on whichever tab it
    // sits. The label must match exactly, colon included. Rows without a label item are passed
    // over, but a row whose label matches must have a field item, since that is used without a
    // check.
    for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* labelItem = form->itemAt(row, QFormLayout::LabelRole);
            auto* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
            auto* text = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
            if (text && text->text() == label)
                return fieldItem->widget();
        }
    }
    return nullptr;
}

// Opens the ini file by itself, so a check sees the raw stored key and value and not what a typed
// getter makes of them. QSettings cannot be copied; returning it by value works because C++17
// builds the result in place.
QSettings fileSettings()
{
    return QSettings(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoview")), QSettings::IniFormat);
}

} // namespace

// Declared ahead so that Check can name the class. The check lambdas are written inside the class,
// which is what lets them read private members such as m_answers and m_dir.
class TestPdfWindow;
using Check = std::function<void(PDFWindow&, TestPdfWindow&)>;
// Test data columns are kept in QVariant, which needs the type registered. The macro has to stand
// outside any namespace and before the first use of Check as a column.
Q_DECLARE_METATYPE(Check)

class TestPdfWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ten pages; the next two files have three and two. Page numbers, suffixes and printed page
    // counts expected throughout depend on these lengths, and no test writes to the files.
    QString m_book;
    QString m_other;
    QString m_third;
    // Has an outline in which at least one top-level entry has a child; the outline test looks for
    // such a child and fails without it.
    QString m_linked;
    // The prompt callbacks and some exec callbacks hold a pointer to this member. It is reset by
    // assignment, which keeps its address, so those pointers stay valid from test to test.
    Answers m_answers;

    // The prompts are static and so shared by all windows, which is why they can be set before a
    // window exists. The callbacks read m_answers when they are called, not when they are
    // installed, so a test may change an answer between two commands.
    void answerPrompts()
    {
        m_answers = Answers();
        Answers* a = &m_answers;
        PDFWindow::s_prompts.openFileName = [a](QWidget*, const QString& caption, const QString&, const QString&) {
            a->captions << caption;
            // value(0) gives an empty string for an empty list, where at(0) would assert.
            return a->openFileNames.value(0);
        };
        PDFWindow::s_prompts.openFileNames = [a](QWidget*, const QString& caption, const QString&,
                                                 const QString&) {
            a->captions << caption;
            return a->openFileNames;
        };
        PDFWindow::s_prompts.saveFileName = [a](QWidget*, const QString& caption, const QString& dir,
                                                const QString&) {
            a->captions << caption + QLatin1Char(':') + dir;
            return a->saveFileName;
        };
        PDFWindow::s_prompts.integer = [a](QWidget*, const QString& caption, const QString&, int value, int min,
                                           int max, bool* ok) {
            // The offered value and its limits are logged too: on page 5 of ten the jump prompt
            // leaves "Jump to page:5:1:10", which lets a check see the range the user would get.
            a->captions << QStringLiteral("%1:%2:%3:%4").arg(caption).arg(value).arg(min).arg(max);
            *ok = a->accept;
            return a->integer;
        };
        PDFWindow::s_prompts.text = [a](QWidget*, const QString& caption, const QString&, const QString& text,
                                        bool* ok) {
            a->captions << caption + QLatin1Char(':') + text;
            *ok = a->accept;
            // Hands back the suggested text unchanged, like a user who just confirms; a bookmark
            // made this way keeps its proposed label.
            return text;
        };
        PDFWindow::s_prompts.warning = [a](QWidget*, const QString&, const QString& text) { a->warnings << text; };
        PDFWindow::s_prompts.saveQuestion = [a](QWidget*, const QString&, const QString&) {
            ++a->saveQuestions;
            return a->saveAnswer;
        };
        PDFWindow::s_prompts.exec = [a](QDialog* dialog) { return a->exec(dialog); };
        // Picks the entry by its visible text without showing the menu. Null stands for a menu
        // closed without a choice, as QMenu::exec returns it.
        PDFWindow::s_prompts.execMenu = [a](QMenu* menu, const QPoint&) -> QAction* {
            for (QAction* entry : menu->actions())
                if (entry->text() == a->chosenMenuEntry)
                    return entry;
            return nullptr;
        };
    }

    // Opens the files in order, and with default settings the last one ends up as the current tab.
    // A file that fails to open gives a null result, because QVERIFY returns without a value and
    // cannot be used here; callers that pass files check the pointer themselves.
    std::unique_ptr<PDFWindow> makeWindow(const QStringList& files = {})
    {
        std::unique_ptr<PDFWindow> window(new PDFWindow);
        window->resize(800, 600);
        window->show();
        for (const QString& file : files) {
            if (!window->openInNewTab(file))
                return nullptr;
        }
        // Showing and opening leave events waiting, such as those for layout. Handling them here
        // gives the test a settled window.
        QCoreApplication::processEvents();
        return window;
    }

    // Triggering a disabled action does nothing in Qt, so the enabled check turns a silent miss
    // into a failure. A failed QVERIFY2 leaves only this function: a caller that must not go on
    // has to ask QTest::currentTestFailed().
    static void trigger(PDFWindow& window, const QString& name)
    {
        QAction* found = action(window, name);
        QVERIFY2(found, qPrintable(name));
        QVERIFY2(found->isEnabled(), qPrintable(name));
        found->trigger();
        QCoreApplication::processEvents();
    }

    // Views keep their settings file values; every test starts from the defaults.
    static void clearSettings()
    {
        ::Settings::instance()->store()->clear();
        ::Settings::instance()->sync();
    }

private slots:
    // Runs once, before the first init(), so the application folder is in place before the
    // settings are first cleared. The help page test moves that folder for a while and sets it
    // back to the same value.
    void initTestCase()
    {
        Vesk::Settings::setApplicationDirPath(Testing::buildRoot());
        m_book = m_dir.filePath("book.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(m_book, pageTexts(10)));
        m_other = m_dir.filePath("other.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(m_other, pageTexts(3, QStringLiteral("Other"))));
        m_third = m_dir.filePath("third.pdf");
        QVERIFY(PdfFixtures::writeTextPdf(m_third, pageTexts(2, QStringLiteral("Third"))));
        m_linked = m_dir.filePath("linked.pdf");
        QVERIFY(PdfFixtures::writeBytes(m_linked, PdfFixtures::linkedPdf()));
        // Pages here are drawn however long a loaded machine takes.
        Model::PageBudget::setDefaultMsecs(600000);
    }

    // Qt Test calls this before every test function and again for every data row, so rows cannot
    // influence each other through stored settings or leftover answers.
    void init()
    {
        clearSettings();
        answerPrompts();
    }

    // Without a document the page box still holds a valid value: page 1 of 1, at 100 %.
    void aNewWindowHasNoTabAndNothingToDo()
    {
        auto window = makeWindow();
        QVERIFY(window);
        QVERIFY(!window->currentTab());
        QCOMPARE(window->sizeHint(), QSize(600, 800));
        QCOMPARE(window->windowTitle(), QStringLiteral("folvoview"));
        QCOMPARE(window->currentPageSpinBox()->value(), 1);
        QCOMPARE(window->currentPageSpinBox()->suffix(), QStringLiteral(" / 1"));
        QCOMPARE(window->scaleFactorComboBox()->currentText(), QStringLiteral("100 %"));
        // These commands act on a tab or its document and must be off until there is one.
        for (const char* name : {"nextPage", "print", "zoomIn", "closeTab", "addBookmark", "previousBookmarkAction"})
            QVERIFY2(!action(*window, QLatin1String(name))->isEnabled(), name);
        // These work without a tab and stay on. Removing all bookmarks is among them, although
        // adding one is not.
        for (const char* name : {"open", "openInNewTab", "exit", "removeAllBookmark", "contents", "Settings..."})
            QVERIFY2(action(*window, QLatin1String(name))->isEnabled(), name);
        QVERIFY(window->menuBar()->isHidden());
        QVERIFY(window->fileToolBar()->isHidden());
        QVERIFY(window->searchDock()->isHidden());
        // Opening in the current tab needs one, and says nothing.
        QVERIFY(!window->open(m_book));
        QVERIFY(m_answers.warnings.isEmpty());
    }

    // Sitting in a pane laid out as a book is (left to right), the find
    // panel reads as the interface does; a change of language writes its
    // texts, and the window's, in the new one.
    void findPanelFollowsTheInterface()
    {
        // Declared before the window so that it is destroyed after it. The window becomes its
        // child further down; in the other order the pane would delete the window first and the
        // smart pointer would delete it again.
        QWidget pane;
        // A direction set explicitly is not replaced by the application's, so the tabs stay left
        // to right while the find panel has to follow the interface by its own means.
        pane.setLayoutDirection(Qt::LeftToRight);
        auto window = makeWindow();
        window->setParent(&pane);
        // A failed comparison returns from the test at once; the guard puts the application's
        // direction back even then, so later tests do not run right to left.
        const auto leftToRight = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(window->searchDock()->widget()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(window->tabWidget()->layoutDirection(), Qt::LeftToRight);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(window->searchDock()->widget()->layoutDirection(), Qt::LeftToRight);

        QTranslator arabic;
        QVERIFY(arabic.load(Vesk::Testing::buildRoot() + QStringLiteral("/Translations/Vesk_ar.qm")));
        QCoreApplication::installTranslator(&arabic);
        // Takes the translator out on an early return, before the local object it points to is
        // gone.
        auto removed = qScopeGuard([&arabic] { QCoreApplication::removeTranslator(&arabic); });
        // The widgets may get their new texts only after the event loop has run, hence the wait.
        // Once the first text has changed, the others are compared directly.
        QTRY_COMPARE(window->matchCaseCheckBox()->text(), QStringLiteral("مطابقة حالة &الأحرف"));
        QCOMPARE(window->highlightAllCheckBox()->text(), QStringLiteral("تمييز &الكل"));
        QCOMPARE(action(*window, "findNext")->text(), QStringLiteral("البحث عن التالي"));
        QCOMPARE(window->searchDock()->windowTitle(), QStringLiteral("البحث"));
        // From here the translator is removed by hand, because the texts must be checked after its
        // removal; dismissing the guard keeps it from doing the same again at the end.
        removed.dismiss();
        QCoreApplication::removeTranslator(&arabic);
        QTRY_COMPARE(window->matchCaseCheckBox()->text(), QStringLiteral("Match &case"));
        QCOMPARE(window->outlineDock()->toggleViewAction()->text(), QStringLiteral("&Outline"));
    }

    // Follows one tab from opening through a failed opening to a second file in the same tab. The
    // spy is set up before the first file so that it catches the page count signal sent while
    // opening.
    void openingFilesInTabs()
    {
        auto window = makeWindow();
        QSignalSpy pages(window.get(), &PDFWindowBase::currentTabNumberOfPagesChanged);
        QVERIFY(window->openInNewTab(m_book, 4));
        QCOMPARE(window->currentNumberOfPages(), 10);
        QCOMPARE(window->currentPage(), 4);
        // Asks whether 10 was announced at some point; other emissions along the way are allowed.
        QVERIFY(pages.contains(QVariantList{10}));
        QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("book"));
        QCOMPARE(window->windowTitle(), QStringLiteral("book - folvoview"));
        QCOMPARE(window->currentPageSpinBox()->suffix(), QStringLiteral(" / 10"));
        QVERIFY(window->currentTab()->continuousMode());
        QCOMPARE(window->currentTab()->scaleFactor(), 1.0);

        const QString missing = m_dir.filePath("missing.pdf");
        // With true as the last argument the call fails without a warning. The next call leaves it
        // out and has to produce exactly one.
        QVERIFY(!window->openInNewTab(missing, -1, QRectF(), true));
        QVERIFY(m_answers.warnings.isEmpty());
        QVERIFY(!window->openInNewTab(missing));
        // The path in the message is wrapped in U+2066 and U+2069, the Unicode marks that isolate
        // left-to-right text, so it keeps its reading order inside a right-to-left sentence. The
        // expected string needs both marks to match.
        QCOMPARE(
            m_answers.warnings,
            QStringList{QStringLiteral("Could not open '%1'.").arg(QChar(0x2066) + missing + QChar(0x2069))});
        // Neither failed attempt may leave an empty tab behind.
        QCOMPARE(window->tabWidget()->count(), 1);

        // Opening in the current tab renames the tab and its entry in the tabs menu.
        QVERIFY(window->open(m_other));
        QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("other"));
        QCOMPARE(window->tabWidget()->tabToolTip(0), QFileInfo(m_other).absoluteFilePath());
        QCOMPARE(window->tabsMenu()->actions().last()->text(), QStringLiteral("other"));
        QCOMPARE(window->currentNumberOfPages(), 3);
    }

    // Three tabs are open and the middle one, index 1, is current. The fourth then lands at index
    // 2 when it goes next to the current tab, or at index 3 when it goes last; either way it
    // becomes the current one.
    void newTabsGoNextToTheCurrentOneOrLast_data()
    {
        QTest::addColumn<bool>("nextTo");
        QTest::addColumn<int>("index");
        QTest::newRow("next to the current tab") << true << 2;
        QTest::newRow("at the end") << false << 3;
    }

    void newTabsGoNextToTheCurrentOneOrLast()
    {
        QFETCH(bool, nextTo);
        QFETCH(int, index);
        auto window = makeWindow({m_book, m_other, m_third});
        QVERIFY(window);
        window->tabWidget()->setCurrentIndex(1);
        ::Settings::instance()->mainWindow().setNewTabNextToCurrentTab(nextTo);
        QVERIFY(window->openInNewTab(m_linked));
        QCOMPARE(window->tabWidget()->currentIndex(), index);
        QCOMPARE(window->currentTab()->filePath(), m_linked);
    }

    void jumpToAnOpenFileByAnyName()
    {
        auto window = makeWindow({m_book, m_other});
        QVERIFY(window);
        // The tab was opened by absolute path. The relative spelling must lead to the same tab, so
        // the count stays at two and tab 0 comes to the front at page 6.
        const QString relative = QDir::current().relativeFilePath(m_book);
        QVERIFY(window->jumpToPageOrOpenInNewTab(relative, 6));
        QCOMPARE(window->tabWidget()->count(), 2);
        QCOMPARE(window->tabWidget()->currentIndex(), 0);
        QCOMPARE(window->currentPage(), 6);
    }

    void hostHighlightsAndModels()
    {
        auto window = makeWindow({m_book});
        QVERIFY(window);
        DocumentView* view = window->currentTab();
        QVERIFY(window->size(2).width() > 0);
        const QList<QRectF> rects{QRectF(10, 10, 50, 20)};
        // A later call replaces an earlier one: the rectangles for page 10 give way to the empty
        // list for page 2, so nothing is shown. Only the third call, with rectangles for page 2,
        // makes the item visible.
        window->setHighlights(10, rects);
        window->setHighlights(2, {});
        QVERIFY(!view->highlightItem()->isVisible());
        window->setHighlights(2, rects);
        QVERIFY(view->highlightItem()->isVisible());

        QStandardItemModel model;
        // The window has a selection model of its own until the host supplies one. Setting the
        // same model again must keep the host's; setting a different model must return to the
        // window's own, now bound to the new model, because the host's still belongs to the old
        // one.
        QItemSelectionModel* own = window->itemSelectionModel();
        QItemSelectionModel other(&model);
        window->setModel(&model);
        window->setItemSelectionModel(&other);
        window->setModel(&model);
        QCOMPARE(window->itemSelectionModel(), &other);
        QStandardItemModel second;
        window->setModel(&second);
        QCOMPARE(window->itemSelectionModel(), own);
        QCOMPARE(own->model(), &second);
    }

    // Calls the slots a host would connect to its own controls. Each change has to reach the view
    // and also come back as a signal, so the host can keep its controls in step.
    void hostZoomAndPages()
    {
        auto window = makeWindow({m_book});
        QVERIFY(window);
        QSignalSpy modes(window.get(), &PDFWindowBase::scaleModeChanged);
        QSignalSpy factors(window.get(), &PDFWindowBase::scaleFactorChanged);
        window->onPageZoomModeIndex(1);
        QCOMPARE(int(window->currentTab()->scaleMode()), int(FitToPageSizeMode));
        QCOMPARE(modes.last().at(0).value<PDFWindowBase::ScaleMode>(), PDFWindowBase::FitToPageSizeMode);
        // A typed factor also ends the fit mode set just before. 1.5 is exact in float and double
        // alike, so nothing is lost in the conversion.
        window->onPageZoomFactorValueChanged(1.5f);
        QCOMPARE(window->currentTab()->scaleFactor(), 1.5);
        QCOMPARE(int(window->currentTab()->scaleMode()), int(ScaleFactorMode));
        QCOMPARE(factors.last().at(0).toDouble(), 1.5);
        window->onCurrentTabCurrentPageEdited(5);
        window->onNextPageTriggered();
        QCOMPARE(window->currentPage(), 6);
        window->onPreviousPageTriggered();
        QCOMPARE(window->currentPage(), 5);
    }

    // Every command of the window, through its action, on a ten-page book in
    // the first of two tabs.
    void everyCommandThroughItsAction_data()
    {
        QTest::addColumn<QString>("name");
        // The check runs after the command. It gets the window and the test object, the latter for
        // the logged prompts and the file names.
        QTest::addColumn<Check>("check");
        // Fetches the current tab at the moment of the check. Commands may close or switch tabs,
        // so a pointer taken beforehand could be stale.
        const auto view = [](PDFWindow& w) { return w.currentTab(); };

        // The common body leaves the book on page 5, having come from page 2; the numbers expected
        // in these rows count from there.
        QTest::newRow("next page") << "nextPage" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 6);
        });
        QTest::newRow("previous page") << "previousPage" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 4);
        });
        QTest::newRow("first page") << "firstPage" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 1);
        });
        QTest::newRow("last page") << "lastPage" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 10);
            QCOMPARE(w.currentPageSpinBox()->value(), 10);
        });
        // The prompt must offer the current page, 5, within 1 to 10; the scripted answer is 7. The
        // jump has to enter the history, which enables going back.
        QTest::newRow("jump to page") << "jumpToPage" << Check([view](PDFWindow& w, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions, QStringList{QStringLiteral("Jump to page:5:1:10")});
            QCOMPARE(view(w)->currentPage(), 7);
            QVERIFY(action(w, "jumpBackward")->isEnabled());
        });
        QTest::newRow("jump backward") << "jumpBackward" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 2);
            QVERIFY(action(w, "jumpForward")->isEnabled());
        });
        // Before the trigger the body steps back from 5 to 2, since there is nothing to go forward
        // to otherwise. The command then returns to 5.
        QTest::newRow("jump forward") << "jumpForward" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->currentPage(), 5);
        });
        QTest::newRow("continuous") << "continuousMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(!view(w)->continuousMode());
            QVERIFY(!action(w, "continuousMode")->isChecked());
            // The new mode is in the settings file while the window is still open, not only after
            // it closes.
            QCOMPARE(fileSettings().value("documentView/continuousMode").toBool(), false);
        });
        QTest::newRow("two pages") << "twoPagesMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->layoutMode()), int(TwoPagesMode));
        });
        QTest::newRow("two pages with cover page")
            << "twoPagesWithCoverPageMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
                   QCOMPARE(int(view(w)->layoutMode()), int(TwoPagesWithCoverPageMode));
                   QVERIFY(!action(w, "twoPagesMode")->isChecked());
               });
        // The command is a toggle: a second trigger leads back to single pages.
        QTest::newRow("multiple pages") << "multiplePagesMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->layoutMode()), int(MultiplePagesMode));
            trigger(w, "multiplePagesMode");
            QCOMPARE(int(view(w)->layoutMode()), int(SinglePageMode));
        });
        QTest::newRow("zoom in") << "zoomIn" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->scaleFactor(), 1.1);
            QCOMPARE(w.scaleFactorComboBox()->currentText(), QStringLiteral("110 %"));
        });
        // From 1.0 this gives 0.9, not 1/1.1, so zooming in and then out does not return exactly
        // to where it started. QCOMPARE on doubles allows for rounding.
        QTest::newRow("zoom out") << "zoomOut" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->scaleFactor(), 0.9);
        });
        QTest::newRow("original size") << "originalSize" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(view(w)->scaleFactor(), 1.0);
            QCOMPARE(int(view(w)->scaleMode()), int(ScaleFactorMode));
        });
        // The fit entries come first in the scale box, page width at index 0. The two fit actions
        // exclude each other, so choosing page size has to clear the check mark on page width.
        QTest::newRow("fit to page width") << "fitToPageWidthMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->scaleMode()), int(FitToPageWidthMode));
            QCOMPARE(w.scaleFactorComboBox()->currentIndex(), 0);
            trigger(w, "fitToPageSizeMode");
            QVERIFY(!action(w, "fitToPageWidthMode")->isChecked());
            QCOMPARE(int(view(w)->scaleMode()), int(FitToPageSizeMode));
        });
        QTest::newRow("fit to page size") << "fitToPageSizeMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->scaleMode()), int(FitToPageSizeMode));
            QCOMPARE(fileSettings().value("documentView/scaleMode").toUInt(), 2u);
        });
        // A left turn from the upright position wraps round to 270 degrees, which is stored as 3
        // quarter turns.
        QTest::newRow("rotate left") << "rotateLeft" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->rotation()), int(RotateBy270));
            QCOMPARE(fileSettings().value("documentView/rotation").toUInt(), 3u);
        });
        QTest::newRow("rotate right") << "rotateRight" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->rotation()), int(RotateBy90));
        });
        QTest::newRow("invert colors") << "invertColors" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(view(w)->invertColors());
        });
        QTest::newRow("copy to clipboard") << "copyToClipboardMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->rubberBandMode()), int(CopyToClipboardMode));
            trigger(w, "addAnnotationMode");
            QCOMPARE(int(view(w)->rubberBandMode()), int(AddAnnotationMode));
            QVERIFY(!action(w, "copyToClipboardMode")->isChecked());
        });
        QTest::newRow("add annotation") << "addAnnotationMode" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(int(view(w)->rubberBandMode()), int(AddAnnotationMode));
        });
        // The find actions are on only while the search dock is visible, so the order matters:
        // open the dock, search, then cancel, which hides it and switches them off again.
        QTest::newRow("search") << "search" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(w.searchDock()->isVisible());
            QVERIFY(action(w, "findNext")->isEnabled());
            // Nothing to find with an empty line.
            trigger(w, "findNext");
            QCOMPARE(view(w)->currentPage(), 5);
            w.searchLineEdit()->setText(QStringLiteral("Page 8"));
            w.searchLineEdit()->startSearch();
            // The search does its work while events are processed, so the jump to its match has to
            // be waited for. Page 8 is the only page with this text.
            QTRY_COMPARE(view(w)->currentPage(), 8);
            trigger(w, "findPrevious");
            trigger(w, "cancelSearch");
            QVERIFY(w.searchDock()->isHidden());
            QVERIFY(!action(w, "findNext")->isEnabled());
        });
        // The first of two tabs is current, so going back wraps round to the last, index 1. The
        // next row wraps the other way, from 1 to 0.
        QTest::newRow("previous tab") << "previousTab" << Check([](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(w.tabWidget()->currentIndex(), 1);
        });
        QTest::newRow("next tab") << "nextTab" << Check([](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(w.tabWidget()->currentIndex(), 1);
            trigger(w, "nextTab");
            QCOMPARE(w.tabWidget()->currentIndex(), 0);
        });
        // The book's tab goes and the other file becomes current. Its entry in the tabs menu must
        // be the one left, which shows that tab and entry are removed together.
        QTest::newRow("close tab") << "closeTab" << Check([](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(w.tabWidget()->count(), 1);
            QCOMPARE(w.currentTab()->filePath(), w.tab(0)->filePath());
            QCOMPARE(w.tabsMenu()->actions().last()->text(), QStringLiteral("other"));
        });
        QTest::newRow("close all tabs") << "closeAllTabs" << Check([](PDFWindow& w, TestPdfWindow&) {
            QCOMPARE(w.tabWidget()->count(), 0);
            QCOMPARE(w.windowTitle(), QStringLiteral("folvoview"));
            QVERIFY(!action(w, "nextPage")->isEnabled());
        });
        QTest::newRow("close all tabs but current")
            << "closeAllTabsButCurrent" << Check([](PDFWindow& w, TestPdfWindow&) {
                   QCOMPARE(w.tabWidget()->count(), 1);
                   QCOMPARE(QFileInfo(w.currentTab()->filePath()).fileName(), QStringLiteral("book.pdf"));
               });
        QTest::newRow("bookmarks") << "addBookmark" << Check([view](PDFWindow& w, TestPdfWindow& t) {
            // The log is compared before the loop below, whose own prompts would add two more
            // entries. The triggered command has already marked page 5 under the suggested label.
            QCOMPARE(t.m_answers.captions, QStringList{QStringLiteral("Add bookmark:Jump to page 5")});
            for (int page : {9, 2}) {
                view(w)->jumpToPage(page);
                trigger(w, "addBookmark");
            }
            // Pages 2, 5 and 9, on page 2.
            trigger(w, "previousBookmarkAction");
            // Going back from the first bookmark wraps to the last, 2 to 9, and going forward
            // wraps from 9 to 2 and then reaches 5. The bookmarks were added as 5, 9, 2, so the
            // steps follow page order.
            QCOMPARE(view(w)->currentPage(), 9);
            trigger(w, "nextBookmarkAction");
            QCOMPARE(view(w)->currentPage(), 2);
            trigger(w, "nextBookmarkAction");
            QCOMPARE(view(w)->currentPage(), 5);
            // Page 7 has no bookmark; the nearest one below it, 5, is taken. Removing the bookmark
            // there leaves pages 9 and 2.
            view(w)->jumpToPage(7);
            trigger(w, "previousBookmarkAction");
            QCOMPARE(view(w)->currentPage(), 5);
            trigger(w, "removeBookmark");
            auto* menu = w.findChild<BookmarkMenu*>();
            QVERIFY(menu);
            QCOMPARE(menu->jumps().size(), 2);
            trigger(w, "removeAllBookmark");
            QVERIFY(!w.findChild<BookmarkMenu*>());
        });
        // The file replaces the book in the current tab, so there are still two tabs. With the
        // command for a new tab, both scripted files are opened and two tabs become four.
        QTest::newRow("open") << "open" << Check([view](PDFWindow& w, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions.value(0), QStringLiteral("Open"));
            QCOMPARE(view(w)->filePath(), t.m_third);
            QCOMPARE(w.tabWidget()->count(), 2);
        });
        QTest::newRow("open in new tab") << "openInNewTab" << Check([](PDFWindow& w, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions.value(0), QStringLiteral("Open in new tab"));
            QCOMPARE(w.tabWidget()->count(), 4);
        });
        QTest::newRow("refresh") << "refresh" << Check([view](PDFWindow& w, TestPdfWindow& t) {
            QVERIFY(t.m_answers.warnings.isEmpty());
            QCOMPARE(view(w)->numberOfPages(), 10);
        });
        QTest::newRow("save copy") << "saveCopy" << Check([](PDFWindow&, TestPdfWindow& t) {
            QVERIFY(QFileInfo::exists(t.m_answers.saveFileName));
            // The copy goes into a subfolder of its own, so the stored folder can only have come
            // from the file name just chosen.
            QCOMPARE(fileSettings().value("mainWindow/savePath").toString(),
                     QFileInfo(t.m_answers.saveFileName).absolutePath());
        });
        // Unlike saving a copy, this moves the tab over to the new file, and the reader stays on
        // page 5.
        QTest::newRow("save as") << "saveAs" << Check([view](PDFWindow& w, TestPdfWindow& t) {
            QCOMPARE(view(w)->filePath(), t.m_answers.saveFileName);
            QCOMPARE(view(w)->currentPage(), 5);
        });
        // Opens the file that was printed. The exec callback asked for the current page, so one
        // page is expected and not ten.
        QTest::newRow("print") << "print" << Check([](PDFWindow&, TestPdfWindow& t) {
            QVERIFY(t.m_answers.warnings.isEmpty());
            auto printed = std::make_unique<DocumentView>();
            QVERIFY(printed->open(t.m_dir.filePath("printed.pdf")));
            QCOMPARE(printed->numberOfPages(), 1);
        });
        // This dialog is accepted, and its size must have been stored under its own key. The value
        // is left open, since the callback does not resize it.
        QTest::newRow("fonts") << "Fonts..." << Check([](PDFWindow&, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions, QStringList{QStringLiteral("fonts")});
            QVERIFY(fileSettings().contains("mainWindow/fontsDialogSize"));
        });
        // Accepting the dialog applies the setting to the open window at once; no restart is
        // needed. Index 1 of the position box corresponds to South.
        QTest::newRow("settings") << "Settings..." << Check([](PDFWindow& w, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions, QStringList{QStringLiteral("settings")});
            QCOMPARE(w.tabWidget()->tabPosition(), QTabWidget::South);
        });
        // The callback resizes the help dialog to 321 by 234 and then rejects it. The size is kept
        // all the same, so storing it does not depend on the result.
        QTest::newRow("contents") << "contents" << Check([](PDFWindow&, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions, QStringList{QStringLiteral("help")});
            QCOMPARE(fileSettings().value("mainWindow/contentsDialogSize").toSize(), QSize(321, 234));
        });
        QTest::newRow("about") << "&About" << Check([](PDFWindow&, TestPdfWindow& t) {
            QCOMPARE(t.m_answers.captions.size(), 1);
            QVERIFY(t.m_answers.captions.first().contains(QStringLiteral("folvoview 9.8.7")));
        });
        QTest::newRow("fullscreen") << "fullscreen" << Check([](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(w.isFullScreen());
            trigger(w, "fullscreen");
            QVERIFY(!w.isFullScreen());
        });
        QTest::newRow("presentation") << "presentation" << Check([view](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(view(w)->presentationView());
            view(w)->presentationView()->close();
        });
        QTest::newRow("outline dock") << "outlineDockToggleView" << Check([](PDFWindow& w, TestPdfWindow&) {
            QVERIFY(w.outlineDock()->isVisible());
        });
        QTest::newRow("thumbnails dock")
            << "thumbnailsDockToggleView" << Check([view](PDFWindow& w, TestPdfWindow&) {
                   QVERIFY(w.thumbnailsDock()->isVisible());
                   QCOMPARE(w.thumbnailsView()->scene(), view(w)->thumbnailsScene());
               });
        // The window is hidden but not destroyed, because the test's smart pointer still owns it.
        QTest::newRow("exit") << "exit" << Check([](PDFWindow& w, TestPdfWindow&) { QVERIFY(!w.isVisible()); });
    }

    void everyCommandThroughItsAction()
    {
        QFETCH(QString, name);
        QFETCH(Check, check);

        // The book is opened second and its tab then moved to the front, so the order of tabs
        // differs from the order of opening. A command that matched tabs and documents by opening
        // order would act on the wrong file.
        auto window = makeWindow({m_other, m_book});
        QVERIFY(window);
        window->tabWidget()->setCurrentIndex(0);
        // The book first, on page 5, having come from page 2.
        window->tabWidget()->tabBar()->moveTab(1, 0);
        window->tabWidget()->setCurrentIndex(0);
        DocumentView* view = window->currentTab();
        QCOMPARE(QFileInfo(view->filePath()).fileName(), QStringLiteral("book.pdf"));
        // Two jumps build the history the back command needs: first to 2, then to 5.
        view->jumpToPage(2);
        view->jumpToPage(5);
        if (name == QLatin1String("jumpForward"))
            view->jumpBackward();

        // Within the book's range but different from the current page 5, so accepting the prompt
        // makes a visible jump.
        m_answers.integer = 7;
        m_answers.openFileNames = QStringList{m_third};
        if (name == QLatin1String("openInNewTab"))
            m_answers.openFileNames = QStringList{m_third, m_linked};
        // The comma joins both steps under one condition: naming the target and creating the
        // folder it lies in, which must exist before the file can be written.
        if (name == QLatin1String("saveCopy"))
            m_answers.saveFileName = m_dir.filePath("copies/copy.pdf"), QDir(m_dir.path()).mkpath("copies");
        if (name == QLatin1String("saveAs"))
            m_answers.saveFileName = m_dir.filePath("saved-as.pdf");
        // The about box shows this version, and its check looks for the same number.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
        const QString printed = m_dir.filePath("printed.pdf");
        // The body runs once for each command, all in one folder. Removing the file first means
        // the print check can only open what this run has printed.
        QFile::remove(printed);
        Answers* answers = &m_answers;
        // Decides by the kind of dialog what a user would do with it. The named classes are tried
        // first and the test for a table view last, because that one goes by content and would
        // also catch another dialog holding a table.
        m_answers.exec = [answers, printed](QDialog* dialog) {
            if (auto* print = qobject_cast<PrintDialog*>(dialog)) {
                // What the platform dialog would hand over: a PDF file and the current page.
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(printed);
                print->printer()->setPrintRange(QPrinter::CurrentPage);
                return int(QDialog::Accepted);
            }
            if (auto* settings = qobject_cast<SettingsDialog*>(dialog)) {
                answers->captions << QStringLiteral("settings");
                auto* position = qobject_cast<QComboBox*>(formField(settings, QStringLiteral("Tab position:")));
                position->setCurrentIndex(1);
                // Accepting through the dialog itself runs its own storing of values, which
                // returning a code alone would not do. Its result is then passed on to the window.
                settings->accept();
                return int(settings->result());
            }
            if (qobject_cast<HelpDialog*>(dialog)) {
                answers->captions << QStringLiteral("help");
                dialog->resize(321, 234);
                return int(QDialog::Rejected);
            }
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                answers->captions << box->text();
                return int(QDialog::Accepted);
            }
            if (dialog->findChild<QTableView*>()) {
                answers->captions << QStringLiteral("fonts");
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };

        trigger(*window, name);
        // If the action was absent or disabled, trigger() has already recorded the failure and
        // come back. The check would only add confusing follow-up errors.
        if (QTest::currentTestFailed())
            return;
        check(*window, *this);
    }

    // A search skips a page too heavy to search and says which it was.
    void aSearchTellsOfPagesTooHeavy()
    {
        const QString heavy = m_dir.filePath("heavy.pdf");
        QVERIFY(PdfFixtures::writeBytes(heavy, PdfFixtures::heavyContentPdf(qint64(8) << 20)));
        auto window = makeWindow();
        QVERIFY(window->openInNewTab(heavy));
        auto* note = window->findChild<QLabel*>(QStringLiteral("searchNote"));
        QVERIFY(note);
        trigger(*window, "search");
        // Lowered only after the file is open and the dock visible, so that the one-millisecond
        // limit bears on the search. It is a shared default, so the old value has to return before
        // the second search and the tests that follow.
        Model::PageBudget::setDefaultMsecs(1);
        window->searchLineEdit()->setText(QStringLiteral("Heavy"));
        window->searchLineEdit()->startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 60000);
        Model::PageBudget::setDefaultMsecs(600000);
        // Compares just the end, the list of skipped pages, and leaves the wording before it free.
        // The file's page 1 is the one skipped.
        QVERIFY2(note->text().endsWith(QStringLiteral(": 1")), qPrintable(note->text()));
        // The next search starts without it.
        window->searchLineEdit()->setText(QStringLiteral("Nothing"));
        window->searchLineEdit()->startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), 60000);
        // Lets background work come to an end before the test does, with a limit of one minute.
        QVERIFY(Model::DetachedWork::waitForAll(60000));
    }

    // Prints twice, with a page range and with the dialog's own options, and opens the results to
    // count their pages. The first file is opened again at the end to see which pages it holds.
    void printingProducesTheChosenPages()
    {
        auto window = makeWindow({m_book});
        QVERIFY(window);
        const QString out = m_dir.filePath("range.pdf");
        m_answers.exec = [out](QDialog* dialog) {
            auto* print = qobject_cast<PrintDialog*>(dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(out);
            print->printer()->setPrintRange(QPrinter::PageRange);
            // Both ends are included, so 3 to 4 gives two pages.
            print->printer()->setFromTo(3, 4);
            return int(QDialog::Accepted);
        };
        trigger(*window, "print");
        auto printed = std::make_unique<DocumentView>();
        QVERIFY(printed->open(out));
        QCOMPARE(printed->numberOfPages(), 2);
        printed.reset();

        // Odd pages of the whole book, two to a sheet: 1 and 3, 5 and 7, 9.
        const QString sheets = m_dir.filePath("sheets.pdf");
        m_answers.exec = [sheets](QDialog* dialog) {
            auto* print = qobject_cast<PrintDialog*>(dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(sheets);
            print->printer()->setPrintRange(QPrinter::AllPages);
            // Zero for both ends is Qt's way of saying that no range is set, which leaves all ten
            // pages to choose from.
            print->printer()->setFromTo(0, 0);
            // Index 2 keeps the odd pages and index 1 of the second box puts two on a sheet. Five
            // odd pages then need three sheets, the last one half filled.
            print->findChild<QComboBox*>(QStringLiteral("pageSetComboBox"))->setCurrentIndex(2);
            print->findChild<QComboBox*>(QStringLiteral("numberUpComboBox"))->setCurrentIndex(1);
            return int(QDialog::Accepted);
        };
        trigger(*window, "print");
        printed = std::make_unique<DocumentView>();
        QVERIFY(printed->open(sheets));
        QCOMPARE(printed->numberOfPages(), 3);
        printed.reset();
        printed = std::make_unique<DocumentView>();
        QVERIFY(printed->open(out));
        // The pages are the third and fourth of the book.
        printed->startSearch(QStringLiteral("Page 3 of"));
        // The progress goes back to zero when the search is done; findNext() before that might
        // have no match to go to yet. The text of the book's page 3 must be on page 1 of the
        // printed file.
        QTRY_VERIFY(!printed->searchProgress());
        printed->findNext();
        QCOMPARE(printed->currentPage(), 1);
    }

    // The call under test gets 3 to 5 as the printer's range and 10 as the page count. Ranges
    // typed in the dialog take the place of the printer's, and the page set then filters what is
    // left.
    void printOptionsChooseThePages_data()
    {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<unsigned>("pageSet");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("the printer's range") << "" << 0u << QList<int>{3, 4, 5};
        // An open end runs to the last page, so "9-" gives 9 and 10. Page 12 lies beyond the
        // document and is dropped.
        QTest::newRow("typed ranges") << "1-2, 9-, 12" << 0u << QList<int>{1, 2, 9, 10};
        QTest::newRow("even pages") << "" << 1u << QList<int>{4};
        // An open start begins at page 1: "-4" is 1 to 4, of which the odd pages are 1 and 3.
        QTest::newRow("odd pages of ranges") << "-4" << 2u << QList<int>{1, 3};
        // Text that holds no page number yields no pages at all; it does not fall back to the
        // printer's range.
        QTest::newRow("no number") << "a-b" << 0u << QList<int>{};
    }

    void printOptionsChooseThePages()
    {
        QFETCH(QString, ranges);
        QFETCH(unsigned, pageSet);
        QFETCH(QList<int>, pages);
        PrintOptions options;
        options.pageRanges = ranges;
        options.pageSet = pageSet;
        QCOMPARE(DocumentView::printedPages(3, 5, 10, options), pages);
    }

    void severalPagesShareASheetInTheChosenOrder()
    {
        // Four pages on 400 by 200 make a grid of two by two cells, each 200 by 100. In order 3,
        // index 1 is right of the first cell and index 2 starts the second row. In order 1, index
        // 0 is at the bottom right and index 1 directly above it.
        const QSizeF wide(400, 200);
        // Left to right, then top to bottom; and bottom to top, then right to left.
        QCOMPARE(DocumentView::numberUpCell(1, 4, 3, wide), QRectF(200, 0, 200, 100));
        QCOMPARE(DocumentView::numberUpCell(2, 4, 3, wide), QRectF(0, 100, 200, 100));
        QCOMPARE(DocumentView::numberUpCell(0, 4, 1, wide), QRectF(200, 100, 200, 100));
        QCOMPARE(DocumentView::numberUpCell(1, 4, 1, wide), QRectF(200, 0, 200, 100));
        // Two pages on an upright sheet stand one above the other.
        QCOMPARE(DocumentView::numberUpCell(1, 2, 3, QSizeF(200, 400)), QRectF(0, 200, 200, 200));
    }

    // Typed values are limited to 60 to 200 percent, and the box then shows the value really used.
    // A value between the listed ones, such as 155, is kept as typed and not rounded to an entry.
    void scaleBoxTakesTypedPercentages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("150") << "150" << 1.5 << "150 %";
        QTest::newRow("above the range") << "300" << 2.0 << "200 %";
        QTest::newRow("below the range") << "40" << 0.6 << "60 %";
        QTest::newRow("no number") << "abc" << 1.25 << "125 %";
        QTest::newRow("not in the list") << "155" << 1.55 << "155 %";
    }

    void scaleBoxTakesTypedPercentages()
    {
        QFETCH(QString, typed);
        QFETCH(double, factor);
        QFETCH(QString, shown);
        auto window = makeWindow({m_book});
        QVERIFY(window);
        // None of the numeric rows expects 1.25, so the row with letters shows that unreadable
        // input keeps the old factor and restores its text.
        window->currentTab()->setScaleFactor(1.25);
        window->scaleFactorComboBox()->lineEdit()->setText(typed);
        // Setting the text by code does not send this signal, so it is sent by hand as if the user
        // had pressed Enter.
        emit window->scaleFactorComboBox()->lineEdit()->editingFinished();
        QCOMPARE(window->currentTab()->scaleFactor(), factor);
        QCOMPARE(window->scaleFactorComboBox()->lineEdit()->text(), shown);
        // At the upper limit of 2.0 there is nothing left to zoom into, and the action goes off.
        QCOMPARE(action(*window, "zoomIn")->isEnabled(), factor < 2.0);
    }

    void backgroundTabsDoNotMoveTheWindow()
    {
        ::Settings::instance()->mainWindow().setCurrentPageInWindowTitle(true);
        auto window = makeWindow({m_book, m_other});
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("other (1 / 3) - folvoview"));
        // Set up after both files are open, so that it counts only what the jump in the background
        // tab causes. That must be nothing; the new page appears in the title and the page box
        // once its tab is chosen.
        QSignalSpy pages(window.get(), &PDFWindowBase::currentTabCurrentPageChanged);
        window->tab(0)->jumpToPage(7);
        QCOMPARE(pages.size(), 0);
        QCOMPARE(window->currentPageSpinBox()->value(), 1);
        window->tabWidget()->setCurrentIndex(0);
        QCOMPARE(window->windowTitle(), QStringLiteral("book (7 / 10) - folvoview"));
        QCOMPARE(window->currentPageSpinBox()->value(), 7);
    }

    void outlineFollowsThePageWhenAsked()
    {
        ::Settings::instance()->mainWindow().setSynchronizeOutlineView(true);
        auto window = makeWindow({m_linked});
        QVERIFY(window);
        const QAbstractItemModel* outline = window->outlineView()->model();
        QVERIFY(outline && outline->rowCount() > 0);
        // Finds the first top-level entry that has children and takes its first child. A nested
        // entry shows that the whole tree is searched for the current page, not just its top
        // level.
        QModelIndex child;
        for (int row = 0; row < outline->rowCount() && !child.isValid(); ++row)
            if (outline->rowCount(outline->index(row, 0)) > 0)
                child = outline->index(0, 0, outline->index(row, 0));
        QVERIFY(child.isValid());
        // The outline model keeps the target page of an entry in the role after Qt::UserRole.
        const int page = child.data(Qt::UserRole + 1).toInt();
        // One page at a time, so the last page can be the current one.
        window->currentTab()->setContinuousMode(false);
        // Moves to some other page first, so that the jump after it really changes the page and
        // the outline has a change to follow.
        window->currentTab()->jumpToPage(page == 1 ? 2 : 1);
        window->currentTab()->jumpToPage(page);
        QCOMPARE(window->outlineView()->currentIndex().data(Qt::UserRole + 1).toInt(), page);

        // A click on an entry goes to its page.
        window->currentTab()->jumpToPage(page == 1 ? 2 : 1);
        emit window->outlineView()->clicked(child);
        QCOMPARE(window->currentPage(), page);
    }

    // The keys work inside the window, whose menu bar is hidden, and leave
    // the host's widgets around it alone.
    void keysActInsideTheWindowOnly()
    {
        // The layout makes the host the parent of both widgets, so the window is deleted with it
        // and needs no smart pointer.
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* hostEdit = new QLineEdit(&host);
        // As the book view embeds it: made without a parent, then laid out.
        auto* window = new PDFWindow;
        layout->addWidget(hostEdit);
        layout->addWidget(window);
        host.resize(900, 600);
        host.show();
        QApplication::setActiveWindow(&host);
        // Shortcuts work only in the active window; without this wait the key presses could go
        // nowhere.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(window->openInNewTab(m_book));
        window->currentTab()->setFocus();

        QTest::keyClick(window->currentTab(), Qt::Key_End);
        QCOMPARE(window->currentPage(), 10);
        // The prompt is declined, so the page does not change, but it is still logged. The number
        // of entries thus tells how often Ctrl+J reached the window.
        m_answers.accept = false;
        QTest::keyClick(window->currentTab(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(m_answers.captions.size(), 1);

        // With the focus in the host's line, Home moves the text cursor there and not the book,
        // which stays on page 10. Ctrl+J must not add a second prompt either.
        hostEdit->setFocus();
        QTest::keyClick(hostEdit, Qt::Key_Home);
        QCOMPARE(window->currentPage(), 10);
        QTest::keyClick(hostEdit, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(m_answers.captions.size(), 1);
    }

    // The host has keys of its own on the window's sequences (the reader's
    // Ctrl+B opens the bibliography, Ctrl+K a tool): inside the window the
    // window's act, outside the host's; neither is lost as ambiguous. A key
    // of the window that would focus a box of its hidden tool bar gives way.
    void theWindowsKeysWinInsideItOverTheHosts()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* hostEdit = new QLineEdit(&host);
        auto* window = new PDFWindow;
        layout->addWidget(hostEdit);
        layout->addWidget(window);
        // Count how often the host's own keys fire. The expected values below are running totals
        // over both halves of the test.
        int hostFinds = 0, hostShortcuts = 0;
        auto* hostAction = new QAction(&host);
        hostAction->setShortcut(QKeySequence::Find);
        host.addAction(hostAction);
        connect(hostAction, &QAction::triggered, [&] { ++hostFinds; });
        auto* hostShortcut = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_K), &host);
        connect(hostShortcut, &QShortcut::activated, [&] { ++hostShortcuts; });
        host.resize(900, 600);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(window->openInNewTab(m_book));
        window->currentTab()->setFocus();

        QTest::keyClick(window->currentTab(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(window->searchDock()->isVisible());
        QCOMPARE(hostFinds, 0);
        QTest::keyClick(window->currentTab(), Qt::Key_K, Qt::ControlModifier);
        // Ctrl+K reaches the host even from inside the window, while Ctrl+F just before opened the
        // window's search and left the host's count at 0.
        QCOMPARE(hostShortcuts, 1);

        // From the host's line both keys belong to the host: Find goes from 0 to 1 and Ctrl+K from
        // 1 to 2.
        hostEdit->setFocus();
        QTest::keyClick(hostEdit, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(hostEdit, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(hostFinds, 1);
        QCOMPARE(hostShortcuts, 2);
    }

    // Inside a host the bookmarks menu is never shown: the bookmark commands
    // are off there, and their keys are the host's (the reader's Ctrl+B is
    // its bibliography). A window of its own keeps them.
    void bookmarksOnlyWhereTheyCanBeSeen()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* window = new PDFWindow;
        layout->addWidget(window);
        int hostActions = 0;
        auto* hostAction = new QAction(&host);
        hostAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_B));
        host.addAction(hostAction);
        connect(hostAction, &QAction::triggered, [&] { ++hostActions; });
        host.resize(900, 600);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(window->openInNewTab(m_book));
        window->currentTab()->setFocus();

        for (const char* name :
             {"addBookmark", "removeBookmark", "previousBookmarkAction", "nextBookmarkAction"})
            QVERIFY2(!action(*window, name)->isEnabled(), name);
        // Would let a bookmark be made if the prompt came up. The empty log and the absent menu
        // then show that the command was never run, rather than cancelled.
        m_answers.accept = true;
        QTest::keyClick(window->currentTab(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(hostActions, 1);
        QVERIFY(m_answers.captions.isEmpty());
        QVERIFY(!window->findChild<BookmarkMenu*>());

        // Taken out of the host, it is a window of its own again.
        layout->removeWidget(window);
        // Dropping the parent makes the widget a top-level window and also ends the host's
        // ownership. The smart pointer may take over only after that, or both would delete it.
        window->setParent(nullptr);
        std::unique_ptr<PDFWindow> own(window);
        for (const char* name :
             {"addBookmark", "removeBookmark", "previousBookmarkAction", "nextBookmarkAction"})
            QVERIFY2(action(*own, name)->isEnabled(), name);
        trigger(*own, "addBookmark");
        QVERIFY(own->findChild<BookmarkMenu*>());
    }

    // Inside a host the program's keys stay the program's: a key it gives
    // all its windows (the reader's Ctrl+R, F1) wins over the window's own on
    // the same sequence (a GNOME desktop binds Refresh to Ctrl+R), and the
    // commands that would close the window or its one file are off, so that
    // their keys (Ctrl+Q, Ctrl+W) reach the host. A window of its own keeps
    // them all.
    void theProgramsKeysInsideAHost()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* window = new PDFWindow;
        layout->addWidget(window);
        QStringList hostKeys;
        // Adds one host action for a key and logs the key when it fires. The key is captured by
        // value because the connection outlives the call.
        const auto hostKey = [&](const QKeySequence& key, Qt::ShortcutContext context) {
            auto* hostAction = new QAction(&host);
            hostAction->setShortcut(key);
            hostAction->setShortcutContext(context);
            host.addAction(hostAction);
            connect(hostAction, &QAction::triggered, [&hostKeys, key] { hostKeys << key.toString(); });
        };
        const QKeySequence refresh(Qt::CTRL + Qt::Key_R), help(Qt::Key_F1), quit(Qt::CTRL + Qt::Key_Q),
            closeTab(Qt::CTRL + Qt::Key_W);
        hostKey(refresh, Qt::ApplicationShortcut);
        hostKey(help, Qt::ApplicationShortcut);
        hostKey(quit, Qt::ApplicationShortcut);
        hostKey(closeTab, Qt::WindowShortcut);
        // Gives the window's own actions the same keys as the host's, whatever the platform binds
        // by default, so that both sides really compete for them.
        action(*window, "refresh")->setShortcut(refresh);
        action(*window, "contents")->setShortcut(help);
        int dialogs = 0;
        // Counts every dialog the window tries to run; a count of zero shows that F1 did not open
        // its help as well.
        m_answers.exec = [&dialogs](QDialog*) { return ++dialogs, int(QDialog::Rejected); };
        host.resize(900, 600);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(window->openInNewTab(m_book));
        window->currentTab()->setFocus();

        for (const QKeySequence& key : {refresh, help, quit, closeTab})
            QTest::keySequence(window->currentTab(), key);
        // Each key has to arrive at the host once and in the order pressed. An ambiguous shortcut
        // would leave a gap in this list.
        QCOMPARE(hostKeys, (QStringList{"Ctrl+R", "F1", "Ctrl+Q", "Ctrl+W"}));
        QCOMPARE(dialogs, 0);
        QCOMPARE(window->tabWidget()->count(), 1);
        QVERIFY(window->isVisible());

        layout->removeWidget(window);
        window->setParent(nullptr);
        std::unique_ptr<PDFWindow> own(window);
        for (const char* name : {"exit", "closeTab", "closeAllTabs", "closeAllTabsButCurrent"})
            QVERIFY2(action(*own, name)->isEnabled(), name);
    }

    void tabShortcutsAndTheTabContextMenu()
    {
        auto window = makeWindow({m_book, m_other, m_third});
        QVERIFY(window);
        // The third tab is current after opening, so the first shortcut visibly moves to index 0.
        // The fifth has no tab to go to among three and changes nothing.
        emit window->tabShortcuts().at(0)->activated();
        QCOMPARE(window->tabWidget()->currentIndex(), 0);
        emit window->tabShortcuts().at(4)->activated();
        QCOMPARE(window->tabWidget()->currentIndex(), 0);

        m_answers.chosenMenuEntry = QStringLiteral("Close all tabs to the right");
        // Sends the tab widget's request for a context menu on tab 0, with the menu answer already
        // chosen. Both tabs to its right close, and the one asked about stays.
        QMetaObject::invokeMethod(window->tabWidget(), "tabContextMenuRequested", Q_ARG(QPoint, QPoint()),
                                  Q_ARG(int, 0));
        QCOMPARE(window->tabWidget()->count(), 1);
        QCOMPARE(window->currentTab()->filePath(), m_book);
    }

    // Every attempt that would lose the changes asks once: opening another file, closing the tab,
    // closing the window, and closing the tab again with Save. That makes the four questions
    // counted at the end.
    void unsavedChangesAreAskedFor()
    {
        auto window = makeWindow({m_linked, m_book});
        QVERIFY(window);
        window->tabWidget()->setCurrentIndex(0);
        DocumentView* linked = window->currentTab();
        // An edited form field makes the document modified.
        QMetaObject::invokeMethod(linked, "on_pages_wasModified");
        QVERIFY(linked->wasModified());

        // Cancel keeps the tab, its file and its changes.
        m_answers.saveAnswer = QMessageBox::Cancel;
        QVERIFY(!window->open(m_other));
        QCOMPARE(linked->filePath(), m_linked);
        trigger(*window, "closeTab");
        QCOMPARE(window->tabWidget()->count(), 2);

        // Closing the window asks and stays open; its settings are written all the same.
        window->tabWidget()->setCurrentIndex(1);
        // A change that must show up in the settings file although the window refuses to close.
        window->matchCaseCheckBox()->setChecked(true);
        QVERIFY(!window->close());
        // The current tab was the unmodified one; the window switches to the modified tab, so the
        // user can see which document the question is about.
        QCOMPARE(window->tabWidget()->currentIndex(), 0);
        QCOMPARE(fileSettings().value("documentView/matchCase").toBool(), true);

        // Save writes a copy with the changes and lets the tab go.
        m_answers.saveAnswer = QMessageBox::Save;
        m_answers.saveFileName = m_dir.filePath("with-changes.pdf");
        trigger(*window, "closeTab");
        QCOMPARE(window->tabWidget()->count(), 1);
        QVERIFY(QFileInfo::exists(m_answers.saveFileName));
        QCOMPARE(m_answers.saveQuestions, 4);
    }

    void droppedFilesOpenInTabs()
    {
        // Qt delivers drops only during a drag of its own; the handlers are called as it would.
        struct DropWindow : PDFWindow
        {
            using PDFWindow::dragEnterEvent;
            using PDFWindow::dropEvent;
        } window;
        // The derived type lifts the two protected event handlers into public view and changes
        // nothing else, so the behaviour tested is the window's own.
        window.show();
        QMimeData text;
        text.setText(QStringLiteral("no files"));
        QDragEnterEvent refused(QPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Clears the accepted flag first, so that it can only be set by the handler itself.
        refused.ignore();
        window.dragEnterEvent(&refused);
        QVERIFY(!refused.isAccepted());

        QMimeData files;
        // Two local files with a web address between them. The address is left out without a
        // warning, which is why two tabs are expected.
        files.setUrls({QUrl::fromLocalFile(m_book), QUrl(QStringLiteral("https://example.org/a.pdf")),
                       QUrl::fromLocalFile(m_other)});
        QDragEnterEvent accepted(QPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        accepted.ignore();
        window.dragEnterEvent(&accepted);
        QVERIFY(accepted.isAccepted());

        QSignalSpy documents(&window, &PDFWindowBase::currentTabDocumentChanged);
        QDropEvent drop(QPointF(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        window.dropEvent(&drop);
        QCOMPARE(window.tabWidget()->count(), 2);
        // Two tabs are opened but a listener hears of one change of document, not one for each
        // file.
        QCOMPARE(documents.size(), 1);
        QVERIFY(m_answers.warnings.isEmpty());
    }

    // The first window lives in its own block, so it is closed and destroyed before the second one
    // is built and can pass on its state only through the settings.
    void settingsSurviveARestart()
    {
        ::Settings::instance()->mainWindow().setTrackRecentlyUsed(true);
        {
            auto window = makeWindow({m_book, m_other});
            QVERIFY(window);
            window->currentTab()->setScaleFactor(1.5);
            window->currentTab()->setContinuousMode(false);
            window->searchDock()->show();
            QVERIFY(window->close());
        }
        ::Settings::instance()->store()->sync();
        QSettings file = fileSettings();
        QCOMPARE(file.value("documentView/scaleFactor").toDouble(), 1.5);
        QCOMPARE(file.value("documentView/continuousMode").toBool(), false);
        // The file keeps the recently used paths oldest first, and the menu's own list read
        // further down has the same order: the book still leads after a third file was opened.
        QCOMPARE(file.value("mainWindow/recentlyUsed").toStringList(),
                 (QStringList{QFileInfo(m_book).absoluteFilePath(), QFileInfo(m_other).absoluteFilePath()}));
        QVERIFY(!file.value("mainWindow/geometry").toByteArray().isEmpty());
        QVERIFY(!file.value("mainWindow/state").toByteArray().isEmpty());

        auto again = makeWindow({m_third});
        QVERIFY(again);
        // The third file has never been open before, so its factor and mode come from the stored
        // view settings.
        QCOMPARE(again->currentTab()->scaleFactor(), 1.5);
        QVERIFY(!again->currentTab()->continuousMode());
        QCOMPARE(again->recentlyUsedMenu()->filePaths().first(), QFileInfo(m_book).absoluteFilePath());
        QVERIFY(again->fileMenu()->actions().contains(again->recentlyUsedMenu()->menuAction()));
    }

    void shortcutsSurviveARestart()
    {
        // One handler serves all windows. Each window adds its actions to the table and they leave
        // with it, so rows must be looked up anew and not remembered.
        ShortcutHandler* handler = ShortcutHandler::instance();
        {
            auto window = makeWindow();
            QAction* removeAll = action(*window, "removeAllBookmark");
            QCOMPARE(removeAll->shortcut(), QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_B));
            // Column 0 holds the description and column 1 the keys; the row is found by its text,
            // because its position depends on what else is registered.
            int row = -1;
            for (int r = 0; r < handler->rowCount(); ++r)
                if (handler->index(r, 0).data().toString() == QStringLiteral("Remove all bookmarks"))
                    row = r;
            QVERIFY(row >= 0);
            const QModelIndex keys = handler->index(row, 1);
            // Nothing but a separator and blanks is refused and leaves the row alone. Several keys
            // are accepted when separated by semicolons.
            QVERIFY(!handler->setData(keys, QStringLiteral(" ; ")));
            QVERIFY(handler->setData(keys, QStringLiteral("Ctrl+F3;F4")));
            // An edit stays in the table until submit(); the action keeps its old key up to then.
            QCOMPARE(removeAll->shortcut(), QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_B));
            handler->submit();
            QCOMPARE(removeAll->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_F3),
                                                                  QKeySequence(Qt::Key_F4)}));
        }
        // The window's actions leave the table with it.
        for (int r = 0; r < handler->rowCount(); ++r)
            QVERIFY(handler->index(r, 0).data().toString() != QStringLiteral("Remove all bookmarks"));

        const QSettings file(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoshortcuts")),
                             QSettings::IniFormat);
        // The keys are stored under the action's object name, which is why an action without one
        // cannot be rebound.
        QCOMPARE(file.value("removeAllBookmark").toStringList(), (QStringList{"Ctrl+F3", "F4"}));

        auto window = makeWindow();
        // shortcut() returns the first of the stored keys, here Ctrl+F3; F4 is the second.
        QCOMPARE(action(*window, "removeAllBookmark")->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_F3));
        // Unnamed actions are not the user's to bind.
        for (int r = 0; r < handler->rowCount(); ++r)
            QVERIFY(handler->index(r, 0).data().toString() != QStringLiteral("Settings..."));
    }

    void shortcutTableEdits()
    {
        ShortcutHandler* handler = ShortcutHandler::instance();
        QAction* skip = handler->skipBackwardAction();
        const QModelIndex keys = handler->index(0, 1);
        QCOMPARE(handler->index(0, 0).data().toString(), QStringLiteral("Skip backward"));
        QVERIFY(handler->isSkipBackwardKey(QKeySequence(Qt::Key_PageUp)));

        // Empty text clears the keys in the table only. revert() reads them back from the actions,
        // so Page Up appears again.
        handler->setData(keys, QString());
        handler->revert();
        QCOMPARE(keys.data().toString(), QKeySequence(Qt::Key_PageUp).toString(QKeySequence::NativeText));

        handler->setData(keys, QStringLiteral("F2"));
        handler->submit();
        QVERIFY(!handler->isSkipBackwardKey(QKeySequence(Qt::Key_PageUp)));
        QVERIFY(handler->isSkipBackwardKey(QKeySequence(Qt::Key_F2)));

        // Returns to the default keys, and submit() applies them. The handler outlives this test,
        // so ending here also keeps F2 from reaching the later ones.
        handler->reset();
        handler->submit();
        QCOMPARE(skip->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_PageUp)});
    }

    // The path list runs from oldest to newest while the menu shows the newest first. Adding a
    // known path moves it to the new end: a, b, a gives b, a. With room for two, c then pushes out
    // b, the oldest.
    void recentlyUsedMenu()
    {
        RecentlyUsedMenu menu(2);
        const QString a = m_dir.filePath("a.pdf"), b = m_dir.filePath("b.pdf"), c = m_dir.filePath("c.pdf");
        menu.addOpenAction(a);
        menu.addOpenAction(b);
        menu.addOpenAction(a);
        QCOMPARE(menu.filePaths(), (QStringList{b, a}));
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("a"));
        menu.addOpenAction(c);
        QCOMPARE(menu.filePaths(), (QStringList{a, c}));
        // A relative path to the same file counts as the same entry, so the list does not change.
        menu.addOpenAction(QDir::current().relativeFilePath(c));
        QCOMPARE(menu.filePaths(), (QStringList{a, c}));

        QSignalSpy opened(&menu, &RecentlyUsedMenu::openTriggered);
        menu.actions().first()->trigger();
        QCOMPARE(opened.value(0).value(0).toString(), c);

        menu.removeOpenAction(a);
        QCOMPARE(menu.filePaths(), QStringList{c});
        // The last entry clears the list. Two entries that belong to the menu itself remain.
        menu.actions().last()->trigger();
        QVERIFY(menu.filePaths().isEmpty());
        QCOMPARE(menu.actions().size(), 2);

        // A limit of zero still keeps the latest file; the second path replaces the first.
        RecentlyUsedMenu none(0);
        none.addOpenAction(a);
        none.addOpenAction(b);
        QCOMPARE(none.filePaths(), QStringList{b});
    }

    void bookmarkMenu()
    {
        BookmarkMenu menu(QStringLiteral("docs/report.final.pdf"));
        // Only the last suffix is cut off the name, so inner dots stay.
        QCOMPARE(menu.menuAction()->text(), QStringLiteral("report.final"));
        QCOMPARE(menu.menuAction()->toolTip(), QFileInfo(QStringLiteral("docs/report.final.pdf")).absoluteFilePath());
        for (int page : {5, 10, 7})
            menu.addJumpToPageAction(page, QString::number(page));
        // Page 7 is already there, so this changes its label and adds no second entry.
        menu.addJumpToPageAction(7, QStringLiteral("seven"));
        // The list keeps the order of adding, 5, 10, 7, while the menu below sorts by page number:
        // 7 comes before 10, which a sort by text would not give.
        QCOMPARE(menu.jumps(), (JumpList{{5, "5"}, {10, "10"}, {7, "seven"}}));
        QStringList shown;
        for (QAction* entry : menu.actions())
            shown << entry->text();
        // Skips the two entries in front of the bookmarks. The one triggered next, at index 3, is
        // therefore the second bookmark, page 7.
        QCOMPARE(shown.mid(2, 3), (QStringList{"5", "seven", "10"}));

        QSignalSpy jumps(&menu, &BookmarkMenu::jumpToPageTriggered);
        menu.actions().at(3)->trigger();
        QCOMPARE(jumps.value(0), (QVariantList{QStringLiteral("docs/report.final.pdf"), 7}));

        // Page 3 has no bookmark and the call does nothing; only page 10 goes, leaving two of
        // three.
        menu.removeJumpToPageAction(3);
        menu.removeJumpToPageAction(10);
        QCOMPARE(menu.jumps().size(), 2);
    }

    // The first printer and dialog are destroyed before the second pair is made, so what the
    // second shows can only come from storage. Both the printer's own properties and the added
    // options have to survive.
    void printDialogRemembersItsChoices()
    {
        {
            std::unique_ptr<QPrinter> printer(PrintDialog::createPrinter());
            QCOMPARE(printer->colorMode(), QPrinter::Color);
            // As if chosen in the platform's part of the dialog.
            printer->setPageOrientation(QPageLayout::Landscape);
            printer->setColorMode(QPrinter::GrayScale);
            PrintDialog dialog(printer.get());
            const PrintOptions options = dialog.printOptions();
            QVERIFY(!options.fitToPage);
            QVERIFY(options.pageRanges.isEmpty());
            QCOMPARE(options.pageSet, 0u);
            QCOMPARE(options.numberUp, 0u);
            QCOMPARE(options.numberUpLayout, 3u);

            dialog.findChild<QCheckBox*>(QStringLiteral("fitToPageCheckBox"))->setChecked(true);
            dialog.findChild<QComboBox*>(QStringLiteral("pageSetComboBox"))->setCurrentIndex(2);
            // The choices are stored when the dialog is accepted.
            dialog.accept();
        }
        std::unique_ptr<QPrinter> printer(PrintDialog::createPrinter());
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer->colorMode(), QPrinter::GrayScale);
        PrintDialog dialog(printer.get());
        QVERIFY(dialog.printOptions().fitToPage);
        QCOMPARE(dialog.printOptions().pageSet, 2u);
        QVERIFY(dialog.printOptions().pageRanges.isEmpty());
    }

    void settingsDialogStoresWhatItShows()
    {
        ::Settings* settings = ::Settings::instance();
        // Deliberately a size the box does not offer, to see how the dialog treats a stored value
        // it cannot show: no entry is selected, and accepting it then stores 0.
        settings->store()->setValue("pageItem/cacheSize", 1000);
        settings->sync();
        SettingsDialog dialog;
        QCOMPARE(dialog.tabWidget()->count(), 5);

        const auto field = [&dialog](const QString& label) { return formField(&dialog, label); };
        auto* cache = qobject_cast<QComboBox*>(field(QStringLiteral("Cache size:")));
        QVERIFY(cache);
        QCOMPARE(cache->currentIndex(), -1);
        // Split at the commas, the empty part between the two commas disappears, while the blank
        // part at the end is trimmed and stays as an empty name. That gives zoomIn, zoomOut and an
        // empty string.
        qobject_cast<QLineEdit*>(field(QStringLiteral("View tool bar:")))->setText(" zoomIn,,zoomOut , ");
        qobject_cast<QComboBox*>(field(QStringLiteral("Paper color:")))->lineEdit()->setText("red");
        // Not a colour name, so accepting the dialog stores the default yellow in its place.
        qobject_cast<QComboBox*>(field(QStringLiteral("Highlight color:")))->lineEdit()->setText("no colour");
        qobject_cast<QCheckBox*>(field(QStringLiteral("Form field overlay:")))->setChecked(false);
        auto* zoom = qobject_cast<QComboBox*>(field(QStringLiteral("Zoom:")));
        zoom->setCurrentIndex(zoom->findData(int(Qt::AltModifier)));

        // Defaults on the modifiers tab touch that tab only.
        dialog.tabWidget()->setCurrentIndex(4);
        // The zoom modifier, set to Alt above, goes back to Control, while the edits on the other
        // tabs are still there when the dialog is accepted.
        dialog.resetCurrentTab();
        QCOMPARE(zoom->currentData().toInt(), int(Qt::ControlModifier));
        dialog.accept();

        QCOMPARE(settings->pageItem().cacheSize(), 0);
        QCOMPARE(settings->mainWindow().viewToolBar(), (QStringList{"zoomIn", "zoomOut", ""}));
        QCOMPARE(settings->pageItem().paperColor(), QColor(Qt::red));
        QCOMPARE(settings->pageItem().highlightColor(), QColor(Qt::yellow));
        QVERIFY(!settings->pageItem().formFieldOverlay());
    }

    void settingsGuardsAndReads()
    {
        ::Settings* settings = ::Settings::instance();
        ::Settings::MainWindowSettings& mainWindow = settings->mainWindow();
        // Qt's tab positions run from 0 to 3, so 4 is out of range; the setter leaves the old
        // value, and so does the one for the tab visibility with 3.
        mainWindow.setTabPosition(4);
        mainWindow.setTabVisibility(3);
        QCOMPARE(mainWindow.tabPosition(), 0);
        QCOMPARE(mainWindow.tabVisibility(), 0);
        QVERIFY(!mainWindow.hasIconTheme());
        // The question is whether the key exists, not what it holds, so even a null string counts
        // as a theme being set.
        settings->store()->setValue("mainWindow/iconTheme", QString());
        QVERIFY(mainWindow.hasIconTheme());
        QCOMPARE(mainWindow.fileToolBar(), (QStringList{"openInNewTab", "refresh"}));
        settings->store()->setValue("pageItem/paperColor", QStringLiteral("#ff0000"));
        // Written past the typed setters. The getter hands on an invalid colour here, unlike the
        // dialog, which puts the default in place of an unreadable name.
        settings->store()->setValue("pageItem/highlightColor", QStringLiteral("nothing"));
        settings->sync();
        QCOMPARE(settings->pageItem().paperColor(), QColor(Qt::red));
        QVERIFY(!settings->pageItem().highlightColor().isValid());
        QCOMPARE(settings->printDialog().numberUpLayout(), 3u);
    }

    // With only one help page, the one beside the program is used; once Data has a page too, that
    // one wins. A new dialog is made for each step so that the page is looked up again.
    void helpPageFromTheDataFolderFirst()
    {
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("Data")));
        QVERIFY(PdfFixtures::writeBytes(app.filePath("help.html"), "<p>beside the program</p>"));
        Vesk::Settings::setApplicationDirPath(app.path());
        {
            HelpDialog dialog;
            QCOMPARE(dialog.browser()->toPlainText(), QStringLiteral("beside the program"));
        }
        QVERIFY(PdfFixtures::writeBytes(app.filePath("Data/help.html"), "<p>in the data folder</p>"));
        {
            HelpDialog dialog;
            QCOMPARE(dialog.browser()->toPlainText(), QStringLiteral("in the data folder"));
        }
        // The temporary folder disappears with this test, so the application folder must point
        // back to the build before the next one starts.
        Vesk::Settings::setApplicationDirPath(Testing::buildRoot());
    }

    // The two matches start at 0 and 8. A third search finds nothing further on and leaves the
    // selection at 8, without wrapping to the start.
    void helpDialogFinds()
    {
        HelpDialog dialog;
        dialog.browser()->setPlainText(QStringLiteral("one two one"));
        dialog.findLineEdit()->setText(QStringLiteral("one"));
        emit dialog.findLineEdit()->returnPressed();
        QCOMPARE(dialog.browser()->textCursor().selectionStart(), 0);
        emit dialog.findLineEdit()->returnPressed();
        QCOMPARE(dialog.browser()->textCursor().selectionStart(), 8);
        emit dialog.findLineEdit()->returnPressed();
        QCOMPARE(dialog.browser()->textCursor().selectionStart(), 8);
    }

    // The installed callbacks point into this test object, while the prompts are static and
    // outlive it; they have to be dropped before it is destroyed.
    void cleanupTestCase() { PDFWindow::resetPrompts(); }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it, where the full definition is known.
VESK_TEST_MAIN(TestPdfWindow)
#include "tst_pdfwindow.moc"
