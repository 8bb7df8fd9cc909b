/*
 * Reduces a Persian word to its stem with word lists and regular-expression rules read from
 * resources. run() normalises the spelling and then tries, in order, the dictionary, the broken
 * plurals, and the affix rules together with the verb list; the first two end the search when they
 * match. Candidates cut by a rule count only if a dictionary or plural lookup confirms them, and
 * one is chosen by length and pronoun suffix. DeNormalize() then restores hamza forms and joiners
 * from the input where positions still match. The lists are loaded by the constructor and
 * afterwards only read, while the cache grows with use.
 */
#include "search/stemmer/PersianStemmer.h"

#include "core/base/QrcString.h"
#include "core/text/TextPreProcess.h"

#include <QVariant>

#include <algorithm>
#include <memory>

namespace Vesk::Search {

namespace {

const QChar kAlef(0x0627);
const QChar kAlefMadda(0x0622);
const QChar kAlefHamzaAbove(0x0623);
const QChar kAlefHamzaBelow(0x0625);
const QChar kWawHamza(0x0624);
const QChar kYehHamza(0x0626);
const QChar kHamza(0x0621);
const QChar kPersianYeh(0x06CC);
const QChar kWaw(0x0648);
const QChar kHeh(0x0647);
const QChar kSpace(0x0020);

// Every file is split at CR LF; blank lines are ignored.
QStringList resourceLines(const QString& name)
{
    // Lines come back untrimmed, and one made of blanks alone is not empty to SkipEmptyParts.
    // Loaders that need clean words trim for themselves.
    return qrcToString(QStringLiteral(":/Resources/") + name)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Arabic yeh and kaf in their Persian forms, which is how every stem leaves
// the stemmer.
QString fold(QString text)
{
    // Words from Normalization() are in this form already; the loop matters for singulars and verb
    // stems, which come from the resource files as written there.
    for (QChar& c : text) {
        if (c.unicode() == 0x064A)
            c = kPersianYeh;
        else if (c.unicode() == 0x0643)
            c = QChar(0x06A9);
    }
    return text;
}

// Shortest first; equally long candidates keep their order.
QStringList sortedByLength(QStringList candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), [](const QString& a, const QString& b) {
        return a.trimmed().size() < b.trimmed().size();
    });
    return candidates;
}

bool isAsciiSpace(QChar c)
{
    return c == kSpace || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

} // namespace

// Each loader reads its own resource and uses no other list, so their order is free. Without verbs
// the verb list stays empty and run() does not consult it.
PersianStemmer::PersianStemmer(bool verbs, bool cache) : m_cacheEnabled(cache), m_verbEnabled(verbs)
{
    loadRule();
    loadLexicon();
    loadMokassarDic();
    if (m_verbEnabled)
        loadVerbDic();
    loadSuffixAffixPrefixList();
}

PersianStemmer::~PersianStemmer() = default;
PersianStemmer::PersianStemmer(const PersianStemmer&) = default;
PersianStemmer::PersianStemmer(PersianStemmer&&) noexcept = default;
PersianStemmer& PersianStemmer::operator=(const PersianStemmer&) = default;
PersianStemmer& PersianStemmer::operator=(PersianStemmer&&) noexcept = default;

// run() inserts into m_cache without taking a lock, so callers that share a stemmer with its cache
// on must not call it from two threads at once.
QString PersianStemmer::stemmer(const QString& word)
{
    return run(word);
}

QString PersianStemmer::run(const QString& input)
{
    // Looked up before normalising, which costs more than the look-up: only
    // words that are neither empty nor English once normalised are ever
    // cached, so the answer is the same.
    if (m_cacheEnabled) {
        const auto cached = m_cache.constFind(input);
        if (cached != m_cache.constEnd())
            return cached.value();
    }
    const QString word = Normalization(input).trimmed();
    if (word.isEmpty())
        return QString();
    // Returned normalised and trimmed, without any stemming.
    if (IsEnglish(word))
        return word;

    if (NormalizeValidation(word, false)) {
        const QString stem = DeNormalize(input, fold(word));
        if (m_cacheEnabled)
            m_cache.insert(input, stem);
        return stem;
    }

    // Tried before the rules, so that a listed irregular plural gives its singular before a rule
    // can cut letters off it. The singular is a dictionary value, not a piece of the input, so it
    // does not go through DeNormalize().
    QString singular;
    if (GetMokassarStem(word, singular)) {
        singular = fold(singular);
        if (m_cacheEnabled)
            m_cache.insert(word, singular);
        return singular;
    }

    // getRule() tests stop before each rule, so it has to start out false.
    bool stop = false;
    QStringList candidates = getRule(word, stop);
    if (m_verbEnabled) {
        QString verb;
        // A listed verb form replaces whatever the rules found. That leaves one candidate, so the
        // stop branch below is then skipped.
        if (GetVerb(word, verb))
            candidates = QStringList{fold(verb)};
    }
    // Nothing matched: the word is its own stem, whether or not the
    // dictionary knows it once its blanks are gone.
    if (candidates.isEmpty())
        candidates = QStringList{fold(word)};

    // NounValidation() reads the second candidate, so it needs at least two. It sets stem whether
    // it returns true or false, which is why the result is not tested.
    if (stop && candidates.size() > 1) {
        QString stem;
        NounValidation(candidates, stem);
        return DeNormalize(input, stem);
    }

    // The longest candidate wins, the one that lost the fewest letters: lengths 3, 5 and 4 sort to
    // 3, 4, 5 and the 5 is taken. Of equally long ones the later rule's wins. Trimming from the
    // front keeps the longest as long as m_candidateCount is at least 1; with 0, last() would be
    // called on an empty list.
    candidates = sortedByLength(candidates);
    while (candidates.size() > m_candidateCount)
        candidates.removeFirst();
    const QString stem = DeNormalize(input, candidates.last());
    if (m_cacheEnabled)
        m_cache.insert(input, stem);
    return stem;
}

// Works in three passes: letters are mapped or dropped, runs of blanks shrink to one space, and
// Unicode normalisation settles the rest. The result can be shorter than the input, so positions
// in the two need not agree. Alef with madda is kept, as the dictionary lookup handles it
// separately.
QString PersianStemmer::Normalization(const QString& word)
{
    QString mapped;
    mapped.reserve(word.size());
    for (const QChar c : word) {
        switch (c.unicode()) {
        case 0x0623:
        case 0x0625:
            mapped += kAlef;
            break;
        case 0x0624:
            mapped += kWaw;
            break;
        case 0x0626:
        case 0x064A:
            mapped += kPersianYeh;
            break;
        case 0x0643:
            mapped += QChar(0x06A9);
            break;
        case 0x06C0:
            mapped += kHeh;
            break;
        // The zero-width non-joiner becomes a blank, so a compound written with either is looked
        // up the same way. DeNormalize() can put the non-joiner back.
        case 0x200C:
        case 0x200F:
            mapped += kSpace;
            break;
        default:
            // Drops the vowel marks from fathatan to sukun: a five-character word with one kasra
            // comes out with four.
            if (c.unicode() < 0x064B || c.unicode() > 0x0652)
                mapped += c;
        }
    }

    QString spaced;
    spaced.reserve(mapped.size());
    for (int i = 0; i < mapped.size(); ++i) {
        if (!isAsciiSpace(mapped.at(i))) {
            spaced += mapped.at(i);
            continue;
        }
        // One space stands for the whole run, tabs and line ends included. A leading or trailing
        // one survives here and is trimmed by run().
        spaced += kSpace;
        while (i + 1 < mapped.size() && isAsciiSpace(mapped.at(i + 1)))
            ++i;
    }
    // The compatibility decomposition turns Arabic presentation forms into plain letters; form C
    // then recomposes letters such as alef with madda, which the decomposition had split.
    return spaced.normalized(QString::NormalizationForm_KD).normalized(QString::NormalizationForm_C);
}

// One ASCII letter, digit or listed mark anywhere is enough, so a Persian word with a Latin digit
// attached is left unstemmed. Hyphen, underscore and the double quote are not listed and do not
// count.
bool PersianStemmer::IsEnglish(const QString& word)
{
    static const QString marks = QStringLiteral(",:/`;'?*+~!@#=[]{}$%^&().");
    for (const QChar c : word) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            return true;
        if (u < 0x80 && marks.contains(c))
            return true;
    }
    return false;
}

// Tells whether the word, or a respelling of it, is in the dictionary. Dictionary entries are
// stored as written while the word has lost its hamza forms, so those are tried again here. The
// early attempts fall through when they fail, but from the suffix loop on the first affix that
// fits decides the result, even if it is false.
bool PersianStemmer::NormalizeValidation(const QString& word, bool extraTrial) const
{
    const QString t = word.trimmed();
    // Neither the first character nor the last.
    const auto inside = [&t](int index) { return InRange(index, 1, t.size() - 2); };
    if (Validation(t))
        return true;
    // A plain initial alef may stand for alef with madda: اب is also looked up as آب.
    if (t.startsWith(kAlef) && Validation(kAlefMadda + t.mid(1)))
        return true;
    // The position test looks at the first alef, while the replacement changes every alef in the
    // word.
    if (inside(t.indexOf(kAlef))) {
        if (Validation(QString(t).replace(kAlef, kAlefHamzaAbove)))
            return true;
        if (Validation(QString(t).replace(kAlef, kAlefHamzaBelow)))
            return true;
    }
    static const QString yehHamzaWaw = QString(kYehHamza) + kWaw;
    if (inside(t.indexOf(yehHamzaWaw)) && Validation(QString(t).replace(yehHamzaWaw, kWawHamza)))
        return true;
    // A compound written with a blank may be listed as one word. If what follows the first blank
    // is exactly an exception suffix, the joined spelling is not accepted here; extraTrial repeats
    // the attempt further down without that check.
    const int space = t.indexOf(kSpace);
    if (inside(space)) {
        const QString after = t.mid(space + 1);
        bool exception = false;
        for (const QString& suffix : m_suffixExceptions) {
            if (suffix.size() < t.size() && after == suffix) {
                exception = true;
                break;
            }
        }
        if (!exception && Validation(QString(t).remove(kSpace)))
            return true;
    }
    if (t.endsWith(kHamza) && Validation(QString(t).remove(kHamza)))
        return true;
    if (inside(t.indexOf(kYehHamza)) && Validation(QString(t).replace(kYehHamza, kPersianYeh)))
        return true;
    if (extraTrial && inside(space) && Validation(QString(t).remove(kSpace)))
        return true;

    // A word written with its suffix joined may be listed with a blank
    // before the suffix, and one with a prefix the other way round.
    for (const QString& suffix : m_suffixes) {
        // مند also gets back a dropped heh: علاقمند is looked up as علاقه مند. The return makes
        // the order of the suffix file matter, since later suffixes and all prefixes go untried.
        if (suffix.size() < t.size() && t.endsWith(suffix)) {
            const QString spaced =
                suffix == QStringLiteral("مند") ? QString(kHeh) + kSpace + suffix : QString(kSpace) + suffix;
            return Validation(QString(t).replace(suffix, spaced));
        }
    }
    for (const QString& prefix : m_prefixes) {
        if (prefix.size() < t.size() && t.startsWith(prefix)) {
            const QString spaced = prefix + kSpace;
            // Tested first, because a word that starts with the prefix and a blank also starts
            // with the bare prefix and would get a second blank.
            if (t.startsWith(spaced))
                return Validation(QString(t).replace(spaced, prefix));
            return Validation(QString(t).replace(prefix, spaced));
        }
    }
    // The loop above has returned for any prefix shorter than the word, so this one catches a word
    // that is itself a prefix.
    for (const QString& prefix : m_prefixes) {
        if (t.startsWith(prefix))
            return false;
    }
    for (const QString& prefix : m_exceptionPrefixes) {
        if (prefix.size() < t.size() && t.startsWith(prefix)) {
            // The prefix is shorter than the word, so at() stays in range. A blank after it is cut
            // too: a two-letter prefix and a blank remove three characters.
            const int cut = prefix.size() + (t.at(prefix.size()) == kSpace ? 1 : 0);
            return Validation(t.mid(cut));
        }
    }
    return false;
}

bool PersianStemmer::GetMokassarStem(const QString& word, QString& singular) const
{
    const auto found = m_mokassar.constFind(word);
    if (found != m_mokassar.constEnd()) {
        singular = found.value();
        return true;
    }
    // The same notation that loadRule() gives the templates when it turns $ into a backslash.
    static const QString wholeStem = QStringLiteral("\\{stem}");
    for (const Rule& rule : m_rules) {
        if (rule.kind != QLatin1String("Mok") || !IsMatch(word, rule.regex))
            continue;
        // value() gives an empty string for an unknown plural, so an empty result means that the
        // next rule is tried.
        const QString value = m_mokassar.value(ExtractStem(word, rule.regex, wholeStem));
        if (!value.isEmpty()) {
            singular = value;
            return true;
        }
    }
    return false;
}

bool PersianStemmer::GetVerb(const QString& word, QString& stem) const
{
    const auto found = m_verbs.constFind(word);
    if (found == m_verbs.constEnd())
        return false;
    // Each form gives the stem its own tense is made of, so that all past
    // forms of a verb meet (رفت، رفتند، می‌رفتیم) and all present ones.
    const QString& past = found.value().past;
    const QString& present = found.value().present;
    switch (found.value().tense) {
    case Tense::Past:
        stem = past.isEmpty() ? present : past;
        break;
    case Tense::Present:
        stem = present.isEmpty() ? past : present;
        break;
    case Tense::Unknown:
        // Without a known tense the dictionary decides: the present stem if it is listed there,
        // otherwise the past stem.
        stem = Validation(present) ? present : past;
        break;
    }
    // A line with no usable stem must not turn a word into nothing.
    return !stem.isEmpty();
}

// Accepts a stem if some affix pattern, with the stem in place of its asterisk, yields a
// dictionary word. The pattern that did is handed back.
bool PersianStemmer::VerbValidation(const QString& stem, QString& pattern) const
{
    for (int i = 0; i < m_verbAffixes.size(); ++i) {
        const QString& affix = m_verbAffixes.at(i);
        const bool vowelEnd = stem.endsWith(kAlef) || stem.endsWith(kWaw);
        // The first pattern of the file is special: a stem ending in alef or waw takes a yeh
        // before the ending, so گو is filled in as گوی. Reordering the file would move this rule
        // to another pattern.
        const QString filler = i == 0 && vowelEnd ? stem + kPersianYeh : stem;
        if (NormalizeValidation(QString(affix).replace(QLatin1Char('*'), filler), false)) {
            pattern = affix;
            return true;
        }
    }
    return false;
}

// Chooses between at least two candidates. The longest is kept if it ends in ان. Otherwise, if the
// second shortest is the shortest plus a pronoun suffix, with or without a blank, the shortest is
// the stem. Failing both, the longest is taken and the result is false.
bool PersianStemmer::NounValidation(const QStringList& candidates, QString& stem) const
{
    const QStringList sorted = sortedByLength(candidates);
    if (sorted.last().endsWith(QStringLiteral("ان"))) {
        stem = sorted.last();
        return true;
    }
    const QString second = QString(sorted.at(1)).remove(kSpace);
    for (const QString& pronoun : m_pronounSuffixes) {
        if (sorted.first() + pronoun == second) {
            stem = sorted.first();
            return true;
        }
    }
    stem = sorted.last();
    return false;
}

// Applies the Dic rules in file order and collects at most one candidate from each, the first
// template whose stem is confirmed. The tag selects the check: K asks the broken plurals and then
// the dictionary, V the verb affixes, anything else the dictionary.
QStringList PersianStemmer::getRule(const QString& word, bool& stop) const
{
    if (NormalizeValidation(word, false))
        return QStringList{fold(word)};

    QStringList candidates;
    for (const Rule& rule : m_rules) {
        if (stop)
            break;
        if (rule.kind != QLatin1String("Dic") || !IsMatch(word, rule.regex))
            continue;
        const QStringList templates = rule.templates.split(QLatin1Char(';'));
        for (const QString& templ : templates) {
            const QString stem = ExtractStem(word, rule.regex, templ);
            if (stem.size() < rule.minLength)
                continue;
            QString accepted;
            if (rule.tag == QLatin1Char('K')) {
                // K rules are a fallback: they add nothing once an earlier rule has given a
                // candidate.
                if (!candidates.isEmpty())
                    continue;
                QString singular;
                if (GetMokassarStem(stem, singular))
                    accepted = singular;
                else if (NormalizeValidation(stem, false))
                    accepted = stem;
            } else if (rule.tag == QLatin1Char('V')) {
                QString affix;
                if (VerbValidation(stem, affix))
                    accepted = stem;
            } else if (NormalizeValidation(stem, false)) {
                accepted = stem;
                // Takes effect at the head of the outer loop, so this stem is still appended
                // before the remaining rules are skipped. V and K rules do not stop the search.
                if (rule.stop)
                    stop = true;
            }
            if (!accepted.isEmpty()) {
                candidates.append(fold(accepted));
                break;
            }
        }
    }
    return candidates;
}

QString PersianStemmer::DeNormalize(const QString& input, const QString& stem)
{
    // Also keeps input.at(i) below within range. For equal lengths the loop runs: input مؤمن with
    // stem مومن gets its hamza back at index 1.
    if (stem.size() > input.size())
        return stem;
    // Puts back the hamza forms and zero-width non-joiners that normalising
    // replaced. A character goes back only over the letter it became: once
    // marks were dropped or a prefix cut, the positions no longer line up and
    // a hamza would land on an unrelated letter.
    QString result = stem;
    for (int i = 0; i < stem.size(); ++i) {
        const QChar original = input.at(i);
        const QChar current = stem.at(i);
        if (original == current)
            continue;
        switch (original.unicode()) {
        case 0x0623:
        case 0x0625:
            if (current == kAlef)
                result[i] = original;
            break;
        case 0x0624:
            if (current == kWaw)
                result[i] = original;
            break;
        case 0x0626:
            if (current == kPersianYeh)
                result[i] = original;
            break;
        case 0x200C:
            if (current == kSpace)
                result[i] = original;
            break;
        // Arabic yeh and kaf are not put back, so the stem keeps the Persian letters that fold()
        // gives it.
        default:
            break;
        }
    }
    return result;
}

void PersianStemmer::loadRule()
{
    for (const QString& line : resourceLines(QStringLiteral("Patterns.fa"))) {
        // A plain split with no quoting, so a pattern in this file cannot contain a comma itself.
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 6)
            continue;
        Rule rule;
        rule.pattern = fields.at(0);
        rule.templates = QString(fields.at(1)).replace(QLatin1Char('$'), QLatin1Char('\\'));
        // An empty tag becomes a null character, which is neither K nor V and so selects the plain
        // dictionary check.
        rule.tag = fields.at(2).isEmpty() ? QChar() : fields.at(2).at(0);
        // Text that is not a number gives 0, which means no minimum length.
        rule.minLength = fields.at(3).trimmed().toInt();
        // QVariant reads an empty string, 0 and false as false, and other text as true.
        rule.stop = QVariant(fields.at(4).trimmed()).toBool();
        rule.kind = fields.at(5).trimmed();
        rule.regex = QRegularExpression(rule.pattern);
        if (!rule.regex.isValid()) {
            qWarning("Stemmer rule skipped, its pattern does not compile: %s", qPrintable(rule.pattern));
            continue;
        }
        // Compiled once here instead of at every match; the object is then
        // only read, also from several threads.
        rule.regex.optimize();
        m_rules.append(rule);
    }
}

void PersianStemmer::loadLexicon()
{
    const QStringList lines = resourceLines(QStringLiteral("Dictionary.fa"));
    m_dictionary.reserve(lines.size());
    // Counts blank lines too, so the number is the position in the list of lines. Validation()
    // asks only whether the word is present.
    int number = 0;
    for (const QString& line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            m_dictionary.insert(word, number);
        ++number;
    }
}

void PersianStemmer::loadMokassarDic()
{
    for (const QString& line : resourceLines(QStringLiteral("Mokassar.fa"))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        m_mokassar.insert(fields.at(0).trimmed(), fields.at(1).trimmed());
    }
}

void PersianStemmer::loadVerbDic()
{
    const QStringList lines = resourceLines(QStringLiteral("VerbList.fa"));
    m_verbs.reserve(lines.size());
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3)
            continue;
        // value() gives an empty string when the fourth column is absent, so a three-column line
        // is kept with an unknown tense.
        const QString tag = fields.value(3).trimmed();
        Tense tense = Tense::Unknown;
        // The past tenses, the participle and the infinitive are made of the
        // past stem; the present tenses and the imperative of the present.
        if (tag.startsWith(QLatin1String("GOZASHTEH")) || tag == QLatin1String("PAYEH_MAFOOLI") ||
            tag == QLatin1String("SADEH"))
            tense = Tense::Past;
        else if (tag.startsWith(QLatin1String("HAAL")) || tag == QLatin1String("AMR"))
            tense = Tense::Present;
        m_verbs.insert(fields.at(0).trimmed(),
                       VerbStems{fields.at(1).trimmed(), fields.at(2).trimmed(), tense});
    }
}

void PersianStemmer::loadSuffixAffixPrefixList()
{
    // These lists are used untrimmed, so a blank in a line is part of the affix. Their order
    // counts as well, since lookups take the first entry that fits.
    m_verbAffixes = resourceLines(QStringLiteral("VerbAffix.fa"));
    m_suffixes = resourceLines(QStringLiteral("Suffix.fa"));
    m_prefixes = resourceLines(QStringLiteral("Prefix.fa"));
    m_exceptionPrefixes = resourceLines(QStringLiteral("PrefixException.fa"));
    m_pronounSuffixes = resourceLines(QStringLiteral("SuffixZamir.fa"));
    m_suffixExceptions = resourceLines(QStringLiteral("SuffixException.fa"));
}

bool PersianStemmer::Validation(const QString& word) const
{
    return m_dictionary.contains(word);
}

bool PersianStemmer::IsMatch(const QString& text, const QRegularExpression& pattern)
{
    // Finds a match anywhere in the text; a rule that must cover the whole word has to anchor its
    // pattern.
    return pattern.match(text).hasMatch();
}

QString PersianStemmer::ExtractStem(const QString& text, const QRegularExpression& pattern,
                                    const QString& templ)
{
    // Trimmed because cutting an affix that was written apart would leave its blank on the stem.
    return Utility::TextPreProcess::replace(text, pattern, templ).trimmed();
}

bool PersianStemmer::InRange(int value, int low, int high)
{
    // Both ends are included. For a word of one or two letters NormalizeValidation() passes a high
    // end below 1, so no position counts as inside.
    return value >= low && value <= high;
}

} // namespace Vesk::Search

std::function<QString(const QString&)> CreatePersianStemmer(bool verbs, bool cache)
{
    // Nothing may leave an exported function as an exception.
    try {
        auto stemmer = std::make_shared<Vesk::Search::PersianStemmer>(verbs, cache);
        // The lambda shares ownership, so copies of the returned function use one stemmer and one
        // cache, and the lists live as long as the last copy.
        return [stemmer](const QString& word) { return stemmer->stemmer(word); };
    } catch (const std::exception& e) {
        qWarning("No Persian stemmer: %s", e.what());
        // An empty function: callers must test it before use, since calling it throws
        // std::bad_function_call.
        return {};
    }
}
