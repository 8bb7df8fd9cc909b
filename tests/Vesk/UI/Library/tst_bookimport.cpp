// Book files the user brings in and takes out: chosen in the file dialog or
// dropped on the window, imported through the package importer with its
// refusals shown, deleted from the library page after one question; the
// phrase-index store follows, and a new run of the library finds what the
// disk holds.
#include "LibraryFixture.h"

#include "Vesk/UI/Core/List/ListWidget.h"
#include "Vesk/UI/Library/BookImport/BookImport.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/document/Metadata.h"
#include "core/document/PhraseIndex.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using Vesk::Library::ImportResult;
using Vesk::Library::LibraryService;
using Vesk::UI::Core::ListWidget;
using Vesk::UI::Library::BookImport;
using Vesk::UI::Library::LibraryWidget;
namespace PI = Vesk::Document::PhraseIndex;

namespace {

// Records what the library asks of the phrase-index store.
class RecordingStore : public PI::IFactory
{
public:
    QVector<std::shared_ptr<PI::ICategory>> getCategories() const override { return {}; }
    std::unique_ptr<PI::IIndexModel> createIndexModel() const override { return nullptr; }
    void importBook(const QString& folder, const Vesk::Document::Metadata::IDocumentInfo& info) const override
    {
        const auto series = info.getSeriesInfo();
        imported << QStringLiteral("%1/%2:%3")
                        .arg(series ? series->getId() : QString())
                        .arg(info.getSerialNo())
                        .arg(QDir(folder).dirName());
    }
    void removeBooks(const QStringList& bookIds) const override { removed << bookIds; }
    bool dataExists() const override { return !imported.isEmpty(); }

    mutable QStringList imported;
    mutable QStringList removed;
};

QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        files << info.fileName();
    files.sort();
    return files;
}

bool writePdf(const QString& path)
{
    QPdfWriter pdf(path);
    QPainter painter(&pdf);
    painter.drawText(QPointF(100, 100), QStringLiteral("PDF book"));
    return painter.end();
}

} // namespace

class BookImportTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::Library> m_library;
    std::shared_ptr<RecordingStore> m_store = std::make_shared<RecordingStore>();
    QTemporaryDir m_dir;
    QWidget m_window;

private slots:
    void initTestCase()
    {
        m_library = std::make_unique<Fixture::Library>();
        QVERIFY(m_library->ready());
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::ImportBook, true);
        Vesk::AppConfig::setInstance(config);
        PI::IFactory::setInstance(0, m_store);
        m_window.resize(400, 300);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void cleanupTestCase()
    {
        PI::IFactory::setInstance(0, nullptr);
        Vesk::AppConfig::setInstance(nullptr);
    }

    // The chooser offers book and PDF-book packages; the chosen files are
    // imported one after another while the window's progress shows, and a
    // refused file is named to the user with why.
    void importChosenFiles()
    {
        BookImport import(&m_window);
        const QString book =
            m_library->writePackage(Fixture::volume("00001", 1, 1, "گلستان", "سعدی"), Qt::darkRed);
        const QString pdf = m_dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(writePdf(pdf));
        const QString pdfBook =
            m_library->writePdfPackage(Fixture::volume("00002", 1, 1, "بوستان", "سعدی"), pdf);
        const QString broken = m_dir.filePath(QStringLiteral("broken.mbk"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a package");
        file.close();

        import.chooseAndImport();
        auto* dialog = m_window.findChild<QFileDialog*>(QStringLiteral("importBookDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QVERIFY(dialog->nameFilters().join(' ').contains(QStringLiteral("*.mbk *.pbk")));

        QSignalSpy progress(Vesk::ApplicationController::instance(),
                            &Vesk::ApplicationController::showImportProgress);
        QSignalSpy updated(Vesk::ApplicationController::instance(),
                           &Vesk::ApplicationController::libraryDataUpdated);
        QSignalSpy finished(&import, &BookImport::finished);
        Vesk::Testing::BoxAnswerer answerer(QMessageBox::Ok);
        emit dialog->filesSelected({book, broken, pdfBook});
        dialog->close();
        QVERIFY(finished.wait(60000));
        QCOMPARE(progress.count(), 1);
        QVERIFY(updated.count() >= 1);
        const auto results = finished.first().first().value<QVector<ImportResult>>();
        QCOMPARE(results.size(), 3);
        QVERIFY(results.at(0).ok);
        QVERIFY(!results.at(1).ok);
        QVERIFY2(results.at(2).ok, qPrintable(results.at(2).message));
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts.first().contains(results.at(1).message));
        QVERIFY(answerer.texts.first().contains(QLocale().toString(2)));

        auto* library = LibraryService::getInstance();
        QVERIFY(library->isDocumentDownloaded(QStringLiteral("00001_001")));
        QVERIFY(library->isDocumentDownloaded(QStringLiteral("00002_001")));
        QVERIFY(QFileInfo::exists(Vesk::Settings::getDocumentFilePath(QStringLiteral("00001_001"))));
        QVERIFY(QFileInfo::exists(Vesk::Settings::getPdfDocumentFilePath(QStringLiteral("00002_001"))));
        // The sample's volume has phrase indices in the installation; the
        // PDF book has none.
        QVERIFY(QDir(Vesk::Settings::getPhraseIndexSourcePath(QStringLiteral("00001_001"))).exists());
        QTRY_COMPARE(m_store->imported, QStringList{QStringLiteral("00001/1:00001_001")});
    }

    // An import hands the volume's indices to the store on the controller's
    // thread; a store that took them in from the same folder before that
    // ran (one made afresh as the program starts) is not handed them again.
    void phraseIndicesHandedOverOnce()
    {
        const QString book =
            m_library->writePackage(Fixture::volume("00001", 1, 1, "گلستان", "سعدی"), Qt::darkRed);
        const auto importOnce = [&](bool takenMeanwhile) {
            bool done = false;
            LibraryService::importInBackground({book}, nullptr, [&](const QVector<ImportResult>& results) {
                QVERIFY(results.size() == 1 && results.first().ok);
                done = true;
            });
            // Over, its handing over still waiting for the event loop.
            QVERIFY(LibraryService::waitForDownloadImports(60000));
            if (takenMeanwhile)
                LibraryService::phraseIndicesTaken(QStringLiteral("00001_001"));
            QTRY_VERIFY(done);
        };
        m_store->imported.clear();
        importOnce(true);
        QCOMPARE(m_store->imported, QStringList());
        importOnce(false);
        QCOMPARE(m_store->imported, QStringList{QStringLiteral("00001/1:00001_001")});
    }

    // Package files dropped anywhere on the window are imported; other
    // files are left to the widget under the mouse.
    void dropOnTheWindow()
    {
        BookImport import(&m_window);
        auto* child = new QWidget(&m_window);
        const QString package =
            m_library->writePackage(Fixture::volume("00003", 1, 1, "کلیله و دمنه", "ابن مقفع"), Qt::darkBlue);
        const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(text)});
        QDragEnterEvent otherEnter(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        otherEnter.ignore();
        QApplication::sendEvent(child, &otherEnter);
        QVERIFY(!otherEnter.isAccepted());

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(package), QUrl::fromLocalFile(text)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(child, &enter);
        QVERIFY(enter.isAccepted());
        QSignalSpy finished(&import, &BookImport::finished);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(child, &drop);
        QVERIFY(finished.wait(60000));
        const auto results = finished.first().first().value<QVector<ImportResult>>();
        QCOMPARE(results.size(), 1);
        QVERIFY(results.first().ok);
        QVERIFY(LibraryService::getInstance()->getSeries(QStringLiteral("00003")));
    }

    // The library page offers "Import Book" where the window serves it, and
    // deletes the selected books after one question that counts them: files
    // and rows go, the user's collections stay, and so do the phrase
    // indices of the books kept. A new run finds the same on disk.
    void deleteFromThePageAndRestart()
    {
        auto* library = LibraryService::getInstance();
        const auto collection = library->addUserDomain(QStringLiteral("خواندنی"),
                                                       {QStringLiteral("00001"), QStringLiteral("00003")});
        QVERIFY(collection);
        const QString bookFile = Vesk::Settings::getDocumentFilePath(QStringLiteral("00001_001"));
        QVERIFY(QFileInfo::exists(bookFile));

        LibraryWidget page;
        page.resize(900, 600);
        // Served: the button and the menu entry are there.
        auto served = connect(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::addBook,
                              &page, [] {});
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* button = page.findChild<QPushButton*>(QStringLiteral("importBookBtn"));
        QVERIFY(button && button->isVisible());
        {
            QSignalSpy asked(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::addBook);
            button->click();
            QCOMPARE(asked.count(), 1);
        }

        ListWidget* list = page.findChild<ListWidget*>(QStringLiteral("LibraryView"));
        list->setViewMode(ListWidget::DetailsView);
        QItemSelectionModel* selection = list->activeSelectionModel();
        const QAbstractItemModel* model = selection->model();
        QModelIndex row;
        QTRY_VERIFY([&] {
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, int(Vesk::Library::FieldName::AutomationNumber)).data().toString() ==
                    QLatin1String("00001"))
                    row = model->index(r, 0);
            return row.isValid();
        }());
        selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Vesk::Testing::BoxAnswerer answerer(QMessageBox::Yes);
        QStringList entries;
        QTimer::singleShot(50, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Entries by name, without the keys shown after them.
            for (QAction* action : menu->actions())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
            for (QAction* action : menu->actions())
                if (action->text() == vesk::tr("Delete Book(s)"))
                    action->trigger();
            menu->close();
        });
        emit list->requestItemContextMenu(QPoint(10, 10));
        QTRY_COMPARE(answerer.texts.size(), 1);
        QVERIFY(entries.contains(vesk::tr("Import Book")));
        QVERIFY(answerer.texts.first().contains(QLocale().toString(1)));
        QVERIFY(!library->getSeries(QStringLiteral("00001")));
        QVERIFY(!QFileInfo::exists(bookFile));
        QTRY_COMPARE(m_store->removed, QStringList{QStringLiteral("00001")});
        QVERIFY(library->getDomainById(collection->getId()));

        // Not served: neither is offered.
        disconnect(served);
        page.hide();
        page.show();
        QVERIFY(!button->isVisible());

        // A new run of the library agrees with the disk.
        LibraryService::setInstance(std::make_shared<LibraryService>());
        library = LibraryService::getInstance();
        QStringList series;
        for (const auto& s : library->getSeries(Vesk::Library::OrderBy::Recorded))
            series << s->id;
        series.sort();
        QCOMPARE(series, (QStringList{QStringLiteral("00002"), QStringLiteral("00003")}));
        QStringList recorded;
        for (const QString& id : series)
            for (const auto& volume : library->getDocumentsBySeries(id))
                recorded << QFileInfo(volume->filePath).absoluteFilePath();
        recorded.sort();
        QStringList onDisk;
        const QSet<QString> folders{
            QFileInfo(bookFile).absolutePath(),
            QFileInfo(Vesk::Settings::getPdfDocumentFilePath(QStringLiteral("00002_001"))).absolutePath()};
        for (const QString& folder : folders)
            for (const QString& name : filesIn(folder))
                if (name.endsWith(QLatin1String(".db")) || name.endsWith(QLatin1String(".pdf")))
                    onDisk << QDir(folder).absoluteFilePath(name);
        onDisk.sort();
        QCOMPARE(onDisk, recorded);
        QVERIFY(library->getDomainById(collection->getId()));
    }
};

VESK_TEST_MAIN(BookImportTest)
#include "tst_bookimport.moc"
