// The slide show's page in the real web engine, driven from the gallery as a
// reader does: a picture opened from the list, then stepping and playing.
// Every slide the page moves to must show its own picture, not the
// placeholder, whether the page was on screen before the step or not.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"

#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidgetForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include <QLabel>
#include <QListView>
#include <QResource>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::UI::Gallery;
using Vesk::UI::SlideShow::SlideShowForm;

namespace {

// The page's answer to a script, waited for.
QString ask(UI::Core::IWebEngineView* view, const QString& script)
{
    auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
    view->runJavaScript(script, [answer](const QVariant& value) { *answer = {true, value.toString()}; });
    if (!QTest::qWaitFor([&] { return answer->first; }, 30000))
        return QStringLiteral("(the page did not answer)");
    return answer->second;
}

// The page's current slide and the picture it shows: "2 garden.png".
const QString kShown = QStringLiteral(
    "(function(){var s=$('#img'+currentPosition).css('background-image')||'';"
    "return currentPosition+' '+decodeURIComponent(s).replace(/^.*\\//,'').replace(/[\"')]+$/,'');})()");

} // namespace

class TestSlideShowPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Settings::setApplicationDirPath(m_dir.path());
        QString error;
        QVERIFY2(Vesk::Tools::GalleryBuilder::buildSample(m_dir.path() + "/Data", &error), qPrintable(error));
        QVERIFY(GalleryService::getInstance().open());
        // The placeholder and failure pictures are the theme's.
        QVERIFY(QResource::registerResource(Vesk::Testing::buildRoot() + "/Bin/Vesk.UI.Theme.bin"));
        if (!UI::Core::IWebEngineViewFactory::instance())
            UI::Core::IWebEngineViewFactory::setInstance(IWebEngineViewFactoryInstance());
    }

    void everyStepShowsItsPicture()
    {
        GalleryWidget page;
        page.resize(1064, 640);
        page.show();
        page.setParentNode(GalleryService::getInstance().getTreeRoot());
        QTRY_VERIFY_WITH_TIMEOUT(page.isInitialized(), 30000);
        SlideShowForm* form = page.form().slideShowWidget->form();
        QListView* list = page.form().listWidgetGallery;
        // The first category lists the three pictures; the first is opened
        // before the page has ever been on screen.
        QCOMPARE(list->model()->rowCount(), 3);
        QModelIndex rosette;
        for (int row = 0; row < 3; ++row)
            if (list->model()->index(row, 0).data(IdRole).toInt() == 1)
                rosette = list->model()->index(row, 0);
        QMetaObject::invokeMethod(&page, "onItemDoubleClicked", Q_ARG(QModelIndex, rosette));
        QCOMPARE(page.form().stackedWidget->currentIndex(), 1);
        QCOMPARE(form->currentStackPage(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(form->isPageLoaded(), 60000);
        UI::Core::IWebEngineView* view = form->webEngineView();
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("0 rosette.png"), 30000);

        const QString status = "lbl_status";
        form->next();
        QCOMPARE(form->currentStackPage(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("1 garden.png"), 30000);
        QCOMPARE(form->findChild<QLabel*>(status)->text(), QString("2 / 3"));
        form->next();
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("2 star.png"), 30000);
        form->prev();
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("1 garden.png"), 30000);

        // A picture opened again puts the page out of sight; playing brings
        // it back and moves on by itself.
        QMetaObject::invokeMethod(&page, "onItemDoubleClicked", Q_ARG(QModelIndex, rosette));
        QCOMPARE(form->currentStackPage(), 1);
        form->playClicked();
        QCOMPARE(form->currentStackPage(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("0 rosette.png"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, kShown), QString("1 garden.png"), 60000);
        form->pause();
        QCOMPARE(form->currentStackPage(), 1);
        QVERIFY(form->hasPicture());
    }

private:
    QTemporaryDir m_dir;
};

VESK_TEST_MAIN(TestSlideShowPage)
#include "tst_slideshowpage.moc"
