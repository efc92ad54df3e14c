#pragma once

#include <QString>

#include "platform/TFont.h"

namespace widgets {

// The font families of platform/TFont.h, for Qt's fonts.
inline const QString kSansFamily = QString::fromStdU16String(platform::kSansFamily);
inline const QString kSerifFamily = QString::fromStdU16String(platform::kSerifFamily);

}  // namespace widgets
