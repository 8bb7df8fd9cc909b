#pragma once

#include "core/xml/XmlElement.h"
#include "platform/os/Export.h"

#include <QChar>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk::Xml {

class PlainCharReader;

// A region of book markup: the inside of every element that matches one
// filter, or the stretch from an element matching a begin filter to the
// next one matching an end filter (usually empty marker elements), which
// may run on from one piece of markup into the next.
class VESK_EXPORT XmlRegionFilter
{
public:
    explicit XmlRegionFilter(const XmlElementFilter& element);
    XmlRegionFilter(const XmlElementFilter& begin, const XmlElementFilter& end);

    bool isBeginEnd() const { return m_beginEnd; }
    // The element filter, or the begin filter of a begin-and-end region.
    const XmlElementFilter& begin() const { return m_begin; }
    const XmlElementFilter& end() const { return m_end; }

private:
    XmlElementFilter m_begin;
    XmlElementFilter m_end;
    bool m_beginEnd;
};

// Reads the plain characters of book markup through a reader of the
// document kind and tells, for each character taken, which regions it lies
// in. Regions open and close as the reading passes the elements' starts and
// ends (and markers), before the character at that place is taken; the
// callbacks hear of every change. The open regions can be carried from one
// piece of markup to the next.
class VESK_EXPORT XmlRegionPlainFilter
{
public:
    using Callback = std::function<void(int region, const XmlElement& element)>;

    XmlRegionPlainFilter(std::shared_ptr<PlainCharReader> reader, const QVector<XmlRegionFilter>& regions);

    // Starts on new markup with every region closed.
    void reset(const QString& markup);
    // How deep each region is open; setting it reopens regions left open at
    // the end of the markup before.
    QVector<int> getRegionsOpenState() const { return m_open; }
    void setRegionsOpenState(const QVector<int>& state);

    // True once every character is taken and every region change after the
    // last one has been reported.
    bool atEnd() const;
    // Passes on to the next character without taking it, and returns it; a
    // null character at the end.
    QChar gotoNext();
    // The counted offset (CharProcess) of the character last passed or taken.
    int offset() const;
    // Takes the character passed by gotoNext(), or else the next one; false
    // when there is none (the changes up to the end are then reported).
    bool readNext();
    // The character taken last, and the markup it was read from.
    QChar resultCharacter() const { return m_character; }
    QString resultSourceText() const { return m_sourceText; }
    bool isInRegion(int region) const;

    void setRegionOpenedCallback(Callback callback) { m_opened = std::move(callback); }
    void setRegionClosedCallback(Callback callback) { m_closed = std::move(callback); }

private:
    struct Event
    {
        int plain;
        int source;
        bool opens;
        int element;
    };
    void reportUpTo(int plainPosition);
    void apply(const Event& event);

    std::shared_ptr<PlainCharReader> m_reader;
    QVector<XmlRegionFilter> m_regions;
    QVector<int> m_open;
    QVector<Event> m_events;
    int m_nextEvent = 0;
    int m_index = 0;       // plain characters passed or taken
    bool m_passed = false; // the last one was passed, not taken
    QChar m_character;
    QString m_sourceText;
    Callback m_opened;
    Callback m_closed;
};

} // namespace Vesk::Xml
