#pragma once

#include "core/library/FieldName.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/settings/AppConfig.h"

#include <QModelIndex>
#include <QString>

#include <memory>

// What the library page's parts read alike: a row's series, field numbers by
// name and the edition's settings for the list.
namespace Vesk::UI::Library::Items {

// The series a row of the library model stands for.
inline std::shared_ptr<IAbstractItem> itemOf(const QModelIndex& index)
{
    return index.data(SeriesItemRole).value<std::shared_ptr<IAbstractItem>>();
}

// The page's field-name table: names (with or without "FieldName::"),
// compared without regard to case.
inline int fieldNumber(const QString& name, int fallback)
{
    return Vesk::Library::fieldFromName(name.section(QStringLiteral("::"), -1), fallback);
}

inline bool hasSeriesOrder()
{
    return AppConfig::instance()
               ->getPropertyValue(EditionProperty::SeriesOrder)
               .compare(QLatin1String("SeriesOrder"), Qt::CaseInsensitive) == 0;
}

// The application list id, read once per process.
inline const QString& appListId()
{
    static const QString id = AppConfig::instance()->getPropertyValue(EditionProperty::AppListId);
    return id;
}

} // namespace Vesk::UI::Library::Items
