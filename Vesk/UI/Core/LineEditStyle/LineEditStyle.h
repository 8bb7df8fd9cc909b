#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QMenu;
class QTextEdit;

namespace Vesk::UI::Core {

// Draws a line edit's clear button with the system's close picture.
class VESK_EXPORT LineEditClearButtonProxyStyle : public InterfaceStyle
{
    Q_OBJECT
public:
    // Over `style`; without one, over the application's style of the moment.
    explicit LineEditClearButtonProxyStyle(QStyle* style = nullptr);
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Keeps a line edit in the system's manner: text aligned to the side of the
// default locale's direction (again after a language change), digits in the
// locale's digits, a Copy/Cut/Paste menu of the system's look and, when
// asked, the clear button shown only while there is text. Lives as a child
// of its line edit.
class VESK_EXPORT LineEditStyleSetter : public QObject
{
    Q_OBJECT
public:
    LineEditStyleSetter(QLineEdit* lineEdit, bool clearButton);

    // Aligns the text by the locale's direction.
    void setDynamicObjectsText();
    // Gives a text edit the same menu, built at once in the language of the
    // moment. The text edit must not be null.
    static void setTextEditeMenu(QTextEdit* textEdit);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onCustomContextMenuRequested(const QPoint& pos);
    void onTextChanged(const QString& str);

private:
    QPointer<QMenu> m_menu;
    QPointer<QLineEdit> m_lineEdit;
    bool m_clearButton;
    QAction* m_copy = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_paste = nullptr;
};

// The style sheet of the system's menus for a direction: the application's
// "MenuSeparatorStyle", the base rules, then the direction's item rules.
VESK_EXPORT QString lineEditMenuStyleSheet(Qt::LayoutDirection direction);
// The same for a line edit itself, so that its own menus and their submenus
// take it.
VESK_EXPORT QString lineEditStyleSheet(Qt::LayoutDirection direction);

// `sheet`, or an equal text handed out before: sheets built on the
// application's whole sheet are long, and many menus and lines hold the same
// one, so they share one copy. For the GUI thread.
VESK_EXPORT QString sharedStyleSheet(const QString& sheet);

// Gives `menu` the sheet as it is next about to show, before it is measured;
// a menu that has a sheet already takes a changed one at once. Sheets that
// hold the application's whole sheet are parsed at each polish of a menu,
// and most menus never open.
VESK_EXPORT void setMenuSheetWhenShown(QMenu* menu, const QString& sheet);

// In the interface's direction, with the clear button of the system's look and the style
// setter; null does nothing.
VESK_EXPORT void setLineEditClearButtonStyle(QLineEdit* lineEdit);
// The same without the clear button; null does nothing.
VESK_EXPORT void setLineEditMenuStyle(QLineEdit* lineEdit);

} // namespace Vesk::UI::Core
