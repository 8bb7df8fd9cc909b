/*
 * Turns a module failure into the text shown to the reader. The module's internal name is mapped
 * to a part of the program, the path is cut down to its file name, and the failure's reason picks
 * the sentence that takes both. A failure with the reason None gives an empty string.
 */
#include "core/base/ModuleMessage.h"

#include "core/i18n/Translation.h"
#include "core/text/TextDirection.h"

#include <QFileInfo>

namespace Vesk {

namespace {

// The menu entry that repairs the installation, kept on one line wherever
// a message wraps.
const QString kRepairEntry = QStringLiteral("Vesk\u00A0Reader");

// Names are compared exactly, case included; a name that is not listed gets the general wording,
// so the message still has a subject.
QString partName(const QString& moduleName)
{
    if (moduleName == QLatin1String("Folvo_Widget"))
        return vesk::tr("The PDF viewer");
    if (moduleName == QLatin1String("Vesk.UI.LazyWebEngine") ||
        moduleName == QLatin1String("Vesk.UI.SimpleTextView"))
        return vesk::tr("The text view");
    if (moduleName == QLatin1String("Vesk.Search.Lucene++"))
        return vesk::tr("The search engine");
    if (moduleName == QLatin1String("Vesk.Update.Archive"))
        return vesk::tr("The unpacker of updates");
    return vesk::tr("A part of the program");
}

} // namespace

QString moduleFailureMessage(const Os::ModuleFailure& failure)
{
    const QString part = partName(failure.name);
    const QString file = Utility::isolateLeftToRight(QFileInfo(failure.path).fileName());
    switch (failure.reason) {
    case Os::ModuleFailure::None:
        break;
    case Os::ModuleFailure::Missing:
        // The three-argument arg() fills the markers in one pass, so a percent sign in a file name
        // is not taken for a marker.
        return vesk::tr("%1 is missing: the file %2 is not in the installation. Repair the installation "
                        "from the menu entry \"%3\" to put it back.")
            .arg(part, file, kRepairEntry);
    case Os::ModuleFailure::CannotLoad:
        return vesk::tr("%1 is damaged: the file %2 cannot be loaded. Repair the installation from the "
                        "menu entry \"%3\" to put it back.")
            .arg(part, file, kRepairEntry);
    case Os::ModuleFailure::SymbolMissing:
        return vesk::tr("%1 is damaged: the file %2 lacks what the program needs of it. Repair the "
                        "installation from the menu entry \"%3\" to put it back.")
            .arg(part, file, kRepairEntry);
    }
    return QString();
}

} // namespace Vesk
