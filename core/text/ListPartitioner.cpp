/*
 * Lists the runs of neighbouring items in a list, and the ways to cut the whole list into such
 * runs, by index alone. The strings come in only at the end, when a run or a split is joined
 * against the list the indexes were counted on.
 */
#include "core/text/ListPartitioner.h"

#include <algorithm>
#include <functional>

namespace Vesk::Utility {

QString ListPartition::joinAsString(const QStringList& list, const QString& separator) const
{
    return items(list).join(separator);
}

QVector<ListPartition> PartitionedList::getPartitions(int size) const
{
    QVector<ListPartition> result;
    for (const ListPartition& partition : m_partitions) {
        if (partition.size() == size)
            result.append(partition);
    }
    return result;
}

QString PartitionedList::joinAsString(const QStringList& list, const QString& partitionSeparator,
                                      const QString& itemSeparator) const
{
    QStringList runs;
    for (const ListPartition& partition : m_partitions)
        runs.append(partition.joinAsString(list, itemSeparator));
    return runs.join(partitionSeparator);
}

ListPartitioner::ListPartitioner(int count, int maxSize) : m_count(std::max(count, 0)), m_maxSize(maxSize) {}

QVector<ListPartition> ListPartitioner::getAllPossiblePartitions(int minSize) const
{
    QVector<ListPartition> result;
    // A maximum above the count is lowered to the count, and a minimum below 1 rises to 1, so no
    // empty run comes out. A minimum above the maximum gives an empty result.
    const int largest = std::min(m_count, m_maxSize);
    for (int size = std::max(minSize, 1); size <= largest; ++size) {
        for (int start = 0; start + size <= m_count; ++start)
            result.append(ListPartition(start, size));
    }
    return result;
}

QVector<PartitionedList> ListPartitioner::getAllPossiblePartitionedLists() const
{
    QVector<PartitionedList> result;
    if (m_count == 0 || m_maxSize < 1)
        return result;
    QVector<ListPartition> runs;
    // Depth first: `runs` holds the cut of the items before `start`, and is copied out once
    // `start` reaches the count. Each append is undone after the recursive call, so the next size
    // starts from the same prefix. Three items with a maximum of 2 give 1+1+1, 1+2 and 2+1.
    std::function<void(int)> split = [&](int start) {
        if (start == m_count) {
            result.append(PartitionedList(runs));
            return;
        }
        for (int size = 1; size <= std::min(m_maxSize, m_count - start); ++size) {
            runs.append(ListPartition(start, size));
            split(start + size);
            runs.removeLast();
        }
    };
    split(0);
    return result;
}

} // namespace Vesk::Utility
