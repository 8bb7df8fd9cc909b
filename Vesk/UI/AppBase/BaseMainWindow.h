#pragma once

#include "Vesk/UI/Core/FrameWrapper/FrameWrapper.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"

#include "core/base/Types.h"

#include <QDataStream>

namespace AppBase {

// The top-level window of a program's main window: the frame of the framed
// main window inside it, with the window's saved geometry.
class VESK_EXPORT BaseMainWindow : public Vesk::UI::Core::FrameWrapper
{
    Q_OBJECT
public:
    explicit BaseMainWindow(QWidget* parent = nullptr);
    ~BaseMainWindow() override;

    // Whether the window's first show asks a signed-out user to sign in. Off
    // unless a program asks for it: a start offline would greet the user
    // with the sign-in box and its connection error although nothing needs
    // the account; what does (a book bound to it, the store) asks itself.
    // Cleared once the window has been shown, so that it asks once at most.
    bool askSignIn() const { return m_askSignIn; }
    void setAskSignIn(bool ask) { m_askSignIn = ask; }

    // The kind of download that fetches a volume of a document format; a
    // kind the download manager refuses for an unknown format.
    static Vesk::DownloadItemType docFormatToDownloadItemType(int format);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

    // Whether the window has been shown before in this run.
    bool shownBefore() const { return m_shown; }

    bool m_askSignIn = false;

private:
    bool m_shown = false;
};

// The saved state: a version (1), the geometry and whether it is maximised.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const BaseMainWindow& window);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, BaseMainWindow& window);

} // namespace AppBase
