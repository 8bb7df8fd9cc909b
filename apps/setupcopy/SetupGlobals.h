#pragma once

#include <QLocale>
#include <QString>

class CopySetupConfig;

// Values the whole wizard shares, one of each per process.
extern CopySetupConfig* setupConfig;
// The installation source, ending with a separator.
extern QString setupSourceRoot;
// "fa", "ar" or "en".
extern QString setupLanguage;
// Always true here: the copy runs on the thread pool with our own progress.
extern bool isVistaOrLater;
extern bool createDesktopShortcut;
extern bool runApplicationAfterSetup;
// The folder below the source root that holds the setup's own files.
extern const char* const setupFilesFolderName;

// The wizard's language as a locale: its digits.
QLocale setupLocale();
// The digits of a text in the wizard's language: Persian or Arabic-Indic,
// English texts as they are.
QString setupDigits(const QString& text);

// Names the program in every window's title as the wizard's language
// writes it (the platform puts the application's display name into each
// title).
void nameProgramInTitles();

// The English style of a widget: Arial for English, the theme's fonts otherwise.
QString englishStyle();
