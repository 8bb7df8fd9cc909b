/*
 * Scales Lucene++'s default score factors by the weights of the SimilarityType kept at
 * construction. Each factor override takes the default value first and passes it through one
 * shared helper. The idf of a term in a folded field goes another way: the document counts of its
 * two forms are added before the same weighting. The predicate choosing those fields has to be set
 * before a search for it to count there.
 */
#include "search/lucene/Similarity.h"

#include "search/lucene/LuceneText.h"

#include <lucene++/Explanation.h>

namespace Vesk::Search::LucenePlusPlus::Private {

namespace {

double weighted(const FactorPower& weight, double value)
{
    return weight.isNullifier() ? 1.0 : weight.calculate(value);
}

// Carries an idf that is already weighted, with the counts behind it for the explanation text.
class FoldedIdf : public Lucene::IDFExplanation
{
public:
    FoldedIdf(double idf, int32_t docFreq, int32_t maxDoc) : m_idf(idf), m_docFreq(docFreq), m_maxDoc(maxDoc)
    {}
    double getIdf() override { return m_idf; }
    Lucene::String explain() override
    {
        return L"idf(docFreq of both forms=" + Lucene::StringUtils::toString(m_docFreq) + L", maxDocs=" +
               Lucene::StringUtils::toString(m_maxDoc) + L")";
    }

private:
    double m_idf;
    int32_t m_docFreq;
    int32_t m_maxDoc;
};

} // namespace

Similarity::Similarity(const SimilarityType& type) : m_type(type) {}

Similarity::~Similarity() = default;

double Similarity::lengthNorm(const Lucene::String& field, int32_t numTokens)
{
    const double norm = Lucene::DefaultSimilarity::lengthNorm(field, numTokens);
    // Calling an empty std::function throws, so without a callback the default norm stands.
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

Lucene::IDFExplanationPtr Similarity::idfExplain(const Lucene::TermPtr& term,
                                                 const Lucene::SearcherPtr& searcher)
{
    const Lucene::String& text = term->text();
    // The length test comes before text[0] is read and also leaves a bare prefix to the default.
    if (!m_folded || text.size() < 2 || (text[0] != L'p' && text[0] != L'n') || !m_folded(term->field()))
        return Lucene::DefaultSimilarity::idfExplain(term, searcher);
    Lucene::String other = text;
    other[0] = text[0] == L'p' ? L'n' : L'p';
    // With p-form in 3 documents and n-form in 5, either term gets 8; a document holding both
    // counts twice.
    const int32_t docFreq =
        searcher->docFreq(term) + searcher->docFreq(Lucene::newLucene<Lucene::Term>(term->field(), other));
    const int32_t maxDoc = searcher->maxDoc();
    return Lucene::newLucene<FoldedIdf>(idf(docFreq, maxDoc), docFreq, maxDoc);
}

void Similarity::setFoldedFields(std::function<bool(const Lucene::String&)> folded)
{
    m_folded = std::move(folded);
}

} // namespace Vesk::Search::LucenePlusPlus::Private
