#pragma once

#include "platform/os/Export.h"

#include "core/search/Types.h"

#include "search/lucene/LuceneText.h"

#include <functional>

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
    // In a field whose words are kept in a plain and a normal form, a
    // term of either kind weighs as rare as the two together: an index
    // keeps only the plain term where both forms are equal, so a folded
    // hit would otherwise weigh as much as an exact one.
    Lucene::IDFExplanationPtr idfExplain(const Lucene::TermPtr& term,
                                         const Lucene::SearcherPtr& searcher) override;
    using Lucene::DefaultSimilarity::idfExplain;

    // The fields read in both forms; none by default.
    void setFoldedFields(std::function<bool(const Lucene::String&)> folded);

private:
    SimilarityType m_type;
    std::function<bool(const Lucene::String&)> m_folded;
};

} // namespace Vesk::Search::LucenePlusPlus::Private
