/*
 * Compares the lists of the store with what the library holds and hands over the difference as a
 * checkable model. SyncSnapshot::take comes first: its sets decide which records buildModel shows.
 * start and startCatalogue then fetch the records on the context's thread and pass them to
 * handOver, the catalogue after narrow has filtered it. handOver builds the model, waits for the
 * subjects, moves the model to the GUI thread and emits it, and waits for the covers last. An
 * answer that is not a valid list ends in refuse, before any model is built.
 */
#include "core/library/StoreSync.h"

#include "core/base/Utility.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/service/Network.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTextStream>
#include <QThread>


namespace Vesk::Library {

using Service::Content::Data::Book;

namespace {

// Serves both as the size of a request and as the step between catalogue pages, so the pages join
// without gap or overlap: they start at record 1, 1001, 2001 and so on.
constexpr int kPageSize = 1000;
// 8 MiB, or 8388608 bytes. The cover handler reads one byte more than this, which tells a body
// that is too large from one exactly at the limit.
constexpr int kMaxCoverBytes = 8 * 1024 * 1024;

// Either of the two formats is enough. In an interactive sync a volume with neither stays out of
// the skip set while its series is incomplete, and so is offered again.
bool isFormatOnDisk(const Document& volume)
{
    return volume.isDownloaded(Vesk::Document::DocumentFormat::Mbk) ||
           volume.isDownloaded(Vesk::Document::DocumentFormat::Pbk);
}

// The flags leave out Qt::ItemIsEditable, which a QStandardItem has by default, so a view cannot
// edit the cells. Rows that need a check box add that flag afterwards with setCheckable.
QStandardItem* makeItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The units formatByte names, for the translation files.
[[maybe_unused]] const char* const kSizeUnits[] = {
    QT_TRANSLATE_NOOP("vesk", "B"), QT_TRANSLATE_NOOP("vesk", "KB"), QT_TRANSLATE_NOOP("vesk", "MB"),
    QT_TRANSLATE_NOOP("vesk", "GB"), QT_TRANSLATE_NOOP("vesk", "TB")};

// A size in the interface's language: its digits and decimal separator, as
// many decimals as the size rounded to two needs, and the unit's name.
QStandardItem* sizeItem(qint64 bytes)
{
    QString unit;
    const double value = formatByte(bytes, unit);
    // Works on whole hundredths, so trailing zeros can be dropped without comparing fractions:
    // 1.50 gives 150, then 15 with one decimal; 2.00 gives 200, 20, 2 with none; 1.25 stays at 125
    // with two. Zero also ends with no decimals, because the loop stops at decimals 0.
    qint64 hundredths = qRound64(value * 100);
    int decimals = 2;
    for (; decimals > 0 && hundredths % 10 == 0; --decimals)
        hundredths /= 10;
    const QString text =
        numberText(value, decimals) + QLatin1Char(' ') + vesk::tr(unit.toLatin1().constData());
    auto* item = makeItem(Utility::prependRLE_LRE(text));
    // The plain byte count is the sort key. Sorted by their text, "900 KB" would come after "1
    // MB".
    item->setData(bytes, SortRole);
    return item;
}

// Gives -1 for a volume the library does not have, so that it compares as older than any store
// version from 0 up.
int localVersion(const SyncSnapshot& snapshot, const QString& volumeId)
{
    const auto local = snapshot.localVolumes.value(volumeId);
    return local ? local->dataVersion : -1;
}

// Whether the record has a volume newer in the store than in the library.
bool hasNewerVolume(const Book& record, const SyncSnapshot& snapshot)
{
    for (const auto& volume : record.volumes) {
        const auto local = snapshot.localVolumes.value(volume.id);
        // A volume missing from the library does not count here, unlike in localVersion. With
        // version 3 in the library, 4 in the store gives true and 3 gives false.
        if (local && local->dataVersion < volume.dataVersion)
            return true;
    }
    return false;
}

// Reports a refusal once and leaves everything as it was.
void refuse(const StoreSync::Refused& refused, const QString& reason)
{
    LibraryService::getInstance()->logImport(QStringLiteral("Sync refused: ") + reason);
    if (refused)
        refused(reason);
}

} // namespace

SyncSnapshot SyncSnapshot::take(bool silent, const QString& listId)
{
    SyncSnapshot s;
    s.silent = silent;
    s.listId = listId;
    auto* library = LibraryService::getInstance();
    // Both maps cache one library lookup per series, since the loop meets the same series once for
    // each of its volumes.
    QHash<QString, std::shared_ptr<Series>> series;
    QHash<QString, int> downloaded;
    for (const auto& volume : library->getDocuments()) {
        if (!volume)
            continue;
        const QString seriesId = volume->getSeries();
        s.localSeries.insert(seriesId);
        s.localVolumes.insert(volume->getId(), volume);
        if (!series.contains(seriesId)) {
            series.insert(seriesId, library->getSeries(seriesId));
            downloaded.insert(seriesId, library->getNumberOfDownloadedVolumesBySeriesId(seriesId));
        }
        const auto& owner = series.value(seriesId);
        const int n = downloaded.value(seriesId);
        // A series the library cannot find counts as incomplete unless the sync is silent. With a
        // serial count of 5 and 5 volumes downloaded, the series and its volumes are skipped; with
        // 3 downloaded, the series stays open and only its volumes on disk are skipped.
        const bool complete = silent || (owner && owner->getSerialCount() == n);
        if (complete) {
            // Series ids and volume ids share this one set; buildModel looks up both kinds in it.
            s.skip.insert(seriesId);
            s.skip.insert(volume->getId());
        } else if (n > 0 && isFormatOnDisk(*volume)) {
            s.skip.insert(volume->getId());
        }
    }
    return s;
}

std::shared_ptr<QSortFilterProxyModel> StoreSync::buildModel(const QVector<Book>& records,
                                                             const SyncSnapshot& snapshot, QStringList* newSeries)
{
    auto proxy = std::make_shared<QSortFilterProxyModel>();
    // The proxy is the parent of the source model, so the model is destroyed with it and follows
    // it when handOver moves the proxy to another thread.
    auto* model = new QStandardItemModel(0, 4, proxy.get());
    model->setHorizontalHeaderLabels({vesk::tr("Book Title"), vesk::tr("File Size"), vesk::tr("Author"),
                                      vesk::tr("Publisher")});
    const bool fixedList = !snapshot.listId.isEmpty();
    const QLocale locale;
    for (const Book& record : records) {
        // A skipped series hides its whole record, including volumes the library does not know.
        // Only with a fixed list can an outdated volume bring the record back.
        if (snapshot.skip.contains(record.id) && (!fixedList || !hasNewerVolume(record, snapshot)))
            continue;
        // Dropped before the id reaches newSeries, so that handOver asks for no cover or subject
        // for a record with nothing to offer.
        if (record.volumes.isEmpty())
            continue;
        const bool isNew = !snapshot.localSeries.contains(record.id);
        if (isNew && newSeries)
            newSeries->append(record.id);
        // Matched to the volumes by index. The checks below allow for a shorter list and for empty
        // entries, which leave SyncInfoRole unset.
        const QVector<QString> xml = Service::Content::Reply::BookInfo::DocumentInfoXml(record);

        auto* series = makeItem(Utility::TextPreProcess::localizeDigit(record.title, locale));
        series->setCheckable(true);
        series->setCheckState(Qt::Unchecked);
        series->setData(record.title, SortRole);
        qint64 total = 0;
        if (record.volumes.size() > 1) {
            series->setAutoTristate(true);
            for (int j = 0; j < record.volumes.size(); ++j) {
                const auto& volume = record.volumes.at(j);
                // With a fixed list a volume in the skip set is still shown when its local version
                // is lower than the store's, for example 3 against 4. Otherwise the skip set alone
                // decides.
                const bool shown = !snapshot.skip.contains(volume.id) ||
                                   (fixedList && localVersion(snapshot, volume.id) < volume.dataVersion);
                if (!shown)
                    continue;
                // The number is the position in the whole record, not among the rows shown: when
                // the first two of four volumes are hidden, the others still read " - 3" and " -
                // 4". SortRole keeps the same position as a number, so volume 10 sorts after
                // volume 9.
                auto* item = makeItem(Utility::TextPreProcess::localizeDigit(
                    volume.title + QStringLiteral(" - %1").arg(j + 1), locale));
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
                item->setData(volume.id, IdRole);
                item->setData(volume.format, TypeRole);
                item->setData(j, SortRole);
                if (isNew && j < xml.size() && !xml.at(j).isEmpty())
                    item->setData(xml.at(j), SyncInfoRole);
                series->setData(volume.extra ? QVariant(*volume.extra) : QVariant(), SyncExtraRole);
                series->appendRow({item, sizeItem(volume.size())});
                total += volume.size();
            }
            // All volumes were hidden. The row has not been given to the model yet, so nothing
            // else would delete it.
            if (series->rowCount() == 0) {
                delete series;
                continue;
            }
        } else {
            // A record with a single volume gets no child row: the series row itself carries the
            // volume's id, format and description, so a reader of the model must look for IdRole
            // on both levels.
            const auto& volume = record.volumes.first();
            series->setData(volume.id, IdRole);
            series->setData(volume.format, TypeRole);
            series->setData(volume.extra ? QVariant(*volume.extra) : QVariant(), SyncExtraRole);
            if (isNew && !xml.isEmpty() && !xml.first().isEmpty())
                series->setData(xml.first(), SyncInfoRole);
            total = volume.size();
        }
        auto* author = makeItem(record.creatorName);
        author->setData(record.creatorName, SortRole);
        auto* publisher = makeItem(record.publisherName);
        publisher->setData(record.publisherName, SortRole);
        model->appendRow({series, sizeItem(total), author, publisher});
    }
    // Connected after the rows are filled, so building the model does not run the handler. The
    // direct connection runs it inside the setData call that changed a state, which
    // applyCheckState relies on when it updates children one by one.
    QObject::connect(
        model, &QAbstractItemModel::dataChanged, model,
        [model](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
            applyCheckState(model, topLeft, bottomRight, roles);
        },
        Qt::DirectConnection);
    proxy->setSortLocaleAware(true);
    proxy->setSortRole(SortRole);
    proxy->setSourceModel(model);
    return proxy;
}

void StoreSync::applyCheckState(QStandardItemModel* model, const QModelIndex& topLeft,
                                const QModelIndex& bottomRight, const QVector<int>& roles)
{
    // Qt sends an empty role list when any role may have changed, so that counts as a change of
    // the check state too.
    const bool checkRole = roles.isEmpty() || roles.contains(Qt::CheckStateRole);
    if (topLeft.isValid() && topLeft == bottomRight && checkRole) {
        // Read once before the loop, because each setData below re-enters this function for the
        // child and may change the parent meanwhile. Checking a series of three unchecked volumes
        // turns its row to partially checked after the first and second child, and back to checked
        // after the third. A partially checked state is not passed down.
        const auto state = Qt::CheckState(topLeft.data(Qt::CheckStateRole).toInt());
        if (state == Qt::Checked || state == Qt::Unchecked) {
            const QModelIndex first = model->index(0, 0, topLeft);
            for (int row = 0; row < model->rowCount(topLeft); ++row) {
                const QModelIndex child = model->index(row, 0, topLeft);
                if (child.data(Qt::CheckStateRole).toInt() != state)
                    model->setData(child, state, Qt::CheckStateRole);
            }
            Q_UNUSED(first)
        }
    }
    if (!checkRole)
        return;
    // For a single changed cell only its parent needs a new state, and a top-level row has none,
    // so the list stays empty. A change over a range recomputes all the series rows.
    QVector<QModelIndex> rows;
    if (topLeft.isValid() && topLeft == bottomRight) {
        if (topLeft.parent().isValid())
            rows << topLeft.parent();
    } else {
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0);
    }
    for (const QModelIndex& row : rows) {
        const int children = model->rowCount(row);
        if (children == 0)
            continue;
        // Starts from the first volume's state and turns partial as soon as another differs:
        // checked, unchecked, checked gives partially checked, while three checked give checked.
        int state = model->index(0, 0, row).data(Qt::CheckStateRole).toInt();
        for (int c = 1; c < children; ++c)
            if (model->index(c, 0, row).data(Qt::CheckStateRole).toInt() != state)
                state = Qt::PartiallyChecked;
        if (row.data(Qt::CheckStateRole).toInt() != state) {
            // Mutes the model's signals during this write. Otherwise it would emit dataChanged for
            // the series row and enter this function again.
            const QSignalBlocker blocker(model);
            model->itemFromIndex(row)->setCheckState(Qt::CheckState(state));
        }
    }
}

bool StoreSync::handOver(const QVector<Book>& records, const SyncSnapshot& snapshot, bool fetchCovers)
{
    QStringList newIds;
    const auto proxy = buildModel(records, snapshot, &newIds);
    // The replies are handled here, on this thread, while it waits for them.
    QObject here;
    QAbstractItemModel* model = proxy->sourceModel();

    // A cover's reply is deleted once handled, which may happen while the
    // subjects are awaited: only the ones still there are awaited.
    QVector<QPointer<QNetworkReply>> covers;
    if (fetchCovers) {
        for (const QString& id : qAsConst(newIds)) {
            QNetworkReply* reply = Service::send(
                Service::Content::Request::downloadBookImage(id, QStringLiteral("320"), QStringLiteral("480")),
                false);
            const QString path = Settings::getBookCoverImage(id, false);
            if (!reply || path.isEmpty())
                continue;
            Service::IReplyHandler::handle(reply, &here, [path](QNetworkReply* finished) {
                if (finished->error() != QNetworkReply::NoError)
                    return;
                // At most one byte over the limit is read, so an oversized answer is recognised
                // without loading it whole.
                const QByteArray body = finished->read(kMaxCoverBytes + 1);
                // Only a picture, and a cover the library has is kept.
                if (body.isEmpty() || body.size() > kMaxCoverBytes || QImage::fromData(body).isNull() ||
                    QFile::exists(path))
                    return;
                // QSaveFile writes to a temporary file and puts it in place on commit. After a
                // short write commit is not reached, and no partial cover appears under the path.
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
                    file.commit();
            });
            covers << reply;
        }
    }

    QMap<QString, QString> subjects;
    QNetworkReply* subjectsReply = nullptr;
    // Subjects are asked for only when there are new series, the sync is of the user's books or
    // the catalogue rather than a fixed list, and a visitor id is set.
    if (!newIds.isEmpty() && snapshot.listId.isEmpty() && !Settings::visitorId().isEmpty()) {
        subjectsReply = Service::send(Service::Content::Request::subjectsByBookList(
                                          newIds, QDateTime(QDate(2015, 1, 1), QTime(0, 0))),
                                      false);
        Service::IReplyHandler::handle(subjectsReply, &here, [&subjects](QNetworkReply* finished) {
            if (finished->error() == QNetworkReply::NoError)
                subjects = Service::Content::Reply::BookSubjects(finished->readAll()).data().getSeriesSubjects();
        });
    }
    eventLoopToReplyFinished({subjectsReply}, -1);
    // Delivers the calls still queued for objects of this thread, so that a handler waiting in the
    // queue fills `subjects` before it is read below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);

    bool handed = false;
    // Taken while the model still belongs to this thread; after the move and the emit it must not
    // be touched here.
    const bool empty = model->rowCount() == 0;
    // A silent sync with no rows and no subjects ends without a signal. With subjects alone it
    // sends a null model, while an interactive sync sends its model even when it is empty.
    if (!(snapshot.silent && empty && subjects.isEmpty())) {
        // The models go to the GUI thread, where the library takes them.
        proxy->moveToThread(QCoreApplication::instance()->thread());
        std::shared_ptr<QAbstractItemModel> given = proxy;
        if (snapshot.silent && empty)
            given.reset();
        emit ApplicationController::instance()->importBookInfoModel(given, subjects);
        handed = true;
    }
    // The covers are awaited after the hand-over, so the model does not wait for pictures. They
    // must still finish before the return, because `here`, the context of their handlers, ends
    // with this function.
    QVector<QNetworkReply*> pending;
    for (const auto& reply : qAsConst(covers))
        if (reply)
            pending << reply;
    eventLoopToReplyFinished(pending, -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return handed;
}

void StoreSync::start(QObject* context, const SyncSnapshot& snapshot, Refused refused)
{
    // Runs the request on the context's thread. The lambda keeps copies of the snapshot and the
    // callback, since the caller may have returned by then.
    QMetaObject::invokeMethod(context, [context, snapshot, refused] {
        const QNetworkRequest request =
            snapshot.listId.isEmpty()
                ? Service::Content::Request::myBooks(QStringLiteral("ALL"), 1, kPageSize)
                : Service::UpdateData::Request::AppBookList(snapshot.listId, 1, kPageSize);
        QNetworkReply* reply = Service::IReplyHandler::handle(
            Service::send(request, false), context, [context, snapshot, refused](QNetworkReply* finished) {
                // Covers each way out of the handler, including a network error, which ends the
                // sync without calling `refused`.
                const auto end = qScopeGuard([context] { context->deleteLater(); });
                if (finished->error() != QNetworkReply::NoError)
                    return;
                const Service::Content::Reply::BookList list(finished->readAll());
                if (!list.isValid()) {
                    refuse(refused, list.error());
                    return;
                }
                handOver(list.data(), snapshot, true);
            });
        // Without a reply the handler and its guard never run, so the context is released here.
        // With one, a context destroyed early takes the reply with it.
        if (!reply)
            context->deleteLater();
        else
            QObject::connect(context, &QObject::destroyed, reply, &QObject::deleteLater);
    });
}

void StoreSync::startCatalogue(QObject* context, const SyncSnapshot& snapshot, const QString& filter,
                               const QString& exportPath, Refused refused, int pages)
{
    QMetaObject::invokeMethod(context, [=] {
        const auto end = qScopeGuard([context] { context->deleteLater(); });
        // One slot per page: replies may finish in any order, yet the records are joined in page
        // order. The handlers hold references to these local vectors, so the function must not
        // leave before the wait below has ended.
        QVector<QVector<Book>> received(pages);
        QVector<QString> errors(pages);
        QVector<QNetworkReply*> replies;
        for (int k = 0; k < pages; ++k) {
            QNetworkReply* reply = Service::IReplyHandler::handle(
                Service::send(Service::Content::Request::bookList(1 + kPageSize * k, kPageSize), false),
                context, [&received, &errors, k](QNetworkReply* finished) {
                    if (finished->error() != QNetworkReply::NoError) {
                        errors[k] = finished->errorString();
                        return;
                    }
                    const Service::Content::Reply::BookList list(finished->readAll());
                    if (list.isValid())
                        received[k] = list.data();
                    else
                        errors[k] = list.error();
                });
            if (!reply)
                errors[k] = QStringLiteral("the request could not be sent");
            replies << reply;
        }
        eventLoopToReplyFinished(replies, -1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVector<Book> all;
        for (int k = 0; k < pages; ++k) {
            // A catalogue with a page missing is not the catalogue.
            if (!errors.at(k).isEmpty()) {
                // Stops at the first page with an error, before the export and the hand-over, so
                // neither works on part of the catalogue. Pages are counted from 1 in the message.
                refuse(refused, QStringLiteral("page %1: %2").arg(k + 1).arg(errors.at(k)));
                return;
            }
            all += received.at(k);
        }
        // Written before narrowing, so the export holds all the records received, whatever the
        // filter keeps.
        if (!exportPath.isEmpty())
            writeCatalogue(exportPath, all);
        handOver(narrow(all, filter), snapshot, false);
    });
}

QSet<QString> StoreSync::readIdList(const QString& path)
{
    QSet<QString> ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ids;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // " 42 " becomes "00042". A line that is not a number converts to 0, so headings and blank
        // lines all end up as "00000", which is removed after the loop. The width is a minimum:
        // 123456 keeps its six digits.
        const int number = in.readLine().trimmed().toInt(nullptr, 10);
        ids.insert(QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
    }
    ids.remove(QStringLiteral("00000"));
    return ids;
}

QVector<Book> StoreSync::narrow(const QVector<Book>& records, const QString& filter)
{
    const QString rule = filter.trimmed();
    if (rule.isEmpty() || rule == QLatin1String("*"))
        return records;
    const bool free = rule.compare(QLatin1String("*free"), Qt::CaseInsensitive) == 0;
    const bool subscribed = rule.compare(QLatin1String("*subscribed"), Qt::CaseInsensitive) == 0;
    // Anything but the two keywords is taken as the path of a list file. If that cannot be opened
    // the set is empty and no record is kept, rather than all of them.
    const QSet<QString> ids = free || subscribed ? QSet<QString>() : readIdList(rule);
    QVector<Book> kept;
    for (const Book& b : records) {
        // A price of zero or less counts as free even without the flag. "*subscribed" keeps the
        // free records as well as those in the subscription.
        const bool isFree = b.free || b.price <= 0;
        if ((free && isFree) || (subscribed && (isFree || b.inSubscription)) ||
            (!free && !subscribed && ids.contains(b.id)))
            kept << b;
    }
    return kept;
}

bool StoreSync::writeCatalogue(const QString& path, const QVector<Book>& records)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    // The columns are matched to the values below by position alone, so a change to one list must
    // be made at the same place in the other.
    out << "series-id,series-title,series-format,volume number,volume count,is-free,is-in-subscription,price,"
           "creator-id,creator-name,publisher-id,publisher-name,product-id,last-modified-date,volume-id,"
           "volume-title,volume-data-version,volume-format,mbk-size,pbk-size,size,page-count\n";
    // Quotes inside a value are doubled, so that every line keeps its 22 fields.
    const auto quoted = [](QString value) { return value.replace(QLatin1Char('"'), QLatin1String("\"\"")); };
    for (const Book& b : records) {
        // Series fields are repeated on the line of each volume, and a record without volumes
        // writes no line.
        for (int v = 0; v < b.volumes.size(); ++v) {
            const auto& volume = b.volumes.at(v);
            const QStringList values{
                b.id,
                b.title,
                Service::Content::Data::docFormatToString(b.formats).join(QLatin1Char('-')),
                QString::number(v + 1),
                QString::number(b.volumes.size()),
                b.free ? QStringLiteral("free") : QStringLiteral("not-free"),
                b.inSubscription ? QStringLiteral("subsciption") : QStringLiteral("no-subscription"),
                QString::number(b.price),
                b.creatorId,
                b.creatorName,
                b.publisherId,
                b.publisherName,
                QString::number(b.productId),
                b.lastModified.toString(Qt::TextDate),
                volume.id,
                volume.title,
                QString::number(volume.dataVersion),
                Service::Content::Data::docFormatToString(volume.format).join(QLatin1Char('-')),
                QString::number(volume.mbkSize),
                QString::number(volume.pbkSize),
                QString::number(volume.size()),
                QString::number(volume.pageCount)};
            QStringList cells;
            for (const QString& value : values)
                cells << quoted(value);
            // The separator carries the inner quotes and the outer pair is added here, so the
            // cells a and b come out as "a","b".
            out << '"' << cells.join(QStringLiteral("\",\"")) << "\"\n";
        }
    }
    // The text stream has its own buffer, which must reach the file before commit, or the end of
    // the catalogue would be missing. commit returns false if an earlier write failed, and the
    // file at `path` then stays as it was.
    out.flush();
    return file.commit();
}

} // namespace Vesk::Library
