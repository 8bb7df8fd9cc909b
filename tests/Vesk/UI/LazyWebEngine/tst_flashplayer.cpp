// Flash movies in the real web engine with the installation's player: the
// gallery's sample movie plays and is seen, sized to the movie or filling
// its page; a damaged or hostile movie is said instead, also one that only
// the player can tell, and a movie swapped after its check does not reach
// the page.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"

#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/SwfWriter.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Vesk::UI::Core::FlashWidget;

namespace {

QString writeMovie(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

// Pixels close to the colour in the picture.
int count(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 16 && qAbs(c.green() - colour.green()) < 16 &&
                qAbs(c.blue() - colour.blue()) < 16)
                ++n;
        }
    return n;
}

struct Window
{
    explicit Window(const QString& movie, bool stretch)
    {
        window.resize(640, 480);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        flash = new FlashWidget(&window);
        layout->addWidget(flash);
        flash->setFlashFilePath(movie, stretch);
        window.show();
    }
    QWidget window;
    FlashWidget* flash;
};

} // namespace

class TestFlashPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(FlashWidget::playerFolder() + "ruffle.js"),
                 "The Flash player is not installed: run scripts/install-deps and build again");
        if (!Vesk::UI::Core::IWebEngineViewFactory::instance())
            Vesk::UI::Core::IWebEngineViewFactory::setInstance(IWebEngineViewFactoryInstance());
    }

    // The movie builds up a red square, a green circle and a yellow
    // triangle over its blue stage and stops there: seeing the triangle
    // means it played through its frames.
    void sampleMoviePlays_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("movie size") << false;
        QTest::newRow("stretched") << true;
    }
    void sampleMoviePlays()
    {
        QFETCH(bool, stretch);
        QTemporaryDir dir;
        Window w(writeMovie(dir, "intro.swf", Vesk::Tools::sampleFlashMovie()), stretch);
        QTRY_VERIFY_WITH_TIMEOUT(w.flash->isPlaying() || !w.flash->message().isEmpty(), 120000);
        QVERIFY2(w.flash->message().isEmpty(), qPrintable(w.flash->message()));
        // The loading picture holds its room until the first frame is drawn.
        QTRY_VERIFY_WITH_TIMEOUT(!w.flash->isLoading(), 120000);
        if (stretch) {
            QTRY_COMPARE(w.flash->maximumSize(), QSize(65535, 65535));
            QTRY_COMPARE(w.flash->size(), w.window.size());
            // The movie takes the room it is given and needs none: the
            // window may shrink.
            QCOMPARE(w.flash->minimumSize(), QSize(0, 0));
        } else {
            QTRY_COMPARE(w.flash->minimumSize(), QSize(320, 240));
            QCOMPARE(w.flash->maximumSize(), QSize(320, 240));
        }
        const QList<QColor> colours{QColor(30, 90, 140), QColor(220, 50, 50), QColor(40, 170, 80),
                                    QColor(240, 190, 40)};
        QImage shot;
        const bool seen = QTest::qWaitFor(
            [&] {
                shot = w.window.grab().toImage();
                return std::all_of(colours.begin(), colours.end(),
                                   [&](const QColor& c) { return count(shot, c) > 500; });
            },
            120000);
        const QString path = qEnvironmentVariable("VESK_SCREENSHOT");
        if (!path.isEmpty())
            shot.save(path.arg(stretch ? "stretched" : "movie"));
        QVERIFY2(seen, "the movie's colours are not on screen");
        // Stretched, the stage is scaled up to fill the page.
        if (stretch)
            QVERIFY(count(shot, colours.at(1)) > 2 * 80 * 80);
    }

    // A movie cut short, a pipe in the movie's place and a movie of more
    // frames than the player shows are said at once; one whose content only
    // the player can judge is said when the player gives up. None leaves an
    // empty page. A movie swapped for another once it was checked plays as
    // it was checked.
    void hostileMovies_data()
    {
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QByteArray>("swappedIn");
        QTest::addColumn<QString>("message"); // none: it plays
        const QByteArray sample = Vesk::Tools::sampleFlashMovie();
        const QString damaged = "The Flash movie \u2066x.swf\u2069 is damaged and cannot be played.";
        const QString cannotPlay = "\u2066x.swf\u2069 is a Flash movie, which cannot be played here.";
        // A stage of no size, which the player cannot show.
        const QByteArray sizeless = Vesk::Tools::SwfWriter(QSize(0, 0), 12, Qt::blue).finish();
        QTest::newRow("cut short") << sample.left(sample.size() / 2) << false << QByteArray() << damaged;
        QTest::newRow("player gives up") << sizeless << false << QByteArray() << cannotPlay;
        QTest::newRow("a pipe") << QByteArray() << true << QByteArray() << damaged;
        QTest::newRow("swapped after its check") << sample << false << sizeless << QString();
        Vesk::Tools::SwfWriter longest(QSize(320, 240), 12, Qt::blue);
        for (int i = 0; i < 65535; ++i)
            longest.showFrame();
        QTest::newRow("65,535 frames, lzma")
            << Vesk::Tools::lzmaFlashMovie(longest.finish()) << false << QByteArray()
            << QString("The Flash movie \u2066x.swf\u2069 has %1 frames, which the player cannot show.")
                   .arg(QLocale().toString(65535));
    }
    void hostileMovies()
    {
        QFETCH(QByteArray, movie);
        QFETCH(bool, pipe);
        QFETCH(QByteArray, swappedIn);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.swf");
        if (pipe)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QCOMPARE(writeMovie(dir, "x.swf", movie), path);
        // Were the check waiting for a writer, this lets it go.
        const auto release = qScopeGuard([&] {
            const int fd = pipe ? ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK) : -1;
            if (fd >= 0)
                ::close(fd);
        });
        Window w(path, false);
        if (!swappedIn.isEmpty()) {
            // Checked: the page is made, and has not read the movie yet.
            QTRY_VERIFY_WITH_TIMEOUT(w.flash->webView(), 60000);
            QVERIFY(!w.flash->isPlaying());
            QCOMPARE(writeMovie(dir, "swapped.swf", swappedIn), dir.filePath("swapped.swf"));
            QVERIFY(::rename(QFile::encodeName(dir.filePath("swapped.swf")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        }
        if (message.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(w.flash->isPlaying() || !w.flash->message().isEmpty(), 120000);
            QVERIFY2(w.flash->message().isEmpty(), qPrintable(w.flash->message()));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.flash->message(), message, 120000);
        QVERIFY(!w.flash->isPlaying());
        QVERIFY(!w.flash->webView() || w.flash->webView()->isHidden());
        auto* label = w.flash->findChild<QLabel*>("lbl_message");
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
    }
};

VESK_TEST_MAIN(TestFlashPlayer)
#include "tst_flashplayer.moc"
