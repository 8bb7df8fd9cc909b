#include "Vesk/UI/Core/SelectionInfo/SelectionInfo.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IStory.h"
#include "core/document/Model.h"
#include "core/document/StoryNames.h"
#include "core/document/VBKParser.h"
#include "core/models/Roles.h"
#include "core/text/CharProcess.h"
#include "document/odb/DocumentFactory.h"
#include "tests/core/document/HtmlReader.h"
#include "tests/core/document/TextFixtures.h"
#include "tests/support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>

using namespace Vesk::Document;
using Vesk::UI::Core::SelectionInfo;
using Vesk::Utility::CharProcess;

namespace {

struct Book
{
    Book()
    {
        doc = ODB::DocumentFactory::instance()->createDocument(TextFixtures::build(dir.path()),
                                                               DocumentFormat::Mbk);
        doc->open();
    }
    ~Book() { doc->close(); }
    std::shared_ptr<IDocItem> item(int serial) const
    {
        return doc->getItemBySerialNo(
            doc->getStory(serial == 8 ? StoryType::Footnote : StoryType::MainText, {}), serial);
    }
    std::shared_ptr<IRange> range(int startItem, int startOffset, int endItem, int endOffset) const
    {
        auto r = item(startItem)->getRange();
        return r->setRange(item(startItem), startOffset, item(endItem), endOffset) ? r : nullptr;
    }
    QTemporaryDir dir;
    std::shared_ptr<IDocument> doc;
};

// Reads a record as the view does: the page's report of it.
std::shared_ptr<IRange> readBack(const QAbstractItemModel* model, const QString& json)
{
    // The page sends plain values: numbers and texts.
    const QVariantMap o = QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
    return SelectionInfo::toRange(model, o.value("StartParaId").toString().mid(4).toInt(),
                                  o.value("startStory"), o.value("startItemNo"), o.value("offsetChildS"),
                                  o.value("EndParaId").toString().mid(4).toInt(), o.value("endStory"),
                                  o.value("endItemNo"), o.value("offsetChildE"));
}

// Where the page puts a place of a record in the row's HTML: the last text
// run of the item whose offset is not above the place's, then counted
// characters on from there, passing uncounted ones. Gives the run and the
// position in its text.
std::pair<int, int> pagePosition(const QVector<HtmlReader::TextRun>& runs, int offset, bool isEnd)
{
    int run = -1;
    for (int i = 0; i < runs.size(); ++i)
        if (runs.at(i).offset <= offset)
            run = i;
    if (run < 0)
        return {0, 0};
    const QString& text = runs.at(run).text;
    int counted = runs.at(run).offset;
    int at = 0;
    while (at < text.size() && (counted < offset || !CharProcess::isCountableChar(text.at(at)))) {
        if (counted == offset && !isEnd)
            break;
        counted += CharProcess::isCountableChar(text.at(at)) ? 1 : 0;
        ++at;
    }
    // At a start, uncounted characters before the letter are passed too.
    while (!isEnd && at < text.size() && !CharProcess::isCountableChar(text.at(at)))
        ++at;
    return {run, at};
}

QString pageSelection(const QString& rowHtml, int item, int startOffset, int endOffset)
{
    const auto runs = HtmlReader::read(rowHtml).runsOf(item);
    const auto [startRun, startAt] = pagePosition(runs, startOffset, false);
    const auto [endRun, endAt] = pagePosition(runs, endOffset, true);
    QString text;
    for (int i = startRun; i <= endRun; ++i) {
        const QString& t = runs.at(i).text;
        const int from = i == startRun ? startAt : 0;
        const int to = i == endRun ? endAt : t.size();
        text += t.mid(from, to - from);
    }
    return text;
}

} // namespace

class TestSelectionInfo : public QObject
{
    Q_OBJECT
private slots:
    void recordOfARange()
    {
        Book book;
        Model model(book.doc);
        const auto range = book.range(2, 5, 2, 9);
        QCOMPARE(
            SelectionInfo::fromRange(*range, &model),
            QString("{\"StartParaId\":\"para1\",\"offsetChildS\":5,\"offsetParentS\":0,\"startItemNo\":\"2\","
                    "\"startStory\":\"MainText\",\"EndParaId\":\"para1\",\"offsetChildE\":9,"
                    "\"offsetParentE\":0,\"endItemNo\":\"2\",\"endStory\":\"MainText\"}"));
        // A footnote is in no row of the main text.
        QVERIFY(
            SelectionInfo::fromRange(*book.range(8, 0, 8, 2), &model).contains("\"StartParaId\":\"para-1\""));
        QStandardItemModel other;
        QVERIFY(SelectionInfo::fromRange(*range, &other).isEmpty());
    }

    // A selection goes to the record and comes back as the same range, in
    // paragraph and in page rows, and the record's offsets pick out the
    // range's text in the HTML the page shows.
    void roundTrip_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<int>>("place");
        for (int unit : {0, 1}) {
            const char* u = unit ? "pages " : "paragraphs ";
            QTest::newRow(qPrintable(u + QString("inside an item"))) << unit << QList<int>{2, 5, 2, 9};
            QTest::newRow(qPrintable(u + QString("over diacritics"))) << unit << QList<int>{2, 19, 2, 24};
            QTest::newRow(qPrintable(u + QString("across items"))) << unit << QList<int>{2, 3, 4, 6};
            QTest::newRow(qPrintable(u + QString("caret"))) << unit << QList<int>{3, 2, 3, 2};
            QTest::newRow(qPrintable(u + QString("footnote"))) << unit << QList<int>{8, 1, 8, 4};
        }
    }
    void roundTrip()
    {
        QFETCH(int, unit);
        QFETCH(QList<int>, place);
        Book book;
        Model model(book.doc);
        if (place.first() == 8)
            model.setItemUnit(ItemUnit(unit), StoryType::Footnote, QString());
        else if (unit == 1)
            model.setItemUnit(ItemUnit::Page, StoryType::MainText, QString());
        const auto range = book.range(place.at(0), place.at(1), place.at(2), place.at(3));
        QVERIFY(range);
        const QString json = SelectionInfo::fromRange(*range, &model);
        const auto back = readBack(&model, json);
        QVERIFY2(back, qPrintable(json));
        QVERIFY(back->isEqual(*range, RangeUnit::Countable));

        if (place.at(0) != place.at(2))
            return;
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        const int row = o.value("StartParaId").toString().mid(4).toInt();
        VBKParser parser;
        const QString html = parser.parse(model.index(row, 0).data(Vesk::IRangeRole), nullptr, {});
        QCOMPARE(pageSelection(html, place.at(0), o.value("offsetChildS").toInt(),
                               o.value("offsetChildE").toInt()),
                 range->getPlainText());
    }

    void unresolvable()
    {
        Book book;
        Model model(book.doc);
        const QString none = QString(QLatin1String(""));
        auto read = [&](const QVariant& startIndex, const QString& startStory, int startItem,
                        const QVariant& endIndex, const QString& endStory, int endItem,
                        const QString& page = QString(QLatin1String(""))) {
            return SelectionInfo::toRange(&model, startIndex, startStory, startItem, 0, endIndex, endStory,
                                          endItem, 2, page);
        };
        QVERIFY(!read(none, "MainText", 2, none, "MainText", 2));
        QVERIFY(!read(QVariant(), none, 0, QVariant(), none, 0)); // the page's empty report
        QVERIFY(!read(1, "MainText", 2, 1, "Footnote", 8));
        QVERIFY(!read(1, none, 2, 1, "MainText", 2));
        QVERIFY(!read(1, "Bogus", 2, 1, "Bogus", 2));
        QVERIFY(!read(1, "MainText", 99, 1, "MainText", 2));
        QVERIFY(!read(1, "MainText", 2, 1, "MainText", 8)); // item 8 is no main-text item
        QVERIFY(read(1, "MainText", 2, 1, "MainText", 3));
        QStandardItemModel other(3, 1);
        QVERIFY(!SelectionInfo::toRange(&other, 1, "MainText", 2, 0, 1, "MainText", 2, 1));
        QCOMPARE(storyNames().name(StoryType(7)), QString(""));
    }

    // A point in a page's head or foot comes as the page's number: the
    // page's main text in the volume of the row.
    void pageRecord()
    {
        Book book;
        Model model(book.doc);
        const auto range = SelectionInfo::toRange(&model, 1, "", 0, 0, 1, "", 0, 0, "2", "2");
        QVERIFY(range);
        QCOMPARE(range->getStartItem()->getSerialNo(), 2);
        QCOMPARE(range->getStartOffset(), 4);
        QVERIFY(!SelectionInfo::toRange(&model, 6, "", 0, 0, 6, "", 0, 0, "2", "2"));
        // A page number the volume lacks falls back to the item form.
        QVERIFY(!SelectionInfo::toRange(&model, 1, "", 0, 0, 1, "", 0, 0, "9", "9"));
        QVERIFY(SelectionInfo::toRange(&model, 1, "MainText", 2, 0, 1, "MainText", 2, 3, "9", "9"));
    }
};

VESK_TEST_MAIN(TestSelectionInfo)
#include "tst_selectioninfo.moc"
