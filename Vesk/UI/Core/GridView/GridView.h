#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QTreeView>

namespace Vesk::UI::Core {

// A tree view for rows with columns, scrolled by pixels and dragged with a
// picture of the dragged rows.
class VESK_EXPORT GridView : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};

} // namespace Vesk::UI::Core
