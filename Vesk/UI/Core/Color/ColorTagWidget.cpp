/*
 * Builds a strip of six square buttons and turns a click on one into colorClicked() with its
 * colour. The colour model supplies both the fill and the tool tip, and its row n belongs to
 * buttons[n] throughout. The background follows the default locale and is set in the constructor
 * and again on a language change.
 */
#include "Vesk/UI/Core/Color/ColorTagWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>

namespace Vesk::UI::Core {

ColorTagWidget::ColorTagWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorTag"));
    resize(152, 24);
    setWindowTitle(QStringLiteral("ColorTag"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    outer->addWidget(widget_2);
    auto* row = new QHBoxLayout(widget_2);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Created from 6 down to 1, so btn6 comes first in the layout and btn1 last, while buttons[0]
    // is btn1 and shows colour 0.
    for (int n = 6; n >= 1; --n) {
        auto* button = new QPushButton(widget_2);
        button->setObjectName(QStringLiteral("btn%1").arg(n));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMaximumSize(20, 20);
        button->setMinimumSize(20, 20);
        row->addWidget(button);
        buttons[n - 1] = button;
    }
    row->addItem(new QSpacerItem(29, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setDynamicText();
    for (int n = 0; n < 6; ++n) {
        buttons[n]->setStyleSheet(QStringLiteral("QPushButton{border: 1px solid gray;background-color: %1;}")
                                      .arg(qColorToRgb(colorModel.getColor(n))));
        buttons[n]->setToolTip(colorModel.data(colorModel.index(n, 0), Qt::ToolTipRole).toString());
        // Synchronous: a menu that holds the strip closes inside the click.
        connect(
            buttons[n], &QPushButton::clicked, buttons[n],
            [this, n] { emit colorClicked(colorModel.getColor(n)); }, Qt::DirectConnection);
    }
}

ColorTagWidget::~ColorTagWidget() = default;

// Cuts a slice of 37 pixels from one side of the image and draws it as a border 17 pixels wide.
// The side depends on the default locale, not on the widget's layout direction, so that locale has
// to be set before the language change is delivered.
void ColorTagWidget::setDynamicText()
{
    // The menu's icon column is on the side the language reads from.
    if (QLocale().textDirection() == Qt::RightToLeft)
        setStyleSheet(
            QStringLiteral("#widget_2{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 "
                           "0;border-width:0px 17px 0px 0px;}"));
    else
        setStyleSheet(
            QStringLiteral("#widget_2{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 "
                           "37;border-width:0px 0px 0px 17px;}"));
}

void ColorTagWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The buttons hold copies of the model's tool tips, so these are fetched again; the fill
        // colours do not depend on the language and stay.
        for (int n = 0; n < 6; ++n) {
            buttons[n]->setText(QString());
            buttons[n]->setToolTip(colorModel.data(colorModel.index(n, 0), Qt::ToolTipRole).toString());
        }
        setDynamicText();
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
