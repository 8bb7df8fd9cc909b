#include "apps/reader/BookStore.h"

#include "core/library/LibraryService.h"
#include "core/search/EngineModule.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/PhraseIndex/PhraseIndexFactory.h"
#include "document/pdf/DocumentFactory.h"
#include "pdfviewer/widget/PdfBooks.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include <QDir>

namespace Reader {

void bindBookStore()
{
    // The store registers itself for its format as it is loaded (it is linked
    // here); only the mapping of ids to files is the reader's.
    Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getDocumentFilePath);
    Vesk::Document::PDF::DocumentFactory::instance()->setIdToDocumentMapFunc(
        &Vesk::Settings::getPdfDocumentFilePath);
    bindPdfBooks();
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
