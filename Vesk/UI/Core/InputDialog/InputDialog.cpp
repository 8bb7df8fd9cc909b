/*
 * Shows a Qt input dialog inside a Frame and waits for the answer. The functions that ask for a
 * value build the dialog on the stack, have getFrame embed it in a new frame, set it up and pass
 * both to run. There the frame's event loop runs until the dialog finishes, and the result code
 * decides between the entered value and the starting one. The dialog belongs to the frame only for
 * that time.
 */
#include "Vesk/UI/Core/InputDialog/InputDialog.h"

#include "Vesk/UI/Core/Frame/Frame.h"

#include <QHBoxLayout>

#include <memory>

namespace Vesk::UI::Core {

namespace {

// Runs the frame around a configured dialog; the value is read before the
// frame (and the container) goes.
template <class Value, class Read>
Value run(InputDialog& dialog, std::unique_ptr<Frame> frame, bool* ok, const Value& fallBack, Read read)
{
    // Blocks in a nested event loop; 0 means rejected, any other result counts as accepted.
    const int result = frame->exec();
    if (ok)
        *ok = result != 0;
    const Value value = result != 0 ? read() : fallBack;
    // The dialog lives on the caller's stack: take it out of the frame's
    // container before the frame deletes its children.
    dialog.setParent(nullptr);
    frame.reset();
    return value;
}

} // namespace

InputDialog::InputDialog(QWidget* parent) : QInputDialog(parent, Qt::WindowFlags()) {}

InputDialog::~InputDialog() = default;

// Returns a frame without a parent, which the caller owns; the functions below hold it in a
// unique_ptr.
Frame* InputDialog::getFrame(InputDialog* dialog)
{
    auto* frame = new Frame(nullptr, true);
    frame->setMinimizedButtonVisibility(false);
    frame->setMaximizedButtonVisibility(false);
    frame->setEnableResizableFrame(false);
    frame->setEnableEscapeKey(true);
    frame->setContentsMargins(2, 2, 2, 2);

    auto* container = new QWidget(frame);
    container->setWindowTitle(dialog->windowTitle());
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    // Reparents the dialog into the container, which turns it from a window into a plain child
    // widget.
    layout->addWidget(dialog);
    container->setProperty("veskBackground", 1);

    frame->setCentralWidget(container);
    // The dialog has no title yet when the functions below call this, so they set the frame's
    // title themselves.
    frame->setWindowTitle(dialog->windowTitle());
    // The frame runs the event loop, so the dialog's result has to end it: accepting gives 1,
    // rejecting 0, and that number is what exec returns in run.
    QObject::connect(dialog, &QDialog::finished, frame, &QDialog::done);
    return frame;
}

int InputDialog::getInt(QWidget* parent, const QString& title, const QString& label, int value, int min,
                        int max, int step, bool* ok, Qt::WindowFlags flags)
{
    InputDialog dialog(parent);
    // Flags go in before embedding: setting them later could make the dialog a separate window
    // again.
    dialog.setWindowFlags(flags);
    std::unique_ptr<Frame> frame(getFrame(&dialog));
    frame->setWindowTitle(title);
    // The spin box clamps to its range, so the range comes before the value: with 1 to 10 a
    // starting 50 shows as 10, while cancelling still returns 50.
    dialog.setIntRange(min, max);
    dialog.setLabelText(label);
    dialog.setWindowTitle(title);
    dialog.QInputDialog::setIntValue(value);
    dialog.setIntStep(step);
    return run(dialog, std::move(frame), ok, value, [&dialog] { return dialog.intValue(); });
}

double InputDialog::getDouble(QWidget* parent, const QString& title, const QString& label, double value,
                              double min, double max, int decimals, bool* ok, Qt::WindowFlags flags)
{
    InputDialog dialog(parent);
    dialog.setWindowFlags(flags);
    std::unique_ptr<Frame> frame(getFrame(&dialog));
    frame->setWindowTitle(title);
    dialog.setDoubleRange(min, max);
    dialog.setLabelText(label);
    dialog.setWindowTitle(title);
    dialog.setDoubleValue(value);
    dialog.setDoubleDecimals(decimals);
    // Cancelling returns the value as passed, without the range applied.
    return run(dialog, std::move(frame), ok, value, [&dialog] { return dialog.doubleValue(); });
}

QString InputDialog::getItem(QWidget* parent, const QString& title, const QString& label,
                             const QStringList& items, int current, bool editable, bool* ok,
                             Qt::WindowFlags flags, Qt::InputMethodHints inputMethodHints)
{
    // Doubles as the answer on cancelling. With three items, a `current` of 3 or -1 gives an empty
    // string instead of reading out of bounds.
    const QString currentItem = current >= 0 && current < items.size() ? items.at(current) : QString();
    InputDialog dialog(parent);
    dialog.setWindowFlags(flags);
    std::unique_ptr<Frame> frame(getFrame(&dialog));
    frame->setWindowTitle(title);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(currentItem);
    dialog.setComboBoxEditable(editable);
    // Becoming editable shows the first entry; an out-of-range start is empty.
    if (editable)
        dialog.setTextValue(currentItem);
    dialog.setInputMethodHints(inputMethodHints);
    return run(dialog, std::move(frame), ok, currentItem, [&dialog] { return dialog.textValue(); });
}

QString InputDialog::getText(QWidget* parent, const QString& title, const QString& label,
                             QLineEdit::EchoMode mode, const QString& text, bool* ok, Qt::WindowFlags flags,
                             Qt::InputMethodHints inputMethodHints)
{
    InputDialog dialog(parent);
    dialog.setWindowFlags(flags);
    std::unique_ptr<Frame> frame(getFrame(&dialog));
    frame->setWindowTitle(title);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(mode);
    dialog.setTextValue(text);
    dialog.setInputMethodHints(inputMethodHints);
    // Cancelling returns the starting text, not an empty string; only `ok` tells it from an
    // unchanged answer.
    return run(dialog, std::move(frame), ok, text, [&dialog] { return dialog.textValue(); });
}

QString InputDialog::getMultiLineText(QWidget* parent, const QString& title, const QString& label,
                                      const QString& text, bool* ok, Qt::WindowFlags flags,
                                      Qt::InputMethodHints inputMethodHints)
{
    InputDialog dialog(parent);
    dialog.setWindowFlags(flags);
    std::unique_ptr<Frame> frame(getFrame(&dialog));
    frame->setWindowTitle(title);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setInputMethodHints(inputMethodHints);
    return run(dialog, std::move(frame), ok, text, [&dialog] { return dialog.textValue(); });
}

} // namespace Vesk::UI::Core
