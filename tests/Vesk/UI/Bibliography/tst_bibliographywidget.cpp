#include "tests/support/TestSupport.h"

#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/models/TreeModel.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "Vesk/UI/Bibliography/AboutView/AboutView.h"
#include "Vesk/UI/Bibliography/BibliographyTree/BibliographyTreeNode.h"
#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"
#include "Vesk/UI/Bibliography/PersonalScientific/PersonalScientific.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeView>

using namespace Vesk::UI::Bibliography;
using Vesk::Tools::BookCreator;
using Vesk::Tools::BookMetadata;

namespace {

QString bookXml(const QString& series, const QString& title, const QString& authorId, const QString& author)
{
    BookMetadata m;
    m.series = series;
    m.id = series + QStringLiteral("_001");
    m.title = title;
    m.publisher = QStringLiteral("کتابخانهٔ وسک");
    m.subjects = QStringList{QStringLiteral("کتاب و کتاب‌خوانی")};
    m.description = QStringLiteral("جستاری کوتاه");
    m.creators = {BookCreator{QStringLiteral("9"), QStringLiteral("ویراستار"), QStringLiteral("ویراستار"),
                              QStringLiteral("Editor"), QString(), QString(), false},
                  BookCreator{authorId, author, QStringLiteral("نویسنده"), QStringLiteral("Author"),
                              QString(), QString(), true}};
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m)).remove(QLatin1Char('\n'));
}

QString textOf(AboutView* view)
{
    return view->textBrowser()->toPlainText();
}

} // namespace

// The sample book (series 00001, author 1) has the installation's about
// databases; the other books have none.
class BibliographyWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        auto* library = Vesk::Library::LibraryService::getInstance();
        QVERIFY(library->open());
        QCOMPARE(library->importBookInfo({bookXml("00001", "در ستایش خواندن", "1", "گروه برنامهٔ وسک"),
                                          bookXml("00002", "کتاب الفقه", "2", "علی"),
                                          bookXml("00003", "یادداشت‌ها", "1", "گروه برنامهٔ وسک")}),
                 3);
    }

    void opensOnTheFirstTitleWithItsInformation()
    {
        BibliographyWidget page;
        QCOMPARE(page.tableView->model()->rowCount(), 3);
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(!page.currentSeries().isEmpty());
        QVERIFY(!textOf(page.BookInfoDocument).isEmpty());
        for (int column = 0; column < page.tableView->model()->columnCount(); ++column)
            QCOMPARE(page.tableView->isColumnHidden(column), column != 2 && column != 3);
    }

    void aBookWithItsIntroductions()
    {
        BibliographyWidget page;
        QVERIFY(page.showBiblioInfo(QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("AUTHOR")));
        QCOMPARE(page.tabWidget->currentIndex(), 2);
        QCOMPARE(page.currentSeries(), QStringLiteral("00001"));
        const QString info = textOf(page.BookInfoDocument);
        for (const char* expected : {"در ستایش خواندن", "کتاب و کتاب‌خوانی",
                                     "گروه برنامهٔ وسک", "ویراستار", "کتابخانهٔ وسک", "جستاری کوتاه"})
            QVERIFY2(info.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(page.tabWidget->isTabEnabled(1));
        QVERIFY(textOf(page.AboutBookDocument).contains(QStringLiteral("نخستین کتابی")));
        QVERIFY(page.AboutBookDocument->contentsModel());
        QVERIFY(page.AboutBookDocument->contentsModel()->rowCount() > 0);
        QVERIFY(page.tabWidget->isTabEnabled(2));
        QVERIFY(page.tabWidget->tabText(2).contains(QStringLiteral("گروه برنامهٔ وسک")));
        QVERIFY(textOf(page.AboutAuthorDocument)
                    .contains(QStringLiteral("نویسندگان و برنامه‌نویسانی")));
        QVERIFY(!page.biographyBtn->isHidden());

        // "Open Book" asks for the series shown.
        QSignalSpy open(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::openSeries);
        page.openBookBtn->click();
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().first().toStringList(), QStringList{QStringLiteral("00001")});
    }

    void aBookWithoutIntroductions()
    {
        BibliographyWidget page;
        // An author id without an author stays on "Book Info".
        QVERIFY(page.showBiblioInfo(QStringLiteral("77"), QStringLiteral("00002"), QStringLiteral("author")));
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(!page.tabWidget->isTabEnabled(1));
        QVERIFY(!page.tabWidget->isTabEnabled(2));
        QCOMPARE(textOf(page.AboutBookDocument), QStringLiteral("No Data Exist This Time"));
        QVERIFY(page.biographyBtn->isHidden());
    }

    void keys()
    {
        BibliographyWidget page;
        // A book key sets the series even when no row has it.
        QVERIFY(!page.selectNode(QStringLiteral("book12")));
        QCOMPARE(page.currentSeries(), QStringLiteral("12"));
        QVERIFY(!page.selectNode(QStringLiteral("author1")));
        QVERIFY(page.selectNode(QStringLiteral("book00003")));
        QCOMPARE(page.currentSeries(), QStringLiteral("00003"));
        // An id that would leave the about folder names no database.
        QVERIFY(!page.selectNode(QStringLiteral("book1/../../Books/00001")));
    }

    void theFilterFindsTitlesAndAuthors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("Arabic letters find Persian ones") << QStringLiteral("كتاب") << 1;
        QTest::newRow("words in between") << QStringLiteral("ستایش  خواندن") << 1;
        QTest::newRow("by author") << QStringLiteral("گروه") << 2;
        QTest::newRow("nothing") << QStringLiteral("xyz") << 0;
        QTest::newRow("cleared") << QString() << 3;
    }
    void theFilterFindsTitlesAndAuthors()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        BibliographyWidget page;
        page.lineEdit->setText(text);
        QCOMPARE(page.tableView->model()->rowCount(), rows);
    }

    void theAuthorsTreeListsAndOpens()
    {
        BibliographyWidget page;
        QAbstractItemModel* model = page.tree->getTreeView()->model();
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 2);
        QModelIndex team;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Vesk::IdRole).toString() == QLatin1String("1"))
                team = model->index(row, 0);
        QVERIFY(team.isValid());
        QCOMPARE(team.data(Vesk::TypeRole).toInt(), int(BibliographyTreeNode::Author));
        QCOMPARE(model->rowCount(team), 2);
        QModelIndex sample;
        for (int row = 0; row < 2; ++row)
            if (model->index(row, 0, team).data(Vesk::IdRole).toString() == QLatin1String("00001"))
                sample = model->index(row, 0, team);
        QVERIFY(sample.isValid());
        QCOMPARE(model->rowCount(sample), 0);
        page.onTreeNodeActivated(sample);
        QCOMPARE(page.currentSeries(), QStringLiteral("00001"));
        QCOMPARE(page.tabWidget->currentIndex(), 0);
        QVERIFY(page.tabWidget->isTabEnabled(2));
    }

    void anImportReachesTheAuthorsTree()
    {
        BibliographyWidget page;
        QCOMPARE(page.tree->getTreeView()->model()->rowCount(), 2);
        QCOMPARE(Vesk::Library::LibraryService::getInstance()->importBookInfo(
                     {bookXml("00004", "دفتر تازه", "4", "نویسندهٔ تازه")}),
                 1);
        QTRY_COMPARE(page.tree->getTreeView()->model()->rowCount(), 3);
        QCOMPARE(page.tableView->model()->rowCount(), 4);
    }

    void theBiographyPage()
    {
        PersonalScientific page(nullptr, QStringLiteral("1"));
        const QString text = textOf(page.PersonalScienceDocument);
        QVERIFY(text.contains(QStringLiteral("گروه برنامهٔ وسک کار خود را")));
        QVERIFY(page.PersonalScienceDocument->contentsModel());
        // A person without a biography keeps what the page shows.
        page.setId(QStringLiteral("2"));
        QCOMPARE(textOf(page.PersonalScienceDocument), text);
        QCOMPARE(page.ZoomSlider_Personality->property("MinimumPercent").toInt(), 60);
        QCOMPARE(page.ZoomSlider_Personality->property("MaximumPercent").toInt(), 200);
    }
};

VESK_TEST_MAIN(BibliographyWidgetTest)
#include "tst_bibliographywidget.moc"
