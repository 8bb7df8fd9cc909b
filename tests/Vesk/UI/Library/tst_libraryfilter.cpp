// The library page's filter: the proxy over the book list (collection ids,
// facet values, completeness, the typed pattern) and the filter line.
#include "LibraryPage.h"

// Checks which series the library list shows and how facet values are counted, first on a
// FilterProxyModel by itself and then through a whole LibraryWidget. The fixture library is filled
// once with five books, and the tests that read it expect exactly those, so a test that added or
// removed a book would upset the later ones. The recording queue is shared too and is emptied
// before each test. The two source-following tests build small models of their own instead. Tests
// that change the default locale or the app config put them back before their first check on the
// page.
class LibraryFilterTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::Library> m_library;
    RecordingQueue m_queue;

    // The model as the list sees it, after filtering, so its row count follows the filter line.
    QAbstractItemModel* shown(LibraryWidget& page) { return listOf(page)->model(); }

private slots:
    void initTestCase()
    {
        // The texts are checked as the code has them: no translation.
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        m_library = std::make_unique<Fixture::Library>();
        QVERIFY(m_library->ready());
        importLibraryBooks(*m_library);
        // Lets events queued by the import be delivered before the first test looks at the model.
        QCoreApplication::processEvents();
        // The factory hands out the address of a member, so a receiver must not delete it, and it
        // must not be called once this test object is gone.
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
    }

    // Qt Test runs this before each test function and again before each data row, so nothing
    // queued in one row is seen by the next.
    void init()
    {
        m_queue.items.clear();
        m_queue.shown = 0;
    }

    // The filter proxy: collection ids, facet values and completeness.
    void filterProxy_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("facetField");
        QTest::addColumn<QStringList>("facetValues");
        QTest::addColumn<bool>("hideIncomplete");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"00001", "00002", "00003", "00004", "00005"};
        // An empty id list means an empty collection, not an unfiltered one.
        QTest::newRow("no ids, nothing")
            << QStringList() << QString() << QStringList() << false << QStringList();
        // 99999 is no book of the fixture; an unknown id is passed over and does not disturb the
        // others.
        QTest::newRow("collection") << QStringList{"00002", "00004", "99999"} << QString() << QStringList()
                                    << false << QStringList{"00002", "00004"};
        QTest::newRow("empty facet filters nothing") << all << "Authors" << QStringList() << false << all;
        // Values of one field are alternatives: a series needs one of them. The result keeps the
        // source's order, so 00001 comes first although the author of 00004 is named first.
        QTest::newRow("author facet")
            << all << "Authors" << QStringList{"حافظ", "سعدی"} << false << QStringList{"00001", "00004"};
        // The language facet compares the joined text of a series' languages, so the value is one
        // string "fa,ar" and not two.
        QTest::newRow("both languages joined")
            << all << "Language" << QStringList{"fa,ar"} << false << QStringList{"00003"};
        // Book 00003 has "ar" among its languages but is not matched by "ar" alone, because its
        // joined value is "fa,ar".
        QTest::newRow("one of two languages")
            << all << "Language" << QStringList{"ar"} << false << QStringList();
        QTest::newRow("hide incomplete")
            << all << QString() << QStringList() << true << QStringList{"00001", "00002", "00003"};
        // Both conditions must hold: 00003 is complete but falls out by its joined language.
        QTest::newRow("facet and completeness")
            << all << "Language" << QStringList{"fa"} << true << QStringList{"00001", "00002"};
    }
    void filterProxy()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, facetField);
        QFETCH(QStringList, facetValues);
        QFETCH(bool, hideIncomplete);
        QFETCH(QStringList, shown);
        FilterProxyModel proxy;
        proxy.setSourceModel(LibraryService::getInstance()->getLibraryModel().get());
        proxy.setSeriesIds(ids, true);
        // Rows without a field name leave the facet filter never set, which differs from the row
        // that sets one with no values.
        if (!facetField.isEmpty())
            proxy.setFacetFilter({{facetField, facetValues}});
        proxy.setHideIncompleteBooks(hideIncomplete);
        QCOMPARE(column14(&proxy), shown);
    }

    // Ids given without a reset count from the next reset on.
    void silentIds()
    {
        FilterProxyModel proxy;
        proxy.setSourceModel(LibraryService::getInstance()->getLibraryModel().get());
        proxy.setSeriesIds({"00001"}, true);
        QCOMPARE(proxy.rowCount(), 1);
        // The spy starts after the first ids are set, so that reset is not counted.
        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        proxy.setSeriesIds({"00001", "00002"}, false);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(proxy.rowCount(), 1);
        // Called for the refiltering it causes, not for its value: both books are complete, so the
        // count can go from 1 to 2 only because the ids stored above now take effect.
        proxy.setHideIncompleteBooks(false);
        QCOMPARE(proxy.rowCount(), 2);
    }

    // The filter proxy keeps what it read of each row only while the row
    // stays: a changed, added or reset row is filtered and counted by its
    // new values. Values count in the order they first show.
    void filterProxyFollowsTheSource()
    {
        using Vesk::Library::SeriesItem;
        QStandardItemModel source(0, 1);
        const auto put = [&source](int row, const QString& id, const QStringList& authors,
                                   const QStringList& languages) {
            // Values are indexed by the number of the field; fields not set here stay empty.
            SeriesItem::Values values;
            values[size_t(FieldName::Authors)] = authors;
            values[size_t(FieldName::Language)] = languages;
            // The pointer is wrapped as a shared pointer to the interface, since QVariant hands a
            // value back by its exact type and does not convert between the two pointer types.
            source.setData(source.index(row, 0),
                           QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(
                               std::make_shared<SeriesItem>(id, values))),
                           Vesk::SeriesItemRole);
            // The id is written as display text as well, because the helper below reads rows by
            // it. Each put therefore changes the row in two steps.
            source.setData(source.index(row, 0), id, Qt::DisplayRole);
        };
        const auto shown = [](const QAbstractItemModel& model) {
            QStringList ids;
            for (int row = 0; row < model.rowCount(); ++row)
                ids << model.index(row, 0).data().toString();
            return ids;
        };
        // Value, count and first row, in order.
        const auto count = [](const FilterProxyModel& proxy, const QString& field, bool joined) {
            QStringList counted;
            for (const auto& value : proxy.countValues(field, joined))
                counted << QStringLiteral("%1:%2@%3").arg(value.value).arg(value.count).arg(value.firstRow);
            return counted;
        };
        source.insertRows(0, 3);
        put(0, "1", {"b"}, {"fa"});
        put(1, "2", {"a", "c"}, {"fa", "ar"});
        put(2, "3", {"a"}, {"ar"});
        FilterProxyModel proxy;
        proxy.setSourceModel(&source);
        // Id 4 has no row yet; it is listed in advance so that the row inserted later is let in
        // without setting the ids again.
        proxy.setSeriesIds({"1", "2", "3", "4"}, true);
        // Authors count singly: series 2 adds one to both a and c, series 3 one more to a, giving
        // a:2 first seen in row 1.
        QCOMPARE(count(proxy, "Authors", false), (QStringList{"b:1@0", "a:2@1", "c:1@1"}));
        // Joined, the two languages of series 2 form a value of their own, so fa stays at 1 and
        // not 2.
        QCOMPARE(count(proxy, "Language", true), (QStringList{"fa:1@0", "fa,ar:1@1", "ar:1@2"}));
        proxy.setFacetFilter({{"Authors", {"a"}}});
        QCOMPARE(shown(proxy), (QStringList{"2", "3"}));
        // Rows are numbered as the proxy shows them: with series 1 filtered out, series 2 is row
        // 0, and its authors a and c both start there. Author b is no longer counted.
        QCOMPARE(count(proxy, "Authors", false), (QStringList{"a:2@0", "c:1@0"}));

        // Series 1 was hidden by the facet on author a; its new author must bring it back, so a
        // remembered value of a hidden row must be dropped too.
        put(0, "1", {"a"}, {"ar"}); // dataChanged
        QCOMPARE(shown(proxy), (QStringList{"1", "2", "3"}));
        QCOMPARE(count(proxy, "Language", true), (QStringList{"ar:2@0", "fa,ar:1@1"}));
        // The new row has no item until the put below, so the filter first meets it empty and must
        // look again when the data arrives.
        source.insertRows(1, 1);
        put(1, "4", {"a"}, {"fa"});
        // Inserting at the top moves each older row down by one; anything remembered by row number
        // has to move along. The source now reads 5, 1, 4, 2, 3.
        source.insertRows(0, 1);
        put(0, "5", {"a"}, {"fa"}); // not in the collection
        QCOMPARE(shown(proxy), (QStringList{"1", "4", "2", "3"}));
        // Author a is counted for 1, 4, 2 and 3 but not for 5, which has that author yet lies
        // outside the collection; c comes from series 2, now in shown row 2.
        QCOMPARE(count(proxy, "Authors", false), (QStringList{"a:4@0", "c:1@2"}));
        // The facet on author a still applies, and the result follows the source rows, not the
        // order of the ids.
        proxy.setSeriesIds({"2", "5"}, true);
        QCOMPARE(shown(proxy), (QStringList{"5", "2"}));
        source.clear(); // a reset
        // Clearing a QStandardItemModel drops its columns too; without this, the indexes used by
        // put would be invalid and nothing would be stored.
        source.setColumnCount(1);
        source.insertRows(0, 2);
        put(0, "2", {"d"}, {"fa"});
        put(1, "5", {"a"}, {});
        // Ids and facet outlive the source's reset, while the rows' values do not: series 2 now
        // has author d and is left out.
        QCOMPARE(shown(proxy), QStringList{"5"});
        proxy.setFacetFilter({});
        QCOMPARE(count(proxy, "Authors", false), (QStringList{"d:1@0", "a:1@1"}));
        // A series without languages joins to an empty text, which is counted as a value. Counted
        // singly it would add nothing.
        QCOMPARE(count(proxy, "Language", true), (QStringList{"fa:1@0", ":1@1"}));
    }

    // Several fields counted in one walk give what a plain recount of each
    // field gives: empty values, several values to a series (joined for the
    // language), Persian and Arabic texts, and rows left out by a facet.
    void countSeveralFieldsAtOnce()
    {
        using Vesk::Library::SeriesItem;
        struct Series
        {
            QString id;
            QStringList authors, languages, subjects;
        };
        // The odd cases differ on purpose: series 3 has no authors at all, series 5 has one
        // subject that is an empty text, and series 4 names the same subject twice.
        const QVector<Series> series{
            {"1", {"حافظ"}, {"fa"}, {"دیوان", "شعر"}},
            {"2", {"ابن سینا", "حافظ"}, {"ar", "fa"}, {}},
            {"3", {}, {}, {"شعر"}},
            {"4", {"ابن سینا"}, {"ar"}, {"الفلسفة", "شعر", "الفلسفة"}},
            {"5", {"سعدی"}, {"fa"}, {""}},
            {"6", {"حافظ"}, {"ar", "fa"}, {"دیوان"}},
        };
        QStandardItemModel source(series.size(), 1);
        for (int row = 0; row < series.size(); ++row) {
            SeriesItem::Values values;
            values[size_t(FieldName::Authors)] = series.at(row).authors;
            values[size_t(FieldName::Language)] = series.at(row).languages;
            values[size_t(FieldName::Subject)] = series.at(row).subjects;
            source.setData(source.index(row, 0),
                           QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(
                               std::make_shared<SeriesItem>(series.at(row).id, values))),
                           Vesk::SeriesItemRole);
        }
        // Value, count and first row of each value, in order, counted the
        // plain way over the shown rows.
        const auto recount = [&](const FilterProxyModel& proxy, FieldName field, bool joined) {
            // A hash keeps no order, so the order of first appearance is kept in a list beside it.
            QStringList order;
            QHash<QString, int> counts, firstRows;
            for (int row = 0; row < proxy.rowCount(); ++row) {
                const QStringList values = proxy.item(row)->getFieldValues(toString(field));
                // Joining yields a list of exactly one text, even from no values, so a series
                // without languages counts under the empty text. Unjoined, the empty list gives no
                // turn of the loop.
                for (const QString& value : joined ? QStringList{values.join(QLatin1Char(','))} : values) {
                    if (!counts.contains(value)) {
                        order << value;
                        firstRows.insert(value, row);
                    }
                    // A missing key starts at 0. A value repeated within one series counts each
                    // time it is named.
                    ++counts[value];
                }
            }
            QStringList listed;
            for (const QString& value : order)
                listed << QStringLiteral("%1:%2@%3")
                              .arg(value)
                              .arg(counts.value(value))
                              .arg(firstRows.value(value));
            return listed;
        };
        const auto listed = [](const QVector<FilterProxyModel::ValueCount>& counts) {
            QStringList values;
            for (const auto& value : counts)
                values << QStringLiteral("%1:%2@%3").arg(value.value).arg(value.count).arg(value.firstRow);
            return values;
        };
        // The results come back in this order, so the positions read below must match it.
        const QVector<FilterProxyModel::CountedField> fields{
            {"Authors", false}, {"Language", true}, {"Subject", false}};
        // In turn: no facet, one author, one joined language pair, and a subject that no series
        // has, which leaves no rows to count.
        const QVector<QMap<QString, QStringList>> filters{
            {}, {{"Authors", {"حافظ"}}}, {{"Language", {"ar,fa"}}}, {{"Subject", {"نیست"}}}};
        for (const auto& filter : filters) {
            // A new proxy for each filter, so nothing read under the previous one can carry over.
            FilterProxyModel proxy;
            proxy.setSourceModel(&source);
            proxy.setSeriesIds({"1", "2", "3", "4", "5", "6"}, true);
            proxy.setFacetFilter(filter);
            const QVector<QVector<FilterProxyModel::ValueCount>> counts = proxy.countValues(fields);
            // One list per field is expected even when no row is shown; checked first because at()
            // must not go past the end.
            QCOMPARE(counts.size(), fields.size());
            QCOMPARE(listed(counts.at(0)), recount(proxy, FieldName::Authors, false));
            QCOMPARE(listed(counts.at(1)), recount(proxy, FieldName::Language, true));
            QCOMPARE(listed(counts.at(2)), recount(proxy, FieldName::Subject, false));
            // And each alone, read again: the same.
            QCOMPARE(listed(proxy.countValues("Subject", false)), listed(counts.at(2)));
        }
        // The expected lists spelled out once, for the whole collection.
        FilterProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setSeriesIds({"1", "2", "3", "4", "5", "6"}, true);
        const auto counts = proxy.countValues(fields);
        QCOMPARE(listed(counts.at(0)), (QStringList{"حافظ:3@0", "ابن سینا:2@1", "سعدی:1@4"}));
        // The pair "ar,fa" comes from series 2 and 6, and the empty value from series 3, which has
        // no language.
        QCOMPARE(listed(counts.at(1)), (QStringList{"fa:2@0", "ar,fa:2@1", ":1@2", "ar:1@3"}));
        // The subject named twice by series 4 counts 2 although one series has it. The empty value
        // is the empty subject of series 5; series 2, with no subjects, adds nothing.
        QCOMPARE(listed(counts.at(2)), (QStringList{"دیوان:2@0", "شعر:3@0", "الفلسفة:2@3", ":1@4"}));
    }

    // The page shows every series in the default columns with their widths.
    void columnsAndWidths()
    {
        LibraryWidget page;
        QCOMPARE(page.objectName(), QStringLiteral("Library"));
        QCOMPARE(shown(page)->rowCount(), 5);
        QHeaderView* header = listOf(page)->getHeaderView(ListWidget::DetailsView);
        QList<int> visible;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                visible << c;
        // Columns 1 and 7 are hidden by default; editionColumns shows what brings each of them in.
        QCOMPARE(visible, (QList<int>{0, 2, 3, 4, 5, 6, 8, 9, 10}));
        QCOMPARE(header->sectionSize(0), 60);
        QCOMPARE(header->sectionSize(2), 350);
        QCOMPARE(header->sectionSize(3), 220);
        QCOMPARE(header->sectionSize(4), 70);
        QCOMPARE(header->sectionSize(5), 60);
        // The sort menu offers the sortable fields, century first checked.
        const auto actions = listOf(page)->sortMenu()->actions();
        QVERIFY(std::any_of(actions.begin(), actions.end(),
                            [](QAction* a) { return a->isChecked() && a->data().toInt() == 6; }));
    }

    // Column titles stand at the language's start, over their cells; each
    // shown column has one; the menus follow the language.
    void headerAlignment_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("side");
        QTest::newRow("fa") << "fa" << int(Qt::AlignRight);
        QTest::newRow("ar") << "ar" << int(Qt::AlignRight);
        QTest::newRow("en") << "en" << int(Qt::AlignLeft);
    }
    void headerAlignment()
    {
        QFETCH(QString, language);
        QFETCH(int, side);
        // A default-constructed QLocale is a copy of the current default, kept here to be
        // restored.
        const QLocale before;
        QLocale::setDefault(QLocale(language));
        LibraryWidget page;
        // Restored as soon as the page is built and before any check, since a failed check returns
        // at once and would leave the language set for later tests. The page must therefore settle
        // its direction while it is constructed.
        QLocale::setDefault(before);
        QHeaderView* header = listOf(page)->getHeaderView(ListWidget::DetailsView);
        // AlignAbsolute keeps Qt from mirroring left and right in a right-to-left layout, so the
        // side is the one actually seen.
        QCOMPARE(header->defaultAlignment(), Qt::AlignAbsolute | Qt::Alignment(side) | Qt::AlignVCenter);
        // The book menu and the sort menu read in the language's direction.
        const Qt::LayoutDirection direction = side == int(Qt::AlignRight) ? Qt::RightToLeft : Qt::LeftToRight;
        QCOMPARE(listOf(page)->sortMenu()->layoutDirection(), direction);
        const auto menus = page.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        // Without a menu the loop below would pass without checking anything.
        QVERIFY(!menus.isEmpty());
        for (QMenu* menu : menus)
            QCOMPARE(menu->layoutDirection(), direction);
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                QVERIFY2(!header->model()->headerData(c, Qt::Horizontal).toString().isEmpty(),
                         qPrintable(QString::number(c)));
    }

    void editionColumns_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("religion");
        QTest::addColumn<QList<int>>("visible");
        // The series order in the edition adds column 1 to the default ones.
        QTest::newRow("series order")
            << QString() << "seriesorder" << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
        // The empty name and the unknown one are skipped, and the religion column is dropped while
        // its switch is off, which leaves column 2.
        QTest::newRow("religion without switch")
            << "Title,author religion,,Nothing" << QString() << false << QList<int>{2};
        QTest::newRow("religion with switch")
            << "Title,author religion" << QString() << true << QList<int>{2, 7};
    }
    void editionColumns()
    {
        QFETCH(QString, columns);
        QFETCH(QString, order);
        QFETCH(bool, religion);
        QFETCH(QList<int>, visible);
        QTemporaryFile edition;
        QVERIFY(edition.open());
        // The three texts are filled in by one call, so a percent sign in one would not be taken
        // for a placeholder of the next.
        edition.write(QStringLiteral("[Properties]\n0=\"%1\"\n10=%2\n[Switches]\n6=%3\n")
                          .arg(columns, order, religion ? "true" : "false")
                          .toUtf8());
        // Closing writes the text out for the config to read; the file itself stays until the
        // object goes out of scope.
        edition.close();
        Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(edition.fileName()));
        LibraryWidget page;
        // Taken away before the checks, so a failing row cannot leave its edition in force; the
        // columns must be settled when the page is constructed.
        Vesk::AppConfig::setInstance(nullptr);
        QHeaderView* header = listOf(page)->getHeaderView(ListWidget::DetailsView);
        QList<int> shownColumns;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                shownColumns << c;
        QCOMPARE(shownColumns, visible);
    }

    // Setting the library's own model again must not reset the list, because views drop their
    // selection on a reset.
    void setModelTwice()
    {
        LibraryWidget page;
        auto* model = LibraryService::getInstance()->getLibraryModel().get();
        QSignalSpy reset(shown(page), &QAbstractItemModel::modelReset);
        page.setModel(model);
        QCOMPARE(reset.count(), 0);
    }

    void filterPattern_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        // Outer blanks go and a run of blanks becomes one star, so the words may stand apart but
        // must keep their order.
        QTest::newRow("blanks join") << "  ab  cd "
                                     << "ab*cd";
        // The Arabic kaf becomes the Persian one and the vowel mark is dropped.
        QTest::newRow("normalised") << "كتابِ"
                                    << "کتاب";
        // In wildcard syntax a set in brackets holding one character matches just that character.
        QTest::newRow("question mark is itself") << "a?b"
                                                 << "a[?]b";
        QTest::newRow("bracket is itself") << "[x"
                                           << "[[]x";
    }
    void filterPattern()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        const QRegExp re = LibraryWidget::filterPattern(typed);
        QCOMPARE(re.pattern(), pattern);
        QCOMPARE(re.patternSyntax(), QRegExp::Wildcard);
        QCOMPARE(re.caseSensitivity(), Qt::CaseInsensitive);
        // An opening bracket left as typed would start a set that never closes, and the expression
        // would be invalid.
        QVERIFY(re.isValid());
    }

    // Typing narrows the list to titles and authors that match, and the
    // first row becomes selected.
    void filterLineNarrows()
    {
        LibraryWidget page;
        auto* line = page.findChild<QLineEdit*>(QStringLiteral("Search_Filter"));
        line->setText(QStringLiteral("حافظ"));
        // The filter need not take effect at once, so the check is repeated until it holds or
        // times out.
        QTRY_COMPARE(shown(page)->rowCount(), 1);
        QCOMPARE(column14(shown(page)), QStringList{"00004"});
        QVERIFY(listOf(page)->activeSelectionModel()->isSelected(shown(page)->index(0, 0)));
        line->setText(QStringLiteral("مثنوی معنوی"));
        QTRY_COMPARE(column14(shown(page)), QStringList{"00002"});
        // The same two words reversed find nothing, since the pattern asks for them in the order
        // typed.
        line->setText(QStringLiteral("معنوی مثنوی"));
        QTRY_COMPARE(shown(page)->rowCount(), 0);
        // A lone bracket is searched for as text. It must empty the list, not act as a broken
        // pattern that lets rows through.
        line->setText(QStringLiteral("["));
        QTRY_COMPARE(shown(page)->rowCount(), 0);
        line->clear();
        QTRY_COMPARE(shown(page)->rowCount(), 5);
    }

    // Typing in the filter line keeps the details view's columns as they
    // were, and a selected series stays selected while it is shown, alone.
    void filterKeepsColumnsAndSelection()
    {
        LibraryWidget page;
        page.resize(1000, 600);
        page.show();
        ListWidget* list = listOf(page);
        list->setViewMode(ListWidget::DetailsView);
        QAbstractItemModel* details = list->getView(ListWidget::DetailsView)->model();
        QHeaderView* header = list->getHeaderView(ListWidget::DetailsView);
        const auto columns = [header] {
            QList<QPair<bool, int>> sections;
            for (int i = 0; i < header->count(); ++i)
                sections << qMakePair(header->isSectionHidden(i), header->sectionSize(i));
            return sections;
        };
        // Selections are compared by id, because the row number of a series changes as the list
        // narrows and widens.
        const auto selectedIds = [&] {
            QStringList ids;
            for (const QModelIndex& index : list->selectionModel(ListWidget::DetailsView)->selectedRows())
                ids << details->index(index.row(), int(FieldName::AutomationNumber)).data().toString();
            return ids;
        };
        // Gives an invalid index when the series is not shown; the index is good only until the
        // rows change, so it is looked up anew each time.
        const auto rowOfId = [&](const QString& id) {
            for (int row = 0; row < details->rowCount(); ++row)
                if (details->index(row, int(FieldName::AutomationNumber)).data().toString() == id)
                    return details->index(row, 0);
            return QModelIndex();
        };
        const auto before = columns();
        QVERIFY(before.size() > 3);
        // Whole rows are selected because selectedRows reports a row only when all its columns are
        // selected.
        list->selectionModel(ListWidget::DetailsView)
            ->setCurrentIndex(rowOfId(QStringLiteral("00002")),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto* line = page.findChild<QLineEdit*>(QStringLiteral("Search_Filter"));
        line->setText(QStringLiteral("معنوی"));
        QTRY_COMPARE(details->rowCount(), 1);
        QCOMPARE(selectedIds(), QStringList{"00002"});
        line->clear();
        QTRY_COMPARE(details->rowCount(), 5);
        QCOMPARE(selectedIds(), QStringList{"00002"});
        // The current row must follow the series too, not just the highlighting.
        QCOMPARE(list->selectionModel(ListWidget::DetailsView)->currentIndex(),
                 rowOfId(QStringLiteral("00002")));
        // An empty list is the hard case for the header: widths and hidden columns must survive
        // having no rows.
        line->setText(QStringLiteral("هیچ"));
        QTRY_COMPARE(details->rowCount(), 0);
        line->clear();
        QTRY_COMPARE(details->rowCount(), 5);
        QCOMPARE(columns(), before);
        // With every row selected, the rows that stay shown stay selected.
        list->getView(ListWidget::DetailsView)->selectAll();
        line->setText(QStringLiteral("حافظ"));
        QTRY_COMPARE(details->rowCount(), 1);
        QCOMPARE(selectedIds(), QStringList{"00004"});
    }
};

// The moc include after this has to stay below the class, since the class is defined in this
// source file and the generated code needs its full definition.
VESK_TEST_MAIN(LibraryFilterTest)
#include "tst_libraryfilter.moc"
