/*
 * Shows help and about pages in a web view and answers "What's This" clicks anywhere in the
 * application. An application-wide event filter turns the clicked object into an id built from its
 * ancestors, looks that id up in a map read from the help folder, and lets the page's script
 * navigate to the result. In editable mode the same click opens the editor dialog instead, whose
 * accepted or applied values are written back to the map file. The web view is created on first
 * use and can stay null, so code that needs it checks m_view. Folder, pages and map depend on the
 * current locale and are reloaded on a language change.
 */
#include "Vesk/UI/Core/HelpWidget/HelpWidget.h"

#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/HelpEditWidget/HelpEditWidget.h"
#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "platform/os/Desktop.h"

#include "ui_HelpWidget.h"

#include <QApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QWhatsThis>

namespace Vesk::UI::Core {

namespace {
// Ancestors of these classes add no segment to a help object id.
const QStringList kSkipList = {QStringLiteral("QWidget"),
                               QStringLiteral("QFrame"),
                               QStringLiteral("QScrollArea"),
                               QStringLiteral("QVBoxLayout"),
                               QStringLiteral("QHBoxLayout"),
                               QStringLiteral("QGridLayout"),
                               QStringLiteral("QFormLayout"),
                               QStringLiteral("QGroupBox"),
                               QStringLiteral("QStackedWidget"),
                               QStringLiteral("QToolBox"),
                               QStringLiteral("QSplitter"),
                               QStringLiteral("QTabWidget"),
                               QStringLiteral("QMdiArea"),
                               QStringLiteral("QDockWidget"),
                               QStringLiteral("QAxWidget"),
                               QStringLiteral("Vesk::UI::Core::ContainerWidget"),
                               QStringLiteral("Vesk::UI::Core::ScrollContainerWidget")};

// Tells which start page showHelp or showAbout loaded last; eventFilter compares it to decide
// whether the help page must be loaded again before navigating.
enum StartPage
{
    HelpStartPage = 0,
    AboutStartPage = 1,
    NoStartPage = 2
};

// Bounds the walk in getObjectId; a deeper tree gives an id made of the nearest ancestors only.
constexpr int kMaxAncestors = 200;
constexpr int kMaxRetries = 5;

// The name includes the namespace, which is why kSkipList spells its own classes out in full.
QString className(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}
} // namespace

HelpWidget::HelpWidget(QWidget* parent) : FrameWidget(parent, false), m_form(new Ui::HelpWidget)
{
    m_form->setupUi(this);
    m_editor = new HelpEditWidget(Settings::instance()->getHelpDirPath(QLocale()), this);
    connect(m_editor, &QDialog::accepted, this, &HelpWidget::onEditAccepted);
    connect(m_editor, &HelpEditWidget::apply, this, &HelpWidget::onEditApply);
    connect(m_editor, &QDialog::rejected, this, &HelpWidget::onEditRejected);
    // jumptoAbout shows this widget, and the return button hides it again once the start page is
    // back.
    m_form->widget->hide();
    connect(m_form->returnBtn, &QPushButton::clicked, this, [this] {
        showHelp();
        m_form->widget->hide();
    });
    setMinimizedButtonVisibility(false);
    enableEscapeKey(true);
    // From here on eventFilter sees the events of the application's other objects too, so it must
    // leave quickly for those it does not handle.
    qApp->installEventFilter(this);
}

HelpWidget::~HelpWidget()
{
    // The application object may already be gone when this window is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_view)
        m_view->deregisterObject(QStringLiteral("QtHelp"), this);
    delete m_form;
}

// The file name is appended without a separator, so the help folder's path has to end with one.
QString HelpWidget::mapFilePath() const
{
    return Settings::instance()->getHelpDirPath(QLocale()) + QStringLiteral("map.data");
}

void HelpWidget::centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect g = window->frameGeometry();
        g.moveCenter(screen->availableGeometry().center());
        window->move(g.topLeft());
    }
}

// Runs once with effect; later calls return at the first check. If the factory gives no view, the
// next call tries again.
void HelpWidget::createWebEngine()
{
    if (m_view)
        return;
    m_view = IWebEngineViewFactory::createEx(m_form->webWidget, QUrl());
    if (!m_view)
        return;
    m_view->registerObject(QStringLiteral("QtHelp"), this);
    // Each newly loaded page starts without the version, so it is handed over after every
    // successful load.
    connect(m_view, &IWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            showVersion();
    });
    const QString start = Settings::instance()->getHelpStartPagePath(QLocale());
    if (QFile::exists(start)) {
        m_view->setUrl(QUrl::fromLocalFile(start));
        // eventFilter calls createWebEngine before its lookup, so the topics are read by then.
        readMapFile();
    }
}

void HelpWidget::showVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    if (!m_view || version.isEmpty())
        return;
    // In the language's digits and between its decimal separators (an
    // Arabic zero is a dot itself), read left to right.
    const QString local = localDigits(version).replace(QLatin1Char('.'), QLocale().decimalPoint());
    // The typeof test lets pages without a showVersion function pass without a script error.
    const QString script = QStringLiteral("if (typeof showVersion !== 'undefined') showVersion(%1)")
                               .arg(Help::scriptString(Utility::isolateLeftToRight(local)));
    m_view->runJavaScript(script, {});
}

// If the file does not exist, the window still comes up under the new title, with the page it had
// before.
void HelpWidget::showHtml(QString title, QString path)
{
    createWebEngine();
    setWindowTitle(title);
    if (m_view && QFile::exists(path))
        m_view->setUrl(QUrl::fromLocalFile(path));
    show();
    centreOnScreen(frame());
}

void HelpWidget::showHelp()
{
    showHtml(vesk::tr("Help"), Settings::instance()->getHelpStartPagePath(QLocale()));
    m_lastStartPage = HelpStartPage;
}

void HelpWidget::showAbout()
{
    showHtml(vesk::tr("About"), Settings::instance()->getAboutStartPagePath(QLocale()));
    m_lastStartPage = AboutStartPage;
}

void HelpWidget::jumptoAbout(QVariant id)
{
    // A page's script names the page; the name never leads out of the about
    // folder.
    const QString name = id.toString();
    // A name such as "../x.html" leads out of the folder and comes back empty. A name inside the
    // folder passes even if no such file exists; showHtml checks that.
    const QString file = Help::fileInside(Settings::instance()->getAboutPath(QLocale()), name);
    if (file.isEmpty()) {
        qWarning().noquote() << "An about page that is not in the about folder was asked for:" << name;
        return;
    }
    showHtml(vesk::tr("About"), file);
    m_form->widget->show();
}

// Expects "openurl," followed by an address, the command in upper or lower case. Anything else is
// ignored without a warning.
void HelpWidget::userEvent(QVariant command)
{
    const QStringList parts = command.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.first().toLower() != QLatin1String("openurl"))
        return;
    // Pages may open web addresses only.
    const QUrl url = QUrl::fromUserInput(parts.at(1));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning().noquote() << "A help page asked to open an address that is no web address:" << parts.at(1);
        return;
    }
    Os::Desktop::instance()->openExternal(url);
}

void HelpWidget::setEditable(bool bEditable)
{
    m_editable = bEditable;
}

void HelpWidget::onMaxBtn(bool bMax)
{
    if (bMax)
        frame()->showMaximized();
    else
        frame()->showNormal();
}

void HelpWidget::onEditAccepted()
{
    insertEditData();
    m_editor->hide();
}

// Stores the entry but leaves the dialog open. A later rejection does not take back what was
// applied.
void HelpWidget::onEditApply()
{
    insertEditData();
}

void HelpWidget::onEditRejected()
{
    m_editor->hide();
}

// The script answers 1 when it has navigated and 0 while the page is loading or has no navigateTo.
// On 0 the call repeats after a second: with a limit of 5 that makes six attempts, after which the
// counter returns to 0 for the next request.
void HelpWidget::navigateToHtml(const QString& path)
{
    if (m_view && !path.isEmpty()) {
        const QString script =
            QStringLiteral("(function(){if((typeof navigateTo !== 'undefined') && "
                           "document.readyState=='complete'){navigateTo(%1);return 1;}else{"
                           "return 0;}})()")
                .arg(Help::scriptString(path));
        m_view->runJavaScript(script, [this, path](const QVariant& result) {
            if (result.toInt() == 0 && m_retryCount < kMaxRetries) {
                ++m_retryCount;
                QTimer::singleShot(1000, this, [this, path] { navigateToHtml(path); });
            } else {
                m_retryCount = 0;
            }
        });
    }
    show();
}

bool HelpWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched || event->type() != QEvent::WhatsThis)
        return false;
    // Copied first because showHelp overwrites m_lastStartPage, and the later code must still know
    // whether the start page was reloaded.
    const int lastStartPage = m_lastStartPage;
    m_retryCount = 0;
    if (lastStartPage != HelpStartPage)
        showHelp();
    // The help button is no topic: the mode ends here, without a lookup or the editor.
    if (watched->property("veskHelp").toString() == QLatin1String("HelpBtn")) {
        QWhatsThis::leaveWhatsThisMode();
        return true;
    }
    createWebEngine();
    const QString id = getObjectId(watched, event);
    const QString path = getObjectHelp(id);
    if (m_editable) {
        QWhatsThis::leaveWhatsThisMode();
        // Showing comes before filling: the dialog builds its line edits in showEvent, and until
        // then the accessors return null.
        if (m_editor->isHidden()) {
            m_editor->show();
            centreOnScreen(m_editor);
        }
        // The id is set on the dialog as well as in its line edit, because insertEditData reads
        // objectId() and not the line's text.
        m_editor->setObjectId(id);
        m_editor->setRelatedPath(path);
        if (QLineEdit* edit = m_editor->idLineEdit()) {
            edit->setText(id);
            edit->setCursorPosition(0);
        }
        if (QLineEdit* edit = m_editor->pathLineEdit())
            edit->setText(path);
        return true;
    }
    if (m_view && !path.isEmpty()) {
        const QString script = QStringLiteral("navigateTo(%1)").arg(Help::scriptString(path));
        m_view->runJavaScript(script, {});
        // The start page has just been loaded again: navigate once more when
        // it is there.
        if (lastStartPage != HelpStartPage)
            QTimer::singleShot(2000, Qt::CoarseTimer, this, [this, script] {
                if (m_view)
                    m_view->runJavaScript(script, {});
            });
    }
    // A part of the window without a topic of its own still brings the help
    // forward, so that the click is never lost.
    show();
    QWhatsThis::leaveWhatsThisMode();
    // Returning true keeps the event from the clicked widget, so its own "What's This" text does
    // not open as well.
    return true;
}

void HelpWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Both must be reset first: readMapFile does nothing while the map has entries, and a flag
        // left true would let writeMapFile empty a file of the new language that was not read.
        m_map.clear();
        m_mapFileRead = false;
        readMapFile();
        const QString start = Settings::instance()->getHelpStartPagePath(QLocale());
        if (m_view && QFile::exists(start)) {
            m_view->setUrl(QUrl::fromLocalFile(start));
            // The caption names the page shown, in the new language.
            setWindowTitle(vesk::tr("Help"));
        }
        if (m_editor) {
            // The folder is set before refresh, which shows it in the label and loads the page
            // from it.
            m_editor->setHelpFolder(Settings::instance()->getHelpDirPath(QLocale()));
            m_editor->refresh();
        }
    }
    FrameWidget::changeEvent(event);
}

// Joins the object's name, or its class if unnamed, with its ancestors from the inside out. A
// button "ok" in a QFrame in a dialog "dlg" gives "ok_dlg"; if the dialog is an unnamed QDialog,
// it gives "ok_QDialog". These ids are the keys of the map file, so a change to their form orphans
// stored entries. The event must be null or a QHelpEvent, as it is cast without a check.
QString HelpWidget::getObjectId(QObject* object, QEvent* event)
{
    if (!object)
        return {};
    const QString cls = className(object);
    QString id = object->objectName().isEmpty() ? cls : object->objectName();
    if (cls == QLatin1String("QScrollBar") || cls == QLatin1String("QMenu") ||
        cls == QLatin1String("Vesk::UI::Subject::GotoDelegateMenu") ||
        cls == QLatin1String("QSplitterHandle"))
        return {};
    if (cls == QLatin1String("QTabBar")) {
        auto* bar = qobject_cast<QTabBar*>(object);
        int index = 0;
        // Each tab gets its own id, made with the name of its page in the neighbouring stack.
        // Without an event the first tab counts; a click beside the tabs gives -1, which matches
        // no page and adds nothing.
        if (event && bar)
            index = bar->tabAt(static_cast<QHelpEvent*>(event)->pos());
        if (QObject* parent = object->parent()) {
            for (QObject* child : parent->children()) {
                auto* stack = qobject_cast<QStackedWidget*>(child);
                if (stack && stack->widget(index)) {
                    id += stack->widget(index)->objectName();
                    break;
                }
            }
        }
    }

    QObject* ancestor = object->parent();
    for (int n = 0; ancestor && n < kMaxAncestors; ++n) {
        QObject* container = ancestor->parent();
        auto* ancestorWidget = qobject_cast<QWidget*>(ancestor);
        int index = -1;
        if (auto* stack = qobject_cast<QStackedWidget*>(container))
            index = stack->indexOf(ancestorWidget);
        else if (auto* tabs = qobject_cast<QTabWidget*>(container))
            index = tabs->indexOf(ancestorWidget);
        // Added before the skip test, since pages are often plain widgets whose segment is
        // dropped. "ok" on page 2 of a stack in "dlg" becomes "ok_2_dlg".
        if (index >= 0)
            id += QLatin1Char('_') + QString::number(index);
        const QString ancestorClass = className(ancestor);
        // A scroll area is on the skip list, so without this the viewports of two areas in one
        // window would share an id.
        if (ancestor == object->parent() && cls == QLatin1String("QWidget") &&
            ancestorClass == QLatin1String("QScrollArea"))
            id += QLatin1Char('_') + ancestor->objectName();
        // Unnamed tool buttons of a tab bar would all be called alike; their position among the
        // bar's children tells them apart.
        if (ancestorClass == QLatin1String("QTabBar") && id == QLatin1String("QToolButton")) {
            const int i = ancestor->children().indexOf(object);
            if (i >= 0)
                id += QLatin1Char('_') + QString::number(i);
        }
        if (kSkipList.contains(ancestorClass)) {
            ancestor = container;
            continue;
        }
        if (cls == QLatin1String("QPushButton") && ancestorClass == QLatin1String("QDialogButtonBox")) {
            auto* box = qobject_cast<QDialogButtonBox*>(ancestor);
            auto* button = qobject_cast<QPushButton*>(object);
            const QMetaObject& meta = QDialogButtonBox::staticMetaObject;
            const int e = meta.indexOfEnumerator("StandardButtons");
            // The enumerator's key is the same in every language, unlike the button's text. An
            // unnamed OK button in a box "buttonBox" starts as "QPushButton_Ok_buttonBox".
            if (box && button && e >= 0)
                id += QLatin1Char('_') +
                      QString::fromLatin1(meta.enumerator(e).valueToKey(box->standardButton(button)));
        }
        if (!id.isEmpty())
            id += QLatin1Char('_');
        // The veskHelp property takes the place of the object name; the class is still added when
        // the ancestor has no name.
        const QString help = ancestor->property("veskHelp").toString();
        id += help.isEmpty() ? ancestor->objectName() : help;
        if (ancestor->objectName().isEmpty())
            id += ancestorClass;
        ancestor = container;
    }
    return id;
}

// Falls back to the surroundings by dropping up to four leading segments: "ok_panel_dlg" is tried
// first, then "panel_dlg", then "dlg". A name with an underscore in it counts as more than one
// segment.
QString HelpWidget::getObjectHelp(QString id)
{
    static const QRegularExpression firstSegment(QStringLiteral("^[^_]*_"));
    QString result = m_map.value(id);
    for (int i = 0; i < 4 && result.isEmpty(); ++i) {
        id.remove(firstSegment);
        result = m_map.value(id);
    }
    return result;
}

void HelpWidget::readMapFile()
{
    if (!m_map.isEmpty())
        return;
    QFile file(mapFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Set once the file is open, even if it holds no entries, so that an empty map can be told
    // from one that was never read.
    m_mapFileRead = true;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('='));
        // Lines without exactly one "=" are passed over.
        if (parts.size() == 2)
            m_map.insert(parts.at(0), parts.at(1));
    }
}

void HelpWidget::writeMapFile()
{
    // An empty map is written only after a successful read: then the last entry was removed on
    // purpose. Otherwise truncating would destroy entries nobody has loaded.
    if (m_map.isEmpty() && !m_mapFileRead)
        return;
    QFile file(mapFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    for (auto it = m_map.constBegin(); it != m_map.constEnd(); ++it)
        out << it.key() << '=' << it.value() << '\n';
}

void HelpWidget::insertEditData()
{
    // An entry stored into a map that was never read would wipe the file's
    // other entries.
    if (!m_mapFileRead)
        readMapFile();
    const QString path = m_editor->relatedPath();
    const QString accordion = m_editor->accordion();
    // Path "net/a.htm" with accordion "proxy" is stored as "net/a.htm#proxy".
    const QString value = accordion.isEmpty() ? path : path + QLatin1Char('#') + accordion;
    const QString id = m_editor->objectId();
    // A line of the map holds exactly one "=": what would break it is refused.
    const auto breaksLine = [](const QString& s) {
        return s.contains(QLatin1Char('=')) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    if (id.isEmpty() || breaksLine(id) || breaksLine(value)) {
        qWarning().noquote() << "A help map entry that the map file cannot hold was not stored:" << id
                             << value;
        return;
    }
    // Clearing both path and accordion is the way to delete an entry.
    if (!value.isEmpty())
        m_map.insert(id, value);
    else
        m_map.remove(id);
    writeMapFile();
}

} // namespace Vesk::UI::Core
