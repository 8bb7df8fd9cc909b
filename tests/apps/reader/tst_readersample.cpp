// The sample book the reader module carries: imported and opened on the
// first start, also when its import outlasts the window's making; left
// alone on the next. Its phrase indices reach their store once the book's
// first text is shown, or sooner when their page is asked for.
#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "Vesk/UI/AppBase/AppRunner.h"

#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/PhraseIndex.h"
#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/settings/Settings.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"
#include "platform/db/Database.h"

#include <QLockFile>

using Vesk::ApplicationController;
using Vesk::Library::LibraryService;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString downloadFile()
{
    return Vesk::Settings::getDownloadFullFileName(Vesk::DownloadItemType::Book, QStringLiteral("00001_001"));
}

// The places the phrase-index store has in the sample book.
int sampleBookAddresses()
{
    const auto store = Vesk::Document::PhraseIndex::IFactory::instance(0);
    int count = 0;
    for (const auto& category : store->getCategories())
        for (const auto& index : category->getIndices())
            count += index->getAddresses({QStringLiteral("00001")}).size();
    return count;
}

// As on a first start: neither the book nor the phrase-index store.
void forgetSampleBook()
{
    if (LibraryService::getInstance()->getSeries(QStringLiteral("00001"))) {
        QString error;
        QVERIFY2(LibraryService::getInstance()->deleteBooks({QStringLiteral("00001")}, &error),
                 qPrintable(error));
    }
    // The removal reaches the store on the event loop.
    QApplication::processEvents();
    QFile::remove(downloadFile());
    const auto store = Vesk::Document::ODB::PhraseIndex::Factory::instance();
    store->closeDB();
    QFile::remove(Vesk::Settings::getPhraseIndicesDbPath());
    QVERIFY(!store->dataExists());
}
} // namespace

class ReaderSampleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<FakeWebViewFactory>());
        Vesk::UI::Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
        Reader::bindBookStore();
        AppBase::AppRunner::bootstrap();
        QVERIFY2(QFile::exists(":/ReaderApp/00001_001.mbk"), "the module carries the sample book");
    }

    // First start: an older package in the downloads is replaced by the
    // module's, reported as completed, imported, and the book opens once.
    void firstStartImportsAndOpens()
    {
        QVERIFY(!LibraryService::getInstance()->isDocumentDownloaded("00001_001"));
        {
            QFile older(downloadFile());
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("an older package");
        }
        QSignalSpy reported(ApplicationController::instance(), &ApplicationController::downloadCompleted);
        MainWindow window("id", QString());
        const int opened = window.getDocumentTabWidget()->count();
        // The window is made without writing the phrase-index store.
        QCOMPARE(sampleBookAddresses(), 0);
        QCOMPARE(reported.count(), 1);
        QCOMPARE(reported[0][0].value<Vesk::DownloadItemType>(), Vesk::DownloadItemType::Book);
        QCOMPARE(reported[0][1].toString(), QStringLiteral("00001_001"));
        QCOMPARE(reported[0][2].toString(), downloadFile());
        QCOMPARE(readAll(downloadFile()), readAll(":/ReaderApp/00001_001.mbk"));

        auto* books = window.getDocumentTabWidget();
        QTRY_COMPARE_WITH_TIMEOUT(books->count(), 1, 30000);
        QCOMPARE(books->getTabId(0), QStringLiteral("00001"));
        QCOMPARE(window.framedMainWindow()->currentIndex(), 2);
        QVERIFY(LibraryService::getInstance()->isDocumentDownloaded("00001_001"));
        // The import ended while the window was made: the tab was there
        // before the event loop ran, as a tab the last run left open is.
        QCOMPARE(opened, 1);
        // Taken in once the text is shown.
        QTRY_VERIFY(sampleBookAddresses() > 0);

        // Opened once: the waiting is over.
        books->closeTabById("00001");
        QTRY_COMPARE(books->count(), 0);
        emit ApplicationController::instance()->libraryDataUpdated();
        QCOMPARE(books->count(), 0);
    }

    // Next start: the volume is in the library; nothing is copied, reported
    // or waited for.
    void secondStartLeavesItAlone()
    {
        QVERIFY(QFile::remove(downloadFile()));
        QSignalSpy reported(ApplicationController::instance(), &ApplicationController::downloadCompleted);
        MainWindow window("id", QString());
        QCOMPARE(reported.count(), 0);
        QVERIFY(!QFile::exists(downloadFile()));
        emit ApplicationController::instance()->libraryDataUpdated();
        QCOMPARE(window.getDocumentTabWidget()->count(), 0);
    }

    // A first start whose import is still running when the window is done
    // (here it waits for the import lock): the window does not wait for it,
    // and the tab opens when the import is announced. The book was removed
    // after it had been open, so this is also its import again in one run.
    void slowImportOpensWhenAnnounced()
    {
        QString error;
        QVERIFY2(LibraryService::getInstance()->deleteBooks({QStringLiteral("00001")}, &error),
                 qPrintable(error));
        QVERIFY(!LibraryService::getInstance()->isDocumentDownloaded("00001_001"));
        QLockFile importLock(Vesk::Library::PackageImporter::stagingRoot() + QStringLiteral("lock"));
        QVERIFY(importLock.tryLock(0));

        MainWindow window("id", QString());
        auto* books = window.getDocumentTabWidget();
        QCOMPARE(books->count(), 0);
        QApplication::processEvents();
        QCOMPARE(books->count(), 0);

        // A book that cannot be opened says so in a box instead of a tab.
        Vesk::Testing::BoxAnswerer boxes(QMessageBox::Ok);
        importLock.unlock();
        QTRY_VERIFY_WITH_TIMEOUT(books->count() == 1 || !boxes.texts.isEmpty(), 30000);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('\n'))));
        QCOMPARE(books->getTabId(0), QStringLiteral("00001"));
        // An import after the start hands its indices over as it ends.
        QTRY_VERIFY(sampleBookAddresses() > 0);
        auto* tab = qobject_cast<Vesk::UI::Document::DocumentTabWidget*>(books->findTabById("00001"));
        QVERIFY(tab && tab->documentWidget());
        auto* page = tab->documentWidget();
        QVERIFY(page->getDocument());
        QVERIFY(!page->getDocument()->getMainContext()->getPlainText().isEmpty());

        // Opened once: later announcements leave the tabs alone.
        books->closeTabById("00001");
        QTRY_COMPARE(books->count(), 0);
        emit ApplicationController::instance()->libraryDataUpdated();
        QCOMPARE(books->count(), 0);
    }

    // A first start whose copy fails (a folder stands in the package's
    // place): the window opens without the book, and says nothing.
    void failedCopyOpensNothing()
    {
        QString error;
        QVERIFY2(LibraryService::getInstance()->deleteBooks({QStringLiteral("00001")}, &error),
                 qPrintable(error));
        QFile::remove(downloadFile());
        QVERIFY(QDir().mkpath(downloadFile()));
        Vesk::Testing::BoxAnswerer boxes(QMessageBox::Ok);
        {
            MainWindow window("id", QString());
            QVERIFY(LibraryService::waitForDownloadImports(30000));
            QApplication::processEvents();
            QCOMPARE(window.getDocumentTabWidget()->count(), 0);
        }
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('\n'))));
        QVERIFY(!LibraryService::getInstance()->isDocumentDownloaded("00001_001"));
        QVERIFY(QDir().rmdir(downloadFile()));
    }

    // The phrase indices' page asked for as the window is done, before the
    // event loop has run: the sample book's indices are in the store as the
    // page is made; a window closed just as early leaves none behind.
    void phraseIndicesAskedForBeforeTextShown()
    {
        auto* bus = ApplicationController::instance();
        forgetSampleBook();
        {
            MainWindow window("id", QString());
            QVERIFY(LibraryService::waitForDownloadImports(30000));
            emit bus->showPhraseIndices();
            QVERIFY(window.framedMainWindow()
                        ->widget(window.framedMainWindow()->currentIndex())
                        ->inherits("Vesk::UI::PhraseIndices::PhraseIndicesWidget"));
            QVERIFY(sampleBookAddresses() > 0);
            // The next window starts on the book, not on this page.
            window.activateDocumentPage();
        }
        forgetSampleBook();
        {
            MainWindow window("id", QString());
            QVERIFY(LibraryService::waitForDownloadImports(30000));
        }
        QVERIFY(sampleBookAddresses() > 0);
    }

    // A store file that an earlier start left without tables is no store:
    // the start that gives it tables takes the library's books into it.
    void storeWithoutTablesTakesTheLibraryIn()
    {
        QVERIFY(LibraryService::getInstance()->isDocumentDownloaded("00001_001"));
        const auto store = Vesk::Document::ODB::PhraseIndex::Factory::instance();
        store->closeDB();
        const QString path = Vesk::Settings::getPhraseIndicesDbPath();
        QVERIFY(QFile::remove(path));
        Vesk::Db::Database::open(path, Vesk::Db::Database::ReadWrite | Vesk::Db::Database::Create)
            ->execute(QStringLiteral("PRAGMA user_version = 7"));
        QVERIFY(QFileInfo(path).size() > 0);
        MainWindow window("id", QString());
        QVERIFY(LibraryService::waitForDownloadImports(30000));
        emit ApplicationController::instance()->showPhraseIndices();
        QVERIFY(sampleBookAddresses() > 0);
    }
};

VESK_TEST_MAIN(ReaderSampleTest)

#include "tst_readersample.moc"
