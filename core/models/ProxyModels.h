#pragma once

#include "platform/os/Export.h"

#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>

namespace Vesk {

// A view of a model with the same rows and columns, whose data and header
// data an owner may supply itself.
class VESK_EXPORT IdentityProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using DataFunction = std::function<QVariant(const QModelIndex& sourceIndex, int role)>;
    using HeaderDataFunction = std::function<QVariant(int section, Qt::Orientation orientation, int role)>;

    explicit IdentityProxyModel(QObject* parent = nullptr);

    // Answers data() in place of the source when set.
    void setDataFunction(DataFunction function);
    void setHeaderDataFunction(HeaderDataFunction function);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    DataFunction m_data;
    HeaderDataFunction m_headerData;
};

// Filters the rows of a model of items (role SeriesItemRole) by a regular
// expression over the normalised values of the named fields; a row passes
// when any value of any named field contains a match. An empty expression
// passes every row.
class VESK_EXPORT AbstractItemFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    AbstractItemFilterProxyModel(const QStringList& fieldNames, QObject* parent = nullptr);

    QStringList fieldNames() const { return m_fieldNames; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QStringList m_fieldNames;
};

} // namespace Vesk
