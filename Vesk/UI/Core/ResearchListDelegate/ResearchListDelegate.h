#pragma once

#include "platform/os/Export.h"

#include <QStyledItemDelegate>

namespace Vesk {

// Draws a row of a book's notes list: the noted text in the row's
// direction, wrapped, under the time the note was made.
class VESK_EXPORT ResearchListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ResearchListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The rectangle of the noted text inside a row of this width.
    QRect textRect(const QStyleOptionViewItem& option, const QString& text) const;
};

} // namespace Vesk
