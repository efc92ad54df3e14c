#pragma once

#include <QColor>

#include "platform/TColor.h"

namespace platform {

// The colour for Qt's palettes and dialogs.
inline QColor ToQColor(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

inline TColor FromQColor(const QColor& c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

}  // namespace platform
