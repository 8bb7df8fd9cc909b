// Hostile book content in the real web view: an item nested eleven thousand
// elements deep and a word of a million letters open and show their text,
// a selection inside the long word maps back to its stored offsets, and a
// character beyond the BMP is one character to the page as to the program.
// A watchdog ends the test with a failure where the page or the program
// would hang.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/Model.h"
#include "core/document/VBKParser.h"
#include "core/xml/MarkupText.h"
#include "document/odb/DocumentFactory.h"
#include "tests/support/TestSupport.h"
#include "WebFixtures.h"

#include <QResource>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Vesk::Document;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;
using WebFixtures::js;
using WebFixtures::waitFor;

namespace {

constexpr int kDeep = 11000;
constexpr int kLong = 1000000;
const QString kDeepWord = QString::fromUtf8("ژرف");
const QChar kLetter(0x0628);
// "حرف 𝔸 و 😀 پایان": two characters beyond the BMP.
const QString kWide = QString::fromUtf8("حرف \xF0\x9D\x94\xB8 و \xF0\x9F\x98\x80 پایان");

QString bookSource()
{
    return QStringLiteral("info id=00031_001 series=00031 language=fa : کتاب ناهنجار\n"
                          "story 1 MainText : MainText\n"
                          "section 1 Volume 1 : جلد یکم\n"
                          "item 1 story=1 section=1 : آغاز کتاب\n") +
           QStringLiteral("item 2 story=1 section=1 : %1%2%3\n")
               .arg(QStringLiteral("<b>").repeated(kDeep), kDeepWord,
                    QStringLiteral("</b>").repeated(kDeep)) +
           QStringLiteral("item 3 story=1 section=1 : %1\n").arg(QString(kLetter).repeated(kLong)) +
           QStringLiteral("item 4 story=1 section=1 : %1\n").arg(kWide) +
           QStringLiteral("item 5 story=1 section=1 : پایان کتاب\n");
}

// Ends the process with a message when a test function outlives its time:
// a hang then fails the test instead of holding the run.
class Watchdog
{
public:
    explicit Watchdog(int seconds)
    {
        m_thread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stop; })) {
                std::fprintf(stderr, "FAIL: watchdog: %s still running after %d s\n", m_name.c_str(),
                             seconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    void name(const char* name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_name = name ? name : "";
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    std::string m_name;
    std::thread m_thread;
};

} // namespace

class TestHostileBookView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<IDocument> m_doc;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<LazyWebEngineWidget> m_view;
    std::unique_ptr<Watchdog> m_watchdog;

    std::shared_ptr<const IDocItem> item(int serial) const
    {
        return m_doc->getItemBySerialNo(m_doc->getStory(StoryType::MainText, {}), serial);
    }

    bool showRow(int row)
    {
        m_view->scrollTo(m_model->index(row, 0), 0, QAbstractItemView::PositionAtTop);
        return waitFor(*m_view, WebFixtures::rowInView(row) + " && virtualHtml.isLoadedItems()", 120000);
    }

    // The text of row `row`'s item as the page holds it.
    QString rowText(int row)
    {
        return js(*m_view, QStringLiteral("document.querySelector('#para%1 [story]').textContent").arg(row))
            .toString();
    }

    // Selects [start, end) counted characters of row `row`'s item in the
    // page as the page itself places offsets, and reports it as after a drag.
    std::shared_ptr<const IRange> selectInPage(int row, int start, int end)
    {
        QSignalSpy spy(m_view.get(), &LazyWebEngineWidget::selectionRangeChanged);
        const bool selected =
            js(*m_view,
               QStringLiteral("(function(){var item=document.querySelector('#para%1 [story]');"
                              "var s=virtualHtml.locate('para%1',item.id,'MainText',%2,true),"
                              "e=virtualHtml.locate('para%1',item.id,'MainText',%3,false);"
                              "if(!s||!e)return false;window.getSelection().setBaseAndExtent("
                              "s.node,s.offset,e.node,e.offset);virtualHtml.generateSelectionInfo(-1,-1);"
                              "return true;})()")
                   .arg(row)
                   .arg(start)
                   .arg(end))
                .toBool();
        if (!selected || !QTest::qWaitFor([&] { return !spy.isEmpty(); }, 30000))
            return nullptr;
        return spy.last().at(0).value<std::shared_ptr<const IRange>>();
    }

private slots:
    void initTestCase()
    {
        m_watchdog = std::make_unique<Watchdog>(600);
        m_watchdog->name("initTestCase");
        QResource::registerResource(Vesk::Testing::buildRoot() + "/Bin/Vesk.UI.Theme.bin");
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("hostile.db"));
        Vesk::Tools::buildBook(bookSource(), path);
        m_doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        m_doc->open();
        m_model = std::make_unique<Model>(m_doc);
        QCOMPARE(m_model->rowCount(), 5);
        m_view = std::make_unique<LazyWebEngineWidget>();
        m_view->resize(640, 480);
        m_view->setParser(std::make_shared<VBKParser>());
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The deep item is read in part as text, and says so once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("item 2 of book .* is read in part as text"));
        m_view->setModel(m_model.get());
        QVERIFY(waitFor(*m_view, WebFixtures::settled(), 120000));
        m_watchdog.reset();
    }

    void init()
    {
        m_watchdog = std::make_unique<Watchdog>(240);
        m_watchdog->name(QTest::currentTestFunction());
    }
    void cleanup() { m_watchdog.reset(); }

    void cleanupTestCase()
    {
        m_view.reset();
        m_model.reset();
        if (m_doc)
            m_doc->close();
    }

    // The deep item shows its text, in a page no deeper than the reader
    // keeps elements.
    void deepItemShowsItsText()
    {
        QVERIFY(showRow(1));
        QCOMPARE(rowText(1), kDeepWord);
        const int depth =
            js(*m_view, "(function(){var n=document.querySelector('#para1 vesktext'),d=0;"
                        "for(var p=document.getElementById('para1');n&&n!==p;n=n.parentNode)++d;"
                        "return d;})()")
                .toInt();
        QVERIFY2(depth > Vesk::Xml::MarkupText::kMaxNestingDepth &&
                     depth < Vesk::Xml::MarkupText::kMaxNestingDepth + 10,
                 qPrintable(QString::number(depth)));
    }

    // The word of a million letters shows whole, with places to break its
    // lines, and the page goes on answering.
    void longWordShowsAndMapsToItsOffsets()
    {
        QVERIFY(showRow(2));
        QCOMPARE(rowText(2), QString(kLetter).repeated(kLong));
        QVERIFY(js(*m_view, "document.querySelectorAll('#para2 wbr').length").toInt() > 1000);
        // Lines are broken within the view's width.
        QVERIFY(
            js(*m_view, "document.getElementById('para2').scrollWidth<=virtualHtml.ContainerEl.clientWidth")
                .toBool());

        // A selection deep in the word is the same letters in the book.
        const auto range = selectInPage(2, 500000, 500010);
        QVERIFY(range);
        QCOMPARE(range->getStartItem()->getSerialNo(), 3);
        QCOMPARE(range->getStartOffset(RangeUnit::Countable), 500000);
        QCOMPARE(range->getEndOffset(RangeUnit::Countable), 500010);
        QCOMPARE(js(*m_view, "window.getSelection().toString()").toString(), QString(kLetter).repeated(10));
        js(*m_view, "window.getSelection().removeAllRanges();virtualHtml.m_SelectionRangeInf=undefined;");
    }

    // A character beyond the BMP counts once, both ways, and no end of a
    // selection falls between its halves.
    void charactersBeyondTheBmpCountOnce()
    {
        QVERIFY(showRow(3));
        QCOMPARE(rowText(3), kWide);
        // "حرف" 3, "𝔸" 1, "و" 1: the face is the sixth character.
        auto range = selectInPage(3, 5, 6);
        QVERIFY(range);
        QCOMPARE(range->getStartOffset(RangeUnit::Countable), 5);
        QCOMPARE(range->getEndOffset(RangeUnit::Countable), 6);
        QCOMPARE(range->getPlainText(), QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(js(*m_view, "window.getSelection().toString()").toString(),
                 QString::fromUtf8("\xF0\x9F\x98\x80"));

        // From the program: the range over "𝔸 و" is those characters in the page.
        auto mine = item(4)->getRange();
        QVERIFY(mine->setRange(item(4), 3, item(4), 5));
        m_view->setSelectionRange(mine);
        QVERIFY(waitFor(*m_view, "window.getSelection().toString().length > 0"));
        QCOMPARE(js(*m_view, "window.getSelection().toString()").toString(),
                 QString::fromUtf8("\xF0\x9D\x94\xB8 و"));
        // An end after "𝔸" is placed after both its halves.
        QCOMPARE(js(*m_view, "(function(){var t=document.querySelector('#para3 vesktext');"
                             "var p=virtualHtml.positionIn(t,4,false,false);return p.offset;})()")
                     .toInt(),
                 6);
        js(*m_view, "window.getSelection().removeAllRanges();virtualHtml.m_SelectionRangeInf=undefined;");
    }
};

VESK_TEST_MAIN(TestHostileBookView)
#include "tst_hostilebookview.moc"
