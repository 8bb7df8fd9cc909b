// A book read aloud: the play bar plays the sound of the selection or of the
// book's start, the selection follows the playing position, and the bar's
// previous and next buttons step from sound to sound.

#include "BookLibrary.h"
#include "RecordingTextView.h"

#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/document/ISound.h"
#include "core/settings/Settings.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtEndian>
#include <QtMath>

using Vesk::UI::Core::MediaPlayer;
using Vesk::UI::Core::PlayerControlsWidget;
using Vesk::UI::Document::DocumentWidget;
namespace Core = Vesk::UI::Core;

namespace {

// Three sounds of one file, a second each, one per paragraph; the fourth
// paragraph has none.
const char* const readAloud = R"(story 1 MainText
section 1 Chapter 1 : خوانده
item 1 story=1 section=1 : بند یکم خوانده می‌شود.
item 2 story=1 section=1 : بند دوم خوانده می‌شود.
item 3 story=1 section=1 : بند سوم خوانده می‌شود.
item 4 story=1 section=1 : بند چهارم صدایی ندارد.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
sound start=0 end=1000 item=1 endoffset=7 : voice.wav
sound start=1000 end=2000 item=2 endoffset=7 : voice.wav
sound start=2000 end=3000 item=3 endoffset=7 : voice.wav
)";

const char* const silent = R"(story 1 MainText
section 1 Chapter 1 : بی‌صدا
item 1 story=1 section=1 : کتابی بی‌صدا.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
)";

// A tone as 16-bit mono PCM WAV.
QByteArray wav(int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(6000 * qSin(i * 0.2)), data.data() + 2 * i);
    QByteArray out;
    auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out.append("RIFF");
    u32(36 + data.size());
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(data.size());
    return out + data;
}

struct Host
{
    Host()
    {
        auto* layout = new QVBoxLayout(&window);
        holder = new QWidget(&window);
        auto* row = new QVBoxLayout(holder);
        controls = new PlayerControlsWidget(holder);
        row->addWidget(controls);
        page = new DocumentWidget(&window);
        layout->addWidget(holder);
        layout->addWidget(page);
        page->addRelatedWidget(controls, Core::WidgetRole::PlayerControls);
    }
    RecordingTextView* view() const { return qobject_cast<RecordingTextView*>(page->lazyTextView()); }
    int selectedItem() const
    {
        const auto& s = view()->selected;
        return s && !s->isEmpty() ? s->getStartItem()->getSerialNo() : 0;
    }

    QWidget window;
    QWidget* holder;
    PlayerControlsWidget* controls;
    DocumentWidget* page;
};

} // namespace

class BookAudioTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;
    QString m_voice;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
        Core::ILazyTextViewFactory::setInstance(std::make_shared<RecordingFactory>());
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        using Fixture::volume;
        QVERIFY(m_library->import(volume("00950", 1, 1, QStringLiteral("کتاب گویا")), readAloud));
        QVERIFY(m_library->import(volume("00960", 1, 1, QStringLiteral("کتاب بی‌صدا")), silent));
        // The book's file lies beside its database.
        m_voice = QFileInfo(Vesk::Settings::getDocumentFilePath(QStringLiteral("00950_001")))
                      .absoluteDir()
                      .filePath(QStringLiteral("voice.wav"));
        QVERIFY(Vesk::Testing::writeTestFile(m_voice, wav(3000)));
    }

    // The book's recordings as the document store reads them.
    void soundsOfABook()
    {
        Host host;
        QVERIFY(host.page->initTab(QStringLiteral("00950")));
        const auto document = host.page->getDocument();
        QVERIFY(document->hasSound());
        const auto sounds = document->getMainContext()->getSounds();
        QCOMPARE(sounds.size(), 3);
        QCOMPARE(sounds.at(0)->getSource(), m_voice);
        QCOMPARE(sounds.at(1)->getStartPosition(), 1000);
        QCOMPARE(sounds.at(1)->getEndPosition(), 2000);
        QCOMPARE(sounds.at(1)->getNext(), sounds.at(2));
        QCOMPARE(sounds.at(1)->getPrevious(), sounds.at(0));
        QVERIFY(!sounds.at(2)->getNext());
        QVERIFY(sounds.at(2)->getRange()->getPlainText().startsWith(QStringLiteral("بند سوم")));
        // A range's sounds are those over its text.
        const auto fourth = document->getItemById(QStringLiteral("4"))->getRange();
        QVERIFY(fourth->getSounds().isEmpty());
        QCOMPARE(document->getItemById(QStringLiteral("2"))->getRange()->getSounds().size(), 1);
    }

    // The play bar shows for a book with sound only, loaded with its first
    // sound.
    void barFollowsTheBook()
    {
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00960")));
        QVERIFY(host.holder->isHidden());
        QVERIFY(host.controls->source().isEmpty());
        QVERIFY(host.page->initTab(QStringLiteral("00950")));
        QVERIFY(!host.holder->isHidden());
        QCOMPARE(host.controls->source(), m_voice);
        QVERIFY(host.page->initTab(QStringLiteral("00960")));
        QVERIFY(host.holder->isHidden());
    }

    // Playing, following the position, stepping; the positions are the
    // page's: a position report is what the player would send.
    void playsInStepWithTheText()
    {
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00950")));
        MediaPlayer* player = PlayerControlsWidget::mediaPlayer();

        // Nothing played yet: position reports and steps do nothing.
        host.page->onPlayerPositionChanged(1500);
        host.page->onPlayerNextClicked();
        QCOMPARE(host.selectedItem(), 0);

        // Every report the bar sends, with the item selected once the page
        // has taken it: queued after the page's own queued connection.
        QVector<QPair<qint64, int>> followed;
        connect(
            host.controls, &PlayerControlsWidget::positionChange, &host.window,
            [&](qint64 at) { followed.append({at, host.selectedItem()}); }, Qt::QueuedConnection);
        const auto itemAt = [](qint64 at) { return at < 3000 ? int(at / 1000) + 1 : 0; };
        const auto followedAt = [&](qint64 at) {
            for (const auto& report : followed)
                if (report.first == at)
                    return report.second;
            return -1;
        };

        // The states the player goes through: a short file may play to its
        // end between two looks.
        QVector<MediaPlayer::State> states;
        connect(player, &MediaPlayer::stateChanged, &host.window,
                [&](MediaPlayer::State state) { states.append(state); });

        // No selection: the book's first sound, from its start.
        host.page->onPlayClicked();
        QVERIFY(host.controls->drivesPlayer());
        QCOMPARE(player->media(), QUrl::fromLocalFile(m_voice));
        // Without an audio output (none on some machines) the player cannot
        // play; the reports below are then the test's alone.
        QTRY_VERIFY_WITH_TIMEOUT(
            states.contains(MediaPlayer::PlayingState) || !player->errorString().isEmpty(), 30000);
        const bool plays = player->errorString().isEmpty();
        if (plays) {
            // The selection follows the real player. How often it reports
            // depends on the machine's load and a report may skip a sound,
            // so each is checked against the item at its position.
            // It may also end the file before the page has seen it pass the
            // first sound.
            QTRY_VERIFY_WITH_TIMEOUT((!followed.isEmpty() && followed.last().first >= 1000) ||
                                         player->state() == MediaPlayer::StoppedState,
                                     30000);
            player->pause();
            QCoreApplication::processEvents();
            qInfo() << "reported and followed:" << followed;
            QVERIFY(!followed.isEmpty());
            for (const auto& report : qAsConst(followed)) {
                QCOMPARE(report.second, itemAt(report.first));
                if (report.second == 0) // past the last sound: the page lets go
                    break;
            }
        } else {
            qInfo("the player cannot play here (%s): the reports are the test's", qPrintable(player->errorString()));
        }

        // Played again from the start and held, then reports sent through
        // the bar as the player sends them: each sound in turn.
        host.page->onPlayClicked();
        player->pause();
        QCoreApplication::processEvents();
        followed.clear();
        for (const qint64 at : {qint64(10), qint64(1010), qint64(2010), qint64(1020), qint64(20)}) {
            emit host.controls->positionChange(at);
            QTRY_VERIFY_WITH_TIMEOUT(followedAt(at) != -1, 10000);
            QCOMPARE(followedAt(at), itemAt(at));
        }
        QVERIFY(player->state() != MediaPlayer::PlayingState);

        // A jump two sounds ahead is followed in one report.
        host.page->onPlayerPositionChanged(200);
        QCOMPARE(host.selectedItem(), 1);
        host.page->onPlayerPositionChanged(2500);
        QCOMPARE(host.selectedItem(), 3);
        const int scrolls = host.view()->scrolledRanges.size();
        host.page->onPlayerPositionChanged(2600); // the same sound: no new scroll
        QCOMPARE(host.view()->scrolledRanges.size(), scrolls);

        // Previous steps back and seeks to the sound's start.
        host.page->onPlayerPrevClicked();
        QCOMPARE(host.selectedItem(), 2);
        QCOMPARE(host.controls->pendingPosition(), 1000);
        host.page->onPlayerNextClicked();
        QCOMPARE(host.selectedItem(), 3);
        // Next on the last sound does nothing visible.
        host.view()->selected.reset();
        host.page->onPlayerNextClicked();
        QVERIFY(!host.view()->selected);

        // Play with a selection elsewhere starts that sound from its start.
        auto second = host.page->getDocument()->getItemById(QStringLiteral("2"))->getRange();
        host.view()->selection = second;
        // A seek is made at once or kept until the player plays.
        const auto seekedTo = [&](qint64 ms) {
            const qint64 at = player->position();
            return host.controls->pendingPosition() == ms || (at >= ms && at < ms + 400);
        };
        host.page->onPlayClicked();
        QVERIFY(seekedTo(1000));
        host.page->onPlayerPositionChanged(1100);
        QCOMPARE(host.selectedItem(), 2);
        // Play with the selection inside the sound playing resumes it,
        // where the player is.
        player->pause();
        host.controls->seekTo(1500);
        host.page->onPlayClicked();
        QVERIFY(seekedTo(1500));

        // A position past the last sound stops the player and clears the
        // selection.
        player->pause();
        host.page->onPlayerPositionChanged(5000);
        QCOMPARE(player->state(), MediaPlayer::StoppedState);
        QVERIFY(host.view()->selected && host.view()->selected->isEmpty());
    }

    // The recording's file is gone: the bar asks for it, and once the reader
    // cancels it says so and nothing plays.
    void missingFile()
    {
        const QString moved = m_voice + QStringLiteral(".away");
        QVERIFY(QFile::rename(m_voice, moved));
        auto restore = qScopeGuard([&] { QFile::rename(moved, m_voice); });
        Host host;
        host.window.show();
        QVERIFY(host.page->initTab(QStringLiteral("00950")));
        PlayerControlsWidget::mediaPlayer()->stop();
        Vesk::Testing::clickInNextMessageBox(QMessageBox::Cancel);
        host.page->onPlayClicked();
        QVERIFY(host.controls->message().startsWith(QStringLiteral("File not exist.")));
        QVERIFY(PlayerControlsWidget::mediaPlayer()->state() != MediaPlayer::PlayingState);
    }
};

VESK_TEST_MAIN(BookAudioTest)
#include "tst_bookaudio.moc"
