#pragma once

#include "platform/os/Export.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QAbstractItemModel;
class QTreeView;

namespace Vesk::UI::Library {

// After a sync the user asked for, the books the library lacks are listed
// with check boxes (one row per book, one child row per missing volume of a
// book of several) and the checked volumes are what gets downloaded.
class VESK_EXPORT SyncChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    // A volume to download, as the sync's model gives it.
    struct Choice
    {
        QString title;
        QString volumeId;
        int format = 0;
    };

    SyncChoiceDialog(std::shared_ptr<QAbstractItemModel> model, QWidget* parent = nullptr);

    QTreeView* view() const { return m_view; }
    // The volumes checked in a sync's model, in its order.
    static QVector<Choice> checkedVolumes(const QAbstractItemModel& model);
    QVector<Choice> checkedVolumes() const { return checkedVolumes(*m_model); }

private:
    std::shared_ptr<QAbstractItemModel> m_model;
    QTreeView* m_view;
};

} // namespace Vesk::UI::Library
