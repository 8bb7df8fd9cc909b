/*
 * Drives a maximise button that takes a container's buddy widget to full screen and back. The
 * button sits inside the container and reaches the content through the buddy link, so content,
 * container and button have to be wired together before a click does anything. Each test builds
 * its own window and checks state straight after each step. The restore button doesn't exist until
 * the content first goes full screen; from then on it is hidden and shown.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Maximum/MaximumWidget.h"

#include "core/controller/ApplicationController.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Core::MaximumWidget;

namespace {

// A panel: a container holding the button, above the content it shows.
struct Panel
{
    Panel()
    {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        bar = new ContainerWidget(&window);
        auto* barLayout = new QHBoxLayout(bar);
        button = new MaximumWidget(bar);
        barLayout->addWidget(button);
        content = new QTextEdit(&window);
        layout->addWidget(bar);
        layout->addWidget(content);
        // The bar and the content are only siblings in the layout; this link is what tells the
        // button which widget to enlarge.
        bar->setBuddy(content);
        window.show();
    }
    // Looks the inner button up by object name, so renaming it makes this null, and the callers
    // use the result unchecked.
    QPushButton* maximumButton() const
    {
        return button->findChild<QPushButton*>(QStringLiteral("MaximumBtn"));
    }

    // Held by value and the parent of the rest, so its destructor deletes the widgets behind the
    // raw pointers below.
    QWidget window;
    ContainerWidget* bar;
    MaximumWidget* button;
    QTextEdit* content;
};

} // namespace

class MaximumWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void form()
    {
        Panel panel;
        QCOMPARE(panel.button->objectName(), QStringLiteral("Maximum"));
        QCOMPARE(panel.maximumButton()->toolTip(), QStringLiteral("Maximum (F11)"));
        QCOMPARE(panel.maximumButton()->property("veskStyleSheetType").toString(),
                 QStringLiteral("veskBookFullScreenButton"));
        QVERIFY(panel.maximumButton()->text().isEmpty());
    }

    // Every way back from full screen brings the content back into its
    // panel and hides the restore button.
    void fullScreenAndBack_data()
    {
        QTest::addColumn<QString>("way");
        // The row name is also the data. A new row needs its own branch in the test, or it falls
        // through to the controller case.
        for (const char* way : {"button", "escape key", "restore button", "controller"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void fullScreenAndBack()
    {
        QFETCH(QString, way);
        Panel panel;
        panel.button->setShortcutParent(&panel.window);
        panel.maximumButton()->click();
        QVERIFY(panel.content->isFullScreen());
        QPushButton* restore = panel.button->restoreButton();
        QVERIFY(restore && !restore->isHidden() && restore->isChecked());
        QCOMPARE(restore->parentWidget(), panel.content);
        // It says what it does; the theme draws its picture.
        QCOMPARE(restore->toolTip(), QStringLiteral("Exit Full Screen (Esc)"));

        if (way == QLatin1String("button"))
            panel.maximumButton()->click();
        else if (way == QLatin1String("escape key"))
            QTest::keyClick(panel.content, Qt::Key_Escape);
        else if (way == QLatin1String("restore button"))
            restore->click();
        else
            emit Vesk::ApplicationController::instance()->escapeDocumentMaximized();
        // A click or a direct signal has finished its work by now, and no event loop runs in
        // between, so a queued connection to the controller would fail here.
        QVERIFY(!panel.content->isFullScreen());
        QCOMPARE(panel.content->parentWidget(), &panel.window);
        QVERIFY(restore->isHidden());
    }

    // F11 in the panel shows the content full screen and Escape brings it
    // back; Escape with nothing full screen does nothing; a button outside
    // a container does nothing at all.
    void keysAndStrayButtons()
    {
        Panel panel;
        panel.button->setShortcutParent(&panel.window);
        QApplication::setActiveWindow(&panel.window);
        // Shortcuts only match in the active window, so F11 would be lost if the keys were sent
        // before activation.
        QVERIFY(QTest::qWaitForWindowActive(&panel.window));
        panel.content->setFocus();
        QTest::keyClick(panel.content, Qt::Key_Escape);
        // A null restore button shows that this first Escape set nothing up.
        QVERIFY(!panel.button->restoreButton());
        QTest::keyClick(panel.content, Qt::Key_F11);
        QVERIFY(panel.content->isFullScreen());
        QTest::keyClick(panel.content, Qt::Key_Escape);
        QVERIFY(!panel.content->isFullScreen());

        QWidget plain;
        // Owned by the plain widget, which is no container and so offers no buddy to enlarge.
        auto* stray = new MaximumWidget(&plain);
        stray->findChild<QPushButton*>(QStringLiteral("MaximumBtn"))->click();
        QVERIFY(!stray->restoreButton());
    }
};

VESK_TEST_MAIN(MaximumWidgetTest)
#include "tst_maximumwidget.moc"
