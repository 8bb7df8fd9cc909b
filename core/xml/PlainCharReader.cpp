#include "core/xml/PlainCharReader.h"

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
    return m_position == 0 ? 0 : m_text.offsetAt(m_position - 1);
}

} // namespace Vesk::Xml
