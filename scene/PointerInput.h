#pragma once

namespace scene {

// Which control a pointer event came from, as the shared handlers tell them apart.
enum class Sender { Image, Form, Other };
enum class MouseButton { Left, Right, Middle };

}  // namespace scene
