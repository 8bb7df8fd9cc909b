#include "core/library/PackageImporter.h"

#include "core/crypto/Crypto.h"
#include "core/i18n/Translation.h"
#include "core/library/BookPackage.h"
#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>

namespace Vesk::Library {

namespace {

bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isSqliteFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Moves staged files over their targets so that they can be taken back: a
// target that existed is kept aside until the import is committed.
class Placement
{
public:
    explicit Placement(const QString& asideFolder) : m_aside(asideFolder) {}
    ~Placement() { rollback(); }

    bool place(const QString& staged, const QString& target)
    {
        Move move{target, QString()};
        if (QFileInfo::exists(target)) {
            move.aside = QDir(m_aside).filePath(QString::number(m_moves.size()));
            if (!renameFile(target, move.aside))
                return false;
        }
        m_moves << move;
        return renameFile(staged, target);
    }

    void commit()
    {
        for (const Move& move : m_moves)
            if (!move.aside.isEmpty())
                QFile::remove(move.aside);
        m_moves.clear();
    }

    void rollback()
    {
        for (int i = m_moves.size() - 1; i >= 0; --i) {
            const Move& move = m_moves.at(i);
            QFile::remove(move.target);
            if (!move.aside.isEmpty())
                renameFile(move.aside, move.target);
        }
        m_moves.clear();
    }

private:
    struct Move
    {
        QString target;
        QString aside;
    };
    QString m_aside;
    QVector<Move> m_moves;
};

// Opens the package and runs its checks; on failure the result says why.
std::unique_ptr<BookPackage> openChecked(const QString& packagePath, ImportResult& result)
{
    if (!loadCryptoModule()) {
        result.message = vesk::tr("Book packages cannot be checked: the cipher module is missing.");
        return nullptr;
    }
    QString error;
    std::unique_ptr<BookPackage> package =
        BookPackage::open(packagePath, Settings::getPackagePublicKey(), &error);
    if (!package) {
        result.message = error;
        return nullptr;
    }
    result.documentId = package->description().documentId;
    result.seriesId = package->description().seriesId;
    return package;
}

} // namespace

ImportResult PackageImporter::check(const QString& packagePath)
{
    ImportResult result;
    result.ok = openChecked(packagePath, result) != nullptr;
    return result;
}

ImportResult PackageImporter::import(const QString& packagePath, const Recorder& record)
{
    ImportResult result;
    const QString shown = QFileInfo(packagePath).fileName();
    const std::unique_ptr<BookPackage> package = openChecked(packagePath, result);
    if (!package)
        return result;
    const PackageDescription& description = package->description();
    QString error;

    // Staging beside the books keeps every later move on one file system.
    QTemporaryDir staging(Settings::getBooksPath() + QStringLiteral(".import-XXXXXX"));
    QTemporaryDir aside(Settings::getBooksPath() + QStringLiteral(".replaced-XXXXXX"));
    if (!staging.isValid() || !aside.isValid()) {
        result.message =
            vesk::tr("The book package %1 cannot be imported: the library folder cannot be written.")
                .arg(shown);
        return result;
    }
    if (!package->extractAll(staging.path(), &error)) {
        result.message = error;
        return result;
    }
    if (!isSqliteFile(QDir(staging.path()).filePath(package->databaseName()))) {
        result.message = vesk::tr("The book package %1 holds no book database.").arg(shown);
        return result;
    }

    const QString databasePath = Settings::getDocumentFilePath(description.documentId);
    const QString imagesFolder = Settings::getBookImagesFolder(description.seriesId);
    Placement placement(aside.path());
    bool placed = true;
    for (const PackageFile& file : description.files) {
        QString target;
        if (file.name == package->databaseName())
            target = databasePath;
        else if (file.name == package->coverName())
            target = Settings::getBookCoverImage(description.seriesId, false);
        else
            target = QDir(imagesFolder).filePath(file.name);
        if (target.isEmpty() || !placement.place(QDir(staging.path()).filePath(file.name), target)) {
            placed = false;
            break;
        }
    }
    if (!placed) {
        result.message =
            vesk::tr("The book package %1 cannot be imported: the library folder cannot be written.")
                .arg(shown);
        return result;
    }

    try {
        if (!record(*package, databasePath, &error)) {
            result.message =
                vesk::tr("The book package %1 cannot be recorded in the library: %2").arg(shown, error);
            return result;
        }
    } catch (const std::exception& e) {
        result.message = vesk::tr("The book package %1 cannot be recorded in the library: %2")
                             .arg(shown, QString::fromUtf8(e.what()));
        return result;
    }
    placement.commit();
    result.ok = true;
    return result;
}

} // namespace Vesk::Library
