#include "search/lucene/Similarity.h"

#include "search/lucene/LuceneText.h"

namespace Vesk::Search::LucenePlusPlus::Private {

namespace {

double weighted(const FactorPower& weight, double value)
{
    return weight.isNullifier() ? 1.0 : weight.calculate(value);
}

} // namespace

Similarity::Similarity(const SimilarityType& type) : m_type(type) {}

Similarity::~Similarity() = default;

double Similarity::lengthNorm(const Lucene::String& field, int32_t numTokens)
{
    const double norm = Lucene::DefaultSimilarity::lengthNorm(field, numTokens);
    if (!m_type.lengthNorm)
        return norm;
    return weighted(m_type.lengthNorm(fromWide(field)), norm);
}

double Similarity::tf(int32_t freq)
{
    return weighted(m_type.tf, Lucene::DefaultSimilarity::tf(double(freq)));
}

double Similarity::idf(int32_t docFreq, int32_t numDocs)
{
    return weighted(m_type.idf, Lucene::DefaultSimilarity::idf(docFreq, numDocs));
}

double Similarity::coord(int32_t overlap, int32_t maxOverlap)
{
    return weighted(m_type.coord, Lucene::DefaultSimilarity::coord(overlap, maxOverlap));
}

} // namespace Vesk::Search::LucenePlusPlus::Private
