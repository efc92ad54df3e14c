#pragma once

namespace scene {

// Which control a pointer event came from, as the shared handlers tell them apart.
enum class Sender { Image, Form, Other };
enum class MouseButton { Left, Right, Middle };
// A point of the drawing area, in its pixels.
struct PointerPoint {
    int X = 0;
    int Y = 0;
};

}  // namespace scene
