/*
 * Declares a QMessageBox that the static functions show inside a Frame, with one function for each
 * kind of icon. They share one contract: they take the wanted buttons, an optional default and an
 * optional function that adjusts the box, then block and return the chosen button. The protected
 * showNewMessageBox() does the work for them all.
 */
#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QMessageBox>

#include <functional>

namespace Vesk::UI::Core {

// A declaration is enough, as only a pointer to the frame is kept here.
class Frame;

// The system's message box: never a window of its own, it is shown as the
// central widget of a frameless window, with the application's caption.
class VESK_EXPORT MessageBox : public QMessageBox
{
public:
    using AdjustFunction = std::function<void(MessageBox&)>;

    // A box made this way gets the text marks and margins but no frame; the static functions add
    // that.
    MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
               QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags);
    ~MessageBox() override;

    // NoButton as the default leaves the choice to the first button with the accept role. The
    // adjust function gets the finished box, already in its frame, just before it is shown.
    static QMessageBox::StandardButton
    critical(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, AdjustFunction adjust = {});
    static QMessageBox::StandardButton
    information(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                AdjustFunction adjust = {});
    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, AdjustFunction adjust = {});
    static QMessageBox::StandardButton
    warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, AdjustFunction adjust = {});
    static QMessageBox::StandardButton
    message(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, AdjustFunction adjust = {});

    // Not offered: throws "Not implemented yet!".
    static void about(QWidget* parent, const QString& title, const QString& text);

    // The window that shows the box; null for a box made directly.
    Frame* frame() const { return m_frame; }

protected:
    // Returns Cancel when the frame ends with -1, else the standard button clicked, or NoButton
    // when the button clicked is not a standard one.
    static QMessageBox::StandardButton showNewMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                                         const QString& title, const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton,
                                                         AdjustFunction adjust);
    // Makes the frame follow the size of the box; does nothing more than the base class when there
    // is no frame.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Called by the constructor and again once the box is in its frame; does nothing without a
    // layout.
    void setBoxMargins();

    // Set by showNewMessageBox() alone, so code that uses it must expect null.
    Frame* m_frame = nullptr;
};

} // namespace Vesk::UI::Core
