#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPoint>
#include <QTextBrowser>

// The text browser of the text-browser view. Besides the browser's own
// handling of the mouse it reports each click, and, shortly after the left
// button is released, the two ends of the selection the gesture made: the
// place it started and the text cursor's place then. Its document has room
// after its end, so that a row near the end can stand at the top as any
// other does; the last lines stay in view.
class VESK_EXPORT TextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TextBrowser(QWidget* parent = nullptr);

    // Gives the document its room after the end for the viewport's height;
    // needed again after the document is cleared.
    void makeRoomAfterEnd();

signals:
    void clicked(QPoint pt);
    void selectRange(QPoint startPt, QPoint endPt);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_pressed = false;
    QPoint m_pressPoint;
};
