#pragma once

// Scripts of scene events read from bytes: the input format of the scene
// fuzzer (fuzz/README.md, "Inputs"), also replayed by the differential
// runner. The first byte picks the size of the picture and of the drawing
// area; then each event is an opcode byte and its operands. A byte read past
// the end reads as 0. The decoding reads no scene: what depends on the scene
// as it stands (a move onto the cylinder's centre) is left to whoever
// applies the event.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TColor.h"
#include "scene/PointerInput.h"
#include "scene/SettingsControls.h"
#include "scene/ViewState.h"

namespace scene_script {

// The program's picture.
constexpr int kFullWidth = 810;
constexpr int kFullHeight = 570;
// The events of one script at most; the bytes after them are not read.
constexpr int kMaxEvents = 400;

struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
};

// One selector in sixty-four is the program's size; the others sizes from a
// tenth of it to a single pixel and thin strips, which put the picture's
// edges under every kind of line.
Size PictureSize(std::uint8_t selector);

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Little-endian: the low byte first.
    std::uint16_t U16()
    {
        const std::uint16_t low = Byte();
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>(low | high << 8);
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | high << 16;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A pointer coordinate: mostly around the drawing area (for the program's
// size from -250 to 1049, in proportion for the others), else at a table of
// extremes, else any 32-bit value.
int Coordinate(Input& in, Size area);
// A drawing-area side: the picture's, a table of odd ones, or any 16-bit value.
int AreaSide(Input& in, Size area);
// What a user can type into a field: its length at most, from an alphabet
// that covers every part of the number formats and a few things outside them.
std::u16string TypedText(Input& in, int maxLength);
inline constexpr char kTypedAlphabet[] = "0123456789-+.,e x";

enum class EventKind {
    MoveOnImage,     // x, y
    MoveNearCentre,  // x, y: the offset from the cylinder's centre, -2 to 2
    MoveElsewhere,   // sender (the form or another control), x, y
    Click,
    DoubleClick,     // its second press is no click: one click
    Press,           // sender, button
    Ticks,           // count, 1 to 16, delivered only while the timer runs
    Type,            // field, text
    Toggle,          // box
    FluidMode,       // the ideal and the viscous fluid swap
    AreaSize,        // x the width, y the height; the height is set first
    Colour,          // colourButton, colour
    Particles,       // the "Вид" menu's particles item toggled
    Paths,           // its paths item toggled
    ChooseFrame,     // frame
    Pressure,        // its pressure item toggled
    Force,           // its force item toggled
};

struct Event {
    EventKind kind = EventKind::Click;
    int x = 0, y = 0;
    scene::Sender sender = scene::Sender::Image;
    scene::MouseButton button = scene::MouseButton::Left;
    int count = 0;
    scene::EditField field = scene::EditField::Radius;
    std::u16string text;
    scene::CheckBox box = scene::CheckBox::SpeedUp;
    scene::ColourButton colourButton = scene::ColourButton::Cylinder;
    platform::TColor colour = 0;
    scene::Frame frame = scene::Frame::Laboratory;
};

struct DecodeOptions {
    // Opcodes 240 to 255 become the "Вид" menu's items (their value modulo
    // 6: particles, paths, laboratory frame, cylinder frame, pressure,
    // force); the other
    // opcodes keep their events. Off, every opcode picks its event by its
    // value modulo 20, as the fuzzer's inputs were written.
    bool viewMenu = false;
};

// The opcodes, one for each event; with the view menu on, kViewOpcode + 0..5.
namespace opcode {
constexpr std::uint8_t kMoveOnImage = 0, kMoveNearCentre = 4, kMoveElsewhere = 5, kClick = 6, kDoubleClick = 9,
                       kRightPress = 10, kPress = 12, kTicks = 13, kType = 15, kToggle = 16, kFluidMode = 17,
                       kAreaSize = 18, kColour = 19, kView = 240;
}  // namespace opcode

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size, DecodeOptions options = {});
    // The picture's and the drawing area's size, from the first byte.
    Size Area() const { return area_; }
    bool More() const { return in_.More(); }
    Event Next();

private:
    Input in_;
    DecodeOptions options_;
    Size area_;
};

// The event in a line of text, for reading a script's run.
std::string Describe(const Event& event);

// Writes scripts that the decoder, with the view menu on, reads back as the
// events written.
class Writer {
public:
    explicit Writer(std::uint8_t sizeSelector);
    Size Area() const { return area_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    int Events() const { return events_; }

    void MoveOnImage(int x, int y);
    void MoveNearCentre(int dx, int dy);  // each -2 to 2
    void MoveElsewhere(scene::Sender sender, int x, int y);  // the form or another control
    void Click();
    void DoubleClick();
    void Press(scene::Sender sender, scene::MouseButton button);  // the image or another control
    void Ticks(int count);  // 1 to 16
    // At most the field's length, from kTypedAlphabet.
    void Type(scene::EditField field, const std::string& text);
    void Toggle(scene::CheckBox box);
    void FluidMode();
    void AreaSize(int width, int height);  // each a 16-bit value
    // The colour one of the decoder's table.
    void Colour(scene::ColourButton button, platform::TColor colour);
    void Particles();
    void Paths();
    void ChooseFrame(scene::Frame frame);
    void Pressure();
    void Force();

private:
    void Op(std::uint8_t code);
    void U16(std::uint16_t value);
    void Coordinate(int value);

    Size area_;
    std::vector<std::uint8_t> bytes_;
    int events_ = 0;
};

}  // namespace scene_script
