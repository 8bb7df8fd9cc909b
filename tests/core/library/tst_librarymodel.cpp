#include "core/controller/ApplicationController.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryModel.h"
#include "core/library/LibraryService.h"
#include "core/models/ProxyModels.h"
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookMetadata.h"

#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace Vesk::Library;
using Vesk::Tools::BookCreator;
using Vesk::Tools::BookMetadata;

namespace {

QString xml(const BookMetadata& m)
{
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
}

BookMetadata book(const QString& series, const QString& title, int serialNo = 1, int serialCount = 1)
{
    BookMetadata m;
    m.series = series;
    m.id = QStringLiteral("%1_%2").arg(series).arg(serialNo, 3, 10, QLatin1Char('0'));
    m.title = title;
    m.serialNo = serialNo;
    m.serialCount = serialCount;
    return m;
}

std::shared_ptr<Vesk::IAbstractItem> itemAt(QAbstractItemModel* model, int row)
{
    return model->index(row, 0).data(Vesk::SeriesItemRole).value<std::shared_ptr<Vesk::IAbstractItem>>();
}

// The ids of the items a model shows, in its order.
QStringList shownIds(QAbstractItemModel* model)
{
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << itemAt(model, row)->getId();
    return ids;
}

// An item known by its titles; the first is its id.
struct TitledItem : Vesk::IAbstractItem
{
    QStringList titles;
    explicit TitledItem(const QString& title) : titles{title} {}
    explicit TitledItem(QStringList t) : titles(std::move(t)) {}
    QString getId() const override { return titles.value(0); }
    QStringList getFieldValues(const QString& field) const override
    {
        return field == QLatin1String("Title") ? titles : QStringList();
    }
};

// Rows titled by four words in turn, each with its item and, in column 0,
// one of three sort keys: many rows share a key.
void fillTitledRows(QStandardItemModel& source)
{
    const QStringList words{"divan", "golestan", "bustan", "masnavi"};
    for (int row = 0; row < source.rowCount(); ++row) {
        const QString title = words.at(row % 4) + QLatin1Char(' ') + QString::number(row);
        source.setData(
            source.index(row, 0),
            QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(std::make_shared<TitledItem>(title))),
            Vesk::SeriesItemRole);
        source.setData(source.index(row, 0), title, Qt::DisplayRole);
        source.setData(source.index(row, 0), row % 3, Vesk::SortRole);
    }
}

// A filter that lets through the rows whose sort key is below a limit,
// and resets when the limit changes: as the library's facets do.
class ResettingFilter : public QSortFilterProxyModel
{
public:
    void setLimit(int limit)
    {
        beginResetModel();
        m_limit = limit;
        endResetModel();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return sourceModel()->index(row, 0, parent).data(Vesk::SortRole).toInt() < m_limit;
    }

private:
    int m_limit = 1000;
};

} // namespace

class LibraryModelTest : public QObject
{
    Q_OBJECT

    // A fresh library for each test.
    LibraryService* library()
    {
        QFile::remove(LibraryService::databasePath());
        LibraryService::setInstance(std::make_shared<LibraryService>());
        return LibraryService::getInstance();
    }

private slots:
    void fieldNames()
    {
        QCOMPARE(toString(FieldName::Favorite), QStringLiteral("Favorite"));
        QCOMPARE(toString(FieldName::VolumeCount), QStringLiteral("Volume Count"));
        QCOMPARE(toString(FieldName::IsBooklet), QStringLiteral("IsBooklet"));
        QCOMPARE(toString(FieldName::Authors), QStringLiteral("Authors"));
        QCOMPARE(toString(static_cast<FieldName>(22)), QString());
        QCOMPARE(fieldFromName(QStringLiteral("author religion"), -1), 7);
        QCOMPARE(fieldFromName(QStringLiteral("AUTOMATIONNUMBER"), -1), 14);
        QCOMPARE(fieldFromName(QStringLiteral("FieldName::IsPdf"), -1), -1);
        QCOMPARE(fieldFromName(QStringLiteral("nothing"), 6), 6);
    }

    // The fields of a series come from its metadata, and the model shows
    // one row per series with its values, item, favourite flag and sort key.
    void seriesFromMetadata()
    {
        auto* service = library();
        BookMetadata a = book(QStringLiteral("00010"), QStringLiteral("تفسیر 12"), 1, 2);
        a.languages = QStringList{QStringLiteral("fa"), QStringLiteral("ar")};
        a.publishYear = QStringLiteral("1396");
        a.publishPlace = QStringLiteral("قم");
        a.publisher = QStringLiteral("ناشر");
        a.subjects = QStringList{QStringLiteral("تفسیر"), QStringLiteral("قرآن")};
        a.creators = {BookCreator{QStringLiteral("7"), QStringLiteral("نویسنده یکم"), QStringLiteral("مؤلف"),
                                  QStringLiteral("Author"), QStringLiteral("13"), QStringLiteral("شیعه"),
                                  true},
                      BookCreator{QStringLiteral("8"), QStringLiteral("مترجم"), QStringLiteral("مترجم"),
                                  QStringLiteral("Translator"), QString(), QString(), false},
                      BookCreator{QStringLiteral("9"), QStringLiteral("نویسنده دوم"), QString(),
                                  QStringLiteral("author"), QString(), QString(), false}};
        BookMetadata a2 = a;
        a2.id = QStringLiteral("00010_002");
        a2.serialNo = 2;
        BookMetadata b = book(QStringLiteral("00020"), QStringLiteral("Second"));
        b.format = QStringLiteral("pbk");

        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        QCOMPARE(service->importBookInfo({xml(a), xml(a2), xml(b)}), 3);
        QTRY_COMPARE(updated.count(), 1);

        auto model = service->getLibraryModel();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), 22);
        QCOMPARE(model->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Publisher"));

        const auto item = itemAt(model.get(), 0);
        QVERIFY(item);
        QCOMPARE(item->getId(), QStringLiteral("00010"));
        const auto values = [&item](FieldName f) { return item->getFieldValues(toString(f)); };
        QCOMPARE(values(FieldName::Title), QStringList{QStringLiteral("تفسیر 12")});
        QCOMPARE(values(FieldName::Author), QStringList{QStringLiteral("نویسنده یکم")});
        QCOMPARE(values(FieldName::Authors),
                 (QStringList{QStringLiteral("نویسنده یکم"), QStringLiteral("نویسنده دوم")}));
        QCOMPARE(values(FieldName::Creators), QStringList{QStringLiteral("مترجم")});
        QCOMPARE(values(FieldName::Language), (QStringList{QStringLiteral("fa"), QStringLiteral("ar")}));
        QCOMPARE(values(FieldName::Century), QStringList{QStringLiteral("13")});
        QCOMPARE(values(FieldName::AuthorReligion), QStringList{QStringLiteral("شیعه")});
        QCOMPARE(values(FieldName::PublishYear), QStringList{QStringLiteral("1396")});
        QCOMPARE(values(FieldName::PublishPlace), QStringList{QStringLiteral("قم")});
        QCOMPARE(values(FieldName::Publisher), QStringList{QStringLiteral("ناشر")});
        QCOMPARE(values(FieldName::Subject), (QStringList{QStringLiteral("تفسیر"), QStringLiteral("قرآن")}));
        QCOMPARE(values(FieldName::VolumeCount), QStringList{QStringLiteral("2")});
        QCOMPARE(values(FieldName::NumberOfDownloadedVolumes), QStringList{QStringLiteral("0")});
        QCOMPARE(values(FieldName::IsPdf), QStringList{QStringLiteral("0")});
        QCOMPARE(values(FieldName::IsBooklet), QStringList{QStringLiteral("0")});
        QCOMPARE(item->getFieldValues(QStringLiteral("volume count")), QStringList{QStringLiteral("2")});
        QCOMPARE(item->getFieldValues(QStringLiteral("no such field")), QStringList());
        // A name with a text of its own is found as a copy of the field's name is.
        const QString subject = toString(FieldName::Subject);
        QCOMPARE(item->getFieldValues(QString(subject.constData(), subject.size())), values(FieldName::Subject));
        QCOMPARE(itemAt(model.get(), 1)->getFieldValues(toString(FieldName::IsPdf)),
                 QStringList{QStringLiteral("1")});

        // Column 14 shows the id; numbers show in the default locale's digits.
        QCOMPARE(model->index(0, 14).data().toString(), QStringLiteral("00010"));
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("تفسیر ۱۲"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(model->index(0, 6).data(Vesk::SortRole).toInt(), 13);
        QCOMPARE(model->index(1, 6).data(Vesk::SortRole).toInt(), 0);

        QCOMPARE(service->getDocumentsBySeries(QStringLiteral("00010")).size(), 2);
        const auto volume = service->getDocument(QStringLiteral("00020_001"));
        QVERIFY(volume && !volume->downloaded);
        QCOMPARE(volume->getTitle(), QStringLiteral("Second"));
        QVERIFY(volume->getFormats().contains(Vesk::Document::DocumentFormat::Pbk));
        QCOMPARE(Document::toDownloadItemType(Vesk::Document::DocumentFormat::Pbk),
                 Vesk::DownloadItemType::PDFBook);
        QCOMPARE(Document::toDownloadItemType(Vesk::Document::DocumentFormat::Mbk),
                 Vesk::DownloadItemType::Book);
        QCOMPARE(service->getDomainAll()->getIds(),
                 (QStringList{QStringLiteral("00010"), QStringLiteral("00020")}));
    }

    // Ids that could not name a file are refused; the rest is recorded.
    void refusedDescriptions()
    {
        auto* service = library();
        BookMetadata bad = book(QStringLiteral("../x"), QStringLiteral("bad"));
        BookMetadata good = book(QStringLiteral("00030"), QStringLiteral("good"));
        QCOMPARE(service->importBookInfo({xml(bad), QStringLiteral("<not xml"), xml(good)}), 1);
        QVERIFY(service->getSeries(QStringLiteral("00030")));
        QCOMPARE(service->getSeries(OrderBy::Recorded).size(), 1);
        QFile log(Vesk::Settings::getUserDataPath() + QStringLiteral("import.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Refused a book description"));
    }

    // The favourite mark is kept by the library and announced with its role.
    void favourites()
    {
        auto* service = library();
        service->importBookInfo({xml(book(QStringLiteral("00040"), QStringLiteral("x")))});
        auto model = service->getLibraryModel();
        QTRY_COMPARE(model->rowCount(), 1);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(!model->index(0, 0).data(Vesk::FavoriteRole).toBool());
        QVERIFY(model->setData(model->index(0, 0), true, Vesk::FavoriteRole));
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.first().at(2).value<QVector<int>>().contains(Vesk::FavoriteRole));
        QVERIFY(model->index(0, 0).data(Vesk::FavoriteRole).toBool());
        QVERIFY(service->isFavorite(QStringLiteral("00040")));
        QVERIFY(!model->setData(model->index(0, 0), true, Qt::EditRole));

        // A new description of the series keeps the mark.
        service->importBookInfo({xml(book(QStringLiteral("00040"), QStringLiteral("y")))});
        QTRY_COMPARE(model->index(0, 2).data().toString(), QStringLiteral("y"));
        QVERIFY(model->index(0, 0).data(Vesk::FavoriteRole).toBool());
    }

    // A new import reloads the model, then the service says it was updated;
    // changes announced together are read once, and the views that hear of
    // it find every row in place.
    void reloadAfterImport()
    {
        auto* service = library();
        auto model = service->getLibraryModel();
        QCOMPARE(model->rowCount(), 0);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy serviceUpdated(Vesk::ApplicationController::instance(),
                                  &Vesk::ApplicationController::libraryServiceUpdated);
        QStringList seen;
        const auto ids = [&model] {
            QStringList rows;
            for (int row = 0; row < model->rowCount(); ++row)
                rows << model->index(row, 14).data().toString();
            return rows;
        };
        QObject context;
        connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::libraryServiceUpdated,
                &context, [&] { seen = ids(); });

        QCOMPARE(service->importBookInfo({xml(book(QStringLiteral("00050"), QStringLiteral("z")))}), 1);
        QCOMPARE(service->importBookInfo({xml(book(QStringLiteral("00051"), QStringLiteral("y")))}), 1);
        QVERIFY(serviceUpdated.wait());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(seen, (QStringList{QStringLiteral("00050"), QStringLiteral("00051")}));
        QTest::qWait(0);
        QCOMPARE(serviceUpdated.count(), 1);

        // A change after the reload is read again.
        QCOMPARE(service->importBookInfo({xml(book(QStringLiteral("00052"), QStringLiteral("x")))}), 1);
        QVERIFY(serviceUpdated.wait());
        QCOMPARE(reset.count(), 2);
        QCOMPARE(seen.size(), 3);
    }

    void covers()
    {
        auto* service = library();
        const QString defaultCover = Vesk::Settings::getDefaultBookCoverImage();
        QCOMPARE(service->getSeriesCoverImage(defaultCover), defaultCover);
        QCOMPARE(service->getSeriesCoverImage(QStringLiteral("00060")), defaultCover);
        QCOMPARE(service->getSeriesCoverImage(QStringLiteral("../../etc")), defaultCover);
        QFile cover(Vesk::Settings::getBookCoverImage(QStringLiteral("00060")));
        QVERIFY(cover.open(QIODevice::WriteOnly));
        cover.write("jpeg");
        cover.close();
        QCOMPARE(service->getSeriesCoverImage(QStringLiteral("00060")), cover.fileName());
    }

    void recent()
    {
        auto* service = library();
        service->addToRecent({QStringLiteral("1"), QStringLiteral("2")});
        QTest::qWait(2);
        service->addToRecent({QStringLiteral("3")});
        QCOMPARE(service->getRecentSeries().first(), QStringLiteral("3"));
        QCOMPARE(service->getRecentSeries().size(), 3);
    }

    // A library written by the first schema gets the new tables, and the
    // series' values are read from the metadata its volumes keep.
    void upgradeFromFirstSchema()
    {
        QFile::remove(LibraryService::databasePath());
        BookMetadata m = book(QStringLiteral("00070"), QStringLiteral("old"));
        m.creators = {BookCreator{QStringLiteral("1"), QStringLiteral("someone"), QString(), QString(),
                                  QStringLiteral("5"), QString(), true}};
        {
            auto db = Vesk::Db::Database::open(LibraryService::databasePath(),
                                               Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create);
            db->execute(QStringLiteral("CREATE TABLE \"Series\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"title\" "
                                       "TEXT, \"shortTitle\" TEXT, "
                                       "\"language\" TEXT, \"serialCount\" INTEGER NOT NULL DEFAULT 0, "
                                       "\"edition\" TEXT, \"coverPath\" TEXT)"));
            db->execute(QStringLiteral(
                "CREATE TABLE \"Document\" (\"id\" TEXT NOT NULL PRIMARY KEY, \"seriesId\" TEXT NOT NULL, "
                "\"serialNo\" INTEGER NOT NULL DEFAULT 0, \"format\" INTEGER NOT NULL, \"filePath\" TEXT, "
                "\"downloaded\" INTEGER NOT NULL DEFAULT 0, \"dataVersion\" INTEGER NOT NULL DEFAULT 0, "
                "\"modifiedDate\" TEXT, \"pageCount\" INTEGER NOT NULL DEFAULT 0, \"info\" TEXT, "
                "\"importedAt\" INTEGER)"));
            db->execute(QStringLiteral(
                            "INSERT INTO \"Series\" (\"id\", \"title\", \"serialCount\") VALUES (?, ?, 1)"),
                        {m.series, m.title});
            db->execute(
                QStringLiteral("INSERT INTO \"Document\" (\"id\", \"seriesId\", \"format\", \"downloaded\", "
                               "\"info\") VALUES (?, ?, 2, 1, ?)"),
                {m.id, m.series, xml(m)});
            db->execute(QStringLiteral("PRAGMA user_version = 1"));
        }
        LibraryService::setInstance(std::make_shared<LibraryService>());
        auto* service = LibraryService::getInstance();
        auto model = service->getLibraryModel();
        QCOMPARE(model->rowCount(), 1);
        const auto item = itemAt(model.get(), 0);
        QCOMPARE(item->getFieldValues(QStringLiteral("Author")), QStringList{QStringLiteral("someone")});
        QCOMPARE(item->getFieldValues(QStringLiteral("Century")), QStringList{QStringLiteral("5")});
        QCOMPARE(item->getFieldValues(QStringLiteral("NumberOfDownloadedVolumes")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(service->getDocument(m.id)->getTitle(), QStringLiteral("old"));
        QVERIFY(service->setFavorite(m.series, true));
        QCOMPARE(
            service->getNumberOfDownloadedVolumesBySeriesId(m.series, Vesk::Document::DocumentFormat::Mbk),
            1);
        QCOMPARE(
            service->getNumberOfDownloadedVolumesBySeriesId(m.series, Vesk::Document::DocumentFormat::Pbk),
            0);
    }

    // The text filter matches normalised field values with a wildcard
    // pattern; an empty pattern passes every row.
    void itemFilter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty") << QString() << QStringList{QStringLiteral("00081"), QStringLiteral("00082")};
        QTest::newRow("title") << QStringLiteral("کتاب") << QStringList{QStringLiteral("00081")};
        QTest::newRow("words in order")
            << QStringLiteral("کتاب*نمونه") << QStringList{QStringLiteral("00081")};
        QTest::newRow("words out of order") << QStringLiteral("نمونه*کتاب") << QStringList();
        QTest::newRow("author") << QStringLiteral("حافظ") << QStringList{QStringLiteral("00082")};
        QTest::newRow("latin case") << QStringLiteral("divan") << QStringList{QStringLiteral("00082")};
    }
    void itemFilter()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, ids);
        auto* service = library();
        BookMetadata a = book(QStringLiteral("00081"), QStringLiteral("کتابِ نمونه"));
        BookMetadata b = book(QStringLiteral("00082"), QStringLiteral("Divan"));
        b.creators = {BookCreator{QStringLiteral("1"), QStringLiteral("حافظ"), QString(), QString(),
                                  QString(), QString(), true}};
        service->importBookInfo({xml(a), xml(b)});
        auto model = service->getLibraryModel();
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title"), QStringLiteral("Author")});
        filter.setSourceModel(model.get());
        filter.setFilterRegExp(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
        QStringList shown;
        for (int row = 0; row < filter.rowCount(); ++row)
            shown << filter.index(row, 14).data().toString();
        QCOMPARE(shown, ids);
    }

    // The filter keeps what it learnt of each row only while the source
    // stays as it was: a changed, added, removed or reset row is filtered
    // by its new values.
    void itemFilterFollowsTheSource()
    {
        using Item = TitledItem;
        QStandardItemModel source(0, 1);
        const auto put = [&source](int row, const QString& title) {
            source.setData(
                source.index(row, 0),
                QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(std::make_shared<Item>(title))),
                Vesk::SeriesItemRole);
        };
        source.insertRows(0, 3);
        put(0, QStringLiteral("Divan"));
        put(1, QStringLiteral("Golestan"));
        put(2, QStringLiteral("Divan-e Shams"));
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        filter.setSourceModel(&source);
        filter.setFilterRegExp(QRegExp(QStringLiteral("divan"), Qt::CaseInsensitive, QRegExp::Wildcard));
        const auto shown = [&filter] { return shownIds(&filter); };
        QCOMPARE(shown(), (QStringList{"Divan", "Divan-e Shams"}));
        put(1, QStringLiteral("Divan-e Hafez")); // dataChanged
        QCOMPARE(shown(), (QStringList{"Divan", "Divan-e Hafez", "Divan-e Shams"}));
        source.insertRows(0, 1);
        put(0, QStringLiteral("Bustan"));
        source.insertRows(0, 1);
        put(0, QStringLiteral("Divan-e Saadi"));
        QCOMPARE(shown(), (QStringList{"Divan-e Saadi", "Divan", "Divan-e Hafez", "Divan-e Shams"}));
        source.removeRows(1, 2); // "Bustan" and "Divan"
        QCOMPARE(shown(), (QStringList{"Divan-e Saadi", "Divan-e Hafez", "Divan-e Shams"}));
        source.sort(0); // rows in another order: no role sorts them, the layout changes all the same
        filter.setFilterRegExp(QRegExp(QStringLiteral("hafez"), Qt::CaseInsensitive, QRegExp::Wildcard));
        QCOMPARE(shown(), QStringList{"Divan-e Hafez"});
        source.clear();
        source.setColumnCount(1);
        source.insertRows(0, 1);
        put(0, QStringLiteral("Hafez"));
        QCOMPARE(shown(), QStringList{"Hafez"});
    }

    // A reset of the source may bring the same items back in other rows,
    // beside new ones: each row is filtered by its own item's values.
    void itemFilterAfterResetWithTheSameItems()
    {
        using Item = TitledItem;
        using ItemPtr = std::shared_ptr<Vesk::IAbstractItem>;
        QList<ItemPtr> items;
        for (const char* title : {"Divan", "Golestan", "Divan-e Shams", "Bustan"})
            items << std::make_shared<Item>(QString::fromLatin1(title));
        QStandardItemModel source;
        const auto fill = [&source](const QList<ItemPtr>& rows) {
            source.clear(); // a reset
            source.setColumnCount(1);
            source.insertRows(0, rows.size());
            for (int row = 0; row < rows.size(); ++row)
                source.setData(source.index(row, 0), QVariant::fromValue(rows.at(row)), Vesk::SeriesItemRole);
        };
        fill(items);
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        filter.setSourceModel(&source);
        filter.setFilterRegExp(QRegExp(QStringLiteral("divan"), Qt::CaseInsensitive, QRegExp::Wildcard));
        const auto shown = [&filter] { return shownIds(&filter); };
        QCOMPARE(shown(), (QStringList{"Divan", "Divan-e Shams"}));
        fill({items.at(3), items.at(2), std::make_shared<Item>(QStringLiteral("Divan-e Hafez")),
              items.at(1)});
        filter.setFilterRegExp(QRegExp(QStringLiteral("divan"), Qt::CaseInsensitive, QRegExp::Wildcard));
        QCOMPARE(shown(), (QStringList{"Divan-e Shams", "Divan-e Hafez"}));
        // Many items come and go while one stays: what the gone ones left
        // behind is let go, and the one that stays keeps its values.
        const ItemPtr kept = items.at(2);
        items.clear(); // gone from everywhere but the source
        QList<ItemPtr> many{kept};
        for (int i = 0; i < 600; ++i)
            many << std::make_shared<Item>(QStringLiteral("Masnavi, a long title of the book %1").arg(i));
        fill(many);
        many.clear();
        QCOMPARE(shown(), QStringList{"Divan-e Shams"});
        fill({std::make_shared<Item>(QStringLiteral("Divan")),
              std::make_shared<Item>(QStringLiteral("Masnavi")), kept});
        QCOMPARE(shown(), (QStringList{"Divan", "Divan-e Shams"}));
    }

    // Every row is found exactly as the wildcard expression finds it in the
    // normalised values: the words of a pattern in order, case folded, with
    // "?" and brackets and any other syntax left to the expression.
    void itemFilterMatchesTheExpression()
    {
        using Item = TitledItem;
        const QList<QStringList> rows{
            {QStringLiteral("Divan-e Hafez")},
            {QStringLiteral("DIVAN"), QStringLiteral("second value")},
            {QStringLiteral("\u212A kelvin")},        // folds to "k"
            {QStringLiteral("\u017Fanskrit")},        // long s, folds to "s"
            {QStringLiteral("\u03C3\u03BF\u03C6\u03AF\u03B1 \u03C2")}, // sigma and final sigma
            {QStringLiteral("\u00B5-law")},           // micro sign
            {QStringLiteral("\u00C9mile")},
            {QStringLiteral("\u00E9mile")},
            {QString::fromUtf8("\xF0\x90\x90\x80 deseret")}, // a capital of two units
            {QStringLiteral("a\nb")},
            {QStringLiteral("abba")},
            {QStringLiteral("aba")},
            {QStringLiteral("کتابِ نمونه")},
            {QStringLiteral("تفسیر ۱۲")},
            {QStringLiteral("a?b [x] c]d back\\slash")},
            {QStringLiteral("a.b (c) $1 ^x+")},
            {},
            {QString()},
        };
        const QList<QRegExp> expressions{
            QRegExp(QStringLiteral("divan"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("Divan"), Qt::CaseSensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("divan*value"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("k"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("k*l"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("s"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("s*a"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("\u03C3"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("\u03C3*\u03BF"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("\u03BC"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("\u00E9"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("\u00C9*e"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QString::fromUtf8("\xF0\x90\x90\xA8"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QString::fromUtf8("\xF0\x90\x90\xA8*d"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("a*b"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("ab*ba"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("کتاب*نمونه"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("نمونه*کتاب"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("12"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("a[?]b"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("a?b"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("[[]x"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("c[]]d"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("back\\slash"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("a.b*(c)*$1*^x+"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("*"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("**divan**"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("^div"), Qt::CaseInsensitive, QRegExp::RegExp),
            QRegExp(QString(), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("تفسیر*۱?"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("[۰-۹][۰-۹]"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("[^a]b"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("[]]d"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("k\\s"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("[\\]s"), Qt::CaseInsensitive, QRegExp::Wildcard),
            QRegExp(QStringLiteral("divan"), Qt::CaseSensitive, QRegExp::Wildcard),
        };
        QStandardItemModel source(rows.size(), 1);
        for (int row = 0; row < rows.size(); ++row)
            source.setData(source.index(row, 0),
                           QVariant::fromValue(
                               std::shared_ptr<Vesk::IAbstractItem>(std::make_shared<Item>(rows.at(row)))),
                           Vesk::SeriesItemRole);
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        filter.setSourceModel(&source);
        const Vesk::Utility::WordNormalizationSettings settings(0x0200);
        for (const QRegExp& expression : expressions) {
            // An empty expression passes every row, even one without values.
            QList<int> expected;
            for (int row = 0; row < rows.size(); ++row)
                for (const QString& title : expression.isEmpty() ? QStringList{QString()} : rows.at(row))
                    if (expression.indexIn(Vesk::Utility::TextPreProcess::normalizeWord(title, settings)) >= 0) {
                        expected << row;
                        break;
                    }
            // Set as a QRegExp, and held as a QRegularExpression made from it
            // (row by row and at once): the same rows.
            for (int setter = 0; setter < 3; ++setter) {
                if (setter == 0)
                    filter.setFilterRegExp(expression);
                else if (setter == 1)
                    filter.setFilterExpression(expression);
                else
                    filter.setFilterRegExpAtOnce(expression);
                QCOMPARE(filter.filterExpression(), expression);
                QList<int> shown;
                for (int row = 0; row < filter.rowCount(); ++row)
                    shown << filter.mapToSource(filter.index(row, 0)).row();
                QVERIFY2(shown == expected,
                         qPrintable(QStringLiteral("%1 (%2)").arg(expression.pattern()).arg(setter)));
            }
        }
    }

    // The expression held for the rows gives way to whatever is set later
    // through the base class, by any of its setters or its properties.
    void itemFilterFollowsTheBaseClassSetters()
    {
        QStandardItemModel source(0, 1);
        const QStringList titles{"Divan", "divan-e Shams", "Golestan", "Bustan"};
        source.insertRows(0, titles.size());
        for (int row = 0; row < titles.size(); ++row)
            source.setData(source.index(row, 0),
                           QVariant::fromValue(std::shared_ptr<Vesk::IAbstractItem>(
                               std::make_shared<TitledItem>(titles.at(row)))),
                           Vesk::SeriesItemRole);
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        filter.setSourceModel(&source);
        QSortFilterProxyModel& base = filter;
        const auto shown = [&filter] { return shownIds(&filter); };
        // Values are matched lower-cased: a capital finds them only caselessly.
        const QRegExp divan(QStringLiteral("Divan"), Qt::CaseInsensitive, QRegExp::Wildcard);
        // Before any setter: the base class's empty QRegExp, every row shown.
        QCOMPARE(filter.filterExpression(), QRegExp());
        QCOMPARE(shown(), titles);
        base.setFilterFixedString(QStringLiteral("golestan"));
        QCOMPARE(shown(), QStringList{"Golestan"});
        const std::vector<std::pair<const char*, std::function<void()>>> steps{
            {"regexp", [&] { base.setFilterRegExp(QRegExp(QStringLiteral("an$"))); }},
            {"fixed string", [&] { base.setFilterFixedString(QStringLiteral("Golestan")); }},
            {"wildcard", [&] { base.setFilterWildcard(QStringLiteral("b*n")); }},
            {"regular expression",
             [&] { base.setFilterRegularExpression(QRegularExpression(QStringLiteral("^g|shams"))); }},
            {"case", [&] { base.setFilterCaseSensitivity(Qt::CaseSensitive); }},
            {"property", [&] { base.setProperty("filterRegExp", QRegExp(QStringLiteral("tan"))); }},
            {"empty", [&] { base.setFilterRegExp(QRegExp()); }},
            {"empty regular expression", [&] { base.setFilterRegularExpression(QRegularExpression()); }},
        };
        const QList<QStringList> expected{
            {"Divan", "Golestan", "Bustan"}, {"Golestan"}, {"Bustan"}, {"divan-e Shams", "Golestan"}, {},
            {"Golestan", "Bustan"},          titles,       titles};
        for (size_t i = 0; i < steps.size(); ++i) {
            filter.setFilterExpression(divan);
            QCOMPARE(shown(), (QStringList{"Divan", "divan-e Shams"}));
            steps[i].second();
            QVERIFY2(shown() == expected.at(int(i)), steps[i].first);
        }
    }

    // Rows leaving and coming back through the filter end in the order a
    // plain sorting proxy gives them: equal keys, texts with case, a key
    // changed in the source, another sort column and order.
    void itemFilterSortsAsThePlainProxy()
    {
        const QStringList names{"b", "B", "a", "c", "A", "ab"};
        QStandardItemModel source(60, 2);
        fillTitledRows(source);
        for (int row = 0; row < source.rowCount(); ++row)
            source.setData(source.index(row, 1), names.at(row % names.size()), Vesk::SortRole);
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        QSortFilterProxyModel plain;
        filter.setSourceModel(&source);
        plain.setSourceModel(&source);
        plain.setFilterKeyColumn(0);
        for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&filter), &plain}) {
            proxy->setSortRole(Vesk::SortRole);
            proxy->sort(0, Qt::AscendingOrder);
        }
        const auto order = [](const QSortFilterProxyModel& proxy) {
            QList<int> rows;
            for (int row = 0; row < proxy.rowCount(); ++row)
                rows << proxy.mapToSource(proxy.index(row, 0)).row();
            return rows;
        };
        const auto filterBoth = [&](const QString& pattern) {
            const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
            filter.setFilterRegExp(expression);
            plain.setFilterRegExp(expression);
        };
        const auto check = [&](const char* step) {
            QVERIFY2(order(filter) == order(plain), step);
            QVERIFY2(filter.rowCount() > 0, step);
        };
        filterBoth(QStringLiteral("divan"));
        check("narrowed");
        filterBoth(QString());
        check("all back after equal keys");
        filterBoth(QStringLiteral("an"));
        check("other rows leave");
        source.setData(source.index(5, 0), -1, Vesk::SortRole);
        source.setData(source.index(8, 0), 7, Vesk::SortRole);
        filterBoth(QString());
        check("keys changed in the source");
        for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&filter), &plain})
            proxy->sort(1, Qt::DescendingOrder);
        check("texts with case");
        filterBoth(QStringLiteral("bustan"));
        filterBoth(QString());
        check("texts after a filter");
        for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&filter), &plain}) {
            proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
            proxy->setSortLocaleAware(true);
        }
        filterBoth(QStringLiteral("masnavi"));
        filterBoth(QString());
        check("caseless texts in the locale's order");
        source.removeRows(0, 7);
        filterBoth(QStringLiteral("golestan"));
        filterBoth(QString());
        check("rows removed from the source");
    }

    // Between a narrowing and a widening reset of the filter below, the
    // source's rows change: every row is sorted by its key as it is then,
    // as a plain sorting proxy over the same rows sorts it.
    void itemFilterSortKeysFollowTheRows_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"nothing", "rows inserted", "rows removed", "key changed", "source reset",
                                   "sort column", "texts"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void itemFilterSortKeysFollowTheRows()
    {
        QFETCH(QString, change);
        QStandardItemModel source(40, 2);
        fillTitledRows(source);
        for (int row = 0; row < source.rowCount(); ++row) {
            source.setData(source.index(row, 0), (row * 7) % 11, Vesk::SortRole);
            source.setData(source.index(row, 1), QString(QChar('a' + (row * 5) % 9)), Vesk::SortRole);
        }
        ResettingFilter facets;
        facets.setSourceModel(&source);
        Vesk::AbstractItemFilterProxyModel filter({QStringLiteral("Title")});
        QSortFilterProxyModel plain;
        filter.setSourceModel(&facets);
        plain.setSourceModel(&facets);
        for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&filter), &plain}) {
            proxy->setSortRole(Vesk::SortRole);
            proxy->sort(0, Qt::AscendingOrder);
        }
        const auto order = [](const QSortFilterProxyModel& proxy) {
            QStringList titles;
            for (int row = 0; row < proxy.rowCount(); ++row)
                titles << proxy.index(row, 0).data().toString();
            return titles;
        };
        QCOMPARE(order(filter), order(plain));
        facets.setLimit(3);
        QCOMPARE(order(filter), order(plain));
        if (change == QLatin1String("rows inserted")) {
            source.insertRows(0, 5);
            for (int row = 0; row < 5; ++row) {
                source.setData(source.index(row, 0), QStringLiteral("new %1").arg(row), Qt::DisplayRole);
                source.setData(source.index(row, 0), 9 - row, Vesk::SortRole);
            }
        } else if (change == QLatin1String("rows removed")) {
            source.removeRows(0, 15);
        } else if (change == QLatin1String("key changed")) {
            for (int row = 0; row < source.rowCount(); row += 3)
                source.setData(source.index(row, 0), -row, Vesk::SortRole);
        } else if (change == QLatin1String("source reset")) {
            source.setRowCount(0);
            source.setRowCount(30);
            fillTitledRows(source);
            for (int row = 0; row < source.rowCount(); ++row)
                source.setData(source.index(row, 0), (row * 5) % 7, Vesk::SortRole);
        } else if (change == QLatin1String("sort column") || change == QLatin1String("texts")) {
            for (QSortFilterProxyModel* proxy : {static_cast<QSortFilterProxyModel*>(&filter), &plain})
                proxy->sort(change == QLatin1String("texts") ? 1 : 0, Qt::DescendingOrder);
        }
        QCOMPARE(order(filter), order(plain));
        facets.setLimit(1000);
        QCOMPARE(order(filter), order(plain));
        QVERIFY(filter.rowCount() >= 25);
        facets.setLimit(5);
        facets.setLimit(1000);
        QCOMPARE(order(filter), order(plain));
    }

    // Filtering at once ends where filtering row by row ends: the same rows
    // in the same order (ties included), every persistent index - of the
    // filter, of a proxy over it, of a selection - on the same row or gone
    // with it, and views told of one layout change instead of rows.
    void itemFilterAtOnceAsRowByRow()
    {
        QStandardItemModel source(50, 2);
        fillTitledRows(source);
        Vesk::AbstractItemFilterProxyModel rowByRow({QStringLiteral("Title")});
        Vesk::AbstractItemFilterProxyModel atOnce({QStringLiteral("Title")});
        for (Vesk::AbstractItemFilterProxyModel* proxy : {&rowByRow, &atOnce}) {
            proxy->setSourceModel(&source);
            proxy->setSortRole(Vesk::SortRole);
            proxy->sort(0, Qt::AscendingOrder);
        }
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
        QIdentityProxyModel above;
        above.setSourceModel(&atOnce);
        QItemSelectionModel selection(&above);
        QSignalSpy rowsRemoved(&atOnce, &QAbstractItemModel::rowsRemoved);
        QSignalSpy rowsInserted(&atOnce, &QAbstractItemModel::rowsInserted);
        QSignalSpy layoutChanged(&atOnce, &QAbstractItemModel::layoutChanged);
        QSignalSpy aboveRowsRemoved(&above, &QAbstractItemModel::rowsRemoved);
        QSignalSpy aboveLayoutChanged(&above, &QAbstractItemModel::layoutChanged);

        const auto sourceRow = [&](const QModelIndex& aboveIndex) {
            return aboveIndex.isValid() ? atOnce.mapToSource(above.mapToSource(aboveIndex)).row() : -1;
        };
        // Steps: narrow, all back, others leave, a sub-range, nothing, all
        // back; then in descending order.
        const QStringList patterns{"divan", "", "an", "bustan 1", "zzz", "", "masnavi*9", ""};
        for (const QString& pattern : patterns + QStringList{"descending"} + patterns) {
            if (pattern == QLatin1String("descending")) {
                for (Vesk::AbstractItemFilterProxyModel* proxy : {&rowByRow, &atOnce})
                    proxy->sort(0, Qt::DescendingOrder);
                continue;
            }
            // Before each step: persistent indexes on every row shown of both
            // filters, and every third row selected (the first made current).
            QList<QPersistentModelIndex> kept;
            QList<QPersistentModelIndex> twins;
            QSet<int> selectedBefore;
            selection.clear();
            for (int row = 0; row < above.rowCount(); ++row) {
                kept << QPersistentModelIndex(above.index(row, 0));
                twins << QPersistentModelIndex(rowByRow.index(row, 0));
                if (row % 3 == 0) {
                    selection.select(above.index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    selectedBefore << sourceRow(above.index(row, 0));
                }
            }
            const QModelIndex current = above.index(above.rowCount() / 2, 0);
            const int currentSource = sourceRow(current);
            selection.setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            rowsRemoved.clear();
            rowsInserted.clear();
            layoutChanged.clear();
            aboveRowsRemoved.clear();
            aboveLayoutChanged.clear();

            const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
            rowByRow.setFilterRegExp(expression);
            atOnce.setFilterRegExpAtOnce(expression);
            const QByteArray stepName = pattern.toUtf8();
            const char* step = stepName.constData();

            QCOMPARE(atOnce.rowCount(), rowByRow.rowCount());
            for (int row = 0; row < atOnce.rowCount(); ++row)
                QVERIFY2(atOnce.mapToSource(atOnce.index(row, 0)).row() ==
                             rowByRow.mapToSource(rowByRow.index(row, 0)).row(),
                         step);
            QCOMPARE(atOnce.filterExpression(), expression);
            for (int i = 0; i < kept.size(); ++i) {
                QVERIFY2(kept.at(i).isValid() == twins.at(i).isValid(), step);
                if (kept.at(i).isValid())
                    QVERIFY2(sourceRow(kept.at(i)) == rowByRow.mapToSource(twins.at(i)).row(), step);
            }
            QSet<int> selectedAfter;
            for (const QModelIndex& index : selection.selectedRows())
                selectedAfter << sourceRow(index);
            QSet<int> expected;
            for (int row = 0; row < rowByRow.rowCount(); ++row)
                if (selectedBefore.contains(rowByRow.mapToSource(rowByRow.index(row, 0)).row()))
                    expected << rowByRow.mapToSource(rowByRow.index(row, 0)).row();
            QVERIFY2(selectedAfter == expected, step);
            const bool currentStays = rowByRow.mapFromSource(source.index(currentSource, 0)).isValid();
            QVERIFY2(sourceRow(selection.currentIndex()) == (currentStays ? currentSource : -1), step);

            QVERIFY2(rowsRemoved.isEmpty() && rowsInserted.isEmpty() && aboveRowsRemoved.isEmpty(), step);
            QVERIFY2(layoutChanged.size() == 1 && aboveLayoutChanged.size() == 1, step);
        }
        QVERIFY(atOnce.rowCount() > 0);
    }
};

VESK_TEST_MAIN(LibraryModelTest)
#include "tst_librarymodel.moc"
