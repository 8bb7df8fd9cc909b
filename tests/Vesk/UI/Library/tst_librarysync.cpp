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

namespace {

// Closes every message box shown and keeps its text.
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
            }
        });
        m_timer.start();
    }
    QStringList texts;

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

    // One interactive sync from a page of its own; the texts of the boxes
    // it showed.
    QStringList sync()
    {
        BoxCloser closer;
        LibraryWidget page;
        page.onSync();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page.isSyncRunning(), 20000); }();
        QTest::qWait(50);
        QCoreApplication::processEvents();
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
