#pragma once

#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// The language of the interface. The program's texts are written in Russian;
// English comes from the translation catalogue built into the program.
enum class Language { Russian, English };

// The language a command line names: "ru" or "en", in any case; nothing for another name.
std::optional<Language> LanguageNamed(const QString& name);

// The translations one interface language needs, installed in the running
// application while the object lives: for Russian, Qt's own Russian
// translation for the dialogs Qt provides (the program's texts are the Russian
// sources themselves); for English, the program's English catalogue and
// nothing of Qt's. Make it before any window: the windows take their texts
// when they are built.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(Language language);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    // False when a catalogue the language needs could not be loaded: the
    // program's texts then stay Russian, Qt's English.
    bool Loaded() const { return loaded_; }

private:
    bool Install(const QString& catalogue, const QString& folder = {});

    std::vector<std::unique_ptr<QTranslator>> translators_;
    bool loaded_ = false;
};

}  // namespace app
