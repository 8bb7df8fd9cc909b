#pragma once

#include "platform/os/Export.h"

#include "core/search/Types.h"

#include "search/lucene/LuceneText.h"

namespace Vesk::Search::LucenePlusPlus::Private {

// Lucene++'s default scoring with term frequency, inverse document
// frequency, coordination and per-field length norms weighted as an index
// asks. A nullifying weight makes its factor exactly 1.
class VESK_EXPORT Similarity : public Lucene::DefaultSimilarity
{
public:
    explicit Similarity(const SimilarityType& type);
    ~Similarity() override;

    double lengthNorm(const Lucene::String& field, int32_t numTokens) override;
    using Lucene::DefaultSimilarity::tf;
    // Integer frequencies only: sloppy phrase frequencies keep the default.
    double tf(int32_t freq) override;
    double idf(int32_t docFreq, int32_t numDocs) override;
    double coord(int32_t overlap, int32_t maxOverlap) override;

private:
    SimilarityType m_type;
};

} // namespace Vesk::Search::LucenePlusPlus::Private
