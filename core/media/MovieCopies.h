#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <memory>

class QTemporaryFile;

namespace Vesk::Media {

// The private copies of the movies the Flash page plays, in the temporary
// folder. A reader holds its copy (an advisory lock on the open file) for as
// long as it uses it, so a copy that nobody holds was left by a reader that
// was killed or crashed; process ids would not tell, as they are reused.

// A new, empty copy in the temporary folder ("vesk-movie-XXXXXX.swf", only
// this user may read it), open for reading and writing and held until it is
// closed; removed when the object goes. Null when none can be made.
VESK_EXPORT std::unique_ptr<QTemporaryFile> newMovieCopy();

// Removes the copies in `folder` that are this user's and that no process
// holds. Another user's entry, a link, a folder of that name and a copy in
// use stay; so does everything when others could rename entries in the
// folder under the sweep (writable by them, without the sticky bit).
VESK_EXPORT void removeAbandonedMovieCopies(const QString& folder);

} // namespace Vesk::Media
