// Jobs run one per turn of the event loop once started, in order: what is
// posted while one runs (input, a job's own follow-up) comes before the
// next; a job that runs an event loop of its own does not hold the rest;
// jobs left when the queue goes are dropped.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/AppBase/TurnQueue.h"

#include <QEventLoop>
#include <QPointer>

using AppBase::TurnQueue;

namespace {

// Waits until the queue has nothing posted left.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestTurnQueue : public QObject
{
    Q_OBJECT

private slots:
    void oneJobPerTurnInOrder()
    {
        QStringList seen;
        TurnQueue queue;
        // Each job posts a follow-up, as a page made by a job does.
        const auto job = [&seen, &queue](const QString& name) {
            return [&seen, &queue, name] {
                seen << name;
                QMetaObject::invokeMethod(&queue, [&seen, name] { seen << name + "'"; }, Qt::QueuedConnection);
            };
        };
        queue.add(job("a"));
        queue.add([&seen, &queue, job] {
            seen << "b";
            // Queued once started: after those before it.
            queue.add(job("d"));
        });
        queue.add(job("c"));
        settle();
        QVERIFY(seen.isEmpty());
        QVERIFY(!queue.started());

        queue.start();
        QCOMPARE(seen, QStringList{"a"});
        // A later start changes nothing.
        queue.start();
        QCOMPARE(seen, QStringList{"a"});
        // Input comes in between: one pass of the event loop runs no job
        // after another.
        QCoreApplication::processEvents();
        QCOMPARE(seen, (QStringList{"a", "a'"}));
        settle();
        QCOMPARE(seen, (QStringList{"a", "a'", "b", "c", "c'", "d", "d'"}));

        // Once the queue has run dry, a job added runs soon, on its own.
        queue.add(job("e"));
        QCOMPARE(seen.size(), 7);
        settle();
        QCOMPARE(seen.mid(7), (QStringList{"e", "e'"}));
    }

    void jobWithItsOwnEventLoop()
    {
        QStringList seen;
        TurnQueue queue;
        QEventLoop dialog;
        queue.add([&] {
            seen << "dialog";
            dialog.exec();
            seen << "dialog closed";
        });
        queue.add([&] { seen << "library"; });
        queue.add([&] {
            seen << "search";
            dialog.quit();
        });
        queue.start();
        QCOMPARE(seen, (QStringList{"dialog", "library", "search", "dialog closed"}));
    }

    void droppedWhenTheQueueGoes()
    {
        QStringList seen;
        auto* queue = new TurnQueue;
        queue->add([&] { seen << "a"; });
        queue->add([&] { seen << "b"; });
        queue->start();
        delete queue;
        // A job may close the window the queue belongs to.
        QPointer<TurnQueue> closing = new TurnQueue;
        closing->add([&] {
            seen << "closes";
            delete closing.data();
        });
        closing->add([&] { seen << "never"; });
        closing->start();
        settle();
        QCOMPARE(seen, (QStringList{"a", "closes"}));
        QVERIFY(!closing);
    }
};

VESK_TEST_MAIN(TestTurnQueue)

#include "tst_turnqueue.moc"
