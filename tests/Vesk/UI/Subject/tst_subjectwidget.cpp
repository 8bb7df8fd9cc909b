#include "core/controller/ApplicationController.h"
#include "core/models/FacetModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/RowDelegate.h"
#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "platform/db/SqlCipher.h"
#include "search/lucene/Factory.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Subject/SubjectFixture.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Subject/GotoDelegate/GotoDelegate.h"
#include "Vesk/UI/Subject/Subject/CheckableModel.h"
#include "Vesk/UI/Subject/Subject/SubjectForm.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlDatabase>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Vesk::Tests::SubjectFixture;

namespace {

QStringList column0(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    out.sort();
    return out;
}

QStringList texts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        out << action->text();
    return out;
}

// Closes the menu that exec() is about to show, so that it returns.
void closeNextPopup()
{
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
}

void check(QAbstractItemModel& model, const QString& text)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == text)
            model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
}

} // namespace

namespace Vesk::UI::Subject {

class SubjectWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        const QString path = Vesk::Settings::getUserDataPath() + QStringLiteral("SubjectIndices.db");
        QVERIFY2(Tools::writeSubjectDatabase(path, data(), false, &error), qPrintable(error));
        // The page searches only where a search engine is installed.
        Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
    }

    void construction()
    {
        SubjectWidget page;
        QCOMPARE(page.ui->tabWidget->count(), 3);
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::KeywordTab));
        fetchAllRows(page.keywordModel);
        QCOMPARE(column0(*page.keywordModel), QStringList({quoteAndPercent, "k1", "k2", "k3"}));
        QCOMPARE(column0(*page.keywordTypeModel), QStringList({"main", "side"}));
        QCOMPARE(page.bookModel->rowCount(), 2);
        QVERIFY(!page.ui->KeyBookIds_button->isHidden());
        QVERIFY(page.ui->keywordNavBtn->isHidden());
        QVERIFY(page.ui->relatedTabBgWidget->isHidden());
        QCOMPARE(page.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(SubjectWidget::toString(SubjectWidget::FieldName(15)), QString());
        QCOMPARE(SubjectWidget::filterItemsToString(SubjectWidget::FilterItems(6)), QString());
    }

    void navigation()
    {
        SubjectWidget page;
        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k1"));
        check(*page.keywordModel, QStringLiteral("k2"));

        // Results only carry the checks over.
        page.onShowResults();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::KeywordTab));
        QCOMPARE(page.subjectHideModel->rowCount(), 2);
        QVERIFY(page.subjectHideModel->selectedItems().isEmpty());

        page.onGoToTags();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::TagTab));
        // The tab's list is made as it is shown.
        QVERIFY(page.ui->tagFacetContainer->selectionModel(QStringLiteral("Tag")));
        QCOMPARE(column0(*page.tagModel), QStringList({"t1", "t2"}));
        QCOMPARE(page.tagHideModel->fieldName(), QStringLiteral("Keyword"));
        QVERIFY(page.tagModel->checkedItems().isEmpty());

        // One item from the tag tab; its checks do not count.
        check(*page.tagModel, QStringLiteral("t2"));
        page.onGoToSubjectsSingle(QStringLiteral("t1"));
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::SubjectTab));
        QCOMPARE(column0(*page.subjectModel), QStringList({"s1", "s3"}));
    }

    // Each tab's button offers the other tabs and the results; from the
    // keyword tab they lead from the checked keywords.
    void goToMenus()
    {
        SubjectWidget page;
        QCOMPARE(page.ui->keywordNavBtn->menu(), page.keywordGotoMenu->menu());
        QCOMPARE(texts(page.ui->keywordNavBtn->menu()), QStringList({"Tag", "Subject", "Results"}));
        QCOMPARE(texts(page.ui->tagNavBtn->menu()), QStringList({"Subject", "Keyword", "Results"}));
        QCOMPARE(texts(page.ui->subjectNavBtn->menu()), QStringList({"Tag", "Keyword", "Results"}));

        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k1"));
        const QList<QAction*> entries = page.ui->keywordNavBtn->menu()->actions();
        entries.at(0)->trigger();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::TagTab));
        QCOMPARE(column0(*page.tagModel), QStringList{"t1"});
        page.setCurrentTabIndex(SubjectWidget::KeywordTab);
        entries.at(1)->trigger();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::SubjectTab));
        QCOMPARE(column0(*page.subjectModel), QStringList({"s1", "s3"}));
    }

    // The book and keyword-type menus edit a copy; Apply narrows the lists
    // and marks the buttons, an unchanged choice changes nothing.
    void applyBooksAndKeywordTypes()
    {
        SubjectWidget page;
        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k3"));

        emit page.booksMenu->aboutToShow();
        page.applyButton->click();
        QCOMPARE(page.keywordModel->checkedItems(), QStringList{"k3"});
        QVERIFY(page.ui->KeyBookIds_button->icon().isNull());

        emit page.booksMenu->aboutToShow();
        page.bookWorkingCopy->setSelectedItems({QStringLiteral("12")});
        QVERIFY(page.bookModel->selectedItems().isEmpty());
        page.applyButton->click();
        QCOMPARE(page.bookModel->selectedItems(), QStringList{"12"});
        QCOMPARE(column0(*page.keywordModel), QStringList({quoteAndPercent, "k1"}));
        QVERIFY(page.keywordModel->checkedItems().isEmpty());
        for (QPushButton* books :
             {page.ui->KeyBookIds_button, page.ui->TagBookIds_button, page.ui->SubBookIds_button})
            QVERIFY(!books->icon().isNull());
        page.setCurrentTabIndex(SubjectWidget::SubjectTab);
        QCOMPARE(column0(*page.subjectModel), QStringList({"s1", "s4"}));

        page.setCurrentTabIndex(SubjectWidget::KeywordTab);
        emit page.keywordTypeMenu->aboutToShow();
        page.keywordTypeWorkingCopy->setSelectedItems({QStringLiteral("side")});
        page.applyKeywordButton->click();
        QCOMPARE(column0(*page.keywordModel), QStringList{quoteAndPercent});
        QVERIFY(page.ui->KeywordType_button->styleSheet().contains(QStringLiteral("filter___.png")));

        emit page.keywordTypeMenu->aboutToShow();
        page.keywordTypeWorkingCopy->setSelectedItems({});
        page.applyKeywordButton->click();
        QCOMPARE(column0(*page.keywordModel), QStringList({quoteAndPercent, "k1"}));
        QVERIFY(!page.ui->KeywordType_button->styleSheet().contains(QStringLiteral("filter___.png")));
    }

    // The book and keyword-type menus' panels are made as each menu first
    // opens: styled there once, they come out as measured, at every opening.
    void menuPanelsAsMeasured()
    {
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true).isEmpty());
        const auto plain = qScopeGuard([] { Vesk::UI::Core::initAppStyleSheet(QString(), true); });
        QWidget window;
        auto* page = new SubjectWidget(&window);
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(1200, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QMenu* menu : {page->booksMenu, page->keywordTypeMenu}) {
            QVERIFY(menu->actions().isEmpty());
            QList<QRect> opened;
            for (int opening = 0; opening < 2; ++opening) {
                QTimer::singleShot(0, menu, [menu, &opened] {
                    auto* action = qobject_cast<QWidgetAction*>(menu->actions().value(0));
                    QWidget* panel = action ? action->defaultWidget() : nullptr;
                    if (panel) {
                        // Measured afresh, with every layout in it asked again.
                        const QRect placed = panel->geometry();
                        for (QLayout* layout : panel->findChildren<QLayout*>())
                            layout->invalidate();
                        panel->layout()->invalidate();
                        if (panel->sizeHint() == placed.size())
                            opened << placed;
                    }
                    menu->close();
                });
                menu->exec(window.mapToGlobal(QPoint(20, 20)));
            }
            QCOMPARE(opened.size(), 2);
            QCOMPARE(opened.at(0), opened.at(1));
        }
    }

    // A right click on an unchecked row makes it the only checked one; on a
    // checked row the checks stay; another tab's facet opens nothing.
    void facetContextMenu()
    {
        SubjectWidget page;
        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k1"));
        check(*page.keywordModel, QStringLiteral("k2"));
        const auto rowOf = [&page](const QString& text) {
            for (int row = 0; row < page.keywordModel->rowCount(); ++row)
                if (page.keywordModel->index(row, 0).data().toString() == text)
                    return page.keywordModel->index(row, 0);
            return QModelIndex();
        };
        QSignalSpy shown(page.keywordGotoMenu->menu(), &QMenu::aboutToShow);

        page.onFacetContextMenuRequested(QStringLiteral("Tag"), rowOf(QStringLiteral("k3")), QPoint(5, 5));
        QCOMPARE(shown.count(), 0);
        QCOMPARE(page.keywordModel->checkedItems().size(), 2);

        closeNextPopup();
        page.onFacetContextMenuRequested(QStringLiteral("Keyword"), rowOf(QStringLiteral("k2")),
                                         QPoint(5, 5));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(page.keywordModel->checkedItems().size(), 2);

        closeNextPopup();
        page.onFacetContextMenuRequested(QStringLiteral("Keyword"), rowOf(QStringLiteral("k3")),
                                         QPoint(5, 5));
        QCOMPARE(shown.count(), 2);
        QCOMPARE(page.keywordModel->checkedItems(), QStringList{"k3"});
    }

    // The host's hide-panel button collapses the tab pane and brings it
    // back, also after the splitter was moved by hand.
    void hidePanelButton()
    {
        SubjectWidget page;
        page.resize(900, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton button;
        page.addRelatedWidget(&button, Vesk::UI::Core::WidgetRole::HidePanel);
        QVERIFY(button.isCheckable());
        QSplitter* splitter = page.ui->splitter;
        const int pane = splitter->indexOf(page.ui->tabBgWidget);
        const QList<int> before = splitter->sizes();
        QVERIFY(before.at(pane) > 5);

        button.click();
        QCOMPARE(splitter->sizes().at(pane), 0);
        button.click();
        QCOMPARE(splitter->sizes(), before);

        // Dragged open by hand, the next click shuts the pane; dragged shut,
        // the next click opens it as it was.
        button.click();
        QCOMPARE(splitter->sizes().at(pane), 0);
        splitter->setSizes(before);
        page.onFacetPanelMoved(before.first(), 1);
        QVERIFY(!button.isChecked());
        button.click();
        QCOMPARE(splitter->sizes().at(pane), 0);
        button.click();
        splitter->setSizes({12800, 0});
        page.onFacetPanelMoved(12800, 1);
        QVERIFY(button.isChecked());
        button.click();
        QCOMPARE(splitter->sizes(), before);
    }

    // Rows open their book through the controller; events that do not fit
    // open nothing.
    void userEvents_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantList>("opened");
        QTest::newRow("book") << "openBook,00001,2,3,17,40,12" << QVariantList{"00001", 2, 3, "17", 40, 12};
        QTest::newRow("missing field") << "openBook,00001,2,3,17,40" << QVariantList{};
        QTest::newRow("extra field") << "openBook,00001,2,3,17,40,12,9" << QVariantList{};
        QTest::newRow("other action") << "OpenBook,00001,2,3,17,40,12" << QVariantList{};
    }

    void userEvents()
    {
        QFETCH(QString, event);
        QFETCH(QVariantList, opened);
        SubjectWidget page;
        QSignalSpy open(Vesk::ApplicationController::instance(),
                        &Vesk::ApplicationController::openDocumentBySeriesId);
        page.onUserEvent(event);
        if (opened.isEmpty()) {
            QCOMPARE(open.count(), 0);
            return;
        }
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first(), opened);
    }

    // A search of the checked keywords shows one row per place, each with
    // its book's place to open; the counter counts in the locale's digits.
    void resultRows()
    {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        SubjectWidget page;
        QLocale::setDefault(previous);
        QVERIFY(page.searchProxyModel);
        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k1"));
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        page.onShowResultsSingle(QString());
        QTRY_COMPARE(page.searchProxyModel->rowCount(), 2);
        QTRY_VERIFY(page.ui->subjectWidgetCountlabel->text().contains(QChar(0x06F2)));
        QLocale::setDefault(previous);
        QVERIFY(!page.ui->subjectWidgetCountlabel->text().contains(QLatin1Char('2')));
        QStringList rows;
        for (int row = 0; row < 2; ++row)
            rows << page.rowDelegate->render(page.searchProxyModel, row, 0);
        QCOMPARE(rows.filter(QStringLiteral("openBook,12,1,1,1,0,0")).size(), 1);
        QCOMPARE(rows.filter(QStringLiteral("openBook,40,1,1,1,0,0")).size(), 1);
    }

    // Words from a text menu (a quoted phrase) show the subjects whose title
    // or keywords hold them.
    void searchText()
    {
        SubjectWidget page;
        QVERIFY(page.searchProxyModel);
        page.searchText(QStringLiteral("\"k1\""));
        QTRY_COMPARE(page.searchProxyModel->rowCount(), 2);
        page.searchText(QStringLiteral("s5"));
        QTRY_COMPARE(page.searchProxyModel->rowCount(), 1);
        // Nothing to look for changes nothing.
        page.searchText(QStringLiteral("\"  \""));
        QCOMPARE(page.searchProxyModel->rowCount(), 1);
    }

    // Without a readable database the lists are empty and a line on the
    // page says why; with it the line is hidden.
    void databaseProblemLine_data()
    {
        QTest::addColumn<QByteArray>("testKey");
        QTest::addColumn<QString>("says");
        QTest::newRow("no key") << QByteArray() << "no database key is set";
        QTest::newRow("another key") << QByteArray("another") << "locked with another key or damaged";
    }

    void databaseProblemLine()
    {
        QFETCH(QByteArray, testKey);
        QFETCH(QString, says);
        {
            SubjectWidget page;
            QVERIFY(page.messageLabel->isHidden());
        }
        const QByteArray keyFile = qgetenv("VESK_DB_KEY_FILE");
        QSqlDatabase::removeDatabase(QStringLiteral("AmpexdqSI642228848"));
        qputenv("VESK_DB_KEY_FILE", QByteArray("")); // names no key
        if (!testKey.isEmpty())
            qputenv("VESK_TEST_DB_KEY", testKey);
        {
            SubjectWidget page;
            QVERIFY(!page.messageLabel->isHidden());
            QVERIFY2(page.messageLabel->text().contains(says), qPrintable(page.messageLabel->text()));
            QCOMPARE(page.keywordModel->rowCount(), 0);
        }
        qunsetenv("VESK_TEST_DB_KEY");
        qputenv("VESK_DB_KEY_FILE", keyFile);
        QSqlDatabase::removeDatabase(QStringLiteral("AmpexdqSI642228848"));
    }

    // A subject database found unencrypted is encrypted in place, and the
    // page reads it as it reads one that came encrypted.
    void plainDatabaseIsEncrypted()
    {
        const QString path = Vesk::Settings::getUserDataPath() + QStringLiteral("SubjectIndices.db");
        QSqlDatabase::removeDatabase(QStringLiteral("AmpexdqSI642228848"));
        QString error;
        QVERIFY2(Tools::writeSubjectDatabase(path, data(), true, &error), qPrintable(error));
        QVERIFY(!Vesk::Db::isDbEncrypted(path));
        {
            SubjectWidget page;
            QVERIFY(Vesk::Db::isDbEncrypted(path));
            QVERIFY(page.messageLabel->isHidden());
            fetchAllRows(page.keywordModel);
            QCOMPARE(column0(*page.keywordModel), QStringList({quoteAndPercent, "k1", "k2", "k3"}));
            QCOMPARE(page.bookModel->rowCount(), 2);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("AmpexdqSI642228848"));
        {
            // Read again from the file alone, with the key.
            SubjectWidget page;
            fetchAllRows(page.keywordModel);
            QCOMPARE(page.keywordModel->rowCount(), 4);
        }
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".plain")));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".encrypting")));
    }

    // A keyword is a value: quotes, percent signs and SQL change nothing.
    void outsideText()
    {
        SubjectWidget page;
        page.onGoToTagsSingle(quoteAndPercent);
        QCOMPARE(column0(*page.tagModel), QStringList{"t4"});
        page.setCurrentTabIndex(SubjectWidget::KeywordTab);
        page.onGoToTagsSingle(hostile);
        QCOMPARE(page.tagModel->rowCount(), 0);
    }

    void viewOptions()
    {
        SubjectWidget page;
        QList<QAction*> actions = page.filterMenu->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(page.ui->filterButton->menu(), page.filterMenu);
        QVERIFY(!actions.at(2)->isChecked() && !actions.at(3)->isChecked());
        for (int i : {0, 1, 4})
            actions.at(i)->trigger();
        // The last part shown stays.
        QVERIFY(actions.at(4)->isChecked());
        QVERIFY(!actions.at(0)->isChecked() && !actions.at(1)->isChecked());
    }

    void savedState()
    {
        Vesk::Serialization::runQueuedRegistrations();
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(
            QStringLiteral("Vesk::UI::Subject::SubjectWidget")));
        QVERIFY(!Vesk::UI::registerSerializableObject<SubjectWidget>());
        SubjectWidget page;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(Vesk::Serialization::serialize(out, page));
        const QByteArray empty;
        QDataStream in(empty);
        QVERIFY(Vesk::Serialization::deserialize(in, page));
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(bytes.isEmpty());
    }

    // Made where it stays, in a shown window's page stack, the page is laid
    // out as one made elsewhere and moved in, which has every widget
    // restyled and measured again on the way: its panes split alike, also
    // once the related keywords are shown, and its lists' columns share out
    // their headers' widths.
    void madeInPlaceAsMovedIn()
    {
        QVERIFY(!initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true).isEmpty());
        const auto plain = qScopeGuard([] { Vesk::UI::Core::initAppStyleSheet(QString(), true); });
        QWidget window;
        auto* stack = new QStackedWidget(&window);
        (new QVBoxLayout(&window))->addWidget(stack);
        stack->addWidget(new QWidget(stack));
        // Wide enough that the panes split by their measures, not their least.
        window.resize(1600, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [stack](SubjectWidget* page) {
            stack->addWidget(page);
            stack->setCurrentWidget(page);
            QCoreApplication::processEvents();
            // The keyword tab's list: its header's width, then its columns'.
            const QHeaderView* header =
                page->ui->keyFacetContainer->findChild<QTableView*>()->horizontalHeader();
            QList<int> columns{header->width()};
            for (int section = 0; section < header->count(); ++section)
                columns << header->sectionSize(section);
            // The related keywords' pane, opened: it shares the tab with
            // the keywords by what both measure.
            page->ui->relatedCheckBox->setChecked(true);
            QCoreApplication::processEvents();
            return QList<QList<int>>{page->ui->splitter->sizes(), columns, page->ui->keySplitter->sizes()};
        };
        const auto inPlace = shown(new SubjectWidget(stack));
        const auto movedIn = shown(new SubjectWidget(&window));
        for (int i = 0; i < movedIn.size(); ++i)
            QCOMPARE(inPlace.at(i), movedIn.at(i));
        // The keyword list's columns fill its header by their shares.
        const QList<int> keywords = inPlace.at(1);
        QCOMPARE(keywords.size(), 4);
        QCOMPARE(keywords.at(1) + keywords.at(2) + keywords.at(3), keywords.at(0));
        QCOMPARE(keywords.at(2), int(keywords.at(0) * 0.2f));
    }
};

} // namespace Vesk::UI::Subject

VESK_TEST_MAIN(Vesk::UI::Subject::SubjectWidgetTest)
#include "tst_subjectwidget.moc"
