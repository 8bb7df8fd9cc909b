/*
 * Carries calls from the page's scripts, arriving over the web channel, to the text view, and
 * hands the view's answers back. A page may be loading before it has a view, so the forwarding
 * slots test the view pointer at the time of the call and fall back to a neutral answer while it
 * is null. After adopt the same object, already published to the page, starts reaching the real
 * view without being registered again. Reports about rows also go to TextViewPage, which
 * recognises the prepared page by this object's address.
 */
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/PageBridge.h"

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"

#include "core/base/Guard.h"

namespace Vesk::UI::LazyWebEngine {

namespace {
// Calls come from the page's scripts through the web channel: nothing may
// be thrown back into it.
constexpr const char* kFromPage = "A call of the book page";
} // namespace

PageBridge::PageBridge(LazyWebEngineWidget* view) : QObject(view), m_view(view) {}

// Leaves the view null, so calls take their fallback branch until adopt.
PageBridge::PageBridge(QObject* parent) : QObject(parent) {}

void PageBridge::adopt(LazyWebEngineWidget* view)
{
    // A page talks only once the event loop runs: one taken before has
    // asked nothing yet; one held for a later view may have loaded and
    // said it was ready (readyBeforeAdopted), and asked what no view had.
    m_view = view;
    // Moves ownership: a bridge made under a prepared page would otherwise be deleted with that
    // page, and now goes with the view.
    setParent(view);
}

bool PageBridge::readyBeforeAdopted() const
{
    // Stays as it was after adopt, since later ready calls go to the view and are not recorded
    // here.
    return m_readyWithoutView;
}

QVariant PageBridge::getParaHtml(QVariant index)
{
    return guarded(kFromPage, [&] {
        // The fallback is wrapped in a QVariant so that both arms of the conditional have one
        // type.
        return m_view ? m_view->getParaHtml(index) : QVariant(QStringLiteral("<div>---</div>"));
    });
}

QStringList PageBridge::getParaHtmlRun(int row, int count)
{
    return guarded(kFromPage, [&] { return m_view ? m_view->getParaHtmlRun(row, count) : QStringList(); });
}

int PageBridge::getParaCount()
{
    return guarded(kFromPage, [&] { return m_view ? m_view->getParaCount() : 0; });
}

void PageBridge::setVerticalScrollBarRange(int minVal, int maxVal)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->setVerticalScrollBarRange(minVal, maxVal);
    });
}

void PageBridge::setVerticalScrollValue(int pos)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->setVerticalScrollValue(pos);
    });
}

void PageBridge::setSelectionIndex(QVariant startIndex, QVariant startOffset, QVariant endIndex,
                                   QVariant endOffset)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->setSelectionIndex(startIndex, startOffset, endIndex, endOffset);
    });
}

void PageBridge::setSelectionRange(QVariant param)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->setSelectionRange(param);
    });
}

void PageBridge::selectionChanged(int startIndex, int endIndex, int selectionType)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->selectionChanged(startIndex, endIndex, selectionType);
    });
}

QString PageBridge::getSelectedItems(int startIndex, int endIndex)
{
    return guarded(kFromPage, [&] {
        // The fallback is an empty JSON array, so a script that parses the answer still gets a
        // list.
        return m_view ? m_view->getSelectedItems(startIndex, endIndex) : QStringLiteral("[]");
    });
}

QString PageBridge::getColor(QString colorId)
{
    return guarded(kFromPage, [&] { return m_view ? m_view->getColor(colorId) : QString(); });
}

void PageBridge::reloadStyle()
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->reloadStyle();
    });
}

void PageBridge::selectAllItems()
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->selectAllItems();
    });
}

bool PageBridge::isPassiveScroll()
{
    return guarded(kFromPage, [&] { return m_view && m_view->isPassiveScroll(); });
}

void PageBridge::onClickItem(QVariant itemData)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->onClickItem(itemData);
    });
}

int PageBridge::getSelectionMode()
{
    return guarded(kFromPage, [&] { return m_view ? m_view->getSelectionMode() : 0; });
}

// Without a view the last value wins: true followed by false leaves the page recorded as not
// ready.
void PageBridge::onReadyView(bool ready)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->onReadyView(ready);
        else
            m_readyWithoutView = ready;
    });
}

void PageBridge::onItemsLoadCompeleted(bool loaded)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->onItemsLoadCompeleted(loaded);
        // Runs after the view has been told, and also without one. TextViewPage ignores bridges
        // other than the prepared page's, and repeated reports for it.
        if (loaded)
            TextViewPage::rowsLoaded(this);
    });
}

void PageBridge::rowsDrawn()
{
    // Counts only after rowsLoaded has accepted this bridge; an earlier call, or a second one once
    // the wait has ended, changes nothing.
    TextViewPage::rowsDrawn(this);
}

void PageBridge::requestContextMenu(QVariant x, QVariant y, QVariant button)
{
    guarded(kFromPage, [&] {
        if (m_view)
            m_view->requestContextMenu(x, y, button);
    });
}

} // namespace Vesk::UI::LazyWebEngine
