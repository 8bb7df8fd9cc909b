#pragma once

#include "core/base/Types.h"
#include "platform/os/Export.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QObject;
class QTranslator;

namespace Vesk::Service {
class UserInfo;
}

namespace Vesk {

// Where the program and its user's data live.
//
// The install tree <root> keeps the layout of an installation: Bin/ holds the
// reader module and the theme, Bin/Vesk/ the libraries and plug-ins, and
// <root> also holds Font/, Translations/ and Help/<lang>/. The user's data
// lives in $XDG_DATA_HOME/vesk/<appId>/ and the user's settings in
// $XDG_CONFIG_HOME/vesk/<appId>/; nothing is written into <root>.
//
// Every getter is static; instance() exists for callers that reach the
// settings through the singleton.
class VESK_EXPORT Settings
{
public:
    static const std::unique_ptr<Settings>& instance();

    // --- the installation
    // The nearest ancestor of the core library's folder that holds Bin/Vesk.
    static QString getApplicationDirPath();
    // Places the installation elsewhere (programs run from outside it, tests).
    static void setApplicationDirPath(const QString& root);
    static QString getFontDirPath();                  // <root>/Font/
    static QStringList getFontFileNamePattern();      // name filters of font files
    static QString getTranslationsPath(bool = false); // <root>/Translations/
    // A file of the translations folder; empty when it does not exist.
    static QString getTranslationFile(const QString& name, bool = false);
    // The numbered pictures of a splash played frame by frame:
    // <root>/Data/Splash/ (ends "/").
    static QString getSplashImagesPath();
    static bool isPreReleaseVersion();
    // The edition's [Build] Test switch: the update service's release
    // candidates are offered.
    static bool isTestVersion();
    static bool isPrivateBuild();
    // The version text of a program of the installation: the key [Version]
    // Product of "<program file>.appinfo"; empty when there is none.
    static QString getApplicationVersion(const QString& applicationFile);

    // --- the application
    // Names the user's folders and the single-instance lock; by default the
    // application name, kept to letters, digits, ".", "_" and "-".
    static QString getAppId();
    static void setAppId(const QString& appId);
    // The program's version as the application object carries it.
    static QString getApplicationVersion();

    // The language the splash was shown in ("Splash.ini"), else `defaultLocale`.
    static QLocale readSplashLocal(const QLocale& defaultLocale = QLocale(QLocale::Persian));
    // Keeps the user's language for the next start (splash and interface);
    // false for a language the splash does not know or a file not written.
    static bool writeSplashLocal(const QLocale& locale);
    static QString splashIniPath();

    static void setApplicationTranslatorList(const QList<QTranslator*>& translators);
    static QList<QTranslator*> getApplicationTranslatorList();

    // --- the user's folders
    static void setUserDataPath_4_ApplicationDataPath(bool);
    static QString getUserDataPath();                       // $XDG_DATA_HOME/vesk/<appId>/, created
    static QString getUserConfigPath();                     // $XDG_CONFIG_HOME/vesk/<appId>/, created
    static QString getUserSettingPath(const QString& name); // $XDG_CONFIG_HOME/vesk/<name>.ini
    // The program's own settings file.
    static QString settingsFilePath();

    // --- books
    // The research database of a document: a path template under
    // <data>/research/<id>/ holding "{DocumentDataVersion}" and
    // "{DocumentModifiedDate}", whose folder is created. Empty for an id that
    // is not made of ASCII letters, digits and "_" (it would name no folder
    // of its own). The second argument is the template's kind; 1 is the only one.
    static QString getResearchDocumentFilePath(const QString& id, int kind);
    // The folder of those databases, <data>/research/<id>/, whether it exists
    // or not (it is not made); empty for an id as above.
    static QString getResearchFolder(const QString& id);

    // --- the signed-in user (account.ini, readable by the user alone)
    static QString iVeskSettingsPath(); // empty when nobody is signed in
    static QString iVeskPersonId();
    static QString visitorId();
    static QString iVeskEmail();
    // The token that the account service's requests carry; empty when
    // nobody is signed in.
    static QString accessToken();
    // Where the account file lives, signed in or not.
    static QString accountFilePath();
    // What the account service said about this device at the last sign-in;
    // empty when it said nothing. `clear` forgets it once read.
    static QString visitorErrorMessage(bool clear);
    // Writes keys of the account file, which is made readable and writable
    // by the user alone before anything is written into it; `replace`
    // starts the file afresh. False when the file cannot be written.
    static bool storeAccountValues(const QVariantMap& values, bool replace);

    // --- widget state through the serialization registry
    // Reads the object's saved state; false when none was saved or its class
    // is not registered.
    static bool loadObjectSettings(QObject* object);
    // Saves the object's state atomically; false when it cannot.
    static bool saveObjectSettings(const QObject* object);
    static QString objectSettingsPath(const QObject* object);

    // --- the library's files
    // The DER public key that checks the signatures of book packages: the
    // edition file's [Packages] PublicKey, in Base64. Empty when none is set,
    // and then no package is imported.
    static QByteArray getPackagePublicKey();
    // Sets the key for this run (programs outside an installation, tests);
    // an empty key returns to the edition file's.
    static void setPackagePublicKey(const QByteArray& der);
    // The DER public key that checks the signatures of update patches: the
    // edition file's [Update] PublicKey, in Base64. Empty when none is set,
    // and then no patch is applied.
    static QByteArray getUpdatePublicKey();
    // Sets the key for this run (tests); an empty key returns to the
    // edition file's.
    static void setUpdatePublicKey(const QByteArray& der);
    // Where imported book databases live: <data>/Books/, created.
    static QString getBooksPath();
    // The book database of a volume: <data>/Books/<id>.db. Empty for an id
    // that is not made of ASCII letters, digits and "_".
    static QString getDocumentFilePath(const QString& documentId);
    // Where imported PDF books live: <data>/PdfBooks/, created.
    static QString getPdfBooksPath();
    // The PDF file of a volume: <data>/PdfBooks/<id>.pdf. Empty for an id
    // that is not made of ASCII letters, digits and "_".
    static QString getPdfDocumentFilePath(const QString& documentId);
    // The cover of a series: <data>/Covers/<id>.jpg (folder created); empty
    // for an id that could not name a file.
    static QString getBookCoverImage(const QString& seriesId, bool = false);
    // The cover shown for a series without one: <root>/Data/defaultCover.jpg.
    static QString getDefaultBookCoverImage();
    // The pictures of a series' books: <data>/Images/<id> (created); empty for
    // an id that could not name a folder.
    static QString getBookImagesFolder(const QString& seriesId);
    // What follows a picture's name in its file name.
    static QString getImagesFormat();
    // The book style sheet of a font style (0 to 4), in the theme:
    // "qrc:/Resources/DefaultCSSFiles/Style<n+1>.css". Empty for another
    // index.
    static QString getCssStyleFilePath(int styleIndex);

    // --- search
    // The data that comes with the installation: <root>/Data/ (ends "/").
    static QString getApplicationDirDataPath();
    // The words-and-roots database the search reads:
    // <root>/Data/DecoratedWords_Roots.db.
    static QString getDecoratedWords_RootsDbPath();
    // The full-text index of the library's books: <data>/Indices/ (ends "/";
    // created).
    static QString getFTSIndicesPath();

    // --- phrase indices
    // The phrase-index database: <data>/PhraseIndices.db (folder not created).
    static QString getPhraseIndicesDbPath();
    // The Quran verses the import reads: <root>/Data/Quran.db.
    static QString getQuranDataBaseFileFullPath();
    // The installation's phrase-index sources of a volume, one folder per
    // volume id: <root>/Data/PhraseIndices/<id>/.
    static QString getPhraseIndexSourcePath(const QString& documentId);

    // --- downloads
    // The download manager's list: <data>/downloads.db.
    static QString getDownloadManagerDBFilePath();
    // The file a download of content writes: <data>/Downloads/<id>.mbk for a
    // book, Downloads/Samples/<id>.mbk for a sample, Downloads/<id>.pbk for
    // a PDF book, Downloads/Media/<id> for a media file (folders created).
    // Empty for an id that is not made of ASCII letters, digits and "_",
    // and for any other type.
    static QString getDownloadFullFileName(Vesk::DownloadItemType type, const QString& itemId);
    // Where the download of a data file goes, by its path relative to the
    // data folder: <data>/Downloads/Media/<path> for a media file (type 6);
    // other types as getDownloadFullFileName. Empty for a path that
    // cleanRelativePath refuses, so that a name never leads out of the folder.
    static QString getDownloadPath(Vesk::DownloadItemType type, const QString& relativePath);
    // A relative path with "/" between its parts; empty when it is empty or
    // absolute, or has an empty, "." or ".." part.
    static QString cleanRelativePath(const QString& relativePath);

    // --- the product's data disk
    // The volume label of the disk that carries the data files, as last
    // found there; empty while none is known.
    static QString getSourceDataDriveLabel(const QString& relativePath);
    static void setSourceDataDriveLabel(const QString& label);

    // --- help and about pages of a language: <root>/Help/<language>/
    static QString getHelpDirPath(const QLocale& locale = QLocale());       // ends with "/"
    static QString getHelpStartPagePath(const QLocale& locale = QLocale()); // <help>index.html
    // Present only on the machines of the help's authors: edit mode.
    static QString getHelpEditModeFilePath(const QLocale& locale = QLocale()); // <help>EditMode
    static QString getAboutPath(const QLocale& locale = QLocale());            // <help>About/
    static QString getAboutStartPagePath(const QLocale& locale = QLocale());   // <help>About/index.html

    // --- the maker's separate tools
    // The research program lives beside the libraries, the others in
    // <root>/Modules/<name>/<name>.
    static QString getVeskToolFilePath(const QString& name);

    // --- the signed-in user as the account service described them
    static Vesk::Service::UserInfo userInfo();
    // Forgets the signed-in user on this device.
    static void clearUserInfo();
};

} // namespace Vesk
