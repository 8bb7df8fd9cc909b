#include "Vesk/UI/Core/FileDialog/FileDialogLook.h"
#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

class FileDialogLookTest : public QObject
{
    Q_OBJECT

private slots:
    // In a Persian interface the chooser speaks Persian (Qt's own texts,
    // where the installation's translations win over Qt's), keeps a file
    // name's order in its right-to-left list, writes sizes and dates in
    // Persian digits and the Solar Hijri calendar, and shows its path and
    // file name left to right.
    void chooserInThePersianInterface()
    {
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        const QLocale persian(QLocale::Persian);
        const auto translators = Vesk::installTranslatorFiles(persian, this, {});
        Vesk::UI::Core::applyLanguageLook(persian);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("جستجو در:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&بله"));
        // Qt's says "انصراف"; the program's own buttons say "لغو".
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("لغو"));

        QTemporaryDir dir;
        const QString name = QStringLiteral("00900_001.pbk");
        QVERIFY(Vesk::Testing::writeTestFile(dir.filePath(name), QByteArray(2048, 'x')));
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<QLabel*>("lookInLabel")->text(), QStringLiteral("جستجو در:"));
        QCOMPARE(dialog.findChild<QLineEdit*>("fileNameEdit")->layoutDirection(), Qt::LeftToRight);

        auto* view = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(view && view->model());
        auto* delegate = qobject_cast<Vesk::UI::Core::FileItemDelegate*>(view->itemDelegate());
        QVERIFY(delegate);
        QModelIndex row;
        QTRY_VERIFY((row = view->model()->index(0, 0, view->rootIndex())).isValid());
        QCOMPARE(row.data().toString(), name);
        QCOMPARE(delegate->shownText(row), QChar(0x2068) + name + QChar(0x2069));
        const QString size = delegate->shownText(row.siblingAtColumn(1));
        QVERIFY2(size.contains(QChar(0x06F2)) && !size.contains(QLatin1Char('2')), qPrintable(size));
        QCOMPARE(delegate->shownText(row.siblingAtColumn(3)),
                 Vesk::dateTimeText(QFileInfo(dir.filePath(name)).lastModified(), persian));
        QVERIFY(delegate->shownText(row.siblingAtColumn(3)).contains(QChar(0x06F1))); // ۱۴۰x

        for (QTranslator* t : translators)
            QCoreApplication::removeTranslator(t);
        Vesk::UI::Core::applyLanguageLook(QLocale::c());
    }

    // Typing a path in a right-to-left interface: the names the completion
    // offers read left to right as the list's do, and the folder it read
    // for them, entered, shows its types whole.
    void typedPathInARightToLeftInterface_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fa") << "fa";
        QTest::newRow("ar") << "ar";
    }
    void typedPathInARightToLeftInterface()
    {
        QFETCH(QString, language);
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        const QLocale locale(language);
        const auto translators = Vesk::installTranslatorFiles(locale, this, {});
        Vesk::UI::Core::applyLanguageLook(locale);
        const auto restore = qScopeGuard([&translators] {
            for (QTranslator* t : translators)
                QCoreApplication::removeTranslator(t);
            Vesk::UI::Core::applyLanguageLook(QLocale::c());
        });

        QTemporaryDir dir;
        const QStringList names{QStringLiteral("00001_001.mbk"), QStringLiteral("00002_001.bookarchive")};
        for (const QString& name : names)
            QVERIFY(Vesk::Testing::writeTestFile(dir.filePath(QStringLiteral("books/") + name), "x"));
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.findChild<QTreeView*>("treeView");
        QTRY_VERIFY(view->model()->index(0, 0, view->rootIndex()).isValid());

        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        dialog.activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("books/0"));
        QAbstractItemView* popup = edit->completer()->popup();
        // Offscreen, the popup is not shown as the letters are typed.
        QTRY_COMPARE(edit->completer()->completionCount(), 2);
        edit->completer()->complete();
        QTRY_VERIFY(popup->isVisible());
        auto* offered = qobject_cast<Vesk::UI::Core::FileItemDelegate*>(popup->itemDelegate());
        QVERIFY(offered);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = popup->model()->index(row, 0);
            QCOMPARE(offered->shownText(index), QChar(0x2068) + index.data().toString() + QChar(0x2069));
        }
        QTest::keyClick(popup, Qt::Key_Escape);

        dialog.setDirectory(dir.filePath(QStringLiteral("books")));
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        const auto* base = static_cast<QAbstractItemView*>(view);
        QTRY_VERIFY2(view->header()->sectionSize(2) >= base->sizeHintForColumn(2),
                     qPrintable(QStringLiteral("%1 < %2")
                                    .arg(view->header()->sectionSize(2))
                                    .arg(base->sizeHintForColumn(2))));
    }

    // Sizes, types and modified dates, written in the interface's own words
    // and format, fit their columns whole in every language, and in view.
    void datesFitTheirColumn()
    {
        QTemporaryDir dir;
        QVERIFY(Vesk::Testing::writeTestFile(dir.filePath(QStringLiteral("a.mbk")), QByteArray(10, 'x')));
        for (const QLocale::Language language : {QLocale::English, QLocale::Persian, QLocale::Arabic}) {
            Vesk::UI::Core::applyLanguageLook(QLocale(language));
            QFileDialog dialog(nullptr, QString(), dir.path());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setViewMode(QFileDialog::Detail);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* view = dialog.findChild<QTreeView*>("treeView");
            QTRY_VERIFY(view->model()->index(0, 3, view->rootIndex()).isValid());
            const auto* base = static_cast<QAbstractItemView*>(view);
            for (const int column : {1, 2, 3})
                QTRY_VERIFY2(view->header()->sectionSize(column) >= base->sizeHintForColumn(column),
                             qPrintable(QStringLiteral("%1, column %2: %3 < %4")
                                            .arg(QLocale::languageToString(language))
                                            .arg(column)
                                            .arg(view->header()->sectionSize(column))
                                            .arg(base->sizeHintForColumn(column))));
            // The room comes from the name column: nothing needs scrolling.
            QVERIFY(view->header()->length() <= view->viewport()->width());
        }
        Vesk::UI::Core::applyLanguageLook(QLocale::c());
    }

    // Qt's chooser keeps its history in the file every Qt program shares:
    // one the program made for its own choosers goes with the last of them,
    // one that was there before stays, and so does one another program
    // wrote into meanwhile.
    void chooserHistoryMadeHereGoes_data()
    {
        QTest::addColumn<QByteArray>("before"); // the file's content; null: no file
        QTest::addColumn<QByteArray>("meanwhile");
        QTest::addColumn<QString>("kept"); // a key that stays; empty: the file goes
        const QByteArray colours("[Qt]\ncustomColors\\size=1\n");
        QTest::newRow("made here") << QByteArray() << QByteArray() << QString();
        QTest::newRow("the user's") << colours << QByteArray() << "Qt/customColors/size";
        QTest::newRow("another program's chooser")
            << QByteArray("[FileDialog]\nsidebarWidth=77\n") << QByteArray() << "FileDialog/sidebarWidth";
        QTest::newRow("another program's meanwhile") << QByteArray() << colours << "Qt/customColors/size";
    }
    void chooserHistoryMadeHereGoes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, meanwhile);
        QFETCH(QString, kept);
        Vesk::UI::Core::applyLanguageLook(QLocale::c());
        const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QFile::remove(file);
        if (!before.isNull())
            QVERIFY(Vesk::Testing::writeTestFile(file, before));
        QTemporaryDir dir;
        {
            QFileDialog first(nullptr, QString(), dir.path());
            first.setOption(QFileDialog::DontUseNativeDialog);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            {
                // A second chooser while the first is open, gone before it.
                QFileDialog second(nullptr, QString(), dir.path());
                second.setOption(QFileDialog::DontUseNativeDialog);
                second.show();
                QVERIFY(QTest::qWaitForWindowExposed(&second));
            }
            QVERIFY(QFileInfo::exists(file));
            if (!meanwhile.isNull()) {
                QFile other(file);
                QVERIFY(other.open(QIODevice::Append));
                other.write("\n" + meanwhile);
            }
        }
        QCOMPARE(QFileInfo::exists(file), !kept.isEmpty());
        if (!kept.isEmpty())
            QVERIFY(QSettings(file, QSettings::IniFormat).contains(kept));
        QFile::remove(file);
    }
};

VESK_TEST_MAIN(FileDialogLookTest)
#include "tst_filedialoglook.moc"
