// How long a live switch of the interface language takes: the reader's main
// window with every page built once, the language menu's action triggered,
// until the pages have their new texts, direction and style (the posted
// events delivered). Each switch is timed three times; the web views are
// stand-ins, so what is timed is the widgets' part. A switch that changes
// the application's style sheet (the interface's face goes with the
// language) polishes every widget again, and that is nearly all of it.
#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "Vesk/UI/AppBase/AppRunner.h"

#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/MainMenu/MainMenu.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QAction* languageAction(QWidget* window, QLocale::Language language)
{
    for (auto* menu : window->findChildren<Vesk::UI::Core::MainMenu*>())
        for (QAction* action : menu->languageMenu()->actions())
            if (action->data().toLocale().language() == language)
                return action;
    return nullptr;
}

void useLanguage(const QLocale& locale)
{
    Vesk::reinstallTranslatorFiles(Vesk::Settings::getApplicationTranslatorList(), locale, qApp,
                                   Vesk::Settings::getTranslationsPath(false));
    Vesk::UI::Core::applyLanguageLook(locale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    for (const char* sub : {"data", "config", "cache"})
        QDir().mkpath(home.filePath(QLatin1String(sub)));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VESK_SERVICE_BASE", "http://127.0.0.1:9");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);

    Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<FakeWebViewFactory>());
    Vesk::UI::Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
    Reader::bindBookStore();
    AppBase::AppRunner::bootstrap();
    // The theme's sheet, as the reader applies it at its start.
    initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian), true);
    useLanguage(QLocale(QLocale::Persian));

    int result = 0;
    {
        MainWindow window("id", QString());
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        auto* framed = window.framedMainWindow();
        for (int i = 0; i < framed->count(); ++i) {
            framed->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        framed->setCurrentIndex(0);
        QCoreApplication::processEvents();

        std::printf("application style sheet: %d characters; %d widgets\n", int(qApp->styleSheet().size()),
                    int(window.findChildren<QWidget*>().size()));
        std::printf("%-12s %10s %10s %10s\n", "switch", "ms", "ms", "ms");
        const QList<QPair<QString, QLocale::Language>> steps{
            {QStringLiteral("fa to en"), QLocale::English}, {QStringLiteral("en to ar"), QLocale::Arabic},
            {QStringLiteral("ar to fa"), QLocale::Persian}, {QStringLiteral("fa to ar"), QLocale::Arabic},
            {QStringLiteral("ar to en"), QLocale::English}, {QStringLiteral("en to fa"), QLocale::Persian}};
        QMap<QString, QList<double>> times;
        for (int round = 0; round < 3; ++round) {
            for (const auto& step : steps) {
                QAction* action = languageAction(&window, step.second);
                if (!action) {
                    std::fprintf(stderr, "no language action for %s\n", qPrintable(step.first));
                    result = 1;
                    break;
                }
                QElapsedTimer timer;
                timer.start();
                action->trigger();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
                QCoreApplication::processEvents();
                times[step.first] << timer.nsecsElapsed() / 1e6;
            }
        }
        for (const auto& step : steps) {
            const QList<double>& t = times.value(step.first);
            if (t.size() == 3)
                std::printf("%-12s %10.0f %10.0f %10.0f\n", qPrintable(step.first), t[0], t[1], t[2]);
        }
        // The menu parents the translators it installs to itself: they go
        // over to the application before the window and its menu go.
        Vesk::reinstallTranslatorFiles(Vesk::Settings::getApplicationTranslatorList(), QLocale(), qApp,
                                       Vesk::Settings::getTranslationsPath(false));
    }
    return result;
}
