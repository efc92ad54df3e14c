#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>

#include "scene/SettingsTable.h"

// Where each control of the settings dialog sits, where it comes in the tab
// order and its tooltip, one row per setting in the order of the scene's
// settings table; the values the controls start with are the scene's.
namespace settings::layout {

// The panel of the dialog a control sits on; positions count from its top left corner.
enum class Group { ColorSettings, OtherSettings, Properties };

struct Place {
    Group group;
    int left, top, width, height;
};

// hint: what the control sets, its tooltip; translated in the dialog's context.
struct EditPlace {
    scene::EditField field;
    Place place;
    int tab;
    const char* hint;
};

struct CheckPlace {
    scene::CheckBox box;
    Place place;
    int tab;
    const char* hint;
};

struct ColourPlace {
    scene::ColourButton button;
    Place place;
    int tab;
    const char* hint;
};

// Each in the order of its enumeration.
// clang-format off
inline constexpr EditPlace kEdits[] = {
    {scene::EditField::Radius, {Group::OtherSettings, 232, 39, 25, 20}, 6,
     QT_TRANSLATE_NOOP("settings::TForm2", "Радиус цилиндра в пикселях; действует со следующей установки цилиндра")},
    {scene::EditField::NumLines, {Group::OtherSettings, 140, 39, 25, 20}, 7,
     QT_TRANSLATE_NOOP("settings::TForm2", "Число линий тока в семействе вокруг цилиндра")},
    {scene::EditField::Divisor, {Group::OtherSettings, 232, 20, 25, 20}, 8,
     QT_TRANSLATE_NOOP("settings::TForm2",
                       "Скорость и ускорение — длина вектора в пикселях, делённая на это число (не меньше 5)")},
    {scene::EditField::Gustota, {Group::OtherSettings, 232, 56, 25, 20}, 10,
     QT_TRANSLATE_NOOP("settings::TForm2",
                       "Множитель размера линий тока: чем больше, тем шире семейство вокруг цилиндра (целое число)")},
    {scene::EditField::Width, {Group::Properties, 112, 74, 25, 20}, 13,
     QT_TRANSLATE_NOOP("settings::TForm2", "Ширина рисунка на экране в пикселях; сам рисунок остаётся 810 × 570")},
    {scene::EditField::Height, {Group::Properties, 104, 98, 25, 20}, 14,
     QT_TRANSLATE_NOOP("settings::TForm2", "Высота рисунка на экране в пикселях; сам рисунок остаётся 810 × 570")},
};

// The check boxes of the properties are 193 pixels wide rather than 177: with
// Qt's check indicator "Информационная панель" needs more than 177.
inline constexpr CheckPlace kChecks[] = {
    {scene::CheckBox::SpeedUp, {Group::OtherSettings, 8, 59, 177, 17}, 9,
     QT_TRANSLATE_NOOP("settings::TForm2", "Задавать после скорости ещё и ускорение цилиндра")},
    {scene::CheckBox::CylinderBrush, {Group::ColorSettings, 8, 56, 145, 17}, 3,
     QT_TRANSLATE_NOOP("settings::TForm2", "Закрашивать цилиндр его цветом")},
    {scene::CheckBox::Axes, {Group::Properties, 8, 35, 193, 17}, 15,
     QT_TRANSLATE_NOOP("settings::TForm2", "Рисовать координатные оси через точку, где поставлен цилиндр")},
    {scene::CheckBox::InformationPanel, {Group::Properties, 8, 16, 193, 17}, 11,
     QT_TRANSLATE_NOOP("settings::TForm2", "Показывать над рисунком строки скорости и ускорения")},
};

inline constexpr ColourPlace kColourButtons[] = {
    {scene::ColourButton::Cylinder, {Group::ColorSettings, 8, 24, 65, 27}, 0,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет цилиндра")},
    {scene::ColourButton::Arrows, {Group::ColorSettings, 80, 24, 65, 27}, 1,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет векторов скорости и ускорения")},
    {scene::ColourButton::CurrentStreamlets, {Group::ColorSettings, 152, 24, 81, 27}, 2,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет линий тока")},
    {scene::ColourButton::Axes, {Group::ColorSettings, 240, 24, 81, 27}, 4,
     QT_TRANSLATE_NOOP("settings::TForm2", "Выбрать цвет координатных осей")},
};
// clang-format on

// The dialog's two tab stops that hold no setting: the accept button, and
// "Подсказки", which switches the hints on.
constexpr int kAcceptTab = 5;
constexpr int kHelpTab = 12;
constexpr const char* kHelpHint =
    QT_TRANSLATE_NOOP("settings::TForm2", "Показывать подсказки: что сделают мышь и клавиши, и эти пояснения");
constexpr const char* kAcceptHint = QT_TRANSLATE_NOOP("settings::TForm2", "Принять настройки и закрыть окно");
constexpr Place kHelpPlace = {Group::Properties, 8, 54, 193, 17};
constexpr int kTabStops = 16;

namespace check {
// Every tab position from 0 to kTabStops - 1 is taken exactly once.
constexpr bool TabOrderComplete()
{
    std::array<int, kTabStops> taken{};
    const auto take = [&taken](int tab) {
        if (tab >= 0 && tab < kTabStops)
            ++taken[static_cast<std::size_t>(tab)];
    };
    for (const EditPlace& r : kEdits)
        take(r.tab);
    for (const CheckPlace& r : kChecks)
        take(r.tab);
    for (const ColourPlace& r : kColourButtons)
        take(r.tab);
    take(kAcceptTab);
    take(kHelpTab);
    return std::all_of(taken.begin(), taken.end(), [](int n) { return n == 1; });
}
}  // namespace check

using scene::settings_table::check::Covers;
static_assert(Covers<scene::EditField>(kEdits, &EditPlace::field), "one edit place per EditField, in its order");
static_assert(Covers<scene::CheckBox>(kChecks, &CheckPlace::box), "one check place per CheckBox, in its order");
static_assert(Covers<scene::ColourButton>(kColourButtons, &ColourPlace::button),
              "one colour place per ColourButton, in its order");
static_assert(check::TabOrderComplete(), "each tab position is taken once");

constexpr const EditPlace& Row(scene::EditField f)
{
    return kEdits[static_cast<std::size_t>(f)];
}
constexpr const CheckPlace& Row(scene::CheckBox b)
{
    return kChecks[static_cast<std::size_t>(b)];
}
constexpr const ColourPlace& Row(scene::ColourButton b)
{
    return kColourButtons[static_cast<std::size_t>(b)];
}

}  // namespace settings::layout
