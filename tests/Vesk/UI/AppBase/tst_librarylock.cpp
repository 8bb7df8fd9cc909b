// The library held locked by another program at start: after the wait the
// user is told and may try again or quit; the file is left as it was, and
// nothing is kept aside as damaged.
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"
#include "Vesk/UI/AppBase/AppRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <csignal>
#include <vector>

using Vesk::Library::LibraryService;

namespace {

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList keptAside()
{
    return QDir(QFileInfo(LibraryService::databasePath()).absolutePath())
        .entryList({QStringLiteral("library.db.unreadable-*")}, QDir::Files);
}

// A second connection, as another program holds it: every other connection
// waits and then gives up.
std::shared_ptr<Vesk::Db::Database> holdLibrary()
{
    auto holder = Vesk::Db::Database::open(LibraryService::databasePath(), Vesk::Db::Database::ReadWrite);
    holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    return holder;
}

struct Run
{
    int code = 0;
    int windows = 0;
};

// Starts the reader's runner (without its bootstrap), with `answer` given
// each box; returns the exit code and how many windows were made.
Run runReader(const std::function<void(QMessageBox*)>& answer, int* boxes)
{
    std::vector<wchar_t> name = {L't', L's', L't', L'\0'};
    std::vector<wchar_t*> argv = {name.data(), nullptr};
    AppBase::AppRunner runner(1, argv.data(), QStringLiteral("LockApp"), false);
    Run run;
    runner.setMainWindowFactory(
        [&run] {
            ++run.windows;
            return new QWidget;
        },
        false);
    runner.setBeforeExecFunction([] {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        return true;
    });
    // Boxes come one after another; each is answered once.
    QPointer<QMessageBox> answered;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = modal ? modal->findChild<QMessageBox*>() : nullptr;
        if (!box || box == answered)
            return;
        answered = box;
        ++*boxes;
        answer(box);
    });
    watch.start();
    run.code = runner.run();
    return run;
}

} // namespace

class TestLibraryLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The user's data folder is named after the program: the runner's.
        QCoreApplication::setApplicationName(QStringLiteral("LockApp"));
    }

    void init()
    {
        LibraryService::setInstance(nullptr);
        QVERIFY(LibraryService::getInstance()->open());
        LibraryService::setInstance(nullptr);
    }

    // Retry while the lock is held asks again; once it is released the
    // start goes on.
    void retryOnceTheLockIsGone()
    {
        auto holder = holdLibrary();
        int boxes = 0;
        QString text;
        QString expected;
        const Run run = runReader(
            [&](QMessageBox* box) {
                text = box->text();
                expected = vesk::tr("Your library is in use by another program, so it cannot be opened now.\n"
                                    "Close that program or wait until it is done, then try again. "
                                    "Nothing in your library has been changed.");
                QVERIFY(box->button(QMessageBox::Retry));
                if (boxes == 2)
                    holder->execute(QStringLiteral("ROLLBACK"));
                box->button(QMessageBox::Retry)->click();
            },
            &boxes);
        QCOMPARE(boxes, 2);
        // In the interface's language, whichever the runner installed.
        QVERIFY(!text.isEmpty());
        QCOMPARE(text, expected);
        QCOMPARE(run.windows, 1);
        QCOMPARE(run.code, 0);
        QVERIFY(keptAside().isEmpty());
    }

    // Quit ends the start with code 1 and no window; the file is as it was
    // and the other program keeps its lock.
    void quitLeavesTheLibraryAsItWas()
    {
        const QByteArray before = digest(LibraryService::databasePath());
        auto holder = holdLibrary();
        int boxes = 0;
        const Run run = runReader([](QMessageBox* box) { box->button(QMessageBox::Close)->click(); }, &boxes);
        QCOMPARE(boxes, 1);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.windows, 0);
        holder->execute(QStringLiteral("COMMIT"));
        holder.reset();
        QCOMPARE(digest(LibraryService::databasePath()), before);
        QVERIFY(keptAside().isEmpty());
    }

    // The session's stop signal while the box is open ends the start as
    // quitting does. (Once per process: a second signal ends it at once.)
    void stopSignalWithTheBoxOpen()
    {
        auto holder = holdLibrary();
        int boxes = 0;
        const Run run = runReader([](QMessageBox*) { ::raise(SIGTERM); }, &boxes);
        QCOMPARE(boxes, 1);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.windows, 0);
        QVERIFY(keptAside().isEmpty());
    }
};

VESK_TEST_APPLESS_MAIN(TestLibraryLock)

#include "tst_librarylock.moc"
