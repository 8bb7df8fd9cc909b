#include "Vesk/UI/SimpleTextView/SimpleTextView/TextBrowser.h"

#include <QMouseEvent>
#include <QTimer>

TextBrowser::TextBrowser(QWidget* parent) : QTextBrowser(parent) {}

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
