#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QHash>
#include <QStandardItemModel>

namespace Vesk::Library {

class Domain;
class LibraryService;

// The collections as a tree: all books, the favourites, the related books,
// and under one node the user's own collections. Each entry gives its id in
// IdRole, its kind in DomainTypeRole and its title in the edit role; only the
// user's collections are editable, and editing renames them in the library.
class VESK_EXPORT DomainModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit DomainModel(LibraryService* service, QObject* parent = nullptr);

    // Reads the collections again.
    void reload();
    // Shows the library's own collections in the language now installed.
    void retranslate();
    // Adds the entry of a new collection of the user's, leaving the others.
    void appendUserDomain(const Domain& domain);
    // Shows a collection's new title (the library has stored it already).
    void setTitle(int id, const QString& title);
    // The entry of the collection with this id; invalid when there is none.
    QModelIndex indexOfDomain(int id) const;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QStandardItem* makeItem(const Domain& domain, const QString& shownTitle) const;

    LibraryService* m_service;
    // The library's own collections by id, with their untranslated titles.
    QHash<int, QByteArray> m_ownTitles;
};

} // namespace Vesk::Library
