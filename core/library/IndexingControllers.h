#pragma once

#include "platform/os/Export.h"

#include <QObject>

namespace Vesk::Import {

// Builds the search index of the books' decorated words on request. The
// indexer itself comes with the search engine; until then a request starts
// nothing.
class VESK_EXPORT DedazedIndexingController : public QObject
{
    Q_OBJECT
public:
    static DedazedIndexingController* instance();
public slots:
    void startIndexing();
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
