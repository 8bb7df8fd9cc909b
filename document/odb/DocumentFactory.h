#pragma once

#include "core/document/IDocumentFactory.h"
#include "platform/os/Export.h"

#include <functional>
#include <memory>

namespace Vesk::Document {
class IPage;
}

namespace Vesk::Document::ODB {

// Makes book-database documents (format 2). Without hooks, a document id is
// the path of its book database.
class VESK_EXPORT DocumentFactory : public IDocumentFactory
{
public:
    DocumentFactory() = default;

    static const std::shared_ptr<DocumentFactory>& instance();

    void setIdToDocumentMapFunc(std::function<QString(const QString&)> function);
    void setIdToResearchMapFunc(std::function<QString(const QString&)> function);
    void setIsPageMarkFunc(std::function<bool(const IPage*)> function);

    QSet<DocumentFormat> getAvailableFormats(const QString& id) const override;
    using IDocumentFactory::createDocument;
    std::shared_ptr<IDocument> createDocument(const QString& id, DocumentFormat format) const override;

private:
    QString getDbName(const QString& id) const;
    QString getResearchDbName(const QString& id) const;

    std::function<QString(const QString&)> idToDocumentMapFunc;
    std::function<QString(const QString&)> idToResearchMapFunc;
    std::function<bool(const IPage*)> isPageMarkFunc;
};

// Registers the factory for format 2 with the core library.
VESK_EXPORT void installDocumentFactory();

} // namespace Vesk::Document::ODB
