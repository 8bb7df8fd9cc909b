#pragma once

#include "core/xml/XmlElement.h"
#include "platform/os/Export.h"

#include <QString>
#include <QVector>

namespace Vesk::Xml {

// The plain text of a piece of book markup (an item's content: an XML
// fragment, read as if wrapped in one element), with the mapping between
// plain-text positions, positions in the markup and counted offsets.
//
// Offsets count the countable characters of CharProcess. A range that
// starts at offset k begins at its (k+1)-th countable character; a range
// that ends at offset k ends after its k-th countable character and the
// marks that belong to it. A <br/> reads as a line break. Markup that is not
// well formed yields the text read up to the fault.
class VESK_EXPORT MarkupText
{
public:
    MarkupText() = default;
    explicit MarkupText(const QString& markup);

    const QString& source() const { return m_source; }
    const QString& plainText() const { return m_plain; }
    bool isWellFormed() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }

    // Number of countable characters.
    int length() const { return m_counts.isEmpty() ? 0 : m_counts.last(); }
    // Countable characters before a plain-text position.
    int offsetAt(int plainIndex) const;
    // Plain-text position where a range starting (ending) at an offset
    // begins (ends); offsets are clamped to [0, length()].
    int startIndex(int offset) const;
    int endIndex(int offset) const;

    // Position in the markup where the plain character at `plainIndex`
    // begins (the end of the markup for plainIndex == plain size), and where
    // the character before `plainIndex` ends (0 for plainIndex == 0).
    int sourceStart(int plainIndex) const;
    int sourceEnd(int plainIndex) const;

    const QVector<XmlElement>& elements() const { return m_elements; }
    // Elements open at a position of the markup, outermost first.
    QVector<XmlElement> openElementsAt(int sourcePosition) const;

private:
    void parse();

    QString m_source;
    QString m_plain;
    QString m_error;
    QVector<int> m_counts;   // m_counts[i]: countable characters in plain[0, i)
    QVector<int> m_srcStart; // per plain character
    QVector<int> m_srcEnd;   // per plain character
    QVector<XmlElement> m_elements;
};

} // namespace Vesk::Xml
