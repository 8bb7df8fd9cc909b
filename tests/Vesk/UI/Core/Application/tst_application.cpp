#include "Vesk/UI/Core/Application/Application.h"
#include "tests/support/TestSupport.h"

#include <QExposeEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QWidget* pageWith(QWidget* content)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    return page;
}

// Tab widgets in splitters, `depth` of each nested, a label at the bottom:
// neither kind of container has a layout, so a layout request from the
// label climbs them one round of posted events at a time.
QLabel* nestedLabel(QWidget* window, int depth, QTabWidget** outer)
{
    auto* label = new QLabel(QStringLiteral("x"));
    QWidget* inner = label;
    for (int i = 0; i < depth; ++i) {
        auto* splitter = new QSplitter;
        splitter->addWidget(pageWith(inner));
        auto* tabs = new QTabWidget;
        tabs->addTab(pageWith(splitter), QStringLiteral("tab"));
        inner = tabs;
        *outer = tabs;
    }
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(inner);
    return label;
}

// `window` shown with `depth` levels of nesting (see nestedLabel) and left
// to settle; then counts the outer tab widget's paints. Null when the window
// never came up.
PaintCounter* shownSettled(QWidget& window, int depth, QLabel** label)
{
    QTabWidget* outer = nullptr;
    *label = nestedLabel(&window, depth, &outer);
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    QTest::qWait(100);
    return new PaintCounter(outer);
}

// A widget whose layout asks to be laid out again each time it has been.
class Restless : public QWidget
{
public:
    Restless() { new QVBoxLayout(this); }

protected:
    bool event(QEvent* event) override
    {
        const bool done = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest)
            layout()->invalidate();
        return done;
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void windowPaintedOnceWhenLayoutsSettle_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("one level") << 1;
        QTest::newRow("four levels") << 4;
        QTest::newRow("eight levels") << 8;
    }

    void windowPaintedOnceWhenLayoutsSettle()
    {
        QFETCH(int, depth);
        QWidget window;
        QLabel* label = nullptr;
        PaintCounter* counter = shownSettled(window, depth, &label);
        QVERIFY(counter);

        label->setText(QStringLiteral("a text that needs more room than the one before"));
        QTRY_VERIFY(counter->paints > 0);
        QTest::qWait(200);
        QCOMPARE(counter->paints, 1);
        QCOMPARE(label->size(), label->size().expandedTo(label->minimumSizeHint()));
    }

    // The window system asks for the window (shown, uncovered) while
    // layouts are pending.
    void windowExposedOnceLaidOut()
    {
        QWidget window;
        QLabel* label = nullptr;
        PaintCounter* counter = shownSettled(window, 4, &label);
        QVERIFY(counter);

        label->setText(QStringLiteral("a text that needs more room than the one before"));
        QExposeEvent expose(QRegion(QRect(QPoint(), window.size())));
        QCoreApplication::sendEvent(window.windowHandle(), &expose);
        QTRY_VERIFY(counter->paints > 0);
        QTest::qWait(200);
        QCOMPARE(counter->paints, 1);
    }

    // The window is still painted, and the program goes on.
    void layoutThatNeverSettlesStillPaints()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* restless = new Restless;
        layout->addWidget(restless);
        auto* counter = new PaintCounter(&window);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        restless->layout()->invalidate();
        window.update();
        QTRY_VERIFY(counter->paints > 0);
        bool later = false;
        QTimer::singleShot(0, this, [&later] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    Vesk::Application app(argc, argv, {});
    TestApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
