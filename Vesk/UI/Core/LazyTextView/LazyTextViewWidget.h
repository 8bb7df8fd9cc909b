#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QVariant>
#include <QWidget>

class QLabel;

namespace Ui {
class LazyTextView;
}

namespace Vesk::UI::Core {

class ILazyTextView;

// What forms place to show paragraphs: it holds the text view of the bound
// back-end, or a null view when none is bound (with the reason shown when
// the back-end's module failed). Owners drive the view
// through lazyTextView(); the holder passes the view's context-menu
// requests, zoom changes and item click events on as its own.
class VESK_EXPORT LazyTextViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LazyTextViewWidget(QWidget* parent = nullptr);
    ~LazyTextViewWidget() override;

    // Never null.
    ILazyTextView* lazyTextView() const;

signals:
    void zoomChanged(double factor);
    void userEvent(QVariant data);

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::LazyTextView* ui = nullptr;
    ILazyTextView* textView = nullptr;
    // Says why there is no text view, when its module failed.
    QLabel* failureLabel = nullptr;
};

} // namespace Vesk::UI::Core
