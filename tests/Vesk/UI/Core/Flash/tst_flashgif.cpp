// The Flash page: built on the first show for the installation's player,
// playing a copy of the movie it checked, sized by what the page measures,
// and saying so when the movie is missing or damaged or the player cannot
// play it. The GIF overlay: placed by
// alignment and offset, played on hover, reporting clicks.

#include "core/settings/Settings.h"
#include "tests/support/RunShown.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/SwfWriter.h"
#include "Vesk/UI/Core/Animation/AnimationResizableWidget.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/Gif/GifWidget.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include <QLabel>
#include <QLocale>
#include <QMovie>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTranslator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Vesk::UI::Core::FlashWidget;
using Vesk::UI::Core::GifWidget;
using Vesk::UI::Core::IWebEngineView;

namespace {

// Remembers what it is asked; scripts are answered by the test.
class RecordingView : public IWebEngineView
{
public:
    explicit RecordingView(QWidget* parent) : IWebEngineView(parent) { last() = this; }
    void setUrl(const QUrl& url) override { urls << url; }
    void setHtml(const QString& html, const QUrl& base) override
    {
        this->html = html;
        baseUrl = base;
    }
    void setPluginsEnabled(bool enabled) override { plugins = enabled; }
    void setPlaybackRequiresGesture(bool required) override { gesture = required; }
    void registerObject(const QString& name, QObject* object) override { objects[name] = object; }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> callback) override
    {
        scripts << script;
        callbacks << callback;
    }
    // Answers the last script that contains `part`.
    void answer(const QString& part, const QVariant& value)
    {
        for (int i = scripts.size() - 1; i >= 0; --i)
            if (scripts.at(i).contains(part)) {
                callbacks.at(i)(value);
                return;
            }
        QFAIL(qPrintable("no script with " + part));
    }
    void loaded() { emit loadFinished(true); }
    // What the page's script says through the object "flash" of the movie
    // with that number (the page's first is 1).
    void tell(const char* call, int movie = 1, int width = 0, int height = 0)
    {
        QObject* bridge = objects.value("flash");
        QVERIFY(bridge);
        if (qstrcmp(call, "moviePlayed") == 0)
            QVERIFY(QMetaObject::invokeMethod(bridge, call, Q_ARG(int, movie), Q_ARG(int, width),
                                              Q_ARG(int, height)));
        else
            QVERIFY(QMetaObject::invokeMethod(bridge, call, Q_ARG(int, movie)));
    }

    static QPointer<RecordingView>& last()
    {
        static QPointer<RecordingView> view;
        return view;
    }

    QList<QUrl> urls;
    QString html;
    QUrl baseUrl;
    bool plugins = false;
    bool gesture = true;
    QHash<QString, QObject*> objects;
    QStringList scripts;
    QList<std::function<void(const QVariant&)>> callbacks;
};

bool g_noViews = false;

class RecordingFactory : public Vesk::UI::Core::IWebEngineViewFactory
{
public:
    IWebEngineView* create(QWidget* parent) const override
    {
        return g_noViews ? nullptr : new RecordingView(parent);
    }
};

const QString kSizeScript(
    "getwidth=function(){return document.body.scrollWidth+','+document.body.scrollHeight;};getwidth()");

// A page in a shown window.
struct Page
{
    Page()
    {
        RecordingView::last() = nullptr;
        window.resize(800, 600);
        auto* layout = new QHBoxLayout(&window);
        flash = new FlashWidget(&window);
        layout->addWidget(flash);
    }
    // The view made once the movie was judged (off the GUI thread); none
    // when a message took its place or no view was made.
    RecordingView* show()
    {
        window.show();
        static_cast<void>(QTest::qWaitFor([this] { return flash->webView() || !flash->isLoading(); }, 10000));
        return dynamic_cast<RecordingView*>(flash->webView());
    }
    QWidget window;
    FlashWidget* flash;
};

// A GIF of solid frames, one palette colour each: written by hand, since
// Qt writes no GIF. Each frame's codes restart the table every two pixels,
// so every code is three bits wide.
QByteArray gif(const QSize& size, const QList<QColor>& frames)
{
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    word(size.width());
    word(size.height());
    out.append(char(0xF1)); // a table of four colours
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < frames.size() ? frames.at(i) : QColor(Qt::black);
        out.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int f = 0; f < frames.size(); ++f) {
        out.append("\x21\xF9\x04\x00", 4);
        word(5); // 50 ms
        out.append(char(0)).append(char(0));
        out.append(char(0x2C));
        word(0);
        word(0);
        word(size.width());
        word(size.height());
        out.append(char(0));
        out.append(char(2));
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto code = [&](int c) {
            bits |= quint32(c) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        const int pixels = size.width() * size.height();
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0)
                code(4);
            code(f);
        }
        code(5);
        if (count > 0)
            data.append(char(bits & 0xff));
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size())).append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file of a page's movie address, escaped for an attribute.
QString copiedMovie(QString address)
{
    return QUrl(address.replace("&#39;", "'")).toLocalFile();
}

QString writePng(const QTemporaryDir& dir, const QString& name, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    const QString file = dir.filePath(name);
    return image.save(file) ? file : QString();
}

} // namespace

class FlashGifTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<RecordingFactory>());
        // An installation whose player is a file of that name.
        Vesk::Settings::setApplicationDirPath(m_root.path());
        QVERIFY(QDir().mkpath(FlashWidget::playerFolder()));
        QFile player(FlashWidget::playerFolder() + "ruffle.js");
        QVERIFY(player.open(QIODevice::WriteOnly));
    }

    // Each test starts without a page kept from the one before.
    void init() { FlashWidget::releaseKeptPage(); }

    // A Flash movie: an embedding page on the first show, then the size the
    // page measures. Without stretch the widget is exactly that size.
    void flashPageTakesTheMeasuredSize_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("movie size") << false;
        QTest::newRow("stretched") << true;
    }
    void flashPageTakesTheMeasuredSize()
    {
        QFETCH(bool, stretch);
        QTemporaryDir dir;
        const QString movie = writeFile(dir, "intro.swf", Vesk::Tools::sampleFlashMovie());
        // The copy the page plays is made in the temporary folder, here one
        // whose name has a quote and brackets.
        const QString temporary = dir.filePath("it's <a> place");
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray oldTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemporary); });
        Page page;
        page.flash->setFlashFilePath(movie, stretch);
        QCOMPARE(page.flash->maximumSize(), QSize(0, 0));
        RecordingView* view = page.show();
        QVERIFY(view);
        QVERIFY(view->plugins);
        QVERIFY(!view->gesture); // its sound plays without a click
        QVERIFY(view->urls.isEmpty());
        // The installation's player, by its file address.
        QVERIFY(view->html.contains(
            "<script src='" + QUrl::fromLocalFile(FlashWidget::playerFolder()).toString() + "ruffle.js'>"));
        // The movie is named by its copy's escaped file address: the quote
        // in its folder's name does not end the attribute.
        const QString folder =
            QUrl::fromLocalFile(temporary).toString(QUrl::FullyEncoded).replace("'", "&#39;");
        QVERIFY2(folder.endsWith("/it&#39;s%20%3Ca%3E%20place"), qPrintable(folder));
        const auto embed = QRegularExpression("<embed src='([^']*)'").match(view->html);
        QVERIFY2(embed.hasMatch() && embed.captured(1).startsWith(folder + "/"), qPrintable(view->html));
        QVERIFY(view->html.contains("<param value='" + embed.captured(1) + "'>"));
        const QString copy = copiedMovie(embed.captured(1));
        QCOMPARE(readFile(copy), Vesk::Tools::sampleFlashMovie());
        // No placeholder is left (a percent sign before a hex digit is the
        // address's own escape).
        QVERIFY(!view->html.contains(QRegularExpression("%[1-3](?![0-9A-Fa-f])")));
        QCOMPARE(view->html.contains("style='width:100%;height:100%'"), stretch);
        QCOMPARE(view->baseUrl, QUrl::fromLocalFile(dir.path() + "/"));

        view->loaded();
        QCOMPARE(view->scripts, QStringList{kSizeScript});
        view->answer(kSizeScript, "640,480");
        QCOMPARE(page.flash->minimumSize(), QSize(640, 480));
        QCOMPARE(page.flash->maximumSize(), stretch ? QSize(65535, 65535) : QSize(640, 480));
        QVERIFY(page.flash->message().isEmpty());
        // Once the player runs the movie, the page is measured again.
        QVERIFY(!page.flash->isPlaying());
        view->tell("moviePlayed", 1, 320, 240);
        QVERIFY(page.flash->isPlaying());
        // The player has the movie: its copy is gone.
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(view->scripts.size(), 2);
        view->answer(kSizeScript, "320,240");
        QCOMPARE(page.flash->minimumSize(), QSize(320, 240));

        // Answers that are not two numbers change nothing.
        for (const char* odd : {"800", "1,2,3", ""}) {
            view->loaded();
            view->answer(kSizeScript, odd);
            QCOMPARE(page.flash->minimumSize(), QSize(320, 240));
        }
        // A path set after the first show is not loaded.
        page.flash->setFlashFilePath(writeFile(dir, "other.swf", Vesk::Tools::sampleFlashMovie()), stretch);
        page.window.hide();
        page.window.show();
        QVERIFY(!view->html.contains("other.swf"));
    }

    // When the player gives up on the movie the page says so in place of
    // the empty movie, and later measurements do not collapse it; without
    // a player in the installation it says so at once.
    void flashThatCannotPlaySaysSo()
    {
        QTemporaryDir dir;
        const QString movie = writeFile(dir, "intro.swf", Vesk::Tools::sampleFlashMovie());
        Page page;
        page.flash->setFlashFilePath(movie, true);
        RecordingView* view = page.show();
        view->loaded();
        view->tell("movieFailed");
        view->answer(kSizeScript, "10,10");
        QCOMPARE(page.flash->message(),
                 QString("\u2066intro.swf\u2069 is a Flash movie, which cannot be played here."));
        QVERIFY(view->isHidden());
        QCOMPARE(page.flash->minimumSize(), QSize(0, 0));
        QCOMPARE(page.flash->maximumSize(), QSize(65535, 65535));
        auto* label = page.flash->findChild<QLabel*>("lbl_message");
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        // A late word of the player changes nothing.
        view->tell("moviePlayed", 1, 320, 240);
        QVERIFY(!page.flash->isPlaying());

        QVERIFY(QFile::rename(FlashWidget::playerFolder() + "ruffle.js", dir.filePath("ruffle.js")));
        Page bare;
        bare.flash->setFlashFilePath(movie, true);
        QVERIFY(!bare.show());
        QCOMPARE(bare.flash->message(),
                 QString("\u2066intro.swf\u2069 is a Flash movie, which cannot be played here."));
        QVERIFY(QFile::rename(dir.filePath("ruffle.js"), FlashWidget::playerFolder() + "ruffle.js"));
    }

    // In a right-to-left interface the page's message reads so, and the
    // movie's name in it left to right.
    void messageInARightToLeftInterface()
    {
        QTranslator persian;
        QVERIFY(persian.load(Vesk::Testing::buildRoot() + "/Translations/Vesk_fa.qm"));
        QCoreApplication::installTranslator(&persian);
        const auto restore = qScopeGuard([&persian] { QCoreApplication::removeTranslator(&persian); });
        QTemporaryDir dir;
        const QString movie = writeFile(dir, "intro.swf", Vesk::Tools::sampleFlashMovie());
        QVERIFY(QFile::rename(FlashWidget::playerFolder() + "ruffle.js", dir.filePath("ruffle.js")));
        const auto back = qScopeGuard(
            [&dir] { QFile::rename(dir.filePath("ruffle.js"), FlashWidget::playerFolder() + "ruffle.js"); });
        Page bare;
        bare.flash->setFlashFilePath(movie, true);
        QVERIFY(!bare.show());
        auto* label = bare.flash->findChild<QLabel*>("lbl_message");
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        const QString reading = Vesk::Testing::howRunReads(label, "intro.swf", Qt::RightToLeft);
        QVERIFY2(reading.isEmpty(), qPrintable(reading));
    }

    // The loading picture stands in for the movie from the first show until
    // the page says the movie's first frame is drawn; a message in place of
    // the movie takes it away too.
    void loadingPictureUntilTheFirstFrame()
    {
        QTemporaryDir dir;
        Page page;
        page.flash->setFlashFilePath(writeFile(dir, "intro.swf", Vesk::Tools::sampleFlashMovie()), true);
        RecordingView* view = page.show();
        QVERIFY(view);
        auto* loading = page.flash->findChild<QLabel*>("lbl_loading");
        QVERIFY(loading);
        QTRY_COMPARE(loading->geometry(), page.flash->rect());
        QVERIFY(page.flash->isLoading() && loading->isVisible());
        QVERIFY(!page.flash->rect().isEmpty());
        view->loaded();
        view->answer(kSizeScript, "0,0");
        view->tell("moviePlayed", 1, 320, 240);
        QVERIFY(page.flash->isPlaying());
        QVERIFY(loading->isVisible()); // started, not drawn yet
        view->tell("firstFrameDrawn");
        QVERIFY(!page.flash->isLoading() && !loading->isVisible());

        Page failing;
        failing.flash->setFlashFilePath(writeFile(dir, "other.swf", Vesk::Tools::sampleFlashMovie()), true);
        view = failing.show();
        QVERIFY(failing.flash->isLoading());
        view->loaded();
        view->tell("movieFailed");
        QVERIFY(!failing.flash->isLoading());
        QVERIFY(!failing.flash->message().isEmpty());
    }

    // A movie's page outlives its widget, shown outside the window's area:
    // the next movie in the window plays in it, with its player ready, and
    // what the page says about the movie before is not heard. A page whose
    // player gave up is not kept.
    void nextMovieTakesTheKeptPage()
    {
        QTemporaryDir dir;
        const QByteArray sample = Vesk::Tools::sampleFlashMovie();
        Page page;
        page.flash->setFlashFilePath(writeFile(dir, "one.swf", sample), true);
        QPointer<RecordingView> view = page.show();
        QVERIFY(view);
        view->loaded();
        view->tell("moviePlayed", 1, 320, 240);
        view->tell("firstFrameDrawn");
        const QString html = view->html;
        delete page.flash;
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), &page.window);
        QVERIFY(view->isVisible());
        QVERIFY(!page.window.rect().intersects(view->geometry()));
        QCOMPARE(view->scripts.last(), QString("vsStop()"));

        auto* next = new FlashWidget(&page.window);
        page.window.layout()->addWidget(next);
        const QString second = writeFile(dir, "it's \"two\".swf", sample);
        next->setFlashFilePath(second, false);
        QTRY_COMPARE(next->webView(), view.data());
        QCOMPARE(view->parentWidget(), next);
        QCOMPARE(view->html, html); // not loaded again
        // It plays the copy of the movie that was checked.
        const auto play = QRegularExpression("^vsPlay.apply\\(null, \\[\"([^\"]*)\",false,2\\]\\)$")
                              .match(view->scripts.last());
        QVERIFY2(play.hasMatch(), qPrintable(view->scripts.last()));
        QVERIFY(play.captured(1) != QUrl::fromLocalFile(second).toString(QUrl::FullyEncoded));
        QCOMPARE(readFile(copiedMovie(play.captured(1))), sample);
        QVERIFY(next->isLoading());
        // Late words about the first movie.
        view->tell("moviePlayed", 1, 320, 240);
        view->tell("firstFrameDrawn", 1);
        QVERIFY(!next->isPlaying() && next->isLoading());
        view->tell("moviePlayed", 2, 320, 240);
        QVERIFY(next->isPlaying());
        view->answer(kSizeScript, "320,240");
        QCOMPARE(next->maximumSize(), QSize(320, 240));
        view->tell("firstFrameDrawn", 2);
        QVERIFY(!next->isLoading());

        view->tell("movieFailed", 2);
        QVERIFY(!next->message().isEmpty());
        delete next;
        QVERIFY(!view);
    }

    // The movie is judged off the GUI thread, the loading picture up
    // meanwhile. A pipe in its place is no movie file: it is said at once,
    // not waited for, and nothing is left for the application's end to wait
    // on.
    void movieIsJudgedOffTheGuiThread()
    {
        QTemporaryDir dir;
        const QByteArray pipe = QFile::encodeName(dir.filePath("slow.swf"));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        // Were the check waiting for a writer, this lets it go.
        const auto release = qScopeGuard([&] {
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        Page page;
        page.flash->setFlashFilePath(QFile::decodeName(pipe), true);
        page.window.show();
        QVERIFY(page.flash->isLoading());
        QTRY_COMPARE(page.flash->message(),
                     QString("The Flash movie \u2066slow.swf\u2069 is damaged and cannot be played."));
        QVERIFY(!page.flash->isLoading());
        QVERIFY(!page.flash->webView());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    }

    // A movie of 65,535 frames, which the player shows as a blank stage
    // for good, is said, in the interface's digits.
    void movieOfTooManyFramesIsSaid()
    {
        Vesk::Tools::SwfWriter writer(QSize(320, 240), 12, Qt::blue);
        writer.place(writer.defineRectangle(QRect(10, 10, 40, 40), Qt::red), 1);
        for (int i = 0; i < 65535; ++i)
            writer.showFrame();
        QTemporaryDir dir;
        const QString movie = writeFile(dir, "long.swf", writer.finish());
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Page page;
        page.flash->setFlashFilePath(movie, true);
        QVERIFY(!page.show());
        QLocale::setDefault(QLocale::c());
        QCOMPARE(page.flash->message(),
                 QString("The Flash movie \u2066long.swf\u2069 has %1 frames, which the player "
                         "cannot show.")
                     .arg(QLocale(QLocale::Persian, QLocale::Iran).toString(65535)));
        QVERIFY(page.flash->message().contains(QString::fromUtf8("۶۵")));
    }

    // A movie file that is not there or is damaged is said and nothing is
    // loaded; without a web module the widget stays collapsed.
    void missingMovieOrNoWebModule()
    {
        Page missing;
        missing.flash->setFlashFilePath("/nonexistent/intro.swf", false);
        QVERIFY(!missing.show());
        QCOMPARE(missing.flash->message(), QString("The file \u2066intro.swf\u2069 does not exist."));
        QCOMPARE(missing.flash->maximumSize(), QSize(65535, 65535));

        QTemporaryDir dir;
        Page damaged;
        damaged.flash->setFlashFilePath(writeFile(dir, "cut.swf", "FWS\x08\xff\x00\x00\x00"), false);
        QVERIFY(!damaged.show());
        QCOMPARE(damaged.flash->message(),
                 QString("The Flash movie \u2066cut.swf\u2069 is damaged and cannot be played."));

        g_noViews = true;
        Page bare;
        bare.flash->setFlashFilePath(writeFile(dir, "intro.swf", Vesk::Tools::sampleFlashMovie()), false);
        QVERIFY(!bare.show());
        QVERIFY(!bare.flash->webView());
        QVERIFY(bare.flash->message().isEmpty());
        QVERIFY(!bare.flash->isLoading());
        QTRY_COMPARE(bare.flash->size(), QSize(0, 0));
        g_noViews = false;
    }

    // An HTML5 page is loaded from its file and measured by nobody.
    void html5PageLoadsTheFile()
    {
        Page page;
        page.flash->setHtml5FilePath("/data/anim/index.html");
        QCOMPARE(page.flash->maximumSize(), QSize(65535, 65535));
        RecordingView* view = page.show();
        QCOMPARE(view->urls, QList<QUrl>{QUrl::fromLocalFile("/data/anim/index.html")});
        view->loaded();
        QVERIFY(view->scripts.isEmpty());
        QVERIFY(view->html.isEmpty());
    }

    void gifPlacement_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("parent");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("bottom right") << int(Qt::AlignRight | Qt::AlignBottom) << QPoint(-10, -10)
                                      << QSize(400, 300) << QSize(50, 40) << QPoint(340, 250);
        QTest::newRow("centre, odd sizes")
            << int(Qt::AlignCenter) << QPoint() << QSize(401, 301) << QSize(51, 41) << QPoint(175, 130);
        QTest::newRow("left top") << int(Qt::AlignLeft | Qt::AlignTop) << QPoint(5, 7) << QSize(400, 300)
                                  << QSize(50, 40) << QPoint(5, 7);
        QTest::newRow("right and left at once")
            << int(Qt::AlignRight | Qt::AlignLeft | Qt::AlignVCenter) << QPoint() << QSize(400, 300)
            << QSize(50, 40) << QPoint(0, 130);
    }
    void gifPlacement()
    {
        QFETCH(int, alignment);
        QFETCH(QPoint, offset);
        QFETCH(QSize, parent);
        QFETCH(QSize, image);
        QFETCH(QPoint, at);
        QTemporaryDir dir;
        QWidget host;
        host.resize(parent);
        GifWidget* overlay = Vesk::UI::Core::showGifWidget(writePng(dir, "still.png", image), &host,
                                                           Qt::Alignment(alignment), offset, false, QSize());
        QCOMPARE(overlay->pos(), at);
        QCOMPARE(overlay->size(), image);
        QCOMPARE(overlay->scaledSize(), QSize(-1, -1));
        // The parent grows: the overlay follows.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.resize(parent + QSize(100, 0));
        const bool right = (alignment & Qt::AlignHorizontal_Mask) == Qt::AlignRight;
        const bool centre = (alignment & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
        QCOMPARE(overlay->x(), at.x() + (right ? 100 : centre ? 50 : 0));
        overlay->setOffset(offset + QPoint(1, 1));
        QCOMPARE(overlay->y(), at.y() + 1);
    }

    // A GIF plays; with hover play only while the mouse is over it, from
    // its first frame each time.
    void gifPlaysOnHover()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir, "ANIM.GIF", gif(QSize(10, 8), {Qt::red, Qt::green, Qt::blue}));
        QWidget host;
        host.resize(200, 100);
        GifWidget always(file, &host, Qt::AlignLeft, QPoint(), false, QSize());
        QVERIFY(always.movie() && always.movie()->isValid());
        QCOMPARE(always.movie()->frameCount(), 3);
        QCOMPARE(always.movie()->state(), QMovie::Running);

        GifWidget hover(file, &host, Qt::AlignRight, QPoint(), true, QSize(20, 16));
        QCOMPARE(hover.scaledSize(), QSize(20, 16));
        QCOMPARE(hover.movie()->state(), QMovie::NotRunning);
        QCOMPARE(hover.movie()->currentFrameNumber(), 0);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&hover, &enter);
        QCOMPARE(hover.movie()->state(), QMovie::Running);
        QTRY_VERIFY(hover.movie()->currentFrameNumber() > 0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&hover, &leave);
        QCOMPARE(hover.movie()->state(), QMovie::NotRunning);
        QCoreApplication::sendEvent(&hover, &enter);
        QCOMPARE(hover.movie()->currentFrameNumber(), 0);

        // A file named .gif that is no movie stays blank and ignores hover.
        GifWidget broken(writeFile(dir, "broken.gif", "not a picture"), &host, Qt::AlignLeft, QPoint(), true,
                         QSize());
        QVERIFY(broken.movie() && !broken.movie()->isValid());
        QCoreApplication::sendEvent(&broken, &enter);
        QCOMPARE(broken.movie()->state(), QMovie::NotRunning);
    }

    void gifClicksAndMissingFiles()
    {
        QTemporaryDir dir;
        QWidget host;
        host.resize(200, 100);
        GifWidget overlay(writePng(dir, "b.png", QSize(20, 20)), &host, Qt::AlignLeft, QPoint(), false,
                          QSize());
        QSignalSpy clicked(&overlay, &GifWidget::clicked);
        QTest::mouseClick(&overlay, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        overlay.setTransparentMouseEvents();
        QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));

        // A missing file: an empty label, neither placed nor shown.
        GifWidget missing(dir.filePath("none.gif"), &host, Qt::AlignRight | Qt::AlignBottom, QPoint(), false,
                          QSize());
        QVERIFY(!missing.movie());
        QVERIFY(missing.pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(missing.pos(), QPoint(0, 0));

        // Without a parent the overlay is a window of its own, never moved.
        GifWidget alone(writePng(dir, "c.png", QSize(20, 20)), nullptr, Qt::AlignRight, QPoint(30, 30), false,
                        QSize());
        QVERIFY(alone.isWindow() && alone.isVisible());
        const QPoint where = alone.pos();
        alone.setOffset(QPoint(90, 90));
        QCOMPARE(alone.pos(), where);
    }

    // The animated show: the movie starts at 10 x 10 and the overlay flies
    // in once the parent is shown.
    void gifWithAnimation()
    {
        QTemporaryDir dir;
        const QString file = writeFile(dir, "a.gif", gif(QSize(10, 10), {Qt::red, Qt::green}));
        QWidget host;
        host.resize(400, 300);
        GifWidget* overlay = Vesk::UI::Core::showGifWidgetWithAnimation(file, &host, Qt::AlignCenter,
                                                                        QPoint(), false, QSize());
        QCOMPARE(overlay->scaledSize(), QSize(10, 10));
        auto* animation = host.findChild<Vesk::UI::Core::AnimationResizableWidget*>();
        QVERIFY(animation);
        QCOMPARE(animation->geometryAnimation()->targetObject(), overlay);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_COMPARE(animation->group()->state(), QAbstractAnimation::Running);
        QVERIFY(overlay->isVisible());
        QCOMPARE(animation->geometryAnimation()->endValue().toRect(), QRect(150, 170, 120, 120));
    }

private:
    QTemporaryDir m_root;
};

VESK_TEST_MAIN(FlashGifTest)
#include "tst_flashgif.moc"
