// A probe the end-to-end install test puts into the installed reader, as a
// Qt generic plug-in (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS name it):
// once the main window is up it opens the subject page, looks a word up in
// the dictionary window and asks the words-and-roots list of the search for
// a word's roots, as the user's clicks would, and writes what it found to the
// file INSTALL_PROBE_REPORT names, one "name value" line each, with pictures
// of the pages beside it. The reader's own libraries do the work.
#include "core/controller/ApplicationController.h"
#include "search/lucene/TokenFilterFunction.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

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

class Probe : public QObject
{
public:
    Probe()
    {
        m_report.setFileName(qEnvironmentVariable("INSTALL_PROBE_REPORT"));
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

    // The next stage after a stage's condition held, or at its time limit.
    void next()
    {
        ++m_stage;
        m_stageStart = m_clock.elapsed();
    }
    bool late(int ms) const { return m_clock.elapsed() - m_stageStart > ms; }

    void step()
    {
        if (m_report.fileName().isEmpty())
            return m_timer.stop();
        switch (m_stage) {
        case 0: { // the main window, then its subject page
            QWidget* window = mainWindow();
            if (!window)
                return;
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->objectName() == QLatin1String("SubjectForm"))
                        tabs->setCurrentIndex(i);
            return next();
        }
        case 1: { // the subject page lists keywords, or says why not
            auto* page = visibleChild<QWidget>("Vesk::UI::Subject::SubjectWidget");
            // Without the page among the tabs, the page itself, made here.
            if (!page && late(15000))
                (page = new Vesk::UI::Subject::SubjectWidget)->show();
            if (!page)
                return;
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
                picture(QStringLiteral("subject"), page->window());
            }
            write(QStringLiteral("subject-keywords"), QString::number(keywords));
            write(QStringLiteral("subject-message"), message);
            emit Vesk::ApplicationController::instance()->showDictionary(QStringLiteral("کتاب"));
            return next();
        }
        case 2: { // the dictionary window looks the word up
            auto* page = visibleChild<Vesk::UI::Dictionary::DictionaryWidget>(
                "Vesk::UI::Dictionary::DictionaryWidget");
            if ((!page || !page->isLoaded() || page->isSearching() || page->results().isEmpty()) &&
                !late(30000))
                return;
            write(QStringLiteral("dictionary-results"),
                  page ? QString::number(page->results().size()) : QStringLiteral("-1"));
            write(QStringLiteral("dictionary-problem"),
                  page ? page->problemMessage() : QStringLiteral("no window"));
            if (page)
                picture(QStringLiteral("dictionary"), page->window());
            return next();
        }
        case 3: { // the search's words-and-roots expansion of a word
            using namespace Vesk::Search::LucenePlusPlus;
            const GeneralTokenFilterFunction function(Vesk::Search::TokenFilterFunctionMode::QUERY);
            write(QStringLiteral("roots"), function.roots(L"مکتوب").join(QLatin1Char(',')));
            write(QStringLiteral("root-words"), function.wordsOfRoot(L"کتب").join(QLatin1Char(',')));
            write(QStringLiteral("done"), QString());
            m_timer.stop();
            return;
        }
        }
    }

    QFile m_report;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_stageStart = 0;
    int m_stage = 0;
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
