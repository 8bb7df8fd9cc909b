#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QSet>
#include <QString>

#include <memory>

namespace Vesk::Document {

class IDocument;

// Makes documents of one or more formats. The process-wide factory,
// instance(), hands each request to the factory registered for its format
// and keeps one reusable document per id and format.
class VESK_EXPORT IDocumentFactory
{
public:
    virtual ~IDocumentFactory();
    // The cached document of the id and format, made on first request.
    virtual std::shared_ptr<IDocument> createReusableDocument(const QString& id, DocumentFormat format) const;
    // The same in the first format the id is available in.
    virtual std::shared_ptr<IDocument> createReusableDocument(const QString& id) const;
    virtual QSet<DocumentFormat> getAvailableFormats(const QString& id) const = 0;
    virtual std::shared_ptr<IDocument> createDocument(const QString& id, DocumentFormat format) const = 0;
    virtual std::shared_ptr<IDocument> createDocument(const QString& id) const;

    // Registers the factory of a format; a second one for a format is refused.
    static bool registerFactory(DocumentFormat format, std::shared_ptr<IDocumentFactory> factory);
    // The factory registered for a format, or null.
    static std::shared_ptr<IDocumentFactory> registeredFactory(DocumentFormat format);
    static const std::shared_ptr<IDocumentFactory>& instance();
    // Replaces the process-wide factory (tests); null restores the default.
    static void setInstance(std::shared_ptr<IDocumentFactory> factory);
    // The first format the id is available in; None when there is none.
    static DocumentFormat getDocumentformat(const QString& id);

    // Drops the cached document of the id and format; with `only`, only when
    // the cache holds that very document (a newer one of the id, made after
    // its volume was imported again, stays). The document is released after
    // the cache's lock, and never called from here.
    void removeDocumentFromCache(const QString& id, DocumentFormat format,
                                 const IDocument* only = nullptr) const;
    // Whether the cache holds a document for the id and format.
    static bool isCached(const QString& id, DocumentFormat format);
};

} // namespace Vesk::Document
