#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace Vesk::UI::Core {

// Action words of links in book pages and subject trees.
const QString kOpenBookAction = QStringLiteral("OpenBook");
const QString kScrollToTreeNodeAction = QStringLiteral("ScrollToTreeNode");

// An item click event as a text view reports it through userEvent: the
// action word, then for each argument a comma and the argument. Arguments
// are plain texts without commas; numbers are decimal.
class VESK_EXPORT ItemClickEvent
{
public:
    // Splits the payload's text at every comma; empty parts keep their place
    // unless `keepEmptyParts` is false.
    explicit ItemClickEvent(const QVariant& data, bool keepEmptyParts = true);

    bool isEmpty() const { return m_parts.isEmpty(); }
    // The number of parts, the action word included.
    int partCount() const { return m_parts.size(); }
    QString action() const { return m_parts.value(0); }
    QStringList arguments() const { return m_parts.mid(1); }
    QString argument(int index) const { return m_parts.value(index + 1); }
    // A decimal argument; a text that is no number, or a missing one, is 0.
    int intArgument(int index) const { return argument(index).toInt(); }

    // The text of an event; empty when an argument holds a comma.
    static QString make(const QString& action, const QStringList& arguments);

private:
    QStringList m_parts;
};

// Hands the item click events a receiver knows to their handlers: an event
// whose action word is unknown, or whose number of parts does not fit, is
// ignored without a message.
class VESK_EXPORT ItemClickDispatcher
{
public:
    using Handler = std::function<void(const QStringList& arguments)>;

    // `parts` counts the action word too; the event must have exactly so many.
    void on(const QString& action, int parts, Handler handler);
    // The event must have at least so many parts.
    void onAtLeast(const QString& action, int parts, Handler handler);
    // The help viewer's way: action words in any letter case, empty parts dropped.
    void setCaseSensitivity(Qt::CaseSensitivity sensitivity) { m_sensitivity = sensitivity; }
    void setKeepEmptyParts(bool keep) { m_keepEmptyParts = keep; }

    // True when a handler ran.
    bool dispatch(const QVariant& data) const;

private:
    struct Entry
    {
        QString action;
        int parts;
        bool atLeast;
        Handler handler;
    };
    QVector<Entry> m_entries;
    Qt::CaseSensitivity m_sensitivity = Qt::CaseSensitive;
    bool m_keepEmptyParts = true;
};

} // namespace Vesk::UI::Core
