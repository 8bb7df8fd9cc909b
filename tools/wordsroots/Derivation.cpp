/*
 * Turns a list of spellings into a table for the search: each key gets the shortest listed word
 * that cutting decorations leaves, and the three-letter roots whose patterns that word fits.
 * deriveLexicon works in passes whose order matters: it gathers spellings and extra keys, picks
 * bases against the full set of keys, then counts how many bases support each root. In its result
 * words, normals, decorate and roots run parallel, one entry per key, while decorates and rootList
 * are the tables they index. restrictLexicon cuts such a result down and renumbers both tables.
 */
#include "tools/wordsroots/Derivation.h"

#include "core/text/TextPreProcess.h"

#include <QMap>
#include <QPair>

#include <algorithm>

namespace Vesk::Tools {

namespace {

constexpr QChar kZwnj(0x200C);

QStringList list(const char* text)
{
    QStringList out = QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Longest first, so that the longest decoration is tried first.
    std::stable_sort(out.begin(), out.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return out;
}

const QStringList& prefixes()
{
    static const QStringList all = [] {
        QStringList out = list("وال فال بال کال ولل فلل لل ال و ف نمی می");
        out << QStringLiteral("نمی") + kZwnj << QStringLiteral("می") + kZwnj;
        // The forms with a non-joiner are one character longer than the bare ones, so the joined
        // list is sorted afresh. The empty prefix goes in after that, to let baseOf try endings on
        // their own.
        std::stable_sort(out.begin(), out.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        out << QString();
        return out;
    }();
    return all;
}

const QStringList& endings()
{
    static const QStringList all = [] {
        const QStringList bare =
            list("ها های هایی هایم هایت هایش هایمان هایتان هایشان ان ات ی ای یی م ت ش مان تان "
                 "شان ام اش یم ید ند تر ترین ه ون ین یه هم هن کم نا");
        // Each ending stands here twice, with the non-joiner and bare, so that the non-joiner is
        // cut away together with the ending.
        QStringList out;
        for (const QString& e : bare)
            out << kZwnj + e << e;
        std::stable_sort(out.begin(), out.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        out << QString();
        return out;
    }();
    return all;
}

const QStringList& measures()
{
    static const QStringList all = list(
        "فعل فاعل مفعول فعیل فعال فعول فعله فعاله فعالت تفعیل تفعل تفاعل مفاعله افعال انفعال افتعال استفعال "
        "مفعل مفعله مفاعل مفاعیل فواعل فعایل افعل فعلا فعلان مستفعل متفعل متفاعل مفتعل منفعل مفعلت فعولت");
    return all;
}

// Cutting a bare prefix or ending can leave a non-joiner at the edge of the remainder, which would
// then not match its listed word.
QString trimZwnj(QString text)
{
    while (text.startsWith(kZwnj))
        text.remove(0, 1);
    while (text.endsWith(kZwnj))
        text.chop(1);
    return text;
}

// Whether a word takes the plural ها: evidence that it is a noun, which a
// single letter after it alone is not (حاکم is no حاک with م).
bool takesPlural(const QString& stem, const QSet<QString>& listed)
{
    const QString ha = QStringLiteral("ها");
    return listed.contains(stem + ha) || listed.contains(stem + kZwnj + ha);
}

// A final ه the list writes ‌ای and ‌ها after is silent: خانه, not راه or ماه.
bool endsInSilentHeh(const QString& stem, const QSet<QString>& list)
{
    return stem.endsWith(QChar(0x0647)) && !stem.endsWith(QStringLiteral("اه")) &&
           (list.contains(stem + kZwnj + QStringLiteral("ای")) ||
            list.contains(stem + kZwnj + QStringLiteral("ها")));
}

// Tries the matching pairs of prefix and ending and keeps the shortest remainder that is listed;
// at equal length the first one found stays. کتابهایم has eight letters; without هایم the four of
// کتاب remain, which become the base if listed. The result is not reduced a second time.
QString baseOf(const QString& normal, const QSet<QString>& listed)
{
    QString best = normal;
    for (const QString& prefix : prefixes()) {
        if (!normal.startsWith(prefix))
            continue;
        for (const QString& ending : endings()) {
            // Cutting nothing would only find the word itself.
            if (prefix.isEmpty() && ending.isEmpty())
                continue;
            const int rest = normal.size() - prefix.size() - ending.size();
            // The count is negative when prefix and ending together outgrow the word, and mid
            // would take a negative length as "to the end". It still includes non-joiners, hence
            // the second length test after trimming.
            if (rest < 3 || !normal.endsWith(ending))
                continue;
            const QString candidate = trimZwnj(normal.mid(prefix.size(), rest));
            if (candidate.size() < 3 || candidate.size() >= best.size() || !listed.contains(candidate))
                continue;
            // The ending is trimmed first, so that م counts as one letter with or without its
            // non-joiner. A word that also lost a prefix is not put to this test.
            if (prefix.isEmpty() && trimZwnj(ending).size() == 1 && !takesPlural(candidate, listed))
                continue;
            best = candidate;
        }
    }
    return best;
}

// Hamza and the alef forms lie below U+0628 and so fall out; the six code points named singly are
// the Persian letters پ چ ژ ک گ ی.
bool isRootLetter(QChar c)
{
    const ushort u = c.unicode();
    return u != 0x0627 && ((u >= 0x0628 && u <= 0x064A) || u == 0x067E || u == 0x0686 || u == 0x0698 ||
                           u == 0x06A9 || u == 0x06AF || u == 0x06CC);
}

// The roots whose measures the word fits.
QStringList rootCandidates(QString base)
{
    // The article goes only when at least three letters remain, as many as a root needs.
    if (base.startsWith(QStringLiteral("ال")) && base.size() >= 5)
        base.remove(0, 2);
    QStringList out;
    for (const QString& measure : measures()) {
        // Equal length also keeps base.at(i) below within range.
        if (measure.size() != base.size())
            continue;
        QString root;
        bool fits = true;
        // Letters at ف ع ل are collected and all others must match exactly: مکتوب against مفعول
        // matches م and و, and yields ک, ت and ب, the root کتب.
        for (int i = 0; fits && i < measure.size(); ++i) {
            const QChar m = measure.at(i);
            if (m == QChar(0x0641) || m == QChar(0x0639) || m == QChar(0x0644)) { // ف ع ل
                fits = isRootLetter(base.at(i));
                root += base.at(i);
            } else {
                fits = base.at(i) == m;
            }
        }
        if (fits && root.size() == 3 && !out.contains(root))
            out.append(root);
    }
    return out;
}

} // namespace

QString persianSpelling(const QString& word, const QSet<QString>& persianList)
{
    // Pronouns after a silent ه, longest first: as written and as Persian writes them.
    static const QVector<QPair<QString, QString>> pronouns = {
        {QStringLiteral("شان"), QStringLiteral("شان")}, {QStringLiteral("تان"), QStringLiteral("تان")},
        {QStringLiteral("مان"), QStringLiteral("مان")}, {QStringLiteral("م"), QStringLiteral("ام")},
        {QStringLiteral("ت"), QStringLiteral("ات")},    {QStringLiteral("ش"), QStringLiteral("اش")}};
    for (const auto& pronoun : pronouns) {
        if (!word.endsWith(pronoun.first))
            continue;
        const QString stem = word.left(word.size() - pronoun.first.size());
        if (stem.size() >= 2 && persianList.contains(stem) && endsInSilentHeh(stem, persianList))
            return stem + kZwnj + pronoun.second;
    }
    // Without this early return منتها would be split as a plural of منت wherever the list has that
    // word.
    static const QSet<QString> ownHa = {QStringLiteral("منتها"), QStringLiteral("علیها"),
                                        QStringLiteral("الیها")};
    if (ownHa.contains(word))
        return word;
    static const QStringList plurals = list("ها های هایی هایم هایت هایش هایمان هایتان هایشان");
    for (const QString& plural : plurals) {
        if (!word.endsWith(plural))
            continue;
        const QString stem = word.left(word.size() - plural.size());
        // After a letter that does not join forward, such as ر or ا, the ending stands apart
        // anyway and needs no non-joiner. The empty test must come first, as back() needs a
        // character.
        if (stem.isEmpty() || stem.back().joiningType() != QChar::Joining_Dual || !persianList.contains(stem))
            continue;
        if (stem.size() >= 3 || endsInSilentHeh(stem, persianList))
            return stem + kZwnj + plural;
    }
    return word;
}

// Keys, words of texts and roots must all pass through this same setting, or they would no longer
// match each other.
QString normalForm(const QString& word)
{
    return Utility::TextPreProcess::normalizeWord(word, Utility::WordNormalizationSettings(0x0200));
}

Lexicon deriveLexicon(const QStringList& words, const QSet<QString>& persianWords)
{
    Lexicon lexicon;
    QSet<QString> seen;
    QSet<QString> listed;
    for (const QString& word : words) {
        // Only exact repeats are dropped; two spellings with one normal form both keep an entry.
        if (seen.contains(word))
            continue;
        seen.insert(word);
        lexicon.words.append(persianWords.contains(word) ? persianSpelling(word, persianWords) : word);
        lexicon.normals.append(normalForm(word));
        listed.insert(lexicon.normals.last());
    }
    // The spellings offered are searched too, as the listed ones still are.
    for (int i = 0, count = lexicon.words.size(); i < count; ++i) {
        // The new key is needed only where the offered spelling normalizes to something not yet
        // listed. The loop's count is fixed beforehand, so entries added here are not visited.
        const QString normal = normalForm(lexicon.words.at(i));
        if (listed.contains(normal))
            continue;
        listed.insert(normal);
        lexicon.words.append(lexicon.words.at(i));
        lexicon.normals.append(normal);
    }

    // Spellings with and without the non-joiner between a word and its
    // plural, comparative or verb prefix are one word: the list has one of
    // them, texts either.
    const QStringList joinable = list("ها های هایی هایم هایت هایش هایمان هایتان هایشان تر ترین");
    // Variants appended below are not expanded in their turn.
    const int listedCount = lexicon.words.size();
    for (int i = 0; i < listedCount; ++i) {
        const QString normal = lexicon.normals.at(i);
        QString variant;
        if (normal.contains(kZwnj)) {
            variant = normal;
            variant.remove(kZwnj);
        } else {
            for (const QString& ending : joinable) {
                // For a word shorter than the ending, left() gets a negative length and returns
                // the whole word; the endsWith test then rejects it.
                const QString stem = normal.left(normal.size() - ending.size());
                if (normal.endsWith(ending) && stem.size() >= 2 && listed.contains(stem)) {
                    variant = stem + kZwnj + ending;
                    break;
                }
            }
            for (const QString& prefix : {QStringLiteral("نمی"), QStringLiteral("می")}) {
                if (variant.isEmpty() && normal.startsWith(prefix) && normal.size() > prefix.size() + 1)
                    variant = prefix + kZwnj + normal.mid(prefix.size());
            }
        }
        if (!variant.isEmpty() && !listed.contains(variant) && !seen.contains(variant)) {
            seen.insert(variant);
            // Later stems and the base search below see the variant as a listed word too.
            listed.insert(variant);
            // A key for the search; the word offered stays the one it was made from.
            lexicon.words.append(lexicon.words.at(i));
            lexicon.normals.append(variant);
        }
    }

    QHash<QString, QString> baseByNormal;
    QHash<QString, int> decorateIndex;
    lexicon.decorate.reserve(lexicon.words.size());
    // A key's base is the base of the word it offers: the spellings of one
    // word are one group, however a list joins them.
    for (int i = 0; i < lexicon.words.size(); ++i) {
        // This normalizes the offered word, not normals.at(i), which may be another spelling of
        // it.
        const QString normal = normalForm(lexicon.words.at(i));
        auto known = baseByNormal.constFind(normal);
        const QString base = known != baseByNormal.constEnd() ? *known : baseOf(normal, listed);
        baseByNormal.insert(normal, base);
        auto index = decorateIndex.constFind(base);
        if (index == decorateIndex.constEnd()) {
            // The size before the append is the index the new base will have.
            index = decorateIndex.insert(base, lexicon.decorates.size());
            lexicon.decorates.append(base);
        }
        lexicon.decorate.append(*index);
    }

    // Roots, kept when listed and made into three other bases at least.
    QHash<QString, QStringList> candidatesOfBase;
    QMap<QString, QSet<QString>> basesOfRoot;
    for (const QString& base : qAsConst(lexicon.decorates)) {
        const QStringList roots = rootCandidates(base);
        candidatesOfBase.insert(base, roots);
        for (const QString& root : roots)
            basesOfRoot[root].insert(base);
    }
    QHash<QString, int> support;
    for (auto it = basesOfRoot.cbegin(); it != basesOfRoot.cend(); ++it) {
        // A root of three letters fits فعل and so counts itself as a base; it must not support
        // itself. With کتب listed and the bases کاتب, مکتوب and کتاب, three others remain and the
        // root is kept; with two it would go.
        QSet<QString> others = it.value();
        others.remove(it.key());
        if (listed.contains(it.key()) && others.size() >= 3)
            support.insert(it.key(), others.size());
    }
    // Of the roots a base fits, the best supported stand.
    QHash<QString, QStringList> rootsOfBase;
    for (auto it = candidatesOfBase.cbegin(); it != candidatesOfBase.cend(); ++it) {
        int best = 0;
        for (const QString& root : it.value())
            best = std::max(best, support.value(root));
        QStringList kept;
        for (const QString& root : it.value()) {
            // Ties all stay: supports of 5, 5 and 3 keep the first two. Roots without support read
            // as 0, so best > 0 keeps them out.
            if (best > 0 && support.value(root) == best)
                kept.append(root);
        }
        if (!kept.isEmpty())
            rootsOfBase.insert(it.key(), kept);
    }
    QHash<QString, int> rootIndex;
    // Sized up front so that a word without roots still has its empty entry, parallel to words.
    lexicon.roots.resize(lexicon.words.size());
    for (int i = 0; i < lexicon.words.size(); ++i) {
        for (const QString& root : rootsOfBase.value(lexicon.decorates.at(lexicon.decorate.at(i)))) {
            auto index = rootIndex.constFind(root);
            if (index == rootIndex.constEnd()) {
                index = rootIndex.insert(root, lexicon.rootList.size());
                lexicon.rootList.append(root);
            }
            lexicon.roots[i].append(*index);
        }
    }
    return lexicon;
}

Lexicon restrictLexicon(const Lexicon& lexicon, const QSet<QString>& wanted)
{
    // The first pass marks the groups and roots of the wanted keys, the second keeps what shares
    // them. This reaches one step only: further roots of a kept word do not draw in more words. An
    // empty `wanted` gives an empty lexicon.
    QSet<int> decorates;
    QSet<int> roots;
    for (int i = 0; i < lexicon.words.size(); ++i) {
        if (!wanted.contains(lexicon.normals.at(i)))
            continue;
        decorates.insert(lexicon.decorate.at(i));
        for (int root : lexicon.roots.at(i))
            roots.insert(root);
    }
    Lexicon out;
    QHash<int, int> newDecorate;
    QHash<int, int> newRoot;
    for (int i = 0; i < lexicon.words.size(); ++i) {
        bool keep = decorates.contains(lexicon.decorate.at(i));
        for (int root : lexicon.roots.at(i))
            keep = keep || roots.contains(root);
        if (!keep)
            continue;
        out.words.append(lexicon.words.at(i));
        out.normals.append(lexicon.normals.at(i));
        const int oldDecorate = lexicon.decorate.at(i);
        // Old indexes are renumbered in the order first met, so the new tables have no gaps: if
        // the first kept word had group 7, that group becomes 0.
        if (!newDecorate.contains(oldDecorate)) {
            newDecorate.insert(oldDecorate, out.decorates.size());
            out.decorates.append(lexicon.decorates.at(oldDecorate));
        }
        out.decorate.append(newDecorate.value(oldDecorate));
        // A kept word brings all its roots, even those that no wanted word has.
        QVector<int> wordRoots;
        for (int root : lexicon.roots.at(i)) {
            if (!newRoot.contains(root)) {
                newRoot.insert(root, out.rootList.size());
                out.rootList.append(lexicon.rootList.at(root));
            }
            wordRoots.append(newRoot.value(root));
        }
        out.roots.append(wordRoots);
    }
    return out;
}

} // namespace Vesk::Tools
