#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/QtCatalogue.h"

namespace scene {
struct SceneState;
}
namespace settings {
class TForm2;
}

namespace app {

class TForm1;

// The program's two windows: the settings dialog, hidden, and the main window
// it is handed to, with the timer following the clock tick of the options.
// The scene state they work on is made before them and outlives them. On
// destruction the main window goes first.
class ProgramWindows {
public:
    explicit ProgramWindows(scene::SceneState& scene, const StartOptions& options = {});
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& Form1() { return *form1_; }
    settings::TForm2& Form2() { return *form2_; }

private:
    QtCatalogue catalogue_;
    std::unique_ptr<settings::TForm2> form2_;
    std::unique_ptr<TForm1> form1_;
};

}  // namespace app
