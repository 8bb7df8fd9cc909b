#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QPushButton>

class QAction;
class QMenu;
class QSplitter;

namespace Vesk::UI::Search {

// How a result list and its preview share a two-pane splitter.
enum LayoutSearchResultState
{
    DetailView = 0,    // the first pane alone
    VerticalView = 1,  // one above the other
    HorizontalView = 2 // side by side
};

} // namespace Vesk::UI::Search

namespace Vesk::UI::Core {

// A button whose menu lays a two-pane splitter out in one of the three
// layouts; its check mark follows the splitter's actual layout.
class VESK_EXPORT LayoutButtonWidget : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(double horizontalStretchFactor READ horizontalStretchFactor WRITE setHorizontalStretchFactor)
    Q_PROPERTY(double verticalStretchFactor READ verticalStretchFactor WRITE setVerticalStretchFactor)
public:
    explicit LayoutButtonWidget(QWidget* parent = nullptr);
    ~LayoutButtonWidget() override;

    void setSplitter(QSplitter* splitter);
    QSplitter* splitter() const { return m_splitter; }
    double horizontalStretchFactor() const { return m_horizontal; }
    double verticalStretchFactor() const { return m_vertical; }
    void setHorizontalStretchFactor(double factor) { m_horizontal = factor; }
    void setVerticalStretchFactor(double factor) { m_vertical = factor; }

    // Lays the splitter out; the factors are the first pane's share of the
    // width (side by side) or of the height (stacked). Nothing without one.
    static void setSplitterLayout(QSplitter* splitter, Vesk::UI::Search::LayoutSearchResultState layout,
                                  double horizontal, double vertical);
    static Vesk::UI::Search::LayoutSearchResultState getSplitterLayout(const QSplitter* splitter);

signals:
    void layoutChanged(Vesk::UI::Search::LayoutSearchResultState layout);

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(Vesk::UI::Search::LayoutSearchResultState layout);
    void updateChecks();
    void translate();

    QPointer<QSplitter> m_splitter;
    QMenu* m_menu;
    QAction* m_actions[3];
    double m_horizontal = 0.5;
    double m_vertical = 0.5;
};

} // namespace Vesk::UI::Core

Q_DECLARE_METATYPE(Vesk::UI::Search::LayoutSearchResultState)
