/*
 * Turns the general search page into a subject search and keeps the process-wide model over the
 * subject database that such searches read. The first call of indexModel() makes that model,
 * attaches a full-text model to it, prepares completion and facets, and gives the indexing
 * controller a factory for rebuilding the index. Each settings object then points its base at the
 * full-text model and fills the base's query, ui and engine parts with values and static hooks.
 * While searching, a typed text passes through the query rewriter, the hits feed the facet counts,
 * and a chosen hit is opened in the preview widget. The index, the sorts, the query fields and the
 * preview share field names as plain strings, so a renamed field has to change in each of these
 * places.
 */
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include "core/base/CommandLine.h"
#include "core/base/QrcString.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/document/Model.h"
#include "core/document/PhraseIndex.h"
#include "core/document/StringDocument.h"
#include "core/i18n/Translation.h"
#include "core/library/IndexingControllers.h"
#include "core/library/LibraryService.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/IndexVersion.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/RowDelegate.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/settings/AppConfig.h"
#include "core/settings/SubjectSettings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Subject/Search/Factory.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace Vesk::UI::Subject {

using Vesk::Search::Analyzer;
using Vesk::Search::AnalyzerType;
using Vesk::Search::IIndexModel;
using Vesk::Search::QueryField;
using Vesk::Search::Sort;
using Vesk::Search::SortType;
using QueryFieldItem = Vesk::UI::Search::QuerySettings::QueryField::QueryFieldItem;
using SortItem = Vesk::UI::Search::QuerySettings::Sort::SortItem;

namespace {

using DedazedIndexer = Import::DedazedIndexingController::SearchIndexerFactory;

// The fields of the subject full-text index, by column.
const QStringList& indexColumns()
{
    // The position in this list is the column number: Text is column 0 and TextLength column 10.
    // The names recur as literals in the sorts, query fields, facets and preview, and
    // initIndexModel() inserts a fixed number of columns to match the length, so a new field
    // touches those places too.
    static const QStringList columns = {
        QStringLiteral("Text"),        QStringLiteral("Keyword"),    QStringLiteral("Tag"),
        QStringLiteral("Subject"),     QStringLiteral("PageNumber"), QStringLiteral("Section"),
        QStringLiteral("Volume"),      QStringLiteral("BookID"),     QStringLiteral("Address"),
        QStringLiteral("StartOffset"), QStringLiteral("TextLength")};
    return columns;
}

// A QPointer, because the model is deleted with the application object while this static lives on:
// after that it reads as null rather than dangling.
QPointer<IIndexModel>& processIndexModel()
{
    static QPointer<IIndexModel> model;
    return model;
}

// Kept apart from the model so that setBookTitles() may come before or after the model is made;
// whichever happens second hands the function over.
std::function<QString(QString)>& bookTitles()
{
    static std::function<QString(QString)> titleOf;
    return titleOf;
}

// Does nothing for a null model, for a model of another class or while no function is set. Passing
// an empty function to setBookTitles() therefore leaves the model with the one it had.
void giveBookTitles(IIndexModel* model)
{
    if (auto* subjects = qobject_cast<Search::IndexModel*>(model); subjects && bookTitles())
        subjects->setFuncBookIdToTitle(bookTitles());
}

// The facets of a search: the core counts the hits' Keyword and Tag values
// in the subject index.
QVector<FacetModel*> subjectFacets(const QVector<FacetModel*>& models,
                                   std::unique_ptr<Vesk::Search::IAuxiliaryData>&,
                                   Vesk::Search::ISearchProxyModel* proxy)
{
    // Without hits to count, the facets go back as they came.
    if (!proxy)
        return models;
    QList<int> hits;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QVariant id = proxy->data(proxy->index(row, 0), IdRole);
        // A row whose id is not a number still adds an entry, 0, so the list stays as long as the
        // result: ids 7, none, 9 give 7, 0, 9.
        hits.append(id.canConvert<int>() ? id.toInt() : 0);
    }
    // Only this kind of proxy can report an interruption; with another one the cast gives null and
    // the count runs to its end.
    auto* engine = dynamic_cast<Vesk::Search::SuperSearchProxyModel*>(proxy);
    return Library::LibraryService::getFacet(FacetIndexType::Subjects, hits, models,
                                             [engine] { return engine && engine->isInterruptionRequested(); });
}

// The subject indexer's model: a subject model and a full-text model of
// its own over the program's files, made on the indexing thread, since a
// model serves the thread that made it (its resets reach views on that
// thread), as the book indexer's models do. Committing it builds the
// full-text index afresh; a rebuild cut short is redone at the next start
// (the marker).
DedazedIndexer subjectIndexer(const QString& databasePath, const QString& folder, const QString& marker)
{
    // The titles are copied while the factory is being made, so the indexing thread works on its
    // own copy and does not read the shared static. The analyzer passed in is ignored, since
    // initIndexModel() sets the subject analyzer itself.
    return [databasePath, folder, marker, titles = bookTitles()](const Analyzer&) {
        // Each return hands back this one variable, which gives the lambda a single return type;
        // it is still empty when there is no search engine or no full-text model.
        std::unique_ptr<IIndexModel> made;
        const auto engine = Vesk::Search::IAbstractFactory::instance();
        if (!engine)
            return made;
        std::unique_ptr<IIndexModel> fullText = engine->createIndexModel(folder);
        if (!fullText)
            return made;
        SubjectSearchSettings::initIndexModel(fullText.get());
        auto subjects = std::make_unique<Search::IndexModel>(databasePath, nullptr);
        SubjectSearchSettings::initIndexModel(subjects.get());
        subjects->setFullTextIndexModel(fullText.get());
        // The full-text model passes from the unique_ptr to its QObject parent, so deleting the
        // subject model deletes it as well. Keeping both owners would delete it twice.
        fullText.release()->setParent(subjects.get());
        subjects->setRebuildMarker(marker);
        if (titles)
            subjects->setFuncBookIdToTitle(titles);
        made = std::move(subjects);
        return made;
    };
}

// Runs once, from indexModel(). It first builds the full-text side, then registers the facet index
// and the indexer factory, then connects the signals, and only at the end asks for a rebuild.
void setUpSubjectSearch(IIndexModel* model)
{
    auto* controller = Import::DedazedIndexingController::instance();
    // Decided in the branch below but acted on last, because the request is a signal: sent before
    // the controller is connected, it would not start the indexing.
    bool rebuild = false;
    // Stays null when the model is of another class or the engine gives no index model. In that
    // case no indexer factory is set and no rebuild is asked for.
    IIndexModel* fullText = nullptr;
    QString folder, marker;
    if (auto* subjects = qobject_cast<Search::IndexModel*>(model)) {
        const auto engine = Vesk::Search::IAbstractFactory::instance();
        if (engine) {
            folder = SubjectSettings::getSubjectIndicesFTSIndicesPath();
            // Plain concatenation, so the folder path must end in a separator for the marker to
            // lie inside the folder.
            marker = folder + QStringLiteral("rebuild.pending");
            // Held by a bare pointer until setParent() below makes the subject model its owner; an
            // early return added between the two would leak it.
            fullText = engine->createIndexModel(folder).release();
            if (fullText) {
                SubjectSearchSettings::initIndexModel(fullText);
                prepareSubjectAutoCompletion(fullText, subjects->databasePath());
                fullText->setParent(subjects);
                subjects->setFullTextIndexModel(fullText);
                subjects->setRebuildMarker(marker);
                // A rebuild cut short, an index never built, or one built by
                // older analysis rules, is built once the program is running.
                const QString version = QString::number(Vesk::Search::kIndexTermsVersion);
                // An outdated or empty index counts only when there is something to index: 0
                // full-text rows with 12 subject rows asks for a rebuild, 0 with 0 does not. A
                // pending marker or the command-line switch asks for one whatever the counts,
                // provided the database is open.
                const bool outdated =
                    fullText->getIndexProperties().value(Vesk::Search::IndexPropertyName::Version) != version;
                // So is one the reader asks for when starting the program.
                rebuild = subjects->isOpen() &&
                          (subjects->rebuildPending() || CommandLine::isArgAppear(CommandLine::IndexDedazed) ||
                           ((fullText->rowCount() == 0 || outdated) && subjects->rowCount() > 0));
            }
        }
        // The user hears of it when a subject search is made (see the
        // settings' constructor), not when the model is first made.
        if (!subjects->isOpen())
            qWarning().noquote() << subjects->errorMessage();
    }
    SubjectSearchSettings::initIndexModel(model);
    // Registers the model under the same index type that subjectFacets() passes to getFacet().
    Library::LibraryService::setFacetIndex(FacetIndexType::Subjects, model);
    if (fullText) {
        const auto* subjects = static_cast<Search::IndexModel*>(model);
        // The static_cast above is sound because fullText is set only inside the branch where the
        // qobject_cast to the same class succeeded.
        controller->setSearchIndexerFactoryMethod(subjectIndexer(subjects->databasePath(), folder, marker));
        // The program's index reads the new one once it is written.
        QObject::connect(controller, &Import::DedazedIndexingController::indexingFinished, fullText,
                         &IIndexModel::reload, Qt::UniqueConnection);
    }
    QObject::connect(ApplicationController::instance(), &ApplicationController::indexDedazed, controller,
                     &Import::DedazedIndexingController::startIndexing, Qt::UniqueConnection);
    // Asked for after the book shown as the program starts has its first
    // text drawn (at once when none is).
    if (rebuild)
        Core::whenPreparedTextShown(fullText, [] { emit ApplicationController::instance()->indexDedazed(); });
}

} // namespace

// Fills only members of the base class. The order matters in one place: query.searchFactory has to
// be set before initHighlightSetting(), which asks that factory for its settings and leaves
// highlighting unset without one.
SubjectSearchSettings::SubjectSearchSettings(IIndexModel* model,
                                             std::shared_ptr<Vesk::Search::IAbstractFactory> searchFactory)
{
    if (!model) {
        IIndexModel* subjects = SubjectSearchSettings::indexModel();
        auto* subjectModel = qobject_cast<Search::IndexModel*>(subjects);
        // A search runs on the full-text model, not on the subject model that wraps it; a model of
        // another class is used directly.
        model = subjectModel ? subjectModel->fullTextIndexModel() : subjects;
        // A subject search is being made: an unreadable database is said
        // once, in a box over the window that asked.
        static bool said = false;
        // The cast to QApplication keeps the box away from programs without widgets, where a
        // message box cannot be shown.
        if (subjectModel && !subjectModel->isOpen() && !said &&
            qobject_cast<QApplication*>(QCoreApplication::instance())) {
            said = true;
            const QString message = subjectModel->errorMessage();
            // Posted to the event loop, so the constructor finishes before the box opens. The text
            // is captured by value because the lambda runs after this scope has ended.
            QTimer::singleShot(0, QCoreApplication::instance(), [message] {
                Core::MessageBox::warning(QApplication::activeWindow(), vesk::tr("Subject search"), message);
            });
        }
    }
    // The qualification is needed: this class has a static function called indexModel, which hides
    // the base's data member of the same name.
    Vesk::UI::Search::SearchSettings::indexModel = model;
    if (!searchFactory)
        searchFactory = Vesk::Search::IAbstractFactory::instance();
    query.searchFactory = searchFactory;
    query.analyzer = getAnalyzer();
    initSortSetting();
    initQueryFieldItems();
    initHighlightSetting();
    initFacet();
    initSearchOperators();
    ui.rowDelegate = createRowDelegate();
    // The hooks are static functions and hold no pointer to this object, so they stay valid in
    // copies of the settings that outlive it.
    ui.resultViewFactory = &SubjectSearchSettings::createPreviewWidget;
    ui.highlight = &SubjectSearchSettings::showHitInPreview;
    engine.facetFunction = &subjectFacets;
    query.userEventFilter = &SubjectSearchSettings::rewriteSubjectLink;
    query.searchTextTransform = &SubjectSearchSettings::rewriteSubjectQuery;
    // QT_TRANSLATE_NOOP only marks a text for the translators and leaves it in English. The texts
    // stored here and in the init methods below are therefore still untranslated.
    ui.placeholderText = QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Please enter your subject"));
    ui.emptySearchAllowed = true;
    ui.resultLayout = 1;
}

// Serves both the index models and the queries, so that typed words are split and filtered by the
// same rules as the indexed text. After a change here an existing index still holds terms made by
// the old rules until it is rebuilt, and the check at start looks only at kIndexTermsVersion.
Analyzer SubjectSearchSettings::getAnalyzer()
{
    // Read once per process: a later change of the configuration has no effect until the next
    // start, which keeps the indexing and the searching of one run alike.
    static const bool withoutPlain = AppConfig::instance() && AppConfig::instance()->hasConfig(23);
    AnalyzerType type(Vesk::Search::TokenizerType(4), Vesk::Search::StopWord(3),
                      {Vesk::Search::TokenFilter(1), Vesk::Search::TokenFilter(2),
                       Vesk::Search::TokenFilter(3), Vesk::Search::TokenFilter(5)},
                      Vesk::Search::TokenFilterFunctionType(1));
    // With this configuration present, filters 2, 3 and 5 remain.
    if (withoutPlain)
        type.tokenFilters.remove(Vesk::Search::TokenFilter(1));
    return Analyzer(type);
}

void SubjectSearchSettings::initIndexModel(IIndexModel* model)
{
    if (!model)
        return;
    model->setDefaultAnalyzer(getAnalyzer());
    // Ten columns go in after column 0, which the model must already have: 1 + 10 matches the
    // eleven names of indexColumns().
    model->insertColumns(1, 10, QModelIndex());
    for (int column = 0; column < indexColumns().size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, indexColumns().at(column), Qt::EditRole);
}

IIndexModel* SubjectSearchSettings::indexModel()
{
    static std::once_flag once;
    // Threads that arrive during the set-up wait here until it is done. Nothing called inside may
    // call indexModel() again, as a nested call on the same flag would deadlock.
    std::call_once(once, [] {
        IIndexModel* model = factory()->createIndexModel(SubjectSettings::getSubjectIndicesDB()).release();
        // Gone with the application object, before the statics: its
        // connections need a living SQL layer.
        if (QCoreApplication::instance())
            model->setParent(QCoreApplication::instance());
        processIndexModel() = model;
        giveBookTitles(model);
        setUpSubjectSearch(model);
    });
    return processIndexModel();
}

void SubjectSearchSettings::setBookTitles(std::function<QString(QString)> titleOf)
{
    // Stored first, because giveBookTitles() reads the function from there. If the model is not
    // made yet, the call does nothing and indexModel() hands the function over later.
    bookTitles() = std::move(titleOf);
    giveBookTitles(processIndexModel());
}

std::shared_ptr<Vesk::Search::IAbstractFactory> SubjectSearchSettings::factory()
{
    return Search::Factory::instance();
}

void SubjectSearchSettings::registerSearchSettingsFactoryMethod()
{
    // The conversion copies just the base part of the object. It loses nothing because this class
    // has no data members of its own; a member added here would be missing from settings made
    // through the registry.
    Vesk::UI::Search::SearchSettings::registerFactoryMethod(
        Vesk::UI::Search::SearchSettingsTypes::Subject,
        [] { return Vesk::UI::Search::SearchSettings(SubjectSearchSettings()); });
}

// Offers two orders and starts with the first, by rank, which carries no sort fields. The second
// compares BookID first and goes on to Volume, Section, PageNumber, StartOffset and TextLength for
// hits that are still equal.
void SubjectSearchSettings::initSortSetting()
{
    SortItem rank;
    rank.name = QStringLiteral("Rank");
    rank.label = QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Results Order By Rank"));
    SortItem pages;
    pages.name = QStringLiteral("Title");
    pages.label = QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Results Order By Book Pages"));
    for (const char* field : {"BookID", "Volume", "Section", "PageNumber", "StartOffset", "TextLength"})
        pages.sorts.append(Sort(QString::fromLatin1(field), true, SortType(1)));
    query.sort.items.append(rank);
    query.sort.items.append(pages);
    query.sort.index = 0;
}

void SubjectSearchSettings::initQueryFieldItems()
{
    ui.queryField.title = QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Item for Search"));
    ui.queryField.multiSelection = true;
    // Has to equal the name of the combined item made below, since the two are tied together only
    // by this text.
    ui.queryField.masterItem = QStringLiteral("All Context");
    auto& items = query.queryField.items;
    // Each text is both the label and the name of the index field, so it must stay the
    // untranslated column name; a translated one would name no column.
    for (const QString& field : {QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Text")),
                                 QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Keyword")),
                                 QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Subject")),
                                 QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Tag"))}) {
        QueryFieldItem item;
        item.label = field;
        item.selected = false;
        item.fields.append(QueryField(field, 2, 1.0f));
        items.append(item);
    }
    QueryFieldItem all;
    all.name = QStringLiteral("All Context");
    all.label = QStringLiteral(QT_TRANSLATE_NOOP("vesk", "All Context"));
    all.selected = true;
    // Collects the first field of each item, which gives the combined item Text, Keyword, Subject
    // and Tag. It is put in front only after the loop, so that it does not take part in its own
    // making.
    for (const QueryFieldItem& item : qAsConst(items)) {
        if (!item.fields.isEmpty())
            all.fields.append(item.fields.first());
    }
    items.prepend(all);
}

void SubjectSearchSettings::initHighlightSetting()
{
    if (!query.searchFactory)
        return;
    std::shared_ptr<Vesk::Search::HighlightSettings> settings =
        query.searchFactory->createHighlightSettings(QStringLiteral("RivazedaRivaz"));
    if (!settings)
        return;
    settings->preTag = QStringLiteral("<span class='vesk-searchresult'>");
    settings->postTag = QStringLiteral("</span>");
    settings->valueByValueFields = QStringList({QStringLiteral("Keyword"), QStringLiteral("Tag")});
    engine.highlightSettings = settings;
}

void SubjectSearchSettings::initFacet()
{
    // The names must be index columns, and facetTitles below is keyed by the same names, so a new
    // facet needs an entry in both.
    engine.facets.append(QStringLiteral("Keyword"));
    engine.facets.append(QStringLiteral("Tag"));
    ui.facetTitles.insert(QStringLiteral("Keyword"), QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Keyword")));
    ui.facetTitles.insert(QStringLiteral("Tag"), QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Nemayeh")));
}

// Pairs a label with the signs of the operator. The last two, / / and // //, are not passed on as
// they are: rewriteSubjectQuery() turns them into field searches, while the others go through it
// unchanged.
void SubjectSearchSettings::initSearchOperators()
{
    auto& operators = ui.operators;
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Being Word")), QStringLiteral("+")});
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Not Word")), QStringLiteral("-")});
    operators.append(
        {QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Every thing and every one")), QStringLiteral("*")});
    operators.append(
        {QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Every letter once time")), QStringLiteral("?")});
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Same phrase")), QStringLiteral("\"\"")});
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Proximity")), QStringLiteral("\" \"~")});
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Keyword")), QStringLiteral("/ /")});
    operators.append({QStringLiteral(QT_TRANSLATE_NOOP("vesk", "Tag")), QStringLiteral("// //")});
}

bool SubjectSearchSettings::rewriteSubjectLink(QVariant& event)
{
    const QStringList parts = event.toString().split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Needs exactly three parts, so a link whose value holds a comma splits into four and stays
    // unchanged. The first part is matched with its case, the second without: "subject,TAG,x"
    // becomes "search,//x//". The slashes are what rewriteSubjectQuery() understands.
    if (parts.size() == 3 && parts.at(0) == QLatin1String("subject")) {
        if (parts.at(1).compare(QLatin1String("keyword"), Qt::CaseInsensitive) == 0)
            event = QStringLiteral("search,/%1/").arg(parts.at(2));
        else if (parts.at(1).compare(QLatin1String("tag"), Qt::CaseInsensitive) == 0)
            event = QStringLiteral("search,//%1//").arg(parts.at(2));
    }
    return false;
}

QString SubjectSearchSettings::rewriteSubjectQuery(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("//([^/]+)//"));
    static const QRegularExpression keyword(QStringLiteral("/([^/]+)/"));
    QString result = text;
    // Tags go first, because the keyword pattern would also match the inner /a/ of //a// and leave
    // stray slashes behind. The spaces around the replacement keep it apart from its neighbours:
    // x/b/y becomes x Keyword:"b" y.
    result.replace(tag, QStringLiteral(" Tag:\"\\1\" "));
    result.replace(keyword, QStringLiteral(" Keyword:\"\\1\" "));
    return result;
}

std::shared_ptr<RowDelegate> SubjectSearchSettings::createRowDelegate()
{
    const QString body0 = qrcToString(QStringLiteral(":/Resources/subjectResultBody0.htm"));
    const QString body1 = qrcToString(QStringLiteral(":/Resources/subjectResultBody1.htm"));
    const QString body2 = qrcToString(QStringLiteral(":/Resources/subjectResultBody2.htm"));
    // Maps a field name to its piece of HTML, the name being part of the resource's file name:
    // Text is read from subjectResultText.htm. A field added here needs a resource of that name.
    QMap<QString, QString> spans;
    for (const char* name : {"Subject", "Text", "Tag", "Keyword", "Address"})
        spans.insert(
            QString::fromLatin1(name),
            qrcToString(QStringLiteral(":/Resources/subjectResult%1.htm").arg(QString::fromLatin1(name))));
    auto delegate = std::make_shared<RowDelegate>();
    const QSet<QString> none;
    // The single-pane layout has a body of its own. The two split layouts share theirs, body1 for
    // the first row and body2 for the second, whichever way they are split.
    delegate->setTemplate(OnePaneRow, RowDelegate::templateHelper(body0, spans, none));
    delegate->setTemplate(HorizontalFirstRow, RowDelegate::templateHelper(body1, spans, none));
    delegate->setTemplate(VerticalFirstRow, RowDelegate::templateHelper(body1, spans, none));
    delegate->setTemplate(HorizontalSecondRow, RowDelegate::templateHelper(body2, spans, none));
    delegate->setTemplate(VerticalSecondRow, RowDelegate::templateHelper(body2, spans, none));
    return delegate;
}

// showHitInPreview() and setPreviewHighlighter() cast the widget back to DocumentWidget, so
// another type returned here would make both do nothing.
QWidget* SubjectSearchSettings::createPreviewWidget(QWidget* parent)
{
    auto* widget = new Document::DocumentWidget(parent);
    widget->setVisibleTocPane(false);
    widget->setVisibleFindPane(false);
    widget->setVisibleSettingPane(false);
    return widget;
}

void SubjectSearchSettings::setPreviewHighlighter(QWidget* widget,
                                                  std::shared_ptr<Utility::IHighlighter> highlighter)
{
    if (auto* page = qobject_cast<Document::DocumentWidget*>(widget))
        page->setHighlighter(std::move(highlighter));
}

void SubjectSearchSettings::showHitInPreview(const Vesk::Search::SearchQuery&, QWidget* widget, bool,
                                             Vesk::Search::Document* hit)
{
    auto* page = qobject_cast<Document::DocumentWidget*>(widget);
    // A hidden preview stops here, before a book is loaded for it.
    if (!page || !page->isVisible())
        return;
    // No current hit: the preview shows nothing rather than the last book.
    if (!hit) {
        page->setDocument(std::make_shared<Vesk::Document::StringListDocument::StringDocument>(QStringList()),
                          nullptr, nullptr, {});
        return;
    }
    bool bookOk = false;
    const int bookNumber = hit->getFieldValue(QStringLiteral("BookID"), QString()).toInt(&bookOk);
    // Book ids are padded with zeros to five digits: 42 becomes 00042, while 123456 stays as it
    // is. A failed conversion gives 00000, which is not used because bookOk is checked below.
    const QString bookId = QStringLiteral("%1").arg(bookNumber, 5, 10, QLatin1Char('0'));
    bool volumeOk = false;
    bool sectionOk = false;
    bool pageOk = false;
    const int volume = hit->getFieldValue(QStringLiteral("Volume"), QString()).toInt(&volumeOk);
    const int section = hit->getFieldValue(QStringLiteral("Section"), QString()).toInt(&sectionOk);
    const int pageNumber = hit->getFieldValue(QStringLiteral("PageNumber"), QString()).toInt(&pageOk);
    // The page number is not required here, since a book can be shown without it. From this check
    // until setDocument(), each return leaves the preview with what it showed before.
    if (!volumeOk || volume < 0 || !sectionOk || section < 1 || !bookOk)
        return;
    const QString documentId = Vesk::Document::PhraseIndex::documentIdOf(bookId, volume);
    const auto& documents = Vesk::Document::IDocumentFactory::instance();
    if (documentId.isEmpty() || !documents)
        return;
    std::shared_ptr<Vesk::Document::IDocument> book;
    try {
        // A book that cannot be opened may throw or come back null; both end quietly, as the
        // preview is only an addition to the result list.
        book = documents->createReusableDocument(documentId);
    } catch (const std::exception&) {
        return;
    }
    if (!book)
        return;
    // Comes before the range is used, since the model asked for below must be that of the new book
    // and not of the one shown before.
    page->setDocument(book, nullptr, nullptr, {});
    // Without a readable page number, or when the page is not found, the book stays open but
    // nothing is highlighted or scrolled to.
    const auto range =
        pageOk ? Vesk::Document::PhraseIndex::findRange(*book, section, pageNumber, 0, 0) : nullptr;
    if (!range)
        return;
    // Highlighting needs this type of model and a valid index, and marks just the item where the
    // range starts. The scrolling below does not depend on either.
    if (auto* model = qobject_cast<Vesk::Document::Model*>(page->model())) {
        const QModelIndex start = model->getDocItemIndex(range->getStartItem(), range->getStartOffset());
        if (start.isValid())
            page->setHighlightedModelIndexList({start});
    }
    page->onDocumentScrollToRange(range);
}

} // namespace Vesk::UI::Subject
