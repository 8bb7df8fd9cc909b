#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace Vesk::UI::Core {

// The kinds of selection, and what the selected text is wanted for.
class VESK_EXPORT SelectionTypes : public QObject
{
    Q_OBJECT
public:
    enum EnumType
    {
        Range = 0,
        Item = 1
    };
    Q_ENUM(EnumType)

    enum EnumAction
    {
        Copy = 0,
        CopyCheck = 1,
        AddNote = 2,
        AddColorTag = 3,
        SearchDictionary = 4,
        FindSimilarText = 5,
        GetShelvraUrl = 6
    };
    Q_ENUM(EnumAction)
};

// A request for the selection of a widget.
class VESK_EXPORT SelectedTextArgs
{
public:
    SelectedTextArgs(QWidget* widget, SelectionTypes::EnumType type, SelectionTypes::EnumAction action,
                     QColor color)
        : widget(widget), type(type), action(action), color(std::move(color))
    {}

    QWidget* widget;
    SelectionTypes::EnumType type;
    SelectionTypes::EnumAction action;
    QColor color;
};

// Answers, for any widget, what it has selected: each widget class registers
// a provider under the class name its meta-object gives.
class VESK_EXPORT SelectedText
{
public:
    using Provider = std::function<QMimeData*(SelectedTextArgs)>;

    SelectedText& operator=(const SelectedText&) { return *this; }
    SelectedText& operator=(SelectedText&&) { return *this; }

    // False, keeping the first provider, when the name is registered already.
    static bool registerWidget(const QString& className, Provider provider);
    // Under the class name of the widget's meta-object; false for no widget.
    static bool registerWidget(const QWidget* widget, Provider provider);
    // New mime data owned by the caller: an empty text for no widget or an
    // unregistered class, else the provider's answer (null only from a
    // provider that did the action itself). The provider runs with the
    // registry unlocked, so it may ask or register again.
    static QMimeData* getSelectedText(SelectedTextArgs args);
    static QMimeData* getMimeDataForText(QString text);

    // The actions a class's provider carries out; a class that names none
    // carries out every action. Menus offer only what the widget can do.
    static void setProvidedActions(const QString& className, QSet<SelectionTypes::EnumAction> actions);
    // Whether a request with this action does something for the widget:
    // copies always answer; other actions only for a registered class
    // that provides them.
    static bool providesAction(const QWidget* widget, SelectionTypes::EnumAction action);

private:
    static QMap<QString, Provider>& registeredWidgetMap();
    static QMap<QString, QSet<SelectionTypes::EnumAction>>& providedActionsMap();
    static QReadWriteLock& registeredWidgetMapLock();
};

} // namespace Vesk::UI::Core
