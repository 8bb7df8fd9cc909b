#pragma once

#include "platform/os/Export.h"

#include <QNetworkRequest>
#include <QString>

namespace Vesk::Service {

namespace Content {
// Content downloads by id from the content service. An id that is not made
// of ASCII letters, digits and "_" gives a request without address.
struct VESK_EXPORT Request
{
    static QNetworkRequest downloadMbk(const QString& id, const QString& version);
    static QNetworkRequest downloadSampleMbk(const QString& id, const QString& version);
    static QNetworkRequest downloadPbk(const QString& id, const QString& version);
};
} // namespace Content

namespace UpdateData {
// The same downloads for an edition's own list of books (`list`).
struct VESK_EXPORT Request
{
    static QNetworkRequest downloadMbk(const QString& id, const QString& version, int list);
    static QNetworkRequest downloadPbk(const QString& id, const QString& version, int list);
};
} // namespace UpdateData

// Whether an id may be part of an address or a file name.
VESK_EXPORT bool isValidContentId(const QString& id);

} // namespace Vesk::Service
