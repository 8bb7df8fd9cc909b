#include "core/base/QrcString.h"

#include <QFile>

namespace Vesk {

QString qrcToString(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // Editors put a mark in front of UTF-8 files; left in place it would
    // become part of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace Vesk
