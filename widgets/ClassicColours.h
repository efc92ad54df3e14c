#pragma once

#include <QColor>

namespace widgets {

// The 3-D colours of the classic desktop scheme that the windows' bevels use.
namespace classic {

inline const QColor kHighlight(255, 255, 255);
inline const QColor kLight(212, 208, 200);
inline const QColor kShadow(128, 128, 128);
inline const QColor kDarkShadow(64, 64, 64);

}  // namespace classic

}  // namespace widgets
