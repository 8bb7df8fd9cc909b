#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractListModel>
#include <QHash>
#include <QMutex>
#include <QVariant>
#include <QVector>
#include <QWaitCondition>

#include <memory>
#include <thread>
#include <vector>

namespace Vesk::Document {
class IDocItem;
class IDocument;
class IStory;
} // namespace Vesk::Document

namespace Vesk::UI::Core {

// The paragraphs the find panel searches: one row per item of the book's
// main text, then one per item of its footnotes. A row's display text is
// the item's plain text. The find engine reads it on its worker while a
// search runs, so the lists change only while no search runs; helper
// threads read the texts ahead of it until the next document is set.
class VESK_EXPORT FindDataModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        // bool: the row belongs to the main text.
        IsInMainStoryRole = 1271,
        // The number of the page the item starts on; named only for books
        // of more than one page.
        PageNoRole = 1291
    };

    explicit FindDataModel(std::shared_ptr<const Vesk::Document::IDocument> document = nullptr,
                           QObject* parent = nullptr);
    ~FindDataModel() override;

    // Reads the items of the book's main text and footnotes; an empty
    // pointer changes nothing.
    void setDocument(std::shared_ptr<const Vesk::Document::IDocument> document);
    std::shared_ptr<const Vesk::Document::IDocument> getDocument() const { return m_document; }
    // Empty outside the rows.
    std::shared_ptr<const Vesk::Document::IDocItem> getItem(int row) const;
    // The main story for a row of the main text, else the footnote story.
    std::shared_ptr<const Vesk::Document::IStory> getStory(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Each row's plain text and page, read once: every find reads every
    // row, from the search worker while the GUI thread may read too.
    struct Cached
    {
        bool hasPage = false;
        QString text;
        QVariant page;
    };
    // Texts are read a stretch of rows at a time, as the book reads many
    // items with one statement: short stretches first, so that a find sees
    // its first rows at once, then longer ones, which helper threads read
    // ahead while the find goes through the rows before.
    enum class Stretch : char
    {
        Unread,
        Reading,
        Read
    };

    QVariant plainText(int row) const;
    QVariant pageNumber(int row) const;
    // The plain texts of rows [first, end), read without the lock.
    QStringList readTexts(int first, int end) const;
    // Claims the first unread stretch and reads it; false when none is left
    // or the helpers are to stop. m_cacheMutex is held on entry and exit.
    bool readNextStretch(QMutexLocker& lock) const;
    // Stores a stretch's texts, or gives it back when it could not be read.
    void storeStretch(int stretch, const QStringList* texts) const;
    void startReaders() const;
    // Stops the helpers after the stretches they read; not under the lock.
    void stopReaders();
    // Reads the pages of the rows not yet read in a stretch from `row` on,
    // growing as texts do; m_cacheMutex is held.
    void readPages(int row) const;

    std::shared_ptr<const Vesk::Document::IDocument> m_document;
    QVector<std::shared_ptr<const Vesk::Document::IDocItem>> m_mainItems;
    QVector<std::shared_ptr<const Vesk::Document::IDocItem>> m_footnoteItems;
    QHash<int, QByteArray> m_roleNames;
    mutable QMutex m_cacheMutex;
    mutable QVector<Cached> m_cache;
    // The first row of each stretch, then the row count.
    QVector<int> m_stretchStarts;
    mutable QVector<Stretch> m_stretches;
    mutable QWaitCondition m_stretchRead;
    mutable std::vector<std::thread> m_readers;
    mutable bool m_readersStarted = false;
    mutable bool m_stopReaders = false;
    mutable int m_pageStretch = 0;
};

} // namespace Vesk::UI::Core
