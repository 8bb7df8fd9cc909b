// The search models' shared base, driven by a small engine that keeps its
// index in memory: starting, results, facets, cancelling, a second search
// while one runs, completion, and an engine that throws.
#include "core/models/FacetModel.h"
#include "core/search/Document.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/SuperSearchProxyModel.h"
#include "core/text/TextHighlighter.h"
#include "tests/support/TestSupport.h"

#include <QPointer>
#include <QSemaphore>
#include <QStandardItemModel>

using namespace Vesk::Search;

namespace {

// The rows are the entries of texts, and a document is built afresh for each request with the
// document role. Tests fill texts directly, which sends no model signals, so it belongs before a
// search starts: the worker reads the same list while it runs.
class MemoryIndex : public IIndexModel
{
public:
    QVector<QStringList> texts; // one document per entry: its "Text" values

    int addDocument(const Document& document, const Analyzer*) override
    {
        texts.append(document.getFieldValues(QStringLiteral("Text")));
        return 0;
    }
    void deleteDocument(const Document&, const Analyzer*) override {}
    void deleteAll() override { texts.clear(); }
    void optimize() override {}
    // A transaction is a model reset here, so each start needs exactly one commit or rollback to
    // pair beginResetModel() with endResetModel(). A rollback closes the reset but does not bring
    // back earlier rows.
    bool startTransaction() override
    {
        beginResetModel();
        return true;
    }
    bool rollbackTransaction() override
    {
        endResetModel();
        return true;
    }
    bool commitTransaction() override
    {
        endResetModel();
        return true;
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : texts.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Vesk::DocumentRole || !index.isValid())
            return IIndexModel::data(index, role);
        // The row number serves as the document's id, and its parity picks the language: rows 0
        // and 2 give "ar", rows 1 and 3 give "fa". The facet counts expected by the tests rest on
        // this.
        auto document = std::make_shared<HighlightedDocument>(index.row());
        for (const QString& text : texts.at(index.row()))
            document->addFieldValue(QStringLiteral("Text"), text);
        document->addFieldValue(QStringLiteral("Lang"),
                                index.row() % 2 ? QStringLiteral("fa") : QStringLiteral("ar"));
        // Called once the fields are filled, so that a function set with
        // setOnReadDocumentFunction() gets the whole document and can still add to it before the
        // caller sees it.
        onReadDocument(document);
        return QVariant::fromValue(std::shared_ptr<Document>(document));
    }
};

// Finds the documents whose text contains the query. A query text of
// "throw" makes the engine fail; a gate, when set, holds the worker before
// each row so that a test can act while it runs.
class MemorySearch : public SuperSearchProxyModel
{
public:
    // Set gate and waiting together: run() tests gate alone and then uses both. The model does not
    // own them, so they have to stay alive for as long as a run can reach them.
    QSemaphore* gate = nullptr;
    QSemaphore* waiting = nullptr;
    QThread* runThread = nullptr;
    // An object of the worker's thread that the last run left to be deleted later.
    QPointer<QObject> leftover;
    // What the last run's wait for itself gave.
    bool ownWait = true;

    explicit MemorySearch(MemoryIndex* index) { setSourceModel(index); }
    // The run has to end here and not in a base destructor: run() works on m_rows, m_documents and
    // m_highlighter, which are destroyed before the base destructors begin.
    ~MemorySearch() override { terminate(); }

    // The copy shares the index but starts without rows, query or semaphores. The cast holds
    // because the constructor takes nothing but a MemoryIndex as source.
    std::unique_ptr<ISearchProxyModel> clone(QObject* parent) const override
    {
        auto copy = std::make_unique<MemorySearch>(static_cast<MemoryIndex*>(sourceModel()));
        copy->setParent(parent);
        return copy;
    }
    void reset() override
    {
        beginResetModel();
        clearCurrentQuery();
        {
            // The lock covers the clearing alone. It is gone before endResetModel(), whose
            // listeners may call back into rowCount() and data(), and those take the same mutex.
            QMutexLocker lock(&resultsMutex());
            m_rows.clear();
            m_documents.clear();
        }
        endResetModel();
    }
    std::shared_ptr<Vesk::Utility::IHighlighter> highlighter() const override { return m_highlighter; }

    // Runs on the worker. A search first gathers its hits, announces their number, delivers the
    // rows one by one, and then builds facets and prepares documents; a completion leaves early
    // with a word list. The tests count on this order of signals.
    void run() override
    {
        // Held until the rows are complete. The early return of a completion and the exception
        // below release it through the locker's destructor.
        QMutexLocker running(&searchMutex());
        runThread = QThread::currentThread();
        // Created on the worker so that it belongs to that thread and its deferred deletion is
        // handled there. The QPointer turns null once the object is gone, which is what the tests
        // look for after wait().
        leftover = new QObject;
        leftover->deleteLater();
        // The field starts as true, so a false seen afterwards can come only from this call having
        // returned without success.
        ownWait = wait();
        // Without a query the text is empty. An empty text is contained in each row and starts
        // each word, so such a run would find everything.
        const auto query = currentQuery();
        const QString text = query ? query->query().text() : QString();
        auto* index = static_cast<MemoryIndex*>(sourceModel());
        if (isAutoCompleteRun()) {
            QStringList words;
            for (const QStringList& texts : qAsConst(index->texts)) {
                for (const QString& word : texts.join(QLatin1Char(' ')).split(QLatin1Char(' '))) {
                    // A word found in several rows is listed once: "علم" stands in rows 0, 1 and
                    // 3, yet completing "ع" gives a single entry.
                    if (word.startsWith(text) && !words.contains(word))
                        words.append(word);
                }
            }
            words.sort();
            // Stored before the signal, so that whoever hears autoCompleteFinished() can already
            // read the words.
            autoCompleteResults_push_all(words);
            emit autoCompleteFinished(0);
            return;
        }
        // Thrown before the old rows are cleared and before this method emits a signal. The
        // end-of-search signals that a page hears after a failure therefore come from the base,
        // not from here.
        if (text == QLatin1String("throw"))
            throw std::runtime_error("the index broke");
        {
            QMutexLocker lock(&resultsMutex());
            m_rows.clear();
            m_documents.clear();
        }
        // The hits are collected first because searchFinished() carries their number before a row
        // is delivered. For "علم" they are the source rows 0, 1 and 3, so it reports 3.
        QVector<int> hits;
        for (int row = 0; row < index->texts.size(); ++row) {
            if (index->texts.at(row).join(QLatin1Char(' ')).contains(text))
                hits.append(row);
        }
        emit searchFinished(hits.size());
        // Replaced before the first new row is added: data() marks a document once and then keeps
        // it, so a row read with the previous highlighter would keep the wrong marks.
        m_highlighter = std::make_shared<Vesk::Utility::TextHighlighter>(text);
        // The interruption is looked at before a row, not within it. A worker held at the gate
        // when the cancel arrives still adds that row and stops at the next check.
        for (int i = 0; i < hits.size() && !isInterruptionRequested(); ++i) {
            if (gate) {
                // Tells the test that the worker has reached this row, then blocks until the test
                // gives a permit. A gated search thus uses one permit for each row it delivers.
                waiting->release();
                gate->acquire();
            }
            {
                // Locked for the append alone, so the GUI thread can read the rows already found
                // while the search goes on. The progress signal is sent outside the lock.
                QMutexLocker lock(&resultsMutex());
                m_rows.append(hits.at(i));
            }
            emit searchResultsProgress(i, hits.size());
        }
        // Sent with 0 after an interruption too; a cancelled search ends like a complete one with
        // fewer rows.
        emit searchResultsFinished(0);
        // Facets come after the loop because a facet function reads the rows through rowCount()
        // and data() of this model, and would miss those not yet added.
        running.unlock();
        makeFacets(auxiliaryData());
        emit facetResultsFinished(facetResults());
        lazyHighlight();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        QMutexLocker lock(&resultsMutex());
        return parent.isValid() ? 0 : m_rows.size();
    }
    // An index made before a newer search may lie beyond the present rows, since the worker clears
    // and refills them. Such an index maps to an invalid one.
    QModelIndex mapToSource(const QModelIndex& index) const override
    {
        QMutexLocker lock(&resultsMutex());
        if (!index.isValid() || index.row() >= m_rows.size())
            return QModelIndex();
        return sourceModel()->index(m_rows.at(index.row()), index.column());
    }
    QModelIndex mapFromSource(const QModelIndex&) const override { return QModelIndex(); }
    // Builds and marks a row's document on the first request and returns the same shared document
    // afterwards. The worker and the GUI thread both come here; the lock keeps them from preparing
    // a row twice, and keeps run() or reset() from clearing the hash while the reference below
    // points into it.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Vesk::DocumentRole)
            return SuperSearchProxyModel::data(index, role);
        QMutexLocker lock(&resultsMutex());
        if (!index.isValid() || index.row() >= m_rows.size())
            return QVariant();
        auto& document = m_documents[index.row()];
        if (!document) {
            document = SuperSearchProxyModel::data(index, role).value<std::shared_ptr<Document>>();
            auto marked = std::dynamic_pointer_cast<HighlightedDocument>(document);
            // Marks are made from the original value and stored beside it, so the highlighter is
            // not fed text that already carries marks.
            if (marked && m_highlighter)
                marked->setFieldHighlightedValue(
                    QStringLiteral("Text"),
                    m_highlighter->highlight(marked->getOriginalFieldValue(QStringLiteral("Text"))));
            ++preparedRows;
        }
        return QVariant::fromValue(document);
    }

    // Counts the rows prepared, not the requests for them. It is mutable because data() is const,
    // and atomic because a test reads it while the worker may still be counting.
    mutable std::atomic_int preparedRows{0};
    // Reads the settings the model kept from its last search, which must have carried highlight
    // settings, as the pointer is followed directly.
    QStringList markedFields() const { return searchSettings().highlightSettings->highlightFields; }

private:
    // The source row for each row of this model, in order of delivery. Guarded by resultsMutex(),
    // as is m_documents.
    QVector<int> m_rows;
    // Keyed by this model's row, not the source row, so it has to be cleared whenever m_rows is;
    // otherwise row 0 of a new search would show the old document.
    mutable QHash<int, std::shared_ptr<Document>> m_documents;
    std::shared_ptr<Vesk::Utility::IHighlighter> m_highlighter;
};

// Hears the model's signals on the GUI thread, as a page does.
struct Recorder : QObject
{
    // Holds the number of hits of each search, or the error code when the engine failed.
    QList<int> finished;
    QList<int> results;
    QList<int> completions;
    QList<QVector<QAbstractItemModel*>> facets;
    QThread* resultsThread = nullptr;

    // Passing this as the context makes the lambdas run on the recorder's thread when a signal
    // comes from the worker. Without it they would run on the worker and fill the lists while the
    // test reads them.
    explicit Recorder(ISearchProxyModel* model)
    {
        connect(model, &ISearchProxyModel::searchFinished, this, [this](int count) { finished << count; });
        connect(model, &ISearchProxyModel::searchResultsFinished, this, [this](int code) {
            results << code;
            resultsThread = QThread::currentThread();
        });
        connect(model, &ISearchProxyModel::autoCompleteFinished, this,
                [this](int code) { completions << code; });
        connect(model, &ISearchProxyModel::facetResultsFinished, this,
                [this](const QVector<QAbstractItemModel*>& models) { facets << models; });
    }
};

// Asks for one facet and fills it with the language of each found row. For "علم" the rows 0, 1 and
// 3 give "ar", "fa" and "fa", which the facet model shows as two items.
SearchSettings settingsWithFacets()
{
    SearchSettings settings;
    settings.facets = QStringList{QStringLiteral("Lang")};
    settings.facetFunction = [](const QVector<Vesk::FacetModel*>& models, std::unique_ptr<IAuxiliaryData>&,
                                ISearchProxyModel* proxy) {
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const auto document =
                proxy->data(proxy->index(row, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
            models.first()->addItem(document->getFieldValue(QStringLiteral("Lang")));
        }
        return models;
    };
    return settings;
}

} // namespace

class TestSuperSearchProxyModel : public QObject
{
    Q_OBJECT

    MemoryIndex index;

private slots:
    void init()
    {
        // Three of the four rows contain "علم". The last also has angle brackets, to show that
        // highlighting escapes the text around its marks. Row numbers matter as well, since they
        // decide the language.
        index.texts = {{QStringLiteral("کتاب علم")},
                       {QStringLiteral("علم نافع")},
                       {QStringLiteral("دیگر")},
                       {QStringLiteral("علم و <ادب>")}};
    }

    // Columns are named by field; a cell shows its row's values of the field.
    void indexColumnsAreFields()
    {
        // An index of its own hides the member here, because the columns, headers and read
        // function set below would stay for later tests; init() refills the texts and nothing
        // else.
        MemoryIndex index;
        index.texts = this->index.texts;
        QVERIFY(index.insertColumns(1, 2));
        QCOMPARE(index.columnCount(), 3);
        QVERIFY(index.setHeaderData(0, Qt::Horizontal, QStringLiteral("Text"), Qt::EditRole));
        QVERIFY(index.setHeaderData(2, Qt::Horizontal, QStringLiteral("Lang"), Qt::EditRole));
        QCOMPARE(index.headerData(0, Qt::Horizontal, Vesk::IdRole).toString(), QStringLiteral("Text"));
        index.texts[1] << QStringLiteral("دوم");
        QCOMPARE(index.data(index.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("علم نافع | دوم"));
        QCOMPARE(index.data(index.index(1, 0), Vesk::MultiValueRole).toStringList().size(), 2);
        QCOMPARE(index.data(index.index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("fa"));
        // Column 1 was given no field name, so its cells are empty although the row has a
        // document.
        QCOMPARE(index.data(index.index(1, 1), Qt::DisplayRole), QVariant());
        QCOMPARE(index.data(index.index(3, 0), Vesk::IdRole).toInt(), 3);
        const auto changed = index.getChangedData();
        // The last index is the bottom right cell: four rows and three columns end at row 3,
        // column 2.
        QCOMPARE(changed.second, index.index(3, 2));
        QCOMPARE(IIndexModel::Document2String(nullptr, QStringLiteral("Text"), QString()), QString());

        // The function is set after the cells were read above, so the counter sees just the one
        // document request that follows.
        int read = 0;
        index.setOnReadDocumentFunction([&](std::shared_ptr<HighlightedDocument>& document) {
            ++read;
            document->addFieldValue(QStringLiteral("ItemUnit"), QStringLiteral("Parag"));
        });
        const auto document =
            index.data(index.index(0, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
        QCOMPARE(read, 1);
        QCOMPARE(document->getFieldValue(QStringLiteral("ItemUnit")), QStringLiteral("Parag"));
    }

    void searchDeliversRowsOnTheGuiThread()
    {
        MemorySearch model(&index);
        Recorder heard(&model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        QVERIFY(model.search(QStringLiteral("علم"), settingsWithFacets()));
        // This is the last signal of a run that the recorder listens to. Once it has arrived, the
        // counts and codes sent before it have arrived too and can be compared without waiting.
        QTRY_COMPARE(heard.facets.size(), 1);
        QCOMPARE(heard.finished, QList<int>{3});
        QCOMPARE(heard.results, QList<int>{0});
        QCOMPARE(heard.resultsThread, QThread::currentThread());
        QVERIFY(model.runThread != QThread::currentThread());
        QTRY_VERIFY(!resets.isEmpty());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.lastError(), int(NoError));

        // The rows were prepared on the worker before a view asked.
        QTRY_COMPARE(model.preparedRows.load(), 3);
        const auto document =
            model.data(model.index(2, 0), Vesk::DocumentRole).value<std::shared_ptr<Document>>();
        QVERIFY(document);
        // Row 2 of the model is source row 3. Its brackets come out escaped while the mark itself
        // stays markup.
        QCOMPARE(document->getFieldValue(QStringLiteral("Text")),
                 QStringLiteral("<span class='vesk-searchresult'>علم</span> و &lt;ادب&gt;"));

        // The facet models came from the worker and live on the GUI thread.
        const QVector<QAbstractItemModel*> models = model.facetResults();
        QCOMPARE(models.size(), 1);
        QCOMPARE(models.first()->thread(), QThread::currentThread());
        auto* facet = qobject_cast<Vesk::FacetModel*>(models.first());
        QVERIFY(facet);
        QCOMPARE(facet->fieldName(), QStringLiteral("Lang"));
        QCOMPARE(facet->rowCount(), 2);
        QCOMPARE(heard.facets.first(), models);
    }

    void secondSearchWhileOneRunsIsRefused()
    {
        MemorySearch model(&index);
        QSemaphore gate;
        QSemaphore waiting;
        model.gate = &gate;
        model.waiting = &waiting;
        Recorder heard(&model);
        QVERIFY(model.search(QStringLiteral("علم"), SearchSettings()));
        // Returns once the worker stands at the gate for its first row. Until the gate opens, the
        // search cannot end, so the refusals below do not depend on timing.
        waiting.acquire();
        QVERIFY(model.isRunning());
        QVERIFY(!model.wait(20));
        QVERIFY(!model.search(QStringLiteral("کتاب"), SearchSettings()));
        QCOMPARE(model.lastError(), int(Busy));
        QVERIFY(!model.errorMessage().isEmpty());
        QVERIFY(!model.autoComplete(QStringLiteral("ک")));
        // Enough for this search and the next.
        gate.release(10);
        QTRY_COMPARE(heard.facets.size(), 1);
        QVERIFY(model.wait(5000));
        QCOMPARE(model.rowCount(), 3);
        // Once it has ended the model searches again.
        QVERIFY(model.search(QStringLiteral("کتاب"), SearchSettings()));
        QVERIFY(model.wait(5000));
        // Only row 0 contains this word, so the second search takes one permit. With the three of
        // the first, four of the ten are used.
        QTRY_COMPARE(model.rowCount(), 1);
    }

    // One worker serves the runs one after another, and what a run leaves
    // to be deleted later goes when it ends, as it went with a thread of
    // its own.
    void runsShareAWorkerThatCleansUpAfterEach()
    {
        MemorySearch model(&index);
        QVERIFY(model.search(QStringLiteral("علم"), SearchSettings()));
        QVERIFY(model.wait(5000));
        QThread* const worker = model.runThread;
        // The worker is noted here to compare it with the thread of the completion below, which
        // must be the same one.
        QVERIFY(worker && worker != QThread::currentThread());
        QVERIFY(!model.leftover);
        // A run's wait for itself fails rather than waits for ever.
        QVERIFY(!model.ownWait);
        QVERIFY(model.autoComplete(QStringLiteral("ک")));
        QVERIFY(model.wait(5000));
        QCOMPARE(model.runThread, worker);
        QVERIFY(!model.leftover);
    }

    // The first permit lets row 0 through, and the second acquire shows that the worker is held at
    // row 1. The cancel is set there, so the next permit adds row 1 and the loop ends before the
    // third hit, leaving two rows.
    void cancelStopsTheWorker()
    {
        MemorySearch model(&index);
        QSemaphore gate;
        QSemaphore waiting;
        model.gate = &gate;
        model.waiting = &waiting;
        Recorder heard(&model);
        QVERIFY(model.search(QStringLiteral("علم"), SearchSettings()));
        waiting.acquire();
        gate.release();
        waiting.acquire();
        model.requestInterruption();
        QVERIFY(model.isInterruptionRequested());
        gate.release();
        QTRY_COMPARE(heard.results, QList<int>{0});
        QVERIFY(model.wait(5000));
        // The rows found before the cancel stay.
        QTRY_COMPARE(model.rowCount(), 2);
    }

    void destroyingARunningModelWaitsForIt()
    {
        // Declared outside the block so that they outlive the model, whose worker uses them until
        // the destructor has finished.
        QSemaphore gate;
        QSemaphore waiting;
        {
            MemorySearch model(&index);
            model.gate = &gate;
            model.waiting = &waiting;
            QVERIFY(model.search(QStringLiteral("علم"), SearchSettings()));
            waiting.acquire();
            // One permit for each of the three hits, so the worker can finish while the destructor
            // waits for it; with fewer, it could stay at the gate.
            gate.release(3);
        }
        // Nothing of the deleted model runs any more.
        QTest::qWait(20);
    }

    // What the engine throws is reported as the last error; no exception
    // leaves the worker, and the page still hears that the search ended.
    void engineFailureIsReported()
    {
        MemorySearch model(&index);
        Recorder heard(&model);
        QVERIFY(model.search(QStringLiteral("throw"), SearchSettings()));
        QTRY_COMPARE(heard.facets.size(), 1);
        QCOMPARE(heard.finished, QList<int>{int(Error)});
        QCOMPARE(heard.results, QList<int>{-2});
        QCOMPARE(model.lastError(), int(Error));
        QCOMPARE(model.errorMessage(), QStringLiteral("the index broke"));
        QVERIFY(model.wait(5000));
        // The next search clears the error.
        QVERIFY(model.search(QStringLiteral("علم"), SearchSettings()));
        QVERIFY(model.wait(5000));
        QCOMPARE(model.lastError(), int(NoError));
    }

    void facetsOfANarrowingSearch()
    {
        MemorySearch model(&index);
        SearchSettings settings = settingsWithFacets();
        QVERIFY(model.search(QStringLiteral("علم"), settings));
        QVERIFY(model.wait(5000));
        QTRY_COMPARE(model.facetResults().size(), 1);
        auto* first = qobject_cast<Vesk::FacetModel*>(model.facetResults().first());
        first->setSelectedItems({QStringLiteral("fa")});

        // A search started by a facet's selection keeps that facet's model.
        settings.frozenFacetId = QStringLiteral("Lang");
        settings.newSearch = false;
        QVERIFY(model.search(QStringLiteral("کتاب"), settings));
        QVERIFY(model.wait(5000));
        QCOMPARE(model.facetResults().first(), static_cast<QAbstractItemModel*>(first));
        // Searching "کتاب" finds row 0 alone, whose language is "ar". Two items show that the
        // frozen facet was not refilled from the narrower result.
        QCOMPARE(first->rowCount(), 2);

        // A narrowing search that is not frozen keeps the selections.
        settings.frozenFacetId.clear();
        QVERIFY(model.search(QStringLiteral("علم"), settings));
        QVERIFY(model.wait(5000));
        auto* second = qobject_cast<Vesk::FacetModel*>(model.facetResults().first());
        QVERIFY(second != first);
        QCOMPARE(second->selectedItems(), QStringList{QStringLiteral("fa")});

        // A new search starts afresh.
        settings.newSearch = true;
        QVERIFY(model.search(QStringLiteral("علم"), settings));
        QVERIFY(model.wait(5000));
        QVERIFY(qobject_cast<Vesk::FacetModel*>(model.facetResults().first())->selectedItems().isEmpty());

        QStandardItemModel external;
        external.setProperty("unused", true);
        model.addExternalFacetModel(&external);
        QCOMPARE(model.facetResults().size(), 2);
        QCOMPARE(model.externalFacetModel(QString()), static_cast<QAbstractItemModel*>(&external));
        // The external model is declared after the search model and so is destroyed first. Taking
        // it out leaves no pointer to it in the list.
        model.removeExternalFacetModel(QString());
        QCOMPARE(model.facetResults().size(), 1);
    }

    // The worker marks with settings of its own: the page may change its
    // record while a search runs.
    void searchKeepsItsOwnHighlightSettings()
    {
        MemorySearch model(&index);
        SearchSettings settings;
        settings.highlightSettings = std::make_shared<HighlightSettings>();
        settings.highlightSettings->highlightFields = QStringList{QStringLiteral("Text")};
        QVERIFY(model.search(QStringLiteral("علم"), settings));
        // Changes the very record the search was given, through the same shared pointer. The old
        // field name can survive only if search() copied the record and not just the pointer.
        settings.highlightSettings->highlightFields = QStringList{QStringLiteral("Title")};
        QVERIFY(model.wait(5000));
        QCOMPARE(model.markedFields(), QStringList{QStringLiteral("Text")});
    }

    void completion()
    {
        MemorySearch model(&index);
        Recorder heard(&model);
        QVERIFY(model.autoComplete(QStringLiteral("ع")));
        QTRY_COMPARE(heard.completions, QList<int>{0});
        QCOMPARE(model.autoCompleteResults(), QStringList{QStringLiteral("علم")});
        // The query keeps the text as typed; escaping is a separate step, which puts a backslash
        // before the plus sign and the brackets and leaves the space alone.
        const auto query = model.toSearchQuery(QStringLiteral("a+b"));
        QCOMPARE(query->query().text(), QStringLiteral("a+b"));
        QCOMPARE(model.escape(QStringLiteral("a+b (c)")), QStringLiteral("a\\+b \\(c\\)"));
    }
};

VESK_TEST_MAIN(TestSuperSearchProxyModel)

#include "tst_supersearchproxymodel.moc"
