#pragma once

#include "core/search/Analyzer.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "Vesk/UI/Core/Global.h"

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QAction;
class QMenu;
class QWidget;

namespace Vesk {
class RowDelegate;
struct FacetItemData;
} // namespace Vesk

namespace Vesk::Document {
class IDocument;
}

namespace Vesk::Utility {
class IHighlighter;
}

namespace Vesk::Search {
class Document;
class IAbstractFactory;
class IAuxiliaryData;
class IIndexModel;
} // namespace Vesk::Search

namespace Vesk::UI::Search {

// The kinds of search a search page serves.
class VESK_EXPORT SearchSettingsTypes : public QObject
{
    Q_OBJECT
public:
    enum EnumType
    {
        Document = 0,
        Subject = 1,
        SubjectTree = 2,
        None = 3
    };
    Q_ENUM(EnumType)

    SearchSettingsTypes();
    ~SearchSettingsTypes() override;
};

// What the user may choose for a search and what was chosen. Callbacks are
// empty unless provided; `label` and `title` texts are untranslated.
struct VESK_EXPORT QuerySettings
{
    struct VESK_EXPORT DomainFilter
    {
        // The domains (book collections); not owned.
        QAbstractItemModel* model = nullptr;
        // The filter text of a chosen domain; may set *title and *hint.
        std::function<QString(QAbstractItemModel* model, QVariant actionData, QWidget* parent, QString* title,
                              QString* hint)>
            filterFromDomain;
        // Fills the domain menu; each action calls onTriggered with itself.
        std::function<void(QMenu* menu, QAbstractItemModel* model, std::function<void(QAction*)> onTriggered,
                           QString currentId)>
            fillMenu;
        QString id;
        QString title;
        QString filter;

        // Same model and filter; the id and title do not count.
        bool isDataEqual(const DomainFilter& other) const;
    };

    struct VESK_EXPORT QueryField
    {
        struct VESK_EXPORT QueryFieldItem
        {
            QString name;
            QList<Vesk::Search::QueryField> fields;
            QString label;
            bool selected = true;

            bool operator==(const QueryFieldItem& other) const;
            bool operator!=(const QueryFieldItem& other) const { return !(*this == other); }
        };

        QList<QueryFieldItem> items;

        bool operator==(const QueryField& other) const { return items == other.items; }
        bool operator!=(const QueryField& other) const { return !(*this == other); }
    };

    struct VESK_EXPORT FieldFilter
    {
        struct VESK_EXPORT FieldValue
        {
            QString name;
            // The filter expression the value stands for.
            QString filter;
            QString label;
            bool selected = true;

            bool operator==(const FieldValue& other) const;
            bool operator!=(const FieldValue& other) const { return !(*this == other); }
        };

        QString name;
        QList<FieldValue> values;

        bool operator==(const FieldFilter& other) const
        {
            return name == other.name && values == other.values;
        }
        bool operator!=(const FieldFilter& other) const { return !(*this == other); }
    };

    struct VESK_EXPORT Sort
    {
        // No item chosen.
        static const int DEFAULT_SORT = -1;

        struct VESK_EXPORT SortItem
        {
            QString name;
            QList<Vesk::Search::Sort> sorts;
            QString label;

            bool operator==(const SortItem& other) const;
            bool operator!=(const SortItem& other) const { return !(*this == other); }
        };

        int index = DEFAULT_SORT;
        QList<SortItem> items;

        bool operator==(const Sort& other) const { return index == other.index && items == other.items; }
        bool operator!=(const Sort& other) const { return !(*this == other); }
    };

    struct VESK_EXPORT Facet
    {
        struct VESK_EXPORT FacetSettings
        {
            std::function<QString(const Vesk::FacetItemData&)> displayRoleFunction;
            // Applied when not null.
            QString translationContext;
            bool normalizeDisplayRole = false;
            // Applied when not null.
            QString emptyFacetItem;

            bool isDataEqual(const FacetSettings& other) const;
        };

        // Turns a selected item of a facet into the values searched for;
        // without it the items are used as they are.
        std::function<QStringList(const QString& facetId, const QString& item,
                                  std::unique_ptr<Vesk::Search::IAuxiliaryData>& data)>
            facetValue;
        FacetSettings defaultSettings;
        QMap<QString, FacetSettings> settingsById;
        // Facet id to index field.
        QMap<QString, QString> keyFields;

        bool isDataEqual(const Facet& other) const;
    };

    DomainFilter domainFilter;
    QueryField queryField;
    QList<FieldFilter> fieldFilters;
    Vesk::Search::Analyzer analyzer;
    int accuracy = 0;
    Sort sort;
    Facet facet;
    std::shared_ptr<Vesk::Search::IAbstractFactory> searchFactory;
    // Offered each click of a result row first; true when it took it.
    std::function<bool(QVariant& eventData)> userEventFilter;
    std::function<QString(const QString& text)> searchTextTransform;

    // The choices and data; the factory and callbacks do not count.
    bool isDataEqual(const QuerySettings& other) const;
};

// How a search page and its bars look and where results go.
struct VESK_EXPORT UiSettings
{
    struct VESK_EXPORT DomainFilter
    {
        bool visible = true;
        QString title;
        bool flag = false;

        // "All": the whole library; "Select...": a domain the user chooses.
        static const QString& allId();
        static const QString& customId();
    };

    struct VESK_EXPORT QueryField
    {
        bool visible = true;
        QString title;
        bool multiSelection = false;
        // The entry that stands for all.
        QString masterItem;
    };

    struct VESK_EXPORT FieldFilter
    {
        bool visible = true;
        QString title;
        bool multiSelection = false;
        QString masterItem;
    };

    struct VESK_EXPORT Sort
    {
        bool visible = true;
        QString title;
    };

    DomainFilter domainFilter;
    QueryField queryField;
    // One per query settings' field filter, in the same order.
    QList<FieldFilter> fieldFilters;
    // (name, operator text) for the search line's operators button.
    QList<QPair<QString, QString>> operators;
    Sort sort;
    QMap<QString, QString> facetTitles;
    std::shared_ptr<Vesk::RowDelegate> rowDelegate;
    std::function<QWidget*(QWidget* parent)> resultViewFactory;
    std::function<void(QWidget* view, std::shared_ptr<Vesk::Document::IDocument> results)> showResults;
    std::function<void(const Vesk::Search::SearchQuery& query, QWidget* view, bool showError,
                       Vesk::Search::Document* document)>
        highlight;
    std::function<void(QWidget* view)> resultViewReady;
    // Gives the preview the highlighter of the search that produced it.
    std::function<void(QWidget* view, std::shared_ptr<Vesk::Utility::IHighlighter> highlighter)>
        previewHighlighter;
    // 0 no "show tools" button, 1 tools collapsed, 2 expanded.
    int toolBarState = 1;
    // A LayoutSearchResultState.
    int resultLayout = 1;
    bool option1 = true;
    bool option2 = true;
    bool advancedSearchVisible = true;
    bool wordsAndRootsVisible = true;
    bool option3 = true;
    bool option4 = false;
    QString searchButtonText = QStringLiteral("Search");
    // A null text disables cancelling.
    QString cancelButtonText = QStringLiteral("Cancel");
    QString placeholderText;
    bool emptySearchAllowed = false;
};

// The settings of one search page, made by the factory registered for its
// kind of search.
struct VESK_EXPORT SearchSettings
{
    Vesk::Search::SearchSettings engine;
    UiSettings ui;
    QuerySettings query;
    // The index searched; not owned.
    Vesk::Search::IIndexModel* indexModel = nullptr;

    using FactoryMethod = std::function<SearchSettings()>;

    // The first registration of a kind stays; a later one returns false.
    static bool registerFactoryMethod(SearchSettingsTypes::EnumType type, FactoryMethod factory);
    static bool hasFactoryMethod(SearchSettingsTypes::EnumType type);
    // The settings the registered factory makes; default settings without
    // one (or with an empty one). The factory runs under the registry's
    // lock: it must not use the registry itself.
    static SearchSettings create(SearchSettingsTypes::EnumType type);
};

// The user's choices of a search tab, in the order of its saved state. A
// reader fills settings made by the same kind's factory and refuses a
// truncated or inconsistent stream: the stream's status is set and the
// settings stay as they were.
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const QuerySettings& settings);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, QuerySettings& settings);
VESK_EXPORT QDataStream& operator<<(QDataStream& out, const UiSettings& settings);
VESK_EXPORT QDataStream& operator>>(QDataStream& in, UiSettings& settings);

} // namespace Vesk::UI::Search

Q_DECLARE_METATYPE(Vesk::UI::Search::QuerySettings)
Q_DECLARE_METATYPE(Vesk::UI::Search::UiSettings)
