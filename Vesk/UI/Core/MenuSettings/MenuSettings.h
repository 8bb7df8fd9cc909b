#pragma once

#include "Vesk/UI/Core/Global.h"

#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

class QAction;
class QMenu;
class QWidget;

namespace Vesk::UI::Core {

// Kinds of menu, each with its own column for icons or check marks.
enum MenuType
{
    LargeIconMenu = 0,
    IconMenu = 1,
    NarrowIconMenu = 2,
    CheckMenu = 3,
    CheckSubMenu = 4
};

class VESK_EXPORT MenuSettings
{
public:
    // Builds the style sheet of a menu of this kind for a layout direction
    // from the application style sheet, and applies it (replacing the old).
    static void setMenuDirectionStylesheet(QWidget* widget, Qt::LayoutDirection direction, MenuType type,
                                           bool applyDirection);
    // The same with the direction now and the sheet when the menu is next
    // about to show (a menu styled already takes a changed sheet at once):
    // the sheet holds the application's whole sheet, parsed at each polish,
    // and most menus never open.
    static void setMenuDirectionStylesheetWhenShown(QMenu* menu, Qt::LayoutDirection direction,
                                                    MenuType type);
    // Gives an entry with keys the text `text` and its keys after a tab, as
    // a menu shows them, in the language's key names. The keys read left to
    // right, in the order they are pressed, in a right-to-left menu too
    // (Qt's own would put "O" before "Ctrl" there). Call again after a
    // language switch.
    static void setTextWithKeys(QAction* action, const QString& text);
};

} // namespace Vesk::UI::Core

// The large-icon menu's style: small icons are 37 pixels.
class VESK_EXPORT MenuProxyStyle : public Vesk::UI::Core::InterfaceStyle
{
    Q_OBJECT
public:
    MenuProxyStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
