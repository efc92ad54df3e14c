#pragma once

#include <optional>

#include "platform/Catalogue.h"
#include "scene/FluidView.h"
#include "scene/MainWindowPort.h"
#include "scene/PointerInput.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"
#include "scene/StepRules.h"

namespace scene {

// The pointer dialogue on the drawing area: placing the cylinder, dragging out
// its velocity and acceleration, the streamline family, and starting, pausing
// and stopping the animation. Step holds the phase; only these handlers change
// it, each by the rules of StepRules.h.
class StepMachine {
public:
    StepMachine(SceneState& state, const SettingsReader& settings, MainWindowPort& window, SceneDrawing& drawing,
                FluidView& fluid, const platform::Catalogue& catalogue)
        : state_(state), settings_(settings), window_(window), drawing_(drawing), fluid_(fluid), catalogue_(catalogue)
    {
    }

    void ImageMouseMove(Sender sender, int X, int Y);
    // The drawing-area case of the shared click handler.
    void ImageClick();
    void ImageMouseDown(Sender sender, MouseButton button);
    // Esc, a new experiment from any phase: what the move at Stopping does,
    // then the blank picture and, with the pointer over the drawing area at
    // (X, Y), the move at Placing there. The rules of the dialogue are not
    // consulted: this is the one way out past Stopping.
    void NewExperiment(std::optional<PointerPoint> pointer);
    // The switches the rules read, as they stand now.
    StepSwitches Switches() const;

private:
    void Perform(MoveAction action, int X, int Y, int divisor);
    void Place(int X, int Y);
    enum class Vector { Velocity, Acceleration };
    void PickVector(Vector vector, int X, int Y, int divisor);

    SceneState& state_;
    const SettingsReader& settings_;
    MainWindowPort& window_;
    SceneDrawing& drawing_;
    FluidView& fluid_;
    const platform::Catalogue& catalogue_;
};

}  // namespace scene
