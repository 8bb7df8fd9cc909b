#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

using Vesk::Settings;

namespace {

struct Message
{
    QString file;
    QString context;
    QString source;
    QStringList translations; // one per plural form
};

QList<Message> readMessages(const QString& path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{QFileInfo(path).fileName(), context, {}, {}};
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            if (!numerus)
                message.translations << xml.readElementText();
            messages << message;
        } else if (name == QLatin1String("numerusform")) {
            messages.last().translations << xml.readElementText();
        }
    }
    if (xml.hasError())
        messages << Message{QFileInfo(path).fileName(), QStringLiteral("XML"), xml.errorString(), {}};
    return messages;
}

// The %-placeholders of a text, sorted: a translation must keep each one.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%(L?\\d+|n)"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

bool hasMnemonic(const QString& text)
{
    return QString(text).remove(QLatin1String("&&")).contains(QLatin1Char('&'));
}

// The letter a mnemonic marks.
QChar mnemonicLetter(const QString& text)
{
    for (int i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2))
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1);
    return QChar();
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void translationsLoadFromTheInstallation_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected"); // library, shop, contents, downloads, volume
        QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran)
                            << QStringList{"کتابخانه", "فروشگاه وسک", "فهرست مطالب",
                                           "مدیریت دریافت‌ها", "جلد %L1"};
        // The splash's Arabic and the language menu's entry are both this locale.
        const QStringList arabic{"المكتبة", "متجر وسك", "فهرس المحتويات", "مدير التنزيلات", "المجلد %L1"};
        QTest::newRow("ar") << QLocale(QLocale::Arabic) << arabic;
        // A country with no files of its own reads its language's ones.
        QTest::newRow("ar-SA") << QLocale(QLocale::Arabic, QLocale::SaudiArabia) << arabic;
    }

    void translationsLoadFromTheInstallation()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        // English has a file of its own, so the language menu offers a way back.
        QStringList languages = Vesk::translatorLangList(Settings::getTranslationsPath());
        languages.sort();
        QCOMPARE(languages, (QStringList{"ar", "en", "fa"}));
        const auto installed = Vesk::installTranslatorFiles(locale, this, {});
        QVERIFY(!installed.isEmpty());

        // The main window's tabs, the book page's contents panel and
        // messages of the core library's context.
        const QStringList translated{QCoreApplication::translate("MainWindow", "library"),
                                     QCoreApplication::translate("MainWindow", "Vesk Shop"),
                                     QCoreApplication::translate("TOC", "Table of Content"),
                                     vesk::tr("Download Manager"), vesk::tr("Volume %L1")};
        QCOMPARE(translated, expected);

        for (QTranslator* t : installed)
            QCoreApplication::removeTranslator(t);
        QCOMPARE(vesk::tr("Download Manager"), QString("Download Manager"));
    }

    void everyTranslationKeepsPlaceholdersAndMnemonics()
    {
        const QDir dir(qEnvironmentVariable("VESK_TRANSLATION_SOURCES"));
        const QStringList files = dir.entryList({QStringLiteral("*.ts")}, QDir::Files);
        QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));

        // Letters a language does not write: Persian writes ی and ک, Arabic
        // has neither these nor گ پ چ ژ.
        const QMap<QString, QString> foreignLetters{
            {QStringLiteral("fa"), QStringLiteral("\u064A\u0643")},
            {QStringLiteral("ar"), QStringLiteral("\u06CC\u06A9\u06AF\u067E\u0686\u0698")}};

        QStringList faults;
        for (const QString& name : files) {
            const QString foreign = foreignLetters.value(QFileInfo(name).completeBaseName().section('_', -1));
            for (const Message& m : readMessages(dir.filePath(name))) {
                const QString where = m.file + QLatin1Char(' ') + m.context + QStringLiteral(": ") + m.source;
                for (const QString& t : m.translations) {
                    if (t.isEmpty())
                        continue;
                    if (placeholders(t) != placeholders(m.source))
                        faults << where + QStringLiteral(" -> placeholders of ") + t;
                    if (hasMnemonic(t) != hasMnemonic(m.source))
                        faults << where + QStringLiteral(" -> mnemonic of ") + t;
                    // A Persian or Arabic keyboard types no Latin letter: the
                    // key is one of the translation's own letters (shown
                    // without an underline, which would split a joined word).
                    if (!foreign.isEmpty() && mnemonicLetter(t).script() == QChar::Script_Latin)
                        faults << where + QStringLiteral(" -> Latin mnemonic in ") + t;
                    for (const QChar c : foreign)
                        if (t.contains(c))
                            faults << where + QStringLiteral(" -> letter %1 in ").arg(c) + t;
                }
                if (m.context == QLatin1String("XML"))
                    faults << where;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VESK_TEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
