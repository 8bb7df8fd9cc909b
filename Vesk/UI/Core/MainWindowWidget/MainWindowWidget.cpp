/*
 * Builds a window content widget with its own caption: a stacked widget holds a start page (index
 * 1) and the main tabs (index 2), and two strips in the tab widget's corners carry the menu,
 * log-in label and window buttons. Button clicks are mostly passed on as signals, while
 * application requests arrive from ApplicationController. The log-in label doubles as the progress
 * display of two kinds of import, tracked in a pair of busy flags, and returns to the user's
 * picture when neither runs. Saving and loading cover the main tabs only, through a writer and
 * reader queued for registration at static initialisation.
 */
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"

#include "Vesk/UI/Core/ElidedLabel/ElidedLabel.h"
#include "Vesk/UI/Core/HelpWidget/HelpWidget.h"
#include "Vesk/UI/Core/MainMenu/MainMenu.h"
#include "Vesk/UI/Core/Page1/Page1.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TabWidget/TabLayoutGuard.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/Utility/Utility.h"
#include "Vesk/UI/Core/WinTaskbarProgress/WinTaskbarProgress.h"

#include "core/base/EventFilter.h"
#include "core/base/Progress.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/library/IndexingControllers.h"
#include "core/serialization/Serialization.h"
#include "core/service/UserInfo.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"

#include "ui_MainWindowWidget.h"

#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>

#include <QPushButton>
#include <QTabBar>
#include <QWhatsThis>

namespace Vesk::UI::Core {

namespace {
// The tab widgets of the main tabs' pages, outermost only, in page order:
// tab widgets inside their tabs are saved with those tabs.
QList<TabWidget*> pageTabWidgets(const QTabWidget& tabs)
{
    // findChildren searches the whole tree, so each hit is walked up to the main tabs and dropped
    // if another TabWidget lies on the way. The walk stops before the main tabs themselves, which
    // therefore never count as an enclosing tab widget.
    QList<TabWidget*> found;
    for (TabWidget* t : tabs.findChildren<TabWidget*>()) {
        bool outermost = true;
        for (QObject* p = t->parent(); p && p != &tabs; p = p->parent())
            outermost = outermost && !qobject_cast<TabWidget*>(p);
        if (outermost)
            found << t;
    }
    // Child order follows how the objects were made and added, not the tab order, so the list is
    // sorted by page index. The order matters because the reader matches saved states to widgets
    // by position alone. The sort is stable: two tab widgets on the same page keep their found
    // order.
    std::stable_sort(found.begin(), found.end(), [&tabs](TabWidget* a, TabWidget* b) {
        auto pageOf = [&tabs](QWidget* w) {
            for (int i = 0; i < tabs.count(); ++i)
                if (tabs.widget(i)->isAncestorOf(w))
                    return i;
            // A tab widget that lies in no page gets an index past the last page and sorts to the
            // end.
            return tabs.count();
        };
        return pageOf(a) < pageOf(b);
    });
    return found;
}

// The main tabs are a plain tab widget: its state is its current index (a
// 32-bit integer); an index out of range when read back changes nothing.
// The states of the pages' tab widgets follow (a count, then one byte array
// each), so that their open tabs come back; a state without them is read as
// before.
bool registerTabWidgetState()
{
    const QString name = QString::fromLatin1(QTabWidget::staticMetaObject.className());
    // The write lock is held over both the lookup and the insert, so two callers cannot both find
    // the name absent. An entry that is already there is kept and false is returned.
    QWriteLocker lock(&Vesk::Serialization::registeredObjectMapLock());
    auto& map = Vesk::Serialization::registeredObjectMap();
    if (map.contains(name))
        return false;
    map.insert(name,
               qMakePair(Vesk::Serialization::Writer([](QDataStream& s, const QObject& o) -> QDataStream& {
                             const auto* tabs = qobject_cast<const QTabWidget*>(&o);
                             // An object that is not a tab widget writes -1 and then a count of 0,
                             // which the reader takes as nothing to change. With tab 1 open and
                             // two page tab widgets, the stream holds 1, 2 and two byte arrays.
                             s << qint32(tabs ? tabs->currentIndex() : -1);
                             const QList<TabWidget*> pages =
                                 tabs ? pageTabWidgets(*tabs) : QList<TabWidget*>();
                             s << qint32(pages.size());
                             for (TabWidget* page : pages) {
                                 // Each state goes into its own byte array, so a reader can step
                                 // over one it has no widget for without knowing what is inside.
                                 QByteArray state;
                                 QDataStream out(&state, QIODevice::WriteOnly);
                                 // A new QDataStream starts with its own default version, so the
                                 // outer stream's version is copied here and again in the reader;
                                 // otherwise the nested data could be written and read in
                                 // different formats.
                                 out.setVersion(s.version());
                                 Vesk::Serialization::serialize(out, *page);
                                 s << state;
                             }
                             return s;
                         }),
                         Vesk::Serialization::Reader([](QDataStream& s, QObject& o) -> QDataStream& {
                             qint32 index = -1;
                             s >> index;
                             auto* tabs = qobject_cast<QTabWidget*>(&o);
                             // The index is applied only after a good read, and only if that tab
                             // exists now. With three tabs, 0 to 2 are accepted, while -1 or 3
                             // leaves the current tab alone.
                             if (tabs && s.status() == QDataStream::Ok && index >= 0 && index < tabs->count())
                                 tabs->setCurrentIndex(index);
                             // A state that ends after the index stops here, before a count is
                             // asked for, so the stream is not put into an error status by reading
                             // past its end.
                             if (s.atEnd() || s.status() != QDataStream::Ok)
                                 return s;
                             qint32 count = 0;
                             s >> count;
                             const QList<TabWidget*> pages =
                                 tabs ? pageTabWidgets(*tabs) : QList<TabWidget*>();
                             // Every saved state is read even when there are fewer widgets now, so
                             // that the stream ends up behind this object's data. With a count of
                             // 3 and two widgets, the third array is read and dropped. A negative
                             // count runs no round, and a failed read ends the loop.
                             for (qint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
                                 QByteArray state;
                                 s >> state;
                                 if (s.status() == QDataStream::Ok && i < pages.size()) {
                                     QDataStream in(state);
                                     in.setVersion(s.version());
                                     Vesk::Serialization::deserialize(in, *pages[i]);
                                 }
                             }
                             return s;
                         })));
    return true;
}

// At static initialisation the two registrations are only queued. registerTabWidgetState touches
// the object map later, when the queue is worked through.
const StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<MainWindowWidget>();
    QWriteLocker lock(&Vesk::Serialization::registeredObjectQueueLock());
    Vesk::Serialization::registeredObjectQueue().append(&registerTabWidgetState);
});

// Dynamic property whose value tells the style sheets which look a widget gets. After changing it
// on a widget already shown, call updateStylesheet, as setCaptionFocused does.
constexpr const char* kStyleType = "veskStyleSheetType";

// The window-button strip goes in the corner at the right, the menu strip in
// the one at the left; a tab widget's corners follow its direction.
void placeCaptionStrips(QTabWidget* tabs, QWidget* windowButtons, QWidget* menu)
{
    // Under a right-to-left direction the tab widget mirrors its corners: TopLeftCorner then lies
    // at the right, so the window buttons go there to stay on the same side of the screen.
    const bool rtl = tabs->layoutDirection() == Qt::RightToLeft;
    const Qt::Corner right = rtl ? Qt::TopLeftCorner : Qt::TopRightCorner;
    const Qt::Corner left = rtl ? Qt::TopRightCorner : Qt::TopLeftCorner;
    if (tabs->cornerWidget(right) == windowButtons && tabs->cornerWidget(left) == menu)
        return;
    // Both corners are emptied before either is filled. When the direction flips the strips trade
    // places, and without this a strip would be in two corners at once and be hidden when the
    // other one replaced it. Taking a strip out hides it but does not delete it.
    tabs->setCornerWidget(nullptr, Qt::TopLeftCorner);
    tabs->setCornerWidget(nullptr, Qt::TopRightCorner);
    tabs->setCornerWidget(windowButtons, right);
    tabs->setCornerWidget(menu, left);
    // A strip taken out of its corner was hidden; one that never was shows
    // with the tabs, and is not polished and laid out before then.
    for (QWidget* strip : {windowButtons, menu})
        if (strip->isHidden() && strip->testAttribute(Qt::WA_WState_ExplicitShowHide))
            strip->show();
}

// Makes a button for either strip. It is never a default button, so Enter does not trigger it in a
// dialog. Mouse tracking is set here because child widgets do not take it over from their parent.
QPushButton* captionButton(QWidget* parent, const char* name, const char* style)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setProperty(kStyleType, QLatin1String(style));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMouseTracking(true);
    return button;
}
} // namespace

// The order of the steps matters: the form comes first because the strips are children of its tab
// widget, the strips must be complete before placeCaptionStrips, and the start page is made only
// after the buttons it shares handlers with.
MainWindowWidget::MainWindowWidget(QWidget* parent) : QMainWindow(parent), m_form(new Ui::MainWindowWidget)
{
    // A main window is a window of its own even with a parent; made where it
    // is shown, it is a plain child from the start, before it has children
    // that a change of flags would have the style sheets go over again.
    if (parent)
        setWindowFlags(windowFlags() & ~Qt::WindowType_Mask);
    m_menuHelper = new MenuHelper(this);
    m_form->setupUi(this);
    // The form is drawn right to left; the window follows the interface
    // language instead, at start and on a switch.
    unsetLayoutDirection();
    setAttribute(Qt::WA_MouseTracking);

    // The menu strip: log-in label and menu button. The strips are made in
    // the tab widget, whose corners they go into.
    m_menuStrip = new QWidget(m_form->tabWidget);
    m_menuStrip->setObjectName(QStringLiteral("veskBtnBgWidget"));
    m_menuStrip->setProperty(kStyleType, QStringLiteral("veskCaptionBgWidget"));
    m_menuStrip->setMouseTracking(true);
    m_menuStripLayout = new QHBoxLayout(m_menuStrip);
    m_menuStripLayout->setObjectName(QStringLiteral("horizontalLayout2"));
    m_menuStripLayout->setSpacing(6);
    m_menuStripLayout->setContentsMargins(9, 4, 2, 5);
    m_loginLabel = new QLabel(m_menuStrip);
    m_loginLabel->setObjectName(QStringLiteral("btnVeskLogin"));
    m_loginLabel->setMouseTracking(true);
    initLableVeskLogin();
    auto* click = new Vesk::EventFilter(
        QEvent::MouseButtonPress,
        [this](QObject*, QEvent*) {
            // While an import of either kind runs, the label shows its progress and a click on it
            // does not ask for a log-in.
            if (!m_importBusy[0] && !m_importBusy[1])
                emit ApplicationController::instance()->login(false);
            return true;
        },
        this);
    m_loginLabel->installEventFilter(click);
    m_menuStripLayout->addWidget(m_loginLabel);
    // Bound to the window, so that a sign-in after the window is gone
    // reaches nothing.
    connect(ApplicationController::instance(), &ApplicationController::loggedIn, this,
            [this] { initLableVeskLogin(); });

    m_menuButton = captionButton(m_menuStrip, "btnVesk", "veskMainMenuButton");
    m_menuButton->setToolTip(vesk::tr("Vesk (Alt+F)"));
    connect(m_menuButton, &QPushButton::clicked, this, &MainWindowWidget::onVeskBtnClicked);
    m_menuButton->setShortcut(QKeySequence(QStringLiteral("Alt+F")));
    // Checkable only so that timerEvent can make the button blink by toggling it; the first click
    // ends this in onVeskBtnClicked.
    m_menuButton->setCheckable(true);
    // The strip is laid out right to left, so the label added first is at the right and this
    // button at the left edge of the window.
    m_menuStripLayout->addWidget(m_menuButton);

    // The window-button strip: buttons and the caption title.
    m_winButtonStrip = new QWidget(m_form->tabWidget);
    m_winButtonStrip->setObjectName(QStringLiteral("winBtnBgWidget"));
    m_winButtonStrip->setProperty(kStyleType, QStringLiteral("veskCaptionBgWidget"));
    m_winButtonStrip->setMouseTracking(true);
    m_winButtonLayout = new QHBoxLayout(m_winButtonStrip);
    m_winButtonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_winButtonLayout->setSpacing(3);
    m_winButtonLayout->setContentsMargins(0, 10, 9, 10);
    m_captionLabel = new ElidedLabel(m_winButtonStrip);
    m_captionLabel->setObjectName(QStringLiteral("labelCaption"));
    m_captionLabel->setMouseTracking(true);
    m_captionLabel->setTabWidget(m_form->tabWidget);
    auto* gap = new QWidget(m_winButtonStrip);
    gap->setFixedWidth(2);
    gap->setMouseTracking(true);
    m_minButton = captionButton(m_winButtonStrip, "btnMin", "veskMainMinButton");
    m_maxNormButton = captionButton(m_winButtonStrip, "btnMaxNor", "veskMainMaxNormalButton");
    m_maxNormButton->setCheckable(true);
    m_closeButton = captionButton(m_winButtonStrip, "btnClose", "veskMainCloseButton");
    m_helpButton = captionButton(m_winButtonStrip, "btnHelp", "veskMainHelpButton");
    connect(m_minButton, &QPushButton::clicked, this, &MainWindowWidget::onMinBtnClicked);
    connect(m_maxNormButton, &QPushButton::clicked, this, &MainWindowWidget::onMaxNorBtnClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &MainWindowWidget::onCloseBtnClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &MainWindowWidget::onHelpAction);
    // The strip runs from right to left, so the order of adding is the order from the window's
    // right edge: close, maximize, minimize, help, then the caption title as the innermost item.
    m_winButtonLayout->addWidget(m_closeButton);
    m_winButtonLayout->addWidget(m_maxNormButton);
    m_winButtonLayout->addWidget(m_minButton);
    m_winButtonLayout->addWidget(m_helpButton);
    m_winButtonLayout->addWidget(gap);
    m_winButtonLayout->addWidget(m_captionLabel);

    // The window's buttons and the menu keep their places whatever the
    // language: the buttons at the right, the menu at the left, each strip in
    // its own order. Only the tabs between them follow the language.
    m_winButtonStrip->setLayoutDirection(Qt::RightToLeft);
    m_menuStrip->setLayoutDirection(Qt::RightToLeft);
    placeCaptionStrips(m_form->tabWidget, m_winButtonStrip, m_menuStrip);
    initTabScrollButtons(m_form->tabWidget);
    guardTabLayout(m_form->tabWidget);

    connect(m_form->tabWidget, &QTabWidget::currentChanged, this, &MainWindowWidget::currentIndexChanged);
    connect(m_form->tabWidget, &QTabWidget::currentChanged, this, &MainWindowWidget::reportScreen);

    // Blinks the menu button every 900 ms until it is first clicked. The id is kept so that
    // timerEvent can tell this timer from others and onVeskBtnClicked can stop it.
    m_blinkTimerId = startTimer(900, Qt::CoarseTimer);
    initMainWindow();

    auto* controller = ApplicationController::instance();
    connect(this, &MainWindowWidget::captionSearchBtnClicked, controller,
            &ApplicationController::captionSearchBtnClicked);
    connect(this, &MainWindowWidget::captionSearchReturnPressed, controller,
            &ApplicationController::captionSearchReturnPressed);
    connect(controller, &ApplicationController::showHelp, this, &MainWindowWidget::onHelp);
    connect(controller, &ApplicationController::showAbout, this, &MainWindowWidget::onAbout);
    m_menuHelper->connectToController(controller);
    connect(controller, &ApplicationController::indexDedazed, Import::DedazedIndexingController::instance(),
            &Import::DedazedIndexingController::startIndexing);
    connect(controller, &ApplicationController::indexSubjectTree,
            Import::SubjectTreeIndexingController::instance(),
            &Import::SubjectTreeIndexingController::startIndexing);

    m_helpAction = new QAction(this);
    m_helpAction->setShortcut(QKeySequence(QStringLiteral("Shift+F1")));
    // Works in whichever window of the program is active, not just in this one. The action also
    // has to be added to a widget, as the next line does, or its shortcut would not fire.
    m_helpAction->setShortcutContext(Qt::ApplicationShortcut);
    addAction(m_helpAction);
    connect(m_helpAction, &QAction::triggered, this, &MainWindowWidget::onHelpAction);

    connect(controller, &ApplicationController::showImportProgress, this,
            &MainWindowWidget::showImportProgress);

    // The help window is made when help is first asked for; till then this
    // window takes the "What's this?" clicks that its filter would.
    QCoreApplication::instance()->installEventFilter(this);
}

// Deleting the form frees only the struct of pointers; the widgets are children and go with the
// base class. The pointer is cleared because isInCaption and others test it first. The movies were
// made without a parent, so they have to be deleted here, and unused slots are null, which delete
// accepts.
MainWindowWidget::~MainWindowWidget()
{
    delete m_form;
    m_form = nullptr;
    delete m_taskbarProgress;
    for (QMovie* movie : m_movies)
        delete movie;
}

// --- caption

bool MainWindowWidget::isInCaption(long x, long y) const
{
    if (!m_form)
        return false;
    const QPoint p{int(x), int(y)};
    // Stack index 1 is the start page and 2 the main tabs; on any other page nothing counts as
    // caption.
    switch (m_form->stackedWidget->currentIndex()) {
    case 1:
        return m_page1 && m_page1->isInCaption(x, y);
    case 2: {
        const QTabWidget* tabs = m_form->tabWidget;
        const QTabBar* bar = tabs->tabBar();
        QRect strip = tabs->geometry();
        // The strip is the tab widget's full width but only as high as its tab bar. QRect's bottom
        // is the last row inside, hence the -1: with a top of 0 and a bar 40 high, it is 39.
        strip.setBottom(strip.top() + bar->height() - 1);
        strip.moveTopLeft(tabs->parentWidget()->mapToGlobal(strip.topLeft()));
        if (!strip.contains(p))
            return false;
        QRect tabArea = bar->geometry();
        // The first 20 pixels of the tab bar still count as caption. setLeft moves only the left
        // edge, so a bar from x 60 with width 300 becomes one from 80 with width 280, and the
        // right end stays put.
        tabArea.setLeft(tabArea.left() + 20);
        tabArea.moveTopLeft(bar->parentWidget()->mapToGlobal(tabArea.topLeft()));
        if (tabArea.contains(p))
            return false;
        for (const QWidget* button :
             {static_cast<QWidget*>(m_closeButton), static_cast<QWidget*>(m_helpButton),
              static_cast<QWidget*>(m_minButton), static_cast<QWidget*>(m_maxNormButton),
              static_cast<QWidget*>(m_menuButton)})
            if (isContainsToWidget(button, p.x(), p.y()))
                return false;
        // A hidden label can keep its old geometry, so it takes up caption space only while it is
        // visible.
        if (m_loginLabel->isVisible() && isContainsToWidget(m_loginLabel, p.x(), p.y()))
            return false;
        return true;
    }
    default:
        return false;
    }
}

void MainWindowWidget::setCaptionFocused(bool focused) const
{
    if (!m_form)
        return;
    // Style sheet rules that select on a dynamic property are not looked at again when the
    // property changes, so the widget is restyled explicitly.
    m_form->tabBgWidget->setProperty(kStyleType, focused ? QStringLiteral("captionBarBgActive")
                                                         : QStringLiteral("captionBarBgInactive"));
    updateStylesheet(m_form->tabBgWidget, true);
}

// The label may cut the title short, so the tool tip carries all of it.
void MainWindowWidget::setCaptionTitle(QString title) const
{
    m_captionLabel->setText(title);
    m_captionLabel->setToolTip(title);
}

QPushButton* MainWindowWidget::getGlobalVeskButton() const
{
    return m_menuButton;
}

void MainWindowWidget::onMinBtnClicked()
{
    emit minBtnClicked();
}

// Reached from the button, from the start page's own button and from a double click on the
// caption. The request goes out first, and then the button is brought in line with the argument,
// since only a click on the button itself has already toggled it.
void MainWindowWidget::onMaxNorBtnClicked(bool checked)
{
    emit maxNormBtnClicked(checked);
    if (m_maxNormButton->isChecked() != checked)
        m_maxNormButton->setChecked(checked);
}

// Takes over a state that was decided elsewhere and shows it on both maximize buttons. setChecked
// does not emit clicked, so this does not come back as a new request through onMaxNorBtnClicked.
void MainWindowWidget::onMaxNormChanged(bool checked)
{
    if (m_maxNormButton->isChecked() != checked)
        m_maxNormButton->setChecked(checked);
    if (m_page1)
        m_page1->updateMaximizedBtn(checked);
}

void MainWindowWidget::onCloseBtnClicked()
{
    // A start page without its pictures cannot be shown (it hands over to the
    // library at once), so the button closes rather than do nothing.
    const bool showable = m_page1 ? Page1::hasPictures() : m_page1Present;
    // From the tabs, the button leads back to the start page if there is one, it can be shown and
    // the NoStartPage feature is not set; otherwise the close request goes out. A start page
    // supplied through addWidgetToPage1 without a Page1 needs no pictures.
    if (m_page1Present && showable && !AppConfig::instance()->hasConfig(Feature::NoStartPage))
        setCurrentPage(1);
    else
        emit closeBtnClicked();
}

void MainWindowWidget::onVeskBtnClicked()
{
    // The first click ends the blinking for good. With the id at -1, no later timer event can
    // match, as real timer ids are positive.
    if (m_blinkTimerId != -1) {
        killTimer(m_blinkTimerId);
        m_blinkTimerId = -1;
    }
    if (m_menuButton->isCheckable()) {
        // Unchecked before it stops being checkable, because setChecked does nothing on a button
        // that is not checkable. The blink may have left it checked, and so may this very click.
        m_menuButton->setChecked(false);
        m_menuButton->setCheckable(false);
    }
    m_menuHelper->execMenu(m_menuButton);
}

void MainWindowWidget::onFindBtnClicked() {}
void MainWindowWidget::onfindTextChanged(const QString&) {}
void MainWindowWidget::onCaptionSearchReturnPressed() {}

bool MainWindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    // As an application-wide filter this sees the events of every object in the thread, so
    // anything but a "What's this?" event is let through untouched, and so is everything once the
    // help window exists.
    if (event->type() != QEvent::WhatsThis || m_helpWidget)
        return false;
    QObject* help = helpWidget();
    // This event was already on its way when the help window was made, so it is handed over
    // directly. The call goes through QObject, where eventFilter is public.
    return help->eventFilter(watched, event);
}

void MainWindowWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blinkTimerId)
        m_menuButton->setChecked(!m_menuButton->isChecked());
    QMainWindow::timerEvent(event);
}

void MainWindowWidget::mousePressEvent(QMouseEvent* event)
{
    // Qt's default double-click handler calls mousePressEvent with the same event, which is why a
    // double click can turn up here. It always asks with false, whatever the button's state; the
    // state that results comes in through onMaxNormChanged.
    if (event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::LeftButton &&
        isInCaption(event->globalPos().x(), event->globalPos().y())) {
        onMaxNorBtnClicked(false);
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindowWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_form)
        setDynamicObjectsText();
    // The strips exist once the form is set up (its setup changes the
    // direction too).
    if ((event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) &&
        m_winButtonStrip && m_menuStrip)
        placeCaptionStrips(m_form->tabWidget, m_winButtonStrip, m_menuStrip);
    QMainWindow::changeEvent(event);
}

// --- help

HelpWidget* MainWindowWidget::helpWidget()
{
    if (!m_helpWidget) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_helpWidget = new HelpWidget(this);
        if (QFile::exists(Settings::instance()->getHelpEditModeFilePath(QLocale())))
            m_helpWidget->setEditable(true);
    }
    return m_helpWidget;
}

void MainWindowWidget::onHelp()
{
    helpWidget()->showHelp();
}

void MainWindowWidget::onAbout()
{
    helpWidget()->showAbout();
}

void MainWindowWidget::onHelpAction()
{
    // Without a help start page for the current locale, the mode is not entered, so the pointer
    // does not change for help that is not there.
    if (QFile::exists(Settings::instance()->getHelpStartPagePath(QLocale())))
        QWhatsThis::enterWhatsThisMode();
}

// --- pages

void MainWindowWidget::initMainWindow()
{
    m_page1 = new Page1(this);
    connect(m_page1, &Page1::minBtnClicked, this, &MainWindowWidget::onMinBtnClicked);
    connect(m_page1, &Page1::gotoLibrary, this, &MainWindowWidget::gotoLibraryPage);
    connect(m_page1, &Page1::maxNormBtnClicked, this, &MainWindowWidget::onMaxNorBtnClicked);
    // A click on either maximize button comes through onMaxNorBtnClicked, whose signal returns to
    // the start page here, so that its button follows too.
    connect(this, &MainWindowWidget::maxNormBtnClicked, m_page1, &Page1::updateMaximizedBtn);
    m_page1Present = true;
    m_form->page1->layout()->addWidget(m_page1);
    setCurrentPage(1);
}

void MainWindowWidget::setCurrentPage(int index) const
{
    m_form->stackedWidget->setCurrentIndex(index);
}

int MainWindowWidget::stackWidgetIndex() const
{
    return m_form->stackedWidget->currentIndex();
}

QStackedWidget* MainWindowWidget::getMainPageStack()
{
    return m_form->stackedWidget;
}

void MainWindowWidget::gotoLibraryPage() const
{
    setCurrentPage(2);
}

void MainWindowWidget::addWidgetToPage0(QWidget* widget) const
{
    m_form->gridLayoutPage0->addWidget(widget, 1, 1);
}

void MainWindowWidget::addWidgetToPage1(QWidget* widget)
{
    // Records that there is a start page, which lets the close button lead back to it.
    m_page1Present = true;
    if (m_form->page1->layout())
        m_form->page1->layout()->addWidget(widget);
}

QString MainWindowWidget::page1ResourceFilePath() const
{
    return m_page1 ? m_page1->resourceFilePath() : QString();
}

void MainWindowWidget::setPage1ResourceFilePath(const QString& path)
{
    if (m_page1)
        m_page1->setResourceFilePath(path);
}

void MainWindowWidget::setPage1TitleRect(QRect rect) const
{
    if (m_page1)
        m_page1->setDefaultTitleRect(rect);
}

// --- main tabs

QTabWidget* MainWindowWidget::getTabWidget() const
{
    return m_form->tabWidget;
}

QWidget* MainWindowWidget::pageParent() const
{
    return tabPageParent(m_form->tabWidget);
}

int MainWindowWidget::count() const
{
    return m_form->tabWidget->count();
}

int MainWindowWidget::currentIndex() const
{
    return m_form->tabWidget->currentIndex();
}

int MainWindowWidget::indexOf(QWidget* page) const
{
    return m_form->tabWidget->indexOf(page);
}

QWidget* MainWindowWidget::widget(int index) const
{
    // Gives null for -1 as well, the index the tab widget reports once its last page is removed;
    // reportScreen relies on that.
    if (index < 0 || index >= count())
        return nullptr;
    return m_form->tabWidget->widget(index);
}

void MainWindowWidget::addPage(QWidget* page) const
{
    insertPage(count(), page);
}

void MainWindowWidget::insertPage(int index, QWidget* page) const
{
    if (!page)
        return;
    // The tab widget puts the page into its stack: one move of the page, as
    // every move makes the style sheet go over the page's whole tree again.
    QString title = page->windowTitle();
    // The title is settled before the page goes in: the first page inserted becomes current at
    // once, and reportScreen may then read its title. A page without one is numbered by its place
    // in the count, so the third becomes "Page 3".
    if (title.isEmpty()) {
        title = vesk::tr("Page %1").arg(count() + 1);
        page->setWindowTitle(title);
    }
    // The index actually used can differ from the one asked for, since an index out of range
    // appends the page; the tool tip therefore goes by the returned one.
    const int at = m_form->tabWidget->insertTab(index, page, title);
    m_form->tabWidget->setTabToolTip(at, title);
    connect(page, &QWidget::windowTitleChanged, this, &MainWindowWidget::tabWindowTitleChanged);
}

// The page is only taken out of the tabs. It is not deleted, so the caller still has to dispose of
// it or use it again.
void MainWindowWidget::removePage(int index) const
{
    m_form->tabWidget->removeTab(index);
}

void MainWindowWidget::setCurrentIndex(int index)
{
    m_form->tabWidget->setCurrentIndex(index);
    // The tab widget reports only real changes, so this also answers a call that names the tab
    // already open. Receivers have to cope with hearing the same index more than once.
    emit currentIndexChanged(index);
}

void MainWindowWidget::setTabTitle(int index, QString title)
{
    m_form->tabWidget->setTabText(index, title);
    m_form->tabWidget->setTabToolTip(index, title);
    emit pageTitleChanged(title);
}

void MainWindowWidget::tabWindowTitleChanged()
{
    // The page is known only as the sender of the signal, so a direct call finds none and does
    // nothing.
    if (auto* page = qobject_cast<QWidget*>(sender()))
        setTabTitle(indexOf(page), page->windowTitle());
}

// Wraps the content in a new page with the given margins and stores that page in tab.tabPage for
// the caller. Null content gives an empty page with an empty title. The title is copied once;
// unlike in insertPage, later changes of it are not followed.
void MainWindowWidget::addWidgetToTabPage2(MainTabWidget& tab) const
{
    auto* page = new QWidget(m_form->tabWidget);
    page->setProperty(kStyleType, QStringLiteral("veskBgTabWidget"));
    tab.tabPage = page;
    auto* layout = new QHBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(tab.margins);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    if (tab.contentWidget)
        layout->addWidget(tab.contentWidget);
    page->setWindowTitle(tab.contentWidget ? tab.contentWidget->windowTitle() : QString());
    m_form->tabWidget->addTab(page, page->windowTitle());
}

void MainWindowWidget::setHiddenMainTabWidgetButtons(bool hidden)
{
    if (!m_form || !m_form->tabWidget)
        return;
    m_mainTabButtonsHidden = hidden;
    // The tab bar's style depends on this property of its parent tab widget, so it is the bar that
    // has to be restyled afterwards.
    m_form->tabWidget->setProperty("HiddenMainTabWidgetTabButton",
                                   hidden ? QStringLiteral("1") : QStringLiteral("0"));
    if (QTabBar* bar = m_form->tabWidget->tabBar())
        updateStylesheet(bar, true);
}

void MainWindowWidget::setDynamicObjectsText()
{
    emit translateDynamicObjectsText(QLocale().language());
    for (int i = 0; i < count(); ++i) {
        // The page's window title serves as the text to translate and is left as it is. Only the
        // tab gets the result, so the next language switch starts from the same title and not from
        // a translation.
        const QString text = vesk::tr(widget(i)->windowTitle().toUtf8().constData());
        m_form->tabWidget->setTabText(i, text);
        m_form->tabWidget->setTabToolTip(i, text);
    }
    m_menuButton->setToolTip(vesk::tr("Open Menu"));
    setLableVeskLoginTooltip();
}

void MainWindowWidget::reportScreen(int index) const
{
    const QWidget* page = widget(index);
    if (!page)
        return;
    // A page can name itself for the statistics with this property; otherwise its window title is
    // used, which varies with the language if the title does.
    QString name = page->property("GAnalyticsId").toString();
    if (name.isEmpty())
        name = page->windowTitle();
    if (AnalyticsUtil* analytics = AnalyticsUtil::instance())
        analytics->trackScreen(name);
}

// --- log-in label and import progress

void MainWindowWidget::setLableVeskLoginTooltip()
{
    const auto info = Settings::userInfo();
    // An empty person id means that nobody is signed in.
    m_loginLabel->setToolTip(info.personId().isEmpty() ? vesk::tr("Log in") : info.name());
}

void MainWindowWidget::initLableVeskLogin()
{
    if (m_taskbarProgress)
        m_taskbarProgress->setVisible(false);
    const auto info = Settings::userInfo();
    // With sign-in switched off, the label still shows for a user who is already signed in. An
    // import may have made the label visible meanwhile, so the other branch hides and empties it
    // again.
    const bool shown = !AppConfig::instance()->hasConfig(Feature::NoSignIn) || !info.personId().isEmpty();
    if (shown) {
        m_loginLabel->setPixmap(QPixmap::fromImage(info.image(0)));
        setLableVeskLoginTooltip();
        m_loginLabel->setVisible(true);
    } else {
        m_loginLabel->setVisible(false);
        m_loginLabel->setPixmap(QPixmap());
        m_loginLabel->setToolTip(QString());
    }
}

// Slot 0 is the plain import and slot 1 the search one. If both run and the search ends, slot 0 is
// still set and the label stays with the plain import; when that ends too, the user's picture
// returns. A second call for the same progress does no harm, as the flag is merely cleared again.
void MainWindowWidget::importFinished(bool searchMode)
{
    m_importBusy[searchMode ? 1 : 0] = false;
    if (!m_importBusy[0] && !m_importBusy[1])
        initLableVeskLogin();
}

void MainWindowWidget::showImportProgress(Vesk::Progress* progress, bool searchMode)
{
    const int mode = searchMode ? 1 : 0;
    // One progress per mode is followed at a time: another of the same mode is ignored while the
    // first runs, but a plain and a search import can overlap.
    if (!progress || progress->isFinished() || m_importBusy[mode])
        return;
    if (!m_taskbarProgress) {
        m_taskbarProgress = new Vesk::Extras::Windows::WinTaskbarProgress(m_loginLabel);
        m_taskbarProgress->setMaximum(progress->totalMaximum());
    }
    m_importBusy[mode] = true;
    if (!m_movies[mode]) {
        QMovie* movie = new QMovie(QStringLiteral(":/Resources/images/loading.gif"), QByteArray());
        m_movies[mode] = movie;
        connect(movie, &QMovie::frameChanged, this, [this, movie, mode](int) {
            // The plain import's animation has the label while it runs.
            if (mode == 1 && m_importBusy[0])
                return;
            m_loginLabel->setPixmap(movie->currentPixmap());
        });
        // A movie that loops forever has a loop count of -1. Any other would come to rest while
        // the import still runs, so it is started again each time it finishes.
        if (movie->loopCount() != -1)
            connect(movie, &QMovie::finished, movie, &QMovie::start);
    }
    QMovie* movie = m_movies[mode];
    movie->start();

    // Connected before the finished state is looked at again, so that a
    // progress finishing on another thread meanwhile is not missed; a
    // progress that goes away unfinished ends its mode too.
    connect(progress, &Vesk::Progress::finished, movie, &QMovie::stop, Qt::UniqueConnection);
    connect(progress, &Vesk::Progress::finished, this, [this, searchMode] { importFinished(searchMode); });
    connect(progress, &QObject::destroyed, this, [this, searchMode, movie] {
        // A progress is normally destroyed after it has finished, when the flag is already cleared
        // and nothing is left to do here.
        if (m_importBusy[searchMode ? 1 : 0]) {
            movie->stop();
            importFinished(searchMode);
        }
    });
    // A change signalled from another thread is queued and can arrive after the progress has been
    // deleted, so the handler keeps a guarded pointer and checks it first.
    QPointer<Vesk::Progress> guarded(progress);
    connect(
        progress, &Vesk::Progress::changed, m_loginLabel,
        [this, guarded] {
            if (!guarded)
                return;
            const int maximum = guarded->maximum();
            // Whole-number percent, rounded down: 3 of 8 gives 37. A maximum of 0 means no range
            // is known and gives 0 rather than a division by zero. The tool tip uses value and
            // maximum, while the taskbar uses the totals.
            const int percent = maximum == 0 ? 0 : guarded->value() * 100 / maximum;
            m_loginLabel->setToolTip(guarded->labelText() + QLatin1Char('\n') + percentText(percent));
            // initLableVeskLogin hides the taskbar progress, also when a sign-in comes during an
            // import, so the next change brings it back.
            if (!m_taskbarProgress->isVisible())
                m_taskbarProgress->setVisible(true);
            m_taskbarProgress->setValue(guarded->totalValue());
            m_taskbarProgress->setMaximum(guarded->totalMaximum());
        },
        Qt::AutoConnection);
    connect(progress, &Vesk::Progress::labelTextChanged, m_loginLabel, &QLabel::setToolTip,
            Qt::UniqueConnection);
    // A search import that starts during a plain one leaves the plain import's tool tip in place
    // at first.
    if (!(searchMode && m_importBusy[0]))
        m_loginLabel->setToolTip(progress->labelText());
    m_loginLabel->setVisible(true);
    m_taskbarProgress->setVisible(true);
    if (progress->isFinished()) {
        movie->stop();
        importFinished(searchMode);
    }
}

// Only the tab widget is written. Whether the start page was showing is not part of the state, so
// reading it back does not change the stacked page.
QDataStream& operator<<(QDataStream& stream, const MainWindowWidget& window)
{
    Vesk::Serialization::serialize(stream, *window.getTabWidget());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, MainWindowWidget& window)
{
    Vesk::Serialization::deserialize(stream, *window.getTabWidget());
    return stream;
}

} // namespace Vesk::UI::Core
