#pragma once

#include <QString>
#include <QVariant>

namespace Vesk::Tools {

// Writes "gallery.db" files: the three tables of the gallery, filled row by
// row. Tests build their fixtures with it; the tool builds the installation's
// small sample gallery.
class GalleryBuilder
{
public:
    // Creates the file with empty tables; false (with `error`) when it
    // exists or cannot be written.
    bool create(const QString& path, QString* error = nullptr);

    // A null QVariant writes NULL.
    void addMedia(int id, const QVariant& media, const QVariant& description, const QVariant& backgroundFile,
                  int type);
    void addCategory(int id, const QVariant& title, int levelNo, const QVariant& parent);
    void file(int nodeId, const QVariant& mediaId);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Draws the sample pictures, writes a tone and a Flash movie and makes a
    // short video with GStreamer's gst-launch-1.0 below `dataDir` (the
    // installation's Data folder), then writes dataDir/gallery.db over them.
    static bool buildSample(const QString& dataDir, QString* error);

private:
    void run(const QString& sql, const QVariantList& values);
    QString m_path;
    QString m_error;
};

} // namespace Vesk::Tools
