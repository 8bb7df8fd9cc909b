#include "Vesk/UI/LazyWebEngine/LazyWebEngine/PageBridge.h"

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

namespace Vesk::UI::LazyWebEngine {

PageBridge::PageBridge(LazyWebEngineWidget* view) : QObject(view), m_view(view) {}

QVariant PageBridge::getParaHtml(QVariant index)
{
    return m_view ? m_view->getParaHtml(index) : QVariant(QStringLiteral("<div>---</div>"));
}

int PageBridge::getParaCount()
{
    return m_view ? m_view->getParaCount() : 0;
}

void PageBridge::setVerticalScrollBarRange(int minVal, int maxVal)
{
    if (m_view)
        m_view->setVerticalScrollBarRange(minVal, maxVal);
}

void PageBridge::setVerticalScrollValue(int pos)
{
    if (m_view)
        m_view->setVerticalScrollValue(pos);
}

void PageBridge::setSelectionIndex(QVariant startIndex, QVariant startOffset, QVariant endIndex,
                                   QVariant endOffset)
{
    if (m_view)
        m_view->setSelectionIndex(startIndex, startOffset, endIndex, endOffset);
}

void PageBridge::setSelectionRange(QVariant param)
{
    if (m_view)
        m_view->setSelectionRange(param);
}

void PageBridge::selectionChanged(int startIndex, int endIndex, int selectionType)
{
    if (m_view)
        m_view->selectionChanged(startIndex, endIndex, selectionType);
}

QString PageBridge::getSelectedItems(int startIndex, int endIndex)
{
    return m_view ? m_view->getSelectedItems(startIndex, endIndex) : QStringLiteral("[]");
}

QString PageBridge::getColor(QString colorId)
{
    return m_view ? m_view->getColor(colorId) : QString();
}

void PageBridge::reloadStyle()
{
    if (m_view)
        m_view->reloadStyle();
}

void PageBridge::selectAllItems()
{
    if (m_view)
        m_view->selectAllItems();
}

bool PageBridge::isPassiveScroll()
{
    return m_view && m_view->isPassiveScroll();
}

void PageBridge::onClickItem(QVariant itemData)
{
    if (m_view)
        m_view->onClickItem(itemData);
}

int PageBridge::getSelectionMode()
{
    return m_view ? m_view->getSelectionMode() : 0;
}

void PageBridge::onReadyView(bool ready)
{
    if (m_view)
        m_view->onReadyView(ready);
}

void PageBridge::onItemsLoadCompeleted(bool loaded)
{
    if (m_view)
        m_view->onItemsLoadCompeleted(loaded);
}

void PageBridge::requestContextMenu(QVariant x, QVariant y, QVariant button)
{
    if (m_view)
        m_view->requestContextMenu(x, y, button);
}

} // namespace Vesk::UI::LazyWebEngine
