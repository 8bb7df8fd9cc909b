#pragma once

#include "platform/os/Export.h"

#include <QChar>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace Vesk::Search {

// Reduces one Persian word, or a compound written with a blank or a
// zero-width non-joiner, to its stem: plural, possessive, comparative, copula
// and verb endings go by rules, broken plurals by a table, conjugated verbs
// by the verb list, and a candidate counts only when the dictionary knows it.
// The rules and word lists are resources of this library, read once by the
// constructor. Without the cache an object only reads its members; with it,
// `stemmer` writes the cache, so one object must not serve two threads.
class VESK_EXPORT PersianStemmer
{
public:
    explicit PersianStemmer(bool verbs = false, bool cache = false);
    ~PersianStemmer();
    PersianStemmer(const PersianStemmer&);
    PersianStemmer(PersianStemmer&&) noexcept;
    PersianStemmer& operator=(const PersianStemmer&);
    PersianStemmer& operator=(PersianStemmer&&) noexcept;

    QString stemmer(const QString& word);

private:
    struct Rule
    {
        QString pattern;
        QString templates; // ";"-separated, "\{stem}" for the group stem
        QChar tag;
        int minLength = 0;
        bool stop = false;
        QString kind; // "Dic" or "Mok"
        QRegularExpression regex;
    };

    // A conjugated form's stems, and which of them its tense is made of.
    enum class Tense : quint8
    {
        Unknown,
        Past,
        Present
    };
    struct VerbStems
    {
        QString past;
        QString present;
        Tense tense = Tense::Unknown;
    };

    QString run(const QString& word);
    static QString Normalization(const QString& word);
    static bool IsEnglish(const QString& word);
    bool NormalizeValidation(const QString& word, bool extraTrial) const;
    bool GetMokassarStem(const QString& word, QString& singular) const;
    bool GetVerb(const QString& word, QString& stem) const;
    bool VerbValidation(const QString& stem, QString& pattern) const;
    bool NounValidation(const QStringList& candidates, QString& stem) const;
    QStringList getRule(const QString& word, bool& stop) const;
    static QString DeNormalize(const QString& input, const QString& stem);

    void loadRule();
    void loadLexicon();
    void loadMokassarDic();
    void loadVerbDic();
    void loadSuffixAffixPrefixList();

    bool Validation(const QString& word) const;
    static bool IsMatch(const QString& text, const QRegularExpression& pattern);
    static QString ExtractStem(const QString& text, const QRegularExpression& pattern, const QString& templ);
    static bool InRange(int value, int low, int high);

    bool m_cacheEnabled = false;
    bool m_verbEnabled = false;
    QList<Rule> m_rules;
    QHash<QString, int> m_dictionary;
    QHash<QString, QString> m_mokassar;
    QHash<QString, VerbStems> m_verbs;               // by conjugated form
    QHash<QString, QString> m_cache;                 // no order is needed, and hashing is faster
    QStringList m_verbAffixes;
    QStringList m_suffixes;
    QStringList m_prefixes;
    QStringList m_exceptionPrefixes;
    QStringList m_pronounSuffixes;
    QStringList m_suffixExceptions;
    int m_candidateCount = 1;
};

} // namespace Vesk::Search

// The way in for the core library, which loads this module at run time and
// links nothing of it: a function that stems with a stemmer of its own
// (copies share it). Empty only when no stemmer could be made.
extern "C" VESK_EXPORT std::function<QString(const QString&)> CreatePersianStemmer(bool verbs, bool cache);
