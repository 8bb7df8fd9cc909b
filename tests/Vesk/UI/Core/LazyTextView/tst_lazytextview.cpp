/*
 * Tests what the base text view does by itself, through a fake view that draws nothing. Models and
 * highlighters go in by setters, and paragraphText then shows which source wins for a row: a
 * display-role function, the parser, or the model's plain display text. The helper classes leave
 * visible traces, namely recorded arguments, fixed markup and brackets, so a result tells which
 * path made it.
 */
#include "FakeViews.h"

#include "core/text/IHighlighter.h"
#include "tests/support/TestSupport.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

using namespace Vesk::UI::Core;

namespace {

// A model that offers the range role, as document models do.
class RangeModel : public QStandardItemModel
{
public:
    // Read at each roleNames call, so a test can take the role away and give it back on a live
    // model.
    bool withRangeRole = true;
    QHash<int, QByteArray> roleNames() const override
    {
        auto names = QStandardItemModel::roleNames();
        if (withRangeRole)
            names.insert(1266, "IRangeRole");
        return names;
    }
};

// Keeps the arguments of the latest parse call. The markup it returns is fixed and holds nothing
// of the row, so it cannot be confused with display text.
class RecordingParser : public Vesk::IParser
{
public:
    QVariant data;
    // Borrowed from the view's shared pointer and used just for comparing identity.
    Vesk::Utility::IHighlighter* highlighter = nullptr;
    RangeList highlighted;
    QString parseRanges(const RangeList&, Vesk::Utility::IHighlighter*, const RangeList&) override
    {
        return {};
    }
    QString parse(const QVariant& d, Vesk::Utility::IHighlighter* h, const RangeList& r) override
    {
        data = d;
        highlighter = h;
        highlighted = r;
        return "<p>parsed</p>";
    }
};

// Asks for one pair of brackets around the whole text it is given. The view passes text between
// tags piece by piece, so "row <b>0</b>" becomes "[row ]<b>[0]</b>".
class BracketHighlighter : public Vesk::Utility::IHighlighter
{
public:
    QVector<Vesk::Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override
    {
        return {{0, int(text.size()), "[", "]"}};
    }
};

} // namespace

class TestLazyTextView : public QObject
{
    Q_OBJECT
private slots:
    void baseDefaults()
    {
        Fake::TextView view(nullptr);
        QCOMPARE(view.itemSelectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(!view.model());
        // A selection model owned by the view exists before any model is set.
        QVERIFY(view.itemSelectionModel());
        QCOMPARE(view.itemSelectionModel()->parent(), &view);
        QCOMPARE(view.zoomFactor(), 1.1);
        QSignalSpy zooms(&view, &ILazyTextView::zoomChanged);
        // The base view has no zoom of its own: neither call moves the factor from 1.1, and no
        // signal is sent. Caret browsing below is ignored in the same way.
        view.setZoomFactor(2.0);
        view.zoomIn(1.2);
        QCOMPARE(view.zoomFactor(), 1.1);
        QCOMPARE(zooms.count(), 0);
        view.setCaretBrowsingMode(true);
        QVERIFY(!view.hasCaretBrowsingMode() && !view.caretBrowsingMode());
        view.setItemSelectionMode(QAbstractItemView::SingleSelection);
        QCOMPARE(view.itemSelectionMode(), QAbstractItemView::SingleSelection);
        const QStringList css{"a{}", "b{}"};
        view.setWidgetCSS(css);
        QCOMPARE(view.widgetCSS(), css);
    }

    void modelAndSelectionModel()
    {
        Fake::TextView view(nullptr);
        QStandardItemModel first(3, 1);
        view.setModel(&first);
        QItemSelectionModel* ownModel = view.itemSelectionModel();
        QCOMPARE(ownModel->model(), &first);
        // Tied to the same model, but not owned by the view.
        QItemSelectionModel outside(&first);
        view.setItemSelectionModel(&outside);
        view.setModel(&first); // the same model: nothing changes
        QCOMPARE(view.itemSelectionModel(), &outside);

        auto* second = new QStandardItemModel(2, 1);
        view.setModel(second);
        // The outside selection model belongs to the old model, so a new model brings the view
        // back to its own one, now bound to the new model.
        QCOMPARE(view.itemSelectionModel(), ownModel);
        QCOMPARE(ownModel->model(), second);
        // The view notices the deletion by itself and reports no model, and a later setModel works
        // as usual.
        delete second;
        QVERIFY(!view.model());
        QStandardItemModel third(1, 1);
        view.setModel(&third);
        QCOMPARE(view.model(), &third);
        // The first model going away no longer concerns the view.
        view.setModel(nullptr);
        view.setModel(&third);
        QCOMPARE(view.model(), &third);
    }

    void paragraphTextRule()
    {
        Fake::TextView view(nullptr);
        RangeModel model;
        model.appendRow(new QStandardItem("row <b>0</b>"));
        model.appendRow(new QStandardItem("row 1"));
        view.setModel(&model);
        // Rows 0 and 1 exist. An index on either side gives a null string, not merely an empty
        // one.
        QVERIFY(view.paragraphText(2).isNull());
        QVERIFY(view.paragraphText(-1).isNull());

        // Without a parser: the display text, marked only with ranges.
        auto highlighter = std::make_shared<BracketHighlighter>();
        view.setHighlighter(highlighter);
        model.withRangeRole = false;
        QCOMPARE(view.paragraphText(0), QString("row <b>0</b>"));
        // One null entry is enough: the list counts because it is not empty, and without a parser
        // the whole row is marked.
        const Vesk::IParser::RangeList someRange{nullptr};
        view.setHighlightedRangeList(someRange);
        QCOMPARE(view.paragraphText(0), QString("[row ]<b>[0]</b>"));

        // With a parser and the range role: the parser's rendering. A row
        // highlighted as a whole gets the highlighter without ranges; other
        // rows get the ranges, or no highlighter when there are none.
        auto parser = std::make_shared<RecordingParser>();
        view.setParser(parser);
        // The parser is set but the range role is missing, so the display text is still used.
        QCOMPARE(view.paragraphText(1), QString("[row 1]"));
        model.withRangeRole = true;
        bool parsed = false;
        QCOMPARE(view.paragraphText(1, &parsed), QString("<p>parsed</p>"));
        QVERIFY(parsed);
        QCOMPARE(parser->highlighter, highlighter.get());
        QCOMPARE(parser->highlighted.size(), 1);
        // The range list from above is still set, yet the parser must receive an empty one for
        // this row.
        view.setHighlightedModelIndexList({model.index(1, 0)});
        // Called for what the parser records; the text itself does not matter.
        view.paragraphText(1);
        QCOMPARE(parser->highlighter, highlighter.get());
        QVERIFY(parser->highlighted.isEmpty());
        view.setHighlightedRangeList({});
        // Row 0 is not among the highlighted indexes and the ranges are gone, so the parser gets
        // no highlighter.
        view.paragraphText(0);
        QVERIFY(!parser->highlighter);

        // A display-role function wins over everything.
        view.setDisplayRoleFunction(
            [](QAbstractItemModel*, const QModelIndex& index, std::shared_ptr<Vesk::Utility::IHighlighter>,
               const Vesk::IParser::RangeList&) { return QString("fn %1").arg(index.row()); });
        // parsed is still true from the earlier call, so the check below shows that it is written
        // on this path too.
        QCOMPARE(view.paragraphText(1, &parsed), QString("fn 1"));
        QVERIFY(!parsed);
    }

    // The highlighter of every row marks the parser's markup of each row,
    // highlighted or not; the parser still gets only the ranges' own.
    void everyRowHighlighter()
    {
        using Scope = ILazyTextView::HighlightScope;
        Fake::TextView view(nullptr);
        RangeModel model;
        model.appendRow(new QStandardItem("row 0"));
        model.appendRow(new QStandardItem("row 1"));
        view.setModel(&model);
        auto parser = std::make_shared<RecordingParser>();
        view.setParser(parser);
        auto rows = std::make_shared<BracketHighlighter>();
        view.setHighlighter(rows, Scope::EveryRow);
        QCOMPARE(view.highlighter(Scope::EveryRow), rows);
        // The two scopes are stored apart: setting the one for every row leaves the default one
        // null.
        QVERIFY(!view.highlighter());
        for (int row : {0, 1})
            QCOMPARE(view.paragraphText(row), QString("<p>[parsed]</p>"));
        QVERIFY(!parser->highlighter);

        auto ranges = std::make_shared<BracketHighlighter>();
        view.setHighlighter(ranges);
        view.setHighlightedModelIndexList({model.index(0, 0)});
        // The recording parser ignores the highlighter it gets, so the single pair of brackets
        // comes from the every-row one, applied to the finished markup between its tags.
        QCOMPARE(view.paragraphText(0), QString("<p>[parsed]</p>"));
        QCOMPARE(parser->highlighter, ranges.get());
        QCOMPARE(view.highlighter(Scope::EveryRow), rows);

        // Null clears this scope alone; the parser's markup comes back unmarked and the default
        // highlighter stays.
        view.setHighlighter(nullptr, Scope::EveryRow);
        QCOMPARE(view.paragraphText(1), QString("<p>parsed</p>"));
        QCOMPARE(view.highlighter(), ranges);
    }
};

VESK_TEST_MAIN(TestLazyTextView)
#include "tst_lazytextview.moc"
