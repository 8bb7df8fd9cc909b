// The readers and renderers of book markup under random mutation: a plain
// loop from small seeds, for a fixed number of rounds in the suite.
//
// Longer by hand, from the build folder:
//   VESK_FUZZ_SECONDS=600 tests/bin/tst_markupfuzz      (ten minutes)
//   VESK_FUZZ_ROUNDS=200000 VESK_FUZZ_SEED=7 tests/bin/tst_markupfuzz
// An input that breaks a rule is written to markup-fuzz-failure.bin in the
// test's home folder; VESK_FUZZ_INPUT=<file> checks one input again.
#include "MarkupFuzz.h"

#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

namespace {

// Large enough to reach every limit of the readers by repetition.
constexpr int kMaxInput = 1 << 20;

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_random(seed)
    {
        for (const QString& t : MarkupFuzz::tokens())
            m_tokens << t.toUtf8();
    }

    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }

    QByteArray mutate(QByteArray data)
    {
        const int rounds = 1 + below(4);
        for (int r = 0; r < rounds; ++r) {
            const int size = data.size();
            const int at = below(size + 1);
            switch (below(8)) {
            case 0: // a byte in, any byte
                data.insert(at, char(below(256)));
                break;
            case 1: // a stretch out
                data.remove(at, 1 + below(16));
                break;
            case 2: // a bit flipped
                if (size > 0)
                    data[at % size] = char(data.at(at % size) ^ (1 << below(8)));
                break;
            case 3: // a token in
            case 4:
                data.insert(at, m_tokens.at(below(m_tokens.size())));
                break;
            case 5: { // a stretch repeated, now and then past every limit
                const int length = 1 + below(std::min(16, std::max(1, size - at)));
                const QByteArray piece =
                    size > 0 ? data.mid(at, length) : m_tokens.at(below(m_tokens.size()));
                const int times = below(10) == 0 ? 1 + below(30000) : 1 + below(300);
                data.insert(at, piece.repeated(times));
                break;
            }
            case 6: { // a stretch copied elsewhere
                const QByteArray piece = data.mid(below(size), 1 + below(32));
                data.insert(at, piece);
                break;
            }
            default: // a token wrapped around a stretch, as an element
                data.insert(std::min(at + below(32), int(data.size())), QByteArray("</b>"));
                data.insert(at, QByteArray("<b>"));
                break;
            }
        }
        if (data.size() > kMaxInput)
            data.truncate(kMaxInput);
        return data;
    }

private:
    QRandomGenerator m_random;
    QVector<QByteArray> m_tokens;
};

} // namespace

class TestMarkupFuzz : public QObject
{
    Q_OBJECT

    // Fails with the input kept for a second look.
    void report(const QByteArray& input, const QString& failure)
    {
        const QString path = Vesk::Testing::testHome() + QStringLiteral("/markup-fuzz-failure.bin");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(input);
        QFAIL(qPrintable(QStringLiteral("%1\n   input (%2 bytes, in %3): %4")
                             .arg(failure)
                             .arg(input.size())
                             .arg(path, QString::fromLatin1(input.left(200).toPercentEncoding()))));
    }

private slots:
    void seedsHold()
    {
        for (const QString& seed : MarkupFuzz::seeds()) {
            const QString failure = MarkupFuzz::check(seed.toUtf8());
            QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral(": ") + seed));
        }
    }

    void mutationsHold()
    {
        if (qEnvironmentVariableIsSet("VESK_FUZZ_INPUT")) {
            QFile file(qEnvironmentVariable("VESK_FUZZ_INPUT"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray input = file.readAll();
            const QString failure = MarkupFuzz::check(input);
            if (!failure.isEmpty())
                report(input, failure);
            return;
        }
        const quint32 seed = quint32(environmentNumber("VESK_FUZZ_SEED", 20240613));
        const int rounds = environmentNumber("VESK_FUZZ_ROUNDS", 5000);
        const qint64 seconds = environmentNumber("VESK_FUZZ_SECONDS", 0);
        Mutator mutator(seed);
        QVector<QByteArray> corpus;
        for (const QString& s : MarkupFuzz::seeds())
            corpus << s.toUtf8();
        QElapsedTimer clock;
        clock.start();
        int done = 0;
        for (; seconds > 0 ? clock.elapsed() < seconds * 1000 : done < rounds; ++done) {
            QByteArray input = mutator.mutate(corpus.at(mutator.below(corpus.size())));
            // Now and then as UTF-16, so that stray surrogates come in.
            if (mutator.below(16) == 0)
                input = QByteArray(1, char(0xFF)) +
                        QByteArray(reinterpret_cast<const char*>(MarkupFuzz::markupOf(input).utf16()),
                                   MarkupFuzz::markupOf(input).size() * 2);
            const QString failure = MarkupFuzz::check(input);
            if (!failure.isEmpty()) {
                report(input, failure);
                return;
            }
            // Keep some, small ones mostly, to build on.
            if (input.size() < 4096 && mutator.below(4) == 0)
                corpus << input;
            if (corpus.size() > 512)
                corpus.remove(mutator.below(corpus.size()));
        }
        qInfo("%d inputs from seed %u in %lld ms", done, seed, clock.elapsed());
    }
};

int main(int argc, char** argv)
{
    // A run by hand may outlast QtTest's limit on a test function.
    if ((qEnvironmentVariableIsSet("VESK_FUZZ_SECONDS") || qEnvironmentVariableIsSet("VESK_FUZZ_ROUNDS")) &&
        !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(7 * 24 * 3600 * 1000));
    Vesk::Testing::isolateUserFolders();
    TestMarkupFuzz test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_markupfuzz.moc"
