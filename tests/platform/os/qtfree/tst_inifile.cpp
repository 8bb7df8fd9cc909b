/*
 * Checks in both directions that the INI reader and writer agree with QSettings, then checks the
 * program-string lookup and the file-name cleaning built beside them. One table of values feeds
 * the first two tests: QSettings writes it, IniFile reads it back, then IniFile changes the file
 * and QSettings reads the result. Texts cross between QString and std::string as UTF-8, so Persian
 * letters and an emoji test the encoding as well as the syntax.
 */
#include "platform/os/qtfree/AppInfo.h"
#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QSettings>
#include <QtTest>

using Vesk::Os::IniFile;

// The INI files without Qt must agree with QSettings both ways: the setup and
// the core library use QSettings on the files the launcher reads and writes.
class IniFileTest : public QObject
{
    Q_OBJECT

private:
    const QString path = Vesk::Testing::testHome() + QStringLiteral("/ini/file.ini");
    const QMap<QString, QVariant> values{
        {QStringLiteral("top"), QStringLiteral("at the top")},
        {QStringLiteral("Strings/104"), QStringLiteral("ReaderApp")},
        {QStringLiteral("Strings/110"), QStringLiteral("a, b; c")},
        {QStringLiteral("Strings/111"), QStringLiteral(" spaced \"quoted\" C:\\path ")},
        {QStringLiteral(u"Strings/112"), QStringLiteral(u"کتابخانه")},
        {QStringLiteral(u"SOFTWARE/VESK/Vesk Library Std-کتاب 📚/Language/Name"), 2},
        {QStringLiteral("SOFTWARE/VESK/Other=Key/Value"), QStringLiteral("kept")},
    };

private slots:
    // Qt Test calls this before each test function, so changes made by one test never reach the
    // next. Removing the whole folder also clears the other files the tests create under it.
    void init()
    {
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QSettings settings(path, QSettings::IniFormat);
        // The settings object writes its pending values to disk at the latest when it is destroyed
        // at the end of this function, before the test reads the file.
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
    }

    void readsWhatQSettingsWrote()
    {
        const auto ini = IniFile::read(path.toStdString());
        QVERIFY(ini);
        for (auto it = values.begin(); it != values.end(); ++it) {
            const auto value = ini->value(it.key().toStdString());
            QVERIFY2(value, qPrintable(it.key()));
            // Compared as text, since the file holds text: the number 2 must come back as "2".
            QCOMPARE(QString::fromStdString(*value), it.value().toString());
        }
        // An absent key and an absent file both give an empty result that tests false.
        QVERIFY(!ini->value("Strings/105"));
        QVERIFY(!IniFile::read((path + QStringLiteral(".missing")).toStdString()));
    }

    void writesWhatQSettingsReads()
    {
        const std::string name =
            QStringLiteral(u"SOFTWARE/VESK/Vesk Library Std-کتاب 📚/Language/Name").toStdString();
        // Replaces the 2 stored by init; the next calls add a new group and a new key in an
        // existing group.
        QVERIFY(IniFile::writeValue(path.toStdString(), name, "-1"));
        QVERIFY(IniFile::writeValue(path.toStdString(), "New Group/Sub/Key", "x, y"));
        QVERIFY(IniFile::writeValue(path.toStdString(), "Strings/113", "added"));
        // The 1 and a are hex digits right after a Persian letter: if that letter is stored as a
        // \x escape, they must not be taken as part of it.
        const QString text = QStringLiteral(u"کتاب1a📚\"q\" \\ ;");
        QVERIFY(IniFile::writeValue(path.toStdString(), "Strings/114", text.toStdString()));
        QCOMPARE(QString::fromStdString(*IniFile::read(path.toStdString())->value("Strings/114")), text);

        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value(QString::fromStdString(name)).toInt(), -1);
        // QSettings reads an unquoted comma as a list separator, and a two-item list converts to
        // an empty string, so this fails unless the value was quoted.
        QCOMPARE(settings.value(QStringLiteral("New Group/Sub/Key")).toString(), QStringLiteral("x, y"));
        QCOMPARE(settings.value(QStringLiteral("Strings/113")).toString(), QStringLiteral("added"));
        QCOMPARE(settings.value(QStringLiteral("Strings/114")).toString(), text);
        for (auto it = values.begin(); it != values.end(); ++it)
            if (it.key().toStdString() != name)
                QCOMPARE(settings.value(it.key()).toString(), it.value().toString());

        // A new file, with its folder.
        const QString fresh = Vesk::Testing::testHome() + QStringLiteral("/ini/new/folder/fresh.ini");
        QVERIFY(IniFile::writeValue(fresh.toStdString(), "Group/Name", "7"));
        QCOMPARE(QSettings(fresh, QSettings::IniFormat).value(QStringLiteral("Group/Name")).toInt(), 7);
    }

    void programStrings()
    {
        const std::string table =
            (Vesk::Testing::testHome() + QStringLiteral("/ini/Program.appinfo")).toStdString();
        QVERIFY(IniFile::writeValue(table, "Strings/106", "Launcher"));
        QCOMPARE(Vesk::Os::AppInfo::string(table, 106), std::string("Launcher"));
        // Unlike IniFile, the lookup gives an empty string for both a missing number and a missing
        // file.
        QCOMPARE(Vesk::Os::AppInfo::string(table, 107), std::string());
        QCOMPARE(Vesk::Os::AppInfo::string(table + ".missing", 106), std::string());
    }

    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("kept") << "Launcher-1.2_x"
                              << "Launcher-1.2_x";
        QTest::newRow("separators") << "a/b c"
                                    << "a_b_c";
        // Three letters are six UTF-8 bytes but give three underscores, so replacement does not go
        // byte by byte.
        QTest::newRow("Persian") << QStringLiteral(u"وسک") << "___";
        // The emoji is one character but two UTF-16 units, and it gives two underscores.
        QTest::newRow("outside the BMP") << QStringLiteral(u"a📚") << "a__";
        QTest::newRow("empty") << ""
                               << "Vesk";
        QTest::newRow("dot first") << ".."
                                   << "Vesk";
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(QString::fromStdString(Vesk::Os::Folders::safeName(name.toStdString())), safe);
    }
};

VESK_TEST_MAIN(IniFileTest)
#include "tst_inifile.moc"
