#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace app {

namespace {
// The catalogue of the English texts, compiled from translations/cylflow_en.ts.
const QString kEnglishCatalogue = QStringLiteral(":/i18n/cylflow_en.qm");

}  // namespace

bool InterfaceLanguage::Install(const QString& catalogue, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(catalogue, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    translators_.push_back(std::move(translator));
    return true;
}

InterfaceLanguage::~InterfaceLanguage()
{
    for (const std::unique_ptr<QTranslator>& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
}

std::optional<Language> LanguageNamed(const QString& name)
{
    if (name.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return Language::Russian;
    if (name.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

InterfaceLanguage::InterfaceLanguage(Language language)
{
    switch (language) {
    case Language::Russian:
        // The program's texts are the Russian sources themselves; Qt's own
        // dialogs (save, colour, message box) get Qt's Russian translation
        // whatever the user's locale. Without it they stay English.
        loaded_ = Install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        break;
    case Language::English:
        // Qt's own dialogs and buttons keep the English they are written in:
        // no Qt translation is installed.
        loaded_ = Install(kEnglishCatalogue);
        break;
    }
}

}  // namespace app
