// A test window for the search components, in Persian with the theme:
//   vesk-searchpreview <what> [--shot <png>]
// <what> is "completion" (the search line completing a typed word),
// "operators" (its operators menu open), "advanced" (the four boxes) or
// "wordlist" (the words-and-roots list), "facets" (two facet lists with
// labels) or "toolbar" (the search tool bar, open). With --shot the screen is saved
// to the file once the window has settled, and the program ends.
#include "core/models/FacetModel.h"
#include "core/models/ProxyModels.h"
#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"
#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"
#include "Vesk/UI/Core/SearchLineEdit/IndexAutoCompleter.h"
#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// A vocabulary as the full-text engine gives it: an identity proxy over a
// query model whose range query takes the prefix.
QAbstractItemModel* vocabulary()
{
    // The connection has a name of its own, so the application's default connection stays free.
    // The database lives in memory and lasts as long as this connection is open.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preview-vocabulary"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE Words (Title TEXT)"));
    for (const char* word : {"کتاب", "کتاب‌ها", "کتابخانه", "کتب", "کتیبه", "کتمان", "مکتب", "نوشتن"}) {
        q.prepare(QStringLiteral("INSERT INTO Words VALUES (?)"));
        q.addBindValue(QString::fromUtf8(word));
        q.exec();
    }
    auto* sql = new QSqlQueryModel();
    // The query is prepared but not run here: :string stays a placeholder for the typed prefix.
    // The upper end is three U+FFFD, which sort after all Persian letters. With کت the range holds
    // کتاب and کتیبه, while مکتب and نوشتن fall out, since م and ن have lower code points than ک.
    QSqlQuery select(db);
    select.prepare(QStringLiteral("select title,title from Words where title between :string and '%1' "
                                  "order by title limit 20")
                       .arg(QString(3, QChar(0xFFFD))));
    sql->setQuery(select);
    // Ownership runs from the application to the proxy and from the proxy to the query model, so
    // the caller deletes nothing. The QApplication must exist before this function is called.
    auto* proxy = new Vesk::IdentityProxyModel(qApp);
    proxy->setSourceModel(sql);
    sql->setParent(proxy);
    return proxy;
}

// Types the text as key presses that carry a character but no key code. sendEvent delivers at
// once, so the text has been handled when this returns. Unlike setText, typing makes a QLineEdit
// emit textEdited. One press is sent per UTF-16 unit, which is enough for Persian letters.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The screen name has to be the first argument: with "--shot a.png" alone, "--shot" itself
    // would be taken as the name and match no screen.
    const QString what = args.value(1, QStringLiteral("completion"));
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    // For "advanced --shot a.png" shotAt is 2 and shot is "a.png". If --shot comes last, value()
    // gives an empty string and the program runs on as without it.
    const QString shot = shotAt > 0 ? args.value(shotAt + 1) : QString();

    initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian, QLocale::Iran), true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Search components"));
    auto* layout = new QVBoxLayout(&window);
    // These two screens need no search line. They build their own content, run the event loop here
    // and return, so the code after this block serves the search line screens alone.
    if (what == QLatin1String("facets") || what == QLatin1String("toolbar")) {
        window.setLayoutDirection(Qt::RightToLeft);
        if (what == QLatin1String("toolbar")) {
            auto* bar = new Vesk::UI::Core::SearchToolBar(&window);
            Vesk::UI::Search::QuerySettings query;
            for (const char* name : {"All Context", "Titles", "Text", "Footnotes"}) {
                Vesk::UI::Search::QuerySettings::QueryField::QueryFieldItem item;
                item.name = QString::fromUtf8(name);
                item.label = item.name;
                // The item selected at the start is the one named as masterItem below; keep the
                // two strings the same.
                item.selected = item.name == QLatin1String("All Context");
                query.queryField.items << item;
            }
            for (const char* name : {"Rank", "Title"}) {
                Vesk::UI::Search::QuerySettings::Sort::SortItem item;
                item.name = QString::fromUtf8(name);
                item.label = item.name;
                query.sort.items << item;
            }
            query.sort.index = 0;
            query.analyzer.defaultAnalyzerType.tokenFilters = {Vesk::Search::TokenFilter(1),
                                                               Vesk::Search::TokenFilter(2),
                                                               Vesk::Search::TokenFilter(3)};
            Vesk::UI::Search::UiSettings ui;
            ui.queryField.masterItem = QStringLiteral("All Context");
            ui.queryField.multiSelection = true;
            ui.toolBarState = 2;
            // The same query is given as the default and as the current settings, so the bar
            // starts out at its defaults.
            bar->setDefaultQuerySettings(query);
            bar->setSettings(ui, query);
            layout->addWidget(bar);
            layout->addStretch();
            // The menu can open only once the window is shown and the event loop runs, hence the
            // delay. The button is found by its object name, so renaming it means changing this
            // line too. With bar as context, the timer is dropped if the bar is gone.
            QTimer::singleShot(300, bar, [bar] { bar->findChild<QPushButton*>(QStringLiteral("toolAllTypesBtn"))->showMenu(); });
        } else {
            auto* container = new Vesk::UI::Core::FacetContainerWidget(&window);
            // Both models are children of the container and are deleted with it.
            auto* authors = new Vesk::FacetModel(QStringLiteral("Author"), container);
            for (const char* name : {"سعدی", "حافظ", "مولوی", "فردوسی", "عطار"})
                authors->addItem(QString::fromUtf8(name), QString(), 3);
            auto* centuries = new Vesk::FacetModel(QStringLiteral("Century"), container);
            for (const char* name : {"قرن ششم", "قرن هفتم", "قرن هشتم"})
                centuries->addItem(QString::fromUtf8(name), QString(), 12);
            container->setVisibileHorizontalHeaders({QStringLiteral("Author")});
            container->setFacetModels({authors, centuries});
            // The texts must match items added above, letter for letter.
            authors->setSelectedItems({QString::fromUtf8("سعدی"), QString::fromUtf8("حافظ")});
            centuries->setSelectedItems({QString::fromUtf8("قرن هفتم")});
            layout->addWidget(container);
        }
        window.resize(760, 400);
        window.move(20, 20);
        window.show();
        if (!shot.isEmpty())
            QTimer::singleShot(1500, &app, [&] {
                // Window 0 is the whole screen, so menus and other popups, which are windows of
                // their own, get into the picture. The image format follows from the file name's
                // suffix.
                const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(shot));
                QApplication::exit(saved ? 0 : 1);
            });
        return app.exec();
    }
    auto* line = new Vesk::UI::Core::SearchLineEdit(&window);
    layout->addWidget(line);
    layout->addStretch();
    Vesk::UI::Search::UiSettings settings;
    // This is the sign that stands before the first word in the completion and advanced screens
    // below.
    settings.operators = {{QStringLiteral("must"), QStringLiteral("+")}};
    settings.placeholderText = QStringLiteral("search");
    line->reset(settings);
    // The second argument is a factory that makes the completer for the line edit it is handed.
    // The settings are changed in a copy, so they take effect only through setSettings. Without a
    // delay the completions have more time to appear before a screenshot.
    line->initAutoComplete(vocabulary(), [](QLineEdit* edit) {
        Vesk::AutoCompleter* completer = Vesk::UI::Core::createIndexAutoCompleter(edit);
        Vesk::AutoCompleterSettings s = completer->settings();
        s.delay = 0;
        completer->setSettings(s);
        return completer;
    });
    window.resize(760, what == QLatin1String("advanced") ? 200 : 360);
    window.move(20, 20);
    window.show();

    auto* simple = line->findChild<QLineEdit*>(QStringLiteral("simpleSearchLineEdit"));
    // The actions wait until the window has been shown and the event loop is running. Capturing
    // locals by reference works because main stays inside exec() while the timers fire. A name
    // that matches no branch leaves the plain search line.
    QTimer::singleShot(300, &window, [&] {
        if (what == QLatin1String("completion")) {
            // The field needs the focus before the keys arrive, as it would have with a user
            // typing.
            simple->setFocus();
            type(simple, QStringLiteral("+کت"));
        } else if (what == QLatin1String("operators")) {
            simple->setText(QStringLiteral("کتاب"));
            line->findChild<QPushButton*>(QStringLiteral("btnOperators"))->showMenu();
        } else if (what == QLatin1String("advanced")) {
            // The text has four kinds of term: a word with a plus, a bare word, a word with a
            // minus and a quoted phrase.
            simple->setText(QStringLiteral("+کتاب علم -شعر \"تاریخ ایران\""));
            line->findChild<QPushButton*>(QStringLiteral("advanceSearchGoToBtn"))->click();
        } else if (what == QLatin1String("wordlist")) {
            line->findChild<QPushButton*>(QStringLiteral("searchRootDerivedBtn"))->click();
        } else if (what == QLatin1String("hostile")) {
            simple->setText(QStringLiteral("\"کتاب خوب"));
            // Emits the signal by name, as if Enter had been pressed, on a text whose quotation
            // mark is not closed.
            QMetaObject::invokeMethod(simple, "returnPressed");
        }
    });
    // The action above starts at 300 ms and the picture is taken at 1500, which leaves about 1200
    // ms for popups to settle. The exit code tells a script whether the file was written.
    if (!shot.isEmpty()) {
        QTimer::singleShot(1500, &app, [&] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(shot));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
