#pragma once

#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include "platform/os/Export.h"

namespace Vesk::Search {
class HighlightedDocument;
}

namespace Vesk::UI::Search {

// The search of the library's books: the library's full-text index, its
// query fields, filters, collections, sorts, facets, row templates and the
// book page that previews a hit. A page asks the registry for type
// Document; the record made here is handed out sliced to SearchSettings.
class VESK_EXPORT DocumentSearchSettings : public SearchSettings
{
public:
    explicit DocumentSearchSettings(Vesk::Search::IIndexModel* model = nullptr,
                                    std::shared_ptr<Vesk::Search::IAbstractFactory> factory = {});

    // The index model every page shares, made and prepared on first use;
    // null while no search engine is installed.
    static Vesk::Search::IIndexModel* indexModel();
    // Prepares an index model for search pages: completion, the columns the
    // rows read, a refresh whenever the indexer changed the index, and an
    // item unit for every hit read.
    static void initIndexModel(Vesk::Search::IIndexModel* model);
    // Called once at start-up, before the first search page.
    static void registerSearchSettingsFactoryMethod();

    // The filter text of a collection, a chosen book or all books; the hint
    // tells when some of the books are not searched yet.
    static QString filterFromDomain(QAbstractItemModel* model, const QVariant& choice, QWidget* parent,
                                    QString* title, QString* hint);
    // The filter text of the volumes of these series (or volumes).
    static QString createFilterString(const QStringList& ids, QString* hint);
    // Composes the text line of a highlighted hit; always true.
    static bool composeHitText(Vesk::Search::HighlightedDocument& document, const QStringList& fields);
    // Opens the hit's book in a book page, marks the hit and scrolls to it.
    static void highlightDocumentWidget(const Vesk::Search::SearchQuery& query, QWidget* widget, bool showError,
                                        Vesk::Search::Document* hit);

    // The text a hint gives when some books are not searched.
    static QString notIndexedHint();

private:
    void initSortSetting();
    void initQueryFieldItems();
    void initFieldFilter();
    void initDomainFilter();
    void initHighlightSetting();
    void initFacet();
    void initSearchOperators();
    void initRowDelegate();
    void initPreview();

    // The volume ids a selected facet item stands for (the query's facet
    // value function).
    static QStringList facetValueForSearchCommon(const QString& facet, const QString& value,
                                                 std::unique_ptr<Vesk::Search::IAuxiliaryData>& data);
    // Fills the facet models of a search from its hits (the engine's facet
    // function); on the search's thread.
    static QVector<Vesk::FacetModel*> onFacetResultsProgress(const QVector<Vesk::FacetModel*>& models,
                                                             std::unique_ptr<Vesk::Search::IAuxiliaryData>& data,
                                                             Vesk::Search::ISearchProxyModel* proxy);
    // What the language facet shows for an item: its languages' names.
    static QString languageFacetText(const Vesk::FacetItemData& item);
};

} // namespace Vesk::UI::Search
