#include "Vesk/UI/AppBase/SuperMainWindow.h"
#include "Vesk/UI/AppBase/TurnQueue.h"

#include "Vesk/UI/Core/FeedbackDialog/FeedbackDialog.h"
#include "Vesk/UI/Core/Login/LoginWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"
#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"

#include <utility>

namespace AppBase {

SuperMainWindow::SuperMainWindow(const QString& windowId, QWidget* parent)
    : BaseMainWindow(parent), m_windowId(windowId)
{
    using Vesk::ApplicationController;
    auto* controller = ApplicationController::instance();
    connect(controller, &ApplicationController::openSeries, this, [this](const QStringList& ids) {
        for (const QString& id : ids)
            addNewDocumentById(id);
    });
    // One handler opens the book and then goes to the place.
    connect(controller, &ApplicationController::openDocumentBySeriesId, this,
            [this](const QString& seriesId, int volume, int section, const QString& page, int offset,
                   int length) {
                if (addNewDocumentById(seriesId))
                    showPlaceInBook(seriesId, volume, section, page, offset, length);
            });
    connect(controller, &ApplicationController::openDocumentById, this,
            [this](const QString& documentId, const std::function<void(QWidget*)>& onOpened) {
                const auto volume = Vesk::Library::LibraryService::getInstance()->getDocument(documentId);
                QWidget* page = volume ? addNewDocumentById(volume->seriesId) : nullptr;
                if (page && onOpened)
                    onOpened(page);
            });
    // Queued: the sign-in dialog is modal, and the request may come while
    // the window is being shown. Asked for while the window starts, it
    // waits until the book shown has its first text drawn: the dialog's own
    // web view would hold up the book's page.
    connect(
        controller, &ApplicationController::login, this,
        [this](bool force) {
            if (m_starting)
                m_signInAfterStart = force || m_signInAfterStart.value_or(false);
            else
                openSignIn(force);
        },
        Qt::QueuedConnection);
    connect(
        controller, &ApplicationController::showFeedBackDialog, this,
        [this] { Vesk::UI::Core::execFeedbackDialog(this); }, Qt::QueuedConnection);
}

SuperMainWindow::~SuperMainWindow() = default;

// Going to a place needs the book page, which lives in a library this one
// does not link; the base can only show the tab. The one window made on this
// base, the reader's, overrides it and goes to the place.
void SuperMainWindow::showPlaceInBook(const QString&, int, int, const QString&, int, int) {}

void SuperMainWindow::showEvent(QShowEvent* event)
{
    const bool first = !shownBefore();
    BaseMainWindow::showEvent(event);
    if (!first)
        return;
    m_starting = true;
    afterFirstText([this] {
        m_starting = false;
        if (const std::optional<bool> force = std::exchange(m_signInAfterStart, std::nullopt))
            openSignIn(*force);
    });
}

void SuperMainWindow::afterFirstText(std::function<void()> job)
{
    if (!m_afterFirstText) {
        // The wait starts with the first job, which a window queues once it
        // has had the book's page prepared.
        m_afterFirstText = new TurnQueue(this);
        Vesk::UI::Core::whenPreparedTextShown(m_afterFirstText, [queue = m_afterFirstText] { queue->start(); });
    }
    m_afterFirstText->add(std::move(job));
}

void SuperMainWindow::openSignIn(bool force)
{
    if (force)
        Vesk::UI::LoginWidget::execLoginDialog(true, this);
    else if (!Vesk::Settings::iVeskPersonId().isEmpty())
        // Signed in, the account entry shows the account.
        Vesk::UI::UserInfoWidget::execUserInfoDialog(this);
    else
        Vesk::UI::LoginWidget::execLoginDialog(this);
}

Vesk::UI::Core::TabWidget* SuperMainWindow::getDocumentTabWidget()
{
    return nullptr;
}

Vesk::UI::Core::TabWidget* SuperMainWindow::getSearchTabWidget()
{
    return nullptr;
}

Vesk::UI::Core::TabWidget* SuperMainWindow::getSubjectSearchTabWidget()
{
    return nullptr;
}

QWidget* SuperMainWindow::getLibraryWidget()
{
    return nullptr;
}

void SuperMainWindow::activateDocumentPage() {}

void SuperMainWindow::activateSearchPage() {}

void SuperMainWindow::activateSubjectSearchTab() {}

void SuperMainWindow::activateLibraryPage() {}

QWidget* SuperMainWindow::addNewDocumentById(const QString& seriesId)
{
    Vesk::UI::Core::TabWidget* tabs = getDocumentTabWidget();
    if (!tabs || seriesId.isEmpty())
        return nullptr;
    auto* page = dynamic_cast<QWidget*>(tabs->addNewTabById(seriesId));
    if (page)
        activateDocumentPage();
    return page;
}

} // namespace AppBase
