/*
 * Checks how ZoomWidget turns slider positions, factors, steps, keys and the wheel into one
 * percent, and when it reports a change through valueChange. The slider runs from 0 to 1200 with
 * 100 percent at 600, and each half has a scale of its own. A second mode replaces the label with
 * a combo box whose first entry is the percent and whose others fit the page. The percent text
 * follows the default locale, so init() sets the C locale before each test and the localised test
 * changes it on purpose.
 */
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using Vesk::UI::Core::ZoomWidget;

namespace {

// Looks up the inner widgets by object name. They belong to the ZoomWidget, so a Parts must not be
// used after it; a name that is not found gives null, which form() checks for.
struct Parts
{
    explicit Parts(ZoomWidget& w)
        : label(w.findChild<QLabel*>("lbl_zoom")), combo(w.findChild<QComboBox*>("comboBox")),
          slider(w.findChild<QSlider*>("horizontalSlider")), in(w.findChild<QPushButton*>("zoomInBtn")),
          out(w.findChild<QPushButton*>("zoomOutBtn"))
    {}
    QLabel* label;
    QComboBox* combo;
    QSlider* slider;
    QPushButton* in;
    QPushButton* out;
};

// The L in %L1 formats the number with the default locale, so the result depends on the locale set
// when it is called.
QString percent(int p)
{
    return QStringLiteral("%L1%").arg(p);
}

} // namespace

class TestZoomWidget : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void form()
    {
        ZoomWidget zoom(nullptr, ZoomWidget::Vertical);
        Parts p(zoom);
        QVERIFY(p.label && p.combo && p.slider && p.in && p.out);
        QCOMPARE(zoom.objectName(), QString("Zoom"));
        // Vertical was passed to the constructor, yet the widget reports Horizontal.
        QCOMPARE(zoom.getOrientation(), ZoomWidget::Horizontal);
        QCOMPARE(p.slider->maximum(), 1200);
        QCOMPARE(p.slider->value(), 600);
        QCOMPARE(p.label->text(), percent(100));
        QCOMPARE(p.in->property("veskStyleSheetType").toString(), QString("veskZoomIn"));
        QCOMPARE(p.in->shortcut(), QKeySequence("Ctrl++"));
        QVERIFY(p.combo->isHidden());
        QCOMPARE(zoom.property("MinimumPercent").toInt(), 40);
        QCOMPARE(zoom.property("MaximumPercent").toInt(), 500);
    }

    void sliderPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("shown");
        // The left half spreads 40 to 100 over 600 positions: 300 gives 40 + 60 * 300 / 600 = 70.
        // The right half spreads 100 to 500: 900 gives 100 + 400 * 300 / 600 = 300.
        QTest::newRow("left end") << 0 << 40;
        QTest::newRow("left half") << 300 << 70;
        QTest::newRow("middle") << 600 << 100;
        QTest::newRow("right half") << 900 << 300;
        QTest::newRow("right end") << 1200 << 500;
    }
    void sliderPositions()
    {
        QFETCH(int, position);
        QFETCH(int, shown);
        ZoomWidget zoom;
        Parts p(zoom);
        QSignalSpy values(&zoom, &ZoomWidget::valueChange);
        p.slider->setValue(position);
        QCOMPARE(p.label->text(), percent(shown));
        QCOMPARE(zoom.getZoomPos(), shown);
        // The slider already stands at 600, and setting the same value again signals nothing, so
        // the middle row expects no report.
        QCOMPARE(values.count(), shown == 100 ? 0 : 1);
        // The signal carries a factor, not a percent: 70 is reported as 0.7.
        if (shown != 100)
            QCOMPARE(values.first().first().toFloat(), float(shown / 100.0));
    }

    void factorsAndSteps()
    {
        ZoomWidget zoom;
        Parts p(zoom);
        // 1.25f is taken as a factor, 125 percent, and cut down to the ten below, 120. The whole
        // numbers further down are taken as percents.
        zoom.setZoomValue(1.25f);
        QCOMPARE(p.label->text(), percent(120));
        zoom.setZoomValue(0.1f);
        QCOMPARE(p.label->text(), percent(40));
        // A step at either limit stays there: 40 does not go lower and 500 does not go higher.
        zoom.onZoomOut();
        QCOMPARE(zoom.getZoomPos(), 40);
        zoom.setZoomValue(500);
        zoom.onZoomIn();
        QCOMPARE(zoom.getZoomPos(), 500);
        // 95 is held as 90, which is why one step in gives 100 and one step out gives 80, not 85.
        zoom.setZoomValue(95);
        zoom.onZoomIn();
        QCOMPARE(zoom.getZoomPos(), 100);
        zoom.setZoomValue(95);
        zoom.onZoomOut();
        QCOMPARE(zoom.getZoomPos(), 80);

        // A factor that leaves the percent where it is reports nothing.
        QSignalSpy values(&zoom, &ZoomWidget::valueChange);
        // 0.85 is 85 percent, cut down to 80, where the widget already stands.
        zoom.setZoomValue(0.85f);
        QCOMPARE(values.count(), 0);
        zoom.setZoomValue(2.0f);
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().first().toFloat(), 2.0f);
    }

    // Its keys act once it is shown: through the window's own keys where
    // the shortcut manager serves the window (the buttons then keep none,
    // which would cancel those out), through its buttons elsewhere.
    void keysWhereverItIsShown()
    {
        QWidget served;
        Vesk::ShortcutManager::createInstance(&served);
        auto* zoom = new ZoomWidget(&served);
        Parts p(*zoom);
        // The buttons have their keys from construction; they lose them only when shown in a
        // served window.
        QVERIFY(!p.in->shortcut().isEmpty());
        served.show();
        served.activateWindow();
        // Key events need an active window, so nothing is sent before this.
        QVERIFY(QTest::qWaitForWindowActive(&served));
        QVERIFY(p.in->shortcut().isEmpty() && p.out->shortcut().isEmpty());
        QTest::keySequence(&served, QKeySequence(Qt::CTRL | Qt::Key_Equal));
        // One step in from 100; the two steps out that follow lead through 100 to 90.
        QCOMPARE(zoom->getZoomPos(), 110);
        QTest::keySequence(&served, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QTest::keySequence(&served, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(zoom->getZoomPos(), 90);

        // No shortcut manager was created for this window, so the button keeps its key and does
        // the work.
        ZoomWidget own;
        Parts q(own);
        own.show();
        own.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&own));
        QCOMPARE(q.in->shortcut(), QKeySequence(QStringLiteral("Ctrl++")));
        QTest::keySequence(&own, QKeySequence(QStringLiteral("Ctrl++")));
        // A button pressed by its key clicks a moment later.
        QTRY_COMPARE(own.getZoomPos(), 110);
    }

    void wheelMovesOneStep()
    {
        ZoomWidget zoom;
        Parts p(zoom);
        // An angle of 120 is one notch of an ordinary wheel and moves one step up, from 100 to
        // 110.
        QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.slider, &up);
        QCOMPARE(zoom.getZoomPos(), 110);
        // An angle of zero is not ignored: it counts as a step down, from 110 back to 100.
        QWheelEvent still(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.slider, &still);
        QCOMPARE(zoom.getZoomPos(), 100);
    }

    void limits()
    {
        ZoomWidget zoom;
        // A minimum below 1 is raised to 1, and a maximum above 500 is lowered to 500.
        zoom.setMinZoomPercent(0);
        QCOMPARE(zoom.getMinZoomPercent(), 1);
        zoom.setMaxZoomPercent(900);
        QCOMPARE(zoom.getMaxZoomPercent(), 500);
        zoom.setMaxZoomPercent(200);
        // The two limits may meet but not cross. With the maximum at 200, a minimum of 300 becomes
        // 200; with the minimum at 150, a maximum of 100 becomes 150.
        zoom.setMinZoomPercent(300);
        QCOMPARE(zoom.getMinZoomPercent(), 200);
        zoom.setMinZoomPercent(150);
        zoom.setMaxZoomPercent(100);
        QCOMPARE(zoom.getMaxZoomPercent(), 150);
        // A minimum of 100 would divide by zero.
        ZoomWidget hundred;
        hundred.setMinZoomPercent(100);
        hundred.setZoomValue(100);
        QCOMPARE(hundred.getZoomPos(), 100);
        zoom.setSliderDisable(true);
        QVERIFY(!Parts(zoom).slider->isEnabled());
    }

    void pageFit()
    {
        ZoomWidget zoom;
        Parts p(zoom);
        // isVisible() is true only inside a shown window, so the visibility checks below need
        // this.
        zoom.show();
        QSignalSpy values(&zoom, &ZoomWidget::valueChange);
        QSignalSpy modes(&zoom, &ZoomWidget::zoomPageModeIndex);
        zoom.setZoomValue(150);
        // Drops the report caused by setting 150, so that the next count covers only the switch of
        // mode.
        values.clear();
        zoom.setPageSizeEffect(true);
        QCOMPARE(values.count(), 1);
        QVERIFY(p.combo->isVisible() && !p.label->isVisible());
        QCOMPARE(p.combo->count(), 3);
        QCOMPARE(p.combo->itemText(1), QString("Page Width"));

        // Entry 0 is the percent, so the page mode reported is the entry less one: entry 2 gives
        // mode 1, entry 1 gives mode 0.
        p.combo->setCurrentIndex(2);
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.last().first().toInt(), 1);
        QVERIFY(!p.slider->isVisible() && !p.in->isVisible());
        QCOMPARE(p.combo->maximumWidth(), 150);
        // A percent shown now selects the percent entry but leaves the
        // slider hidden.
        zoom.setZoomValue(120);
        QCOMPARE(p.combo->currentIndex(), 0);
        QCOMPARE(p.combo->itemText(0), percent(120));
        QVERIFY(!p.slider->isVisible());
        p.combo->setCurrentIndex(1);
        QCOMPARE(modes.last().first().toInt(), 0);
        values.clear();
        // Choosing the percent entry in the combo box leaves the page fit: the factor is reported,
        // the slider comes back and the box narrows from 150 to 80.
        p.combo->setCurrentIndex(0);
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().first().toFloat(), 1.2f);
        QVERIFY(p.slider->isVisible());
        QCOMPARE(p.combo->maximumWidth(), 80);

        // Goes back to fitting the page width, which is entry 1 and mode 0, and hides the slider
        // again.
        zoom.onUpdateZoomValue();
        QCOMPARE(p.combo->currentIndex(), 1);
        QCOMPARE(modes.last().first().toInt(), 0);
        QVERIFY(!p.slider->isVisible());
    }

    // Persian and Arabic write their own digits and the Arabic percent sign,
    // also after a switch from another language.
    void localisedPercent_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran) << QString::fromUtf8("۱۲۰٪");
        QTest::newRow("ar") << QLocale(QLocale::Arabic) << QString::fromUtf8("١٢٠٪");
        QTest::newRow("en") << QLocale(QLocale::English) << QStringLiteral("120%");
    }
    void localisedPercent()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        {
            ZoomWidget zoom;
            Parts p(zoom);
            zoom.setZoomValue(120);
            QCOMPARE(p.label->text(), text);
        }
        // The second widget starts in another language than the row's, Persian for English and
        // English for the rest, so the language change has something to alter.
        QLocale::setDefault(locale.language() == QLocale::English ? QLocale(QLocale::Persian)
                                                                  : QLocale(QLocale::English));
        ZoomWidget zoom;
        Parts p(zoom);
        zoom.setZoomValue(120);
        QLocale::setDefault(locale);
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers before it returns, so the label is already rewritten when it is
        // compared.
        QCoreApplication::sendEvent(&zoom, &change);
        QCOMPARE(p.label->text(), text);
        // init() sets the C locale again as well, which covers a row that ended early at a failed
        // check.
        QLocale::setDefault(QLocale::c());
    }
};

VESK_TEST_MAIN(TestZoomWidget)
#include "tst_zoomwidget.moc"
