/*
 * Shows two numbers, a position or count and a total, and can step through the rows. Signals of
 * the model and the selection model lead to onCountChanged(), which works out both numbers afresh
 * from the source that applies, so no count is stored. step() just moves the current index, and
 * the labels follow through the selection model's signals. The selection model is set directly or
 * comes from a related widget.
 */
#include "Vesk/UI/Core/Count/CountWidget.h"

#include "ui_CountWidget.h"

#include "Vesk/UI/Core/Theme/Theme.h"
#include "core/models/Roles.h"

#include <QItemSelectionModel>

namespace Vesk::UI::Core {

CountWidget::CountWidget(QWidget* parent) : QWidget(parent), ui(std::make_shared<Ui::CountWidget>())
{
    ui->setupUi(this);
    // "n of m" is a phrase of the interface's language: it reads in the
    // interface's direction also inside a bar laid out in the book's.
    followInterfaceDirection(this);
    connect(ui->NextBtn, &QPushButton::clicked, this, &CountWidget::onNext);
    connect(ui->prevBtn, &QPushButton::clicked, this, &CountWidget::onPrev);
    setArrowButtonsVisibility(false);
}

CountWidget::~CountWidget() = default;

void CountWidget::setModel(QAbstractItemModel* newModel)
{
    // Null is ignored, so a model once set can be replaced but not taken away.
    if (!newModel || newModel == model)
        return;
    if (model)
        disconnect(model, nullptr, this, nullptr);
    model = newModel;
    // The facet model finishes its own work on a change before it is counted.
    connect(model, &QAbstractItemModel::dataChanged, this, &CountWidget::onDataChanged, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &CountWidget::onCountChanged);
    onCountChanged();
}

void CountWidget::setSelectionModel(QItemSelectionModel* selectionModel)
{
    if (!selectionModel || selectionModel == selection)
        return;
    if (selection)
        disconnect(selection, nullptr, this, nullptr);
    selection = selectionModel;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, &CountWidget::onCurrentRowChanged);
    // A view moves the current row before it selects the row.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { onCountChanged(); });
}

void CountWidget::addRelatedWidget(QObject* widget, WidgetRole role)
{
    // None is the role with which ContainerWidget announces its buddy to a child; the buddy's
    // selection model is then the one counted.
    if (role != WidgetRole::None)
        return;
    if (auto* relation = dynamic_cast<IRelation*>(widget))
        setSelectionModel(relation->selectionModel());
}

void CountWidget::onCurrentRowChanged(const QModelIndex&, const QModelIndex&)
{
    onCountChanged();
}

void CountWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&)
{
    onCountChanged();
}

void CountWidget::onCountChanged()
{
    int first = 0;
    int second = 0;
    // A model with the facet role takes precedence over the selection. It is asked with an invalid
    // index, for the model as a whole; unless checked items are wanted, the first number stays 0.
    if (model && model->roleNames().contains(Vesk::FacetSelectedItemRole)) {
        if (firstValueType == checkedItems)
            first = model->data(QModelIndex(), Vesk::FacetSelectedItemRole).toStringList().size();
        second = model->rowCount();
    } else if (selection) {
        // Rows are shown counting from 1: current row 4 reads as 5, and no current row as 0.
        if (firstValueType == currentItem)
            first = selection->currentIndex().isValid() ? selection->currentIndex().row() + 1 : 0;
        else
            first = selection->selectedRows(0).size();
        second = selection->model() ? selection->model()->rowCount() : 0;
    } else {
        return;
    }
    // %L1 groups digits as the default locale does, for example 1500 as 1,500 in US English.
    ui->checkedItemsCountLabel->setText(QStringLiteral("%L1").arg(first));
    ui->MaxCountLabel->setText(QStringLiteral("%L1").arg(second));
}

void CountWidget::setArrowButtonsVisibility(bool visibility)
{
    showArrowButtons = visibility;
    ui->NextBtn->setVisible(visibility);
    ui->prevBtn->setVisible(visibility);
}

void CountWidget::onNext()
{
    step(1);
}

void CountWidget::onPrev()
{
    step(-1);
}

void CountWidget::step(int by)
{
    if (!selection)
        return;
    const QAbstractItemModel* list = selection->model();
    QModelIndex target;
    if (list) {
        const int current = selection->currentIndex().isValid() ? selection->currentIndex().row() : -1;
        // With no current row, the first step forward goes to row 0 and
        // the first step back to the last row.
        const int row = current < 0 && by < 0 ? list->rowCount() - 1 : current + by;
        // The step wraps around: with ten rows, forward from 9 asks for row 10, gets an invalid
        // index and goes to 0, and back from 0 goes to 9. In an empty list the target stays
        // invalid.
        target = list->index(row, 0);
        if (!target.isValid())
            target = list->index(by > 0 ? 0 : list->rowCount() - 1, 0);
    }
    selection->setCurrentIndex(target, QItemSelectionModel::Select | QItemSelectionModel::Current);
}

void CountWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi() may put the form's own texts back into the labels, so the counts are
        // written after it.
        onCountChanged();
        setLayoutDirection(QLocale().textDirection());
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
