#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QItemSelection>
#include <QString>

class QItemSelectionModel;

namespace Vesk::UI::Core {

// Whole rows of a text view selected with the mouse, as both text-view
// back-ends report them: a run of extending selections goes on from the
// selection and the row it began with.
class VESK_EXPORT ItemSelectionGesture
{
public:
    // Rows startIndex (-1: the anchor row) to endIndex merged into the
    // selection of `model` with `selectionType` (QItemSelectionModel's
    // SelectionFlags); endIndex becomes the current row.
    void select(QItemSelectionModel* model, int startIndex, int endIndex, int selectionType);

    // The selected rows of `model` from startIndex to endIndex, each once,
    // in the order the model lists them: "[3,4,9]".
    static QString selectedRows(const QItemSelectionModel* model, int startIndex, int endIndex);

private:
    QItemSelection m_savedSelection;
    int m_lastSelectionFlags = 1;
    int m_anchorRow = 0;
};

} // namespace Vesk::UI::Core
