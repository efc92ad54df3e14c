#pragma once

#include <Qt>

namespace app {

// Only the left button captures the pointer. Qt gives every move to the
// control where a button went down; with only other buttons held, the move
// belongs to what lies under the pointer instead.
inline bool Uncaptured(Qt::MouseButtons held)
{
    return held != Qt::NoButton && !(held & Qt::LeftButton);
}

}  // namespace app
