/*
 * Backs a list view with the notes of a book, reading each row's text from the book when it is
 * first shown. setData replaces the rows as a whole within a model reset, and data answers from a
 * cache keyed by row, which noteText fills on a miss.
 */
#include "core/research/ResearchListModel.h"

#include "core/i18n/LocalText.h"

#include "core/document/IRange.h"
#include "core/document/IResearch.h"
#include "core/research/Note.h"
#include "core/text/TextPreProcess.h"

#include <QLocale>

namespace Vesk {

ResearchListItem::ResearchListItem(std::shared_ptr<Research::Model::Note> note,
                                   std::shared_ptr<const Document::IResearch> research)
    : note(std::move(note)), research(std::move(research))
{}

ResearchListModel::ResearchListModel(QObject* parent) : QAbstractListModel(parent) {}

void ResearchListModel::setData(const QList<std::shared_ptr<ResearchListItem>>& newItems)
{
    beginResetModel();
    items = newItems;
    // The cache knows rows, not notes, so old entries would show the previous list's texts beside
    // the new items.
    texts.clear();
    endResetModel();
}

std::shared_ptr<ResearchListItem> ResearchListModel::getItem(int row) const
{
    return row >= 0 && row < items.size() ? items.at(row) : nullptr;
}

int ResearchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : items.size();
}

QString ResearchListModel::noteText(const ResearchListItem& item)
{
    try {
        std::shared_ptr<Document::IRange> range;
        // The anchor's range comes first; the note's own range serves when there is no anchor or
        // it yields none.
        if (const auto research = item.getResearch())
            range = research->getRange();
        if (!range && item.getNote())
            range = item.getNote()->getRange();
        if (range)
            return Utility::TextPreProcess::getWords(range->getPlainText().simplified(), 30);
    } catch (const std::exception& e) {
        // The exception ends here, so an unreadable note gives an empty text, which data also
        // caches until the next setData.
        qWarning("A note's text cannot be read: %s", e.what());
    }
    return QString();
}

QVariant ResearchListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index and a row out of range both end as a null item, hence an empty QVariant.
    const auto item = index.isValid() ? getItem(index.row()) : nullptr;
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        auto found = texts.find(index.row());
        if (found == texts.end())
            found = texts.insert(index.row(), noteText(*item));
        return *found;
    }
    case Qt::ToolTipRole:
        if (const auto note = item->getNote())
            return dateTimeText(note->getCreateTime().toLocalTime());
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace Vesk
