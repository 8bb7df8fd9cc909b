// A probe the end-to-end install test puts into the installed reader, as a
// Qt generic plug-in (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS name it),
// which writes what it found to the file INSTALL_PROBE_REPORT, one
// "name value" line each, with pictures of the pages beside it.
// The first reader opens its own subject tab, looks a word up in the
// dictionary window, asks the words-and-roots list of the search for a
// word's roots, waits until its web engine draws, and then updates itself
// through its menu's update entry, answering the update dialog. The reader
// the updater starts again (the report already ends with "done") waits
// until it is up and its web engine draws, and quits.
#include "core/controller/ApplicationController.h"
#include "search/lucene/TokenFilterFunction.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <csignal>

namespace {

QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("MainWindow"))
            return w;
    return nullptr;
}

template <class T> T* visibleChild(const char* className)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->inherits(className))
            return static_cast<T*>(w);
    return nullptr;
}

// The colours of a part of the window as the display shows it.
int colorsOnScreen(QWidget* window, const QRect& area)
{
    const QImage image = window->windowHandle()
                             ->screen()
                             ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
                             .toImage();
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colors.insert(image.pixel(x, y));
    return colors.size();
}

// A visible web view of the window whose page's process is alive and whose
// content the display shows drawn (text, not one plain colour): the
// process, else 0.
qint64 drawingEngine(QWidget* window)
{
    for (QWidget* view : window->findChildren<QWidget*>()) {
        if (!view->inherits("QWebEngineView") || !view->isVisible() || view->width() < 50)
            continue;
        for (QObject* page : view->findChildren<QObject*>()) {
            if (!page->inherits("QWebEnginePage"))
                continue;
            const qint64 pid = page->property("renderProcessPid").toLongLong();
            if (pid > 0 && ::kill(pid_t(pid), 0) == 0 &&
                colorsOnScreen(window, QRect(view->mapTo(window, QPoint(0, 0)), view->size())) >= 8)
                return pid;
        }
    }
    return 0;
}

class Probe : public QObject
{
public:
    Probe()
    {
        m_report.setFileName(qEnvironmentVariable("INSTALL_PROBE_REPORT"));
        if (m_report.open(QIODevice::ReadOnly))
            m_updated = m_report.readAll().contains("\ndone ");
        m_report.close();
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(250);
    }

private:
    void write(const QString& name, const QString& value)
    {
        if (m_report.isOpen() || m_report.open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_report.write((name + QLatin1Char(' ') + value).toUtf8() + '\n');
            m_report.flush();
        }
    }

    void picture(const QString& name, QWidget* window)
    {
        window->grab().save(m_report.fileName() + QLatin1Char('.') + name + QStringLiteral(".png"));
    }

    void next()
    {
        ++m_stage;
        m_stageStart = m_clock.elapsed();
    }
    bool late(int ms) const { return m_clock.elapsed() - m_stageStart > ms; }

    static bool hasLiveEngine(QWidget* page)
    {
        for (QObject* object : page->findChildren<QObject*>())
            if (object->inherits("QWebEnginePage") && object->property("renderProcessPid").toLongLong() > 0)
                return true;
        return false;
    }

    // The main window's pages, the tab widget whose pages the subject page
    // is one of.
    static QTabWidget* mainPages(QWidget* window)
    {
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->objectName() == QLatin1String("SubjectForm"))
                    return tabs;
        return nullptr;
    }

    // A page its web engine draws (a book, the store page), and the
    // display shows the window's content. The pages are shown in turn until
    // one is drawn so.
    bool drawn(const QString& prefix, QWidget* window)
    {
        if (!window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        const qint64 engine = drawingEngine(window);
        if (engine == 0) {
            QTabWidget* pages = mainPages(window);
            if (pages && pages->count() > 0 && (m_lastTurn < 0 || m_clock.elapsed() - m_lastTurn > 20000)) {
                m_lastTurn = m_clock.elapsed();
                // First a page whose web engine runs already (a book).
                int next = (pages->currentIndex() + 1) % pages->count();
                for (int i = 0; i < pages->count(); ++i)
                    if (i != pages->currentIndex() && !m_tried.contains(i) && hasLiveEngine(pages->widget(i)))
                        next = i;
                m_tried.insert(next);
                pages->setCurrentIndex(next);
            }
            return false;
        }
        const int colors = colorsOnScreen(window, window->rect());
        write(prefix + QStringLiteral("engine"), QString::number(engine));
        write(prefix + QStringLiteral("colors"), QString::number(colors));
        picture(prefix + QStringLiteral("window"), window);
        return true;
    }

    // The update dialog, answered as the user does: yes to the download,
    // then Ok.
    static void answerUpdate()
    {
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible() || !w->inherits("Vesk::Update::UpdateForm"))
                continue;
            auto* stack = w->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
            const char* boxName = !stack ? nullptr
                                  : stack->currentIndex() == 0 ? "yesNoButtonBox"
                                  : stack->currentIndex() == 2 ? "okButtonBox"
                                                               : nullptr;
            auto* box = boxName ? w->findChild<QDialogButtonBox*>(QLatin1String(boxName)) : nullptr;
            if (!box)
                continue;
            QAbstractButton* button =
                box->button(stack->currentIndex() == 0 ? QDialogButtonBox::Yes : QDialogButtonBox::Ok);
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        }
    }

    void step()
    {
        if (m_report.fileName().isEmpty())
            return m_timer.stop();
        QWidget* window = mainWindow();
        if (!window)
            return;
        if (m_updated) {
            if (!drawn(QStringLiteral("updated-"), window))
                return;
            write(QStringLiteral("updated"), QString());
            m_timer.stop();
            QTimer::singleShot(500, qApp, [] { QCoreApplication::quit(); });
            return;
        }
        switch (m_stage) {
        case 0: { // the reader's own subject tab
            Vesk::UI::Subject::SubjectWidget* page = window->findChild<Vesk::UI::Subject::SubjectWidget*>();
            // Its tab is made when it is first shown, and the first start
            // opens the sample book meanwhile: shown again until it stays.
            if (!page || !page->isVisible()) {
                for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
                    for (int i = 0; i < tabs->count(); ++i)
                        if (tabs->widget(i)->objectName() == QLatin1String("SubjectForm") &&
                            tabs->currentIndex() != i)
                            tabs->setCurrentIndex(i);
                if (!late(240000))
                    return;
            }
            int keywords = -1;
            QString message;
            if (page) {
                for (QAbstractItemModel* model : page->findChildren<QAbstractItemModel*>())
                    if (QByteArray(model->metaObject()->className()).endsWith("CheckableModel")) {
                        keywords = model->rowCount();
                        break;
                    }
                if (auto* label = page->findChild<QLabel*>(QStringLiteral("messageLabel"));
                    label && label->isVisible())
                    message = label->text();
                if (keywords <= 0 && message.isEmpty() && !late(240000))
                    return;
                picture(QStringLiteral("subject"), window);
            } else {
                message = QStringLiteral("no subject tab");
            }
            write(QStringLiteral("subject-keywords"), QString::number(keywords));
            write(QStringLiteral("subject-message"), message);
            emit Vesk::ApplicationController::instance()->showDictionary(QStringLiteral("کتاب"));
            return next();
        }
        case 1: { // the dictionary window looks the word up
            auto* page = visibleChild<Vesk::UI::Dictionary::DictionaryWidget>(
                "Vesk::UI::Dictionary::DictionaryWidget");
            if ((!page || !page->isLoaded() || page->isSearching() || page->results().isEmpty()) &&
                !late(60000))
                return;
            write(QStringLiteral("dictionary-results"),
                  page ? QString::number(page->results().size()) : QStringLiteral("-1"));
            write(QStringLiteral("dictionary-problem"),
                  page ? page->problemMessage() : QStringLiteral("no window"));
            if (page) {
                picture(QStringLiteral("dictionary"), page->window());
                page->window()->close();
            }
            return next();
        }
        case 2: { // the search's words-and-roots expansion of a word
            using namespace Vesk::Search::LucenePlusPlus;
            const GeneralTokenFilterFunction function(Vesk::Search::TokenFilterFunctionMode::QUERY);
            write(QStringLiteral("roots"), function.roots(L"مکتوب").join(QLatin1Char(',')));
            write(QStringLiteral("root-words"), function.wordsOfRoot(L"کتب").join(QLatin1Char(',')));
            return next();
        }
        case 3: // the window, drawn with its web engine
            if (!drawn(QString(), window))
                return;
            write(QStringLiteral("done"), QString());
            // The menu's update entry, from the event loop: the check runs
            // loops of its own, in which this probe answers its dialog.
            QTimer::singleShot(0, qApp, [] { emit Vesk::ApplicationController::instance()->updateApp(); });
            return next();
        default:
            answerUpdate();
            return;
        }
    }

    QFile m_report;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_stageStart = 0;
    int m_stage = 0;
    qint64 m_lastTurn = -1;
    QSet<int> m_tried;
    bool m_updated = false;
};

} // namespace

class InstallProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "InstallProbe.json")
public:
    QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "InstallProbe.moc"
