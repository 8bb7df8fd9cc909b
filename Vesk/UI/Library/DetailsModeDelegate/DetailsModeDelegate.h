#pragma once

#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"

#include <QSize>

namespace Vesk::UI::Library {

// Paints the rows of the library's details view: column 0 shows the
// favourite star, which a click toggles, and a marker for booklets and PDF
// books; the other columns show the filter text marked.
class VESK_EXPORT DetailsModeDelegate : public Vesk::UI::Core::HighlightDelegate
{
    Q_OBJECT
public:
    explicit DetailsModeDelegate(QObject* parent = nullptr);
    ~DetailsModeDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QSize m_favoriteSize{15, 15};
};

} // namespace Vesk::UI::Library
