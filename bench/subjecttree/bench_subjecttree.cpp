// How the subject tree behaves at 100,000 nodes (ten children a node, ids
// in preorder): the root and one level loaded on demand, a whole subtree
// in one query, every node's child count, the relations of a subtree, and
// a tree view expanding a node and scrolling through it.
#include "core/models/TreeModel.h"
#include "core/settings/Settings.h"
#include "tools/subjecttreebuilder/SubjectTreeBuilder.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <functional>

using namespace Vesk;
using namespace Vesk::UI::SubjectTree;

namespace {

// The relations query derives its upper id from this too, so changing it rescales both the file
// and that query.
constexpr int kNodes = 100000;

void report(const char* what, qint64 ns, const QString& detail = {})
{
    // Dividing by the double 1e6 keeps the fraction, so 1,500,000 ns prints as 1.50 ms.
    std::printf("%-44s %10.2f ms  %s\n", what, ns / 1e6, qPrintable(detail));
}

} // namespace

// One timer serves every figure: whatever stands between a restart and its report is counted, so
// setup belongs before the restart.
int main(int argc, char** argv)
{
    // Must precede the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the data path is read below, so that the path follows the temporary folder.
    Settings::setApplicationDirPath(dir.path());
    QDir().mkpath(dir.path() + "/Data");
    const QString path = Settings::getApplicationDirDataPath() + "SubjectTree.db";

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!Vesk::Tools::SubjectTreeBuilder::buildLarge(path, kNodes, 10, &error)) {
        std::fprintf(stderr, "bench_subjecttree: %s\n", qPrintable(error));
        return 1;
    }
    report("writing the file", timer.nsecsElapsed(), QStringLiteral("%1 nodes").arg(kNodes));

    auto& service = SubjectTreeService::getInstance();
    // Restarted after getInstance, which keeps obtaining the service out of the root's figure.
    timer.restart();
    auto root = service.getTreeRoot();
    report("opening and loading the root", timer.nsecsElapsed());

    timer.restart();
    const int top = root->childCount();
    const auto level1 = root->children();
    int counted = 0;
    // With ten children a node this asks ten nodes and adds up to 100.
    for (const auto& child : level1)
        counted += child->childCount();
    report("one level on demand, children counted", timer.nsecsElapsed(),
           QStringLiteral("%1 children, %2 below them").arg(top).arg(counted));

    // A node of the second level holds about a hundredth of the tree.
    const auto node = level1.first()->getChildAt(0);
    timer.restart();
    const auto subtree = node->loadAll();
    report("loading a subtree in one query", timer.nsecsElapsed(),
           QStringLiteral("%1 nodes").arg(subtree.size()));

    timer.restart();
    const auto all = root->loadAll();
    report("loading the whole tree in one query", timer.nsecsElapsed(),
           QStringLiteral("%1 nodes").arg(all.size()));

    timer.restart();
    // Every node but the root is the child of exactly one node, so a list that includes the root
    // sums to one less than its size.
    qint64 children = 0;
    for (const auto& n : all)
        children += n->childCount();
    report("counting every node's children", timer.nsecsElapsed(),
           QStringLiteral("%1 children in all").arg(children));

    // The root is asked for again because the earlier one has been through loadAll.
    auto fresh = service.getTreeRoot();
    const auto freshLevel = fresh->children();
    timer.restart();
    qint64 lazyCounts = 0;
    // Ten nodes with ten children each make 100 counts, 1,000 in sum when all those nodes are
    // full.
    for (const auto& n : freshLevel.first()->children())
        for (const auto& m : n->children())
            lazyCounts += m->childCount();
    report("two levels on demand, children counted", timer.nsecsElapsed(),
           QStringLiteral("%1 children below them").arg(lazyCounts));

    timer.restart();
    // Preorder gives a subtree one unbroken run of ids, so a range can stand for it; here 2 to
    // 50,000.
    const auto relations = service.getSubjectAddressRelations(2, kNodes / 2, false);
    report("address relations of half the ids", timer.nsecsElapsed(),
           QStringLiteral("%1 relations").arg(relations.size()));

    // A view over a fresh root: what the page does on a click.
    TreeModel model(service.getTreeRoot());
    // Declared after the model, which setModel does not take over, so the view is destroyed first.
    QTreeView view;
    view.setUniformRowHeights(true);
    view.resize(400, 800);
    view.setModel(&model);
    view.show();
    // Handles the first showing now, outside the next figure.
    app.processEvents();
    timer.restart();
    const QModelIndex first = model.index(0, 0);
    view.expand(first);
    for (int row = 0; row < model.rowCount(first); ++row)
        view.expand(model.index(row, 0, first));
    // Painting waits for the event loop; without this pass the figure would miss it.
    app.processEvents();
    // Worked out rather than counted: each child plus its ten children, so 10 children give 110
    // rows.
    report("view: expanding a node and its children", timer.nsecsElapsed(),
           QStringLiteral("%1 rows shown").arg(model.rowCount(first) * 11));
    timer.restart();
    QScrollBar* bar = view.verticalScrollBar();
    int steps = 0;
    // A maximum of 250 with a page of 100 visits 0, 100 and 200, three steps.
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep(), ++steps) {
        bar->setValue(value);
        // Paints at once, where update() would leave it to the event loop and could merge several
        // pages into one paint.
        view.repaint();
    }
    report("view: scrolling through it page by page", timer.nsecsElapsed(),
           QStringLiteral("%1 pages, %2 ms a page")
               .arg(steps)
               .arg(steps ? timer.elapsed() / double(steps) : 0.0));
    return 0;
}
