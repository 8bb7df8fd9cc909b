#pragma once

#include "Vesk/UI/Core/Global.h"

#include "core/models/TreeAddressModel.h"

#include <QItemSelection>
#include <QPointer>
#include <QWidget>

class QAbstractItemModel;
class QDataStream;
class QLabel;
class QListView;
class QMenu;
class QMimeData;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTabWidget;
class QTreeView;

namespace Vesk {
class SqlProxyModel;
}

namespace Vesk::UI::Core {

class ILazyTextView;
class LazyTextViewWidget;
class SelectedTextArgs;
class TreeWidget;

// Shows where the entries of a subject tree occur in the books: the tree
// with tabs of related entries beneath it, and for the opened entry its
// addresses with the path of the current one and its book text. All data
// comes from the source given to setModel; the view saves the id of the
// entry opened last.
class VESK_EXPORT TreeAddressView : public QWidget
{
    Q_OBJECT
public:
    explicit TreeAddressView(QWidget* parent = nullptr);
    ~TreeAddressView() override;

    // Meant to be called once.
    void setModel(Vesk::TreeAddressModel::IAbstractTreeAddressModel* model);
    void showResultMessage(int count, const QString& text);
    void showItemPath(QModelIndex index) const;
    void initSortAddressesMenu();
    void multiColorTreeLevel(bool on);

    int currentEntryId() const { return m_currentEntryId; }
    void setCurrentEntryId(int id) { m_currentEntryId = id; }
    QAbstractItemModel* addressProxy() const;
    // The path bar's text for an address row of the list.
    static QString pathLinks(const QString& path, int entryId);
    // The source's domain restriction: empty while every domain is chosen.
    QStringList domainRestriction() const;

    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const TreeAddressView& view);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, TreeAddressView& view);

public slots:
    void openTreeNode(QString nodeId, QString nodeTitle);

private slots:
    void onTreeSelectionChanged(QItemSelection newSelection, QItemSelection oldSelection);
    void onTreeActivated(const QModelIndex& index);
    void onListRelatedActivated(const QModelIndex& index);
    void onUserEvent(QVariant eventData);
    void on_domainBtn_clicked();
    void addressCurrentChange(const QModelIndex& current, const QModelIndex& previous);
    void labelLinkActivated(const QString& link);
    void onAddressModelReset();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Runs the reference menu; a test replaces it to choose without a
    // nested event loop.
    virtual void execRefMenu(QMenu* menu, const QPoint& globalPos);

private:
    void buildForm();
    void setWarningText();
    void switchFormat();
    void showRefMenu(const QModelIndex& target, const QPoint& globalPos);
    void revealAndOpen(const QModelIndex& entry);
    QListView* addNewListWidget(Vesk::TreeAddressModel::RelationType type);
    void setupContextMenu(QWidget* widget, bool fromTextView);
    static QMimeData* treeAddressSelectedTextProvider(SelectedTextArgs args);

    QAbstractItemModel* m_treeItemModel = nullptr;
    QTreeView* m_treeView = nullptr;
    Vesk::TreeAddressModel::IAbstractTreeAddressModel* m_model = nullptr;
    QAbstractItemModel* m_addressItemModel = nullptr;
    QString m_resultText;
    QStringList m_selectedDomains;
    int m_domainTotal = 0;
    Vesk::SqlProxyModel* m_treeFilterModel = nullptr;
    bool m_sizesInitialized = false;
    QSortFilterProxyModel* m_addressProxy = nullptr;
    int m_sortColumn = 2;
    bool m_firstShow = true;
    QWidget* m_documentArea = nullptr;
    ILazyTextView* m_textView = nullptr;
    bool m_contextFromTextView = false;
    int m_currentEntryId = -1;
    bool m_otherFormatShown = false;

    QSplitter* m_splitter = nullptr;
    QSplitter* m_splitter3 = nullptr;
    QSplitter* m_splitter2 = nullptr;
    TreeWidget* m_tree = nullptr;
    QWidget* m_listBgWidget = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_resultLabel = nullptr;
    QPushButton* m_sortButton = nullptr;
    QPushButton* m_domainButton = nullptr;
    QWidget* m_pathBar = nullptr;
    QLabel* m_pathLabel = nullptr;
    LazyTextViewWidget* m_textHolder = nullptr;
    QWidget* m_switchPdfWidget = nullptr;
    QPushButton* m_switchButton = nullptr;
    QLabel* m_warningLabel = nullptr;
    QWidget* m_documentBgWidget = nullptr;
};

} // namespace Vesk::UI::Core
