#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include "platform/core/text/TextPreProcess.h"
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace Vesk::UI::Core {

LineEditStyleSetter::LineEditStyleSetter(QLineEdit* lineEdit, bool showClearButton)
    : QObject(lineEdit), m_lineEdit(lineEdit), m_showClearButton(showClearButton)
{
    const bool rtl = QLocale().textDirection() == Qt::RightToLeft;
    lineEdit->setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    lineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineEdit, &QLineEdit::customContextMenuRequested, this, &LineEditStyleSetter::showContextMenu);
    connect(lineEdit, &QLineEdit::textChanged, this, &LineEditStyleSetter::onTextChanged);
    onTextChanged(lineEdit->text());
}

void LineEditStyleSetter::onTextChanged(const QString& text)
{
    const QString localized = Utility::TextPreProcess::localizeDigit(text, QLocale());
    if (localized != text) {
        // Changing the text announces it again, localised.
        const int cursor = m_lineEdit->cursorPosition();
        m_lineEdit->setText(localized);
        m_lineEdit->setCursorPosition(cursor);
        return;
    }
    if (m_showClearButton)
        m_lineEdit->setClearButtonEnabled(!text.trimmed().isEmpty());
}

void LineEditStyleSetter::showContextMenu(const QPoint& pos)
{
    QPointer<QMenu> menu = m_lineEdit->createStandardContextMenu();
    MenuSettings::setMenuDirectionStylesheet(menu, QLocale().textDirection(), CheckMenu, true);
    menu->exec(m_lineEdit->mapToGlobal(pos));
    delete menu;
}

void setLineEditClearButtonStyle(QLineEdit* lineEdit)
{
    if (!lineEdit)
        return;
    lineEdit->setLayoutDirection(Qt::RightToLeft);
    lineEdit->setClearButtonEnabled(false);
    lineEdit->setClearButtonEnabled(true);
    // The clear button shows the system's close picture. A style of its own
    // on the line edit would take the application style sheet away from
    // the widgets around it, so the button's action gets the picture.
    for (QAction* action : lineEdit->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("_q_qlineeditclearaction"))
            action->setIcon(QIcon(QStringLiteral(":/Resources/images/bookInnerTabClose___.png")));
    new LineEditStyleSetter(lineEdit, true);
}

void setLineEditMenuStyle(QLineEdit* lineEdit)
{
    if (lineEdit)
        new LineEditStyleSetter(lineEdit, false);
}

} // namespace Vesk::UI::Core
