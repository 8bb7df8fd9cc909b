/*
 * Loads the Qt translation files for a locale and swaps them when the language changes. The public
 * functions go through install, which creates the translators, registers them with the application
 * and returns the ones that loaded. A swap first removes and deletes the old translators, then
 * sets the default locale, then installs the new ones. One overload stores the new list in
 * Settings, the other writes it back to the caller's variable.
 */
#include "core/i18n/Translation.h"

#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace vesk {

QString tr(const char* sourceText, const char* disambiguation, int n)
{
    return QCoreApplication::translate(Vesk::kTranslationContext, sourceText, disambiguation, n);
}

} // namespace vesk

namespace Vesk {

namespace {
QString withSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Files that fail to load are deleted at once, so the returned list holds only translators that
// are registered. If the folder has no match, the list may still hold Qt's own texts.
QList<QTranslator*> install(const QLocale& locale, QObject* parent, const QString& folder,
                            const QStringList& extra)
{
    QList<QTranslator*> installed;
    auto add = [&](const QString& file) {
        auto* t = new QTranslator(parent);
        if (t->load(file) && QCoreApplication::installTranslator(t))
            installed << t;
        else
            delete t;
    };
    // Qt's own texts (its dialogs, the message boxes' buttons) go first: a
    // translator installed later is asked first, so ours win where both
    // have a text.
    const QString qtFile = QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_") + locale.name().section(QLatin1Char('_'), 0, 0) +
                           QStringLiteral(".qm");
    if (QFileInfo::exists(qtFile))
        add(qtFile);
    const QDir dir(folder);
    const auto filesOf = [&](const QString& lang) {
        return dir.entryList({QStringLiteral("*_") + lang + QStringLiteral(".qm")}, QDir::Files);
    };
    // A country without files of its own reads its language's: ar-SA (Saudi
    // Arabia) gets the "_ar" files that ar-EG, Arabic's default, names.
    QString lang = locale.bcp47Name();
    QStringList files = filesOf(lang);
    if (files.isEmpty() && lang.contains(QLatin1Char('-'))) {
        lang = lang.section(QLatin1Char('-'), 0, 0);
        files = filesOf(lang);
    }
    for (const QString& f : files)
        add(dir.filePath(f));
    // The extra names use the language that the search above settled on, so after a fallback from
    // ar-SA they too end in "_ar.qm".
    for (const QString& name : extra) {
        const QString file = dir.filePath(name + QLatin1Char('_') + lang + QStringLiteral(".qm"));
        if (QFileInfo::exists(file))
            add(file);
    }
    return installed;
}

// Deletes the objects but cannot clear the caller's list, whose pointers must not be used
// afterwards.
void removeAll(const QList<QTranslator*>& translators)
{
    for (QTranslator* t : translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
} // namespace

QList<QTranslator*> installTranslatorFiles(const QLocale& locale, QObject* parent,
                                           const QStringList& extraNames)
{
    return install(locale, parent, Settings::getTranslationsPath(), extraNames);
}

// The list comes by value, so the caller's own copy still points at deleted translators when this
// returns. The new ones are found through Settings.
void reinstallTranslatorFiles(QList<QTranslator*> translators, const QLocale& locale, QObject* parent,
                              const QString& path)
{
    removeAll(translators);
    QLocale::setDefault(locale);
    Settings::setApplicationTranslatorList(
        install(locale, parent ? parent : QCoreApplication::instance(), withSlash(path), {}));
}

void reinstallTranslatorFiles(QList<QTranslator*>& translators, const QString& localeName, QObject* parent,
                              const QStringList& extraNames)
{
    removeAll(translators);
    const QLocale locale(localeName);
    QLocale::setDefault(locale);
    translators = install(locale, parent ? parent : QCoreApplication::instance(),
                          Settings::getTranslationsPath(), extraNames);
}

QStringList translatorLangList(const QString& path)
{
    QStringList langs;
    // The capture starts after the first underscore: "reader_ar-SA.qm" yields "ar-SA". Several
    // files of one language yield a single entry.
    static const QRegularExpression re(QStringLiteral("^[^_]+_(.+)\\.qm$"));
    for (const QString& f : QDir(path).entryList({QStringLiteral("*.qm")}, QDir::Files)) {
        const auto m = re.match(f);
        if (m.hasMatch() && !langs.contains(m.captured(1)))
            langs << m.captured(1);
    }
    return langs;
}

} // namespace Vesk
