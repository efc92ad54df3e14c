/*
 * Translates scene events to and from script bytes, and names an event in text. The decoder takes
 * the area's size from the first byte, then an opcode and its operands for each event, reducing
 * them by modulo so that arbitrary bytes still give an event. The writer emits bytes that the same
 * reductions map back to its arguments, provided these keep to the ranges the header states. Both
 * directions share the size function and the tables and repeat the coordinate arithmetic and
 * operand order, so a change on one side must be matched on the other.
 */
#include "tests/support/SceneScript.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

#include "platform/Utf.h"
#include "scene/SettingsTable.h"

namespace scene_script {

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A script stores a button as its position here, so reordering the entries changes what existing
// scripts mean. The same holds for the colours below.
constexpr scene::MouseButton kPressButtons[] = {scene::MouseButton::Left, scene::MouseButton::Middle,
                                                scene::MouseButton::Right};
constexpr platform::TColor kColours[] = {platform::clRed,  platform::clWhite,  platform::clBlack,
                                         platform::clBlue, platform::clMaroon, scene::settings_table::kVectorColour};

// Gives the position the writer stores for a value. A value missing from the table yields the
// table's size, which the decoder's modulo turns into entry 0: an unlisted colour gives 6 and
// reads back as red.
template <class Table, class Value>
std::uint8_t IndexIn(const Table& table, Value value)
{
    return static_cast<std::uint8_t>(std::find(std::begin(table), std::end(table), value) - std::begin(table));
}

}  // namespace

Size PictureSize(std::uint8_t selector)
{
    static constexpr Size small[] = {{81, 57}, {64, 48}, {120, 90}, {33, 21}, {1, 1}, {7, 150}, {150, 7}, {2, 3}};
    // Selectors 63, 127, 191 and 255 end here; the rest go by their value modulo 8, so 9 gives 64
    // x 48.
    if (selector % 64 == 63)
        return {kFullWidth, kFullHeight};
    return small[selector % std::size(small)];
}

int Coordinate(Input& in, Size area)
{
    // Not static, because the edges depend on the area: a height of 57 puts 56 and 57 in the
    // table, the last row inside and the first one outside.
    const std::int32_t extremes[] = {kIntMin,         kIntMin + 1, kIntMin / 2,    -1000000,   -32768, -31,
                                     -1,              0,           1,              29,         30,     31,
                                     area.height - 1, area.height, area.width - 1, area.width, 32767,  1000000,
                                     kIntMax / 2,     kIntMax - 810, kIntMax - 1,  kIntMax};
    switch (in.Byte() % 4) {
    case 0:
    case 1: {
        // Width 81 gives a range of 130 and an offset of 25, hence -25 to 104. Vertical
        // coordinates are scaled by the width too. The lower bound of 1 keeps the modulo from
        // dividing by zero.
        const int range = std::max(1, area.width * 1300 / kFullWidth);
        return static_cast<int>(in.U16() % range) - area.width * 250 / kFullWidth;
    }
    case 2: return extremes[in.Byte() % std::size(extremes)];
    default: return static_cast<std::int32_t>(in.U32());
    }
}

int AreaSide(Input& in, Size area)
{
    const std::int32_t sides[] = {area.width, area.height, 0, -1, -99, 1, 60, 999, kIntMin, kIntMax};
    // An even byte chooses from the table and an odd one a signed 16-bit value; the writer relies
    // on the odd branch.
    if (in.Byte() % 2 == 0)
        return sides[in.Byte() % std::size(sides)];
    return static_cast<std::int16_t>(in.U16());
}

std::u16string TypedText(Input& in, int maxLength)
{
    // The + 1 makes the full length reachable: with a maximum of 4, byte 9 gives 4 characters and
    // byte 10 an empty text.
    const int length = in.Byte() % (maxLength + 1);
    std::u16string text;
    // The - 1 keeps the literal's terminating zero out of the alphabet.
    for (int i = 0; i < length; ++i)
        text += static_cast<char16_t>(kTypedAlphabet[in.Byte() % (sizeof kTypedAlphabet - 1)]);
    return text;
}

// The input is declared before the area, so it is ready when the area's initialiser takes the size
// byte from it. Swapping the two members would break that.
Decoder::Decoder(const std::uint8_t* data, std::size_t size, DecodeOptions options)
    : in_(data, size), options_(options), area_(PictureSize(in_.Byte()))
{
}

// Exhausted input is no error: it decodes as a move on the image to the range's lower end,
// -250,-250 at full size. A loop therefore needs More() to stop, and an event cut short is
// completed with zeros.
Event Decoder::Next()
{
    Event e;
    const std::uint8_t code = in_.Byte();
    // With the menu on, 250 gives 10 % 6 = 4, pressure; with it off, 250 % 20 = 10 is a right
    // press.
    if (options_.viewMenu && code >= opcode::kView) {
        switch ((code - opcode::kView) % 6) {
        case 0: e.kind = EventKind::Particles; break;
        case 1: e.kind = EventKind::Paths; break;
        case 2:
            e.kind = EventKind::ChooseFrame;
            e.frame = scene::Frame::Laboratory;
            break;
        case 3:
            e.kind = EventKind::ChooseFrame;
            e.frame = scene::Frame::Cylinder;
            break;
        case 4: e.kind = EventKind::Pressure; break;
        default: e.kind = EventKind::Force; break;
        }
        return e;
    }
    // Repeated labels weight the choice: four values in twenty move on the image, three click.
    switch (code % 20) {
    case 0:
    case 1:
    case 2:
    case 3:
        e.kind = EventKind::MoveOnImage;
        e.x = Coordinate(in_, area_);
        e.y = Coordinate(in_, area_);
        break;
    case 4:
        e.kind = EventKind::MoveNearCentre;
        e.x = static_cast<int>(in_.Byte() % 5) - 2;
        e.y = static_cast<int>(in_.Byte() % 5) - 2;
        break;
    case 5:
        e.kind = EventKind::MoveElsewhere;
        e.x = Coordinate(in_, area_);
        e.y = Coordinate(in_, area_);
        e.sender = in_.Byte() % 2 ? scene::Sender::Form : scene::Sender::Other;
        break;
    case 6:
    case 7:
    case 8: e.kind = EventKind::Click; break;
    case 9: e.kind = EventKind::DoubleClick; break;
    case 10:
    case 11:
        e.kind = EventKind::Press;
        e.sender = scene::Sender::Image;
        e.button = scene::MouseButton::Right;
        break;
    case 12:
        e.kind = EventKind::Press;
        e.sender = in_.Byte() % 2 ? scene::Sender::Image : scene::Sender::Other;
        e.button = kPressButtons[in_.Byte() % std::size(kPressButtons)];
        break;
    case 13:
    case 14:
        e.kind = EventKind::Ticks;
        e.count = 1 + in_.Byte() % 16;
        break;
    case 15: {
        const auto& rows = scene::settings_table::kEdits;
        // The row comes first because its maximum bounds the text. The byte is a row position,
        // while the writer stores the enumerator's value, so the two agree only while the rows
        // stand in enumerator order. Check boxes and colour buttons depend on the same match.
        const auto& row = rows[in_.Byte() % std::size(rows)];
        e.kind = EventKind::Type;
        e.field = row.field;
        e.text = TypedText(in_, row.maxLength);
        break;
    }
    case 16: {
        const auto& rows = scene::settings_table::kChecks;
        e.kind = EventKind::Toggle;
        e.box = rows[in_.Byte() % std::size(rows)].box;
        break;
    }
    case 17: e.kind = EventKind::FluidMode; break;
    case 18:
        e.kind = EventKind::AreaSize;
        e.x = AreaSide(in_, area_);
        e.y = AreaSide(in_, area_);
        break;
    default: {
        const auto& rows = scene::settings_table::kColourButtons;
        e.kind = EventKind::Colour;
        e.colourButton = rows[in_.Byte() % std::size(rows)].button;
        e.colour = kColours[in_.Byte() % std::size(kColours)];
        break;
    }
    }
    return e;
}

std::string Describe(const Event& e)
{
    const auto point = [&] { return std::to_string(e.x) + "," + std::to_string(e.y); };
    // These names are indexed by enumerator value and must follow the enums' order, unlike
    // kPressButtons, which is indexed by a script byte.
    static constexpr const char* senders[] = {"image", "form", "other"};
    static constexpr const char* buttons[] = {"left", "right", "middle"};
    static constexpr const char* fields[] = {"radius", "lines", "divisor", "density", "width", "height"};
    static constexpr const char* boxes[] = {"acceleration", "fill", "axes", "information"};
    static constexpr const char* colourButtons[] = {"cylinder", "arrows", "streamlines", "axes"};
    switch (e.kind) {
    case EventKind::MoveOnImage: return "move " + point();
    // A plus is added from zero up, as to_string writes only the minus: 1 and -2 give "move
    // centre+1,-2".
    case EventKind::MoveNearCentre: return "move centre" + std::string(e.x < 0 ? "" : "+") + std::to_string(e.x) +
                                           "," + (e.y < 0 ? "" : "+") + std::to_string(e.y);
    case EventKind::MoveElsewhere:
        return std::string("move on ") + senders[static_cast<int>(e.sender)] + " " + point();
    case EventKind::Click: return "click";
    case EventKind::DoubleClick: return "double click";
    case EventKind::Press:
        return std::string("press ") + buttons[static_cast<int>(e.button)] + " on " +
               senders[static_cast<int>(e.sender)];
    case EventKind::Ticks: return std::to_string(e.count) + " ticks";
    case EventKind::Type: return std::string("type ") + fields[static_cast<int>(e.field)] + " '" +
                                 platform::ToUtf8(e.text) + "'";
    case EventKind::Toggle: return std::string("toggle ") + boxes[static_cast<int>(e.box)];
    case EventKind::FluidMode: return "fluid mode";
    case EventKind::AreaSize: return "area " + std::to_string(e.x) + "x" + std::to_string(e.y);
    case EventKind::Colour:
        return std::string("colour ") + colourButtons[static_cast<int>(e.colourButton)] + " " +
               std::to_string(e.colour);
    case EventKind::Particles: return "view particles";
    case EventKind::Paths: return "view paths";
    case EventKind::ChooseFrame:
        return std::string("view frame ") + (e.frame == scene::Frame::Laboratory ? "laboratory" : "cylinder");
    case EventKind::Pressure: return "view pressure";
    case EventKind::Force: return "view force";
    }
    return "?";
}

// The braces make a single element holding the selector; parentheses would make that many zero
// bytes.
Writer::Writer(std::uint8_t sizeSelector) : area_(PictureSize(sizeSelector)), bytes_{sizeSelector} {}

void Writer::Op(std::uint8_t code)
{
    bytes_.push_back(code);
    ++events_;
}

void Writer::U16(std::uint16_t value)
{
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Around the drawing area where the value lies in that range, else raw.
void Writer::Coordinate(int value)
{
    const int range = std::max(1, area_.width * 1300 / kFullWidth);
    const int offset = area_.width * 250 / kFullWidth;
    // At full size 0 is written as mode 0 and 250, which reads back as 250 - 250. A value of -251
    // falls outside and goes as mode 3 with all 32 bits, low half first.
    if (value >= -offset && value < range - offset) {
        bytes_.push_back(0);
        U16(static_cast<std::uint16_t>(value + offset));
    } else {
        const auto raw = static_cast<std::uint32_t>(value);
        bytes_.push_back(3);
        U16(static_cast<std::uint16_t>(raw & 0xFFFF));
        U16(static_cast<std::uint16_t>(raw >> 16));
    }
}

void Writer::MoveOnImage(int x, int y)
{
    Op(opcode::kMoveOnImage);
    Coordinate(x);
    Coordinate(y);
}

void Writer::MoveNearCentre(int dx, int dy)
{
    Op(opcode::kMoveNearCentre);
    // Offsets -2 to 2 become 0 to 4. An offset of 3 would become 5, which the decoder's modulo 5
    // reads back as -2.
    bytes_.push_back(static_cast<std::uint8_t>(dx + 2));
    bytes_.push_back(static_cast<std::uint8_t>(dy + 2));
}

void Writer::MoveElsewhere(scene::Sender sender, int x, int y)
{
    Op(opcode::kMoveElsewhere);
    Coordinate(x);
    Coordinate(y);
    bytes_.push_back(sender == scene::Sender::Form ? 1 : 0);
}

void Writer::Click()
{
    Op(opcode::kClick);
}

void Writer::DoubleClick()
{
    Op(opcode::kDoubleClick);
}

void Writer::Press(scene::Sender sender, scene::MouseButton button)
{
    Op(opcode::kPress);
    bytes_.push_back(sender == scene::Sender::Image ? 1 : 0);
    bytes_.push_back(IndexIn(kPressButtons, button));
}

void Writer::Ticks(int count)
{
    Op(opcode::kTicks);
    // Stored less one, so 16 ticks become 15; 17 would wrap to a single tick.
    bytes_.push_back(static_cast<std::uint8_t>(count - 1));
}

void Writer::Type(scene::EditField field, const std::string& text)
{
    Op(opcode::kType);
    bytes_.push_back(static_cast<std::uint8_t>(field));
    // The decoder reduces this by the field's maximum plus one. A text one character too long
    // would read as empty, and its character bytes would then be taken for opcodes.
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    const std::string_view alphabet(kTypedAlphabet);
    for (const char c : text)
        bytes_.push_back(static_cast<std::uint8_t>(alphabet.find(c)));
}

void Writer::Toggle(scene::CheckBox box)
{
    Op(opcode::kToggle);
    bytes_.push_back(static_cast<std::uint8_t>(box));
}

void Writer::FluidMode()
{
    Op(opcode::kFluidMode);
}

void Writer::AreaSize(int width, int height)
{
    Op(opcode::kAreaSize);
    for (const int side : {width, height}) {
        // The odd byte selects the 16-bit branch of AreaSide, whose signed reading brings -99 back
        // from 0xFF9D.
        bytes_.push_back(1);
        U16(static_cast<std::uint16_t>(side));
    }
}

void Writer::Colour(scene::ColourButton button, platform::TColor colour)
{
    Op(opcode::kColour);
    bytes_.push_back(static_cast<std::uint8_t>(button));
    bytes_.push_back(IndexIn(kColours, colour));
}

void Writer::Particles()
{
    // The menu opcodes carry no operands, and need the decoder's viewMenu option: without it 240
    // is a move that also consumes the bytes after it.
    Op(opcode::kView + 0);
}

void Writer::Paths()
{
    Op(opcode::kView + 1);
}

void Writer::ChooseFrame(scene::Frame frame)
{
    Op(static_cast<std::uint8_t>(opcode::kView + (frame == scene::Frame::Laboratory ? 2 : 3)));
}

void Writer::Pressure()
{
    Op(opcode::kView + 4);
}

void Writer::Force()
{
    Op(opcode::kView + 5);
}

}  // namespace scene_script
