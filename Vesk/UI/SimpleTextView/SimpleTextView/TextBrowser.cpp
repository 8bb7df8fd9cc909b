#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBrowser.h"

#include <QMouseEvent>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

#include <algorithm>

namespace {
// What stays in view of the text when the browser is scrolled to its end.
constexpr int kTextKeptInView = 48;
} // namespace

TextBrowser::TextBrowser(QWidget* parent) : QTextBrowser(parent) {}

void TextBrowser::makeRoomAfterEnd()
{
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const qreal room = std::max(0, viewport()->height() - kTextKeptInView);
    if (format.bottomMargin() == room)
        return;
    format.setBottomMargin(room);
    root->setFrameFormat(format);
}

void TextBrowser::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    makeRoomAfterEnd();
}

void TextBrowser::mousePressEvent(QMouseEvent* event)
{
    QTextBrowser::mousePressEvent(event);
    m_pressed = true;
    m_pressPoint = cursorRect(textCursor()).topRight();
}

void TextBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    QTextBrowser::mouseReleaseEvent(event);
    if (!m_pressed)
        return;
    emit clicked(event->pos());
    // The selection is reported once the browser has settled it (a double
    // click may still extend it to a word).
    if (event->button() == Qt::LeftButton)
        QTimer::singleShot(200, this, [this, start = m_pressPoint] {
            emit selectRange(start, cursorRect(textCursor()).center());
        });
    m_pressed = false;
}
