/*
 * Settles which language setup speaks and swaps the application's translators to match. A raw
 * value read from the configuration becomes a supported code by passing through the choice, and
 * such a code completes the names of the translation files. Both translators are remembered
 * between calls, so the next switch can take them out.
 */
#include "apps/setup/SetupLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QXmlStreamReader>

namespace SetupLanguage {

const QStringList& codes()
{
    static const QStringList languages{QStringLiteral("fa"), QStringLiteral("ar"), QStringLiteral("en")};
    return languages;
}

QString pick(const QString& chosen, const QString& configured)
{
    // Matched exactly; only the configured value is normalised, so " AR " there gives "ar".
    if (codes().contains(chosen))
        return chosen;
    const QString value = configured.trimmed().toLower();
    return codes().contains(value) ? value : codes().first();
}

QString configured(const QString& configFile)
{
    QFile file(configFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("DefaultLanguage"))
            return xml.readElementText();
    }
    return {};
}

void speak(const QString& language)
{
    // Owned by the application: gone with it, and then not removed again.
    static QPointer<QTranslator> qt;
    static QPointer<QTranslator> own;
    for (QPointer<QTranslator>* translator : {&qt, &own}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete translator->data();
        }
    }
    // Qt's built-in texts are already English, so no catalogue is loaded for them.
    if (language != QLatin1String("en")) {
        qt = new QTranslator(QCoreApplication::instance());
        if (qt->load(QStringLiteral("qtbase_") + language,
                     QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
    }
    // Installed last, so it is searched before Qt's catalogue.
    own = new QTranslator(QCoreApplication::instance());
    if (own->load(QStringLiteral(":/setupui_") + language))
        QCoreApplication::installTranslator(own);
}

} // namespace SetupLanguage
