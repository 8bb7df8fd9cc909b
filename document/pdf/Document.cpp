/*
 * Presents a PDF file as a document whose items are its pages, numbered from 0. Accessors that
 * need the file first call openQuietly, which loads it through the installed loader, unlocks it if
 * needed and registers the object in a process-wide map; registration, not a loaded file, is what
 * counts as open. The map owns its entries, so a document lives at least until close or releaseAll
 * takes it out. Metadata and the contents model are built on first request and kept. setLoader has
 * to run before the first open.
 */
#include "document/pdf/Document.h"

#include "core/base/QrcString.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/ItemReader.h"
#include "core/models/ProxyModels.h"
#include "core/text/TextPreProcess.h"
#include "document/pdf/ItemReader.h"
#include "document/pdf/Items.h"
#include "document/pdf/Range.h"
#include "pdfviewer/plugin/interface/Model.h"

#include <QDir>
#include <QFileInfo>
#include <QMultiHash>
#include <QReadWriteLock>
#include <QStandardItemModel>

#include <stdexcept>

namespace Vesk::Document::PDF {

namespace {

// Every open document under its path. A path may have more than one: a
// volume imported again gets a new document while the one of its former
// file is still held, and each reads its own file.
struct OpenDocuments
{
    QReadWriteLock lock;
    QMultiHash<QString, std::shared_ptr<const Document>> map;

    // This document's entry; the caller holds the lock.
    QMultiHash<QString, std::shared_ptr<const Document>>::iterator find(const QString& path,
                                                                        const Document* document)
    {
        // Equal keys are adjacent in a QMultiHash, so the walk ends at the first other key;
        // documents are told apart by address.
        for (auto it = map.find(path); it != map.end() && it.key() == path; ++it)
            if (it->get() == document)
                return it;
        return map.end();
    }
    bool holds(const QString& path, const Document* document) const
    {
        for (auto it = map.constFind(path); it != map.constEnd() && it.key() == path; ++it)
            if (it->get() == document)
                return true;
        return false;
    }
};

// A function-local static is built at the first call, so it is ready even when another static's
// initialiser asks for it.
OpenDocuments& openDocuments()
{
    static OpenDocuments documents;
    return documents;
}

Document::Loader& loader()
{
    static Document::Loader function;
    return function;
}

Document::PasswordPrompt& passwordPrompt()
{
    static Document::PasswordPrompt function;
    return function;
}

const int StartItemRole = 1270;

} // namespace

void Document::setLoader(Loader function)
{
    loader() = std::move(function);
}

void Document::setPasswordPrompt(PasswordPrompt function)
{
    passwordPrompt() = std::move(function);
}

// The path is made absolute once, so the map key stays the same if the working directory changes
// later. A null path stays null, and isOpen then answers false without a lookup.
Document::Document(const QString& filePath, const QString& researchPath)
    : m_path(filePath.isNull() ? QString() : QFileInfo(filePath).absoluteFilePath()),
      m_researchPath(researchPath)
{}

Document::~Document()
{
    if (m_toc)
        m_toc->deleteLater();
    if (m_fallbackToc && m_fallbackToc != m_toc)
        m_fallbackToc->deleteLater();
}

bool Document::isOpen() const
{
    if (m_path.isNull())
        return false;
    // Only the registration is asked, not m_pdf: after close the loaded file may still be there,
    // yet the next open loads it again.
    OpenDocuments& documents = openDocuments();
    QReadLocker locker(&documents.lock);
    return documents.holds(m_path, this);
}

bool Document::open(const QString& password)
{
    if (isOpen() && m_pdf)
        return true;
    // The contents belong to the file being replaced, so they go and getTOC builds them anew. The
    // fallback model is spared, since m_fallbackToc still refers to it and it serves later failed
    // opens.
    if (m_toc && m_toc != m_fallbackToc)
        m_toc->deleteLater();
    m_toc = nullptr;

    // The loader's result passes into m_pdf's ownership; a former file is let go only after the
    // new one has been loaded.
    Model::Document* loaded = loader() ? loader()(m_path) : nullptr;
    m_pdf.reset(loaded);
    if (!m_pdf)
        return false;

    if (m_pdf->isLocked()) {
        // unlock answers whether the file is still locked, so false is success. The caller's
        // password is tried first, then those from the prompt until one fits or the user cancels.
        bool locked = m_pdf->unlock(password);
        while (locked) {
            QString next;
            // After one refusal, or one attempt with no prompt set, later opens try only the
            // caller's password and ask nothing. Without this flag each accessor that opens the
            // file would bring the question up again.
            if (m_unlockRefused || !passwordPrompt() ||
                !passwordPrompt()(QFileInfo(m_path).completeBaseName(), &next)) {
                m_unlockRefused = true;
                m_pdf.reset();
                return false;
            }
            locked = m_pdf->unlock(next);
        }
    }

    // Throws std::bad_weak_ptr unless a shared_ptr owns the document, so one built on the stack
    // cannot be opened.
    std::shared_ptr<const Document> self = shared_from_this();
    OpenDocuments& documents = openDocuments();
    QWriteLocker locker(&documents.lock);
    // Tested again under the write lock, since isOpen has let go of its read lock. A second entry
    // for this object would add an owner to the count in close and outlive the single erase there.
    if (!documents.holds(m_path, this))
        documents.map.insert(m_path, self);
    return true;
}

bool Document::openQuietly() const
{
    // Loading changes m_pdf, hence the cast. The password is empty, so a locked file may still
    // bring up the prompt.
    return const_cast<Document*>(this)->open(QString());
}

void Document::close()
{
    if (!isOpen())
        return;
    // Read before the write lock is taken: getId and getFormat may open the file, and open takes
    // the same lock, which is not recursive, so the thread would block itself.
    const QString id = getId();
    const DocumentFormat format = getFormat();
    OpenDocuments& documents = openDocuments();
    QWriteLocker locker(&documents.lock);
    const auto it = documents.find(m_path, this);
    std::shared_ptr<const Document> entry;
    if (it != documents.map.end())
        entry = *it;
    // Others still holding the document keep it open. Owners: the map, this
    // copy, the core's cache and the caller.
    if (!entry || entry.use_count() <= 4) {
        // The cache may hold a newer document of the id by now (the volume
        // was imported again): that one is not this one's to drop.
        IDocumentFactory::instance()->removeDocumentFromCache(id, format, this);
        if (entry)
            documents.map.erase(it);
    }
    entry.reset();
}

void Document::releaseAll()
{
    // The cache keys are read while the documents are still registered as
    // open: asked afterwards, a document whose details were not read yet
    // opens itself again and stays registered into the static teardown,
    // where releasing the renderer's document crashes.
    QList<QPair<QString, DocumentFormat>> keys;
    QMultiHash<QString, std::shared_ptr<const Document>> documents;
    {
        OpenDocuments& open = openDocuments();
        QReadLocker locker(&open.lock);
        // A copy of the map, so the lock is free while getId and getFormat run, and the documents
        // stay alive until the function ends.
        documents = open.map;
    }
    for (const auto& document : qAsConst(documents))
        keys.append({document->getId(), document->getFormat()});
    {
        OpenDocuments& open = openDocuments();
        QWriteLocker locker(&open.lock);
        // Erased one by one rather than by clearing the map, so a document registered since the
        // copy was made keeps its entry.
        for (auto it = documents.constBegin(); it != documents.constEnd(); ++it)
            if (auto own = open.find(it.key(), it->get()); own != open.map.end())
                open.map.erase(own);
    }
    for (const auto& key : qAsConst(keys))
        IDocumentFactory::instance()->removeDocumentFromCache(key.first, key.second);
}

// The path has to match the absolute form the constructor stored; nothing is converted here, and
// an unknown path throws instead of giving null.
std::shared_ptr<const Document> Document::getDocument(const QString& absolutePath)
{
    OpenDocuments& documents = openDocuments();
    QReadLocker locker(&documents.lock);
    // The newest document of the file comes first.
    auto it = documents.map.constFind(absolutePath);
    if (it == documents.map.constEnd())
        throw std::runtime_error("Document not found in the map!");
    return it.value();
}

std::shared_ptr<DocItem> Document::makeItem(int serialNo) const
{
    return std::shared_ptr<DocItem>(new DocItem(weak_from_this(), serialNo));
}

QString Document::getPageText(int index) const
{
    if (!openQuietly() || !m_pdf)
        return {};
    std::unique_ptr<Model::Page> page(m_pdf->page(index));
    if (!page)
        return {};
    return page->text(QRectF(QPointF(0, 0), page->size()));
}

// Throws when the file does not open, so the callers here test openQuietly first.
int Document::getPageCount() const
{
    if (!openQuietly() || !m_pdf)
        throw std::exception();
    return m_pdf->numberOfPages();
}

std::shared_ptr<IDocItem> Document::getItemById(const QString& id) const
{
    if (!openQuietly())
        return {};
    bool ok = false;
    const int n = id.toInt(&ok);
    // An id is the page index as text: with 10 pages "0" to "9" are found, while "10", "-1" and
    // "abc" give null.
    if (!ok || n < 0 || n >= getPageCount())
        return {};
    return makeItem(n);
}

std::shared_ptr<IDocItem> Document::getItemBySerialNo(const std::shared_ptr<const IStory>&,
                                                      int serialNo) const
{
    if (!openQuietly() || serialNo < 0 || serialNo >= getPageCount())
        return {};
    return makeItem(serialNo);
}

QVector<std::shared_ptr<IPage>> Document::getPages() const
{
    if (!openQuietly())
        return {};
    return getMainContext()->getPages();
}

std::shared_ptr<IPage> Document::getPageByPosition(int position) const
{
    if (!openQuietly() || position < 0 || position >= getPageCount())
        return {};
    return std::shared_ptr<IPage>(new Page(weak_from_this(), position));
}

std::shared_ptr<IPage> Document::getPageByNo(const QString&, const QString& pageNumber) const
{
    if (!openQuietly())
        return {};
    bool ok = false;
    pageNumber.toInt(&ok);
    if (!ok)
        return {};
    return std::shared_ptr<IPage>(new Page(weak_from_this(), pageNumber));
}

QVector<std::shared_ptr<IStory>> Document::getStories(StoryType type) const
{
    return Story::fromType(type);
}

QVector<std::shared_ptr<IStory>> Document::getStories() const
{
    return {std::make_shared<Story>()};
}

std::shared_ptr<IStory> Document::getStory(StoryType type, const QString& name) const
{
    return std::make_shared<Story>(type, name);
}

std::shared_ptr<IStory> Document::getMainStory() const
{
    if (!openQuietly())
        return {};
    return std::make_shared<Story>();
}

QVector<std::shared_ptr<IRange>> Document::getStoryRanges() const
{
    QVector<std::shared_ptr<IRange>> ranges;
    for (const auto& story : getStories())
        ranges.append(getStoryRange(story));
    return ranges;
}

std::shared_ptr<IRange> Document::getStoryRange(const std::shared_ptr<const IStory>&) const
{
    if (!openQuietly())
        return Range::CreateEmptyRange();
    // The story is ignored, as the book has one text: with 10 pages the range runs from item 0,
    // offset 0, to item 9, offset 1.
    return std::make_shared<Range>(makeItem(0), 0, makeItem(getPageCount() - 1), 1);
}

std::shared_ptr<IRange> Document::getMainContext() const
{
    return getStoryRange(getMainStory());
}

QVector<std::shared_ptr<ISection>> Document::getSections(const QString& title, SectionType type) const
{
    QVector<std::shared_ptr<ISection>> found;
    for (const auto& section : getSections())
        if (section->getType() == type && section->getTitle() == title)
            found.append(section);
    return found;
}

QVector<std::shared_ptr<ISection>> Document::getSections() const
{
    openQuietly();
    // No sections are offered, so the filters by title, type and number find nothing, though the
    // file is still opened.
    return {};
}

std::shared_ptr<ISection> Document::getSectionByNo(int number) const
{
    const auto sections = getSections();
    if (number >= 1 && number <= sections.size())
        return sections.at(number - 1);
    return {};
}

QByteArray Document::getExtraData(const QString& key) const
{
    if (!openQuietly() || !m_pdf)
        return {};
    QStandardItemModel properties;
    m_pdf->loadProperties(&properties);
    // Properties come as rows of name and value; any other shape ends the call with empty data,
    // without the fallback below.
    if (properties.columnCount() != 2)
        return {};
    for (int row = 0; row < properties.rowCount(); ++row) {
        if (properties.index(row, 0).data().toString().compare(key, Qt::CaseInsensitive) == 0)
            return properties.index(row, 1).data().toByteArray();
    }
    // No property has this key, whichever it was, so the template is filled from the path: for
    // /books/Law/Code.pdf the values are Code, Law, Law/Code.pdf and Code.pdf.
    const QFileInfo file(m_path);
    const QString folder = file.dir().dirName();
    return qrcToString(QStringLiteral(":/Resources/PDF/info.xml"))
        .arg(file.completeBaseName())
        .arg(folder)
        .arg(folder + QLatin1Char('/') + file.fileName())
        .arg(file.fileName())
        .toLocal8Bit();
}

std::shared_ptr<Metadata::IDocumentInfo> Document::getDocumentInfo() const
{
    // The first record is kept for the object's life, even one parsed from empty text because the
    // file did not open. getId and getFormat, which form the cache key, thus read from the same
    // record at each call.
    if (m_info)
        return m_info;
    if (openQuietly())
        m_info = Metadata::MetaDataParser::parseDocument(QString::fromUtf8(getExtraData(EXTRA_INFO)), {}, {});
    else
        m_info = Metadata::MetaDataParser::parseDocument(QString(), {}, {});
    return m_info;
}

QAbstractItemModel* Document::getTOC() const
{
    if (m_toc)
        return qobject_cast<QAbstractItemModel*>(m_toc);
    auto* proxy = new IdentityProxyModel;
    proxy->setDataFunction([this](const QModelIndex& index, int role) { return tocData(index, role); });
    // The proxy is the outline's parent, so deleting the proxy frees both.
    auto* outline = new QStandardItemModel(proxy);
    if (openQuietly() && m_pdf) {
        m_pdf->loadOutline(outline);
        proxy->setSourceModel(outline);
        m_toc = proxy;
    } else if (!m_fallbackToc) {
        // The file did not open: an empty model is kept as the fallback and handed out again after
        // later failures, so callers get the same object. open clears m_toc, which lets a real
        // outline take over.
        proxy->setSourceModel(outline);
        m_fallbackToc = proxy;
        m_toc = proxy;
    } else {
        proxy->deleteLater();
        m_toc = m_fallbackToc;
    }
    return qobject_cast<QAbstractItemModel*>(m_toc);
}

// Called with the outline's own index (the proxy maps it first); the root
// stands for the whole book.
QVariant Document::tocData(const QModelIndex& index, int role) const
{
    static const int registered =
        qRegisterMetaType<std::shared_ptr<IDocItem>>("std::shared_ptr<Vesk::Document::IDocItem>");
    Q_UNUSED(registered);
    if (!index.isValid()) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return Utility::TextPreProcess::localizeDigit(getTitle(TitleType::Short), QLocale());
        if (role == StartItemRole)
            return QVariant::fromValue(std::shared_ptr<IDocItem>(makeItem(0)));
        return {};
    }
    if (index.column() != 0)
        return {};
    if (role != StartItemRole)
        return index.data(role);
    bool ok = false;
    // The second column holds the page number counted from 1, so 5 leads to item 4; an entry
    // without a number has no start item.
    const int number = index.sibling(index.row(), 1).data().toInt(&ok);
    if (!ok)
        return {};
    return QVariant::fromValue(std::shared_ptr<IDocItem>(makeItem(number - 1)));
}

std::shared_ptr<SearchIndex::IItemReader> Document::getSearchIndexItemReader(ItemUnit unit) const
{
    return std::make_shared<ItemReader>(shared_from_this(), unit);
}

// Metadata forwarding.
QString Document::getId() const
{
    return getDocumentInfo()->getId();
}
std::shared_ptr<Identifier> Document::getIdentifier(const QString& scheme) const
{
    return getDocumentInfo()->getIdentifier(scheme);
}
QVector<std::shared_ptr<Identifier>> Document::getIdentifiers() const
{
    return getDocumentInfo()->getIdentifiers();
}
QVector<std::shared_ptr<Metadata::LinkInfo>> Document::getLinkInfos() const
{
    return getDocumentInfo()->getLinkInfos();
}
QString Document::getTitle(TitleType type, QLocale::Language language) const
{
    return getDocumentInfo()->getTitle(type, language);
}
QString Document::getTitle(TitleType type) const
{
    return getDocumentInfo()->getTitle(type);
}
std::shared_ptr<Metadata::ICreator> Document::getMainCreator() const
{
    return getDocumentInfo()->getMainCreator();
}
QVector<std::shared_ptr<Metadata::ICreator>> Document::getCreators(const QString& role) const
{
    return getDocumentInfo()->getCreators(role);
}
std::shared_ptr<Metadata::ICreator> Document::getPublisher() const
{
    return getDocumentInfo()->getPublisher();
}
std::shared_ptr<Metadata::ICreator> Document::getOwner() const
{
    return getDocumentInfo()->getOwner();
}
QLocale::Language Document::getLanguage() const
{
    return getDocumentInfo()->getLanguage();
}
QVector<QLocale::Language> Document::getLanguages() const
{
    return getDocumentInfo()->getLanguages();
}
QString Document::getEdition() const
{
    return getDocumentInfo()->getEdition();
}
QString Document::getDescription(QLocale::Language language) const
{
    return getDocumentInfo()->getDescription(language);
}
QString Document::getDescription() const
{
    return getDocumentInfo()->getDescription();
}
QUrl Document::getUrl() const
{
    // Built from the path alone, so it works without opening the file.
    return QUrl::fromLocalFile(m_path);
}
DocumentType Document::getDocumentType() const
{
    return getDocumentInfo()->getDocumentType();
}
std::shared_ptr<Metadata::ISeriesInfo> Document::getSeriesInfo() const
{
    return getDocumentInfo()->getSeriesInfo();
}
int Document::getSerialNo() const
{
    return getDocumentInfo()->getSerialNo();
}
QString Document::getPublishDate() const
{
    return getDocumentInfo()->getPublishDate();
}
QString Document::getPublishPlace() const
{
    return getDocumentInfo()->getPublishPlace();
}
QDate Document::getModifiedDate() const
{
    return getDocumentInfo()->getModifiedDate();
}
DocumentFormat Document::getFormat() const
{
    return getDocumentInfo()->getFormat();
}
QString Document::getSchemaVersion() const
{
    return getDocumentInfo()->getSchemaVersion();
}
int Document::getDataVersion() const
{
    return getDocumentInfo()->getDataVersion();
}
int Document::getMetadataVersion() const
{
    return getDocumentInfo()->getMetadataVersion();
}

} // namespace Vesk::Document::PDF
