#pragma once

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace Vesk {
class SuperTree;
namespace Document {
class IDocument;
}
namespace Library {
struct Document;
}
} // namespace Vesk

namespace Vesk::UI::Document {

// The volumes of the series a book page shows: which volume an id of the
// library opens, and the tables of contents of all volumes joined into one
// tree. The opened volumes are held so that their tables of contents live
// as long as the tree.
class SeriesVolumes
{
public:
    using DocumentPointer = std::shared_ptr<const Vesk::Document::IDocument>;
    using VolumeList = QVector<std::shared_ptr<Vesk::Library::Document>>;
    using FilterFunction = std::function<void(QString)>;

    // What an id, a series id or a volume's own, opens.
    struct Opening
    {
        // The series' volumes; none when the id names no book of the library.
        VolumeList volumes;
        // The volume to open; empty when it is not downloaded.
        QString documentId;
        // The series' title; empty when the library has none.
        QString name;
        bool byDocumentId = false;
    };
    // The joined contents: the tree, its flat list and a filter that
    // filters every volume's list.
    struct Contents
    {
        QAbstractItemModel* tree = nullptr;
        QAbstractProxyModel* list = nullptr;
        FilterFunction filter;
    };

    // The tree is made as a child of the owner.
    explicit SeriesVolumes(QObject* owner) : m_owner(owner) {}

    // A series id opens its first downloaded volume, a volume's id that
    // volume when it is downloaded.
    static Opening resolve(const QString& id);
    // Whether the id names the series of the tab id, or one of its volumes.
    static bool namesSeries(const QString& id, const QString& tabId);
    // The id of the series' volume with the serial number; the first
    // volume's when none has it.
    static QString volumeId(const QString& seriesId, int serialNo);
    // The number of the series' volumes downloaded as book databases, or,
    // when there are none, as PDF books.
    static int downloadedCount(const QString& seriesId);

    // Opens every volume in the form of the book shown and joins their
    // tables of contents. A volume whose store fails is left out.
    Contents join(const DocumentPointer& shown, VolumeList volumes);
    void clear() { m_documents.clear(); }

private:
    QObject* m_owner;
    Vesk::SuperTree* m_tree = nullptr;
    std::vector<DocumentPointer> m_documents;
};

} // namespace Vesk::UI::Document
