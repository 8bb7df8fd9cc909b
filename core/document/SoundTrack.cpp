/*
 * Turns a list of entries into sounds that can be found by id or by overlap with a range, and
 * walked with next and previous. A sound's id is its position in the list, so ids hold only within
 * one track.
 */
#include "core/document/IRange.h"
#include "core/document/ISound.h"

namespace Vesk::Document {

namespace {

using SoundList = QVector<std::shared_ptr<ISound>>;

class TrackSound : public ISound
{
public:
    TrackSound(SoundTrack::Entry entry, int index, std::weak_ptr<const SoundList> list)
        : m_entry(std::move(entry)), m_index(index), m_list(std::move(list))
    {}
    QString getId() const override { return QString::number(m_index); }
    QString getSource() const override { return m_entry.source; }
    qint64 getStartPosition() const override { return m_entry.start; }
    qint64 getEndPosition() const override { return m_entry.end; }
    std::shared_ptr<ISound> getNext() const override { return at(m_index + 1); }
    std::shared_ptr<ISound> getPrevious() const override { return at(m_index - 1); }
    std::shared_ptr<IRange> getRange() const override { return m_entry.range; }

private:
    std::shared_ptr<ISound> at(int index) const
    {
        // Neighbours are reachable only while the list is alive. Stepping off either end gives
        // null, as it does after the list is gone.
        const auto list = m_list.lock();
        return list && index >= 0 && index < list->size() ? list->at(index) : nullptr;
    }

    SoundTrack::Entry m_entry;
    int m_index;
    // Weak because the list owns the sounds; a strong pointer back would form a cycle that never
    // frees them.
    std::weak_ptr<const SoundList> m_list;
};

} // namespace

SoundTrack::SoundTrack(const QVector<Entry>& entries) : m_sounds(std::make_shared<SoundList>())
{
    for (int i = 0; i < entries.size(); ++i)
        m_sounds->append(std::make_shared<TrackSound>(entries.at(i), i, m_sounds));
}

QVector<std::shared_ptr<ISound>> SoundTrack::getSounds(const IRange* range) const
{
    QVector<std::shared_ptr<ISound>> found;
    if (!range)
        return found;
    for (const auto& sound : *m_sounds) {
        // An entry without a range is never found here, only by id or as a neighbour.
        const auto own = sound->getRange();
        if (own && own->hasOverlap(*range))
            found << sound;
    }
    return found;
}

std::shared_ptr<ISound> SoundTrack::getSound(const QString& id) const
{
    bool ok = false;
    // Id "2" gives the third sound; text that is no number, or a number outside the list, gives
    // null.
    const int index = id.toInt(&ok);
    return ok && index >= 0 && index < m_sounds->size() ? m_sounds->at(index) : nullptr;
}

} // namespace Vesk::Document
