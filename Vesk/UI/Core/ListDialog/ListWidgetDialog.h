#pragma once

#include "core/base/EventFilter.h"
#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/List/ListWidget.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAbstractItemModel;

namespace Ui {
class ListWidgetDialog;
}

namespace Vesk::UI::Core {

class Frame;

// Lets the user tick entries of a model: the check marks live in the model
// (Qt::CheckStateRole); the dialog edits them and, when asked, keeps OK
// disabled while no top-level row is ticked. It is shown inside a Frame.
class VESK_EXPORT ListWidgetDialog : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool autoDisableOk READ autoDisableOk WRITE setAutoDisableOk)
    Q_PROPERTY(Vesk::UI::Core::ListWidget::ViewMode viewMode READ viewMode WRITE setViewMode)
    Q_PROPERTY(bool showHeaderWidget READ showHeaderWidget WRITE setShowHeaderWidget)
public:
    using FramePointer = std::unique_ptr<Frame, Vesk::QObjectDeleteLater>;
    using Dialog = std::pair<FramePointer, ListWidgetDialog*>;

    explicit ListWidgetDialog(QWidget* parent = nullptr);
    ~ListWidgetDialog() override;

    // A frame holding a new dialog over `model`; both null for a null model.
    // The caller owns the frame, the frame the dialog.
    static Dialog createListWidgetDialog(QAbstractItemModel* model, const QString& title,
                                         const QString& message, const QString& okText, QWidget* parent);
    static QDialog::DialogCode execListWidgetDialog(Dialog dialog);
    static QDialog::DialogCode execListWidgetDialog(Frame* frame);

    // The model the check marks live in: a proxy's source, else the list's model.
    QAbstractItemModel* model() const;
    void setModel(QAbstractItemModel* model, std::function<void(const QString&)> searchFunction);

    ListWidget::ViewMode viewMode() const;
    void setViewMode(ListWidget::ViewMode mode);
    bool showHeaderWidget() const;
    void setShowHeaderWidget(bool show);

    bool autoDisableOk() const { return m_autoDisableOk; }
    void setAutoDisableOk(bool autoDisable);
    void setEnableOk(bool enable);
    ListWidget* listWidget() const;

signals:
    void accepted();
    void rejected();

public slots:
    void selectAll();
    void selectNone();
    void selectInverse();
    void accept();
    void reject();

protected:
    void selectInverseHelper(const QModelIndex& parent);

private slots:
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);

private:
    void setTopLevelCheckState(Qt::CheckState state);

    Ui::ListWidgetDialog* m_form;
    bool m_autoDisableOk = false;
};

} // namespace Vesk::UI::Core
