#pragma once

#include "platform/os/Export.h"

#include <QObject>

#include <functional>
#include <memory>

namespace Vesk::Search {
struct Analyzer;
class IIndexModel;
} // namespace Vesk::Search

namespace Vesk::Import {

// Builds the subject search index on request, on a thread of its own: a
// rebuild reads every subject and writes the whole index. The index model
// comes from the factory its owner installs (the subject library), called
// on that thread; writing through it is one transaction, whose commit
// builds the index. Without a factory a request starts nothing.
class VESK_EXPORT DedazedIndexingController : public QObject
{
    Q_OBJECT
public:
    // Makes the index model to write for an analyzer, on and for the
    // calling thread; the controller owns it for the rebuild.
    using SearchIndexerFactory =
        std::function<std::unique_ptr<Search::IIndexModel>(const Search::Analyzer& analyzer)>;

    static DedazedIndexingController* instance();
    void setSearchIndexerFactoryMethod(SearchIndexerFactory factory);
    bool isIndexing() const { return m_indexing; }
public slots:
    // Starts a rebuild and returns; a request while one runs is dropped.
    // The program waits for a running rebuild as it quits.
    void startIndexing();
signals:
    // On the controller's thread, once the rebuild has ended. False when
    // the index could not be written; the index then stays as it was.
    void indexingFinished(bool succeeded);

private:
    SearchIndexerFactory m_factory;
    bool m_indexing = false;
};

// Builds the search index of the subject trees on request; as above.
class VESK_EXPORT SubjectTreeIndexingController : public QObject
{
    Q_OBJECT
public:
    static SubjectTreeIndexingController* instance();
public slots:
    void startIndexing();
};

} // namespace Vesk::Import
