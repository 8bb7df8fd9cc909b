/*
 * Styles menus for right-to-left and left-to-right layouts. menuSheet joins text fragments: an
 * application property, the common rules, then those of the menu's kind and direction. The order
 * matters, since the later of two equally specific rules wins in a Qt style sheet. The sheet is
 * set at once or left for the next showing, and a large-icon menu also gets a MenuProxyStyle for
 * its icon size. setTextWithKeys stands apart and writes an entry's keys into its text.
 */
#include "Vesk/UI/Core/MenuSettings/MenuSettings.h"

#include "Vesk/UI/Core/LineEditStyle/LineEditStyle.h"

#include "core/text/TextDirection.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace Vesk::UI::Core {

namespace {
// The base for every kind. Its 5px item padding is a default that later fragments replace one side
// at a time: a right-to-left NarrowIconMenu ends with -32px right, from kNarrowRtlStart, and 42px
// left, from kIconRtl.
const char kCommon[] = "QMenu::indicator:checked { image: "
                       "url(:/Resources/images/menuCheckBox___.png);}QMenu::item:disabled{color: "
                       "rgb(145, 145, 145);}QMenu::item{padding:0px 5px 0px 5px;}QMenu::separator {height: "
                       "1px; margin-left: 0px; "
                       "margin-right: 0px;}";

// Stops inside the open QMenu::item rule so that menuSheet can add a padding there; kLargeRtlEnd
// must follow to close it. The slice 0 37 0 0 counts top, right, bottom, left: the picture's right
// 37 pixels fill the 37px right border, which is the icon strip.
const char kLargeRtlStart[] =
    "QMenu{icon-size:50px 50px;}QMenu::item{height: 37px; "
    "min-width:175px;border-image: url(:/Resources/images/menuIconBg___.png) "
    "0 37 0 0; ";
// The negative right margin pulls the icon and check mark out of the content into the 37px border.
// In the selected rule the border shorthand must come first: placed last, it would make all four
// sides 1px and the strip would be gone.
const char kLargeRtlEnd[] =
    "border-top: 0px transparent; border-bottom: 0px transparent; border-right: 37px transparent; "
    "border-left: 0px "
    "transparent;}QMenu::icon {margin-right:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-right:-37px;padding:0px;width: 0px;height: 37px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}";
// The mirror image: slice, wide border and negative margin are all on the left.
const char kLargeLtr[] =
    "QMenu{icon-size:50px 50px;}QMenu::item{height: 37px; min-width:150px;border-image: "
    "url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px transparent; border-bottom: 0px "
    "transparent; border-right: 0px transparent; border-left: 37px transparent;}QMenu::icon "
    "{margin-left:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-left:-37px;padding:0px;width: "
    "0px;height: 37px;}QMenu::item:selected{border: 1px solid rgb(255,255,255);border-image: "
    "url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: 0px transparent; border-bottom: "
    "0px "
    "transparent; border-right: 0px transparent; border-left: 37px transparent;}";
// A complete rule, unlike kLargeRtlStart. It serves right-to-left menus alone; left to right, a
// NarrowIconMenu gets the same fragments as an IconMenu.
const char kNarrowRtlStart[] = "QMenu::item{padding-right:-32px;width:120px;}";
const char kIconRtl[] =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
    "transparent; "
    "border-bottom: 0px transparent; border-right: 37px transparent; border-left: 0px "
    "transparent;}QMenu::icon "
    "{margin-right:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-right:-37px;padding:0px;width: "
    "0px;height: 37px;}QMenu::item:selected{border: 1px solid rgb(255,255,255);border-image: "
    "url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px transparent; border-bottom: "
    "0px "
    "transparent; border-right: 37px transparent; border-left: 0px transparent;}"
    // The style sheet style lays a right-to-left item's text out as if left
    // to right and mirrors it: the border of the icon strip turns into room
    // at the left, and the strip itself would take the text. The padding at
    // the left is what keeps the text beside the strip after the mirroring.
    "QMenu::item{padding-left: 42px;}";
const char kIconLtr[] =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px "
    "transparent; "
    "border-bottom: 0px transparent; border-right: 0px transparent; border-left: 37px "
    "transparent;}QMenu::icon "
    "{margin-left:-37px;padding:0px;width: 0px;left: -18px;}QMenu::indicator "
    "{margin-left:-37px;padding:0px;width: "
    "0px;height: 37px;}QMenu::item:selected{border: 1px solid rgb(255,255,255);border-image: "
    "url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: 0px transparent; border-bottom: "
    "0px "
    "transparent; border-right: 0px transparent; border-left: 37px transparent;}";
// The strip is 17px here, room for the 13px check mark, and the 37-pixel slice of the picture is
// scaled down into it. One of the two endings below sets the paddings.
const char kCheckRtlBase[] =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBg___.png) 0 37 0 0; border-top: 0px "
    "transparent; "
    "border-bottom: 0px transparent; border-right: 17px transparent; border-left: 0px "
    "transparent;}QMenu::indicator "
    "{margin-right:-15px; width: 13px;height: 13px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBg___.png) 0 37 0 0;border-top: 0px "
    "transparent; border-bottom: 0px transparent; border-right: 17px transparent; border-left: 0px "
    "transparent;}";
const char kCheckRtlEnd[] = "QMenu::item{padding-right: 5px;padding-left: 20px;}";
// The second selector is more specific, so it wins for a menu whose direct parent is a menu: its
// items get 5px at the right, those of other menus -32px.
const char kCheckSubRtlEnd[] = "QMenu::item{padding-right: -32px;padding-left: 20px;} "
                               "QMenu>QMenu::item{padding-right: 5px;padding-left: 20px;}";
const char kCheckLtr[] =
    "QMenu::item{border-image: url(:/Resources/images/menuIconBgLTR___.png) 0 0 0 37; border-top: 0px "
    "transparent; "
    "border-bottom: 0px transparent; border-right: 0px transparent; border-left: 17px "
    "transparent;}QMenu::indicator "
    "{margin-left:-17px; width: 13px;height: 13px;}QMenu::item:selected{border: 1px solid "
    "rgb(255,255,255);border-image: url(:/Resources/images/menuSelectItemBgLTR___.png) 0 0 0 37;border-top: "
    "0px "
    "transparent; border-bottom: 0px transparent; border-right: 0px transparent; border-left: 17px "
    "transparent;}QMenu::item{padding-right: 20px;padding-left: 5px;}";

// A right-to-left large-icon menu none of whose entries shows a shortcut
// needs a little room at the item's end.
bool showsNoShortcut(QWidget* widget)
{
    // False for a widget that is no menu and for an empty menu, so the entries have to be added
    // before the menu is styled. The flag alone counts, whether or not the entry has keys.
    const auto* menu = qobject_cast<QMenu*>(widget);
    if (!menu || menu->actions().isEmpty())
        return false;
    for (const QAction* action : menu->actions())
        if (action->isShortcutVisibleInContextMenu())
            return false;
    return true;
}

// The sheet of a menu of this kind for a layout direction.
QString menuSheet(QWidget* widget, Qt::LayoutDirection direction, MenuType type)
{
    QString sheet = qApp ? qApp->property("MenuSeparatorStyle").toString() : QString();
    sheet += QLatin1String(kCommon);
    // LayoutDirectionAuto matches neither, which leaves just the property's text and the common
    // rules.
    const bool rtl = direction == Qt::RightToLeft;
    const bool ltr = direction == Qt::LeftToRight;
    switch (type) {
    case LargeIconMenu:
        if (rtl) {
            sheet += QLatin1String(kLargeRtlStart);
            if (showsNoShortcut(widget))
                sheet += QLatin1String("padding-right:3px;");
            sheet += QLatin1String(kLargeRtlEnd);
        } else if (ltr) {
            sheet += QLatin1String(kLargeLtr);
        }
        break;
    case IconMenu:
    case NarrowIconMenu:
        if (rtl) {
            if (type == NarrowIconMenu)
                sheet += QLatin1String(kNarrowRtlStart);
            sheet += QLatin1String(kIconRtl);
        } else if (ltr) {
            sheet += QLatin1String(kIconLtr);
        }
        break;
    case CheckMenu:
    case CheckSubMenu:
        if (rtl) {
            sheet += QLatin1String(kCheckRtlBase);
            sheet += QLatin1String(type == CheckMenu ? kCheckRtlEnd : kCheckSubRtlEnd);
        } else if (ltr) {
            sheet += QLatin1String(kCheckLtr);
        }
        break;
    }
    return sharedStyleSheet(sheet);
}

} // namespace

void MenuSettings::setMenuDirectionStylesheet(QWidget* widget, Qt::LayoutDirection direction, MenuType type,
                                              bool applyDirection)
{
    if (!widget)
        return;
    if (applyDirection)
        widget->setLayoutDirection(direction);

    // The sheet follows the direction passed in, even where applyDirection is false and the widget
    // keeps its own.
    const QString sheet = menuSheet(widget, direction, type);
    // The sheet holds the application's whole sheet: setting it again, or
    // the style under it, has a polished widget parse it all again.
    const bool sameSheet = widget->styleSheet() == sheet;
    if (type == LargeIconMenu) {
        // The widget does not own a style set on it; the style lives as its
        // child instead, one per widget however often it is styled.
        auto* style = widget->findChild<MenuProxyStyle*>(QString(), Qt::FindDirectChildrenOnly);
        // The search stays with direct children because a submenu can be a child with such a style
        // of its own. A first call makes the style, a repeat with the same sheet does nothing, and
        // a repeat with another sheet sets the same style object again.
        if (!style || !sameSheet) {
            if (!style) {
                style = new MenuProxyStyle();
                style->setParent(widget);
            }
            widget->setStyle(style);
        }
    }
    if (!sameSheet)
        widget->setStyleSheet(sheet);
}

void MenuSettings::setMenuDirectionStylesheetWhenShown(QMenu* menu, Qt::LayoutDirection direction,
                                                       MenuType type)
{
    if (!menu)
        return;
    // The large-icon menu's own style goes with its sheet.
    if (type == LargeIconMenu) {
        setMenuDirectionStylesheet(menu, direction, type, true);
        return;
    }
    menu->setLayoutDirection(direction);
    // The sheet's text is built now, from the menu as it stands; setting it is left to
    // setMenuSheetWhenShown.
    setMenuSheetWhenShown(menu, menuSheet(menu, direction, type));
}

void MenuSettings::setTextWithKeys(QAction* action, const QString& text)
{
    if (!action)
        return;
    // "Open" with Ctrl+O becomes "Open", a tab and the isolated "Ctrl+O". Pass the bare text, not
    // action->text(), or a second call would add the keys twice. The keys are copied as text, so a
    // changed shortcut needs a new call too.
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // A menu shows what follows a tab in its keys' column, and then adds no
    // keys of its own.
    action->setText(keys.isEmpty() ? text
                                   : text + QLatin1Char('\t') + Utility::isolateLeftToRight(keys));
}

} // namespace Vesk::UI::Core

MenuProxyStyle::MenuProxyStyle() : InterfaceStyle(nullptr) {}

// 37 matches the row height and strip width in the large-icon sheets, so these numbers have to
// change together.
int MenuProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return 37;
    return InterfaceStyle::pixelMetric(metric, option, widget);
}
