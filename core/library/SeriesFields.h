#pragma once

#include "platform/os/Export.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Vesk::Library {

// The library's fields of a series (by FieldName) as a volume's metadata
// (its "document" element) gives them: author and authors, other creators,
// languages, century and religion of the main creator, year and place of
// publication, publisher and subjects. Fields without a value are left out;
// text that cannot be read gives what was read before the fault.
VESK_EXPORT QMap<int, QStringList> seriesFieldsFromMetadata(const QString& documentXml);

} // namespace Vesk::Library
