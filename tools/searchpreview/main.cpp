// A test window for the search components, in Persian with the theme:
//   vesk-searchpreview <what> [--shot <png>]
// <what> is "completion" (the search line completing a typed word),
// "operators" (its operators menu open), "advanced" (the four boxes) or
// "wordlist" (the words-and-roots list). With --shot the screen is saved
// to the file once the window has settled, and the program ends.
#include "core/models/ProxyModels.h"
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
    QSqlQuery select(db);
    select.prepare(QStringLiteral("select title,title from Words where title between :string and '%1' "
                                  "order by title limit 20")
                       .arg(QString(3, QChar(0xFFFD))));
    sql->setQuery(select);
    auto* proxy = new Vesk::IdentityProxyModel(qApp);
    proxy->setSourceModel(sql);
    sql->setParent(proxy);
    return proxy;
}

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
    const QString what = args.value(1, QStringLiteral("completion"));
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt > 0 ? args.value(shotAt + 1) : QString();

    initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QLocale::Persian, QLocale::Iran), true);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Search components"));
    auto* layout = new QVBoxLayout(&window);
    auto* line = new Vesk::UI::Core::SearchLineEdit(&window);
    layout->addWidget(line);
    layout->addStretch();
    Vesk::UI::Search::UiSettings settings;
    settings.operators = {{QStringLiteral("must"), QStringLiteral("+")}};
    settings.placeholderText = QStringLiteral("search");
    line->reset(settings);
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
    QTimer::singleShot(300, &window, [&] {
        if (what == QLatin1String("completion")) {
            simple->setFocus();
            type(simple, QStringLiteral("+کت"));
        } else if (what == QLatin1String("operators")) {
            simple->setText(QStringLiteral("کتاب"));
            line->findChild<QPushButton*>(QStringLiteral("btnOperators"))->showMenu();
        } else if (what == QLatin1String("advanced")) {
            simple->setText(QStringLiteral("+کتاب علم -شعر \"تاریخ ایران\""));
            line->findChild<QPushButton*>(QStringLiteral("advanceSearchGoToBtn"))->click();
        } else if (what == QLatin1String("wordlist")) {
            line->findChild<QPushButton*>(QStringLiteral("searchRootDerivedBtn"))->click();
        } else if (what == QLatin1String("hostile")) {
            simple->setText(QStringLiteral("\"کتاب خوب"));
            QMetaObject::invokeMethod(simple, "returnPressed");
        }
    });
    if (!shot.isEmpty()) {
        QTimer::singleShot(1500, &app, [&] {
            const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            std::fprintf(stderr, "%s %s\n", saved ? "saved" : "could not save", qPrintable(shot));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
