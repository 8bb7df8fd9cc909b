#pragma once

#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include <QSet>

class QMimeData;

namespace Vesk::UI::Document {

class DocumentWidget;

// The text menu's commands on a book page's selection: which of them the
// page carries out, carrying one out on the page it was asked on, and the
// page's own copy key.
class SelectionActions
{
public:
    // The commands on the selection that the page carries out, and so the
    // ones the text menu offers on it. The dictionary look-up hands the
    // selection to whatever view serves the controller's showDictionary.
    static QSet<Core::SelectionTypes::EnumAction> provided();
    // The answer to the text menu for the page of the arguments.
    static QMimeData* carryOut(Core::SelectedTextArgs args);
    // The book's copy command: the text view keeps the copy keys from its
    // engine, so that the copy carries the book's own text of the selection.
    static void addCopyKey(DocumentWidget& page);
};

} // namespace Vesk::UI::Document
