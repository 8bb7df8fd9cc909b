#pragma once

#include "platform/os/Export.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace Vesk::UI::Core {
class Frame;
}

namespace Vesk::UI::Document {

class FullDocumentWidget;

// A handle on the full-window book dialog: one volume of a book database in
// a frameless window of its own, outside the main window's tabs. The handle
// owns neither the window (its parent does) nor its content (the window
// does); it forgets both when they are destroyed.
class VESK_EXPORT FullDocumentDialog
{
public:
    FullDocumentDialog() = default;

    // Builds the window once; later calls do nothing.
    void create(QWidget* parent, bool unused = false);
    void setModal(bool modal) const;
    void show() const;
    // Opens the series' volume and moves to the page of the section (or of
    // the next section when that number has none). An unknown series or
    // volume leaves the window as it is.
    void changeDocument(const QString& seriesId, int volume, int section, const QString& page) const;

    Core::Frame* frame() const { return m_frame; }
    FullDocumentWidget* widget() const { return m_widget; }

    // Shows the book in the process's one window, made on the first call
    // with that call's parent.
    static void showDocument(QWidget* parent, const QString& seriesId, int volume, int section,
                             const QString& page, bool unused, bool modal);
    // The process's window, as showDocument keeps it.
    static FullDocumentDialog& instance();

private:
    QPointer<Core::Frame> m_frame;
    QPointer<FullDocumentWidget> m_widget;
};

} // namespace Vesk::UI::Document
