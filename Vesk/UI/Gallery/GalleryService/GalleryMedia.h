#pragma once

#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QHash>
#include <QString>

#include <memory>

namespace Vesk::UI::Gallery {

// The kind of a gallery item, as stored in "GalleryMedia"."type".
enum GalleryType
{
    Image = 0,
    Video = 1,
    Sound = 2,
    Flash = 3,
    Category = 4, // every category node; never stored
};

// One row of "GalleryMedia": a picture, video, sound or flash file, named
// relative to the folder of its kind.
class VESK_EXPORT GalleryMedia : public BaseDaoEnabled
{
public:
    GalleryMedia(const GalleryMedia&) = default;
    GalleryMedia(GalleryMedia&&) = default;
    GalleryMedia& operator=(const GalleryMedia&) = default;
    GalleryMedia& operator=(GalleryMedia&&) = default;
    ~GalleryMedia() override;

    int id() const { return m_id; }
    QString media() const { return m_media; }
    QString description() const { return m_description; }
    QString backgroundFile() const { return m_backgroundFile; }
    GalleryType type() const { return m_type; }

protected:
    GalleryMedia() = default;
    // A default record stored into `db` in the calling thread's transaction.
    explicit GalleryMedia(Db::Database* db);

private:
    friend struct Db::Traits<GalleryMedia>;
    int m_id = 0;
    QString m_media;
    QString m_description;
    QString m_backgroundFile;
    GalleryType m_type = Image;
};

class GalleryTreeNode;

// The object cache of one thread: while a session is current, media and
// category nodes loaded on that thread are shared by id. Sessions nest; the
// innermost one is current.
class VESK_EXPORT GallerySession
{
public:
    GallerySession();
    ~GallerySession();
    GallerySession(const GallerySession&) = delete;
    GallerySession& operator=(const GallerySession&) = delete;

    static GallerySession* current();

    QHash<int, std::shared_ptr<GalleryMedia>> media;
    QHash<int, std::shared_ptr<GalleryTreeNode>> nodes;

private:
    GallerySession* m_previous;
};

} // namespace Vesk::UI::Gallery

namespace Vesk::Db {

template <> struct VESK_EXPORT Traits<UI::Gallery::GalleryMedia>
{
    static QString querySql();
    static QString findSql();
    static QString separator() { return QStringLiteral(" "); }
    static std::shared_ptr<UI::Gallery::GalleryMedia> fromRow(Database& db, const Row& row);
    static QString insertSql();
    static QVariantList insertValues(const UI::Gallery::GalleryMedia& media);
    static void setId(UI::Gallery::GalleryMedia& media, qint64 id);
};

} // namespace Vesk::Db
