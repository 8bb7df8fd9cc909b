// How fast find-in-book answers in a 5,000-page builder book: the find
// pane's own search, from the call to the first hit a view can show and to
// the last hit, for a word of every paragraph, a rarer word and a phrase;
// then the same searches once the pane has read the book. Beside it the
// word-and-position index of the find engine: loading the book's paragraphs
// and looking a word and a phrase up.
#include "Vesk/UI/Core/FindWidget/FindDataModel.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"

#include "bench/textview/BenchBook.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/library/Indexer.h"
#include "core/search/Document.h"
#include "core/xml/PlainCharReader.h"
#include "document/odb/DocumentFactory.h"
#include "search/find/FindProxyModel.h"
#include "search/find/FindQuery.h"
#include "search/find/IndexModel.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace Vesk::Document;
using Vesk::Search::Find::FindProxyModel;

namespace {

double timed(const char* what, const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%-56s %10.1f ms\n", what, ms);
    return ms;
}

// Finds a text in the pane and reports when the list first has a row and
// when the search has ended, as the event loop delivers them; with the
// goals where a find has them.
void find(Vesk::UI::Core::FindWidget& pane, const QString& text, const char* what, const char* goals = "")
{
    auto* list = pane.findChild<QListView*>(QStringLiteral("findListView"));
    QAbstractItemModel* model = list->model();
    QElapsedTimer t;
    double first = -1;
    QEventLoop loop;
    const auto reset = QObject::connect(model, &QAbstractItemModel::modelReset, &loop, [&] {
        if (first < 0 && model->rowCount() > 0)
            first = t.nsecsElapsed() / 1e6;
    });
    auto* search = qobject_cast<FindProxyModel*>(model);
    // A run that this find stopped ends with -2; only this one counts.
    const auto done = QObject::connect(search, &FindProxyModel::searchResultsFinished, &loop, [&](int code) {
        if (code != -2)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    t.start();
    pane.doFind(text);
    loop.exec();
    const double all = t.nsecsElapsed() / 1e6;
    QObject::disconnect(reset);
    QObject::disconnect(done);
    // The rows a list of 30 lines shows first.
    QElapsedTimer shown;
    shown.start();
    for (int row = 0; row < qMin(30, model->rowCount()); ++row)
        model->index(row, 0).data();
    std::printf("%-32s %7d hits  first hit %7.1f ms  all %7.1f ms  first 30 rows shown %5.1f ms%s\n", what,
                model->rowCount(), first, all, shown.nsecsElapsed() / 1e6, goals);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The machine may be shared: its load tells how far the figures stand.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s\n", load.readLine().trimmed().constData());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    timed("build the 5,000-page book", [&] { Vesk::Tools::buildBook(BenchBook::bookSource(), path); });
    std::shared_ptr<IDocument> document;
    timed("open it", [&] {
        document = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        document->open();
    });

    const QString common = QString::fromUtf8("کتاب");
    const QString rare = QString::fromUtf8("نشانه");
    const QString phrase = QString::fromUtf8("متن کتاب است");
    {
        std::unique_ptr<Vesk::UI::Core::FindDataModel> paragraphs;
        timed("list the book's paragraphs (GUI thread, first find)",
              [&] { paragraphs = std::make_unique<Vesk::UI::Core::FindDataModel>(document); });
        timed("read each paragraph's plain text (worker, first find)", [&] {
            for (int row = 0; row < paragraphs->rowCount(); ++row)
                paragraphs->index(row).data();
        });
        timed("read each paragraph's page (worker, first find)", [&] {
            for (int row = 0; row < paragraphs->rowCount(); ++row)
                paragraphs->index(row).data(Vesk::UI::Core::FindDataModel::PageNoRole);
        });
        std::printf("%d paragraphs\n", paragraphs->rowCount());
    }
    {
        Vesk::UI::Core::FindWidget pane;
        pane.setDocument(document);
        std::printf("\nThe find pane (a fresh pane: the book's paragraphs are read on the first find)\n");
        find(pane, common, "common word, first find", "  (goals: first hit 50 ms, all 500 ms)");
        find(pane, rare, "rarer word");
        find(pane, phrase, "three-word phrase");
        find(pane, common, "common word again");
        // A find that replaces one that runs.
        pane.doFind(rare);
        find(pane, common, "common word replacing a find");
    }

    std::printf("\nThe word-and-position index (in memory)\n");
    Vesk::Search::Find::IndexModel index;
    QStringList texts;
    timed("read the paragraphs' plain text", [&] {
        const auto reader = Vesk::Library::Indexer::createPlainCharReader(document->getFormatFactory());
        for (const auto& item : document->getMainContext()->getItems()) {
            reader->reset(item->getContext());
            texts << reader->readAll();
        }
    });
    timed("add them in one transaction", [&] {
        index.startTransaction();
        for (const QString& text : qAsConst(texts)) {
            Vesk::Search::Document paragraph;
            paragraph.addFieldValue(FindProxyModel::FIELD_TEXT, text);
            index.addDocument(paragraph, nullptr);
        }
        index.commitTransaction();
    });
    FindProxyModel model(&index);
    for (const auto& [text, whole] :
         {std::make_pair(common, true), std::make_pair(common, false), std::make_pair(phrase, false)}) {
        QEventLoop loop;
        int hits = 0;
        QObject::connect(&model, &FindProxyModel::searchFinished, &loop, [&](int n) { hits = n; });
        QObject::connect(&model, &FindProxyModel::searchResultsFinished, &loop,
                         [&](int) { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
        QElapsedTimer t;
        t.start();
        model.search(Vesk::Search::Find::FindQuery(text, nullptr, whole), Vesk::Search::SearchSettings());
        loop.exec();
        model.wait();
        std::printf("look up %-24s %s %7d hits  %7.1f ms\n", qPrintable(text), whole ? "whole" : "part ",
                    hits, t.nsecsElapsed() / 1e6);
        model.disconnect(&loop);
    }
    return 0;
}
