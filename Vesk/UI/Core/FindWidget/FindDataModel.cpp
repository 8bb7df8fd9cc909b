/*
 * Serves a book's paragraphs as list rows and reads their texts and page numbers in growing
 * batches into a cache. Setting a document lays out the rows and batch bounds but reads no text;
 * that happens when a row of a batch is first asked for. The first batch a caller reads also
 * starts helper threads, which claim the unread ones after it. Cache and batch states are guarded
 * by m_cacheMutex, while the item lists and bounds are also read without it, so they may change
 * only once the helpers are joined.
 */
#include "Vesk/UI/Core/FindWidget/FindDataModel.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/library/Indexer.h"
#include "core/xml/PlainCharReader.h"

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <system_error>

#include <exception>

namespace Vesk::UI::Core {

namespace Doc = Vesk::Document;

namespace {
// Rows read at a time: the first stretch, and the longest.
constexpr int kFirstStretch = 16;
constexpr int kLongestStretch = 256;
// Helper threads that read texts ahead, besides the GUI and the search.
constexpr int kMostReaders = 3;
} // namespace

FindDataModel::FindDataModel(std::shared_ptr<const Doc::IDocument> document, QObject* parent)
    : QAbstractListModel(parent)
{
    setDocument(std::move(document));
}

FindDataModel::~FindDataModel()
{
    // A std::thread destroyed while still joinable ends the program, and the helpers use this
    // object's members, so they are joined before any member goes.
    stopReaders();
}

void FindDataModel::setDocument(std::shared_ptr<const Doc::IDocument> document)
{
    if (!document)
        return;
    // The helpers read the lists about to change.
    stopReaders();
    beginResetModel();
    m_document = std::move(document);
    m_roleNames = {{Qt::DisplayRole, "display"},
                   {IsInMainStoryRole, "IsInMainStoryRole"},
                   {Qt::TextAlignmentRole, "alignment"}};
    m_mainItems.clear();
    m_footnoteItems.clear();
    // A failure is caught here so that endResetModel is still reached; both lists are emptied,
    // since one may already have been filled when the other failed.
    try {
        if (m_document->getPageCount() > 1)
            m_roleNames.insert(PageNoRole, "PageNoRole");
        if (const auto main = m_document->getMainContext())
            m_mainItems = main->getItems();
        if (const auto story = m_document->getStory(Doc::StoryType::Footnote, QString())) {
            if (const auto range = m_document->getStoryRange(story))
                m_footnoteItems = range->getItems();
        }
    } catch (const std::exception& error) {
        // A book that cannot be read has nothing to find in.
        qWarning() << "The book's text cannot be read for finding:" << error.what();
        m_mainItems.clear();
        m_footnoteItems.clear();
    }
    {
        QMutexLocker lock(&m_cacheMutex);
        const int rows = m_mainItems.size() + m_footnoteItems.size();
        m_cache = QVector<Cached>(rows);
        m_stretchStarts.clear();
        // The sizes run 16, 32, 64, 128, 256 and then stay at 256. With 100 rows the starts are 0,
        // 16 and 48, and the closing 100 lets every stretch end where the next entry begins. With
        // no rows the list is just 0 and there are no stretches.
        for (int start = 0, size = kFirstStretch; start < rows;
             start += size, size = qMin(2 * size, kLongestStretch))
            m_stretchStarts.append(start);
        m_stretchStarts.append(rows);
        m_stretches = QVector<Stretch>(m_stretchStarts.size() - 1, Stretch::Unread);
        m_pageStretch = kFirstStretch;
    }
    endResetModel();
}

std::shared_ptr<const Doc::IDocItem> FindDataModel::getItem(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < m_mainItems.size())
        return m_mainItems.at(row);
    // Footnote rows follow the main text: with 10 main items, row 12 is footnote item 2.
    row -= m_mainItems.size();
    return row < m_footnoteItems.size() ? m_footnoteItems.at(row) : nullptr;
}

std::shared_ptr<const Doc::IStory> FindDataModel::getStory(const QModelIndex& index) const
{
    if (!m_document)
        return nullptr;
    const bool main = index.row() >= 0 && index.row() < m_mainItems.size();
    return m_document->getStory(main ? Doc::StoryType::MainText : Doc::StoryType::Footnote, QString());
}

int FindDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_mainItems.size() + m_footnoteItems.size();
}

QVariant FindDataModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return plainText(index.row());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight);
    case IsInMainStoryRole:
        return index.row() >= 0 && index.row() < m_mainItems.size();
    case PageNoRole:
        return pageNumber(index.row());
    default:
        return QVariant();
    }
}

QVariant FindDataModel::plainText(int row) const
{
    QMutexLocker lock(&m_cacheMutex);
    if (row < 0 || row >= m_cache.size())
        return QVariant();
    // The last start not above the row is its stretch. With starts 0, 16, 48 and end 100, row 20
    // finds 48 at position 2, so it lies in stretch 1.
    const int stretch =
        int(std::upper_bound(m_stretchStarts.begin(), m_stretchStarts.end(), row) - m_stretchStarts.begin()) -
        1;
    // The state is looked at again after each wait, because the thread that was reading may have
    // failed and given the stretch back; this caller then reads it itself and meets the exception.
    while (m_stretches.at(stretch) != Stretch::Read) {
        if (m_stretches.at(stretch) == Stretch::Reading) {
            m_stretchRead.wait(&m_cacheMutex);
            continue;
        }
        m_stretches[stretch] = Stretch::Reading;
        // The book is read without the lock, so other threads can still fetch cached rows
        // meanwhile. The Reading mark keeps them from reading the same stretch twice.
        lock.unlock();
        QStringList texts;
        try {
            texts = readTexts(m_stretchStarts.at(stretch), m_stretchStarts.at(stretch + 1));
        } catch (...) {
            // The stretch must go back to Unread before the exception leaves, or threads waiting
            // for it would wait forever.
            lock.relock();
            storeStretch(stretch, nullptr);
            throw;
        }
        lock.relock();
        storeStretch(stretch, &texts);
        // The helpers read the stretches after it while the caller goes
        // through this one; they start once the first rows are there.
        startReaders();
    }
    return m_cache.at(row).text;
}

QVariant FindDataModel::pageNumber(int row) const
{
    QMutexLocker lock(&m_cacheMutex);
    if (row < 0 || row >= m_cache.size())
        return QVariant();
    // Unlike texts, page numbers are read with the mutex held, so other readers of the cache wait
    // until the batch is done.
    if (!m_cache.at(row).hasPage)
        readPages(row);
    return m_cache.at(row).hasPage ? m_cache.at(row).page : QVariant();
}

QStringList FindDataModel::readTexts(int first, int end) const
{
    QVector<std::shared_ptr<const Doc::IDocItem>> items;
    items.reserve(end - first);
    for (int row = first; row < end; ++row)
        items.append(getItem(row));
    QStringList texts = m_document->getItemContexts(items);
    // One reader for the stretch: making one per item costs more than reading.
    const auto reader = Vesk::Library::Indexer::createPlainCharReader(m_document->getFormatFactory());
    for (QString& text : texts) {
        reader->reset(text);
        text = reader->readAll();
    }
    return texts;
}

// Call with m_cacheMutex held. A null list marks the stretch Unread again. Rows past the end of a
// short list get an empty text. Waiters are woken in both cases, since each must check the state
// anew.
void FindDataModel::storeStretch(int stretch, const QStringList* texts) const
{
    if (texts) {
        const int first = m_stretchStarts.at(stretch);
        for (int row = first; row < m_stretchStarts.at(stretch + 1); ++row)
            m_cache[row].text = texts->value(row - first);
    }
    m_stretches[stretch] = texts ? Stretch::Read : Stretch::Unread;
    m_stretchRead.wakeAll();
}

bool FindDataModel::readNextStretch(QMutexLocker& lock) const
{
    // Searching from the front makes the helpers take stretches in row order, the order in which a
    // find needs them.
    const int stretch = m_stretches.indexOf(Stretch::Unread);
    if (m_stopReaders || stretch < 0)
        return false;
    m_stretches[stretch] = Stretch::Reading;
    lock.unlock();
    QStringList texts;
    bool read = true;
    try {
        texts = readTexts(m_stretchStarts.at(stretch), m_stretchStarts.at(stretch + 1));
    } catch (const std::exception& error) {
        // Whoever needs the stretch reads it again and hears of the fault.
        qWarning() << "The book's text cannot be read ahead for finding:" << error.what();
        read = false;
    } catch (...) {
        read = false;
    }
    lock.relock();
    storeStretch(stretch, read ? &texts : nullptr);
    // False after a failure ends this helper's loop, so it does not claim the same unreadable
    // stretch over and over.
    return read;
}

void FindDataModel::startReaders() const
{
    // Runs under m_cacheMutex at every stretch a caller reads, but starts threads once per
    // document; stopReaders clears the flag.
    if (m_readersStarted || m_stopReaders)
        return;
    m_readersStarted = true;
    // Two threads are left for the GUI and the search: 4 hardware threads give 2 helpers, 8 give
    // the limit of 3, and 2 or fewer give none. The loop below also starts no more helpers than
    // there are stretches after the first.
    const int helpers = qBound(0, QThread::idealThreadCount() - 2, kMostReaders);
    try {
        for (int i = 0; i < helpers && i + 1 < m_stretches.size(); ++i) {
            m_readers.emplace_back([this] {
                QMutexLocker lock(&m_cacheMutex);
                while (readNextStretch(lock)) {
                }
            });
        }
    } catch (const std::system_error& error) {
        // Without helpers the finds read every stretch themselves.
        qWarning() << "No thread to read the book ahead for finding:" << error.what();
    }
}

void FindDataModel::stopReaders()
{
    std::vector<std::thread> readers;
    {
        QMutexLocker lock(&m_cacheMutex);
        m_stopReaders = true;
        // The threads are taken out under the lock but joined without it: a helper needs the mutex
        // to store its last stretch, so joining while holding it would deadlock.
        readers.swap(m_readers);
    }
    for (std::thread& reader : readers)
        reader.join();
    QMutexLocker lock(&m_cacheMutex);
    m_readersStarted = false;
    m_stopReaders = false;
}

void FindDataModel::readPages(int row) const
{
    if (!m_document)
        return;
    QVector<int> rows;
    // Rows that already have a page are skipped and do not count towards the batch. Asking for row
    // 0 first reads rows 0 to 15; asking for row 16 next reads 32 more, 16 to 47.
    for (int at = row; at < m_cache.size() && rows.size() < m_pageStretch; ++at) {
        if (!m_cache.at(at).hasPage)
            rows.append(at);
    }
    m_pageStretch = qMin(2 * m_pageStretch, kLongestStretch);
    QVector<std::shared_ptr<const Doc::IDocItem>> items;
    items.reserve(rows.size());
    for (const int at : rows)
        items.append(getItem(at));
    const QStringList numbers = m_document->getItemStartPageNumbers(items);
    for (int i = 0; i < rows.size(); ++i) {
        Cached& cached = m_cache[rows.at(i)];
        // A row whose item starts on no page names none.
        cached.page = numbers.value(i).isNull() ? QString(QLatin1String("")) : numbers.value(i);
        cached.hasPage = true;
    }
}

QHash<int, QByteArray> FindDataModel::roleNames() const
{
    return m_roleNames;
}

} // namespace Vesk::UI::Core
