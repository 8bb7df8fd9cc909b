#pragma once

#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"

#include "core/search/AutoCompleterSettings.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"

#include "platform/os/Export.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QItemSelection>
#include <QMultiMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;

namespace Vesk {
class LazyProxyModel;
}

namespace Vesk::Search {
class IAuxiliaryData;
class IIndexModel;
class ISearchProxyModel;
} // namespace Vesk::Search

namespace Vesk::UI::Core {
class FacetContainerWidget;
class ILazyTextView;
class LazyTextViewWidget;
class SearchLineEdit;
class SearchToolBar;
} // namespace Vesk::UI::Core

namespace Vesk::UI::Search {

// The search page: one search of one kind (SearchSettingsTypes), its
// result list, a preview of the current result beside or below it, and the
// facet lists that narrow the results. The search line, tool bar and layout
// button of the tab reach it as related widgets.
class VESK_EXPORT Widget : public QWidget, public Core::IRelation, public Core::ITabPage
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation Vesk::UI::Core::ITabPage)
    Q_PROPERTY(
        QAbstractItemView::SelectionMode itemSelectionMode READ itemSelectionMode WRITE setItemSelectionMode)
public:
    explicit Widget(QWidget* parent = nullptr);
    ~Widget() override;

    // ITabPage
    bool isEqualTabId(const QString& id) const override;
    QString getTabId() const override;
    bool initTab(const QString& id) override;
    QAbstractItemModel* model() const override { return nullptr; }
    void scrollTo(const QModelIndex&, int, QAbstractItemView::ScrollHint) override {}

    // IRelation
    void addRelatedWidget(QObject* object, Core::WidgetRole role) override;

    void init(const SearchSettings& settings);
    void initTabAs(SearchSettingsTypes::EnumType type, const QString& title);
    QString analyzeInitTabId(const QString& id, bool init);
    SearchSettingsTypes::EnumType settingsType() const { return m_settingsType; }

    void setUiSetting(const UiSettings& settings);
    UiSettings getUiSetting() const { return m_uiSettings; }
    QuerySettings getQuerySettings() const { return m_querySettings; }
    QString getLastSearchText() const { return m_lastSearchText; }
    void setQuerySettings(const QuerySettings& settings);

    QAbstractItemView::SelectionMode itemSelectionMode() const;
    // Lays the page out as its own, whatever the direction given: left to
    // right, mirrored as a whole in a left-to-right interface.
    void setDirection(Qt::LayoutDirection direction);
    // A new search of the text with the filter, the facets in sight.
    void doSearchAndSet(const QString& text, const QString& filter);

    // The query a search of this text runs with these settings.
    static Vesk::Search::SearchQuery createSearchQuery(const QuerySettings& settings, const QString& text,
                                                       const QString& filter);
    // Narrows a set of token filters by the accuracy the user chose.
    static void adjustTokenFilters(const QuerySettings& settings, QSet<Vesk::Search::TokenFilter>& filters);
    // The filter text of facet selections: one clause per index field.
    QString facetFilter(const QMap<QString, QStringList>& selectedItems);
    QString getResultItemHtml(const QAbstractItemModel* model, const QModelIndex& index, int pane,
                              int count) const;

    // For views and tests that look inside.
    Vesk::Search::ISearchProxyModel* searchModel() const { return m_searchModel.get(); }
    Core::ILazyTextView* resultView() const { return m_resultView; }
    // The preview of the current result; made by the first ask if the page
    // has not been shown yet.
    QWidget* previewWidget();
    QLabel* resultMessageLabel() const { return m_resultMessage; }
    Core::FacetContainerWidget* facetContainer() const { return m_facetContainer; }
    QSplitter* resultSplitter() const { return m_resultSplitter; }
    bool isSearching() const { return m_searching; }
    // Whether the last context menu was the result list's, not the preview's.
    bool contextMenuFromResultView() const { return m_contextMenuFromResultView; }
    const Vesk::Search::SearchQuery& currentQuery() const { return m_currentQuery; }

signals:
    void searchResultClicked(QString data);
    void updateExtendView(QWidget* extentViewWidget, QMultiMap<QString, QString> fieldsValue);
    void currentSearchTextChanged(QString text);
    void querySettingsChanged(Vesk::UI::Search::QuerySettings querySettings);
    void defaultQuerySettingsChanged(Vesk::UI::Search::QuerySettings defaultQuerySettings);
    void uiSettingsChanged(Vesk::UI::Search::UiSettings uiSettings);
    void setSearchLineEditText(QString text);
    void autoCompleteModelChanged(QAbstractItemModel* model,
                                  Vesk::AutoCompleterSettings autoCompleterSettings);
    void progressValueChanged(int value);
    void currentItemChanged(QModelIndex current, QModelIndex previous);
    void itemSelectionChanged(QItemSelection selected, QItemSelection deselected);

public slots:
    void searchResultsFinished(int errorCode);
    void searchFinished(int searchResultCount);
    void doSearch(QString inputTextForSearch, QString strFilter = QString(),
                  QString freezFacetId = QString());
    void startSearch(Vesk::Search::SearchQuery searchQuery);
    void onSearchTextChange(QString) {}
    void cancelSearch();
    void prepareToSearch(QString text);
    void onResultFacetSplitterMoved(int pos, int index);
    void onFacetPanelVisible(bool checked);
    void onFacetResultsFinished();
    void onUserEvent(QVariant eventData);
    void setItemSelectionMode(QAbstractItemView::SelectionMode mode);
    void onFilterChanged(QString facetId, QMap<QString, QStringList> selectedItems, bool freezed);
    void onLayoutChanged(Vesk::UI::Search::LayoutSearchResultState layout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void initSearcher(Vesk::Search::IIndexModel* indexModel);
    void setMessage(const QString& text);
    QString indexStateNote() const;
    // The count line for a search that found `searchResultCount` (or failed).
    QString countText(int searchResultCount) const;
    void showLoading(QLabel* label, bool show);
    void makePreview();
    void connectPreview();
    void updatePreview(const QModelIndex& current);
    void openHitInBook(const QStringList& ids, int row, bool highlight);
    // Opens the book at the result view's current hit.
    void openCurrentHit();
    QString makeTabId(const QString& text) const;
    QString tabTitle(SearchSettingsTypes::EnumType type) const;

    Vesk::Search::SearchSettings m_engineSettings;
    QuerySettings m_querySettings;
    UiSettings m_uiSettings;
    Vesk::Search::IIndexModel* m_indexModel = nullptr;
    std::unique_ptr<Vesk::Search::ISearchProxyModel> m_searchModel;
    Vesk::LazyProxyModel* m_lazyModel = nullptr;
    std::unique_ptr<Vesk::Search::IAuxiliaryData> m_auxiliaryData;
    bool m_searching = false;
    Vesk::Search::SearchQuery m_currentQuery;
    QString m_lastSearchText;
    QString m_pendingSearchText;
    QString m_tabId;
    SearchSettingsTypes::EnumType m_settingsType = SearchSettingsTypes::None;
    bool m_firstShowDone = false;
    QByteArray m_facetSplitterState;
    bool m_contextMenuFromResultView = true;
    QString m_domainHint;
    QString m_lastCountText;
    // What the count line last told (a count, or a negative state), made
    // again in a new language; none before the first search ends.
    std::optional<int> m_lastCount;

    // The form.
    QWidget* m_searchViewsBg = nullptr;
    QWidget* m_filterOptionsBg = nullptr;
    QWidget* m_filterTop = nullptr;
    QLabel* m_resultMessage = nullptr;
    QSplitter* m_resultFacetSplitter = nullptr;
    QSplitter* m_resultSplitter = nullptr;
    Core::LazyTextViewWidget* m_firstView = nullptr;
    Core::LazyTextViewWidget* m_secondView = nullptr;
    QPushButton* m_hideFiltersButton = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollContents = nullptr;
    Core::FacetContainerWidget* m_facetContainer = nullptr;
    Core::ILazyTextView* m_resultView = nullptr;
    QPointer<QObject> m_previewView;
    QPointer<QWidget> m_madePreview;
    QPointer<QWidget> m_previewStandIn;
    QLabel* m_loadingFacet = nullptr;
    QLabel* m_loadingResult = nullptr;
    QPointer<Core::SearchToolBar> m_searchToolBar;
    QPointer<Core::SearchLineEdit> m_searchLineEdit;
    QPointer<Core::LayoutButtonWidget> m_layoutButton;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const Widget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, Widget& widget);

} // namespace Vesk::UI::Search
