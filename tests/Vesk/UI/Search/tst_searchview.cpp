/*
 * Exercises the search page from its query settings to its drawn results, against small Lucene
 * indexes built in memory. makeIndex writes numbered items and Page puts a shown search tab over
 * them; a test then starts a search, waits until the page stops searching, and reads the row
 * model, the result message or the row's HTML. The engine factory is set once before the tests and
 * is what makeIndex asks for its index. The library service, the application's configuration, the
 * default locale and the layout direction are shared by the whole process, so what a test leaves
 * in them reaches those that run later. Two tests also measure the laid-out rows by running
 * scripts in the web view.
 */
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/SearchLineEdit/IndexAutoCompleter.h"
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
// First: the library service's Library::Document would hide the Document
// namespace in the indexer's declarations.
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"
#include "search/lucene/Factory.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/IndexModelPrivate.h"
#include "tests/core/search/StubFactory.h"
#include "tests/Vesk/UI/Library/LibraryFixture.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <lucene++/LuceneHeaders.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Vesk::UI::Search;
using Names = Vesk::Library::DocumentIndexFieldNames;
using Vesk::Search::TokenFilter;

namespace {

// An index in memory holding one item per text.
std::unique_ptr<Vesk::Search::IIndexModel> makeIndex(const QStringList& texts)
{
    // The engine comes from the shared factory, which initTestCase must have set by now. The
    // analyzer is set before a document is added, so the texts are cut into terms the way the
    // library's indexer cuts them. The caller owns the result, and a null one means that a
    // transaction could not be opened or committed.
    auto index = Vesk::Search::IAbstractFactory::instance()->createIndexModel();
    index->setDefaultAnalyzer(Vesk::Library::Indexer::getFTSAnalyzer());
    // With no texts no transaction is opened, so nothing is ever written to the index.
    // failuresAreShown needs it in that state, and queriesFollowTheChoices needs no more than that
    // to build settings.
    if (!texts.isEmpty()) {
        if (!index->startTransaction())
            return nullptr;
        int serial = 0;
        for (const QString& text : texts) {
            Vesk::Search::Document document;
            document.setFieldValue(Names::Text, text);
            document.setFieldValue(Names::TOCTitle, QStringLiteral("فصل"));
            // The number is raised here, in the address, and the lines below use the raised value,
            // so items count from 1. The order matters: the series is chosen from the same number,
            // which puts item 3 in 00002 and items 1, 2, 4 and 5 in 00001.
            document.setFieldValue(Names::Address, QStringLiteral("کتاب نمونه، ص %1").arg(++serial));
            // Every third item is of a second volume.
            const QString series = serial % 3 == 0 ? QStringLiteral("00002") : QStringLiteral("00001");
            document.setFieldValue(Names::DocumentId, series + QStringLiteral("_001"));
            document.setFieldValue(Names::SeriesId, series);
            document.setFieldValue(Names::ItemSerialNo, QString::number(serial));
            document.setFieldValue(Names::TextType, QStringLiteral("MainText"));
            document.setFieldValue(Names::DocumentType, QStringLiteral("book"));
            // Keys are whole terms, as the library's indexer writes them.
            for (const QString& key : {Names::DocumentId, Names::SeriesId, Names::ItemSerialNo,
                                       Names::TextType, Names::DocumentType})
                document.setFieldConfig(key, Vesk::Search::FieldConfigType{1, 1, 0});
            index->addDocument(document, nullptr);
        }
        if (!index->commitTransaction())
            return nullptr;
    }
    // Runs for the empty index too, so both kinds reach the page prepared in the same way.
    DocumentSearchSettings::initIndexModel(index.get());
    return index;
}

// A page searching the given index, shown so that it searches at once.
struct Page
{
    // The index is passed as a bare pointer and stays the test's own. Tests declare it before the
    // Page, so that it is destroyed after the page that reads it.
    explicit Page(Vesk::Search::IIndexModel* index)
    {
        tab.resize(900, 600);
        tab.show();
        widget()->initTab(QStringLiteral("search"));
        widget()->init(DocumentSearchSettings(index));
    }
    Widget* widget() const { return tab.searchWidget(); }
    // Runs a search to the arrival of its facets.
    bool search(const QString& text)
    {
        // True means that the page stopped searching within ten seconds, not that the search
        // succeeded: a refused query ends the wait as well. Tests must therefore look at the rows
        // or the message afterwards. The wait tests isSearching() at once, so it counts on the
        // page being marked as searching by the time prepareToSearch returns.
        widget()->prepareToSearch(text);
        return QTest::qWaitFor([&] { return !widget()->isSearching(); }, 10000);
    }
    QString message() const { return widget()->resultMessageLabel()->text(); }
    SearchTabWidget tab;
};

// What a script of the page answers; invalid when it does not in time.
QVariant pageAnswer(QWebEngineView* view, const QString& script)
{
    // The answer is held by a shared pointer because the callback can come after the wait below
    // has given up. It then writes into memory it still co-owns instead of a stack frame that is
    // gone.
    const auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    view->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = {true, value}; });
    QElapsedTimer timer;
    timer.start();
    // The answer is delivered through this thread's event loop, so events have to be processed
    // while waiting. A plain sleep would hold back the very callback it waits for.
    while (!answer->first && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // After a timeout this is an invalid QVariant, whose toString() is empty. A script that
    // returns null gives an empty string too, so callers can treat both as "not ready" and ask
    // again.
    return answer->second;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase first. A slot
// ending in _data is not a test itself: it fills the table of rows for the slot of the same name,
// which then runs once per row.
class TestSearchView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // This comes before anything that makes an index, since makeIndex takes whatever factory
        // is the instance at that moment.
        Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        DocumentSearchSettings::registerSearchSettingsFactoryMethod();
        Vesk::Serialization::runQueuedRegistrations();
    }

    // The query of a search: the chosen fields, the chosen filter values,
    // the collection's filter and the sort, each where the settings say.
    void queriesFollowTheChoices()
    {
        // No search runs in this test, so an index without items is enough to make the settings
        // from.
        const auto index = makeIndex({});
        QuerySettings settings = DocumentSearchSettings(index.get()).query;
        QCOMPARE(settings.queryField.items.size(), 5);
        QCOMPARE(settings.fieldFilters.at(0).values.at(2).filter,
                 Names::TextType + QStringLiteral(":Footnote"));
        QCOMPARE(settings.fieldFilters.at(0).values.at(1).filter,
                 Names::TextType + QStringLiteral(":MainText"));

        // createSearchQuery is static and takes all it needs as arguments, so the query can be
        // checked without a page or a running search.
        Vesk::Search::SearchQuery query =
            Widget::createSearchQuery(settings, QStringLiteral("کتاب ۱۲"), QString());
        QCOMPARE(query.query().text(), QStringLiteral("کتاب ۱۲")); // digits as typed
        QCOMPARE(query.query().queryFields().size(), 2);
        QVERIFY(query.query().queryFields().at(0).highlight && !query.query().queryFields().at(1).highlight);
        QVERIFY(query.filter());          // the parts and the kind of book
        QVERIFY(query.sorts().isEmpty()); // relevance

        // The choice moves from item 0 to item 2. Of the two query fields before, one that is
        // highlighted and one that is not, nothing remains, and the single field left is Ayah.
        // Sort index 1 gives three sort keys, where index 0 above gave an empty list.
        settings.queryField.items[0].selected = false;
        settings.queryField.items[2].selected = true; // verses only
        settings.sort.index = 1;
        query = Widget::createSearchQuery(settings, QStringLiteral("x"), QString());
        QCOMPARE(query.query().queryFields().size(), 1);
        QCOMPARE(query.query().queryFields().at(0).name, Names::Ayah);
        QCOMPARE(query.sorts().size(), 3);

        // The accuracy narrows the forms searched.
        const struct
        {
            int accuracy;
            QSet<TokenFilter> before, after;
        } cases[] = {{0, {1, 2, 3, 5}, {1, 2, 3, 5}},
                     {1, {1, 2, 3, 4, 5}, {1, 2, 5}},
                     {2, {1, 2, 3, 5}, {1, 5}},
                     {3, {1, 7}, {1}},
                     {3, {7}, {4}}};
        // adjustTokenFilters changes the set it is given, hence the copy of `before`. Accuracy 0
        // leaves the set alone, 1 turns {1, 2, 3, 4, 5} into {1, 2, 5}, and 2 keeps 1 and 5. At 3,
        // filter 7 goes when 1 is there to carry the search, but 7 on its own becomes 4, so the
        // set does not end up empty.
        for (const auto& c : cases) {
            QuerySettings accuracy;
            accuracy.accuracy = c.accuracy;
            QSet<TokenFilter> filters = c.before;
            Widget::adjustTokenFilters(accuracy, filters);
            QCOMPARE(filters, c.after);
        }
    }

    // Facet selections become one clause per field; selections that share
    // a field are intersected, and values cannot break out of their quotes.
    void facetSelectionsIntersectPerField()
    {
        Widget page;
        QuerySettings settings;
        // Both facets are mapped to the same index field on purpose: that is what makes their
        // selections meet in one clause instead of standing side by side.
        settings.facet.keyFields = {{QStringLiteral("Series"), QStringLiteral("DocumentId")},
                                    {QStringLiteral("Author"), QStringLiteral("DocumentId")}};
        // This stands in for the library's lookup. A series gives two volumes, so "7" becomes 7_1
        // and 7_2, while an author item stands for itself and can name a volume directly.
        settings.facet.facetValue = [](const QString& facet, const QString& item,
                                       std::unique_ptr<Vesk::Search::IAuxiliaryData>&) {
            if (facet == QLatin1String("Series"))
                return QStringList{item + QStringLiteral("_1"), item + QStringLiteral("_2")};
            return QStringList{item};
        };
        page.setQuerySettings(settings);
        // One selected series gives two DocumentId terms, one for each volume that facetValue
        // returned.
        QCOMPARE(page.facetFilter({{QStringLiteral("Series"), {QStringLiteral("7")}}})
                     .count(QStringLiteral("DocumentId:")),
                 2);
        // The series gives {7_1, 7_2} and the author gives {7_2}, so 7_2 alone is left. The
        // leading space belongs to the expected text, as the comparison is exact.
        QCOMPARE(page.facetFilter({{QStringLiteral("Series"), {QStringLiteral("7")}},
                                   {QStringLiteral("Author"), {QStringLiteral("7_2")}}}),
                 QStringLiteral(" (DocumentId:\"7_2\")"));
        // {7_1, 7_2} and {9} share nothing, and the result is then an empty string rather than a
        // clause with no values.
        QCOMPARE(page.facetFilter({{QStringLiteral("Series"), {QStringLiteral("7")}},
                                   {QStringLiteral("Author"), {QStringLiteral("9")}}}),
                 QString());
        // The value carries two quotes of its own. Each must come out with a backslash before it,
        // so that the whole text, OR included, stays one quoted term.
        QCOMPARE(page.facetFilter({{QStringLiteral("Author"), {QStringLiteral("a\" OR x:\"b")}}}),
                 QStringLiteral(" (DocumentId:\"a\\\" OR x:\\\"b\")"));
    }

    // A search gives ranked rows whose hits are marked and whose address
    // opens the hit; the count is shown.
    void searchGivesMarkedRows()
    {
        // The word is in items 1 and 3, which gives two rows. Item 3 is nothing but that word,
        // three times over, and is expected first; being the third item it is of the second
        // volume, which is why the link checked below names 00002_001.
        const auto index = makeIndex({QStringLiteral("این کتاب خوب است"), QStringLiteral("قلم و کاغذ"),
                                      QStringLiteral("کتاب کتاب کتاب")});
        QVERIFY(index);
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        Vesk::Search::ISearchProxyModel* results = page.widget()->searchModel();
        QCOMPARE(results->rowCount(), 2);
        // The count is written in the digits of the locale in force, which this test has not set
        // yet, so both forms are accepted here. The loop below then checks them one at a time.
        QVERIFY2(page.message().contains(QStringLiteral("<b>2</b>")) ||
                     page.message().contains(QStringLiteral("<b>۲</b>")),
                 qPrintable(page.message()));
        QCOMPARE(page.widget()->windowTitle(), QStringLiteral("کتاب"));
        QCOMPARE(page.widget()->getTabId(), QStringLiteral("search:کتاب"));
        // A language switch writes the count line again, in the new digits.
        for (const QLocale& locale : {QLocale(QLocale::Persian), QLocale(QLocale::English)}) {
            // A default-constructed QLocale is a copy of the current default, so this keeps the
            // value to put back at the end of the round.
            const QLocale before;
            QLocale::setDefault(locale);
            QEvent change(QEvent::LanguageChange);
            // sendEvent delivers the event before it returns, so the message can be read on the
            // next line without waiting.
            QCoreApplication::sendEvent(page.widget(), &change);
            QVERIFY2(page.message().contains(QStringLiteral("<b>%1</b>").arg(locale.toString(2))),
                     qPrintable(page.message()));
            QLocale::setDefault(before);
        }

        const QAbstractItemModel* rows = page.widget()->resultView()->model();
        const QString html = page.widget()->getResultItemHtml(rows, rows->index(0, 0), 0, 1);
        QVERIFY2(html.contains(QStringLiteral("<span class='vesk-searchresult'>کتاب</span>")),
                 qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("openBookInExternalWidget,00002_001,0")), qPrintable(html));
        // The preview pane shows the text alone.
        Vesk::UI::Core::LayoutButtonWidget::setSplitterLayout(page.widget()->resultSplitter(), VerticalView,
                                                              0.5, 0.5);
        // The same row is asked for again with 1 instead of 0 as the third argument. With the
        // vertical layout set, that gives the text for the preview: the marks stay and the link
        // that opens the book is gone.
        const QString second = page.widget()->getResultItemHtml(rows, rows->index(0, 0), 1, 1);
        QVERIFY(second.contains(QStringLiteral("vesk-searchresult")) &&
                !second.contains(QStringLiteral("openBook")));

        // The series facet lists both volumes' series; a choice narrows the
        // same search to the volumes it stands for.
        QAbstractItemModel* series = nullptr;
        // A facet model gives its own name as the data of the invalid index, so the right one is
        // found by name and not by its place in the list.
        for (QAbstractItemModel* facet : results->facetResults())
            if (facet->data(QModelIndex()).toString() == QLatin1String("Series"))
                series = facet;
        QVERIFY(series);
        QCOMPARE(series->rowCount(), 2);
        // Items stand for themselves here: the library knows neither series.
        QuerySettings plain = page.widget()->getQuerySettings();
        // Without a lookup function the selected text itself is used as the value. That is why the
        // selection below is a volume's id, 00002_001, although the facet is the series. Item 3
        // alone has that id, so two rows become one.
        plain.facet.facetValue = nullptr;
        page.widget()->setQuerySettings(plain);
        page.widget()->onFilterChanged(QStringLiteral("Series"),
                                       {{QStringLiteral("Series"), {QStringLiteral("00002_001")}}}, false);
        QVERIFY(QTest::qWaitFor([&] { return !page.widget()->isSearching(); }, 10000));
        QCOMPARE(results->rowCount(), 1);
        // The narrowed search is still the same search: choosing a facet item must not change the
        // remembered text.
        QCOMPARE(page.widget()->getLastSearchText(), QStringLiteral("کتاب"));

        // A new search with a filter of its own brings the facets back in
        // sight.
        page.widget()->onFacetPanelVisible(false);
        QVERIFY(!page.widget()->facetContainer()->isVisible());
        // Item 1 is the one hit with this id. The facet choice of 00002_001 made above must have
        // been dropped for it to show, because no item has both ids and the two filters together
        // would give no rows.
        page.widget()->doSearchAndSet(QStringLiteral("کتاب"), QStringLiteral("DocumentId:\"00001_001\""));
        QVERIFY(QTest::qWaitFor([&] { return !page.widget()->isSearching(); }, 10000));
        QCOMPARE(results->rowCount(), 1);
        QVERIFY(page.widget()->facetContainer()->isVisible());
        page.widget()->doSearchAndSet(QStringLiteral("کتاب"), QString());
        QVERIFY(QTest::qWaitFor([&] { return !page.widget()->isSearching(); }, 10000));
        QCOMPARE(results->rowCount(), 2);
    }

    // What a reader expects to find, as the page builds its query: the
    // items found (by their number, 1 first; the first listed must rank
    // first when `ranked`) and the word marked in each.
    void findsWhatAReaderExpects_data()
    {
        // `found` and `marked` run in parallel: marked[i] is the word expected in the item
        // numbered found[i], not in row i. In rows that are not ranked, the order of `found`
        // serves this pairing and nothing else.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        QTest::addColumn<bool>("ranked");
        QTest::addColumn<QStringList>("marked");
        const QString zwnj(QChar(0x200C));
        const QStringList latin{"Unicode text", "UNICODE table", "unicode page", "other words"};
        // Case does not decide what is found but does decide the rank. The spelling as typed comes
        // first, so "unicode" puts item 3 on top and "UNICODE" in the next row puts item 2 there.
        // "other words" must stay out.
        QTest::newRow("Latin case") << latin << "unicode" << QList<int>{3, 1, 2} << true
                                    << QStringList{"unicode", "Unicode", "UNICODE"};
        QTest::newRow("Latin case, capitals typed") << latin << "UNICODE" << QList<int>{2, 1, 3} << true
                                                    << QStringList{"UNICODE", "Unicode", "unicode"};
        QTest::newRow("Latin case, prefix") << latin << "Uni*" << QList<int>{1, 2, 3} << false
                                            << QStringList{"Unicode", "UNICODE", "unicode"};
        // Item 3 starts its second word with the same two letters but goes on differently. It
        // would be found if the query were cut at the non-joiner and its first half searched
        // alone, so it guards the rows below against matching too much.
        const QStringList going{"من میروم", "من می" + zwnj + "روم", "من میز دارم"};
        QTest::newRow("ZWNJ inside a wildcard") << going << "می" + zwnj + "رو*" << QList<int>{1, 2} << false
                                                << QStringList{"میروم", "می" + zwnj + "روم"};
        QTest::newRow("wildcard without ZWNJ")
            << going << "میرو*" << QList<int>{1, 2} << false << QStringList{"میروم", "می" + zwnj + "روم"};
        QTest::newRow("ZWNJ word, written without")
            << going << "میروم" << QList<int>{1, 2} << false << QStringList{"میروم", "می" + zwnj + "روم"};
        // A form written with the non-joiner, as Persian writes it and the
        // search line offers it, and joined, as some texts do: either
        // spelling finds both.
        const QStringList libraries{"کتابخانه" + zwnj + "ها باز است", "کتابخانهها بسته است",
                                    "کتابخانه" + zwnj + "هایم", "کتابخانههایم", "دفتر نامه"};
        // Items 1 and 2 are the two spellings of one form, items 3 and 4 of a longer form, and
        // item 5 is unrelated. Each query must find its own pair alone: the shorter form may not
        // bring in the longer one, nor the other way round.
        const struct
        {
            QString form;
            QList<int> found;
            QStringList marked;
        } libraryForms[] = {{"کتابخانه" + zwnj + "ها", {1, 2}, {"کتابخانه" + zwnj + "ها", "کتابخانهها"}},
                            {"کتابخانهها", {2, 1}, {"کتابخانهها", "کتابخانه" + zwnj + "ها"}},
                            {"کتابخانه" + zwnj + "هایم", {3, 4}, {"کتابخانه" + zwnj + "هایم", "کتابخانههایم"}},
                            {"کتابخانههایم", {4, 3}, {"کتابخانههایم", "کتابخانه" + zwnj + "هایم"}}};
        for (const auto& form : libraryForms)
            QTest::newRow(qPrintable(QStringLiteral("either spelling: ") + form.form))
                << libraries << form.form << form.found << false << form.marked;
        // Three scripts write the same number, and item 4 differs in its last digit so that it
        // must not be found. The item in the script that was typed has to rank first, as item 3
        // does for Persian digits.
        const QStringList years{"سال 1402", "سال ١٤٠٢", "سال ۱۴۰۲", "سال ۱۴۰۳"};
        QTest::newRow("Persian digits")
            << years << "۱۴۰۲" << QList<int>{3, 1, 2} << true << QStringList{"۱۴۰۲", "1402", "١٤٠٢"};
        QTest::newRow("Arabic-Indic digits")
            << years << "١٤٠٢" << QList<int>{2, 1, 3} << true << QStringList{"١٤٠٢", "1402", "۱۴۰۲"};
        QTest::newRow("Latin digits")
            << years << "1402" << QList<int>{1, 2, 3} << true << QStringList{"1402", "١٤٠٢", "۱۴۰۲"};
        const QStringList verses{"ٱلۡحَمۡدُ لِلَّهِ رَبِّ ٱلۡعَٰلَمِينَ", "ٱهۡدِنَا ٱلصِّرَٰطَ ٱلۡمُسۡتَقِيمَ", "خَلَقَ ٱلسَّمَٰوَٰتِ وَٱلۡأَرۡضَ",
                                 "بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ", "لَآ إِلَٰهَ إِلَّا هُوَ"};
        // `verse` is the item's number, counted from 1. Items 1 and 4 are each asked for in two
        // spellings, with the long vowel written as a letter and without it, and both must lead to
        // the same single verse and mark the same word.
        const struct
        {
            const char* query;
            int verse;
            const char* word;
        } spellings[] = {{"العالمین", 1, "ٱلۡعَٰلَمِينَ"}, {"الصراط", 2, "ٱلصِّرَٰطَ"}, {"السماوات", 3, "ٱلسَّمَٰوَٰتِ"},
                         {"الرحمن", 4, "ٱلرَّحۡمَٰنِ"},    {"اله", 5, "إِلَٰهَ"},      {"العلمین", 1, "ٱلۡعَٰلَمِينَ"},
                         {"الرحمان", 4, "ٱلرَّحۡمَٰنِ"}};
        for (const auto& spelling : spellings)
            QTest::newRow(qPrintable(QStringLiteral("dagger alef: ") + spelling.query))
                << verses << QString(spelling.query) << QList<int>{spelling.verse} << false
                << QStringList{spelling.word};
    }

    // Walks the rows once, noting each item's number in row order and the words marked in its
    // HTML. The numbers are compared without regard to order, then the first one if the data asks
    // for ranking, then the marks item by item.
    void findsWhatAReaderExpects()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        QFETCH(bool, ranked);
        QFETCH(QStringList, marked);
        const auto index = makeIndex(texts);
        QVERIFY(index);
        Page page(index.get());
        QVERIFY(page.search(query));
        const QAbstractItemModel* rows = page.widget()->resultView()->model();
        QMap<int, QString> marks; // by item number
        QList<int> order;
        // The pattern matches the span exactly as getResultItemHtml writes it, single quotes
        // included. If that markup changes, no marks are found here and the comparison of words
        // fails.
        static const QRegularExpression mark(
            QStringLiteral("<span class='vesk-searchresult'>([^<]*)</span>"));
        for (int row = 0; row < rows->rowCount(); ++row) {
            const auto document =
                rows->index(row, 0).data(Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>();
            QVERIFY(document);
            const int item = document->getFieldValue(Names::ItemSerialNo).toInt();
            order << item;
            const QString html = page.widget()->getResultItemHtml(rows, rows->index(row, 0), 0, 1);
            QStringList words;
            for (auto it = mark.globalMatch(html); it.hasNext();)
                words << it.next().captured(1);
            // Several marks in one item are joined with a bar. An item marked twice, or not at
            // all, therefore differs from the single expected word.
            marks.insert(item, words.join(QLatin1Char('|')));
        }
        // Sorted copies are compared so that `order` keeps the row order for the ranking check.
        // They are lists and not sets, so an item shown in two rows is noticed as well.
        QList<int> sortedOrder = order, sortedFound = found;
        std::sort(sortedOrder.begin(), sortedOrder.end());
        std::sort(sortedFound.begin(), sortedFound.end());
        QCOMPARE(sortedOrder, sortedFound);
        // QCOMPARE leaves the function when it fails, so at this point `order` is as long as
        // `found`. No data row has an empty `found`, and first() has an element to return.
        if (ranked)
            QCOMPARE(order.first(), found.first());
        // Digits are shown in the interface's own: compared in one script.
        const auto same = [](const QString& text) {
            // Both sides are normalised, so the digit rows check which number is marked but not
            // the script it is shown in.
            return Vesk::Utility::TextPreProcess::normalizeDigit(text);
        };
        for (int i = 0; i < found.size(); ++i)
            QCOMPARE(same(marks.value(found.at(i))), same(marked.at(i)));
    }

    // The search line offers the forms of a word from the installation's
    // words as Persian writes them, whichever spelling is typed, each once.
    void searchLineOffersPersianSpellings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        const QString zwnj(QChar(0x200C));
        // Builds the expected forms from a list of endings separated by spaces, putting the word
        // and a non-joiner before each. "ات تان" thus gives two forms.
        const auto forms = [&](const char* endings) {
            QStringList out;
            for (const QString& ending : QString::fromUtf8(endings).split(QLatin1Char(' ')))
                out << QStringLiteral("کتابخانه") + zwnj + ending;
            return out;
        };
        QTest::newRow("the word") << "کتابخانه" << forms("ها هایم ات ام اش مان تان شان ای");
        QTest::newRow("its plural, joined") << "کتابخانهه" << forms("ها هایم هایت هایمان هایی");
        QTest::newRow("its plural, with the non-joiner") << "کتابخانه" + zwnj + "ه" << forms("ها هایم هایت");
        // The letter typed here begins only one of the two endings. The other has an alef before
        // it, so comparing the typed letters with the start of the written form would not be
        // enough to offer both.
        QTest::newRow("a pronoun, joined") << "کتابخانهت" << forms("ات تان");
        QTest::newRow("a pronoun, as Persian writes it") << "کتابخانه" + zwnj + "ا" << forms("ات ام اش ای");
    }
    void searchLineOffersPersianSpellings()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QLineEdit line;
        // The completer is declared after the line edit and so is deleted before it, while the
        // widget it was made for still exists.
        std::unique_ptr<Vesk::AutoCompleter> completer(Vesk::UI::Core::createIndexAutoCompleter(&line));
        auto* words = qobject_cast<Vesk::UI::Core::IndexAutoCompleter*>(completer.get());
        QVERIFY(words && words->hasWordsRoots());
        // The rows are read straight after this call with no wait, so the test relies on the model
        // being filled when it returns.
        QVERIFY(words->setCompletionPrefix(typed));
        QStringList rows;
        for (int row = 0; row < completer->model()->rowCount(); ++row)
            rows << completer->model()->index(row, 0).data().toString();
        // removeDuplicates returns how many entries it took out, so 0 means that no form is
        // offered twice. It works on a copy and leaves `rows` whole for the checks below.
        QCOMPARE(QStringList(rows).removeDuplicates(), 0);
        // `offered` need not be complete: further forms in the list are accepted, provided they
        // are not among the joined spellings refused below.
        for (const QString& form : offered)
            QVERIFY2(rows.contains(form), qPrintable(form));
        // Never the spellings a list joins.
        for (const char* joined : {"کتابخانهها", "کتابخانههایم", "کتابخانهت", "کتابخانهم", "کتابخانهش",
                                   "کتابخانهتان", "کتابخانهای", "کتابخانهات"})
            QVERIFY2(!rows.contains(QString::fromUtf8(joined)), joined);
    }

    // The preview, a whole book page, is made when the page is first shown,
    // not with the page: it takes the layout set before and then shows the
    // hits as before.
    void previewMadeWhenFirstShown()
    {
        using Vesk::UI::Core::LayoutButtonWidget;
        using Vesk::UI::Document::DocumentWidget;
        const auto index = makeIndex({QStringLiteral("این کتاب خوب است"), QStringLiteral("قلم")});
        QVERIFY(index);
        for (const LayoutSearchResultState layout : {VerticalView, HorizontalView, DetailView}) {
            // A new tab for each layout, because the preview is made once in a tab's life and its
            // making is what is tested. The index is only read and serves all three rounds.
            SearchTabWidget tab;
            tab.resize(900, 600);
            Widget* page = tab.searchWidget();
            page->initTab(QStringLiteral("search"));
            page->init(DocumentSearchSettings(index.get()));
            // A collection's tab lays its panes out before it is shown.
            page->initTab(QStringLiteral("search domain:[1]"));
            QSplitter* panes = page->resultSplitter();
            // The layout is set while the second pane has no preview yet. It must be remembered
            // and given to the preview when that is made, which the checks after show() confirm.
            LayoutButtonWidget::setSplitterLayout(panes, layout, 0.5, 0.7);
            QVERIFY(tab.findChildren<DocumentWidget*>().isEmpty());

            // Showing the tab is the step that makes the preview. The checks below want exactly
            // one, known to the page as its preview and sitting in the second place of the
            // splitter.
            tab.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tab));
            const QList<DocumentWidget*> made = tab.findChildren<DocumentWidget*>();
            QCOMPARE(made.size(), 1);
            QCOMPARE(page->previewWidget(), made.first());
            QCOMPARE(panes->widget(1), made.first());
            QCOMPARE(LayoutButtonWidget::getSplitterLayout(panes), layout);
            // For the detail layout it is enough that the layout survived. Orientation, pane size
            // and the search are checked in the two layouts that set the panes side by side or one
            // above the other.
            if (layout == DetailView)
                continue;
            QCOMPARE(panes->orientation(), layout == HorizontalView ? Qt::Horizontal : Qt::Vertical);
            // value(1) gives 0 when there is no second pane, so a lost preview fails the size
            // check instead of reading past the end of the list.
            const QList<int> sizes = panes->sizes();
            QVERIFY2(sizes.value(1) >= 120, qPrintable(QString::number(sizes.value(1))));

            // A search gives the preview its highlighter and its hit.
            page->prepareToSearch(QStringLiteral("کتاب"));
            QVERIFY(QTest::qWaitFor([&] { return !page->isSearching(); }, 10000));
            QCOMPARE(page->searchModel()->rowCount(), 1);
            // The search must work with the preview already there: it gets a highlighter, and the
            // count below stays at one because no second preview is made.
            QVERIFY(made.first()->highlighter());
            QCOMPARE(tab.findChildren<DocumentWidget*>().size(), 1);
        }
    }

    // Failures are told: a query the engine refuses, and an index with
    // nothing in it yet.
    void failuresAreShown()
    {
        const auto index = makeIndex({QStringLiteral("کتاب")});
        Page page(index.get());
        // The open group makes the engine refuse the query. search() still returns true, because
        // the page has stopped searching, and the failure shows in the message alone.
        QVERIFY(page.search(QStringLiteral("کتاب AND (")));
        QVERIFY2(page.message().contains(vesk::tr("Error accord in search")), qPrintable(page.message()));
        QVERIFY(page.search(QStringLiteral("کتاب"))); // the page takes the next search

        const auto empty = makeIndex({});
        Page nothing(empty.get());
        // Page::search is not used here: what is waited for is the message itself, and the check
        // below then confirms that the page has not been left in its searching state.
        nothing.widget()->prepareToSearch(QStringLiteral("کتاب"));
        QTRY_VERIFY_WITH_TIMEOUT(nothing.message().contains(QStringLiteral("indexed")), 10000);
        QVERIFY(!nothing.widget()->isSearching());
    }

    // Without the engine's module there is no index to read: the page says
    // what is missing and how to put it back.
    void missingEngineIsNamed()
    {
        // Replaces the one answer this test is about and inherits the rest from the stub. The
        // factory is handed to the settings together with a null index, not set as the shared
        // instance, so the tests that follow keep the real engine.
        struct NoEngine : Vesk::Testing::StubFactory
        {
            Vesk::Os::ModuleFailure engineFailure() const override
            {
                Vesk::Os::ModuleFailure missing;
                missing.reason = Vesk::Os::ModuleFailure::Missing;
                missing.name = QStringLiteral("Vesk.Search.Lucene++");
                missing.path = QStringLiteral("/opt/vesk/Bin/Vesk/libVesk.Search.Lucene++.so");
                return missing;
            }
        };
        SearchTabWidget tab;
        tab.show();
        tab.searchWidget()->init(DocumentSearchSettings(nullptr, std::make_shared<NoEngine>()));
        tab.searchWidget()->prepareToSearch(QStringLiteral("کتاب"));
        // The message names the file alone, not the full path given above. The characters U+2066
        // and U+2069 isolate the name as left-to-right text, so that it keeps its order inside a
        // right-to-left sentence, and U+00A0 keeps the two words of the menu entry on one line.
        QTRY_COMPARE(
            tab.searchWidget()->resultMessageLabel()->text(),
            QStringLiteral(
                "The search engine is missing: the file \u2066libVesk.Search.Lucene++.so\u2069 is not in "
                "the installation. Repair the installation from the menu entry \"Vesk\u00A0"
                "Reader\" to put it back."));
    }

    // A query the engine cannot search says which part of it is at fault,
    // and the last search's results go.
    void refusedQueriesNameTheirPart_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("part");
        // The backslash is doubled for C++, so the query ends in a single one. The part to be
        // named is the word it is attached to, not the whole query; in the boost row, likewise,
        // the word after the caret is left out.
        QTest::newRow("trailing backslash") << "خوب کتاب\\"
                                            << "کتاب\\";
        QTest::newRow("backslash alone") << "\\"
                                         << "\\";
        QTest::newRow("boost without a number") << "کتاب^ خوب"
                                                << "کتاب^";
        QTest::newRow("open group") << "کتاب AND ("
                                    << "(";
    }
    // A search that works comes first and must give one row. Without it the final count of 0 would
    // hold even if the refused query left the old results in place.
    void refusedQueriesNameTheirPart()
    {
        QFETCH(QString, query);
        QFETCH(QString, part);
        const auto index = makeIndex({QStringLiteral("کتاب خوب")});
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        QCOMPARE(page.widget()->searchModel()->rowCount(), 1);
        QVERIFY(page.search(query));
        const QString told = QStringLiteral("This part of the query cannot be searched: ") + part;
        // The label's text is HTML, so the expected sentence is escaped in the same way before it
        // is looked for.
        QVERIFY2(page.message().contains(told.toHtmlEscaped()), qPrintable(page.message()));
        QCOMPARE(page.widget()->searchModel()->rowCount(), 0);
    }

    // A filter the engine refuses ends the search before it starts: the
    // last search's results go with it.
    void refusedFilterClearsTheResults()
    {
        const auto index = makeIndex({QStringLiteral("کتاب خوب")});
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        QCOMPARE(page.widget()->searchModel()->rowCount(), 1);
        // The message and both models are read right after this call, without a wait: a refused
        // filter has to be reported before doSearch returns. The search model and the model behind
        // the view are checked separately, since the view could go on showing old rows.
        page.widget()->doSearch(QStringLiteral("خوب"), QStringLiteral("SeriesId:("), QString());
        QVERIFY2(page.message().contains(QStringLiteral("could not be made")), qPrintable(page.message()));
        QCOMPARE(page.widget()->searchModel()->rowCount(), 0);
        QCOMPARE(page.widget()->resultView()->model()->rowCount(), 0);
    }

    // The facets of a search list the library's values of the hits'
    // series, and an item stands for the volumes of the series it names: a
    // language item for series of exactly its languages.
    void facetsFromTheLibrary()
    {
        // Gives the XML of a book with one volume and one creator. The id is the series with _001
        // added, the same form makeIndex writes, and this is what lets the library's records be
        // matched with the indexed items.
        const auto record = [](const QString& series, const QString& author, const QStringList& languages) {
            Vesk::Tools::BookMetadata m;
            m.series = series;
            m.id = series + QStringLiteral("_001");
            m.title = QStringLiteral("کتاب ") + series;
            m.languages = languages;
            m.creators = {Vesk::Tools::BookCreator{QStringLiteral("1"), author, QStringLiteral("مؤلف"),
                                                   QStringLiteral("Author"), QString(), QString(), true}};
            return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
        };
        // The library service is shared and this test does not take its records out again, so the
        // tests after it run with them. searchGivesMarkedRows counts on the library not knowing
        // series 00001 and 00002, and so has to stay declared before this one.
        auto* library = Vesk::Library::LibraryService::getInstance();
        QCOMPARE(library->importBookInfo(
                     {record("00001", "سعدی", {"fa"}), record("00002", "کلینی", {"fa", "ar"}),
                      record("00003", "کلینی", {"ar"}), record("00004", "حافظ", {"fa", "en"})}),
                 4);

        // Items 1, 2, 4 and 5 are of 00001, item 3 of 00002.
        const auto index = makeIndex({QStringLiteral("کتاب"), QStringLiteral("کتاب"), QStringLiteral("کتاب"),
                                      QStringLiteral("کتاب"), QStringLiteral("قلم")});
        QVERIFY(index);
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        // Turns the current facets into text that can be compared, keyed by facet name. The items
        // are sorted, so these checks say nothing about the order in which a facet lists them.
        const auto facets = [&page] {
            QMap<QString, QStringList> shown; // facet: id (shown text)=count
            for (QAbstractItemModel* facet : page.widget()->searchModel()->facetResults()) {
                QStringList items;
                for (int row = 0; row < facet->rowCount(); ++row) {
                    const QModelIndex item = facet->index(row, 0);
                    items << QStringLiteral("%1 (%2)=%3")
                                 .arg(item.data(Vesk::IdRole).toString(), item.data().toString())
                                 .arg(item.data(Vesk::FacetCountRole).toInt());
                }
                items.sort();
                shown.insert(facet->data(QModelIndex()).toString(), items);
            }
            return shown;
        };
        QMap<QString, QStringList> shown = facets();
        // Shortens an entry to its id and count: "fa (Persian)=3" becomes "fa=3". The id is taken
        // up to the first space, so this suits ids without spaces. `shown` is captured by
        // reference, so the lambda follows each later assignment to it.
        const auto ids = [&shown](const QString& facet) {
            QStringList out;
            for (const QString& item : shown.value(facet))
                out << item.section(QLatin1Char(' '), 0, 0) + QLatin1Char('=') +
                           item.section(QLatin1Char('='), -1);
            return out;
        };
        // The hits are items 1 to 4; item 5 has another word. Three of them are of 00001 and one
        // is of 00002. Series 00003 and 00004 are in the library but have no hit, so they and the
        // author known from 00004 alone are not listed.
        QCOMPARE(ids("Series"), (QStringList{"00001=3", "00002=1"}));
        QCOMPARE(ids("Author"), (QStringList{"سعدی=3", "کلینی=1"}));
        QCOMPARE(shown.value("Language"), (QStringList{"fa (Persian)=3", "fa,ar (Persian-Arabic)=1"}));

        const auto facetValue = DocumentSearchSettings(index.get()).query.facet.facetValue;
        std::unique_ptr<Vesk::Search::IAuxiliaryData> none;
        const struct
        {
            const char* facet;
            const char* value;
            QStringList ids;
        } cases[] = {
            {"Series", "00002", {"00002_001"}},
            {"series", "00002", {}},
            {"Author", "کلینی", {"00002_001", "00003_001"}},
            {"Author", "نامعلوم", {}},
            // Series of two languages listed under fa or ar: once per part.
            {"Language", "fa,ar", {"00002_001", "00004_001", "00002_001"}},
            {"Language", ",ar,", {"00003_001"}},
            {"Language", "", {}},
            {"Other", "x", {}},
        };
        // The answers come from the library and not from the index: the author of 00002 and 00003
        // gives both volumes although no item of 00003 was indexed. Facet names are matched with
        // their case, so "series" gives nothing, and the empty parts of ",ar," are passed over.
        for (const auto& c : cases)
            QCOMPARE(facetValue(QString::fromUtf8(c.facet), QString::fromUtf8(c.value), none), c.ids);

        // A choice of author searches again: the other facets are counted
        // from the narrowed hits, the chosen one keeps its items.
        page.widget()->onFilterChanged(QStringLiteral("Author"),
                                       {{QStringLiteral("Author"), {QStringLiteral("سعدی")}}}, true);
        QVERIFY(QTest::qWaitFor([&] { return !page.widget()->isSearching(); }, 10000));
        // The chosen author stands for 00001_001, which is the volume of items 1, 2 and 4. The
        // series and language facets shrink to that volume, while the author facet still offers
        // both names so that the choice can be changed.
        QCOMPARE(page.widget()->searchModel()->rowCount(), 3);
        shown = facets();
        QCOMPARE(ids("Series"), QStringList{"00001=3"});
        QCOMPARE(ids("Author"), (QStringList{"سعدی=3", "کلینی=1"}));
        QCOMPARE(shown.value("Language"), QStringList{"fa (Persian)=3"});
        // The lists on the page show this search's models, not the first's.
        for (Vesk::UI::Core::FacetWidget* list : page.widget()->facetContainer()->facetWidgets())
            QVERIFY2(page.widget()->searchModel()->facetResults().contains(list->model()),
                     qPrintable(list->objectName()));

        // Items 1 and 2 deleted and not merged away: item 4, of 00001, keeps
        // number 3, the count of documents left. It is a row and counted.
        auto* lucene = dynamic_cast<Vesk::Search::LucenePlusPlus::IndexModel*>(index.get());
        // The deletions are made on Lucene's own directory, behind the index model, so the model
        // has to be the Lucene one.
        QVERIFY(lucene);
        {
            // The second argument opens the reader for writing, which deleting needs. Lucene
            // numbers documents from 0, so 0 and 1 are items 1 and 2. Deleting only marks them and
            // the others keep their numbers; closing the reader writes the marks out.
            const Lucene::IndexReaderPtr writer =
                Lucene::IndexReader::open(lucene->d_func()->indexDirectory(), false);
            writer->deleteDocument(0);
            writer->deleteDocument(1);
            writer->close();
        }
        // An open Lucene reader keeps to the state it was opened on, so the index must be reloaded
        // before it can see the deletions. Five documents less two leaves three.
        index->reload();
        QCOMPARE(index->rowCount(), 3);
        QVERIFY(page.search(QStringLiteral("کتاب")));
        Vesk::Search::ISearchProxyModel* results = page.widget()->searchModel();
        // Items 3 and 4 are left as hits, with document numbers 2 and 3. Item 3 also shows that
        // the author chosen earlier no longer applies, since it is another author's.
        QCOMPARE(results->rowCount(), 2);
        for (int row = 0; row < results->rowCount(); ++row)
            QVERIFY(results->index(row, 0)
                        .data(Vesk::DocumentRole)
                        .value<std::shared_ptr<Vesk::Search::Document>>());
        shown = facets();
        QCOMPARE(ids("Series"), (QStringList{"00001=1", "00002=1"}));
        QCOMPARE(ids("Author"), (QStringList{"سعدی=1", "کلینی=1"}));
    }

    // Tab ids: a new page, a search text, and a collection.
    void tabIdsOpenPages()
    {
        SearchTabWidget fresh;
        QVERIFY(fresh.searchWidget()->initTab(QStringLiteral("search")));
        QCOMPARE(fresh.searchWidget()->settingsType(), SearchSettingsTypes::Document);
        QCOMPARE(fresh.searchWidget()->windowTitle(), vesk::tr("new books search"));
        QVERIFY(fresh.searchWidget()->getTabId().isEmpty());

        SearchTabWidget text;
        text.searchWidget()->initTab(QStringLiteral("search:  abc "));
        // The spaces around the text are trimmed, so both spellings of the id lead to the same
        // page.
        QCOMPARE(text.searchWidget()->getTabId(), QStringLiteral("search:abc"));
        QCOMPARE(text.searchWidget()->windowTitle(), QStringLiteral("abc")); // searched when shown

        // The page keeps its own layout whatever the text's direction given:
        // left to right, mirrored as a whole in a left-to-right interface;
        // settings given anew lay it out so again.
        const Qt::LayoutDirection interface = QGuiApplication::layoutDirection();
        for (Qt::LayoutDirection language : {Qt::RightToLeft, Qt::LeftToRight}) {
            QGuiApplication::setLayoutDirection(language);
            // The expected direction depends on the interface alone: left to right under a
            // right-to-left interface and right to left under a left-to-right one. The direction
            // passed to setDirection must make no difference.
            const Qt::LayoutDirection own = language == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
            for (Qt::LayoutDirection given : {Qt::RightToLeft, Qt::LeftToRight}) {
                // The page is first given the opposite of what is expected. If setDirection did
                // nothing, the check would fail instead of passing on the value left by the round
                // before; the call before init() serves the same purpose.
                text.searchWidget()->setLayoutDirection(language);
                text.searchWidget()->setDirection(given);
                QCOMPARE(text.searchWidget()->layoutDirection(), own);
            }
            text.searchWidget()->setLayoutDirection(language);
            text.searchWidget()->init(SearchSettings::create(SearchSettingsTypes::Document));
            QCOMPARE(text.searchWidget()->layoutDirection(), own);
        }
        // The direction belongs to the whole application, so it is put back for the tests that
        // follow.
        QGuiApplication::setLayoutDirection(interface);
        // Published for the pages that show a result's fields beside it.
        QVERIFY(Widget::staticMetaObject.indexOfSignal(
                    "updateExtendView(QWidget*,QMultiMap<QString,QString>)") >= 0);

        // A collection reaches the query settings; the page waits for a text.
        SearchTabWidget collection;
        // The spaces around the id are there on purpose and must not keep the collection's number
        // from being read out of the brackets.
        collection.searchWidget()->initTab(QStringLiteral(" domain:[1] "));
        QCOMPARE(collection.searchWidget()->getQuerySettings().domainFilter.id, QStringLiteral("1"));
    }

    // The tab and its choices come back through the state registry; clicks
    // in rows search or open series.
    void stateAndClicks()
    {
        SearchTabWidget tab;
        tab.searchWidget()->initTab(QStringLiteral("search"));
        QuerySettings chosen = tab.searchWidget()->getQuerySettings();
        // These values differ from what a new tab starts with, so finding them in the second tab
        // shows that they were read from the state and are not its defaults.
        chosen.sort.index = 1;
        chosen.accuracy = 2;
        chosen.queryField.items[3].selected = true;
        tab.searchWidget()->setQuerySettings(chosen);
        QByteArray state;
        {
            // The stream is confined to this block, so writing is over before the bytes are read
            // back below.
            QDataStream out(&state, QIODevice::WriteOnly);
            QVERIFY(Vesk::Serialization::serialize(out, tab));
        }
        SearchTabWidget again;
        again.searchWidget()->initTab(QStringLiteral("search"));
        QDataStream in(state);
        QVERIFY(Vesk::Serialization::deserialize(in, again));
        const QuerySettings read = again.searchWidget()->getQuerySettings();
        QCOMPARE(read.sort.index, 1);
        QCOMPARE(read.accuracy, 2);
        // Item 3 was added to the selection and item 0 was selected from the start, so both must
        // come back: the state holds the whole selection and not just the change.
        QVERIFY(read.queryField.items[3].selected && read.queryField.items[0].selected);
        QCOMPARE(again.searchToolBar()->querySettings().sort.index, 1);

        Widget* page = tab.searchWidget();
        QSignalSpy shown(page, &Widget::setSearchLineEditText);
        // The first part after the command becomes the search text and "def" is left out. The
        // page's id follows at once, before any search has run.
        page->onUserEvent(QStringLiteral("search,abc,def"));
        QCOMPARE(shown.takeFirst().first().toString(), QStringLiteral("abc"));
        QCOMPARE(page->getTabId(), QStringLiteral("search:abc"));

        QSignalSpy series(Vesk::ApplicationController::instance(),
                          &Vesk::ApplicationController::openDocumentBySeriesId);
        // Cut at the commas, this event has five parts and opens nothing. The one below has a
        // sixth, empty part after its last comma and is accepted. Its series 7 is padded to the
        // five digits that series ids have, 00007, and the fourth signal argument is the text x.
        page->onUserEvent(QStringLiteral("openBook,7,1,2,x"));
        QVERIFY(series.isEmpty());
        page->onUserEvent(QStringLiteral("openBook,7,1,2,x,"));
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.first().at(0).toString(), QStringLiteral("00007"));
        QCOMPARE(series.first().at(3).toString(), QStringLiteral("x"));
    }

    // With the edition's scores shown, a hit's score stays in the hit's own
    // row: the next hit's heading starts below it.
    void scoreStaysInItsRow()
    {
        // The configuration is replaced before the page is made, so that its rows are written with
        // scores. The guard puts the shared instance back to null on every way out, including the
        // early returns of a failed check and of QSKIP.
        auto edition = std::make_shared<Vesk::AppConfig>();
        edition->setConfig(Vesk::Feature::SearchScore, true);
        Vesk::AppConfig::setInstance(edition);
        const auto restore = qScopeGuard([] { Vesk::AppConfig::setInstance(nullptr); });
        const auto index =
            makeIndex({QStringLiteral("کتاب یک"), QStringLiteral("کتاب دو"), QStringLiteral("کتاب سه")});
        QVERIFY(index);
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        QCOMPARE(page.widget()->searchModel()->rowCount(), 3);
        auto* web = page.widget()->resultView()->findChild<QWebEngineView*>();
        if (!web)
            QSKIP("The result list is not the web engine's.");
        // Each row's box, its score and the next row's heading, as laid out.
        const QString layout = QStringLiteral(
            "(function(){var b=document.querySelectorAll('.SubjectBox');if(b.length<3)return null;"
            "var out=[];for(var i=0;i<b.length;i++){var s=b[i].querySelector('.Subject-Score');"
            "if(!s)return null;var r=b[i].getBoundingClientRect(),t=s.getBoundingClientRect(),"
            "n=i+1<b.length?b[i+1].querySelector('.Subject-Title').getBoundingClientRect().top:1e9;"
            "out.push([r.top,r.bottom,t.top,t.bottom,n].join(' '));}return out.join('|');})()");
        // Each row comes back as five numbers: the top and bottom of the box, the top and bottom
        // of the score, and the top of the next heading. The last row has no next heading and gets
        // 1e9, which its score cannot pass. Until three boxes with scores are laid out the script
        // returns null, which reads as an empty string here and is asked for again.
        QString rows;
        QTRY_VERIFY_WITH_TIMEOUT(!(rows = pageAnswer(web, layout).toString()).isEmpty(), 60000);
        for (const QString& row : rows.split('|')) {
            const QStringList edges = row.split(' ');
            QCOMPARE(edges.size(), 5);
            const double boxTop = edges[0].toDouble(), boxBottom = edges[1].toDouble();
            const double scoreTop = edges[2].toDouble(), scoreBottom = edges[3].toDouble();
            const double nextHeading = edges[4].toDouble();
            // Laid-out edges can fall on fractions of a pixel, so half a pixel is allowed before a
            // score counts as leaving its box or reaching the next heading.
            QVERIFY2(scoreTop >= boxTop && scoreBottom <= boxBottom + 0.5, qPrintable(rows));
            QVERIFY2(scoreBottom <= nextHeading + 0.5, qPrintable(rows));
        }
    }

    // A hit's text keeps clear of the list's edges (the scroll bar beside
    // it): its lines do not run into them.
    void hitTextClearOfTheEdges()
    {
        const auto index = makeIndex({QStringLiteral("کتاب یک"), QStringLiteral("کتاب دو")});
        QVERIFY(index);
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        auto* web = page.widget()->resultView()->findChild<QWebEngineView*>();
        if (!web)
            QSKIP("The result list is not the web engine's.");
        // The room between each hit's text and its list's sides.
        const QString room = QStringLiteral(
            "(function(){var t=document.querySelectorAll('.Subject-Text');if(t.length<2)return null;"
            "var out=[];for(var i=0;i<t.length;i++){var r=t[i].getBoundingClientRect(),"
            "c=t[i].closest('.container-scroll').getBoundingClientRect();"
            "out.push(Math.min(r.left-c.left,c.right-r.right));}return out.join(' ');})()");
        // For each hit the script gives the smaller of its distances to the left and right side of
        // the scrolling container around it, so one number covers both text directions. As in the
        // test above, null means that the rows are not there yet.
        QString gaps;
        QTRY_VERIFY_WITH_TIMEOUT(!(gaps = pageAnswer(web, room).toString()).isEmpty(), 60000);
        for (const QString& gap : gaps.split(' '))
            QVERIFY2(gap.toDouble() >= 6, qPrintable(gaps));
    }

    // While books wait for the indexer, a search searches what is indexed
    // and says that the rest is not searched yet.
    void searchWhileIndexing()
    {
        Fixture::Library books;
        QVERIFY(books.ready());
        QVERIFY(books.importBook(Fixture::volume("00009", 1, 1, "کتاب نو", "نویسنده"), Qt::darkBlue));
        // This is what the test rests on: a book is in the library and not yet indexed. If it had
        // been indexed already, there would be no reason for the page to show the note.
        QVERIFY(!Vesk::Library::LibraryService::getInstance()->notIndexedDocuments().isEmpty());
        const auto index = makeIndex({QStringLiteral("کتاب"), QStringLiteral("قلم")});
        Page page(index.get());
        QVERIFY(page.search(QStringLiteral("کتاب")));
        // The index searched is the small one made here, which the imported book is not part of.
        // The one row is item 1, so the search gave its results while the book was still waiting.
        QCOMPARE(page.widget()->searchModel()->rowCount(), 1);
        const QString note = vesk::tr("Indexing is under way: only the books indexed so far were searched.");
        QTRY_VERIFY2(page.message().contains(note.toHtmlEscaped()), qPrintable(page.message()));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so moc's output for it has to be included below.
// Without that include its meta-object, through which Qt Test finds the slots, would be undefined.
VESK_TEST_MAIN(TestSearchView)
#include "tst_searchview.moc"
