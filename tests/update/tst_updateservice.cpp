/*
 * Checks version numbers, settings, the parsing of patch lists, the search for a patch path and
 * the requests of Service. Where replies are needed they come from a WebDouble, which holds files
 * below "/u" and can be told to refuse or delay. A Service is given a server and an application,
 * fetchData() then loads the lists, and latestVersion() and patchVersionList() work on what was
 * loaded. Building request addresses and downloading a single patch work without the lists.
 */
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"
#include "tools/webdouble/WebDouble.h"
#include "update/Service.h"

#include <QtCrypto>
#include <QtTest>

using namespace Vesk::Update;

namespace {

// A service whose patch list is set by the test.
class ListService : public Service
{
public:
    using Service::Service;
    // Puts both lists on the test server and fetches them again. reset() comes before the fetch
    // because it sets the server, platform and application from which the list's path
    // "/u/A/LINUX/list7z" is made. May be called repeatedly to replace the list.
    void setList(const QByteArray& json)
    {
        m_double.addFile(QStringLiteral("/u/applist"), "[\"A\"]");
        m_double.addFile(QStringLiteral("/u/A/LINUX/list7z"), json);
        reset(m_double.baseUrl() + QStringLiteral("/u"), Vesk::Platform::LINUX, QStringLiteral("A"));
        QCOMPARE(fetchData(true, true), QNetworkReply::NoError);
    }
    Vesk::Testing::WebDouble m_double;
};

// Turns {"1.0_1.1", 10} into [{"name":"1.0_1.1","size":10}]. A comma is added once the text is
// longer than the opening bracket, so an empty list gives "[]". Names are not escaped and must
// hold no quotes.
QByteArray patchJson(const QList<QPair<QString, int>>& patches)
{
    QByteArray json = "[";
    for (const auto& p : patches)
        json += (json.size() > 1 ? "," : "") +
                QStringLiteral("{\"name\":\"%1\",\"size\":%2}").arg(p.first).arg(p.second).toUtf8();
    return json + "]";
}

QStringList names(const QList<Patch>& path)
{
    QStringList result;
    for (const Patch& p : path)
        result << p.name;
    return result;
}

} // namespace

class TestUpdateService : public QObject
{
    Q_OBJECT
private slots:
    // Parts are read from the left, and the first one that cannot be used ends the parsing: it and
    // all later parts become 0. Parts beyond the fourth are dropped.
    void versionParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "0.0.0.0";
        QTest::newRow("one part") << "3"
                                  << "3.0.0.0";
        QTest::newRow("surplus part") << "1.2.3.4.5"
                                      << "1.2.3.4";
        QTest::newRow("bad part stops") << "1.x.3"
                                        << "1.0.0.0";
        QTest::newRow("empty part stops") << "1..2"
                                          << "1.0.0.0";
        // 40000 is above 32767, the largest signed 16-bit value, so parsing stops at once and the
        // valid 1 after it is lost as well.
        QTest::newRow("too large for 16 bits") << "40000.1"
                                               << "0.0.0.0";
        // The third part has a wider range than the first: 70000 is kept here, while 40000 was
        // refused above.
        QTest::newRow("32-bit build") << "1.2.70000.5"
                                      << "1.2.70000.5";
    }
    void versionParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(VersionNumber(text).toString(), expected);
    }

    void versionOrderAndTexts()
    {
        QVERIFY(VersionNumber(QStringLiteral("2.0.0.0")) > VersionNumber(QStringLiteral("1.9.99.99")));
        // Parts that are not given count as 0 in comparisons.
        QVERIFY(VersionNumber(QStringLiteral("1.2")) == VersionNumber(1, 2, 0, 0));
        // A negative part is accepted and sorts below the zero version.
        QVERIFY(VersionNumber(QStringLiteral("-1")) < VersionNumber());
        const VersionNumber v(QStringLiteral("1.2"));
        QCOMPARE(v.toString2(), QStringLiteral("1.2"));
        QCOMPARE(v.toString3(), QStringLiteral("1.2.0"));
        QVERIFY(VersionNumber().isZero());
    }

    void settingsKeepTheirStoredOrder()
    {
        // The values 2 to 7 all differ, so two arguments that reached each other's field would be
        // noticed. The confirmation is passed last, after both values of the download dialog.
        const Settings s(Settings::CheckingDialogVisibility(2), Settings::CheckingDialogModality(3),
                         Settings::ShowUpToDateMessage(4), Settings::DownloadDialogVisibility(5),
                         Settings::DownloadDialogModality(6), Settings::ConfirmDownload(7));
        QCOMPARE(int(s.checkingDialogVisibility), 2);
        QCOMPARE(int(s.checkingDialogModality), 3);
        QCOMPARE(int(s.showUpToDateMessage), 4);
        QCOMPARE(int(s.confirmDownload), 7);
        QCOMPARE(int(s.downloadDialogVisibility), 5);
        QCOMPARE(int(s.downloadDialogModality), 6);
        QVERIFY(s.server.endsWith(QLatin1String("/Desktop/patch")));

        const Settings& user = Settings::defaultSettings();
        // Equal addresses show that each call returns the same object and not a fresh copy.
        QCOMPARE(&user, &Settings::defaultSettings());
        QCOMPARE(
            QList<int>({user.checkingDialogVisibility, user.checkingDialogModality, user.showUpToDateMessage,
                        user.confirmDownload, user.downloadDialogVisibility, user.downloadDialogModality}),
            QList<int>({1, 0, 0, 1, 1, 1}));
        // The startup defaults are a separate set and differ from the user's in the first three
        // values.
        const Settings& startup = Settings::defaultStartupSettings();
        QCOMPARE(&startup, &Settings::defaultStartupSettings());
        QCOMPARE(QList<int>({startup.checkingDialogVisibility, startup.checkingDialogModality,
                             startup.showUpToDateMessage, startup.confirmDownload,
                             startup.downloadDialogVisibility, startup.downloadDialogModality}),
                 QList<int>({0, 1, 1, 1, 1, 1}));
    }

    void patchListIsCheckedBeforeUse()
    {
        // Of seven entries three remain. A name must be exactly two versions joined by "_", so an
        // added part, a single version, a path step or a query drops the entry. A bad size does
        // not: 4294967296 is 2 to the power of 32 and "12" is a string, and both patches stay with
        // size 0.
        const QList<Patch> patches = parsePatchList(
            "[{\"name\":\"1.0_1.1\",\"size\":10,\"signature\":\"c2ln\"},"
            "{\"name\":\"1.0_1.1_x\",\"size\":1},{\"name\":\"1.1\",\"size\":1},"
            "{\"name\":\"../1.0_2.0\",\"size\":1},{\"name\":\"1.0_2.0?x=1\",\"size\":1},"
            "{\"name\":\"1.2_1.3\",\"size\":4294967296},{\"name\":\"1.3_1.4\",\"size\":\"12\"}]");
        QCOMPARE(names(patches), QStringList({"1.0_1.1", "1.2_1.3", "1.3_1.4"}));
        QCOMPARE(patches.at(0).to, VersionNumber(1, 1, 0, 0));
        QCOMPARE(patches.at(0).size, 10);
        QCOMPARE(patches.at(0).signature, QByteArray("c2ln"));
        // The entry gives no language, so this is the value a patch has without one.
        QCOMPARE(patches.at(0).language, 56);
        QCOMPARE(patches.at(1).size, 0); // out of range
        QCOMPARE(patches.at(2).size, 0); // not a number
        // The outermost value must be an array. A single object gives an empty list even if its
        // name is valid.
        QVERIFY(parsePatchList("{\"name\":\"1.0_1.1\"}").isEmpty());
        QVERIFY(parsePatchList("not json").isEmpty());
        QCOMPARE(parseApplicationList("[\"A\",\"B\"]"), QStringList({"A", "B"}));
        QVERIFY(parseApplicationList("{}").isEmpty());
    }

    void bestPathAndLatestVersion()
    {
        ListService service;
        // No list has been fetched yet, and asking for the latest version throws instead of
        // returning zero.
        QVERIFY_EXCEPTION_THROWN(service.latestVersion(), std::runtime_error);
        // From 1.0 to 1.2 there are two ways: two patches with 10 + 10 = 20 bytes, or one with 30.
        // The smallest download takes the first and the fewest patches the second.
        service.setList(patchJson({{"1.0_1.1", 10}, {"1.1_1.2", 10}, {"1.0_1.2", 30}, {"1.2_1.1", 1}}));
        const VersionNumber v10(1, 0, 0, 0), v12(1, 2, 0, 0);
        QCOMPARE(names(service.patchVersionList(v10, v12, SmallestDownload)),
                 QStringList({"1.0_1.1", "1.1_1.2"}));
        QCOMPARE(names(service.patchVersionList(v10, v12, FewestPatches)), QStringList({"1.0_1.2"}));
        // With both versions left at their default the whole list of 4 comes back, and the factor
        // 7, which is no known one, is not rejected. The next check shows that it throws once a
        // path has to be scored.
        QCOMPARE(service.patchVersionList({}, {}, PatchesOptimizeFactor(7)).size(), 4);
        QVERIFY_EXCEPTION_THROWN(service.patchVersionList(v10, v12, PatchesOptimizeFactor(7)),
                                 std::runtime_error);
        QVERIFY(service.patchVersionList(v12, v12, SmallestDownload).isEmpty());
        // The backward patch is never followed.
        QCOMPARE(service.latestVersion(v12), v12);
        QCOMPARE(service.latestVersion(v10), v12);
        QCOMPARE(service.latestVersion(), v12);
        // A version that no patch starts from is its own latest version.
        QCOMPARE(service.latestVersion(VersionNumber(9, 0, 0, 0)), VersionNumber(9, 0, 0, 0));

        // Equal scores: the path found first wins.
        service.setList(patchJson({{"1.0_1.1", 10}, {"1.1_1.2", 10}, {"1.0_1.05", 10}, {"1.05_1.2", 10}}));
        QCOMPARE(names(service.patchVersionList(v10, v12, SmallestDownload)),
                 QStringList({"1.0_1.1", "1.1_1.2"}));
        service.setList("[]");
        QCOMPARE(service.latestVersion(), VersionNumber());
    }

    void requestAddresses()
    {
        Service service(QStringLiteral("https://u.example.org/Desktop/patch"), Vesk::Platform::WINDOWS,
                        QStringLiteral("A"));
        // While only one server is set, the path is the application, the platform, "file" and the
        // patch's name.
        QCOMPARE(service.networkRequest(Service::PatchFile, QStringLiteral("1.0_1.1")).url().toString(),
                 QStringLiteral("https://u.example.org/Desktop/patch/A/WINDOWS/file/1.0_1.1"));
        // The request carries its kind in the User attribute, where a patch list is 1.
        QCOMPARE(service.networkRequest(Service::PatchList, {}).attribute(QNetworkRequest::User).toInt(), 1);
        // This kind has no address. networkRequest() then gives an empty URL and sendRequest()
        // returns null, so callers must test the reply before they use it.
        QVERIFY(service.networkRequest(Service::DataFile, QStringLiteral("x")).url().isEmpty());
        QVERIFY(service.sendRequest(Service::DataFile, QStringLiteral("x")) == nullptr);
        // With a separate download server the path changes as well: patches are now found under
        // "patch" and no longer under "file".
        service.setDownloadServer(QStringLiteral("https://d.example.org/Desktop"));
        QCOMPARE(service.networkRequest(Service::PatchFile, QStringLiteral("1.0_1.1")).url().toString(),
                 QStringLiteral("https://d.example.org/Desktop/A/WINDOWS/patch/1.0_1.1"));
        QCOMPARE(service.networkRequest(Service::SetupFile, {}).url().toString(),
                 QStringLiteral("https://d.example.org/Desktop/A/WINDOWS/A.7z"));
        // Plain http goes nowhere but to the loopback address.
        service.reset(QStringLiteral("http://u.example.org/Desktop/patch"), QStringLiteral("A"));
        QVERIFY(service.networkRequest(Service::ApplicationList, {}).url().isEmpty());
        QSignalSpy errors(&service, &Service::fetchError);
        // The empty address must end in an error code and exactly one fetchError signal, so that a
        // waiting caller is told.
        QVERIFY(service.fetchData(true, true) != QNetworkReply::NoError);
        QCOMPARE(errors.count(), 1);
    }

    void fetchOutcomes()
    {
        Vesk::Testing::WebDouble web;
        web.addFile(QStringLiteral("/u/applist"), "[\"A\"]");
        // Without an application name only the application list is fetched. The check below that
        // nothing was asked of "/u/A" depends on this.
        Service onlyApps(web.baseUrl() + QStringLiteral("/u"), QString(), nullptr);
        QCOMPARE(onlyApps.fetchData(true, false), QNetworkReply::NoError);
        QVERIFY(onlyApps.isDataFetched());
        QCOMPARE(onlyApps.applicationList(), QStringList({"A"}));
        QCOMPARE(web.requestsTo(QStringLiteral("/u/A")).size(), 0);

        // A missing patch list is an error, and the lists stay unfetched.
        Service missing(web.baseUrl() + QStringLiteral("/u"), QStringLiteral("A"), nullptr);
        QSignalSpy errors(&missing, &Service::fetchError);
        QCOMPARE(missing.fetchData(true, false), QNetworkReply::ContentNotFoundError);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!missing.isDataFetched());

        // A refused connection.
        web.setRefusing(true);
        Service refused(web.baseUrl() + QStringLiteral("/u"), QString(), nullptr);
        QCOMPARE(refused.fetchData(true, false), QNetworkReply::ConnectionRefusedError);
        web.setRefusing(false);

        // Time-out of the list fetch.
        web.setLatency(7000);
        Service slow(web.baseUrl() + QStringLiteral("/u"), QString(), nullptr);
        // The server holds each reply back for 7000 ms, and the service must give up before that
        // and report the time-out itself.
        QCOMPARE(slow.fetchData(true, false), QNetworkReply::TimeoutError);
        web.setLatency(0);
    }

    void fileDownload()
    {
        Vesk::Testing::WebDouble web;
        web.addFile(QStringLiteral("/u/A/LINUX/file/1.0_1.1"), "patch bytes");
        Service service(web.baseUrl() + QStringLiteral("/u"), Vesk::Platform::LINUX, QStringLiteral("A"));
        // Starts at -1 so that a progress callback which was not called at all can be told from
        // one that reported 0. At the end it must hold the 11 bytes of "patch bytes".
        qint64 last = -1;
        QCOMPARE(service.patchFile(QStringLiteral("1.0_1.1"),
                                   [&](QNetworkReply&, qint64 received, qint64) { last = received; }),
                 QByteArray("patch bytes"));
        QCOMPARE(last, qint64(11));
        // patchFile() reports a failure by throwing the bare error code. This is no
        // std::exception, so a handler for that type would not catch it. An empty progress
        // callback is allowed.
        bool thrown = false;
        try {
            service.patchFile(QStringLiteral("9.0_9.1"), {});
        } catch (QNetworkReply::NetworkError code) {
            thrown = code == QNetworkReply::ContentNotFoundError;
        }
        QVERIFY(thrown);
    }
};

VESK_TEST_MAIN(TestUpdateService)
#include "tst_updateservice.moc"
