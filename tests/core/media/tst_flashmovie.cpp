// Telling a Flash movie that may play from one that is damaged or cut short,
// over movies written by the gallery builder.
#include "core/media/FlashMovie.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/SwfWriter.h"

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
    }
    void check()
    {
        QFETCH(QByteArray, data);
        QFETCH(FlashMovieCheck, expected);
        QCOMPARE(checkFlashMovieData(data), expected);
        QTemporaryDir dir;
        QFile file(dir.filePath("movie.swf"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        file.close();
        QCOMPARE(checkFlashMovie(file.fileName()), expected);
    }

    void missingFile()
    {
        QTemporaryDir dir;
        QCOMPARE(checkFlashMovie(dir.filePath("none.swf")), FlashMovieCheck::Missing);
    }
};

VESK_TEST_MAIN(TestFlashMovie)
#include "tst_flashmovie.moc"
