#pragma once

#include <cstring>
#include <map>
#include <string>

#include "platform/SourceCatalogue.h"
#include "platform/TColor.h"
#include "tests/support/PlatformBoxText.h"
#include "scene/AnimationTick.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsControls.h"
#include "scene/SettingsReader.h"
#include "scene/SettingsTable.h"
#include "scene/StepMachine.h"
#include "scene/ViewMenu.h"
#include "tests/support/CorePixels.h"
#include "tests/support/PhasePrinter.h"

// The settings dialog's controls as plain values, starting from the values
// of the settings table.
struct FakeControls : scene::SettingsControls {
    std::map<scene::EditField, std::u16string> text;
    std::map<scene::CheckBox, bool> checked;
    std::map<scene::ColourButton, platform::TColor> colour;
    mutable int reads = 0;

    FakeControls()
    {
        for (const scene::settings_table::EditRow& row : scene::settings_table::kEdits)
            text[row.field] = Latin1(row.text);
        for (const scene::settings_table::CheckRow& row : scene::settings_table::kChecks)
            checked[row.box] = row.checked;
        for (const scene::settings_table::ColourRow& row : scene::settings_table::kColourButtons)
            colour[row.button] = row.colour;
    }

    std::u16string Text(scene::EditField f) const override
    {
        ++reads;
        return text.at(f);
    }
    bool Checked(scene::CheckBox b) const override { return checked.at(b); }
    platform::TColor Colour(scene::ColourButton b) const override { return colour.at(b); }

    static std::u16string Latin1(const char* text)
    {
        std::u16string out;
        for (std::size_t i = 0, n = std::strlen(text); i < n; ++i)
            out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        return out;
    }
};

// The main window as plain values: the drawing area, the lines, the cursor,
// the timer and the fluid mode.
struct FakeWindow : scene::MainWindowPort {
    platform::TImage image{810, 570};
    std::u16string line1, line2;
    scene::Cursor cursor = scene::Cursor::Default;
    int cursorSets = 0;
    bool timer = false;
    bool ideal = true;

    platform::TImage& Area() override { return image; }
    void SetInfoLine1(const std::u16string& t) override { line1 = t; }
    void SetInfoLine2(const std::u16string& t) override { line2 = t; }
    void SetCursor(scene::Cursor c) override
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
    scene::SceneState state;
    FakeControls controls;
    FakeWindow window;
    scene::SettingsReader settings{[this]() -> const scene::SettingsControls& { return controls; }};
    scene::ViewState view;
    scene::SceneDrawing drawing{state, settings, window};
    platform::SourceCatalogue catalogue;
    BoxTextPainter text;
    scene::FluidView fluid{state, view, settings, window, drawing, catalogue, text};
    scene::StepMachine steps{state, settings, window, drawing, fluid, catalogue};
    scene::AnimationTick tick{state, window, drawing, fluid, catalogue};
    scene::ViewMenu viewMenu{state, view, fluid, tick, window};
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
    // How many pixels of the picture have the colour.
    int Count(platform::TColor colour) { return CountPixels(CorePixelsOf(Picture()), colour); }
    void Move(int x, int y) { steps.ImageMouseMove(scene::Sender::Image, x, y); }
    void Click() { steps.ImageClick(); }
    void RightPress() { steps.ImageMouseDown(scene::Sender::Image, scene::MouseButton::Right); }
};

inline bool SamePixels(const platform::TBitmap& a, const platform::TBitmap& b)
{
    return CorePixelsOf(a) == CorePixelsOf(b);
}
