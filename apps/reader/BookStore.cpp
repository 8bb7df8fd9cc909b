#include "apps/reader/BookStore.h"

#include "core/library/LibraryService.h"
#include "core/library/PackageImporter.h"
#include "core/search/EngineModule.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"
#include "document/pdf/DocumentFactory.h"
#include "document/pdf/Document.h"
#include "pdfviewer/widget/PdfBooks.h"
#include "platform/os/Module.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include <QDir>

#include <mutex>

namespace Reader {

namespace {

// The PDF viewer (its window, print support and synctex) is a module loaded
// when a PDF book is first opened, shown or imported, from whichever thread
// asks; its calls are bound here once, so nothing is bound again meanwhile.
// While it cannot be had, every call that needs it says so to the asking
// thread's module watch, so that the book is not taken for damaged.
const PdfBooksEntry* pdfViewer()
{
    static std::once_flag loaded;
    static const PdfBooksEntry* entry = nullptr;
    // Beside the PDF book store, in Bin/Vesk.
    static const QString path =
        Vesk::Os::Module::pathBeside(reinterpret_cast<const void*>(&Vesk::Document::PDF::Document::setLoader),
                                     QStringLiteral("Folvo_Widget"));
    std::call_once(loaded, [] {
        const Vesk::Os::Module* module = Vesk::Os::Module::load(path);
        using Entry = const PdfBooksEntry* (*)();
        const auto find = module ? reinterpret_cast<Entry>(module->require("VeskPdfBooks")) : nullptr;
        entry = find ? find() : nullptr;
    });
    if (!entry)
        Vesk::Os::Module::unavailable(path);
    return entry;
}

Model::Document* loadPdf(const QString& filePath)
{
    const PdfBooksEntry* viewer = pdfViewer();
    return viewer ? viewer->loadDocument(filePath) : nullptr;
}

bool askPdfPassword(const QString& baseName, QString* password)
{
    const PdfBooksEntry* viewer = pdfViewer();
    return viewer && viewer->askPassword(baseName, password);
}

PDFWindowBase* makePdfWindow()
{
    const PdfBooksEntry* viewer = pdfViewer();
    return viewer ? viewer->makeWindow() : nullptr;
}

bool checkPdf(const QString& pdfPath, QString* detail)
{
    if (const PdfBooksEntry* viewer = pdfViewer())
        return viewer->checkBook(pdfPath, detail);
    *detail = QStringLiteral("the PDF reader could not be loaded");
    return false;
}

} // namespace

void bindBookStore()
{
    // The store registers itself for its format as it is loaded (it is linked
    // here); only the mapping of ids to files is the reader's.
    Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getDocumentFilePath);
    Vesk::Document::PDF::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getPdfDocumentFilePath);
    Vesk::Document::PDF::Document::setLoader(&loadPdf);
    Vesk::Document::PDF::Document::setPasswordPrompt(&askPdfPassword);
    PDFWindowBase::setMaker(&makePdfWindow);
    Vesk::Library::PackageImporter::setPdfCheck(&checkPdf);
}

void bindSearchEngine()
{
    // Lucene++ and the Boost libraries under it load when something is
    // first searched or indexed, not with the reader.
    Vesk::Search::IAbstractFactory::setInstance(
        std::make_shared<Vesk::Search::EngineModule>(QStringLiteral("Vesk.Search.Lucene++")));
    // Search pages can then offer subject search; its index is made on its
    // first use.
    Vesk::UI::Subject::SubjectSearchSettings::registerSearchSettingsFactoryMethod();
}

bool phraseIndexStoreMissing()
{
    return !Vesk::Document::ODB::PhraseIndex::Factory::instance()->dataExists();
}

void importLibraryPhraseIndices()
{
    using Vesk::Document::ODB::PhraseIndex::Factory;
    const auto factory = Factory::instance();
    auto* library = Vesk::Library::LibraryService::getInstance();
    for (const QString& seriesId : library->getDownloadedSeries()) {
        for (const auto& volume : library->getDocumentsBySeries(seriesId)) {
            const QString folder = Vesk::Settings::getPhraseIndexSourcePath(volume->getId());
            if (!volume->downloaded || !QDir(folder).exists())
                continue;
            try {
                factory->importVolume(folder, seriesId, volume->getSerialNo());
                Vesk::Library::LibraryService::phraseIndicesTaken(volume->getId());
            } catch (const std::exception&) {
                // The message has been shown; the pages show what the store has.
                return;
            }
        }
    }
}

} // namespace Reader
