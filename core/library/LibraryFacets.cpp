// First: the library service declares a Library::Document that would hide
// the Document namespace in the indexer's declarations.
#include "core/library/Indexer.h"

#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/FacetModel.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IIndexModel.h"
#include "core/text/SqlTextFunctions.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMutex>
#include <QPointer>

#include <algorithm>

namespace Vesk::Library {

namespace {

// The series of the hits already read, by index row. Stored documents are
// read one by one, so a second search over the same hits reads none; any
// change of the index's rows forgets them.
struct FacetIndex
{
    QMutex mutex;
    QPointer<QAbstractItemModel> model;
    QMetaObject::Connection aboutToResetConnection;
    QMetaObject::Connection resetConnection;
    QHash<int, QString> seriesOfRow;
    int generation = 0; // counts the times the rows were forgotten
};

FacetIndex& documentsIndex()
{
    static FacetIndex index;
    return index;
}

int seriesColumn(const QAbstractItemModel* model)
{
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, Qt::EditRole).toString() ==
            DocumentIndexFieldNames::SeriesId)
            return column;
    return -1;
}

// The field whose values a facet of the search lists; -1 for one the
// library does not fill.
int fieldOfFacet(const QString& facet)
{
    if (facet == QLatin1String("Author"))
        return int(FieldName::Authors);
    if (facet == QLatin1String("Language"))
        return int(FieldName::Language);
    if (facet == QLatin1String("subject"))
        return int(FieldName::Subject);
    return -1;
}

QPointer<QAbstractItemModel>& subjectsIndex()
{
    static QPointer<QAbstractItemModel> index;
    return index;
}

QMutex& subjectsMutex()
{
    static QMutex mutex;
    return mutex;
}

// The values of the models' fields in the hits' documents, as they are
// stored: a document read for a search may carry marked-up values too.
QVector<FacetModel*> subjectFacets(const QList<int>& hits, const QVector<FacetModel*>& models,
                                   const std::function<bool()>& stop)
{
    QPointer<QAbstractItemModel> index;
    {
        QMutexLocker lock(&subjectsMutex());
        index = subjectsIndex();
    }
    if (!index)
        return models;
    QHash<QString, QHash<QString, int>> counts;
    QHash<QString, QStringList> order;
    for (int hit : hits) {
        if (stop())
            return models;
        const QModelIndex at = hit >= 0 ? index->index(hit, 0) : QModelIndex();
        const auto document = at.data(DocumentRole).value<std::shared_ptr<Search::Document>>();
        if (!document)
            continue;
        const auto* read = dynamic_cast<const Search::HighlightedDocument*>(document.get());
        for (FacetModel* model : models) {
            if (!model)
                continue;
            const QString field = model->fieldName();
            const QStringList values = read ? read->getOriginalFieldValues(field) : document->getFieldValues(field);
            for (const QString& value : values) {
                if (value.isEmpty())
                    continue;
                int& count = counts[field][value];
                if (count == 0)
                    order[field].append(value);
                ++count;
            }
        }
    }
    for (FacetModel* model : models) {
        if (!model)
            continue;
        const QString field = model->fieldName();
        QStringList values = order.value(field);
        const QHash<QString, int> fieldCounts = counts.value(field);
        std::stable_sort(values.begin(), values.end(), [&fieldCounts](const QString& a, const QString& b) {
            const int ca = fieldCounts.value(a);
            const int cb = fieldCounts.value(b);
            return ca != cb ? ca > cb : Utility::persianCompare(a, b) < 0;
        });
        model->beginResetModel();
        model->resetItems();
        for (const QString& value : qAsConst(values))
            model->addItem(value, value, fieldCounts.value(value));
        model->setAllFacetItemsCount(hits.size());
        model->endResetModel();
    }
    return models;
}

} // namespace

void LibraryService::setFacetIndex(FacetIndexType type, QAbstractItemModel* index)
{
    if (type == FacetIndexType::Subjects) {
        QMutexLocker lock(&subjectsMutex());
        subjectsIndex() = index;
        return;
    }
    if (type != FacetIndexType::Documents)
        return;
    FacetIndex& facets = documentsIndex();
    QMutexLocker lock(&facets.mutex);
    if (facets.model == index)
        return;
    QObject::disconnect(facets.aboutToResetConnection);
    QObject::disconnect(facets.resetConnection);
    facets.model = index;
    facets.seriesOfRow.clear();
    ++facets.generation;
    if (!index)
        return;
    const auto forget = [] {
        FacetIndex& f = documentsIndex();
        QMutexLocker lock(&f.mutex);
        f.seriesOfRow.clear();
        ++f.generation;
    };
    // Both ends of a reset: a search while the index is written reads rows
    // that its commit renumbers when it merges away deleted documents.
    facets.aboutToResetConnection =
        QObject::connect(index, &QAbstractItemModel::modelAboutToBeReset, index, forget, Qt::DirectConnection);
    facets.resetConnection =
        QObject::connect(index, &QAbstractItemModel::modelReset, index, forget, Qt::DirectConnection);
}

QVector<FacetModel*> LibraryService::getFacet(FacetIndexType type, const QList<int>& hits,
                                              const QVector<FacetModel*>& models,
                                              const std::function<bool()>& interrupted)
{
    const auto stop = [&interrupted] { return interrupted && interrupted(); };
    if (type == FacetIndexType::Subjects)
        return subjectFacets(hits, models, stop);
    QVector<FacetModel*> filled;
    for (FacetModel* model : models)
        if (model && (model->fieldName() == QLatin1String("Series") || fieldOfFacet(model->fieldName()) >= 0))
            filled << model;
    if (type != FacetIndexType::Documents || filled.isEmpty())
        return models;

    // The hits per series, in the order the hits first name them. The
    // lock is not held while the index reads a document.
    FacetIndex& facets = documentsIndex();
    QPointer<QAbstractItemModel> index;
    QHash<int, QString> known;
    int generation = 0;
    {
        QMutexLocker lock(&facets.mutex);
        index = facets.model;
        known = facets.seriesOfRow;
        generation = facets.generation;
    }
    QHash<int, QString> read;
    QHash<QString, int> hitsOfSeries;
    QStringList order;
    const auto* engine = qobject_cast<const Search::IIndexModel*>(index.data());
    const int column = index ? seriesColumn(index) : -1;
    const auto seriesIds =
        engine && column >= 0 ? engine->fieldColumn(DocumentIndexFieldNames::SeriesId) : nullptr;
    if (seriesIds) {
        // Counted by the series' numbers in the column; the ids are taken
        // only for the series the hits name.
        QVector<int> counts(seriesIds->values.size(), 0);
        QVector<int> ordinals;
        const int documents = seriesIds->ordinals.size();
        for (int hit : hits) {
            if (stop())
                break;
            const int ordinal = hit >= 0 && hit < documents ? seriesIds->ordinals.at(hit) : -1;
            if (ordinal < 0)
                continue;
            if (counts[ordinal]++ == 0)
                ordinals << ordinal;
        }
        for (int ordinal : qAsConst(ordinals)) {
            order << seriesIds->values.at(ordinal);
            hitsOfSeries.insert(order.constLast(), counts.at(ordinal));
        }
    }
    for (int hit : hits) {
        if (column < 0 || seriesIds || stop())
            break;
        QString series = known.value(hit);
        // A hit is a document number, which may lie at or above the row
        // count while deleted documents leave gaps: the index says which
        // numbers it can read.
        const QModelIndex at = series.isNull() && hit >= 0 ? index->index(hit, column) : QModelIndex();
        if (at.isValid()) {
            series = at.data(Qt::DisplayRole).toString();
            // Nothing is kept of a hit the index could not read yet.
            if (!series.isEmpty())
                read.insert(hit, series);
        }
        if (series.isEmpty())
            continue;
        if (!hitsOfSeries.contains(series))
            order << series;
        ++hitsOfSeries[series];
    }
    if (!read.isEmpty()) {
        QMutexLocker lock(&facets.mutex);
        if (facets.generation == generation && facets.model == index)
            facets.seriesOfRow.insert(read);
    }
    if (stop())
        return models;

    LibraryService* library = getInstance();
    for (FacetModel* model : filled) {
        const QString facet = model->fieldName();
        const int field = fieldOfFacet(facet);
        const QHash<QString, QStringList> valuesOfSeries =
            field < 0 ? QHash<QString, QStringList>() : library->getSeriesValues(order, field);
        model->beginResetModel();
        model->resetItems();
        for (const QString& series : qAsConst(order)) {
            if (stop())
                break;
            const int count = hitsOfSeries.value(series);
            if (field < 0) {
                model->addItem(series, series, count);
                continue;
            }
            QStringList values = valuesOfSeries.value(series);
            values.removeDuplicates();
            values.removeAll(QString());
            if (field == int(FieldName::Language)) {
                // One item for the series' languages together, as the
                // search asks for series of exactly those languages.
                if (!values.isEmpty())
                    model->addItem(values.join(QLatin1Char(',')), values.join(QLatin1Char(',')), count);
                continue;
            }
            for (const QString& value : qAsConst(values))
                model->addItem(value, value, count);
        }
        model->setAllFacetItemsCount(hits.size());
        model->endResetModel();
        if (stop())
            break;
    }
    return models;
}

} // namespace Vesk::Library
