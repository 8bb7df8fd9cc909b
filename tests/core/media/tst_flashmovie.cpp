// Telling a Flash movie that may play from one that is damaged or cut short,
// over movies written by the gallery builder.
#include "core/media/FlashMovie.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/SwfWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

using Vesk::Media::checkFlashMovie;
using Vesk::Media::checkFlashMovieData;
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
        QTest::newRow("lzma, whole by its lengths")
            << zws + QByteArray(5 + 0x40, 'x') << FlashMovieCheck::Whole;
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

    void missingFile()
    {
        QTemporaryDir dir;
        QCOMPARE(checkFlashMovie(dir.filePath("none.swf")), FlashMovieCheck::Missing);
    }
};

VESK_TEST_MAIN(TestFlashMovie)
#include "tst_flashmovie.moc"
