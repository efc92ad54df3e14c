#pragma once

#include <QString>
#include <optional>

// The language of the interface. The program's texts are written in Russian;
// English comes from the translation catalogue built into the program.
enum class Language { Russian, English };

// The language a command line names: "ru" or "en"; nothing for another name.
std::optional<Language> LanguageNamed(const QString& name);

// Settles the interface language for the running application: takes away the
// translations an earlier call installed and installs those the language
// needs, the program's own and Qt's. Runs before any window is made, since
// the windows take their texts when they are built. False when a catalogue
// that the language needs could not be loaded; the texts then stay Russian.
bool InstallTranslations(Language language);
