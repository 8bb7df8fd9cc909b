#pragma once

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

namespace Vesk::UI::Core {

// The text view that stands in when no back-end is bound: it shows nothing
// and every operation returns at once.
class VESK_EXPORT NullLazyTextView : public ILazyTextView
{
    Q_OBJECT
public:
    explicit NullLazyTextView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint) override;
    void scrollToRange(std::shared_ptr<const Vesk::Document::IRange> range,
                       QAbstractItemView::ScrollHint hint) override;
    void indexAt(const QPoint& point, std::function<void(const QModelIndex&, int)> callback) const override;
    void rangeAt(const QPoint& point,
                 std::function<void(std::shared_ptr<const Vesk::Document::IRange>)> callback) const override;
    SelectionModel* selectionModel() const override;
    std::shared_ptr<Vesk::Document::IRange> selectionRange() const override;
    void setSelectionRange(std::shared_ptr<const Vesk::Document::IRange> range) override;
    void setItemSelectionModel(QItemSelectionModel* model) override;
    bool hasCaretBrowsingMode() const override;
    bool caretBrowsingMode() const override;
    void setCaretBrowsingMode(bool enable) override;
    void updateView() override;
    void zoomIn(double factor) override;
    void setZoomFactor(double factor) override;
    void zoomOut(double factor) override;
    double zoomFactor() override;
};

} // namespace Vesk::UI::Core

namespace Vesk::UI {

// Makes null text views; nothing installs it unless a host chooses to.
class VESK_EXPORT NullLazyTextViewFactory : public Core::ILazyTextViewFactory
{
public:
    Core::ILazyTextView* create(QWidget* parent) const override;
    static std::shared_ptr<NullLazyTextViewFactory> instance();
};

} // namespace Vesk::UI
