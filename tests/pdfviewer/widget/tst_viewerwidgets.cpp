/*
 * Tests the viewer's small widgets one by one: the search line's delayed signal, the progress
 * line's range and painting, the tab bar's visibility and middle clicks, and the tree that stores
 * its expansion in the model. Every slot builds its own widgets and shares no state with the
 * others.
 */
#include "pdfviewer/widget/MiscellaneousWidgets.h"
#include "tests/support/TestSupport.h"

#include <QStandardItemModel>
#include <QTimer>

class TestViewerWidgets : public QObject
{
    Q_OBJECT

    // The edit's delayed search is the only thing that can start one later:
    // no timer of its runs, and nothing is queued.
    static bool nothingPending(const QObject& edit)
    {
        // Delivers queued calls first, so that a queued search would already have reached the
        // caller's spy. Looking at the timers then shows that no search is to come, without
        // waiting for the delay to pass.
        QCoreApplication::processEvents();
        for (const QTimer* timer : edit.findChildren<QTimer*>())
            if (timer->isActive())
                return false;
        return true;
    }

private slots:
    void searchLineWaitsForTheLastKey()
    {
        SearchLineEdit edit;
        // The signal carries the text and whether all tabs are to be searched.
        QSignalSpy searched(&edit, &SearchLineEdit::searchInitiated);
        QTest::keyClicks(&edit, "abc");
        QCOMPARE(searched.size(), 0);
        // Runs the event loop until the signal comes, for three seconds at most.
        QVERIFY(searched.wait(3000));
        QCOMPARE(searched.takeFirst(), (QList<QVariant>{"abc", false}));

        // Return searches at once and stops the timer; Shift alone means all tabs.
        QTest::keyClicks(&edit, "d");
        QTest::keyClick(&edit, Qt::Key_Return);
        // takeFirst() removes the entry, so the later size checks of 0 would catch a second signal
        // for the same key.
        QCOMPARE(searched.takeFirst(), (QList<QVariant>{"abcd", false}));
        QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(searched.takeFirst(), (QList<QVariant>{"abcd", true}));
        // Shift together with Ctrl does not ask for all tabs: the flag is false again.
        QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(searched.takeFirst(), (QList<QVariant>{"abcd", false}));
        // No search is left waiting for the timer.
        QVERIFY(nothingPending(edit));
        QCOMPARE(searched.size(), 0);

        // Text set by the program starts nothing.
        edit.setText("xyz");
        QVERIFY(nothingPending(edit));
        QCOMPARE(searched.size(), 0);
    }

    void progressIsBounded()
    {
        ProgressLineEdit edit;
        edit.setProgress(50);
        // Values out of range are dropped and not clamped: after 150 and -1 the progress is still
        // 50.
        edit.setProgress(150);
        edit.setProgress(-1);
        QCOMPARE(edit.progress(), 50);
        edit.resize(100, 20);
        const QImage image = edit.grab().toImage();
        // At a width of 100 and a progress of 50, x = 25 lies in the filled half and x = 75 beyond
        // it, so their colours must differ.
        QVERIFY(image.pixelColor(75, 10) != image.pixelColor(25, 10));
    }

    void tabBarFollowsItsPolicy()
    {
        TabWidget tabs;
        // Children of a hidden window never count as visible, so without this the checks for a
        // visible bar would fail.
        tabs.show();
        tabs.addTab(new QWidget, "one");
        QVERIFY(!tabs.tabBar()->isVisible());
        tabs.addTab(new QWidget, "two");
        QVERIFY(tabs.tabBar()->isVisible());
        tabs.removeTab(1);
        QVERIFY(!tabs.tabBar()->isVisible());
        tabs.setTabBarPolicy(ShowTabBarAlways);
        QVERIFY(tabs.tabBar()->isVisible());
        tabs.setTabBarPolicy(ShowTabBarNever);
        QVERIFY(!tabs.tabBar()->isVisible());

        TabBar bar;
        // Keeps the one tab from stretching over all 400 pixels, which leaves empty bar at x =
        // 390. A middle click there asks to close tab -1, so receivers must expect that index.
        bar.setExpanding(false);
        bar.addTab("one");
        bar.resize(400, bar.sizeHint().height());
        QSignalSpy close(&bar, &QTabBar::tabCloseRequested);
        QTest::mouseClick(&bar, Qt::MiddleButton, {}, bar.tabRect(0).center());
        QTest::mouseClick(&bar, Qt::MiddleButton, {}, QPoint(390, 5));
        QCOMPARE(close.size(), 2);
        QCOMPARE(close.at(0).at(0).toInt(), 0);
        QCOMPARE(close.at(1).at(0).toInt(), -1);
    }

    void treeKeepsExpansionInTheModel()
    {
        QStandardItemModel model;
        auto* parent = new QStandardItem("parent");
        auto* child = new QStandardItem("child");
        // Gives child a row of its own, so that it has something to expand.
        child->appendRow(new QStandardItem("grandchild"));
        parent->appendRow(child);
        model.appendRow(parent);
        model.appendRow(new QStandardItem("sibling"));

        {
            // The first view writes the expansion into the model under this role and is gone at
            // the end of the block. The second starts collapsed and learns of it through
            // restoreExpansion().
            TreeView view(Qt::UserRole);
            view.setModel(&model);
            view.expand(parent->index());
            QCOMPARE(parent->data(Qt::UserRole).toBool(), true);
        }
        TreeView view(Qt::UserRole);
        view.setModel(&model);
        QVERIFY(!view.isExpanded(parent->index()));
        view.restoreExpansion();
        QVERIFY(view.isExpanded(parent->index()));

        view.expandAll(parent->index());
        QVERIFY(view.isExpanded(child->index()));
        view.collapseAll(parent->index());
        QVERIFY(!view.isExpanded(child->index()));
        QVERIFY(!view.isExpanded(parent->index()));
        // Opens the ancestors of the given index, here child and parent, both collapsed just
        // before.
        view.expandAbove(child->child(0)->index());
        QVERIFY(view.isExpanded(child->index()));
        QVERIFY(view.isExpanded(parent->index()));
    }
};

VESK_TEST_MAIN(TestViewerWidgets)
#include "tst_viewerwidgets.moc"
