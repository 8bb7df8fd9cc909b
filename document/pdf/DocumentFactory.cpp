/*
 * Turns a document key into a PDF book. The format probe and the creation of a document both go
 * through the same key-to-path lookup, which a hook can replace, so hooks belong in place before
 * the first key is looked up. Installing puts the one shared factory under the Pbk format.
 */
#include "document/pdf/DocumentFactory.h"

#include "core/settings/Settings.h"
#include "document/pdf/Document.h"

#include <QFileInfo>

namespace Vesk::Document::PDF {

const std::shared_ptr<DocumentFactory>& DocumentFactory::instance()
{
    static const std::shared_ptr<DocumentFactory> factory = std::make_shared<DocumentFactory>();
    return factory;
}

void DocumentFactory::setIdToDocumentMapFunc(std::function<QString(const QString&)> function)
{
    idToDocumentMapFunc = std::move(function);
}

void DocumentFactory::setIdToResearchMapFunc(std::function<QString(const QString&)> function)
{
    idToResearchMapFunc = std::move(function);
}

QString DocumentFactory::getFileName(const QString& id) const
{
    // An empty key skips the hook and comes back as it is; as a path it names no file, so
    // getAvailableFormats() then answers with an empty set.
    if (idToDocumentMapFunc && !id.isEmpty())
        return idToDocumentMapFunc(id);
    return id;
}

QString DocumentFactory::getResearchDbName(const QString& id) const
{
    if (idToResearchMapFunc)
        return idToResearchMapFunc(id);
    return Settings::instance()->getResearchDocumentFilePath(id, 1);
}

QSet<DocumentFormat> DocumentFactory::getAvailableFormats(const QString& id) const
{
    if (QFileInfo::exists(getFileName(id)))
        return {DocumentFormat::Pbk};
    return {};
}

std::shared_ptr<IDocument> DocumentFactory::createDocument(const QString& id, DocumentFormat format) const
{
    if (format != DocumentFormat::Pbk)
        return nullptr;
    const QString researchPath = getResearchDbName(id);
    const QString filePath = getFileName(id);
    // Whether the file exists isn't checked here; that is left to getAvailableFormats().
    return std::shared_ptr<Document>(new Document(filePath, researchPath));
}

void installDocumentFactory()
{
    IDocumentFactory::registerFactory(DocumentFormat::Pbk, DocumentFactory::instance());
}

} // namespace Vesk::Document::PDF
