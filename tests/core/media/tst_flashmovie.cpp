// Telling a Flash movie that may play from one that is damaged or cut short,
// over movies written by the gallery builder; what is not a regular file is
// refused unopened, and a copy is judged as it was copied.
#include "core/media/FlashMovie.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/SwfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QtEndian>

#include <atomic>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Vesk::Media::checkFlashMovie;
using Vesk::Media::checkFlashMovieData;
using Vesk::Media::copyFlashMovie;
using Vesk::Media::FlashMovieCheck;

Q_DECLARE_METATYPE(FlashMovieCheck)

namespace {

// The movie with its declared length set to what it now holds, so that only
// its tags can tell.
QByteArray withLength(QByteArray movie)
{
    qToLittleEndian<quint32>(quint32(movie.size()), movie.data() + 4);
    return movie;
}

// The same movie compressed with zlib, as "CWS".
QByteArray compressed(const QByteArray& movie)
{
    return "CWS" + movie.mid(3, 5) + qCompress(movie.mid(8)).mid(4);
}

QByteArray declaring(QByteArray movie, quint32 length)
{
    qToLittleEndian<quint32>(length, movie.data() + 4);
    return movie;
}

// A movie of `frames` frames, a square moving over them.
QByteArray framesMovie(int frames)
{
    Vesk::Tools::SwfWriter movie(QSize(320, 240), 12, QColor(30, 90, 140));
    movie.place(movie.defineRectangle(QRect(10, 10, 40, 40), QColor(220, 50, 50)), 1);
    for (int i = 0; i < frames; ++i) {
        if (i > 0 && i % 100 == 0)
            movie.move(1, QPoint(i / 100 % 200, 0));
        movie.showFrame();
    }
    return movie.finish();
}

// A movie holding `size` bytes of noise in one tag: it compresses badly.
QByteArray noisyMovie(int size)
{
    QByteArray movie("FWS\x0a\0\0\0\0\x00\x00\x02\x01\x00", 13);
    QByteArray tag(6, '\0');
    qToLittleEndian<quint16>(quint16((87 << 6) | 0x3f), tag.data()); // binary data, long
    qToLittleEndian<quint32>(quint32(size), tag.data() + 2);
    QByteArray noise(size, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), size / 4);
    return withLength(movie + tag + noise + QByteArray(2, '\0'));
}

// What this process has read from files so far.
qint64 bytesRead()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression("rchar: (\\d+)").match(QString::fromLatin1(io.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// A file of `size` bytes that starts with `head`, the rest a hole unless
// `tail` is given for its last bytes: large on disk, written in no time.
bool writeSparse(const QString& path, const QByteArray& head, qint64 size, const QByteArray& tail = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(size - tail.size()) && file.seek(size - tail.size()) &&
           file.write(tail) == tail.size();
}

// A copy that sets `stop` once it has taken, or been asked for, `after`
// bytes: the copy or the check of the copy is under way.
class StoppingCopy : public QBuffer
{
public:
    StoppingCopy(std::atomic<bool>& stop, bool whileReading, qint64 after)
        : m_stop(stop), m_whileReading(whileReading), m_after(after)
    {
        open(QIODevice::ReadWrite);
    }

protected:
    qint64 writeData(const char* data, qint64 n) override
    {
        if (!m_whileReading && size() + n > m_after)
            m_stop = true;
        return QBuffer::writeData(data, n);
    }
    qint64 readData(char* data, qint64 n) override
    {
        if (m_whileReading && pos() + n > m_after)
            m_stop = true;
        return QBuffer::readData(data, n);
    }

private:
    std::atomic<bool>& m_stop;
    bool m_whileReading;
    qint64 m_after;
};

} // namespace

class TestFlashMovie : public QObject
{
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<FlashMovieCheck>("expected");
        const QByteArray movie = Vesk::Tools::sampleFlashMovie();
        const QByteArray cws = compressed(movie);
        QTest::newRow("whole") << movie << FlashMovieCheck::Whole;
        QTest::newRow("trailing bytes") << movie + "xyz" << FlashMovieCheck::Whole;
        QTest::newRow("compressed") << cws << FlashMovieCheck::Whole;
        QTest::newRow("one byte short") << movie.chopped(1) << FlashMovieCheck::Damaged;
        QTest::newRow("half") << movie.left(movie.size() / 2) << FlashMovieCheck::Damaged;
        QTest::newRow("header only") << movie.left(8) << FlashMovieCheck::Damaged;
        QTest::newRow("cut in a tag, length mended")
            << withLength(movie.left(movie.size() / 2)) << FlashMovieCheck::Damaged;
        QTest::newRow("compressed, cut") << cws.left(cws.size() - 10) << FlashMovieCheck::Damaged;
        QByteArray garbled = cws;
        garbled[20] = char(garbled.at(20) ^ 0x5a);
        garbled[21] = char(garbled.at(21) ^ 0xa5);
        QTest::newRow("compressed, garbled") << garbled << FlashMovieCheck::Damaged;
        QTest::newRow("not a movie") << QByteArray("GIF89a\x01\x00\x01\x00", 10) << FlashMovieCheck::Damaged;
        QTest::newRow("empty") << QByteArray() << FlashMovieCheck::Damaged;
        QByteArray zws("ZWS\x0d\xff\x00\x00\x00\x40\x00\x00\x00", 12);
        QTest::newRow("lzma, cut") << zws + QByteArray(20, 'x') << FlashMovieCheck::Damaged;
        // Its lengths add up; its stream is not one.
        QTest::newRow("lzma, not a stream") << zws + QByteArray(5 + 0x40, 'x') << FlashMovieCheck::Damaged;
        const QByteArray lzma = Vesk::Tools::lzmaFlashMovie(movie);
        QTest::newRow("lzma") << lzma << FlashMovieCheck::Whole;
        QTest::newRow("lzma, cut in its stream") << lzma.left(lzma.size() - 8) << FlashMovieCheck::Damaged;
        QByteArray lzmaGarbled = lzma;
        for (int i = 30; i < 40; ++i)
            lzmaGarbled[i] = char(lzmaGarbled.at(i) ^ 0x5a);
        QTest::newRow("lzma, garbled") << lzmaGarbled << FlashMovieCheck::Damaged;
        // A file far longer than the movie it declares holds something else.
        QTest::newRow("far longer than declared")
            << movie + QByteArray((1 << 20) + 1, '\0') << FlashMovieCheck::Damaged;
        QTest::newRow("a mebibyte past its end")
            << movie + QByteArray(1 << 20, '\0') << FlashMovieCheck::Whole;
        // A small movie that lies about its length would have the player
        // make room for all of it.
        QTest::newRow("compressed, declaring 4 GiB")
            << declaring(cws, 0xffffffffu) << FlashMovieCheck::Damaged;
        QTest::newRow("declaring past 256 MiB")
            << declaring(cws, (256u << 20) + 1) << FlashMovieCheck::Damaged;
        // The player shows a movie of 65,535 frames as a blank stage; one
        // fewer plays.
        const QByteArray longest = framesMovie(65535);
        QTest::newRow("65,535 frames") << longest << FlashMovieCheck::TooManyFrames;
        QTest::newRow("65,535 frames, compressed") << compressed(longest) << FlashMovieCheck::TooManyFrames;
        QTest::newRow("65,535 frames, lzma")
            << Vesk::Tools::lzmaFlashMovie(longest) << FlashMovieCheck::TooManyFrames;
        QTest::newRow("65,534 frames") << framesMovie(65534) << FlashMovieCheck::Whole;
        QTest::newRow("lzma, declaring 4 GiB")
            << declaring(zws, 0xffffffffu) + QByteArray(5 + 0x40, 'x') << FlashMovieCheck::Damaged;
    }
    void check()
    {
        QFETCH(QByteArray, data);
        QFETCH(FlashMovieCheck, expected);
        int frames = -1;
        QCOMPARE(checkFlashMovieData(data, &frames), expected);
        if (expected == FlashMovieCheck::TooManyFrames)
            QCOMPARE(frames, 65535);
        QTemporaryDir dir;
        QFile file(dir.filePath("movie.swf"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        file.close();
        QCOMPARE(checkFlashMovie(file.fileName()), expected);
        // The copy holds the file whole and is judged the same.
        QBuffer copy;
        QVERIFY(copy.open(QIODevice::ReadWrite));
        frames = -1;
        QCOMPARE(copyFlashMovie(file.fileName(), copy, &frames), expected);
        QVERIFY(copy.data() == data);
        if (expected == FlashMovieCheck::TooManyFrames)
            QCOMPARE(frames, 65535);
    }

    // A pipe, a directory or a device in the movie's place is no movie: it
    // is refused without waiting for a writer, and nothing keeps it open.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FlashMovieCheck>("expected");
        QTest::newRow("pipe") << "pipe" << FlashMovieCheck::Damaged;
        QTest::newRow("link to a pipe") << "link" << FlashMovieCheck::Damaged;
        QTest::newRow("directory") << "directory" << FlashMovieCheck::Damaged;
        QTest::newRow("device") << "device" << FlashMovieCheck::Damaged;
        QTest::newRow("nothing") << "nothing" << FlashMovieCheck::Missing;
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(FlashMovieCheck, expected);
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.filePath("pipe.swf"));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        // Were the check waiting for a writer, this lets it go.
        const auto release = qScopeGuard([&] {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        QString path = dir.filePath("movie.swf");
        if (kind == "pipe")
            path = QFile::decodeName(pipe);
        else if (kind == "link")
            QVERIFY(QFile::link(QFile::decodeName(pipe), path));
        else if (kind == "directory")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "device")
            path = "/dev/zero";
        auto checked = QtConcurrent::run([path] { return checkFlashMovie(path); });
        auto copied = QtConcurrent::run([path] {
            QBuffer copy;
            copy.open(QIODevice::ReadWrite);
            return copyFlashMovie(path, copy);
        });
        QTRY_VERIFY_WITH_TIMEOUT(checked.isFinished() && copied.isFinished(), 20000);
        QCOMPARE(checked.result(), expected);
        QCOMPARE(copied.result(), expected);
        // No reader holds the pipe.
        errno = 0;
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        const int error = errno;
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(error, ENXIO);
    }

    // Once asked to stop, the copy and the check of the copy end within a
    // chunk, unjudged.
    void stopEndsTheWork_data()
    {
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("while copying") << false;
        QTest::newRow("while judging the copy") << true;
    }
    void stopEndsTheWork()
    {
        QFETCH(bool, whileReading);
        QTemporaryDir dir;
        QFile file(dir.filePath("long.swf"));
        const QByteArray movie = compressed(noisyMovie(1 << 20));
        QCOMPARE(checkFlashMovieData(movie), FlashMovieCheck::Whole);
        QVERIFY(movie.size() > 4 * 64 * 1024);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(movie) == movie.size());
        file.close();
        std::atomic<bool> stop{false};
        StoppingCopy copy(stop, whileReading, 64 * 1024);
        QCOMPARE(copyFlashMovie(file.fileName(), copy, nullptr, &stop), FlashMovieCheck::Stopped);
        if (whileReading)
            QVERIFY(copy.pos() <= 2 * 64 * 1024);
        else
            QVERIFY(copy.size() <= 2 * 64 * 1024);
    }

    // Large files are judged by their heads and sizes: a file far longer
    // than its movie is refused unread, and of a long movie only the tag
    // heads are read.
    void largeFilesAreNotReadWhole()
    {
        QTemporaryDir dir;
        const QString longFile = dir.filePath("long.swf");
        const QByteArray movie = Vesk::Tools::sampleFlashMovie();
        QVERIFY(writeSparse(longFile, movie, 1536ll << 20));
        qint64 before = bytesRead();
        QVERIFY(before >= 0);
        QCOMPARE(checkFlashMovie(longFile), FlashMovieCheck::Damaged);
        QVERIFY2(bytesRead() - before < 64 * 1024, qPrintable(QString::number(bytesRead() - before)));

        // 200 MiB: the stage, one tag holding nearly all of it, the end tag.
        const quint32 length = 200u << 20;
        QByteArray head("FWS\x0a\0\0\0\0\0\x00\x02\x01\x00", 13);
        qToLittleEndian<quint32>(length, head.data() + 4);
        head.append(QByteArray(6, '\0'));
        qToLittleEndian<quint16>(quint16((87 << 6) | 0x3f), head.data() + 13); // binary data, long
        qToLittleEndian<quint32>(length - 13 - 6 - 2, head.data() + 15);
        const QString longMovie = dir.filePath("long movie.swf");
        QVERIFY(writeSparse(longMovie, head, length, QByteArray(2, '\0')));
        before = bytesRead();
        QCOMPARE(checkFlashMovie(longMovie), FlashMovieCheck::Whole);
        QVERIFY2(bytesRead() - before < 64 * 1024, qPrintable(QString::number(bytesRead() - before)));
        // Cut before its end tag, it is found out all the same.
        QVERIFY(QFile::resize(longMovie, length - 1));
        QCOMPARE(checkFlashMovie(longMovie), FlashMovieCheck::Damaged);
    }
};

VESK_TEST_MAIN(TestFlashMovie)
#include "tst_flashmovie.moc"
