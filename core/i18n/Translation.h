#pragma once

#include "platform/os/Export.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class QObject;
class QTranslator;

namespace vesk {

// Translates a source text of the system's own context.
VESK_EXPORT QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);

} // namespace vesk

namespace Vesk {

// The context under which the system's texts are translated.
constexpr const char* kTranslationContext = "Vesk";

// Installs the translators of a locale: every "<name>_<bcp47>.qm" of the
// translations folder (or "<name>_<language>.qm" when there is none for the
// locale's country), and Qt's own, plus the files named in `extraNames`
// (without language and suffix). Returns what was installed, parented to
// `parent`.
VESK_EXPORT QList<QTranslator*> installTranslatorFiles(const QLocale& locale, QObject* parent,
                                                       const QStringList& extraNames);

// Replaces installed translators with those of `locale` read from `path`, and
// makes `locale` the default locale.
VESK_EXPORT void reinstallTranslatorFiles(QList<QTranslator*> translators, const QLocale& locale,
                                          QObject* parent, const QString& path);
VESK_EXPORT void reinstallTranslatorFiles(QList<QTranslator*>& translators, const QString& localeName,
                                          QObject* parent, const QStringList& extraNames);

// BCP 47 names of the languages the translations folder has files for.
VESK_EXPORT QStringList translatorLangList(const QString& path);

} // namespace Vesk
