#pragma once

#include "platform/db/Transaction.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryMedia.h"

#include <memory>

namespace Vesk {
class ITreeNode;
}

namespace Vesk::UI::Gallery {

// The process's reader of "gallery.db" in the application data folder. The
// file comes with the installation and is only ever read.
class VESK_EXPORT GalleryService
{
public:
    // The one instance; every call tries to open the file when it is not open.
    static GalleryService& getInstance();
    ~GalleryService();
    GalleryService(const GalleryService&) = delete;
    GalleryService& operator=(const GalleryService&) = delete;

    // Opens the file read-only unless it is open; false when it is missing
    // or cannot be opened (nothing is created).
    bool open();
    // The first category without a parent; empty without a file or root.
    std::shared_ptr<ITreeNode> getTreeRoot();
    // The media of that id; empty when there is none or the file cannot be read.
    std::shared_ptr<GalleryMedia> getMedia(int id);
    // A short read on the calling thread's connection, ended with the holder.
    TransactionManager getTransaction();

private:
    GalleryService();
    bool isOpen() const;
    QString getDBPath() const;

    std::shared_ptr<Db::Database> m_database;
};

} // namespace Vesk::UI::Gallery
