#include "Vesk/UI/Core/FindWidget/FindDataModel.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/library/Indexer.h"
#include "core/xml/PlainCharReader.h"

#include <QDebug>

#include <exception>

namespace Vesk::UI::Core {

namespace Doc = Vesk::Document;

namespace {
// Rows read at a time: the first find's first stretch, and the longest.
constexpr int kFirstStretch = 16;
constexpr int kLongestStretch = 512;
} // namespace

FindDataModel::FindDataModel(std::shared_ptr<const Doc::IDocument> document, QObject* parent)
    : QAbstractListModel(parent)
{
    setDocument(std::move(document));
}

FindDataModel::~FindDataModel() = default;

void FindDataModel::setDocument(std::shared_ptr<const Doc::IDocument> document)
{
    if (!document)
        return;
    beginResetModel();
    m_document = std::move(document);
    m_roleNames = {{Qt::DisplayRole, "display"},
                   {IsInMainStoryRole, "IsInMainStoryRole"},
                   {Qt::TextAlignmentRole, "alignment"}};
    m_mainItems.clear();
    m_footnoteItems.clear();
    try {
        if (m_document->getPageCount() > 1)
            m_roleNames.insert(PageNoRole, "PageNoRole");
        if (const auto main = m_document->getMainContext()) {
            for (const auto& item : main->getItems())
                m_mainItems.append(item);
        }
        if (const auto story = m_document->getStory(Doc::StoryType::Footnote, QString())) {
            if (const auto range = m_document->getStoryRange(story)) {
                for (const auto& item : range->getItems())
                    m_footnoteItems.append(item);
            }
        }
    } catch (const std::exception& error) {
        // A book that cannot be read has nothing to find in.
        qWarning() << "The book's text cannot be read for finding:" << error.what();
        m_mainItems.clear();
        m_footnoteItems.clear();
    }
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache = QVector<Cached>(m_mainItems.size() + m_footnoteItems.size());
        m_textStretch = kFirstStretch;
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
    if (!m_cache.at(row).hasText)
        readTexts(row);
    return m_cache.at(row).hasText ? QVariant(m_cache.at(row).text) : QVariant();
}

QVariant FindDataModel::pageNumber(int row) const
{
    QMutexLocker lock(&m_cacheMutex);
    if (row < 0 || row >= m_cache.size())
        return QVariant();
    if (!m_cache.at(row).hasPage)
        readPages(row);
    return m_cache.at(row).hasPage ? m_cache.at(row).page : QVariant();
}

QVector<int> FindDataModel::unreadRows(int row, int count, bool pages) const
{
    QVector<int> rows;
    for (int at = row; at < m_cache.size() && rows.size() < count; ++at) {
        if (!(pages ? m_cache.at(at).hasPage : m_cache.at(at).hasText))
            rows.append(at);
    }
    return rows;
}

void FindDataModel::readTexts(int row) const
{
    if (!m_document)
        return;
    const QVector<int> rows = unreadRows(row, m_textStretch, false);
    m_textStretch = qMin(2 * m_textStretch, kLongestStretch);
    QVector<std::shared_ptr<const Doc::IDocItem>> items;
    items.reserve(rows.size());
    for (const int at : rows)
        items.append(getItem(at));
    const QStringList contexts = m_document->getItemContexts(items);
    // One reader for the stretch: making one per item costs more than reading.
    const auto reader = Vesk::Library::Indexer::createPlainCharReader(m_document->getFormatFactory());
    for (int i = 0; i < rows.size(); ++i) {
        reader->reset(contexts.value(i));
        Cached& cached = m_cache[rows.at(i)];
        cached.text = reader->readAll();
        cached.hasText = true;
    }
}

void FindDataModel::readPages(int row) const
{
    if (!m_document)
        return;
    const QVector<int> rows = unreadRows(row, m_pageStretch, true);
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
