#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

namespace Vesk::Document::ODB {

// A named extra value of a book database (table ExtraData).
class VESK_EXPORT ExtraData
{
public:
    ExtraData() = default;
    ExtraData(const QString& key, const QByteArray& value) : key(key), value(value) {}
    QString getKey() const { return key; }
    QByteArray getValue() const { return value; }

private:
    QString key;
    QByteArray value;
};

// The content column of one item (view DocItemContext).
struct DocItemContext
{
    QByteArray context;
};

} // namespace Vesk::Document::ODB
