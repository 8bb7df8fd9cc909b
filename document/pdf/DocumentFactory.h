#pragma once

#include "core/document/IDocumentFactory.h"
#include "platform/os/Export.h"

#include <functional>
#include <memory>

namespace Vesk::Document::PDF {

// Makes PDF book documents (format 3). Without hooks, a document key is the
// path of its PDF file.
class VESK_EXPORT DocumentFactory : public IDocumentFactory
{
public:
    DocumentFactory() = default;

    static const std::shared_ptr<DocumentFactory>& instance();

    void setIdToDocumentMapFunc(std::function<QString(const QString&)> function);
    void setIdToResearchMapFunc(std::function<QString(const QString&)> function);

    QSet<DocumentFormat> getAvailableFormats(const QString& id) const override;
    using IDocumentFactory::createDocument;
    std::shared_ptr<IDocument> createDocument(const QString& id, DocumentFormat format) const override;

private:
    QString getFileName(const QString& id) const;
    QString getResearchDbName(const QString& id) const;

    std::function<QString(const QString&)> idToDocumentMapFunc;
    std::function<QString(const QString&)> idToResearchMapFunc;
};

// Registers the factory for format 3 with the core library.
VESK_EXPORT void installDocumentFactory();

} // namespace Vesk::Document::PDF
