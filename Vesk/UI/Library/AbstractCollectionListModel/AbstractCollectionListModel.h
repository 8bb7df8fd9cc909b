#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractListModel>

namespace Vesk::UI::Library {

// A one-column list of collections with the hooks a collection list offers:
// add, select, remove and look up. Every hook does nothing by default.
class VESK_EXPORT AbstractCollectionListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit AbstractCollectionListModel(QObject* parent = nullptr);

    virtual void addCollection(const QString& name, const QList<int>* ids);
    virtual void setSelection(const QList<int>& ids);
    virtual void removeCollectionList(const QModelIndex& index, const QList<int>& ids);
    virtual void removeCollectionList(const QList<int>& ids);
    virtual void removeCollection(const QModelIndex& index);
    virtual int getCollectionIndex(const QString& name);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    void iconChange(const QModelIndex& index);
};

} // namespace Vesk::UI::Library
