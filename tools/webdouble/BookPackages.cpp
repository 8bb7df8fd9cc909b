/*
 * Builds a tiny book from text, packs it with the book builder and returns the signed package's
 * bytes. PackageKey makes its RSA pair when constructed, so whoever checks a package needs
 * publicKeyDer() from the very object that signed it.
 */
#include "tools/webdouble/BookPackages.h"

#include "tools/bookbuilder/BookBuilder.h"

#include <QFile>
#include <QTemporaryDir>

namespace Vesk::Testing {

PackageKey::PackageKey() : m_key(QCA::KeyGenerator().createRSA(1024)) {}

QByteArray PackageKey::publicKeyDer() const
{
    return m_key.toPublicKey().toDER();
}

Vesk::Tools::Signer PackageKey::signer() const
{
    // The lambda keeps its own copy of the key, so a signer still works after its PackageKey is
    // gone.
    QCA::PrivateKey key = m_key;
    return [key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); };
}

QByteArray makeBookPackage(const QString& documentId, const QString& seriesId, const QString& title,
                           const PackageKey& key)
{
    QTemporaryDir dir;
    // The multi-argument arg() fills all places in one pass, so a title that itself contains "%1"
    // is left as it is.
    const QString source = QStringLiteral("info id=%1 series=%2 modified=2020/02/02 : %3\n"
                                          "story 1 MainText\n"
                                          "section 1 Volume 1 : %3\n"
                                          "item 1 story=1 section=1 : %3\n"
                                          "pagelayout 1 1\n"
                                          "page 1 serial=1 number=1 layout=1\n"
                                          "break page=1 item=1 offset=0\n")
                               .arg(documentId, seriesId, title);
    const QString db = dir.filePath(QStringLiteral("book.db"));
    Vesk::Tools::buildBook(source, db);
    const QString package = dir.filePath(documentId + QStringLiteral(".mbk"));
    Vesk::Tools::writeBookPackage(db, QString(), {}, package, key.signer());
    QFile file(package);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace Vesk::Testing
