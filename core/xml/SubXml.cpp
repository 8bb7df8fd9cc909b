/*
 * Cuts a stretch out of markup and makes it readable alone: MarkupText tells which elements are
 * open at each end, start tags go in front and end tags behind. Taking "b" from "<b>abc</b>"
 * (start 4, length 1) gives "<b>b</b>" with start offset 3.
 */
#include "core/xml/SubXml.h"

#include "core/xml/MarkupText.h"

#include <algorithm>

namespace Vesk::Xml {

SubXml::SubXml(const QString& text, int start, int length)
{
    start = std::clamp(start, 0, int(text.size()));
    length = std::clamp(length, 0, int(text.size()) - start);
    m_raw = text.mid(start, length);
    const MarkupText markup(text);
    // Without a readable element tree nothing can be reopened, so both contents are the raw text
    // and the start offset stays 0.
    if (!markup.isWellFormed()) {
        m_structured = m_raw;
        return;
    }
    QString prefix;
    for (const XmlElement& e : markup.openElementsAt(start))
        prefix += text.mid(e.openStart, e.openEnd - e.openStart);
    // A stretch of CDATA text stays CDATA text.
    if (markup.isInCdata(start))
        prefix += QLatin1String("<![CDATA[");
    // CDATA text must end before the end tags are added, or they would be read as text.
    QString suffix;
    if (markup.isInCdata(start + length))
        suffix += QLatin1String("]]>");
    const QVector<XmlElement> open = markup.openElementsAt(start + length);
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        suffix += QLatin1String("</") + it->name + QLatin1Char('>');
    }
    m_startOffset = prefix.size();
    // Without U+0000: a stretch that begins or ends next to one no longer
    // reads.
    m_structured = prefix + MarkupText::withoutNul(text, start, length) + suffix;
}

SubXml SubXml::fromStructured(const QString& structured)
{
    SubXml x;
    x.m_raw = structured;
    x.m_structured = structured;
    return x;
}

} // namespace Vesk::Xml
