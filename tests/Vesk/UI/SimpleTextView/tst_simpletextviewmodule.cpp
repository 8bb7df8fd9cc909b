// With switch 41 on, the shell binds the text-browser back-end of the
// installation by absolute path: its factory makes the module's text views
// for every holder, and its web-view export is empty, so no web view is
// made. This test does not link the module: it reaches it only as the shell
// does, once per process.
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/settings/AppConfig.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

QString fileOf(void* address)
{
    Dl_info info{};
    return ::dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

} // namespace

class TestSimpleTextViewModule : public QObject
{
    Q_OBJECT
private slots:
    void bindsTheTextBrowserBackEnd()
    {
        using namespace Vesk::UI::Core;
        const auto lazy = getILazyTextViewFactoryInstanceFunction();
        QVERIFY(lazy);
        QCOMPARE(QFileInfo(fileOf(reinterpret_cast<void*>(lazy))).canonicalFilePath(),
                 QFileInfo(Vesk::Testing::buildRoot() + "/Bin/Vesk/libVesk.UI.SimpleTextView.so")
                     .canonicalFilePath());
        // One factory, however often it is asked for.
        const std::shared_ptr<ILazyTextViewFactory> first = lazy();
        const long held = first.use_count();
        const std::shared_ptr<ILazyTextViewFactory> second = lazy();
        QVERIFY(first && first == second);
        QCOMPARE(second.use_count(), held + 1);
        QCOMPARE(ILazyTextViewFactory::instance(), first);

        // A holder gets the module's view; without a parent it is a window.
        LazyTextViewWidget holder;
        QCOMPARE(holder.lazyTextView()->metaObject()->className(),
                 "Vesk::UI::SimpleTextView::SimpleTextViewWidget");
        QVERIFY(holder.isAncestorOf(holder.lazyTextView()));
        std::unique_ptr<ILazyTextView> alone(first->create(nullptr));
        QVERIFY(alone && alone->isWindow());

        // No web views with this back-end, and nothing to preload.
        const auto web = getIWebEngineViewFactoryInstanceFunction();
        QVERIFY(web);
        QVERIFY(!web());
        QWidget parent;
        new QVBoxLayout(&parent);
        QVERIFY(!IWebEngineViewFactory::createEx(&parent, QUrl("oob:start")));
        loadWebEngineDependencies();
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    auto config = std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent"));
    config->setConfig(Vesk::Feature::SimpleTextView, true);
    Vesk::AppConfig::setInstance(config);
    QApplication app(argc, argv);
    TestSimpleTextViewModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_simpletextviewmodule.moc"
