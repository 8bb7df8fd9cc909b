#pragma once

#include "core/base/Types.h"
#include "platform/os/Export.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace Vesk::UI {

class DownloadDatabase;

// One download of the download manager, as its list keeps it.
class VESK_EXPORT DownloadItem
{
public:
    // The numbers are stored.
    enum State
    {
        Downloading = 0, // runs or is about to start
        Paused = 1,      // paused by the user, or its transfer was aborted
        Failed = 2,      // could not start, or its transfer ended with an error
        Queued = 3,      // waits for a free slot
        Completed = 4,   // arrived and handed on; final
        Canceled = 5     // cancelled by the user; final
    };

    DownloadItem();
    // A new download, `Downloading`; its id comes from the list when it is stored.
    DownloadItem(const QString& title, const QUrl& downloadLink, const QString& fileName,
                 Vesk::DownloadItemType itemType, const QString& itemId);

    int id() const { return m_id; }
    QString title() const { return m_title; }
    QString fileName() const { return m_fileName; }
    QUrl downloadLink() const;
    QString downloadLinkText() const { return m_downloadLink; }
    Vesk::DownloadItemType itemType() const { return m_itemType; }
    QString itemId() const { return m_itemId; }
    State state() const { return m_state; }
    void setState(State state) { m_state = state; }

    // Shown and restored, in the order they are restored.
    static QList<State> openStates();
    // What the play action may start.
    static QList<State> activableStates();
    // What the queue starts by itself when it restores with a free slot.
    static QList<State> autoActivableStates();

private:
    friend class DownloadDatabase;

    int m_id = 0;
    QString m_title;
    QString m_downloadLink;
    QString m_fileName;
    Vesk::DownloadItemType m_itemType = Vesk::DownloadItemType(0);
    QString m_itemId;
    State m_state = Downloading;
};

// The number of records that match a condition.
struct DownloadItem_count
{
    int count = 0;
};

} // namespace Vesk::UI
