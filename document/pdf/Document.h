#pragma once

#include "core/document/IDocument.h"
#include "platform/os/Export.h"

#include <QString>

#include <functional>
#include <memory>

namespace Model {
class Document;
}

namespace Vesk::Document::PDF {

class DocItem;

// One PDF file as a book: one page item per PDF page, one main story, and
// the PDF outline as table of contents. Open documents are shared through a
// process-wide map keyed by absolute path.
class VESK_EXPORT Document : public IDocument, public std::enable_shared_from_this<Document>
{
public:
    // The key of the document information entry holding the metadata XML.
    static const QString EXTRA_INFO;

    // Opens a PDF file through the rendering plug-in; the viewer binds it,
    // as this floor cannot reach the plug-in loader. Without one no file opens.
    using Loader = std::function<Model::Document*(const QString& filePath)>;
    static void setLoader(Loader loader);
    // Lets go of every open document, so that what the plug-in made goes
    // while the plug-in is still loaded; called as the application ends.
    static void releaseAll();
    // Asked after a password failed to unlock the file named (base name): tells
    // the user and gives the next password to try, or false when cancelled.
    // Without one a locked file opens only with the caller's password.
    using PasswordPrompt = std::function<bool(const QString& baseName, QString* password)>;
    static void setPasswordPrompt(PasswordPrompt prompt);

    ~Document() override;

    bool open(const QString& password);
    static std::shared_ptr<const Document> getDocument(const QString& absolutePath);
    // The text of a page (index from 0); empty when the file does not open.
    QString getPageText(int index) const;

    // Metadata, from the record parsed once.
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
    QUrl getUrl() const override;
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
    std::vector<BookletInfo> getBooklets() const override { return {}; }

    bool open() override { return open(QString()); }
    bool isOpen() const override;
    void close() override;
    std::shared_ptr<IDocItem> getItemById(const QString& id) const override;
    std::shared_ptr<IDocItem> getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                int serialNo) const override;
    QAbstractItemModel* getTOC() const override;
    QVector<std::shared_ptr<IPageLayout>> getPageLayouts() const override { return {}; }
    QVector<std::shared_ptr<IPage>> getPages() const override;
    std::shared_ptr<IPage> getPageByPosition(int position) const override;
    std::shared_ptr<IPage> getPageByNo(const QString& sectionTitle, const QString& pageNumber) const override;
    QVector<std::shared_ptr<IStory>> getStories(StoryType type) const override;
    QVector<std::shared_ptr<IStory>> getStories() const override;
    std::shared_ptr<IStory> getStory(StoryType type, const QString& name) const override;
    std::shared_ptr<IStory> getMainStory() const override;
    QVector<std::shared_ptr<IRange>> getStoryRanges() const override;
    std::shared_ptr<IRange> getStoryRange(const std::shared_ptr<const IStory>& story) const override;
    std::shared_ptr<IRange> getMainContext() const override;
    bool isFullText() const override { return true; }
    QVector<std::shared_ptr<ISection>> getSections(const QString& title, SectionType type) const override;
    QVector<std::shared_ptr<ISection>> getSections() const override;
    std::shared_ptr<ISection> getSectionByNo(int number) const override;
    QByteArray getExtraData(const QString& key) const override;
    QUrl getImage(const QString&) const override { return {}; }
    QUrl getCoverImage() const override { return {}; }
    bool hasResearch(IResearch::Types) const override { return false; }
    std::shared_ptr<IResearch> getResearch(QString) const override { return {}; }
    std::shared_ptr<IResearch> getFirstResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> getEndResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<SearchIndex::IItemReader> getSearchIndexItemReader(ItemUnit unit) const override;

private:
    friend class DocumentFactory;
    Document(const QString& filePath, const QString& researchPath);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool openQuietly() const;
    std::shared_ptr<DocItem> makeItem(int serialNo) const;
    std::shared_ptr<Metadata::IDocumentInfo> getDocumentInfo() const;
    QVariant tocData(const QModelIndex& index, int role) const;

    QString m_path;
    QString m_researchPath;
    std::shared_ptr<Model::Document> m_pdf;
    mutable QObject* m_toc = nullptr;
    mutable QObject* m_fallbackToc = nullptr;
    bool m_unlockRefused = false;
    mutable std::shared_ptr<Metadata::IDocumentInfo> m_info;
};

} // namespace Vesk::Document::PDF
