/*
 * Splits the selected series by their count of downloaded volumes: a count other than zero sends
 * the series to the page's openBooks signal, zero leads to a question and, once agreed, to the
 * download queue. The work narrows step by step: open() gathers series ids, addSeries() turns ids
 * into volumes, and add() turns volumes into one queue entry per format and starts the queue.
 * Entries made by addMenuEntries() call add() directly, without the question. The only state is
 * the page reference, so the static functions need no BookDownloads object.
 */
#include "Vesk/UI/Library/Library/BookDownloads.h"

#include "Vesk/UI/Library/Library/LibraryItems.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/i18n/Translation.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "ui_LibraryWidget.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QMenu>
#include <QSet>

#include <optional>

namespace Vesk::UI::Library {

using Vesk::Library::Document;
using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::Library::toString;
using Format = Vesk::Document::DocumentFormat;

BookDownloads::BookDownloads(LibraryWidget& page) : QObject(&page), m_page(page) {}

// A row with several selected cells brings up the same series several times, so ids are gathered
// in sets and each series is opened or offered once. Rows without an item or without the count
// field are skipped.
void BookDownloads::open(const QList<QModelIndex>& indexes)
{
    static const QString downloadedField = toString(FieldName::NumberOfDownloadedVolumes);
    static const QString titleField = toString(FieldName::Title);
    QSet<QString> toOpen, toDownload;
    for (const QModelIndex& index : indexes) {
        const auto item = Items::itemOf(index);
        if (!item)
            continue;
        const QStringList downloaded = item->getFieldValues(downloadedField);
        if (downloaded.isEmpty())
            continue;
        // Text that is not a number converts to 0 and counts as not downloaded. With counts of 2,
        // 0 and 0 on titled series, one series opens and the other two share a single question.
        if (downloaded.first().toInt(nullptr, 10) != 0)
            toOpen.insert(item->getId());
        else if (!item->getFieldValues(titleField).isEmpty())
            toDownload.insert(item->getId());
    }
    addSeries(&m_page, QStringList(toDownload.begin(), toDownload.end()), true);
    if (!toOpen.isEmpty())
        emit m_page.openBooks(QStringList(toOpen.begin(), toOpen.end()));
}

void BookDownloads::openSelected()
{
    if (QItemSelectionModel* selection = m_page.m_form->LibraryView->activeSelectionModel())
        open(selection->selectedIndexes());
}

std::function<void()> BookDownloads::addMenuEntries(QMenu* menu, const QString& seriesId)
{
    QList<QAction*> added;
    QMenu* downloadMenu = nullptr;
    // Each call copies the entries as they stand, so it must come after the last one is added;
    // from the early returns it yields a function that does nothing. Volume actions belong to the
    // submenu and go with it, so they are not listed in added.
    const auto takeAway = [&added, &downloadMenu] {
        return [added, downloadMenu] {
            qDeleteAll(added);
            if (downloadMenu)
                downloadMenu->deleteLater();
        };
    };
    if (!AppConfig::instance()->hasConfig(Feature::Downloads))
        return takeAway();
    LibraryService* library = LibraryService::getInstance();
    const auto volumes = library->getDocumentsBySeries(seriesId);
    // The second format is counted only when the first gives zero; the two counts are not summed.
    int downloaded = library->getNumberOfDownloadedVolumesBySeriesId(seriesId, Format::Mbk);
    if (downloaded == 0)
        downloaded = library->getNumberOfDownloadedVolumesBySeriesId(seriesId, Format::Pbk);
    // A series without volumes ends here too, as 0 >= 0.
    if (downloaded >= volumes.size())
        return takeAway();
    // Only what is missing is queued, so "All" never fetches a volume again.
    QVector<std::shared_ptr<Document>> missing;
    for (const auto& v : volumes)
        if (v && !v->isDownloaded(Format::Mbk) && !v->isDownloaded(Format::Pbk))
            missing << v;
    if (volumes.size() == 1) {
        auto* action = menu->addAction(vesk::tr("Download"));
        connect(action, &QAction::triggered, action, [missing] { add(missing); });
        added << action;
        return takeAway();
    }
    downloadMenu = menu->addMenu(vesk::tr("Download"));
    // With three volumes and one downloaded, 1 < 2 and "All" is offered; with two downloaded, the
    // one volume entry is enough.
    if (downloaded < volumes.size() - 1) {
        auto* all = downloadMenu->addAction(vesk::tr("All"));
        connect(all, &QAction::triggered, all, [missing] { add(missing); });
    }
    int number = 0;
    for (const auto& v : volumes) {
        if (!v)
            continue;
        // Volumes on disk are counted before they are skipped, so numbers follow the place in the
        // series: with the second of three on disk, the entries are Volume 1 and Volume 3.
        ++number;
        if (v->isDownloaded(Format::Mbk) || v->isDownloaded(Format::Pbk))
            continue;
        auto* one = downloadMenu->addAction(vesk::tr("Volume %L1").arg(number));
        QVector<std::shared_ptr<Document>> single{v};
        connect(one, &QAction::triggered, one, [single] { add(single); });
    }
    return takeAway();
}

bool BookDownloads::confirm(QWidget* parent, const QString& title)
{
    const QString text = title.isEmpty()
                             ? vesk::tr("Some of books aren't downloaded. Do you want to download them?")
                             : vesk::tr("Do you want to download the book '%1'?").arg(title);
    return Core::MessageBox::question(parent, vesk::tr("Download Book"), text,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Yes) == QMessageBox::Yes;
}

void BookDownloads::addSeries(QWidget* parent, const QStringList& seriesIds, bool confirm)
{
    if (seriesIds.isEmpty())
        return;
    LibraryService* library = LibraryService::getInstance();
    QString title;
    if (seriesIds.size() == 1) {
        const auto series = library->getSeries(seriesIds.first());
        // The dash keeps the title of an unknown series from being empty, which would make
        // confirm() ask about several books.
        title = series ? series->getTitle() : QStringLiteral("-");
    }
    if (!confirm || !BookDownloads::confirm(parent, title))
        return;
    QVector<std::shared_ptr<Document>> volumes;
    for (const QString& id : seriesIds)
        volumes += library->getDocumentsBySeries(id);
    add(volumes);
}

void BookDownloads::add(const QVector<std::shared_ptr<Document>>& volumes)
{
    if (volumes.isEmpty())
        return;
    Vesk::Library::IDownloadQueue* queue = Vesk::Library::IDownloadQueue::instance();
    const std::optional<int> extra = Items::appListId().isEmpty() ? std::nullopt : std::optional<int>(1);
    for (const auto& volume : volumes) {
        if (!volume)
            continue;
        // Two volumes with two formats each make four queue entries. The queue is started once,
        // after the last of them.
        for (const Format format : volume->getFormats())
            queue->addItem(volume->getTitle(), Document::toDownloadItemType(format), volume->getId(),
                           QStringLiteral("1.0"), extra);
    }
    queue->exec();
}

} // namespace Vesk::UI::Library
