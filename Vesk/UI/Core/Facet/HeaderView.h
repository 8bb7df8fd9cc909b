#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QHeaderView>

namespace Vesk::UI::Core {

class SelectionWidget;

// The facet list's header: clickable sections with the select-all check
// widget at its start. The check widget reaches the facet list (the
// header's parent at construction) through a container whose buddy it is.
class VESK_EXPORT HeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit HeaderView(QWidget* parent);
    // Made straight in `parent` (the table view it heads) for the facet list
    // `facetList`.
    HeaderView(QWidget* facetList, QWidget* parent);

    SelectionWidget* selectionWidget() const { return m_selection; }
    void setSelectionWidgetVisible(bool visible);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Where the check widget stands over the sections, in the viewport's
    // coordinates, with the room after it; empty while it is hidden.
    QRect selectionStrip() const;

    QWidget* m_container = nullptr;
    SelectionWidget* m_selection = nullptr;
};

} // namespace Vesk::UI::Core
