#include "pdfviewer/plugin/PdfFormResources.h"

#include <QFile>

#include <Catalog.h>
#include <Form.h>
#include <goo/GooString.h>
#include <PDFDoc.h>

#include <memory>
#include <optional>

namespace Model {

bool formHasDefaultResources(const QString& filePath, const QByteArray& password)
{
    // poppler-qt5 does not show the form's dictionaries: read them with
    // poppler itself, from a document of our own.
    std::optional<GooString> secret;
    if (!password.isEmpty())
        secret.emplace(password.constData(), password.size());
    PDFDoc document(std::make_unique<GooString>(QFile::encodeName(filePath).constData()), secret, secret);
    if (!document.isOk())
        return false;
    Form* form = document.getCatalog()->getForm();
    return form && form->getDefaultResources();
}

} // namespace Model
