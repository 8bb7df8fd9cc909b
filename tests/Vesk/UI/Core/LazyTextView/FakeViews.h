/*
 * Supplies concrete views and factories for the abstract text-view and web-view interfaces, so
 * that base-class behaviour can be tested without a real renderer. The text view's overrides do
 * nothing or return an empty result, which leaves what a test observes to the base class. Each
 * factory makes a new view under the parent it is given.
 */
#pragma once

// Views of a stand-in back-end: they record what reaches them.
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

namespace Fake {

// The using-declaration for paragraphText makes it public here, so tests can call it directly.
class TextView : public Vesk::UI::Core::ILazyTextView
{
    Q_OBJECT
public:
    using ILazyTextView::ILazyTextView;
    using ILazyTextView::paragraphText;
    void scrollTo(const QModelIndex&, int, QAbstractItemView::ScrollHint) override {}
    void scrollToRange(std::shared_ptr<const Vesk::Document::IRange>, QAbstractItemView::ScrollHint) override
    {}
    void indexAt(const QPoint&, std::function<void(const QModelIndex&, int)>) const override {}
    void rangeAt(const QPoint&,
                 std::function<void(std::shared_ptr<const Vesk::Document::IRange>)>) const override
    {}
    Vesk::UI::Core::SelectionModel* selectionModel() const override
    {
        return new Vesk::UI::Core::SelectionModel;
    }
    std::shared_ptr<Vesk::Document::IRange> selectionRange() const override { return nullptr; }
    void setSelectionRange(std::shared_ptr<const Vesk::Document::IRange>) override {}
    void updateView() override {}
};

// Loads nothing. Each URL is added to the end of the "loaded" property, so repeated calls stay in
// order.
class WebView : public Vesk::UI::Core::IWebEngineView
{
    Q_OBJECT
public:
    using IWebEngineView::IWebEngineView;
public slots:
    // Recorded in a property: the test sees the module's class only by name.
    void setUrl(const QUrl& url) override { setProperty("loaded", property("loaded").toList() << url); }
};

class TextViewFactory : public Vesk::UI::Core::ILazyTextViewFactory
{
public:
    Vesk::UI::Core::ILazyTextView* create(QWidget* parent) const override { return new TextView(parent); }
};

class WebViewFactory : public Vesk::UI::Core::IWebEngineViewFactory
{
public:
    Vesk::UI::Core::IWebEngineView* create(QWidget* parent) const override { return new WebView(parent); }
};

} // namespace Fake
