/*
 * Wraps a MarkupText and walks its plain text with one shared position, so readNext, gotoNext and
 * readAll can be mixed freely; only gotoNext leaves the read count alone.
 */
#include "core/xml/PlainCharReader.h"

#include "core/text/CharProcess.h"

namespace Vesk::Xml {

PlainCharReader::~PlainCharReader() = default;

void PlainCharReader::reset(const QString& markup)
{
    m_text = MarkupText(markup);
    m_position = 0;
    m_reads = 0;
}

QString PlainCharReader::readAll()
{
    const QString rest = m_text.plainText().mid(m_position);
    m_reads += rest.size();
    m_position = m_text.plainText().size();
    return rest;
}

bool PlainCharReader::atEnd() const
{
    return m_position >= m_text.plainText().size();
}

// Hands out one UTF-16 unit, so a character stored as a surrogate pair takes two calls and counts
// as two reads.
QChar PlainCharReader::readNext()
{
    if (atEnd())
        return QChar();
    ++m_reads;
    return m_text.plainText().at(m_position++);
}

bool PlainCharReader::gotoNext()
{
    if (atEnd())
        return false;
    ++m_position;
    return true;
}

int PlainCharReader::offset() const
{
    if (m_position == 0)
        return 0;
    // The second half of a character stands where its first half does.
    const int last = m_position - 1;
    return m_text.offsetAt(Utility::CharProcess::splitsCharacter(m_text.plainText(), last) ? last - 1 : last);
}

} // namespace Vesk::Xml
