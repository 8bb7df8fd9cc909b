/*
 * Fills a two-level item tree from LibraryService and turns title edits into renames there.
 * Building goes through makeItem(), and later changes find their entry by id with indexOfDomain().
 * An edit does not change the item itself: setData() asks the service, and the item changes when
 * setTitle() is called. The untranslated titles kept beside the tree let the language change
 * without the collections being read again.
 */
#include "core/library/DomainModel.h"

#include "core/library/LibraryService.h"
#include "core/models/Roles.h"

#include "core/i18n/Translation.h"

namespace Vesk::Library {

namespace {
// The titles of the library's own collections, for the translators.
[[maybe_unused]] const char* const titles[] = {QT_TRANSLATE_NOOP("vesk", "All Books"),
                                               QT_TRANSLATE_NOOP("vesk", "Favorites"),
                                               QT_TRANSLATE_NOOP("vesk", "Related Books"),
                                               QT_TRANSLATE_NOOP("vesk", "My Collections")};
} // namespace

DomainModel::DomainModel(LibraryService* service, QObject* parent) : QStandardItemModel(parent), m_service(service)
{
    reload();
}

// The item has no owner until the caller appends it to the model or to another item, which then
// deletes it.
QStandardItem* DomainModel::makeItem(const Domain& domain, const QString& shownTitle) const
{
    auto* item = new QStandardItem(shownTitle);
    item->setData(domain.getId(), Vesk::IdRole);
    item->setData(QVariant::fromValue(domain.getType()), Vesk::DomainTypeRole);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (domain.getType() == DomainType::User)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// clear() deletes the items, so indexes and item pointers taken before this call are no longer
// usable.
void DomainModel::reload()
{
    clear();
    // The library's own collections have English titles that the views
    // translate; the user's keep the titles the user gave them.
    m_ownTitles.clear();
    // Remembers the English title under the collection's id before translating it, because
    // retranslate() could not recover it from the shown text.
    auto translated = [this](const Domain& d) {
        const QByteArray source = d.getTitle().toUtf8();
        m_ownTitles.insert(d.getId(), source);
        return vesk::tr(source.constData());
    };
    for (const auto& domain : {m_service->getDomainAll(), m_service->getDomainFavorite(),
                               m_service->getDomainRelated()})
        appendRow(makeItem(*domain, translated(*domain)));
    // This Domain exists only to give makeItem() its values; the item copies what it needs.
    const Domain node(LibraryService::UserDomainsNodeId, QStringLiteral("My Collections"), DomainType::Node, {});
    QStandardItem* parent = makeItem(node, translated(node));
    appendRow(parent);
    for (const auto& domain : m_service->getUserDomains())
        parent->appendRow(makeItem(*domain, domain->getTitle()));
}

// setText() works on the item and does not pass through this class's setData(), so translating a
// title never asks the library for a rename.
void DomainModel::retranslate()
{
    for (auto own = m_ownTitles.cbegin(); own != m_ownTitles.cend(); ++own)
        if (QStandardItem* item = itemFromIndex(indexOfDomain(own.key())))
            item->setText(vesk::tr(own.value().constData()));
}

void DomainModel::appendUserDomain(const Domain& domain)
{
    const QModelIndex node = indexOfDomain(LibraryService::UserDomainsNodeId);
    if (node.isValid())
        itemFromIndex(node)->appendRow(makeItem(domain, domain.getTitle()));
}

void DomainModel::setTitle(int id, const QString& title)
{
    if (QStandardItem* item = itemFromIndex(indexOfDomain(id)))
        item->setText(title);
}

// The search has to be recursive because the user's collections are children of the node, not
// top-level rows. It stops at the first hit.
QModelIndex DomainModel::indexOfDomain(int id) const
{
    const auto found = match(index(0, 0), Vesk::IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

bool DomainModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return QStandardItemModel::setData(index, value, role);
    // Refuses title edits of the library's own collections even when a caller ignores the item
    // flags.
    if (index.data(Vesk::DomainTypeRole).value<DomainType>() != DomainType::User)
        return false;
    const QString title = value.toString().trimmed();
    // An unchanged title counts as a successful edit and does not reach the service. Editing
    // "Travel" to " Travel " ends here, since the new text is trimmed first.
    if (title == index.data(Qt::EditRole).toString())
        return true;
    // The library shows the new title in this model once it has stored it.
    return m_service->renameDomain(index.data(Vesk::IdRole).toInt(), title);
}

} // namespace Vesk::Library
