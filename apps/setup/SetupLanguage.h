#pragma once

#include <QString>
#include <QStringList>

// The language the setup programs speak, one rule for the installer
// bootstrap and the wizard alike.
namespace SetupLanguage {

// The languages setup speaks, in the order of the wizard's choice:
// Persian, Arabic, English.
const QStringList& codes();

// The language to speak: `chosen` when it is one of the setup's own (the
// user's choice, or the language an installation was set up in), else the
// configuration's DefaultLanguage (in any case), else Persian.
QString pick(const QString& chosen, const QString& configured = QString());

// The DefaultLanguage value of a setup configuration file, as it stands;
// empty when the file or the value is missing.
QString configured(const QString& configFile);

// Speaks the language from here on: the setup's texts and Qt's own (the
// buttons of its boxes). Translations installed by an earlier call go.
void speak(const QString& language);

} // namespace SetupLanguage
