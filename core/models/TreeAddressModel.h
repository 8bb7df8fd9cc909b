#pragma once

#include <QList>
#include <QModelIndex>
#include <QStringList>

class QAbstractItemModel;
class QObject;
class QWidget;

namespace Vesk::TreeAddressModel {

// How a related entry relates to a tree entry.
enum RelationType
{
    None = 0,
    Reference = 1,
    Related = 2,
    Synonym = 3,
    Persian = 4,
    Arabic = 5,
    English = 6,
    Tag = 7
};

// Item-data roles of the models a source hands out, besides the display
// role and IdRole (1257).
enum Role
{
    RelationTypeRole = 1258, // int: a related entry's RelationType
    PathRole = 1279,         // text: an address row's path in the tree, titles joined by "/"
    HidePathRole = 1282,     // bool: no path bar for this address row
    ReferenceIdRole = 1302   // int: on a reference only, the id of the entry referred to
};

// What a tree address view shows: a tree of entries, the addresses of the
// opened entry in the books, entries related to it and the book text of an
// address. The view never deletes the source; models and widgets it hands
// out are made with the parent given.
class IAbstractTreeAddressModel
{
public:
    virtual ~IAbstractTreeAddressModel() = default;

    virtual QAbstractItemModel* treeModel(QObject* parent) = 0;
    // At least three columns: 1 the title, 2 the century (the sort keys).
    virtual QAbstractItemModel* addressModel(QObject* parent) = 0;
    virtual QAbstractItemModel* relatedModel(RelationType type, QObject* parent) = 0;
    // Invalid when no entry has the id.
    virtual QModelIndex treeIndexOf(int id) = 0;
    // An empty domain list means all domains.
    virtual void loadEntryAddresses(const QModelIndex& entry, QStringList domains) = 0;
    virtual void loadTagAddresses(const QModelIndex& tag, QStringList domains) = 0;
    virtual void setSelectedEntry(const QModelIndex& entry) = 0;
    virtual QWidget* documentWidget(QWidget* parent) = 0;
    virtual void switchDocumentFormat() = 0;
    virtual bool canSwitchDocumentFormat(const QModelIndex& address) = 0;
    // An invalid address clears the document area.
    virtual void showAddress(const QModelIndex& address) = 0;
    virtual QStringList chooseDomains(int first, int second) = 0;
    // The related-entry tabs to show, in order.
    virtual QList<RelationType> relationTypes() = 0;
    virtual int domainCount() = 0;
};

} // namespace Vesk::TreeAddressModel
