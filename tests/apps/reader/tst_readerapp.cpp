// First: the library service's Library::Document would hide the Document
// namespace in the indexer's declarations.
#include "core/library/Indexer.h"
#include "apps/launcher/AppMain.h"
#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"
#include "apps/reader/StoreBridge.h"
#include "core/base/CommandLine.h"
#include "search/lucene/Factory.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/PdfLines.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "tests/Vesk/UI/Document/BookLibrary.h"
#include "tools/pdffixtures/PdfFixtures.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/AppBase/AppRunner.h"
#include "Vesk/UI/AppBase/TurnQueue.h"

#include "Vesk/UI/Core/FeedbackDialog/FeedbackDialog.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/MenuWidget/TextContextMenu.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"
#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"
#include "Vesk/UI/Search/DocumentSearchSettings.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"
#include "Vesk/UI/Subject/SubjectSearchSettings/SubjectSearchSettings.h"

#include "core/base/CoreApplication.h"
#include "core/i18n/Translation.h"
#include "core/base/NativeMessage.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "core/document/PhraseIndex.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/ItemReader.h"
#include "core/models/Roles.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/Query.h"
#include "pdfviewer/widget/DocumentView.h"
#include "pdfviewer/widget/PageItem.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "core/library/DownloadQueue.h"
#include "core/library/LibraryService.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/os/NamedLock.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <tuple>

#include <unistd.h>

using Vesk::ApplicationController;
using Vesk::UI::Core::TabWidget;

namespace {

// A web view that also remembers what was published on its channel.
class ChannelView : public FakeWebView
{
public:
    using FakeWebView::FakeWebView;
    void registerObject(const QString& name, QObject* object) override { published[name] = object; }
    void deregisterObject(const QString& name, QObject*) override { published.remove(name); }
    QMap<QString, QPointer<QObject>> published;
};

class ChannelViewFactory : public Vesk::UI::Core::IWebEngineViewFactory
{
public:
    Vesk::UI::Core::IWebEngineView* create(QWidget* parent) const override { return new ChannelView(parent); }
};

ChannelView* storeView(const MainWindow& w)
{
    return static_cast<ChannelView*>(w.storePage()->webEngineView());
}

// The download manager as the library's queue: what was queued and shown.
struct RecordingQueue : Vesk::Library::IDownloadQueue
{
    struct Item
    {
        QString title;
        Vesk::DownloadItemType type;
        QString id;
        QString version;
    };
    QVector<Item> items;
    int shown = 0;
    bool addItem(const QString& title, Vesk::DownloadItemType type, const QString& id, const QString& version,
                 std::optional<int>) override
    {
        items.append({title, type, id, version});
        return true;
    }
    void exec() override { ++shown; }
};

QStringList pageTitles(const Vesk::UI::Core::FramedMainWindow* framed)
{
    QStringList titles;
    for (int i = 0; i < framed->count(); ++i)
        titles << framed->widget(i)->objectName() + "=" + framed->widget(i)->windowTitle();
    return titles;
}

// Shows the main window's page of that "name=title" (see pageTitles).
void showPage(MainWindow& window, const char* page)
{
    const int index = pageTitles(window.framedMainWindow()).indexOf(QLatin1String(page));
    QVERIFY(index >= 0);
    window.framedMainWindow()->setCurrentIndex(index);
}

// Wide arguments, as the launcher hands them on.
struct WideArgs
{
    explicit WideArgs(const QStringList& args)
    {
        for (const QString& a : args) {
            std::wstring w = a.toStdWString();
            data.push_back(std::vector<wchar_t>(w.begin(), w.end()));
            data.back().push_back(L'\0');
        }
        for (auto& d : data)
            pointers.push_back(d.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::vector<wchar_t>> data;
    std::vector<wchar_t*> pointers;
};

bool isChild()
{
    return qEnvironmentVariableIsSet("VESK_TEST_CHILD");
}

// The strings the launcher's table gives the module: the table of this test
// program, beside it. Each start of a child writes it too, and copies of the
// test may run at once: it is replaced whole, never seen half written (a
// start that found it empty took the program's name for its id, and with it
// another lock than the running reader's).
void writeLauncherStrings(const QString& analyticsId, const QByteArray& more = {})
{
    QSaveFile table(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() +
                    QStringLiteral(".appinfo"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("[Strings]\n104=ReaderApp\n105=8\n106=ReaderTest\n110=" + analyticsId.toUtf8() + "\n" + more);
    QVERIFY(table.commit());
}

using Vesk::Testing::bareForm;
using Vesk::Testing::bookWords;
using Vesk::Testing::PdfLine;
using Vesk::Testing::pdfLines;
using Vesk::Testing::shownForm;
using Vesk::Testing::unifiedForm;

// Where the writer drew the word of a line on the page, in points.
using DrawnPlace = std::function<QRectF(const QString& line, const QString& word, Model::Page& page)>;

DrawnPlace qtPlace(Qt::LayoutDirection direction)
{
    return [direction](const QString& line, const QString& word, Model::Page&) {
        return Vesk::PdfFixtures::drawnPlace(line, line.indexOf(word), word.size(),
                                             QStringLiteral("DejaVu Sans"), direction);
    };
}

// The word was drawn in red: the red ink of the page.
QRectF redInk(const QString&, const QString&, Model::Page& page)
{
    const qreal scale = 2;
    const QImage image =
        page.render(72 * scale, 72 * scale, RotateBy0, QRect()).convertToFormat(QImage::Format_RGB32);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) > 160 && qGreen(row[x]) < 100 && qBlue(row[x]) < 100)
                ink = ink.united(QRect(x, y, 1, 1));
    }
    return ink.isNull() ? QRectF()
                        : QRectF(ink.x() / scale, ink.y() / scale, ink.width() / scale, ink.height() / scale);
}

struct PdfLineBook
{
    QString file;
    QString volume;
    DrawnPlace drawnPlace;
};

} // namespace

// Takes the place of the system's browser.
class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> seen;
public slots:
    void open(const QUrl& url) { seen.append(url); }
};

class ReaderAppTest : public QObject
{
    Q_OBJECT
    RecordingQueue m_queue;
    std::unique_ptr<Fixture::BookLibrary> m_library;

    // The PDF books of the lines, by writer; made once.
    QTemporaryDir m_lineDir;
    QMap<QString, PdfLineBook> m_lineBooks;
    std::unique_ptr<Vesk::Search::IIndexModel> m_lineIndex;

    bool pdfLineBooks()
    {
        if (!m_lineBooks.isEmpty())
            return true;
        const QVector<PdfLine> lines = pdfLines();
        QStringList texts, markups;
        for (const PdfLine& line : lines) {
            texts << line.text;
            markups << QString(line.text).replace(
                line.word, QStringLiteral("<span foreground=\"#ff0000\">%1</span>").arg(line.word));
        }
        QMap<QString, PdfLineBook> books;
        books[QStringLiteral("qt")] = {m_lineDir.filePath(QStringLiteral("qt.pdf")),
                                       QStringLiteral("00801_001"), qtPlace(Qt::LayoutDirectionAuto)};
        books[QStringLiteral("qt-rtl")] = {m_lineDir.filePath(QStringLiteral("qt-rtl.pdf")),
                                           QStringLiteral("00802_001"), qtPlace(Qt::RightToLeft)};
        books[QStringLiteral("cairo")] = {m_lineDir.filePath(QStringLiteral("cairo.pdf")),
                                          QStringLiteral("00803_001"), redInk};
        books[QStringLiteral("libreoffice")] = {Vesk::Testing::pdfLinesDir() +
                                                    QStringLiteral("/libreoffice-DejaVuSans.pdf"),
                                                QStringLiteral("00804_001"), redInk};
        if (!Vesk::PdfFixtures::writeTextPdf(books[QStringLiteral("qt")].file, texts) ||
            !Vesk::PdfFixtures::writeTextPdf(books[QStringLiteral("qt-rtl")].file, texts,
                                             QStringLiteral("DejaVu Sans"), Qt::RightToLeft) ||
            !Vesk::PdfFixtures::writePangoPdf(books[QStringLiteral("cairo")].file, markups))
            return false;
        for (auto it = books.cbegin(); it != books.cend(); ++it) {
            const QString series = it->volume.left(5);
            if (!m_library->importPdf(
                    Fixture::volume(series, 1, 1, QStringLiteral("سطرها ") + it.key(), "pbk"), it->file))
                return false;
        }
        m_lineIndex = Vesk::Library::Indexer::createFTSIndexModel();
        if (!m_lineIndex)
            return false;
        Vesk::Library::Indexer::indexLibrary(*m_lineIndex, Vesk::Library::Indexer::ftsIndexPath(),
                                             *Vesk::Library::LibraryService::getInstance(),
                                             [] { return false; });
        m_lineBooks = books;
        return true;
    }

    // The volumes and pages (from 0) the library search finds the word on,
    // each with the text its row shows.
    QMap<QPair<QString, int>, QString> librarySearch(const QString& word)
    {
        using Vesk::UI::Search::DocumentSearchSettings;
        DocumentSearchSettings::initIndexModel(m_lineIndex.get());
        Vesk::UI::Search::SearchTabWidget tab;
        tab.resize(1000, 700);
        tab.show();
        Vesk::UI::Search::Widget* search = tab.searchWidget();
        search->initTab(QStringLiteral("search"));
        search->init(DocumentSearchSettings(m_lineIndex.get()));
        search->prepareToSearch(word);
        if (!QTest::qWaitFor([&] { return !search->isSearching(); }, 20000))
            return {};
        QMap<QPair<QString, int>, QString> found;
        Vesk::Search::ISearchProxyModel* results = search->searchModel();
        for (int row = 0; row < results->rowCount(); ++row) {
            const QModelIndex index = results->index(row, 0);
            const auto hit =
                results->data(index, Vesk::DocumentRole).value<std::shared_ptr<Vesk::Search::Document>>();
            using Names = Vesk::Library::DocumentIndexFieldNames;
            if (hit)
                found.insert(qMakePair(hit->getFieldValue(Names::DocumentId),
                                       hit->getFieldValue(Names::ItemSerialNo).toInt()),
                             QTextDocumentFragment::fromHtml(search->getResultItemHtml(results, index, 0, 1))
                                 .toPlainText());
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        if (isChild())
            return;
        Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<ChannelViewFactory>());
        Vesk::UI::Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
        Vesk::Library::IDownloadQueue::setFactory([this] { return &m_queue; });
        Vesk::Serialization::runQueuedRegistrations();
        Reader::bindBookStore();
        AppBase::AppRunner::bootstrap();
        // The library has the sample book already, so that no window here
        // installs it (its own test does that).
        QTemporaryDir dir;
        const QString sample = dir.filePath("00001_001.mbk");
        QVERIFY(QFile::copy(":/ReaderApp/00001_001.mbk", sample));
        QVERIFY(Vesk::Library::LibraryService::getInstance()->importPackage(sample).ok);
        // The tests' own books are signed with a key of their own from now on
        // (the crypto module is loaded already, so ready() cannot say yes).
        m_library = std::make_unique<Fixture::BookLibrary>();
    }

    void init()
    {
        m_queue.items.clear();
        m_queue.shown = 0;
        // The books of the PDF lines leave the library with their case.
        if (!m_lineBooks.isEmpty() &&
            QLatin1String(QTest::currentTestFunction()) != QLatin1String("pdfLinesReadAsTyped")) {
            QStringList series;
            for (const PdfLineBook& book : qAsConst(m_lineBooks))
                series << book.volume.left(5);
            QVERIFY(Vesk::Library::LibraryService::getInstance()->deleteBooks(series));
            m_lineBooks.clear();
            m_lineIndex.reset();
        }
        // Each case starts without a saved window.
        QFile::remove(Vesk::Settings::getUserConfigPath() + QStringLiteral("state/MainWindow.bin"));
    }

    // --- the option table

    void optionNames()
    {
        using Vesk::CommandLine::optionName;
        QCOMPARE(optionName(7), QByteArray("reset_data"));
        QCOMPARE(optionName(0), QByteArray("*attach"));
        QCOMPARE(optionName(8), QByteArray("hide_splash"));
        QCOMPARE(optionName(30), QByteArray("RedirectHttpsToHttp"));
        for (int unnamed : {3, 4, 31, -1})
            QVERIFY2(optionName(unnamed).isEmpty(), QByteArray::number(unnamed));

        // Two names of one number name none; a qualified name is entered by
        // its last part; a name entered twice keeps its first number.
        const Vesk::CommandLine::detail::OptionEntry entries[] = {
            {1, "one"}, {2, "two"}, {2, "deux"}, {3, "Options::three"}, {4, "one"}, {5, "x"}};
        const auto map = Vesk::CommandLine::detail::buildOptionMap(std::begin(entries), std::end(entries));
        QCOMPARE(Vesk::CommandLine::detail::nameOf(map, 1), QByteArray("one"));
        QVERIFY(Vesk::CommandLine::detail::nameOf(map, 2).isEmpty());
        QCOMPARE(Vesk::CommandLine::detail::nameOf(map, 3), QByteArray("three"));
        QVERIFY(Vesk::CommandLine::detail::nameOf(map, 4).isEmpty());
        QCOMPARE(Vesk::CommandLine::detail::nameOf(map, 5), QByteArray("x"));
    }

    // --- the main window

    // The subject trees and the subject page are built when first shown:
    // each takes its stand-in's place, name and title, and the tabs' listeners
    // hear of the built page only; a stand-in's title follows the language.
    void pagesBuiltWhenShown()
    {
        MainWindow window("id", QString());
        auto* framed = window.framedMainWindow();
        const QTabWidget* mainTabs = framed->getMainWindow()->getTabWidget();
        const QStringList titles = pageTitles(framed);
        const QList<std::pair<const char*, const char*>> pages = {
            {"SubjectTree=Subject Trees", "Vesk::UI::SubjectTree::SubjectTreeWidget"},
            {"SubjectForm=Subjects", "Vesk::UI::Subject::SubjectWidget"},
            {"PhraseIndices=PhraseIndices", "Vesk::UI::PhraseIndices::PhraseIndicesWidget"},
            {"Bibliography=Bibliography", "Vesk::UI::Bibliography::BibliographyWidget"}};
        for (const auto& [page, className] : pages) {
            const int index = titles.indexOf(QLatin1String(page));
            QVERIFY2(index > 3, page);
            QVERIFY(!framed->widget(index)->inherits(className));

            QVector<QString> heard;
            const auto listener = connect(mainTabs, &QTabWidget::currentChanged, this, [&](int shown) {
                heard << QString::fromLatin1(framed->widget(shown)->metaObject()->className());
            });
            framed->setCurrentIndex(index);
            disconnect(listener);
            QVERIFY2(framed->widget(index)->inherits(className), page);
            QCOMPARE(framed->currentIndex(), index);
            QCOMPARE(pageTitles(framed), titles);
            QCOMPARE(mainTabs->tabText(index), framed->widget(index)->windowTitle());
            QCOMPARE(heard, QVector<QString>{QLatin1String(className)});
            // Shown again, it is the same page.
            QWidget* built = framed->widget(index);
            framed->setCurrentIndex(1);
            framed->setCurrentIndex(index);
            QCOMPARE(framed->widget(index), built);
        }

        MainWindow other("id", QString());
        const int trees = pageTitles(other.framedMainWindow()).indexOf("SubjectTree=Subject Trees");
        QWidget* standIn = other.framedMainWindow()->widget(trees);
        standIn->setWindowTitle(QStringLiteral("stale"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(standIn, &change);
        QCOMPARE(other.framedMainWindow()->getMainWindow()->getTabWidget()->tabText(trees),
                 vesk::tr("Subject Trees"));
    }

    // The pages in their order, opening on the library, with no book tab and
    // no search tab (there is no search view to make one from); the phrase
    // indices, the subject trees, the subject page and the bibliography come
    // last.
    void pagesInTheirOrder()
    {
        MainWindow window("id*%*8", QString());
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(QString(window.metaObject()->className()), QStringLiteral("MainWindow"));
        auto* framed = window.framedMainWindow();
        QCOMPARE(pageTitles(framed),
                 (QStringList{"page_4=Vesk Shop", "page=library", "page_2=View", "page_3=Search",
                              "PhraseIndices=PhraseIndices", "SubjectTree=Subject Trees", "SubjectForm=Subjects",
                              "Bibliography=Bibliography"}));
        QCOMPARE(framed->currentIndex(), 1);
        QCOMPARE(framed->mainPage(), Vesk::UI::Core::FramedMainWindow::ePage2);
        // The menu's, the book page's and the library's requests show the
        // bibliography.
        auto* bus = Vesk::ApplicationController::instance();
        const int bibliography = pageTitles(framed).indexOf("Bibliography=Bibliography");
        emit bus->showBibliographyById(QStringLiteral("00001"));
        QCOMPARE(framed->currentIndex(), bibliography);
        // Built by the request, before it is asked to show the book.
        QVERIFY(framed->widget(bibliography)->inherits("Vesk::UI::Bibliography::BibliographyWidget"));
        framed->setCurrentIndex(1);
        emit bus->showBibliography();
        QCOMPARE(framed->currentIndex(), bibliography);
        framed->setCurrentIndex(1);
        emit bus->showBibliographyInfo(QString(), QStringLiteral("00001"), QStringLiteral("book"));
        QCOMPARE(framed->currentIndex(), bibliography);
        framed->setCurrentIndex(1);
        // The menu's entry shows the phrase indices, built then.
        emit bus->showPhraseIndices();
        QCOMPARE(framed->currentIndex(), pageTitles(framed).indexOf("PhraseIndices=PhraseIndices"));
        QVERIFY(
            framed->widget(framed->currentIndex())->inherits("Vesk::UI::PhraseIndices::PhraseIndicesWidget"));
        framed->setCurrentIndex(1);
        // The main tabs are named after their pages, tool tips included.
        const QTabWidget* mainTabs = framed->getMainWindow()->getTabWidget();
        for (int i = 0; i < mainTabs->count(); ++i) {
            QCOMPARE(mainTabs->tabText(i), framed->widget(i)->windowTitle());
            QCOMPARE(mainTabs->tabToolTip(i), framed->widget(i)->windowTitle());
        }
        // The form's layouts: where each sits and its top margin.
        const QList<std::tuple<const char*, const char*, int>> layouts = {
            {"verticalLayout", "MainWindow", 0}, {"verticalLayout_5", "page_4", 0},
            {"verticalLayout_2", "page", 0},     {"verticalLayout_6", "libraryWidget", 0},
            {"verticalLayout_3", "page_2", 0},   {"verticalLayout_7", "viewWidget", 11},
            {"verticalLayout_4", "page_3", 10},  {"verticalLayout_10", "widget", 0}};
        for (const auto& [name, holder, top] : layouts) {
            // Forms inside the window may use the same names.
            const QVBoxLayout* layout = nullptr;
            for (const QVBoxLayout* candidate : window.findChildren<QVBoxLayout*>(QLatin1String(name)))
                if (candidate->parentWidget()->objectName() == QLatin1String(holder))
                    layout = candidate;
            QVERIFY2(layout, name);
            QCOMPARE(layout->contentsMargins(), QMargins(0, top, 0, 0));
            QCOMPARE(layout->spacing(), 0);
        }
        QCOMPARE(window.getLibraryWidget(), window.findChild<QWidget*>("veskWidgetsLibrary"));
        QVERIFY(qobject_cast<Vesk::UI::Library::LibraryWidget*>(window.getLibraryWidget()));
        // The store's view is made when first needed, in its page.
        QVERIFY(!window.findChild<QWidget*>("veskShopWebEngineWidget"));
        Vesk::UI::WebEngineWidget* store = window.storePage();
        QCOMPARE(window.findChild<QWidget*>("veskShopWebEngineWidget"), store);
        QCOMPARE(store->parentWidget()->objectName(), QStringLiteral("page_4"));
        QVERIFY(!store->cancelButtonVisibility());

        TabWidget* books = window.getDocumentTabWidget();
        QCOMPARE(books->objectName(), QStringLiteral("documentTabWidget"));
        QCOMPARE(books->count(), 0);
        QVERIFY(books->isMovable() && books->tabsClosable() && !books->getPlusButtonVisibility());
        QVERIFY(books->templateMetaObject());
        QCOMPARE(books->templateMetaObject(), &Vesk::UI::Document::DocumentTabWidget::staticMetaObject);
        // Without a book no book page exists, not even a hidden one.
        QVERIFY(window.findChildren<Vesk::UI::Document::DocumentTabWidget*>().isEmpty());
        TabWidget* searches = window.getSearchTabWidget();
        QCOMPARE(searches->objectName(), QStringLiteral("searchTabWidget"));
        QCOMPARE(searches->count(), 2); // one new search and the "+" tab
        QVERIFY(searches->getTabId(0).isEmpty());
        QCOMPARE(searches->templateMetaObject(), &Vesk::UI::Search::SearchTabWidget::staticMetaObject);
        QCOMPARE(searches->tabText(0).trimmed(), vesk::tr("new books search"));
        QVERIFY(searches->getPlusButtonVisibility() && searches->getRemainLastTab() &&
                !searches->isMovable());
        QCOMPARE(window.findChild<QWidget*>("viewWidget")->property("veskBackground"), QVariant(1));

        window.activateDocumentPage();
        QCOMPARE(framed->currentIndex(), 2);
        window.activateSearchPage();
        QCOMPARE(framed->currentIndex(), 3);
        window.activateLibraryPage();
        QCOMPARE(framed->currentIndex(), 1);

        // A request to search the library takes the new search tab and shows
        // the page; the same text again finds its tab, an empty one only
        // shows the page.
        auto* controller = Vesk::ApplicationController::instance();
        emit controller->searchTextInLibrary(QStringLiteral("کتاب"));
        QCOMPARE(framed->currentIndex(), 3);
        QCOMPARE(searches->count(), 2);
        QCOMPARE(searches->getTabId(0), QStringLiteral("search:کتاب"));
        emit controller->searchTextInLibrary(QStringLiteral("قلم"));
        QCOMPARE(searches->count(), 3);
        QCOMPARE(searches->getTabId(searches->currentIndex()), QStringLiteral("search:قلم"));
        emit controller->searchTextInLibrary(QStringLiteral("کتاب"));
        QCOMPARE(searches->count(), 3);
        QCOMPARE(searches->currentIndex(), 0);
        window.activateLibraryPage();
        emit controller->searchTextInLibrary(QString());
        QCOMPARE(framed->currentIndex(), 3);
        QCOMPARE(searches->count(), 3);
    }

    // Books opened anywhere become tabs of the "View" page, once per series;
    // the tabs and the page come back in the next run.
    void savedTabs()
    {
        Fixture::BookLibrary& library = *m_library;
        using Fixture::volume;
        const QString body =
            QStringLiteral("story 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                           "item 1 story=1 section=1 : متن کتاب.\npagelayout 1 1\n"
                           "page 1 serial=1 number=1 layout=1\nbreak page=1 item=1 offset=0\n");
        QVERIFY(library.import(volume("00301", 1, 1, QStringLiteral("کتاب یکم")), body));
        QVERIFY(library.import(volume("00302", 1, 1, QStringLiteral("کتاب دوم")), body));
        {
            MainWindow window("id", QString());
            emit ApplicationController::instance()->openSeries({"00301", "00302", "00301"});
            TabWidget* books = window.getDocumentTabWidget();
            QCOMPARE(books->count(), 2);
            QCOMPARE(books->getTabId(0), QStringLiteral("00301"));
            QCOMPARE(books->getTabId(1), QStringLiteral("00302"));
            QCOMPARE(window.framedMainWindow()->currentIndex(), 2);
            QVERIFY(window.addNewDocumentById("00302"));
            QCOMPARE(books->count(), 2);
            QCOMPARE(books->currentIndex(), 1);
        }
        MainWindow again("id", QString());
        TabWidget* books = again.getDocumentTabWidget();
        QCOMPARE(books->count(), 2);
        QCOMPARE(books->getTabId(0), QStringLiteral("00301"));
        QCOMPARE(books->getTabId(1), QStringLiteral("00302"));
        QCOMPARE(books->currentIndex(), 1);
        QCOMPARE(again.framedMainWindow()->currentIndex(), 2);

        // The pages added after the form's own come back as well, a page
        // built when first shown as that page.
        const int subjectPage = pageTitles(again.framedMainWindow()).indexOf("SubjectForm=Subjects");
        QVERIFY(subjectPage > 3);
        again.framedMainWindow()->setCurrentIndex(subjectPage);
        Vesk::Settings::saveObjectSettings(&again);
        {
            MainWindow third("id", QString());
            QCOMPARE(third.framedMainWindow()->currentIndex(), subjectPage);
            QVERIFY(qobject_cast<Vesk::UI::Subject::SubjectWidget*>(
                third.framedMainWindow()->widget(subjectPage)));
        }


        // A state that cannot be read leaves the window as its form made it.
        QFile state(Vesk::Settings::objectSettingsPath(&again));
        QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
        state.write("garbage");
        state.close();
        MainWindow broken("id", QString());
        QCOMPARE(broken.framedMainWindow()->currentIndex(), 1);
        QCOMPARE(broken.getDocumentTabWidget()->count(), 0);
        QFile::remove(Vesk::Settings::objectSettingsPath(&broken));
    }

    // A tab whose book the user deleted is not there at the next start, and
    // nothing is said of it; a book the library lost otherwise is named by
    // the title its tab was saved with, in the interface's digits, never by
    // its id.
    void deletedBookTabIsNotRestored_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("named");
        // The boxes read in the texts' own language here; the digits are
        // the interface's.
        QTest::newRow("fa") << QLocale(QLocale::Persian, QLocale::Iran) << QStringLiteral("\"کتاب ۳۱۳\"");
        QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::Egypt)
                            << QStringLiteral("\"کتاب \u0663\u0661\u0663\"");
        QTest::newRow("en") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("\"کتاب 313\"");
    }
    void deletedBookTabIsNotRestored()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, named);
        const QLocale before;
        QLocale::setDefault(locale);
        auto restoreLocale = qScopeGuard([before] { QLocale::setDefault(before); });
        const QString body =
            QStringLiteral("story 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                           "item 1 story=1 section=1 : متن کتاب.\npagelayout 1 1\n"
                           "page 1 serial=1 number=1 layout=1\nbreak page=1 item=1 offset=0\n");
        using Fixture::volume;
        QVERIFY(m_library->import(volume("00311", 1, 1, QStringLiteral("کتاب حذف‌شده")), body));
        QVERIFY(m_library->import(volume("00312", 1, 1, QStringLiteral("کتاب ماندنی")), body));
        QVERIFY(m_library->import(volume("00313", 1, 1, QStringLiteral("کتاب 313")), body));
        auto* library = Vesk::Library::LibraryService::getInstance();
        QString error;
        {
            MainWindow window("id", QString());
            emit ApplicationController::instance()->openSeries({"00311", "00312", "00313"});
            TabWidget* books = window.getDocumentTabWidget();
            QCOMPARE(books->count(), 3);
            QVERIFY2(library->deleteBooks({QStringLiteral("00311")}, &error), qPrintable(error));
            QTRY_COMPARE(books->count(), 2);
            QCOMPARE(books->getTabId(0), QStringLiteral("00312"));
            QCOMPARE(books->getTabId(1), QStringLiteral("00313"));
        }
        // Gone from the library while no window was there to see it.
        QVERIFY2(library->deleteBooks({QStringLiteral("00313")}, &error), qPrintable(error));

        Vesk::Testing::BoxAnswerer boxes(QMessageBox::Ok);
        MainWindow again("id", QString());
        TabWidget* books = again.getDocumentTabWidget();
        QCOMPARE(books->count(), 2);
        for (int i = books->count() - 1; i >= 0; --i) {
            QShowEvent show;
            QCoreApplication::sendEvent(books->widget(i), &show);
        }
        QTRY_COMPARE(boxes.texts.size(), 1);
        QTRY_COMPARE(books->count(), 1);
        QCOMPARE(books->getTabId(0), QStringLiteral("00312"));
        QVERIFY2(boxes.texts.first().contains(named), qPrintable(boxes.texts.first()));
        QVERIFY2(!boxes.texts.first().contains(QStringLiteral("00313")), qPrintable(boxes.texts.first()));
        QVERIFY2(library->deleteBooks({QStringLiteral("00312")}, &error), qPrintable(error));
    }

    // The library is made with a window that opens on it, and otherwise when
    // it is first shown or once the book shown has its first text drawn, in
    // its place: the same page and title, split alike, in the same keyboard
    // order.
    void libraryMadeWhenShown()
    {
        using Vesk::UI::Library::LibraryWidget;
        const auto look = [](MainWindow& window) {
            // Looked at once the jobs that wait for the book's text are
            // over, one per turn.
            const auto* jobs = window.findChild<AppBase::TurnQueue*>();
            if (!jobs || !QTest::qWaitFor([jobs] { return jobs->done(); }))
                return QStringList{QStringLiteral("the jobs after the first text never ran")};
            auto* framed = window.framedMainWindow();
            framed->setCurrentIndex(1);
            QCoreApplication::processEvents();
            QWidget* page = framed->widget(1);
            QStringList seen{page->objectName() + "=" + page->windowTitle() + "=" +
                             framed->getMainWindow()->getTabWidget()->tabText(1)};
            for (const QSplitter* splitter : page->findChildren<QSplitter*>()) {
                QStringList sizes;
                for (int size : splitter->sizes())
                    sizes << QString::number(size);
                seen << splitter->objectName() + ":" + sizes.join(',');
            }
            for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
                if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                    seen << w->objectName() + "@" + w->metaObject()->className();
            return seen;
        };
        QStringList atOnce;
        {
            MainWindow window("id", QString());
            QVERIFY(window.findChild<LibraryWidget*>());
            window.resize(1280, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            atOnce = look(window);
            window.activateDocumentPage();
        }
        {
            MainWindow later("id", QString());
            QCOMPARE(later.framedMainWindow()->currentIndex(), 2);
            QVERIFY(!later.findChild<LibraryWidget*>());
            later.resize(1280, 800);
            later.show();
            QVERIFY(QTest::qWaitForWindowExposed(&later));
            QTRY_VERIFY(later.findChild<LibraryWidget*>());
            QVERIFY(!later.findChild<LibraryWidget*>()->isVisible());
            QCOMPARE(look(later), atOnce);
            later.activateDocumentPage();
        }
        // Reached before, it is made then.
        MainWindow third("id", QString());
        QVERIFY(!third.findChild<LibraryWidget*>());
        third.activateLibraryPage();
        QVERIFY(third.findChild<LibraryWidget*>());
        QCOMPARE(third.framedMainWindow()->currentIndex(), 1);
        QVERIFY(third.framedMainWindow()->widget(1)->isAncestorOf(third.findChild<LibraryWidget*>()));
        MainWindow fourth("id", QString());
        QVERIFY(qobject_cast<LibraryWidget*>(fourth.getLibraryWidget()));
        QCOMPARE(fourth.framedMainWindow()->currentIndex(), 2);
    }

    // The search tabs' first tab, a new search, is made when the search page
    // is first shown, in its place: the saved search tabs and the current
    // one are where a window that made it at once has them, and a window
    // saved before it was made saves no more tabs.
    void firstSearchMadeWhenShown()
    {
        using Vesk::UI::Search::SearchTabWidget;
        auto* controller = ApplicationController::instance();
        {
            MainWindow window("id", QString());
            for (const char* text : {"کتاب", "قلم", "دفتر", "قلم"})
                emit controller->searchTextInLibrary(QString::fromUtf8(text));
            QCOMPARE(window.getSearchTabWidget()->count(), 4);
            // Saved on the search page, it would be made as the window is.
            window.activateLibraryPage();
        }
        const auto tabs = [](const TabWidget* searches) {
            QStringList seen;
            for (int i = 0; i < searches->count(); ++i)
                seen << searches->getTabId(i) + "=" + searches->tabText(i).trimmed();
            return seen << QString::number(searches->currentIndex());
        };
        QStringList saved;
        {
            MainWindow again("id", QString());
            const auto* searches = again.findChild<TabWidget*>("searchTabWidget");
            QVERIFY(!searches->widget(0)->inherits("Vesk::UI::Search::SearchTabWidget"));
            saved = tabs(searches);
            QCOMPARE(saved.first(), "=" + vesk::tr("new books search"));
        }
        MainWindow third("id", QString());
        auto* framed = third.framedMainWindow();
        auto* searches = third.findChild<TabWidget*>("searchTabWidget");
        QCOMPARE(tabs(searches), saved);
        third.activateSearchPage();
        auto* first = qobject_cast<SearchTabWidget*>(searches->widget(0));
        QVERIFY(first);
        QVERIFY(first->isVisibleTo(framed) == (searches->currentIndex() == 0));
        QCOMPARE(tabs(searches), saved);
        QCOMPARE(third.getSearchTabWidget(), searches);
        QCOMPARE(searches->templateMetaObject(), &SearchTabWidget::staticMetaObject);
        // A new search from the "+" tab is a search page too.
        QVERIFY(qobject_cast<SearchTabWidget*>(searches->widget(searches->addNewTab())));
    }

    // The subject page's result rows name a book by the library's title of
    // its series, and one the library does not know by its id; a database
    // the page cannot open is said on the page.
    void subjectRowsNameBooks()
    {
        using Vesk::UI::Subject::SubjectSearchSettings;
        auto* model =
            qobject_cast<Vesk::UI::Subject::Search::IndexModel*>(SubjectSearchSettings::indexModel());
        QVERIFY(model);
        // Subject searches name books so before the page is first shown.
        model->setFuncBookIdToTitle({});
        MainWindow window("id", QString());
        QVERIFY(!window.findChild<Vesk::UI::Subject::SubjectWidget*>());
        const QString title = Vesk::Library::LibraryService::getInstance()->getSeriesTitleInProject("00001");
        QVERIFY(!title.isEmpty());
        QCOMPARE(model->bookTitle("00001"), title);
        QCOMPARE(model->bookTitle("77777"), QStringLiteral("77777"));

        showPage(window, "SubjectForm=Subjects");
        auto* page = window.findChild<Vesk::UI::Subject::SubjectWidget*>();
        QVERIFY(page);
        // This run has no database key: the page says so on its line.
        auto* line = page->findChild<QLabel*>("messageLabel");
        QVERIFY(line && !line->isHidden());
        QVERIFY2(line->text().contains("no database key"), qPrintable(line->text()));
        QCOMPARE(model->bookTitle("00001"), title);
    }

    // A place asked for by a subject row opens the book there; a place in
    // a volume the tab does not show opens the book only.
    void placeInBookFromSubjectRows()
    {
        MainWindow window("id", QString());
        emit ApplicationController::instance()->openDocumentBySeriesId("00001", 1, 3, "3", 0, 5);
        TabWidget* books = window.getDocumentTabWidget();
        QCOMPARE(books->count(), 1);
        QCOMPARE(window.framedMainWindow()->currentIndex(), 2);
        auto* view = books->widget(0)->findChild<Vesk::UI::Document::DocumentWidget*>();
        QVERIFY(view && view->getDocument());
        const auto& book = *view->getDocument();

        const auto expected = Vesk::Document::PhraseIndex::findRange(book, 3, 3, 0, 5);
        QVERIFY(expected);
        const auto place = MainWindow::placeInBook(book, "00001", 1, 3, " 3", 0, 5);
        QVERIFY(place);
        QCOMPARE(place->getStartItem()->getSerialNo(), expected->getStartItem()->getSerialNo());
        QCOMPARE(place->getStartOffset(), expected->getStartOffset());
        QCOMPARE(place->getEndOffset(), expected->getEndOffset());
        QVERIFY(!MainWindow::placeInBook(book, "00001", 2, 3, "3", 0, 5));
        QVERIFY(!MainWindow::placeInBook(book, "00002", 1, 3, "3", 0, 5));
        QVERIFY(!MainWindow::placeInBook(book, "00001", 1, 99, "3", 0, 5));
    }

    // "Search In Subjects" of the text menus shows the subject page (built
    // then) searching the words.
    void searchInSubjectsShowsThePage()
    {
        MainWindow window("id", QString());
        QVERIFY(Vesk::UI::Core::TextContextMenu::ShowSubjectSearchMenu);
        QVERIFY(ApplicationController::instance()->isServed(&ApplicationController::searchTextInSubject));
        QVERIFY(!window.findChild<Vesk::UI::Subject::SubjectWidget*>());
        emit ApplicationController::instance()->searchTextInSubject(QStringLiteral("\"خرد\""));
        auto* page = window.findChild<Vesk::UI::Subject::SubjectWidget*>();
        QVERIFY(page);
        auto* framed = window.framedMainWindow();
        QCOMPARE(framed->widget(framed->currentIndex()), page);
    }

    // In editions that import books, "Import Book" opens the file chooser.
    void importBookFromTheWindow()
    {
        auto config = std::make_shared<Vesk::AppConfig>();
        config->setConfig(Vesk::Feature::ImportBook, true);
        Vesk::AppConfig::setInstance(config);
        auto restore = qScopeGuard([] { Vesk::AppConfig::setInstance(nullptr); });
        MainWindow window("id", QString());
        QVERIFY(ApplicationController::instance()->isServed(&ApplicationController::addBook));
        emit ApplicationController::instance()->addBook();
        auto* chooser = window.findChild<QFileDialog*>(QStringLiteral("importBookDialog"));
        QVERIFY(chooser);
        QTRY_VERIFY(chooser->isVisible());
        chooser->reject();
    }

    // A place in another volume of a series open in a tab turns the tab to
    // that volume; a volume the library does not have leaves it as it is.
    void placeInAnotherVolume()
    {
        using Fixture::volume;
        for (int n = 1; n <= 3; ++n) {
            const QString body =
                QStringLiteral("story 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                               "item 1 story=1 section=1 : جلد %1 صفحهٔ یکم.\n"
                               "item 2 story=1 section=1 : جلد %1 صفحهٔ دوم.\n"
                               "pagelayout 1 1\n"
                               "page 1 serial=1 number=1 layout=1\nbreak page=1 item=1 offset=0\n"
                               "page 2 serial=2 number=2 layout=1\nbreak page=2 item=2 offset=0\n")
                    .arg(n);
            QVERIFY(m_library->import(volume("00401", n, 3, QStringLiteral("کتاب سه جلدی")), body));
        }
        MainWindow window("id", QString());
        emit ApplicationController::instance()->openSeries({"00401"});
        TabWidget* books = window.getDocumentTabWidget();
        QCOMPARE(books->getTabId(books->currentIndex()), QStringLiteral("00401"));
        auto* view = books->currentWidget()->findChild<Vesk::UI::Document::DocumentWidget*>();
        QVERIFY(view && view->getDocument());
        const QString first = view->getDocument()->getId();

        emit ApplicationController::instance()->openDocumentBySeriesId("00401", 3, 1, "2", 0, 4);
        QCOMPARE(books->count(), 1);
        QCOMPARE(view->getDocument()->getId(), QStringLiteral("00401_003"));
        QCOMPARE(view->currentVolumeIndex(), 2);
        const auto place = MainWindow::placeInBook(*view->getDocument(), "00401", 3, 1, "2", 0, 4);
        QVERIFY(place);
        QCOMPARE(place->getStartItem()->getSerialNo(), 2);

        emit ApplicationController::instance()->openDocumentBySeriesId("00401", 2, 1, "1", 0, 3);
        QCOMPARE(view->getDocument()->getId(), QStringLiteral("00401_002"));
        // No fourth volume, and no page 9: the tab stays on its volume.
        emit ApplicationController::instance()->openDocumentBySeriesId("00401", 4, 1, "1", 0, 3);
        emit ApplicationController::instance()->openDocumentBySeriesId("00401", 1, 1, "9", 0, 3);
        QCOMPARE(view->getDocument()->getId(), QStringLiteral("00401_002"));
        QVERIFY(first != QStringLiteral("00401_002"));
    }

    // A PDF book from a package opens in its book tab, in the PDF viewer the
    // reader links, inside the tab rather than in a window of its own.
    void pdfBookOpensInATab()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(Vesk::PdfFixtures::writeTextPdf(
            pdf, {QStringLiteral("first page"), QStringLiteral("second page")}));
        QVERIFY(m_library->importPdf(
            Fixture::volume("00701", 1, 1, QStringLiteral("کتاب پی‌دی‌اف"), "pbk"), pdf));

        const auto shownPage = [](MainWindow& window) -> Vesk::UI::Document::DocumentWidget* {
            TabWidget* books = window.getDocumentTabWidget();
            if (books->getTabId(books->currentIndex()) != QLatin1String("00701"))
                return nullptr;
            return books->currentWidget()->findChild<Vesk::UI::Document::DocumentWidget*>();
        };
        {
            MainWindow window("id", QString());
            // Not shown: the first show asks the user to sign in.
            window.resize(1200, 800);
            emit ApplicationController::instance()->openSeries({"00701"});
            auto* page = shownPage(window);
            QVERIFY(page);
            QCOMPARE(page->currentFormat(), int(Vesk::Document::DocumentFormat::Pbk));
            QCOMPARE(page->getDocument()->getSeriesInfo()->getId(), QStringLiteral("00701"));
            PDFWindowBase* viewer = page->pdfView();
            QVERIFY(viewer);
            QVERIFY(viewer->currentTab());
            QCOMPARE(viewer->currentNumberOfPages(), 2);
            QVERIFY(!viewer->isWindow());
            QVERIFY(window.getDocumentTabWidget()->currentWidget()->isAncestorOf(viewer));
            QVERIFY(window.grab().save(Vesk::Testing::testHome() + QStringLiteral("/pdf-book.png")));
            viewer->jumpToPage(2);
            QTRY_COMPARE(viewer->currentPage(), 2);
            // A language switch leaves the viewer's page and count in the
            // position controls (the text's controls know no PDF pages).
            auto* count = window.findChild<QPushButton*>(QStringLiteral("pageCount_"));
            auto* pageBox = window.findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"));
            QVERIFY(count && pageBox);
            QTRY_COMPARE(count->text(), QStringLiteral("2"));
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(page, &change);
            QCOMPARE(count->text(), QStringLiteral("2"));
            QCOMPARE(pageBox->text(), QStringLiteral("2"));
            // A colour tag on the page shown signs that page in the viewer.
            using Vesk::UI::Core::SelectionTypes;
            QVERIFY(!Vesk::UI::Document::DocumentWidget::documentSelectedTextProvider(
                Vesk::UI::Core::SelectedTextArgs(page, SelectionTypes::Range, SelectionTypes::AddColorTag,
                                                 QColor(Qt::green))));
            auto* items = &qobject_cast<DocumentView*>(viewer->currentTab())->pageItems();
            QTRY_COMPARE(items->at(1)->noteMarks(), QList<QColor>{QColor(Qt::green)});
            QVERIFY(items->at(0)->noteMarks().isEmpty());
        }
        // The window keeps its state as it closes, as on quit; the next one
        // shows the PDF tab again, current, at the page the reader left.
        MainWindow again("id", QString());
        TabWidget* books = again.getDocumentTabWidget();
        QCOMPARE(books->getTabId(books->currentIndex()), QStringLiteral("00701"));
        // Its tab is made when it is first shown.
        QShowEvent show;
        QCoreApplication::sendEvent(books->currentWidget(), &show);
        auto* page = shownPage(again);
        QVERIFY(page);
        QCOMPARE(page->currentFormat(), int(Vesk::Document::DocumentFormat::Pbk));
        PDFWindowBase* viewer = page->pdfView();
        QVERIFY(viewer && viewer->currentTab());
        QTRY_COMPARE(viewer->currentPage(), 2);
        const auto& items = qobject_cast<DocumentView*>(viewer->currentTab())->pageItems();
        QTRY_COMPARE(items.at(1)->noteMarks(), QList<QColor>{QColor(Qt::green)});
    }

    // A volume on disk as text and as PDF opens as text with the format
    // switch shown; the switch shows the PDF in the tab's viewer at the
    // text's page, and back again the text at the viewer's page, as often
    // as it is pressed.
    void bothFormatsSwitch()
    {
        using Vesk::Document::DocumentFormat;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("both.pdf"));
        QVERIFY(
            Vesk::PdfFixtures::writeTextPdf(pdf, {QStringLiteral("first page"), QStringLiteral("second page"),
                                                  QStringLiteral("third page")}));
        const QString body =
            QStringLiteral("story 1 MainText\nsection 1 Chapter 1 : آغاز\n"
                           "item 1 story=1 section=1 : صفحهٔ یکم.\nitem 2 story=1 section=1 : صفحهٔ دوم.\n"
                           "item 3 story=1 section=1 : صفحهٔ سوم.\npagelayout 1 1\n"
                           "page 1 serial=1 number=1 layout=1\npage 2 serial=2 number=2 layout=1\n"
                           "page 3 serial=3 number=3 layout=1\nbreak page=1 item=1 offset=0\n"
                           "break page=2 item=2 offset=0\nbreak page=3 item=3 offset=0\n");
        QVERIFY(m_library->import(Fixture::volume("00703", 1, 1, QStringLiteral("کتاب دو صورت")), body));
        QVERIFY(
            m_library->importPdf(Fixture::volume("00703", 1, 1, QStringLiteral("کتاب دو صورت"), "pbk"), pdf));
        const auto* factory = Vesk::Document::IDocumentFactory::instance().get();
        QCOMPARE(factory->getAvailableFormats(QStringLiteral("00703_001")),
                 (QSet<DocumentFormat>{DocumentFormat::Mbk, DocumentFormat::Pbk}));
        for (const auto format : {DocumentFormat::Pbk, DocumentFormat::Mbk}) {
            const auto document = factory->createReusableDocument(QStringLiteral("00703_001"), format);
            QVERIFY(document);
            QCOMPARE(document->getFormat(), format);
        }

        MainWindow window("id", QString());
        window.resize(1200, 800);
        emit ApplicationController::instance()->openSeries({"00703"});
        TabWidget* books = window.getDocumentTabWidget();
        QCOMPARE(books->getTabId(books->currentIndex()), QStringLiteral("00703"));
        auto* page = books->currentWidget()->findChild<Vesk::UI::Document::DocumentWidget*>();
        QVERIFY(page);
        QCOMPARE(page->currentFormat(), int(DocumentFormat::Mbk));
        auto* button = books->currentWidget()->findChild<QPushButton*>(QStringLiteral("SwitchDocFormat_btn"));
        QVERIFY(button);
        QVERIFY(!button->isHidden());
        QVERIFY(page->setPage(page->getDocument()->getPageByPosition(1)));
        QCOMPARE(page->currentPageText(), QStringLiteral("2"));

        button->click();
        QCOMPARE(page->currentFormat(), int(DocumentFormat::Pbk));
        PDFWindowBase* viewer = page->pdfView();
        QVERIFY(viewer && viewer->currentTab());
        QVERIFY(page->isAncestorOf(viewer));
        QCOMPARE(viewer->currentNumberOfPages(), 3);
        QTRY_COMPARE(viewer->currentPage(), 2);
        auto* pageEdit = books->currentWidget()->findChild<QLineEdit*>(QStringLiteral("pageEdit_Page"));
        QVERIFY(pageEdit);
        QTRY_COMPARE(pageEdit->text(), QStringLiteral("2"));

        viewer->jumpToPage(3);
        QTRY_COMPARE(viewer->currentPage(), 3);
        button->click();
        QCOMPARE(page->currentFormat(), int(DocumentFormat::Mbk));
        QCOMPARE(page->getDocument()->getFormat(), DocumentFormat::Mbk);
        QCOMPARE(page->currentPageText(), QStringLiteral("3"));
        QVERIFY(page->setPage(page->getDocument()->getPageByPosition(1)));
        button->click();
        QCOMPARE(page->currentFormat(), int(DocumentFormat::Pbk));
        QCOMPARE(page->pdfView(), viewer);
        QTRY_COMPARE(viewer->currentPage(), 2);
        // The first paint starts the page's render, the second shows it.
        window.grab();
        QTest::qWait(1000);
        QVERIFY(window.grab().save(Vesk::Testing::testHome() + QStringLiteral("/both-formats-pdf.png")));
    }

    // A PDF book through the library's own index: the builder's package is
    // imported and indexed, the search finds the page its word stands on,
    // and the hit opens the book at that page with the word marked.
    void pdfBookFoundBySearch()
    {
        using Vesk::Library::Indexer;
        using Vesk::UI::Search::DocumentSearchSettings;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("found.pdf"));
        QVERIFY(Vesk::PdfFixtures::writeTextPdf(
            pdf, {QStringLiteral("first page"), QStringLiteral("second page zebra")}));
        QVERIFY(m_library->importPdf(
            Fixture::volume("00702", 1, 1, QStringLiteral("کتاب جست‌وجو"), "pbk"), pdf));
        // A book known by its file's name, as a PDF without a title of its
        // own is.
        const QString named = dir.filePath(QStringLiteral("named.pdf"));
        QVERIFY(Vesk::PdfFixtures::writeTextPdf(named, {QStringLiteral("cover"), QStringLiteral("apricot orchard")}));
        QVERIFY(m_library->importPdf(
            Fixture::volume("00704", 1, 1, QStringLiteral("00704_001.pdf"), "pbk"), named));
        auto* library = Vesk::Library::LibraryService::getInstance();
        const bool engine =
            Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        auto dropEngine = qScopeGuard([engine] {
            if (engine)
                Vesk::Search::IAbstractFactory::setInstance(nullptr);
        });
        auto index = Indexer::createFTSIndexModel();
        QVERIFY(index);
        Indexer::indexLibrary(*index, Indexer::ftsIndexPath(), *library, [] { return false; });
        QVERIFY(!library->notIndexedDocuments().contains(QStringLiteral("00702_001")));

        DocumentSearchSettings::initIndexModel(index.get());
        Vesk::UI::Search::SearchTabWidget tab;
        tab.resize(1000, 700);
        tab.show();
        Vesk::UI::Search::Widget* search = tab.searchWidget();
        search->initTab(QStringLiteral("search"));
        search->init(DocumentSearchSettings(index.get()));
        search->prepareToSearch(QStringLiteral("zebra"));
        QVERIFY(QTest::qWaitFor([&] { return !search->isSearching(); }, 20000));
        Vesk::Search::ISearchProxyModel* results = search->searchModel();
        QCOMPARE(results->rowCount(), 1);
        // Its heading names the book, its volume and the page, in each
        // language's digits, as a text book's does.
        const QLocale before;
        const auto restoreLocale = qScopeGuard([before] { QLocale::setDefault(before); });
        for (const auto& [locale, heading] :
             {std::pair{QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("۱. کتاب جست‌وجو، ۱، ۲")},
              std::pair{QLocale(QLocale::Arabic, QLocale::Egypt), QStringLiteral("١. کتاب جست‌وجو، ١، ٢")},
              std::pair{QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("1. کتاب جست‌وجو, 1, 2")}}) {
            QLocale::setDefault(locale);
            QString text = search->getResultItemHtml(results, results->index(0, 0), 0, 1);
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).replace(QStringLiteral("&nbsp;"), " ");
            QVERIFY2(text.contains(heading), qPrintable(text));
        }
        // A name is no number: it reads left to right as one run, with its
        // digits as written, and the numbers after it in the language's.
        search->prepareToSearch(QStringLiteral("apricot"));
        QVERIFY(QTest::qWaitFor([&] { return !search->isSearching(); }, 20000));
        QTRY_COMPARE(results->rowCount(), 1);
        const QString name = QStringLiteral("\u206600704_001.pdf\u2069");
        for (const auto& [locale, heading] :
             {std::pair{QLocale(QLocale::Persian, QLocale::Iran), "۱. " + name + "، ۱، ۲"},
              std::pair{QLocale(QLocale::Arabic, QLocale::Egypt), "١. " + name + "، ١، ٢"},
              std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "1. " + name + ", 1, 2"}}) {
            QLocale::setDefault(locale);
            QString text = search->getResultItemHtml(results, results->index(0, 0), 0, 1);
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).replace(QStringLiteral("&nbsp;"), " ");
            QVERIFY2(text.contains(heading), qPrintable(text));
        }
        QLocale::setDefault(before);
        search->prepareToSearch(QStringLiteral("zebra"));
        QVERIFY(QTest::qWaitFor([&] { return !search->isSearching(); }, 20000));
        QTRY_COMPARE(results->rowCount(), 1);
        const auto hit = results->data(results->index(0, 0), Vesk::DocumentRole)
                             .value<std::shared_ptr<Vesk::Search::Document>>();
        QVERIFY(hit);
        const auto query = results->toSearchQuery(QStringLiteral("zebra"));
        QVERIFY(query);

        Vesk::UI::Document::DocumentWidget page;
        page.resize(900, 600);
        page.show();
        DocumentSearchSettings::highlightDocumentWidget(*query, &page, true, hit.get());
        QCOMPARE(page.currentFormat(), int(Vesk::Document::DocumentFormat::Pbk));
        PDFWindowBase* viewer = page.pdfView();
        QVERIFY(viewer && viewer->currentTab());
        QTRY_COMPARE(viewer->currentPage(), 2);
        const auto& items = qobject_cast<DocumentView*>(viewer->currentTab())->pageItems();
        QCOMPARE(int(items.size()), 2);
        QVERIFY(items[0]->highlights().isEmpty());
        QTRY_COMPARE(items[1]->highlights().size(), 1);
    }

    // A line of Persian or Arabic, alone or among Latin words and digits,
    // drawn into a PDF book by each writer Debian has, reads as it was typed,
    // in the book's own letters, wherever the book's text goes: the index's
    // reading of its page holds the line's words in order, find in book marks
    // the row's word where the writer drew it, and the library search finds
    // the word on its page; both find it typed with its letters unified too,
    // and find in book typed without its marks.
    void pdfLinesReadAsTyped_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("word");
        const QVector<PdfLine> lines = pdfLines();
        QCOMPARE(lines.size(), 12);
        const auto latinFirst = std::find_if(lines.cbegin(), lines.cend(), [](const PdfLine& line) {
            return line.name == QLatin1String("latin first");
        });
        QVERIFY(latinFirst != lines.cend());
        for (const char* writer : {"qt", "qt-rtl", "cairo", "libreoffice"}) {
            for (int page = 0; page < lines.size(); ++page) {
                QString reads = lines.at(page).text;
                // Qt draws this line in the text's own direction, right to
                // left, yet from the left edge: glyph for glyph and place
                // for place as the Latin-first line, which it reads as.
                if (QLatin1String(writer) == QLatin1String("qt") &&
                    lines.at(page).name == QLatin1String("persian first"))
                    reads = latinFirst->text;
                QTest::addRow("%s, %s", writer, qPrintable(lines.at(page).name))
                    << QString::fromLatin1(writer) << page << reads << lines.at(page).word;
            }
        }
    }

    void pdfLinesReadAsTyped()
    {
        QFETCH(QString, writer);
        QFETCH(int, page);
        QFETCH(QString, reads);
        QFETCH(QString, word);
        const bool engine =
            Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        auto dropEngine = qScopeGuard([engine] {
            if (engine)
                Vesk::Search::IAbstractFactory::setInstance(nullptr);
        });
        QVERIFY(pdfLineBooks());
        const PdfLineBook& book = m_lineBooks.value(writer);
        const QString line = pdfLines().at(page).text;

        // The index reads the page through the book's own reader.
        const auto document = Vesk::Document::IDocumentFactory::instance()->createReusableDocument(
            book.volume, Vesk::Document::DocumentFormat::Pbk);
        QVERIFY(document);
        const auto reader = document->getSearchIndexItemReader(Vesk::Document::ItemUnit(0));
        QVERIFY(reader);
        reader->readAll();
        std::shared_ptr<Vesk::Document::SearchIndex::IItem> item;
        for (int i = 0; i <= page; ++i)
            item = reader->next();
        QVERIFY(item && item->getSerialNo() == page);
        const QString indexed = item->getTexts().join(QLatin1Char(' '));
        QCOMPARE(bookWords(indexed), bookWords(reads));

        // Find in book marks the word once, where it is drawn, typed as in
        // the book, with its letters unified or without its marks, and the
        // mark copies as the book has the word.
        std::unique_ptr<Model::Document> pdf(PluginHandler::loadDocument(book.file));
        QVERIFY(pdf);
        std::unique_ptr<Model::Page> pdfPage(pdf->page(page));
        QVERIFY(pdfPage);
        const QList<QRectF> hits = pdfPage->search(word, false);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(pdfPage->search(unifiedForm(word), false), hits);
        QCOMPARE(pdfPage->search(bareForm(word), false), hits);
        QCOMPARE(pdfPage->text(hits.first()), shownForm(word));
        const QRectF drawn = book.drawnPlace(line, word, *pdfPage);
        QVERIFY2(!drawn.isNull(), "the word is not drawn");
        const QRectF hit = hits.first();
        QVERIFY2(drawn.adjusted(-1, -1, 1, 1).contains(hit.center()) &&
                     hit.adjusted(-1, -1, 1, 1).contains(drawn.center()),
                 qPrintable(QStringLiteral("marked at x %1 to %2, drawn at %3 to %4")
                                .arg(hit.left())
                                .arg(hit.right())
                                .arg(drawn.left())
                                .arg(drawn.right())));

        // The library search finds the word on that page, typed either way,
        // and its hit shows the word in the book's letters.
        for (const QString& typed : {word, unifiedForm(word)}) {
            const auto found = librarySearch(typed);
            const auto at = qMakePair(book.volume, page);
            QVERIFY2(found.contains(at), qPrintable(typed));
            const QString shown = bookWords(found.value(at)).join(QLatin1Char(' '));
            QVERIFY2(shown.contains(bookWords(word).join(QLatin1Char(' '))), qPrintable(shown));
        }
    }

    // One registration of the window's state functions, however often asked.
    void registeredOnce()
    {
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains("MainWindow"));
        QVERIFY(!Vesk::UI::registerSerializableObject<MainWindow>());
    }

    // A start asks no one to sign in: offline, the box would only show its
    // connection error over the book. Asked for by the program, the first
    // show asks a signed-out user once, and ends the splash. (The sign-in
    // request reaches the window queued; it is dropped here, since it would
    // open the modal sign-in dialog.)
    void signInOnFirstShow()
    {
        QSignalSpy logins(ApplicationController::instance(), &ApplicationController::login);
        QSignalSpy splash(ApplicationController::instance(), &ApplicationController::closeSplash);
        {
            MainWindow plain("id", QString());
            plain.show();
            QCoreApplication::removePostedEvents(&plain, QEvent::MetaCall);
            QCOMPARE(logins.count(), 0);
            QTRY_COMPARE(splash.count(), 1);
        }
        splash.clear();
        {
            MainWindow window("id", QString());
            window.setAskSignIn(true);
            window.show();
            QCoreApplication::removePostedEvents(&window, QEvent::MetaCall);
            QCOMPARE(logins.count(), 1);
            QCOMPARE(logins.first().first().toBool(), false);
            QTRY_COMPARE(splash.count(), 1);
            QCOMPARE(splash.first().first().toBool(), false);
            window.hide();
            window.show();
            QCoreApplication::removePostedEvents(&window, QEvent::MetaCall);
            QCOMPARE(logins.count(), 1);
        }
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", "p-1"}}, true));
        MainWindow signedIn("id", QString());
        signedIn.show();
        QCoreApplication::removePostedEvents(&signedIn, QEvent::MetaCall);
        QCOMPARE(logins.count(), 1);
        Vesk::Settings::clearUserInfo();
    }

    // Signed in, the account entry opens the account panel; the menu's
    // comment entry is served and opens the feedback dialog.
    void accountPanelAndFeedback()
    {
        auto* controller = ApplicationController::instance();
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", "p-1"}, {"givenName", "Sara"}}, true));
        MainWindow window("id", QString());
        QVERIFY(controller->isServed(&ApplicationController::showFeedBackDialog));
        QStringList opened;
        QTimer close;
        connect(&close, &QTimer::timeout, this, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto* panel = modal->findChild<Vesk::UI::UserInfoWidget*>()) {
                opened << panel->findChild<QLabel*>(QStringLiteral("name"))->text();
                panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            } else if (auto* feedback = modal->findChild<Vesk::UI::Core::FeedbackDialog*>()) {
                opened << feedback->windowTitle();
                feedback->reject();
            }
        });
        close.start(20);
        emit controller->login(false);
        QTRY_COMPARE(opened, QStringList{"Sara"});
        emit controller->showFeedBackDialog();
        QTRY_COMPARE(opened, (QStringList{"Sara", "Feedback"}));
        Vesk::Settings::clearUserInfo();
    }

    // A sign-in asked for while the window starts is held until the start
    // is over (with no book to draw, when the event loop runs) and then
    // opens once, however often it was asked for meanwhile.
    void signInAskedWhileStartingOpensAfter()
    {
        auto* controller = ApplicationController::instance();
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", "p-1"}, {"givenName", "Sara"}}, true));
        MainWindow window("id", QString());
        QStringList opened;
        QTimer close;
        connect(&close, &QTimer::timeout, this, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* panel = modal ? modal->findChild<Vesk::UI::UserInfoWidget*>() : nullptr) {
                opened << panel->findChild<QLabel*>(QStringLiteral("name"))->text();
                panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }
        });
        close.start(20);
        window.show();
        emit controller->login(false);
        emit controller->login(false);
        QTRY_COMPARE(opened, QStringList{"Sara"});
        QTest::qWait(300);
        QCOMPARE(opened, QStringList{"Sara"});
        // The start over, a request opens at once again.
        emit controller->login(false);
        QTRY_COMPARE(opened, (QStringList{"Sara", "Sara"}));
        Vesk::Settings::clearUserInfo();
    }

    // --- the store page

    // The address carries the edition's version and, encoded, the person and
    // the return address; the page is published to the store's scripts as
    // the bridge, not the window.
    // Shown on another page, the window loads the store's page once the
    // start is over.
    void storePageLoadsAfterStart()
    {
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", "p-1"}}, true));
        MainWindow window("id", QString());
        ChannelView* view = storeView(window);
        QVERIFY(view);
        window.show();
        QCoreApplication::removePostedEvents(&window, QEvent::MetaCall);
        // Only the empty address the view is made with.
        QCOMPARE(view->urls, QVector<QUrl>{QUrl()});
        QTRY_COMPARE_WITH_TIMEOUT(view->urls.size(), 2, 10000);
        QCOMPARE(view->urls.last(), window.accountUrl());
        Vesk::Settings::clearUserInfo();
    }

    void storeAddressAndBridge()
    {
        QVERIFY(Vesk::Settings::storeAccountValues({{"personId", "p&1"}}, true));
        MainWindow window("id", QString());
        ChannelView* view = storeView(window);
        QVERIFY(view);
        const QUrl first = window.accountUrl();
        QCOMPARE(first.toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:9/account/desktop"));
        QUrlQuery query(first);
        QCOMPARE(query.queryItemValue("version", QUrl::FullyDecoded), QStringLiteral("2"));
        QCOMPARE(query.queryItemValue("iveskid", QUrl::FullyDecoded), QStringLiteral("p&1"));
        QCOMPARE(query.queryItemValue("returnurl", QUrl::FullyDecoded), QString());
        // Loaded when first shown, once, not while the window is made; a
        // library update before that runs nothing in it.
        QCOMPARE(view->urls, QVector<QUrl>{QUrl()});
        view->scripts.clear();
        emit ApplicationController::instance()->libraryDataUpdated();
        QVERIFY(view->scripts.isEmpty());
        window.framedMainWindow()->setCurrentIndex(0);
        window.framedMainWindow()->setCurrentIndex(1);
        window.framedMainWindow()->setCurrentIndex(0);
        QCOMPARE(view->urls, (QVector<QUrl>{QUrl(), first}));
        const int loads = view->urls.size();

        // Signed in: the page comes back at once with the return address.
        window.loginUser("https://store.example/x?a=1&b=2#top");
        QCOMPARE(window.returnAddress(), QStringLiteral("https://store.example/x?a=1&b=2#top"));
        QCOMPARE(view->urls.size(), loads + 1);
        QCOMPARE(QUrlQuery(view->urls.last()).queryItemValue("returnurl", QUrl::FullyDecoded),
                 QStringLiteral("https://store.example/x?a=1&b=2#top"));
        QCOMPARE(QUrlQuery(view->urls.last()).queryItems().size(), 3);

        // Signed out: the address is kept, a sign-in asked for, and the page
        // reloads only when the sign-in has happened.
        Vesk::Settings::clearUserInfo();
        QSignalSpy logins(ApplicationController::instance(), &ApplicationController::login);
        window.loginUser("back");
        QCOMPARE(logins.count(), 1);
        QCOMPARE(view->urls.size(), loads + 1);
        QCoreApplication::removePostedEvents(&window, QEvent::MetaCall);
        emit ApplicationController::instance()->loggedIn();
        QCOMPARE(view->urls.size(), loads + 2);
        QCOMPARE(QUrlQuery(view->urls.last()).queryItemValue("returnurl"), QStringLiteral("back"));

        // Only the bridge is published, with the store's nine calls.
        QObject* bridge = view->published.value("myQt");
        QVERIFY(qobject_cast<StoreBridge*>(bridge));
        QStringList calls;
        const QMetaObject* meta = bridge->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).access() == QMetaMethod::Public)
                calls << QString::fromLatin1(meta->method(i).methodSignature());
        QCOMPARE(calls, (QStringList{"loginUser(QString)", "callLogin(bool,QString)", "download(QJsonObject)",
                                     "preview(QJsonObject)", "purchase(QJsonObject)", "wishListUpdate()",
                                     "socialNetwork(QString,QString)", "openUrl(QString)", "myBookList()"}));
        QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());

        // Scripts: the style sheet and the body class, and the book list on
        // every library update.
        view->scripts.clear();
        QMetaObject::invokeMethod(bridge, "callLogin", Q_ARG(bool, true), Q_ARG(QString, "u"));
        QCOMPARE(view->scripts,
                 (QStringList{"document.head.innerHTML += '<link rel=\"stylesheet\" "
                              "href=\"qrc:///Resources/css/applicationStyle.css\">'",
                              "document.body.setAttribute(\"class\",document.body.getAttribute(\"class\")+\" "
                              "scroll \")"}));
        view->scripts.clear();
        QSignalSpy updates(ApplicationController::instance(), &ApplicationController::libraryDataUpdated);
        QMetaObject::invokeMethod(bridge, "purchase", Q_ARG(QJsonObject, QJsonObject()));
        QCOMPARE(updates.count(), 1);
        // The store page's function is called only where it exists: the
        // page without a network has none.
        QCOMPARE(view->scripts,
                 QStringList{"if (typeof updateMyBookList === 'function') updateMyBookList();"});
    }

    // Volumes of a book go to the download manager, numbered when there are
    // several; then the manager shows.
    void downloadQueuesVolumes()
    {
        MainWindow window("id", QString());
        auto volume = [](const QString& id, int format) {
            return QJsonObject{{"VolumeId", id}, {"VolumeDocFormat", format}};
        };
        window.download(QJsonObject{{"BookId", "00001"},
                                    {"VolumeCount", 1},
                                    {"Title", "کتاب %1"},
                                    {"VolumeList", QJsonArray{volume("00001_001", 2)}}});
        QCOMPARE(m_queue.items.size(), 1);
        QCOMPARE(m_queue.items[0].title, QStringLiteral("کتاب %1"));
        QCOMPARE(m_queue.items[0].type, Vesk::DownloadItemType::Book);
        QCOMPARE(m_queue.items[0].id, QStringLiteral("00001_001"));
        QCOMPARE(m_queue.items[0].version, QStringLiteral("1.0"));
        QCOMPARE(m_queue.shown, 1);

        m_queue.items.clear();
        window.download(
            QJsonObject{{"BookId", "00002"},
                        {"VolumeCount", 3},
                        {"Title", "Book"},
                        {"VolumeList", QJsonArray{7, volume("00002_001", 2), volume("00002_002", 3),
                                                  volume("00002_003", 9)}}});
        QCOMPARE(m_queue.items.size(), 3);
        QCOMPARE(m_queue.items[0].title, QStringLiteral("Book - 1"));
        QCOMPARE(m_queue.items[1].title, QStringLiteral("Book - 2"));
        QCOMPARE(m_queue.items[1].type, Vesk::DownloadItemType::PDFBook);
        QCOMPARE(m_queue.items[2].title, QStringLiteral("Book - 3"));
        // An unknown format asks for a kind the manager refuses.
        QCOMPARE(int(m_queue.items[2].type), 0);
        QCOMPARE(m_queue.shown, 2);

        // No volumes: nothing queued, nothing shown; an empty list still shows.
        m_queue.items.clear();
        window.download(
            QJsonObject{{"BookId", "00003"}, {"VolumeCount", 0}, {"VolumeList", QJsonArray{volume("x", 2)}}});
        window.download(QJsonObject{{"VolumeCount", "3"}});
        QCOMPARE(m_queue.shown, 2);
        window.download(QJsonObject{{"VolumeCount", 2}});
        QVERIFY(m_queue.items.isEmpty());
        QCOMPARE(m_queue.shown, 3);
    }

    void previewShareAndLinks()
    {
        MainWindow window("id", QString());
        QSignalSpy opened(ApplicationController::instance(), &ApplicationController::openSeries);
        window.preview(QJsonObject{{"BookId", "00301"}});
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toStringList(), QStringList{"00301"});
        QCOMPARE(window.getDocumentTabWidget()->getTabId(0), QStringLiteral("00301"));

        Browser browser;
        const QList<QUrl>& browsed = browser.seen;
        for (const char* scheme : {"http", "https", "file", "mailto", "vesk"})
            QDesktopServices::setUrlHandler(scheme, &browser, "open");
        window.socialNetwork("telegram", "https://store.example/b?id=1&x=2");
        window.socialNetwork("linkedin", "https://store.example/b");
        window.socialNetwork("Telegram", "https://store.example/b");
        window.openUrl("https://store.example/page");
        window.openUrl("file:///etc/passwd");
        window.openUrl("vesk://run");
        window.openUrl("not an address");
        for (const char* scheme : {"http", "https", "file", "mailto", "vesk"})
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(browsed.size(), 3);
        QCOMPARE(browsed[0].toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:9/share/url"));
        QCOMPARE(QUrlQuery(browsed[0]).queryItemValue("url", QUrl::FullyDecoded),
                 QStringLiteral("https://store.example/b?id=1&x=2"));
        QCOMPARE(browsed[1].toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:9/shareArticle"));
        QCOMPARE(QUrlQuery(browsed[1]).queryItemValue("mini"), QStringLiteral("true"));
        QCOMPARE(browsed[2], QUrl("https://store.example/page"));

        // The downloaded series (books of earlier cases, the PDF books among
        // them), in Qt's indented JSON.
        QCOMPARE(window.myBookList(),
                 QStringLiteral(
                     "[\n    \"00001\",\n    \"00301\",\n    \"00302\",\n    \"00401\",\n    \"00701\",\n    \"00702\",\n"
                     "    \"00703\",\n    \"00704\"\n]\n"));
        window.wishListUpdate();
    }

    // A book the library does not know is queued at once; its description
    // is asked for and, when it arrives, handed to the core library.
    void descriptionsOfUnknownBooks()
    {
        qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
        const QByteArray base = qgetenv("VESK_SERVICE_BASE");
        Vesk::Testing::WebDouble web;
        web.useAsServiceBase();
        web.setSubject("00777", "<document id='00777_001'/>");
        MainWindow window("id", QString());
        QSignalSpy imports(ApplicationController::instance(), &ApplicationController::importBookInfoXmls);
        web.clearRequests();
        window.download(QJsonObject{
            {"BookId", "00777"},
            {"VolumeCount", 1},
            {"Title", "T"},
            {"VolumeList", QJsonArray{QJsonObject{{"VolumeId", "00777_001"}, {"VolumeDocFormat", 2}}}}});
        QCOMPARE(m_queue.items.size(), 1);
        QTRY_COMPARE(imports.count(), 1);
        QCOMPARE(imports[0][0].toStringList(), QStringList());
        using Texts = QMap<QString, QString>;
        QCOMPARE(imports[0][1].value<Texts>(), (Texts{{"00777", "<document id='00777_001'/>"}}));
        QVERIFY(imports[0][2].value<Texts>().isEmpty());
        QVERIFY(imports[0][3].toStringList().isEmpty());
        const auto asked = web.requestsTo("/api/content/subjects");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("ids"), QStringLiteral("00777"));
        QCOMPARE(asked[0].query.queryItemValue("since", QUrl::FullyDecoded),
                 QStringLiteral("2015-01-01T00:00:00"));

        // A known book asks for nothing; a failed answer and one without the
        // book import nothing.
        web.clearRequests();
        window.download(QJsonObject{{"BookId", "00001"}});
        window.download(QJsonObject{{"BookId", "00999"}});
        web.setStatus("/api/content/subjects", 500);
        window.download(QJsonObject{{"BookId", "00777"}});
        QTRY_COMPARE(web.requestsTo("/api/content/subjects").size(), 2);
        QTest::qWait(300);
        QCOMPARE(imports.count(), 1);
        qputenv("VESK_SERVICE_BASE", base);
    }

    // The menu's update entry runs a check the user asked for against the
    // update service, and says when the reader is up to date.
    void updateEntryChecksForUpdates()
    {
        const QByteArray base = qgetenv("VESK_SERVICE_BASE");
        Vesk::Testing::WebDouble web;
        web.useAsServiceBase();
        // The launcher's strings name the application the service is asked
        // about; a fresh build has no table yet.
        writeLauncherStrings(QString(), "[Version]\nProduct=2.1.0.0\n");
        web.addFile(QStringLiteral("/Desktop/patch/applist"), "[\"ReaderTest\"]");
        web.addFile(QStringLiteral("/Desktop/patch/ReaderTest/LINUX/list7z"), "[]");
        MainWindow window("id", QString());
        QString shown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&shown] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* label = w->findChild<QLabel*>(QStringLiteral("restartLabel"));
                if (label && label->isVisible()) {
                    shown = label->text();
                    w->findChild<QDialogButtonBox*>(QStringLiteral("okButtonBox"))
                        ->button(QDialogButtonBox::Ok)
                        ->click();
                }
            }
        });
        answer.start(50);
        emit ApplicationController::instance()->updateApp();
        QTRY_COMPARE_WITH_TIMEOUT(
            shown, QStringLiteral("This program is up to date.<br>Current Version: 2.1.0.0"), 20000);
        QCOMPARE(web.requestsTo(QStringLiteral("/Desktop/patch/ReaderTest/LINUX/list7z")).size(), 1);
        writeLauncherStrings(QString());
        qputenv("VESK_SERVICE_BASE", base);
    }

    // The menu's and the text menu's look-up open one dictionary window. This
    // run has no database key: the window says why it cannot look words up,
    // and the reader goes on.
    void dictionaryWindowOnRequest()
    {
        const QByteArray key = qgetenv("VESK_TEST_DB_KEY");
        qunsetenv("VESK_TEST_DB_KEY");
        const bool engine = Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance());
        MainWindow window("id", QString());
        auto* controller = ApplicationController::instance();
        QVERIFY(controller->isServed(&ApplicationController::showDictionary));
        const auto openPage = [] {
            Vesk::UI::Dictionary::DictionaryWidget* found = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* page = w->findChild<Vesk::UI::Dictionary::DictionaryWidget*>();
                if (page && w->isVisible())
                    found = page;
            }
            return found;
        };
        emit controller->showDictionary(QStringLiteral("کتاب"));
        auto* page = openPage();
        QVERIFY(page);
        QCOMPARE(page->searchLineEdit()->text(), QStringLiteral("کتاب"));
        emit controller->showDictionary(QStringLiteral("علم"));
        QCOMPARE(openPage(), page);
        QCOMPARE(page->searchLineEdit()->text(), QStringLiteral("علم"));
        QTRY_VERIFY(page->isLoaded());
        const bool installed =
            QFile::exists(Vesk::Settings::getApplicationDirDataPath() + QStringLiteral("Dictionary.db"));
        QVERIFY2(page->problemMessage().contains(installed ? QStringLiteral("locked") : QStringLiteral("missing")),
                 qPrintable(page->problemMessage()));
        // A cited passage of the sample book opens in a book tab of the page;
        // one the library does not have opens nothing.
        QMetaObject::invokeMethod(page, "onUserEvent", Q_ARG(QVariant, QStringLiteral("OpenBook,99,1,1,1,0,0")));
        QCOMPARE(page->bookTabs()->count(), 0);
        QMetaObject::invokeMethod(page, "onUserEvent", Q_ARG(QVariant, QStringLiteral("OpenBook,1,1,2,2,0")));
        QCOMPARE(page->bookTabs()->count(), 1);
        QVERIFY(dynamic_cast<Vesk::UI::Document::DocumentWidget*>(
            page->bookTabs()->widget(0)->findChild<Vesk::UI::Document::DocumentWidget*>()));
        // The window's own pages still switch.
        window.framedMainWindow()->setCurrentIndex(0);
        QCOMPARE(window.framedMainWindow()->currentIndex(), 0);
        page->window()->close();
        if (engine)
            Vesk::Search::IAbstractFactory::setInstance(nullptr);
        if (!key.isEmpty())
            qputenv("VESK_TEST_DB_KEY", key);
    }

    // A log-out asks for the reader to start again with exactly the option
    // "reset_data" (passed to the new process as a switch), and ends this run
    // so that it can.
    void logoutRestarts()
    {
        QStringList started;
        Vesk::CoreApplication::setRestartStarter([&started](const QString&, const QStringList& args) {
            started = args;
            return true;
        });
        MainWindow window("id", QString());
        QTimer::singleShot(0, [] { emit ApplicationController::instance()->loggedOut(); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(Vesk::CoreApplication::isRestartRequested());
        QVERIFY(Vesk::CoreApplication::restartDetached());
        QCOMPARE(started, QStringList{"-reset_data"});
        Vesk::CoreApplication::setRestartStarter({});
    }

    // --- AppMain

    // AppMain brings the reader up through the start-up object and returns
    // what its event loop returned; another running instance gives -1 after
    // the splash has gone.
    void appMainExitCode()
    {
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({"appMainChild", "normal"}, &output, 120000), 42);
        QVERIFY2(output.contains("splash false"), qPrintable(output));
        QVERIFY2(output.contains("window MainWindow id=*%*8"), qPrintable(output));

        // The child names itself as the launcher's strings say.
        Vesk::Os::NamedLock other(QStringLiteral("VeskApp.SingleInstance.ReaderTest"));
        QCOMPARE(other.tryLock(), Vesk::Os::NamedLock::Outcome::Held);
        QCOMPARE(Vesk::Testing::runSelf({"appMainChild", "second"}, &output, 120000), -1 & 0xff);
        QVERIFY2(output.contains("splash false"), qPrintable(output));
        QVERIFY2(output.contains("message"), qPrintable(output));
    }

    // A second start says that the reader runs and brings the running one
    // to the front, wherever the private folder of its lock is:
    // $XDG_RUNTIME_DIR's, one too long for a socket's path, or, without
    // it, one that no other user can take first (run as root, another
    // user has made /tmp/vesk-0 in the test's own /tmp). With nowhere
    // private (no $XDG_RUNTIME_DIR, and others may write where the lock
    // would go instead: /run for root, the cache and state folders for a
    // user) the lock is taken in the library's folder: the second start
    // cannot reach the first, but never runs beside it, and the first
    // logs why. The runtime folder goes when the first ends.
    void secondStartReachesTheFirst_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("nowherePrivate");
        QTest::newRow("XDG_RUNTIME_DIR") << Vesk::Testing::testHome() + "/second-start" << false;
        QTest::newRow("long XDG_RUNTIME_DIR")
            << Vesk::Testing::testHome() + "/" + QString(150, QLatin1Char('r')) << false;
        QTest::newRow("no XDG_RUNTIME_DIR") << QString() << false;
        QTest::newRow("nowhere private") << QString() << true;
    }
    void secondStartReachesTheFirst()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, nowherePrivate);
        QMap<QByteArray, QByteArray> before;
        for (const QByteArray name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            before.insert(name, qgetenv(name.constData()));
        auto restore = qScopeGuard([&] {
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                qputenv(it.key().constData(), it.value());
            qunsetenv("VESK_TEST_FIRST_UNREACHABLE");
        });
        if (runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
        QString setup =
            QStringLiteral("rm -rf /tmp/vesk-0 && mkdir /tmp/vesk-0 && chown 65534:65534 /tmp/vesk-0");
        if (nowherePrivate) {
            const QString open = Vesk::Testing::testHome() + "/open";
            QVERIFY(QDir().mkpath(open));
            QVERIFY(QFile::setPermissions(open, QFileDevice::Permissions(0x7777)));
            qputenv("XDG_CACHE_HOME", QFile::encodeName(open + "/cache"));
            qputenv("XDG_STATE_HOME", QFile::encodeName(open + "/state"));
            qputenv("VESK_TEST_FIRST_UNREACHABLE", "1");
            setup += " && chmod 0777 /run";
        }
        QString output;
        const int code = Vesk::Testing::runSelfPrivately({"appMainChild", "first"}, &output, 240000, setup);
        if (code == Vesk::Testing::kNoPrivateMounts)
            QSKIP("this machine allows no mounts of the test's own");
        QVERIFY2(code == 42, qPrintable(output));
        // In the reader's first language.
        QVERIFY2(
            output.contains(QString::fromUtf8("second: message نسخهٔ دیگری از این برنامه در حال اجراست.")),
            qPrintable(output));
        QVERIFY2(!output.contains("without the single-instance lock"), qPrintable(output));
        if (nowherePrivate) {
            const QString open =
                ::geteuid() == 0 ? QStringLiteral("/run") : Vesk::Testing::testHome() + "/open";
            QVERIFY2(output.contains("The single-instance lock is kept in the library's folder (" +
                                     Vesk::Testing::testHome() +
                                     "/data/vesk/ReaderTest), as there is no "
                                     "private runtime folder: users other than its owner can write in " +
                                     open + ". A second start cannot bring this window to the front."),
                     qPrintable(output));
        } else {
            QVERIFY2(output.contains("brought to front"), qPrintable(output));
        }
        // Nothing is left in the runtime folder, and the folder went too.
        if (!runtime.isEmpty())
            QVERIFY(!QFileInfo::exists(runtime + "/vesk"));
    }
};

namespace {
bool g_startSecond = false;

// The first of two starts, once its window is up: starts the second, which
// ends at once, and ends once that one has ended and this one was asked to
// come to the front.
void startSecond()
{
    auto* second = new QProcess(qApp);
    second->setProcessChannelMode(QProcess::MergedChannels);
    // The end of the second, and the call to the front where it can reach
    // this one.
    const int steps = qEnvironmentVariableIsSet("VESK_TEST_FIRST_UNREACHABLE") ? 1 : 2;
    auto* state = new int(0);
    const auto step = [state, steps] {
        if (++*state == steps)
            QCoreApplication::exit(42);
    };
    QObject::connect(Vesk::ApplicationController::instance(),
                     &Vesk::ApplicationController::bringToFrontMainWindow, qApp, [step] {
                         std::fprintf(stderr, "brought to front\n");
                         step();
                     });
    QObject::connect(second, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), qApp,
                     [second, step](int code) {
                         for (const QByteArray& line : second->readAll().split('\n'))
                             if (!line.isEmpty())
                                 std::fprintf(stderr, "second: %s\n", line.constData());
                         std::fprintf(stderr, "second ended with %d\n", code);
                         step();
                     });
    // A second start that never ends is not left running.
    QTimer::singleShot(120000, [second] {
        second->kill();
        second->waitForFinished(5000);
        QCoreApplication::exit(43);
    });
    second->start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                  {QStringLiteral("appMainChild"), QStringLiteral("second")});
}

// The child of appMainChild: runs AppMain as the launcher would.
int appMainChild(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    writeLauncherStrings(QString());
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const bool normal = mode == "normal" || mode == "first";
    g_startSecond = mode == "first";
    Vesk::NativeMessage::setHandler([](const QString&, const QString& text) {
        std::fprintf(stderr, "message %s\n", qPrintable(text.section('\n', 0, 0)));
    });
    WideArgs args({QString::fromLocal8Bit(argv[0])});
    auto closeSplash = [normal](bool fill) {
        std::fprintf(stderr, "splash %s\n", fill ? "true" : "false");
        if (!normal || fill)
            return;
        // The window is up: report it and end the run.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<MainWindow*>(w))
                    std::fprintf(stderr, "window %s id=%s\n", window->metaObject()->className(),
                                 qPrintable(window->windowId()));
            if (!g_startSecond)
                QCoreApplication::exit(42);
        });
        if (g_startSecond)
            startSecond();
    };
    return AppMain(1, args.pointers.data(), closeSplash);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "appMainChild")
        return appMainChild(argc, argv);
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    ReaderAppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readerapp.moc"
