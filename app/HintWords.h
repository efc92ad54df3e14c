#pragma once

#include <QString>

#include "scene/HintText.h"

namespace app {

// The hint in the interface's language; one line.
QString HintWords(scene::Hint hint);

}  // namespace app
