#pragma once

#include <QColor>

#include "platform/TColor.h"

namespace widgets {

// The colour for Qt's palettes and dialogs.
inline QColor ToQColor(platform::TColor c)
{
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

inline platform::TColor FromQColor(const QColor& c)
{
    return platform::RGBColor(c.red(), c.green(), c.blue());
}

}  // namespace widgets
