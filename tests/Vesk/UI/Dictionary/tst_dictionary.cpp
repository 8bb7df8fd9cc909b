#include "core/search/IAbstractFactory.h"
#include "core/settings/Settings.h"
#include "platform/db/SqlCipher.h"
#include "search/lucene/Factory.h"
#include "tests/support/TestSupport.h"
#include "tools/dictionarybuilder/DictionaryBuilder.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryData.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryModal.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"
#include "Vesk/UI/Dictionary/Models/AutoCompleteModel.h"
#include "Vesk/UI/Dictionary/Models/EntryModels.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUuid>

using namespace Vesk::UI::Dictionary;
using Vesk::Tools::DictionaryBook;
using Vesk::Tools::DictionaryCompletion;
using Vesk::Tools::DictionaryDocument;

namespace {

// Three entries: "کتاب" with two words (one of them in two books), "علم"
// with one, and "دفتر" without roots.
QVector<DictionaryDocument> fixtureDocuments()
{
    const QString kitab = QStringLiteral("کتاب");
    return {
        {1,
         kitab,
         1,
         QStringLiteral("کتاب (اسم)"),
         {QStringLiteral("نوشته"), QStringLiteral("نامه")},
         {QStringLiteral("1,0,4"), QStringLiteral("1,0,4")},
         {QStringLiteral("کتب")},
         QStringLiteral("1")},
        {1,
         kitab,
         2,
         QStringLiteral("کاتب (اسم فاعل)"),
         {QStringLiteral("نویسنده")},
         {QStringLiteral("2,0,0")},
         {QStringLiteral("کتب")},
         QStringLiteral("2")},
        {1,
         kitab,
         2,
         QStringLiteral("کاتب (اسم فاعل)"),
         {QStringLiteral("رونویس")},
         {QStringLiteral("3,0,0")},
         {QStringLiteral("کتب")},
         QStringLiteral("3")},
        {2,
         QStringLiteral("علم"),
         3,
         QStringLiteral("علم (اسم)"),
         {QStringLiteral("دانش کتاب")},
         {QStringLiteral("")},
         {QStringLiteral("علم")},
         QString()},
        {3,
         QStringLiteral("دفتر"),
         4,
         QStringLiteral("دفتر (اسم)"),
         {QStringLiteral("برگ‌های دوخته")},
         {QStringLiteral("")},
         {},
         QString()},
    };
}

const QVector<DictionaryBook> kBooks = {{QStringLiteral("1"), QString(), QStringLiteral("12"), 1, 1},
                                        {QStringLiteral("2"), QString(), QStringLiteral("12"), 1, 2},
                                        {QStringLiteral("3"), QString(), QStringLiteral("123456"), 2, 1},
                                        {QStringLiteral("1"), QString(), QStringLiteral("7"), 3, 4}};

QStringList texts(const QAbstractItemModel* model)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;

    void writeDatabase(bool plain)
    {
        QString error;
        QVERIFY2(Vesk::Tools::writeDictionaryDatabase(m_data + QStringLiteral("Dictionary.db"), kBooks,
                                                      {{QStringLiteral("کتاب"), 1, QStringLiteral("کتب")},
                                                       {QStringLiteral("کاتب"), 0, QStringLiteral("اسم")}},
                                                      plain, &error),
                 qPrintable(error));
    }

    // Runs a search on the page and waits for its end.
    void lookUp(DictionaryWidget& page, const QString& text)
    {
        page.searchLineEdit()->setText(text);
        QMetaObject::invokeMethod(page.searchLineEdit(), "returnPressed");
        QTRY_VERIFY(!page.isSearching());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("VESK_TEST_DB_KEY", QUuid::createUuid().toByteArray());
        Vesk::Settings::setApplicationDirPath(m_dir.path());
        m_data = Vesk::Settings::getApplicationDirDataPath();
        Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        QString error;
        QVERIFY2(Vesk::Tools::writeDictionaryIndex(m_data + QStringLiteral("DictIndices"), fixtureDocuments(),
                                                   &error),
                 qPrintable(error));
    }

    void entriesFileIsReadAndCited()
    {
        QString error;
        QVERIFY(Vesk::Tools::parseDictionaryEntries(QStringLiteral("# c\nکتاب | اسم | نوشته\n"), &error)
                    .isEmpty());
        QCOMPARE(error, QStringLiteral("line 2: a word before the first entry"));
        QVERIFY(Vesk::Tools::parseDictionaryEntries(QStringLiteral("= کتاب | کتب\nکتاب | اسم\n"), &error)
                    .isEmpty());
        QVERIFY(error.startsWith(QStringLiteral("line 2:")));
        const auto entries = Vesk::Tools::parseDictionaryEntries(
            QStringLiteral(
                "= کتاب | کتب, کتبت\nکتاب | اسم | نوشته ; نامه\nکاتب | اسم فاعل | نویسنده\n= دفتر |\n"
                "دفتر | اسم | برگ‌ها\n"),
            &error);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.first().roots, (QStringList{"کتب", "کتبت"}));
        QCOMPARE(entries.first().words.first().meanings, (QStringList{"نوشته", "نامه"}));
        QVERIFY(entries.last().roots.isEmpty());
        // Words are cited where the source book holds them as whole words.
        const auto content = Vesk::Tools::dictionaryContent(
            entries, QStringLiteral("info id=00009_002 series=00009 language=fa : Title\n"
                                    "item 1 story=1 section=1 : کاتبان\n"
                                    "item 2 story=1 section=3 : این کاتب است\n"));
        QCOMPARE(content.documents.size(), 3);
        QCOMPARE(content.documents.at(0).bookId, QString());
        QCOMPARE(content.documents.at(0).pages, (QStringList{"", ""}));
        QCOMPARE(content.documents.at(1).bookId, QStringLiteral("3"));
        QCOMPARE(content.documents.at(1).pages, (QStringList{"3,0,0"}));
        QCOMPARE(content.documents.at(2).parentId, 2);
        QCOMPARE(content.books.size(), 1);
        QCOMPARE(content.books.first().seriesId, QStringLiteral("00009"));
        QCOMPARE(content.books.first().volume, 2);
        QCOMPARE(content.books.first().section, 3);
        QCOMPARE(content.completions.first().type, 1);
        QCOMPARE(content.completions.size(), 3);
    }

    void completionRowsAnswerTheirRoles()
    {
        AutoCompleteModel model;
        QCOMPARE(model.rowCount(), 0);
        model.setItems(
            {{QStringLiteral("a"), QStringLiteral("x"), 1}, {QStringLiteral("b"), QStringLiteral("y"), 2}});
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex red = model.index(0, 0);
        QCOMPARE(red.data().toString(), QStringLiteral("a"));
        QCOMPARE(red.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0, 255));
        QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
        QCOMPARE(model.index(1, 0).data(1258).toInt(), 2);
        QCOMPARE(model.index(1, 0).data(1268).toString(), QStringLiteral("y"));
        QCOMPARE(model.index(1, 0).data(1279).toString(), QStringLiteral("y"));
        QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).isValid());
    }

    void filterListsHaveAnAllRow()
    {
        ItemModel ids;
        QCOMPARE(ids.rowCount(), 0);
        ids.setItems({{7, QStringLiteral("x"), 2, -1}});
        ids.setTotal(1234);
        QCOMPARE(ids.rowCount(), 2);
        QCOMPARE(ids.index(0, 0).data(ItemModel::KeyRole).toInt(), -1);
        QCOMPARE(ids.index(1, 0).data(ItemModel::KeyRole).toInt(), 7);
        QCOMPARE(ids.index(0, 0).data().toString(), QStringLiteral("All (%L1)").arg(1234));
        QCOMPARE(ids.index(1, 0).data().toString(), QStringLiteral("x (2)"));
        ItemModel names;
        names.setNameKeys(true);
        names.setItems({{7, QStringLiteral("x"), 2, -1}});
        QCOMPARE(names.index(0, 0).data(ItemModel::KeyRole).toString(), QString());
        QCOMPARE(names.index(1, 0).data(ItemModel::KeyRole).toString(), QStringLiteral("x"));
        QVERIFY(!names.index(2, 0).data().isValid());
    }

    void queriesByModeAndWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("query");
        QTest::newRow("one word with roots")
            << "کاتب" << 0 << QStringList{"کتب", "کتبت"} << "parentEntry:(\"کاتب\")^10 root:(کتب کتبت)";
        QTest::newRow("one word without roots")
            << "کاتب" << 0 << QStringList() << "parentEntry:(\"کاتب\")^10";
        QTest::newRow("two words") << "کتاب خوب" << 0 << QStringList{"کتب"}
                                   << "parentEntry:(\"کتاب خوب\")^10 title:(\"کتاب خوب\")^5";
        QTest::newRow("an operator is not quoted")
            << "+کتاب" << 0 << QStringList() << "parentEntry:(+کتاب)^10";
        QTest::newRow("text, one word")
            << "کتاب" << 1 << QStringList() << "title:(\"کتاب\")^10 description:(\"کتاب\")";
        // Two spaces make three parts: still more than one word.
        QTest::newRow("text, two spaces")
            << "کتاب  خوب" << 1 << QStringList() << "description:(\"کتاب  خوب\")";
    }

    void queriesByModeAndWords()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QStringList, roots);
        QFETCH(QString, query);
        QCOMPARE(DictionaryWidget::buildQuery(text, mode, roots), query);
        QCOMPARE(DictionaryWidget::hasQueryOperator(text), text.startsWith(QLatin1Char('+')));
    }

    // A plain file is encrypted on its first load and read in that load;
    // series ids are padded, a later row of a book id wins.
    void plainDatabaseIsEncryptedAndRead()
    {
        writeDatabase(true);
        const QString path = m_data + QStringLiteral("Dictionary.db");
        QVERIFY(!Vesk::Db::isDbEncrypted(path));
        const DictionaryData data = DictionaryData::load(path);
        QCOMPARE(data.status, DictionaryData::Loaded);
        QVERIFY(Vesk::Db::isDbEncrypted(path));
        QCOMPARE(data.bookTable.value(QStringLiteral("1")).seriesId, QStringLiteral("00007"));
        QCOMPARE(data.bookTable.value(QStringLiteral("1")).volume, 3);
        QCOMPARE(data.bookTable.value(QStringLiteral("3")).seriesId, QStringLiteral("123456"));
        QCOMPARE(data.bookTable.value(QStringLiteral("2")).name, QStringLiteral("???"));
        QCOMPARE(data.seriesBooks.values(QStringLiteral("00012")).size(), 2);
        QCOMPARE(data.allSeries, (QStringList{"00007", "00012", "123456"}));
        QCOMPARE(data.completions.size(), 2);
        QCOMPARE(data.completions.first().text, QStringLiteral("کتاب"));
        QCOMPARE(data.completions.first().type, 1);
        QCOMPARE(data.completions.first().extra, QStringLiteral("کتب"));
        // The next load finds it encrypted and reads it as it is.
        const QByteArray bytes = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QCOMPARE(DictionaryData::load(path).status, DictionaryData::Loaded);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void unusableDatabasesAreNamed()
    {
        const QString dir = m_dir.path() + QStringLiteral("/bad/");
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(DictionaryData::load(dir + QStringLiteral("none.db")).status, DictionaryData::Missing);

        const QByteArray junk("SQLite format 3\0not a database, only some text here", 50);
        QVERIFY(Vesk::Testing::writeTestFile(dir + QStringLiteral("junk.db"), junk));
        QCOMPARE(DictionaryData::load(dir + QStringLiteral("junk.db")).status, DictionaryData::Unreadable);
        QFile f(dir + QStringLiteral("junk.db"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), junk);

        // Encrypted, without the tables.
        {
            QSqlDatabase db;
            Vesk::Db::openSqlCipherDatabase(db, QStringLiteral("empty"), dir + QStringLiteral("empty.db"),
                                            true);
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Other (x)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("empty"));
        QCOMPARE(DictionaryData::load(dir + QStringLiteral("empty.db")).status, DictionaryData::Damaged);

        const QByteArray key = qgetenv("VESK_TEST_DB_KEY");
        qputenv("VESK_TEST_DB_KEY", "another key");
        QCOMPARE(DictionaryData::load(m_data + QStringLiteral("Dictionary.db")).status,
                 DictionaryData::Unreadable);
        qunsetenv("VESK_TEST_DB_KEY");
        QCOMPARE(DictionaryData::load(m_data + QStringLiteral("Dictionary.db")).status,
                 DictionaryData::NoKey);
        qputenv("VESK_TEST_DB_KEY", key);
    }

    // Texts of the dictionary are shown as text; only the search's marks
    // are HTML, and a link carries nothing but its fields.
    void descriptionsAreEscapedAndMerged()
    {
        QTemporaryDir dir;
        QString error;
        const QString index = dir.path() + QStringLiteral("/idx");
        QVERIFY(Vesk::Tools::writeDictionaryIndex(
            index,
            {{1,
              QStringLiteral("<b>x</b>"),
              1,
              QStringLiteral("t&t"),
              {QStringLiteral("one <script>"), QStringLiteral("two"), QStringLiteral("three"),
               QStringLiteral("four")},
              {QStringLiteral("5,1,2"), QStringLiteral("6,0,1"), QStringLiteral("5,1,2")},
              {QStringLiteral("r'oot")},
              QStringLiteral("b")}},
            &error));
        EntryDescriptionModel model(nullptr);
        model.setIndexModel(Vesk::Search::LucenePlusPlus::Factory::instance()->createIndexModel(index));
        model.setBooks({{QStringLiteral("b"),
                         {QStringLiteral("Book <i>"), QStringLiteral("00012');alert(1);//"), 1, 2, 0}}});
        model.setEntries(
            {{1, QString(), {{1, QString(), {{0, QString(), QModelIndex(), 0}}}}},
             {EntryRow::SearchInTextId, QString(), {{1, QString(), {{0, QString(), QModelIndex(), 0}}}}}});
        QCOMPARE(model.rowCount(), 2);
        const QString html = model.index(0, 0).data().toString();
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
        QVERIFY(html.contains(QStringLiteral("t&amp;t")));
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("-one &lt;script&gt; ; three<img")));
        QVERIFY(html.contains(QStringLiteral("-two<img")));
        QVERIFY(!html.contains(QStringLiteral("four")));
        QVERIFY(html.contains(QStringLiteral("myqt.onClickItem('OpenBook,00012alert1,1,2,5,1,2')")));
        QVERIFY(html.contains(QStringLiteral("myqt.onClickItem('OpenBook,00012alert1,1,2,6,0,1')")));
        QVERIFY(html.contains(QStringLiteral("(Book &lt;i&gt;)")));
        QCOMPARE(html.count(QStringLiteral("<span class='Entry'>")), 1);
        const QString link = model.index(1, 0).data().toString();
        QVERIFY(link.contains(QStringLiteral("myqt.onClickItem('searchInText')")));
        QVERIFY(!link.contains(QStringLiteral("DicEntryBox")));
    }

    // A sense's line reads in its own script's direction, whatever the
    // interface's: the dash before it stands at the line's start, at the
    // right of a Persian sense and at the left of an English one.
    void senseLinesBeginWithTheirDash_data()
    {
        QTest::addColumn<QString>("sense");
        QTest::addColumn<int>("interface");
        QTest::addColumn<bool>("dashAtRight");
        const QString persian = QStringLiteral("نوشته‌ای که خوانده شود");
        QTest::newRow("Persian sense, English interface") << persian << int(Qt::LeftToRight) << true;
        QTest::newRow("Persian sense, Persian interface") << persian << int(Qt::RightToLeft) << true;
        QTest::newRow("English sense, Persian interface")
            << QStringLiteral("a written work") << int(Qt::RightToLeft) << false;
    }

    void senseLinesBeginWithTheirDash()
    {
        QFETCH(QString, sense);
        QFETCH(int, interface);
        QFETCH(bool, dashAtRight);
        QTemporaryDir dir;
        QString error;
        const QString index = dir.path() + QStringLiteral("/idx");
        QVERIFY2(Vesk::Tools::writeDictionaryIndex(index,
                                                   {{1,
                                                     QStringLiteral("کتاب"),
                                                     1,
                                                     QStringLiteral("کتاب (اسم)"),
                                                     {sense},
                                                     {QStringLiteral("1,0,4")},
                                                     {},
                                                     QString()}},
                                                   &error),
                 qPrintable(error));
        EntryDescriptionModel model(nullptr);
        model.setIndexModel(Vesk::Search::LucenePlusPlus::Factory::instance()->createIndexModel(index));
        model.setEntries({{1, QString(), {{1, QString(), {{0, QString(), QModelIndex(), 0}}}}}});
        const QString html = model.index(0, 0).data().toString();

        QTextDocument document;
        QTextOption option = document.defaultTextOption();
        option.setTextDirection(Qt::LayoutDirection(interface));
        document.setDefaultTextOption(option);
        document.setHtml(html);
        document.setTextWidth(600);
        QTextBlock line = document.begin();
        while (line.isValid() && !line.text().startsWith(QLatin1Char('-')))
            line = line.next();
        QVERIFY2(line.isValid(), qPrintable(html));
        QCOMPARE(line.text(), QLatin1Char('-') + sense);
        document.documentLayout(); // lays the lines out
        const QTextLine shown = line.layout()->lineAt(0);
        QVERIFY(shown.isValid());
        const qreal dash = shown.cursorToX(0);
        const qreal end = shown.cursorToX(line.length() - 1);
        QVERIFY2((dash > end) == dashAtRight,
                 qPrintable(QStringLiteral("dash at %1, end at %2").arg(dash).arg(end)));
    }

    void searchesGroupAndFilterTheHits()
    {
        writeDatabase(false);
        DictionaryWidget page;
        page.show();
        QTRY_VERIFY(page.isLoaded());
        QCOMPARE(page.problemMessage(), QString());
        QCOMPARE(page.completionModel()->rowCount(), 2);

        lookUp(page, QStringLiteral("کتاب"));
        QVERIFY(page.lastQuery().startsWith(QStringLiteral("parentEntry:(\"کتاب\")^10")));
        // Three documents of entry 1: two groups, the second with two hits.
        QCOMPARE(page.results().size(), 3);
        QCOMPARE(page.entriesModel()->rowCount(), 2);
        QCOMPARE(page.entriesModel()->index(1, 0).data(ItemModel::KeyRole).toInt(), 1);
        QCOMPARE(page.entriesModel()->items().first().count, 2);
        QCOMPARE(page.entriesModel()->total(), 2);
        QCOMPARE(page.rootsModel()->total(), 3);
        // The group of books 2 and 3 counts for book 2's series only.
        QCOMPARE(texts(page.booksModel()).mid(1), (QStringList{"??? (1)", "??? (1)"}));
        const auto books = page.booksModel()->items();
        QCOMPARE(books.at(0).id, 7);
        QCOMPARE(books.at(1).id, 12);
        QCOMPARE(page.descriptionModel()->rowCount(), 2);
        QCOMPARE(page.descriptionModel()->entries().last().id, EntryRow::SearchInTextId);
        QVERIFY(page.rootListView()->isVisibleTo(&page));

        // The text search adds the hits of other entries only.
        QMetaObject::invokeMethod(&page, "onUserEvent", Q_ARG(QVariant, QStringLiteral("searchInText")));
        QTRY_VERIFY(!page.isSearching());
        QCOMPARE(page.searchMode(), int(DictionaryWidget::TextMode));
        QCOMPARE(page.results().size(), 4);
        QCOMPARE(page.descriptionModel()->rowCount(), 2);
        QCOMPARE(page.descriptionModel()->entries().at(1).id, 2);

        // A word whose hits have no root: the roots list goes.
        lookUp(page, QStringLiteral("دفتر"));
        QCOMPARE(page.searchMode(), int(DictionaryWidget::DictionaryMode));
        QCOMPARE(page.results().size(), 1);
        QCOMPARE(texts(page.rootsModel()).last(), QStringLiteral("Without Root (1)"));
        QVERIFY(!page.rootListView()->isVisibleTo(&page));
        lookUp(page, QStringLiteral("کتاب"));
        QVERIFY(page.rootListView()->isVisibleTo(&page));

        // A collection drops the other series from the grouping; picking an
        // entry still shows all its hits.
        page.setSelectedSeries({QStringLiteral("00012")});
        QCOMPARE(page.rootsModel()->total(), 1);
        QCOMPARE(page.booksModel()->items().size(), 1);
        page.entryListView()->setCurrentIndex(page.entriesModel()->index(1, 0));
        QCOMPARE(page.descriptionModel()->rowCount(), 1);
        int hits = 0;
        for (const EntryGroup& group : page.descriptionModel()->entries().first().groups)
            hits += group.hits.size();
        QCOMPARE(hits, 3);
        // Picking a root clears the entry list's choice.
        page.rootListView()->setCurrentIndex(page.rootsModel()->index(0, 0));
        QVERIFY(!page.entryListView()->selectionModel()->hasSelection());
        QCOMPARE(page.descriptionModel()->rowCount(), 2);
    }

    // Without a database the page says so and still searches its index;
    // without an engine it only shows the form.
    void pageWorksWithoutItsDatabase()
    {
        QFile::remove(m_data + QStringLiteral("Dictionary.db"));
        {
            DictionaryWidget page;
            QTRY_VERIFY(page.isLoaded());
            auto* message = page.findChild<QLabel*>(QStringLiteral("messageLabel"));
            QVERIFY(message && message->isVisibleTo(&page));
            QCOMPARE(message->text(),
                     QStringLiteral("The dictionary cannot be opened: its database is missing."));
            page.show();
            lookUp(page, QStringLiteral("کتاب"));
            QCOMPARE(page.results().size(), 3);
            QCOMPARE(page.booksModel()->items().first().name, QStringLiteral("Without Source"));
        }
        const auto engine = Vesk::Search::IAbstractFactory::instance();
        Vesk::Search::IAbstractFactory::setInstance(nullptr);
        {
            DictionaryWidget page;
            page.show();
            page.setSearchText(QStringLiteral("کتاب"));
            QCOMPARE(page.searchLineEdit()->text(), QStringLiteral("کتاب"));
            QVERIFY(!page.isSearching());
            QVERIFY(page.problemMessage().contains(QStringLiteral("no search engine")));
        }
        Vesk::Search::IAbstractFactory::setInstance(engine);
        writeDatabase(false);
    }

    // A maximised window gives its width to the entries, not to the lists
    // beside them.
    void entriesTakeTheWindowsWidth()
    {
        DictionaryWidget page;
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget* lists = page.findChild<QWidget*>(QStringLiteral("widget_3"));
        QWidget* entries = page.findChild<QWidget*>(QStringLiteral("widget_4"));
        QVERIFY(lists && entries);
        const int listsWidth = lists->width();
        const int entriesWidth = entries->width();
        page.resize(1400, 400);
        QTRY_COMPARE(entries->width(), entriesWidth + 800);
        QCOMPARE(lists->width(), listsWidth);

        // A long source name is elided in its row, whole in its tool tip,
        // and brings no sideways scroll bar.
        const QString longName = QStringLiteral("کتاب ").repeated(60);
        page.booksModel()->setItems({{7, longName, 3}});
        auto* books = page.findChild<QListView*>(QStringLiteral("bookListView"));
        QVERIFY(books);
        const QModelIndex row = page.booksModel()->index(1, 0);
        QTRY_VERIFY(books->visualRect(row).width() > 0);
        QVERIFY(books->visualRect(row).width() <= books->viewport()->width());
        QVERIFY(!books->horizontalScrollBar()->isVisible());
        QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith(longName));
        QCOMPARE(lists->width(), listsWidth);
    }

    void popUpKeepsOneWindow()
    {
        QWidget host;
        DictionaryModal modal;
        modal.setModal(true);
        modal.show();
        modal.create(&host);
        Vesk::UI::Core::Frame* frame = modal.frame();
        QVERIFY(frame && modal.page());
        modal.create(&host);
        QCOMPARE(modal.frame(), frame);
        QCOMPARE(frame->size(), QSize(530, 370));
        QCOMPARE(frame->windowTitle(), modal.page()->windowTitle());

        modal.setSearchText(QString());
        QVERIFY(modal.page()->searchLineEdit()->text().isEmpty());
        // Hidden: the search waits for the window.
        modal.setSearchText(QStringLiteral("کتاب"));
        QVERIFY(!modal.page()->isSearching());
        modal.show();
        QTRY_VERIFY(modal.page()->isSearching() || !modal.page()->results().isEmpty());
        QTRY_VERIFY(!modal.page()->isSearching());
        QCOMPARE(modal.page()->results().size(), 3);

        // The shared window: made once, and again when its parent is gone.
        auto* parent = new QWidget;
        const DictionaryModal first = DictionaryModal::search(parent, QStringLiteral("علم"), true);
        QVERIFY(first.frame()->isModal());
        const DictionaryModal second = DictionaryModal::search(nullptr, QStringLiteral("دفتر"), false);
        QCOMPARE(second.frame(), first.frame());
        QVERIFY(!second.frame()->isModal());
        QCOMPARE(second.page()->searchLineEdit()->text(), QStringLiteral("دفتر"));
        QTRY_VERIFY(!second.page()->isSearching());
        delete parent;
        const DictionaryModal third = DictionaryModal::search(nullptr, QStringLiteral("علم"), false);
        QVERIFY(third.frame() && third.page());
        QTRY_VERIFY(!third.page()->isSearching());
        delete third.frame();
    }
};

VESK_TEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
