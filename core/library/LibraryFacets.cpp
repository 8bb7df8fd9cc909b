// First: the library service declares a Library::Document that would hide
// the Document namespace in the indexer's declarations.
#include "core/library/Indexer.h"

#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/FacetModel.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMutex>
#include <QPointer>

namespace Vesk::Library {

namespace {

// The series of the hits already read, by index row. Stored documents are
// read one by one, so a second search over the same hits reads none; any
// change of the index's rows forgets them.
struct FacetIndex
{
    QMutex mutex;
    QPointer<QAbstractItemModel> model;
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

} // namespace

void LibraryService::setFacetIndex(FacetIndexType type, QAbstractItemModel* index)
{
    if (type != FacetIndexType::Documents)
        return;
    FacetIndex& facets = documentsIndex();
    QMutexLocker lock(&facets.mutex);
    if (facets.model == index)
        return;
    QObject::disconnect(facets.resetConnection);
    facets.model = index;
    facets.seriesOfRow.clear();
    ++facets.generation;
    if (!index)
        return;
    facets.resetConnection = QObject::connect(
        index, &QAbstractItemModel::modelAboutToBeReset, index,
        [] {
            FacetIndex& f = documentsIndex();
            QMutexLocker forget(&f.mutex);
            f.seriesOfRow.clear();
            ++f.generation;
        },
        Qt::DirectConnection);
}

QVector<FacetModel*> LibraryService::getFacet(FacetIndexType type, const QList<int>& hits,
                                              const QVector<FacetModel*>& models,
                                              const std::function<bool()>& interrupted)
{
    const auto stop = [&interrupted] { return interrupted && interrupted(); };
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
    const int column = index ? seriesColumn(index) : -1;
    const int rows = index ? index->rowCount() : 0;
    for (int hit : hits) {
        if (column < 0 || stop())
            break;
        QString series = known.value(hit);
        if (series.isNull() && hit >= 0 && hit < rows) {
            series = index->data(index->index(hit, column), Qt::DisplayRole).toString();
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
            QStringList values = library->getSeriesValues(series, field);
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
