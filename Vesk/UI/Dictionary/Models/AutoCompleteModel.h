#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVector>

namespace Vesk::UI::Dictionary {

// A row of the dictionary's completion list.
struct AutoCompleteItem
{
    QString text;
    QString extra;
    int type = 0;
};

// The words the dictionary's search line completes, in the database's
// order. Type 1 words are drawn in red. Replaced whole, on the GUI thread.
class VESK_EXPORT AutoCompleteModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int TypeRole = Qt::UserRole + 1002;
    static constexpr int ExtraRole = Qt::UserRole + 1012;
    static constexpr int SecondTextRole = Qt::UserRole + 1023;

    explicit AutoCompleteModel(QObject* parent = nullptr);

    void setItems(QVector<AutoCompleteItem> items);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVector<AutoCompleteItem> m_items;
};

} // namespace Vesk::UI::Dictionary
