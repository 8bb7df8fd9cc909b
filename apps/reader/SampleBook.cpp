#include "apps/reader/SampleBook.h"

#include "Vesk/UI/AppBase/SuperMainWindow.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/controller/ApplicationController.h"
#include "core/library/ImportQueue.h"
#include "core/library/LibraryService.h"
#include "core/research/NoteManager.h"
#include "core/settings/Settings.h"
#include "core/settings/SubjectSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Enough for the sample book's import at the first start.
constexpr int kSampleBookPageHoldMs = 5000;
// The sample book's import runs while the window is built and is over by
// its end; a slower one is not waited for longer than this.
constexpr int kSampleBookImportWaitMs = 1000;

const QString kSampleSeriesId = QStringLiteral("00001");

bool hasSampleBook()
{
    auto* library = Vesk::Library::LibraryService::getInstance();
    return library->getSeries(kSampleSeriesId) &&
           library->getNumberOfDownloadedVolumesBySeriesId(kSampleSeriesId) >= 1;
}

} // namespace

bool SampleBook::install()
{
    auto* library = Vesk::Library::LibraryService::getInstance();
    const QString volumeId = QStringLiteral("%1_001").arg(kSampleSeriesId);
    if (library->isDocumentDownloaded(volumeId))
        return false;
    const QString resource = QStringLiteral(":/ReaderApp/%1.mbk").arg(volumeId);
    if (!QFileInfo::exists(resource))
        return false;
    const QString fileName = Vesk::Settings::getDownloadFullFileName(Vesk::DownloadItemType::Book, volumeId);
    if (fileName.isEmpty())
        return false;
    // The notes' and page marks' files are otherwise made, on the main
    // thread, by the book's tab before its first text: made first on the
    // imports' thread, which the tab waits for (openSampleBook), they are
    // found. Every thread has a connection of its own to them. The shipped
    // subject database is copied there too, mostly before the window asks.
    Vesk::Library::ImportQueue::shared().add([] {
        Vesk::SubjectSettings::getSubjectIndicesDB();
        try {
            Vesk::Research::NoteManager::getInstance()->database();
            Vesk::Library::LibraryService::getInstance()->getPageMarks(QString());
        } catch (const std::exception& e) {
            // The tab tries again as it opens.
            qWarning("The notes or page marks cannot be opened yet: %s", e.what());
        }
    });
    // Copied on the imports' thread, before the import that the report
    // below queues there: the window is built meanwhile. A copy that fails
    // leaves no package (neither a part nor an older one), and the import
    // finds no book then.
    Vesk::Library::ImportQueue::shared().add([resource, fileName] {
        QFile source(resource);
        QFile file(fileName);
        const bool opened = source.open(QIODevice::ReadOnly) &&
                            QDir().mkpath(QFileInfo(fileName).absolutePath()) &&
                            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (opened && file.write(source.readAll()) == source.size())
            return;
        qWarning("The sample book cannot be copied to %s: %s", qPrintable(fileName),
                 qPrintable(file.errorString()));
        file.close();
        QFile::remove(fileName);
    });
    emit Vesk::ApplicationController::instance()->downloadCompleted(Vesk::DownloadItemType::Book, volumeId,
                                                                    QFileInfo(fileName).absoluteFilePath());
    return true;
}

void SampleBook::open(AppBase::SuperMainWindow& window)
{
    // Done while the window was built, as it mostly is: the tab opens now,
    // as a tab the last run left open does, so its view takes the page
    // started ahead and the window is first drawn with it.
    if (Vesk::Library::LibraryService::waitForDownloadImports(kSampleBookImportWaitMs) && hasSampleBook()) {
        window.addNewDocumentById(kSampleSeriesId);
        return;
    }
    using Vesk::ApplicationController;
    auto* controller = ApplicationController::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(controller, &ApplicationController::libraryDataUpdated, &window, [&window, connection] {
            if (!hasSampleBook())
                return;
            QObject::disconnect(*connection);
            window.addNewDocumentById(kSampleSeriesId);
        });
    // The book's tab opens once the import is done, after the event loop
    // has run: the page started for it waits that long rather than being
    // let go and started again then.
    Vesk::UI::Core::holdPreparedTextViewPage(kSampleBookPageHoldMs);
}
