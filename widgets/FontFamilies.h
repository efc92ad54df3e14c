#pragma once

#include <QString>

#include "platform/TFont.h"

namespace widgets {

// The font families of platform/TFont.h, for Qt's fonts.
inline const QString kSansFamily = QString::fromUtf16(platform::kSansFamily.data(), platform::kSansFamily.size());
inline const QString kSerifFamily = QString::fromUtf16(platform::kSerifFamily.data(), platform::kSerifFamily.size());

}  // namespace widgets
