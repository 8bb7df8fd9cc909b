/*
 * Walks the plain characters of a piece of markup while keeping a depth count for each region.
 * reset() turns every element into an opening and a closing event, sorted by plain position.
 * readNext() applies the events due at a character before handing it out, and apply() matches them
 * against the filters and moves the counts. gotoNext() moves only the reader and leaves the events
 * to the following readNext().
 */
#include "core/xml/XmlRegionFilter.h"

#include "core/xml/PlainCharReader.h"

#include <algorithm>

namespace Vesk::Xml {

XmlRegionFilter::XmlRegionFilter(const XmlElementFilter& element) : m_begin(element), m_beginEnd(false) {}

XmlRegionFilter::XmlRegionFilter(const XmlElementFilter& begin, const XmlElementFilter& end)
    : m_begin(begin), m_end(end), m_beginEnd(true)
{}

XmlRegionPlainFilter::XmlRegionPlainFilter(std::shared_ptr<PlainCharReader> reader,
                                           const QVector<XmlRegionFilter>& regions)
    : m_reader(reader ? std::move(reader) : std::make_shared<PlainCharReader>()), m_regions(regions),
      m_open(regions.size(), 0)
{}

void XmlRegionPlainFilter::reset(const QString& markup)
{
    m_reader->reset(markup);
    // Depths carried over from earlier markup have to be set after reset(), because they go back
    // to zero here.
    m_open.fill(0, m_regions.size());
    m_events.clear();
    m_nextEvent = 0;
    m_index = 0;
    m_passed = false;
    m_character = QChar();
    m_sourceText.clear();
    const QVector<XmlElement>& elements = m_reader->text().elements();
    for (int i = 0; i < elements.size(); ++i) {
        const XmlElement& element = elements.at(i);
        // The opening goes in before the closing, and the stable sort keeps them so when an
        // element's two positions are equal. The other way round, the closing would be ignored at
        // depth 0 and the region would stay open.
        m_events.append(Event{element.plainStart, element.openStart, true, i});
        m_events.append(Event{element.plainEnd, element.closeStart, false, i});
    }
    // Source order within a place: an element ending there closes before
    // the next one opens.
    std::stable_sort(m_events.begin(), m_events.end(), [](const Event& a, const Event& b) {
        return a.plain != b.plain ? a.plain < b.plain : a.source < b.source;
    });
}

void XmlRegionPlainFilter::setRegionsOpenState(const QVector<int>& state)
{
    // Missing or negative entries count as closed and surplus ones are ignored. No callback hears
    // of a region reopened here.
    for (int i = 0; i < m_open.size(); ++i)
        m_open[i] = i < state.size() ? std::max(state.at(i), 0) : 0;
}

bool XmlRegionPlainFilter::atEnd() const
{
    // With an element over plain 0 to 2 of a two-character text, the closing at 2 is still due
    // after both characters are taken, so one more readNext() is needed; it returns false and
    // reports it.
    return m_reader->atEnd() && !m_passed && m_nextEvent >= m_events.size();
}

QChar XmlRegionPlainFilter::gotoNext()
{
    if (!m_reader->gotoNext())
        return QChar();
    ++m_index;
    m_passed = true;
    return m_reader->text().plainText().at(m_index - 1);
}

int XmlRegionPlainFilter::offset() const
{
    return m_reader->offset();
}

bool XmlRegionPlainFilter::readNext()
{
    const MarkupText& text = m_reader->text();
    int at;
    if (m_passed) {
        // The reader already stands on this character, so it must not be advanced again.
        at = m_index - 1;
        m_passed = false;
    } else {
        if (m_reader->readNext().isNull()) {
            reportUpTo(text.plainText().size());
            return false;
        }
        at = m_index++;
    }
    reportUpTo(at);
    m_character = text.plainText().at(at);
    const int start = text.sourceStart(at);
    m_sourceText = text.source().mid(start, text.sourceEnd(at + 1) - start);
    return true;
}

bool XmlRegionPlainFilter::isInRegion(int region) const
{
    return region >= 0 && region < m_open.size() && m_open.at(region) > 0;
}

void XmlRegionPlainFilter::reportUpTo(int plainPosition)
{
    // An event at plain 2 is applied before character 2 is taken, so an element from 0 to 2 holds
    // characters 0 and 1 only.
    while (m_nextEvent < m_events.size() && m_events.at(m_nextEvent).plain <= plainPosition)
        apply(m_events.at(m_nextEvent++));
}

void XmlRegionPlainFilter::apply(const Event& event)
{
    const XmlElement& element = m_reader->text().elements().at(event.element);
    for (int region = 0; region < m_regions.size(); ++region) {
        const XmlRegionFilter& filter = m_regions.at(region);
        int change = 0;
        if (!filter.isBeginEnd()) {
            if (filter.begin().matches(element))
                change = event.opens ? 1 : -1;
        } else if (event.opens) {
            // A begin-and-end region turns on the elements' starts alone.
            if (filter.begin().matches(element))
                change = 1;
            else if (filter.end().matches(element))
                change = -1;
        }
        if (change > 0) {
            // Nested matches take the depth from 0 to 1 to 2 and back, and the callbacks are
            // called only on leaving 0 and on returning to it.
            if (m_open[region]++ == 0 && m_opened)
                m_opened(region, element);
        } else if (change < 0 && m_open[region] > 0) {
            if (--m_open[region] == 0 && m_closed)
                m_closed(region, element);
        }
    }
}

} // namespace Vesk::Xml
