#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// Where the subject search keeps its files.
class VESK_EXPORT SubjectSettings
{
public:
    // The subject database: <data>/SubjectIndices.db. The installation's
    // <root>/Data/SubjectIndices.db is copied there when none is there yet,
    // since the program adds a table of its own to the file. Safe from any
    // thread.
    static QString getSubjectIndicesDB();
    // The full-text index of the subjects: <data>/SubjectIndices/ (ends "/";
    // created).
    static QString getSubjectIndicesFTSIndicesPath();
};

} // namespace Vesk
