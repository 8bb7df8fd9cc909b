#pragma once

#include "core/xml/MarkupText.h"
#include "platform/os/Export.h"

#include <QChar>
#include <QString>

namespace Vesk::Xml {

// Reads the plain characters of a piece of book markup one at a time,
// counting as the offsets of books do (Utility::CharProcess).
class VESK_EXPORT PlainCharReader
{
public:
    virtual ~PlainCharReader();

    // Starts over on new markup.
    virtual void reset(const QString& markup);
    // The rest of the plain text; every character counts as read.
    QString readAll();
    bool atEnd() const;
    // The characters read so far by readNext and readAll.
    int readsCount() const { return m_reads; }
    // The next character, counted as read; a null character at the end.
    QChar readNext();
    // Passes the next character without counting it as read; false at the end.
    bool gotoNext();
    // The offset (counted characters before it) of the last character
    // passed; 0 before the first.
    int offset() const;
    const MarkupText& text() const { return m_text; }

private:
    MarkupText m_text;
    int m_position = 0;
    int m_reads = 0;
};

} // namespace Vesk::Xml
