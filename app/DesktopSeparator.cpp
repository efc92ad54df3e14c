/*
 * Takes the system locale's decimal point, or a full stop if empty.
 */
#include "app/DesktopSeparator.h"

#include <QLocale>

namespace app {

char16_t DesktopDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? u'.' : point.at(0).unicode();
}

}  // namespace app
