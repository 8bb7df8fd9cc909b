#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace Vesk {
class RowDelegate;
}

namespace Vesk::Utility {
class IHighlighter;
}

namespace Vesk::Search {
class IAbstractFactory;
class IIndexModel;
class SearchQuery;
class Document;
} // namespace Vesk::Search

namespace Vesk::UI::Subject {

// The settings that make a search page a subject search (registered under
// SearchSettingsTypes::Subject): the subject full-text index, its analyzer,
// fields, sorts, operators, facets and highlighting, the result rows and
// the preview of a hit in a book page. It also owns the process's subject
// index model, whose first use wires the subject indexer to it.
class VESK_EXPORT SubjectSearchSettings : public Vesk::UI::Search::SearchSettings
{
public:
    // Without a model, the full-text index of the subject index model;
    // without a factory, the process's search engine.
    explicit SubjectSearchSettings(Vesk::Search::IIndexModel* indexModel = nullptr,
                                   std::shared_ptr<Vesk::Search::IAbstractFactory> factory = {});

    // Gives a full-text index model the subject analyzer and the eleven
    // subject fields as its columns.
    static void initIndexModel(Vesk::Search::IIndexModel* model);
    // The process's subject index model over the subject database; made and
    // set up on the first call.
    static Vesk::Search::IIndexModel* indexModel();
    // How the subject index model's rows name a book by its id: given to
    // the model now when it is made, else when it is.
    static void setBookTitles(std::function<QString(QString)> titleOf);
    static std::shared_ptr<Vesk::Search::IAbstractFactory> factory();
    // Enters the subject settings in the settings registry; the first
    // registration of the kind stays.
    static void registerSearchSettingsFactoryMethod();

    static Vesk::Search::Analyzer getAnalyzer();
    // "subject,Keyword,x" becomes "search,/x/", "subject,Tag,x"
    // "search,//x//"; never takes the event (false).
    static bool rewriteSubjectLink(QVariant& event);
    // //a// searches the tag a, /a/ the keyword a.
    static QString rewriteSubjectQuery(const QString& text);
    // The row templates of subject results.
    static std::shared_ptr<Vesk::RowDelegate> createRowDelegate();
    // The preview: a book page without its side panes.
    static QWidget* createPreviewWidget(QWidget* parent);
    static void setPreviewHighlighter(QWidget* widget,
                                      std::shared_ptr<Vesk::Utility::IHighlighter> highlighter);
    // Shows the book of a hit at its page, or an empty text without a hit;
    // nothing unless the widget is a visible book page and the hit names a
    // volume (0 or more) and a section (1 or more) of a book in the library.
    static void showHitInPreview(const Vesk::Search::SearchQuery& query, QWidget* widget, bool flag,
                                 Vesk::Search::Document* hit);

private:
    void initSortSetting();
    void initQueryFieldItems();
    void initHighlightSetting();
    void initFacet();
    void initSearchOperators();
};

// Prepares keyword completion on the subject full-text index model: the
// table "ftsKeyword" of the subject database (made and filled once, when
// the first completer is made), its query, the word-list model and the
// completer factory of the model.
VESK_EXPORT void prepareSubjectAutoCompletion(Vesk::Search::IIndexModel* fullTextIndexModel,
                                              const QString& databasePath);

} // namespace Vesk::UI::Subject
