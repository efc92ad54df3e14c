#pragma once

#include <QTest>

#include "app/ProgramWindows.h"
#include "scene/SceneState.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/PhasePrinter.h"

// The real windows of one test, made as the program makes them on a scene
// state of their own, so that every test starts from the program as it
// starts.
class ProgramUnderTest {
    scene::SceneState scene_;
    app::ProgramWindows windows_;

public:
    ProgramUnderTest() : windows_(scene_), Form1(&windows_.Form1()), Form2(&windows_.Form2()) {}
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    app::TForm1* const Form1;
    settings::TForm2* const Form2;
    scene::SceneState& Scene() { return scene_; }

    // Shows the main window as the running message loop does; false when it
    // never reached the screen.
    bool Show()
    {
        Form1->show();
        return QTest::qWaitForWindowExposed(Form1);
    }
};
