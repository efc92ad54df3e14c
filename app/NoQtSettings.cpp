#include "app/NoQtSettings.h"

#include <QSettings>

namespace app {

void KeepNoQtSettings()
{
    // A file, not a folder: nothing can be created beneath it, not even by the superuser.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

}  // namespace app
