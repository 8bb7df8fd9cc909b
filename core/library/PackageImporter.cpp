#include "core/library/PackageImporter.h"

#include "core/base/ModuleMessage.h"
#include "core/crypto/Crypto.h"
#include "core/i18n/Translation.h"
#include "core/library/BookDatabaseCheck.h"
#include "core/library/BookPackage.h"
#include "core/settings/Settings.h"
#include "platform/os/Module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

namespace Vesk::Library {

namespace {

// The staging root sits beside Books, Covers and Images, so that every move
// into place is a rename on one file system, and never inside the books
// folder, which is the user's.
const QString stagingFolderName = QStringLiteral("Import");
// In each import's staging folder: the unpacked files, the files they
// replace until the import is committed, and the journal of the moves.
const QString filesFolderName = QStringLiteral("files");
// The book database is checked alone in a folder of its own: SQLite reads
// a file beside a database that is named like its journal or its log as
// part of it, and a package could bring one.
const QString databaseFolderName = QStringLiteral("database");
const QString asideFolderName = QStringLiteral("aside");
const QString journalName = QStringLiteral("journal");
const QString committedLine = QStringLiteral("done");

// One import at a time in this process; the lock file in the staging root
// does the same for processes that share the library.
QMutex g_importMutex;

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool existsOrLinks(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Journal paths are relative to the user's data folder, below which every
// file an import places lies; anything else is not followed.
QString relativeToData(const QString& path)
{
    const QString relative = QDir(Settings::getUserDataPath()).relativeFilePath(path);
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")) || relative.contains(QLatin1Char('\t')) ||
        relative.contains(QLatin1Char('\n')))
        return QString();
    return relative;
}

QString fromJournal(const QString& relative)
{
    const QString clean = QDir::cleanPath(relative);
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")))
        return QString();
    return QDir(Settings::getUserDataPath()).filePath(clean);
}

// Each move is written down before it is made, so that what a killed import
// moved can be put back from what the journal says.
class Journal
{
public:
    explicit Journal(const QString& folder) : m_file(QDir(folder).filePath(journalName)) {}

    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Append); }

    bool add(const QStringList& fields)
    {
        const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
        return m_file.write(line) == line.size() && m_file.flush();
    }

private:
    QFile m_file;
};

// Puts back what the journal of a staging folder says was moved, unless the
// import was committed. True when the folder may go; false when something
// could not be put back, and the folder must stay for a later try.
bool undoJournal(const QString& folder, QString* what)
{
    QFile file(QDir(folder).filePath(journalName));
    if (!file.open(QIODevice::ReadOnly)) {
        *what = QStringLiteral("it had moved nothing yet");
        return true;
    }
    QList<QStringList> entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text == committedLine) {
            *what = QStringLiteral("it had finished");
            return true;
        }
        if (!text.isEmpty())
            entries << text.split(QLatin1Char('\t'));
    }
    bool complete = true;
    for (int i = entries.size() - 1; i >= 0; --i) {
        const QStringList& entry = entries.at(i);
        const QString kind = entry.value(0);
        if (kind == QLatin1String("aside") && entry.size() == 3) {
            // Moved aside before the new file came: the target is either the
            // new file or nothing. Without the aside file, the move never
            // happened or was undone already, and the target is the old one.
            bool number = false;
            entry.at(1).toUInt(&number);
            const QString target = fromJournal(entry.at(2));
            const QString aside = QDir(folder).filePath(asideFolderName + QLatin1Char('/') + entry.at(1));
            if (!number || target.isEmpty() || !existsOrLinks(aside))
                continue;
            QFile::remove(target);
            if (!renameFile(aside, target))
                complete = false;
        } else if (kind == QLatin1String("new") && entry.size() == 2) {
            const QString target = fromJournal(entry.at(1));
            if (!target.isEmpty() && existsOrLinks(target) && !QFile::remove(target))
                complete = false;
        } else if (kind == QLatin1String("folder") && entry.size() == 2) {
            // Made for the import's pictures; it goes only if nothing else
            // came into it.
            const QString target = fromJournal(entry.at(1));
            if (!target.isEmpty())
                QDir().rmdir(target);
        }
    }
    *what = complete ? QStringLiteral("what it had moved was put back")
                     : QStringLiteral("some of what it had moved could not be put back");
    return complete;
}

// Moves the unpacked files over their targets so that they can be taken
// back: a target that existed is kept aside until the import is committed.
class Placement
{
public:
    explicit Placement(const QString& folder) : m_folder(folder), m_journal(folder) {}
    ~Placement()
    {
        if (!m_committed)
            rollback();
    }

    bool begin() { return QDir(m_folder).mkpath(asideFolderName) && m_journal.open(); }

    // A folder made for the import, to go again if the import does.
    bool addFolder(const QString& folder)
    {
        const QString relative = relativeToData(folder);
        return !relative.isEmpty() && m_journal.add({QStringLiteral("folder"), relative});
    }

    bool place(const QString& staged, const QString& target)
    {
        const QString relative = relativeToData(target);
        if (relative.isEmpty())
            return false;
        if (existsOrLinks(target)) {
            const QString number = QString::number(m_aside++);
            if (!m_journal.add({QStringLiteral("aside"), number, relative}) ||
                !renameFile(target, QDir(m_folder).filePath(asideFolderName + QLatin1Char('/') + number)))
                return false;
        } else if (!m_journal.add({QStringLiteral("new"), relative})) {
            return false;
        }
        return renameFile(staged, target);
    }

    // The import is recorded: what was set aside is no longer needed.
    void commit()
    {
        m_journal.add({committedLine});
        m_committed = true;
    }

    // True when everything is back as it was.
    bool rollback()
    {
        QString what;
        m_committed = true;
        return undoJournal(m_folder, &what);
    }

private:
    QString m_folder;
    Journal m_journal;
    int m_aside = 0;
    bool m_committed = false;
};

// Holds the import lock while it lives.
class ImportLock
{
public:
    explicit ImportLock(bool wait) : m_file(PackageImporter::stagingRoot() + QStringLiteral("lock"))
    {
        // Only a lock whose process is gone is stale, however long an
        // import takes.
        m_file.setStaleLockTime(0);
        if (wait) {
            g_importMutex.lock();
            m_mutex = true;
            m_held = m_file.lock();
        } else {
            m_mutex = g_importMutex.tryLock();
            m_held = m_mutex && m_file.tryLock(0);
        }
    }
    ~ImportLock()
    {
        if (m_held)
            m_file.unlock();
        if (m_mutex)
            g_importMutex.unlock();
    }
    bool held() const { return m_held; }

private:
    QLockFile m_file;
    bool m_mutex = false;
    bool m_held = false;
};

// With the import lock held, every staging folder is an import's that was
// killed: what it moved is put back and the folder removed.
QStringList recoverLocked()
{
    QStringList log;
    const QDir root(PackageImporter::stagingRoot());
    for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QString what;
        if (undoJournal(entry.filePath(), &what)) {
            QDir(entry.filePath()).removeRecursively();
            log << QStringLiteral(
                       "An import that was cut short left %1 behind: %2, and the folder was removed.")
                       .arg(entry.filePath(), what);
        } else {
            log << QStringLiteral(
                       "An import that was cut short left %1 behind: %2; it stays for the next try.")
                       .arg(entry.filePath(), what);
        }
    }
    // Earlier versions staged inside the books folder and could leave their
    // folders there; what they set aside can no longer be matched to a book.
    const QDir books(Settings::getBooksPath());
    for (const QFileInfo& entry :
         books.entryInfoList({QStringLiteral(".import-*"), QStringLiteral(".replaced-*")},
                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir(entry.filePath()).removeRecursively();
        log << QStringLiteral("An import that was cut short left %1 behind; the folder was removed.")
                   .arg(entry.filePath());
    }
    return log;
}

QString cannotWrite(const QString& shown)
{
    return vesk::tr("The book package %1 cannot be imported: the library folder cannot be written.")
        .arg(shown);
}

// Whether a file starts as a PDF does.
bool looksLikePdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

PackageImporter::PdfCheck& pdfCheck()
{
    static PackageImporter::PdfCheck check;
    return check;
}

// Opens the package and runs its checks; on failure the result says why.
std::unique_ptr<BookPackage> openChecked(const QString& packagePath, ImportResult& result,
                                         const UnpackLimits& limits)
{
    if (!loadCryptoModule()) {
        result.message = vesk::tr("Book packages cannot be checked: the cipher module is missing.");
        return nullptr;
    }
    QString error;
    std::unique_ptr<BookPackage> package =
        BookPackage::open(packagePath, Settings::getPackagePublicKey(), &error, &result.detail, limits);
    if (!package) {
        result.message = error;
        return nullptr;
    }
    result.documentId = package->description().documentId;
    result.seriesId = package->description().seriesId;
    return package;
}

// Places the unpacked files and records the book; false with the result
// filled in when that fails, and then nothing has changed.
bool placeAndRecord(const BookPackage& package, const QString& stagingFolder, const QString& filesFolder,
                    const QString& stagedBook, const PackageImporter::Recorder& record, ImportResult& result)
{
    const QString shown = QFileInfo(package.path()).fileName();
    const PackageDescription& description = package.description();
    const QString bookPath = package.isPdfBook() ? Settings::getPdfDocumentFilePath(description.documentId)
                                                 : Settings::getDocumentFilePath(description.documentId);
    Placement placement(stagingFolder);
    bool placed = placement.begin();
    QString imagesFolder;
    for (const PackageFile& file : description.files) {
        if (!placed)
            break;
        QString target, staged = QDir(filesFolder).filePath(file.name);
        if (file.name == package.bookFileName()) {
            target = bookPath;
            staged = stagedBook;
        } else if (file.name == package.coverName()) {
            target = Settings::getBookCoverImage(description.seriesId, false);
        } else {
            if (imagesFolder.isEmpty()) {
                imagesFolder = Settings::getBookImagesFolder(description.seriesId);
                if (QDir(imagesFolder).isEmpty())
                    placed = placement.addFolder(imagesFolder);
            }
            target = QDir(imagesFolder).filePath(file.name);
        }
        placed = placed && !target.isEmpty() && placement.place(staged, target);
    }
    if (!placed) {
        result.message = cannotWrite(shown);
        result.detail = QStringLiteral("the unpacked files could not be moved into the library");
        return false;
    }

    QString error;
    bool recorded = false;
    try {
        recorded = record(package, bookPath, &error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!recorded) {
        result.message = vesk::tr("The book package %1 cannot be recorded in the library.").arg(shown);
        result.detail = error;
        return false;
    }
    placement.commit();
    return true;
}

} // namespace

QString PackageImporter::stagingRoot()
{
    const QString root = Settings::getUserDataPath() + stagingFolderName + QLatin1Char('/');
    QDir().mkpath(root);
    return root;
}

QStringList PackageImporter::recoverInterrupted()
{
    ImportLock lock(false);
    return lock.held() ? recoverLocked() : QStringList();
}

void PackageImporter::setPdfCheck(PdfCheck check)
{
    pdfCheck() = std::move(check);
}

ImportResult PackageImporter::check(const QString& packagePath)
{
    ImportResult result;
    result.ok = openChecked(packagePath, result, UnpackLimits()) != nullptr;
    return result;
}

ImportResult PackageImporter::import(const QString& packagePath, const Recorder& record,
                                     const UnpackLimits& limits)
{
    ImportResult result;
    const QString shown = QFileInfo(packagePath).fileName();
    ImportLock lock(true);
    if (!lock.held()) {
        result.message = cannotWrite(shown);
        result.detail = QStringLiteral("the import lock in %1 cannot be taken").arg(stagingRoot());
        return result;
    }
    result.recovered = recoverLocked();

    const std::unique_ptr<BookPackage> package = openChecked(packagePath, result, limits);
    if (!package)
        return result;

    QTemporaryDir staging(stagingRoot() + QStringLiteral("import-XXXXXX"));
    // Removed below, once nothing in it is needed any more.
    staging.setAutoRemove(false);
    const QString files = QDir(staging.path()).filePath(filesFolderName);
    const QString databaseFolder = QDir(staging.path()).filePath(databaseFolderName);
    const QString stagedBook = QDir(databaseFolder).filePath(package->bookFileName());
    if (!staging.isValid() || !QDir().mkpath(files) || !QDir().mkpath(databaseFolder)) {
        result.message = cannotWrite(shown);
        result.detail = QStringLiteral("no staging folder can be made in %1").arg(stagingRoot());
        return result;
    }
    bool removable = true;
    QString error;
    if (!package->extractAll(files, &error, limits)) {
        result.message = error;
    } else if (!renameFile(QDir(files).filePath(package->bookFileName()), stagedBook)) {
        result.message = cannotWrite(shown);
        result.detail = QStringLiteral("the book file cannot be moved to %1").arg(databaseFolder);
    } else {
        const BookDatabaseCheck::Result checked =
            package->isPdfBook() ? BookDatabaseCheck::Result() : BookDatabaseCheck::check(stagedBook);
        QString unreadable;
        Os::ModuleFailureWatch viewer;
        if (package->isPdfBook() && !looksLikePdf(stagedBook)) {
            result.message = vesk::tr("The book package %1 holds no PDF book.").arg(shown);
            result.detail = QStringLiteral("%1 does not start with a PDF header").arg(package->pdfName());
        } else if (package->isPdfBook() && pdfCheck() && !pdfCheck()(stagedBook, &unreadable)) {
            // Refused here rather than when the book is opened: a damaged
            // file is no book of the library. A viewer that cannot be loaded
            // reads nothing, and the book is not to blame for it.
            result.message =
                viewer.failure()
                    ? moduleFailureMessage(viewer.failure())
                    : vesk::tr("The PDF book in the package %1 is damaged and cannot be read.").arg(shown);
            result.detail = QStringLiteral("%1: %2").arg(
                package->pdfName(), viewer.failure() ? viewer.failure().describe() : unreadable);
        } else if (!checked.ok()) {
            result.message = BookDatabaseCheck::message(checked.fault, shown);
            result.detail = checked.detail;
        } else {
            result.ok = placeAndRecord(*package, staging.path(), files, stagedBook, record, result);
            // A rollback that could not put everything back leaves the
            // folder for the next start to finish.
            if (!result.ok) {
                QString what;
                removable = undoJournal(staging.path(), &what);
            }
        }
    }
    if (removable)
        QDir(staging.path()).removeRecursively();
    return result;
}

} // namespace Vesk::Library
