#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QObject>

class QLineEdit;

namespace Vesk::UI::Core {

// Keeps a line edit in the system's manner: text aligned to the side of the
// default locale's direction, the system's styled context menu, digits in
// the locale's digits, and (when asked) the clear button shown only while
// there is text. Lives as a child of its line edit.
class VESK_EXPORT LineEditStyleSetter : public QObject
{
    Q_OBJECT
public:
    LineEditStyleSetter(QLineEdit* lineEdit, bool showClearButton);

private:
    void onTextChanged(const QString& text);
    void showContextMenu(const QPoint& pos);

    QLineEdit* m_lineEdit;
    bool m_showClearButton;
};

// Makes the line edit right to left with the system's clear button (the
// close picture) and style setter; null does nothing.
VESK_EXPORT void setLineEditClearButtonStyle(QLineEdit* lineEdit);
// Gives the line edit the system's styled context menu; null does nothing.
VESK_EXPORT void setLineEditMenuStyle(QLineEdit* lineEdit);

} // namespace Vesk::UI::Core
