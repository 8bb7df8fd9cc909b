/*
 * Cuts a spelling list down to the words that count as stems. reduceToStems puts the whole list
 * into one set, and a Reducer then looks up in it whether a word is another listed word with an
 * ending. Since words are judged against the full list and not against what is left of it, the
 * result does not depend on the order of the words. The given sets of plurals and kept stems are
 * asked before the endings, and a word's own plural or comparative set can save it afterwards.
 */
#include "tools/stemmerlists/Lexicon.h"

#include "tools/stemmerlists/Spelling.h"

#include <QRegularExpression>
#include <QVector>

namespace Vesk::Tools {

namespace {

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

struct EndingSet
{
    QStringList endings;
    bool blankAllowed = false; // may be written after a blank
    bool stemListed = true;    // the word without the ending is a word of the list
    bool overrulesNouns = false;
    // An ending here makes a word go, but carries() does not ask for it.
    QStringList alsoGoes; // endings that go with the set but are not in every one
};

// Indexes into endingSets(), so the names must stay in the order of its rows.
enum SetName
{
    Possessive,
    PossessiveAfterVowel,
    Plural,
    Comparative,
    PastPersons,
    PresentPersons
};

const QVector<EndingSet>& endingSets()
{
    // The values after the endings are, in order, blankAllowed, stemListed, overrulesNouns and
    // alsoGoes. The order of the rows counts as well: isInflected stops at the first set that fits
    // and takes overrulesNouns from it.
    static const QVector<EndingSet> sets = {
        {words("م ت ش مان تان شان")},
        {words("یم یت یش یمان یتان یشان")},
        {words("ها هایم هایت هایش هایمان هایتان هایشان هایی"), true},
        {words("تر ترین ترینم ترینت ترینش ترینمان ترینتان ترینشان ترینی"), true, true, true, words("تری")},
        {words("م ی یم ید ند")},
        {words("م ی د یم ید ند"), false, false},
    };
    return sets;
}

const QStringList& toBe()
{
    static const QStringList forms =
        words("ام ای است ایم اید اند باشم باشی باشد باشیم باشید باشند بودم بودی بود بودیم بودید بودند");
    return forms;
}

class Reducer
{
public:
    explicit Reducer(const QSet<QString>& all) : m_all(all) {}

    // Whether the word goes, and whether a plural set of its own may save it.
    bool isInflected(const QString& word, bool* overrulesNouns) const
    {
        *overrulesNouns = false;
        for (const EndingSet& set : endingSets()) {
            for (const QStringList* endings : {&set.endings, &set.alsoGoes}) {
                for (const QString& ending : *endings) {
                    if (!word.endsWith(ending))
                        continue;
                    QString stem = word.left(word.size() - ending.size());
                    if (set.blankAllowed && stem.endsWith(QLatin1Char(' ')))
                        stem.chop(1);
                    // کتابم gives the stem کتاب and goes if the list has کتاب and also کتابت,
                    // کتابش, کتابمان, کتابتان and کتابشان. One missing form means the likeness may
                    // be chance, and the word stays as far as this set goes. Stems of one letter
                    // are not considered.
                    if (stem.size() >= 2 && (!set.stemListed || m_all.contains(stem)) && carries(stem, set)) {
                        *overrulesNouns = set.overrulesNouns;
                        return true;
                    }
                }
            }
        }
        return pluralInHa(word) || pluralInAn(word) || withYeh(word) || perfect(word) || future(word);
    }

    // Has the plural or the comparative set, so is a noun or an adjective
    // whatever else it may be. Possessive endings tell nothing: the list puts
    // them after verb forms too.
    bool standsOnItsOwn(const QString& word) const
    {
        return carries(word, endingSets()[Plural]) || carries(word, endingSets()[Comparative]);
    }

private:
    bool has(const QString& stem, const QString& ending, bool blankAllowed) const
    {
        return m_all.contains(stem + ending) ||
               (blankAllowed && m_all.contains(stem + QLatin1Char(' ') + ending));
    }

    bool carries(const QString& stem, const EndingSet& set) const
    {
        for (const QString& ending : set.endings) {
            if (!has(stem, ending, set.blankAllowed))
                return false;
        }
        return true;
    }

    bool carriesAny(const QString& stem) const
    {
        for (const EndingSet& set : endingSets()) {
            if (carries(stem, set))
                return true;
        }
        return false;
    }

    bool listed(const QString& stem) const { return stem.size() >= 2 && m_all.contains(stem); }

    bool pluralInHa(const QString& word) const
    {
        const QString ha = QStringLiteral("ها");
        if (!word.endsWith(ha))
            return false;
        const QString stem = word.left(word.size() - ha.size()).trimmed();
        return listed(stem) && carriesAny(stem);
    }

    bool pluralInAn(const QString& word) const
    {
        const QString an = QStringLiteral("ان");
        if (!word.endsWith(an))
            return false;
        const QString stem = word.left(word.size() - an.size());
        if (listed(stem) && carries(stem, endingSets()[Plural]))
            return true;
        // For دانشجویان the stem is دانشجوی; without its glide it is دانشجو, which must be listed
        // with the whole plural set.
        const bool glide = stem.endsWith(QStringLiteral("ای")) || stem.endsWith(QStringLiteral("وی"));
        if (glide && listed(stem.left(stem.size() - 1)) &&
            carries(stem.left(stem.size() - 1), endingSets()[Plural]))
            return true;
        // A word in ه listed with ها, as پرنده, may be an adjective as well;
        // گان is a plural ending all the same.
        if (stem.endsWith(QStringLiteral("گ"))) {
            // پرندگان is پرندگ without ان, and so leads back to پرنده.
            const QString singular = stem.left(stem.size() - 1) + QStringLiteral("ه");
            return listed(singular) && has(singular, QStringLiteral("ها"), true);
        }
        return false;
    }

    bool withYeh(const QString& word) const
    {
        if (!word.endsWith(QStringLiteral("ی")))
            return false;
        const QString stem = word.left(word.size() - 1);
        // After other letters a final yeh proves nothing here: خدای goes if خدا is listed, but
        // کتابی is not caught by this test.
        return listed(stem) && (stem.endsWith(QStringLiteral("ا")) || stem.endsWith(QStringLiteral("و")) ||
                                stem.endsWith(QStringLiteral("ی")));
    }

    bool perfect(const QString& word) const
    {
        // The last blank divides the word: رفته ام gives رفته and ام. A result of 0 or -1 means
        // there is no participle before it.
        const int blank = word.lastIndexOf(QLatin1Char(' '));
        if (blank <= 0 || !toBe().contains(word.mid(blank + 1)))
            return false;
        const QString participle = word.left(blank);
        return participle.endsWith(QStringLiteral("ه")) && m_all.contains(participle);
    }

    bool future(const QString& word) const
    {
        // The longer endings come first in the pattern. If ی were tried before یم, خواهیم رفت
        // would match with "م رفت" as the verb instead of رفت.
        static const QRegularExpression pattern(QStringLiteral("^ن?خواه(یم|ید|ند|م|ی|د) ?(.+)$"));
        const QRegularExpressionMatch m = pattern.match(word);
        return m.hasMatch() && listed(m.captured(2));
    }

    // A reference, so the set must outlive the Reducer and stay unchanged meanwhile.
    const QSet<QString>& m_all;
};

} // namespace

QStringList reduceToStems(const QStringList& list, const QSet<QString>& verbForms,
                          const QSet<QString>& plurals, const QSet<QString>& kept)
{
    QSet<QString> all;
    QStringList unique;
    for (const QString& word : list) {
        if (!all.contains(word)) {
            all.insert(word);
            // The set has no order; this list keeps the words as they first came, and the stems
            // come out in the same order.
            unique.append(word);
        }
    }
    const Reducer reducer(all);
    QStringList stems;
    for (const QString& word : unique) {
        // The sets are spelled as the stemmer compares; the list keeps its hamza forms.
        const QString spelled = stemmerSpelling(word);
        // This comes before the kept stems, so a word in both sets goes.
        if (plurals.contains(spelled))
            continue;
        if (kept.contains(spelled)) {
            stems.append(word);
            continue;
        }
        bool overrulesNouns = false;
        // isInflected has to stand first: were a verb form found before it, the call would be
        // skipped and overrulesNouns would stay false, letting a comparative with a plural set of
        // its own remain.
        const bool inflected = reducer.isInflected(word, &overrulesNouns) || verbForms.contains(spelled);
        if (inflected && (overrulesNouns || !reducer.standsOnItsOwn(word)))
            continue;
        stems.append(word);
    }
    return stems;
}

} // namespace Vesk::Tools
