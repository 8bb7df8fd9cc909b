// The phrase-indices pages over a library of one book whose text cites a
// verse and a poem line: pages per category, the debounced search text, the
// places with their marked excerpts, and opening the book at a place.

#include "Vesk/UI/PhraseIndices/Address/AddressModel.h"
#include "Vesk/UI/PhraseIndices/PhraseIndicesWidget/PhraseIndicesWidget.h"
#include "tests/Vesk/UI/Library/LibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/phraseindexbuilder/PhraseIndexBuilder.h"

#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"
#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>

using Vesk::UI::PhraseIndices::AddressModel;
using Vesk::UI::PhraseIndices::PhraseIndicesWidget;
namespace PI = Vesk::Document::PhraseIndex;

namespace {

// Used in three roles: it is set into the book's text, it is the wording the first verse index
// must show, and it is what an excerpt must mark. Its spaces count in size(), which gives 14, but
// not in kVerseLength, which is 11.
const QString kVerse = QStringLiteral("قل هو الله أحد");
// Places are measured in the book's counted units, which leave out spaces.
const int kVerseLength = QString(kVerse).remove(QLatin1Char(' ')).size();

// A place whose book is not in the library: no range, title from its id.
class BareAddress : public PI::IAddress
{
public:
    // Only the id, the book and the century vary between two such places; the other getters answer
    // with constants, so a test can vary just what a column or a sort looks at.
    BareAddress(int id, QString book, std::optional<int> century) : m_id(id), m_book(std::move(book)), m_century(century) {}
    int getId() const override { return m_id; }
    QString getBookId() const override { return m_book; }
    std::shared_ptr<PI::IBook> getBook() const override
    {
        // The title is the book id itself, so sorting these places by title is sorting them by the
        // ids passed in. Each call to getBook builds a new object, so two calls never return the
        // same pointer.
        struct Book : PI::IBook
        {
            QString id;
            std::optional<int> century;
            QString getId() const override { return id; }
            QString getTitle() const override { return id; }
            std::optional<int> getCentury() const override { return century; }
        };
        auto book = std::make_shared<Book>();
        book->id = m_book;
        book->century = m_century;
        return book;
    }
    int getVolume() const override { return 1; }
    int getSectionNo() const override { return 1; }
    // This is the number the address text is expected to end with, written as ۱, ١ or 1 according
    // to the locale.
    int getStartPageNumber() const override { return 1; }
    int getStartOffset() const override { return 0; }
    int getTextLength() const override { return 3; }
    // With a null range there is no text to take an excerpt from, and the model has to answer an
    // empty string for the first column.
    std::shared_ptr<const Vesk::Document::IRange> getRange() const override { return {}; }
    std::shared_ptr<Vesk::Document::Address> getStartAddress() const override { return {}; }

private:
    int m_id;
    QString m_book;
    std::optional<int> m_century;
};

} // namespace

// Qt Test runs initTestCase once before the other slots, and runs a slot once per row of the slot
// with the same name and _data. The slots share one imported library and the process-wide
// configuration, so a slot that changes either must put it back for the ones that follow.
class PhraseIndicesTest : public QObject
{
    Q_OBJECT

    Fixture::Library m_library;
    // Holds the application directory with the verse database and the phrase sources; it is
    // removed with the test object, so it lives as long as the slots that read from it.
    QTemporaryDir m_dir;

    // Replaces the shared configuration as a whole instead of editing it. Each entry is a category
    // number and whether that category gets a page of its own: {0, true} with {2, false} gives
    // verses their own page and leaves poems on the common one.
    void configure(const QVector<Vesk::PhraseIndexCategory>& categories)
    {
        auto config = std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent/edition.ini"));
        config->setPhraseIndexCategories(categories);
        Vesk::AppConfig::setInstance(config);
    }

private slots:
    // A failing check here makes Qt Test skip the remaining slots, as none of them could work
    // without the book and its indices.
    void initTestCase()
    {
        QVERIFY(m_library.ready());
        // The application directory is moved to the temporary folder before the verse database's
        // path is asked for and written to.
        Vesk::Settings::setApplicationDirPath(m_dir.path());
        QVERIFY(Vesk::Tools::writeQuranDatabase(Vesk::Settings::getQuranDataBaseFileFullPath(),
                                                Vesk::Tools::sampleVerses()));
        // The series id 10001 and volume 1 tie the book to the phrase indices imported at the end
        // of this slot; with another id there the places would name a book the library does not
        // hold.
        const auto volume = Fixture::volume(QStringLiteral("10001"), 1, 1, QStringLiteral("کتاب نمونه"),
                                            QStringLiteral("نویسنده"));
        // The only %1 in the source is filled with the verse, so item 1 begins with it at offset
        // 0. The page break is at that same item and offset, which puts both items on page 1.
        QVERIFY(m_library.importBook(volume, Qt::darkGreen,
                                     QStringLiteral("story 1 MainText : MainText\n"
                                                    "pagelayout 1 1\n"
                                                    "section 1 Chapter 1 : فصل یکم\n"
                                                    "item 1 story=1 section=1 : %1 را بخوانید.\n"
                                                    "item 2 story=1 section=1 : بیت یکم در اینجا است.\n"
                                                    "page 1 number=1 layout=1\n"
                                                    "break page=1 item=1 offset=0\n")
                                         .arg(kVerse)));
        const QString folder = m_dir.filePath(QStringLiteral("sources"));
        // The verse rows carry no wording, only surah and verse numbers such as 112 and 1. In the
        // place rows the first number is the index's id and the last two are offset and length, so
        // index 1 has one place, at offset 0 with length 11.
        QVERIFY(Vesk::Tools::writePhraseSource(folder + QStringLiteral("/Ayat.db"),
                                               {{1, {}, {}, 112, 1}, {2, {}, {}, 1, 1}},
                                               {{1, 1, 1, 0, kVerseLength}, {2, 1, 1, 0, 2}}));
        // Poem rows carry their wording themselves. There are two of them, as there are two
        // verses, so a row count of 2 is expected in either category while nothing filters.
        QVERIFY(Vesk::Tools::writePhraseSource(folder + QStringLiteral("/Poem.db"),
                                               {{1, QStringLiteral("بیت یکم"), QString()},
                                                {2, QStringLiteral("بیت دوم"), QString()}},
                                               {{1, 1, 1, 23, 7}, {2, 1, 1, 23, 3}}));
        // Neither category is exclusive: this is the state the later slots expect, and
        // pagesPerCategory returns to it after each row it completes.
        configure({{0, false}, {2, false}});
        Vesk::Document::ODB::PhraseIndex::Factory::instance()->importVolume(folder, QStringLiteral("10001"), 1);
    }

    void pagesPerCategory_data()
    {
        QTest::addColumn<bool>("ayatExclusive");
        QTest::addColumn<bool>("poemExclusive");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("none exclusive") << false << false << QStringList{"PhraseIndices"};
        // An exclusive category leaves the common page, which stays for the rest. With all of them
        // exclusive, as in the next row, nothing is left for a common page and it is not made.
        QTest::newRow("one exclusive") << true << false << QStringList{"Ayat", "PhraseIndices"};
        QTest::newRow("all exclusive") << true << true << QStringList{"Ayat", "Poem"};
    }

    void pagesPerCategory()
    {
        QFETCH(bool, ayatExclusive);
        QFETCH(bool, poemExclusive);
        QFETCH(QStringList, titles);
        configure({{0, ayatExclusive}, {2, poemExclusive}});
        Vesk::UI::Core::FramedMainWindow window;
        // The window may have pages of its own, so the test measures growth: one exclusive
        // category must add two pages, whatever the count was before.
        const int before = window.count();
        const auto pages = PhraseIndicesWidget::addPagesToMainWindow(&window, 0);
        QCOMPARE(window.count(), before + titles.size());
        QStringList shown;
        for (auto* page : pages) {
            shown << page->windowTitle();
            page->show();
            // Only a page of its own single category hides the chooser.
            auto* combo = page->findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
            // isVisibleTo asks whether the chooser would show if its page did, so the answer holds
            // for a page that is not in front. In the "one exclusive" row the common page has only
            // poems left and still shows its chooser.
            QCOMPARE(combo->isVisibleTo(page), page->windowTitle() == QLatin1String("PhraseIndices"));
        }
        QCOMPARE(shown, titles);
        configure({{0, false}, {2, false}});
    }

    void searchTextWaitsForAPause()
    {
        // The page is built directly over all categories, without a window, so its chooser has
        // verses at index 0 and poems at index 1.
        PhraseIndicesWidget page({PI::IFactory::instance(0)->getCategories()}, 0, QStringLiteral("PhraseIndices"));
        page.show();
        auto* model = page.indexModel();
        QCOMPARE(model->rowCount(), 2);
        // The surah filter shows for verses only.
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("surahContainer"))->isVisibleTo(&page));

        auto* edit = page.findChild<QLineEdit*>(QStringLiteral("searchEdit"));
        QElapsedTimer clock;
        clock.start();
        // Three changes about 50 ms apart imitate typing. Each wait runs the event loop, so a
        // filter applied without a pause would have had its chance to cut the rows by the end of
        // the loop.
        for (const QString& text : {QStringLiteral("ق"), QStringLiteral("قل"), QStringLiteral("قل هو")}) {
            edit->setText(text);
            QTest::qWait(50);
        }
        // The loop alone takes some 150 ms. On a slow machine it can take much longer, and then
        // the pause may already have passed and the filter run, so the unfiltered count is only
        // checked when the loop was quick.
        if (clock.elapsed() < 300)
            QCOMPARE(model->rowCount(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 2000);
        // The row's label may go on after the verse, so only its first 14 characters are compared;
        // the length here is the string's size with spaces, not kVerseLength.
        QCOMPARE(model->index(0, 0).data().toString().left(kVerse.size()), kVerse);

        // Another category: no surah filter, its own indices.
        auto* categories = page.findChild<QComboBox*>(QStringLiteral("categoryComboBox"));
        // The text is cleared first so that the verse search does not go on to filter the poems.
        edit->clear();
        categories->setCurrentIndex(1);
        // Two rows would fit the unfiltered verses as well; the hidden surah filter on the next
        // line is what shows that the category has changed.
        QTRY_COMPARE(model->rowCount(), 2);
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("surahContainer"))->isVisibleTo(&page));
        QCOMPARE(page.availableBooks(), QStringList{QStringLiteral("10001")});
    }

    // The surah and search edits each carry a button that only marks them:
    // it has its style type, starts nothing, and a click on it goes to its
    // edit.
    void editsCarryTheirButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("styleType");
        QTest::addColumn<QString>("edit");
        QTest::newRow("surah") << "surahBtn"
                               << "veskComboBtn"
                               << "surahLineEdit";
        QTest::newRow("search") << "searchBtn"
                                << "SearchSimilarBtn"
                                << "searchEdit";
    }

    void editsCarryTheirButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, styleType);
        QFETCH(QString, edit);
        PhraseIndicesWidget page({PI::IFactory::instance(0)->getCategories()}, 0,
                                 QStringLiteral("PhraseIndices"));
        page.show();
        page.activateWindow();
        // hasFocus() is true only in the active window, so without this wait the focus check after
        // the click could fail for a reason that has nothing to do with the button.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* btn = page.findChild<QPushButton*>(button);
        auto* line = page.findChild<QLineEdit*>(edit);
        QVERIFY(btn && line);
        QCOMPARE(btn->property("veskStyleSheetType").toString(), styleType);
        QVERIFY(btn->text().isEmpty());
        QVERIFY(btn->isVisibleTo(&page));
        // Beside its edit, in the same row.
        QCOMPARE(btn->parentWidget(), line->parentWidget());
        // The two geometries can be compared because both are relative to the same parent, as
        // checked just before. Two pixels of difference between the centres are allowed for
        // rounding.
        QVERIFY(qAbs(btn->geometry().center().y() - line->geometry().center().y()) <= 2);
        QVERIFY(!btn->isCheckable() && !btn->menu());
        // Taken before the click, so the last check can tell that the click did not filter the
        // rows.
        const int rows = page.indexModel()->rowCount();
        QTest::mouseClick(btn, Qt::LeftButton);
        QTRY_VERIFY(line->hasFocus());
        QCOMPARE(line->text(), QString());
        QCOMPARE(page.indexModel()->rowCount(), rows);
    }

    void placesShowMarkedExcerptsAndOpenTheBook()
    {
        PhraseIndicesWidget page({PI::IFactory::instance(0)->getCategories()}, 0, QStringLiteral("PhraseIndices"));
        page.show();
        auto* model = page.indexModel();
        QModelIndex verse;
        // The row is found by its label, so the test does not depend on the order in which the
        // indices are listed.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString().startsWith(kVerse))
                verse = model->index(row, 0);
        QVERIFY(verse.isValid());
        page.indexDblClicked(verse);
        auto* addresses = page.addressModel();
        QCOMPARE(addresses->rowCount(), 1);
        const QString html = addresses->index(0, 0).data().toString();
        // A place of length 11 must mark all 14 characters of the verse: the spaces between its
        // words are not counted but belong to the marked range.
        QVERIFY2(html.contains(QStringLiteral("<span class='vesk-searchresult'>") + kVerse + QStringLiteral("</span>")),
                 qPrintable(html));
        // The link carries series, volume, section, page, offset and length, here
        // openBook,10001,1,1,1,0,11; onUserEvent takes the same form below.
        QVERIFY(html.contains(QStringLiteral("openBook,10001,1,1,1,0,%1").arg(kVerseLength)));
        QCOMPARE(addresses->index(0, 1).data().toString(), QStringLiteral("کتاب نمونه"));

        // The current place shows in the book view below, marked.
        auto* book = page.findChild<Vesk::UI::Document::DocumentWidget*>(QStringLiteral("documentWidget"));
        QVERIFY(!book->isVisibleTo(&page));
        // Called directly as the view would on a change of its current row. The book view was
        // hidden until now, and choosing a place is what brings it up.
        page.addressCurrentChanged(addresses->index(0, 0), {});
        QVERIFY(book->isVisibleTo(&page));
        QCOMPARE(book->highlightedRangeList().size(), 1);
        QCOMPARE(book->highlightedRangeList().first()->getPlainText(), kVerse);

        // The layout button lays the addresses and the book out; with the
        // addresses alone a chosen place does not bring the book back.
        auto* layout = page.findChild<Vesk::UI::Core::LayoutButtonWidget*>(QStringLiteral("LayoutButton_"));
        auto* split = page.findChild<QSplitter*>(QStringLiteral("splitter"));
        QVERIFY(layout && split);
        QCOMPARE(layout->splitter(), split);
        using Vesk::UI::Core::LayoutButtonWidget;
        // Does the two steps of a choice in the button's menu: the splitter is laid out first and
        // the signal sent after it, so whoever listens to layoutChanged finds the new layout in
        // place.
        const auto choose = [&](Vesk::UI::Search::LayoutSearchResultState state) {
            LayoutButtonWidget::setSplitterLayout(split, state, layout->horizontalStretchFactor(),
                                                  layout->verticalStretchFactor());
            emit layout->layoutChanged(state);
        };
        // In this state only the addresses are shown. The place is then chosen again to check that
        // addressCurrentChanged respects the layout and does not show the book as it did the first
        // time.
        choose(Vesk::UI::Search::DetailView);
        QVERIFY(!book->isVisibleTo(&page));
        page.addressCurrentChanged(addresses->index(0, 0), {});
        QVERIFY(!book->isVisibleTo(&page));
        choose(Vesk::UI::Search::HorizontalView);
        QVERIFY(book->isVisibleTo(&page));
        page.addressCurrentChanged(addresses->index(0, 0), {});
        QVERIFY(book->isVisibleTo(&page));
        // The text menu acts on the addresses; the table has the scroll
        // container's bars.
        auto* menu = page.findChild<Vesk::UI::Core::MenuWidget*>(QStringLiteral("MenuWidget"));
        QVERIFY(menu);
        QCOMPARE(menu->buddyWidget(), page.findChild<QWidget*>(QStringLiteral("addressesView")));
        auto* table = page.findChild<QWidget*>(QStringLiteral("indicesTable"));
        QVERIFY(qobject_cast<Vesk::UI::Core::ScrollContainerWidget*>(table->parentWidget()));

        // The title's click asks for the series at the place, in the volume
        // it names; the window goes there as it goes to every place.
        auto* controller = Vesk::ApplicationController::instance();
        QStringList asked;
        // The lambda writes to the local list by reference while the controller outlives this
        // slot, so the connection must be cut before the function returns. No check that could
        // return early may stand between connect and disconnect.
        auto connection = connect(controller, &Vesk::ApplicationController::openDocumentBySeriesId, this,
                                  [&](const QString& series, int volume, int section, const QString& pageText,
                                      int offset, int length) {
                                      asked << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                                   .arg(series)
                                                   .arg(volume)
                                                   .arg(section)
                                                   .arg(pageText)
                                                   .arg(offset)
                                                   .arg(length);
                                  });
        // Volume 2, page 3 and offset 5 differ from the place in the table, so the expected "10001
        // 2 1 3 5 11" can only come from the event's own text.
        page.onUserEvent(QStringLiteral("openBook,10001,2,1,3,5,%1").arg(kVerseLength));
        page.onUserEvent(QStringLiteral("openBook,10001,1,1,1,0")); // six parts: ignored
        disconnect(connection);
        QCOMPARE(asked, QStringList{QStringLiteral("10001 2 1 3 5 %1").arg(kVerseLength)});
    }

    // The saved state is the chosen books: an equal list changes nothing, a
    // different one is taken over and filters.
    void savedStateIsTheChosenBooks()
    {
        PhraseIndicesWidget page({PI::IFactory::instance(0)->getCategories()}, 0, QStringLiteral("PhraseIndices"));
        page.show();
        QCOMPARE(page.indexModel()->rowCount(), 2);
        QByteArray bytes;
        {
            // The inner scope ends the writing stream before the same bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << page;
        }
        QDataStream same(bytes);
        same >> page;
        QCOMPARE(page.selectedBooks(), QStringList{QStringLiteral("10001")});
        QCOMPARE(page.indexModel()->rowCount(), 2);
        // The page's class is in the registry through which windows keep it.
        Vesk::Serialization::runQueuedRegistrations();
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(
            QStringLiteral("Vesk::UI::PhraseIndices::PhraseIndicesWidget")));

        // A failed read gives no books: none is chosen, so nothing matches.
        QDataStream broken(QByteArray(2, '\0'));
        broken >> page;
        QCOMPARE(page.selectedBooks(), QStringList());
        QCOMPARE(page.indexModel()->rowCount(), 0);
    }

    void addressRowsSortByCenturyOrTitle()
    {
        AddressModel model;
        // Ids, titles and centuries are each in a different order, so a sort by the wrong column
        // gives a different sequence of ids. The first place has no century, which must give an
        // invalid value and not 0.
        model.setData({std::make_shared<BareAddress>(1, QStringLiteral("b"), std::nullopt),
                       std::make_shared<BareAddress>(2, QStringLiteral("c"), 5),
                       std::make_shared<BareAddress>(3, QStringLiteral("a"), 9)});
        // Without its book the excerpt is empty; the other columns answer.
        QCOMPARE(model.index(0, 0).data().toString(), QString());
        QVERIFY(!model.index(0, 2).data().isValid());
        // Row 7 does not exist in this model of three rows; the alignment of the vertical header
        // is the same whatever the row.
        QCOMPARE(model.headerData(7, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter));
        Vesk::UI::PhraseIndices::AddressProxyModel proxy;
        proxy.setData({std::make_shared<BareAddress>(1, QStringLiteral("b"), std::nullopt),
                       std::make_shared<BareAddress>(2, QStringLiteral("c"), 5),
                       std::make_shared<BareAddress>(3, QStringLiteral("a"), 9)});
        auto ids = [&proxy] {
            QList<int> result;
            for (int row = 0; row < proxy.rowCount(); ++row)
                result << proxy.index(row, 0).data(AddressModel::IdRole).toInt();
            return result;
        };
        // By century the order is 5, 9 and then the place without one, so ids 2, 3, 1. By title,
        // in column 1, it is a, b, c, so ids 3, 1, 2.
        proxy.sort(2);
        QCOMPARE(ids(), QList<int>({2, 3, 1}));
        proxy.sort(1);
        QCOMPARE(ids(), QList<int>({3, 1, 2}));
    }

    // A place reads "book, page" with the interface language's comma and
    // digits; on the page an Arabic reader's digits come in the span whose
    // face draws their own shapes (the text's Persian face draws ١ as ۱).
    void addressInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("onPage");
        // Persian and Arabic share the comma U+060C but not the digits: one is U+06F1 in Persian
        // and U+0661 in Arabic. Only the Arabic digit is wrapped in a span on the page, and the
        // model's plain address has no markup in any row.
        QTest::newRow("fa") << QLocale(QLocale::Persian) << QStringLiteral("b\u060C \u06F1")
                            << QStringLiteral("کتاب نمونه\u060C \u06F1");
        QTest::newRow("ar") << QLocale(QLocale::Arabic) << QStringLiteral("b\u060C \u0661")
                            << QStringLiteral("کتاب نمونه\u060C <span class='vesk-digits'>\u0661</span>");
        QTest::newRow("en") << QLocale(QLocale::English) << QStringLiteral("b, 1")
                            << QStringLiteral("کتاب نمونه, 1");
    }
    void addressInTheInterfaceLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        QFETCH(QString, onPage);
        const QLocale before;
        QLocale::setDefault(locale);
        // A failing check returns from the slot at once; the guard restores the default locale on
        // that way out too, so the next row and the later slots do not run in this one's language.
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        AddressModel model;
        model.setData({std::make_shared<BareAddress>(1, QStringLiteral("b"), std::nullopt)});
        QCOMPARE(model.index(0, 0).data(AddressModel::DisplayAddressRole).toString(), shown);

        // Built after the locale is set, so that the page and its models work in the row's
        // language from the start.
        PhraseIndicesWidget page({PI::IFactory::instance(0)->getCategories()}, 0, QStringLiteral("PhraseIndices"));
        page.show();
        auto* indices = page.indexModel();
        for (int row = 0; row < indices->rowCount(); ++row)
            if (indices->index(row, 0).data().toString().startsWith(kVerse))
                page.indexDblClicked(indices->index(row, 0));
        QCOMPARE(page.addressModel()->rowCount(), 1);
        const QString html = page.addressModel()->index(0, 0).data().toString();
        const QString head = QStringLiteral("<div class='Subject-Address'>");
        // If the heading is missing, indexOf gives -1 and start becomes one less than the
        // heading's length, which the next check catches and reports with the whole html.
        // Otherwise start is the first character after the heading.
        const int start = html.indexOf(head) + head.size();
        QVERIFY2(start >= head.size(), qPrintable(html));
        QCOMPARE(html.mid(start, html.indexOf(QStringLiteral("</div>"), start) - start).trimmed(), onPage);
    }
};

VESK_TEST_MAIN(PhraseIndicesTest)
#include "tst_phraseindices.moc"
