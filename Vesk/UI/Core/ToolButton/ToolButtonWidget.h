#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QToolButton>
#include <QVariant>

namespace Vesk::UI::Core {

// A tool button of a panel that, when clicked, hands on a value of the item
// selected in the panel's content widget: the item data under `Role`.
class VESK_EXPORT ToolButtonWidget : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(ButtonRole Role READ getRole WRITE setRole DESIGNABLE true SCRIPTABLE true STORED true)
public:
    // Item-data roles: Qt's own, then the system's models' (core/models/Roles.h).
    enum ButtonRole
    {
        DisplayRole = 0,
        DecorationRole = 1,
        EditRole = 2,
        ToolTipRole = 3,
        StatusTipRole = 4,
        SizeHintRole = 13,
        UserRole = 256,
        IdRole = 1257,
        DocumentRole = 1256,
        FacetItemCountRole = 1262,
        FacetSelectedItemRole = 1263,
        IRangeRole = 1266,
        MultiValueColumnRole = 1265,
        SearchResultScoreRole = 1260
    };
    Q_ENUM(ButtonRole)

    explicit ToolButtonWidget(QWidget* parent = nullptr);
    ~ToolButtonWidget() override;

    ButtonRole getRole() const { return m_role; }
    void setRole(ButtonRole role) { m_role = role; }

signals:
    void clicked(QVariant value);

public slots:
    void onClicked(bool);

private:
    ButtonRole m_role = DisplayRole;
};

} // namespace Vesk::UI::Core
