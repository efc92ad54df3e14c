#pragma once

#include <QTest>

#include "app/ProgramWindows.h"
#include "scene/SceneState.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/PhasePrinter.h"

// The real windows of one test, made as the program makes them on a scene
// state of their own, so that every test starts from the program as it
// starts. While one lives, the test files reach its parts through Form1,
// Form2 and Scene().
inline TForm1* Form1 = nullptr;
inline TForm2* Form2 = nullptr;
inline SceneState* CurrentScene = nullptr;

inline SceneState& Scene()
{
    return *CurrentScene;
}

class ProgramUnderTest {
public:
    ProgramUnderTest() : windows_(scene_)
    {
        Form1 = &windows_.Form1();
        Form2 = &windows_.Form2();
        CurrentScene = &scene_;
    }
    ~ProgramUnderTest()
    {
        Form1 = nullptr;
        Form2 = nullptr;
        CurrentScene = nullptr;
    }
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // Shows the main window as the running message loop does; false when it
    // never reached the screen.
    bool Show()
    {
        Form1->show();
        return QTest::qWaitForWindowExposed(Form1);
    }

private:
    SceneState scene_;
    ProgramWindows windows_;
};
