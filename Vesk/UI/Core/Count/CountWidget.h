#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QItemSelectionModel;

namespace Ui {
class CountWidget;
}

namespace Vesk::UI::Core {

// The "n From m" counter under a list or a facet: m is the number of rows,
// n the number of checked items or the position of the current row. Its
// optional arrows step the current row, wrapping at both ends.
class VESK_EXPORT CountWidget : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
public:
    enum FirstValueType
    {
        checkedItems = 0,
        currentItem = 1
    };
    Q_ENUM(FirstValueType)

private:
    Q_PROPERTY(bool showArrowButtons READ getArrowButtonsVisibility WRITE setArrowButtonsVisibility)
    Q_PROPERTY(QString viewName READ getViewName WRITE setViewName)
    Q_PROPERTY(FirstValueType firstValueType READ getFirstValueType WRITE setFirstValueType)

public:
    explicit CountWidget(QWidget* parent = nullptr);
    ~CountWidget() override;

    // A facet model: its checked items are counted instead of a selection.
    void setModel(QAbstractItemModel* model);
    void setSelectionModel(QItemSelectionModel* selectionModel);
    void setViewName(const QString& name) { viewName = name; }
    QString getViewName() const { return viewName; }
    void setFirstValueType(FirstValueType type) { firstValueType = type; }
    FirstValueType getFirstValueType() const { return firstValueType; }
    bool getArrowButtonsVisibility() const { return showArrowButtons; }

    // Follows the selection of the panel's content.
    void addRelatedWidget(QObject* widget, WidgetRole role) override;

public slots:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onCountChanged();
    void setArrowButtonsVisibility(bool visibility);
    void onNext();
    void onPrev();

protected:
    void changeEvent(QEvent* event) override;

private:
    void step(int by);

    std::shared_ptr<Ui::CountWidget> ui;
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selection;
    QString viewName;
    bool showArrowButtons = false;
    FirstValueType firstValueType = checkedItems;
};

} // namespace Vesk::UI::Core
