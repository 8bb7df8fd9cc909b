#pragma once

#include "core/search/Analyzer.h"
#include "core/search/ITokenFilterFunction.h"
#include "platform/os/Export.h"

#include <QHash>
#include <QStringList>

#include <memory>

class QSqlQuery;

namespace Vesk::Search::LucenePlusPlus {

// Where the token filter finds the forms of a word that only a lexicon
// knows: its roots and decorated forms. instance() picks the function of a
// lexicon (TokenFilterFunctionType) for the purpose of an analysis.
class VESK_EXPORT TokenFilterFunction : public ITokenFilterFunction
{
public:
    ~TokenFilterFunction() override;
    TokenFilterFunctionMode mode() const override;

    // A new function (the Quran's is shared); empty for a type without one.
    // Throws for HIGHLIGHT on the words-and-roots database: such functions
    // reach that mode only after they read a query.
    static std::shared_ptr<TokenFilterFunction> instance(TokenFilterFunctionMode mode,
                                                         TokenFilterFunctionType type);
};

// Looks words up in the words-and-roots database, one connection and one
// cache of recent answers per thread, so one function serves many threads.
// A database that cannot be opened gives empty answers.
class VESK_EXPORT GeneralTokenFilterFunction : public TokenFilterFunction
{
public:
    explicit GeneralTokenFilterFunction(TokenFilterFunctionMode mode);
    ~GeneralTokenFilterFunction() override;

    QStringList roots(const wchar_t* word) const override;
    QStringList wordsOfRoot(const wchar_t* root) const override;
    QStringList decorates(const wchar_t* word) const override;
    QStringList kindFourForms(const wchar_t* word) const override;
    TokenFilterFunctionMode mode() const override;

protected:
    TokenFilterFunctionMode m_mode;
};

// For bulk indexing: reads the two tables whole, once per thread, and then
// answers from memory.
class VESK_EXPORT FastIndexTokenFilterFunction : public GeneralTokenFilterFunction
{
public:
    FastIndexTokenFilterFunction();

    QStringList roots(const wchar_t* word) const override;
    QStringList decorates(const wchar_t* word) const override;
};

// Marks hits of one query: while the query is read (QUERY_FOR_HIGHLIGHT) it
// registers every word of the database that shares a root or a decorated
// form with a query word; in HIGHLIGHT mode only those words get forms, so
// only they are marked. One thread at a time.
class VESK_EXPORT HighlightTokenFilterFunction : public GeneralTokenFilterFunction
{
public:
    HighlightTokenFilterFunction();

    QStringList roots(const wchar_t* word) const override;
    QStringList decorates(const wchar_t* word) const override;
    void setMode(TokenFilterFunctionMode mode);

private:
    QStringList grouped(const wchar_t* word, QHash<QString, QStringList>& byWord, bool roots) const;

    mutable QHash<QString, QStringList> m_decoratesByWord;
    mutable QHash<QString, QStringList> m_rootsByWord;
};

// The Quran's lexicon, from the core library's Quran content provider.
class VESK_EXPORT QuranTokenFilterFunction : public TokenFilterFunction
{
public:
    QStringList roots(const wchar_t* word) const override;
    QStringList wordsOfRoot(const wchar_t* root) const override;
    QStringList decorates(const wchar_t* word) const override;
    QStringList kindFourForms(const wchar_t* word) const override;
};

namespace Private {

// The rows of a (key, value) result grouped by runs of one key, in row
// order. A key that comes back in a later run keeps only that run.
VESK_EXPORT QHash<QString, QStringList> groupRows(QSqlQuery& query);

} // namespace Private

} // namespace Vesk::Search::LucenePlusPlus
