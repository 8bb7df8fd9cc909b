#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk {
class FacetModel;
}

namespace Vesk::Search {

class HighlightedDocument;
class IAuxiliaryData;
class ISearchProxyModel;

// How hits are marked in the documents of a search: the tags around a hit,
// how many fragments of a long text are kept and what stands between them.
class VESK_EXPORT HighlightSettings
{
public:
    explicit HighlightSettings(const QString& preTag = QStringLiteral("<b>"),
                               const QString& postTag = QStringLiteral("</b>"), int fragmentCount = 3,
                               const QString& separator = QStringLiteral("..."));
    HighlightSettings(const HighlightSettings&);
    HighlightSettings& operator=(const HighlightSettings&);
    virtual ~HighlightSettings();

    // Sets the four values of the constructor; the field lists and the
    // functions stay.
    virtual void reset(const QString& preTag, const QString& postTag, int fragmentCount,
                       const QString& separator);
    // A copy of the same class.
    virtual std::unique_ptr<HighlightSettings> clone() const;

    QString preTag;
    QString postTag;
    int fragmentCount;
    QString separator;
    // The fields to mark; none means the search's fields.
    QStringList highlightFields;
    // The field under which a bare text is analysed when it is marked.
    QString mainField;
    // Fields whose values are marked one by one instead of joined.
    QStringList valueByValueFields;
    // Called with each hit document when it has been read, before marking.
    std::function<void(HighlightedDocument& document)> documentReadFunction;
    // Called with each hit document once it is marked, and the fields marked.
    std::function<bool(HighlightedDocument& document, const QStringList& fields)> documentFunction;
};

// What a search needs besides its query: the fields its results carry, how
// hits are marked, the facets to collect and the function that fills them.
struct VESK_EXPORT SearchSettings
{
    using FacetFunction = std::function<QVector<Vesk::FacetModel*>(const QVector<Vesk::FacetModel*>& models,
                                                                   std::unique_ptr<IAuxiliaryData>& data,
                                                                   ISearchProxyModel* model)>;

    // The fields a result keeps; none means all.
    QStringList fieldNames;
    // Shared by the copies of one record.
    std::shared_ptr<HighlightSettings> highlightSettings;
    // One facet model per name is made for each search.
    QStringList facets;
    // Fills the facet models on the search's worker, after the search.
    FacetFunction facetFunction;
    // The facet whose selection started this search; it keeps its items.
    QString frozenFacetId;
    // False while a search narrows the last one by a facet.
    bool newSearch = true;
};

} // namespace Vesk::Search
