/*
 * Runs the scene for a web page, with plain arrays in place of the dialog's controls and the
 * page's calls in place of window events. Pointer and key events go through Guarded to steps_, and
 * view choices to viewMenu_; these work on the shared state_. Time comes only from the page: Wake
 * records its clock and runs a tick when cadence_ says one is due, and NextWake tells how long to
 * wait. Pictures leave as RGBA bytes, either cached by generation, scaled to the canvas, or
 * composed for export.
 */
#include "web/PageProgram.h"

#include <algorithm>
#include <cmath>

#include "platform/BmpFile.h"
#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "render/ImageSize.h"
#include "scene/ExportPicture.h"
#include "scene/HintText.h"
#include "scene/SettingsTable.h"
#include "scene/StepRules.h"
#include "web/GlyphTable.h"

namespace web {

using platform::Guarded;

// A second text for the same context and source replaces the first.
void TextTable::Add(const std::string& context, const std::string& source, const std::string& text)
{
    texts_[{context, source}] = platform::FromUtf8(text);
}

std::u16string TextTable::Text(const char* context, const char* sourceUtf8) const
{
    const auto found = texts_.find({context, sourceUtf8});
    // A text without a translation is shown as its source, so an empty table still gives usable
    // wording.
    return found != texts_.end() ? found->second : platform::FromUtf8(sourceUtf8);
}

// Fills the controls from the tables of defaults; the enum values serve as array indices here and
// in the getters below.
PageControls::PageControls()
{
    for (const auto& row : scene::settings_table::kEdits)
        texts[static_cast<std::size_t>(row.field)] = scene::defaults::Text(row.field);
    for (const auto& row : scene::settings_table::kChecks)
        checks[static_cast<std::size_t>(row.box)] = row.checked;
    for (const auto& row : scene::settings_table::kColourButtons)
        colours[static_cast<std::size_t>(row.button)] = row.colour;
}

std::u16string PageControls::Text(scene::EditField field) const
{
    return texts.at(static_cast<std::size_t>(field));
}

bool PageControls::Checked(scene::CheckBox box) const
{
    return checks.at(static_cast<std::size_t>(box));
}

platform::TColor PageControls::Colour(scene::ColourButton button) const
{
    return colours.at(static_cast<std::size_t>(button));
}

// settings_ is given a function that returns controls by reference, not a copy, so each call of it
// sees what the page has written since.
PageProgram::PageProgram() :
    text_(CanvasFace()),
    settings_([this]() -> const scene::SettingsControls& { return controls; }),
    drawing_(state_, settings_, *this),
    fluid_(state_, view_, settings_, *this, drawing_, texts, text_),
    steps_(state_, settings_, *this, drawing_, fluid_, texts),
    tick_(state_, *this, drawing_, fluid_, texts),
    viewMenu_(state_, view_, fluid_, tick_, *this)
{
    // The desktop's timer: the interval of 1 ms, so one tick a clock tick.
    cadence_.SetInterval(1);
    // Failures of the tick take this way instead of going straight to the error sink, so that they
    // can be held back while the user types.
    tick_.Report = [this](const std::u16string& message) { ReportTickFailure(message); };
}

// The first showing of the window: the picture takes the size of the settings.
void PageProgram::Activate()
{
    Guarded([&] {
        const int w = settings_.Width();
        const int h = settings_.Height();
        // SetImageSize takes the height before the width.
        render::SetImageSize(image_, h, w);
        state_.Background.SetWidth(settings_.Width());
        state_.Background.SetHeight(settings_.Height());
        // Comes after the background has its new size, so the image is given a picture of the size
        // set above.
        image_.AssignPicture(state_.Background);
    });
}

void PageProgram::Move(Where where, int x, int y)
{
    Guarded([&] { steps_.ImageMouseMove(where == Where::Image ? scene::Sender::Image : scene::Sender::Form, x, y); });
}

void PageProgram::Click()
{
    Guarded([&] { steps_.ImageClick(); });
}

void PageProgram::Press(scene::MouseButton button)
{
    Guarded([&] { steps_.ImageMouseDown(scene::Sender::Image, button); });
}

void PageProgram::Escape(std::optional<scene::PointerPoint> pointer)
{
    Guarded([&] { steps_.NewExperiment(pointer); });
}

void PageProgram::PauseOrResume()
{
    // A right press can mean other things at other steps, so it is passed on only when the rules
    // say that it would pause or resume now; otherwise the call does nothing.
    if (scene::OnRightPress(state_.Step, {}).action == scene::PressAction::PauseOrResume)
        Press(scene::MouseButton::Right);
}

// The two frames are alternatives, so items 2 and 3 ignore the on flag; an unknown number does
// nothing.
void PageProgram::ChooseView(int item, bool on)
{
    Guarded([&] {
        switch (item) {
        case 0: viewMenu_.ChooseParticles(on); break;
        case 1: viewMenu_.ChoosePaths(on); break;
        case 2: viewMenu_.ChooseFrame(scene::Frame::Laboratory); break;
        case 3: viewMenu_.ChooseFrame(scene::Frame::Cylinder); break;
        case 4: viewMenu_.ChoosePressure(on); break;
        case 5: viewMenu_.ChooseForce(on); break;
        default: break;
        }
    });
}

// Only the mode changes: the scene and the timer go on.
void PageProgram::ChooseFluid(bool ideal)
{
    ideal_ = ideal;
}

bool PageProgram::AcceptSettings()
{
    bool done = false;
    Guarded([&] {
        scene::AcceptSettings(controls, this, [this](scene::EditField field, const std::u16string& text) {
            controls.texts.at(static_cast<std::size_t>(field)) = text;
        });
        // Reached only when accepting did not throw, so an error leaves done false and the dialog
        // stays open.
        done = true;
    });
    return done;
}

void PageProgram::SetTyping(bool typing)
{
    typing_ = typing;
    if (typing || heldReport_.empty())
        return;
    // The held text is taken out and the member cleared before reporting, so the same message
    // cannot be reported twice.
    const std::u16string held = std::move(heldReport_);
    heldReport_.clear();
    // Reported only if the tick still stands failed with this very message; a failure that has
    // passed or changed during the typing is dropped.
    if (tick_.StandingFailure() == held)
        platform::ReportError(held);
}

void PageProgram::ReportTickFailure(const std::u16string& message)
{
    // There is one slot: a later failure during the typing replaces the earlier one.
    if (typing_)
        heldReport_ = message;
    else
        platform::ReportError(message);
}

namespace {
// Rounds to the nearest nanosecond: 1.5 ms gives 1500000.
std::int64_t Nanoseconds(double ms)
{
    return static_cast<std::int64_t>(std::llround(ms * 1e6));
}
}  // namespace

void PageProgram::SetTimerEnabled(bool enabled)
{
    // Enabling a timer that already runs must not start the cadence again, as that would move the
    // tick that is due.
    if (enabled == timerEnabled_)
        return;
    timerEnabled_ = enabled;
    // No time is passed in here, so the cadence starts from the clock of the last Wake.
    if (enabled)
        cadence_.Start(Nanoseconds(now_));
    else
        cadence_.Stop();
}

bool PageProgram::Wake(double nowMs)
{
    // Stored even when no timer runs, so that a timer enabled later starts from a recent time.
    now_ = nowMs;
    if (!timerEnabled_ || !cadence_.Running() || !cadence_.Wake(Nanoseconds(nowMs)))
        return false;
    Guarded([&] { tick_.TimerTimer(); });
    // Tells that a tick was due and was run, not that it succeeded; its errors are dealt with
    // inside Guarded.
    return true;
}

double PageProgram::NextWake(double nowMs) const
{
    if (!timerEnabled_ || !cadence_.Running())
        return -1;
    // With a tick due at 5000000 ns and a clock of 4.25 ms this gives 0.75; a tick already overdue
    // gives 0, never a negative wait that could be taken for the -1 above.
    return std::max(0.0, static_cast<double>(cadence_.Due() - Nanoseconds(nowMs)) / 1e6);
}

std::u16string PageProgram::HintLine() const
{
    const scene::Hint hint = scene::HintText(state_.Step, {steps_.Switches(), timerEnabled_});
    return texts.Text(scene::HintWording(hint));
}

namespace {
// Turns each pixel into four bytes in the order red, green, blue, alpha: 0x123456 becomes 0x12,
// 0x34, 0x56, 255. The alpha is always full, whatever the top byte of the pixel holds.
void ToRgba(const platform::TBitmap& bitmap, std::vector<std::uint8_t>& out)
{
    const std::size_t n = static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
    out.resize(n * 4);
    const std::uint32_t* bits = bitmap.Bits();
    for (std::size_t i = 0; i < n && bits; ++i) {
        const std::uint32_t p = bits[i];
        out[4 * i] = static_cast<std::uint8_t>(p >> 16);
        out[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        out[4 * i + 2] = static_cast<std::uint8_t>(p);
        out[4 * i + 3] = 255;
    }
}
}  // namespace

const std::vector<std::uint8_t>& PageProgram::PictureRgba()
{
    const platform::TBitmap& picture = image_.Picture();
    // Converts only when the picture's generation has moved on, so repeated calls for an unchanged
    // picture cost nothing.
    if (picture.Generation() != rgbaGeneration_) {
        ToRgba(picture, rgba_);
        rgbaGeneration_ = picture.Generation();
    }
    return rgba_;
}

const std::vector<std::uint8_t>& PageProgram::ShownRgba(int width, int height)
{
    // Negative sizes become 0 before the casts below, where they would turn into huge unsigned
    // numbers.
    width = std::max(width, 0);
    height = std::max(height, 0);
    shown_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const platform::TBitmap& picture = image_.Picture();
    const std::uint32_t* bits = picture.Bits();
    const std::int64_t areaW = std::max(image_.Width(), 0), areaH = std::max(image_.Height(), 0);
    const std::uint32_t window = platform::ToPixel(platform::clSkyBlue);
    // The picture column under the centre of each device column, or -1.
    columns_.resize(static_cast<std::size_t>(width));
    for (std::int64_t x = 0; x < width; ++x) {
        // The centre of column x lies at x + 1/2; doubling both sides keeps the sum in whole
        // numbers. With an area 3 wide on 2 device columns, x = 0 gives 3 / 4 = 0 and x = 1 gives
        // 9 / 4 = 2. A width of 0 never gets here, so nothing is divided by zero.
        const std::int64_t px = (2 * x + 1) * areaW / (2 * std::int64_t{width});
        columns_[static_cast<std::size_t>(x)] = px < picture.Width() ? static_cast<int>(px) : -1;
    }
    std::uint8_t* out = shown_.data();
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t py = (2 * y + 1) * areaH / (2 * std::int64_t{height});
        // Rows below the picture, or a picture without bits, have no source row and are filled
        // with the window's colour.
        const std::uint32_t* row = bits && py < picture.Height() ? bits + py * picture.Width() : nullptr;
        for (std::int64_t x = 0; x < width; ++x, out += 4) {
            const int px = columns_[static_cast<std::size_t>(x)];
            const std::uint32_t p = row && px >= 0 ? row[px] : window;
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = 255;
        }
    }
    return shown_;
}

std::vector<std::uint8_t> PageProgram::ExportBmp()
{
    std::vector<std::uint8_t> bytes;
    Guarded([&] {
        // Both exports compose into the same buffer of the state, so each call overwrites the
        // picture composed before; if composing throws, bytes stays empty.
        scene::ComposeExport(state_.ExportBuffer, image_, line1_, line2_, text_);
        bytes = platform::BmpFileBytes(state_.ExportBuffer);
    });
    return bytes;
}

std::vector<std::uint8_t> PageProgram::ExportRgba()
{
    std::vector<std::uint8_t> bytes;
    Guarded([&] {
        scene::ComposeExport(state_.ExportBuffer, image_, line1_, line2_, text_);
        ToRgba(state_.ExportBuffer, bytes);
    });
    return bytes;
}

}  // namespace web
