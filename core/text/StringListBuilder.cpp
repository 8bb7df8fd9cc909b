/*
 * Collects characters into the last string of a list and opens a new one when that is full. A
 * maximum below 1 counts as 1, so there is room for at least one character.
 */
#include "core/text/StringListBuilder.h"

#include <algorithm>

namespace Vesk::Utility {

StringListBuilder::StringListBuilder(bool skipEmpty, int maxLength)
    : m_skipEmpty(skipEmpty), m_maxLength(std::max(maxLength, 1))
{}

void StringListBuilder::insertNewString()
{
    m_strings.append(QString());
}

void StringListBuilder::appendToRecentString(QChar c)
{
    if (m_strings.isEmpty())
        insertNewString();
    QString& recent = m_strings.last();
    if (recent.size() < m_maxLength) {
        recent += c;
        return;
    }
    // With a maximum of 8 the blank must stand at index 6 or later: "abcdef g" is cut to "abcdef",
    // and "g" opens the next string. The blank itself is dropped. An earlier blank is ignored and
    // the word is split.
    int cut = recent.lastIndexOf(QLatin1Char(' '));
    QString carried;
    if (cut >= m_maxLength - m_maxLength / 4 && cut > 0) {
        carried = recent.mid(cut + 1);
        recent.truncate(cut);
    }
    m_strings.append(carried + c);
}

void StringListBuilder::appendToRecentString(const QString& text)
{
    for (QChar c : text)
        appendToRecentString(c);
}

QStringList StringListBuilder::getResult() const
{
    if (!m_skipEmpty)
        return m_strings;
    QStringList result;
    for (const QString& string : m_strings) {
        if (!string.isEmpty())
            result.append(string);
    }
    return result;
}

} // namespace Vesk::Utility
