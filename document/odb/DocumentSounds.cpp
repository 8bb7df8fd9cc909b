/*
 * Gives a book its sounds, preferring those the base class knows and otherwise using a JSON list
 * stored in the book's own extra data. That list is read once, on first need, and turned into a
 * SoundTrack that ties stretches of sound files to ranges of text. The sounds mutex is held for
 * the whole read, so a second thread waits for the finished track.
 */
#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "document/odb/Document.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vesk::Document::ODB {

std::shared_ptr<SoundTrack> Document::bookSounds() const
{
    QMutexLocker locker(&soundsMutex);
    if (soundsRead)
        return sounds;
    // Set before the list is looked at, so a book with no list, or one that is not valid JSON, is
    // not parsed again.
    soundsRead = true;
    const QJsonArray list = QJsonDocument::fromJson(getExtraData(QStringLiteral("sounds"))).array();
    if (list.isEmpty())
        return sounds;
    // A file named by the book lies beside the book's database.
    const QDir folder = QFileInfo(path).absoluteDir();
    QVector<SoundTrack::Entry> entries;
    for (const QJsonValue& value : list) {
        const QJsonObject o = value.toObject();
        const auto first = getItemById(QString::number(o.value(QStringLiteral("item")).toInt()));
        const auto last = getItemById(QString::number(o.value(QStringLiteral("endItem")).toInt()));
        const QString file = o.value(QStringLiteral("file")).toString();
        if (!first || !last || file.isEmpty())
            continue; // a sound of text the book does not have
        auto range = first->getRange();
        // The range taken from the first item is stretched to the end item; an entry whose offsets
        // are refused is skipped and the others are kept.
        if (!range || !range->setRange(first, o.value(QStringLiteral("offset")).toInt(), last,
                                       o.value(QStringLiteral("endOffset")).toInt()))
            continue;
        SoundTrack::Entry entry;
        entry.source = folder.filePath(file);
        // Read as a double and cut to a whole number: 1500.7 becomes 1500.
        entry.start = qint64(o.value(QStringLiteral("start")).toDouble());
        entry.end = qint64(o.value(QStringLiteral("end")).toDouble());
        entry.range = range;
        entries << entry;
    }
    // With no usable entry no track is made, and hasSound then reports none.
    if (!entries.isEmpty())
        sounds = std::make_shared<SoundTrack>(entries);
    return sounds;
}

bool Document::hasSound() const
{
    return IDocument::hasSound() || bookSounds();
}

QVector<std::shared_ptr<ISound>> Document::getSounds(const IRange* range) const
{
    // The two sources are never mixed: once the base class has sound, the book's own list is not
    // consulted.
    if (IDocument::hasSound())
        return IDocument::getSounds(range);
    const auto track = bookSounds();
    return track ? track->getSounds(range) : QVector<std::shared_ptr<ISound>>();
}

std::shared_ptr<ISound> Document::getSound(const QString& id) const
{
    if (IDocument::hasSound())
        return IDocument::getSound(id);
    const auto track = bookSounds();
    return track ? track->getSound(id) : nullptr;
}

} // namespace Vesk::Document::ODB
