#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "platform/os/Paths.h"
#include "Vesk/UI/Core/Application/Application.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QResource>
#include <QStyle>
#include <QWidget>

namespace {
bool g_fontsInstalled = false;
constexpr const char* kStyleSheetPath = ":/Resources/css/applicationStyle.css";
// The theme's sheet as read, before a language's additions.
QString g_themeStyleSheet;
// The Persian face draws Latin letters with serifs; a left-to-right
// interface reads better in a sans-serif face.
constexpr const char* kLatinFace = "\nQWidget { font-family: \"DejaVu Sans\", \"Nazli\", \"Amiri\"; }\n";
// The Persian face draws the Arabic-Indic digits in their Persian shapes
// (٤٥٦ as ۴۵۶); an Arabic reader gets a face that keeps them apart.
constexpr const char* kArabicFamily = "\"DejaVu Sans\"";
constexpr const char* kArabicFace = "\nQWidget { font-family: \"DejaVu Sans\", \"Amiri\"; }\n";
} // namespace

namespace Vesk::UI::Core {

void installFonts(const QString& fontDir, const QStringList& patterns)
{
    const QDir dir(fontDir);
    bool failureLogged = false;
    for (const QFileInfo& info : dir.entryInfoList(patterns, QDir::Files)) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            if (!failureLogged)
                qDebug().noquote() << "Impossible to open font " + info.absoluteFilePath() + ".";
            failureLogged = true;
            continue;
        }
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        if (id == -1 && !failureLogged) {
            qDebug().noquote() << "Impossible to install font " + info.absoluteFilePath() + ".";
            failureLogged = true;
        }
        qDebug() << QFontDatabase::applicationFontFamilies(id);
    }
}

void initAppStyleSheet(const QString& styleSheet, bool apply)
{
    if (!styleSheet.isEmpty() && apply) {
        g_themeStyleSheet = styleSheet;
        qApp->setStyleSheet(styleSheet);
        qApp->setProperty("MenuSeparatorStyle", styleSheet);
    }
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
}

// Qt sets the application's direction again from this text whenever a
// translator comes or goes: each language's file says "RTL" or "LTR".
[[maybe_unused]] constexpr const char* kLayoutDirection = QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

void applyLanguageLook(const QLocale& locale)
{
    QLocale::setDefault(locale);
    QGuiApplication::setLayoutDirection(locale.textDirection());
    if (g_themeStyleSheet.isEmpty() || !qApp)
        return;
    QString sheet = g_themeStyleSheet;
    if (locale.textDirection() == Qt::LeftToRight)
        sheet += QLatin1String(kLatinFace);
    else if (locale.language() == QLocale::Arabic)
        sheet += QLatin1String(kArabicFace);
    // Setting a sheet polishes every widget again, so only a change is set.
    if (qApp->styleSheet() != sheet) {
        qApp->setStyleSheet(sheet);
        qApp->setProperty("MenuSeparatorStyle", sheet);
    }
}

void followInterfaceDirection(QWidget* widget, bool opposite)
{
    if (!widget)
        return;
    const auto apply = [widget, opposite](Qt::LayoutDirection direction) {
        if (opposite)
            direction = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
        widget->setLayoutDirection(direction);
    };
    apply(QGuiApplication::layoutDirection());
    QObject::connect(qGuiApp, &QGuiApplication::layoutDirectionChanged, widget, apply);
}

QString interfaceFont(const QString& themeFont)
{
    if (QLocale().language() != QLocale::Arabic)
        return themeFont;
    // The families follow the size in the shorthand: the face goes first.
    static const QRegularExpression size(QStringLiteral("\\d+(px|pt)\\s+"));
    const QRegularExpressionMatch match = size.match(themeFont);
    if (!match.hasMatch())
        return themeFont;
    QString font = themeFont;
    return font.insert(match.capturedEnd(), QLatin1String(kArabicFamily) + QStringLiteral(", "));
}

} // namespace Vesk::UI::Core

QString initTheme(const QString& themeFileName, const QLocale& locale, bool applyStyleSheet)
{
    using namespace Vesk;
    const QString appDir = Settings::getApplicationDirPath();
    const QString themeName = Os::Paths::fromStored(themeFileName);

    if (!g_fontsInstalled) {
        QString fontDir = Settings::getFontDirPath();
        // The theme's own fonts stand in; the theme name is relative to the
        // program folder, so its folder is too.
        if (!QFile::exists(fontDir))
            fontDir = QFileInfo(QDir(appDir).filePath(themeName)).absolutePath() + QStringLiteral("/Font/");
        UI::Core::installFonts(fontDir, Settings::getFontFileNamePattern());
        g_fontsInstalled = true;
    }

    QString styleSheet;
    if (!themeName.isEmpty()) {
        Application::m_themeName = themeName;
        QResource::registerResource(QDir(appDir).filePath(themeName), QString());
        QFile css(QString::fromLatin1(kStyleSheetPath));
        if (css.open(QIODevice::ReadOnly | QIODevice::Text))
            styleSheet = QString::fromUtf8(css.readAll());
        if (!styleSheet.isEmpty())
            UI::Core::initAppStyleSheet(styleSheet, applyStyleSheet);
    }

    if (locale.language() != QLocale::C) {
        Settings::setApplicationTranslatorList(installTranslatorFiles(locale, qApp, {}));
        UI::Core::applyLanguageLook(locale);
    }

    return styleSheet;
}

void updateStylesheet(QWidget* widget, bool repaint)
{
    if (!widget)
        return;
    // Unpolishing does not clear the widget's polished state, so
    // ensurePolished alone would not match the rules again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->ensurePolished();
    if (repaint)
        widget->repaint();
}
