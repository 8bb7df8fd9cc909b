/*
 * Lets the user tick books in a list and, in name mode, also enter a title. Library rows pass
 * through m_bookFilter, which is given the filter ids, and then m_listModel, which holds the
 * ticks; the facet widget adds a mapping of its own on top. Ticks and highlighted rows are
 * separate: the highlight feeds the check box, which ticks or clears the highlighted rows
 * together. Changes of the ticks come back through onChangeSelectedBooks, which refreshes the OK
 * button and the check box.
 */
#include "Vesk/UI/Library/DomainDialog/DomainDialog.h"

#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "ui_DomainDialog.h"
#include "Vesk/UI/Core/Facet/FacetWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Library/DomainProxyModel/DomainProxyModel.h"

#include <QPushButton>

namespace Vesk::UI::Library {

using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;

DomainDialog::DomainDialog(const QStringList& checked, const QStringList& filter, bool nameMode, QWidget* parent,
                           const QList<FieldName>& columns)
    : Core::FrameWidget(parent, false), m_form(new Ui::DomainDialogForm), m_initial(checked), m_nameMode(nameMode)
{
    m_form->setupUi(this);
    setMinimumWidth(740);

    m_listModel = new DomainProxyModel(columns, this);
    m_bookFilter = new BooksFilterProxyModel(this);
    m_bookFilter->setSourceModel(LibraryService::getInstance()->getLibraryModel().get());
    m_bookFilter->setIds(filter);
    m_listModel->setSourceModel(m_bookFilter);

    Core::FacetWidget* facet = m_form->book_facet;
    facet->setFilterRange(10);
    facet->setFacetTitle(QString());
    facet->setFilterColumns({0, 1});
    facet->setHorizontalHeaderVisibility(true);
    facet->setModel(m_listModel);
    facet->setSectionResizeFactor({0.3f, 0.2f, 0.1f, 0.07f, 0.13f, 0.2f});
    facet->setSortRole(SortRole, 0, Qt::AscendingOrder);

    m_facetSelection = static_cast<Core::IRelation*>(facet)->selectionModel();
    // Without a selection model the check box follows no highlight, and selectedRowIds returns an
    // empty list.
    if (m_facetSelection)
        connect(m_facetSelection, &QItemSelectionModel::selectionChanged, this,
                &DomainDialog::onfacetSelectionChanged);
    connect(m_form->buttonBox, &QDialogButtonBox::accepted, this, &DomainDialog::onOk);
    connect(m_form->buttonBox, &QDialogButtonBox::rejected, this, &DomainDialog::onCancel);
    connect(m_form->checkBox, &QCheckBox::stateChanged, this, &DomainDialog::onCheckBoxStateChanged);
    connect(m_listModel, &DomainProxyModel::selectedItemsChanged, this, &DomainDialog::onChangeSelectedBooks);

    // Set after the connections, so that a change signal raised here already finds its slots.
    m_listModel->setSelectedItems(checked);
    // Typing leaves the ticks alone; the slot is run with the current count just to refresh the OK
    // button.
    connect(m_form->lineEdit, &QLineEdit::textChanged, this,
            [this] { onChangeSelectedBooks(m_listModel->selectedItems().size()); });
    // Replaces whatever state the calls above left. In name mode OK starts disabled and waits for
    // the first change of the title or the ticks.
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!checked.isEmpty() && !m_nameMode);

    setDomainNameLineEditVisibility(m_nameMode);
    m_form->checkBox->hide();
    setMinimizedButtonVisibility(false);
    m_form->lineEdit->setPlaceholderText(vesk::tr("Please enter name for your research desk"));
}

DomainDialog::~DomainDialog()
{
    // The form is a plain object outside Qt's parent tree, so it has to be deleted by hand.
    delete m_form;
}

QString DomainDialog::domainTitle() const
{
    return m_form->lineEdit->text();
}

QStringList DomainDialog::allItems() const
{
    return m_listModel->allItems();
}

void DomainDialog::setDomainNameLineEditVisibility(bool visible)
{
    // The mode changes along with the visibility, so this also decides whether onOk asks for a
    // title.
    m_nameMode = visible;
    m_form->catalogNameBgWidget->setVisible(visible);
    setWindowTitle(visible ? vesk::tr("Create Collection") : vesk::tr("Domain"));
}

void DomainDialog::setAllwayseFilterEnabled(bool on)
{
    m_form->book_facet->setAllwayseFilterEnable(on);
}

void DomainDialog::onOk()
{
    // Stored before the title check, so it is set even when the dialog stays open; the next OK
    // overwrites it.
    m_result = m_listModel->selectedItems();
    if (m_nameMode && m_form->lineEdit->text().isEmpty()) {
        Core::MessageBox::warning(this, QString(), vesk::tr("Please enter name for your research desk"),
                                  QMessageBox::Ok, QMessageBox::NoButton, {});
        return;
    }
    accept();
}

void DomainDialog::onCancel()
{
    reject();
}

void DomainDialog::onChangeSelectedBooks(int count)
{
    // In name mode a count of 0 is enough, which allows a collection without books; otherwise at
    // least one tick is needed.
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_nameMode ? count >= 0 : count > 0);
    updateCheckBoxState();
}

void DomainDialog::onfacetSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    updateCheckBoxState();
}

QStringList DomainDialog::selectedRowIds() const
{
    QStringList ids;
    if (!m_facetSelection)
        return ids;
    QAbstractItemModel* library = m_bookFilter->sourceModel();
    for (const QModelIndex& row : m_facetSelection->selectedRows(0)) {
        // An index is valid only in its own model, so the row is mapped down one model at a time:
        // facet, list, filter, library. Skipping a step would read the id of another book.
        const QModelIndex listIndex = m_form->book_facet->mapToSource(row);
        const QModelIndex filterIndex = m_listModel->mapToSource(listIndex);
        const QModelIndex libraryIndex = m_bookFilter->mapToSource(filterIndex);
        if (library && libraryIndex.isValid())
            ids << library->index(libraryIndex.row(), int(FieldName::AutomationNumber)).data().toString();
    }
    return ids;
}

void DomainDialog::updateCheckBoxState()
{
    const QStringList rows = selectedRowIds();
    const QStringList checked = m_listModel->selectedItems();
    // Starts false for no rows, as the loop would otherwise leave it true. With rows 3 and 7
    // highlighted and only 3 ticked, the box shows unchecked.
    bool all = !rows.isEmpty();
    for (const QString& id : rows)
        all = all && checked.contains(id);
    m_form->checkBox->setVisible(rows.size() > 1);
    // False means that changes are ignored. setCheckState emits stateChanged at once, and in the
    // case of rows 3 and 7 the slot would take the unchecked box for a click and clear the tick of
    // 3.
    m_checkBoxGuard = false;
    m_form->checkBox->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    m_checkBoxGuard = true;
}

void DomainDialog::onCheckBoxStateChanged(int state)
{
    if (!m_checkBoxGuard)
        return;
    if (state == Qt::Unchecked)
        checkSelections(false);
    else if (state == Qt::Checked)
        checkSelections(true);
}

void DomainDialog::checkSelections(bool check)
{
    const QStringList rows = selectedRowIds();
    if (rows.size() < 2)
        return;
    // Starting from the full list keeps the ticks of books that are not highlighted.
    QStringList ids = m_listModel->selectedItems();
    for (const QString& id : rows) {
        if (check)
            ids << id;
        else
            ids.removeAll(id);
    }
    // Rows ticked before are appended again: ticks 3 with rows 3 and 7 give 3, 3, 7, which becomes
    // 3, 7.
    ids.removeDuplicates();
    m_listModel->setSelectedItems(ids);
}

} // namespace Vesk::UI::Library
