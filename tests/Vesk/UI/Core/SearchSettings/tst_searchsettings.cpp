// The settings records of the search pages: their registry by kind, their
// equality, and the streams of a tab's saved choices, byte for byte.
#include "core/search/IAbstractFactory.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/SearchSettings/SearchSettings.h"

using namespace Vesk::UI::Search;

namespace {

// Builds settings with known choices, writes them through QDataStream and compares the bytes, then
// reads streams back into fresh settings. A stream holds the names of the selected entries but not
// the entries themselves, so a reader must already have its items and field filters, which
// bookChoices supplies. Reads that fail must leave the receiving object as it was. The factory
// registry is shared by the whole process, so the test of it depends on running before anything
// registers.
QuerySettings bookChoices()
{
    QuerySettings settings;
    settings.queryField.items = {{QStringLiteral("A"), {}, QStringLiteral("all"), true},
                                 {QStringLiteral("B"), {}, QStringLiteral("titles"), false}};
    QuerySettings::FieldFilter parts;
    parts.values = {
        {QStringLiteral("V"), QStringLiteral("TextType:*"), QStringLiteral("all parts"), true},
        {QStringLiteral("W"), QStringLiteral("TextType:MainText"), QStringLiteral("text"), false}};
    settings.fieldFilters = {parts, QuerySettings::FieldFilter()};
    settings.domainFilter.title = QStringLiteral("T");
    settings.domainFilter.id = UiSettings::DomainFilter::allId();
    settings.domainFilter.filter = QString::fromLatin1("");
    settings.accuracy = 2;
    settings.sort.index = 1;
    return settings;
}

// Writes the value with the stream's default settings, big-endian and in the Qt version's own
// format, and returns the raw bytes for comparison or for cutting short.
template <class T> QByteArray bytesOf(const T& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// Flattens the selection into one comparable list, query fields first and then the values of each
// field filter. For bookChoices the result is A+, B-, V+, W-, where plus means selected.
QStringList selectedNames(const QuerySettings& settings)
{
    QStringList names;
    for (const auto& item : settings.queryField.items)
        names << item.name + (item.selected ? QStringLiteral("+") : QStringLiteral("-"));
    for (const auto& filter : settings.fieldFilters) {
        for (const auto& value : filter.values)
            names << value.name + (value.selected ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return names;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, so registry() has to stay the first
// one.
class TestSearchSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing is registered before a library registers.
    void registry()
    {
        for (auto type : {SearchSettingsTypes::Document, SearchSettingsTypes::Subject,
                          SearchSettingsTypes::SubjectTree, SearchSettingsTypes::None})
            QVERIFY(!SearchSettings::hasFactoryMethod(type));
        // Creating a kind without a factory is allowed and gives default settings; a sort index of
        // -1 means that no sort entry is chosen.
        const SearchSettings none = SearchSettings::create(SearchSettingsTypes::SubjectTree);
        QCOMPARE(none.query.sort.index, -1);
        QVERIFY(none.query.queryField.items.isEmpty());
        QVERIFY(!none.query.userEventFilter);
        QVERIFY(!none.indexModel);

        QVERIFY(SearchSettings::registerFactoryMethod(SearchSettingsTypes::Document, [] {
            SearchSettings settings;
            settings.ui.placeholderText = QStringLiteral("first");
            return settings;
        }));
        // A second registration for the same kind returns false and the first function stays in
        // force, as the placeholder text "first" shows below.
        QVERIFY(!SearchSettings::registerFactoryMethod(SearchSettingsTypes::Document, [] {
            SearchSettings settings;
            settings.ui.placeholderText = QStringLiteral("second");
            return settings;
        }));
        QCOMPARE(SearchSettings::create(SearchSettingsTypes::Document).ui.placeholderText,
                 QStringLiteral("first"));

        // An empty function counts as registered and makes default settings.
        QVERIFY(SearchSettings::registerFactoryMethod(SearchSettingsTypes::Subject, {}));
        QVERIFY(SearchSettings::hasFactoryMethod(SearchSettingsTypes::Subject));
        QCOMPARE(SearchSettings::create(SearchSettingsTypes::Subject).ui.placeholderText, QString());

        QCOMPARE(QMetaEnum::fromType<SearchSettingsTypes::EnumType>().valueToKey(2), "SubjectTree");
        // Compares addresses, not texts: allId() must hand out a reference to one lasting object.
        QCOMPARE(&UiSettings::DomainFilter::allId(), &UiSettings::DomainFilter::allId());
        QCOMPARE(UiSettings::DomainFilter::customId(), QStringLiteral("Select..."));
    }

    void dataEquality()
    {
        QVERIFY(QuerySettings().isDataEqual(QuerySettings()));
        const QuerySettings base = bookChoices();
        QuerySettings other = base;
        // The domain id and title and the callbacks do not count as data, so changing them all
        // still leaves the two equal.
        other.domainFilter.id = QStringLiteral("7");
        other.domainFilter.title = QStringLiteral("another");
        other.userEventFilter = [](QVariant&) { return true; };
        other.searchTextTransform = [](const QString& text) { return text; };
        other.facet.defaultSettings.displayRoleFunction = [](const Vesk::FacetItemData&) {
            return QString();
        };
        QVERIFY(base.isDataEqual(other));

        other = base;
        other.queryField.items[1].selected = true;
        QVERIFY(!base.isDataEqual(other));
        other = base;
        other.accuracy = 0;
        QVERIFY(!base.isDataEqual(other));
        other = base;
        other.sort.index = 0;
        QVERIFY(!base.isDataEqual(other));
        other = base;
        // The key alone makes the difference, even though its value is a default one.
        other.facet.settingsById.insert(QStringLiteral("Language"), {});
        QVERIFY(!base.isDataEqual(other));
        other = base;
        other.analyzer.defaultAnalyzerType.stopWord = Vesk::Search::StopWord::Filter;
        QVERIFY(!base.isDataEqual(other));
    }

    // The saved choices of a tab, in their order and Qt's encodings.
    void queryStreamBytes()
    {
        // A string is a four-byte length in bytes followed by UTF-16, so "T" is 00000002 0054. A
        // list is a four-byte count followed by its strings. No count of field filters is written:
        // their lists simply follow each other, here one with "V" and one with nothing. Labels and
        // unselected names do not appear.
        const QByteArray expected = QByteArray::fromHex("00000002"
                                                        "0054" // domain title "T"
                                                        "00000006"
                                                        "0041006c006c" // domain id "All"
                                                        "00000000"     // domain filter, empty
                                                        "00000001"
                                                        "00000002"
                                                        "0041" // selected query fields: "A"
                                                        "00000001"
                                                        "00000002"
                                                        "0056"       // first field filter: "V"
                                                        "00000000"   // second field filter: none
                                                        "00000002"   // accuracy
                                                        "00000001"); // sort index
        QCOMPARE(bytesOf(bookChoices()).toHex(), expected.toHex());
    }

    void queryStreamReading()
    {
        // The saved choices differ from the factory's in both query fields and in W, so the read
        // must both select and deselect to arrive at A-, B+, V+, W+.
        QuerySettings saved = bookChoices();
        saved.queryField.items[0].selected = false;
        saved.queryField.items[1].selected = true;
        saved.fieldFilters[0].values[1].selected = true;
        saved.domainFilter.id = QStringLiteral("Select...");
        QDataStream in(bytesOf(saved));
        QuerySettings read = bookChoices();
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(selectedNames(read), (QStringList{"A-", "B+", "V+", "W+"}));
        QCOMPARE(read.domainFilter.id, QStringLiteral("Select..."));
        QVERIFY(read.isDataEqual(saved));

        // Nothing selected in the stream keeps the factory's selection.
        QuerySettings empty = bookChoices();
        // Only the query fields are cleared. Their list is written with a count of 0, and the
        // reader then leaves A selected, as bookChoices had it.
        for (auto& item : empty.queryField.items)
            item.selected = false;
        QDataStream emptyIn(bytesOf(empty));
        read = bookChoices();
        emptyIn >> read;
        QCOMPARE(selectedNames(read), (QStringList{"A+", "B-", "V+", "W-"}));

        // A name nobody has selects nothing and deselects the others.
        QByteArray unknown;
        QDataStream out(&unknown, QIODevice::WriteOnly);
        // The order must match the writer: title, id, filter, query fields, one list for each of
        // the two field filters, accuracy, sort index. The qint32 casts fix the last two at four
        // bytes each. "Z" clears A and B, while the empty lists leave V selected.
        out << QString() << QString() << QString() << QStringList{QStringLiteral("Z")} << QStringList()
            << QStringList() << qint32(0) << qint32(-1);
        QDataStream unknownIn(unknown);
        read = bookChoices();
        unknownIn >> read;
        QCOMPARE(unknownIn.status(), QDataStream::Ok);
        QCOMPARE(selectedNames(read), (QStringList{"A-", "B-", "V+", "W-"}));
    }

    // Every cut of a stream, and one whose count is a lie, is refused and
    // changes nothing.
    void queryStreamRefusesBadInput()
    {
        const QByteArray bytes = bytesOf(bookChoices());
        QuerySettings untouched = bookChoices();
        // The stream holds accuracy 2, so a 7 that survives shows that a failed read did not store
        // its part of the data.
        untouched.accuracy = 7;
        // The loop stops one byte short of the full length, because the whole stream is valid and
        // would be accepted.
        for (int cut = 0; cut < bytes.size(); ++cut) {
            QDataStream in(bytes.left(cut));
            QuerySettings read = untouched;
            in >> read;
            QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
            QVERIFY(read.isDataEqual(untouched));
            // The title needs its own check, since isDataEqual does not look at it.
            QCOMPARE(read.domainFilter.title, untouched.domainFilter.title);
        }
        QByteArray lying;
        QDataStream out(&lying, QIODevice::WriteOnly);
        // The quint32 stands where the count of the query field list belongs. It promises
        // 2147483647 names and only one follows, so the reader runs out of data.
        out << QString() << QString() << QString() << quint32(0x7FFFFFFF) << QStringLiteral("A");
        QDataStream in(lying);
        QuerySettings read = untouched;
        in >> read;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(read.isDataEqual(untouched));
    }

    void uiStream()
    {
        UiSettings settings;
        settings.domainFilter.flag = true;
        settings.queryField.multiSelection = true;
        settings.queryField.masterItem = QStringLiteral("M");
        settings.fieldFilters = {UiSettings::FieldFilter(), UiSettings::FieldFilter()};
        // Hiding just the second filter makes the two records differ, so a swapped or skipped
        // filter would show in the bytes.
        settings.fieldFilters[1].visible = false;
        settings.sort.title = QStringLiteral("S");
        settings.option4 = true;
        settings.toolBarState = 2;
        // Each bool takes one byte. The field filters have no master item, and a null QString is
        // written as the length ffffffff with no characters after it, unlike "M", which is
        // 00000002 004d. Of the six flags before the tool bar state only option4 is set above; the
        // others are true by default.
        const QByteArray expected =
            QByteArray::fromHex("01"
                                "01" // domain: flag, visible
                                "01"
                                "00000002"
                                "004d"
                                "01" // query field: multi, master "M", visible
                                "00"
                                "ffffffff"
                                "01" // field filter 1
                                "00"
                                "ffffffff"
                                "00" // field filter 2
                                "00000002"
                                "0053"
                                "01" // sort: title "S", visible
                                "01"
                                "01"
                                "01"
                                "01"
                                "01"
                                "01"         // advanced, option2, words, option1, option3, option4
                                "00000002"); // tool bar state
        const QByteArray bytes = bytesOf(settings);
        QCOMPARE(bytes.toHex(), expected.toHex());

        UiSettings read;
        // The number of field filters is not in the stream, so the receiver must have two of them
        // before it reads; otherwise the bytes after them would be taken for the wrong fields.
        read.fieldFilters = {UiSettings::FieldFilter(), UiSettings::FieldFilter()};
        // The placeholder text is not part of the stream and must come through a successful read
        // unchanged.
        read.placeholderText = QStringLiteral("kept");
        QDataStream in(bytes);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(read.domainFilter.flag);
        QCOMPARE(read.queryField.masterItem, QStringLiteral("M"));
        QVERIFY(!read.fieldFilters[1].visible);
        QVERIFY(read.option4);
        QCOMPARE(read.toolBarState, 2);
        QCOMPARE(read.placeholderText, QStringLiteral("kept"));

        for (int cut = 0; cut < bytes.size(); ++cut) {
            QDataStream cutIn(bytes.left(cut));
            UiSettings fresh;
            fresh.fieldFilters = read.fieldFilters;
            cutIn >> fresh;
            QVERIFY(cutIn.status() != QDataStream::Ok);
            // The flag is the very first byte, so from a cut of 1 onward it could be read as true.
            // That it stays false shows that nothing is stored until the whole record has been
            // read.
            QVERIFY(!fresh.domainFilter.flag);
        }
        // A bool is one byte of 0 or 1.
        QByteArray lying = bytes;
        // Byte 0 is the domain flag. The length stays right and only the value is out of range.
        lying[0] = char(2);
        QDataStream lyingIn(lying);
        UiSettings fresh;
        fresh.fieldFilters = read.fieldFilters;
        lyingIn >> fresh;
        // The status must be corrupt data and not past the end, because no bytes are lacking here.
        QCOMPARE(lyingIn.status(), QDataStream::ReadCorruptData);
        QVERIFY(!fresh.domainFilter.flag);
    }
};

VESK_TEST_MAIN(TestSearchSettings)

#include "tst_searchsettings.moc"
