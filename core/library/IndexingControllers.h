#pragma once

#include "platform/os/Export.h"

#include <QObject>

#include <functional>

namespace Vesk::Search {
struct Analyzer;
class IIndexModel;
} // namespace Vesk::Search

namespace Vesk::Import {

// Builds the subject search index on request. The index model comes from
// the factory its owner installs (the subject library); writing through it
// is one transaction, whose commit builds the index. Without a factory a
// request starts nothing.
class VESK_EXPORT DedazedIndexingController : public QObject
{
    Q_OBJECT
public:
    // Gives the index model to write for an analyzer; not owned.
    using SearchIndexerFactory = std::function<Search::IIndexModel*(const Search::Analyzer& analyzer)>;

    static DedazedIndexingController* instance();
    void setSearchIndexerFactoryMethod(SearchIndexerFactory factory);
    bool isIndexing() const { return m_indexing; }
public slots:
    // Runs on the calling thread; a request while one runs is dropped.
    void startIndexing();
signals:
    // False when the index could not be written; the index then stays as
    // it was.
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
