#pragma once

#include "core/search/SuperSearchProxyModel.h"
#include "platform/os/Export.h"

#include <QString>

#include <atomic>
#include <memory>

namespace Vesk::Search::Find {

class IndexModel;

namespace Private {
struct SearchProxyModelImpl;
}

// The results of a find over a find index, one row per match.
//
// Over an index of paragraphs (the list-model form) the search scans every
// paragraph's text with TextFinder and keeps each match's place; a row's
// document holds the paragraph's fields, "text" holding a few words around
// the match, and the match's rank in its paragraph, offset and length. Over
// a word-and-position index it looks the words up. In both forms a row's
// document is made when a view first asks for it.
//
// A row is made ready on the thread of the view that first asks for its
// DocumentRole: the settings' hooks run and the find highlighter marks it,
// once per search. The search runs on the base's worker; rows reach views at
// the base's model resets, which follow each progress signal.
class VESK_EXPORT FindProxyModel : public Vesk::Search::SuperSearchProxyModel
{
    Q_OBJECT
public:
    // A paragraph's text, and in a row the words around the match.
    static const QString FIELD_TEXT;
    // The rank of a match within its paragraph or document, from 0.
    static const QString HIGHLIGHT_FIELD_MATCH_INDEX;
    // Where the match lies in the paragraph's text, in UTF-16 units.
    static const QString HIGHLIGHT_FIELD_MATCH_OFFSET;
    static const QString HIGHLIGHT_FIELD_MATCH_LENGTH;

    explicit FindProxyModel(IndexModel* indexModel, QObject* parent = nullptr);
    // Stops a running search first.
    ~FindProxyModel() override;

    // Off: a search of the word-and-position index reads each hit's
    // document while it runs.
    void setLazyLoadDocument(bool lazy);
    // The engine has no completion.
    void autoCompleteImpl() {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DocumentRole: the row's document, made ready on first use;
    // SearchResultScoreRole: 1.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Takes the source as the index searched when it is a find index.
    void setSourceModel(QAbstractItemModel* source) override;
    QModelIndex mapToSource(const QModelIndex& index) const override;
    // Results do not map back: always invalid.
    QModelIndex mapFromSource(const QModelIndex& index) const override;
    // A row is its own buddy; the proxy's way through the source would not
    // map back.
    QModelIndex buddy(const QModelIndex& index) const override;
    std::unique_ptr<ISearchProxyModel> clone(QObject* parent = nullptr) const override;
    // Drops the query and the rows.
    void reset() override;
    std::shared_ptr<Utility::IHighlighter> highlighter() const override;

protected:
    void run() override;
    void searchDb(std::unique_ptr<IAuxiliaryData>& data);
    void searchModel(std::unique_ptr<IAuxiliaryData>& data);

private:
    void clearResults();
    // The run's highlighter and the settings' hooks, for the rows to come.
    void prepareHighlighting(const SearchQuery& query);
    // Rows up to the results made so far are shown at the next reset.
    void publish();

    std::shared_ptr<Private::SearchProxyModelImpl> d;
    // Raised by the worker; views see it from the next model reset on.
    std::atomic_int m_publishedRows{0};
    int m_rows = 0;
};

} // namespace Vesk::Search::Find
