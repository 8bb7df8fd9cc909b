#pragma once

#include "Vesk/UI/AppBase/BaseMainWindow.h"

#include <functional>
#include <optional>

namespace Vesk::UI::Core {
class TabWidget;
}

namespace AppBase {

class TurnQueue;

// The base of a program's main window that opens books for the rest of the
// system: requests to open a book arrive on the controller and become tabs
// of the window's book tab widget. The window says where its tab widgets and
// pages are through the virtual operations.
class VESK_EXPORT SuperMainWindow : public BaseMainWindow
{
    Q_OBJECT
public:
    SuperMainWindow(const QString& windowId, QWidget* parent = nullptr);
    ~SuperMainWindow() override;

    QString windowId() const { return m_windowId; }

    virtual Vesk::UI::Core::TabWidget* getDocumentTabWidget();
    virtual Vesk::UI::Core::TabWidget* getSearchTabWidget();
    virtual Vesk::UI::Core::TabWidget* getSubjectSearchTabWidget();
    virtual QWidget* getLibraryWidget();
    virtual void activateDocumentPage();
    virtual void activateSearchPage();
    virtual void activateSubjectSearchTab();
    virtual void activateLibraryPage();

    // Opens the series (or finds its open tab) in the book tab widget, shows
    // the book page and returns the tab's page; null when it cannot be shown.
    QWidget* addNewDocumentById(const QString& seriesId);

protected:
    void showEvent(QShowEvent* event) override;
    // Shows a place in the series' book tab, which addNewDocumentById has
    // just opened or found; the base window shows the tab only.
    virtual void showPlaceInBook(const QString& seriesId, int volume, int section, const QString& page,
                                 int offset, int length);
    // Runs `job` once the book shown as the window opens has its first text
    // drawn (soon when there is none), in a turn of the event loop of its
    // own after the jobs queued before it: a scroll right after the first
    // paint is served in between. Dropped when the window goes first.
    void afterFirstText(std::function<void()> job);

private:
    void openSignIn(bool force);

    QString m_windowId;
    TurnQueue* m_afterFirstText = nullptr;
    // From the first show until the book shown has its first text drawn
    // and the jobs queued before the sign-in's have run.
    bool m_starting = false;
    // A sign-in asked for meanwhile (forced or not).
    std::optional<bool> m_signInAfterStart;
};

} // namespace AppBase
