#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractListModel>
#include <QAbstractProxyModel>
#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTreeView;

namespace Ui {
class TOC;
}

namespace Vesk::Document {
class IRange;
}

namespace Vesk::UI::Core {

// The side panel of an open book: its table of contents, its page marks and
// the reader's notes on it, on three pages under a small bar. The owner
// hands it the three models; activating an entry reports the range it
// stands for, activating a note its row.
class VESK_EXPORT TOCWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        bool ShowTocBar READ visibleTocBar WRITE setVisibleTocBar DESIGNABLE true SCRIPTABLE true STORED true)
public:
    explicit TOCWidget(QWidget* parent = nullptr);
    ~TOCWidget() override;

    // Takes the contents model with the owner's list proxy and filter.
    void onChangeTocNode(QAbstractItemModel* model, QAbstractProxyModel* proxy,
                         std::function<void(QString)> filter);
    void setVisibleTocBar(bool visible);
    bool visibleTocBar() const { return tocBarVisible; }
    void multiColorTreeLevel(bool on) const;

    QAbstractItemModel* tocModel() const { return m_tocModel; }
    QAbstractItemModel* pageMarkModel() const { return m_pageMarkModel; }
    QAbstractListModel* researchModel() const { return m_researchModel; }
    // The contents tree.
    QTreeView* treeView() const;
    QTreeView* pageMarkView() const;
    // What the page-mark menu's "Remove All" does.
    void removeAllPageMarks();

signals:
    void syncTreeBtn();
    void documentScrollToRange(std::shared_ptr<Vesk::Document::IRange> range);
    void treeActivated(QModelIndex index);
    void researchItemActivated(int row);

public slots:
    void onSyncTree(QModelIndex index);
    void onChangePageMarkModel(QAbstractItemModel* pageMark);
    void onChangeResearchModel(QAbstractListModel* research);
    void onPageMarkWidgetContextMenu(QPoint pos);
    void onDeletePageMarkTriggered(bool checked = false);

protected:
    void changeEvent(QEvent* event) override;
    void setDynamicObjectsText();

private slots:
    void onTreeActivated(QModelIndex index);
    void on_TableOfContentBtn_clicked(bool state);
    void on_PageMarkBtn_clicked(bool state);
    void on_NotesBtn_clicked(bool state);
    void onPageMarkTreeWidgetActivated(QModelIndex index);
    void initPageMark(bool showBar);

private:
    // The range an entry of a contents or page-mark model stands for.
    std::shared_ptr<Vesk::Document::IRange> rangeOf(const QModelIndex& index, bool readItems) const;
    void makePageMarkMenu();

    Ui::TOC* ui = nullptr;
    QAbstractItemModel* m_tocModel = nullptr;
    QAbstractItemModel* m_pageMarkModel = nullptr;
    QAbstractListModel* m_researchModel = nullptr;
    bool tocBarVisible = true;
    QMenu* pageMarkMenu = nullptr;
    QAction* removeAction = nullptr;
    QAction* removeAllAction = nullptr;
};

} // namespace Vesk::UI::Core
