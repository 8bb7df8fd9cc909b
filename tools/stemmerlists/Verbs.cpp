#include "tools/stemmerlists/Verbs.h"

#include "tools/stemmerlists/Spelling.h"

#include <QSet>

// How Persian verbs are conjugated here. Both stems may begin with a preverb
// (بر، در، باز، فرو، فرا، وا), which stays in front of every other prefix.
//
//   personal endings, present:  م ی د یم ید ند
//   personal endings, past:     م ی - یم ید ند
//
//   GOZASHTEH_SADEH               past + ending                 رفتم      نرفتم
//   GOZASHTEH_ESTEMRAARI          می + past + ending            می رفتم   نمی رفتم
//   HAAL_SAADEH_EKHBARI           می + present + ending         می روم    نمی روم
//   HAAL_ELTEZAMI                 ب + present + ending          بروم      نروم
//   HAAL_SAADEH                   present + ending              روم
//   AMR                           ب + present, ب + present + ید برو، بروید  نرو، نروید
//   PAYEH_MAFOOLI                 past + ه                      رفته      نرفته
//   GOZASHTEH_NAGHLI_SADEH        past + ه + ام/ای/است/...      رفته ام   نرفته ام
//   GOZASHTEH_NAGHLI_ESTEMRAARI   می + past + ه + ام/ای/...     می رفته ام
//   SADEH (the infinitive)        past + ن                      رفتن      نرفتن
//
// - می is written apart (a zero-width non-joiner, which the stemmer reads as
//   a blank) and also joined to the stem: می روم and میروم.
// - ب and the negative ن before a stem that begins with a vowel: آ becomes
//   یا (بیاورم، نیامد), ا before ی stays (بایستم), any other ا becomes ی
//   (بیفتم، نینداخت).
// - A verb with a preverb, and a verb flagged b, takes no ب: برگردم، باشم.
// - A verb flagged m has its present indicative without می: دارم، ندارم.
// - A present stem written with a bracketed yeh, as گو(ی), has it before its
//   endings (گویم) but not where it stands alone (بگو); the verb list gives
//   the stem without it.

namespace Vesk::Tools {

namespace {

const QStringList kPresentEndings = {QStringLiteral("م"),  QStringLiteral("ی"),  QStringLiteral("د"),
                                     QStringLiteral("یم"), QStringLiteral("ید"), QStringLiteral("ند")};
const QStringList kPastEndings = {QStringLiteral("م"),  QStringLiteral("ی"),  QString(),
                                  QStringLiteral("یم"), QStringLiteral("ید"), QStringLiteral("ند")};
const QStringList kPerfectEndings = {QStringLiteral(" ام"),  QStringLiteral(" ای"),  QStringLiteral(" است"),
                                     QStringLiteral(" ایم"), QStringLiteral(" اید"), QStringLiteral(" اند")};
const QStringList kImperfective = {QStringLiteral("می "), QStringLiteral("می")};
const QStringList kNegativeImperfective = {QStringLiteral("نمی "), QStringLiteral("نمی")};

// ب or ن in front of a stem.
QString prefixed(const QChar prefix, const QString& stem)
{
    if (stem.startsWith(QChar(0x0622)))
        return prefix + QStringLiteral("یا") + stem.mid(1);
    if (stem.startsWith(QChar(0x0627)) && stem.size() > 1 && stem.at(1) != QChar(0x06CC))
        return prefix + QStringLiteral("ی") + stem.mid(1);
    return prefix + stem;
}

struct Verb
{
    QString preverb;
    QString past;         // without the preverb
    QString present;      // before personal endings
    QString presentAlone; // where it stands alone
    bool noMi = false;
    bool noBe = false;
};

class Conjugation
{
public:
    Conjugation(const Verb& verb, QVector<VerbForm>& out, QSet<QString>& seen)
        : m_verb(verb), m_out(out), m_seen(seen)
    {}

    void run()
    {
        const Verb& v = m_verb;
        const QChar ne(0x0646);
        for (int p = 0; p < 6; ++p) {
            add(v.past + kPastEndings[p], "GOZASHTEH_SADEH");
            add(prefixed(ne, v.past) + kPastEndings[p], "GOZASHTEH_SADEH");
            for (int i = 0; i < 2; ++i) {
                add(kImperfective[i] + v.past + kPastEndings[p], "GOZASHTEH_ESTEMRAARI");
                add(kNegativeImperfective[i] + v.past + kPastEndings[p], "GOZASHTEH_ESTEMRAARI");
                if (!v.noMi) {
                    add(kImperfective[i] + v.present + kPresentEndings[p], "HAAL_SAADEH_EKHBARI");
                    add(kNegativeImperfective[i] + v.present + kPresentEndings[p], "HAAL_SAADEH_EKHBARI");
                }
                add(kImperfective[i] + v.past + QStringLiteral("ه") + kPerfectEndings[p],
                    "GOZASHTEH_NAGHLI_ESTEMRAARI");
                add(kNegativeImperfective[i] + v.past + QStringLiteral("ه") + kPerfectEndings[p],
                    "GOZASHTEH_NAGHLI_ESTEMRAARI");
            }
            if (v.noMi) {
                add(v.present + kPresentEndings[p], "HAAL_SAADEH_EKHBARI");
                add(prefixed(ne, v.present) + kPresentEndings[p], "HAAL_SAADEH_EKHBARI");
            }
            add(subjunctive(v.present) + kPresentEndings[p], "HAAL_ELTEZAMI");
            add(prefixed(ne, v.present) + kPresentEndings[p], "HAAL_ELTEZAMI");
            add(v.present + kPresentEndings[p], "HAAL_SAADEH");
            add(v.past + QStringLiteral("ه") + kPerfectEndings[p], "GOZASHTEH_NAGHLI_SADEH");
            add(prefixed(ne, v.past) + QStringLiteral("ه") + kPerfectEndings[p], "GOZASHTEH_NAGHLI_SADEH");
        }
        add(subjunctive(v.presentAlone), "AMR");
        add(subjunctive(v.present) + QStringLiteral("ید"), "AMR");
        add(prefixed(ne, v.presentAlone), "AMR");
        add(prefixed(ne, v.present) + QStringLiteral("ید"), "AMR");
        add(v.past + QStringLiteral("ه"), "PAYEH_MAFOOLI");
        add(prefixed(ne, v.past) + QStringLiteral("ه"), "PAYEH_MAFOOLI");
        add(v.past + QStringLiteral("ن"), "SADEH");
        add(prefixed(ne, v.past) + QStringLiteral("ن"), "SADEH");
    }

private:
    QString subjunctive(const QString& stem) const
    {
        if (m_verb.noBe || !m_verb.preverb.isEmpty())
            return stem;
        return prefixed(QChar(0x0628), stem);
    }

    void add(const QString& form, const char* tense)
    {
        const QString spelled = stemmerSpelling(m_verb.preverb + form);
        if (spelled.isEmpty() || m_seen.contains(spelled))
            return;
        m_seen.insert(spelled);
        m_out.append(VerbForm{spelled, m_verb.preverb + m_verb.past, m_verb.preverb + m_verb.presentAlone,
                              QString::fromLatin1(tense)});
    }

    const Verb& m_verb;
    QVector<VerbForm>& m_out;
    QSet<QString>& m_seen;
};

// "بر+گرد" -> preverb "بر", stem "گرد".
bool splitPreverb(const QString& field, QString* preverb, QString* stem)
{
    const QStringList parts = field.split(QLatin1Char('+'));
    if (parts.size() > 2 || parts.last().isEmpty())
        return false;
    *preverb = parts.size() == 2 ? parts.first() : QString();
    *stem = parts.last();
    return true;
}

} // namespace

QVector<VerbForm> conjugateVerbs(const QStringList& stemLines, QStringList* errors)
{
    QVector<VerbForm> out;
    QSet<QString> seen;
    int number = 0;
    for (const QString& raw : stemLines) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        auto fail = [&](const char* why) {
            errors->append(QStringLiteral("line %1: %2").arg(number).arg(QString::fromLatin1(why)));
        };

        if (line.startsWith(QLatin1Char('='))) {
            if (fields.size() != 4) {
                fail("an irregular form needs the form, two stems and the tense");
                continue;
            }
            const QString form = stemmerSpelling(fields[0].mid(1));
            if (!seen.contains(form)) {
                seen.insert(form);
                out.append(VerbForm{form, foldLetters(fields[1].trimmed()), foldLetters(fields[2].trimmed()),
                                    fields[3].trimmed()});
            }
            continue;
        }

        if (fields.size() < 2 || fields.size() > 3) {
            fail("a verb needs a past stem, a present stem and at most a field of flags");
            continue;
        }
        Verb verb;
        QString pastPreverb, presentPreverb, present;
        if (!splitPreverb(fields[0].trimmed(), &pastPreverb, &verb.past) ||
            !splitPreverb(fields[1].trimmed(), &presentPreverb, &present) || pastPreverb != presentPreverb) {
            fail("the two stems must carry the same preverb");
            continue;
        }
        verb.preverb = pastPreverb;
        const QString bracketed = QStringLiteral("(ی)");
        if (present.endsWith(bracketed)) {
            verb.presentAlone = present.left(present.size() - bracketed.size());
            verb.present = verb.presentAlone + QStringLiteral("ی");
        } else {
            verb.present = verb.presentAlone = present;
        }
        if (verb.presentAlone.isEmpty() || verb.presentAlone.contains(QLatin1Char('('))) {
            fail("the present stem cannot be read");
            continue;
        }
        const QString flags = fields.size() == 3 ? fields[2].trimmed() : QString();
        for (const QChar f : flags) {
            if (f == QLatin1Char('m'))
                verb.noMi = true;
            else if (f == QLatin1Char('b'))
                verb.noBe = true;
            else
                fail("unknown flag");
        }
        verb.past = foldLetters(verb.past);
        verb.present = foldLetters(verb.present);
        verb.presentAlone = foldLetters(verb.presentAlone);
        Conjugation(verb, out, seen).run();
    }
    return out;
}

} // namespace Vesk::Tools
