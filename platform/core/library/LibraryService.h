#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

namespace Vesk::Library {

// The user's library: the books imported, their series and volumes.
class VESK_EXPORT LibraryService : public QObject
{
    Q_OBJECT
public:
    static LibraryService* getInstance();
    // Replaces the process-wide service (tests); null restores the default.
    static void setInstance(std::shared_ptr<LibraryService> service);

    LibraryService();
    ~LibraryService() override;

    // Imports book packages given by path.
    virtual void import(const QStringList& files);
    // Documents imported but not yet in the search index.
    virtual QStringList notIndexedDocuments() const;
};

// A background indexer of the library.
class VESK_EXPORT Indexer : public QThread
{
    Q_OBJECT
public:
    static Indexer* libraryIndexerInstance();
    static Indexer* searchIndexerInstance();

protected:
    void run() override {}
};

} // namespace Vesk::Library
