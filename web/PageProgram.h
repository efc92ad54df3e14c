#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/GlyphText.h"
#include "platform/TImage.h"
#include "platform/TimerCadence.h"
#include "scene/AnimationTick.h"
#include "scene/FluidView.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsControls.h"
#include "scene/SettingsReader.h"
#include "scene/SettingsTarget.h"
#include "scene/StepMachine.h"
#include "scene/ViewMenu.h"
#include "scene/ViewState.h"

namespace web {

// The texts of the interface in the page's language, as the page hands them
// over: a text without an entry is its Russian source.
class TextTable final : public platform::Catalogue {
public:
    using Catalogue::Text;
    void Add(const std::string& context, const std::string& source, const std::string& text);
    std::u16string Text(const char* context, const char* sourceUtf8) const override;

private:
    std::map<std::pair<std::string, std::string>, std::u16string> texts_;
};

// The settings dialog's controls as the page's fields and buttons hold them.
class PageControls final : public scene::SettingsControls {
public:
    PageControls();
    std::u16string Text(scene::EditField field) const override;
    bool Checked(scene::CheckBox box) const override;
    platform::TColor Colour(scene::ColourButton button) const override;

    std::array<std::u16string, 6> texts;
    std::array<bool, 4> checks{};
    std::array<platform::TColor, 4> colours{};
};

// The program behind the page: the scene wired as the desktop wires it, and
// the main window as the page shows it. Each event handler runs guarded, as
// the desktop's do: an error is reported through the error sink and the
// program goes on.
class PageProgram final : public scene::MainWindowPort, public scene::SettingsTarget {
public:
    PageProgram();

    TextTable texts;
    PageControls controls;

    // The events of the page.
    void Activate();
    enum class Where { Image = 0, Window = 1 };
    void Move(Where where, int x, int y);
    void Click();
    void Press(scene::MouseButton button);
    // Esc: a new experiment, with the cylinder under the pointer when it is
    // over the drawing area.
    void Escape(std::optional<scene::PointerPoint> pointer);
    // Space: pause or resume where the right button would.
    void PauseOrResume();
    void ChooseView(int item, bool on);
    void ChooseFluid(bool ideal);
    bool Ideal() const { return ideal_; }
    // The settings dialog's accept; false when it failed and was reported.
    bool AcceptSettings();
    // While the user types in the dialog, a failing tick's report waits for
    // the dialog to close; shown then if the tick still fails with it.
    void SetTyping(bool typing);

    // The timer: the page wakes the program at nowMs (milliseconds of the
    // page's monotonic clock); true when a tick ran. NextWake gives the
    // milliseconds until the next tick falls due, negative while none will.
    bool Wake(double nowMs);
    double NextWake(double nowMs) const;

    // What the page shows.
    const std::u16string& Line1() const { return line1_; }
    const std::u16string& Line2() const { return line2_; }
    scene::Cursor CurrentCursor() const { return cursor_; }
    bool InformationVisible() const { return informationVisible_; }
    scene::Phase Step() const { return state_.Step; }
    std::u16string HintLine() const;
    // The picture in bytes of red, green, blue and opacity, row by row, made
    // anew only after it changed.
    const std::vector<std::uint8_t>& PictureRgba();
    // The drawing area as a canvas of width x height device pixels shows it:
    // each device pixel the picture pixel under its centre, the window's
    // colour where the picture does not reach. In bytes as PictureRgba.
    const std::vector<std::uint8_t>& ShownRgba(int width, int height);
    std::uint64_t PictureGeneration() const { return image_.Picture().Generation(); }
    int PictureWidth() const { return image_.Picture().Width(); }
    int PictureHeight() const { return image_.Picture().Height(); }
    // The picture with the information lines written into it, as a BMP file
    // or as bytes of red, green, blue and opacity.
    std::vector<std::uint8_t> ExportBmp();
    std::vector<std::uint8_t> ExportRgba();
    int ExportWidth() const { return state_.ExportBuffer.Width(); }
    int ExportHeight() const { return state_.ExportBuffer.Height(); }

    // MainWindowPort
    platform::TImage& Area() override { return image_; }
    void SetInfoLine1(const std::u16string& text) override { line1_ = text; }
    void SetInfoLine2(const std::u16string& text) override { line2_ = text; }
    void SetCursor(scene::Cursor cursor) override { cursor_ = cursor; }
    bool TimerEnabled() const override { return timerEnabled_; }
    void SetTimerEnabled(bool enabled) override;
    bool IdealFluid() const override { return ideal_; }
    // SettingsTarget
    void SetInformationVisible(bool visible) override { informationVisible_ = visible; }

private:
    void ReportTickFailure(const std::u16string& message);

    scene::SceneState state_;
    platform::TImage image_{810, 570};
    platform::GlyphTextPainter text_;
    scene::SettingsReader settings_;
    scene::ViewState view_;
    scene::SceneDrawing drawing_;
    scene::FluidView fluid_;
    scene::StepMachine steps_;
    scene::AnimationTick tick_;
    scene::ViewMenu viewMenu_;

    std::u16string line1_, line2_;
    scene::Cursor cursor_ = scene::Cursor::Default;
    bool informationVisible_ = true;
    bool ideal_ = true;
    bool timerEnabled_ = false;
    platform::TimerCadence cadence_;
    double now_ = 0;
    bool typing_ = false;
    std::u16string heldReport_;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t rgbaGeneration_ = ~std::uint64_t{0};
    std::vector<std::uint8_t> shown_;
    std::vector<int> columns_;
};

}  // namespace web
