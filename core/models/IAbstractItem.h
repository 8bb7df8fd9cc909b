#pragma once

#include "platform/os/Export.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

namespace Vesk {

// A row of a model that describes itself by named fields, such as a series of
// the library. Items are not changed once made, so any thread may read them.
class VESK_EXPORT IAbstractItem
{
public:
    virtual ~IAbstractItem();
    virtual QString getId() const = 0;
    // The values of a field, first value first; empty when it has none.
    virtual QStringList getFieldValues(const QString& fieldName) const = 0;
};

} // namespace Vesk

Q_DECLARE_METATYPE(std::shared_ptr<Vesk::IAbstractItem>)
