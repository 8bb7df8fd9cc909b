#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Document {

class IRange;

// A recording that belongs to a stretch of a document.
class VESK_EXPORT ISound
{
public:
    virtual ~ISound();
    virtual QString getId() const = 0;
    virtual std::shared_ptr<IRange> getRange() const = 0;
};

// Finds the recordings of a document.
class VESK_EXPORT ISoundFactory
{
public:
    virtual ~ISoundFactory();
    virtual QVector<std::shared_ptr<ISound>> getSounds(const IRange* range) const = 0;
    virtual std::shared_ptr<ISound> getSound(const QString& id) const = 0;
};

} // namespace Vesk::Document
