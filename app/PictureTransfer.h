#pragma once

// Qt's X11 backing store hands the window's pixels to the X server through
// shared memory, and before it paints over a part the server may still be
// reading it waits for the server to answer. The program repaints a small
// part of the window at every tick, near the part of the tick before, so that
// round trip came at every tick. At a scale factor of 1 it cost more than the
// pixels themselves, which then travel cheaper through the connection and need
// no answer; at 2 a dense family repaints four times the pixels, and shared
// memory stays the cheaper way (measured with bench/school.sh).
//
// At a factor of 1 (scale: the factor the program sets, or none), turns the
// shared memory off for this process unless its environment already says how
// (QT_XCB_NO_MITSHM set, to anything). Called before the application object
// is made; other window systems are unaffected.
namespace app {

void ChoosePictureTransfer(double scale);

}  // namespace app
