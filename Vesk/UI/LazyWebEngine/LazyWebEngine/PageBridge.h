#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace Vesk::UI::LazyWebEngine {

class LazyWebEngineWidget;

// What the text view's page reaches of its view, published as "myQt": the
// calls the page makes, each passed on to the view, and nothing else of the
// widget (its other slots and properties stay out of the page's reach).
class VESK_EXPORT PageBridge : public QObject
{
    Q_OBJECT
public:
    explicit PageBridge(LazyWebEngineWidget* view);
    // For a page loaded before any view has it (TextViewPage::prepare): it
    // answers as a view without rows would until a view takes the page.
    explicit PageBridge(QObject* parent);

    // The view that took the page.
    void adopt(LazyWebEngineWidget* view);
    // Whether the page said it was ready while no view had it (a page
    // started ahead and held for a later view).
    bool readyBeforeAdopted() const;

public slots:
    QVariant getParaHtml(QVariant index);
    QStringList getParaHtmlRun(int row, int count);
    int getParaCount();
    void setVerticalScrollBarRange(int minVal, int maxVal);
    void setVerticalScrollValue(int pos);
    void setSelectionIndex(QVariant startIndex, QVariant startOffset, QVariant endIndex, QVariant endOffset);
    void setSelectionRange(QVariant param);
    void selectionChanged(int startIndex, int endIndex, int selectionType);
    QString getSelectedItems(int startIndex, int endIndex);
    QString getColor(QString colorId);
    void reloadStyle();
    void selectAllItems();
    bool isPassiveScroll();
    void onClickItem(QVariant itemData);
    int getSelectionMode();
    void onReadyView(bool ready);
    void onItemsLoadCompeleted(bool loaded);
    // The page's answer once its first rows are drawn
    // (TextViewPage::rowsLoaded).
    void rowsDrawn();
    void requestContextMenu(QVariant x, QVariant y, QVariant button);

private:
    QPointer<LazyWebEngineWidget> m_view;
    bool m_readyWithoutView = false;
};

} // namespace Vesk::UI::LazyWebEngine
