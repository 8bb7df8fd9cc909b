/*
 * Turns a mouse selection of whole rows into a change of a QItemSelectionModel, and lists the
 * selected rows as text. While one extending call follows another, each starts again from the
 * selection and anchor row saved by the first, so a run can shrink as well as grow. That state
 * lives in the gesture object, so one object has to serve successive calls on the same view.
 */
#include "Vesk/UI/Core/LazyTextView/ItemSelectionGesture.h"

#include <QItemSelectionModel>
#include <QStringList>

namespace Vesk::UI::Core {

void ItemSelectionGesture::select(QItemSelectionModel* model, int startIndex, int endIndex, int selectionType)
{
    if (!model || !model->model())
        return;
    const QItemSelectionModel::SelectionFlags flags(selectionType);
    // Only an exact match extends; flags that also hold Clear or Toggle end the run.
    const auto extending = [](int f) {
        return f == QItemSelectionModel::Select || f == (QItemSelectionModel::Select | QItemSelectionModel::Current);
    };
    QItemSelection selection = model->selection();
    if (flags & QItemSelectionModel::Clear)
        selection.clear();
    const int currentRow = model->currentIndex().row();
    if (extending(selectionType)) {
        if (extending(m_lastSelectionFlags)) {
            // With anchor 3, extending to 6 and then to 4 leaves rows 3 to 4, not 3 to 6.
            selection = m_savedSelection;
        } else {
            m_savedSelection = model->selection();
            m_anchorRow = currentRow;
        }
    } else {
        m_anchorRow = currentRow;
    }
    if (startIndex == -1)
        startIndex = m_anchorRow;
    const QAbstractItemModel* rows = model->model();
    if (endIndex >= rows->rowCount())
        endIndex = rows->rowCount() - 1;
    selection.merge(QItemSelection(rows->index(startIndex, 0), rows->index(endIndex, 0)), flags);
    m_lastSelectionFlags = selectionType;
    // The flags were spent in the merge, so the result replaces the whole selection.
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    model->setCurrentIndex(rows->index(endIndex, 0), flags & QItemSelectionModel::Current);
}

QString ItemSelectionGesture::selectedRows(const QItemSelectionModel* model, int startIndex, int endIndex)
{
    // A null model gives "[]".
    QStringList rows;
    if (model) {
        for (const QModelIndex& index : model->selectedIndexes()) {
            const QString row = QString::number(index.row());
            if (index.row() >= startIndex && index.row() <= endIndex && !rows.contains(row))
                rows << row;
        }
    }
    return QStringLiteral("[%1]").arg(rows.join(QLatin1Char(',')));
}

} // namespace Vesk::UI::Core
