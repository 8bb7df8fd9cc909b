#include "tools/bookbuilder/BookPackageWriter.h"

#include "core/document/Metadata.h"
#include "core/library/BookPackage.h"
#include "platform/db/Database.h"

#include <QFileInfo>
#include <QtCrypto>

#include <stdexcept>

namespace Vesk::Tools {

void writeBookPackage(const QString& databasePath, const QString& coverPath, const QStringList& imagePaths,
                      const QString& packagePath, const Signer& sign)
{
    QString xml;
    {
        auto db = Db::Database::open(databasePath, Db::Database::ReadOnly);
        const auto rows = db->select(QStringLiteral("SELECT \"value\" FROM \"ExtraData\" WHERE \"key\" = ?"),
                                     {QStringLiteral("info")}, 1);
        if (!rows.isEmpty())
            xml = QString::fromUtf8(rows.first().value(0).toByteArray());
    }
    const auto info =
        Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), QMap<QString, unsigned int>());
    const auto series = info->getSeriesInfo();
    if (info->getId().isEmpty() || !series)
        throw std::runtime_error("the book database has no metadata naming its volume and series");

    QVector<QPair<QString, QString>> members{{info->getId() + QStringLiteral(".db"), databasePath}};
    if (!coverPath.isEmpty())
        members.append({series->getId() + QStringLiteral(".jpg"), coverPath});
    for (const QString& image : imagePaths)
        members.append({QFileInfo(image).fileName(), image});
    QString error;
    if (!Library::BookPackage::write(packagePath, xml, members, sign, &error))
        throw std::runtime_error(error.toStdString());
}

Signer signerFromPemFile(const QString& privateKeyPath)
{
    // QCA stays initialised for as long as the signer lives.
    auto qca = std::make_shared<QCA::Initializer>();
    QCA::ConvertResult result = QCA::ErrorDecode;
    QCA::PrivateKey key = QCA::PrivateKey::fromPEMFile(privateKeyPath, QCA::SecureArray(), &result);
    if (result != QCA::ConvertGood || key.isNull() || !key.canSign())
        throw std::runtime_error("the private key cannot be read: " + privateKeyPath.toStdString());
    return [qca, key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); };
}

} // namespace Vesk::Tools
