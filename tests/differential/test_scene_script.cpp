// The scripts of scene events: what the writer puts down the decoder reads
// back, and the fuzzer's inputs keep their meaning.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/SettingsTable.h"
#include "tests/support/SceneScript.h"

using scene::CheckBox;
using scene::ColourButton;
using scene::EditField;
using scene::Frame;
using scene::MouseButton;
using scene::Sender;
using scene_script::Decoder;
using scene_script::Describe;
using scene_script::Writer;

namespace {

struct WrittenEvent {
    std::function<void(Writer&)> write;
    std::string read;  // as Describe gives the event read back
};

// Selector 2 is the 120 x 90 picture, on which coordinates from -37 to 154
// take the short form and the others the raw 32-bit one.
const WrittenEvent kEvents[] = {
    {[](Writer& w) { w.MoveOnImage(0, 0); }, "move 0,0"},
    {[](Writer& w) { w.MoveOnImage(-37, 154); }, "move -37,154"},
    {[](Writer& w) { w.MoveOnImage(-38, 155); }, "move -38,155"},
    {[](Writer& w) { w.MoveOnImage(-2147483647 - 1, 2147483647); }, "move -2147483648,2147483647"},
    {[](Writer& w) { w.MoveNearCentre(-2, 2); }, "move centre-2,+2"},
    {[](Writer& w) { w.MoveElsewhere(Sender::Form, 500, -60); }, "move on form 500,-60"},
    {[](Writer& w) { w.MoveElsewhere(Sender::Other, 3, 4); }, "move on other 3,4"},
    {[](Writer& w) { w.Click(); }, "click"},
    {[](Writer& w) { w.DoubleClick(); }, "double click"},
    {[](Writer& w) { w.Press(Sender::Image, MouseButton::Middle); }, "press middle on image"},
    {[](Writer& w) { w.Press(Sender::Other, MouseButton::Left); }, "press left on other"},
    {[](Writer& w) { w.Press(Sender::Image, MouseButton::Right); }, "press right on image"},
    {[](Writer& w) { w.Ticks(1); }, "1 ticks"},
    {[](Writer& w) { w.Ticks(16); }, "16 ticks"},
    {[](Writer& w) { w.Type(EditField::Divisor, "e 5"); }, "type divisor 'e 5'"},
    {[](Writer& w) { w.Type(EditField::NumLines, ""); }, "type lines ''"},
    {[](Writer& w) { w.Type(EditField::Height, "-,x"); }, "type height '-,x'"},
    {[](Writer& w) { w.Toggle(CheckBox::InformationPanel); }, "toggle information"},
    {[](Writer& w) { w.FluidMode(); }, "fluid mode"},
    {[](Writer& w) { w.AreaSize(-5, 32767); }, "area -5x32767"},
    {[](Writer& w) { w.Colour(ColourButton::Axes, scene::settings_table::kVectorColour); },
     "colour axes " + std::to_string(scene::settings_table::kVectorColour)},
    {[](Writer& w) { w.Particles(); }, "view particles"},
    {[](Writer& w) { w.Paths(); }, "view paths"},
    {[](Writer& w) { w.ChooseFrame(Frame::Cylinder); }, "view frame cylinder"},
    {[](Writer& w) { w.ChooseFrame(Frame::Laboratory); }, "view frame laboratory"},
    {[](Writer& w) { w.Pressure(); }, "view pressure"},
    {[](Writer& w) { w.Force(); }, "view force"},
};

std::vector<std::string> Read(const std::vector<std::uint8_t>& bytes, scene_script::DecodeOptions options)
{
    Decoder decoder(bytes.data(), bytes.size(), options);
    std::vector<std::string> events;
    while (decoder.More())
        events.push_back(Describe(decoder.Next()));
    return events;
}

TEST(SceneScript, WhatIsWrittenIsReadBackInOrder)
{
    Writer w(2);
    std::vector<std::string> written;
    for (const WrittenEvent& e : kEvents) {
        e.write(w);
        written.push_back(e.read);
    }
    EXPECT_EQ(w.Events(), static_cast<int>(written.size()));
    EXPECT_EQ(Read(w.Bytes(), {.viewMenu = true}), written);
}

// The fuzzer reads without the view menu: the view opcodes are then events
// of the old format (240 % 20 is a move), and every other opcode means the
// same with the menu on or off.
TEST(SceneScript, TheViewMenuOptionChangesOnlyTheViewOpcodes)
{
    const std::vector<std::uint8_t> move = {2, 240, 0, 10, 0, 0, 20, 0};
    EXPECT_EQ(Read(move, {}), std::vector<std::string>{"move -27,-17"});
    EXPECT_EQ(Read(move, {.viewMenu = true}).front(), "view particles");
    for (int code = 0; code < scene_script::opcode::kView; ++code) {
        const std::vector<std::uint8_t> bytes = {2, static_cast<std::uint8_t>(code), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        EXPECT_EQ(Read(bytes, {}), Read(bytes, {.viewMenu = true})) << "opcode " << code;
    }
}

// The first byte picks the picture: one in sixty-four the program's size.
TEST(SceneScript, PictureSizes)
{
    const struct {
        std::uint8_t selector;
        scene_script::Size size;
    } cases[] = {{0, {81, 57}}, {2, {120, 90}}, {4, {1, 1}}, {7, {2, 3}}, {63, {810, 570}}, {127, {810, 570}},
                 {255, {810, 570}}, {62, {150, 7}}, {8, {81, 57}}};
    for (const auto& c : cases)
        EXPECT_EQ(scene_script::PictureSize(c.selector), c.size) << "selector " << int{c.selector};
}

// Bytes past the end read as 0: an opcode cut short still makes its event.
TEST(SceneScript, ACutEventReadsZeros)
{
    const std::vector<std::uint8_t> bytes = {2, 18};
    EXPECT_EQ(Read(bytes, {}), std::vector<std::string>{"area 120x120"});
}

}  // namespace
