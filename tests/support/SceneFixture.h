#pragma once

#include <map>

#include "scene/AnimationTick.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsControls.h"
#include "scene/SettingsReader.h"
#include "scene/SettingsTable.h"
#include "scene/StepMachine.h"
#include "scene/ViewMenu.h"
#include "tests/support/PhasePrinter.h"

// The settings dialog's controls as plain values, starting from the values
// of the settings table.
struct FakeControls : SettingsControls {
    std::map<EditField, QString> text;
    std::map<CheckBox, bool> checked;
    std::map<ColourButton, platform::TColor> colour;
    mutable int reads = 0;

    FakeControls()
    {
        for (const settings_table::EditRow& row : settings_table::kEdits)
            text[row.field] = QString::fromLatin1(row.text);
        for (const settings_table::CheckRow& row : settings_table::kChecks)
            checked[row.box] = row.checked;
        for (const settings_table::ColourRow& row : settings_table::kColourButtons)
            colour[row.button] = row.colour;
    }

    QString Text(EditField f) const override
    {
        ++reads;
        return text.at(f);
    }
    bool Checked(CheckBox b) const override { return checked.at(b); }
    platform::TColor Colour(ColourButton b) const override { return colour.at(b); }
};

// The main window as plain values: the drawing area, the lines, the cursor,
// the timer and the fluid mode.
struct FakeWindow : MainWindowPort {
    platform::TImage image{810, 570};
    QString line1, line2;
    Cursor cursor = Cursor::Default;
    int cursorSets = 0;
    bool timer = false;
    bool ideal = true;

    platform::TImage& Area() override { return image; }
    void SetInfoLine1(const QString& t) override { line1 = t; }
    void SetInfoLine2(const QString& t) override { line2 = t; }
    void SetCursor(Cursor c) override
    {
        cursor = c;
        ++cursorSets;
    }
    bool TimerEnabled() const override { return timer; }
    void SetTimerEnabled(bool on) override { timer = on; }
    bool IdealFluid() const override { return ideal; }
};

// The scene's parts wired as the program wires them, with the plain stand-ins
// for the dialog and the window.
struct SceneWiring {
    SceneState state;
    FakeControls controls;
    FakeWindow window;
    SettingsReader settings{[this]() -> const SettingsControls& { return controls; }};
    ViewState view;
    SceneDrawing drawing{state, settings, window};
    FluidView fluid{state, view, settings, window, drawing};
    StepMachine steps{state, settings, window, drawing, fluid};
    AnimationTick tick{state, window, drawing, fluid};
    ViewMenu viewMenu{state, view, fluid, tick, window};
};

// A whole scene as the program wires it, after the main window's first
// showing: a blank 810 x 570 background and picture.
struct SceneFixture : SceneWiring {
    SceneFixture()
    {
        state.Background.SetWidth(810);
        state.Background.SetHeight(570);
        window.image.AssignPicture(state.Background);
    }

    platform::TBitmap& Picture() { return window.image.Picture(); }
    void Move(int x, int y) { steps.ImageMouseMove(Sender::Image, x, y); }
    void Click() { steps.ImageClick(); }
    void RightPress() { steps.ImageMouseDown(Sender::Image, MouseButton::Right); }
};

inline bool SamePixels(const platform::TBitmap& a, const platform::TBitmap& b)
{
    return a.Image() == b.Image();
}
