#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Xml {

// A stretch of a piece of markup: its raw text, and the same text made well
// formed again by reopening the elements open at its start and closing those
// still open at its end.
class VESK_EXPORT SubXml
{
public:
    SubXml() = default;
    SubXml(const QString& text, int start, int length);
    // From parts already well formed on their own.
    static SubXml fromStructured(const QString& structured);

    QString getRawContent() const { return m_raw; }
    QString getStructuredContent() const { return m_structured; }
    // Where the raw text begins inside the structured text.
    int getStartOffsetInStructuredContent() const { return m_startOffset; }

private:
    QString m_raw;
    QString m_structured;
    int m_startOffset = 0;
};

} // namespace Vesk::Xml
