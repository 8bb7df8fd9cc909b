#pragma once

#include <QByteArray>
#include <QString>

namespace Model {

// Whether the form of the PDF at the path names default resources (/DR).
// Poppler looks the fonts of a text field up there when it sets the field's
// text and crashes when they are missing, so text fields of such a form are
// not written. False when the file cannot be read with the password.
bool formHasDefaultResources(const QString& filePath, const QByteArray& password = QByteArray());

} // namespace Model
