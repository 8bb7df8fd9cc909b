/*
 * Converts a download's link between URL and stored text and defines the groups of states that the
 * list and the queue choose by.
 */
#include "core/library/DownloadItem.h"

namespace Vesk::UI {

DownloadItem::DownloadItem() = default;

DownloadItem::DownloadItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                           Vesk::DownloadItemType itemType, const QString& itemId)
    : m_title(title), m_downloadLink(downloadLink.toString()), m_fileName(fileName), m_itemType(itemType),
      m_itemId(itemId), m_state(Downloading)
{}

QUrl DownloadItem::downloadLink() const
{
    return QUrl(m_downloadLink, QUrl::TolerantMode);
}

// The order decides who gets the free slots first when the downloads are restored.
QList<DownloadItem::State> DownloadItem::openStates()
{
    return {Downloading, Queued, Failed, Paused};
}

QList<DownloadItem::State> DownloadItem::activableStates()
{
    return {Queued, Failed, Paused};
}

QList<DownloadItem::State> DownloadItem::autoActivableStates()
{
    return {Queued, Failed};
}

} // namespace Vesk::UI
