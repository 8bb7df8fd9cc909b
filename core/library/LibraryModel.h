#pragma once

#include "core/library/FieldName.h"
#include "core/models/IAbstractItem.h"
#include "platform/os/Export.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <array>

namespace Vesk::Library {

class LibraryService;

// A series as the library model shows it: its values by field.
class VESK_EXPORT SeriesItem : public IAbstractItem
{
public:
    using Values = std::array<QStringList, FieldCount>;

    SeriesItem(QString id, Values values);
    QString getId() const override { return m_id; }
    // Values by the field's name (FieldName); none for a name no field has.
    QStringList getFieldValues(const QString& fieldName) const override;
    const QStringList& values(FieldName field) const { return m_values[size_t(field)]; }
    const Values& allValues() const { return m_values; }

private:
    QString m_id;
    Values m_values;
};

// One row per series of the library, one column per field. Rows follow the
// order in which series came into the library.
class VESK_EXPORT LibraryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LibraryModel(LibraryService* service, QObject* parent = nullptr);

    // Reads every series again (a model reset).
    void reload();
    // The row of a series; -1 when the model has none.
    int rowOfSeries(const QString& seriesId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // FavoriteRole marks or unmarks the series' favourite flag in the library.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows: the field's values joined, digits in the
    // default locale's digits, languages by name. Column AutomationNumber
    // shows the series id as it is.
    static QString displayText(const SeriesItem& item, FieldName field);

private:
    QVariant sortKey(int row, int column) const;

    LibraryService* m_service;
    QVector<std::shared_ptr<SeriesItem>> m_rows;
    QHash<QString, int> m_rowById;
    // Sort keys of a column, made when the column is first sorted.
    mutable QHash<int, QVector<QVariant>> m_sortKeys;
};

} // namespace Vesk::Library
