/*
 * Sets up the general search view for the library's book index: what can be sorted, filtered and
 * faceted, how hits become rows and how a hit is shown in its book. The constructor fills the
 * query, engine and ui settings, partly with plain values and partly with callbacks that run later
 * and work through the library service. A choice in the domain menu passes through
 * filterFromDomain and createFilterString to become query text. A chosen hit goes to
 * highlightDocumentWidget, which finds its book, story and range, then scrolls and marks.
 */
#include "Vesk/UI/Search/DocumentSearchSettings.h"

// First: the library service declares a Library::Document that would hide
// the Document namespace in the indexer's declarations.
#include "core/library/Indexer.h"

#include "Vesk/UI/Core/SearchLineEdit/IndexAutoCompleter.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Library/DomainForm/DomainForm.h"

#include "core/base/EnumNames.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IFormat.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/StoryNames.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/RowDelegate.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/settings/AppConfig.h"
#include "core/text/IHighlighter.h"
#include "core/text/TextPreProcess.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

namespace Vesk::UI::Search {

namespace {

using Names = Vesk::Library::DocumentIndexFieldNames;
using Vesk::Search::QueryField;

// Feature switches of the edition that change the book search.
constexpr int kNoDateSort = 31;
// The switches named kNo take an entry away when set; this one and kSubjectFacet add one.
constexpr int kScoreInRows = 34;
constexpr int kNoAyah = 37;
constexpr int kNoHadith = 38;
constexpr int kNoTitles = 39;
constexpr int kNoPoem = 40;
constexpr int kSubjectFacet = 43;

bool hasConfig(int feature)
{
    return Vesk::AppConfig::instance()->hasConfig(feature);
}

// Gives a null string and no error when the file cannot be opened; the bytes are read as UTF-8.
QString readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// When the name lookup throws, the hit counts as main text and can still be opened. itemUnitOf
// below is strict instead.
Vesk::Document::StoryType storyTypeOf(const QString& name)
{
    try {
        return Vesk::Document::storyNames().value(name.toUtf8());
    } catch (const std::exception&) {
        return Vesk::Document::StoryType::MainText;
    }
}

// The reverse lookup of storyTypeOf; initFieldFilter writes its filter terms with these names.
QString storyTypeName(Vesk::Document::StoryType type)
{
    return Vesk::Document::storyNames().name(type);
}

// An item unit the index does not know is a failure; the on-read function
// gives every hit one.
Vesk::Document::ItemUnit itemUnitOf(const QString& name)
{
    if (name == QLatin1String("Parag"))
        return Vesk::Document::ItemUnit::Parag;
    if (name == QLatin1String("Page"))
        return Vesk::Document::ItemUnit::Page;
    // highlightDocumentWidget catches this and returns, with the book open but not moved to the
    // hit.
    throw std::runtime_error("the conversion failed");
}

Vesk::Library::LibraryService* library()
{
    return Vesk::Library::LibraryService::getInstance();
}

// Appends to the list and leaves what it holds. Series have to be broken down to volumes because
// facets and filters here work on DocumentId.
void addVolumeIds(QStringList& out, const QString& seriesId)
{
    for (const auto& volume : library()->getDocumentsBySeries(seriesId))
        if (volume)
            out << volume->getId();
}

} // namespace

// An empty hint means that everything asked for is indexed; this text stands for the other case.
QString DocumentSearchSettings::notIndexedHint()
{
    return QStringLiteral("Search is not completed.Some books has not downloaded or indexed.");
}

// A null model falls back to the shared one and a null factory to the global instance. The search
// factory has to be set before the init calls, because initHighlightSetting makes its settings
// from it and gives up when it is null.
DocumentSearchSettings::DocumentSearchSettings(Vesk::Search::IIndexModel* model,
                                               std::shared_ptr<Vesk::Search::IAbstractFactory> factory)
{
    // Both names are qualified because the static function indexModel() of this class hides the
    // base's field. A model handed in is used as it comes; the shared one has been through
    // initIndexModel.
    SearchSettings::indexModel = model ? model : DocumentSearchSettings::indexModel();
    // The hits of this index are what the library's facets count.
    Vesk::Library::LibraryService::setFacetIndex(Vesk::FacetIndexType::Documents, SearchSettings::indexModel);
    query.searchFactory = factory ? std::move(factory) : Vesk::Search::IAbstractFactory::instance();
    query.analyzer = Vesk::Library::Indexer::getFTSAnalyzer();
    initSortSetting();
    initQueryFieldItems();
    initFieldFilter();
    initDomainFilter();
    initHighlightSetting();
    initFacet();
    initSearchOperators();
    initRowDelegate();
    initPreview();
    ui.placeholderText = QStringLiteral("Please enter your text for search");
    ui.resultLayout = 0;
}

// One model for the whole process, created on first use. Static initialisation covers the
// creation, and call_once makes other threads wait until the preparation is finished too. If the
// creation gives null, that result stays and each later call returns null as well. initIndexModel
// must not call this function, since it runs inside the call_once and would wait for itself.
Vesk::Search::IIndexModel* DocumentSearchSettings::indexModel()
{
    static const std::unique_ptr<Vesk::Search::IIndexModel> shared =
        Vesk::Library::Indexer::createFTSIndexModel();
    static std::once_flag prepared;
    if (shared)
        std::call_once(prepared, [] { initIndexModel(shared.get()); });
    return shared.get();
}

// Gives the model its word list, completer, reload on index changes, column names and on-read
// function. The reload connection has the model as its context, so it ends with the model.
void DocumentSearchSettings::initIndexModel(Vesk::Search::IIndexModel* model)
{
    if (!model)
        return;
    if (const auto factory = Vesk::Search::IAbstractFactory::instance()) {
        std::unique_ptr<QAbstractItemModel> words =
            factory->createAutoCompleteModel(model, Vesk::Search::Query(QString(), Vesk::Search::Analyzer()));
        if (words) {
            // The parent is set before release(), so the words list already has an owner when the
            // unique_ptr lets go of it.
            words->setParent(model);
            model->setWordsListModel(words.release());
        }
    }
    model->setAutoCompleterFactory(&Vesk::UI::Core::createIndexAutoCompleter);

    // A fresh reader rather than an empty write transaction: the indexer
    // may hold the index's write lock while it tells of its changes.
    QObject::connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::searchIndexUpdated,
                     model, [model] { model->reload(); });

    const QStringList columns{Names::Text,         Names::Address,      Names::TOCTitle, Names::StoryType,
                              Names::DocumentType, Names::SeriesId,     Names::DocumentId,
                              Names::ItemSerialNo, Names::ItemUnit,     Names::StoryName};
    // Adds just the missing columns at the end: a model with 4 gets 6 more from position 4, and
    // one with 10 or more gets none.
    if (model->columnCount() < columns.size())
        model->insertColumns(model->columnCount(), columns.size() - model->columnCount(), QModelIndex());
    // The field's name is stored as the column's header, so the order of the list above decides
    // which field a column stands for.
    for (int column = 0; column < columns.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, columns.at(column), Qt::EditRole);

    // Parag is one of the two units itemUnitOf accepts. Without this default a hit with no stored
    // unit would make it throw, and the preview would not go to the hit's place.
    model->setOnReadDocumentFunction([](std::shared_ptr<Vesk::Search::HighlightedDocument>& document) {
        if (document && !document->hasFieldValue(Names::ItemUnit))
            document->addFieldValue(Names::ItemUnit, QStringLiteral("Parag"));
    });
}

// The registered function builds new settings on each call. What it returns is a plain
// SearchSettings, so anything the constructor prepares must live in the base's fields or in static
// functions to survive the conversion.
void DocumentSearchSettings::registerSearchSettingsFactoryMethod()
{
    SearchSettings::registerFactoryMethod(SearchSettingsTypes::Document,
                                          [] { return SearchSettings(DocumentSearchSettings()); });
}

// --- sort and facets

void DocumentSearchSettings::initSortSetting()
{
    using Vesk::Search::Sort;
    using Vesk::Search::SortType;
    // Has no sort fields of its own, unlike the items below.
    QuerySettings::Sort::SortItem rank;
    rank.name = QStringLiteral("Rank");
    rank.label = QStringLiteral("Results Order By Rank");
    query.sort.items << rank;

    QuerySettings::Sort::SortItem pages;
    pages.name = QStringLiteral("Title");
    pages.label = QStringLiteral("Results Order By Book Pages");
    // Century comes first, then the book, then the item within it, so the hits of one book stay
    // together. The item number is compared as an integer; as text, 10 would sort before 9.
    pages.sorts << Sort(Names::Century, true, SortType::Integer) << Sort(Names::DocumentId, true, SortType::String)
                << Sort(Names::ItemSerialNo, true, SortType::Integer);
    query.sort.items << pages;

    if (!hasConfig(kNoDateSort)) {
        QuerySettings::Sort::SortItem date;
        date.name = QStringLiteral("Century");
        date.label = QStringLiteral("Results Order By Date");
        // Within the same century the more relevant hit decides the order.
        date.sorts << Sort(Names::Century, true, SortType::Integer) << Sort::relevance;
        query.sort.items << date;
    }
    // Index 0 is Rank, which is added first. The optional date item comes last, so leaving it out
    // shifts no other index.
    query.sort.index = 0;
}

void DocumentSearchSettings::initFacet()
{
    // These names are keys: facetValueForSearchCommon compares them letter by letter, including
    // the lower-case subject, so a change has to be made in both places.
    QStringList facets{QStringLiteral("Series"), QStringLiteral("Author"), QStringLiteral("Language")};
    if (hasConfig(kSubjectFacet))
        facets << QStringLiteral("subject");
    for (const QString& facet : facets) {
        engine.facets << facet;
        ui.facetTitles.insert(facet, facet);
        // Every facet uses DocumentId as its key field, because facetValueForSearchCommon turns a
        // chosen item into volume ids whatever the facet is.
        query.facet.keyFields.insert(facet, Names::DocumentId);
    }
    // Has to be set before the Series settings are copied from the defaults below.
    query.facet.defaultSettings.normalizeDisplayRole = true;
    // Starts from a new object and not from the defaults, so normalizeDisplayRole is not carried
    // over here.
    QuerySettings::Facet::FacetSettings language;
    language.translationContext = QStringLiteral("vesk");
    query.facet.settingsById.insert(QStringLiteral("Language"), language);
    // Series items are ids; they show the series' title.
    QuerySettings::Facet::FacetSettings series = query.facet.defaultSettings;
    // A series without a title in the project shows its id.
    series.displayRoleFunction = [](const Vesk::FacetItemData& item) {
        const QString title = library()->getSeriesTitleInProject(item.text);
        return title.isEmpty() ? item.text : title;
    };
    query.facet.settingsById.insert(QStringLiteral("Series"), series);
    query.facet.facetValue = &DocumentSearchSettings::facetValueForSearchCommon;
    engine.facetFunction = &DocumentSearchSettings::onFacetResultsProgress;
}

// Turns the chosen facet item into the ids of the volumes it stands for. An unknown facet name
// gives an empty list. Ids can repeat: for the language item ar,fa a series in exactly these two
// is found once under each part and added twice.
QStringList DocumentSearchSettings::facetValueForSearchCommon(const QString& facet, const QString& value,
                                                              std::unique_ptr<Vesk::Search::IAuxiliaryData>&)
{
    QStringList ids;
    const auto addSeries = [&ids](const QVector<std::shared_ptr<Vesk::Library::Series>>& series) {
        for (const auto& each : series)
            if (each)
                addVolumeIds(ids, each->getId());
    };
    if (facet == QLatin1String("Series")) {
        addVolumeIds(ids, value);
    } else if (facet == QLatin1String("Author")) {
        addSeries(library()->getSeriesByAuthor(value, Vesk::Library::OrderBy::Title));
    } else if (facet == QLatin1String("Language")) {
        // A series counts for a part when it has as many languages as the
        // item names: an item stands for the series of exactly its languages.
        const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            for (const auto& series : library()->getSeriesByLanguage(part))
                if (series && library()->getLanguages(series->getId()).size() == parts.size())
                    addVolumeIds(ids, series->getId());
    } else if (facet == QLatin1String("subject")) {
        addSeries(library()->getSeriesBySubject(value));
    }
    return ids;
}

// Lets the library count the current hits into the facet models and returns its result. Without a
// proxy there are no hits to count, and the models go back as they came.
QVector<Vesk::FacetModel*> DocumentSearchSettings::onFacetResultsProgress(
    const QVector<Vesk::FacetModel*>& models, std::unique_ptr<Vesk::Search::IAuxiliaryData>&,
    Vesk::Search::ISearchProxyModel* proxy)
{
    if (!proxy)
        return models;
    const QVector<int> ids = proxy->hitIds();
    const QList<int> hits(ids.cbegin(), ids.cend());
    // The cast is null for any other kind of proxy; the count then has nothing to ask about
    // interruption and the callback stays false.
    auto* runner = dynamic_cast<Vesk::Search::SuperSearchProxyModel*>(proxy);
    const QVector<Vesk::FacetModel*> facets = Vesk::Library::LibraryService::getFacet(
        Vesk::FacetIndexType::Documents, hits, models,
        [runner] { return runner && runner->isInterruptionRequested(); });
    // Works on the models passed in and stops at the first Language one, as initFacet registers
    // that facet once.
    for (Vesk::FacetModel* model : models)
        if (model && model->fieldName() == QLatin1String("Language")) {
            model->setDisplayRoleFunction(&DocumentSearchSettings::languageFacetText);
            break;
        }
    return facets;
}

// Builds the label of a language item: en,fr is split in two, the codes become English and French,
// each is translated, and a hyphen joins them. An item without parts gives an empty text.
QString DocumentSearchSettings::languageFacetText(const Vesk::FacetItemData& item)
{
    QString text;
    for (const QString& part : item.text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Items hold language codes; their names are what is translated.
        const QLocale::Language language = QLocale(part).language();
        // QLocale turns a code it does not know into the C locale. The code itself is then passed
        // to the translation, so that the label does not read C.
        const QString name = language == QLocale::C || language == QLocale::AnyLanguage
                                 ? part
                                 : QLocale::languageToString(language);
        const QString translated = vesk::tr(name.toUtf8().constData());
        text = text.isEmpty() ? translated : text + QLatin1Char('-') + translated;
    }
    return text;
}

// --- query fields, filters, collections and operators

void DocumentSearchSettings::initQueryFieldItems()
{
    const auto item = [](const QString& name, const QString& label, const QList<QueryField>& fields,
                         bool selected) {
        QuerySettings::QueryField::QueryFieldItem each;
        each.name = name;
        each.label = label;
        each.fields = fields;
        each.selected = selected;
        return each;
    };
    auto& items = query.queryField.items;
    // The master item: its name must equal ui.queryField.masterItem below. It is the one item
    // selected at the start and does not depend on a feature switch. Its Names::Text field also
    // makes highlightDocumentWidget mark the whole range of a hit.
    items << item(QStringLiteral("All Context"), QStringLiteral("All book Context"),
                  {QueryField(Names::Text, QueryField::SHOULD, 1.0f), QueryField(Names::Title, 1.0f, false)}, true);
    if (!hasConfig(kNoTitles))
        items << item(QStringLiteral("Titles"), QStringLiteral("Titles"),
                      {QueryField(Names::Title, QueryField::SHOULD, 1.0f)}, false);
    if (!hasConfig(kNoAyah))
        items << item(QStringLiteral("Ayah"), QStringLiteral("Ayates"),
                      {QueryField(Names::Ayah, QueryField::SHOULD, 1.0f)}, false);
    if (!hasConfig(kNoHadith))
        items << item(QStringLiteral("Hadith"), QStringLiteral("Revaiat"),
                      {QueryField(Names::Hadith, QueryField::SHOULD, 1.0f)}, false);
    if (!hasConfig(kNoPoem))
        items << item(QStringLiteral("Poem"), QStringLiteral("Poems"),
                      {QueryField(Names::Poem, QueryField::SHOULD, 1.0f)}, false);
    ui.queryField.title = QStringLiteral("Item for Search");
    ui.queryField.multiSelection = true;
    ui.queryField.masterItem = QStringLiteral("All Context");
}

// Fills two lists side by side: the filter terms for the query and the menus that show them. Both
// get parts first and kinds second, and nothing set here but that position links a filter to its
// menu, so keep the order equal.
void DocumentSearchSettings::initFieldFilter()
{
    const auto value = [](const QString& name, const QString& filter, const QString& label, bool selected) {
        QuerySettings::FieldFilter::FieldValue each;
        each.name = name;
        each.filter = filter;
        each.label = label;
        each.selected = selected;
        return each;
    };
    const QString pair = QStringLiteral("%1:%2");
    QuerySettings::FieldFilter parts;
    // The wildcard accepts whatever value TextType has, while each of the other entries names a
    // single one.
    parts.values << value(QStringLiteral("All Parts"), QStringLiteral("%1:*").arg(Names::TextType),
                          QStringLiteral("All book Parts"), true)
                 << value(QStringLiteral("Text"),
                          pair.arg(Names::TextType, storyTypeName(Vesk::Document::StoryType::MainText)),
                          QStringLiteral("Main Text"), false)
                 << value(QStringLiteral("FootNote"),
                          pair.arg(Names::TextType, storyTypeName(Vesk::Document::StoryType::Footnote)),
                          QStringLiteral("FootNote"), false)
                 << value(QStringLiteral("Preface"),
                          pair.arg(Names::TextType, Vesk::Library::DocumentIndexFieldTextTypeValues::Preface),
                          QStringLiteral("Preface"), false);
    QuerySettings::FieldFilter kinds;
    kinds.values << value(QStringLiteral("BookDoc"), pair.arg(Names::DocumentType, QStringLiteral("book")),
                          QStringLiteral("Book"), true);
    query.fieldFilters << parts << kinds;

    UiSettings::FieldFilter partsMenu;
    partsMenu.title = QStringLiteral("Search Parts");
    partsMenu.multiSelection = true;
    partsMenu.masterItem = QStringLiteral("All Parts");
    UiSettings::FieldFilter kindsMenu;
    // The menu is hidden although its one value is selected above, so the limit to books applies
    // without being offered as a choice.
    kindsMenu.visible = false;
    kindsMenu.title = QStringLiteral("Book Type");
    kindsMenu.multiSelection = true;
    kindsMenu.masterItem = QStringLiteral("All Parts");
    ui.fieldFilters << partsMenu << kindsMenu;
}

void DocumentSearchSettings::initDomainFilter()
{
    // Just the raw pointer is kept, so the library service has to keep the model alive.
    query.domainFilter.model = library()->getDomainModel().get();
    query.domainFilter.filterFromDomain = &DocumentSearchSettings::filterFromDomain;
    // Builds the menu anew on each call: all books, the collections, then the choice of single
    // books. currentId decides which entry is ticked.
    query.domainFilter.fillMenu = [](QMenu* menu, QAbstractItemModel*, std::function<void(QAction*)> onTriggered,
                                     QString currentId) {
        menu->clear();
        const auto add = [&](const QString& text, const QVariant& data, bool checked) {
            QAction* action = menu->addAction(text);
            action->setCheckable(true);
            // Holds one of the two fixed ids or, for a collection, a model index; filterFromDomain
            // tells them apart.
            action->setData(data);
            action->setChecked(checked);
            // The callback is captured by value because it runs after this function has returned.
            // The action is also the context, so the connection ends when the action is deleted.
            QObject::connect(action, &QAction::triggered, action, [onTriggered, action] { onTriggered(action); });
        };
        add(vesk::tr("All Books"), UiSettings::DomainFilter::allId(), currentId == UiSettings::DomainFilter::allId());
        // The collections: the favourites and the user's own.
        auto* service = library();
        QVector<std::shared_ptr<Vesk::Library::Domain>> domains{service->getDomainFavorite()};
        domains << service->getUserDomains();
        for (const auto& domain : domains) {
            const QModelIndex index = domain ? service->getDomainIndex(domain) : QModelIndex();
            // A null domain has no valid index and is left out here, which is also why getId()
            // below can rely on the pointer.
            if (index.isValid())
                add(index.data(Qt::DisplayRole).toString(), QVariant::fromValue(index),
                    currentId == QString::number(domain->getId()));
        }
        add(vesk::tr("Select a Book"), UiSettings::DomainFilter::customId(),
            currentId == UiSettings::DomainFilter::customId());
    };
    ui.domainFilter.title = QStringLiteral("Select Domain");
}

// Makes a filter on the DocumentId field from series or document ids and reports through hint, if
// given, whether one of the books is not indexed. With F as the field's name, the volumes a1 and
// a2 give F:(a1 a2) with a space in front.
QString DocumentSearchSettings::createFilterString(const QStringList& ids, QString* hint)
{
    bool allIndexed = true;
    QStringList volumes;
    for (const QString& id : ids) {
        auto list = library()->getDocumentsBySeries(id);
        // An id without volumes is tried as a single document. If that gives null, the loop below
        // counts it as not indexed and adds no id.
        if (list.isEmpty())
            list << library()->getDocument(id);
        for (const auto& volume : list) {
            if (!volume) {
                allIndexed = false;
                continue;
            }
            volumes << volume->getId();
            // Once one volume is known to be missing, the index is no longer asked, but the ids
            // are still gathered.
            if (allIndexed)
                allIndexed = library()->isDocumentIndexed(volume->getId());
        }
    }
    if (hint)
        *hint = allIndexed ? QString() : notIndexedHint();
    // No ids must not give an empty string, since that is what filterFromDomain returns for all
    // books. A term on the id 0 is returned in its place.
    if (ids.isEmpty()) {
        if (hint)
            hint->clear();
        return QStringLiteral(" %1:0 ").arg(Names::DocumentId);
    }
    // Ids are the library's own; any other character would change the query.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
    // No quotes are added: an id that does not fit the pattern is left out. a-1 stays, while a:b
    // is dropped because of its colon.
    QStringList quoted;
    for (const QString& volume : volumes)
        if (safe.match(volume).hasMatch())
            quoted << volume;
    // Reached when no volume was found or none fitted the pattern; the same term as for no ids
    // avoids an empty pair of brackets.
    if (quoted.isEmpty())
        return QStringLiteral(" %1:0 ").arg(Names::DocumentId);
    return QStringLiteral(" %1:(%2)").arg(Names::DocumentId, quoted.join(QLatin1Char(' ')));
}

// Turns a choice into filter text. The choice may be an index of the domain model, one of the two
// fixed ids or a collection's number. A null string comes back for all books, for a cancelled
// dialog and for an id that fits nothing. title and hint may be null, and hint is read as well as
// written when single books are chosen.
QString DocumentSearchSettings::filterFromDomain(QAbstractItemModel* model, const QVariant& choice, QWidget* parent,
                                                 QString* title, QString* hint)
{
    const QModelIndex index = choice.value<QModelIndex>();
    // A choice that holds no index gives an invalid one and falls through to the ids. The model is
    // compared too, because IdRole is meant for this model's rows.
    if (model && index.isValid() && index.model() == model) {
        const auto domain = library()->getDomainById(index.data(Vesk::IdRole).toInt());
        // A collection that cannot be found is treated as an empty one, so it does not widen the
        // search to all books.
        return createFilterString(domain ? domain->getIds() : QStringList(), hint);
    }
    const QString id = choice.toString();
    if (id == UiSettings::DomainFilter::allId()) {
        if (hint)
            *hint = library()->areAllBooksIndexed() ? QString() : notIndexedHint();
        return QString();
    }
    if (id == UiSettings::DomainFilter::customId()) {
        // A hint that is not empty is taken here as the filter made earlier. It is copied first,
        // because createFilterString writes its report into the same string.
        if (hint && !hint->isEmpty()) {
            // The chosen books again: the filter stays, the hint is renewed.
            const QString given = *hint;
            // Takes the ids out of the form createFilterString writes: from F:(a1 a2) the group
            // holds a1 a2, which is split at the space. The form F:0 has no brackets and does not
            // match, so the hint is put back as given.
            static const QRegularExpression books(
                QStringLiteral("%1:\\(([^\\)]+)\\)").arg(QRegularExpression::escape(Names::DocumentId)));
            const auto match = books.match(given);
            if (match.hasMatch())
                createFilterString(match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts), hint);
            else
                *hint = given;
            return given;
        }
        Vesk::UI::Library::DomainForm form(parent);
        // Any result but 1 counts as cancelled and leaves title and hint as they were.
        if (form.exec() != 1)
            return QString();
        QString chosen = form.getFirstSelectedBookTitle();
        // Titles of up to 25 characters stay whole. A longer one keeps 21 and gets a space and
        // three dots, which makes 25 again.
        if (chosen.size() > 25)
            chosen = chosen.left(21) + QStringLiteral(" ...");
        if (title)
            *title = chosen;
        return createFilterString(form.getSelectedBooks(), hint);
    }
    // A collection named by its id, as a tab id carries it.
    bool ok = false;
    // toInt succeeds just when the whole text is a number, so other text ends in the null string
    // below.
    const int domainId = id.toInt(&ok);
    if (ok) {
        if (const auto domain = library()->getDomainById(domainId))
            return createFilterString(domain->getIds(), hint);
    }
    return QString();
}

void DocumentSearchSettings::initSearchOperators()
{
    ui.operators << qMakePair(QStringLiteral("Being Word"), QStringLiteral("+"))
                 << qMakePair(QStringLiteral("Not Word"), QStringLiteral("-"))
                 << qMakePair(QStringLiteral("Every thing and every one"), QStringLiteral("*"))
                 << qMakePair(QStringLiteral("Every letter once time"), QStringLiteral("?"))
                 << qMakePair(QStringLiteral("Same phrase"), QStringLiteral("\"\""))
                 << qMakePair(QStringLiteral("Proximity"), QStringLiteral("\" \"~"));
}

// --- rows and hit marks

void DocumentSearchSettings::initHighlightSetting()
{
    // Without a factory engine.highlightSettings is left as it was.
    if (!query.searchFactory)
        return;
    std::shared_ptr<Vesk::Search::HighlightSettings> settings =
        query.searchFactory->createHighlightSettings(QString());
    if (!settings)
        return;
    // composeHitText recognises a marked field by the character that opens this tag, so a
    // replacement must begin with the same one.
    settings->preTag = QStringLiteral("<span class='vesk-searchresult'>");
    settings->postTag = QStringLiteral("</span>");
    settings->highlightFields << Names::Text;
    settings->mainField = Names::Text;
    // Passed as a function, so the settings need nothing of this object when the hits are read.
    settings->documentFunction = &DocumentSearchSettings::composeHitText;
    engine.highlightSettings = settings;
}

// Prepares the text and the heading a result row shows for one hit. The fields with a mark in them
// are collected first; the text is then composed if Text is not among the given fields, and
// finally the heading is compared with the hit.
bool DocumentSearchSettings::composeHitText(Vesk::Search::HighlightedDocument& document, const QStringList& fields)
{
    QStringList marked;
    for (const QString& field : fields)
        if (document.getFieldValue(field).contains(QLatin1Char('<')))
            marked << field;
    // A search in other fields has no marked Text of its own. The marked values are joined by
    // three dots, so two marked fields appear as one line with a gap; when none is marked, the
    // first field's value is shown.
    if (!fields.contains(Names::Text)) {
        QString text;
        for (const QString& field : marked) {
            if (!text.isEmpty())
                text += QStringLiteral(" ... ");
            text += document.getFieldValue(field);
        }
        if (marked.isEmpty() && !fields.isEmpty())
            text = document.getFieldValue(fields.first());
        document.setFieldHighlightedValue(Names::Text, text);
    }
    // Stays empty unless the mark is in Text or in Title alone. With it empty, the heading is
    // shown unmarked beside the text.
    QString plain;
    if (marked.contains(Names::Text))
        plain = document.getOriginalFieldValues(Names::Text).join(QLatin1Char(' '));
    else if (marked == QStringList{Names::Title})
        plain = document.getOriginalFieldValues(Names::Title).join(QLatin1Char(' '));
    const QString heading = document.getOriginalFieldValue(Names::TOCTitle);
    // Brings digits to one form and collapses white space, so that a heading with two spaces
    // between its words still equals the same text with one.
    const auto same = [](const QString& text) {
        return Vesk::Utility::TextPreProcess::normalizeDigit(text).simplified();
    };
    if (!plain.isEmpty() && same(plain) == same(heading)) {
        // The hit is the heading: marked there and not repeated as text.
        document.setFieldHighlightedValue(Names::TOCTitle, document.getFieldValue(Names::Text));
        // Cleared last, since the line above still reads the marked text.
        document.setFieldHighlightedValue(Names::Text, QString());
    } else {
        document.setFieldHighlightedValue(Names::TOCTitle, heading);
    }
    return true;
}

// Works in two steps: each snippet first gets its field names through arg(), then templateHelper
// combines the snippets with a body to give the row template.
void DocumentSearchSettings::initRowDelegate()
{
    const auto read = [](const char* name) { return readResource(QStringLiteral(":/Resources/%1").arg(name)); };
    QMap<QString, QString> spans;
    spans.insert(QStringLiteral("TitleSpan"), read("searchResultTitle.htm").arg(Names::TOCTitle));
    spans.insert(QStringLiteral("TextSpan"), read("searchResultText.htm").arg(Names::Text));
    // Both names are passed in one call, so the first takes the lower placeholder and the second
    // the next one.
    spans.insert(QStringLiteral("AddressSpan"), read("searchResultAddress.htm").arg(Names::DocumentId, Names::Address));
    // The row template translates the label by its source text.
    if (hasConfig(kScoreInRows))
        spans.insert(QStringLiteral("ScoreSpan"), read("searchResultScore.htm")
                                                      .arg(QLatin1String(QT_TRANSLATE_NOOP("vesk", "Score")),
                                                           QStringLiteral("SearchResultScore")));
    const QString body0 = read("searchResultBody0.htm");
    const QString body1 = read("searchResultBody1.htm");
    const QString body2 = read("searchResultBody2.htm");
    auto rows = std::make_shared<Vesk::RowDelegate>();
    const auto expand = [&](const QString& body) { return Vesk::RowDelegate::templateHelper(body, spans, {}); };
    rows->setTemplate(Vesk::OnePaneRow, expand(body0));
    // The horizontal and the vertical layout share their templates: body1 for the first row and
    // body2 for the second.
    rows->setTemplate(Vesk::HorizontalFirstRow, expand(body1));
    rows->setTemplate(Vesk::VerticalFirstRow, expand(body1));
    rows->setTemplate(Vesk::HorizontalSecondRow, expand(body2));
    rows->setTemplate(Vesk::VerticalSecondRow, expand(body2));
    ui.rowDelegate = rows;
}

// --- the preview

void DocumentSearchSettings::initPreview()
{
    // The preview is a full DocumentWidget with its side panes and page mark switched off. The
    // callbacks below get it as a plain QWidget and cast it back, doing nothing for another kind
    // of view.
    ui.resultViewFactory = [](QWidget* parent) -> QWidget* {
        auto* page = new Vesk::UI::Document::DocumentWidget(parent);
        page->setVisibleTocPane(false);
        page->setVisibleFindPane(false);
        page->setVisiblePageMark(false);
        page->setVisibleSettingPane(false);
        return page;
    };
    ui.resultViewReady = [](QWidget* view) {
        if (auto* page = qobject_cast<Vesk::UI::Document::DocumentWidget*>(view))
            page->setShowFootnote(true);
    };
    ui.previewHighlighter = [](QWidget* view, std::shared_ptr<Vesk::Utility::IHighlighter> highlighter) {
        if (auto* page = qobject_cast<Vesk::UI::Document::DocumentWidget*>(view))
            page->setHighlighter(std::move(highlighter));
    };
    ui.highlight = &DocumentSearchSettings::highlightDocumentWidget;
}

namespace {

// The word "Error" over a preview whose hit cannot be read; it goes when a
// hit is shown again.
class PreviewError : public QLabel
{
public:
    // The page owns the label as its parent, and show() finds it again by the object name. The
    // event filter on the page lets the label follow its size.
    explicit PreviewError(QWidget* page) : QLabel(page)
    {
        setObjectName(QStringLiteral("previewError"));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setTextFormat(Qt::RichText);
        page->installEventFilter(this);
        setGeometry(page->rect());
    }
    // Creates the label on first need and uses it again afterwards. This static function hides
    // QWidget's show(), which is why the call below names QLabel.
    static void show(QWidget* page, bool shown)
    {
        // The class has no Q_OBJECT, so the search goes by QLabel's meta object, and the name
        // alone picks this label out among the page's direct children.
        auto* note =
            page->findChild<PreviewError*>(QStringLiteral("previewError"), Qt::FindDirectChildrenOnly);
        if (!shown) {
            if (note)
                note->hide();
            return;
        }
        if (!note)
            note = new PreviewError(page);
        note->setText(Vesk::Utility::TextPreProcess::searchResultHighlight(vesk::tr("Error")));
        note->setGeometry(page->rect());
        // Widgets the page got after the label was made would otherwise lie above it.
        note->raise();
        note->QLabel::show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // rect() starts at 0,0 in the page's own coordinates, which are also those of a child, so
        // the label covers the whole page.
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return QLabel::eventFilter(watched, event);
    }
};

// The first search mark within the marked ranges, item by item, as a range
// of its own; null when the highlighter marks nothing there.
std::shared_ptr<Vesk::Document::IRange> firstMark(const Vesk::Utility::IHighlighter& highlighter,
                                                  const Vesk::IParser::RangeList& marked)
{
    for (const auto& range : marked) {
        if (!range)
            continue;
        for (const auto& part : range->getItemRanges()) {
            // The marks are positions in the plain text of this one part, so they have to be
            // applied to the same part and in PlainText units.
            const auto marks = highlighter.getInjectionElements(part->getPlainText());
            if (marks.isEmpty())
                continue;
            // Works on a copy, because the ranges themselves are used for marking. For a mark from
            // 5 to 9 the start moves on by 5 and the length is then set to 4.
            auto mark = part->clone();
            const auto& first = marks.first();
            // Ends the whole search if the start cannot be moved; the caller then scrolls to the
            // first marked range.
            if (!mark->moveStart(first.start, Vesk::Document::RangeUnit::PlainText))
                return nullptr;
            mark->resize(first.end - first.start, Vesk::Document::RangeUnit::PlainText);
            return mark;
        }
    }
    return nullptr;
}

// The words of a query's text, without the marks that join or exclude
// them.
QStringList searchedWords(const QString& text)
{
    QStringList words;
    // For +"red car" -blue sun* the split gives red, car, -blue and sun*. The loop drops the
    // excluded -blue and takes the star off, which leaves red, car and sun.
    static const QRegularExpression separators(QStringLiteral("[\\s\"()+]+"));
    for (QString word : text.split(separators, Qt::SkipEmptyParts)) {
        if (word.startsWith(QLatin1Char('-')))
            continue;
        word.remove(QLatin1Char('*'));
        // A star standing alone becomes empty and is skipped, and a repeated word is kept once.
        if (!word.isEmpty() && !words.contains(word))
            words << word;
    }
    return words;
}

} // namespace

// Goes from the hit's stored fields to a place in the book: serial number, document, story, range,
// then scrolling and marking. A failure before a book is opened goes through finish(), which shows
// the error if asked to. A later one returns quietly and leaves the book on view. Nothing is
// loaded for a preview that is not visible.
void DocumentSearchSettings::highlightDocumentWidget(const Vesk::Search::SearchQuery& query, QWidget* widget,
                                                     bool showError, Vesk::Search::Document* hit)
{
    namespace Doc = Vesk::Document;
    auto* page = qobject_cast<Vesk::UI::Document::DocumentWidget*>(widget);
    if (!hit || !page || !page->isVisible())
        return;
    // Holds until a book has been created; finish() captures it by reference and so sees its
    // current value.
    bool failed = true;
    const auto finish = [&] {
        // An unreadable hit says so rather than show another book.
        if (failed && showError) {
            page->closeDocument();
            PreviewError::show(page, true);
        }
    };

    bool ok = false;
    // A hit without the field gives an empty string, which does not convert and counts as
    // unreadable. 0 is a valid serial number.
    const int serial = hit->getFieldValue(Names::ItemSerialNo, QString()).toInt(&ok, 10);
    if (!ok || serial < 0)
        return finish();
    const auto& factory = Doc::IDocumentFactory::instance();
    std::shared_ptr<Doc::IDocument> book;
    // A hit may carry several ids, and the first one that yields a document is taken. An id
    // without a known format ends the loop when errors are to be shown and is passed over
    // otherwise.
    for (const QString& id : hit->getFieldValues(Names::DocumentId)) {
        const Doc::DocumentFormat format = Doc::IDocumentFactory::getDocumentformat(id);
        if (format == Doc::DocumentFormat::None) {
            if (showError)
                break;
            continue;
        }
        book = factory ? factory->createReusableDocument(id, format) : nullptr;
        if (book)
            break;
    }
    if (!book)
        return finish();
    failed = false;
    // Takes away the note an earlier hit may have left.
    PreviewError::show(page, false);
    // Another volume of the series shown turns the page to it below, as its
    // volume box does, and keeps the series' contents.
    if (page->getDocument() != book &&
        !(page->getDocument() && page->downloadedVolumeIds().contains(book->getId())))
        page->setDocument(book, nullptr, nullptr);

    const auto story = book->getStory(storyTypeOf(hit->getFieldValue(Names::StoryType, QString())),
                                      hit->getFieldValue(Names::StoryName, QString()));
    if (!story)
        return;
    std::shared_ptr<Doc::IRange> range;
    try {
        // The unit decides what serial means: a position among the book's pages, or the number of
        // an item within the story.
        if (itemUnitOf(hit->getFieldValue(Names::ItemUnit, QString())) == Doc::ItemUnit::Page) {
            if (const auto bookPage = book->getPageByPosition(serial))
                range = bookPage->getRange(story);
        } else if (const auto item = book->getItemBySerialNo(story, serial)) {
            range = item->getRange();
        }
    } catch (const std::exception&) {
        return;
    }
    if (!range)
        return;

    if (page->currentFormat() == int(Doc::DocumentFormat::Pbk)) {
        // A PDF page has no markup to mark: the words searched for are
        // found on the page the hit is on.
        page->onDocumentScrollToRange(range);
        // Each step can come back empty; the view has then been scrolled, but no words are marked.
        const auto start = range->getStartItem();
        const auto itemRange = start ? start->getRange() : nullptr;
        const auto hitPage = itemRange ? itemRange->getStartPage() : nullptr;
        // The page is passed as one more than its serial number, so serial 4 becomes 5.
        if (hitPage)
            page->showPdfWordHits(hitPage->getSerialNo() + 1, searchedWords(query.query().text()));
        return;
    }

    if (page->highlighter()) {
        // The reader comes from this book's format factory, so it is renewed for each hit, before
        // firstMark asks the highlighter for marks.
        page->highlighter()->setPlainCharReader(
            Vesk::Library::Indexer::createPlainCharReader(book->getFormatFactory()));
        Vesk::IParser::RangeList marked;
        bool searchesText = false;
        for (const QueryField& field : query.query().queryFields())
            searchesText = searchesText || field.name == Names::Text;
        // A query that leaves out Text marks just the parts of the kind it searched. One on Poem
        // alone, with two poems in the range, gives two marked ranges, and the same word in the
        // prose between them stays unmarked.
        if (!searchesText) {
            const QHash<QString, Doc::FormatType> kinds{{Names::Title, Doc::FormatType::Heading},
                                                         {Names::Ayah, Doc::FormatType::Ayah},
                                                         {Names::Hadith, Doc::FormatType::Hadith},
                                                         {Names::Poem, Doc::FormatType::Poem}};
            for (const QueryField& field : query.query().queryFields()) {
                // Fields without a matching format add no range.
                if (!kinds.contains(field.name))
                    continue;
                for (const auto& format : range->getFormats({kinds.value(field.name)}, 0))
                    if (format && format->getRange())
                        marked << format->getRange();
            }
        }
        // When the range holds no such format, the whole of it is marked. This also ensures that
        // marked.first() below has an element.
        if (marked.isEmpty())
            marked << range;
        page->setHighlightedRangeList(marked);
        // A long item's hit lies below its start: the view goes to the word.
        std::shared_ptr<Doc::IRange> mark;
        // Finding the exact word is an extra: an exception here leaves mark null, and the view
        // goes to the start of the first marked range.
        try {
            mark = firstMark(*page->highlighter(), marked);
        } catch (const std::exception&) {
        }
        page->onDocumentScrollToRange(mark ? mark : marked.first());
    } else {
        page->onDocumentScrollToRange(range);
    }
    // Gets the hit's full range, not the single word the view may have been scrolled to.
    page->updateViewByRange(range);
}

} // namespace Vesk::UI::Search
