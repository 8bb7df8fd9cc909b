/*
 * Creates gallery databases and fills them row by row, and makes the pictures, tone, video and
 * Flash movie of a sample gallery. Each row is written over a connection opened just for it, so
 * the builder itself carries no more than a path and an error text. create() has to come first, as
 * it sets that path and clears the error; once a write has failed, the later ones do nothing and
 * the first message stays. buildSample() makes the media first and the database after them, so its
 * rows name files that already exist.
 */
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "tools/gallerybuilder/SwfWriter.h"

#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryMedia.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QtMath>

namespace Vesk::Tools {

bool GalleryBuilder::create(const QString& path, QString* error)
{
    m_path = path;
    m_error.clear();
    // Checked by hand because opening with Create would accept a file that is already there, and
    // the rows would then mix with its contents.
    if (QFileInfo::exists(path))
        m_error = QStringLiteral("%1 exists already").arg(path);
    else
        try {
            auto db = Db::Database::open(m_path, Db::Database::ReadWrite | Db::Database::Create);
            Db::SchemaCatalog::createSchema(*db, QStringLiteral("gallery"), false);
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
        }
    // Written on success too, so a message left in the caller's string from earlier is cleared.
    if (error)
        *error = m_error;
    return ok();
}

// Runs one statement on its own connection. Callers need not check each row: after a failure ok()
// is false, the remaining statements are skipped, and a single look at error() at the end tells
// what went wrong first.
void GalleryBuilder::run(const QString& sql, const QVariantList& values)
{
    if (!ok())
        return;
    try {
        // Fixtures may break the foreign keys on purpose.
        Db::Database::Options options;
        options.foreignKeys = false;
        auto db = Db::Database::open(m_path, Db::Database::ReadWrite | Db::Database::Create, options);
        db->execute(sql, values);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
    }
}

void GalleryBuilder::addMedia(int id, const QVariant& media, const QVariant& description,
                              const QVariant& backgroundFile, int type)
{
    run(Db::Traits<UI::Gallery::GalleryMedia>::insertSql(), {id, media, description, backgroundFile, type});
}

void GalleryBuilder::addCategory(int id, const QVariant& title, int levelNo, const QVariant& parent)
{
    // The title stands before the id here, unlike in the parameter list, and the values are bound
    // by position, so both lists must change together.
    run(QStringLiteral(
            "INSERT INTO \"GalleryTree\" (\"title\", \"id\", \"levelNo\", \"parent\") VALUES (?, ?, ?, ?)"),
        {title, id, levelNo, parent});
}

void GalleryBuilder::file(int nodeId, const QVariant& mediaId)
{
    run(QStringLiteral("INSERT INTO \"GalleryTree_medias\" (\"NodeId\", \"MediaId\") VALUES (?, ?)"),
        {nodeId, mediaId});
}

namespace {

// `error` is written unchecked on failure, here and in the write functions below, so it must point
// to a string.
bool savePicture(const QImage& image, const QString& path, QString* error)
{
    // QImage::save() creates no folders, and star.png goes into a subfolder of its own. The file's
    // format follows from its extension.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path))
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// A geometric rosette of `petals` petals in the colours given.
QImage drawRosette(int petals, const QColor& from, const QColor& to)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, 480);
    background.setColorAt(0, from.lighter(170));
    background.setColorAt(1, to.lighter(130));
    p.fillRect(image.rect(), background);
    // With the origin at the centre, every petal can be drawn from (0, 0) and the rotation below
    // turns about the middle of the picture.
    p.translate(320, 240);
    for (int i = 0; i < petals; ++i) {
        QPainterPath petal;
        petal.moveTo(0, 0);
        // One curve runs out to the tip 200 pixels above the centre and the next mirrors it back.
        // 200 stays within the 240 pixels there are above and below the centre.
        petal.cubicTo(60, -40, 60, -160, 0, -200);
        petal.cubicTo(-60, -160, -60, -40, 0, 0);
        p.setPen(QPen(to.darker(150), 2));
        p.setBrush(i % 2 ? from : to);
        p.drawPath(petal);
        // Rotations add up: twelve petals turn 30 degrees each and come full circle. An even count
        // also keeps the two colours alternating where the last petal meets the first.
        p.rotate(360.0 / petals);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 30, 30);
    return image;
}

QImage drawStar()
{
    QImage image(480, 640, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 200 and 90, which gives eight
    // points.
    for (int i = 0; i < 16; ++i) {
        const double r = i % 2 ? 90 : 200;
        const double a = M_PI * i / 8;
        // Sine for x and minus cosine for y start the star at the top and go clockwise, as y grows
        // downwards: corner 0 is (240, 120) and corner 4 is (440, 320).
        star << QPointF(240 + r * qSin(a), 320 - r * qCos(a));
    }
    p.setPen(QPen(QColor(250, 220, 120), 4));
    p.setBrush(QColor(230, 180, 60));
    p.drawPolygon(star);
    return image;
}

QImage drawSpeaker()
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(110, 160, 60, 80);
    p.drawPolygon(QPolygon({QPoint(170, 160), QPoint(250, 90), QPoint(250, 310), QPoint(170, 240)}));
    p.setPen(QPen(QColor(60, 60, 70), 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree from three o'clock, so each arc spans from 50
    // degrees below the horizontal to 50 above it, opening away from the speaker.
    p.drawArc(QRect(230, 140, 80, 120), -50 * 16, 100 * 16);
    p.drawArc(QRect(220, 100, 140, 200), -50 * 16, 100 * 16);
    return image;
}

// Three seconds of a falling and rising tone, 16-bit mono PCM.
bool writeTone(const QString& path, QString* error)
{
    const int rate = 22050;
    const int samples = rate * 3;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // One slow sine over the three seconds: 440 Hz at the start, 660 at 0.75 s, 220 at 2.25 s
        // and 440 again at the end.
        const double frequency = 440 + 220 * qSin(2 * M_PI * t / 3);
        // The phase is summed sample by sample. Computing it as frequency times t would bend the
        // pitch wrongly, because the frequency itself changes with t.
        phase += 2 * M_PI * frequency / rate;
        // Fades in and out over a tenth of a second, so the tone doesn't click at its ends.
        const double envelope = qMin(1.0, qMin(t, 3 - t) * 10);
        const qint16 value = qint16(12000 * envelope * qSin(phase));
        pcm.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    QDataStream out(&file);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 132300 bytes of samples it is 132336.
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    // Chunk size, PCM, one channel, samples per second, bytes per second, bytes per sample frame
    // and bits per sample. The casts matter, since the stream writes as many bytes as the type
    // has.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    // Raw, because streaming the QByteArray with << would put a length in front of the samples.
    out.writeRawData(pcm.constData(), pcm.size());
    return out.status() == QDataStream::Ok;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// Two seconds of GStreamer's test pattern as Ogg Theora.
bool writeVideo(const QString& path, QString* error)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launcher.isEmpty()) {
        *error = QStringLiteral("gst-launch-1.0 is missing (package gstreamer1.0-tools)");
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess gst;
    // Merges error output into what readAll() returns, so the message below can show why the
    // launcher failed.
    gst.setProcessChannelMode(QProcess::MergedChannels);
    // 40 buffers at 20 frames per second make the two seconds. No shell is involved, so the "!"
    // separators need no quoting.
    gst.start(launcher,
              {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=40"),
               QStringLiteral("pattern=ball"), QStringLiteral("!"),
               QStringLiteral("video/x-raw,width=320,height=240,framerate=20/1"), QStringLiteral("!"),
               QStringLiteral("theoraenc"), QStringLiteral("!"), QStringLiteral("oggmux"),
               QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path});
    // Waits up to two minutes. The size check also catches a run that reports success but leaves
    // no file or an empty one.
    if (!gst.waitForFinished(120000) || gst.exitStatus() != QProcess::NormalExit || gst.exitCode() != 0 ||
        QFileInfo(path).size() == 0) {
        *error = QStringLiteral("gst-launch-1.0 failed: %1").arg(QString::fromLocal8Bit(gst.readAll()));
        return false;
    }
    return true;
}

} // namespace

bool GalleryBuilder::buildSample(const QString& dataDir, QString* error)
{
    const QString images = dataDir + QStringLiteral("/Gallery/Images/");
    const QString dbPath = dataDir + QStringLiteral("/gallery.db");
    // create() refuses an existing file, so the old database goes first. If a medium then fails,
    // the chain stops there: no database is left, but the media written so far stay.
    QFile::remove(dbPath);
    if (!savePicture(drawRosette(12, QColor(30, 120, 160), QColor(200, 80, 60)),
                     images + QStringLiteral("rosette.png"), error) ||
        !savePicture(drawRosette(8, QColor(60, 150, 60), QColor(240, 200, 80)),
                     images + QStringLiteral("garden.png"), error) ||
        !savePicture(drawStar(), images + QStringLiteral("patterns/star.png"), error) ||
        !savePicture(drawSpeaker(), images + QStringLiteral("speaker.png"), error) ||
        !writeTone(dataDir + QStringLiteral("/Gallery/Sounds/tone.wav"), error) ||
        !writeVideo(dataDir + QStringLiteral("/Gallery/Videos/ball.ogv"), error) ||
        !writeFile(dataDir + QStringLiteral("/Gallery/Flash/intro.swf"), sampleFlashMovie(), error))
        return false;

    GalleryBuilder b;
    if (!b.create(dbPath, error))
        return false;
    // The stored names leave out the Gallery subfolder the files were written to. The types used
    // here are 0 for pictures, 1 for video, 2 for sound and 3 for Flash.
    b.addMedia(1, QStringLiteral("rosette.png"),
               QStringLiteral("گل‌بوته‌ای با دوازده گلبرگ"), QVariant(), 0);
    b.addMedia(2, QStringLiteral("garden.png"),
               QStringLiteral("گل‌بوته‌ای با هشت گلبرگ"), QVariant(), 0);
    // Stored with the separator older files use.
    b.addMedia(3, QStringLiteral("patterns\\star.png"), QStringLiteral("ستاره‌ی هشت‌پر"),
               QVariant(), 0);
    b.addMedia(4, QStringLiteral("tone.wav"), QStringLiteral("آوای آزمایشی"), QStringLiteral("speaker.png"),
               2);
    b.addMedia(5, QStringLiteral("ball.ogv"), QStringLiteral("فیلم آزمایشی"), QVariant(), 1);
    b.addMedia(6, QStringLiteral("intro.swf"), QStringLiteral("پویانمایی"), QVariant(), 3);
    // The root has level 0 and a NULL parent; every other category is one level below its parent,
    // so category 3, under 2, has level 2.
    b.addCategory(1, QStringLiteral("گالری"), 0, QVariant());
    b.addCategory(2, QStringLiteral("تصاویر"), 1, 1);
    b.addCategory(3, QStringLiteral("نقش‌های ۸ پر"), 2, 2);
    b.addCategory(4, QStringLiteral("صدا و فیلم"), 1, 1);
    b.addCategory(5, QStringLiteral("پویانمایی"), 1, 1);
    // Category first, then medium, using the ids given above. The root holds no media itself.
    b.file(2, 1);
    b.file(2, 2);
    b.file(3, 3);
    b.file(4, 4);
    b.file(4, 5);
    b.file(5, 6);
    if (error)
        *error = b.error();
    return b.ok();
}

} // namespace Vesk::Tools
