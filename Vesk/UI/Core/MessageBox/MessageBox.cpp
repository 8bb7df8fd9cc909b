/*
 * Shows message boxes inside the application's own Frame and returns the button chosen. The static
 * functions differ in their icon and meet in showNewMessageBox(), which adds the buttons, picks
 * the default, puts the box into a frame and runs the frame's event loop. The box's finished
 * signal ends that loop, and later size changes of the box are passed on to the frame.
 */
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/text/TextDirection.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

namespace Vesk::UI::Core {

namespace {
// Each line of a plain message in its own direction, also one that begins
// with a path (the box lays out its lines on their own).
QString shownText(const QString& text)
{
    // Only plain text gets direction marks. Text with tags, such as <b>Done</b>, is passed on
    // unchanged.
    return Qt::mightBeRichText(text) ? text : Utility::markLineDirections(text);
}
} // namespace

MessageBox::MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, shownText(text), buttons, parent, flags)
{
    setBoxMargins();
}

MessageBox::~MessageBox() = default;

void MessageBox::setBoxMargins()
{
    if (layout())
        layout()->setContentsMargins(11, 11, 11, 5);
}

// Like its siblings, it blocks until the box is closed; only the icon it passes on differs.
QMessageBox::StandardButton MessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton,
                                                 AdjustFunction adjust)
{
    return showNewMessageBox(parent, QMessageBox::Critical, title, text, buttons, defaultButton,
                             std::move(adjust));
}

QMessageBox::StandardButton MessageBox::information(QWidget* parent, const QString& title,
                                                    const QString& text, QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    AdjustFunction adjust)
{
    return showNewMessageBox(parent, QMessageBox::Information, title, text, buttons, defaultButton,
                             std::move(adjust));
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton,
                                                 AdjustFunction adjust)
{
    return showNewMessageBox(parent, QMessageBox::Question, title, text, buttons, defaultButton,
                             std::move(adjust));
}

QMessageBox::StandardButton MessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton,
                                                AdjustFunction adjust)
{
    return showNewMessageBox(parent, QMessageBox::Warning, title, text, buttons, defaultButton,
                             std::move(adjust));
}

// The variant without an icon.
QMessageBox::StandardButton MessageBox::message(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton,
                                                AdjustFunction adjust)
{
    return showNewMessageBox(parent, QMessageBox::NoIcon, title, text, buttons, defaultButton,
                             std::move(adjust));
}

void MessageBox::about(QWidget*, const QString&, const QString&)
{
    throw "Not implemented yet!";
}

QMessageBox::StandardButton MessageBox::showNewMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                                          const QString& title, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton,
                                                          AdjustFunction adjust)
{
    // Starts without buttons, since the loop below adds them one at a time and needs each button
    // object to choose the default.
    MessageBox box(icon, title, text, QMessageBox::NoButton, parent,
                   Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* buttonBox = box.findChild<QDialogButtonBox*>();

    // Each standard button is one bit, so doubling visits them all from Ok to RestoreDefaults. For
    // Ok | Cancel, Ok is met first at 0x400 and Cancel later at 0x400000.
    for (uint bit = QMessageBox::Ok; bit <= uint(QMessageBox::RestoreDefaults); bit <<= 1) {
        if (!(buttons & bit))
            continue;
        QPushButton* button = box.addButton(QMessageBox::StandardButton(bit));
        // The first match stays the default; later buttons are only added.
        if (box.defaultButton() || !button)
            continue;
        // Without a requested default, the first button with the accept role is taken: Save for
        // Save | Cancel. Yes has a role of its own, so Yes | No gets no default here. A requested
        // button that is not among the buttons sets none either.
        const bool acceptsByRole = defaultButton == QMessageBox::NoButton && buttonBox &&
                                   buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole;
        if (acceptsByRole || uint(defaultButton) == bit)
            box.setDefaultButton(button);
    }

    auto* frame = new Frame(nullptr, true);
    // Has to be set before the loop runs, so that resizeEvent() can reach the frame and adjust can
    // ask for it through frame().
    box.m_frame = frame;
    frame->setCentralWidget(&box);
    frame->setMinimizedButtonVisibility(false);
    frame->setMaximizedButtonVisibility(false);
    frame->setEnableResizableFrame(false);
    frame->setEnableEscapeKey(true);
    box.setBoxMargins();
    // Runs after the buttons, the margins and the frame are set, so the caller's changes are not
    // overwritten by them.
    if (adjust)
        adjust(box);
    // The loop that runs is the frame's, not the box's. Without this connection a click would
    // finish the box and leave the frame waiting.
    QObject::connect(&box, &QDialog::finished, frame, &QDialog::done);

    const int result = frame->exec();
    // A result of -1 is reported as Cancel, even if the box offered no such button.
    if (result == -1)
        return QMessageBox::Cancel;
    // A button that adjust added with its own text is no standard button and comes back as
    // NoButton.
    return box.standardButton(box.clickedButton());
}

void MessageBox::resizeEvent(QResizeEvent* event)
{
    QMessageBox::resizeEvent(event);
    // The resize waits for the next turn of the event loop and reads the size only then, so
    // several changes in a row end at the last one. With this as context, the call is dropped if
    // the box is gone by then.
    QTimer::singleShot(0, this, [this] {
        if (m_frame)
            m_frame->resize(size());
    });
}

} // namespace Vesk::UI::Core
