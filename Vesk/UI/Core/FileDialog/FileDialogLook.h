#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QStyledItemDelegate>

class QFileDialog;

namespace Vesk::UI::Core {

// Draws the rows of Qt's file chooser as the interface's language writes
// them: a name as a run of its own, so that "00900_001.pbk" keeps its order
// in a right-to-left list, and the size and date in the language's digits
// and calendar (Qt writes them in the system's, whatever the interface).
class VESK_EXPORT FileItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text a row's cell shows.
    QString shownText(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Gives every file chooser of the application, Qt's own ones that the static
// QFileDialog functions make included, the look of the interface's
// language when it is shown: its lists drawn by a FileItemDelegate, its
// folder box's path and its file name read left to right.
class VESK_EXPORT FileDialogLook : public QObject
{
    Q_OBJECT
public:
    // Watches the application's file choosers from now on; once.
    static void install();
    static void apply(QFileDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace Vesk::UI::Core
