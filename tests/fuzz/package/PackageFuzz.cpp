#include "PackageFuzz.h"

#include "cipher/AbstractFactoryCrypto.h"
#include "core/document/IDocument.h"
#include "core/library/BookDatabaseCheck.h"
#include "core/library/BookPackage.h"
#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/Page.h"
#include "document/odb/Toc.h"
#include "platform/db/Database.h"
#include "tools/bookbuilder/BookBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtCrypto>
#include <QTemporaryDir>

#include <quazip5/quacrc32.h>
#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <cstdio>
#include <cstdlib>

namespace PackageFuzz {

namespace {

using Vesk::Library::BookDatabaseCheck;
using Vesk::Library::BookPackage;
using Vesk::Library::PackageDescription;
using Vesk::Library::UnpackLimits;

struct State
{
    QCA::Initializer qca;
    QCA::PrivateKey key;
    QByteArray publicKey;
    QTemporaryDir work;
    UnpackLimits limits;
};

State* g_state = nullptr;

[[noreturn]] void broken(const char* what, const QString& detail)
{
    std::fprintf(stderr, "invariant broken: %s: %s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

QByteArray sign(const QByteArray& bytes)
{
    return g_state->key.signMessage(bytes, QCA::EMSA3_SHA1);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the end-of-archive record starts, or -1.
int endRecord(const QByteArray& zip)
{
    // lastIndexOf() takes a negative start for "from the end": the walk
    // stops at the first byte instead.
    for (int at = zip.lastIndexOf("PK\5\6"); at >= 0; at = at > 0 ? zip.lastIndexOf("PK\5\6", at - 1) : -1) {
        if (at + 22 > zip.size())
            continue;
        const int length = quint8(zip.at(at + 20)) | (quint8(zip.at(at + 21)) << 8);
        if (at + 22 + length == zip.size())
            return at;
    }
    return -1;
}

// The book store reads every row the check vouched for: items with their
// stories and sections, sections with their parents, pages with their
// layouts, breaks with their pages and items, contents entries with their
// parents and items, and the kinds of every story and section.
void storeReads(const QString& path)
{
    namespace ODB = Vesk::Document::ODB;
    namespace Db = Vesk::Db;
    auto document = std::dynamic_pointer_cast<ODB::Document>(
        ODB::DocumentFactory::instance()->createDocument(path, Vesk::Document::DocumentFormat::Mbk));
    if (!document->open())
        broken("the store cannot open a database the check let in", path);
    try {
        auto db = document->getMainDB();
        auto tm = ODB::Document::getTransaction(db.get());
        for (const auto& item : Db::query<ODB::DocItem>(tm.database()))
            item->getSection();
        Db::query<ODB::Section>(tm.database());
        Db::query<ODB::Page>(tm.database());
        Db::query<ODB::PageBreak>(tm.database());
        for (const auto& entry : Db::query<ODB::Toc>(tm.database()))
            entry->getDocItem();
        document->getStories();
        document->getSections();
    } catch (const std::exception& e) {
        broken("the store fails on a database the check let in", QString::fromUtf8(e.what()));
    }
    document->close();
}

void checkDatabase(const QString& path)
{
    if (BookDatabaseCheck::check(path).ok())
        storeReads(path);
}

void runPackage(const QByteArray& bytes)
{
    const QDir work(g_state->work.path());
    const QString file = work.filePath(QStringLiteral("input.mbk"));
    const QString out = work.filePath(QStringLiteral("out"));
    QDir(out).removeRecursively();
    if (!writeFile(file, bytes) || !QDir().mkpath(out))
        broken("the work folder cannot be written", work.path());
    QString error, detail;
    const auto package = BookPackage::open(file, g_state->publicKey, &error, &detail, g_state->limits);
    if (!package)
        return;
    if (package->unpackedSize() > g_state->limits.maxPackageSize)
        broken("an opened package breaks the limits", QString::number(package->unpackedSize()));
    const bool extracted = package->extractAll(out, &error, g_state->limits);

    // Nothing lands beside the folder the package unpacks into, and what
    // lands in it are the listed plain files within the limits.
    const QStringList beside =
        work.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (beside != QStringList({QStringLiteral("input.mbk"), QStringLiteral("out")}))
        broken("a file was written beside the unpacked package", beside.join(QLatin1Char(' ')));
    qint64 total = 0;
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isFile() || info.isSymLink() || info.dir() != QDir(out))
            broken("the package unpacked something other than a plain file", info.filePath());
        bool listed = false;
        for (const auto& member : package->description().files)
            listed = listed || member.name == info.fileName();
        if (!listed)
            broken("the package unpacked a file it does not list", info.fileName());
        total += info.size();
    }
    if (total > package->unpackedSize())
        broken("more was unpacked than the package declared", QString::number(total));
    if (!extracted)
        return;
    // Checked alone, as the importer checks it.
    const QString alone = work.filePath(QStringLiteral("database"));
    QDir(alone).removeRecursively();
    QDir().mkpath(alone);
    const QString database = QDir(alone).filePath(package->databaseName());
    if (!QFile::rename(QDir(out).filePath(package->databaseName()), database))
        broken("the unpacked database cannot be moved", database);
    checkDatabase(database);
    QDir(alone).removeRecursively();
}

void runDatabase(const QByteArray& bytes)
{
    const QString file = QDir(g_state->work.path()).filePath(QStringLiteral("book.db"));
    if (!writeFile(file, bytes))
        broken("the work folder cannot be written", file);
    checkDatabase(file);
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(companion));
}

const char* const seedBook = R"(info id=00001_001 series=00001 : کتاب
story 1 MainText
story 2 Footnote
section 1 Volume 1 : جلد
section 2 Chapter 2 parent=1 : فصل
item 1 story=1 section=1 : آغاز <b>متن</b>
item 2 story=1 section=2 : دوم
item 3 story=2 section=2 : پانوشت
pagelayout 1 1
page 1 layout=1
page 2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
toc 1 level=1 item=1 : آغاز
toc 2 level=2 parent=1 item=2 : فصل
)";

// A seed database, packed into small pages so that it stays small.
QByteArray seedDatabase(const QString& layout)
{
    const QString file = QDir(g_state->work.path()).filePath(QStringLiteral("seed.db"));
    Vesk::Tools::buildBook(QStringLiteral("layout %1\n").arg(layout) + QString::fromUtf8(seedBook), file);
    {
        auto db = Vesk::Db::Database::open(file, Vesk::Db::Database::ReadWrite);
        db->execute(QStringLiteral("PRAGMA page_size = 512"));
        db->execute(QStringLiteral("VACUUM"));
    }
    const QByteArray bytes = readFile(file);
    QFile::remove(file);
    return bytes;
}

const char* const seedXml =
    "<document kavlo-id=\"00001_001\" type=\"book\"><data-version>1</data-version>"
    "<series kavlo-id=\"00001\"><series-title title-type=\"main\"><title>کتاب</title></series-title>"
    "</series></document>";

QByteArray seedPackage(const QVector<QPair<QString, QByteArray>>& members, int method)
{
    QVector<Vesk::Library::PackageFile> files;
    for (const auto& member : members) {
        QuaCrc32 crc;
        crc.update(member.second);
        files << Vesk::Library::PackageFile{member.first, crc.value()};
    }
    const QString file = QDir(g_state->work.path()).filePath(QStringLiteral("seed.mbk"));
    {
        QuaZip zip(file);
        zip.setFileNameCodec("UTF-8");
        zip.setCommentCodec("UTF-8");
        zip.open(QuaZip::mdCreate);
        zip.setComment(QString::fromUtf8(PackageDescription::build(QString::fromUtf8(seedXml), files, sign)));
        for (const auto& member : members) {
            QuaZipFile out(&zip);
            out.open(QIODevice::WriteOnly, QuaZipNewInfo(member.first), nullptr, 0, method);
            out.write(member.second);
            out.close();
        }
        zip.close();
    }
    const QByteArray bytes = readFile(file);
    QFile::remove(file);
    return bytes;
}

} // namespace

void setUp()
{
    if (g_state)
        return;
    g_state = new State;
    // The state lives until the process ends, and libFuzzer ends it with
    // exit(): its work folder would stay in the temporary folder.
    std::atexit([] { g_state->work.remove(); });
    if (!LoadQCAInstance())
        broken("the cipher module cannot be loaded", QString());
    g_state->key = QCA::KeyGenerator().createRSA(1024);
    g_state->publicKey = g_state->key.toPublicKey().toDER();
    // Small limits keep each run short; they are the same checks.
    g_state->limits.maxDatabaseSize = 1 << 20;
    g_state->limits.maxPictureSize = 256 << 10;
    g_state->limits.maxPackageSize = 2 << 20;
    g_state->limits.ratioFreeSize = 64 << 10;
    g_state->limits.freeSpace = [](const QString&) { return qint64(1) << 40; };
}

QByteArray resign(const QByteArray& input)
{
    const int end = endRecord(input);
    if (end < 0)
        return input;
    PackageDescription description;
    QString why;
    if (!PackageDescription::parse(input.mid(end + 22), &description, &why))
        return input;
    const QByteArray comment = QByteArrayLiteral("<kavlo-archive>") + description.archiveData +
                               QByteArrayLiteral("<signature>") + sign(description.archiveData).toBase64() +
                               QByteArrayLiteral("</signature></kavlo-archive>");
    if (comment.size() > 0xffff)
        return input;
    QByteArray output = input.left(end + 22) + comment;
    output[end + 20] = char(comment.size() & 0xff);
    output[end + 21] = char(comment.size() >> 8);
    return output;
}

void runOne(const uint8_t* data, size_t size)
{
    setUp();
    if (size == 0)
        return;
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % Modes) {
    case Description: {
        PackageDescription description;
        QString why;
        PackageDescription::parse(payload, &description, &why);
        break;
    }
    case Package:
        // With the high bit set the package keeps its signature as it is,
        // so that the signature check is fuzzed too.
        runPackage((data[0] & 0x80) ? payload : resign(payload));
        break;
    case Database:
        runDatabase(payload);
        break;
    }
}

QVector<QByteArray> seeds()
{
    setUp();
    const QByteArray shipped = seedDatabase(QStringLiteral("shipped"));
    const QByteArray mapping = seedDatabase(QStringLiteral("mapping"));
    const QByteArray cover = QByteArrayLiteral("\xff\xd8\xff\xe0 a cover");
    QVector<QByteArray> inputs;
    auto add = [&](Mode mode, const QByteArray& bytes) { inputs << QByteArray(1, char(mode)) + bytes; };
    const QByteArray package = seedPackage(
        {{QStringLiteral("00001_001.db"), shipped}, {QStringLiteral("00001.jpg"), cover}}, Z_DEFLATED);
    add(Package, package);
    add(Package, seedPackage({{QStringLiteral("00001_001.db"), mapping},
                              {QStringLiteral("00001.jpg"), cover},
                              {QStringLiteral("p1.jpg"), QByteArray(3000, 'p')}},
                             0));
    add(Description, package.mid(endRecord(package) + 22));
    add(Database, shipped);
    add(Database, mapping);
    return inputs;
}

} // namespace PackageFuzz
