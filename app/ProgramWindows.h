#pragma once

#include <memory>

#include "app/MainWindow.h"
#include "scene/SceneState.h"
#include "settings/SettingsDialog.h"

// The program's two windows, made in the order the program starts them: the
// main window, then the settings dialog, hidden; each is handed what it uses.
// The scene state they work on is made before them and outlives them. On
// destruction the main window goes first, releasing the scene's bitmaps.
class ProgramWindows {
public:
    explicit ProgramWindows(SceneState& scene);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& Form1() { return *form1_; }
    TForm2& Form2() { return *form2_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};
