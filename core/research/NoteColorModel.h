#pragma once

#include "platform/os/Export.h"

#include <QAbstractListModel>
#include <QColor>
#include <QVector>

namespace Vesk {

// A colour as a style sheet takes it: "rgb(r, g, b)".
VESK_EXPORT QString qColorToRgb(const QColor& color);

} // namespace Vesk

namespace Vesk::Research::Model {

// The colours a note can carry, in the order the colour strips show them.
// A row gives its colour under Qt::BackgroundRole and its name as tool tip;
// it has no display text.
class VESK_EXPORT NoteColorModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit NoteColorModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The colour of a row; invalid outside the rows.
    QColor getColor(int row) const;
    using QAbstractListModel::index;
    // The row of a colour; invalid when it is none of the note colours.
    QModelIndex index(const QColor& color) const;

    static const QVector<QColor>& colors();
};

} // namespace Vesk::Research::Model
