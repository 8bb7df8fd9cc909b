#pragma once

#include "core/document/IDocument.h"
#include "core/document/ISound.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QMutex>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace Vesk {
class BaseDaoEnabled;
}

namespace Vesk::Document::ODB {

class ResearchDBLoader;
namespace SearchIndex {
class PageItemReader;
}

// Deletes a research loader on its own thread.
struct VESK_EXPORT ResearchDBLoaderDeleter
{
    void operator()(ResearchDBLoader* loader) const;
};

// One volume of a book stored as a book database, opened read-only on first
// use. Every open document is registered by the path of its file, so that
// each object read from the file finds its document again; each thread
// reads a document through a transaction of its own.
class VESK_EXPORT Document : public IDocument, public std::enable_shared_from_this<Document>
{
public:
    ~Document() override;

    // --- metadata
    QString getId() const override;
    std::shared_ptr<Identifier> getIdentifier(const QString& scheme) const override;
    QVector<std::shared_ptr<Identifier>> getIdentifiers() const override;
    QVector<std::shared_ptr<Metadata::LinkInfo>> getLinkInfos() const override;
    QString getTitle(TitleType type, QLocale::Language language) const override;
    QString getTitle(TitleType type) const override;
    std::shared_ptr<Metadata::ICreator> getMainCreator() const override;
    QVector<std::shared_ptr<Metadata::ICreator>> getCreators(const QString& role) const override;
    std::shared_ptr<Metadata::ICreator> getPublisher() const override;
    std::shared_ptr<Metadata::ICreator> getOwner() const override;
    QLocale::Language getLanguage() const override;
    QVector<QLocale::Language> getLanguages() const override;
    QString getEdition() const override;
    QString getDescription(QLocale::Language language) const override;
    QString getDescription() const override;
    DocumentType getDocumentType() const override;
    std::shared_ptr<Metadata::ISeriesInfo> getSeriesInfo() const override;
    int getSerialNo() const override;
    int getPageCount() const override;
    QString getPublishDate() const override;
    QString getPublishPlace() const override;
    QDate getModifiedDate() const override;
    DocumentFormat getFormat() const override;
    QString getSchemaVersion() const override;
    int getDataVersion() const override;
    int getMetadataVersion() const override;
    std::vector<BookletInfo> getBooklets() const override;

    // --- opening
    bool open() override;
    bool isOpen() const override;
    void close() override;

    // --- content
    std::shared_ptr<IDocItem> getItemById(const QString& id) const override;
    std::shared_ptr<IDocItem> getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                int serialNo) const override;
    QAbstractItemModel* getTOC() const override;
    QAbstractProxyModel* getTOCList() const override;
    std::function<void(QString)> getTOCListFilterFunction() const override;
    QVector<std::shared_ptr<IPageLayout>> getPageLayouts() const override;
    QVector<std::shared_ptr<IPage>> getPages() const override;
    std::shared_ptr<IPage> getPageByPosition(int position) const override;
    std::shared_ptr<IPage> getPageByNo(const QString& sectionTitle, const QString& pageNumber) const override;
    QVector<std::shared_ptr<IStory>> getStories(StoryType type) const override;
    QVector<std::shared_ptr<IStory>> getStories() const override;
    std::shared_ptr<IStory> getStory(StoryType type, const QString& name) const override;
    std::shared_ptr<IStory> getMainStory() const override;
    QVector<std::shared_ptr<IRange>> getStoryRanges() const override;
    std::shared_ptr<IRange> getStoryRange(const std::shared_ptr<const IStory>& story) const override;
    int getStoryItemsCount(const std::shared_ptr<const IStory>& story) const override;
    // Read with a statement for each run of items close together.
    QStringList getItemContexts(const QVector<std::shared_ptr<const IDocItem>>& items) const override;
    // Read with two statements, whatever the number of items.
    QStringList getItemStartPageNumbers(const QVector<std::shared_ptr<const IDocItem>>& items) const override;
    std::shared_ptr<IRange> getMainContext() const override;
    bool isFullText() const override { return true; }
    QVector<std::shared_ptr<ISection>> getSections(const QString& title, SectionType type) const override;
    QVector<std::shared_ptr<ISection>> getSections() const override;
    std::shared_ptr<ISection> getSectionByNo(int number) const override;
    QByteArray getExtraData(const QString& key) const override;
    QUrl getImage(const QString& name) const override;
    QUrl getCoverImage() const override { return QUrl(); }
    bool hasResearch(IResearch::Types types) const override;
    std::shared_ptr<IResearch> getResearch(QString id) const override;
    std::shared_ptr<IResearch> getFirstResearch(IResearch::Types types) const override;
    std::shared_ptr<IResearch> getEndResearch(IResearch::Types types) const override;
    bool isPageMarked(const IPage* page) const override;
    IFormatFactory* getFormatFactory() const override;
    // A book's recordings are listed in its extra value "sounds", unless a
    // sound factory was set.
    bool hasSound() const override;
    QVector<std::shared_ptr<ISound>> getSounds(const IRange* range) const override;
    std::shared_ptr<ISound> getSound(const QString& id) const override;
    std::shared_ptr<Vesk::Document::SearchIndex::IItemReader> getSearchIndexItemReader(ItemUnit unit) const override;
    // Read with one statement.
    QVector<StoryPageBreak> getStoryPageBreaks(const std::shared_ptr<const IStory>& story) const override;

    void setIsPageMarkFunc(std::function<bool(const IPage*)> function);

    // --- the registry and the per-thread transactions
    // The registered document of a database; empty for no database, and
    // "related document is not!" for a database whose document is not open.
    static std::shared_ptr<const Document> getDocument(Db::Database* db);
    // The calling thread's transaction of that database's document.
    static TransactionManager getTransaction(Db::Database* db);
    static TransactionManager getTransaction(const BaseDaoEnabled* record);

    std::shared_ptr<Db::Database> getMainDB() const;
    bool hasResearchEnabled() const { return !researchPath.isEmpty(); }
    // Opens; whether the book has, or may have, researches (never makes the
    // research file).
    bool hoppedToHavingResearch() const;
    // Opens; the research database's transaction. Db::Exception when the
    // book has no research database or it cannot be made.
    TransactionManager getResearchTransaction() const;
    // The same, but empty in those cases.
    std::optional<TransactionManager> researchTransaction() const;
    const QString& getPath() const { return path; }
    const QString& getResearchPath() const { return researchPath; }

    // Key of the extra value that holds the metadata.
    static const QString EXTRA_INFO;

private:
    friend class DocumentFactory;
    friend class SearchIndex::PageItemReader;
    Document(const QString& path, const QString& researchPath);
    bool openDocument() const;
    std::shared_ptr<Metadata::IDocumentInfo> getDocumentInfo() const;
    // The main database, opening the document first.
    std::shared_ptr<Db::Database> database() const;

    ResearchDBLoader* loader() const;
    // The sounds of the extra value, read once; null when there are none.
    std::shared_ptr<SoundTrack> bookSounds() const;

    mutable std::shared_ptr<Db::Database> mainDB;
    mutable std::unique_ptr<ResearchDBLoader, ResearchDBLoaderDeleter> researchLoader;
    mutable QVector<QLocale::Language> languages;
    QString path;
    QString researchPath;
    mutable QPointer<QAbstractItemModel> tocModel;
    mutable QPointer<QAbstractProxyModel> tocList;
    mutable std::shared_ptr<Metadata::IDocumentInfo> documentInfo;
    std::function<bool(const IPage*)> isPageMarkFunc;

    // Renewed by every (re)open: a thread's transaction belongs to one opening.
    mutable quint64 generation = 0;
    mutable QMutex mutex;
    mutable QMutex soundsMutex;
    mutable bool soundsRead = false;
    mutable std::shared_ptr<SoundTrack> sounds;
};

} // namespace Vesk::Document::ODB
