/*
 * Puts a MainWindowWidget inside a frame and lets it play the part of the caption. The constructor
 * wires both directions: the content's buttons drive the frame's slots, and the frame reports
 * changes of its maximized state back. Two callbacks let the frame ask the content about caption
 * hits and tell it about focus; the destructor removes them. The page methods forward to the
 * content and fall back to a neutral result when there is none.
 */
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"

#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include "core/controller/ApplicationController.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"

#include <QTabWidget>

namespace Vesk::UI::Core {

namespace {
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<FramedMainWindow>(); });
} // namespace

FramedMainWindow::FramedMainWindow(QWidget* parent) : Frame(parent, true)
{
    m_mainWindow = new MainWindowWidget(centralParent());
    connect(ApplicationController::instance(), &ApplicationController::maximizeMainWindow, this,
            &Frame::onMaxNormBtn);
    // Inside a parent the frame becomes a plain child widget, and the controlled window takes over
    // the frameless look. A host that is no IRelation keeps its flags and attributes.
    if (parent) {
        setWindowFlags(Qt::WindowFlags());
        QWidget* host = controlledWindow();
        if (auto* relation = dynamic_cast<IRelation*>(host)) {
            relation->addRelatedWidget(this, WidgetRole::None);
            // Changing the flags of a window hides it in Qt, so the host has to be shown after
            // this.
            host->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
            host->setAttribute(Qt::WA_MouseTracking);
            host->setAttribute(Qt::WA_TranslucentBackground);
        }
    }
    setEnableEscapeKey(false);
    setCentralWidget(m_mainWindow);
    // The callbacks capture the content widget itself and do not track its lifetime, which is why
    // the destructor must clear them.
    MainWindowWidget* content = m_mainWindow;
    setCenteralWidgetCaptionFunc([content](long x, long y) { return content->isInCaption(x, y); });
    setCenteralWidgetFocusFunc([content](bool focused) { content->setCaptionFocused(focused); });
    // The frame's own caption is turned off because the content draws one; its three buttons are
    // therefore connected to the frame's slots below.
    setShowCaption(false);
    connect(m_mainWindow, &MainWindowWidget::minBtnClicked, this, &Frame::onMinBtn);
    connect(m_mainWindow, &MainWindowWidget::maxNormBtnClicked, this, &Frame::onMaxNormBtn);
    connect(m_mainWindow, &MainWindowWidget::closeBtnClicked, this, &Frame::onCloseBtn);
    connect(this, &Frame::maxNormChanged, m_mainWindow, &MainWindowWidget::onMaxNormChanged);
    // Without a start page the window opens on page 2, and setMainPage keeps it there.
    if (AppConfig::instance()->hasConfig(Feature::NoStartPage))
        m_mainWindow->setCurrentPage(2);
}

FramedMainWindow::~FramedMainWindow()
{
    // The caption and focus functions reach the main window widget, which
    // goes with the frame's children.
    setCenteralWidgetCaptionFunc({});
    setCenteralWidgetFocusFunc({});
}

int FramedMainWindow::currentIndex() const
{
    return m_mainWindow ? m_mainWindow->currentIndex() : 0;
}

QWidget* FramedMainWindow::pageParent() const
{
    return m_mainWindow ? m_mainWindow->pageParent() : const_cast<FramedMainWindow*>(this);
}

int FramedMainWindow::count() const
{
    return m_mainWindow ? m_mainWindow->count() : 0;
}

QWidget* FramedMainWindow::widget(int index) const
{
    // Out-of-range indexes give null, which the title methods rely on: with no pages, index 0
    // fails against a count of 0 and the title is empty.
    if (!m_mainWindow || index < 0 || index >= count())
        return nullptr;
    return m_mainWindow->widget(index);
}

int FramedMainWindow::indexOf(QWidget* page) const
{
    return m_mainWindow ? m_mainWindow->indexOf(page) : 0;
}

QString FramedMainWindow::pageTitle() const
{
    // Reading the title has a side effect: the flag is set once there is a page, and this method
    // does not reset it. It must stay changeable in a const method.
    if (!m_tabPropertyVisible && m_mainWindow && m_mainWindow->count() > 0)
        m_tabPropertyVisible = true;
    const QWidget* page = widget(currentIndex());
    return page ? page->windowTitle() : QString();
}

void FramedMainWindow::setPageTitle(const QString& newTitle)
{
    if (QWidget* page = widget(currentIndex()))
        page->setWindowTitle(newTitle);
}

void FramedMainWindow::setCurrentIndex(int index)
{
    if (m_mainWindow)
        m_mainWindow->setCurrentIndex(index);
}

// Stack index 2 means ePage2; any other index, or no content, is reported as ePage1.
FramedMainWindow::MainWindowPage FramedMainWindow::mainPage() const
{
    return m_mainWindow && m_mainWindow->stackWidgetIndex() == 2 ? ePage2 : ePage1;
}

void FramedMainWindow::setMainPage(MainWindowPage m)
{
    if (!m_mainWindow)
        return;
    // A request for ePage1 is turned into ePage2 here, so callers need not know whether the
    // edition has a start page.
    if (AppConfig::instance()->hasConfig(Feature::NoStartPage))
        m = ePage2;
    if (m == ePage1)
        m_mainWindow->setCurrentPage(1);
    else if (m == ePage2)
        m_mainWindow->setCurrentPage(2);
}

void FramedMainWindow::addPage(QWidget* page)
{
    // Appends by inserting at the current count: with three pages the new one gets index 3.
    if (m_mainWindow)
        m_mainWindow->insertPage(m_mainWindow->count(), page);
}

void FramedMainWindow::insertPage(int index, QWidget* page)
{
    if (m_mainWindow)
        m_mainWindow->insertPage(index, page);
}

void FramedMainWindow::removePage(int index)
{
    if (m_mainWindow)
        m_mainWindow->removePage(index);
}

void FramedMainWindow::setCaptionTitle(const QString& title)
{
    if (m_mainWindow)
        m_mainWindow->setCaptionTitle(title);
}

void FramedMainWindow::setPage1TitleRect(QRect rect)
{
    if (m_mainWindow)
        m_mainWindow->setPage1TitleRect(rect);
}

QString FramedMainWindow::page1ResourceFilePath() const
{
    return m_mainWindow ? m_mainWindow->page1ResourceFilePath() : QString();
}

void FramedMainWindow::setPage1ResourceFilePath(const QString& path)
{
    if (m_mainWindow)
        m_mainWindow->setPage1ResourceFilePath(path);
}

bool FramedMainWindow::isHiddenMainTabButtons()
{
    return m_mainWindow && m_mainWindow->isMainTabWidgetButtonsHidden();
}

void FramedMainWindow::setHiddenMainTabButtons(bool hidden)
{
    if (m_mainWindow)
        m_mainWindow->setHiddenMainTabWidgetButtons(hidden);
}

// Without content nothing is written, and no mark of that is left in the stream. The window
// reading it must therefore have content exactly when the writing one had, or later data would be
// read from the wrong place.
QDataStream& operator<<(QDataStream& stream, const FramedMainWindow& window)
{
    if (window.getMainWindow())
        Vesk::Serialization::serialize(stream, *window.getMainWindow());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, FramedMainWindow& window)
{
    if (window.getMainWindow())
        Vesk::Serialization::deserialize(stream, *window.getMainWindow());
    return stream;
}

} // namespace Vesk::UI::Core
