/*
 * Works out which volumes make up a book and joins their tables of contents into one tree. An id
 * coming from outside may name a series or a single volume; the lookups try it as a series first
 * and as a volume only if the series has none. join() opens the volumes in the format of the shown
 * document and gives their models to a tree that is created once and reused by later calls. The
 * opened documents are kept in a member beyond the call, as the tree is given raw pointers to
 * models obtained from them.
 */
#include "Vesk/UI/Document/Document/SeriesVolumes.h"

#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/library/BookTocNode.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "platform/db/Exceptions.h"

#include <QThread>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;
using Vesk::Library::LibraryService;

SeriesVolumes::Opening SeriesVolumes::resolve(const QString& id)
{
    // The document id stays empty when nothing suitable is downloaded, while the volumes and the
    // name can still be filled in. For an unknown id the opening is returned with its volume list
    // empty.
    Opening opening;
    auto* library = LibraryService::getInstance();
    opening.volumes = library->getDocumentsBySeries(id);
    QString seriesId = id;
    if (!opening.volumes.isEmpty()) {
        if (const auto first = library->getFirstDownloadedDocument(id))
            opening.documentId = first->getId();
    } else if (const auto volume = library->getDocument(id)) {
        opening.byDocumentId = true;
        // From here on the series of the volume is used, so the volume list and the name cover the
        // whole series even though one volume was asked for.
        seriesId = volume->getSeries();
        opening.volumes = library->getDocumentsBySeries(seriesId);
        if (volume->isDownloaded(Doc::DocumentFormat::Mbk) || volume->isDownloaded(Doc::DocumentFormat::Pbk))
            opening.documentId = volume->getId();
    } else {
        return opening;
    }
    opening.name = library->getSeriesTitleInProject(seriesId);
    return opening;
}

bool SeriesVolumes::namesSeries(const QString& id, const QString& tabId)
{
    auto* library = LibraryService::getInstance();
    if (!library->getDocumentsBySeries(id).isEmpty())
        return tabId == id;
    // The id is no series with volumes, so it is read as a volume, and the tab matches when it
    // shows the series of that volume. An unknown id matches no tab.
    const auto volume = library->getDocument(id);
    return volume && volume->getSeries() == tabId;
}

QString SeriesVolumes::volumeId(const QString& seriesId, int serialNo)
{
    const auto volumes = LibraryService::getInstance()->getDocumentsBySeries(seriesId);
    QString documentId;
    // There is no early exit, so the last of several volumes with the same number wins. Asking for
    // number 5 in a series of 1 to 3 falls back to the first volume; a series without volumes
    // gives an empty id.
    for (const auto& each : volumes)
        if (each->getSerialNo() == serialNo)
            documentId = each->getId();
    if (documentId.isEmpty() && !volumes.isEmpty())
        documentId = volumes.first()->getId();
    return documentId;
}

int SeriesVolumes::downloadedCount(const QString& seriesId)
{
    auto* library = LibraryService::getInstance();
    const int count = library->getNumberOfDownloadedVolumesBySeriesId(seriesId, Doc::DocumentFormat::Mbk);
    // The second format counts only when the first has none; the two are not added. Two Mbk and
    // three Pbk volumes give 2.
    return count != 0 ? count
                      : library->getNumberOfDownloadedVolumesBySeriesId(seriesId, Doc::DocumentFormat::Pbk);
}

SeriesVolumes::Contents SeriesVolumes::join(const DocumentPointer& shown, VolumeList volumes)
{
    // The caller may leave the list empty and have it looked up through the shown document, which
    // must not be null.
    if (volumes.isEmpty()) {
        if (const auto info = shown->getSeriesInfo())
            volumes = LibraryService::getInstance()->getDocumentsBySeries(info->getId());
    }
    QVector<QAbstractItemModel*> tocs;
    QVector<QAbstractProxyModel*> lists;
    QVector<FilterFunction> filters;
    std::vector<DocumentPointer> opened;
    const Doc::DocumentFormat format = shown->getFormat();
    for (const auto& volume : qAsConst(volumes)) {
        try {
            const DocumentPointer each =
                Doc::IDocumentFactory::instance()->createReusableDocument(volume->getId(), format);
            if (!each)
                continue;
            opened.push_back(each);
            tocs << each->getTOC();
            lists << each->getTOCList();
            filters << each->getTOCListFilterFunction();
        } catch (const Db::DatabaseException& e) {
            // A volume that cannot be read leaves no entry of its own.
            PageGuard::log(QStringLiteral("A volume of the book cannot be read."), &e);
            // The three lists must stay parallel, one entry per volume in each. If getTOCList()
            // throws for the third volume, there are three tocs but two lists and two filters, so
            // all are cut back to 2.
            const int n = qMin(tocs.size(), qMin(lists.size(), filters.size()));
            tocs.resize(n);
            lists.resize(n);
            filters.resize(n);
        }
    }
    m_documents = opened;

    if (!m_tree)
        m_tree = new SuperTree(m_owner);
    const bool rootsVisible = format != Doc::DocumentFormat::Mbk;
    // Set only on a real change, which spares the reused tree needless work when the format stays
    // the same.
    if (m_tree->subTreeRootVisibility() != rootsVisible)
        m_tree->setSubTreeRootVisibility(rootsVisible);
    m_tree->setSubTrees(tocs, lists);

    try {
        if (!tocs.isEmpty() && tocs.first() && tocs.first()->roleNames().contains(TreeNodeRole)) {
            // The store may be busy for a moment: the root is tried thrice.
            for (int attempt = 0; attempt < 3; ++attempt) {
                try {
                    // One node stands for the contents of all volumes together. The lambda shares
                    // ownership, so the node lives as long as the tree keeps the function.
                    auto root = std::make_shared<Library::BookTocNode>(tocs);
                    m_tree->setRootDataFunction([root](int role) {
                        // The cast to the interface matters: QVariant matches by exact type, so a
                        // reader asking for a shared pointer to ITreeNode would not find one to
                        // BookTocNode.
                        if (role == TreeNodeRole)
                            return QVariant::fromValue(std::static_pointer_cast<ITreeNode>(root));
                        return QVariant();
                    });
                    break;
                } catch (const Db::DatabaseException&) {
                    // Lets other threads run before the next attempt; leaving the loop on success
                    // avoids building the node again.
                    QThread::yieldCurrentThread();
                }
            }
        } else {
            m_tree->setRootDataFunction({});
        }
    } catch (const Db::DatabaseException&) {
        m_tree->setRootDataFunction({});
    }

    // The filters are captured by value because the function outlives this call. One text goes to
    // every volume's list, and a volume without a filter function is passed over.
    FilterFunction filter = [filters](QString filterText) {
        for (const FilterFunction& each : filters)
            if (each)
                each(filterText);
    };
    return Contents{m_tree, m_tree->listModel(), filter};
}

} // namespace Vesk::UI::Document
