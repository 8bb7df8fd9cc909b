#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QGridLayout;
class QScrollBar;

namespace Vesk::UI::Core {

// Holds one scroll area and shows scroll bars of its own in place of the
// area's, kept in step with them both ways. The vertical bar stays at the
// right-hand edge in both layout directions; the horizontal bar is laid out
// left to right and shows a right-to-left area's value mirrored.
class VESK_EXPORT ScrollContainerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollContainerWidget(QWidget* parent = nullptr);
    ~ScrollContainerWidget() override;

    QScrollBar* horizontalScrollBar() const { return m_horizontal; }
    QScrollBar* verticalScrollBar() const { return m_vertical; }

    static bool isInvertedScrollBar(QScrollBar* bar);
    static int invertedScrollBarValue(QScrollBar* bar);
    static int invertedScrollBarValue(QScrollBar* bar, int value);

    bool event(QEvent* event) override;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void updateScrollRange(QScrollBar* childScrollBar, QScrollBar* uiScrollBar,
                           Qt::ScrollBarPolicy scrollPolicy, int min, int max);

private:
    void setChild(QAbstractScrollArea* area);
    void releaseChild();
    void connectScrollBar(QScrollBar* childScrollBar, QScrollBar* uiScrollBar, Qt::ScrollBarPolicy policy);
    void disconnectScrollBar(QScrollBar* childScrollBar, QScrollBar* uiScrollBar);
    void checkLayoutDirection();
    int getVerticalScrollBarColumn() const;
    bool shouldShow(Qt::ScrollBarPolicy policy, int min, int max) const;
    void grow();

    QGridLayout* m_grid = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    // A child destroyed while adopted is simply forgotten.
    QPointer<QAbstractScrollArea> m_child;
    Qt::ScrollBarPolicy m_verticalPolicy = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy m_horizontalPolicy = Qt::ScrollBarAsNeeded;
    QMetaObject::Connection m_childDestroyed;
};

} // namespace Vesk::UI::Core
