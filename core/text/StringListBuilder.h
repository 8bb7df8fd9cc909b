#pragma once

#include "platform/os/Export.h"

#include <QStringList>

namespace Vesk::Utility {

// Builds a list of strings a character at a time, as readers of book text
// collect paragraphs and headings for an index. No string grows beyond the
// maximum length: a longer text goes on in a new string, cut after its last
// blank when there is one in the string's last quarter, so words stay whole.
class VESK_EXPORT StringListBuilder
{
public:
    // `skipEmpty` leaves empty strings out of the result.
    StringListBuilder(bool skipEmpty, int maxLength);

    // Starts a new string.
    void insertNewString();
    // Appends to the string started last (starting one when there is none).
    void appendToRecentString(const QString& text);
    void appendToRecentString(QChar c);
    QStringList getResult() const;

private:
    bool m_skipEmpty;
    int m_maxLength;
    QStringList m_strings;
};

} // namespace Vesk::Utility
