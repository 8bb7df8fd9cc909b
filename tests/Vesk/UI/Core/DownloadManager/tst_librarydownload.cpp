/*
 * Drives one book from a bare description to a volume on disk, with WebDouble answering as the
 * services. initTestCase has to run first: it registers the public key, serves the package and
 * imports the description, which gives the test slot its starting count of 0. The slot then reads
 * the counts from the model behind the page's view, so a page that misses the import fails even if
 * the library has the book. Timers answer and guard the dialogs, since the call that starts the
 * download holds up the slot until they close.
 */
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/models/IAbstractItem.h"
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "tools/webdouble/BookPackages.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using Vesk::Library::FieldName;
using Vesk::Library::LibraryService;
using Vesk::Testing::WebDouble;
using Vesk::UI::DownloadManager;
using Vesk::UI::Library::LibraryWidget;

namespace {

// What the page's row of a series says is on disk; -1 without a row.
int downloadedVolumes(const QAbstractItemModel* model, const QString& seriesId)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto item = index.data(Vesk::SeriesItemRole).value<std::shared_ptr<Vesk::IAbstractItem>>();
        // A row without the field gives 0, not -1: value(0) of an empty list is a default value
        // and toInt() makes 0 of it. So 0 means a listed series with no volume counted, -1 a
        // series not listed.
        if (item && item->getId() == seriesId)
            return item->getFieldValues(Vesk::Library::toString(FieldName::NumberOfDownloadedVolumes))
                .value(0)
                .toInt();
    }
    return -1;
}

} // namespace

// The whole way of a book that the library knows only by its description:
// the page offers it, the download manager fetches it from the services,
// the library imports it, and the page shows it on disk.
class LibraryDownloadTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;
    // Declared after m_qca, so it is built once QCA is initialised and destroyed before QCA is
    // shut down.
    WebDouble m_double;

private slots:
    void initTestCase()
    {
        // One key serves both ends: the package is made with it, and the settings get its public
        // half.
        Vesk::Testing::PackageKey key;
        Vesk::Settings::setPackagePublicKey(key.publicKeyDer());
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("00007_001"),
                            Vesk::Testing::makeBookPackage(QStringLiteral("00007_001"),
                                                           QStringLiteral("00007"), QStringLiteral("دیوان"),
                                                           key));
        m_double.useAsServiceBase();

        Vesk::Tools::BookMetadata volume;
        volume.series = QStringLiteral("00007");
        volume.id = QStringLiteral("00007_001");
        volume.serialNo = 1;
        volume.serialCount = 1;
        volume.title = QStringLiteral("دیوان");
        volume.languages = QStringList{QStringLiteral("fa")};
        // A failure here keeps the test slot from running at all, as Qt Test skips the slots when
        // initTestCase fails.
        QCOMPARE(LibraryService::getInstance()->importBookInfo(
                     {QString::fromUtf8(Vesk::Tools::bookMetadataXml(volume))}),
                 1);
    }

    void aBookDownloadedFromThePage()
    {
        LibraryWidget page;
        const QAbstractItemModel* shown =
            page.findChild<Vesk::UI::Core::ListWidget*>(QStringLiteral("LibraryView"))->model();
        QCOMPARE(downloadedVolumes(shown, QStringLiteral("00007")), 0);

        // The question is answered, then the manager's dialog waits until
        // its last download has ended and closes by itself.
        QStringList asked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            // findChild() searches below w, not w itself, so a box is found through the widget
            // that holds it. isVisible() passes over a box already answered, which a later tick
            // would otherwise record again.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = w->findChild<QMessageBox*>(); box && box->isVisible()) {
                    asked << box->text();
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                        yes->click();
                    else
                        box->done(0); // not the question: the test fails on `asked`
                }
        });
        answer.start(10);
        bool closedByHand = false;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Fires in the dialog's own event loop after 20 seconds, so a download that hangs ends as
        // a failed check instead of a test that blocks forever.
        connect(&giveUp, &QTimer::timeout, [&] {
            DownloadManager* manager = DownloadManager::instance();
            if (manager && manager->frame()->isVisible()) {
                closedByHand = true;
                manager->reject();
            }
        });
        giveUp.start(20000);
        LibraryWidget::addSeriesToDownloadManager(&page, {QStringLiteral("00007")}, true);
        answer.stop();
        QCOMPARE(asked.size(), 1);
        QVERIFY(!closedByHand);
        const auto requests = m_double.requestsTo(QStringLiteral("/api/content/"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path, QStringLiteral("/api/content/mbk/00007_001"));

        // The dialog closes when the download ends, but the import may still be at work, so the
        // count is polled rather than read once.
        QTRY_COMPARE(downloadedVolumes(shown, QStringLiteral("00007")), 1);
        QVERIFY(LibraryService::waitForDownloadImports(30000));
    }
};

VESK_TEST_MAIN(LibraryDownloadTest)
#include "tst_librarydownload.moc"
