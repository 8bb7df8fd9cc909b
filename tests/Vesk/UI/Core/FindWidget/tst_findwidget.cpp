// The find pane over builder books: the paragraphs it searches, the text of
// each hit, stepping through the hits and the places they report, and the
// delegate that draws the hits.
#include "Vesk/UI/Core/FindWidget/FindDataModel.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/HighlightDelegate/FilterListHighlightDelegate.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/models/Roles.h"
#include "core/search/SuperSearchProxyModel.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

using Vesk::UI::Core::FilterListHighlightDelegate;
using Vesk::UI::Core::FindDataModel;
using Vesk::UI::Core::FindWidget;
namespace Doc = Vesk::Document;

namespace {

// The word کتاب stands in it four times: twice in item 1, once in item 3 and once in the footnote,
// item 4; item 2 has none. The breaks put items 1 and 2 on page 1 and items 3 and 4 on page 2. The
// tests below count on these hits, pages and letter positions, so a changed word here changes
// their expected values.
const char* const twoPages = R"(story 1 MainText : MainText
story 2 Footnote : Footnote
section 1 Chapter 1 : بخش
item 1 story=1 section=1 : نخست <b>کتابِ</b> نو و 12 کتاب
item 2 story=1 section=1 : بند بی واژه
item 3 story=1 section=1 : صفحهٔ دوم و کتاب
item 4 story=2 section=1 no=n1 : پانوشت کتاب
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=3 offset=0
break page=2 item=4 offset=0
)";

// One hit, one page and no footnote story, so what depends on several pages or on footnotes must
// vanish when this book follows twoPages.
const char* const onePage = R"(story 1 MainText : MainText
section 1 Chapter 1 : بخش
item 1 story=1 section=1 : کتاب دیگر
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
)";

// Written without a vowel sign, yet it is expected to find کتابِ in item 1 too.
const QString word = QString::fromUtf8("کتاب");

} // namespace

// Each test builds its own books through book() and reads the pane from outside, through its named
// child widgets and the list's model.
class FindWidgetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the books, so that two books in one test get different files and ids.
    int m_books = 0;

    // Builds a book file from the body's lines and returns it opened. The files lie in m_dir and
    // go with the test object.
    std::shared_ptr<const Doc::IDocument> book(const char* body)
    {
        const QString path = m_dir.filePath(QStringLiteral("book%1.db").arg(++m_books));
        // The number is already raised here: the first book is book1.db with id 70001_001 and
        // series 70001. It is filled into the info line alone, before the body is joined on, so a
        // percent sign in the body is left as it is.
        Vesk::Tools::buildBook(
            QStringLiteral("info id=7000%1_001 series=7000%1 language=fa : کتاب\n").arg(m_books) +
                QString::fromUtf8(body),
            path);
        auto document = Doc::ODB::DocumentFactory::instance()->createDocument(path, Doc::DocumentFormat::Mbk);
        document->open();
        return document;
    }

    static QListView* list(FindWidget& find)
    {
        return find.findChild<QListView*>(QStringLiteral("findListView"));
    }
    static QString label(FindWidget& find)
    {
        return find.findChild<QLabel*>(QStringLiteral("findLabel"))->text();
    }
    // The hits as the list would show them, read from the model set on the view, in row order.
    static QStringList shown(FindWidget& find)
    {
        QStringList texts;
        QAbstractItemModel* model = list(find)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 0).data().toString();
        return texts;
    }
    // Finds and waits for the end: the signals of a run that was stopped
    // may still be on their way, so the label alone does not tell.
    static void finish(FindWidget& find, const QString& text)
    {
        find.doFind(text);
        auto* model = qobject_cast<Vesk::Search::SuperSearchProxyModel*>(list(find)->model());
        QVERIFY(model);
        // The event loop runs while this waits, so the run can report back to the pane.
        QTRY_VERIFY(!model->isRunning());
        // Delivers what was queued by the time the run stopped, so the label checked next is that
        // of the finished run.
        QCoreApplication::processEvents();
        QVERIFY(label(find).startsWith(QLatin1String("Results Number:")));
    }

private slots:
    void paragraphs()
    {
        FindDataModel model(book(twoPages));
        QCOMPARE(model.rowCount(), 4);
        // The bold tags are gone from the text, while the vowel sign and the Latin digits stay;
        // the digits change only in the hit's text.
        QCOMPARE(model.index(0).data().toString(), QString::fromUtf8("نخست کتابِ نو و 12 کتاب"));
        QCOMPARE(model.index(3).data().toString(), QString::fromUtf8("پانوشت کتاب"));
        QCOMPARE(model.index(2).data(FindDataModel::IsInMainStoryRole).toBool(), true);
        QCOMPARE(model.index(3).data(FindDataModel::IsInMainStoryRole).toBool(), false);
        // Item 3 is the first of page 2, by its break.
        QCOMPARE(model.index(2).data(FindDataModel::PageNoRole).toString(), QStringLiteral("2"));
        QCOMPARE(model.index(0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        // The page role is offered for this book of two pages and withdrawn below for the book of
        // one.
        QVERIFY(model.roleNames().contains(FindDataModel::PageNoRole));
        QCOMPARE(model.getStory(model.index(3))->getType(), Doc::StoryType::Footnote);

        // A book of one page and no footnotes: nothing left of the last.
        model.setDocument(book(onePage));
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.roleNames().contains(FindDataModel::PageNoRole));
        // A null document leaves the rows of the last book in place.
        model.setDocument(nullptr);
        QCOMPARE(model.rowCount(), 1);
    }

    // A long book is read a stretch at a time, partly by helpers: rows read
    // in any order, and a new book while the helpers read the last, give
    // each row its own text.
    void longBooks()
    {
        // Every item carries its own number in bold, so a row with another row's text shows at
        // once. The last 20 items are footnotes: 681 to 700 in a book of 700.
        auto longBook = [this](const QString& name, int items) {
            QString body = QStringLiteral("story 1 MainText : MainText\nstory 2 Footnote : Footnote\n"
                                          "section 1 Chapter 1 : بخش\npagelayout 1 1\n");
            for (int i = 1; i <= items; ++i)
                body += QStringLiteral("item %1 story=%2 section=1 : %3 <b>%1</b>\n")
                            .arg(i)
                            .arg(i > items - 20 ? 2 : 1)
                            .arg(name);
            // Ten items to a page: page 68 starts at item 10 * 68 - 9 = 671 and page 69 at 681.
            for (int page = 1; page <= items / 10; ++page)
                body +=
                    QStringLiteral("page %1 serial=%1 number=%1 layout=1\nbreak page=%1 item=%2 offset=0\n")
                        .arg(page)
                        .arg(10 * page - 9);
            // The UTF-8 bytes are a temporary that lives until book() has returned, which is long
            // enough since the file is written inside that call.
            return book(body.toUtf8().constData());
        };
        auto textsOf = [](const FindDataModel& model) {
            QStringList texts;
            for (int row = 0; row < model.rowCount(); ++row)
                texts << model.index(row).data().toString();
            return texts;
        };
        auto expected = [](const QString& name, int items) {
            QStringList texts;
            for (int i = 1; i <= items; ++i)
                texts << QStringLiteral("%1 %2").arg(name).arg(i);
            return texts;
        };
        FindDataModel model(longBook(QStringLiteral("a"), 700));
        // A row near the end is asked for before one near the start, so the rows cannot count on
        // being read from the top.
        QCOMPARE(model.index(650).data().toString(), QStringLiteral("a 651"));
        QCOMPARE(model.index(3).data().toString(), QStringLiteral("a 4"));
        // Row 679 is item 680, the last one on page 68.
        QCOMPARE(model.index(679).data(FindDataModel::PageNoRole).toString(), QStringLiteral("68"));
        QCOMPARE(textsOf(model), expected(QStringLiteral("a"), 700));

        QCOMPARE(model.index(0).data().toString(), QStringLiteral("a 1"));
        // The second book has another name and fewer items, so a text left over from the first
        // would show by its letter.
        model.setDocument(longBook(QStringLiteral("b"), 500));
        QCOMPARE(model.index(499).data().toString(), QStringLiteral("b 500"));
        QCOMPARE(textsOf(model), expected(QStringLiteral("b"), 500));
    }

    // Main text first, then footnotes; each hit with its page, the digits in
    // the locale's, and the hit marked.
    void hitsAndTheirText()
    {
        // The default locale is set before the pane is made and put back to C below, as it holds
        // for the whole process.
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        FindWidget find;
        find.setDocument(book(twoPages));
        // Blanks around the text stay in the edit field but do not count for the search, which
        // still finds the word.
        find.doFind(QStringLiteral("  ") + word + QStringLiteral(" "));
        QCOMPARE(find.findChild<QLineEdit*>()->text(), QStringLiteral("  ") + word + QStringLiteral(" "));
        // No event has been handled since doFind, so the label still tells of the running search.
        QCOMPARE(label(find), QStringLiteral("Finding..."));
        QTRY_VERIFY(label(find).startsWith(QLatin1String("Results Number:")));
        QCOMPARE(label(find), QString::fromUtf8("Results Number:۴"));
        const QStringList texts = shown(find);
        QCOMPARE(texts.size(), 4);
        // The mark takes in the vowel sign, though the text searched for has none.
        QVERIFY2(texts.at(0).contains(QString::fromUtf8("<span class='vesk-FindResult'>کتابِ</span>")),
                 qPrintable(texts.at(0)));
        QVERIFY2(texts.at(1).contains(QString::fromUtf8("۱۲")), qPrintable(texts.at(1)));
        QVERIFY2(texts.at(0).endsWith(QString::fromUtf8("(Page ۱)")), qPrintable(texts.at(0)));
        QVERIFY2(texts.at(2).endsWith(QString::fromUtf8("(Page ۲)")), qPrintable(texts.at(2)));
        // The footnote's mark is set off from its text.
        QVERIFY2(texts.at(3).startsWith(QString::fromUtf8("FootNote: پانوشت ")), qPrintable(texts.at(3)));
        // Asked again, a hit keeps its text.
        QCOMPARE(shown(find), texts);
        QLocale::setDefault(QLocale::c());

        // The same text again starts nothing; blank text neither.
        find.doFind(word);
        find.doFind(QStringLiteral("   "));
        QCOMPARE(shown(find).size(), 4);

        // Another book: the hits go at once, and the same text is found in it.
        find.setDocument(book(onePage));
        // Checked before any event is handled: the old hits must be gone when setDocument returns.
        QCOMPARE(list(find)->model()->rowCount(), 0);
        finish(find, word);
        QCOMPARE(shown(find).size(), 1);
        // With one page there is no page number to add, as with the role in paragraphs().
        QVERIFY(!shown(find).at(0).contains(QLatin1String("Page")));

        // Without a book there is nothing to find in.
        find.setDocument(nullptr);
        find.doFind(QStringLiteral("other"));
        QCOMPARE(list(find)->model()->rowCount(), 0);
    }

    // Next and previous walk the hits and report where each lies.
    void stepping()
    {
        auto document = book(twoPages);
        FindWidget find;
        find.setDocument(document);
        QSignalSpy places(&find, &FindWidget::foundItemIndexChange);
        // With no hits there is no step to take, and no place is reported.
        QVERIFY(!find.nextFindResult());
        finish(find, word);
        // After a find the first hit is the current one: there is none before it, and the next is
        // row 1.
        QVERIFY(!find.prevFindResult());
        QVERIFY(find.nextFindResult());
        QCOMPARE(list(find)->currentIndex().row(), 1);
        // Writes the last reported place as item, start-end and text. It reads the spy afresh at
        // each call and needs at least one report, since last() may not be called on an empty
        // list.
        const auto place = [&places] {
            const auto range = places.last().at(0).value<std::shared_ptr<const Doc::IRange>>();
            return QStringLiteral("%1 %2-%3 %4")
                .arg(range->getStartItem()->getSerialNo())
                .arg(range->getStartOffset())
                .arg(range->getEndOffset())
                .arg(range->getPlainText());
        };
        // The hit that ends its paragraph keeps its last letter.
        QCOMPARE(place(), QStringLiteral("1 13-17 ") + word);
        QVERIFY(find.prevFindResult());
        QCOMPARE(place(), QStringLiteral("1 4-8 ") + QString::fromUtf8("کتابِ"));
        // Three steps from row 0 to row 3, the footnote; the chain stops at the first step
        // refused.
        QVERIFY(find.nextFindResult() && find.nextFindResult() && find.nextFindResult());
        QCOMPARE(place(), QStringLiteral("4 6-10 ") + word);
        QCOMPARE(find.findChild<QListView*>()->currentIndex().row(), 3);
        // Stepping does not wrap round at the last hit.
        QVERIFY(!find.nextFindResult());
        // Five steps succeeded: next, previous and three times next. Neither the find nor the
        // refused steps reported a place.
        QCOMPARE(places.count(), 5);

        // Choosing a hit reports it too, and so do the pane's buttons.
        find.resize(300, 400);
        // The rows need a laid-out, visible list before their rectangles can be clicked.
        find.show();
        QVERIFY(QTest::qWaitForWindowExposed(&find));
        QListView* hits = list(find);
        const QRect third = hits->visualRect(hits->model()->index(2, 0));
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(hits->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(place(), QStringLiteral("3 8-12 ") + word);
        // Row 2 was chosen with the mouse, so the button must step from there to row 1, not from
        // row 3 where the calls above ended.
        QTest::mouseClick(find.findChild<QPushButton*>(QStringLiteral("BtnPreviusResult")), Qt::LeftButton);
        QCOMPARE(hits->currentIndex().row(), 1);
        QVERIFY(hits->selectionModel()->isSelected(hits->currentIndex()));
        QCOMPARE(place(), QStringLiteral("1 13-17 ") + word);
    }

    // A new find replaces the one that runs.
    void newFindReplacesRunning()
    {
        FindWidget find;
        find.setDocument(book(twoPages));
        // Not waited for. This word is in item 4 alone and the next one in item 3 alone, so a hit
        // left from the first run would make two rows.
        find.doFind(QString::fromUtf8("پانوشت"));
        finish(find, QString::fromUtf8("صفحهٔ"));
        QCOMPARE(shown(find).size(), 1);
        QVERIFY(shown(find).at(0).contains(QString::fromUtf8("دوم")));
    }

    // Rows are as wide as the pane shows, whatever the hit's length, so
    // the list never scrolls sideways.
    void hitsStayWithinThePane()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("<span class='x'>short</span>")));
        model.appendRow(new QStandardItem(QString(200, QLatin1Char('w'))));
        QListView view;
        // Without scroll bars and frame the viewport is as wide as the view, so the widths below
        // can be given as plain numbers.
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        FilterListHighlightDelegate delegate;
        QStyleOptionViewItem option;
        option.initFrom(&view);
        // The delegate is asked directly, without setting the model on the view, so it can learn
        // the width from this widget alone.
        option.widget = &view;
        for (int row = 0; row < 2; ++row)
            QCOMPARE(delegate.sizeHint(option, model.index(row, 0)).width(), 300);
        view.resize(150, 100);
        // The option still holds the rectangle of the 300 wide view; 150 shows that the width is
        // taken from the widget as it is now.
        QCOMPARE(delegate.sizeHint(option, model.index(1, 0)).width(), 150);
        // A size the model gives itself goes before the pane's width.
        model.item(0)->setData(QSize(7, 8), Qt::SizeHintRole);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(7, 8));
    }

    void hitListDoesNotScrollSideways()
    {
        FindWidget find;
        // Narrow, so that the hits' text is likely to be longer than a row.
        find.resize(160, 300);
        find.show();
        QVERIFY(QTest::qWaitForWindowExposed(&find));
        find.setDocument(book(twoPages));
        finish(find, QString::fromUtf8("کتاب"));
        QVERIFY(!shown(find).isEmpty());
        // A maximum of 0 means that the bar has nowhere to scroll to.
        QCOMPARE(list(find)->horizontalScrollBar()->maximum(), 0);
        const QRect row = list(find)->visualRect(list(find)->model()->index(0, 0));
        QCOMPARE(row.width(), list(find)->viewport()->width());
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so the moc output has
// to be included after it.
VESK_TEST_MAIN(FindWidgetTest)
#include "tst_findwidget.moc"
