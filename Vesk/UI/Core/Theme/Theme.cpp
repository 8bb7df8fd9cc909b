#include "Vesk/UI/Core/Theme/Theme.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "platform/os/Paths.h"
#include "Vesk/UI/Core/Application/Application.h"
#include "Vesk/UI/Core/FileDialog/FileDialogLook.h"
#include "Vesk/UI/Core/Theme/InterfaceStyle.h"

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
// Whether the theme's sheet is applied: a language then brings its face.
bool g_themeApplied = false;
// The interface's face, given as the application font so that a language
// switch leaves the style sheet alone (setting a sheet polishes every widget
// again, seconds in a full window); the sheet names no face, or widgets would
// keep it through a switch.
const QStringList kPersianFace{QStringLiteral("Nazli"), QStringLiteral("Amiri"),
                               QStringLiteral("DejaVu Sans")};
// The Persian face draws Latin letters with serifs; a left-to-right
// interface reads better in a sans-serif face.
const QStringList kLatinFace{QStringLiteral("DejaVu Sans"), QStringLiteral("Nazli"), QStringLiteral("Amiri")};
// The Persian face draws the Arabic-Indic digits in their Persian shapes
// (٤٥٦ as ۴۵۶); an Arabic reader gets a face that keeps them apart.
const QStringList kArabicFace{QStringLiteral("DejaVu Sans"), QStringLiteral("Amiri")};

const QStringList& interfaceFace(const QLocale& locale)
{
    if (locale.textDirection() == Qt::LeftToRight)
        return kLatinFace;
    return locale.language() == QLocale::Arabic ? kArabicFace : kPersianFace;
}

void resolveChildFonts(QWidget* parent)
{
    QEvent fontChange(QEvent::ApplicationFontChange);
    // Some widgets (an empty label) measure themselves again only when the
    // style changes, as it did when the face came with the sheet.
    QEvent styleChange(QEvent::StyleChange);
    const QObjectList children = parent->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        QCoreApplication::sendEvent(widget, &fontChange);
        QCoreApplication::sendEvent(widget, &styleChange);
        resolveChildFonts(widget);
    }
}

void setInterfaceFace(const QStringList& families)
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    if (font.families() == families && font.family() == families.first())
        return;
    font.setFamily(families.first());
    font.setFamilies(families);
    QApplication::setFont(font);
    // Qt hands a new application font to the windows only, and they pass it
    // on to children the sheet has not styled; a styled widget takes its
    // font from the application when told, and one with a sheet of its own
    // from its parent: parents go first.
    for (QWidget* window : QApplication::topLevelWidgets())
        resolveChildFonts(window);
}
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
        g_themeApplied = true;
        // Under the sheet before it is applied: setting it later would
        // polish every widget again.
        InterfaceStyle::install();
        qApp->setStyleSheet(styleSheet);
        qApp->setProperty("MenuSeparatorStyle", styleSheet);
        setInterfaceFace(kPersianFace);
        return;
    }
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
}

// Qt sets the application's direction again from this text whenever a
// translator comes or goes: each language's file says "RTL" or "LTR".
[[maybe_unused]] constexpr const char* kLayoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

void applyLanguageLook(const QLocale& locale)
{
    QLocale::setDefault(locale);
    // Widgets keep the locale they were made with, and views write numbers
    // in its digits: each window not given one of its own takes the new
    // one, and its children with it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!window->testAttribute(Qt::WA_SetLocale))
                window->unsetLocale();
    InterfaceStyle::install();
    FileDialogLook::install();
    QGuiApplication::setLayoutDirection(locale.textDirection());
    if (g_themeApplied && qApp)
        setInterfaceFace(interfaceFace(locale));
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
    const QStringList& face = interfaceFace(QLocale());
    if (face.first() == kPersianFace.first())
        return themeFont;
    // The families follow the size in the shorthand: the face goes first.
    static const QRegularExpression size(QStringLiteral("\\d+(px|pt)\\s+"));
    const QRegularExpressionMatch match = size.match(themeFont);
    if (!match.hasMatch())
        return themeFont;
    QString font = themeFont;
    return font.insert(match.capturedEnd(), QLatin1Char('"') + face.first() + QStringLiteral("\", "));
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
