/*
 * Keeps two process-wide tables, factories by format and reusable documents by id and format, each
 * behind its own read-write lock. The default instance passes a request on to the registered
 * factories, so a format must be registered before a document of it can be made. Reusable
 * documents are looked up in the cache first and made through the virtual createDocument when
 * absent. The calls without a format ask instance() which formats the id has.
 */
#include "core/document/IDocumentFactory.h"

#include "core/document/IDocument.h"

#include <QMap>
#include <QMutex>
#include <QPair>
#include <QReadWriteLock>

#include <map>

namespace Vesk::Document {

namespace {

// The lock guards the map and not the factories in it: they are called through copied pointers
// after the lock is released.
struct Registry
{
    QReadWriteLock lock;
    std::map<int, std::shared_ptr<IDocumentFactory>> factories;
};

Registry& registry()
{
    // Built on the first call, so a registration made during static initialization elsewhere finds
    // a ready table.
    static Registry r;
    return r;
}

// Holds strong references: a document stays alive here until removeDocumentFromCache takes it out.
struct Cache
{
    QReadWriteLock lock;
    QMap<QPair<QString, int>, std::shared_ptr<IDocument>> documents;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The process-wide factory: asks the registered factories.
class RegistryFactory : public IDocumentFactory
{
public:
    QSet<DocumentFormat> getAvailableFormats(const QString& id) const override
    {
        QSet<DocumentFormat> formats;
        std::map<int, std::shared_ptr<IDocumentFactory>> factories;
        {
            // Copies the map under the lock and asks the factories afterwards, so a slow factory
            // holds up no registration, and one that registers another does not wait on itself.
            QReadLocker lock(&registry().lock);
            factories = registry().factories;
        }
        for (const auto& [format, factory] : factories)
            formats += factory->getAvailableFormats(id);
        return formats;
    }

    std::shared_ptr<IDocument> createDocument(const QString& id, DocumentFormat format) const override
    {
        auto factory = registeredFactory(format);
        return factory ? factory->createDocument(id, format) : nullptr;
    }
};

std::shared_ptr<IDocumentFactory>& instanceSlot()
{
    static std::shared_ptr<IDocumentFactory> factory = std::make_shared<RegistryFactory>();
    return factory;
}

} // namespace

IDocumentFactory::~IDocumentFactory() = default;

std::shared_ptr<IDocument> IDocumentFactory::createReusableDocument(const QString& id,
                                                                    DocumentFormat format) const
{
    const auto key = qMakePair(id, int(format));
    {
        QReadLocker lock(&cache().lock);
        auto it = cache().documents.constFind(key);
        if (it != cache().documents.constEnd())
            return it.value();
    }
    auto document = createDocument(id, format);
    if (!document)
        return nullptr;
    // No lock is held while the document is made, so two threads may both make one. The later one
    // finds the first document here, returns that and drops its own, and both callers share one
    // object.
    QWriteLocker lock(&cache().lock);
    auto it = cache().documents.constFind(key);
    if (it != cache().documents.constEnd())
        return it.value();
    cache().documents.insert(key, document);
    return document;
}

std::shared_ptr<IDocument> IDocumentFactory::createReusableDocument(const QString& id) const
{
    const DocumentFormat format = getDocumentformat(id);
    return format == DocumentFormat::None ? nullptr : createReusableDocument(id, format);
}

std::shared_ptr<IDocument> IDocumentFactory::createDocument(const QString& id) const
{
    const DocumentFormat format = getDocumentformat(id);
    return format == DocumentFormat::None ? nullptr : createDocument(id, format);
}

bool IDocumentFactory::registerFactory(DocumentFormat format, std::shared_ptr<IDocumentFactory> factory)
{
    if (!factory)
        return false;
    QWriteLocker lock(&registry().lock);
    // emplace leaves an existing entry alone and reports false, which is how a second factory is
    // refused.
    return registry().factories.emplace(int(format), std::move(factory)).second;
}

std::shared_ptr<IDocumentFactory> IDocumentFactory::registeredFactory(DocumentFormat format)
{
    QReadLocker lock(&registry().lock);
    auto it = registry().factories.find(int(format));
    return it == registry().factories.end() ? nullptr : it->second;
}

const std::shared_ptr<IDocumentFactory>& IDocumentFactory::instance()
{
    return instanceSlot();
}

void IDocumentFactory::setInstance(std::shared_ptr<IDocumentFactory> factory)
{
    instanceSlot() = factory ? std::move(factory) : std::make_shared<RegistryFactory>();
}

DocumentFormat IDocumentFactory::getDocumentformat(const QString& id)
{
    const QSet<DocumentFormat> formats = instance()->getAvailableFormats(id);
    // The order of this list is the order of preference: an id available as Mbk and Pbk gives Mbk.
    for (DocumentFormat f : {DocumentFormat::Vbk, DocumentFormat::Mbk, DocumentFormat::Pbk})
        if (formats.contains(f))
            return f;
    return DocumentFormat::None;
}

void IDocumentFactory::removeDocumentFromCache(const QString& id, DocumentFormat format,
                                               const IDocument* only) const
{
    // Declared outside the locked block so that the last reference goes after the unlock. The lock
    // is not recursive, so a document whose destructor asked the cache would otherwise block on
    // itself.
    std::shared_ptr<IDocument> released;
    {
        QWriteLocker lock(&cache().lock);
        const auto key = qMakePair(id, int(format));
        // An absent key gives a null value here, which differs from a non-null `only`, so nothing
        // is taken.
        if (!only || cache().documents.value(key).get() == only)
            released = cache().documents.take(key);
    }
}

bool IDocumentFactory::isCached(const QString& id, DocumentFormat format)
{
    QReadLocker lock(&cache().lock);
    return cache().documents.contains(qMakePair(id, int(format)));
}

} // namespace Vesk::Document
