#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLayout>
#include <QStyle>

class QScrollArea;

// Places its items in rows from one side to the other and wraps to a new
// row when the next item does not fit. Right to left, rows fill from the
// right. With a scroll area, its minimum width leaves out the area's
// vertical scroll bar.
class VESK_EXPORT FlowLayout : public QLayout
{
public:
    // The direction is the parent's when the layout is made.
    FlowLayout(QWidget* parent, int margin, int horizontalSpace, int verticalSpace, QScrollArea* scrollArea);
    explicit FlowLayout(int margin = -1, int horizontalSpace = -1, int verticalSpace = -1,
                        QScrollArea* scrollArea = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int horizontalSpacing() const;
    int verticalSpacing() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QLayoutItem* takeAt(int index) override;

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpace;
    int m_verticalSpace;
    Qt::LayoutDirection m_direction;
    QScrollArea* m_scrollArea;
};
