#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

namespace Vesk::Tools {

// Writes small uncompressed Flash movies (SWF) tag by tag: solid shapes
// placed on the stage frame by frame, and uncompressed sound. Coordinates
// are in pixels.
class SwfWriter
{
public:
    SwfWriter(const QSize& stage, int framesPerSecond, const QColor& background);

    // Shapes; each returns its id for `place`.
    int defineRectangle(const QRect& rect, const QColor& fill);
    int definePolygon(const QPolygon& polygon, const QColor& fill);
    int defineCircle(const QPoint& centre, int radius, const QColor& fill);
    // 16-bit mono samples at 5512, 11025, 22050 or 44100 Hz.
    int defineSound(const QVector<qint16>& samples, int rate);

    void place(int id, int depth, const QPoint& offset = QPoint());
    void move(int depth, const QPoint& offset);
    void remove(int depth);
    void startSound(int id);
    // The movie stops on the frame being built instead of starting over.
    void stop();
    void showFrame();

    // The whole file; the frame in progress is shown first if it has tags.
    QByteArray finish();

private:
    int defineShape(const QRect& bounds, const QColor& fill, const QByteArray& edges);
    void tag(int code, const QByteArray& body);

    QSize m_stage;
    int m_rate;
    int m_frames = 0;
    int m_nextId = 1;
    bool m_frameOpen = false;
    QByteArray m_tags;
};

// The gallery's sample movie: three frames that add a red square, a green
// circle and a yellow triangle over a blue stage, with a short chime, then
// stop on the last frame.
QByteArray sampleFlashMovie();

// An uncompressed movie compressed with LZMA ("ZWS"), as tools write one:
// the coder's properties, then its stream with an end mark. Empty if the
// coder fails.
QByteArray lzmaFlashMovie(const QByteArray& movie);

} // namespace Vesk::Tools
