#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/document/PhraseIndex.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <memory>

namespace Vesk::UI::PhraseIndices {

// The places of one phrase index: column 0 an HTML block with the section's
// title (a click on it opens the book there), an excerpt with the place
// marked and the readable address; columns 1 and 2 the book's title and
// century, the keys the list sorts by.
class VESK_EXPORT AddressModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The role of a row's id; of its ranges; of its readable address.
    static constexpr int IdRole = 1257;
    static constexpr int IRangeRole = 1266;
    static constexpr int DisplayAddressRole = 1279;

    explicit AddressModel(QObject* parent = nullptr);

    void setData(const QVector<std::shared_ptr<Vesk::Document::PhraseIndex::IAddress>>& addresses);
    std::shared_ptr<Vesk::Document::PhraseIndex::IAddress> addressAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The HTML of a row (column 0).
    QString rowHtml(const Vesk::Document::PhraseIndex::IAddress& address) const;

private:
    QVector<std::shared_ptr<Vesk::Document::PhraseIndex::IAddress>> m_rows;
    const QString m_template;
};

// Sorts the places by century or by book title.
class VESK_EXPORT AddressProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit AddressProxyModel(QObject* parent = nullptr);
    void setData(const QVector<std::shared_ptr<Vesk::Document::PhraseIndex::IAddress>>& addresses);
    AddressModel* addressModel() const { return m_model; }

private:
    AddressModel* m_model;
};

} // namespace Vesk::UI::PhraseIndices
