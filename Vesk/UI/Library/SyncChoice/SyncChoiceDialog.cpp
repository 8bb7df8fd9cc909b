/*
 * Shows a sync's model as a tree with check boxes and turns the checked rows into a list of
 * volumes. The check marks live in the model, which the dialog shares: its dataChanged signal
 * refreshes the download button, and checkedVolumes reads the marks back. The dialog downloads
 * nothing itself; accepting merely closes it.
 */
#include "Vesk/UI/Library/SyncChoice/SyncChoiceDialog.h"

#include "core/i18n/Translation.h"
#include "core/models/Roles.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Vesk::UI::Library {

SyncChoiceDialog::SyncChoiceDialog(std::shared_ptr<QAbstractItemModel> model, QWidget* parent)
    : QDialog(parent), m_model(std::move(model)), m_view(new QTreeView(this))
{
    setObjectName(QStringLiteral("SyncChoiceDialog"));
    setWindowTitle(vesk::tr("Sync"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        vesk::tr("These books of yours are not in the library. Check the ones to download."), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_view->setObjectName(QStringLiteral("syncBooksView"));
    // The view does not own its model; m_model keeps it alive.
    m_view->setModel(m_model.get());
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->expandAll();
    // The header has sections once the model is set, so this must come after setModel.
    m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_view->header()->setStretchLastSection(false);
    layout->addWidget(m_view);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* download = buttons->addButton(vesk::tr("Download"), QDialogButtonBox::AcceptRole);
    download->setObjectName(QStringLiteral("downloadButton"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing to download until something is checked.
    const auto update = [this, download] { download->setEnabled(!checkedVolumes().isEmpty()); };
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, update);
    // Sets the button's first state, as the model may arrive with or without checked rows.
    update();
    layout->addWidget(buttons);
    resize(640, 420);
}

QVector<SyncChoiceDialog::Choice> SyncChoiceDialog::checkedVolumes(const QAbstractItemModel& model)
{
    QVector<Choice> chosen;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex series = model.index(row, 0);
        const int volumes = model.rowCount(series);
        // A row without children is the volume itself; with children, the row's own box is
        // ignored. A checked single book plus a book with two of three volumes checked gives three
        // choices.
        if (volumes == 0) {
            // A partly checked box, or a row with no check state, does not count.
            if (series.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                chosen.append({series.data(Qt::DisplayRole).toString(), series.data(Vesk::IdRole).toString(),
                               series.data(Vesk::TypeRole).toInt()});
            continue;
        }
        for (int v = 0; v < volumes; ++v) {
            const QModelIndex volume = model.index(v, 0, series);
            if (volume.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                chosen.append({volume.data(Qt::DisplayRole).toString(), volume.data(Vesk::IdRole).toString(),
                               volume.data(Vesk::TypeRole).toInt()});
        }
    }
    return chosen;
}

} // namespace Vesk::UI::Library
