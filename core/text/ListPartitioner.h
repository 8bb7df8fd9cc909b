#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Utility {

// A run of consecutive items of a list: `size` items from `start`.
class VESK_EXPORT ListPartition
{
public:
    ListPartition(int start = 0, int size = 0) : m_start(start), m_size(size) {}

    int start() const { return m_start; }
    int size() const { return m_size; }
    QStringList items(const QStringList& list) const { return list.mid(m_start, m_size); }
    // The run's items of the list joined by the separator.
    QString joinAsString(const QStringList& list, const QString& separator = QStringLiteral(" ")) const;

    bool operator==(const ListPartition& other) const
    {
        return m_start == other.m_start && m_size == other.m_size;
    }

private:
    int m_start;
    int m_size;
};

// A split of a whole list into consecutive runs.
class VESK_EXPORT PartitionedList
{
public:
    PartitionedList() = default;
    explicit PartitionedList(QVector<ListPartition> partitions) : m_partitions(std::move(partitions)) {}

    const QVector<ListPartition>& partitions() const { return m_partitions; }
    // The runs of exactly `size` items, in order.
    QVector<ListPartition> getPartitions(int size) const;
    // The runs joined by `partitionSeparator`, the items of a run by
    // `itemSeparator`.
    QString joinAsString(const QStringList& list, const QString& partitionSeparator,
                         const QString& itemSeparator) const;

private:
    QVector<ListPartition> m_partitions;
};

// The runs and splits of a list of `count` items whose runs hold at most
// `maxSize` items. The numbers grow fast with the count: the runs of n items
// are about n²/2, the splits about 2^n without a small maximum size.
class VESK_EXPORT ListPartitioner
{
public:
    ListPartitioner(int count, int maxSize);

    // Every run of `minSize` to maxSize items, shorter runs first, then by
    // start.
    QVector<ListPartition> getAllPossiblePartitions(int minSize) const;
    // Every split of the list into runs of 1 to maxSize items, the split into
    // single items first, then in the order of their runs' sizes from the
    // list's start.
    QVector<PartitionedList> getAllPossiblePartitionedLists() const;

private:
    int m_count;
    int m_maxSize;
};

} // namespace Vesk::Utility
