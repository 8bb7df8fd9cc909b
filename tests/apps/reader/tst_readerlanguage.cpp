// A live switch of the interface language through the menu: afterwards no
// visible text of the main window's pages or of Qt's own dialogs is left in
// the language before, every text the translation files give reads in the
// new one, and the panes stand in the new direction's reading order.
#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"
#include "core/library/Indexer.h"
#include "core/library/LibraryService.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "search/lucene/Factory.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "Vesk/UI/AppBase/AppRunner.h"

#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/MainMenu/MainMenu.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"
#include "Vesk/UI/Search/SearchTabWidget.h"
#include "Vesk/UI/Search/SearchWidget.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace {

// The translations of one language file, and the source texts.
struct Texts
{
    QSet<QString> translations;
    QSet<QString> sources;
};

Texts readTs(const QString& language)
{
    Texts texts;
    QFile file(Vesk::Testing::sourceDir() +
               QStringLiteral("/../../../resources/translations/Vesk_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            texts.sources << source;
        } else if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText();
            if (!translation.isEmpty())
                texts.translations << translation;
        }
    }
    return texts;
}

// A text as the user reads it: markup, accelerators and ends dropped.
QString plain(QString text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return text.remove(QLatin1Char('&')).trimmed();
}

// Every text the window shows on its current page and in its main tabs,
// each with where it was found.
QMap<QString, QString> visibleTexts(QWidget* window)
{
    QMap<QString, QString> found;
    auto add = [&found](const QString& text, const QObject* where, const char* what) {
        const QString shown = plain(text);
        if (!shown.isEmpty())
            found.insert(shown, where->objectName() + QLatin1Char('/') + QLatin1String(what));
    };
    // A book's own texts (its contents, its pages) are the book's words.
    const auto inside = [](const QWidget* widget, const char* className) {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w->inherits(className))
                return true;
        return false;
    };
    const auto inBook = [&inside](const QWidget* widget) {
        return inside(widget, "Vesk::UI::Document::DocumentWidget");
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || inBook(widget))
            continue;
        // The caption shows the program's name, which the launcher gives.
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && label->objectName() != QLatin1String("labelCaption"))
            add(label->text(), label, "label");
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), button, "button");
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            add(line->placeholderText(), line, "placeholder");
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title(), group, "group");
        if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i), bar, "tab");
        if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            if (QAbstractItemModel* model = header->model())
                for (int i = 0; i < model->columnCount() && header->orientation() == Qt::Horizontal; ++i)
                    if (!header->isSectionHidden(i))
                        add(model->headerData(i, Qt::Horizontal).toString(), header, "header");
        }
        // Lists of the program's own entries (collections, facets) show
        // their first rows; a book's texts are no translation.
        // The subject trees' nodes and the subjects' keywords are the
        // installation's data.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget);
            view && view->model() && !inside(view, "Vesk::UI::SubjectTree::SubjectTreeWidget") &&
            !inside(view, "Vesk::UI::Subject::SubjectWidget"))
            for (int row = 0; row < qMin(8, view->model()->rowCount(view->rootIndex())); ++row)
                add(view->model()->index(row, 0, view->rootIndex()).data().toString(), view, "row");
    }
    return found;
}

// The widgets of the window's current page that are laid out against the
// interface's direction: in the library's collection and filter panel and
// the panes of the index, subject tree, subject and bibliography pages (a
// book shown there keeps its own). Line edits keep
// their clear button's side and align their text by the language themselves;
// a facet's title stands at the start of its row.
QStringList againstDirection(QWidget* window)
{
    static const QStringList panels{QStringLiteral("CollectionWidget"), QStringLiteral("lblResultMessage"),
                                    QStringLiteral("mainRegion"),       QStringLiteral("subjectTreeBgWidget"),
                                    QStringLiteral("keywordPage"),      QStringLiteral("Bibliography")};
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QStringList found;
    for (auto* title : window->findChildren<QLabel*>(QStringLiteral("lblFacetName"))) {
        const int middle = title->parentWidget()->width() / 2;
        const int centre = title->geometry().center().x();
        if (title->isVisible() && (direction == Qt::LeftToRight) != (centre < middle))
            found << QStringLiteral("lblFacetName at %1 of %2").arg(centre).arg(2 * middle);
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->layoutDirection() == direction ||
            qobject_cast<QLineEdit*>(widget))
            continue;
        bool inBook = false;
        for (const QWidget* w = widget; w && !inBook; w = w->parentWidget())
            inBook = w->inherits("Vesk::UI::Document::DocumentWidget");
        if (inBook)
            continue;
        bool inPanel = false;
        for (const QWidget* w = widget; w && !inPanel; w = w->parentWidget())
            inPanel = panels.contains(w->objectName());
        if (!inPanel)
            continue;
        // Named by the nearest named widget, so that a report says where.
        QString where = QString::fromLatin1(widget->metaObject()->className());
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (!w->objectName().isEmpty()) {
                where += QLatin1Char('@') + w->objectName();
                break;
            }
        found << where;
    }
    found.removeDuplicates();
    return found;
}

// Panes and controls of the window's current page that do not stand in the
// interface's reading order: each pair's first one comes first, from the
// right in a right-to-left interface and from the left in a left-to-right
// one. Parts laid out for one direction and mirrored in the other are
// checked here by where they stand.
QStringList outOfReadingOrder(QWidget* window)
{
    static const QVector<QPair<const char*, const char*>> pairs{
        // The book: its side panel, then its text; its tool bar's tools; the
        // page box, then the count after it.
        {"tocWidget", "stackedWidget"},
        {"ChangeStackWidgetIndex_container", "GotoBibliography_btn"},
        {"pageEdit_Page", "pageCount_"},
        // The search bar: caption, line, then buttons; the tool row from
        // its tools' button to the layouts.
        {"simpleSearchLabel", "simpleSearchLineEditBGWidget"},
        {"simpleSearchLineEditBGWidget", "advanceSearchGoToBtn"},
        {"showToolBtn", "toolDefaultBtn"},
        {"toolDefaultBtn", "LayoutButton_2"},
        // The search results' facets, then the results.
        {"filterOptionsBGWidget", "searchViewsBgWidget"},
        // The library's collection and filter panel, then its books.
        {"CollectionWidget", "LibraryView"},
    };
    const bool leftToRight = QGuiApplication::layoutDirection() == Qt::LeftToRight;
    QStringList found;
    for (const auto& [first, second] : pairs) {
        for (QWidget* a : window->findChildren<QWidget*>(QLatin1String(first))) {
            if (!a->isVisible())
                continue;
            // The partner of the same part: the nearest one that shares a
            // parent with it.
            QWidget* b = nullptr;
            for (QWidget* scope = a->parentWidget(); scope && !b; scope = scope->parentWidget())
                for (QWidget* candidate : scope->findChildren<QWidget*>(QLatin1String(second)))
                    if (candidate->isVisible()) {
                        b = candidate;
                        break;
                    }
            if (!b)
                continue;
            const int ax = a->mapTo(window, a->rect().center()).x();
            const int bx = b->mapTo(window, b->rect().center()).x();
            if (ax != bx && (ax < bx) != leftToRight)
                found << QStringLiteral("%1 (%2) before %3 (%4)").arg(first).arg(ax).arg(second).arg(bx);
        }
    }
    found.removeDuplicates();
    return found;
}

// The program's own visible texts (a list's rows are data) that write a
// digit other than the language's own (Persian, Arabic-Indic or Latin).
QStringList foreignDigits(const QMap<QString, QString>& texts, const QLocale& locale)
{
    const QChar zero = locale.zeroDigit();
    QStringList found;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        for (const QChar c : text.value().endsWith(QLatin1String("/row")) ? QString() : text.key())
            if (c.isDigit() && c.unicode() - zero.unicode() != c.digitValue()) {
                found << QStringLiteral("%1: \"%2\"").arg(text.value(), text.key());
                break;
            }
    return found;
}

QAction* languageAction(QWidget* window, QLocale::Language language)
{
    for (auto* menu : window->findChildren<Vesk::UI::Core::MainMenu*>())
        for (QAction* action : menu->languageMenu()->actions())
            if (action->data().toLocale().language() == language)
                return action;
    return nullptr;
}

} // namespace

class ReaderLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Vesk::UI::Core::IWebEngineViewFactory::setInstance(std::make_shared<FakeWebViewFactory>());
        Vesk::UI::Core::ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
        Reader::bindBookStore();
        AppBase::AppRunner::bootstrap();
        // The sample book, indexed, so that a search has results to show.
        QTemporaryDir dir;
        const QString sample = dir.filePath("00001_001.mbk");
        QVERIFY(QFile::copy(":/ReaderApp/00001_001.mbk", sample));
        auto* library = Vesk::Library::LibraryService::getInstance();
        QVERIFY(library->importPackage(sample).ok);
        QVERIFY(Vesk::Search::IAbstractFactory::setInstance(Vesk::Search::LucenePlusPlus::Factory::instance()));
        auto index = Vesk::Library::Indexer::createFTSIndexModel();
        QVERIFY(index);
        Vesk::Library::Indexer::indexLibrary(*index, Vesk::Library::Indexer::ftsIndexPath(), *library,
                                             [] { return false; });
        QVERIFY2(QFile::exists(Vesk::Settings::getTranslationsPath(true) + QStringLiteral("Vesk_fa.qm")),
                 qPrintable(Vesk::Settings::getTranslationsPath(true)));
    }

    void switchLeavesNoOldText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("fa to en") << "fa"
                                  << "en";
        QTest::newRow("en to ar") << "en"
                                  << "ar";
        QTest::newRow("ar to fa") << "ar"
                                  << "fa";
        QTest::newRow("fa to ar") << "fa"
                                  << "ar";
    }
    void switchLeavesNoOldText()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const Texts before = readTs(from);
        const Texts after = readTs(to);
        QVERIFY(!before.sources.isEmpty() && !after.sources.isEmpty());
        // English shows the source where it has no translation of its own.
        QSet<QString> allowed = after.translations;
        if (to == QLatin1String("en"))
            allowed += after.sources;
        const QSet<QString> old =
            from == QLatin1String("en") ? before.sources + before.translations : before.translations;

        const QLocale start(from);
        Vesk::reinstallTranslatorFiles(Vesk::Settings::getApplicationTranslatorList(), start, qApp,
                                       Vesk::Settings::getTranslationsPath(false));
        Vesk::UI::Core::applyLanguageLook(start);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

        MainWindow window("id", QString());
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* framed = window.framedMainWindow();
        // A book in its tab, so that its tool bar and panes are checked too.
        emit Vesk::ApplicationController::instance()->openDocumentById(QStringLiteral("00001_001"), {});
        QVERIFY(window.findChild<Vesk::UI::Document::DocumentTabWidget*>());
        // Every page once, so that the pages built when first shown are in.
        for (int i = 0; i < framed->count(); ++i)
            framed->setCurrentIndex(i);
        // Results on screen: a search's count line, hits and facets, and a
        // subject search's places.
        auto* searchTab = window.findChild<Vesk::UI::Search::SearchTabWidget*>();
        QVERIFY(searchTab && searchTab->searchWidget());
        Vesk::UI::Search::Widget* search = searchTab->searchWidget();
        for (int i = 0; i < framed->count(); ++i)
            if (framed->widget(i)->isAncestorOf(searchTab))
                framed->setCurrentIndex(i);
        QVERIFY(search->isVisible());
        // Words no translation has: the search's tab is named by them.
        search->prepareToSearch(QStringLiteral("آدمی"));
        QVERIFY(QTest::qWaitFor([&] { return !search->isSearching(); }, 20000));
        const int hits = search->searchModel() ? search->searchModel()->rowCount() : 0;
        QVERIFY(hits > 0);
        emit Vesk::ApplicationController::instance()->searchTextInSubject(QStringLiteral("کتاب"));
        QCoreApplication::processEvents();

        QAction* action = languageAction(&window, QLocale(to).language());
        QVERIFY(action);
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(QLocale().language(), QLocale(to).language());

        QStringList left;
        for (int i = 0; i < framed->count(); ++i) {
            framed->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QMap<QString, QString> texts = visibleTexts(&window);
            for (auto text = texts.cbegin(); text != texts.cend(); ++text)
                if (old.contains(text.key()) && !allowed.contains(text.key()))
                    left << QStringLiteral("page %1, %2: \"%3\"").arg(i).arg(text.value(), text.key());
            for (const QString& text : foreignDigits(texts, QLocale(to)))
                left << QStringLiteral("page %1, digits: %2").arg(i).arg(text);
        }
        // The search's count line is written again in the new language.
        auto* countLine = search->findChild<QLabel*>(QStringLiteral("lblResultMessage"));
        const QString countShown = countLine ? plain(countLine->text()) : QString();
        const QString countExpected = plain(vesk::tr("results count : <b>%L1</b>").arg(hits));
        // Qt's own dialogs, a message box's buttons and the file chooser,
        // speak the new language with Qt's translations.
        {
            QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No,
                            &window);
            QFileDialog chooser(&window);
            chooser.setOption(QFileDialog::DontUseNativeDialog);
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            const auto label = [&chooser](const char* name) {
                auto* found = chooser.findChild<QLabel*>(QLatin1String(name));
                return found ? found->text() : QString();
            };
            const struct
            {
                QString shown;
                const char* context;
                const char* source;
            } qtTexts[] = {
                {box.button(QMessageBox::Yes)->text(), "QPlatformTheme", "&Yes"},
                {box.button(QMessageBox::No)->text(), "QPlatformTheme", "&No"},
                {label("lookInLabel"), "QFileDialog", "Look in:"},
                {label("fileTypeLabel"), "QFileDialog", "Files of type:"},
            };
            for (const auto& text : qtTexts) {
                QCOMPARE(text.shown, QCoreApplication::translate(text.context, text.source));
                QVERIFY2(to == QLatin1String("en") || text.shown != QLatin1String(text.source), text.source);
            }
            const QMap<QString, QString> texts = visibleTexts(&chooser);
            for (auto text = texts.cbegin(); text != texts.cend(); ++text)
                if (old.contains(text.key()) && !allowed.contains(text.key()))
                    left << QStringLiteral("file chooser, %1: \"%2\"").arg(text.value(), text.key());
        }
        left.removeDuplicates();
        // The menu parents the translators it installs to itself: they go
        // over to the application before the window and its menu go.
        Vesk::reinstallTranslatorFiles(Vesk::Settings::getApplicationTranslatorList(), QLocale(to), qApp,
                                       Vesk::Settings::getTranslationsPath(false));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
        QCOMPARE(countShown, countExpected);

        // The application takes the new language's direction, and the
        // panels of a left-to-right language follow it.
        QCOMPARE(QGuiApplication::layoutDirection(), QLocale(to).textDirection());
        QStringList against;
        for (int i = 0; i < framed->count() && QLocale(to).textDirection() == Qt::LeftToRight; ++i) {
            framed->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString& where : againstDirection(&window))
                against << QStringLiteral("page %1: %2").arg(i).arg(where);
        }
        // Whatever the direction, the panes stand in its reading order.
        for (int i = 0; i < framed->count(); ++i) {
            framed->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString& where : outOfReadingOrder(&window))
                against << QStringLiteral("page %1: %2").arg(i).arg(where);
        }
        against.removeDuplicates();
        for (const QString& where : qAsConst(against))
            qWarning("against the direction: %s", qPrintable(where));
        QVERIFY2(against.isEmpty(), qPrintable(against.join(QLatin1Char('\n'))));

        // The main tabs read as their pages' titles, in the new language.
        QTabBar* tabs = framed->getMainWindow()->getTabWidget()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), framed->widget(i)->windowTitle());
            QVERIFY2(!old.contains(tabs->tabText(i)) || allowed.contains(tabs->tabText(i)),
                     qPrintable(tabs->tabText(i)));
        }
    }
};

VESK_TEST_MAIN(ReaderLanguageTest)

#include "tst_readerlanguage.moc"
