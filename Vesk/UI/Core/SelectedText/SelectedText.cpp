/*
 * Answers what a widget has selected by looking up its meta-object's class name in a table of
 * provider functions. Once a class is registered, getSelectedText finds its provider and hands it
 * the request, while providesAction tells beforehand which actions make sense. A second table
 * narrows the actions of a class. One read-write lock guards both tables and is not recursive, so
 * code holding it must not call back into the functions that take it.
 */
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTextBrowser>

namespace Vesk::UI::Core {

QMap<QString, SelectedText::Provider>& SelectedText::registeredWidgetMap()
{
    static QMap<QString, Provider> map;
    return map;
}

QReadWriteLock& SelectedText::registeredWidgetMapLock()
{
    static QReadWriteLock lock(QReadWriteLock::NonRecursive);
    return lock;
}

bool SelectedText::registerWidget(const QString& className, Provider provider)
{
    QWriteLocker locker(&registeredWidgetMapLock());
    // Test and insert share one write lock, so of two threads registering the same name the later
    // one gets false.
    if (registeredWidgetMap().contains(className))
        return false;
    registeredWidgetMap().insert(className, std::move(provider));
    return true;
}

bool SelectedText::registerWidget(const QWidget* widget, Provider provider)
{
    if (!widget)
        return false;
    return registerWidget(QString::fromLatin1(widget->metaObject()->className()), std::move(provider));
}

QMap<QString, QSet<SelectionTypes::EnumAction>>& SelectedText::providedActionsMap()
{
    static QMap<QString, QSet<SelectionTypes::EnumAction>> map;
    return map;
}

void SelectedText::setProvidedActions(const QString& className, QSet<SelectionTypes::EnumAction> actions)
{
    QWriteLocker locker(&registeredWidgetMapLock());
    // A repeated call replaces the set, whereas registerWidget keeps the first provider.
    providedActionsMap().insert(className, std::move(actions));
}

bool SelectedText::providesAction(const QWidget* widget, SelectionTypes::EnumAction action)
{
    if (action == SelectionTypes::Copy || action == SelectionTypes::CopyCheck)
        return true;
    if (!widget)
        return false;
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    QReadLocker locker(&registeredWidgetMapLock());
    if (!registeredWidgetMap().contains(className))
        return false;
    const auto declared = providedActionsMap().constFind(className);
    // With a set of just AddNote, AddNote gives true and AddColorTag false.
    return declared == providedActionsMap().constEnd() || declared->contains(action);
}

QMimeData* SelectedText::getMimeDataForText(QString text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData* SelectedText::getSelectedText(SelectedTextArgs args)
{
    if (!args.widget)
        return getMimeDataForText(QString());
    // Runs once, and before the read lock below, because registerWidget needs the write lock. A
    // provider registered earlier under either name stays.
    static const bool builtIns = [] {
        registerWidget(QStringLiteral("QLineEdit"), [](SelectedTextArgs a) {
            auto* edit = qobject_cast<QLineEdit*>(a.widget);
            return getMimeDataForText(edit ? edit->selectedText() : QString());
        });
        registerWidget(QStringLiteral("QTextBrowser"), [](SelectedTextArgs a) {
            auto* browser = qobject_cast<QTextBrowser*>(a.widget);
            return getMimeDataForText(browser ? browser->textCursor().selectedText() : QString());
        });
        return true;
    }();
    Q_UNUSED(builtIns);

    // The provider is copied out and called unlocked: providers ask the
    // registry again (a nested read would wait behind a waiting writer) and
    // may construct a widget class whose first construction registers.
    Provider provider;
    {
        QReadLocker locker(&registeredWidgetMapLock());
        // The match is exact: a QLineEdit subclass with its own Q_OBJECT macro reports another
        // name. An absent name yields an empty function, caught below.
        provider = registeredWidgetMap().value(QString::fromLatin1(args.widget->metaObject()->className()));
    }
    if (!provider)
        return getMimeDataForText(QString());
    return provider(args);
}

} // namespace Vesk::UI::Core
