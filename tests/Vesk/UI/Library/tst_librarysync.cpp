// The library's sync with the user's books on the store, against the local
// double of the web services: what a sync adds, what it leaves alone, and
// answers that must change nothing.
#include "core/library/LibraryService.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "LibraryFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"
#include "Vesk/UI/Library/SyncChoice/SyncChoiceDialog.h"
#include "core/library/DownloadQueue.h"
#include "core/library/FieldName.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using Vesk::Library::LibraryService;
using Vesk::UI::Library::LibraryWidget;
using Vesk::UI::Library::SyncChoiceDialog;

namespace {

// Closes every message box shown and keeps its text; the books offered
// for download after a sync are answered by `choose` (cancelled without).
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::allWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    texts << box->text();
                    box->done(QMessageBox::Ok);
                }
                auto* offer = qobject_cast<SyncChoiceDialog*>(w);
                if (offer && offer->isVisible()) {
                    ++offers;
                    if (choose)
                        choose(offer);
                    else
                        offer->reject();
                }
            }
        });
        m_timer.start();
    }
    QStringList texts;
    int offers = 0;
    std::function<void(SyncChoiceDialog*)> choose;

private:
    QTimer m_timer;
};

QJsonObject volumeJson(const QString& series, int number, int count, int dataVersion = 1, bool withInfo = true)
{
    QJsonObject v{{"id", QStringLiteral("%1_%2").arg(series).arg(number, 3, 10, QLatin1Char('0'))},
                  {"title", QStringLiteral("جلد %1").arg(number)},
                  {"dataVersion", dataVersion},
                  {"format", 2},
                  {"size", 2048 * number}};
    if (withInfo)
        v.insert("info", Fixture::metadataXml(Fixture::volume(series, number, count, "کتاب " + series, "نویسنده")));
    return v;
}

QJsonObject bookJson(const QString& series, int volumes = 1, int dataVersion = 1)
{
    QJsonArray list;
    for (int n = 1; n <= volumes; ++n)
        list << volumeJson(series, n, volumes, dataVersion);
    return {{"id", series},         {"title", "کتاب " + series}, {"creatorName", "نویسنده"},
            {"publisherName", "نشر"}, {"price", 0},               {"volumes", list}};
}

QByteArray body(const QJsonArray& books)
{
    return QJsonDocument(QJsonObject{{"books", books}}).toJson(QJsonDocument::Compact);
}

// Keeps what is queued for download.
struct RecordingQueue : Vesk::Library::IDownloadQueue
{
    QStringList items; // title|type|id
    int shown = 0;
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& id, const QString&,
                 std::optional<int>) override
    {
        items << QStringLiteral("%1|%2|%3").arg(title).arg(int(type)).arg(id);
        return true;
    }
    void exec() override { ++shown; }
};

// What the library holds: series id, title, volumes and how many are on disk.
QStringList libraryState()
{
    QStringList state;
    auto* library = LibraryService::getInstance();
    for (const auto& series : library->getSeries(Vesk::Library::OrderBy::Recorded))
        state << QStringLiteral("%1|%2|%3|%4")
                     .arg(series->getId(), series->getTitle())
                     .arg(library->getDocumentsBySeries(series->getId()).size())
                     .arg(library->getNumberOfDownloadedVolumesBySeriesId(series->getId()));
    state.sort();
    return state;
}

} // namespace

class LibrarySyncTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::Library> m_library;
    Vesk::Testing::WebDouble m_web;

    RecordingQueue m_queue;

    // One interactive sync from a page of its own; the texts of the boxes
    // it showed. `offers` counts the offers of books to download.
    QStringList sync(std::function<void(SyncChoiceDialog*)> choose = {}, int* offers = nullptr, bool silent = false)
    {
        BoxCloser closer;
        closer.choose = std::move(choose);
        LibraryWidget page;
        if (silent)
            page.silentSync();
        else
            page.onSync();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page.isSyncRunning(), 20000); }();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        if (offers)
            *offers = closer.offers;
        return closer.texts;
    }

private slots:
    void initTestCase()
    {
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::Downloads, true);
        Vesk::AppConfig::setInstance(config);
        m_web.useAsServiceBase();
        const auto account = m_web.account();
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", account.personId},
                                                    {"visitorId", account.visitorId},
                                                    {"accessToken", account.accessToken}},
                                                   true));
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
        m_library = std::make_unique<Fixture::Library>();
        QVERIFY(m_library->ready());
        // On disk, one volume of one.
        QVERIFY(m_library->importBook(Fixture::volume("00001", 1, 1, "گلستان", "سعدی"), Qt::darkRed));
    }

    // Answers of the store that must change nothing: each one also names a
    // sound new series, which must not come in either.
    void refusedAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");

        const QJsonObject good = bookJson("00020");
        const auto with = [&good](QJsonObject bad) { return body({good, bad}); };
        QJsonObject pathId = bookJson("00021");
        pathId["id"] = "../../config/vesk";
        QJsonObject sqlId = bookJson("00022");
        sqlId["id"] = "1'); DROP TABLE Series;--";
        QJsonObject pathVolume = bookJson("00023");
        QJsonObject v = volumeJson("00023", 1, 1);
        v["id"] = "../Books/00001_001";
        pathVolume["volumes"] = QJsonArray{v};
        QJsonObject wrongType = bookJson("00024");
        wrongType["price"] = "free";
        QJsonObject huge = bookJson("00025");
        huge["title"] = QString(100000, QLatin1Char('x'));
        QJsonObject otherInfo = bookJson("00026");
        QJsonObject v2 = volumeJson("00026", 1, 1);
        v2["info"] = Fixture::metadataXml(Fixture::volume("00001", 1, 1, "گلستان", "سعدی"));
        otherInfo["volumes"] = QJsonArray{v2};
        QJsonObject badFormat = bookJson("00027");
        QJsonObject v3 = volumeJson("00027", 1, 1);
        v3["format"] = 9;
        badFormat["volumes"] = QJsonArray{v3};
        QJsonArray many;
        for (int i = 0; i < 1001; ++i)
            many << bookJson(QStringLiteral("%1").arg(30000 + i));
        const QByteArray whole = body({good, bookJson("00028")});

        QTest::newRow("not json") << QByteArray("<html>maintenance</html>") << 200 << "cannot be read";
        QTest::newRow("cut short") << whole.left(whole.size() / 2) << 200 << "cannot be read";
        QTest::newRow("no list") << QByteArray("{\"books\":{\"id\":\"00020\"}}") << 200 << "is not a list";
        QTest::newRow("path in series id") << with(pathId) << 200 << "is not an id";
        QTest::newRow("sql in series id") << with(sqlId) << 200 << "is not an id";
        QTest::newRow("path in volume id") << with(pathVolume) << 200 << "is not an id";
        QTest::newRow("wrong type") << with(wrongType) << 200 << "not a whole number";
        QTest::newRow("huge field") << with(huge) << 200 << "too long";
        QTest::newRow("description of another book") << with(otherInfo) << 200 << "another volume";
        QTest::newRow("unknown format") << with(badFormat) << 200 << "not a whole number in range";
        QTest::newRow("more records than asked") << body(many) << 200 << "too many";
        // A failed request is no answer: nothing changes, nothing is said.
        QTest::newRow("server error") << whole << 500 << QString();
    }
    void refusedAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, told);
        m_web.setBookList("mybooks", answer);
        m_web.setStatus("/api/content/mybooks", status == 200 ? 0 : status);
        const QStringList before = libraryState();
        const QStringList texts = sync();
        m_web.setStatus("/api/content/mybooks", 0);
        QCOMPARE(libraryState(), before);
        if (told.isEmpty()) {
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('\n')));
        } else {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().contains("the library was not changed") && texts.first().contains(told),
                     qPrintable(texts.first()));
        }
    }

    // A sound answer adds the books the library lacks as not downloaded and
    // leaves the book on disk as it is, whatever the store says of it; a
    // value that merely reads like SQL is a title like any other.
    void ownedBooksAdded()
    {
        QJsonObject onDisk = bookJson("00001", 1, 5);
        onDisk["title"] = "CHANGED";
        QJsonObject sqlTitle = bookJson("00031");
        sqlTitle["title"] = "x'); DROP TABLE Series;--";
        m_web.setBookList("mybooks", body({onDisk, bookJson("00030", 2), sqlTitle}));
        QImage cover(32, 48, QImage::Format_RGB32);
        cover.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        cover.save(&buffer, "JPEG");
        m_web.setCover("00030", jpeg);
        m_web.setCover("00031", "not a picture");
        const QString file = LibraryService::getInstance()->getDocument("00001_001")->filePath;
        const QByteArray bytes = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!bytes.isEmpty());
        m_web.clearRequests();

        QVERIFY(sync().isEmpty());
        QTRY_COMPARE(libraryState(), (QStringList{"00001|گلستان|1|1", "00030|کتاب 00030|2|0", "00031|کتاب 00031|1|0"}));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        // Only a picture is kept as a cover.
        QVERIFY(QFileInfo::exists(Vesk::Settings::getBookCoverImage("00030")));
        QVERIFY(!QFileInfo::exists(Vesk::Settings::getBookCoverImage("00031")));
        QCOMPARE(m_web.requestsTo("/desktop/device/online").size(), 1);
        QCOMPARE(m_web.requestsTo("/api/content/subjects").size(), 1);

        // Again: everything is there, nothing is added twice.
        QVERIFY(sync().isEmpty());
        QCOMPARE(libraryState().size(), 3);
    }

    // After a sync the user asked for, the books the library lacks are
    // offered; the checked volumes, and only they, are queued. A silent
    // sync offers nothing, and nothing is queued when the offer is declined.
    void chosenBooksDownloaded()
    {
        m_web.setBookList("mybooks", body({bookJson("00040", 3), bookJson("00041"), bookJson("00042")}));
        m_queue.items.clear();
        int offers = 0;
        QVERIFY(sync({}, &offers, true).isEmpty());
        QCOMPARE(offers, 0);
        QVERIFY(m_queue.items.isEmpty());
        // The silent sync recorded them; the user's sync offers them still.
        QVERIFY(libraryState().contains("00040|کتاب 00040|3|0"));

        QVERIFY(sync({}, &offers).isEmpty());
        QCOMPARE(offers, 1);
        QVERIFY(m_queue.items.isEmpty());
        QCOMPARE(m_queue.shown, 0);

        QStringList offered;
        sync(
            [&](SyncChoiceDialog* offer) {
                QAbstractItemModel* model = offer->view()->model();
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QModelIndex series = model->index(row, 0);
                    offered << series.data().toString() + QStringLiteral("/%1").arg(model->rowCount(series));
                    // The second volume of the book of three, and the book 00042.
                    if (model->rowCount(series) == 3)
                        model->setData(model->index(1, 0, series), Qt::Checked, Qt::CheckStateRole);
                    else if (series.data().toString().endsWith(QLatin1String("00042")))
                        model->setData(series, Qt::Checked, Qt::CheckStateRole);
                }
                offer->findChild<QPushButton*>(QStringLiteral("downloadButton"))->click();
            },
            &offers);
        QCOMPARE(offers, 1);
        offered.sort();
        QCOMPARE(offered, (QStringList{"کتاب 00040/3", "کتاب 00041/0", "کتاب 00042/0"}));
        QCOMPARE(m_queue.items, (QStringList{"جلد 2 - 2|1|00040_002", "کتاب 00042|1|00042_001"}));
        QCOMPARE(m_queue.shown, 1);
    }

    // A series' description that comes with a sync is kept with the series;
    // one that describes another series, or a series with a book on disk,
    // changes nothing.
    void descriptionsKept()
    {
        auto described = Fixture::volume("00050", 1, 1, "کتاب 00050", "نویسنده");
        described.subjects = QStringList{"فقه"};
        auto stranger = Fixture::volume("00052", 1, 1, "ربوده", "نویسنده");
        stranger.subjects = QStringList{"ربوده"};
        m_web.setSubject("00050", Fixture::metadataXml(described));
        m_web.setSubject("00051", Fixture::metadataXml(stranger));
        m_web.setBookList("mybooks", body({bookJson("00050"), bookJson("00051"), bookJson("00001")}));
        m_web.clearRequests();
        sync();
        auto* library = LibraryService::getInstance();
        const int subject = int(Vesk::Library::FieldName::Subject);
        QTRY_COMPARE(library->getSeriesValues("00050", subject), QStringList{"فقه"});
        QVERIFY(library->getSeriesValues("00051", subject).isEmpty());
        QVERIFY(!library->getSeries("00052"));
        const auto asked = m_web.requestsTo("/api/content/subjects");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("ids").split(','), (QStringList{"00050", "00051"}));

        const auto onDisk = Fixture::volume("00001", 1, 1, "CHANGED", "نویسنده");
        QCOMPARE(library->importBookDescriptions({{"00001", Fixture::metadataXml(onDisk)}}), 0);
        QCOMPARE(library->importBookInfo({Fixture::metadataXml(onDisk)}), 0);
        QCOMPARE(library->getSeries("00001")->getTitle(), QStringLiteral("گلستان"));
        QCOMPARE(library->getDocument("00001_001")->getTitle(), QStringLiteral("گلستان"));
    }

    // Signed out, a silent sync asks nothing and sends nothing.
    void signedOut()
    {
        QVERIFY(Vesk::Settings::storeAccountValues({}, true));
        m_web.clearRequests();
        LibraryWidget page;
        page.silentSync();
        QVERIFY(!page.isSyncRunning());
        QTest::qWait(100);
        QVERIFY(m_web.requestsTo("/api/content/mybooks").isEmpty());
    }
};

VESK_TEST_MAIN(LibrarySyncTest)
#include "tst_librarysync.moc"
