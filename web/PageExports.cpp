// The calls the page makes into the program, and the one it receives: the
// error display. Strings cross as UTF-8; a string returned stays valid until
// the next call that returns one.
#include <emscripten.h>

#include <memory>
#include <string>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "web/PageProgram.h"

namespace {

// Built by cf_start, and used without a null check by the calls that reach into the program, so
// the page must call cf_start before them.
std::unique_ptr<web::PageProgram> program;
// One buffer serves cf_text, cf_line and cf_hint, so the page has to copy one result before it
// asks for the next.
std::string returned;
// Keeps the bytes of the last export alive after cf_export returns, since the program hands them
// over by value and the page gets only a pointer.
std::vector<std::uint8_t> exported;

const char* Returned(const std::u16string& text)
{
    returned = platform::ToUtf8(text);
    return returned.c_str();
}

// The box of the page; while it is open, further reports are dropped, as
// behind the desktop's modal box.
bool boxOpen = false;

}  // namespace

EM_JS(void, ShowErrorBox, (const char* text), { Module.showErrorBox(UTF8ToString(text)); });

extern "C" {

EMSCRIPTEN_KEEPALIVE void cf_start()
{
    // The sink is set before the program is built, so a report made during construction already
    // reaches the page.
    platform::SetErrorSink([](const std::u16string& text) {
        if (boxOpen)
            return;
        // Set before the call into the page, so a report raised while the box is being shown is
        // dropped too.
        boxOpen = true;
        // The temporary UTF-8 string lives until this call ends; that is enough because
        // UTF8ToString copies it into a JavaScript string first.
        ShowErrorBox(platform::ToUtf8(text).c_str());
    });
    program = std::make_unique<web::PageProgram>();
}

// The page must call this when its box closes; until then the sink drops every further report.
EMSCRIPTEN_KEEPALIVE void cf_error_closed()
{
    boxOpen = false;
}

EMSCRIPTEN_KEEPALIVE void cf_add_text(const char* context, const char* source, const char* text)
{
    program->texts.Add(context, source, text);
}

// The separator comes as a UTF-16 code unit, for example 44 for a comma or 46 for a full stop.
EMSCRIPTEN_KEEPALIVE void cf_set_separator(int separator)
{
    platform::SetDecimalSeparator(static_cast<char16_t>(separator));
}

EMSCRIPTEN_KEEPALIVE void cf_activate()
{
    program->Activate();
}

// Zero means a place over the picture; every other value means the window around it.
EMSCRIPTEN_KEEPALIVE void cf_move(int where, int x, int y)
{
    program->Move(where == 0 ? web::PageProgram::Where::Image : web::PageProgram::Where::Window, x, y);
}

EMSCRIPTEN_KEEPALIVE void cf_click()
{
    program->Click();
}

EMSCRIPTEN_KEEPALIVE void cf_press(int right)
{
    program->Press(right ? scene::MouseButton::Right : scene::MouseButton::Left);
}

// When over is 0 the pointer is not above the picture, and x and y are ignored.
EMSCRIPTEN_KEEPALIVE void cf_escape(int over, int x, int y)
{
    program->Escape(over ? std::optional<scene::PointerPoint>(scene::PointerPoint{x, y}) : std::nullopt);
}

EMSCRIPTEN_KEEPALIVE void cf_pause_or_resume()
{
    program->PauseOrResume();
}

EMSCRIPTEN_KEEPALIVE void cf_view(int item, int on)
{
    program->ChooseView(item, on != 0);
}

EMSCRIPTEN_KEEPALIVE void cf_fluid(int ideal)
{
    program->ChooseFluid(ideal != 0);
}

EMSCRIPTEN_KEEPALIVE int cf_ideal()
{
    return program->Ideal();
}

// Takes the page's clock in milliseconds and returns 1 when a tick was due and was run. It must be
// the same clock that cf_next_wake is given, since both are compared with one due time.
EMSCRIPTEN_KEEPALIVE int cf_wake(double now)
{
    return program->Wake(now);
}

// Milliseconds to wait before the next cf_wake, 0 when the tick is already due, and -1 when no
// timer runs.
EMSCRIPTEN_KEEPALIVE double cf_next_wake(double now)
{
    return program->NextWake(now);
}

EMSCRIPTEN_KEEPALIVE int cf_timer()
{
    return program->TimerEnabled();
}

// The field is the number of a scene::EditField; at() throws for a number outside the array rather
// than reading past it.
EMSCRIPTEN_KEEPALIVE const char* cf_text(int field)
{
    return Returned(program->controls.texts.at(static_cast<std::size_t>(field)));
}

// Stores the text as typed, without any check; cf_accept is the step that can turn the settings
// down.
EMSCRIPTEN_KEEPALIVE void cf_set_text(int field, const char* text)
{
    program->controls.texts.at(static_cast<std::size_t>(field)) = platform::FromUtf8(text);
}

EMSCRIPTEN_KEEPALIVE int cf_checked(int box)
{
    return program->controls.checks.at(static_cast<std::size_t>(box));
}

EMSCRIPTEN_KEEPALIVE void cf_set_checked(int box, int on)
{
    program->controls.checks.at(static_cast<std::size_t>(box)) = on != 0;
}

// Colours as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int cf_colour(int button)
{
    // The mask clears the top byte, so the page gets a plain non-negative number.
    return static_cast<int>(platform::ToPixel(program->controls.colours.at(static_cast<std::size_t>(button))) &
                            0xFFFFFF);
}

EMSCRIPTEN_KEEPALIVE void cf_set_colour(int button, int rgb)
{
    // Takes the bytes apart from the top: 0xFF8000 gives red 255, green 128 and blue 0.
    program->controls.colours.at(static_cast<std::size_t>(button)) =
        platform::RGBColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// 1 when the dialog may close: its work done without an error.
EMSCRIPTEN_KEEPALIVE int cf_accept()
{
    return program->AcceptSettings();
}

EMSCRIPTEN_KEEPALIVE void cf_typing(int typing)
{
    program->SetTyping(typing != 0);
}

EMSCRIPTEN_KEEPALIVE const char* cf_line(int which)
{
    return Returned(which == 1 ? program->Line1() : program->Line2());
}

EMSCRIPTEN_KEEPALIVE const char* cf_hint()
{
    return Returned(program->HintLine());
}

EMSCRIPTEN_KEEPALIVE int cf_cursor()
{
    return program->CurrentCursor() == scene::Cursor::SizeAll;
}

EMSCRIPTEN_KEEPALIVE int cf_information_visible()
{
    return program->InformationVisible();
}

EMSCRIPTEN_KEEPALIVE int cf_step()
{
    return scene::StepNumber(program->Step());
}

EMSCRIPTEN_KEEPALIVE int cf_area_width()
{
    return program->Area().Width();
}

EMSCRIPTEN_KEEPALIVE int cf_area_height()
{
    return program->Area().Height();
}

EMSCRIPTEN_KEEPALIVE int cf_picture_width()
{
    return program->PictureWidth();
}

EMSCRIPTEN_KEEPALIVE int cf_picture_height()
{
    return program->PictureHeight();
}

// Moves on whenever the picture changed.
EMSCRIPTEN_KEEPALIVE double cf_picture_generation()
{
    // A double reaches JavaScript as an ordinary number and holds whole numbers exactly up to
    // 2^53.
    return static_cast<double>(program->PictureGeneration());
}

// Points into a buffer that the program keeps and may resize, so the page should fetch the pointer
// anew after the picture changes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* cf_picture()
{
    return program->PictureRgba().data();
}

// The drawing area as a canvas of width x height device pixels shows it.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* cf_shown(int width, int height)
{
    return program->ShownRgba(width, height).data();
}

// The export: 0 a BMP file, 1 the composed picture's RGBA bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* cf_export(int rgba)
{
    // Replaces the previous export, which ends the life of its pointer. The page calls this first
    // and cf_export_size afterwards, as the size is that of the bytes held now; an export that
    // fails before it has any bytes gives size 0.
    exported = rgba ? program->ExportRgba() : program->ExportBmp();
    return exported.data();
}

EMSCRIPTEN_KEEPALIVE int cf_export_size()
{
    return static_cast<int>(exported.size());
}

EMSCRIPTEN_KEEPALIVE int cf_export_width()
{
    return program->ExportWidth();
}

EMSCRIPTEN_KEEPALIVE int cf_export_height()
{
    return program->ExportHeight();
}

}  // extern "C"
