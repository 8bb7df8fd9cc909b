#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryData.h"
#include "Vesk/UI/Dictionary/Models/EntryModels.h"

#include <QModelIndex>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMovie;
class QPushButton;
class QSplitter;

namespace Vesk {
class AutoCompleter;
}

namespace Vesk::Search {
struct Analyzer;
class IIndexModel;
class ISearchProxyModel;
struct SearchSettings;
} // namespace Vesk::Search

namespace Vesk::UI::Core {
class ContainerWidget;
class LazyTextViewWidget;
class TabWidget;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Dictionary {

class AutoCompleteModel;

// One hit as the page keeps it.
struct EntryStruct
{
    ItemModel::Item entry;
    ItemModel::Item group;
    ItemModel::Item book;
    QModelIndex proxyIndex;
    QStringList roots;
    int sourceRow = -1;
};

// The dictionary page: a word typed (or handed over) is looked up in the
// dictionary's full-text index; the entries found are shown as one text,
// with lists that count and filter them by entry, root and source book. A
// cited passage opens in a book tab below the text. The database is read
// on a worker 600 ms after the page is made; a database or index that
// cannot be used is named in a message on the page.
class VESK_EXPORT DictionaryWidget : public QWidget, public Vesk::UI::Core::IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
public:
    enum SearchMode
    {
        DictionaryMode = 0,
        TextMode = 1
    };

    explicit DictionaryWidget(QWidget* parent = nullptr);
    ~DictionaryWidget() override;

    // The analyzer of the dictionary's index; owned by the caller.
    static Vesk::Search::Analyzer* getAnalyzer();
    // The text holds a query operator: * + - ? ~ or a double quote.
    static bool hasQueryOperator(const QString& text);
    // The query a text is looked up with, in a mode, with the word's roots.
    static QString buildQuery(const QString& text, int mode, const QStringList& roots);

    void addRelatedWidget(QObject* widget, Vesk::UI::Core::WidgetRole role) override;

    // For tests and hosts.
    QLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    int searchMode() const { return m_searchMode; }
    bool isLoaded() const { return m_loaded; }
    bool isSearching() const { return m_pendingSearches > 0; }
    QString lastQuery() const { return m_lastQuery; }
    // The problem the message line shows; empty when there is none.
    QString problemMessage() const;
    const QVector<EntryStruct>& results() const { return m_results; }
    const QStringList& allSeries() const { return m_allSeries; }
    EntryDescriptionModel* descriptionModel() const { return m_descriptionModel; }
    ItemModel* entriesModel() const { return m_entriesModel; }
    ItemModel* rootsModel() const { return m_rootsModel; }
    ItemModel* booksModel() const { return m_booksModel; }
    AutoCompleteModel* completionModel() const { return m_completionModel; }
    QListView* entryListView() const { return m_entryListView; }
    QListView* rootListView() const { return m_rootListView; }
    QListView* bookListView() const { return m_bookListView; }
    QMenu* operatorsMenu() const { return m_operatorsMenu; }
    Vesk::UI::Core::TabWidget* bookTabs() const { return m_tabWidget; }
    // Limits the grouping to these series (empty: no limit), as the
    // collection dialog does.
    void setSelectedSeries(const QStringList& series);

public slots:
    void setSearchText(QString text);

private slots:
    void entryCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void rootCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void bookCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onSearchClicked();
    void onSearchFinished();
    void onUserEvent(QVariant eventData);
    void itemReturned();
    void onRelationViewState(bool on);
    void onRelationClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslate();
    void initFromDB();
    void onLoaded(DictionaryData data);
    void search(const QString& queryText);
    void setEntries();
    void updateEntries(const QVector<EntryStruct>& subset);
    QVector<EntryRow> groupRows(const QVector<EntryStruct>& structs, bool filtered, int* hits, int* groups,
                                QVector<ItemModel::Item>* entryItems, QVector<ItemModel::Item>* rootItems,
                                QMap<int, ItemModel::Item>* bookItems) const;
    void clearOtherSelections(QListView* keep);
    // The description after a choice in a list: every row, or the results
    // that match.
    void showListChoice(QListView* list, bool all, const std::function<bool(const EntryStruct&)>& match);
    void createOperatorsMenu();
    void chooseCollection();
    void openBook(const QStringList& parts);
    void showLoadingLabel();
    void hideLoadingLabel();
    void updateMessage();

    // The form.
    QLineEdit* m_searchLineEdit = nullptr;
    QPushButton* m_searchBtn = nullptr;
    QPushButton* m_btnOperators = nullptr;
    QPushButton* m_btnDomain = nullptr;
    QLabel* m_messageLabel = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_splitterView = nullptr;
    QLabel* m_entryLabel = nullptr;
    QLabel* m_rootLabel = nullptr;
    QLabel* m_bookLabel = nullptr;
    QListView* m_entryListView = nullptr;
    QListView* m_rootListView = nullptr;
    QListView* m_bookListView = nullptr;
    QWidget* m_rootFrame = nullptr;
    Vesk::UI::Core::LazyTextViewWidget* m_lazyTextView = nullptr;
    Vesk::UI::Core::ContainerWidget* m_relationContainer = nullptr;
    Vesk::UI::Core::TabWidget* m_tabWidget = nullptr;

    // Searching.
    std::unique_ptr<Vesk::Search::Analyzer> m_analyzer;
    std::unique_ptr<Vesk::Search::IIndexModel> m_indexModel;
    std::unique_ptr<Vesk::Search::ISearchProxyModel> m_searchModel;
    std::unique_ptr<Vesk::Search::SearchSettings> m_searchSettings;
    EntryDescriptionModel* m_descriptionModel = nullptr;
    ItemModel* m_entriesModel = nullptr;
    ItemModel* m_booksModel = nullptr;
    ItemModel* m_rootsModel = nullptr;
    AutoCompleteModel* m_completionModel = nullptr;
    Vesk::AutoCompleter* m_completer = nullptr;
    QMovie* m_loadingMovie = nullptr;
    QLabel* m_loadingLabel = nullptr;
    QModelIndex m_completionIndex;
    int m_pendingSearches = 0;
    QString m_lastQuery;

    // The hits.
    QVector<EntryStruct> m_results;
    QVector<EntryRow> m_rows;
    QSet<int> m_seenDocuments;
    int m_searchMode = DictionaryMode;
    QString m_withoutRootText;
    QString m_withoutSourceText;

    // The database.
    BookTable m_bookTable;
    QMultiMap<QString, QString> m_seriesBooks;
    QStringList m_allSeries;
    QStringList m_selectedSeries;
    QMap<int, QString> m_selectedSeriesNumbers;
    bool m_loaded = false;
    DictionaryData::Status m_status = DictionaryData::Loaded;
    bool m_indexMissing = false;

    QList<QPair<QString, QString>> m_operators;
    QMenu* m_operatorsMenu = nullptr;
    bool m_pendingSearch = false;
    bool m_listGuard = false;
};

} // namespace Vesk::UI::Dictionary
