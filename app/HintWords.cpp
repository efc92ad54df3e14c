/*
 * Fetches a hint's source wording and has Qt translate it at each call.
 */
#include "app/HintWords.h"

#include <QCoreApplication>

namespace app {

QString HintWords(scene::Hint hint)
{
    const platform::CatalogueText words = scene::HintWording(hint);
    return QCoreApplication::translate(words.context, words.source);
}

}  // namespace app
