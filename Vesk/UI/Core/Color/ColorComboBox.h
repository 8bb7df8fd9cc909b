#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QColor>
#include <QComboBox>
#include <QStyledItemDelegate>

#include <memory>

namespace Vesk::UI::Core {

// A combo box over a model of colours (Qt::BackgroundRole, or a text where
// a row has no colour) that shows the current row as a swatch; no row
// selected is a normal state.
class VESK_EXPORT ColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorComboBox(QWidget* parent = nullptr);
    ~ColorComboBox() override;

    void clearSelection();
    bool hasSelection() const;
    // Invalid when no row is current or the row has no colour.
    QColor getSelectedColor() const;

protected:
    QSize GetArrowSize() const;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<QImage> arrowImage;
};

// The rows of the combo box's list: a framed swatch, red when selected.
class VESK_EXPORT ColorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ColorItemDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace Vesk::UI::Core
