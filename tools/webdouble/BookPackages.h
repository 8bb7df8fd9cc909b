#pragma once

#include "tools/bookbuilder/BookPackageWriter.h"

#include <QByteArray>
#include <QString>
#include <QtCrypto>

namespace Vesk::Testing {

// A signing key made for one run: the program checks packages with its
// public half (Settings::setPackagePublicKey). Needs a QCA::Initializer.
class PackageKey
{
public:
    PackageKey();
    QByteArray publicKeyDer() const;
    Vesk::Tools::Signer signer() const;

private:
    QCA::PrivateKey m_key;
};

// The bytes of a book package of a small one-volume book, written by the
// book builder and signed with `key`.
QByteArray makeBookPackage(const QString& documentId, const QString& seriesId, const QString& title,
                           const PackageKey& key);

} // namespace Vesk::Testing
