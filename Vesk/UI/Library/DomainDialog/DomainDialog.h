#pragma once

#include "core/library/FieldName.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"
#include "Vesk/UI/Core/Global.h"

#include <QItemSelection>
#include <QList>
#include <QPair>
#include <QStringList>

class BooksFilterProxyModel;
class QItemSelectionModel;

namespace Ui {
class DomainDialogForm;
}

namespace Vesk::UI::Library {

class DomainProxyModel;

// Picks books of the library from a checkable list. With its name row it
// makes a new collection; without it, it chooses a range of books.
class VESK_EXPORT DomainDialog : public Core::FrameWidget
{
    Q_OBJECT
public:
    // `checked`: the ids checked at the start; `filter`: the ids listed
    // (empty: every book); `nameMode`: show the name row.
    DomainDialog(const QStringList& checked, const QStringList& filter, bool nameMode, QWidget* parent,
                 const QList<Vesk::Library::FieldName>& columns);
    ~DomainDialog() override;

    // The ids checked when OK was pressed.
    QStringList getSelectedBooks() const { return m_result; }
    QString domainTitle() const;
    QStringList allItems() const;
    void setDomainNameLineEditVisibility(bool visible);
    void setAllwayseFilterEnabled(bool on);

signals:
    void collectionChanged(const QList<QPair<QString, QString>>& changes);

public slots:
    void onOk();
    void onCancel();
    void onChangeSelectedBooks(int count);
    void onfacetSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCheckBoxStateChanged(int state);

private:
    void updateCheckBoxState();
    void checkSelections(bool check);
    QStringList selectedRowIds() const;

    Ui::DomainDialogForm* m_form;
    QStringList m_result;
    DomainProxyModel* m_listModel;
    QStringList m_initial;
    bool m_nameMode;
    QItemSelectionModel* m_facetSelection = nullptr;
    BooksFilterProxyModel* m_bookFilter;
    bool m_checkBoxGuard = true;
};

} // namespace Vesk::UI::Library
