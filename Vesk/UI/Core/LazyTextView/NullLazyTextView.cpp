/*
 * Implements the text view interface with operations that do nothing, so that callers need no null
 * check on the view itself. Arguments are dropped, queries give null, false or a neutral number,
 * and callbacks are not called. Operations not overridden here keep the behaviour of the base
 * class. The factory at the end makes such views through the usual factory interface.
 */
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"

namespace Vesk::UI::Core {

NullLazyTextView::NullLazyTextView(QWidget* parent) : ILazyTextView(parent) {}

void NullLazyTextView::setModel(QAbstractItemModel*) {}

void NullLazyTextView::scrollTo(const QModelIndex&, int, QAbstractItemView::ScrollHint) {}

void NullLazyTextView::scrollToRange(std::shared_ptr<const Vesk::Document::IRange>,
                                     QAbstractItemView::ScrollHint)
{}

// The callback is dropped uncalled, which the interface allows; a caller must not wait for it.
void NullLazyTextView::indexAt(const QPoint&, std::function<void(const QModelIndex&, int)>) const {}

void NullLazyTextView::rangeAt(const QPoint&,
                               std::function<void(std::shared_ptr<const Vesk::Document::IRange>)>) const
{}

SelectionModel* NullLazyTextView::selectionModel() const
{
    return nullptr;
}

std::shared_ptr<Vesk::Document::IRange> NullLazyTextView::selectionRange() const
{
    return nullptr;
}

void NullLazyTextView::setSelectionRange(std::shared_ptr<const Vesk::Document::IRange>) {}

void NullLazyTextView::setItemSelectionModel(QItemSelectionModel*) {}

bool NullLazyTextView::hasCaretBrowsingMode() const
{
    return false;
}

bool NullLazyTextView::caretBrowsingMode() const
{
    return false;
}

void NullLazyTextView::setCaretBrowsingMode(bool) {}

void NullLazyTextView::updateView() {}

void NullLazyTextView::zoomIn(double) {}

void NullLazyTextView::setZoomFactor(double) {}

void NullLazyTextView::zoomOut(double) {}

double NullLazyTextView::zoomFactor()
{
    // A factor of 1 means unscaled, so callers may multiply or divide by it.
    return 1.0;
}

} // namespace Vesk::UI::Core

namespace Vesk::UI {

Core::ILazyTextView* NullLazyTextViewFactory::create(QWidget* parent) const
{
    return new Core::NullLazyTextView(parent);
}

std::shared_ptr<NullLazyTextViewFactory> NullLazyTextViewFactory::instance()
{
    // Built on the first call and shared by all later ones.
    static const std::shared_ptr<NullLazyTextViewFactory> factory =
        std::make_shared<NullLazyTextViewFactory>();
    return factory;
}

} // namespace Vesk::UI
