/*
 * Answers where the program's files lie and reads or writes the small settings kept there. Two
 * bases carry the paths: the installation root, searched once and cached, and the per-user
 * folders, named after the id from getAppId. Set both before first use, since paths already handed
 * out do not follow a later change. ensureDir creates a folder and returns it with a final "/", so
 * a name can be appended directly. Account data sits in one ini file that is opened anew for each
 * read. The getters for document, cover and download files check the id first; a refused one gives
 * an empty path.
 */
#include "core/settings/Settings.h"

#include "core/serialization/Serialization.h"
#include "core/service/UserInfo.h"
#include "platform/os/Module.h"
#include "platform/os/Paths.h"
#include "platform/os/qtfree/Folders.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace Vesk {

namespace {
// Guards the root, the application id, the translator list and the two public keys. It is not
// recursive: code that holds it must not call a method that locks it again, such as
// getApplicationDirPath or getAppId.
QMutex g_mutex;
QString g_root;
QString g_appId;
QList<QTranslator*> g_translators;

QString withSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// The path comes back even if the folder could not be made; the caller notices when opening a file
// in it fails.
QString ensureDir(const QString& dir)
{
    QDir().mkpath(dir);
    return withSlash(dir);
}

// Climbs from the folder of the module that holds this function until a folder contains Bin/Vesk.
// Starting in /opt/vesk/Bin/Vesk, it tries that folder, then /opt/vesk/Bin, and returns /opt/vesk,
// whose Bin/Vesk exists. It runs under g_mutex, so it must not ask Settings for the root.
QString findRoot()
{
    QString dir = Os::Module::folderOf(reinterpret_cast<const void*>(&findRoot));
    while (!dir.isEmpty()) {
        if (QFileInfo(dir + QStringLiteral("/Bin/Vesk")).isDir())
            return QDir::cleanPath(dir);
        const QString up = QFileInfo(dir).absolutePath();
        // The top folder is its own parent; without this test the loop would not end there.
        if (up == dir)
            break;
        dir = up;
    }
    // applicationDirPath needs an application object, so before one exists the working directory
    // has to do.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// Shared with the launcher, which names the splash's folder the same way.
QString sanitizedId(const QString& text)
{
    return QString::fromStdString(Os::Folders::safeName(text.toStdString()));
}

// Reads one key of the account file; a missing file and a missing key both give an empty text.
QString accountValue(const char* key)
{
    const QString path = Settings::accountFilePath();
    if (!QFileInfo::exists(path))
        return {};
    return QSettings(path, QSettings::IniFormat).value(QLatin1String(key)).toString();
}
} // namespace

const std::unique_ptr<Settings>& Settings::instance()
{
    static const std::unique_ptr<Settings> settings = std::make_unique<Settings>();
    return settings;
}

QString Settings::getApplicationDirPath()
{
    QMutexLocker lock(&g_mutex);
    // An empty g_root means "not searched yet", so the climb through the folders happens once per
    // process unless the root is reset.
    if (g_root.isEmpty())
        g_root = findRoot();
    return g_root;
}

void Settings::setApplicationDirPath(const QString& root)
{
    QMutexLocker lock(&g_mutex);
    // An empty root drops the cached one, and the next getApplicationDirPath searches again.
    g_root = root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

QString Settings::getFontDirPath()
{
    return getApplicationDirPath() + QStringLiteral("/Font/");
}

QString Settings::getSplashImagesPath()
{
    return getApplicationDirDataPath() + QStringLiteral("Splash/");
}

QStringList Settings::getFontFileNamePattern()
{
    return {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")};
}

QString Settings::getTranslationsPath(bool)
{
    return getApplicationDirPath() + QStringLiteral("/Translations/");
}

QString Settings::getTranslationFile(const QString& name, bool)
{
    // The name must be a direct child of the translations folder, so separators and ".." are
    // refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return {};
    const QString path = getTranslationsPath() + name;
    return QFileInfo(path).isFile() ? path : QString();
}

bool Settings::isPreReleaseVersion()
{
    return QSettings(getApplicationDirPath() + QStringLiteral("/Bin/edition.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Build/PreRelease"), false)
        .toBool();
}

bool Settings::isTestVersion()
{
    return QSettings(getApplicationDirPath() + QStringLiteral("/Bin/edition.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Build/Test"), false)
        .toBool();
}

QString Settings::getApplicationVersion(const QString& applicationFile)
{
    if (applicationFile.isEmpty())
        return {};
    // The version comes from a companion ini file beside the program: for "Reader" it is
    // "Reader.appinfo". Without that file the version is empty.
    const QString info = applicationFile + QStringLiteral(".appinfo");
    if (!QFileInfo(info).isFile())
        return {};
    return QSettings(info, QSettings::IniFormat).value(QStringLiteral("Version/Product")).toString();
}

bool Settings::isPrivateBuild()
{
    return QSettings(getApplicationDirPath() + QStringLiteral("/Bin/edition.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Build/Private"), false)
        .toBool();
}

QString Settings::getAppId()
{
    QMutexLocker lock(&g_mutex);
    // An id set by setAppId wins. The fallback is not stored, so a later change of the application
    // name changes the id, and with it the user folders.
    if (!g_appId.isEmpty())
        return g_appId;
    return sanitizedId(QCoreApplication::applicationName());
}

QString Settings::getApplicationVersion()
{
    return QCoreApplication::applicationVersion();
}

void Settings::setAppId(const QString& appId)
{
    QMutexLocker lock(&g_mutex);
    // The id becomes a folder name under the data and config homes, hence the clean-up. An empty
    // id returns to the application name.
    g_appId = appId.isEmpty() ? QString() : sanitizedId(appId);
}

QString Settings::splashIniPath()
{
    // The launcher writes this file before any Qt library is loaded.
    return QFile::decodeName(QByteArray::fromStdString(
        Os::Folders::splashIniFile(QCoreApplication::applicationName().toStdString())));
}

QLocale Settings::readSplashLocal(const QLocale& defaultLocale)
{
    QFile file(splashIniPath());
    if (!file.open(QIODevice::ReadOnly))
        return defaultLocale;
    bool ok = false;
    // Only the first line of at most 16 bytes counts: "1065" followed by a line break gives 1065,
    // the Persian case below. Anything that is not a number leads to the caller's default.
    const int id = QString::fromLatin1(file.read(16)).trimmed().section(QLatin1Char('\n'), 0, 0).toInt(&ok);
    if (!ok)
        return defaultLocale;
    switch (id) {
    case 1065:
        return QLocale(QLocale::Persian);
    case 1025:
        return QLocale(QLocale::Arabic);
    case 1033:
        return QLocale(QLocale::English);
    default:
        return defaultLocale;
    }
}

bool Settings::writeSplashLocal(const QLocale& locale)
{
    int id = 0;
    // These numbers must stay the same as in readSplashLocal. Other languages are refused before
    // any file is touched, so the earlier choice remains.
    switch (locale.language()) {
    case QLocale::Persian:
        id = 1065;
        break;
    case QLocale::Arabic:
        id = 1025;
        break;
    case QLocale::English:
        id = 1033;
        break;
    default:
        return false;
    }
    const QString path = splashIniPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The text goes to a temporary file that replaces the old one on commit, so a reader does not
    // meet a half-written number.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(id));
    return file.commit();
}

void Settings::setApplicationTranslatorList(const QList<QTranslator*>& translators)
{
    QMutexLocker lock(&g_mutex);
    // Only the pointers are kept; the translators belong to someone else and must outlive their
    // place in this list.
    g_translators = translators;
}

QList<QTranslator*> Settings::getApplicationTranslatorList()
{
    QMutexLocker lock(&g_mutex);
    return g_translators;
}

void Settings::setUserDataPath_4_ApplicationDataPath(bool) {}

QString Settings::getUserDataPath()
{
    return ensureDir(Os::Paths::dataHome() + QStringLiteral("/vesk/") + getAppId());
}

QString Settings::getResearchDocumentFilePath(const QString& id, int kind)
{
    const QString folder = getResearchFolder(id);
    // Only kind 1 has a file. The folder is created after the id has passed, and the parts in
    // braces are returned as they stand; nothing here fills them in.
    if (kind != 1 || folder.isEmpty())
        return QString();
    return ensureDir(folder) + QStringLiteral("v{DocumentDataVersion}_{DocumentModifiedDate}.db");
}

QString Settings::getResearchFolder(const QString& id)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    // The id becomes a folder name, so one with "/" or "." in it, or an empty one, gives no path.
    if (!idPattern.match(id).hasMatch())
        return QString();
    return getUserDataPath() + QStringLiteral("research/") + id + QLatin1Char('/');
}

QString Settings::getUserConfigPath()
{
    return ensureDir(Os::Paths::configHome() + QStringLiteral("/vesk/") + getAppId());
}

QString Settings::getUserSettingPath(const QString& name)
{
    // Lies beside the per-application folders and does not depend on getAppId, so the settings of
    // a program can be found by its name alone.
    return ensureDir(Os::Paths::configHome() + QStringLiteral("/vesk")) + sanitizedId(name) +
           QStringLiteral(".ini");
}

QString Settings::settingsFilePath()
{
    return getUserConfigPath() + QStringLiteral("settings.ini");
}

QString Settings::accountFilePath()
{
    return getUserConfigPath() + QStringLiteral("account.ini");
}

QString Settings::visitorErrorMessage(bool clear)
{
    const QString message = accountValue("visitorErrorMessage");
    // The message was read above, so it can still be returned. The invalid value removes just this
    // key, and without replacing, the other account values stay.
    if (clear && !message.isEmpty())
        storeAccountValues({{QStringLiteral("visitorErrorMessage"), QVariant()}}, false);
    return message;
}

// Merges values into the account file, or starts it afresh when replace is set. An invalid
// QVariant removes its key. False means the file could not be prepared or written.
bool Settings::storeAccountValues(const QVariantMap& values, bool replace)
{
    const QString path = accountFilePath();
    constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (replace)
        QFile::remove(path);
    {
        // The file exists with its final permissions before the first token
        // reaches it; the settings writer keeps them when it replaces it.
        QFile file(path);
        // Append matters: WriteOnly alone would empty the file, and the values meant to be kept
        // would be lost before QSettings reads them.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || !file.setPermissions(privateFile))
            return false;
    }
    QSettings account(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().isValid())
            account.setValue(it.key(), it.value());
        else
            account.remove(it.key());
    }
    // Writes now, so that the status below covers the write; left to the destructor, an error
    // would come after the result was decided.
    account.sync();
    return account.status() == QSettings::NoError && QFile::setPermissions(path, privateFile);
}

QString Settings::iVeskSettingsPath()
{
    const QString path = accountFilePath();
    return QFileInfo::exists(path) ? path : QString();
}

QString Settings::iVeskPersonId()
{
    return accountValue("personId");
}

QString Settings::visitorId()
{
    return accountValue("visitorId");
}

QString Settings::accessToken()
{
    return accountValue("accessToken");
}

QString Settings::iVeskEmail()
{
    return accountValue("email");
}

QString Settings::objectSettingsPath(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    // The class name is the file name: "Vesk::Ui::Panel" is kept in Vesk.Ui.Panel.bin. Two objects
    // of one class therefore share a file, and the last one saved wins.
    name.replace(QLatin1String("::"), QLatin1String("."));
    return ensureDir(getUserConfigPath() + QStringLiteral("state")) + name + QStringLiteral(".bin");
}

bool Settings::loadObjectSettings(QObject* object)
{
    if (!object)
        return false;
    QFile file(objectSettingsPath(object));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    // Must equal the version set in saveObjectSettings, or the same bytes could be read as
    // different values.
    in.setVersion(QDataStream::Qt_5_15);
    return Serialization::deserialize(in, *object) && in.status() == QDataStream::Ok;
}

bool Settings::saveObjectSettings(const QObject* object)
{
    if (!object)
        return false;
    QSaveFile file(objectSettingsPath(object));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_15);
    // A failure halfway discards the temporary file and leaves the previously saved state in
    // place.
    if (!Serialization::serialize(out, *object) || out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {
QByteArray g_packagePublicKey;
QByteArray g_updatePublicKey;

// The rule for ids that become file names: at least one character, from ASCII letters, digits and
// "_". Separators and dots are thereby refused.
bool isFileId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

// A DER public key: the one set for this run, else the edition file's Base64 value.
QByteArray publicKey(const QByteArray& setForRun, const char* key)
{
    {
        // The reference points at a global, so it is read under the lock. The block ends before
        // getApplicationDirPath is called, which takes the same mutex and would otherwise wait for
        // itself.
        QMutexLocker lock(&g_mutex);
        if (!setForRun.isEmpty())
            return setForRun;
    }
    const QString base64 = QSettings(Settings::getApplicationDirPath() + QStringLiteral("/Bin/edition.ini"),
                                     QSettings::IniFormat)
                               .value(QLatin1String(key))
                               .toString();
    // Without an entry the result is an empty array, which means that no key is configured.
    return QByteArray::fromBase64(base64.toLatin1());
}
} // namespace

QByteArray Settings::getPackagePublicKey()
{
    return publicKey(g_packagePublicKey, "Packages/PublicKey");
}

void Settings::setPackagePublicKey(const QByteArray& der)
{
    QMutexLocker lock(&g_mutex);
    // An empty value returns to the key of the edition file.
    g_packagePublicKey = der;
}

QByteArray Settings::getUpdatePublicKey()
{
    return publicKey(g_updatePublicKey, "Update/PublicKey");
}

void Settings::setUpdatePublicKey(const QByteArray& der)
{
    QMutexLocker lock(&g_mutex);
    g_updatePublicKey = der;
}

QString Settings::getBooksPath()
{
    return ensureDir(getUserDataPath() + QStringLiteral("Books"));
}

QString Settings::getDocumentFilePath(const QString& documentId)
{
    // The id is tested first, so a refused one does not create the books folder either.
    return isFileId(documentId) ? getBooksPath() + documentId + QStringLiteral(".db") : QString();
}

QString Settings::getPdfBooksPath()
{
    return ensureDir(getUserDataPath() + QStringLiteral("PdfBooks"));
}

QString Settings::getPdfDocumentFilePath(const QString& documentId)
{
    return isFileId(documentId) ? getPdfBooksPath() + documentId + QStringLiteral(".pdf") : QString();
}

QString Settings::getBookCoverImage(const QString& seriesId, bool)
{
    return isFileId(seriesId)
               ? ensureDir(getUserDataPath() + QStringLiteral("Covers")) + seriesId + QStringLiteral(".jpg")
               : QString();
}

QString Settings::getDefaultBookCoverImage()
{
    return getApplicationDirPath() + QStringLiteral("/Data/defaultCover.jpg");
}

QString Settings::getBookImagesFolder(const QString& seriesId)
{
    // Unlike the other folders this one comes without a final "/", because cleanPath removes it;
    // callers add their own before a file name.
    return isFileId(seriesId)
               ? QDir::cleanPath(ensureDir(getUserDataPath() + QStringLiteral("Images/") + seriesId))
               : QString();
}

QString Settings::getApplicationDirDataPath()
{
    return getApplicationDirPath() + QStringLiteral("/Data/");
}

QString Settings::getDecoratedWords_RootsDbPath()
{
    return getApplicationDirDataPath() + QStringLiteral("DecoratedWords_Roots.db");
}

// Kept with the user's data, whereas getPhraseIndexSourcePath points into the installation.
QString Settings::getPhraseIndicesDbPath()
{
    return getUserDataPath() + QStringLiteral("PhraseIndices.db");
}

QString Settings::getQuranDataBaseFileFullPath()
{
    return getApplicationDirDataPath() + QStringLiteral("Quran.db");
}

QString Settings::getPhraseIndexSourcePath(const QString& documentId)
{
    return getApplicationDirDataPath() + QStringLiteral("PhraseIndices/") + documentId + QLatin1Char('/');
}

QString Settings::getFTSIndicesPath()
{
    return ensureDir(getUserDataPath() + QStringLiteral("Indices"));
}

QString Settings::getDownloadManagerDBFilePath()
{
    return getUserDataPath() + QStringLiteral("downloads.db");
}

QString Settings::getDownloadFullFileName(DownloadItemType type, const QString& itemId)
{
    if (!isFileId(itemId))
        return {};
    const QString downloads = getUserDataPath() + QStringLiteral("Downloads/");
    // Samples and media have folders of their own, so one id can exist in several forms: "b12" is
    // Downloads/b12.mbk as a book and Downloads/Samples/b12.mbk as a sample. Media files keep the
    // bare id without an extension.
    switch (type) {
    case DownloadItemType::Book:
        return ensureDir(downloads) + itemId + QStringLiteral(".mbk");
    case DownloadItemType::SampleBook:
        return ensureDir(downloads + QStringLiteral("Samples")) + itemId + QStringLiteral(".mbk");
    case DownloadItemType::PDFBook:
        return ensureDir(downloads) + itemId + QStringLiteral(".pbk");
    case DownloadItemType::MediaDataFile:
        return ensureDir(downloads + QStringLiteral("Media")) + itemId;
    }
    return {};
}

QString Settings::cleanRelativePath(const QString& relativePath)
{
    QString path = relativePath;
    // Done before the tests, so that "..\x" is split and refused just like "../x".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive ("C:") or a root makes the path absolute.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')))
        return {};
    const QStringList parts = path.split(QLatin1Char('/'));
    // Nothing is repaired: "a//b" has an empty part and "a/../b" a step upwards, and both are
    // refused whole. "Audio\one.mp3" passes as "Audio/one.mp3".
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    return parts.join(QLatin1Char('/'));
}

QString Settings::getDownloadPath(DownloadItemType type, const QString& relativePath)
{
    // For the other types the text is an item id, not a path, so a "/" in it gives an empty
    // result.
    if (type != DownloadItemType::MediaDataFile)
        return getDownloadFullFileName(type, relativePath);
    const QString clean = cleanRelativePath(relativePath);
    if (clean.isEmpty())
        return {};
    // Subfolders are kept, and no folder is created here; whoever writes the file has to make its
    // parent first.
    return getUserDataPath() + QStringLiteral("Downloads/Media/") + clean;
}

QString Settings::getSourceDataDriveLabel(const QString&)
{
    // One disk carries all the data files.
    return QSettings(settingsFilePath(), QSettings::IniFormat)
        .value(QStringLiteral("DataDisk/Label"))
        .toString();
}

void Settings::setSourceDataDriveLabel(const QString& label)
{
    QSettings(settingsFilePath(), QSettings::IniFormat).setValue(QStringLiteral("DataDisk/Label"), label);
}

QString Settings::getImagesFormat()
{
    return QStringLiteral(".jpg");
}

QString Settings::getCssStyleFilePath(int styleIndex)
{
    // Index 0 stands for Style1.css and index 4 for Style5.css; others have no style.
    if (styleIndex < 0 || styleIndex > 4)
        return QString();
    return QStringLiteral("qrc:/Resources/DefaultCSSFiles/Style%1.css").arg(styleIndex + 1);
}

namespace {
QString languageFolder(const QLocale& locale)
{
    // Rebuilding the locale from its language drops the country, so British and American English
    // both use the folder "en".
    return QLocale(locale.language()).bcp47Name();
}
} // namespace

QString Settings::getHelpDirPath(const QLocale& locale)
{
    return getApplicationDirPath() + QStringLiteral("/Help/") + languageFolder(locale) + QLatin1Char('/');
}

QString Settings::getHelpStartPagePath(const QLocale& locale)
{
    return getHelpDirPath(locale) + QStringLiteral("index.html");
}

QString Settings::getHelpEditModeFilePath(const QLocale& locale)
{
    return getHelpDirPath(locale) + QStringLiteral("EditMode");
}

QString Settings::getAboutPath(const QLocale& locale)
{
    return getHelpDirPath(locale) + QStringLiteral("About/");
}

QString Settings::getAboutStartPagePath(const QLocale& locale)
{
    return getAboutPath(locale) + QStringLiteral("index.html");
}

QString Settings::getVeskToolFilePath(const QString& name)
{
    const QString tool = sanitizedId(name);
    // The research program sits with the main programs; every other tool has a module folder named
    // like its file, as in Modules/Tool/Tool.
    if (tool == QLatin1String("VeskResearch"))
        return getApplicationDirPath() + QStringLiteral("/Bin/Vesk/Vesk.Research.UI");
    return getApplicationDirPath() + QStringLiteral("/Modules/") + tool + QLatin1Char('/') + tool;
}

Service::UserInfo Settings::userInfo()
{
    const QString path = accountFilePath();
    if (!QFileInfo::exists(path))
        return {};
    return Service::UserInfo::fromSettings(QSettings(path, QSettings::IniFormat), getUserConfigPath());
}

void Settings::clearUserInfo()
{
    // Read before anything is deleted, because the account file is what names the picture. With
    // the order reversed the picture would be left behind.
    const Service::UserInfo info = userInfo();
    if (!info.pictureFile().isEmpty())
        QFile::remove(info.pictureFile());
    QFile::remove(accountFilePath());
}

} // namespace Vesk
