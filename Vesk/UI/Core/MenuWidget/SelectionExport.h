#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>

class QMimeData;

namespace Vesk::UI::Core {

// Carries a selection out of the program as a document: written as an
// OpenDocument text into the user's folder of exported selections and opened
// with the desktop's application for such documents. The files stay, since
// the reader may go on working on them there.
class VESK_EXPORT SelectionExport
{
public:
    // The folder under the user's data; created on first use.
    static QString folder();
    // Writes the data's HTML, else its text, into a new file of the folder;
    // the file's path, or an empty text when nothing could be written.
    static QString writeDocument(const QMimeData* data, const QString& folder);
    // Writes and opens; tells the user when the document cannot be written
    // or opened.
    static bool openInNewDocument(const QMimeData* data);
};

} // namespace Vesk::UI::Core
