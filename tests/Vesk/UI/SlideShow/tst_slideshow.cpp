// The slide show over a web view that records the scripts it is given, as
// the page would receive them.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace Vesk::UI;
using Vesk::UI::SlideShow::SlideData;
using Vesk::UI::SlideShow::SlideShowForm;
using Vesk::UI::SlideShow::SlideShowWidget;

namespace {

// Shared by all the recording views, since the widgets under test create the views themselves and
// the tests need a place to read from. Scripts are kept in the order they were sent, and init()
// empties this list before each test, so a test can check exact counts.
QStringList g_scripts;
QString g_url;
QStringList g_registered;

class RecordingView : public Core::IWebEngineView
{
public:
    using Core::IWebEngineView::IWebEngineView;
    // The script is only noted, never run, and the result callback is dropped. Nothing comes back
    // from a page, so a test must play the page's part itself by calling the form or the bridge.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)>) override
    {
        g_scripts << script;
    }
    void registerObject(const QString& name, QObject* object) override
    {
        // Name and class are joined into one string, so a single lookup proves both what was
        // registered and under which name.
        g_registered << name + QLatin1Char(':') + object->metaObject()->className();
    }
    // Nothing is loaded, so no load ever finishes by itself: tests call onViewLoadCompleted() at
    // the moment they want the page to be ready.
    void setUrl(const QUrl& url) override { g_url = url.toString(); }
};

class RecordingFactory : public Core::IWebEngineViewFactory
{
public:
    Core::IWebEngineView* create(QWidget* parent) const override { return new RecordingView(parent); }
};

} // namespace

class TestSlideShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { g_scripts.clear(); }
    void listTextIsJsonThatSurvivesQuotes();
    void listWaitsForThePage();
    void pageStartsOnThePictureShown();
    void playPauseAndStepping();
    void statusAndChangeItem();
    void largeViewZoom();
    void doubleClickRestartsAfterAPause();
    void bridgeChecksArguments();

private:
    QVector<SlideData> slides(int n);
    // Lives as long as the test object, so picture files stay readable for every widget. Each call
    // of slides() writes the same names again from p0.png on.
    QTemporaryDir m_dir;
};

void TestSlideShow::initTestCase()
{
    // Must come before the first widget is built, so that its web view is made by the recording
    // factory.
    Core::IWebEngineViewFactory::setInstance(std::make_shared<RecordingFactory>());
}

QVector<SlideData> TestSlideShow::slides(int n)
{
    QVector<SlideData> list;
    for (int i = 0; i < n; ++i) {
        const QString path = m_dir.path() + QStringLiteral("/p%1.png").arg(i);
        // Each picture is one pixel wider than the one before: 40x30, 41x30, 42x30.
        QImage image(40 + i, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        SlideData slide;
        slide.imagePath = path;
        list << slide;
    }
    return list;
}

void TestSlideShow::listTextIsJsonThatSurvivesQuotes()
{
    SlideData odd;
    // One path with a single quote, double quotes, a backslash and a closing script tag: the
    // characters that could end a string or a script block early.
    odd.imagePath = QStringLiteral("/g/it's \"x\"\\</script>.png");
    const QString text = SlideShowForm::slideListText({odd}, true);
    const QJsonObject list = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(list.value("autoPlay").toString(), QString("true"));
    QCOMPARE(list.value("controls").toString(), QString("false"));
    QCOMPARE(list.value("sleepDuratinon").toString(), QString("4000"));
    QCOMPARE(list.value("slideChangingDuration").toString(), QString("500"));
    // The image is stored as a URL, so it is turned back into a local path before comparing.
    const QUrl url(list.value("slides").toArray().at(0).toObject().value("image").toString());
    QCOMPARE(url.toLocalFile(), odd.imagePath);
    QVERIFY(!text.contains("</"));
    QCOMPARE(SlideShowForm::slideListText({}, false),
             QString(R"({"autoPlay":"false","controls":"false","sleepDuratinon":"4000",)"
                     R"("slideChangingDuration":"500","slides":[]})"));
}

void TestSlideShow::listWaitsForThePage()
{
    SlideShowWidget widget;
    widget.setSlideList(slides(3));
    widget.show();
    SlideShowForm* form = widget.form();
    QVERIFY(form->webEngineView());
    QCOMPARE(g_url, QString("qrc:/SliderShow/SliderIndex.html"));
    QVERIFY(g_registered.contains("qt:Vesk::UI::SlideShow::SlideShowBridge"));
    QVERIFY(g_scripts.isEmpty()); // the page is not there yet

    // Stands in for the page finishing its load; the list held back until now goes out as one
    // script.
    form->onViewLoadCompleted();
    QCOMPARE(g_scripts.size(), 1);
    QVERIFY(g_scripts.first().startsWith("setList([\""));
    QCOMPARE(form->currentStackPage(), 1);
}

void TestSlideShow::pageStartsOnThePictureShown()
{
    SlideShowWidget widget;
    widget.setSlideList(slides(3));
    widget.show();
    widget.showSlide(2); // before the page is there: no script for it
    QVERIFY(g_scripts.isEmpty());
    widget.form()->onViewLoadCompleted();
    // Order matters here: the page gets its list first and only then the index to show, which
    // counts from 0.
    QCOMPARE(g_scripts.size(), 2);
    QVERIFY(g_scripts.first().startsWith("setList("));
    QCOMPARE(g_scripts.last(), QString("showSlide(2)"));
}

void TestSlideShow::playPauseAndStepping()
{
    SlideShowWidget widget;
    widget.setSlideList(slides(3));
    widget.show();
    SlideShowForm* form = widget.form();
    form->onViewLoadCompleted();
    g_scripts.clear();

    form->playClicked();
    QVERIFY(form->isPlaying());
    QCOMPARE(form->currentStackPage(), 0);
    QCOMPARE(g_scripts, QStringList{"playPause()"});
    // Status numbers count from 1 while script indexes count from 0: slide 2 of 3 here becomes
    // showSlide(1) below.
    form->setStatus(2, 3); // the page moved on
    // Pausing puts the slide on screen into the large view.
    widget.pauseSlide();
    QVERIFY(!form->isPlaying());
    QCOMPARE(form->currentStackPage(), 1);
    QCOMPARE(form->currentNumber(), 2);
    QVERIFY(form->hasPicture());
    QVERIFY(g_scripts.contains("showSlide(1)"));

    g_scripts.clear();
    form->next();
    form->prev();
    // Stepping is left to the page, and the stack returns from the large view (1) to the running
    // show (0).
    QCOMPARE(g_scripts, (QStringList{"next()", "prev()"}));
    QCOMPARE(form->currentStackPage(), 0);

    widget.showSlide(2);
    QCOMPARE(form->currentStackPage(), 1);
    QCOMPARE(g_scripts.last(), QString("showSlide(2)"));
    QCOMPARE(form->currentNumber(), 3);
}

void TestSlideShow::statusAndChangeItem()
{
    SlideShowWidget widget;
    QSignalSpy spy(&widget, &SlideShowWidget::changeItem);
    // The default locale is process-wide, so it is changed only around the one call that formats
    // the text. No check stands between, as a failing one would return and leave Persian set for
    // later tests.
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    widget.form()->setStatus(3, 12);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(spy.size(), 1);
    // The signal carries the index from 0, so status number 3 arrives as 2.
    QCOMPARE(spy.first().first().toInt(), 2);
    const QString status = widget.form()->findChild<QLabel*>("lbl_status")->text();
    // Extended Arabic-Indic digits, reading 3 / 12.
    QCOMPARE(status, QString(QChar(0x06F3)) + " / " + QChar(0x06F1) + QChar(0x06F2));
}

void TestSlideShow::largeViewZoom()
{
    SlideShowWidget widget;
    widget.resize(600, 400);
    widget.setSlideList(slides(2));
    widget.show();
    widget.showSlide(0);
    auto* view = widget.findChild<myQGraphicsView*>();
    QVERIFY(view);
    QSignalSpy spy(view, &myQGraphicsView::zoomChange);
    // One notch is a delta of 120, sent with Ctrl held. It goes to the viewport, which is where a
    // scroll area receives its wheel events.
    auto wheel = [view](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    const qreal fitted = view->transform().m11();
    wheel(120);
    wheel(120);
    // Two notches lead from level 1 to 3, at four times the fitted scale.
    QCOMPARE(view->zoomLevel, 3);
    QCOMPARE(view->transform().m11(), fitted * 4);
    wheel(120); // at the top: nothing
    QCOMPARE(spy.size(), 2);
    // Levels run 3, 2, 1, 0 and the fourth notch has no effect, so three signals join the earlier
    // two.
    for (int i = 0; i < 4; ++i)
        wheel(-120);
    QCOMPARE(view->zoomLevel, 0);
    QCOMPARE(spy.size(), 5);
    // A new picture starts fitted, at level 1.
    widget.showSlide(1);
    QCOMPARE(view->zoomLevel, 1);
    QCOMPARE(widget.form()->zoomLevel(), 1);
}

void TestSlideShow::doubleClickRestartsAfterAPause()
{
    SlideShowWidget widget;
    widget.setSlideList(slides(2));
    widget.show();
    widget.form()->onViewLoadCompleted();
    widget.showSlide(1);
    auto* view = widget.findChild<myQGraphicsView*>();
    g_scripts.clear();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    QVERIFY(g_scripts.isEmpty()); // too soon after the picture came
    // Long enough for the view to accept a double click again; the same click is then answered by
    // sending the whole list anew.
    QTest::qWait(550);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton);
    QCOMPARE(g_scripts.size(), 1);
    QVERIFY(g_scripts.first().startsWith("setList("));
}

void TestSlideShow::bridgeChecksArguments()
{
    SlideShowWidget widget;
    widget.setSlideList(slides(2));
    widget.show();
    auto* bridge = widget.form()->findChild<Vesk::UI::SlideShow::SlideShowBridge*>();
    QVERIFY(bridge);
    QSignalSpy spy(&widget, &SlideShowWidget::changeItem);
    // With two slides only indexes 0 and 1 are valid; 7 and -1 must leave the large view without a
    // picture.
    bridge->displayLarge(7);
    bridge->displayLarge(-1);
    QVERIFY(!widget.form()->hasPicture());
    // Number 5 of 2 is out of range, so no changeItem may follow.
    bridge->setStatus(5, 2);
    QCOMPARE(spy.size(), 0);
    bridge->displayLarge(1);
    QVERIFY(widget.form()->hasPicture());
    // Index 1 passes the check and is reported as number 2.
    QCOMPARE(widget.form()->currentNumber(), 2);
}

VESK_TEST_MAIN(TestSlideShow)
#include "tst_slideshow.moc"
