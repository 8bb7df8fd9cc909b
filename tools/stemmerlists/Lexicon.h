#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Vesk::Tools {

// The stems of a spelling word list. Debian's Persian spelling list (from
// myspell-fa) holds every inflected form: کتاب, کتابم, کتابها, کتابهایشان,
// می‌روم, خواهم‌رفت... A stem dictionary must not, since the stemmer returns
// any word it finds there unchanged.
//
// A word goes when it is another word with an ending from one of these sets,
// and that other word carries the whole set, as it does when the list's
// generator inflected it:
//   possessive         م ت ش مان تان شان, after a vowel یم یت یش یمان یتان یشان
//   plural             ها هایم هایت هایش هایمان هایتان هایشان هایی
//   comparative        تر ترین ترینم ترینت ترینش ترینمان ترینتان ترینشان ترینی
//                      (and تری, which is not in every set)
//   past persons       م ی یم ید ند
//   present persons    م ی د یم ید ند, where the bare stem, such as میرو in
//                      میروم, need not be a word
// ها, تر and their sets may stand after a blank (a zero-width non-joiner in
// the list). Further, a word goes when it is
//   - a word that carries a set, with ها alone (adjectives have no more);
//   - a noun, that is a word with the plural set, with the plural ان (یان
//     after a vowel), or a word in ه listed with ها, with گان for ه;
//   - a word in ا or و with the yeh of ezafe or indefiniteness, or a word in
//     ی with the indefinite yeh (یی);
//   - a participle in ه with a form of "to be" after a blank (رفته ام، رفته
//     باشد، رفته بود);
//   - a future: خواه with a personal ending, perhaps a blank, and a word
//     (خواهم رفت).
// Except for comparatives, a word that has the plural or the comparative set
// of its own stays, since it then stands on its own (مردم beside مرد).
//
// Conjugated forms of the verb list go unless they stand on their own; the
// plurals of the broken-plural table go always, so that the stemmer reaches
// the table; the stems in `kept` stay unless they are such plurals.
QStringList reduceToStems(const QStringList& words, const QSet<QString>& verbForms,
                          const QSet<QString>& plurals, const QSet<QString>& kept);

} // namespace Vesk::Tools
