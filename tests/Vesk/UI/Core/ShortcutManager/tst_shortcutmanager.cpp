/*
 * Checks how a pressed key becomes a shortcut and which registered view receives it. A view
 * registers a callback that takes the shortcut and an ask-only flag; its result says whether the
 * view answers for that shortcut. The manager first asks, then calls the chosen view again with
 * the flag off, so the callbacks record their work only on that second call or log both. Cases
 * that send real keys must first show the window and wait until it is active.
 */
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include "tests/support/TestSupport.h"

#include <QWidget>

using Vesk::Shortcut;
using Vesk::ShortcutManager;

// Lets the enum travel through a QVariant, which the test data columns and QFETCH rely on.
Q_DECLARE_METATYPE(Vesk::Shortcut)

class TestShortcutManager : public QObject
{
    Q_OBJECT

private slots:
    // Each key of the window reaches the views as the shortcut its tool tips
    // name it by.
    void keysOfTheWindow_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<Shortcut>("shortcut");
        QTest::newRow("find") << QKeySequence("Ctrl+F") << Shortcut::FindSelection;
        QTest::newRow("sync") << QKeySequence("Ctrl+Return") << Shortcut::SyncContents;
        // Return and the keypad's Enter are two different Qt keys, so each needs a row of its own.
        QTest::newRow("sync, keypad") << QKeySequence("Ctrl+Enter") << Shortcut::SyncContents;
        QTest::newRow("bibliography") << QKeySequence("Ctrl+B") << Shortcut::Bibliography;
        QTest::newRow("settings") << QKeySequence("Ctrl+S") << Shortcut::SettingsPane;
        QTest::newRow("contents") << QKeySequence("Ctrl+L") << Shortcut::ContentsPane;
        QTest::newRow("index tool") << QKeySequence("Ctrl+K") << Shortcut::IndexTool;
        QTest::newRow("new collection") << QKeySequence("Alt+D") << Shortcut::NewCollection;
        QTest::newRow("import book") << QKeySequence("Ctrl+O") << Shortcut::ImportBook;
        QTest::newRow("zoom in") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << Shortcut::ZoomIn;
        // Plus and equals are separate key codes, even on layouts where they share one physical
        // key, so zooming in works without Shift.
        QTest::newRow("zoom in, equals") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << Shortcut::ZoomIn;
        // A keypad press carries KeypadModifier, which makes it another key combination than the
        // same sign on the main keys.
        QTest::newRow("zoom in, keypad") << QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus)
                                         << Shortcut::ZoomIn;
        QTest::newRow("zoom out") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << Shortcut::ZoomOut;
        QTest::newRow("zoom out, keypad") << QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus)
                                          << Shortcut::ZoomOut;
        QTest::newRow("zoom reset") << QKeySequence(Qt::CTRL | Qt::Key_0) << Shortcut::ZoomReset;
        QTest::newRow("zoom reset, keypad") << QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_0)
                                            << Shortcut::ZoomReset;
    }
    void keysOfTheWindow()
    {
        QFETCH(QKeySequence, key);
        QFETCH(Shortcut, shortcut);
        QWidget window;
        ShortcutManager::createInstance(&window);
        auto* view = new QWidget(&window);
        QList<Shortcut> handled;
        ShortcutManager::getInstance()->addWidget(view, [&](Shortcut s, bool askOnly) {
            // The asking call is left out; counting it would put the shortcut in the list twice.
            // The comparison at the end thus also proves that the key was handled exactly once.
            if (!askOnly)
                handled << s;
            return true;
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, key);
        QCOMPARE(handled, QList<Shortcut>{shortcut});
    }

    // The first visible view that answers for a shortcut gets it; a hidden
    // one, or one that does not answer, is passed over.
    void firstVisibleViewThatAnswers()
    {
        QWidget window;
        ShortcutManager::createInstance(&window);
        auto* hidden = new QWidget(&window);
        auto* other = new QWidget(&window);
        auto* page = new QWidget(&window);
        QStringList calls;
        auto* manager = ShortcutManager::getInstance();
        // The comma operator logs the call first and then returns true. This view would answer for
        // everything, so only its being hidden can keep it out of the log.
        manager->addWidget(hidden, [&](Shortcut, bool) { return calls << "hidden", true; });
        // Answers for IndexTool alone, so ContentsPane gets one logged question and a refusal, and
        // the search moves on to the next view.
        manager->addWidget(other,
                           [&](Shortcut s, bool) { return calls << "other", s == Shortcut::IndexTool; });
        manager->addWidget(page,
                           [&](Shortcut, bool askOnly) { return calls << (askOnly ? "ask" : "page"), true; });
        window.show();
        hidden->hide();
        QVERIFY(manager->trigger(Shortcut::ContentsPane));
        // One entry for the refusal of the second view, then two for the third: the question and
        // the real call.
        QCOMPARE(calls, (QStringList{"other", "ask", "page"}));
    }

    // Of two views that answer, the one holding the focus gets the key, and
    // a view of the window the key was pressed in goes before another's.
    void focusedViewOfTheWindowFirst()
    {
        QWidget window;
        ShortcutManager::createInstance(&window);
        QWidget other;
        auto* manager = ShortcutManager::getInstance();
        // The second window is added to the same manager, which then serves both.
        manager->initShortcuts(&other);
        QVERIFY(manager->serves(&window) && manager->serves(&other));
        QStringList calls;
        const auto view = [&](QWidget* parent, const QString& name) {
            auto* widget = new QWidget(parent);
            widget->setFocusPolicy(Qt::StrongFocus);
            // The name is captured by value because the parameter is gone once this helper
            // returns, while the list outlives the calls made below.
            manager->addWidget(widget, [&calls, name](Shortcut, bool askOnly) {
                if (!askOnly)
                    calls << name;
                return true;
            });
            return widget;
        };
        // Registered first and visible, so order of registration alone would choose this view. It
        // must lose to the views of the window passed to trigger.
        view(&other, "elsewhere");
        view(&window, "first");
        QWidget* second = view(&window, "second");
        other.show();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(manager->trigger(Shortcut::ZoomIn, &window));
        // With the focus here, the second view must win over the first, although the first was
        // registered earlier and answers too.
        second->setFocus();
        QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(calls, (QStringList{"first", "second"}));
    }

    // A view registered before the window's manager is made (or under an
    // earlier window's) still gets its shortcut.
    void viewsRegisteredEarlierAreKept()
    {
        QWidget window;
        auto* view = new QWidget(&window);
        QList<Shortcut> handled;
        // The registration comes before both createInstance calls below, so it has to survive each
        // of them.
        ShortcutManager::getInstance()->addWidget(view, [&](Shortcut s, bool askOnly) {
            if (!askOnly)
                handled << s;
            return true;
        });
        QWidget earlier;
        ShortcutManager::createInstance(&earlier);
        ShortcutManager::createInstance(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, QKeySequence("Ctrl+L"));
        QCOMPARE(handled, QList<Shortcut>{Shortcut::ContentsPane});
    }
};

VESK_TEST_MAIN(TestShortcutManager)
#include "tst_shortcutmanager.moc"
