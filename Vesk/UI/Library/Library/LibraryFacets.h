#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;
class QTimer;

namespace Vesk::UI::Library {

class LibraryWidget;

// The library page's facets: the lists of authors, languages and the
// edition's other fields with how many series shown have each value, and
// the values checked in them narrowing the list. A page out of sight counts
// them when it comes into sight, or once start-up is over.
class LibraryFacets : public QObject
{
public:
    explicit LibraryFacets(LibraryWidget& page);

    // The edition's facet fields, counted again (through the page's
    // updateFacets).
    void updateAll();
    // Counts the fields now, or when a page out of sight is next shown.
    void request(const QStringList& fieldNames);
    void runPending();
    // Counts what waits while the page is still out of sight, once its
    // window is up.
    void runPendingWhileHidden();
    // Fills the facets of the fields with the values of the series shown.
    void count(const QStringList& fieldNames);
    // A new model: no facet keeps its items, selections are cleared.
    void reset();

private:
    void onChange(const QString& facetId, const QMap<QString, QStringList>& selection, bool freezed);

    LibraryWidget& m_page;
    QString m_changedField;
    bool m_resetSelections = true;
    QVector<QAbstractItemModel*> m_models;
    bool m_counting = false;
    // Facets asked for while the page was out of sight in its window.
    QStringList m_pendingFields;
    bool m_pending = false;
    QTimer* m_idleUpdate;
};

} // namespace Vesk::UI::Library
