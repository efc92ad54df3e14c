#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// The largest scale from 1 to 4, in tenths, at which a window of the size
// (its pixels at scale 1) in a frame of the window manager's (screen pixels,
// the same at every scale) fits the area (screen pixels); 1 when it fits at
// no scale.
double FitScale(QSize window, QMargins frame, QSize area);

// Where a window goes so that it lies within the area, moved as little as it
// must; a window larger than the area goes to the area's top-left corner, so
// that its own top-left corner, where the picture starts, is seen.
QPoint PlaceWithin(const QRect& window, const QRect& area);

// The scale at which the program's main window, with its frame and with the
// hint line it shows when the hints are ticked, fits the available area of
// the screen it opens on, measured by an application made and ended for it.
// Call before the program's application object exists.
double MeasureFitScale(char* program);

// Places the main window, made at the scale given and not yet shown, on the
// available area of its screen, its frame included: a fitted one in the
// middle, another one moved as little as it must. A scale that was asked for
// and does not fit is said once on standard error, with the scale that would.
void KeepOnScreen(QWidget& window, double scale, bool scaleWasFitted);

// Moves a shown window that has grown past its screen's available area back
// onto it, frame included, as far as it goes.
void MoveOntoScreen(QWidget& window);

}  // namespace app
