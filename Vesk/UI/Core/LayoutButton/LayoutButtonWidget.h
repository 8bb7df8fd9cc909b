#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

class QAction;
class QDataStream;
class QMenu;
#include <QSplitter>

namespace Ui {
class LayoutButton;
}

namespace Vesk::UI::Search {

// How a result list and its preview share a two-pane splitter.
enum LayoutSearchResultState
{
    Detail = 0,     // the first pane alone
    Vertical = 1,   // one above the other
    Horizontal = 2, // side by side
    DetailView = Detail,
    VerticalView = Vertical,
    HorizontalView = Horizontal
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
    double horizontalStretchFactor() const { return m_horizontalStretchFactor; }
    double verticalStretchFactor() const { return m_verticalStretchFactor; }

    // Lays the splitter out; the factors are the first pane's share of the
    // width (side by side) or of the height (stacked). Nothing without one.
    static void setSplitterLayout(QSplitter* splitter, Vesk::UI::Search::LayoutSearchResultState layout,
                                  double horizontalFactor, double verticalFactor);
    static Vesk::UI::Search::LayoutSearchResultState getSplitterLayout(const QSplitter* splitter);

signals:
    // Connections by name spell the type "Search::LayoutSearchResultState".
    void layoutChanged(Search::LayoutSearchResultState layout);
    void aboutToShow();

public slots:
    void setLayout(Search::LayoutSearchResultState layout);
    void setHorizontalStretchFactor(double val);
    void setVerticalStretchFactor(double val);
    bool eventFilter(QObject* obj, QEvent* eve) override;
    void onLayoutTimeout();

protected:
    void changeEvent(QEvent* event) override;
    // The kept splitter, else the splitter a container holding the button
    // shows as its content.
    QSplitter* getSplitter() const;

private:
    void onActionMenuTriggered(bool);
    void applyLayout(Vesk::UI::Search::LayoutSearchResultState layout);
    void syncMenuCheck();
    void checkAndTrigger(Vesk::UI::Search::LayoutSearchResultState layout);
    void setDynamicObjectsText();

    Ui::LayoutButton* m_form;
    QMenu* m_menu;
    QAction* m_actions[3];
    QPointer<QSplitter> m_splitter;
    double m_horizontalStretchFactor = 0.5;
    double m_verticalStretchFactor = 0.5;
    QTimer m_layoutTimer;
};

// The button keeps no state of its own across a restart: its owner keeps the
// layout.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const LayoutButtonWidget& button);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, LayoutButtonWidget& button);

} // namespace Vesk::UI::Core

Q_DECLARE_METATYPE(Vesk::UI::Search::LayoutSearchResultState)
