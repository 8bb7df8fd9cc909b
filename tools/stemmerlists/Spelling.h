#pragma once

#include <QString>

namespace Vesk::Tools {

// A word spelled the way the stemmer compares words once it has normalised
// them: hamza forms on alef, waw and yeh, Arabic yeh and kaf, heh with yeh
// and the short-vowel marks are gone, and a zero-width non-joiner is a blank.
QString stemmerSpelling(const QString& word);

// The spelling of the dictionary: like the stemmer's, but hamza forms stay,
// since the stemmer tries them back before it looks a word up.
QString dictionarySpelling(const QString& word);

// Arabic yeh and kaf in their Persian forms.
QString foldLetters(const QString& word);

} // namespace Vesk::Tools
