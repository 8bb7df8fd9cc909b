// How long the library page takes with a large library: 10,000 series
// (about 20,000 volumes) known by their metadata alone, as the builder writes
// it. Times the recording, the library model's reset, the page taking the
// model, the filter line, sorting, the first look of the page when its tab is
// chosen in a shown window, the first paint of tiles and details, and the
// filter line as typed into, from its typing timer to the rows painted, with
// the rows checked.
#include "core/controller/ApplicationController.h"
#include "core/library/LibraryModel.h"
#include "core/library/LibraryService.h"
#include "core/models/ProxyModels.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "core/library/FieldName.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Library/IconModeDelegate/IconModeDelegate.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <sys/mman.h>

using Vesk::Library::LibraryService;
using Vesk::Tools::BookMetadata;

namespace {

constexpr int kSeries = 10000;

QString titleOf(int s)
{
    static const QStringList words =
        QString::fromUtf8("کتاب تاریخ تفسیر دیوان شرح رساله مجموعه اخلاق فقه حکمت عرفان ادب "
                          "سفرنامه تذکره گلستان بوستان قصص انوار اسرار منازل مفاتیح")
            .split(QLatin1Char(' '));
    return QStringLiteral("%1 %2 %3").arg(words.at(s % words.size()), words.at((s / 7) % words.size())).arg(s);
}

QString authorOf(int s)
{
    return QStringLiteral("نویسنده %1").arg(s % 300);
}

QStringList metadata()
{
    QStringList xmls;
    for (int s = 0; s < kSeries; ++s) {
        BookMetadata m;
        m.series = QStringLiteral("%1").arg(10000 + s, 5, 10, QLatin1Char('0'));
        m.title = titleOf(s);
        m.languages = s % 5 == 0 ? QStringList{QStringLiteral("fa"), QStringLiteral("ar")}
                                 : QStringList{s % 3 ? QStringLiteral("fa") : QStringLiteral("ar")};
        m.publishYear = QString::number(1300 + s % 100);
        m.publishPlace = s % 2 ? QStringLiteral("قم") : QStringLiteral("تهران");
        m.publisher = QStringLiteral("ناشر %1").arg(s % 50);
        m.creators = {Vesk::Tools::BookCreator{
            QString::number(s % 300), authorOf(s), QStringLiteral("مؤلف"),
            QStringLiteral("Author"), QString::number(1 + s % 15), QString(), true}};
        m.serialCount = 1 + s % 3;
        for (int v = 1; v <= m.serialCount; ++v) {
            m.serialNo = v;
            m.id = QStringLiteral("%1_%2").arg(m.series).arg(v, 3, 10, QLatin1Char('0'));
            xmls << QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
        }
    }
    return xmls;
}

double ms(QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

void report(const char* what, double milliseconds, const QString& note = QString())
{
    std::printf("%-44s %9.1f ms  %s\n", what, milliseconds, qPrintable(note));
    std::fflush(stdout);
}

template <class F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return ms(t);
}

// The first fill of a new window-sized image in memory never touched
// before. Mapped afresh: the allocator would hand back a block freed earlier
// in the run, whose pages are already in place.
double freshFill()
{
    const int width = 1280, height = 800;
    const size_t bytes = size_t(width) * height * 4;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return -1;
    const double took = timed([&] {
        QImage pixels(static_cast<uchar*>(memory), width, height, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::white);
    });
    munmap(memory, bytes);
    return took;
}

// A shown window: it says when a repaint has reached its backing store (a
// window's update request paints what is dirty and flushes it).
class Window : public QWidget
{
public:
    std::function<void()> flushed;

protected:
    bool event(QEvent* event) override
    {
        const bool update = event->type() == QEvent::UpdateRequest;
        const bool result = QWidget::event(event);
        if (update && flushed)
            flushed();
        return result;
    }
};

// Says when a widget receives a paint event.
class PaintSpy : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The library page's first look as the reader gives it: the page waits on a
// tab of a main window that is already shown and painted (the reader starts
// on a book), and the user chooses its tab. Timed from the choice until the
// page's paint has reached the window's existing backing store; the page's
// polish, layout, any facet count still pending and full paint are all
// inside.
struct FirstLook
{
    double frame = -1;
    double show = -1;
};

FirstLook firstLookInTab(int idleMs, const char* when, bool startUpOver = true, bool print = true)
{
    Window window;
    auto* tabs = new QTabWidget(&window);
    (new QVBoxLayout(&window))->addWidget(tabs);
    auto* book = new QLabel(QStringLiteral("A book"));
    tabs->addTab(book, QStringLiteral("View"));
    // As in the main window: the page in a holder on a tab.
    auto* holder = new QWidget;
    auto* page = new Vesk::UI::Library::LibraryWidget(holder);
    (new QVBoxLayout(holder))->addWidget(page);
    tabs->addTab(holder, QStringLiteral("Library"));
    window.resize(1280, 800);

    bool frame = false;
    window.flushed = [&frame] { frame = true; };
    window.show();
    // As the reader's window does once it is up; its start-up is over once
    // the book it shows has its first text drawn, here at once.
    if (startUpOver)
        QTimer::singleShot(0, [] { emit Vesk::ApplicationController::instance()->closeSplash(false); });
    QElapsedTimer limit;
    limit.start();
    while (!frame && limit.elapsed() < 10000)
        QCoreApplication::processEvents();
    // The user chooses the tab some time after the window came up: what the
    // window does while idle is done by then.
    while (limit.elapsed() < idleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    auto* list = page->findChild<Vesk::UI::Core::ListWidget*>(QStringLiteral("LibraryView"));
    PaintSpy tilesPainted;
    list->getView(Vesk::UI::Core::ListWidget::LargeIconView)->viewport()->installEventFilter(&tilesPainted);
    QElapsedTimer clock;
    double firstFrame = -1, lastFrame = -1, tabShown = -1;
    int frames = 0;
    window.flushed = [&] {
        if (!tilesPainted.painted)
            return;
        lastFrame = ms(clock);
        if (frames++ == 0)
            firstFrame = lastFrame;
    };
    clock.start();
    tabs->setCurrentIndex(1);
    tabShown = ms(clock);
    while (firstFrame < 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    // Later frames of the page: covers arriving, or work the first frame
    // left (a second layout).
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    window.flushed = nullptr;
    if (!print)
        return {firstFrame, tabShown};

    report(qPrintable(QStringLiteral("first look: tab chosen %1 (goal 30)").arg(QLatin1String(when))),
           firstFrame,
           QStringLiteral("to the flush, in a shown 1280x800 window; %1 frame(s) of the page (covers "
                          "arriving), last at %2 ms")
               .arg(frames)
               .arg(lastFrame, 0, 'f', 1));
    report("  of which show", tabShown,
           QStringLiteral("facet lists made here, or while hidden once the window was up"));
    report("  of which layout, paint and flush", firstFrame - tabShown,
           QStringLiteral("into the window's existing backing store"));
    // The fill of fresh memory is not in this case: the window's buffer was
    // made and touched when the window was first shown.
    report("  reference: first fill of a new 1280x800", freshFill(),
           QStringLiteral("not paid here: the window's buffer exists"));
    return {firstFrame, tabShown};
}

// Says when a timer fires, before its timeout is handled.
class TimerSpy : public QObject
{
public:
    std::function<void()> fired;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && fired)
            fired();
        return false;
    }
};

// The series whose title or author holds the typed words in their order, as
// the filter line means them; counted from the descriptions the bench made.
int expectedRows(const QString& typed)
{
    const QStringList words = typed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto holds = [&words](const QString& field) {
        int at = 0;
        for (const QString& w : words) {
            at = field.indexOf(w, at, Qt::CaseInsensitive);
            if (at < 0)
                return false;
            at += w.size();
        }
        return true;
    };
    int rows = 0;
    for (int s = 0; s < kSeries; ++s)
        rows += holds(titleOf(s)) || holds(authorOf(s));
    return rows;
}

// Filtering as the user types, in a library page shown in a window: each
// text is typed key by key into the filter line (after the text before it
// is deleted key by key), and timed from the moment the line's typing timer
// fires after the last key until the page's rows have been painted and
// flushed to the window. The rows shown are checked against the rows the
// descriptions say match.
bool typedFilter()
{
    Window window;
    auto* page = new Vesk::UI::Library::LibraryWidget(&window);
    (new QVBoxLayout(&window))->addWidget(page);
    window.resize(1280, 800);
    window.show();
    QTimer::singleShot(0, [] { emit Vesk::ApplicationController::instance()->closeSplash(false); });
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    auto* list = page->findChild<Vesk::UI::Core::ListWidget*>(QStringLiteral("LibraryView"));
    auto* edit = page->findChild<QLineEdit*>(QStringLiteral("libSearchLineEdit"));
    if (!list || !edit) {
        std::printf("typed filter: no filter line found\n");
        return false;
    }
    QElapsedTimer clock;
    bool fired = false;
    PaintSpy painted;
    TimerSpy spy;
    spy.fired = [&] {
        fired = true;
        painted.painted = false;
        clock.start();
    };
    for (QTimer* timer : list->findChildren<QTimer*>())
        if (timer->isSingleShot() && timer->interval() == 300)
            timer->installEventFilter(&spy);
    list->getView(Vesk::UI::Core::ListWidget::LargeIconView)->viewport()->installEventFilter(&painted);
    double flushedAt = -1;
    window.flushed = [&] {
        if (fired && painted.painted && flushedAt < 0)
            flushedAt = ms(clock);
    };
    const auto key = [](QLineEdit* line, const QString& text) {
        line->setText(text);
        // A typist's pace: each key is handled before the next comes.
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const QStringList texts{QStringLiteral("تفسیر"), QStringLiteral("نویسنده 12"), QStringLiteral("دیوان 99"),
                            QString()};
    constexpr int kRounds = 5;
    std::map<QString, std::vector<double>> times;
    bool countsRight = true;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString& text : texts) {
            for (QString now = edit->text(); !now.isEmpty();) {
                now.chop(1);
                key(edit, now);
            }
            for (int i = 1; i <= text.size(); ++i) {
                // Timed from the timer after the last key only.
                if (i == text.size()) {
                    fired = false;
                    painted.painted = false;
                    flushedAt = -1;
                }
                key(edit, text.left(i));
            }
            if (text.isEmpty()) {
                fired = false;
                painted.painted = false;
                flushedAt = -1;
                // The last key deleted the last letter: its timer is running.
            }
            QElapsedTimer limit;
            limit.start();
            while (flushedAt < 0 && limit.elapsed() < 10000)
                QCoreApplication::processEvents();
            times[text].push_back(flushedAt);
            const int shown = list->model()->rowCount();
            const int expected = expectedRows(text);
            if (round == 0 && shown != expected) {
                countsRight = false;
                std::printf("typed filter \"%s\": %d rows shown, %d expected\n", qPrintable(text), shown,
                            expected);
            }
            if (round == 0)
                times[text + QStringLiteral("#rows")].push_back(shown);
        }
    }
    window.flushed = nullptr;
    for (const QString& text : texts) {
        std::vector<double> t = times[text];
        std::sort(t.begin(), t.end());
        report(qPrintable(QStringLiteral("typed filter \"%1\", median of %2").arg(text).arg(kRounds)), t[t.size() / 2],
               QStringLiteral("typing timer fired to the rows painted and flushed; %1 rows (%2); fastest %3 ms")
                   .arg(int(times[text + QStringLiteral("#rows")].front()))
                   .arg(countsRight ? QStringLiteral("counts right") : QStringLiteral("COUNTS WRONG"))
                   .arg(t.front(), 0, 'f', 1));
    }
    return countsRight;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian, QLocale::Iran), true);
    auto* library = LibraryService::getInstance();

    const QStringList xmls = metadata();
    // Notes are read after the timed work (arguments have no order).
    int recorded = 0;
    const double recording = timed([&] { recorded = library->importBookInfo(xmls); });
    report("record 10,000 series (descriptions)", recording, QStringLiteral("%1 volumes").arg(recorded));
    QCoreApplication::processEvents();

    std::shared_ptr<QAbstractItemModel> model;
    const double loading = timed([&] { model = library->getLibraryModel(); });
    report("library model: first load", loading, QStringLiteral("%1 rows").arg(model->rowCount()));
    auto* libraryModel = static_cast<Vesk::Library::LibraryModel*>(model.get());
    report("library model: reset (read again)", timed([&] { libraryModel->reload(); }));
    report("  of which reading the records", timed([&] { library->readLibrary(); }));

    std::unique_ptr<Vesk::UI::Library::LibraryWidget> page;
    report("page: construct and take the model",
           timed([&] { page = std::make_unique<Vesk::UI::Library::LibraryWidget>(); }));
    auto* list = page->findChild<Vesk::UI::Core::ListWidget*>(QStringLiteral("LibraryView"));
    auto* textFilter = page->findChild<Vesk::AbstractItemFilterProxyModel*>();
    const double pageReset = timed([&] {
        libraryModel->reload();
        QCoreApplication::processEvents();
    });
    report("page after a model reset", pageReset,
           QStringLiteral("%1 rows shown").arg(list->model()->rowCount()));

    const auto filterBy = [&](const QString& text) {
        return timed([&] {
            textFilter->setFilterRegExpAtOnce(Vesk::UI::Library::LibraryWidget::filterPattern(text));
            page->resetSelection();
        });
    };
    const auto filter = [&](const QString& text, const QString& when = QString()) {
        const double t = filterBy(text);
        report(qPrintable(QStringLiteral("filter \"%1\"%2").arg(text, when)), t,
               QStringLiteral("%1 rows").arg(list->model()->rowCount()));
    };
    // Facet counts: every shown series visited once per refresh.
    const QStringList twoFacets{Vesk::Library::toString(Vesk::Library::FieldName::Authors),
                                Vesk::Library::toString(Vesk::Library::FieldName::Language)};
    const QStringList allFacets = twoFacets + QStringList{
        Vesk::Library::toString(Vesk::Library::FieldName::Subject),
        Vesk::Library::toString(Vesk::Library::FieldName::Century),
        Vesk::Library::toString(Vesk::Library::FieldName::AuthorReligion)};
    page->onUpdateFacetWidgets(twoFacets); // the facet lists are made once
    QCoreApplication::processEvents();
    report("facet counts: authors, language (goal 30)", timed([&] { page->onUpdateFacetWidgets(twoFacets); }),
           QStringLiteral("%1 series").arg(list->model()->rowCount()));
    report("facet counts: five facets", timed([&] { page->onUpdateFacetWidgets(allFacets); }));
    auto* facets = page->findChild<Vesk::UI::Core::FacetContainerWidget*>();
    const auto checkAuthor = [&] {
        return timed([&] {
            emit facets->selectedItemsChanged(twoFacets.first(),
                                              {{twoFacets.first(), {QStringLiteral("نویسنده 12")}}}, true);
            QCoreApplication::processEvents();
        });
    };
    const auto uncheckAuthor = [&] {
        return timed([&] {
            emit facets->selectedItemsChanged(twoFacets.first(), {}, false);
            QCoreApplication::processEvents();
        });
    };
    const double checked = checkAuthor();
    report("check an author: filter and recount", checked,
           QStringLiteral("%1 rows").arg(list->model()->rowCount()));
    const double unchecked = uncheckAuthor();
    report("uncheck it: filter and recount", unchecked, QStringLiteral("%1 rows").arg(list->model()->rowCount()));

    // The first keystroke after the rows changed: after a pause such as a
    // typist makes the filter has read the rows while idle; typed at once,
    // it reads them then.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    filter(QStringLiteral("تفسیر"), QStringLiteral(" after a pause"));
    filter(QStringLiteral("نویسنده 12"));
    filter(QStringLiteral("دیوان 99"));
    filter(QString());
    // Again with the facet lists as they stay (the first check also drops
    // the three lists the five-facet count made) and every row read.
    const double checkedAgain = checkAuthor();
    report("check it again: filter and recount", checkedAgain,
           QStringLiteral("%1 rows").arg(list->model()->rowCount()));
    const double uncheckedAgain = uncheckAuthor();
    report("uncheck it again: filter and recount", uncheckedAgain,
           QStringLiteral("%1 rows").arg(list->model()->rowCount()));
    // The same pair many times over: its medians hold still on a busy
    // machine, where single runs do not.
    {
        constexpr int kRounds = 15;
        std::vector<double> checks, unchecks;
        for (int round = 0; round < kRounds; ++round) {
            checks.push_back(checkAuthor());
            unchecks.push_back(uncheckAuthor());
        }
        const auto median = [](std::vector<double> times) {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        };
        report("check an author, median of 15", median(checks),
               QStringLiteral("fastest %1 ms").arg(*std::min_element(checks.begin(), checks.end()), 0, 'f', 1));
        report("uncheck it, median of 15", median(unchecks),
               QStringLiteral("fastest %1 ms").arg(*std::min_element(unchecks.begin(), unchecks.end()), 0, 'f', 1));
        std::vector<double> narrows, widens;
        for (int round = 0; round < kRounds; ++round) {
            for (const QString& text : {QStringLiteral("تفسیر"), QString()}) {
                (text.isEmpty() ? widens : narrows).push_back(filterBy(text));
            }
        }
        report("filter \"تفسیر\", median of 15", median(narrows));
        report("filter \"\", median of 15", median(widens));
    }
    filter(QStringLiteral("تفسیر"), QStringLiteral(" at once"));
    filter(QString());

    // Before any other page is shown, so that nothing of the page is warm:
    // chosen a while after start, once the page has made its facet lists
    // while idle; then, warmer, chosen soon after start (this window shows
    // no book, so its start-up is over once it is up, and the lists are made
    // then, as in the reader once the book's first text is drawn).
    firstLookInTab(3000, "at 3 s");
    firstLookInTab(500, "at 0.5 s");

    // A page on its own, shown as a new window and grabbed (after the first
    // look above).
    page->resize(1280, 800);
    double showing = 0, grabbing = 0;
    const double firstPaint = timed([&] {
        showing = timed([&] {
            page->show();
            QCoreApplication::processEvents();
        });
        grabbing = timed([&] { page->grab(); });
    });
    report("first paint: tiles (placeholders)", firstPaint,
           QStringLiteral("the page on its own: a new window's buffer, then a grab"));
    report("  of which show: polish, layout, paint", showing);
    report("  of which grab: paint again, new pixmap", grabbing);
    // What the machine adds: the first touch of a window's worth of new
    // pixels, paid once by the window and again by each grab.
    report("  reference: first fill of a new 1280x800", freshFill());
    auto* tiles = list->getView(Vesk::UI::Core::ListWidget::LargeIconView);
    auto* delegate = qobject_cast<Vesk::UI::Library::IconModeDelegate*>(tiles->itemDelegate());
    QElapsedTimer coverLimit;
    coverLimit.start();
    const double covers = timed([&] {
        while (!delegate->pendingCovers().isEmpty() && coverLimit.elapsed() < 10000) {
            QThreadPool::globalInstance()->waitForDone(5);
            QCoreApplication::processEvents();
        }
    });
    report("covers of the shown tiles loaded", covers,
           QStringLiteral("%1 covers cached, %2 never came")
               .arg(delegate->cachedCoverCount())
               .arg(delegate->pendingCovers().size()));
    report("repaint: tiles (covers cached)", timed([&] { page->grab(); }));
    report("switch to details and paint", timed([&] {
               list->setViewMode(Vesk::UI::Core::ListWidget::DetailsView);
               QCoreApplication::processEvents();
               page->grab();
           }));
    report("sort details by title", timed([&] {
               list->getView(Vesk::UI::Core::ListWidget::DetailsView)->model()->sort(2, Qt::AscendingOrder);
               page->grab();
           }));
    const double detailsFilter = timed([&] {
        textFilter->setFilterRegExpAtOnce(Vesk::UI::Library::LibraryWidget::filterPattern(QStringLiteral("حکمت")));
        page->grab();
    });
    report("filter while details are shown", detailsFilter,
           QStringLiteral("%1 rows").arg(list->model()->rowCount()));
    // Single first looks vary on a busy machine: an early one chosen while
    // the window still starts (its book not yet drawn), whose facet lists are
    // made as it is shown, on new pages (last, so that the figures above
    // stay as they were).
    {
        constexpr int kLooks = 5;
        std::vector<double> frames, shows;
        for (int look = 0; look < kLooks; ++look) {
            const FirstLook seen = firstLookInTab(500, "at 0.5 s", false, false);
            frames.push_back(seen.frame);
            shows.push_back(seen.show);
        }
        std::sort(frames.begin(), frames.end());
        std::sort(shows.begin(), shows.end());
        report("first look at 0.5 s, still starting, median of 5", frames[kLooks / 2],
               QStringLiteral("show median %1 ms; fastest look %2 ms")
                   .arg(shows[kLooks / 2], 0, 'f', 1)
                   .arg(frames.front(), 0, 'f', 1));
    }
    const bool countsRight = typedFilter();
    double loads[3] = {};
    if (getloadavg(loads, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
    page.reset();
    return countsRight ? 0 : 1;
}
