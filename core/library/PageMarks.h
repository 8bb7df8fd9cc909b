#pragma once

#include "platform/os/Export.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

// A page the reader marked in a volume. A mark is known by its volume, its
// section number and its page number; a PDF book's pages are all in
// section 1.
class VESK_EXPORT PageMark
{
public:
    PageMark() = default;
    PageMark(QString documentId, int sectionNumber, QString sectionTitle, QString pageNumber, QString text)
        : documentId(std::move(documentId)), sectionNumber(sectionNumber),
          sectionTitle(std::move(sectionTitle)), pageNumber(std::move(pageNumber)), text(std::move(text))
    {}

    const QString& getDocumentId() const { return documentId; }
    int getSectionNumber() const { return sectionNumber; }
    const QString& getSectionTitle() const { return sectionTitle; }
    const QString& getPageNumber() const { return pageNumber; }
    const QString& getText() const { return text; }

private:
    QString documentId;
    int sectionNumber = 0;
    QString sectionTitle;
    QString pageNumber;
    QString text;
};

// The user's page marks, in a database of their own beside the library's
// ("pagemarks.db"), so that a library that has to be rebuilt keeps them.
// A damaged file is kept aside and reported, and a fresh one takes its
// place (Db::UserDatabase); a busy or locked file throws and changes
// nothing. Safe from any thread.
class VESK_EXPORT PageMarkStore
{
public:
    // Nothing is opened here.
    explicit PageMarkStore(QString path);

    const QString& path() const { return m_path; }

    // False when the mark was there already.
    bool add(const PageMark& mark);
    // False when there was no such mark.
    bool remove(const QString& documentId, int sectionNumber, const QString& pageNumber);
    // The marks of a volume in the order they were made.
    QVector<PageMark> marks(const QString& documentId) const;
    bool contains(const QString& documentId, int sectionNumber, const QString& pageNumber) const;

private:
    std::shared_ptr<Db::Database> database() const;

    QString m_path;
    mutable QMutex m_mutex;
    mutable std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk::Library
