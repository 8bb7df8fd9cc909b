#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QModelIndex>

class QAbstractItemModel;

namespace Vesk::UI::Core {

// A text selection in a text view: from an offset in a start row to an
// offset in an end row of the view's model.
class VESK_EXPORT SelectionModel
{
public:
    QModelIndex startIndex;
    int startOffset = 0;
    QModelIndex endIndex;
    int endOffset = 0;

    QAbstractItemModel* model() const { return m_model; }
    void setModel(QAbstractItemModel* model) { m_model = model; }

private:
    QAbstractItemModel* m_model = nullptr;
};

} // namespace Vesk::UI::Core
