#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Tools {

// One line of the verb list: a conjugated form, spelled as the stemmer
// compares words, with the stems of its verb and the name of its tense.
struct VerbForm
{
    QString form;
    QString past;
    QString present;
    QString tense;
};

// The conjugated forms of the verbs in the stems file (its format is
// described at its top). A form that two verbs share is kept once, for the
// verb listed first. Lines that cannot be read are reported in `errors`.
QVector<VerbForm> conjugateVerbs(const QStringList& stemLines, QStringList* errors);

} // namespace Vesk::Tools
