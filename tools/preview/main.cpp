// Brings the shell up with the framed main window: the start page, and main
// pages with tabs behind it. "--pages" opens on the main pages.
#include "Vesk/UI/Core/AppRunner/AppRunner.h"
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/FrameWrapper/FrameWrapper.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>

namespace {
// A page of sample text, as a book tab will show a book.
class SamplePage : public QTextBrowser, public Vesk::UI::Core::ITabPage
{
public:
    QString getTabId() const override { return m_id; }
    // Asking again for the same id keeps the page as it is, with its scroll position. m_id starts
    // null, which QString treats as equal to an empty id, so such a call succeeds and leaves the
    // page blank.
    bool initTab(const QString& id) override
    {
        if (id == m_id)
            return true;
        m_id = id;
        setWindowTitle(QStringLiteral("نمونه ") + id);
        setHtml(
            QStringLiteral("<div dir='rtl' style='font-size:18px'><h2>نمونهٔ %1</h2><p>این صفحه جای کتاب "
                           "است. کتاب‌ها در زبانه‌ها باز می‌شوند.</p></div>")
                .arg(id));
        return true;
    }
    // The sample has no table of contents to offer, and so scrollTo() below has no index to act
    // on.
    QAbstractItemModel* model() const override { return nullptr; }
    void scrollTo(const QModelIndex&, int, QAbstractItemView::ScrollHint) override {}

private:
    QString m_id;
};
} // namespace

// Q_INVOKABLE on the constructor lets a tab be created from its meta-object with newInstance().
// Q_OBJECT in a .cpp file is why main.moc is included at the end.
class SampleTab : public Vesk::UI::Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SampleTab(QWidget* parent = nullptr) : ContainerWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new SamplePage;
        // The layout is installed on this widget, so adding the page also makes the tab its parent
        // and owner.
        layout->addWidget(page);
        setBuddy(page);
    }
};

namespace {
// Returns the outer frame without a parent, so the receiver has to take charge of it.
QWidget* makeMainWindow(bool pages)
{
    using namespace Vesk::UI::Core;
    auto* wrapper = new FrameWrapper;
    auto* layout = new QHBoxLayout(wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new FramedMainWindow(wrapper);
    layout->addWidget(window);
    window->setPage1ResourceFilePath(QStringLiteral("Bin/StartPage.bin"));

    auto* library = new QLabel(QStringLiteral("کتابخانه"));
    library->setAlignment(Qt::AlignCenter);
    library->setWindowTitle(QStringLiteral("کتابخانه"));
    // Pages are numbered in the order added: the library is 0, the tabs 1 and the blank label 2.
    // The setCurrentIndex(1) below relies on that order.
    window->addPage(library);

    auto* view = new TabWidget;
    view->setWindowTitle(QStringLiteral("مطالعه"));
    view->setTabsClosable(true);
    view->setVisiblePlusButton(true);
    // The first tab is handed over as a finished widget, while the next two are requested by id
    // alone.
    view->addTab(new SampleTab, QString());
    view->addNewTabById(QStringLiteral("۱"));
    view->addNewTabById(QStringLiteral("۲"));
    window->addPage(view);
    window->addPage(new QLabel);
    window->setCurrentIndex(1);
    if (pages)
        window->setMainPage(FramedMainWindow::ePage2);

    wrapper->setWindowTitle(QStringLiteral("وسک"));
    wrapper->resize(1000, 680);
    // There may be no primary screen, and then the position is left to the system. The resize must
    // come first, as the offset uses the new size: 1000 x 680 has its centre at (499, 339), so an
    // available area of 1920 x 1040 at the origin puts the window at (460, 180).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wrapper->move(screen->availableGeometry().center() - wrapper->rect().center());
    return wrapper;
}
} // namespace

int main(int argc, char** argv)
{
    // Reads the raw arguments before the runner receives them; the flag may stand anywhere but
    // must match exactly.
    const bool pages =
        std::any_of(argv, argv + argc, [](const char* a) { return QByteArray(a) == "--pages"; });
    Vesk::UI::AppRunner runner(argc, argv, QStringLiteral("VeskPreview"));
    runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
    // Widgets cannot be built before a QApplication exists, and main() creates none itself, so the
    // runner gets a function to call instead of a window. The flag is captured by value.
    runner.setMainWindowFactory([pages] { return makeMainWindow(pages); }, false);
    return runner.run();
}

#include "main.moc"
