#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Library {

// A stretch of pages of a volume that the library lists as a book of its own.
class VESK_EXPORT Booklet
{
public:
    Booklet(QString id, QString seriesId, int startPagePosition, int endPagePosition)
        : m_id(std::move(id)), m_seriesId(std::move(seriesId)), m_start(startPagePosition),
          m_end(endPagePosition)
    {}
    QString getId() const { return m_id; }
    QString getSeriesId() const { return m_seriesId; }
    // Page positions of the volume, both inclusive.
    int getStartPagePosition() const { return m_start; }
    int getEndPagePosition() const { return m_end; }

private:
    QString m_id;
    QString m_seriesId;
    int m_start;
    int m_end;
};

} // namespace Vesk::Library
