#pragma once

#include "core/document/Types.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Vesk::Document {
class IRange;
}

namespace Vesk::Research::Model {

// A research note of the user, kept by the note manager. A note may be tied
// to a stretch of a book; the stretch is kept by the book's id, story and
// the serial numbers and counted offsets of its ends.
class VESK_EXPORT Note : public BaseDaoEnabled
{
public:
    // A new note, not stored yet.
    Note();

    // 0 until the note is stored.
    int getId() const { return id; }
    QDateTime getCreateTime() const { return createTime; }
    // The id of the book the note is tied to; empty without a range.
    const QString& getDocumentId() const { return documentId; }

    // The note's stretch in its book, read again from the book; empty when
    // the note has none, or its book, story or items are not there.
    std::shared_ptr<Vesk::Document::IRange> getRange() const;
    // Ties the note to a stretch of a book (stored by persistOrUpdate); an
    // empty range unties it. Refused (false) for a range that is not valid
    // or whose book has no id.
    bool setRange(const std::shared_ptr<const Vesk::Document::IRange>& range);

    // Stores a new note or writes a stored one. Db::ObjectChanged when the
    // stored note was changed or removed since it was read
    // (Db::ObjectNotPersistent when it is gone).
    void persistOrUpdate();
    // Removes the stored note; the same errors as persistOrUpdate.
    void remove();

    // The stored note of an id, or empty.
    static std::shared_ptr<Note> getNote(int id);

private:
    friend class Document;
    static std::shared_ptr<Note> fromRow(Db::Database& db, const Db::Row& row);
    static const QString& selectSql();

    int id = 0;
    int version = 0;
    QDateTime createTime;
    QString documentId;
    Vesk::Document::StoryType storyType = Vesk::Document::StoryType::MainText;
    QString storyName;
    int startItemSerialNo = 0;
    int startOffset = 0;
    int endItemSerialNo = 0;
    int endOffset = 0;
    // The book the stored row is tied to, while a new range is not stored.
    QString storedDocumentId;
    bool rangeChanged = false;
};

// The notes of one book, as the note manager knows them.
class VESK_EXPORT Document
{
public:
    // The record of a book that notes have referred to; empty for a book no
    // note ever referred to.
    static std::shared_ptr<Document> getInstance(const QString& id);

    const QString& getId() const { return id; }
    // Every note of the book, in the order they were made.
    QList<std::shared_ptr<Note>> getNotes() const;
    // The notes made at or after `since` (to the second), in the order they
    // were made.
    QList<std::shared_ptr<Note>> getNewNotes(const QDateTime& since) const;
    // When a note of the book was last removed or moved to another place;
    // null when none ever was.
    QDateTime getLastRemoveTime() const { return lastRemoveTime; }
    int getNotesCount() const;

private:
    QString id;
    QDateTime lastRemoveTime;
};

} // namespace Vesk::Research::Model
