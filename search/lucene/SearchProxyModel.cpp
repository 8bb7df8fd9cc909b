#include "search/lucene/SearchProxyModel.h"

#include "core/models/Roles.h"
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "core/settings/AppConfig.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/Highlighter.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/IndexModelPrivate.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/Similarity.h"
#include "search/lucene/TokenFilter.h"

#include <lucene++/ConstantScoreQuery.h>
#include <lucene++/LuceneHeaders.h>
#include <lucene++/OpenBitSet.h>
#include <lucene++/OpenBitSetDISI.h>
#include <lucene++/TopFieldDocs.h>

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace Vesk::Search::LucenePlusPlus {

using namespace Lucene;
using Private::fromWide;
using Private::toWide;

namespace {
// Feature switch: scores are kept under a field sort too.
constexpr int kTrackScoresFeature = 34;
constexpr int kMaxClauses = 2048;

struct Hit
{
    int32_t doc;
    double score;
};

// Best first; equal scores in index order. A total order: ranking a part
// first and the rest later puts every hit where one full sort would.
bool ranksBefore(const Hit& a, const Hit& b)
{
    return a.score != b.score ? a.score > b.score : a.doc < b.doc;
}

// The word of a query at the 1-based column a parse error names, or its last
// word when the error lies past its end (a trailing "\\" or "^"); the whole
// text when the error names no column.
QString partAtFault(const QString& text, const QString& error)
{
    static const QRegularExpression columnAt(QStringLiteral("column (\\d+)"));
    const QRegularExpressionMatch match = columnAt.match(error);
    const QString trimmed = text.trimmed();
    if (!match.hasMatch() || trimmed.isEmpty())
        return trimmed;
    int at = qBound(0, match.captured(1).toInt() - 1, int(text.size()) - 1);
    while (at > 0 && text.at(at).isSpace())
        --at;
    int begin = at, end = at;
    while (begin > 0 && !text.at(begin - 1).isSpace())
        --begin;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    const QString word = text.mid(begin, end - begin);
    return word.isEmpty() ? trimmed : word;
}

// The part of a query that stands for more words than a search may hold: a
// range, a similar-word term, or a wildcard; the whole text when none is.
QString expandingPart(const QString& text)
{
    static const QRegularExpression parts[] = {
        QRegularExpression(QStringLiteral("[\\[{][^\\]}]*\\bTO\\b[^\\]}]*[\\]}]")),
        QRegularExpression(QStringLiteral("[^\\s~]+~[0-9.]*")),
        QRegularExpression(QStringLiteral("[^\\s*?]*[*?]\\S*"))};
    for (const QRegularExpression& part : parts) {
        const QRegularExpressionMatch match = part.match(text);
        if (match.hasMatch())
            return match.captured(0);
    }
    return text.trimmed();
}

// The rows a search ranks before it ends: a screen of a view, and the rows
// the worker highlights.
constexpr size_t kFirstRanked = 64;

// Every hit with its score, unordered: cheaper than a queue as long as the
// index, which keeps a scored object for every slot it may fill.
class AllHitsCollector : public Collector
{
public:
    explicit AllHitsCollector(std::vector<Hit>* hits) : m_hits(*hits) {}
    void setScorer(const ScorerPtr& scorer) override { m_scorer = scorer; }
    void collect(int32_t doc) override
    {
        m_hits.push_back({m_base + doc, m_scorer ? m_scorer->score() : 0.0});
    }
    void setNextReader(const IndexReaderPtr&, int32_t docBase) override { m_base = docBase; }
    bool acceptsDocsOutOfOrder() override { return true; }

private:
    std::vector<Hit>& m_hits;
    ScorerPtr m_scorer;
    int32_t m_base = 0;
};

// The documents of a segment a search's filter lets through; none without
// a filter, which lets every one through.
OpenBitSetPtr allowedIn(const FilterPtr& filter, const IndexReaderPtr& segment)
{
    if (!filter)
        return OpenBitSetPtr();
    const DocIdSetPtr set = filter->getDocIdSet(segment);
    if (const auto bits = boost::dynamic_pointer_cast<OpenBitSet>(set))
        return bits;
    const auto made = newLucene<OpenBitSetDISI>(segment->maxDoc());
    if (const DocIdSetIteratorPtr it = set ? set->iterator() : DocIdSetIteratorPtr())
        made->inPlaceOr(it);
    return made;
}

// A query that is a disjunction of terms, or of such disjunctions, without
// coordination (a word's forms in each of the query's fields): a term's
// weight, or the clauses of a boolean query with its boost.
struct Disjunction
{
    WeightPtr term;
    TermPtr termOf;
    SimilarityPtr similarity;
    double boost = 1.0;
    std::vector<Disjunction> clauses;
};

bool disjunctionOf(const IndexSearcherPtr& searcher, const QueryPtr& query, Disjunction& out)
{
    if (const auto term = boost::dynamic_pointer_cast<TermQuery>(query)) {
        out.term = query->createWeight(searcher);
        out.termOf = term->getTerm();
        out.similarity = query->getSimilarity(searcher);
        return true;
    }
    const BooleanQueryPtr boolean = boost::dynamic_pointer_cast<BooleanQuery>(query);
    if (!boolean || !boolean->isCoordDisabled() || boolean->getMinimumNumberShouldMatch() != 0)
        return false;
    const Collection<BooleanClausePtr> clauses = boolean->getClauses();
    if (clauses.empty())
        return false;
    out.boost = boolean->getBoost();
    for (const BooleanClausePtr& clause : clauses) {
        out.clauses.emplace_back();
        if (clause->getOccur() != BooleanClause::SHOULD ||
            !disjunctionOf(searcher, clause->getQuery(), out.clauses.back()))
            return false;
    }
    return true;
}

// As the boolean query's own weight sums and normalises its clauses.
double squaredWeights(const Disjunction& node)
{
    if (node.term)
        return node.term->sumOfSquaredWeights();
    double sum = 0;
    for (const Disjunction& clause : node.clauses)
        sum += squaredWeights(clause);
    return sum * node.boost * node.boost;
}

void normalize(Disjunction& node, double norm)
{
    if (node.term) {
        node.term->normalize(norm);
        return;
    }
    for (Disjunction& clause : node.clauses)
        normalize(clause, norm * node.boost);
}

// Adds each document's score of the node in a segment to `scores`, and
// marks it found: a boolean node's clauses summed in its scorer's order
// (the last clause first), each nested one summed on its own first.
void addScores(const Disjunction& node, const IndexReaderPtr& segment, std::vector<double>& scores,
               std::vector<char>& found)
{
    if (node.term) {
        // As the term's scorer scores, with its tables looked up once: the
        // scorer asks for the norm table anew at every document.
        const TermDocsPtr termDocs = segment->termDocs(node.termOf);
        if (!termDocs)
            return;
        const ByteArray norms = segment->norms(node.termOf->field());
        const double value = node.term->getValue();
        constexpr int32_t kCached = 32;
        double byFreq[kCached];
        for (int32_t f = 0; f < kCached; ++f)
            byFreq[f] = node.similarity->tf(f) * value;
        double decoded[256];
        const Collection<double> table = Similarity::getNormDecoder();
        for (int b = 0; b < 256; ++b)
            decoded[b] = table[b];
        Collection<int32_t> docs = Collection<int32_t>::newInstance(kCached);
        Collection<int32_t> freqs = Collection<int32_t>::newInstance(kCached);
        for (int32_t read = termDocs->read(docs, freqs); read > 0; read = termDocs->read(docs, freqs)) {
            for (int32_t i = 0; i < read; ++i) {
                const int32_t doc = docs[i], freq = freqs[i];
                const double raw = freq < kCached ? byFreq[freq] : node.similarity->tf(freq) * value;
                scores[size_t(doc)] += norms ? raw * decoded[norms[doc] & 0xFF] : raw;
                found[size_t(doc)] = 1;
            }
        }
        return;
    }
    for (auto clause = node.clauses.rbegin(); clause != node.clauses.rend(); ++clause) {
        if (clause->term) {
            addScores(*clause, segment, scores, found);
            continue;
        }
        std::vector<double> own(scores.size(), 0.0);
        std::vector<char> ownFound(found.size(), 0);
        addScores(*clause, segment, own, ownFound);
        for (size_t doc = 0; doc < own.size(); ++doc)
            if (ownFound[doc]) {
                scores[doc] += own[doc];
                found[doc] = 1;
            }
    }
}

// Every hit of a disjunction of terms with the score the boolean scorer
// gives it, scored a term at a time into a table of the segment, which
// costs far less than the scorer's buckets and heaps, and kept where the
// filter lets it through. False, with no hits, for any other query.
bool collectTermDisjunction(const IndexSearcherPtr& searcher, const QueryPtr& rewritten,
                            const FilterPtr& filter, std::vector<Hit>& hits)
{
    Disjunction top;
    if (!disjunctionOf(searcher, rewritten, top))
        return false;
    double norm = rewritten->getSimilarity(searcher)->queryNorm(squaredWeights(top));
    if (std::isinf(norm) || std::isnan(norm))
        norm = 1.0;
    normalize(top, norm);

    std::vector<IndexReaderPtr> segments;
    IndexModelPrivate::gatherSegments(searcher->getIndexReader(), segments);
    std::vector<double> scores;
    std::vector<char> found;
    int32_t base = 0;
    for (const IndexReaderPtr& segment : segments) {
        const int32_t maxDoc = segment->maxDoc();
        scores.assign(size_t(maxDoc), 0.0);
        found.assign(size_t(maxDoc), 0);
        addScores(top, segment, scores, found);
        const OpenBitSetPtr allowed = allowedIn(filter, segment);
        for (int32_t doc = 0; doc < maxDoc; ++doc)
            if (found[size_t(doc)] && (!allowed || allowed->get(doc)))
                hits.push_back({base + doc, scores[size_t(doc)]});
        base += maxDoc;
    }
    return true;
}

// Every hit of a query that scores its documents alike (a prefix, a
// wildcard, a range) that the filter lets through, read from bit sets with
// the one score its scorer gives each: in document order, which is their
// rank. False, with no hits, for any other query.
bool collectConstantScore(const IndexSearcherPtr& searcher, const QueryPtr& rewritten,
                          const FilterPtr& filter, std::vector<Hit>& hits)
{
    const auto constant = boost::dynamic_pointer_cast<ConstantScoreQuery>(rewritten);
    const FilterPtr matches = constant ? constant->getFilter() : FilterPtr();
    if (!matches)
        return false;
    const double score = constant->weight(searcher)->getValue();
    std::vector<IndexReaderPtr> segments;
    IndexModelPrivate::gatherSegments(searcher->getIndexReader(), segments);
    int32_t base = 0;
    for (const IndexReaderPtr& segment : segments) {
        const DocIdSetPtr set = matches->getDocIdSet(segment);
        const OpenBitSetPtr allowed = set ? allowedIn(filter, segment) : OpenBitSetPtr();
        if (const auto bits = boost::dynamic_pointer_cast<OpenBitSet>(set)) {
            const int64_t* words = bits->getBits().get();
            const int32_t count = bits->getNumWords();
            const int64_t* through = allowed ? allowed->getBits().get() : nullptr;
            const int32_t throughCount = allowed ? allowed->getNumWords() : count;
            const auto wordAt = [&](int32_t w) {
                return uint64_t(words[w]) & (!through           ? ~uint64_t(0)
                                             : w < throughCount ? uint64_t(through[w])
                                                                : 0);
            };
            size_t at = hits.size();
            size_t more = 0;
            for (int32_t w = 0; w < count; ++w)
                more += size_t(__builtin_popcountll(wordAt(w)));
            hits.resize(at + more);
            for (int32_t w = 0; w < count; ++w)
                for (uint64_t word = wordAt(w); word; word &= word - 1)
                    hits[at++] = {base + w * 64 + __builtin_ctzll(word), score};
        } else if (const DocIdSetIteratorPtr it = set ? set->iterator() : DocIdSetIteratorPtr()) {
            for (int32_t doc = it->nextDoc(); doc != DocIdSetIterator::NO_MORE_DOCS; doc = it->nextDoc())
                if (!allowed || allowed->get(doc))
                    hits.push_back({base + doc, score});
        }
        base += segment->maxDoc();
    }
    return true;
}

// Of any script: a query keeps its digits as typed, so plain terms may
// hold Persian or Arabic-Indic ones.
bool hasDigit(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}
// The fields a query looks for in their normal forms.
std::function<bool(const String&)> foldedFields(const Analyzer& analyzer)
{
    const auto folded = [](const AnalyzerType& type) {
        return type.tokenizer != TokenizerType::Keyword &&
               type.tokenFilters.contains(Vesk::Search::TokenFilter(TokenFilterType::Normal));
    };
    const bool byDefault = folded(analyzer.defaultAnalyzerType);
    std::set<String> exceptions;
    for (auto it = analyzer.fieldAnalyzerTypes.cbegin(); it != analyzer.fieldAnalyzerTypes.cend(); ++it)
        if (folded(it.value()) != byDefault)
            exceptions.insert(toWide(it.key()));
    return
        [byDefault, exceptions](const String& field) { return byDefault != (exceptions.count(field) > 0); };
}

} // namespace

class SearchProxyModelImpl
{
public:
    IndexModel* model = nullptr;
    bool lazyLoad = true;
    // The reader the rows were found in, kept for as long as they are:
    // their numbers are its numbers, whatever the index does meanwhile.
    IndexReaderPtr reader;
    // The hits, ranked up to `ranked`; the rest is ranked when a row past
    // it is first asked for.
    std::vector<Hit> hits;
    size_t ranked = 0;
    // The document of each row, once read.
    // Few of a large search's rows are ever read: a table by row, not a
    // slot for every hit.
    std::unordered_map<int, std::shared_ptr<HighlightedDocument>> documents;
    // The row of each document number, -1 for documents not found; made
    // when first asked for.
    std::vector<int> rowOfDocument;
    int maxDoc = 0;
    std::shared_ptr<Private::Highlighter> highlighter;
    std::function<void(HighlightedDocument&)> onDocumentRead;
    std::function<bool(HighlightedDocument&, const QStringList&)> onDocumentHighlighted;
    QStringList highlightFields;

    void reset()
    {
        reader.reset();
        hits.clear();
        ranked = 0;
        documents.clear();
        rowOfDocument.clear();
        maxDoc = 0;
        highlighter.reset();
        onDocumentRead = nullptr;
        onDocumentHighlighted = nullptr;
        highlightFields.clear();
    }

    // The hit of a row, ranked; under the results lock.
    const Hit* hitOfRow(int row)
    {
        if (row < 0 || size_t(row) >= hits.size())
            return nullptr;
        if (size_t(row) >= ranked) {
            std::sort(hits.begin() + std::ptrdiff_t(ranked), hits.end(), ranksBefore);
            ranked = hits.size();
        }
        return &hits[size_t(row)];
    }

    int rowOfHit(int document)
    {
        if (rowOfDocument.empty() && !hits.empty()) {
            hitOfRow(int(hits.size()) - 1);
            rowOfDocument.assign(size_t(std::max(0, maxDoc)), -1);
            for (size_t row = 0; row < hits.size(); ++row)
                if (size_t(hits[row].doc) < rowOfDocument.size())
                    rowOfDocument[size_t(hits[row].doc)] = int(row);
        }
        return document >= 0 && size_t(document) < rowOfDocument.size() ? rowOfDocument[size_t(document)]
                                                                        : -1;
    }
};

SearchProxyModel::SearchProxyModel(IndexModel* indexModel, QObject* parent)
    : SuperSearchProxyModel(parent), m_impl(std::make_shared<SearchProxyModelImpl>())
{
    if (indexModel && indexModel != sourceModel())
        setSourceModel(indexModel);
}

SearchProxyModel::~SearchProxyModel()
{
    terminate();
}

void SearchProxyModel::setSourceModel(QAbstractItemModel* model)
{
    if (model == sourceModel())
        return;
    beginResetModel();
    {
        QMutexLocker lock(&resultsMutex());
        m_impl->reset();
        m_impl->model = qobject_cast<IndexModel*>(model);
    }
    SuperSearchProxyModel::setSourceModel(model);
    endResetModel();
}

int SearchProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int frozen = m_frozenRowCount;
    if (frozen >= 0)
        return frozen;
    QMutexLocker lock(&resultsMutex());
    return int(m_impl->hits.size());
}

QVariant SearchProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return SuperSearchProxyModel::data(index, role);
    const int row = index.row();
    switch (role) {
    case DocumentRole: {
        QMutexLocker lock(&resultsMutex());
        const Hit* hit = m_impl->hitOfRow(row);
        if (!hit)
            return QVariant();
        std::shared_ptr<HighlightedDocument>& entry = m_impl->documents[row];
        if (!entry && m_impl->model) {
            const auto document = IndexModelPrivate::readDocument(*m_impl->model, m_impl->reader, hit->doc);
            if (document) {
                entry = document;
                if (m_impl->onDocumentRead)
                    m_impl->onDocumentRead(*document);
                if (m_impl->highlighter)
                    m_impl->highlighter->highlightDocument(*document);
                if (m_impl->onDocumentHighlighted)
                    m_impl->onDocumentHighlighted(*document, m_impl->highlightFields);
            }
        }
        if (!entry)
            return QVariant();
        return QVariant::fromValue(std::shared_ptr<Document>(entry));
    }
    case IdRole: {
        // The hit's number in its own reader, which the index's current
        // one may not know any more.
        QMutexLocker lock(&resultsMutex());
        const Hit* hit = m_impl->hitOfRow(row);
        return hit ? QVariant(hit->doc) : QVariant();
    }
    case ScoreRole: {
        QMutexLocker lock(&resultsMutex());
        // Scores are relative to the best; without a best score there is none.
        const Hit* hit = m_impl->hitOfRow(row);
        if (!hit || !(m_maxScore > 0) || !std::isfinite(m_maxScore))
            return QVariant();
        return hit->score / m_maxScore;
    }
    case Qt::DisplayRole: {
        if (displayRoleFunction())
            return SuperSearchProxyModel::data(index, role);
        const QString field = headerData(index.column(), Qt::Horizontal, IdRole).toString();
        if (field.isEmpty())
            return data(index, IdRole);
        const auto document = data(index, DocumentRole).value<std::shared_ptr<Document>>();
        if (!document || !m_impl->model)
            return SuperSearchProxyModel::data(index, role);
        return IIndexModel::Document2String(document.get(), field, m_impl->model->multiValueFieldSeparator());
    }
    case MultiValueRole: {
        const QString field = headerData(index.column(), Qt::Horizontal, IdRole).toString();
        const auto document = data(index, DocumentRole).value<std::shared_ptr<Document>>();
        if (field.isEmpty() || !document)
            return SuperSearchProxyModel::data(index, role);
        return document->getFieldValues(field);
    }
    default:
        return SuperSearchProxyModel::data(index, role);
    }
}

QVector<int> SearchProxyModel::hitIds() const
{
    QMutexLocker lock(&resultsMutex());
    const int hits = int(m_impl->hits.size());
    const int frozen = m_frozenRowCount;
    const int rows = frozen >= 0 ? frozen : hits;
    // Ranks every hit, as asking for the last row would.
    if (hits > 0)
        m_impl->hitOfRow(hits - 1);
    QVector<int> ids(rows, 0);
    for (int row = 0; row < std::min(rows, hits); ++row)
        ids[row] = m_impl->hits[size_t(row)].doc;
    return ids;
}

QVariant SearchProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return SuperSearchProxyModel::headerData(section, orientation, role);
}

QModelIndex SearchProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return QModelIndex();
    QMutexLocker lock(&resultsMutex());
    const Hit* hit = m_impl->hitOfRow(proxyIndex.row());
    return hit ? sourceModel()->index(hit->doc, proxyIndex.column()) : QModelIndex();
}

QModelIndex SearchProxyModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    int row = -1;
    {
        QMutexLocker lock(&resultsMutex());
        row = m_impl->rowOfHit(sourceIndex.row());
    }
    return row >= 0 ? index(row, sourceIndex.column()) : QModelIndex();
}

std::unique_ptr<ISearchProxyModel> SearchProxyModel::clone(QObject* parent) const
{
    return std::make_unique<SearchProxyModel>(m_impl->model, parent);
}

void SearchProxyModel::reset()
{
    beginResetModel();
    clearCurrentQuery();
    {
        QMutexLocker lock(&resultsMutex());
        m_impl->reset();
    }
    endResetModel();
}

std::shared_ptr<Utility::IHighlighter> SearchProxyModel::highlighter() const
{
    QMutexLocker lock(&resultsMutex());
    return m_impl->highlighter;
}

QString SearchProxyModel::escape(const QString& text) const
{
    // The characters the query syntax gives a meaning, as Lucene's parser escapes them.
    static const QString special = QStringLiteral("\\+-!():^[]\"{}~*?|&");
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (special.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

void SearchProxyModel::setLazyLoadDocument(bool lazy)
{
    m_impl->lazyLoad = lazy;
}

void SearchProxyModel::run()
{
    if (isAutoCompleteRun()) {
        QMutexLocker lock(&searchMutex());
        autoCompleteImpl();
        return;
    }
    {
        QMutexLocker lock(&searchMutex());
        auxiliaryData().reset();
        searchImpl(auxiliaryData());
        // The first rows before the facets, which read every hit: a view
        // asks for them as soon as the rows are in, and would read and mark
        // them itself meanwhile.
        lazyHighlight();
        makeFacets(auxiliaryData());
    }
    emit facetResultsFinished(facetResults());
}

void SearchProxyModel::searchImpl(std::unique_ptr<IAuxiliaryData>&)
{
    // The last search's table is filled again: a fresh one of a hundred
    // thousand hits costs more in page faults and copies as it grows than
    // the scoring does.
    std::vector<Hit> hits;
    {
        QMutexLocker lock(&resultsMutex());
        m_frozenRowCount = int(m_impl->hits.size());
        hits.swap(m_impl->hits);
        hits.clear();
        m_impl->reset();
    }
    struct Unfreeze
    {
        std::atomic_int& count;
        ~Unfreeze() { count = -1; }
    } unfreeze{m_frozenRowCount};

    const auto failed = [this](int code, int resultsCode) {
        setLastError(code);
        emit searchFinished(code);
        emit searchResultsFinished(resultsCode);
    };

    const std::shared_ptr<SearchQuery> current = currentQuery();
    if (!current) {
        failed(Error, NoResultList);
        return;
    }
    SearchQuery searchQuery(*current);
    searchQuery.query().setText(TokenFilter::preProcessRootInSearchQuery(searchQuery.query().text()));

    int count = 0;
    try {
        BooleanQuery::setMaxClauseCount(kMaxClauses);
        const IndexReaderPtr reader =
            m_impl->model ? m_impl->model->d_func()->currentReader() : IndexReaderPtr();
        if (!reader) {
            failed(NoIndex, NoResultList);
            return;
        }
        IndexSearcherPtr searcher = newLucene<IndexSearcher>(reader);
        const auto similarity = newLucene<Private::Similarity>(m_impl->model->similarityType());
        similarity->setFoldedFields(foldedFields(searchQuery.query().analyzer()));
        searcher->setSimilarity(similarity);
        const QueryPtr query = Private::searchQuery(reader, true, searchQuery.query());
        const auto [highlightQuery, highlightAnalyzer] =
            Private::highlightQuery(reader, true, searchQuery.query());
        const FilterPtr filter = Private::searchFilter(searchQuery.filter().get());
        hits.reserve(size_t(std::min(reader->numDocs(), 1 << 16)));
        const QueryPtr rewritten = searcher->rewrite(query);
        const bool inOrder = collectConstantScore(searcher, rewritten, filter, hits);
        if (!inOrder && !collectTermDisjunction(searcher, rewritten, filter, hits))
            searcher->search(query, filter, newLucene<AllHitsCollector>(&hits));
        size_t ranked = hits.size();
        if (searchQuery.sorts().isEmpty() && inOrder) {
            m_maxScore = hits.empty() ? 0.0 : hits.front().score;
        } else if (searchQuery.sorts().isEmpty()) {
            // The first rows now, the rest when they are first asked for.
            ranked = std::min(hits.size(), kFirstRanked);
            std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(ranked), hits.end(), ranksBefore);
            m_maxScore = hits.empty() ? 0.0 : hits.front().score;
        } else {
            if (AppConfig::instance()->hasConfig(kTrackScoresFeature))
                searcher->setDefaultFieldSortScoring(true, true);
            // A sorting collector refuses zero hits; an empty index is still searched.
            const int n = std::max(1, int(hits.size()));
            const TopDocsPtr top =
                searcher->search(query, filter, n, Private::searchSort(searchQuery.sorts()));
            if (!top) {
                failed(Error, NoResultList);
                return;
            }
            m_maxScore = top->maxScore;
            hits.clear();
            for (int i = 0; i < std::min(top->totalHits, n) && i < top->scoreDocs.size(); ++i)
                hits.push_back({top->scoreDocs[i]->doc, top->scoreDocs[i]->score});
            ranked = hits.size();
        }
        count = int(hits.size());
        {
            QMutexLocker lock(&resultsMutex());
            m_impl->reader = reader;
            m_impl->maxDoc = reader->maxDoc();
        }
        emit searchFinished(count);

        const auto settings = searchSettings().highlightSettings;
        {
            auto highlighter = std::make_shared<Private::Highlighter>(searcher, highlightQuery,
                                                                      highlightAnalyzer, searchSettings());
            QMutexLocker lock(&resultsMutex());
            m_impl->highlighter = std::move(highlighter);
            if (settings) {
                m_impl->onDocumentRead = settings->documentReadFunction;
                m_impl->onDocumentHighlighted = settings->documentFunction;
                m_impl->highlightFields = settings->highlightFields;
            }
        }

        // Every row at once; views keep the old count until the end.
        {
            QMutexLocker lock(&resultsMutex());
            m_impl->hits = std::move(hits);
            m_impl->ranked = ranked;
        }
        // Progress at the first row and at every hundredth of the rows.
        const int step = std::max(1, (count + 99) / 100);
        if (m_impl->lazyLoad) {
            for (int row = 0; row < count && !isInterruptionRequested(); row += step)
                emit searchResultsProgress(row, count);
        } else {
            for (int row = 0; row < count && !isInterruptionRequested(); ++row) {
                data(index(row, 0), DocumentRole);
                if (row % step == 0)
                    emit searchResultsProgress(row, count);
            }
        }
    } catch (const LuceneException& error) {
        qDebug() << "The search failed:" << fromWide(error.getError());
        // A query the engine cannot search says which part of it is at fault.
        const QString text = searchQuery.query().text();
        if (error.getType() == LuceneException::QueryParser)
            setQueryFault(QueryFault::Unreadable, partAtFault(text, fromWide(error.getError())));
        else if (error.getType() == LuceneException::TooManyClauses)
            setQueryFault(QueryFault::TooManyWords, expandingPart(text));
        else
            setLastError(Error);
        emit searchFinished(Error);
        emit searchResultsFinished(count > 0 ? ResultsFailed : NoResultList);
        return;
    } catch (const std::exception& error) {
        qDebug() << "The search failed:" << error.what();
        failed(Error, count > 0 ? ResultsFailed : NoResultList);
        return;
    }
    m_frozenRowCount = -1;
    emit searchResultsFinished(ResultsReady);
}

void SearchProxyModel::autoCompleteImpl()
{
    try {
        const IndexReaderPtr reader =
            m_impl->model ? m_impl->model->d_func()->currentReader() : IndexReaderPtr();
        const std::shared_ptr<SearchQuery> current = currentQuery();
        if (!reader || !current) {
            setLastError(NoCompletion);
            emit autoCompleteFinished(NoCompletion);
            return;
        }
        SetTerm terms = SetTerm::newInstance();
        Private::queryTerms(terms, reader, current->query());
        const auto folded = foldedFields(current->query().analyzer());
        QStringList words;
        for (const TermPtr& term : terms) {
            if (isInterruptionRequested())
                return;
            const QString text = fromWide(term->text());
            if (text.isEmpty() || hasDigit(text))
                continue;
            // Words are offered in their normal forms; the index keeps the
            // plain term of a word written in its normal form, and of others.
            if (text.at(0) == QLatin1Char('p') && folded(term->field()) &&
                !Private::TokenFilter::isNormalForm(text.mid(1)))
                continue;
            words.append(text.mid(1));
        }
        if (isInterruptionRequested())
            return;
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        autoCompleteResults_push_all(words);
        emit autoCompleteFinished(NoError);
    } catch (const LuceneException& error) {
        qDebug() << "The completion failed:" << fromWide(error.getError());
        setLastError(Error);
        emit autoCompleteFinished(Error);
    }
}

} // namespace Vesk::Search::LucenePlusPlus
