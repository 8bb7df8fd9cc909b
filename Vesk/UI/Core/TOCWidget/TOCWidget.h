#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractListModel>
#include <QAbstractProxyModel>
#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>

class QTreeView;

namespace Vesk::Document {
class IRange;
}

namespace Vesk::UI::Core {

// The side panel of an open book: its table of contents, page marks and
// notes, handed in as models by the book view. For now it shows the table
// of contents as a tree; activating an entry is reported as `treeActivated`.
class VESK_EXPORT TOCWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ShowTocBar READ visibleTocBar WRITE setVisibleTocBar)
public:
    explicit TOCWidget(QWidget* parent = nullptr);
    ~TOCWidget() override;

    void multiColorTreeLevel(bool on) const;
    void setVisibleTocBar(bool visible);
    bool visibleTocBar() const { return m_tocBarVisible; }

    QAbstractItemModel* tocModel() const { return m_tocModel; }
    QTreeView* treeView() const { return m_tree; }

signals:
    void researchItemActivated(int row);
    void documentScrollToRange(std::shared_ptr<const Vesk::Document::IRange> range);
    void syncTreeBtn();
    void treeActivated(const QModelIndex& index);

public slots:
    void onSyncTree(const QModelIndex& index);
    void onChangeTocNode(QAbstractItemModel* toc, QAbstractProxyModel* tocList,
                         std::function<void(QString)> filterFun);
    void onChangePageMarkModel(QAbstractItemModel* pageMark, QAbstractProxyModel* pageMarkList);
    void onChangeResearchModel(QAbstractListModel* research);

private:
    QTreeView* m_tree = nullptr;
    QAbstractItemModel* m_tocModel = nullptr;
    bool m_tocBarVisible = true;
};

} // namespace Vesk::UI::Core
