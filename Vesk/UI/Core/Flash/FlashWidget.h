#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QWidget>

class QDataStream;
class QLabel;

namespace Vesk::UI::Core {

class IWebEngineView;
class FlashPageBridge;

// The page of a Flash movie or of a local HTML5 page, in a web view made on
// the first show. A Flash movie is embedded in a page of its own, played by
// the installation's Flash player, and the widget then takes the size of the
// page's content. The widget takes no room until something is shown: without
// a web module it stays collapsed. A movie file that is not there, one that
// is damaged, and a movie the player cannot play are said in place of it.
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

    // The folder of the installation's Flash player.
    static QString playerFolder();

    // The page keeps no state across sessions: nothing is written or read.
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FlashWidget& widget);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FlashWidget& widget);

private:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void createWebEngine();
    void init();
    void onLoadFinished();
    void probeSize();
    void applyProbe(const QVariant& result);
    void onMoviePlayed();
    enum class Notice
    {
        None,
        Missing,
        Damaged,
        CannotPlay
    };
    void showNotice(Notice notice);
    friend class FlashPageBridge;
    void retranslate();

    QString m_path;
    QPointer<IWebEngineView> m_view;
    QLabel* m_message = nullptr;
    bool m_pendingCreation = true;
    bool m_stretch = false;
    bool m_playing = false;
    Notice m_notice = Notice::None;
    int m_mode = 0;
};

// A Flash page for the file under the parent, not shown yet.
VESK_EXPORT FlashWidget* showFlash(const QString& path, QWidget* parent);

} // namespace Vesk::UI::Core
