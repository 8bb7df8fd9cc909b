#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Document {

class IRange;

// A recording that belongs to a stretch of a document: a stretch of a media
// file, from its start to its end position in milliseconds.
class VESK_EXPORT ISound
{
public:
    virtual ~ISound();
    virtual QString getId() const = 0;
    // What the player opens: a file path or an address.
    virtual QString getSource() const = 0;
    virtual qint64 getStartPosition() const = 0;
    virtual qint64 getEndPosition() const = 0;
    // The neighbours in the document's order; empty at the ends.
    virtual std::shared_ptr<ISound> getNext() const = 0;
    virtual std::shared_ptr<ISound> getPrevious() const = 0;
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

// The recordings of a document as a list in the document's order: a range's
// sounds are those whose text overlaps it.
class VESK_EXPORT SoundTrack : public ISoundFactory
{
public:
    struct Entry
    {
        QString source;
        qint64 start = 0;
        qint64 end = 0;
        std::shared_ptr<IRange> range;
    };

    explicit SoundTrack(const QVector<Entry>& entries);
    QVector<std::shared_ptr<ISound>> getSounds(const IRange* range) const override;
    std::shared_ptr<ISound> getSound(const QString& id) const override;
    bool isEmpty() const { return m_sounds->isEmpty(); }

private:
    // Shared with the sounds, which reach their neighbours through it
    // weakly: a sound kept after its document is gone has none.
    std::shared_ptr<QVector<std::shared_ptr<ISound>>> m_sounds;
};

} // namespace Vesk::Document
