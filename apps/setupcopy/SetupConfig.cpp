/*
 * Turns the XML setup configuration into three containers, configs, strings and disks, and answers
 * the wizard's questions from them. The small readers at the top each take one element and leave
 * the stream at its end tag, which the loops around them rely on. The getters look things up at
 * each call, so before a file has been read they give their fallback values. The functions at the
 * end keep a separate text file in the user's data folder, one installation folder per line.
 */
#include "apps/setupcopy/SetupConfig.h"

#include "apps/setup/SetupLanguage.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "core/settings/Settings.h"
#include "platform/os/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {
// With no disk the wizard still needs a figure for the space check.
constexpr quint64 kSizeWithoutDisks = 193146978;

// Text that is not a plain number counts as 0 instead of stopping the read: " 2048 " gives 2048,
// "2 KB" gives 0.
quint64 readSize(QXmlStreamReader& xml)
{
    bool ok = false;
    const quint64 size = xml.readElementText().trimmed().toULongLong(&ok);
    return ok ? size : 0;
}

// Expects the reader on the part's start tag and returns at its end tag. Files add up over several
// lists, while a repeated Size replaces the earlier one.
void readPart(QXmlStreamReader& xml, quint64& size, QStringList& files)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Size")) {
            size = readSize(xml);
        } else if (xml.name() == QLatin1String("Files")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("File"))
                    files << xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            // Unknown elements have to be skipped whole; otherwise the next call would step into
            // their children and the loop would end at the wrong end tag.
            xml.skipCurrentElement();
        }
    }
}

ConfigDisk readDisk(QXmlStreamReader& xml)
{
    ConfigDisk disk;
    while (xml.readNextStartElement()) {
        // The name is a view into the reader's own data, good only until the reader moves on; it
        // is compared before the element is read.
        const auto name = xml.name();
        if (name == QLatin1String("Title"))
            disk.title = xml.readElementText();
        else if (name == QLatin1String("MessageFa"))
            disk.messageFa = xml.readElementText();
        else if (name == QLatin1String("MessageAr"))
            disk.messageAr = xml.readElementText();
        else if (name == QLatin1String("MessageEn"))
            disk.messageEn = xml.readElementText();
        else if (name == QLatin1String("Need"))
            readPart(xml, disk.needSize, disk.needFiles);
        else if (name == QLatin1String("Complete"))
            readPart(xml, disk.completeSize, disk.completeFiles);
        else
            xml.skipCurrentElement();
    }
    return disk;
}

LocalizedText readText(QXmlStreamReader& xml)
{
    LocalizedText text;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("Fa"))
            text.fa = xml.readElementText();
        else if (name == QLatin1String("Ar"))
            text.ar = xml.readElementText();
        else if (name == QLatin1String("En"))
            text.en = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return text;
}
} // namespace

QString CopySetupConfig::defaultFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../SetupCfg.cdf");
}

// Walks the file from start tag to start tag. A file that cannot be opened leaves the object as it
// was, with no message. Reading a second file into the same object overwrites equal keys but
// appends its disks to those already there.
void CopySetupConfig::readSetupConfigFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader xml(&file);
    // What was read before an error stays.
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        // Pure containers: going on with the loop walks into their children. Other unknown
        // elements are not skipped at this level either, so a known element inside one is still
        // found.
        if (name == QLatin1String("Setup") || name == QLatin1String("Disks")) {
            continue;
        } else if (name == QLatin1String("Configs")) {
            while (xml.readNextStartElement()) {
                // Copied to a QString because reading the value moves the reader and invalidates
                // the view.
                const QString key = xml.name().toString();
                const QString value = xml.readElementText();
                // An entry cut off by a syntax error is not stored. For a key that appears twice
                // the last value stays.
                if (xml.hasError())
                    break;
                configs.insert(key, value);
            }
        } else if (name == QLatin1String("Strings")) {
            while (xml.readNextStartElement()) {
                const QString key = xml.name().toString();
                const LocalizedText text = readText(xml);
                if (xml.hasError())
                    break;
                strings.insert(key, text);
            }
        } else if (name == QLatin1String("Disk")) {
            const ConfigDisk disk = readDisk(xml);
            // A disk that breaks off in the middle is dropped as a whole, since its sizes and file
            // lists would not match.
            if (!xml.hasError())
                disks << disk;
        }
    }
}

QString CopySetupConfig::config(const QString& key, bool* present) const
{
    const auto it = configs.constFind(key);
    // Lets a caller tell a missing key from one with an empty value, as both return an empty
    // string.
    if (present)
        *present = it != configs.constEnd();
    return it != configs.constEnd() ? *it : QString();
}

// `missing` is the answer only when the key is absent. A present value must be "true" in any
// letter case: "TRUE" is true, while "1", "yes" and an empty value are false.
bool CopySetupConfig::flag(const QString& key, bool missing) const
{
    bool present = false;
    const QString value = config(key, &present);
    return present ? value.toLower() == QLatin1String("true") : missing;
}

bool CopySetupConfig::showLanguageSelection() const
{
    return flag(QStringLiteral("ShowLanguageSelection"), true);
}

bool CopySetupConfig::showAgreement() const
{
    return flag(QStringLiteral("ShowAgreement"), true);
}

QString CopySetupConfig::defaultInstallDrive() const
{
    bool present = false;
    const QString value = config(QStringLiteral("DefaultInstallDrive"), &present);
    // Only a missing key gives "C"; a key that is present but blank gives an empty drive.
    return present ? value.trimmed() : QStringLiteral("C");
}

QString CopySetupConfig::defaultInstallFolder() const
{
    return config(QStringLiteral("DefaultInstallFolder")).trimmed();
}

QString CopySetupConfig::programExe() const
{
    return config(QStringLiteral("ProgramExe"));
}

int CopySetupConfig::defaultLanguage() const
{
    // The index is the place of the code in SetupLanguage::codes(). Setup::initPages takes 1 as
    // Arabic and 2 as English, so that order must stay as the wizard expects it.
    return int(SetupLanguage::codes().indexOf(
        SetupLanguage::pick(QString(), config(QStringLiteral("DefaultLanguage")))));
}

bool CopySetupConfig::defaultShortcutCreate() const
{
    return flag(QStringLiteral("DefaultShortcutCreate"), false);
}

// Does not fall back to another language: a key without a text in the current language gives an
// empty string, as an unknown key does.
QString CopySetupConfig::localizedString(const QString& key) const
{
    const auto it = strings.constFind(key);
    if (it == strings.constEnd())
        return {};
    if (setupLanguage == QLatin1String("fa"))
        return it->fa;
    if (setupLanguage == QLatin1String("ar"))
        return it->ar;
    if (setupLanguage == QLatin1String("en"))
        return it->en;
    return {};
}

bool CopySetupConfig::hasCompleteFiles() const
{
    for (const ConfigDisk& disk : disks)
        if (!disk.completeFiles.isEmpty())
            return true;
    return false;
}

bool CopySetupConfig::isMultiDisk() const
{
    return disks.size() > 1;
}

quint64 CopySetupConfig::requiredSize(bool complete) const
{
    if (disks.isEmpty())
        return kSizeWithoutDisks;
    quint64 size = 0;
    // The complete part comes on top of the needed one. Disks needing 100 and 50, with complete
    // parts of 30 and 0, require 150, or 180 when complete.
    for (const ConfigDisk& disk : disks)
        size += disk.needSize + (complete ? disk.completeSize : 0);
    return size;
}

QString CopySetupConfig::firstFileFolder() const
{
    if (disks.isEmpty() || disks.first().needFiles.isEmpty())
        return {};
    const QString& first = disks.first().needFiles.first();
    // A slash is looked for only if there is no backslash. "App\bin\run" and "App/readme" both
    // give "App"; a bare "readme" has no folder and gives an empty string.
    int cut = first.indexOf(QLatin1Char('\\'));
    if (cut < 0)
        cut = first.indexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : first.left(cut);
}

QString CopySetupConfig::programFolderName() const
{
    if (disks.isEmpty() || disks.first().needFiles.isEmpty())
        return {};
    const QString folder = firstFileFolder();
    // A first entry without a separator is taken as the name itself, so "App" alone gives "App".
    return folder.isEmpty() ? disks.first().needFiles.first() : folder;
}

QList<SetupDisk> CopySetupConfig::diskList(int setupType) const
{
    QList<SetupDisk> list;
    for (const ConfigDisk& disk : disks) {
        SetupDisk entry{disk.title, disk.messageFa, disk.messageAr, disk.messageEn, 0, {}};
        // A part's size counts only if the part lists files. For type 2 the needed files come
        // before the complete ones.
        if ((setupType == 0 || setupType == 2) && !disk.needFiles.isEmpty()) {
            entry.size += disk.needSize;
            entry.files << disk.needFiles;
        }
        if ((setupType == 1 || setupType == 2) && !disk.completeFiles.isEmpty()) {
            entry.size += disk.completeSize;
            entry.files << disk.completeFiles;
        }
        // Disks with nothing to copy for this setup type are left out, so positions in the result
        // can differ from those in `disks`.
        if (!entry.files.isEmpty())
            list << entry;
    }
    return list;
}

QString CopySetupConfig::programRegName() const
{
    return config(QStringLiteral("ProgramRegName"));
}

QString CopySetupConfig::exeShortcutName() const
{
    return config(QStringLiteral("ExeShortcutName"));
}

QString CopySetupConfig::programVersion() const
{
    bool present = false;
    const QString value = config(QStringLiteral("ProgramVersion"), &present);
    // A version given but empty is returned as it is; only a missing key falls back to the
    // application's own version.
    return present ? value : Vesk::Settings::instance()->getApplicationVersion();
}

QString tmpPathFile()
{
    // The user's local data folder, as the stand-in for the local
    // application-data folder.
    return Vesk::Os::Paths::dataHome() + QStringLiteral("/ZidiraziraZazi/TmpPath.cdf");
}

// Adds one line at the end and keeps what is there; the same folder appended twice stands there
// twice. Failing to create the folder or open the file is passed over in silence.
void appendTmpPath(const QString& folder)
{
    const QString path = tmpPathFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(folder.toUtf8() + "\r\n");
}

void removeTmpPaths(const std::function<bool(const QString&)>& matches)
{
    const QString path = tmpPathFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray kept;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The file is read without text translation, so the "\r" that appendTmpPath writes is
        // still there and has to go before the comparison. Blank lines, such as the piece after
        // the last line break, are dropped.
        const QByteArray text = line.endsWith('\r') ? line.left(line.size() - 1) : line;
        if (!text.isEmpty() && !matches(QString::fromUtf8(text)))
            kept += text + "\r\n";
    }
    file.close();
    if (kept.isEmpty()) {
        QFile::remove(path);
        // rmdir removes only an empty folder, so other files in it keep it in place.
        QDir().rmdir(QFileInfo(path).absolutePath());
        return;
    }
    // QSaveFile writes to a temporary file and replaces the old one on commit; after a failed or
    // short write the old list stays whole.
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size())
        out.commit();
}
