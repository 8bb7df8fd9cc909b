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
    {
        QMutexLocker lock(&m_cacheMutex);
        if (row >= 0 && row < m_cache.size() && m_cache.at(row).hasText)
            return m_cache.at(row).text;
    }
    const auto item = getItem(row);
    const auto document = item ? item->getDocument() : nullptr;
    if (!document)
        return QVariant();
    const auto reader = Vesk::Library::Indexer::createPlainCharReader(document->getFormatFactory());
    reader->reset(item->getContext());
    const QString text = reader->readAll();
    QMutexLocker lock(&m_cacheMutex);
    if (row < m_cache.size()) {
        m_cache[row].text = text;
        m_cache[row].hasText = true;
    }
    return text;
}

QVariant FindDataModel::pageNumber(int row) const
{
    {
        QMutexLocker lock(&m_cacheMutex);
        if (row >= 0 && row < m_cache.size() && m_cache.at(row).hasPage)
            return m_cache.at(row).page;
    }
    const auto item = getItem(row);
    const auto range = item ? item->getRange() : nullptr;
    if (!range)
        return QVariant();
    const auto page = range->getStartPage();
    const QVariant number = page ? page->getNumber() : QString(QLatin1String(""));
    QMutexLocker lock(&m_cacheMutex);
    if (row < m_cache.size()) {
        m_cache[row].page = number;
        m_cache[row].hasPage = true;
    }
    return number;
}

QHash<int, QByteArray> FindDataModel::roleNames() const
{
    return m_roleNames;
}

} // namespace Vesk::UI::Core
