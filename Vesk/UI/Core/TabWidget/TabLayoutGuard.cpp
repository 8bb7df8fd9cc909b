/*
 * Filters the events of a tab widget and swallows layout requests that would change nothing. On a
 * request it reads ten sizes, compares them with those of the last layout and lets the event
 * through when one differs. Events after which the remembered sizes no longer count clear m_known,
 * so the next request passes.
 */
#include "Vesk/UI/Core/TabWidget/TabLayoutGuard.h"

#include <QEvent>
#include <QVariant>
#include <QTabBar>
#include <QTabWidget>

#include <array>

namespace Vesk::UI::Core {

namespace {

class TabLayoutGuard : public QObject
{
public:
    explicit TabLayoutGuard(QTabWidget* tabs) : QObject(tabs) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because guardTabLayout installs the filter on the tab widget alone.
        auto* tabs = static_cast<QTabWidget*>(watched);
        switch (event->type()) {
        case QEvent::LayoutRequest: {
            // A hidden tab widget only marks itself to be laid out when shown.
            if (!tabs->isVisible()) {
                m_known = false;
                return false;
            }
            const Sizes now = read(tabs);
            // Returning true ends the event here, so the tab widget never sees the request.
            if (m_known && now == m_laidOutBy)
                return true;
            m_laidOutBy = now;
            m_known = true;
            return false;
        }
        // The tab widget lays itself out on these with what it reads now.
        case QEvent::Resize:
        case QEvent::Show:
            m_laidOutBy = read(tabs);
            m_known = tabs->isVisible();
            return false;
        // Fonts, styles or direction can move things without a change in these sizes, so they are
        // not relied on.
        case QEvent::Hide:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::LocaleChange:
            m_known = false;
            return false;
        default:
            return false;
        }
    }

private:
    using Sizes = std::array<QSize, 10>;

    // Packs two flags into a QSize so that they compare along with the real sizes: (1,1) present
    // and visible, (1,0) present but hidden, (0,0) absent.
    static QSize shown(const QWidget* widget, const QWidget* in)
    {
        return QSize(widget ? 1 : 0, widget && widget->isVisibleTo(in) ? 1 : 0);
    }

    static QSize hint(const QWidget* widget) { return widget ? widget->sizeHint() : QSize(); }

    // What the tab widget places its bar, corners and pages by, and what it
    // tells its parent.
    static Sizes read(const QTabWidget* tabs)
    {
        const QTabBar* bar = tabs->tabBar();
        const QWidget* left = tabs->cornerWidget(Qt::TopLeftCorner);
        const QWidget* right = tabs->cornerWidget(Qt::TopRightCorner);
        return {tabs->size(),        tabs->sizeHint(),         tabs->minimumSizeHint(), shown(bar, tabs),
                bar->sizeHint(),     bar->minimumSizeHint(),   shown(left, tabs),       hint(left),
                shown(right, tabs),  hint(right)};
    }

    Sizes m_laidOutBy;
    bool m_known = false;
};

} // namespace

void guardTabLayout(QTabWidget* tabs)
{
    static const char* const kGuarded = "veskTabLayoutGuarded";
    if (!tabs || tabs->property(kGuarded).toBool())
        return;
    // The property makes a second call do nothing, and the filter is a child of the tab widget and
    // dies with it.
    tabs->setProperty(kGuarded, true);
    tabs->installEventFilter(new TabLayoutGuard(tabs));
}

} // namespace Vesk::UI::Core
