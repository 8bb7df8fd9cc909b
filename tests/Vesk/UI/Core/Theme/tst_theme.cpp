#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}
int count(const QString& what)
{
    int n = 0;
    for (const QString& line : g_log)
        n += line.contains(what);
    return n;
}
QString fixture(const QString& name)
{
    return qEnvironmentVariable("VESK_THEME_FIXTURES") + '/' + name;
}
} // namespace

// The install tree of this test: no Font/ folder at the root, so the fonts
// of the theme's own folder are installed.
class TestTheme : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;

    void put(const QByteArray& bytes, const QString& path)
    {
        QDir(m_root.path()).mkpath(QFileInfo(m_root.filePath(path)).path());
        QFile f(m_root.filePath(path));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void copy(const QString& from, const QString& to)
    {
        QFile f(from);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(from));
        put(f.readAll(), to);
    }

private slots:
    void initTestCase()
    {
        QDir(m_root.path()).mkpath("Bin/Vesk");
        copy("/usr/share/fonts/truetype/farsiweb/homa.ttf", "Bin/Font/homa.ttf");
        put("not a font", "Bin/Font/broken1.ttf");
        put("not a font either", "Bin/Font/broken2.ttf");
        put("ignored: not a font pattern", "Bin/Font/readme.txt");
        copy(fixture("theme.bin"), "Bin/theme.bin");
        put("garbage, not a resource file", "Bin/broken.bin");
        copy(fixture("Vesk_fa.qm"), "Translations/Vesk_fa.qm");
        Vesk::Settings::setApplicationDirPath(m_root.path());
    }

    // Fonts are installed by the first call only; of two broken font files
    // only the first failure is logged. A missing theme changes nothing.
    void fontsOnceAndMissingTheme()
    {
        qApp->setStyleSheet("QWidget {}");
        const int familiesBefore = QFontDatabase().families().size();
        g_log.clear();
        qInstallMessageHandler(captureLog);
        QCOMPARE(initTheme("Bin/missing.bin", QLocale::c(), true), QString());
        QCOMPARE(initTheme("Bin\\missing.bin", QLocale::c(), true), QString());
        qInstallMessageHandler(nullptr);
        QCOMPARE(count("Impossible to install font"), 1);
        QVERIFY(g_log.filter("Impossible to install font").first().endsWith("/Bin/Font/broken1.ttf."));
        QVERIFY(QFontDatabase().families().size() > familiesBefore);
        QCOMPARE(count("Homa"), 1); // the good font's families, logged once
        QCOMPARE(qApp->styleSheet(), QString("QWidget {}"));
    }

    void brokenThemeFileChangesNothing()
    {
        QCOMPARE(initTheme("Bin/broken.bin", QLocale::c(), true), QString());
        QCOMPARE(qApp->styleSheet(), QString("QWidget {}"));
        QVERIFY(!qApp->property("MenuSeparatorStyle").isValid());
    }

    void themeStyleSheetIsApplied()
    {
        const QString css = initTheme("Bin\\theme.bin", QLocale::c(), true);
        QVERIFY(css.contains("veskStyleSheetType"));
        QCOMPARE(qApp->styleSheet(), css);
        QCOMPARE(qApp->property("MenuSeparatorStyle").toString(), css);
    }

    void styleSheetNotAppliedKeepsTheOldOne()
    {
        qApp->setStyleSheet("QLabel {}");
        qApp->setProperty("MenuSeparatorStyle", "old");
        QFont plain = QApplication::font();
        plain.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(plain);
        Vesk::UI::Core::initAppStyleSheet("QWidget { color: red; }", false);
        Vesk::UI::Core::initAppStyleSheet(QString(), true);
        QCOMPARE(qApp->styleSheet(), QString("QLabel {}"));
        QCOMPARE(qApp->property("MenuSeparatorStyle").toString(), QString("old"));
        QCOMPARE(QApplication::font().styleStrategy(), QFont::PreferAntialias);
    }

    void translatorsFollowTheLocale()
    {
        Vesk::Settings::setApplicationTranslatorList({});
        initTheme(QString(), QLocale::c(), true);
        QVERIFY(Vesk::Settings::getApplicationTranslatorList().isEmpty());
        QCOMPARE(vesk::tr("Library"), QString("Library"));

        // The fixture's and Qt's own.
        initTheme(QString(), QLocale(QLocale::Persian), true);
        QCOMPARE(Vesk::Settings::getApplicationTranslatorList().size(), 2);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("جستجو در:"));
        QCOMPARE(vesk::tr("Library"), QString("کتابخانه"));
        QCOMPARE(Vesk::translatorLangList(Vesk::Settings::getTranslationsPath()), QStringList{"fa"});
    }

    void updateStylesheetRematchesDynamicProperties()
    {
        initTheme("Bin/theme.bin", QLocale::c(), true);
        QLabel label("x");
        label.ensurePolished();
        const QColor before = label.palette().color(QPalette::WindowText);
        label.setProperty("veskStyleSheetType", "alert");
        updateStylesheet(&label, false);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(200, 0, 0));
        QVERIFY(before != QColor(200, 0, 0));
        updateStylesheet(nullptr, true); // ignored
    }

    // The interface's face goes with the language, to widgets the sheet
    // styled before the switch too: the Persian face draws Arabic-Indic
    // digits in their Persian shapes, the Arabic interface gets a face that
    // tells them apart, and so do the theme fonts it takes for rich text. A
    // switch leaves the sheet alone, as setting one polishes every widget.
    // Mnemonics are underlined in English only: an underlined letter of
    // Arabic script would be drawn apart from the letters it joins.
    void interfaceFaceFollowsTheLanguage()
    {
        const QString sheet = QStringLiteral("QLabel { color: #102030; font-size: 14px; }");
        Vesk::UI::Core::initAppStyleSheet(sheet, true);
        Vesk::UI::Core::applyLanguageLook(QLocale(QLocale::Persian));
        QWidget window;
        auto* panel = new QFrame(&window);
        auto* layout = new QVBoxLayout(panel);
        auto* arabic = new QLabel(QStringLiteral("\u0664\u0665\u0666"));
        auto* persian = new QLabel(QStringLiteral("\u06F4\u06F5\u06F6"));
        // A sheet of its own: its font follows its parent's.
        persian->setStyleSheet(QStringLiteral("QLabel { color: #102030; }"));
        auto* empty = new QLabel;
        auto* marked = new QPushButton(QStringLiteral("&\u0628\u0644\u0647"));
        auto* unmarked = new QPushButton(QStringLiteral("\u0628\u0644\u0647"));
        layout->addWidget(arabic);
        layout->addWidget(persian);
        layout->addWidget(empty);
        layout->addWidget(marked);
        layout->addWidget(unmarked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct
        {
            QLocale::Language language;
            const char* face;
            bool digitsApart;
            const char* themeFont;
            bool underlined;
        } steps[] = {
            {QLocale::Persian, "Nazli", false, "bold 12px \"Nazli\"", false},
            {QLocale::Arabic, "DejaVu Sans", true, "bold 12px \"DejaVu Sans\", \"Nazli\"", false},
            {QLocale::English, "DejaVu Sans", true, "bold 12px \"DejaVu Sans\", \"Nazli\"", true},
            {QLocale::Persian, "Nazli", false, "bold 12px \"Nazli\"", false},
        };
        for (const auto& step : steps) {
            Vesk::UI::Core::applyLanguageLook(QLocale(step.language));
            const QString language = QLocale::languageToString(step.language);
            QVERIFY2(arabic->fontInfo().family() == QLatin1String(step.face), qPrintable(language));
            QCOMPARE(persian->fontInfo().family(), QLatin1String(step.face));
            QCOMPARE(arabic->fontInfo().pixelSize(), 14);
            // Widgets made before take the new locale: views write numbers
            // in its digits.
            QCOMPARE(empty->locale().language(), step.language);
            // Measured as a label made now would be.
            QLabel fresh(&window);
            QCOMPARE(empty->sizeHint(), fresh.sizeHint());
            QVERIFY2((arabic->grab().toImage() != persian->grab().toImage()) == step.digitsApart,
                     qPrintable(language));
            QCOMPARE(Vesk::UI::Core::interfaceFont(QStringLiteral("bold 12px \"Nazli\"")),
                     QLatin1String(step.themeFont));
            QCOMPARE(qApp->styleSheet(), sheet);
            QVERIFY2((marked->grab().toImage() != unmarked->grab().toImage()) == step.underlined,
                     qPrintable(language));
        }
        QCOMPARE(Vesk::UI::Core::interfaceFont(QStringLiteral("\"Nazli\"")), QStringLiteral("\"Nazli\""));
        Vesk::UI::Core::applyLanguageLook(QLocale::c());
        qApp->setStyleSheet(QString());
    }

    // A widget inside a part laid out the other way keeps the interface's
    // direction, or its opposite, through a switch.
    void widgetsFollowTheInterfaceDirection()
    {
        QWidget part;
        part.setLayoutDirection(Qt::RightToLeft);
        auto* same = new QWidget(&part);
        auto* opposite = new QWidget(&part);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        Vesk::UI::Core::followInterfaceDirection(same);
        Vesk::UI::Core::followInterfaceDirection(opposite, true);
        QCOMPARE(same->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(opposite->layoutDirection(), Qt::RightToLeft);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(same->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(opposite->layoutDirection(), Qt::LeftToRight);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

VESK_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
