#pragma once

#include "core/document/Types.h"
#include "core/research/ResearchTreeNode.h"
#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Vesk::Document {
class IRange;
}

namespace Vesk::Research::Model {

class NoteBook;

// A research note of the user, kept by the note manager. A note may be tied
// to a stretch of a book; the stretch is kept by the book's id, story and
// the serial numbers and counted offsets of its ends.
class VESK_EXPORT Note : public BaseDaoEnabled
{
public:
    // A new note, not stored yet, in no notebook (the default one when stored).
    Note();
    // A new note of a notebook, not stored yet.
    explicit Note(std::shared_ptr<NoteBook> noteBook);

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

    const QString& getTitle() const { return title; }
    void setTitle(const QString& value) { title = value; }
    // The noted text of the book (or of the user, for a note without range).
    const QString& getText() const { return text; }
    void setText(const QString& value) { text = value; }
    // What the user wrote about the text.
    const QString& getAnnotate() const { return annotate; }
    void setAnnotate(const QString& value) { annotate = value; }
    // Invalid when the note has no colour.
    const QColor& getColor() const { return color; }
    void setColor(const QColor& value) { color = value.isValid() ? value : QColor(); }
    // The note's notebook; the default notebook for a note made in none.
    std::shared_ptr<NoteBook> getNoteBook() const;
    void setNoteBook(const std::shared_ptr<NoteBook>& noteBook);
    QSet<QString> getTagsStrList() const { return tags; }
    // Replaces the note's tags (stored by persistOrUpdate); blank names are dropped.
    void resetTags(const QSet<QString>& names);

    // The style of the box that shows the note's text, in the note's colour.
    QString getStyleSheet() const { return getStyleSheet(color); }
    static QString getStyleSheet(const QColor& color);
    // Whether the note belongs to a book.
    bool hasDocument() const { return !documentId.isEmpty(); }
    // Where the note is, for the reader: the book's title and the page.
    QString getAddressDisplay() const;

    // Whether the note has been stored.
    bool persistedAlready() const { return id != 0; }
    // Stores a new note or writes a stored one. Db::ObjectChanged when the
    // stored note was changed or removed since it was read
    // (Db::ObjectNotPersistent when it is gone).
    void persistOrUpdate();
    // Reads the stored note again, dropping what was not stored.
    // Db::ObjectNotPersistent when it is gone.
    void reload();
    // Removes the stored note; the same errors as persistOrUpdate.
    void remove();

    // The stored note of an id, or empty.
    static std::shared_ptr<Note> getNote(int id);

private:
    friend class Document;
    static std::shared_ptr<Note> fromRow(Db::Database& db, const Db::Row& row);
    static const QString& selectSql();
    void readRow(Db::Database& db, const Db::Row& row);
    void writeTags(Db::Database& db);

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
    QString title;
    QString text;
    QString annotate;
    QColor color;
    // 0: the default notebook.
    int noteBookId = 0;
    QSet<QString> tags;
};

// A notebook of the user's notes. The notebooks hang under a root that
// stands for none (id 0); one of them is the default one.
class VESK_EXPORT NoteBook : public ResearchTreeNode
{
public:
    // Every notebook, the default one first.
    static QList<std::shared_ptr<NoteBook>> getNoteBooks();
    // Empty when there is no such notebook.
    static std::shared_ptr<NoteBook> getNoteBook(int id);
    // The first notebook (by id) of that title; empty when there is none.
    static std::shared_ptr<NoteBook> getNoteBook(const QString& title);
    // The notebook new notes go to; made on first use.
    static std::shared_ptr<NoteBook> getDefault();
    // A fresh root with every notebook under it, by id.
    static std::shared_ptr<NoteBook> getRoot();

    bool isDefault() const { return defaultBook; }
    // Makes this stored notebook the default one.
    void setDefault();
    // The notes in the notebook.
    int getNotesCount() const;
    // Removes the notebook and its notes; the default notebook and the root
    // are kept (false).
    bool removeFromDB();
    // A new stored notebook under the root; empty under any other node.
    Pointer insertChild(int row, const QString& title) override;

protected:
    bool storeTitle(const QString& value) override;
    bool removeStored() override { return removeFromDB(); }

private:
    static std::shared_ptr<NoteBook> fromRow(const QVector<QVariant>& row);
    bool defaultBook = false;
};

// A tag of notes. Tags form a tree, by name, under a root that stands for none (id 0);
// a tag stays when no note carries it any more.
class VESK_EXPORT Tag : public ResearchTreeNode
{
public:
    // Every tag name, sorted.
    static QStringList getItemsStrList();
    // A fresh root with every tag under it.
    static std::shared_ptr<Tag> getRoot();
    // Empty when there is no such tag.
    static std::shared_ptr<Tag> getTag(int id);
    static std::shared_ptr<Tag> getTag(const QString& title);

    // Removes the tag and its sub-tags; their notes keep their other tags.
    // The root is kept (false).
    bool removeFromDB();
    // A new stored tag under this one.
    Pointer insertChild(int row, const QString& title) override;

    // A tag is moved under another one (or the root) by dragging it there.
    // The drop stores the new parent at once; the tree shows it when it is
    // read again after the change is announced.
    Qt::ItemFlags flags(int column) const override;
    void mimeData(QDataStream& stream, int column) const override;
    QStringList mimeTypes() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int column) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column) override;
    Pointer fromMimeData(const QMimeData* data) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

protected:
    bool storeTitle(const QString& value) override;
    // A tag that a drop stored under another parent only leaves this place;
    // any other is removed with its sub-tags.
    bool removeStored() override;

private:
    static std::shared_ptr<Tag> fromRow(const QVector<QVariant>& row);
    int parentId = 0;
};

// The notes of one book, as the note manager knows them.
class VESK_EXPORT Document
{
public:
    // The record of a book that notes have referred to; empty for a book no
    // note ever referred to.
    static std::shared_ptr<Document> getInstance(const QString& id);
    // The books that notes refer to now, by title.
    static QList<std::shared_ptr<Document>> getAllReferenced();

    const QString& getId() const { return id; }
    // The book's title as the reader last knew it; the id when it is unknown.
    QString getTitle() const { return title.isEmpty() ? id : title; }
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
    QString title;
    QDateTime lastRemoveTime;
};

} // namespace Vesk::Research::Model
