#pragma once

#include <QObject>

class QEvent;

namespace Vesk::UI::Document {

class DocumentPanels;
class DocumentWidget;

// The book page's own ways to zoom its text besides the zoom control: Ctrl
// with the wheel and a pinch of two fingers on the text view step the zoom
// as the zoom keys do, whether or not a zoom control was made. (The keys
// are the window's, see the shortcut manager.)
class ZoomInput : public QObject
{
    Q_OBJECT
public:
    ZoomInput(DocumentWidget& page, DocumentPanels& panels);

    // An event of the text view; true when it is taken.
    bool filter(QEvent* event);

private:
    DocumentPanels& m_panels;
    // Distance of two fingers when they touched the text view.
    double m_pinchStartDistance = 0;
};

} // namespace Vesk::UI::Document
