#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>

namespace Vesk::UI::Core {

TOCWidget::TOCWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeView::activated, this, &TOCWidget::treeActivated);
}

TOCWidget::~TOCWidget() = default;

void TOCWidget::multiColorTreeLevel(bool) const {}

void TOCWidget::setVisibleTocBar(bool visible)
{
    m_tocBarVisible = visible;
}

void TOCWidget::onSyncTree(const QModelIndex& index)
{
    if (index.isValid() && index.model() == m_tree->model()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
}

void TOCWidget::onChangeTocNode(QAbstractItemModel* toc, QAbstractProxyModel*, std::function<void(QString)>)
{
    m_tocModel = toc;
    m_tree->setModel(toc);
    if (toc)
        m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TOCWidget::onChangePageMarkModel(QAbstractItemModel*, QAbstractProxyModel*) {}

void TOCWidget::onChangeResearchModel(QAbstractListModel*) {}

} // namespace Vesk::UI::Core
