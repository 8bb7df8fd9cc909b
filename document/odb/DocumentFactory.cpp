/*
 * Turns document ids into database paths and makes Mbk documents from them. The availability check
 * and the creation both go through getDbName, so they look at the same file. One shared factory
 * holds the optional hooks and is registered with the core, so a hook set on it affects documents
 * made afterwards.
 */
#include "document/odb/DocumentFactory.h"

#include "core/settings/Settings.h"
#include "document/odb/Document.h"

#include <QFileInfo>

namespace Vesk::Document::ODB {

const std::shared_ptr<DocumentFactory>& DocumentFactory::instance()
{
    // Built on the first call; the language makes this initialisation safe when several threads
    // arrive at once.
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

void DocumentFactory::setIsPageMarkFunc(std::function<bool(const IPage*)> function)
{
    isPageMarkFunc = std::move(function);
}

QString DocumentFactory::getDbName(const QString& id) const
{
    // An empty id never reaches the hook and comes back as it is.
    if (idToDocumentMapFunc && !id.isEmpty())
        return idToDocumentMapFunc(id);
    return id;
}

QString DocumentFactory::getResearchDbName(const QString& id) const
{
    // Unlike getDbName, this hook is also asked about an empty id.
    if (idToResearchMapFunc)
        return idToResearchMapFunc(id);
    return Settings::instance()->getResearchDocumentFilePath(id, 1);
}

QSet<DocumentFormat> DocumentFactory::getAvailableFormats(const QString& id) const
{
    if (QFileInfo::exists(getDbName(id)))
        return {DocumentFormat::Mbk};
    return {};
}

std::shared_ptr<IDocument> DocumentFactory::createDocument(const QString& id, DocumentFormat format) const
{
    if (format != DocumentFormat::Mbk)
        return nullptr;
    const QString researchPath = getResearchDbName(id);
    const QString dbPath = getDbName(id);
    std::shared_ptr<Document> document(new Document(dbPath, researchPath));
    // Handed over only here: a hook set on the factory later does not reach documents already
    // made.
    if (isPageMarkFunc)
        document->setIsPageMarkFunc(isPageMarkFunc);
    return document;
}

void installDocumentFactory()
{
    IDocumentFactory::registerFactory(DocumentFormat::Mbk, DocumentFactory::instance());
}

} // namespace Vesk::Document::ODB
