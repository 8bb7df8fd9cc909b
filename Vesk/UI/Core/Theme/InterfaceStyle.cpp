/*
 * A proxy style that answers the mnemonic-underline hint itself when the default locale writes
 * Arabic script and leaves other hints to the style beneath.
 */
#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

namespace Vesk::UI::Core {

InterfaceStyle::InterfaceStyle(QStyle* style) : QProxyStyle(style) {}

int InterfaceStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    if (hint == SH_UnderlineShortcut && !underlinesMnemonics())
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool InterfaceStyle::underlinesMnemonics()
{
    return QLocale().script() != QLocale::ArabicScript;
}

void InterfaceStyle::install()
{
    // Owned by the application, and gone with it.
    static QPointer<InterfaceStyle> installed;
    // Without a QApplication nothing is recorded, so a later call can still install; the QPointer
    // turns null when the style is destroyed.
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installed = new InterfaceStyle;
    QApplication::setStyle(installed);
}

} // namespace Vesk::UI::Core
