/*
 * Puts a ListWidget beside a message and OK and Cancel handling, so that a user can tick rows of a
 * model. Ticks are read and written on the model that model() returns, beneath a proxy if there is
 * one, and its dataChanged signal drives the state of OK. createListWidgetDialog builds the dialog
 * inside a Frame, and accepted and rejected end that frame's exec().
 */
#include "Vesk/UI/Core/ListDialog/ListWidgetDialog.h"

#include "ui_ListWidgetDialog.h"
#include "Vesk/UI/Core/Frame/Frame.h"

#include <QAbstractProxyModel>
#include <QPushButton>
#include <QTreeView>

namespace Vesk::UI::Core {

ListWidgetDialog::ListWidgetDialog(QWidget* parent) : QWidget(parent), m_form(new Ui::ListWidgetDialog)
{
    m_form->setupUi(this);
}

ListWidgetDialog::~ListWidgetDialog()
{
    delete m_form;
}

ListWidgetDialog::Dialog ListWidgetDialog::createListWidgetDialog(QAbstractItemModel* model,
                                                                  const QString& title,
                                                                  const QString& message,
                                                                  const QString& okText, QWidget* parent)
{
    if (!model)
        return {};
    auto* dialog = new ListWidgetDialog;
    // OK starts disabled, whatever the model holds, until a tick changes.
    dialog->setAutoDisableOk(true);
    dialog->setModel(model, {});
    dialog->setViewMode(ListWidget::DetailsView);
    dialog->setWindowTitle(title);
    dialog->m_form->label->setVisible(!message.isEmpty());
    if (!message.isEmpty())
        dialog->m_form->label->setText(message);
    if (!okText.isEmpty())
        dialog->m_form->buttonBox->button(QDialogButtonBox::Ok)->setText(okText);
    // ListWidget::setModel has expanded the tree, so this has to come after it to open the dialog
    // with just the top level showing.
    if (auto* tree = qobject_cast<QTreeView*>(dialog->listWidget()->getView(ListWidget::DetailsView)))
        tree->collapseAll();

    FramePointer frame(Frame::create(dialog, parent));
    connect(dialog, &ListWidgetDialog::accepted, frame.get(), &QDialog::accept);
    connect(dialog, &ListWidgetDialog::rejected, frame.get(), &QDialog::reject);
    frame->resize(800, 600);
    return {std::move(frame), dialog};
}

// Takes the pair by value, so the frame is given up when this returns and the dialog pointer must
// not be used afterwards. To read the dialog once it has closed, keep the pair and call the
// overload for a Frame pointer.
QDialog::DialogCode ListWidgetDialog::execListWidgetDialog(Dialog dialog)
{
    return execListWidgetDialog(dialog.first.get());
}

QDialog::DialogCode ListWidgetDialog::execListWidgetDialog(Frame* frame)
{
    if (!frame)
        return QDialog::Rejected;
    return frame->exec() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
}

QAbstractItemModel* ListWidgetDialog::model() const
{
    // One proxy is unwrapped: for a proxy over a proxy the inner one is returned. Callers
    // therefore work on source rows, including rows a filter hides from the list.
    QAbstractItemModel* shown = m_form->list->model();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(shown))
        return proxy->sourceModel();
    return shown;
}

void ListWidgetDialog::setModel(QAbstractItemModel* model, std::function<void(const QString&)> searchFunction)
{
    // The old model must be let go before the list gets the new one, because model() asks the list
    // and would afterwards return the new model.
    if (QAbstractItemModel* old = this->model())
        old->disconnect(this);
    m_form->list->setModel(model, std::move(searchFunction));
    if (QAbstractItemModel* watched = this->model())
        connect(watched, &QAbstractItemModel::dataChanged, this, &ListWidgetDialog::onDataChanged);
}

ListWidget::ViewMode ListWidgetDialog::viewMode() const
{
    return m_form->list->viewMode();
}

void ListWidgetDialog::setViewMode(ListWidget::ViewMode mode)
{
    m_form->list->setViewMode(mode);
}

bool ListWidgetDialog::showHeaderWidget() const
{
    return m_form->list->showHeaderWidget();
}

void ListWidgetDialog::setShowHeaderWidget(bool show)
{
    m_form->list->setShowHeaderWidget(show);
}

void ListWidgetDialog::setAutoDisableOk(bool autoDisable)
{
    m_autoDisableOk = autoDisable;
    if (autoDisable)
        onDataChanged({}, {}, {});
    else
        setEnableOk(true);
}

void ListWidgetDialog::setEnableOk(bool enable)
{
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enable);
}

ListWidget* ListWidgetDialog::listWidget() const
{
    return m_form->list;
}

void ListWidgetDialog::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>& roles)
{
    m_form->list->update();
    if (!m_autoDisableOk)
        return;
    QAbstractItemModel* checked = model();
    if (!checked) {
        setEnableOk(false);
        return;
    }
    // Changes that name their roles without the check state cannot affect OK, which saves the scan
    // below.
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
    for (int row = 0; row < checked->rowCount(); ++row) {
        // A partly ticked row counts as ticked, and a row without a check state reads as 0,
        // unticked. Rows with states 0, 1, 0 enable OK at the second row. Children are not looked
        // at.
        if (checked->index(row, 0).data(Qt::CheckStateRole).toInt() != Qt::Unchecked) {
            setEnableOk(true);
            return;
        }
    }
    setEnableOk(false);
}

void ListWidgetDialog::setTopLevelCheckState(Qt::CheckState state)
{
    QAbstractItemModel* checked = model();
    if (!checked)
        return;
    // Children are not written here; whether they follow their parent is up to the model.
    for (int row = 0; row < checked->rowCount(); ++row)
        checked->setData(checked->index(row, 0), state, Qt::CheckStateRole);
}

void ListWidgetDialog::selectAll()
{
    setTopLevelCheckState(Qt::Checked);
}

void ListWidgetDialog::selectNone()
{
    setTopLevelCheckState(Qt::Unchecked);
}

void ListWidgetDialog::selectInverse()
{
    selectInverseHelper({});
}

void ListWidgetDialog::selectInverseHelper(const QModelIndex& parent)
{
    QAbstractItemModel* checked = model();
    if (!checked)
        return;
    for (int row = 0; row < checked->rowCount(parent); ++row) {
        const QModelIndex index = checked->index(row, 0, parent);
        // A row with children is not flipped itself, just its leaves. Under a parent with A ticked
        // and B not, A ends unticked and B ticked.
        if (checked->hasChildren(index)) {
            selectInverseHelper(index);
            continue;
        }
        // A partly ticked leaf counts as ticked and becomes unticked.
        const bool unchecked = index.data(Qt::CheckStateRole).toInt() == Qt::Unchecked;
        checked->setData(index, unchecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
}

void ListWidgetDialog::accept()
{
    // This widget is not a QDialog and does not close itself; the frame connected in
    // createListWidgetDialog does that.
    emit accepted();
}

void ListWidgetDialog::reject()
{
    emit rejected();
}

} // namespace Vesk::UI::Core
