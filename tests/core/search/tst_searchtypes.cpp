// The search framework's records: analyzers and queries with their
// streams, documents with computed and marked fields, the filter registry
// and the engine slot.
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/Query.h"
#include "core/search/SearchSettings.h"
#include "core/search/Types.h"
#include "core/search/WriteProblem.h"
#include "tests/core/search/StubFactory.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Search;

namespace {

// Gives Title its own analyzer beside the default one, so that a streamed query carries an entry
// per field and a set with more than one token filter.
Analyzer sampleAnalyzer()
{
    AnalyzerType title(TokenizerType::Keyword, StopWord::Filter,
                       {TokenFilter(TokenFilterType::Normal), TokenFilter(TokenFilterType::Root)},
                       TokenFilterFunctionType::Quran);
    return Analyzer(AnalyzerType(), {{QStringLiteral("Title"), title}});
}

// The two fields use different constructors and differ in occurrence, boost and highlighting, so a
// stream that dropped or swapped one of these would not compare equal after reading.
Query sampleQuery()
{
    return Query(QStringLiteral("کتاب دانش"), sampleAnalyzer(),
                 {QueryField(QStringLiteral("Text"), QueryField::MUST, 2.5f),
                  QueryField(QStringLiteral("Title"), 1.0f, false)});
}

// The stream writes straight into the array, so the bytes are complete on return. Writer and
// readers here leave the QDataStream version at its default; changing it on one side alone could
// break the round trip.
QByteArray bytesOf(const Query& query)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << query;
    return bytes;
}

// Computes fields on request and lets a test switch the result on and count the requests, which
// shows whether a document kept a value or asked again.
class CountingCalculator : public IFieldValueCalculator
{
public:
    // Raised before the availability check, so a request that yields nothing counts as well.
    int calls = 0;
    bool available = false;
    // Address is listed although the test also stores a value for it; that sets up the contest
    // between stored and computed values.
    QSet<QString> fields{QStringLiteral("Text"), QStringLiteral("Address")};

    QSet<QString> calculableFields() const override { return fields; }
    bool hasCalculableField(const QString& field) const override { return fields.contains(field); }
    // An empty list means the value cannot be computed now. Otherwise the result joins the field's
    // name and the stored id, such as Text:00012. DocumentId is not among the calculable fields,
    // so reading it here does not lead back into this method.
    QStringList calculateFieldValues(const QString& field, const IndexedDocument& document) override
    {
        ++calls;
        if (!available)
            return {};
        // A computed field may read the stored ones.
        return {field + QLatin1Char(':') + document.getFieldValue(QStringLiteral("DocumentId"))};
    }
    void removeCalculableField(const QString& field) override { fields.remove(field); }
};

// Holds no state, so saving and loading leave the stream where it was, and a clone is simply a new
// object.
class NullFilter : public IFilter
{
public:
    bool isFilter(int) const override { return true; }
    QList<int> getFilterList() const override { return {}; }
    std::unique_ptr<IFilter> clone() const override { return std::make_unique<NullFilter>(); }
    QDataStream& save(QDataStream& out) const override { return out; }
    QDataStream& load(QDataStream& in) override { return in; }
    // May be called repeatedly: a later call finds the key, leaves the first factory in place and
    // returns the same number. The write lock spans both the check and the insertion, so two
    // threads cannot both find the key missing.
    unsigned int registerFilter() const override
    {
        const unsigned int key = filterKey("NullFilter");
        QWriteLocker lock(&filterFactoriesLock());
        if (!filterFactories().contains(key))
            filterFactories().insert(key, [] { return std::make_unique<NullFilter>(); });
        return key;
    }
};

} // namespace

// The tests share no members, but the filter registry and the engine slot are process-wide.
// filterRegistry() needs NullFilter to be unregistered when it starts, and engineSlot() needs an
// empty slot and leaves it empty.
class TestSearchTypes : public QObject
{
    Q_OBJECT

private slots:
    void tokenFilters()
    {
        QSet<QChar> prefixes;
        // Kinds 1 to 5 are the valid ones. Collecting their prefixes in a set and finding five of
        // them proves that no two kinds share a prefix; 0 and 7 lie outside the range and give a
        // null character.
        for (quint8 kind = 1; kind <= 5; ++kind) {
            const QChar prefix = TokenFilter(kind).to_char();
            QVERIFY(!prefix.isNull());
            // A prefix must never make a term look like a number.
            QVERIFY(!prefix.isDigit());
            prefixes.insert(prefix);
        }
        QCOMPARE(prefixes.size(), 5);
        QVERIFY(TokenFilter(quint8(0)).to_char().isNull());
        QVERIFY(TokenFilter(quint8(7)).to_char().isNull());
        // Kind 1 yields Plain alone, and the invalid 7 is dropped without adding anything.
        const QSet<TokenFilter> expanded =
            TokenFilter::expand({TokenFilter(quint8(1)), TokenFilter(quint8(7))});
        QCOMPARE(expanded, QSet<TokenFilter>{TokenFilter(TokenFilterType::Plain)});

        AnalyzerType type;
        // The invalid kind 0 must not win as the smallest. Of the two valid filters Decorated is
        // chosen over Root, and an empty set falls back to Plain.
        type.tokenFilters = {TokenFilter(quint8(0)), TokenFilter(TokenFilterType::Root),
                             TokenFilter(TokenFilterType::Decorated)};
        QCOMPARE(type.smallestTokenFilter(), TokenFilter(TokenFilterType::Decorated));
        type.tokenFilters.clear();
        QCOMPARE(type.smallestTokenFilter(), TokenFilter(TokenFilterType::Plain));
        type |= TokenFilter(TokenFilterType::Normal);
        QVERIFY(type.tokenFilters.contains(TokenFilter(TokenFilterType::Normal)));
    }

    // A root sent by the words-and-roots list reaches the analysis as one
    // marked word; only marked words have their roots searched.
    void rootSearchNotation()
    {
        // The first pair of signs turns into the marker before its word, and the closing sign
        // disappears. The marked word has no space in it, so the split below finds it as the first
        // word.
        const QString query = TokenFilter::preProcessRootInSearchQuery(QStringLiteral("#علم# کتاب # ##"));
        const QStringList words = query.split(QLatin1Char(' '));
        QCOMPARE(words.first(), TokenFilter::rootMarker() + QStringLiteral("علم"));
        QCOMPARE(TokenFilter::preProcessRootInToken(words.first()),
                 std::optional<QString>(QStringLiteral("علم")));
        // No value means the word is not marked, whereas a marker with nothing after it gives an
        // empty string. Callers have to keep these two apart.
        QCOMPARE(TokenFilter::preProcessRootInToken(QStringLiteral("کتاب")), std::optional<QString>());
        QCOMPARE(TokenFilter::preProcessRootInToken(TokenFilter::rootMarker()),
                 std::optional<QString>(QString()));
        // A lone or empty pair of signs is no root.
        QVERIFY(query.endsWith(QStringLiteral("# ##")));
    }

    void queryFieldConstructors()
    {
        // Two constructors take three arguments: name, occurrence, boost, or name, boost,
        // highlight. The argument types choose between them; the second form falls back to SHOULD
        // and the first to highlighting.
        const QueryField searched(QStringLiteral("Text"), QueryField::SHOULD, 1.0f);
        QCOMPARE(searched.occur, int(QueryField::SHOULD));
        QVERIFY(searched.highlight);
        const QueryField unmarked(QStringLiteral("Title"), 1.0f, false);
        QCOMPARE(unmarked.occur, int(QueryField::SHOULD));
        QVERIFY(!unmarked.highlight);
        // A plain int and a double must still choose the occurrence form. Read the other way, 2
        // would become the boost and 1.0 the highlight flag.
        const QueryField plainInts(QStringLiteral("Ayah"), 2, 1.0);
        QCOMPARE(plainInts.occur, 2);
        QVERIFY(plainInts.highlight);
    }

    void queryStreamsRoundTrip()
    {
        const Query query = sampleQuery();
        QByteArray bytes = bytesOf(query);
        QDataStream in(bytes);
        Query read;
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reading must use up exactly what was written, or whatever follows a query in the same
        // stream would be read from the wrong place.
        QVERIFY(in.atEnd());
        QVERIFY(read == query);
        // Equal queries stream to equal bytes, whatever the order of a set.
        QCOMPARE(bytesOf(read), bytes);
    }

    // Every cut of a stream, and a stream with a value out of range, is
    // refused and leaves the target as it was.
    void queryStreamsRefuseBadInput()
    {
        const QByteArray bytes = bytesOf(sampleQuery());
        const Query untouched(QStringLiteral("unchanged"));
        // Tries each prefix from zero bytes up to one short of the whole, so the data ends once at
        // every position inside the record.
        for (int cut = 0; cut < bytes.size(); ++cut) {
            QDataStream in(bytes.left(cut));
            // A fresh copy for each cut, so that a partial write into the target shows up in the
            // comparison with untouched.
            Query read = untouched;
            in >> read;
            // Any error status will do here, because which one is set may depend on where the cut
            // falls. The corrupt streams below must give ReadCorruptData exactly.
            QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
            QVERIFY(read == untouched);
        }
        QByteArray badVersion = bytes;
        // The record opens with a one-byte version, 1 in the stream built by hand below. Changing
        // that byte leaves the rest well formed, so the refusal can come from the version alone.
        badVersion[0] = char(9);
        QDataStream versionIn(badVersion);
        Query read = untouched;
        versionIn >> read;
        QCOMPARE(versionIn.status(), QDataStream::ReadCorruptData);
        QVERIFY(read == untouched);

        // A count of fields far beyond what any query has.
        QByteArray lying;
        QDataStream out(&lying, QIODevice::WriteOnly);
        // Builds the start of a record by hand: version, text, analyzer, then a count of
        // 4294967280 with no fields behind it. Expecting ReadCorruptData rather than ReadPastEnd
        // means the count itself is refused, before the reader runs out of data.
        out << quint8(1) << QStringLiteral("x") << Analyzer() << quint32(0xFFFFFFF0u);
        QDataStream lyingIn(lying);
        lyingIn >> read;
        QCOMPARE(lyingIn.status(), QDataStream::ReadCorruptData);
        QVERIFY(read == untouched);
    }

    void documentsKeepFieldsInOrder()
    {
        Document document(7);
        document.addFieldValue(QStringLiteral("b"), QStringLiteral("1"));
        document.addFieldValue(QStringLiteral("a"), QStringLiteral("2"));
        document.addFieldValue(QStringLiteral("b"), QStringLiteral("3"));
        // Names follow the first addition, so the second value for b does not move it behind a.
        QCOMPARE(document.getFieldNames(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        // Several values are joined with a space by default, 1 3, and a null delimiter joins them
        // directly, 13.
        QCOMPARE(document.getFieldValue(QStringLiteral("b")), QStringLiteral("1 3"));
        QCOMPARE(document.getFieldValue(QStringLiteral("b"), QString()), QStringLiteral("13"));
        QCOMPARE(document.getFieldValue(QStringLiteral("none")), QString());
        QVERIFY(!document.hasFieldValue(QStringLiteral("none")));
        // A field without a configuration of its own reports the default one.
        QCOMPARE(document.getFieldConfig(QStringLiteral("a")), FieldConfigType());
        document.setFieldConfig(QStringLiteral("a"), FieldConfigType::NONE);
        QCOMPARE(document.getFieldConfig(QStringLiteral("a")), FieldConfigType::NONE);
        QCOMPARE(document.getFieldBoost(QStringLiteral("a")), 1.0f);
        document.resetId();
        QCOMPARE(document.getId(), -1);
    }

    void computedFieldsComeOnDemand()
    {
        auto calculator = std::make_shared<CountingCalculator>();
        IndexedDocument document(1);
        document.addFieldValue(QStringLiteral("DocumentId"), QStringLiteral("00012"));
        document.addFieldValue(QStringLiteral("Address"), QStringLiteral("stored"));
        document.setFieldValueCalculator(calculator);
        // A computable field is listed before any value has been computed for it.
        QVERIFY(document.getFieldNames().contains(QStringLiteral("Text")));
        // Not computable now: nothing is kept, the next read tries again.
        QVERIFY(document.getFieldValues(QStringLiteral("Text")).isEmpty());
        calculator->available = true;
        QCOMPARE(document.getFieldValues(QStringLiteral("Text")), QStringList{QStringLiteral("Text:00012")});
        QCOMPARE(document.getFieldValues(QStringLiteral("Text")), QStringList{QStringLiteral("Text:00012")});
        // The first read is call one and yields nothing, the second is call two and yields the
        // value, and the third is answered from the kept value. Keeping the empty result would
        // have stopped at one call.
        QCOMPARE(calculator->calls, 2);
        // Stored values win over computed ones.
        QCOMPARE(document.getFieldValue(QStringLiteral("Address")), QStringLiteral("stored"));
        QCOMPARE(calculator->calls, 2);
    }

    void markedValuesAreCurrent()
    {
        HighlightedDocument document(3);
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("a"));
        document.addFieldValue(QStringLiteral("Text"), QStringLiteral("b"));
        document.setFieldHighlightedValue(QStringLiteral("Text"), QStringLiteral("<b>a</b> b"));
        // Setting a null string still counts as having a marked value, and the field is listed
        // although it has no raw value.
        document.setFieldHighlightedValue(QStringLiteral("TOCTitle"), QString());
        // The marked value stands in for both raw values, which remain available separately
        // through getOriginalFieldValues().
        QCOMPARE(document.getFieldValue(QStringLiteral("Text")), QStringLiteral("<b>a</b> b"));
        QCOMPARE(document.getOriginalFieldValues(QStringLiteral("Text")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(document.hasFieldHighlightedValue(QStringLiteral("TOCTitle")));
        QVERIFY(document.getFieldNames().contains(QStringLiteral("TOCTitle")));
        // Adding collects marked values in order, here for a field that has no raw value at all.
        document.addFieldHighlightedValue(QStringLiteral("Poem"), QStringLiteral("x"));
        document.addFieldHighlightedValue(QStringLiteral("Poem"), QStringLiteral("y"));
        QCOMPARE(document.getFieldValues(QStringLiteral("Poem")),
                 (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

        const HighlightedDocument copy = document;
        QCOMPARE(copy.getFieldValue(QStringLiteral("Text")), QStringLiteral("<b>a</b> b"));
        const auto shared = std::make_shared<HighlightedDocument>(document);
        // The pointer is converted to the base class first, since the variant records the type it
        // is given and value() below asks for that type. The id 3 shows that the original object
        // is still behind it.
        const QVariant variant = QVariant::fromValue(std::shared_ptr<Document>(shared));
        QCOMPARE(QMetaType::typeName(variant.userType()), "std::shared_ptr<Vesk::Search::Document>");
        QCOMPARE(variant.value<std::shared_ptr<Document>>()->getId(), 3);
    }

    void highlightSettingsCloneKeepTheirClass()
    {
        HighlightSettings settings;
        settings.highlightFields = QStringList{QStringLiteral("Text")};
        // Two std::function objects cannot be compared, so the test below can only check that the
        // clone's function is not empty.
        settings.documentFunction = [](HighlightedDocument&, const QStringList&) { return true; };
        const auto copy = settings.clone();
        QCOMPARE(copy->preTag, QStringLiteral("<b>"));
        QCOMPARE(copy->fragmentCount, 3);
        QCOMPARE(copy->highlightFields, settings.highlightFields);
        QVERIFY(bool(copy->documentFunction));
        // Resetting replaces the tags, count and separator but keeps the list of fields. The last
        // check shows that the original does not change with its clone.
        copy->reset(QStringLiteral("<i>"), QStringLiteral("</i>"), 1, QStringLiteral("|"));
        QCOMPARE(copy->highlightFields, settings.highlightFields);
        QCOMPARE(settings.preTag, QStringLiteral("<b>"));
    }

    void factorPowers()
    {
        QVERIFY(FactorPower(0.0, 5.0).isNullifier());
        QCOMPARE(FactorPower().calculate(3.0), 3.0);
        // The expected 4.5 is 0.5 times 3.0 squared. With the arguments swapped, 2 times the root
        // of 3 would give about 3.46.
        QCOMPARE(FactorPower(2.0, 0.5).calculate(3.0), 4.5);
    }

    void filterRegistry()
    {
        // The key is fixed from one build to the next.
        QCOMPARE(IFilter::filterKey("QueryFilter"), IFilter::filterKey("QueryFilter"));
        // Comparing two calls shows only that the key is stable within one run; these literal
        // results hold the function to the same keys across builds.
        QCOMPARE(IFilter::filterKey(""), 2166136261u);
        QCOMPARE(IFilter::filterKey("a"), 0xe40c292cu);
        const unsigned int key = IFilter::filterKey("NullFilter");
        // An unregistered key gives a null pointer. This has to be checked before
        // registerFilter(), since the registration lasts for the rest of the process.
        QVERIFY(!IFilter::create(key));
        NullFilter filter;
        QCOMPARE(filter.registerFilter(), key);
        QCOMPARE(filter.registerFilter(), key);
        // Direct access to the table needs the read lock, the counterpart of the write lock in
        // registerFilter(). It is released before create() so that the call does not run under a
        // lock held here.
        QReadLocker lock(&IFilter::filterFactoriesLock());
        QCOMPARE(IFilter::filterFactories().count(key), 1);
        lock.unlock();
        QVERIFY(IFilter::create(key));
    }

    void engineSlot()
    {
        QVERIFY(!IAbstractFactory::instance());
        auto first = std::make_shared<Vesk::Testing::StubFactory>();
        // Setting the same factory again succeeds, but a different one is refused while the slot
        // is taken. Passing null empties the slot, so replacing a factory takes two steps.
        QVERIFY(IAbstractFactory::setInstance(first));
        QVERIFY(IAbstractFactory::setInstance(first));
        QVERIFY(!IAbstractFactory::setInstance(std::make_shared<Vesk::Testing::StubFactory>()));
        QCOMPARE(IAbstractFactory::instance(), std::shared_ptr<IAbstractFactory>(first));
        const auto settings = first->createHighlightSettings(QStringLiteral("any"));
        QCOMPARE(settings->postTag, QStringLiteral("</b>"));
        QVERIFY(IAbstractFactory::setInstance(nullptr));
        QVERIFY(!IAbstractFactory::instance());
    }

    // What a failed write of an index is put down to: the system's error
    // where one is known, else what the folder shows.
    void writeProblems_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("says");
        const QString home = Vesk::Testing::testHome();
        // The rows rely on what is made here: a plain file and an index folder. The folder named
        // gone is left out so that its row can report it missing.
        QVERIFY(Vesk::Testing::writeTestFile(home + "/plain-file", "x"));
        QDir().mkpath(home + "/index");
        // Error 0 means that no system error is known, so the folder itself is examined. Nothing
        // is wrong with it, and the answer is an empty string.
        QTest::newRow("healthy") << home + "/index" << 0 << QString();
        // This folder is healthy, as the row above shows, so the message can come from the error
        // number alone. The same holds for the quota, read-only and access rows.
        QTest::newRow("full") << home + "/index" << int(ENOSPC)
                              << "the disk that holds " + home + "/index is full";
        QTest::newRow("quota") << home + "/index" << int(EDQUOT)
                               << "the disk that holds " + home + "/index is full";
        QTest::newRow("read-only disk")
            << home + "/index" << int(EROFS) << home + "/index is on a disk that cannot be written";
        QTest::newRow("no right") << home + "/index" << int(EACCES)
                                  << "the folder " + home + "/index cannot be written";
        QTest::newRow("a file") << home + "/plain-file" << 0 << home + "/plain-file is not a folder";
        // The parent is a plain file, so the folder could not be created at all. The row for gone
        // differs in that its parent exists, and it is reported as merely missing.
        QTest::newRow("below a file")
            << home + "/plain-file/index" << 0 << "the folder " + home + "/plain-file/index cannot be made";
        QTest::newRow("gone") << home + "/gone" << 0 << "the folder " + home + "/gone does not exist";
    }
    void writeProblems()
    {
        QFETCH(QString, folder);
        QFETCH(int, error);
        QFETCH(QString, says);
        QCOMPARE(Vesk::Search::describeWriteProblem(folder, error), says);
    }
};

VESK_TEST_MAIN(TestSearchTypes)

#include "tst_searchtypes.moc"
