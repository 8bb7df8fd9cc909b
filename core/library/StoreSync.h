#pragma once

#include "core/service/BookList.h"
#include "platform/os/Export.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QModelIndex;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace Vesk::Library {

struct Document;

// Roles of the model a sync hands over (besides the check state and
// SortRole): the volume id (IdRole), its format (TypeRole), the volume's
// extra number, and its description for series new to the library.
enum SyncRole
{
    SyncExtraRole = 1276,
    SyncInfoRole = 1277,
};

// What the library holds when a sync starts.
struct VESK_EXPORT SyncSnapshot
{
    QSet<QString> skip;        // series and volumes that need no sync
    QSet<QString> localSeries; // every series with a volume in the library
    QMap<QString, std::shared_ptr<Document>> localVolumes;
    bool silent = true;
    QString listId; // the edition's fixed list, empty for the user's books

    // A silent sync skips everything the library has; an interactive one
    // offers again the missing volumes of series that are not complete.
    static SyncSnapshot take(bool silent, const QString& listId);
};

// The sync of the library with the store's lists. The network work runs on
// a thread context (newThreadContext) and reaches the library only through
// the controller's importBookInfoModel, with books that are missing or
// outdated: a sync adds books and never removes or changes one on disk.
class VESK_EXPORT StoreSync
{
public:
    // Called on the context's thread with a reason when an answer of the
    // store was refused and nothing was changed.
    using Refused = std::function<void(const QString& reason)>;

    // Asks for the user's books (or the edition's list) and hands over
    // what the library lacks. The context is deleted (later) when the sync
    // has ended, whatever happened.
    static void start(QObject* context, const SyncSnapshot& snapshot, Refused refused);
    // The whole catalogue, `pages` pages of 1000 records, narrowed by
    // `filter` ("", "*", "*free", "*subscribed" or a file of series numbers)
    // and written to `exportPath` first when that is not empty. Any page
    // refused or missing refuses the whole run.
    static void startCatalogue(QObject* context, const SyncSnapshot& snapshot, const QString& filter,
                               const QString& exportPath, Refused refused, int pages = 13);

    // The model offered to the user and handed to the library: a proxy
    // sorting by SortRole over a model of one row per series (children per
    // volume when there are several). `newSeries` receives the ids of
    // series new to the library.
    static std::shared_ptr<QSortFilterProxyModel> buildModel(const QVector<Service::Content::Data::Book>& records,
                                                             const SyncSnapshot& snapshot,
                                                             QStringList* newSeries);
    // Fetches covers and subjects, builds the model and hands it over;
    // false when there was nothing to hand over.
    static bool handOver(const QVector<Service::Content::Data::Book>& records, const SyncSnapshot& snapshot,
                         bool fetchCovers);
    // A series row's check state follows its volumes, and checking a
    // series row checks its volumes.
    static void applyCheckState(QStandardItemModel* model, const QModelIndex& topLeft,
                                const QModelIndex& bottomRight, const QVector<int>& roles);

    // The series numbers of a list file, padded to five digits.
    static QSet<QString> readIdList(const QString& path);
    static QVector<Service::Content::Data::Book> narrow(const QVector<Service::Content::Data::Book>& records,
                                                        const QString& filter);
    // One line per volume under a header line; false when the file cannot
    // be written.
    static bool writeCatalogue(const QString& path, const QVector<Service::Content::Data::Book>& records);
};

} // namespace Vesk::Library
