#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class QWidget;

// Installs the program's fonts (once per process), registers its theme
// resource file (a path relative to the program folder), applies the theme's
// application style sheet and installs the translators of `locale`. Returns
// the style sheet read, empty when there is none.
extern "C" VESK_EXPORT QString initTheme(const QString& themeFileName, const QLocale& locale,
                                         bool applyStyleSheet);

// Makes a widget match style-sheet rules again after a dynamic property
// changed.
extern "C" VESK_EXPORT void updateStylesheet(QWidget* widget, bool repaint);

namespace Vesk::UI::Core {

VESK_EXPORT void installFonts(const QString& fontDir, const QStringList& patterns);
VESK_EXPORT void initAppStyleSheet(const QString& styleSheet, bool apply);
// Makes `locale` the interface's language for everything that reads the
// default locale, and gives the interface the language's direction and
// typeface.
VESK_EXPORT void applyLanguageLook(const QLocale& locale);
// Keeps `widget` in the interface's direction through every language switch,
// or in the opposite one for a row whose items are added from the far end;
// for widgets inside a part laid out another way (a book's).
VESK_EXPORT void followInterfaceDirection(QWidget* widget, bool opposite = false);
// A theme font (CSS `font` shorthand) in the interface language's face: the
// face the interface gets for Arabic leads its families.
VESK_EXPORT QString interfaceFont(const QString& themeFont);

} // namespace Vesk::UI::Core
