#pragma once

#include "core/search/Analyzer.h"
#include "platform/os/Export.h"

#include <QStringList>

namespace Vesk::Search {

// Where an analysis finds the forms of a word that only a lexicon knows.
// One function serves every thread of the analyzers that share it.
class VESK_EXPORT ITokenFilterFunction
{
public:
    virtual ~ITokenFilterFunction();
    virtual QStringList roots(const wchar_t* word) const = 0;
    virtual QStringList wordsOfRoot(const wchar_t* root) const = 0;
    virtual QStringList decorates(const wchar_t* word) const = 0;
    virtual QStringList kindFourForms(const wchar_t* word) const = 0;
    virtual TokenFilterFunctionMode mode() const = 0;
};

} // namespace Vesk::Search
