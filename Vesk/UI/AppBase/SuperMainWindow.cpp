#include "Vesk/UI/AppBase/SuperMainWindow.h"

#include "Vesk/UI/Core/FeedbackDialog/FeedbackDialog.h"
#include "Vesk/UI/Core/Login/LoginWidget.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"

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
    connect(controller, &ApplicationController::openDocumentBySeriesId, this,
            [this](const QString& seriesId) { addNewDocumentById(seriesId); });
    connect(controller, &ApplicationController::openDocumentById, this,
            [this](const QString& documentId, const std::function<void(QWidget*)>& onOpened) {
                const auto volume = Vesk::Library::LibraryService::getInstance()->getDocument(documentId);
                QWidget* page = volume ? addNewDocumentById(volume->seriesId) : nullptr;
                if (page && onOpened)
                    onOpened(page);
            });
    // Queued: the sign-in dialog is modal, and the request may come while
    // the window is being shown.
    connect(
        controller, &ApplicationController::login, this,
        [this](bool force) {
            if (force)
                Vesk::UI::LoginWidget::execLoginDialog(true, this);
            else if (!Vesk::Settings::iVeskPersonId().isEmpty())
                // Signed in, the account entry shows the account.
                Vesk::UI::UserInfoWidget::execUserInfoDialog(this);
            else
                Vesk::UI::LoginWidget::execLoginDialog(this);
        },
        Qt::QueuedConnection);
    connect(
        controller, &ApplicationController::showFeedBackDialog, this,
        [this] { Vesk::UI::Core::execFeedbackDialog(this); }, Qt::QueuedConnection);
}

SuperMainWindow::~SuperMainWindow() = default;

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
