/*
 * Drives the document setting panel through its child controls and its setters, and checks which
 * signals come out and in which order. Recorder turns the signals into lines of text, so a case
 * can compare a whole sequence at once. The controls are found by object name, which makes those
 * names part of what the panel must keep. The cases build panels of their own, so no control state
 * passes from one to the next.
 */
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

#include "core/settings/ThemeValues.h"
#include "tests/support/FormPages.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using Vesk::UI::Core::DocumentSettingWidget;

namespace {

// Every signal of the panel, in the order it came, as "name(value)".
class Recorder : public QObject
{
public:
    // Logging starts here: whatever the panel sent before is not in the log. The recorder is the
    // context of the connections, and the cases declare it after the panel, so it is destroyed
    // first and takes its connections with it.
    explicit Recorder(DocumentSettingWidget& panel)
    {
        using P = DocumentSettingWidget;
        connect(&panel, &P::changeBackColor, this, [this](const QString& c) { log << "color(" + c + ")"; });
        connect(&panel, &P::showEndOfLine, this, [this](bool b) { add("endOfLine", b); });
        connect(&panel, &P::showDiacritics, this, [this](bool b) { add("diacritics", b); });
        connect(&panel, &P::changeFootnoteStatus, this, [this](bool b) { add("footnote", b); });
        connect(&panel, &P::showPageBreak, this, [this](bool b) { add("pageBreak", b); });
        connect(&panel, &P::showCaret, this, [this](bool b) { add("caret", b); });
        connect(&panel, &P::styleIndexChanged, this,
                [this](int i) { log << QStringLiteral("style(%1)").arg(i); });
    }
    void add(const char* name, bool value)
    {
        log << QStringLiteral("%1(%2)").arg(QLatin1String(name), value ? "1" : "0");
    }
    QStringList log;
};

// Finds a control by type and object name. A control of another type under that name counts as
// missing too. qFatal ends the whole run, so callers can use the result without a null check.
template <typename T>
T* child(const QWidget& panel, const char* name)
{
    auto* found = panel.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in the panel", name);
    return found;
}

QCheckBox* box(const QWidget& panel, const char* name)
{
    return child<QCheckBox>(panel, name);
}

} // namespace

class TestDocumentSettingWidget : public QObject
{
    Q_OBJECT
private slots:
    // The pane's scrolled contents are made under the scroll area's
    // viewport: handed to it filled, they would be restyled whole.
    void contentsAreMadeWhereTheyGo()
    {
        int handed = 0;
        QCOMPARE(Vesk::Testing::pagesFilledWhenHandedOver([] { DocumentSettingWidget panel; }, &handed),
                 QStringList());
        // Without this count, an empty list could also mean that no page was handed over at all.
        QVERIFY(handed >= 1);
    }

    void startsOnTheThemeBackground()
    {
        DocumentSettingWidget panel;
        QCOMPARE(panel.objectName(), QStringLiteral("DocumentSetting"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("DocumentSetting"));
        QVERIFY(child<QPushButton>(panel, "btnNoColor")->isChecked());
        // A new panel does not show the defaults of DocumentSettingData, where footnotes,
        // diacritics and page breaks are on. Its owner has to bring the boxes in line through the
        // setters.
        for (const char* name : {"showFootnoteCheckBtn", "showDiacriticsCheckBtn", "showPageBreakesCheckBtn",
                                 "showCaretCheckBtn", "showEndOfLineCheckBtn"})
            QVERIFY(!box(panel, name)->isChecked());
        QVERIFY(panel.getZoomWidget());
        QCOMPARE(panel.getZoomWidget()->getMinZoomPercent(), 60);
        QCOMPARE(panel.getZoomWidget()->getMaxZoomPercent(), 200);
        // isVisible() is false for children of a window that is not shown, so the panel must be
        // shown before the hidden box can be told from the others.
        panel.show();
        QVERIFY(!box(panel, "showEndOfLineCheckBtn")->isVisible());
        QVERIFY(box(panel, "showCaretCheckBtn")->isVisible());
    }

    // What one click on a control sends, from the boxes' state before it.
    void clicks_data()
    {
        // The first two columns are set before the recorder exists, "sent" is the complete log in
        // order, and the last two are the boxes after the click.
        QTest::addColumn<bool>("footnote");
        QTest::addColumn<bool>("pageBreak");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("footnoteAfter");
        QTest::addColumn<bool>("pageBreakAfter");
        // Read at run time, so the rows do not depend on the actual colour of the theme.
        const QString theme = Vesk::getColor(QStringLiteral("Background"));
        // Footnotes need page breaks, so the page break box is switched on and announced first. No
        // colour is sent here, unlike a direct click on the page break box.
        QTest::newRow("footnote on brings page breaks")
            << false << false << "showFootnoteCheckBtn" << QStringList{"pageBreak(1)", "footnote(1)"} << true
            << true;
        QTest::newRow("footnote on with page breaks")
            << false << true << "showFootnoteCheckBtn" << QStringList{"footnote(1)"} << true << true;
        QTest::newRow("footnote off") << true << true << "showFootnoteCheckBtn" << QStringList{"footnote(0)"}
                                      << false << true;
        // The dependency from the other side: without page breaks the footnotes go as well,
        // announced last, after the background colour is sent again.
        QTest::newRow("page breaks off take footnotes")
            << true << true << "showPageBreakesCheckBtn"
            << QStringList{"pageBreak(0)", "color(" + theme + ")", "footnote(0)"} << false << false;
        QTest::newRow("page breaks on leave footnotes")
            << false << false << "showPageBreakesCheckBtn" << QStringList{"pageBreak(1)", "color(" + theme + ")"}
            << false << true;
        QTest::newRow("diacritics") << false << false << "showDiacriticsCheckBtn" << QStringList{"diacritics(1)"}
                                    << false << false;
        QTest::newRow("caret") << false << false << "showCaretCheckBtn" << QStringList{"caret(1)"} << false
                               << false;
        // Colours are compared as text. The swatches write a space after each comma, while a
        // colour from the dialog comes without spaces.
        QTest::newRow("swatch") << false << false << "btnColor2_4" << QStringList{"color(rgb(233, 184, 182))"}
                                << false << false;
        QTest::newRow("first swatch") << false << false << "btnColor1_1"
                                      << QStringList{"color(rgb(242, 242, 242))"} << false << false;
        QTest::newRow("no colour") << false << false << "btnNoColor" << QStringList{"color(" + theme + ")"} << false
                                   << false;
        QTest::newRow("font") << false << false << "styleRadioButton3" << QStringList{"style(3)"} << false
                              << false;
    }
    void clicks()
    {
        QFETCH(bool, footnote);
        QFETCH(bool, pageBreak);
        QFETCH(QString, clicked);
        QFETCH(QStringList, sent);
        DocumentSettingWidget panel;
        panel.setFootnoteCheckState(footnote);
        panel.setPageBreakesCheckState(pageBreak);
        Recorder recorder(panel);
        // Looked up by the common base class, because the rows name check boxes, push buttons and
        // radio buttons.
        auto* button = panel.findChild<QAbstractButton*>(clicked);
        QVERIFY(button);
        button->click();
        QCOMPARE(recorder.log, sent);
        QTEST(box(panel, "showFootnoteCheckBtn")->isChecked(), "footnoteAfter");
        QTEST(box(panel, "showPageBreakesCheckBtn")->isChecked(), "pageBreakAfter");
    }

    // The owner sets the controls back without hearing of it again; only the
    // colour is sent, so that the owner has the colour in force.
    void settersAreQuiet()
    {
        DocumentSettingWidget panel;
        Recorder recorder(panel);
        // The setters do not apply the dependency that clicks follow: footnotes stay checked
        // although page breaks are set to off right after.
        panel.setFootnoteCheckState(true);
        panel.setPageBreakesCheckState(false);
        QVERIFY(box(panel, "showFootnoteCheckBtn")->isChecked());
        panel.setDiacriticsCheckState(true);
        panel.setShowCaretCheckState(true);
        panel.setEndOfLineCheckState(true);
        QVERIFY(box(panel, "showEndOfLineCheckBtn")->isChecked());
        panel.setStyleIndex(2);
        QVERIFY(child<QRadioButton>(panel, "styleRadioButton2")->isChecked());
        // Indexes outside the range, here 5 and -1, leave the selection as it was. 0 is inside it
        // and takes the check from button 2.
        panel.setStyleIndex(5);
        panel.setStyleIndex(-1);
        QVERIFY(child<QRadioButton>(panel, "styleRadioButton2")->isChecked());
        panel.setStyleIndex(0);
        QVERIFY(!child<QRadioButton>(panel, "styleRadioButton2")->isChecked());
        QVERIFY(recorder.log.isEmpty());

        auto* noColor = child<QPushButton>(panel, "btnNoColor");
        panel.setDefaultColor(QStringLiteral("rgb(177, 176, 167)"));
        QVERIFY(!noColor->isChecked());
        // A null colour means the theme background: btnNoColor is checked again, and the signal
        // carries the resolved theme colour, not an empty string.
        panel.setDefaultColor(QString());
        QVERIFY(noColor->isChecked());
        QCOMPARE(recorder.log, (QStringList{"color(rgb(177, 176, 167))",
                                            "color(" + Vesk::getColor(QStringLiteral("Background")) + ")"}));
    }

    void moreColor()
    {
        DocumentSettingWidget panel;
        Recorder recorder(panel);
        // Clicks btnMoreColor and answers the dialog. The click returns only when the modal dialog
        // has closed, so the answer is queued beforehand and runs inside the dialog's event loop.
        // The log can therefore be read directly after the call.
        auto choose = [&](bool accept) {
            QTimer::singleShot(0, [accept] {
                auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                if (!accept) {
                    dialog->reject();
                    return;
                }
                dialog->setCurrentColor(Qt::red);
                dialog->accept();
            });
            child<QPushButton>(panel, "btnMoreColor")->click();
        };
        // A rejected dialog sends nothing, so the colour in force stays.
        choose(false);
        QVERIFY(recorder.log.isEmpty());
        choose(true);
        QCOMPARE(recorder.log, QStringList{"color(rgb(255,0,0))"});
        QVERIFY(!child<QPushButton>(panel, "btnNoColor")->isChecked());
    }

    void pdfLeavesOnlyTheZoom()
    {
        DocumentSettingWidget panel;
        // The argument says whether the controls are usable, not whether a PDF is open: false
        // disables the buttons outside the zoom widget.
        panel.setPdfDocumentState(false);
        const auto buttons = panel.findChildren<QAbstractButton*>();
        // At least 28 buttons must be found; otherwise the loops below could pass on a nearly
        // empty list.
        QVERIFY(buttons.size() >= 5 + 16 + 2 + 5);
        for (QAbstractButton* button : buttons) {
            // Decided by parentage, so buttons added to the zoom widget later are expected to stay
            // enabled without a change here.
            const bool inZoom = panel.getZoomWidget()->isAncestorOf(button);
            QVERIFY2(button->isEnabled() == inZoom, qPrintable(button->objectName()));
        }
        // Goes over the same buttons again, to show that the state can be undone on a living
        // panel.
        panel.setPdfDocumentState(true);
        for (QAbstractButton* button : buttons)
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
};

VESK_TEST_MAIN(TestDocumentSettingWidget)
#include "tst_documentsettingwidget.moc"
