#include "core/models/ProxyModels.h"

#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

namespace Vesk {

IAbstractItem::~IAbstractItem() = default;

IdentityProxyModel::IdentityProxyModel(QObject* parent) : QIdentityProxyModel(parent) {}

void IdentityProxyModel::setDataFunction(DataFunction function)
{
    m_data = std::move(function);
}

void IdentityProxyModel::setHeaderDataFunction(HeaderDataFunction function)
{
    m_headerData = std::move(function);
}

QVariant IdentityProxyModel::data(const QModelIndex& index, int role) const
{
    if (m_data)
        return m_data(mapToSource(index), role);
    return QIdentityProxyModel::data(index, role);
}

QVariant IdentityProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_headerData)
        return m_headerData(section, orientation, role);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

AbstractItemFilterProxyModel::AbstractItemFilterProxyModel(const QStringList& fieldNames, QObject* parent)
    : QSortFilterProxyModel(parent), m_fieldNames(fieldNames)
{}

bool AbstractItemFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QRegExp expression = filterRegExp();
    if (expression.isEmpty())
        return true;
    const auto item = sourceModel()
                          ->index(sourceRow, 0, sourceParent)
                          .data(SeriesItemRole)
                          .value<std::shared_ptr<IAbstractItem>>();
    if (!item)
        return false;
    const Utility::WordNormalizationSettings settings(0x0200);
    for (const QString& field : m_fieldNames)
        for (const QString& value : item->getFieldValues(field))
            if (expression.indexIn(Utility::TextPreProcess::normalizeWord(value, settings)) >= 0)
                return true;
    return false;
}

} // namespace Vesk
