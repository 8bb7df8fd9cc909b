#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Tools {

// Decorated forms and roots of a word list, by rules of our own. All words
// are compared in their normal form (the search's key: letters unified,
// marks gone, see TextPreProcess, setting 0x0200).
//
// The base of a word is the listed word it is made from by decoration:
//   Persian endings   ها های هایی هایم هایت هایش هایمان هایتان هایشان
//                     ان ات ی ای یی م ت ش مان تان شان ام اش یم ید ند
//                     تر ترین, each also after a zero-width non-joiner;
//   verb prefixes     می نمی (with or without a non-joiner) before a listed
//                     word or a listed word with one of the endings above;
//   Arabic clitics    و ف before ب ل ک or the article ال, لل, the article
//                     alone, and the endings ه ات ون ین ان یه ها هم هن کم نا.
// The longest decoration whose remainder is a listed word of at least three
// letters wins; a one-letter ending counts only when its remainder takes
// the plural ها. A word that no rule reduces is its own base. Words with one
// base are one group: their decorated form is the base.
//
// A word written with a zero-width non-joiner is also listed without it, and
// one of the plural or comparative endings above or a verb prefix without it
// is also listed with it, so that both spellings find their forms.
//
// Words are offered as Persian writes them: a word of the Persian list that
// a spelling list joins to its ending is offered with the non-joiner (see
// persianSpelling), and a spelling added for the search is offered as the
// word it was made from. Every spelling stays a key of the search, in the
// group of the word it offers.
//
// Roots are triliteral: the base without the article is matched against
// the measures below (ف ع ل stand for the root's letters, which are never
// alef):
//   فعل فاعل مفعول فعیل فعال فعول فعله فعاله فعالت تفعیل تفعل تفاعل
//   مفاعله افعال انفعال افتعال استفعال مفعل مفعله مفاعل مفاعیل فواعل فعایل
//   افعل فعلا فعلان مستفعل متفعل متفاعل مفتعل منفعل مفعلت فعولت
// A root is kept only when it is itself a listed word and at least three
// other bases are made from it, so that chance matches fall away; of the
// roots a base fits, only the ones made into the most bases stand. A word
// gets the roots of its base.
struct Lexicon
{
    QStringList words;           // as offered, per key; a word may stand for several keys
    QStringList normals;         // the keys: normal form of each word as listed or spelled
    QVector<int> decorate;       // index of each word's decorated form in decorates
    QStringList decorates;       // normal forms that are bases
    QVector<QVector<int>> roots; // indexes into rootList, per word
    QStringList rootList;
};

// How Persian writes a word of its spelling list `persianList`, whose words
// a list may join to their endings:
//   after a final ه that the list shows is silent (it has the word with ‌ای
//   or ‌ها, and no alef stands before the ه), the pronouns م ت ش are
//   written ‌ام ‌ات ‌اش and مان تان شان take the non-joiner;
//   the plural ها and its forms (های هایی هایم هایت هایش هایمان هایتان
//   هایشان) take it after a listed word of three letters or more (or with
//   a silent ه) whose last letter would join them, except in the few words
//   that end in ها of their own (منتها).
// Any other word is written as listed.
QString persianSpelling(const QString& word, const QSet<QString>& persianList);

// `persianWords`: the words of `words` that come from the Persian list.
Lexicon deriveLexicon(const QStringList& words, const QSet<QString>& persianWords = {});

// Keeps the words whose normal form is in `wanted`, with every word that
// shares a decorated form or a root with one of them.
Lexicon restrictLexicon(const Lexicon& lexicon, const QSet<QString>& wanted);

QString normalForm(const QString& word);

} // namespace Vesk::Tools
