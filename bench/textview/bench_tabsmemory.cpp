// The memory of the 5,000-page builder book open in five tabs of the
// web-engine text view, against the bare view: a plain engine view showing
// a static page of the same first rows (the view's page, style sheets and
// fonts, without its scripts). Each runs in a process of its own, started
// by this program in turn; once its rows are painted and it has been idle a
// second, the proportional set size (PSS) of that process and of its
// engine's processes is read, and its renderer processes counted. Two
// rounds each, medians printed with their ratio. Run
// build/bench/bench_tabsmemory by hand, best with nice on a shared machine.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

#include "bench/support/ProcessMemory.h"
#include "BenchBook.h"
#include "core/document/VBKParser.h"
#include "core/models/Roles.h"
#include "EngineBench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <map>
#include <vector>

#include <stdlib.h>

using namespace EngineBench;
using Vesk::UI::LazyWebEngine::LazyWebEngineWidget;

namespace {

constexpr int kTabs = 5;
constexpr int kRows = 50;

using Memory = Vesk::Bench::ProcessMemory;

QString staticPage(Vesk::Document::Model& model)
{
    QFile file(QStringLiteral(":/Resources/index2.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString page = QString::fromUtf8(file.readAll());
    page.remove(QRegularExpression(QStringLiteral("<script[^>]*>[\\s\\S]*?</script>\\s*")));
    QString rows;
    Vesk::Document::VBKParser parser;
    for (int row = 0; row < kRows && row < model.rowCount(); ++row)
        rows += QStringLiteral("<div id=\"para%1\" tabindex=\"0\" loaded=\"true\">%2</div>")
                    .arg(row)
                    .arg(parser.parse(model.index(row, 0).data(Vesk::IRangeRole), nullptr, {}));
    page.replace(QStringLiteral("<body></body>"),
                 QStringLiteral("<body><div id=\"BodyEl\"><div id=\"containerEl\" class=\"container-scroll\" "
                                "style=\"height:100vh\"><div id=\"mainElement\">%1</div></div></div></body>")
                     .arg(rows));
    return page;
}

bool painted(QWebEnginePage* page, const QString& ready)
{
    return spinUntil([&] {
        const std::optional<QVariant> answer = tryJs(page, ready, 2000);
        return answer && answer->toBool();
    });
}

// In the child: shows what `what` asks for, says "ready" once it is painted,
// and stays until it is ended.
int child(const QString& what, const QString& pageFile)
{
    const QString rowInView = QStringLiteral("(function(){var e=document.getElementById('para0');"
                                             "return !!e&&e.getBoundingClientRect().top<innerHeight;})()");
    std::vector<std::unique_ptr<QWidget>> keep;
    QTabWidget tabs;
    tabs.resize(1000, 760);
    std::unique_ptr<BenchBook::Opened> book;
    if (what == QLatin1String("tabs")) {
        book = std::make_unique<BenchBook::Opened>();
        // The reader's tabs: each its own view over the book; the last is
        // the one shown, the others have been shown once.
        for (int i = 0; i < kTabs; ++i) {
            auto* view = new LazyWebEngineWidget;
            tabs.addTab(view, QStringLiteral("Book %1").arg(i + 1));
            tabs.show();
            tabs.setCurrentIndex(i);
            view->setParser(std::make_shared<Vesk::Document::VBKParser>());
            view->setModel(&book->paragraphs);
            if (!spinUntil([view] { return view->webView() != nullptr; }) ||
                !painted(view->webView()->page(),
                         QStringLiteral("typeof virtualHtml!=='undefined'&&virtualHtml.paragraphs().length>0&&"
                                        "virtualHtml.isLoadedItems()")))
                return 2;
        }
    } else {
        auto* view = new QWebEngineView;
        tabs.addTab(view, QStringLiteral("Book"));
        tabs.show();
        QFile file(pageFile);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        view->setHtml(QString::fromUtf8(file.readAll()), QUrl(QStringLiteral("qrc:/Resources/index2.html")));
        if (!painted(view->page(), rowInView))
            return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

Memory measure(const QString& what, const QString& pageFile)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), what, pageFile});
    Memory m;
    while (p.waitForReadyRead(120000))
        if (p.readAllStandardOutput().contains("ready")) {
            // Idle a second, as a reader looks at the page.
            QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("1")});
            m = Vesk::Bench::processMemory(p.processId());
            break;
        }
    p.terminate();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    EngineBench::setEnvironment();
    QApplication app(argc, argv);
    QResource::registerResource(QCoreApplication::applicationDirPath() + "/../Bin/Vesk.UI.Theme.bin");
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLatin1(argv[2]), QString::fromLocal8Bit(argv[3]));

    // The bare view's page, made here: its process holds no book.
    QTemporaryDir dir;
    const QString pageFile = dir.filePath(QStringLiteral("bare.html"));
    {
        BenchBook::Opened book;
        QFile file(pageFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(staticPage(book.paragraphs).toUtf8()) <= 0)
            return 1;
    }

    std::vector<double> bare, tabs, bareOwn, tabsOwn;
    int bareRenderers = 0, tabRenderers = 0;
    for (int round = 0; round < 2; ++round) {
        const Memory b = measure(QStringLiteral("bare"), pageFile);
        const Memory t = measure(QStringLiteral("tabs"), pageFile);
        if (b.pssMiB <= 0 || t.pssMiB <= 0) {
            std::printf("a child did not come up\n");
            return 1;
        }
        bare.push_back(b.pssMiB);
        tabs.push_back(t.pssMiB);
        bareOwn.push_back(b.ownMiB);
        tabsOwn.push_back(t.ownMiB);
        bareRenderers = b.renderers;
        tabRenderers = t.renderers;
    }
    const double b = median(bare), t = median(tabs);
    double loads[3] = {};
    getloadavg(loads, 3);
    std::printf("%-58s %8.0f MiB, %d renderer process(es)\n", "bare view, static page of the first 50 rows", b,
                bareRenderers);
    std::printf("%-58s %8.0f MiB, %d renderer process(es)\n", "5,000-page book in five tabs of the text view", t,
                tabRenderers);
    std::printf("ratio %.2f (goal at most 1.30); PSS of the process and its engine's, median of 2; "
                "load average %.1f %.1f %.1f\n",
                b > 0 ? t / b : 0.0, loads[0], loads[1], loads[2]);
    // Library pages count in proportion to the other processes mapping them
    // (other programs of the engine on a shared machine): the anonymous part
    // holds still between runs where the whole does not.
    const double bo = median(bareOwn), to = median(tabsOwn);
    std::printf("anonymous part: bare view %.0f MiB, five tabs %.0f MiB, ratio %.2f\n", bo, to,
                bo > 0 ? to / bo : 0.0);
    return 0;
}
