/*
 * Runs the render and search tasks against fake pages that record their calls, exceed a budget or
 * refuse to finish. Both tasks work on other threads and report through queued signals, so a test
 * waits for the task and then lets the event loop deliver what was sent. Render tasks use the
 * global thread pool, which PoolBlocker can hold up to cancel a run before it begins; StuckPage
 * serves to cancel one in the middle. newTask() connects a render task to the shared records and
 * clears them first.
 */
#include "pdfviewer/widget/RenderTask.h"
#include "pdfviewer/widget/SearchTask.h"
#include "tests/support/TestSupport.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

// A page that records what it was asked.
class FakePage : public Model::Page
{
public:
    explicit FakePage(int hits = 0) : m_hits(hits) {}

    QSizeF size() const override { return pageSize; }
    QImage render(qreal h, qreal v, Rotation, const QRect&) const override
    {
        ++renders;
        // Plain values written on the pool thread; the tests read them only after wait() has
        // returned.
        horizontal = h;
        vertical = v;
        if (passesBudget())
            return {};
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QList<QRectF> search(const QString&, bool) const override
    {
        // Runs on the search thread, before the budget check, and lets a test act in the middle of
        // a given page.
        if (searched)
            searched();
        if (passesBudget())
            return {};
        return QVector<QRectF>(m_hits, QRectF(1, 2, 3, 4)).toList();
    }

    // Marks the budget in force as exceeded, if there is one, and tells the caller to return
    // nothing. Without a current budget even a heavy page succeeds.
    bool passesBudget() const
    {
        Model::PageBudget* budget = Model::PageBudget::current();
        if (!heavy || !budget)
            return false;
        budget->setExceeded();
        return true;
    }

    QSizeF pageSize{100, 200};
    // Work on the page passes whatever budget it runs under, as a plug-in
    // tells it.
    bool heavy = false;
    mutable std::atomic_int renders{0};
    mutable qreal horizontal = 0, vertical = 0;
    std::function<void()> searched;

private:
    int m_hits;
};

// A page whose render and search go on until they are asked to stop, or
// let go.
class StuckPage : public Model::Page
{
public:
    QSizeF size() const override { return {100, 200}; }
    QImage render(qreal, qreal, Rotation, const QRect&) const override
    {
        // A stopped render yields a null image, a released one a real image, so the two endings
        // can be told apart.
        if (stick())
            return {};
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QList<QRectF> search(const QString&, bool) const override
    {
        stick();
        return {};
    }

    // Tells the test that the work is inside the page, so that a cancel from then on meets a
    // running task and not a queued one.
    mutable std::atomic_bool entered{false};
    std::atomic_bool released{false};

private:
    // True when asked to stop.
    bool stick() const
    {
        entered = true;
        // Polls once a millisecond; this page ends only if the task makes its cancellation visible
        // to the code running on its thread.
        while (!released) {
            if (Model::Cancellation::requested())
                return true;
            QThread::msleep(1);
        }
        return false;
    }
};

// Holds every thread of the global pool until released.
class PoolBlocker
{
public:
    PoolBlocker()
    {
        // One thread and one job that waits on it: a render task started while this object lives
        // stays queued.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
    }
    ~PoolBlocker()
    {
        m_release.release();
        // Also runs the tasks queued meanwhile, and ends the blocking job before the semaphore it
        // uses is destroyed.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    }

private:
    QSemaphore m_release;
};

// One imageReady report as the tests compare it; the signal's flag for inverted colours is left
// out.
struct Ready
{
    int resolutionX, resolutionY;
    qreal devicePixelRatio, scaleFactor;
    Rotation rotation;
    bool prefetch;
    QImage image;
    bool tooHeavy;
};

} // namespace

class TestPdfTasks : public QObject
{
    Q_OBJECT

    QList<Ready> m_ready;
    int m_finished = 0;

    // Clears the records of the previous run, so a test that reads m_ready or m_finished has to
    // get its task here. With this object as context, the reports are delivered on its thread and
    // appear only once events are processed.
    std::unique_ptr<RenderTask> newTask()
    {
        m_ready.clear();
        m_finished = 0;
        auto task = std::make_unique<RenderTask>();
        connect(task.get(), &RenderTask::imageReady, this,
                [this](int x, int y, qreal dpr, qreal scale, Rotation rotation, bool, bool prefetch,
                       QImage image, bool tooHeavy) {
                    m_ready.append({x, y, dpr, scale, rotation, prefetch, image, tooHeavy});
                });
        connect(task.get(), &RenderTask::finished, this, [this] { ++m_finished; });
        return task;
    }

private slots:
    // The rotation is an argument of a signal that crosses threads, and a queued argument needs a
    // registered type.
    void initTestCase() { qRegisterMetaType<Rotation>("Rotation"); }

    void rendersAtTheScaledResolutions_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<qreal>("horizontal");
        QTest::addColumn<qreal>("vertical");
        // At 72 by 96 dpi, device pixel ratio 2 and scale 1.5.
        QTest::newRow("upright") << 0 << 216.0 << 288.0;
        QTest::newRow("quarter turn") << 1 << 288.0 << 216.0;
        QTest::newRow("half turn") << 2 << 216.0 << 288.0;
        QTest::newRow("three quarters") << 3 << 288.0 << 216.0;
    }

    void rendersAtTheScaledResolutions()
    {
        QFETCH(int, rotation);
        QFETCH(qreal, horizontal);
        QFETCH(qreal, vertical);
        FakePage page;
        auto task = newTask();
        task->start(&page, 72, 96, 2.0, 1.5, Rotation(rotation), false, false);
        task->wait();
        // wait() ends with the work, not with the delivery of its signals, hence the retrying
        // comparison.
        QTRY_COMPARE(m_finished, 1);
        QCOMPARE(page.horizontal, horizontal);
        QCOMPARE(page.vertical, vertical);
        QCOMPARE(m_ready.size(), 1);
        // The report carries the resolutions as started, unswapped.
        QCOMPARE(m_ready.at(0).resolutionX, 72);
        QCOMPARE(m_ready.at(0).resolutionY, 96);
        QCOMPARE(m_ready.at(0).image.devicePixelRatio(), 2.0);
        QVERIFY(!task->isRunning());
    }

    void invertsColors()
    {
        FakePage page;
        auto task = newTask();
        task->start(&page, 72, 72, 1.0, 1.0, RotateBy0, true, false);
        task->wait();
        QTRY_COMPARE(m_ready.size(), 1);
        // The fake page is plain white, so inverted it has to be black.
        QCOMPARE(m_ready.at(0).image.pixelColor(0, 0), QColor(Qt::black));
    }

    // A page whose drawing passes its budget comes without an image, and
    // says why; a search skips it and tells which page it was.
    void tooHeavyPagesAreToldOf()
    {
        FakePage light, heavy;
        heavy.heavy = true;
        auto task = newTask();
        // The same task can be started again once it has been waited for; a finished run leaves
        // nothing behind that marks the next one.
        for (FakePage* page : {&light, &heavy}) {
            task->start(page, 72, 72, 1.0, 1.0, RotateBy0, false, false);
            task->wait();
        }
        QTRY_COMPARE(m_ready.size(), 2);
        QVERIFY(!m_ready.at(0).image.isNull() && !m_ready.at(0).tooHeavy);
        QVERIFY(m_ready.at(1).image.isNull() && m_ready.at(1).tooHeavy);

        SearchTask search;
        QList<int> skipped, reported;
        connect(&search, &SearchTask::pageTooHeavy, this, [&](int index) { skipped << index; });
        connect(&search, &SearchTask::resultsReady, this,
                [&](int index, const QList<QRectF>&) { reported << index; });
        search.start({&light, &heavy, &light}, "word", false);
        QVERIFY(search.wait(10000));
        // The heavy page still gets a report, with no hits, and is named by pageTooHeavy as well,
        // so the listener hears of every page.
        QTRY_COMPARE(reported, (QList<int>{0, 1, 2}));
        QCOMPARE(skipped, QList<int>{1});
    }

    void aCanceledDisplayRunOnlyFinishes()
    {
        FakePage page;
        auto task = newTask();
        {
            PoolBlocker blocker;
            task->start(&page, 72, 72, 1.0, 1.0, RotateBy0, false, false);
            // A task counts as running from start() on, even while it is only queued.
            QVERIFY(task->isRunning());
            task->cancel();
        }
        task->wait();
        // The cancelled run never touches the page and sends no image, but it does send finished,
        // so a listener waiting for the end is not left hanging.
        QTRY_COMPARE(m_finished, 1);
        QCOMPARE(page.renders.load(), 0);
        QVERIFY(m_ready.isEmpty());
    }

    void aCanceledPrefetchStillRenders()
    {
        FakePage page;
        auto task = newTask();
        {
            PoolBlocker blocker;
            task->start(&page, 72, 72, 1.0, 1.0, RotateBy0, false, true);
            // cancel() does not apply to a prefetch, queued or running; only abandon() stops one.
            task->cancel();
        }
        task->wait();
        QTRY_COMPARE(m_finished, 1);
        QCOMPARE(page.renders.load(), 1);
        QCOMPARE(m_ready.size(), 1);
        QVERIFY(m_ready.at(0).prefetch);
    }

    // A page turn abandons a display render in the middle; a prefetch goes on
    // unless its page item goes.
    void cancelStopsARunningRender_data()
    {
        QTest::addColumn<bool>("prefetch");
        QTest::addColumn<bool>("abandon");
        QTest::addColumn<bool>("stops");
        QTest::newRow("display, cancelled") << false << false << true;
        QTest::newRow("prefetch, cancelled") << true << false << false;
        QTest::newRow("prefetch, abandoned") << true << true << true;
        QTest::newRow("display, abandoned") << false << true << true;
    }

    void cancelStopsARunningRender()
    {
        QFETCH(bool, prefetch);
        QFETCH(bool, abandon);
        QFETCH(bool, stops);
        StuckPage page;
        auto task = newTask();
        task->start(&page, 72, 72, 1.0, 1.0, RotateBy0, false, prefetch);
        QTRY_VERIFY(page.entered);
        if (abandon)
            task->abandon();
        else
            task->cancel();
        // The page has not been released yet, so the task can only end here because the request to
        // stop reached it.
        if (stops)
            QTRY_VERIFY_WITH_TIMEOUT(!task->isRunning(), 10000);
        // Lets a render that was not stopped come to its end, so that its image can be checked.
        page.released = true;
        task->wait();
        QTRY_COMPARE(m_finished, 1);
        QCOMPARE(m_ready.size(), stops ? 0 : 1);
        if (!stops)
            QVERIFY(!m_ready.at(0).image.isNull());
    }

    // A page too large for the budget is rendered at a lower resolution, and
    // its image carries the ratio that draws it at the page's full size.
    void largePagesRenderWithinTheBudget_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("lowered");
        // 14400 points are 200 inches, or 38400 pixels at 192 dpi, which makes about 1.47 thousand
        // million pixels for the square.
        QTest::newRow("a 5 metre square") << QSizeF(14400, 14400) << 1.0 << true;
        QTest::newRow("a long strip, sharp screen") << QSizeF(600, 14400) << 2.0 << true;
        // At 384 dpi this is about 3173 by 4491 pixels, which fits the budget, so the resolution
        // must stay as asked.
        QTest::newRow("A4, sharp screen") << QSizeF(595, 842) << 2.0 << false;
    }

    void largePagesRenderWithinTheBudget()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, ratio);
        QFETCH(bool, lowered);
        FakePage page;
        page.pageSize = size;
        auto task = newTask();
        // Equal resolutions on both axes keep the quarter turn from mattering, so one value can be
        // compared for both.
        task->start(&page, 96, 96, ratio, 2.0, RotateBy90, false, false);
        task->wait();
        QTRY_COMPARE(m_ready.size(), 1);
        const qreal asked = 96 * ratio * 2.0;
        // Worked out from the resolutions the page was asked for, since the fake returns a 4 by 4
        // image whatever they are.
        const qreal pixels = size.width() * page.horizontal / 72 * size.height() * page.vertical / 72;
        // Both axes are lowered alike, or the page would come out distorted.
        QCOMPARE(page.vertical, page.horizontal);
        QVERIFY(pixels <= Model::MaximumRenderPixels);
        // The limit has to be nearly used up: lowering further than needed would cost sharpness
        // for nothing.
        if (lowered)
            QVERIFY(pixels > 0.99 * Model::MaximumRenderPixels);
        else
            QCOMPARE(page.horizontal, asked);
        // The ratio shrinks with the resolution: at half the resolution asked for, a ratio of 2
        // becomes 1, and the image is still drawn at the same size.
        QCOMPARE(m_ready.at(0).image.devicePixelRatio(), ratio * page.horizontal / asked);
    }

    void waitReturnsAtOnceWhenNeverStarted()
    {
        RenderTask task;
        task.wait();
        QVERIFY(!task.isRunning());
    }

    // Deleting the task as soon as wait() returns must be safe.
    void deletesRightAfterWait()
    {
        FakePage page;
        // Repeated because a worker that still touched the task after letting wait() return would
        // do so only now and then.
        for (int i = 0; i < 200; ++i) {
            auto* task = new RenderTask;
            task->start(&page, 72, 72, 1.0, 1.0, RotateBy0, false, false);
            task->wait();
            delete task;
        }
        // Handles whatever events the deleted tasks may have left queued.
        QCoreApplication::processEvents();
    }

    void searchesRoundFromTheCurrentPage_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("beginAtPage");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("progress");
        // The starting page counts from 1 and the reported indexes from 0, so page 4 begins at
        // index 3 and wraps round after 9.
        QTest::newRow("from page 4 of 10") << 10 << 4 << QList<int>{3, 4, 5, 6, 7, 8, 9, 0, 1, 2}
                                           << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        // Progress is a whole percentage rounded down: one of three pages is 33, two are 66.
        QTest::newRow("from the first") << 3 << 1 << QList<int>{0, 1, 2} << QList<int>{33, 66, 100};
        QTest::newRow("from the last") << 3 << 3 << QList<int>{2, 0, 1} << QList<int>{33, 66, 100};
        QTest::newRow("one page") << 1 << 1 << QList<int>{0} << QList<int>{100};
        // Without pages the search still finishes, with no results and no progress reported.
        QTest::newRow("no pages") << 0 << 1 << QList<int>{} << QList<int>{};
        // A page number outside the document starts at its nearest end.
        QTest::newRow("page 0") << 3 << 0 << QList<int>{0, 1, 2} << QList<int>{33, 66, 100};
        QTest::newRow("beyond the end") << 3 << 9 << QList<int>{2, 0, 1} << QList<int>{33, 66, 100};
    }

    void searchesRoundFromTheCurrentPage()
    {
        QFETCH(int, pages);
        QFETCH(int, beginAtPage);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, progress);

        std::vector<std::unique_ptr<FakePage>> owned;
        QList<Model::Page*> list;
        for (int i = 0; i < pages; ++i) {
            // Odd pages have one hit and even pages none, so results attached to the wrong index
            // would show.
            owned.push_back(std::make_unique<FakePage>(i % 2));
            list << owned.back().get();
        }
        SearchTask task;
        QList<int> reported, hits, progressed;
        connect(&task, &SearchTask::resultsReady, this, [&](int index, const QList<QRectF>& results) {
            reported << index;
            hits << results.size();
        });
        connect(&task, &SearchTask::progressChanged, this, [&](int value) { progressed << value; });
        QSignalSpy finished(&task, &QThread::finished);
        task.start(list, "word", false, beginAtPage);
        // wait() notices only a signal that arrives during the call; a thread that ended earlier
        // is caught by the count.
        QVERIFY(finished.wait(10000) || finished.count() == 1);
        QTRY_COMPARE(reported, order);
        QCOMPARE(progressed, progress);
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(hits.at(i), order.at(i) % 2);
        // Progress is back at 0 after the end, not left at 100.
        QCOMPARE(task.progress(), 0);
    }

    void aCanceledSearchStopsAfterThePageItIsOn()
    {
        std::vector<std::unique_ptr<FakePage>> owned;
        QList<Model::Page*> list;
        SearchTask task;
        for (int i = 0; i < 6; ++i) {
            owned.push_back(std::make_unique<FakePage>());
            list << owned.back().get();
        }
        // Called on the search thread while page 2 is being searched, so the cancel falls at a
        // known point.
        owned[2]->searched = [&task] { task.cancel(); };
        QList<int> reported;
        connect(&task, &SearchTask::resultsReady, this,
                [&](int index, const QList<QRectF>&) { reported << index; });
        task.start(list, "word", true);
        QVERIFY(task.wait(10000));
        QCoreApplication::processEvents();
        // The page in hand still reports its result; the flag is heeded before the next one.
        QCOMPARE(reported, (QList<int>{0, 1, 2}));
        QVERIFY(task.wasCanceled());

        // Started again, it searches every page.
        owned[2]->searched = nullptr;
        reported.clear();
        task.start(list, "word", true, 5);
        QVERIFY(task.wait(10000));
        QCoreApplication::processEvents();
        // Page 5 is index 4. Reaching all six pages shows that start() clears the earlier cancel.
        QCOMPARE(reported, (QList<int>{4, 5, 0, 1, 2, 3}));
    }

    // Cancelling (as a new search or closing the document does) stops the
    // page being searched, however long it takes.
    void aCanceledSearchStopsThePageItIsOn()
    {
        StuckPage page;
        SearchTask task;
        task.start({&page}, "word", false);
        QTRY_VERIFY(page.entered);
        task.cancel();
        const bool stopped = task.wait(10000);
        // Released before the result is judged, so the thread ends and lets go of page and task
        // even if the cancel had no effect. Checking first would leave the test with the thread
        // still running.
        page.released = true;
        task.wait();
        QVERIFY(stopped);
    }
};

VESK_TEST_MAIN(TestPdfTasks)
#include "tst_pdftasks.moc"
