#pragma once

class QCoreApplication;

// Installs Qt's own Russian translation (qtbase_ru) whatever the user's
// locale, so that the dialogs Qt provides (save, colour, message box) speak
// the language of the rest of the interface. Gives false when the
// translation is not installed; those dialogs then stay in English.
bool InstallQtTranslation(QCoreApplication& application);
