#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QStyledItemDelegate>

#include <memory>

class QTextDocument;

namespace Vesk::UI::Research {

// Draws a cell of the notes table as HTML on one line, with the search's
// hit marks, shortened to the cell. Every row has the height of one line of
// the text as first measured.
class VESK_EXPORT HighlightModeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HighlightModeDelegate(QObject* parent = nullptr);
    ~HighlightModeDelegate() override;

    void setStyleSheet(const QString& value);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cells are never edited.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString styleSheet;
    mutable int rowHeight = 0;
    std::shared_ptr<QTextDocument> document;
};

} // namespace Vesk::UI::Research
