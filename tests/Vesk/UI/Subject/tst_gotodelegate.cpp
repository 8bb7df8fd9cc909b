/*
 * Feeds hand-made mouse events to GotoDelegate::editorEvent() without a view, and checks where the
 * clicked row's text ends up. A click on the arrow strip stores it in the delegate's menu, from
 * which an entry passes it on; a double click passes it on at once. Page records what arrives
 * through its slot, while the subject route is watched as a signal of the menu.
 */
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Subject/GotoDelegate/GotoDelegate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

using Vesk::UI::Subject::GotoDelegate;
using Vesk::UI::Subject::GotoDelegateMenu;

// Stands for the subject page: the slots the menu reaches by name.
class Page : public QWidget
{
    Q_OBJECT
public:
    QStringList tags;
public slots:
    // Since it is reached by name, a change of name or argument type here still compiles and shows
    // only at run time.
    void onGoToTagsSingle(const QString& item) { tags.append(item); }
};

class TestGotoDelegate : public QObject
{
    Q_OBJECT

    QStandardItemModel m_model{2, 2};

    QStyleOptionViewItem cell(int left) const
    {
        QStyleOptionViewItem option;
        option.rect = QRect(left, 0, 100, 20);
        return option;
    }

    // The cell spans x 100 to 199, so x 119 lies 19 pixels in and x 120 lies 20 pixels in.
    bool send(GotoDelegate& delegate, QEvent::Type type, const QModelIndex& index, int x)
    {
        QMouseEvent event(type, QPointF(x, 5), QPointF(x, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        return delegate.editorEvent(&event, &m_model, cell(100), index);
    }

private slots:
    void initTestCase()
    {
        m_model.setItem(0, 0, new QStandardItem(QStringLiteral("first")));
        m_model.setItem(0, 1, new QStandardItem(QStringLiteral("12")));
        m_model.setItem(1, 0, new QStandardItem(QStringLiteral("second")));
    }

    void menuEntriesByKind_data()
    {
        // Kinds 0 to 2 leave out the entry for their own list, -1 keeps all four, and an unknown
        // kind such as 7 gives an empty menu.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("all") << -1 << QStringList{"Tag", "Subject", "Keyword", "Results"};
        QTest::newRow("keyword list") << 0 << QStringList{"Tag", "Subject", "Results"};
        QTest::newRow("tag list") << 1 << QStringList{"Subject", "Keyword", "Results"};
        QTest::newRow("subject list") << 2 << QStringList{"Tag", "Keyword", "Results"};
        QTest::newRow("other") << 7 << QStringList{};
    }

    void menuEntriesByKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        Page page;
        GotoDelegateMenu menu(kind, &page);
        QStringList texts;
        for (QAction* action : menu.menu()->actions())
            texts.append(action->text());
        QCOMPARE(texts, entries);
    }

    // The arrow strip is 20 pixels from the cell's left edge, in the last
    // column; the menu remembers the row's first column.
    void arrowOpensTheMenuForItsRow()
    {
        Page page;
        GotoDelegate delegate(0, &page);
        // Queued before the click is sent: a popup that runs its own event loop would otherwise
        // hold send() with nobody to close it. With no popup open the timer does nothing.
        const auto closeMenu = [] {
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        };
        closeMenu();
        // Right column, but one pixel past the strip; the next click is inside the strip but in
        // the first column. Neither may store a text.
        QVERIFY(!send(delegate, QEvent::MouseButtonRelease, m_model.index(0, 1), 120));
        QCOMPARE(delegate.gotoMenu()->currentText(), QString());
        closeMenu();
        QVERIFY(!send(delegate, QEvent::MouseButtonRelease, m_model.index(0, 0), 119));
        QCOMPARE(delegate.gotoMenu()->currentText(), QString());
        closeMenu();
        QVERIFY(!send(delegate, QEvent::MouseButtonRelease, m_model.index(0, 1), 119));
        QCOMPARE(delegate.gotoMenu()->currentText(), QStringLiteral("first"));

        // A menu entry sends the remembered item to the page.
        delegate.gotoMenu()->menu()->actions().first()->trigger();
        // Kind 0 has "Tag" as its first entry, which ends in Page's slot.
        QCOMPARE(page.tags, QStringList{"first"});
    }

    void doubleClickFollowsTheItem()
    {
        Page page;
        GotoDelegate tags(0, &page);
        GotoDelegate subjects(1, &page);
        QSignalSpy subject(subjects.gotoMenu(), &GotoDelegateMenu::gotoSubject);
        // Column 1 is clicked, yet the text of column 0 must arrive; x 150 is well outside the
        // arrow strip.
        send(tags, QEvent::MouseButtonDblClick, m_model.index(0, 1), 150);
        send(subjects, QEvent::MouseButtonDblClick, m_model.index(1, 0), 150);
        QCOMPARE(page.tags, QStringList{"first"});
        QCOMPARE(subject.size(), 1);
        QCOMPARE(subject.first().first().toString(), QStringLiteral("second"));
    }

    void digitsInTheLocalesDigits()
    {
        Page page;
        GotoDelegate delegate(0, &page);
        QCOMPARE(delegate.displayText(QStringLiteral("12"), QLocale(QLocale::Persian)), QStringLiteral("۱۲"));
        QCOMPARE(delegate.displayText(QStringLiteral("12"), QLocale(QLocale::English)), QStringLiteral("12"));
    }
};

VESK_TEST_MAIN(TestGotoDelegate)
#include "tst_gotodelegate.moc"
