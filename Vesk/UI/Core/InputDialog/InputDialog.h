/*
 * Wraps Qt's standard prompts for a number, a text or a list item in a Frame. The static functions
 * that ask for a value block until the user answers. They hide the QInputDialog functions of the
 * same names, so a call through the base class still opens the plain dialog. They share getFrame,
 * which builds the surrounding frame and embeds the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QInputDialog>
#include <QLineEdit>

namespace Vesk::UI::Core {

class Frame;

// Asks for one value in the program's framed style: the dialog sits in a
// frameless Frame with the program's caption bar. The static functions take
// QInputDialog's parameters and answer the value with an ok flag.
class VESK_EXPORT InputDialog : public QInputDialog
{
    Q_OBJECT
public:
    explicit InputDialog(QWidget* parent);
    ~InputDialog() override;

    // A null `ok` is allowed; without it a cancelled prompt looks the same as an accepted starting
    // value.
    static int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0,
                      int min = -2147483647, int max = 2147483647, int step = 1, bool* ok = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    static double getDouble(QWidget* parent, const QString& title, const QString& label, double value = 0,
                            double min = -2147483647, double max = 2147483647, int decimals = 1,
                            bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // The answer on cancelling is empty when `current` lies outside the list.
    static QString getItem(QWidget* parent, const QString& title, const QString& label,
                           const QStringList& items, int current = 0, bool editable = true,
                           bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                           Qt::InputMethodHints inputMethodHints = Qt::ImhNone);
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& text = QString(),
                           bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                           Qt::InputMethodHints inputMethodHints = Qt::ImhNone);
    static QString getMultiLineText(QWidget* parent, const QString& title, const QString& label,
                                    const QString& text = QString(), bool* ok = nullptr,
                                    Qt::WindowFlags flags = Qt::WindowFlags(),
                                    Qt::InputMethodHints inputMethodHints = Qt::ImhNone);

protected:
    // The caller owns the returned frame. A dialog that was not allocated with new must be taken
    // out of it before the frame is deleted.
    static Frame* getFrame(InputDialog* dialog);
};

} // namespace Vesk::UI::Core
