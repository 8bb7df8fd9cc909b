#pragma once

#include "core/xml/XmlElement.h"
#include "platform/os/Export.h"

#include <QPair>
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
// well formed, or goes beyond the limits below, yields the text read up to
// the fault.
class VESK_EXPORT MarkupText
{
public:
    // Elements nested deeper than this are read as their text alone (a
    // <br/> still as its line break): books nest a handful of levels, and
    // every walk of the element tree (the renderer's, then the browser's,
    // which stops nesting at 512) stays shallow whatever an item holds.
    static constexpr int kMaxNestingDepth = 128;
    // Elements after this many are read as their text alone: an item holds a
    // few dozen, and each kept one costs time to read and render (a million
    // empty ones held the reader for half a minute).
    static constexpr int kMaxElements = 20000;
    // Markup is read no further than an element with more attributes, or
    // nested deeper, than these: the XML reader's time grows with the square
    // of an element's attributes (20,000 took it 5 s) and faster than the
    // depth (a million levels took it 14 s). Far above anything a book holds.
    static constexpr int kMaxAttributes = 256;
    static constexpr int kMaxReadDepth = 20000;

    // The stretch of text without U+0000, which is no XML character (the
    // reader passes over it in a text, but not next to a tag). A ">" the
    // removal would join to "]]" is written as a reference: text may not
    // hold "]]>".
    static QString withoutNul(const QString& text, int from = 0, int length = -1);

    MarkupText() = default;
    explicit MarkupText(const QString& markup);

    const QString& source() const { return m_source; }
    const QString& plainText() const { return m_plain; }
    bool isWellFormed() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }
    // What was read otherwise than written (elements read as text alone);
    // empty when nothing was.
    const QString& warningString() const { return m_warning; }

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

    // A position of the markup lies in the text of a CDATA section (at its
    // start or end included).
    bool isInCdata(int sourcePosition) const;

    const QVector<XmlElement>& elements() const { return m_elements; }
    // Elements open at a position of the markup, outermost first; elements
    // read as text alone among them with their name and places only.
    QVector<XmlElement> openElementsAt(int sourcePosition) const;

private:
    void parse();

    QString m_source;
    QString m_plain;
    QString m_error;
    QString m_warning;
    QVector<int> m_counts;   // m_counts[i]: countable characters in plain[0, i)
    QVector<int> m_srcStart; // per plain character
    QVector<int> m_srcEnd;   // per plain character
    QVector<XmlElement> m_elements;
    // Elements read as text alone that hold something, by their place in the
    // markup, so that a stretch taken out of them is still made well formed.
    struct TextOnly
    {
        int openStart;
        int openEnd;
        int closeStart;
        int closeEnd;
    };
    QVector<TextOnly> m_textOnly;
    QVector<QPair<int, int>> m_cdata; // the text of CDATA sections, ascending
};

} // namespace Vesk::Xml
