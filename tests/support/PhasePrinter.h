#pragma once

#include <ostream>

#include "scene/Phase.h"

// GoogleTest finds a printer in the namespace of the type it prints.
namespace scene {

// A failing comparison of steps shows the step's number, as it is counted.
inline void PrintTo(Phase phase, std::ostream* out)
{
    *out << "Step " << StepNumber(phase);
}

}  // namespace scene
