#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>
#include <optional>

class QWidget;

namespace app {

// The frame a window manager puts around a top-level window, in screen
// pixels. Asked before the window is shown, through the EWMH request for an
// estimate (_NET_REQUEST_FRAME_EXTENTS) where the window manager offers it;
// otherwise read off the window shown for a moment. Nothing where no X11
// window manager runs or none answers within half a second.
std::optional<QMargins> FrameExtents(QWidget& window);

}  // namespace app
