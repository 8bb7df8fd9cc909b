#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class QDataStream;
class QLabel;
class QTemporaryFile;

namespace Vesk::UI::Core {

class IWebEngineView;
class FlashPageBridge;

// The page of a Flash movie or of a local HTML5 page, in a web view made on
// the first show. A Flash movie is embedded in a page of its own, played by
// the installation's Flash player, and the widget then takes the size of the
// page's content. The movie file is checked off the GUI thread, as it is
// copied for the page to play, and the loading picture stands in for the
// movie until its first frame is on screen. The widget takes no room until
// something is shown: without a web module it stays collapsed. A movie file
// that is not there, one that is damaged (or no regular file), and a movie
// the player cannot play are said in place of it.
//
// Starting the player (its script and its WebAssembly, compiled) costs far
// more than a small movie: the page of a movie is kept in its window when
// its widget goes, and the next movie's widget in that window plays in it.
class VESK_EXPORT FlashWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FlashWidget(QWidget* parent = nullptr);
    FlashWidget(const QString& path, QWidget* parent);
    ~FlashWidget() override;

    // With stretch, the movie fills the widget, which may grow beyond it.
    // Paths set after the first show are not loaded.
    void setFlashFilePath(const QString& path, bool stretch);
    void setHtml5FilePath(const QString& path);
    QString filePath() const { return m_path; }

    IWebEngineView* webView() const;
    // The text shown in place of a movie that is missing or cannot be
    // played; empty otherwise.
    QString message() const;
    // Whether the player has started the movie.
    bool isPlaying() const { return m_playing; }
    // Whether the loading picture is shown: from the first show until the
    // movie's first frame is drawn or a message takes its place.
    bool isLoading() const;

    // The folder of the installation's Flash player.
    static QString playerFolder();
    // Lets the page kept for the next movie go, and the memory its player
    // holds with it: for a host that shows no more movies for a while.
    static void releaseKeptPage();

    // The page keeps no state across sessions: nothing is written or read.
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FlashWidget& widget);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FlashWidget& widget);

private:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void createWebEngine();
    void init();
    enum class Notice
    {
        None,
        Missing,
        Damaged,
        TooManyFrames,
        CannotPlay
    };
    void onChecked(int check, int frames);
    void playMovie();
    void onLoadFinished(bool ok);
    void probeSize();
    void applyProbe(const QVariant& result);
    void onMoviePlayed();
    void onFirstFrameDrawn();
    void showLoading();
    void hideLoading();
    void updateSize();
    void showNotice(Notice notice);
    friend class FlashPageBridge;
    void retranslate();

    QString m_path;
    // The copy of the movie that was checked, which the page plays; until
    // the player has it.
    std::unique_ptr<QTemporaryFile> m_copy;
    // Set when the check is of no more use.
    std::shared_ptr<std::atomic<bool>> m_stop;
    QPointer<IWebEngineView> m_view;
    QPointer<FlashPageBridge> m_bridge;
    QLabel* m_message = nullptr;
    QLabel* m_loading = nullptr;
    QSize m_probed;
    bool m_pendingCreation = true;
    bool m_stretch = false;
    bool m_playing = false;
    bool m_pageLoaded = false;
    Notice m_notice = Notice::None;
    int m_frames = 0;
    int m_mode = 0;
};

// A Flash page for the file under the parent, not shown yet.
VESK_EXPORT FlashWidget* showFlash(const QString& path, QWidget* parent);

} // namespace Vesk::UI::Core
