#pragma once

#include "platform/os/Export.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <memory>

namespace Vesk::Document {
class IResearch;
}
namespace Vesk::Research::Model {
class Note;
}

namespace Vesk {

// One row of a book's notes list: the reader's note and the anchor of its
// stretch in the book.
class VESK_EXPORT ResearchListItem
{
public:
    ResearchListItem(std::shared_ptr<Research::Model::Note> note,
                     std::shared_ptr<const Document::IResearch> research);
    std::shared_ptr<Research::Model::Note> getNote() const { return note; }
    std::shared_ptr<const Document::IResearch> getResearch() const { return research; }

private:
    std::shared_ptr<Research::Model::Note> note;
    std::shared_ptr<const Document::IResearch> research;
};

// The notes of a book as a list. The display text of a row is the noted
// text of the book; the tool tip adds when the note was made.
class VESK_EXPORT ResearchListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ResearchListModel(QObject* parent = nullptr);

    void setData(const QList<std::shared_ptr<ResearchListItem>>& items);
    std::shared_ptr<ResearchListItem> getItem(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The noted text shown for a note: its first words.
    static QString noteText(const ResearchListItem& item);

private:
    QList<std::shared_ptr<ResearchListItem>> items;
    // Reading the book for each paint would be slow; texts are read once.
    mutable QHash<int, QString> texts;
};

} // namespace Vesk
