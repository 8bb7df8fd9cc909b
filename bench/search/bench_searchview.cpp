// The search view of the reader on the search bench's corpus: the time from
// Enter in the search line to the first paint of the result list that shows
// the first 20 rows with their marked hits, median and p95 over common words.
// The list is the text-browser back-end, which paints in this process (the
// web engine's pages paint in a process of their own); the window is tall
// enough for 20 rows. Goal: at most 100 ms.
//
// It prints too the time from Enter to the first paint of the facet lists
// beside the rows (by book, author, subject, ...) once the search's facets
// are in.
//
// Run build/bench/bench_searchview [books] [characters per book]
// [--grab picture.png] by hand, with VESK_DB_KEY_FILE naming the build's key
// file (offscreen by default); --grab saves the view after the last query.
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "search/lucene/Factory.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"

#include "Corpus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Vesk::Bench;
using Vesk::UI::Search::DocumentSearchSettings;
using Vesk::UI::Search::SearchTabWidget;

namespace {

constexpr int kRows = 20;
constexpr int kQueries = 30;

// Notes the first paint, once what it waits for is in, of a watched object
// or, with `paintedIn`, of any object inside one it accepts (the facet lists
// may be made afresh for a search, so every paint is looked at).
class PaintWatch : public QObject
{
public:
    bool in = false;
    qint64 paintedAt = -1;
    QElapsedTimer* clock = nullptr;
    std::function<bool(QObject*)> paintedIn;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The rows are drawn by the time the next event is handled.
        if (event->type() == QEvent::Paint && in && paintedAt < 0 && accepts(watched))
            paintedAt = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    bool accepts(QObject* watched) const
    {
        if (!paintedIn)
            return true;
        for (QObject* up = watched; up; up = up->parent())
            if (paintedIn(up))
                return true;
        return false;
    }
};

double percentile(QVector<double> times, int percent)
{
    std::sort(times.begin(), times.end());
    return times.at(std::min(int(times.size()) - 1, int(times.size()) * percent / 100));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The view keeps its settings in the user's folders: a fresh home.
    QTemporaryDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    auto config = std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent"));
    config->setConfig(Vesk::Feature::SimpleTextView, true);
    Vesk::AppConfig::setInstance(config);
    QApplication app(argc, argv);
    QResource::registerResource(Vesk::Settings::getApplicationDirPath() +
                                QStringLiteral("/Bin/Vesk.UI.Theme.bin"));
    Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
    DocumentSearchSettings::registerSearchSettingsFactoryMethod();
    Vesk::Serialization::runQueuedRegistrations();

    QStringList arguments = app.arguments().mid(1);
    QString grab;
    const int grabAt = arguments.indexOf(QStringLiteral("--grab"));
    if (grabAt >= 0 && grabAt + 1 < arguments.size()) {
        grab = arguments.at(grabAt + 1);
        arguments.erase(arguments.begin() + grabAt, arguments.begin() + grabAt + 2);
    }
    const int books = arguments.size() > 0 ? arguments.at(0).toInt() : 1000;
    const int charsPerBook = arguments.size() > 1 ? arguments.at(1).toInt() : 100000;
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average %s\n", load.readLine().trimmed().constData());

    Random random;
    const Vocabulary vocabulary(false);
    QVector<int> bookOf;
    const QStringList corpus = makeCorpus(vocabulary, random, books, charsPerBook, &bookOf);
    QTemporaryDir dir;
    auto index =
        Vesk::Search::IAbstractFactory::instance()->createIndexModel(dir.filePath(QStringLiteral("index")));
    index->setDefaultAnalyzer(Vesk::Library::Indexer::getFTSAnalyzer());
    if (!index->startTransaction())
        return 1;
    for (int i = 0; i < corpus.size(); ++i)
        index->addDocument(libraryDocument(corpus.at(i), bookOf.at(i), i, i % 10 == 9), nullptr);
    if (!index->commitTransaction()) {
        std::fprintf(stderr, "bench_searchview: the index could not be written\n");
        return 1;
    }
    DocumentSearchSettings::initIndexModel(index.get());
    std::printf("corpus: %d books, %d paragraphs\n", books, int(corpus.size()));

    SearchTabWidget tab;
    tab.resize(1200, 2600);
    tab.show();
    Vesk::UI::Search::Widget* page = tab.searchWidget();
    page->initTab(QStringLiteral("search"));
    page->init(DocumentSearchSettings(index.get()));
    if (!QTest::qWaitForWindowExposed(&tab))
        return 1;
    QLineEdit* line = nullptr;
    for (QLineEdit* edit : tab.searchLineEdit()->findChildren<QLineEdit*>())
        if (edit->isVisible() && !line)
            line = edit;
    Vesk::UI::Core::ILazyTextView* view = page->resultView();
    auto* browser = view ? view->findChild<QTextBrowser*>() : nullptr;
    if (!line || !browser) {
        std::fprintf(stderr, "bench_searchview: no search line or result list\n");
        return 1;
    }
    QElapsedTimer clock;
    PaintWatch watch;
    watch.clock = &clock;
    browser->viewport()->installEventFilter(&watch);
    PaintWatch facetWatch;
    facetWatch.clock = &clock;
    facetWatch.paintedIn = [](QObject* up) {
        return qobject_cast<Vesk::UI::Core::FacetWidget*>(up) != nullptr;
    };
    app.installEventFilter(&facetWatch);

    QVector<double> times;
    QVector<double> facetTimes;
    int facetsUnpainted = 0;
    int marked = 0;
    for (int i = 0; i < kQueries; ++i) {
        const QString word = persianWords().at(i % 40);
        // The rows are in once the view has taken the last of them, which
        // it does on the model's reset as the search's rows are finished.
        Vesk::Search::ISearchProxyModel* model = page->searchModel();
        const auto connection = QObject::connect(
            model, &Vesk::Search::ISearchProxyModel::searchResultsFinished, &watch,
            [&watch] { watch.in = true; }, Qt::QueuedConnection);
        const auto facetsConnection = QObject::connect(
            model, &Vesk::Search::ISearchProxyModel::facetResultsFinished, &facetWatch,
            [&facetWatch] { facetWatch.in = true; }, Qt::QueuedConnection);
        tab.searchLineEdit()->setSearchText(word);
        watch.in = false;
        watch.paintedAt = -1;
        facetWatch.in = false;
        facetWatch.paintedAt = -1;
        clock.start();
        QTest::keyClick(line, Qt::Key_Return);
        const bool painted = QTest::qWaitFor([&] { return watch.paintedAt >= 0; }, 60000);
        QObject::disconnect(connection);
        if (!painted) {
            std::fprintf(stderr, "bench_searchview: no rows painted for a query\n");
            return 1;
        }
        times << watch.paintedAt / 1e6;
        // What was painted: rows whose hits are marked.
        if (browser->document()->toHtml().contains(QStringLiteral("vesk-searchresult")) ||
            browser->document()->toHtml().contains(word))
            ++marked;
        QTest::qWaitFor([&] { return !page->isSearching(); }, 60000);
        // The lists repaint after they take the models, which the view
        // gives them as it hears the facets are in.
        if (QTest::qWaitFor([&] { return facetWatch.paintedAt >= 0; }, 5000))
            facetTimes << facetWatch.paintedAt / 1e6;
        else
            ++facetsUnpainted;
        QObject::disconnect(facetsConnection);
        const int rows = model->rowCount();
        if (i == 0)
            std::printf("first query: %d rows, %d shown\n", rows, std::min(rows, kRows));
    }
    if (!grab.isEmpty())
        tab.grab(QRect(0, 0, 1200, 1600)).save(grab);
    std::printf("Enter to the first %d rows painted with their marks (ms, %d common words): median %.1f, p95 "
                "%.1f; queries whose painted rows hold the word: %d\n",
                kRows, kQueries, percentile(times, 50), percentile(times, 95), marked);
    if (!facetTimes.isEmpty())
        std::printf("Enter to the facet lists painted (ms, %d common words): median %.1f, p95 %.1f\n",
                    int(facetTimes.size()), percentile(facetTimes, 50), percentile(facetTimes, 95));
    if (facetsUnpainted > 0)
        std::printf("queries whose facet lists were not painted: %d\n", facetsUnpainted);
    const double median = percentile(times, 50);
    std::printf("goal Enter to 20 rows painted, median %6.1f ms (<= 100: %s)\n", median,
                median <= 100 ? "met" : "missed");
    return 0;
}
