/*
 * Connects the controls of the generated form to the panel's signals. The constructor does all the
 * wiring, and it listens to clicked, which a button sends for the user's action but not for
 * setChecked(), so the owner can load settings through the setters without hearing them back.
 * Every colour, whether from a swatch, the colour dialog, the no-colour button or the owner,
 * passes through setBackColor(), which records and announces it. Page breaks and footnotes are
 * tied together: footnotes are never left on by a click that turns page breaks off.
 */
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"

#include "ui_DocumentSetting.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/ThemeValues.h"

#include <QColorDialog>
#include <QSignalMapper>

namespace Vesk::UI::Core {

namespace {
// The swatches' colours, top row then bottom row.
const char* const kTopRow[8] = {"rgb(242, 242, 242)", "rgb(214, 212, 202)", "rgb(210, 218, 229)",
                                "rgb(244, 219, 218)", "rgb(234, 241, 221)", "rgb(229, 223, 235)",
                                "rgb(216, 237, 242)", "rgb(255, 234, 218)"};
const char* const kBottomRow[8] = {"rgb(215, 215, 215)", "rgb(177, 176, 167)", "rgb(217, 228, 240)",
                                   "rgb(233, 184, 182)", "rgb(213, 226, 188)", "rgb(203, 191, 215)",
                                   "rgb(176, 220, 231)", "rgb(255, 212, 181)"};
} // namespace

DocumentSettingWidget::DocumentSettingWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::DocumentSetting), currentColor(QStringLiteral("")),
      documentLanguage(QLocale::Persian)
{
    ui->setupUi(this);

    QRadioButton* const styles[5] = {ui->styleRadioButton0, ui->styleRadioButton1, ui->styleRadioButton2,
                                     ui->styleRadioButton3, ui->styleRadioButton4};
    // Each lambda holds its own copy of i, so the third button sends styleIndexChanged(2).
    for (int i = 0; i < 5; ++i)
        connect(styles[i], &QRadioButton::clicked, this, [this, i] { emit styleIndexChanged(i); });

    // The mapper turns sixteen argument-less clicks into one call with the colour text belonging
    // to the clicked swatch.
    auto* mapper = new QSignalMapper(this);
    connect(mapper, &QSignalMapper::mappedString, this, &DocumentSettingWidget::setBackColor,
            Qt::UniqueConnection);
    for (int row = 0; row < 2; ++row) {
        for (int k = 1; k <= 8; ++k) {
            // The form must name its swatches btnColor1_1 to btnColor2_8, counted from 1, while
            // the arrays count from 0. With row = 1 and k = 3 this finds btnColor2_3 and gives it
            // kBottomRow[2], "rgb(217, 228, 240)".
            auto* swatch = findChild<QPushButton*>(QStringLiteral("btnColor%1_%2").arg(row + 1).arg(k));
            connect(swatch, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
            mapper->setMapping(swatch, QLatin1String(row == 0 ? kTopRow[k - 1] : kBottomRow[k - 1]));
        }
    }
    connect(ui->btnMoreColor, &QPushButton::clicked, this, &DocumentSettingWidget::onMoreColor);
    connect(ui->btnNoColor, &QPushButton::clicked, this, &DocumentSettingWidget::onNoColor);
    // The blue behind the no-colour swatch is the ring a chosen swatch shows
    // around it; the form's rule would paint the swatch itself blue too.
    ui->noColorBgWidget->setStyleSheet(QStringLiteral("#noColorBgWidget { background-color: rgb(0, 0, 255); }"));

    connect(ui->showEndOfLineCheckBtn, &QCheckBox::clicked, this, &DocumentSettingWidget::showEndOfLine);
    connect(ui->showDiacriticsCheckBtn, &QCheckBox::clicked, this, &DocumentSettingWidget::showDiacritics);
    connect(ui->showCaretCheckBtn, &QCheckBox::clicked, this, &DocumentSettingWidget::showCaret);

    auto* tracker = AnalyticsUtil::instance();
    connect(ui->showCaretCheckBtn, &QCheckBox::clicked, this,
            [tracker](bool checked) { tracker->trackChangeCaret(checked); });
    connect(ui->showEndOfLineCheckBtn, &QCheckBox::clicked, this,
            [tracker](bool checked) { tracker->trackChangeEndOfLine(checked); });
    connect(ui->showDiacriticsCheckBtn, &QCheckBox::clicked, this,
            [tracker](bool checked) { tracker->trackChangeDiacritics(checked); });
    // Footnotes are drawn inside the page layout: without page breaks
    // there are none to show.
    connect(ui->showPageBreakesCheckBtn, &QCheckBox::clicked, this, [this, tracker](bool checked) {
        // Sent before the colour, so that the owner already knows the new layout when
        // changeBackColor arrives.
        emit showPageBreak(checked);
        // The background style differs with the layout; the owner rebuilds it.
        setBackColor(QString(currentColor));
        tracker->trackChangePageBreaks(checked);
        if (!checked) {
            // setChecked() does not send clicked, so the handler below stays quiet and the signal
            // has to be sent by hand. It goes out even when footnotes were off already.
            ui->showFootnoteCheckBtn->setChecked(false);
            emit changeFootnoteStatus(false);
        }
    });
    connect(ui->showFootnoteCheckBtn, &QCheckBox::clicked, this, [this, tracker](bool checked) {
        // The reverse of the rule above: footnotes need page breaks. If both are off and the user
        // ticks footnotes, showPageBreak(true) goes out first and changeFootnoteStatus(true) after
        // it.
        if (checked && !ui->showPageBreakesCheckBtn->isChecked()) {
            ui->showPageBreakesCheckBtn->setChecked(true);
            emit showPageBreak(true);
            tracker->trackChangePageBreaks(true);
        }
        emit changeFootnoteStatus(checked);
        tracker->trackChangeFootnotes(checked);
    });

    // Sets the starting colour to the theme's background. The signal sent here reaches no owner,
    // as none can connect before the constructor ends; an owner that needs the colour must set it
    // later.
    onNoColor();
    // Only the box is hidden; its connections and setEndOfLineCheckState() still work.
    ui->showEndOfLineCheckBtn->hide();
    // The direction follows the application's default locale, not documentLanguage.
    setLayoutDirection(QLocale().textDirection());
}

DocumentSettingWidget::~DocumentSettingWidget()
{
    // Frees only the generated holder of pointers; the controls are children of this widget and go
    // with it.
    delete ui;
}

ZoomWidget* DocumentSettingWidget::getZoomWidget() const
{
    // Belongs to the form, so the caller may connect to it but must not delete it.
    return ui->ZoomSlider_h;
}

void DocumentSettingWidget::setZoomShown(bool shown)
{
    ui->widget_6->setVisible(shown);
    ui->widget_7->setVisible(shown);
}

void DocumentSettingWidget::setPdfDocumentState(bool enabled) const
{
    // Enabling leaves each control's checked state as it was, so the settings reappear unchanged
    // after a PDF book.
    for (QCheckBox* box : {ui->showFootnoteCheckBtn, ui->showDiacriticsCheckBtn, ui->showPageBreakesCheckBtn,
                           ui->showCaretCheckBtn, ui->showEndOfLineCheckBtn})
        box->setEnabled(enabled);
    for (int row = 1; row <= 2; ++row)
        for (int k = 1; k <= 8; ++k)
            findChild<QPushButton*>(QStringLiteral("btnColor%1_%2").arg(row).arg(k))->setEnabled(enabled);
    ui->btnNoColor->setEnabled(enabled);
    ui->btnMoreColor->setEnabled(enabled);
    for (QRadioButton* r : {ui->styleRadioButton0, ui->styleRadioButton1, ui->styleRadioButton2,
                            ui->styleRadioButton3, ui->styleRadioButton4})
        r->setEnabled(enabled);
}

void DocumentSettingWidget::setFootnoteCheckState(bool checked)
{
    ui->showFootnoteCheckBtn->setChecked(checked);
}

void DocumentSettingWidget::setDiacriticsCheckState(bool checked)
{
    ui->showDiacriticsCheckBtn->setChecked(checked);
}

void DocumentSettingWidget::setEndOfLineCheckState(bool checked)
{
    ui->showEndOfLineCheckBtn->setChecked(checked);
}

void DocumentSettingWidget::setShowCaretCheckState(bool checked)
{
    ui->showCaretCheckBtn->setChecked(checked);
}

void DocumentSettingWidget::setPageBreakesCheckState(bool checked)
{
    ui->showPageBreakesCheckBtn->setChecked(checked);
}

void DocumentSettingWidget::setStyleIndex(int index)
{
    QRadioButton* const styles[5] = {ui->styleRadioButton0, ui->styleRadioButton1, ui->styleRadioButton2,
                                     ui->styleRadioButton3, ui->styleRadioButton4};
    // The check guards the array access; an index such as 5 leaves the present choice standing.
    if (index >= 0 && index < 5)
        styles[index]->setChecked(true);
}

void DocumentSettingWidget::setDefaultColor(const QString& color)
{
    if (color.isEmpty())
        onNoColor();
    else
        setBackColor(color);
}

void DocumentSettingWidget::setDocumentLanguage(QLocale::Language language)
{
    documentLanguage = language;
}

void DocumentSettingWidget::setBackColor(QString color)
{
    // Recorded before the signal, since the page-break handler sends this value again. The signal
    // goes out even if the colour is the same as before.
    currentColor = color;
    emit changeBackColor(color);
    // This compares text, not colours: "rgb(1, 2, 3)" and "rgb(1,2,3)" would count as different.
    ui->btnNoColor->setChecked(color == Vesk::getColor(QStringLiteral("Background")));
}

void DocumentSettingWidget::onMoreColor()
{
    const QColor chosen =
        QColorDialog::getColor(Vesk::getQColor(QStringLiteral("Background")), this, QString(), {});
    // A cancelled dialog returns an invalid colour, and then nothing changes and no signal is
    // sent.
    if (!chosen.isValid())
        return;
    // Red 255, green 128 and blue 0 become "rgb(255,128,0)"; an alpha value is not kept.
    setBackColor(QStringLiteral("rgb(%1,%2,%3)").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue()));
}

void DocumentSettingWidget::onNoColor()
{
    setBackColor(Vesk::getColor(QStringLiteral("Background")));
    // Leaves the button checked whatever the text comparison in setBackColor() found.
    ui->btnNoColor->setChecked(true);
}

void DocumentSettingWidget::changeEvent(QEvent* event)
{
    // Qt sends this when a translator is installed or removed. The texts are set again, and the
    // direction too, as the new language may run the other way.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setLayoutDirection(QLocale().textDirection());
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
