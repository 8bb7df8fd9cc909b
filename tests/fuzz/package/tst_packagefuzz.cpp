// The package fuzz target without libFuzzer: random mutations of the seeds
// for a fixed number of iterations, the same every run. By hand it runs
// longer or otherwise:
//   VESK_FUZZ_ITERATIONS=n   how many inputs (0: no limit)
//   VESK_FUZZ_SECONDS=s      stop after that time
//   VESK_FUZZ_SEED=n         another sequence of mutations
//   VESK_FUZZ_INPUT=file     run that one input only
// The input being run is kept in fuzz-input.bin in the test's home folder,
// so that one that crashes stays behind.

#include "PackageFuzz.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {

// Values that sit on the edges of ZIP and SQLite fields.
const quint32 edges[] = {0u,      1u,      0x7fu,    0x80u,       0xffu,       0x100u,
                         0x7fffu, 0xffffu, 0x10000u, 0x7fffffffu, 0x80000000u, 0xffffffffu};

void mutate(QByteArray& input, QRandomGenerator& random)
{
    // Byte 0 picks the mode; the rest is the payload.
    const int size = input.size();
    if (size < 2) {
        input.append(char(random.bounded(256)));
        return;
    }
    const int at = 1 + int(random.bounded(size - 1));
    switch (random.bounded(8)) {
    case 0:
        input[at] = char(input.at(at) ^ (1 << random.bounded(8)));
        break;
    case 1:
        input[at] = char(edges[random.bounded(int(std::size(edges)))]);
        break;
    case 2: {
        quint32 value = edges[random.bounded(int(std::size(edges)))];
        for (int i = 0; i < 4 && at + i < size; ++i, value >>= 8)
            input[at + i] = char(value & 0xff);
        break;
    }
    case 3: {
        QByteArray bytes;
        for (int i = int(random.bounded(1, 17)); i > 0; --i)
            bytes.append(char(random.bounded(256)));
        input.insert(at, bytes);
        break;
    }
    case 4:
        input.remove(at, int(random.bounded(1, 65)));
        break;
    case 5: {
        const int from = 1 + int(random.bounded(size - 1));
        input.insert(at, input.mid(from, int(random.bounded(1, 65))));
        break;
    }
    case 6:
        input.truncate(at);
        break;
    case 7:
        // The high bit of the mode keeps a package's signature as it is.
        input[0] = char(input.at(0) ^ 0x80);
        break;
    }
}

class PackageFuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void mutationsBreakNothing()
    {
        const QString single = qEnvironmentVariable("VESK_FUZZ_INPUT");
        if (!single.isEmpty()) {
            QFile file(single);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray input = file.readAll();
            PackageFuzz::runOne(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
            return;
        }
        const QVector<QByteArray> seeds = PackageFuzz::seeds();
        QVERIFY(!seeds.isEmpty());
        const qint64 iterations =
            qEnvironmentVariable("VESK_FUZZ_ITERATIONS", QStringLiteral("1500")).toLongLong();
        const qint64 seconds = qEnvironmentVariable("VESK_FUZZ_SECONDS").toLongLong();
        QRandomGenerator random(qEnvironmentVariable("VESK_FUZZ_SEED", QStringLiteral("1")).toUInt());
        QFile keep(Vesk::Testing::testHome() + QStringLiteral("/fuzz-input.bin"));

        // The seeds themselves pass every check.
        for (const QByteArray& seed : seeds)
            PackageFuzz::runOne(reinterpret_cast<const uint8_t*>(seed.constData()), size_t(seed.size()));

        QElapsedTimer timer;
        timer.start();
        qint64 done = 0;
        while ((iterations == 0 || done < iterations) && (seconds == 0 || timer.elapsed() < seconds * 1000)) {
            QByteArray input = seeds.at(int(random.bounded(seeds.size())));
            for (int n = int(random.bounded(1, 9)); n > 0; --n)
                mutate(input, random);
            if (keep.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                keep.write(input);
                keep.close();
            }
            PackageFuzz::runOne(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
            ++done;
        }
        qInfo("%lld inputs in %lld ms", done, timer.elapsed());
    }
};

} // namespace

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    // QtTest ends a test function after five minutes; a long run by hand
    // gets the time it asks for.
    const qint64 seconds = qEnvironmentVariable("VESK_FUZZ_SECONDS").toLongLong();
    if (seconds > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 300) * 1000));
    QCoreApplication app(argc, argv);
    PackageFuzzTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_packagefuzz.moc"
