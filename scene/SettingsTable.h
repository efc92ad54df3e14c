#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>
#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/TColor.h"
#include "scene/SettingsControls.h"

namespace scene {

// Every setting once: its control, the value the dialog starts with, where
// the control sits and where it comes in the tab order. The dialog builds its
// controls from these rows and the tests' stand-ins start from them.
namespace settings_table {

// The panel of the dialog a control sits on; positions count from its top left corner.
enum class Group { ColorSettings, OtherSettings, Properties };

struct Place {
    Group group;
    int left, top, width, height;
};

// hint: what the control sets, its tooltip; translated in the dialog's context.
struct EditRow {
    EditField field;
    const char* text;
    int maxLength;
    Place place;
    int tab;
    const char* hint = nullptr;
};

struct CheckRow {
    CheckBox box;
    bool checked;
    Place place;
    int tab;
    const char* hint = nullptr;
};

struct ColourRow {
    ColourButton button;
    platform::TColor colour;
    Place place;
    int tab;
    const char* hint = nullptr;
};

// The vector colour: 12533939 as a colour value.
constexpr platform::TColor kVectorColour = platform::RGBColor(179, 64, 191);
static_assert(kVectorColour == 12533939);

// Each in the order of its enumeration.
// clang-format off
inline constexpr EditRow kEdits[] = {
    {EditField::Radius, "30", 3, {Group::OtherSettings, 232, 39, 25, 20}, 6,
     QT_TRANSLATE_NOOP("settings::TForm2", "Радиус цилиндра в пикселях; действует со следующей установки цилиндра")},
    {EditField::NumLines, "80", 2, {Group::OtherSettings, 140, 39, 25, 20}, 7,
     QT_TRANSLATE_NOOP("settings::TForm2", "Число линий тока в семействе вокруг цилиндра")},
    {EditField::Divisor, "20", 3, {Group::OtherSettings, 232, 20, 25, 20}, 8,
     QT_TRANSLATE_NOOP("settings::TForm2",
                       "Скорость и ускорение — длина вектора в пикселях, делённая на это число (не меньше 5)")},
    {EditField::Gustota, "1", 3, {Group::OtherSettings, 232, 56, 25, 20}, 10,
     QT_TRANSLATE_NOOP("settings::TForm2",
                       "Множитель размера линий тока: чем больше, тем шире семейство вокруг цилиндра (целое число)")},
    {EditField::Width, "810", 3, {Group::Properties, 112, 74, 25, 20}, 13,
     QT_TRANSLATE_NOOP("settings::TForm2", "Ширина рисунка на экране в пикселях; сам рисунок остаётся 810 × 570")},
    {EditField::Height, "570", 3, {Group::Properties, 104, 98, 25, 20}, 14,
     QT_TRANSLATE_NOOP("settings::TForm2", "Высота рисунка на экране в пикселях; сам рисунок остаётся 810 × 570")},
};

// The check boxes of the properties are 193 pixels wide rather than 177: with
// Qt's check indicator "Информационная панель" needs more than 177.
inline constexpr CheckRow kChecks[] = {
    {CheckBox::SpeedUp, false, {Group::OtherSettings, 8, 59, 177, 17}, 9,
     QT_TRANSLATE_NOOP("settings::TForm2", "Задавать после скорости ещё и ускорение цилиндра")},
    {CheckBox::CylinderBrush, true, {Group::ColorSettings, 8, 56, 145, 17}, 3,
     QT_TRANSLATE_NOOP("settings::TForm2", "Закрашивать цилиндр его цветом")},
    {CheckBox::Axes, true, {Group::Properties, 8, 35, 193, 17}, 15,
     QT_TRANSLATE_NOOP("settings::TForm2", "Рисовать координатные оси через точку, где поставлен цилиндр")},
    {CheckBox::InformationPanel, true, {Group::Properties, 8, 16, 193, 17}, 11,
     QT_TRANSLATE_NOOP("settings::TForm2", "Показывать над рисунком строки скорости и ускорения")},
};

inline constexpr ColourRow kColourButtons[] = {
    {ColourButton::Cylinder, platform::clRed, {Group::ColorSettings, 8, 24, 65, 27}, 0,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет цилиндра")},
    {ColourButton::Arrows, kVectorColour, {Group::ColorSettings, 80, 24, 65, 27}, 1,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет векторов скорости и ускорения")},
    {ColourButton::CurrentStreamlets, platform::clBlue, {Group::ColorSettings, 152, 24, 81, 27}, 2,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет линий тока")},
    {ColourButton::Axes, platform::clMaroon, {Group::ColorSettings, 240, 24, 81, 27}, 4,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет координатных осей")},
};
// clang-format on

// The dialog's two tab stops that hold no setting: the accept button, and
// "Подсказки", shown unchecked, which switches the hints on.
constexpr int kAcceptTab = 5;
constexpr int kHelpTab = 12;
constexpr bool kHelpChecked = false;
constexpr const char* kHelpHint =
    QT_TRANSLATE_NOOP("settings::TForm2", "Показывать подсказки: что сделают мышь и клавиши, и эти пояснения");
constexpr const char* kAcceptHint = QT_TRANSLATE_NOOP("settings::TForm2", "Принять настройки и закрыть окно");
constexpr Place kHelpPlace = {Group::Properties, 8, 54, 193, 17};
constexpr int kTabStops = 16;

// True for the values the enumerations name; a new enumerator left out of
// these switches draws the compiler's warning.
constexpr bool Named(EditField f)
{
    switch (f) {
    case EditField::Radius:
    case EditField::NumLines:
    case EditField::Divisor:
    case EditField::Gustota:
    case EditField::Width:
    case EditField::Height: return true;
    }
    return false;
}

constexpr bool Named(CheckBox b)
{
    switch (b) {
    case CheckBox::SpeedUp:
    case CheckBox::CylinderBrush:
    case CheckBox::Axes:
    case CheckBox::InformationPanel: return true;
    }
    return false;
}

constexpr bool Named(ColourButton b)
{
    switch (b) {
    case ColourButton::Cylinder:
    case ColourButton::Arrows:
    case ColourButton::CurrentStreamlets:
    case ColourButton::Axes: return true;
    }
    return false;
}

namespace check {
// Row i holds the enumerator of value i, and the value after the last row names nothing.
template <typename Enum, typename Row, std::size_t N, typename Key>
constexpr bool Covers(const Row (&rows)[N], Key Row::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].*key != static_cast<Enum>(i))
            return false;
    return !Named(static_cast<Enum>(N));
}

// Every tab position from 0 to kTabStops - 1 is taken exactly once.
constexpr bool TabOrderComplete()
{
    std::array<int, kTabStops> taken{};
    const auto take = [&taken](int tab) {
        if (tab >= 0 && tab < kTabStops)
            ++taken[static_cast<std::size_t>(tab)];
    };
    for (const EditRow& r : kEdits)
        take(r.tab);
    for (const CheckRow& r : kChecks)
        take(r.tab);
    for (const ColourRow& r : kColourButtons)
        take(r.tab);
    take(kAcceptTab);
    take(kHelpTab);
    return std::all_of(taken.begin(), taken.end(), [](int n) { return n == 1; });
}
}  // namespace check

static_assert(check::Covers<EditField>(kEdits, &EditRow::field), "one edit row per EditField, in its order");
static_assert(check::Covers<CheckBox>(kChecks, &CheckRow::box), "one check row per CheckBox, in its order");
static_assert(check::Covers<ColourButton>(kColourButtons, &ColourRow::button),
              "one colour row per ColourButton, in its order");
static_assert(check::TabOrderComplete(), "each tab position is taken once");

constexpr const EditRow& Row(EditField f)
{
    return kEdits[static_cast<std::size_t>(f)];
}
constexpr const CheckRow& Row(CheckBox b)
{
    return kChecks[static_cast<std::size_t>(b)];
}
constexpr const ColourRow& Row(ColourButton b)
{
    return kColourButtons[static_cast<std::size_t>(b)];
}

}  // namespace settings_table

// The settings the dialog starts with.
namespace defaults {

inline std::u16string Text(EditField field)
{
    const std::string_view text = settings_table::Row(field).text;
    return std::u16string(text.begin(), text.end());
}

constexpr bool Checked(CheckBox box)
{
    return settings_table::Row(box).checked;
}

constexpr platform::TColor Colour(ColourButton button)
{
    return settings_table::Row(button).colour;
}

constexpr platform::TColor kVectorColour = settings_table::kVectorColour;

}  // namespace defaults

}  // namespace scene
