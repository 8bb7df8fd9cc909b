// A hit shown in a book page: the preview of the search page and the book
// tab a hit opens. The text view is the tests' own, so that what the page
// asks it to show can be read back.
// First: the library service's Library::Document would hide the Document
// namespace in the indexer's declarations.
#include "core/library/Indexer.h"

#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Document/BookLibrary.h"
#include "tests/Vesk/UI/Document/RecordingTextView.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/i18n/Translation.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/Query.h"
#include "core/text/TextHighlighter.h"
#include "search/lucene/Factory.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

using Names = Vesk::Library::DocumentIndexFieldNames;
using Vesk::UI::Document::DocumentWidget;
using Vesk::UI::Search::DocumentSearchSettings;

namespace {

// The searched word, which the filler of the book does not contain.
const QString kWord = QStringLiteral("گورخر");

// A long second item whose word stands far from its start.
QString longBook()
{
    QString filler;
    // Each round adds 13 characters, so the word comes after 3900 characters of filler. That
    // leaves ample room for the check that its offset is above 1000.
    for (int i = 0; i < 300; ++i)
        filler += QStringLiteral("واژه‌ای دیگر ");
    // Both items are on the same page, so reaching the page is not enough to reach the word. The
    // two-argument arg() fills both places in one pass.
    return QStringLiteral("story 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                          "item 1 story=1 section=1 : بند کوتاه.\n"
                          "item 2 story=1 section=1 : %1%2 در پایان.\n"
                          "pagelayout 1 1\npage 1 serial=1 number=1 layout=1\nbreak page=1 item=1 offset=0\n")
        .arg(filler, kWord);
}

// Builds a hit by hand, without a search. The serial number is passed as text so that a test can
// also give one that is not a number.
Vesk::Search::Document hitOf(const QString& documentId, const QString& serial)
{
    Vesk::Search::Document hit;
    hit.setFieldValue(Names::DocumentId, documentId);
    hit.setFieldValue(Names::ItemSerialNo, serial);
    hit.setFieldValue(Names::StoryType, QStringLiteral("MainText"));
    hit.setFieldValue(Names::ItemUnit, QStringLiteral("Parag"));
    return hit;
}

Vesk::Search::SearchQuery queryOf(const QString& text)
{
    return Vesk::Search::SearchQuery(
        Vesk::Search::Query(text, Vesk::Search::Analyzer(),
                            {Vesk::Search::QueryField(Names::Text, Vesk::Search::QueryField::SHOULD)}));
}

// Null if the page's view is not the recording one, which the callers check. It works only for
// pages made after initTestCase() has set the view factory.
RecordingTextView* viewOf(DocumentWidget& page)
{
    return dynamic_cast<RecordingTextView*>(page.lazyTextView());
}

// An index in memory with the long item of the book.
std::unique_ptr<Vesk::Search::IIndexModel> makeIndex(const QString& text)
{
    auto index = Vesk::Search::IAbstractFactory::instance()->createIndexModel();
    index->setDefaultAnalyzer(Vesk::Library::Indexer::getFTSAnalyzer());
    // A failure to open or commit the transaction gives a null index, which the caller must check.
    if (!index->startTransaction())
        return nullptr;
    Vesk::Search::Document document;
    document.setFieldValue(Names::Text, text);
    document.setFieldValue(Names::Address, QStringLiteral("کتاب بلند، ص ۱"));
    // The document id and the serial number must name the long item of the imported book, since
    // the opened page is found through them.
    document.setFieldValue(Names::DocumentId, QStringLiteral("00801_001"));
    document.setFieldValue(Names::SeriesId, QStringLiteral("00801"));
    document.setFieldValue(Names::ItemSerialNo, QStringLiteral("2"));
    document.setFieldValue(Names::TextType, QStringLiteral("MainText"));
    document.setFieldValue(Names::DocumentType, QStringLiteral("book"));
    for (const QString& key :
         {Names::DocumentId, Names::SeriesId, Names::ItemSerialNo, Names::TextType, Names::DocumentType})
        document.setFieldConfig(key, Vesk::Search::FieldConfigType{1, 1, 0});
    index->addDocument(document, nullptr);
    if (!index->commitTransaction())
        return nullptr;
    DocumentSearchSettings::initIndexModel(index.get());
    return index;
}

// Null as long as the page has no such label, which is a valid state for a page that never failed.
// Only direct children count, so a label deeper in the page is not taken for it.
QLabel* errorOf(DocumentWidget& page)
{
    return page.findChild<QLabel*>(QStringLiteral("previewError"), Qt::FindDirectChildrenOnly);
}

} // namespace

// The first two tests hand the preview a hit made by hand; the last runs a real search and opens
// the hit with the keyboard. All share one imported book.
class TestHitPreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

private slots:
    void initTestCase()
    {
        // The factories are process-wide and are set before any page or index is made, as those
        // get their text view and search engine through them.
        Vesk::UI::Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        DocumentSearchSettings::registerSearchSettingsFactoryMethod();
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        QVERIFY(m_library->import(Fixture::volume("00801", 1, 1, QStringLiteral("کتاب بلند")), longBook()));
    }

    // The page goes to the marked word of a long item, not to the item's
    // start, and marks the whole hit.
    void scrollsToTheMarkedWord()
    {
        DocumentWidget page;
        page.resize(800, 600);
        page.show();
        page.setHighlighter(std::make_shared<Vesk::Utility::TextHighlighter>(kWord));
        auto hit = hitOf(QStringLiteral("00801_001"), QStringLiteral("2"));
        // The flag asks the page to show an error if the hit cannot be read.
        DocumentSearchSettings::highlightDocumentWidget(queryOf(kWord), &page, true, &hit);

        RecordingTextView* view = viewOf(page);
        QVERIFY(view && !view->scrolledRanges.isEmpty());
        // The page may scroll more than once on its way; the last request decides where it ends
        // up.
        const auto target = view->scrolledRanges.last();
        QCOMPARE(target->getStartItem()->getSerialNo(), 2);
        // The item's start would be offset 0, so a large offset proves that the page went to the
        // word.
        QVERIFY2(target->getStartOffset() > 1000, qPrintable(QString::number(target->getStartOffset())));
        QCOMPARE(target->getPlainText(), kWord);
        QCOMPARE(page.highlightedRangeList().size(), 1);
        // The mark starts at the item's beginning although the view goes to the word.
        QCOMPARE(page.highlightedRangeList().first()->getStartOffset(), 0);

        // A hit whose words the highlighter does not find: the item's start.
        page.setHighlighter(std::make_shared<Vesk::Utility::TextHighlighter>(QStringLiteral("نیست")));
        DocumentSearchSettings::highlightDocumentWidget(queryOf(QStringLiteral("نیست")), &page, true, &hit);
        QCOMPARE(view->scrolledRanges.last()->getStartOffset(), 0);
        // Not finding the words is no error: the label must be missing or hidden.
        QVERIFY(!errorOf(page) || errorOf(page)->isHidden());
    }

    // A hit that cannot be read says "Error" in the preview; the next hit
    // that can be read takes its place.
    void unreadableHitShowsError()
    {
        DocumentWidget page;
        page.resize(800, 600);
        page.show();
        page.setHighlighter(std::make_shared<Vesk::Utility::TextHighlighter>(kWord));
        // Two ways to fail: a serial number that is not a number in a book that exists, and a book
        // that was never imported.
        for (const auto& broken : {hitOf(QStringLiteral("00801_001"), QStringLiteral("x")),
                                   hitOf(QStringLiteral("09999_001"), QStringLiteral("2"))}) {
            // A copy is needed because the function takes a pointer to a hit it may change.
            auto hit = broken;
            DocumentSearchSettings::highlightDocumentWidget(queryOf(kWord), &page, true, &hit);
            QVERIFY(!page.getDocument());
            QLabel* error = errorOf(page);
            QVERIFY(error && error->isVisible());
            QVERIFY2(error->text().contains(vesk::tr("Error")), qPrintable(error->text()));
            // The label covers the whole page, so nothing of an earlier book shows around it.
            QCOMPARE(error->geometry(), page.rect());
        }
        auto hit = hitOf(QStringLiteral("00801_001"), QStringLiteral("2"));
        DocumentSearchSettings::highlightDocumentWidget(queryOf(kWord), &page, true, &hit);
        QVERIFY(page.getDocument());
        QVERIFY(errorOf(page)->isHidden());

        // Without the error display the page keeps what it shows.
        auto missing = hitOf(QStringLiteral("09999_001"), QStringLiteral("2"));
        // With the flag off, a hit that cannot be read changes nothing: the book from the step
        // before stays and no error appears.
        DocumentSearchSettings::highlightDocumentWidget(queryOf(kWord), &page, false, &missing);
        QVERIFY(page.getDocument());
        QVERIFY(errorOf(page)->isHidden());
    }

    // Enter on the current hit of a search page opens its book, and the
    // opened page goes to the word.
    void enterOpensTheHitAtItsWord()
    {
        DocumentWidget opened;
        opened.resize(800, 600);
        QStringList asked;
        // Takes the place of the application's own handler: it notes the id, opens the book in the
        // page above and hands that page to the callback, which is what leads it on to the hit.
        const auto connection =
            connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::openDocumentById,
                    &opened, [&](const QString& id, const std::function<void(QWidget*)>& done) {
                        asked << id;
                        opened.show();
                        // A failed check here leaves the lambda only, so the callback is not run
                        // and the checks on the view fail later.
                        QVERIFY(opened.initTab(QStringLiteral("00801")));
                        if (done)
                            done(&opened);
                    });
        // The handler refers to local variables, so it is disconnected on every way out. The guard
        // is declared after them and therefore runs before they are destroyed.
        auto cleanUp = qScopeGuard([connection] { disconnect(connection); });

        const auto book =
            Vesk::Document::IDocumentFactory::instance()->createReusableDocument(QStringLiteral("00801_001"));
        QVERIFY(book);
        // The indexed text is taken from the book itself, so the hit and the opened item hold the
        // same words.
        const auto index =
            makeIndex(book->getItemBySerialNo(book->getMainStory(), 2)->getRange()->getPlainText());
        QVERIFY(index);
        Vesk::UI::Search::SearchTabWidget tab;
        tab.resize(900, 600);
        tab.show();
        // Keyboard focus goes only to widgets of the active window, and the key press below needs
        // it.
        QApplication::setActiveWindow(&tab);
        Vesk::UI::Search::Widget* search = tab.searchWidget();
        search->initTab(QStringLiteral("search"));
        // The settings get a plain pointer to the index. The index is declared before the tab, so
        // it is destroyed after it.
        search->init(DocumentSearchSettings(index.get()));
        search->prepareToSearch(kWord);
        QVERIFY(QTest::qWaitFor([&] { return !search->isSearching(); }, 20000));
        QCOMPARE(search->searchModel()->rowCount(), 1);
        // The search must make the hit current by itself, because Enter acts on the current row
        // and the test selects none.
        QVERIFY(search->resultView()->itemSelectionModel()->currentIndex().isValid());

        // The result view is reached through an interface, so a cast is needed to get the widget
        // that takes the focus.
        auto* results = dynamic_cast<QWidget*>(search->resultView());
        QVERIFY(results);
        results->setFocus();
        QTest::keyClick(results, Qt::Key_Return);
        // Exactly one request: a second one from the same key press would make the list longer.
        QCOMPARE(asked, QStringList{QStringLiteral("00801_001")});
        RecordingTextView* view = viewOf(opened);
        QVERIFY(view && !view->scrolledRanges.isEmpty());
        const auto target = view->scrolledRanges.last();
        QCOMPARE(target->getStartItem()->getSerialNo(), 2);
        QCOMPARE(target->getPlainText(), kWord);
    }
};

VESK_TEST_MAIN(TestHitPreview)
#include "tst_hitpreview.moc"
