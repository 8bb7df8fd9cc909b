// The play bar and the media show over the process's one player: volume,
// the audio output, a missing file fetched from a disk, and video painted
// through the show's surface.
#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"
#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"
#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"
#include "Vesk/UI/Player/Player/SystemMediaPlayer.h"
#include "Vesk/UI/Player/Player/VideoWidgetSurface.h"

#include "core/base/CopyFileInThread.h"
#include "core/base/Utility.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"
#include "tests/support/RunShown.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "tools/webdouble/WebDouble.h"

#include <QAudioOutputSelectorControl>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QVideoSurfaceFormat>

using namespace Vesk::UI::Core;
using Vesk::UI::Player::SystemMediaPlayer;
using Vesk::UI::Player::VideoWidgetSurface;

namespace {

// An output selector held in memory, so the choice of output can be checked without audio
// hardware. Setting the active output just stores the name and emits no signal.
class FakeOutputs : public QAudioOutputSelectorControl
{
public:
    QList<QString> outputs;
    QMap<QString, QString> descriptions;
    // Neither the default nor a name the tests list, so a selection left alone can be told from a
    // selection made.
    QString active = QStringLiteral("none");
    QList<QString> availableOutputs() const override { return outputs; }
    QString outputDescription(const QString& name) const override { return descriptions.value(name); }
    QString defaultOutput() const override { return QStringLiteral("default"); }
    QString activeOutput() const override { return active; }
    void setActiveOutput(const QString& name) override { active = name; }
};

// A frame of solid rows, top to bottom.
QVideoFrame frameOf(const QList<QRgb>& rows, int width, QVideoFrame::PixelFormat format)
{
    // The height is the number of rows, so three colours make a frame three pixels high. The pixel
    // format needs a QImage counterpart, as ARGB32 has; without one the image would be null.
    QImage image(width, rows.size(), QVideoFrame::imageFormatFromPixelFormat(format));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, rows.at(y));
    return QVideoFrame(image);
}

} // namespace

// The tests share a sample data folder built once, the process's single player and a timer that
// answers modal dialogs. A test expecting dialogs queues one function for each with answer()
// before it calls play(), since the dialogs run in an event loop nested inside that call. After
// the test, cleanup() fails it for a dialog too many or an answer left over.
class PlayerControlsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Ends in a separator, which the tests rely on when they append paths such as
    // "Gallery/Sounds/gone.wav" directly.
    QString m_data;
    QString m_tone;
    QString m_video;
    // The answers to the modal dialogs to come, in order; a dialog nobody
    // expected is rejected and recorded.
    QList<std::function<void(QWidget*)>> m_answers;
    // Class names of the dialogs rejected for want of an answer. They are collected here and
    // reported by cleanup(), when the test function has returned.
    QStringList m_unexpected;

    // Replaces the whole queue and does not append to it, so one call has to list every dialog of
    // the coming play().
    void answer(QList<std::function<void(QWidget*)>> answers) { m_answers = std::move(answers); }

    // Accepts either the message box itself or a window that contains one. A failed check marks
    // the test as failed but returns from this helper alone, not from the test.
    static void clickBox(QWidget* modal, QMessageBox::StandardButton button, QString* text = nullptr)
    {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            box = modal->findChild<QMessageBox*>();
        QVERIFY(box);
        // Read before the click, because clicking closes the box and hands control back to the
        // code that opened it.
        if (text)
            *text = box->text();
        box->button(button)->click();
    }
    static void chooseFolder(QWidget* modal, const QString& folder)
    {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder);
        // accept() is protected in QFileDialog but public in QDialog. As it is virtual, the call
        // through the base class still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own, as its button would
    }

private slots:
    void initTestCase()
    {
        Vesk::Settings::setApplicationDirPath(m_dir.path());
        // Derived from the application folder set just above, so the order matters: the sample
        // gallery has to land in the temporary folder.
        m_data = Vesk::Settings::getApplicationDirDataPath();
        QString error;
        QVERIFY2(Vesk::Tools::GalleryBuilder::buildSample(m_data, &error), qPrintable(error));
        m_tone = QDir(m_data).filePath("Gallery/Sounds/tone.wav");
        m_video = QDir(m_data).filePath("Gallery/Videos/ball.ogv");
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        // A modal dialog blocks the test inside play(), but its own event loop keeps firing this
        // timer. That is what lets the answers run while the test function is waiting.
        connect(timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog can still be the active one at a later tick, for example while it closes.
            // Without the mark it would use up the answer meant for the next dialog.
            if (!modal || modal->property("answered").toBool())
                return;
            modal->setProperty("answered", true);
            if (m_answers.isEmpty()) {
                m_unexpected << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            // The answer leaves the queue before it is called, so an empty queue means that the
            // last one has at least begun. Tests wait on that.
            m_answers.takeFirst()(modal);
        });
        timer->start();
    }

    void cleanup()
    {
        // Both records are copied and cleared before the checks, since a failing check returns at
        // once and would leave them to spoil the next test.
        const QStringList unexpected = m_unexpected;
        const auto unanswered = m_answers.size();
        m_unexpected.clear();
        m_answers.clear();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(", ")));
        QCOMPARE(unanswered, 0);
        // The player is shared by the process, so a sound left running would carry over into the
        // next test.
        PlayerControlsWidget::mediaPlayer()->stop();
    }

    // Runs first: bars and shows are made, linked, given files, asked about
    // the player and shown without making it, so that its module and the
    // media libraries are loaded only when something is played.
    void thePlayerWaitsForTheFirstPlay()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* show = new PlayerShowWidget(&window);
        auto* bar = new PlayerControlsWidget(&window);
        layout->addWidget(show);
        layout->addWidget(bar);
        bar->addRelatedWidget(show, WidgetRole::PlayerControls);
        show->setMediaType(PlainVideo);
        bar->setSource(m_video);
        bar->seekTo(100);
        // Set while no player exists yet; the bar has to keep the 30 and hand it over when play()
        // makes the player, as the last check shows.
        bar->findChild<QSlider*>("slider_volume")->setValue(30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();
        QVERIFY(!bar->isPlaying());
        // -1 stands for a length not yet known, and asking for it must not create the player.
        QCOMPARE(bar->getCurrentMediaDuration(), -1);
        bar->pause();
        bar->stop();
        show->hide();
        // Holds because Qt Test runs the slots in the order of their declaration. A playing test
        // placed before this one would leave a player behind and make the check fail.
        QVERIFY(!MediaPlayer::existing());

        bar->play();
        QVERIFY(MediaPlayer::existing());
        QVERIFY(qobject_cast<SystemMediaPlayer*>(MediaPlayer::existing()));
        QCOMPARE(MediaPlayer::existing()->volume(), 30);
    }

    // Muting remembers the volume and unmuting restores it. A bar that does
    // not drive the player leaves its volume alone.
    void volumeAndMute()
    {
        PlayerControlsWidget bar;
        PlayerControlsWidget other;
        auto* volume = bar.findChild<QSlider*>("slider_volume");
        auto* mute = bar.findChild<QPushButton*>("btn_volume");
        QVERIFY(volume && mute);
        QCOMPARE(volume->value(), 70);
        bar.setSource(m_tone);
        bar.play();
        MediaPlayer* player = PlayerControlsWidget::mediaPlayer();
        QCOMPARE(player->volume(), 70);
        // Reaches the player because play() has made this bar the one that drives it.
        volume->setValue(40);
        QCOMPARE(player->volume(), 40);
        mute->click();
        QVERIFY(mute->isChecked());
        QCOMPARE(volume->value(), 0);
        QCOMPARE(player->volume(), 0);
        mute->click();
        QVERIFY(!mute->isChecked());
        QCOMPARE(player->volume(), 40);
        // Sliding to 0 mutes; the button then brings back the volume of
        // the last muting.
        volume->setValue(0);
        QVERIFY(mute->isChecked());
        mute->click();
        // The 40 comes from the earlier click on the button. Had sliding to 0 overwritten the
        // remembered volume, unmuting here would bring back 0.
        QCOMPARE(volume->value(), 40);
        QCOMPARE(player->volume(), 40);

        // This bar has not played yet, so its slider moves to 10 while the player stays at 40. The
        // 10 takes effect when the bar starts to play.
        other.findChild<QSlider*>("slider_volume")->setValue(10);
        QCOMPARE(player->volume(), 40);
        // Taking the player over brings the bar's own volume.
        other.setSource(m_tone);
        other.play();
        QCOMPARE(player->volume(), 10);
    }

    // Starting one player stops every other player of the program, through
    // the players' common interface; a player gone is not called.
    void onePlayerAtATime()
    {
        // Counts the calls to stop(), so that a player called twice, or called after its removal,
        // shows up as a wrong number.
        struct Other : Vesk::IPlayer
        {
            int stops = 0;
            void stop() override { ++stops; }
        };
        Other other;
        Other gone;
        Vesk::IPlayer::addThisToAppPlayer(&other);
        // Added a second time on purpose: one start must still stop it once, which the count of 1
        // after the first play() checks.
        Vesk::IPlayer::addThisToAppPlayer(&other);
        Vesk::IPlayer::addThisToAppPlayer(&gone);
        Vesk::IPlayer::removeThisFomePlayer(&gone);

        PlayerControlsWidget book;
        PlayerControlsWidget gallery;
        auto* bookPlay = book.findChild<QPushButton*>("btn_play");
        book.setSource(m_tone);
        book.play();
        QVERIFY(book.drivesPlayer() && bookPlay->isChecked());
        QCOMPARE(other.stops, 1);

        gallery.setSource(m_tone);
        gallery.play();
        QVERIFY(gallery.drivesPlayer());
        // Losing the player releases the first bar's play button, though nobody touched that bar.
        QVERIFY(!bookPlay->isChecked());
        QCOMPARE(other.stops, 2);
        QCOMPARE(gone.stops, 0);

        // The book page stops its bar as a player.
        static_cast<Vesk::IPlayer&>(gallery).stop();
        QTRY_COMPARE(PlayerControlsWidget::mediaPlayer()->state(), MediaPlayer::StoppedState);
        // The list keeps a pointer to this local object, so it has to come out before the function
        // ends.
        Vesk::IPlayer::removeThisFomePlayer(&other);
    }

    void audioOutput_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QString>("active");
        // The position in the list becomes the name, so the four descriptions belong to o0 to o3.
        // The wave-out description stands at 1 and 3, and the last match wins, hence o3. The
        // capitals in "MP3" check that the case of the suffix does not matter.
        const QStringList two{"Speakers", "Default WaveOut Device", "Headphones", "Default WaveOut Device"};
        QTest::newRow("wav: the default") << "wav" << two << "default";
        QTest::newRow("mp3: the last wave-out device") << "MP3" << two << "o3";
        QTest::newRow("mp3 without one: unchanged") << "mp3" << QStringList{"Speakers"} << "none";
    }
    void audioOutput()
    {
        QFETCH(QString, suffix);
        QFETCH(QStringList, descriptions);
        QFETCH(QString, active);
        FakeOutputs control;
        for (int i = 0; i < descriptions.size(); ++i) {
            control.outputs << QStringLiteral("o%1").arg(i);
            control.descriptions.insert(control.outputs.last(), descriptions.at(i));
        }
        // Called with just the selector and a suffix, so the rule is tested without a player or a
        // file.
        SystemMediaPlayer::chooseAudioOutput(&control, suffix);
        QCOMPARE(control.active, active);
    }

    void findOnDisk()
    {
        QTemporaryDir disk;
        QVERIFY(Vesk::Testing::writeTestFile(disk.filePath("Data/Gallery/Sounds/a.wav"), "a"));
        QVERIFY(Vesk::Testing::writeTestFile(disk.filePath("b.wav"), "b"));
        // A path inside the data folder keeps its part below that folder, while a path from
        // elsewhere shrinks to its file name.
        QCOMPARE(PlayerControlsWidget::relativeDataPath(m_data + "Gallery/Sounds/a.wav"),
                 QString("Gallery/Sounds/a.wav"));
        QCOMPARE(PlayerControlsWidget::relativeDataPath("/elsewhere/x/b.wav"), QString("b.wav"));
        // The disk's root, its data folder and the file's own folder all do.
        for (const QString& folder :
             {disk.path(), disk.filePath("Data"), disk.filePath("Data/Gallery/Sounds")})
            QCOMPARE(PlayerControlsWidget::findOnDisk(folder, "Gallery/Sounds/a.wav"),
                     disk.filePath("Data/Gallery/Sounds/a.wav"));
        // The disk has no Sounds folder at its root; the file is found by its bare name in the
        // chosen folder.
        QCOMPARE(PlayerControlsWidget::findOnDisk(disk.path(), "Sounds/b.wav"), disk.filePath("b.wav"));
        QVERIFY(PlayerControlsWidget::findOnDisk(disk.path(), "Gallery/Sounds/c.wav").isEmpty());
        QVERIFY(PlayerControlsWidget::findOnDisk(disk.filePath("Data/Gallery"), "../b.wav").isEmpty());
        // An empty folder gives no result, where an empty path could otherwise be read as the
        // working directory.
        QVERIFY(PlayerControlsWidget::findOnDisk(QString(), "b.wav").isEmpty());
    }

    // The file is missing: the reader is asked, and cancelling leaves the
    // bar saying so, with nothing playing and the pending seek kept.
    void missingFileCancelled()
    {
        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        const QString missing = m_data + "Gallery/Sounds/gone.wav";
        bar->setSource(missing);
        bar->seekTo(1200);
        QString asked;
        QStringList buttons;
        // Collects the buttons that sit in the box's button row and leaves out others the window
        // may hold, then cancels.
        answer({[&](QWidget* modal) {
            for (auto* button : modal->findChildren<QAbstractButton*>())
                if (qobject_cast<QDialogButtonBox*>(button->parentWidget()))
                    buttons << button->text();
            clickBox(modal, QMessageBox::Cancel, &asked);
        }});
        bar->play();
        // The text can be read straight after play(), because the box has been answered and closed
        // before that call returns.
        QVERIFY(asked.startsWith("File not exist. Please put disk "));
        // The order of buttons in a dialog depends on the platform, so the names are sorted before
        // they are compared.
        buttons.sort();
        QCOMPARE(buttons,
                 (QStringList{"Cancel", "Copy from Disk", "Download from Internet", "Play from Disk"}));
        QCOMPARE(bar->message(), asked);
        QCOMPARE(bar->pendingPosition(), 1200);
        QVERIFY(!QFile::exists(missing));
        // Asks for "not playing" and not for "stopped", which is all that cancelling has to
        // guarantee here.
        QVERIFY(PlayerControlsWidget::mediaPlayer()->state() != MediaPlayer::PlayingState);
    }

    // Once the disk's label is known, the question names the disk by it.
    void theQuestionNamesTheDisk()
    {
        Vesk::Settings::setSourceDataDriveLabel(QStringLiteral("VESK_DATA_2"));
        // The label is a program-wide setting, so it is cleared on every way out of the test,
        // including a failed check.
        auto forget = qScopeGuard([] { Vesk::Settings::setSourceDataDriveLabel(QString()); });
        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        bar->setSource(m_data + "Gallery/Sounds/gone.wav");
        QString asked;
        answer({[&](QWidget* modal) { clickBox(modal, QMessageBox::Cancel, &asked); }});
        bar->play();
        QCOMPARE(
            asked,
            QString("File not exist. Please put disk VESK_DATA_2 to drive or download from the Internet."));

        // A label finds its mounted volume, and only that one.
        QVERIFY(Vesk::getLabelDrive(QString()).isEmpty());
        QVERIFY(Vesk::getLabelDrive(QStringLiteral("VESK_DATA_2")).isEmpty());
        // Volumes that are not ready, have no name or are called "/" offer no usable label. For
        // the rest a non-empty answer is enough, since two volumes may carry the same label.
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            if (volume.isReady() && !volume.name().isEmpty() && volume.name() != QLatin1String("/"))
                QVERIFY(!Vesk::getLabelDrive(volume.name()).isEmpty());
        QCOMPARE(Vesk::getDriveLabel(m_data), QStorageInfo(m_data).name());
    }

    // "Download from Internet" fetches the file from the update service
    // through the download list, keeps it among the downloads and plays it
    // there; the next play of the missing file plays that copy unasked.
    void downloadFromTheInternet()
    {
        Vesk::Testing::WebDouble web;
        // Points the service's addresses at the local double, so this has to come before the
        // play() that starts the download.
        web.useAsServiceBase();
        QFile tone(m_tone);
        QVERIFY(tone.open(QIODevice::ReadOnly));
        const QByteArray body = tone.readAll();
        // Letters outside ASCII and a space make the name pass through URL encoding and back on
        // its way to disk.
        const QString relative = QStringLiteral("Gallery/Sounds/از شبکه.wav");
        web.addFile("/Desktop/" + QCoreApplication::applicationName() + "/Data/" + relative, body);
        const QString target =
            Vesk::Settings::getDownloadPath(Vesk::DownloadItemType::MediaDataFile, relative);
        QVERIFY(target.startsWith(Vesk::Settings::getUserDataPath() + "Downloads/Media/"));

        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        bar->setSource(m_data + relative);
        bar->seekTo(300);
        // The download list shows until its last download has ended, which
        // can be before the box watcher sees it: its answer is optional.
        answer({[](QWidget* m) { clickBox(m, QMessageBox::No); }, [](QWidget*) {}});
        // The queued button No is the box's "Download from Internet". The call starts the
        // download, and the source changes to the local copy once it has arrived.
        bar->play();
        QTRY_COMPARE_WITH_TIMEOUT(bar->source(), target, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
        QVERIFY(m_answers.size() <= 1);
        // The optional second answer may be left over, and cleanup() would count it as a dialog
        // that failed to appear.
        m_answers.clear();
        QFile downloaded(target);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), body);
        QCOMPARE(PlayerControlsWidget::mediaPlayer()->media(), QUrl::fromLocalFile(target));
        QCOMPARE(web.requestsTo("/Desktop/").size(), 1);
        QVERIFY(!QFile::exists(m_data + relative));

        bar->setSource(m_data + relative);
        bar->play();
        QCOMPARE(bar->source(), target);
        // Still one request after the second play, so the copy came from disk. No answer was
        // queued either, so a question would have been recorded as unexpected.
        QCOMPARE(web.requestsTo("/Desktop/").size(), 1);
    }

    // A data path never leads out of the downloads, nor into another
    // address than the program's data.
    void downloadsStayInTheirFolder()
    {
        using Vesk::Service::Update::Request;
        const QString app = QStringLiteral("Launcher");
        // Covers the empty path, climbing at the start, in the middle and at the end, absolute
        // paths, empty and dot segments, a drive letter and backslashes. Even "a/..", which would
        // resolve to the folder itself, is refused. Refusal is an empty path or an empty address,
        // so callers have to check for that.
        for (const char* bad : {"", "../x.wav", "/etc/passwd", "a/../../b.wav", "a//b.wav", "./a.wav",
                                "C:/x.wav", "a\\..\\..\\b.wav", "a/.."}) {
            const QString path = QString::fromUtf8(bad);
            QVERIFY2(Vesk::Settings::getDownloadPath(Vesk::DownloadItemType::MediaDataFile, path).isEmpty(),
                     bad);
            QVERIFY2(Request::downloadDataFile(app, path).url().isEmpty(), bad);
        }
        // The program's name becomes one segment of the address, so it may not be empty, climb or
        // contain a slash.
        for (const char* badApp : {"", "..", "a/b", "/x"})
            QVERIFY2(Request::downloadDataFile(QString::fromUtf8(badApp), "a.wav").url().isEmpty(), badApp);
        // The backslash becomes a slash, and the "#" is encoded as part of the path. Left raw, it
        // would start a fragment and cut the file name short.
        const QUrl url = Request::downloadDataFile(app, QStringLiteral("Sounds\\a #1.wav")).url();
        QCOMPARE(url.path(), QStringLiteral("/Desktop/Launcher/Data/Sounds/a #1.wav"));
        QVERIFY(url.fragment().isEmpty());
        QCOMPARE(Vesk::Settings::getDownloadPath(Vesk::DownloadItemType::MediaDataFile, "Sounds\\a.wav"),
                 Vesk::Settings::getUserDataPath() + "Downloads/Media/Sounds/a.wav");
    }

    // Play from Disk plays the disk's copy, and later missing files of the
    // same disk without asking; a folder without the file says so and asks
    // again.
    void playFromDisk()
    {
        QTemporaryDir disk;
        QVERIFY(QDir().mkpath(disk.filePath("Gallery/Sounds")));
        // The files lie under the disk's root without a Data folder, one of the layouts that
        // findOnDisk() accepts.
        QVERIFY(QFile::copy(m_tone, disk.filePath("Gallery/Sounds/one.wav")));
        QVERIFY(QFile::copy(m_tone, disk.filePath("Gallery/Sounds/two.wav")));
        QTemporaryDir empty;
        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        bar->setSource(m_data + "Gallery/Sounds/one.wav");
        QString warned;
        // Open is the box's "Play from Disk". The sequence is question, folder without the file,
        // warning, question again, folder with the file.
        answer({[](QWidget* m) { clickBox(m, QMessageBox::Open); },
                [&](QWidget* m) { chooseFolder(m, empty.path()); },
                [&](QWidget* m) { clickBox(m, QMessageBox::Ok, &warned); },
                [](QWidget* m) { clickBox(m, QMessageBox::Open); },
                [&](QWidget* m) { chooseFolder(m, disk.path()); }});
        bar->play();
        // U+2066 and U+2069 enclose each name in a left-to-right isolate, so a path keeps its
        // order inside a right-to-left sentence.
        QCOMPARE(warned,
                 QString("\u2066one.wav\u2069 is not in the folder \u2066%1\u2069.").arg(empty.path()));
        QTRY_VERIFY(m_answers.isEmpty());
        QTRY_COMPARE(bar->source(), disk.filePath("Gallery/Sounds/one.wav"));
        MediaPlayer* player = PlayerControlsWidget::mediaPlayer();
        QCOMPARE(player->media(), QUrl::fromLocalFile(bar->source()));
        QVERIFY(bar->drivesPlayer());

        bar->setSource(m_data + "Gallery/Sounds/two.wav");
        bar->seekTo(500);
        // No answers are queued for this second file, so a question would be recorded and fail the
        // test in cleanup(). The folder chosen before has to be remembered.
        bar->play();
        QCOMPARE(bar->source(), disk.filePath("Gallery/Sounds/two.wav"));
        QCOMPARE(player->media(), QUrl::fromLocalFile(bar->source()));
        // Media loads asynchronously: the seek is either still waiting in the bar or already
        // carried out by the player, and both are right.
        QVERIFY(bar->pendingPosition() == 500 || player->position() >= 500);
        // Playing from the disk leaves the data folder as it was; nothing is copied there.
        QVERIFY(!QFile::exists(m_data + "Gallery/Sounds/two.wav"));
    }

    // The box that says a folder lacks the file names both left to right,
    // in a sentence that reads in the interface's direction.
    void folderWithoutTheFileIsNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("fa") << "fa" << Qt::RightToLeft;
        QTest::newRow("ar") << "ar" << Qt::RightToLeft;
        QTest::newRow("en") << "en" << Qt::LeftToRight;
    }
    void folderWithoutTheFileIsNamed()
    {
        QFETCH(QString, language);
        QFETCH(Qt::LayoutDirection, direction);
        QTranslator translator;
        // Loads a compiled translation from the build folder, so the .qm files have to be built
        // before this test can pass.
        QVERIFY(translator.load(Vesk::Testing::buildRoot() + "/Translations/Vesk_" + language + ".qm"));
        QCoreApplication::installTranslator(&translator);
        // Translators apply to the whole application. Removing this one on every way out keeps
        // later tests, which compare English texts, working.
        const auto restore = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        QTemporaryDir empty;
        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        bar->setSource(m_data + "Gallery/Sounds/one.wav");
        QStringList readings;
        answer({[](QWidget* m) { clickBox(m, QMessageBox::Open); },
                [&](QWidget* m) { chooseFolder(m, empty.path()); },
                [&](QWidget* m) {
                    // The object name that QMessageBox gives to the label holding its text.
                    auto* label = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    QVERIFY(label);
                    for (const QString& name : {QStringLiteral("one.wav"), empty.path()})
                        readings << Vesk::Testing::howRunReads(label, name, direction);
                    clickBox(m, QMessageBox::Ok);
                },
                [](QWidget* m) { clickBox(m, QMessageBox::Cancel); }});
        bar->play();
        QTRY_VERIFY(m_answers.isEmpty());
        // One reading for the file name and one for the folder, each expected to be empty. The
        // length of the list also proves that the warning was reached exactly once.
        QCOMPARE(readings, QStringList({QString(), QString()}));
    }

    // Copy from Disk puts the file in its place in the data folder, whole,
    // and plays it from there at the position asked for.
    void copyFromDisk()
    {
        QTemporaryDir disk;
        QVERIFY(QDir().mkpath(disk.filePath("Data/Gallery/New/Sounds")));
        QVERIFY(QFile::copy(m_tone, disk.filePath("Data/Gallery/New/Sounds/copied.wav")));
        const QString target = m_data + "Gallery/New/Sounds/copied.wav";
        QWidget window;
        auto* bar = new PlayerControlsWidget(&window);
        bar->setSource(target);
        bar->seekTo(700);
        // Save is the box's "Copy from Disk". The folder chosen is the disk's root, and the file
        // lies below its Data folder.
        answer({[](QWidget* m) { clickBox(m, QMessageBox::Save); },
                [&](QWidget* m) { chooseFolder(m, disk.path()); }});
        bar->play();
        // The copy runs beside the event loop, so both are awaited: the file in its place and the
        // bar having taken the player over.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && bar->drivesPlayer(), 10000);
        QFile original(m_tone), copy(target);
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
        QCOMPARE(bar->source(), target);
        MediaPlayer* player = PlayerControlsWidget::mediaPlayer();
        QCOMPARE(player->media(), QUrl::fromLocalFile(target));
        QVERIFY(bar->pendingPosition() == 700 || player->position() >= 700);
        // The progress dialog stays a child of the bar after copying, so it must exist and be
        // hidden.
        auto* progress = bar->findChild<QProgressDialog*>("copyProgress");
        QVERIFY(progress && progress->isHidden());
    }

    void copierLeavesNoHalfFile()
    {
        QTemporaryDir dir;
        Vesk::CopyFileInThread copier(dir.filePath("absent.wav"), dir.filePath("out.wav"));
        // The spy has to be connected before copy() starts, or a quick failure could be signalled
        // before it listens.
        QSignalSpy finished(&copier, &Vesk::CopyFileInThread::copyFinised);
        copier.copy();
        QVERIFY(finished.wait(5000));
        // A source that does not exist still ends in the finished signal; the outcome has to be
        // asked for separately.
        QVERIFY(!copier.isCopySucceed());
        QVERIFY(!QFile::exists(dir.filePath("out.wav")));
    }

    void mediaTypes()
    {
        PlayerShowWidget show;
        show.show();
        // Made on the picture page, shown, until a type is set.
        QCOMPARE(show.currentPage(), 1);
        // Pairs of media type and expected page, where -1 means that no page is current. The order
        // matters, as type 3 keeps the page it finds: -1 after type 1, but 1 after type 2.
        const QList<QPair<int, int>> steps{{0, 0}, {1, -1}, {3, -1}, {2, 1},  {3, 1},
                                           {4, 2}, {7, 2},  {5, 3},  {1, -1}, {0, 0}};
        for (const auto& step : steps) {
            show.setMediaType(MediaType(step.first));
            QCOMPARE(show.mediaType(), MediaType(step.first));
            QCOMPARE(show.currentPage(), step.second);
        }

        // The framed video page: an empty film frame on black, in the
        // frame picture of the theme.
        show.resize(800, 500);
        show.setMediaType(FramedVideo);
        auto* frame = show.findChild<QWidget*>(QStringLiteral("FilmFrame"));
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->size(), QSize(544, 343));
        auto* screen = frame->findChild<QWidget*>(QStringLiteral("filmMediaPlayerWidget"));
        QVERIFY(screen);
        // The screen leaves 35 pixels free on the left and right and 3 above and below, so it
        // measures 474 by 337.
        QCOMPARE(screen->geometry(), QRect(35, 3, 544 - 70, 343 - 6));
        QVERIFY(frame->styleSheet().contains(QLatin1String(":/Resources/images/FrameSoundVideo.png")));
        QVERIFY(screen->findChildren<QWidget*>().isEmpty());
        // The frame stays empty because the video widget remains on its own page and is not moved
        // into it.
        QCOMPARE(show.getVideoWidget()->parentWidget()->objectName(), QStringLiteral("videoBgWidget"));
        if (qEnvironmentVariableIsSet("SHOT_DIR"))
            show.grab().save(qEnvironmentVariable("SHOT_DIR") + "/framed.png");
    }

    void slidePictures()
    {
        // Twice the show's width: blue on the left half, red on the right.
        QTemporaryDir dir;
        QImage wide(400, 200, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        for (int y = 0; y < 200; ++y)
            for (int x = 200; x < 400; ++x)
                wide.setPixelColor(x, y, Qt::red);
        const QString picture = dir.filePath("wide.png");
        QVERIFY(wide.save(picture));

        PlayerShowWidget show;
        show.resize(200, 200);
        show.setMediaType(PlainSlide);
        show.show();
        QVERIFY(QTest::qWaitForWindowExposed(&show));
        auto* slide = show.findChild<ModernImageWidget*>("modern_image");
        QVERIFY(slide);
        slide->setSource(picture);

        // Takes offsets from the centre of a fresh picture of the show. If SHOT_DIR is set, the
        // picture is also saved; the result does not depend on it.
        const auto colourAt = [&](int dx, int dy) {
            const QImage shot = show.grab().toImage();
            if (qEnvironmentVariableIsSet("SHOT_DIR"))
                shot.save(qEnvironmentVariable("SHOT_DIR") + (show.isZoomable() ? "/exact.png" : "/fit.png"));
            return shot.pixelColor(shot.width() / 2 + dx, shot.height() / 2 + dy);
        };
        // Fitted: the whole picture, halved and centred, with bands above and
        // below. Zoomable: its own size, opened on its right edge.
        const QList<QPair<bool, int>> steps{{false, 0}, {true, 1}, {false, 0}};
        // Fitted, the 400 by 200 picture becomes 200 by 100 and fills rows 50 to 149. The point 30
        // left of centre is x 70, which is x 140 in the source and blue; 70 above centre is row
        // 30, in the band. At its own size the view shows source x 200 to 399, so both points are
        // red.
        for (const auto& step : steps) {
            // fitInCenter() toggles, so it is called just when the wanted state differs from the
            // present one; the first step checks the state a new show starts in.
            if (step.first != show.isZoomable())
                show.fitInCenter();
            QCOMPARE(show.isZoomable(), step.first);
            QCOMPARE(slide->findChild<QStackedWidget*>("stackedWidgetSlideGraphic")->currentIndex(),
                     step.second);
            QCOMPARE(colourAt(30, 0), QColor(Qt::red));
            QCOMPARE(colourAt(-30, 0), QColor(step.first ? Qt::red : Qt::blue));
            QCOMPARE(colourAt(0, -70) == QColor(Qt::red), step.first);
        }
        show.setZoomable(true);
        show.setZoomable(true); // sets, does not toggle
        QVERIFY(show.isZoomable());

        // The speaker's picture goes into the frame, fitted; a path with no
        // file keeps the one shown.
        show.setMediaType(FramedSlide);
        show.setSpokemanImage(picture);
        QCOMPARE(show.findChild<ModernImageWidget*>("SlideFrameWidget")->getSource(), picture);
        QCOMPARE(colourAt(-30, 0), QColor(Qt::blue));
        // The path of a missing file is ignored as a whole: the old picture stays and so does the
        // path reported for it.
        show.setSpokemanImage(dir.filePath("missing.png"));
        QCOMPARE(show.spokemanImage(), picture);
    }

    void surfaceFormats_data()
    {
        QTest::addColumn<int>("pixelFormat");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("starts");
        using F = QVideoFrame;
        const int none = QAbstractVideoBuffer::NoHandle;
        QTest::newRow("RGB32") << int(F::Format_RGB32) << none << QSize(4, 2) << true << true;
        QTest::newRow("ARGB32") << int(F::Format_ARGB32) << none << QSize(4, 2) << true << true;
        // Offered only what can be painted, so that a decoder converts.
        QTest::newRow("YUV420P cannot be painted")
            << int(F::Format_YUV420P) << none << QSize(4, 2) << false << false;
        QTest::newRow("NV12 not offered") << int(F::Format_NV12) << none << QSize(4, 2) << false << false;
        QTest::newRow("no width") << int(F::Format_RGB32) << none << QSize(0, 2) << false << false;
        // Supported and started are separate answers. With a pixmap handle the format is accepted,
        // yet start() refuses Jpeg.
        QTest::newRow("pixmap handle") << int(F::Format_Jpeg) << int(QAbstractVideoBuffer::QPixmapHandle)
                                       << QSize(4, 2) << true << false;
        // The reverse of the row above: the handle makes the format unsupported, while start()
        // goes by pixel format and size and accepts it.
        QTest::newRow("texture handle") << int(F::Format_RGB32) << int(QAbstractVideoBuffer::GLTextureHandle)
                                        << QSize(4, 2) << false << true;
    }
    void surfaceFormats()
    {
        QFETCH(int, pixelFormat);
        QFETCH(int, handle);
        QFETCH(QSize, size);
        QFETCH(bool, supported);
        QFETCH(bool, starts);
        VideoWidget video;
        // Constructing the surface is enough to make it the widget's output, as the next line
        // checks.
        auto* surface = new VideoWidgetSurface(&video);
        QCOMPARE(video.output(), surface);
        const QVideoSurfaceFormat format(size, QVideoFrame::PixelFormat(pixelFormat),
                                         QAbstractVideoBuffer::HandleType(handle));
        QCOMPARE(surface->isFormatSupported(format), supported);
        QCOMPARE(surface->start(format), starts);
        QCOMPARE(video.output()->isActive(), starts);
    }

    // Frames are scaled into the widget keeping their shape and centred;
    // around them lies the theme's background. Bottom-up frames are drawn
    // upright, frames with a clear alpha channel opaque; a frame of another
    // size stops the stream.
    void paintsFrames()
    {
        VideoWidget widget;
        VideoWidget* video = &widget;
        video->resize(80, 40);
        video->show();
        QVERIFY(QTest::qWaitForWindowExposed(video));
        auto* surface = new VideoWidgetSurface(video);
        const QRgb red = qRgb(200, 0, 0), blue = qRgb(0, 0, 200);

        QVideoSurfaceFormat format(QSize(2, 2), QVideoFrame::Format_ARGB32);
        QVERIFY(surface->start(format));
        // The 2 by 2 frame grows to the widget's height of 40, giving 40 by 40, and the spare 40
        // pixels of width are halved, so it starts at x 20.
        QCOMPARE(surface->targetRect(), QRect(20, 0, 40, 40));
        // Fully transparent pixels: the alpha channel is turned over.
        QVERIFY(surface->present(
            frameOf({qRgba(200, 0, 0, 0), qRgba(0, 0, 200, 0)}, 2, QVideoFrame::Format_ARGB32)));
        QImage shot = video->grab().toImage();
        // Each source row covers 20 lines of the target, so y 10 lies in the first row and y 30 in
        // the second. The point at x 5 is left of the frame, in the background.
        QCOMPARE(shot.pixel(40, 10), red);
        QCOMPARE(shot.pixel(40, 30), blue);
        QCOMPARE(shot.pixel(5, 20), Vesk::getQColor("Background").rgba());
        surface->stop();

        // The same rows in memory now count from the bottom up, so red, the first, appears below
        // and blue above. The surface was stopped first, as the direction is part of the format
        // given to start().
        format.setScanLineDirection(QVideoSurfaceFormat::BottomToTop);
        QVERIFY(surface->start(format));
        QVERIFY(surface->present(frameOf({red, blue}, 2, QVideoFrame::Format_ARGB32)));
        shot = video->grab().toImage();
        QCOMPARE(shot.pixel(40, 10), blue);
        QCOMPARE(shot.pixel(40, 30), red);

        // Wider widget, same frame: still centred with its shape.
        video->resize(40, 80);
        // In a widget of 40 by 80 the width is the limit: the frame stays 40 by 40 and starts at y
        // (80 - 40) / 2 = 20.
        QTRY_COMPARE(surface->targetRect(), QRect(0, 20, 40, 40));

        // Three rows make a frame of 2 by 3, against the 2 by 2 announced to start(). It is
        // refused, and the surface also stops and clears its target rectangle.
        QVERIFY(!surface->present(frameOf({red, blue, red}, 2, QVideoFrame::Format_ARGB32)));
        QCOMPARE(surface->error(), QAbstractVideoSurface::IncorrectFormatError);
        QVERIFY(!surface->isActive());
        QVERIFY(surface->targetRect().isNull());
    }

    // A video linked to a show plays into its surface; hiding the show
    // stops the bar, and showing it again does not resume.
    void videoPlaysIntoTheShow()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* show = new PlayerShowWidget(&window);
        auto* bar = new PlayerControlsWidget(&window);
        layout->addWidget(show);
        layout->addWidget(bar);
        bar->addRelatedWidget(show, WidgetRole::PlayerControls);
        // Linking the show to the bar also makes the bar the controller of the show's video, which
        // is how hiding the show can reach the bar.
        QCOMPARE(show->getVideoWidget()->controller(), bar);
        show->setMediaType(PlainVideo);
        window.resize(400, 400);
        window.show();
        bar->setSource(m_video);
        QCOMPARE(bar->getCurrentMediaDuration(), -1);
        bar->play();
        // The widget counts as playing as soon as play() returns, while the player and the surface
        // need time to load the file and are awaited below.
        QVERIFY(show->getVideoWidget()->isPlaying());
        MediaPlayer* player = PlayerControlsWidget::mediaPlayer();
        // The player gave the show's video a surface of its own.
        auto* surface = dynamic_cast<VideoWidgetSurface*>(show->getVideoWidget()->output());
        QVERIFY(surface);
        // The surface becomes active once the player has opened the video and started it with a
        // format, so the frame size cannot be read earlier.
        QTRY_VERIFY_WITH_TIMEOUT(surface->isActive(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), MediaPlayer::PlayingState, 10000);
        QVERIFY(bar->isPlaying());
        QCOMPARE(surface->surfaceFormat().frameSize(), QSize(320, 240));
        QTRY_VERIFY(player->position() > 0);
        QTRY_VERIFY(bar->getCurrentMediaDuration() > 0);
        QTRY_COMPARE(qint64(bar->getCurrentMediaDuration()), player->duration());
        QTRY_VERIFY(bar->getSliderPosition() > 0);

        // The stop happens within the call to hide(), so the state is compared without waiting.
        show->hide();
        QCOMPARE(player->state(), MediaPlayer::StoppedState);
        QVERIFY(!show->getVideoWidget()->isPlaying());
        QVERIFY(!bar->findChild<QPushButton*>("btn_play")->isChecked());
        show->show();
        // Processes events for a moment, so that a delayed resume would have time to show before
        // the state is checked again.
        QTest::qWait(100);
        QCOMPARE(player->state(), MediaPlayer::StoppedState);
    }
};

VESK_TEST_MAIN(PlayerControlsTest)
#include "tst_playercontrols.moc"
