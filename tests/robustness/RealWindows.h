#pragma once

// The two windows as app/main.cpp makes and wires them, made afresh for each
// test and shown on the offscreen platform; a recorder in place of the
// message box; the settings dialog opened modally through the menu; and
// the pointer dialogue driven through the main window's own handlers.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "render/ImageSize.h"
#include "scene/SettingsTable.h"
#include "settings/SettingsDialog.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/PixelCount.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Reports.h"
#include "tests/support/StartAnimation.h"
#include "tests/support/Strings.h"

namespace robustness {

constexpr int kWidth = 810;
constexpr int kHeight = 570;
constexpr platform::TColor kVectorColour = scene::defaults::kVectorColour;

inline std::unique_ptr<ProgramUnderTest>& CurrentProgram()
{
    static std::unique_ptr<ProgramUnderTest> program;
    return program;
}

inline ProgramUnderTest& Program()
{
    return *CurrentProgram();
}

// A recorder in place of the message box for the whole test program; the
// last program made goes with it.
class RealWindows : public ::testing::Environment {
public:
    void SetUp() override
    {
        platform::SetErrorSink([](const std::u16string& text) { Reports().append(Q(text)); });
        qApp->setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        CurrentProgram().reset();
        platform::SetErrorSink(nullptr);
    }
};

inline QLineEdit* Edit(scene::EditField field)
{
    return Program().Form2->Edit(field);
}

// The menu item whose view of the dialog shows the field.
inline QAction* ItemShowing(scene::EditField field)
{
    return field == scene::EditField::Width || field == scene::EditField::Height ? Program().Form1->MProperties
                                                                                 : Program().Form1->MPerfectLiquid;
}

// A program of its own for each test, as it starts: the dialog at its
// defaults, the drawing area blank, no report pending.
inline void FreshProgram()
{
    platform::SetDecimalSeparator(u'.');
    CurrentProgram().reset();
    CurrentProgram() = std::make_unique<ProgramUnderTest>();
    Reports().clear();
    ASSERT_TRUE(CurrentProgram()->Show());
}

// Opens the dialog modally through the menu item, as a user does, and runs
// whileOpen from the dialog's own loop. A dialog still open afterwards is put
// right and closed, so that a failing test cannot hang; that counts as a failure.
inline void WithDialog(QAction* item, const std::function<void()>& whileOpen)
{
    bool ran = false;
    QTimer::singleShot(0, Program().Form2, [&] {
        ran = true;
        if (!Program().Form2->isVisible()) {
            ADD_FAILURE() << "the dialog did not open";
            return;
        }
        whileOpen();
        if (Program().Form2->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            for (scene::EditField f : {scene::EditField::Width, scene::EditField::Height, scene::EditField::Divisor})
                Edit(f)->setText(Q(scene::defaults::Text(f)));
            Program().Form2->SaveSetting->click();
        }
    });
    item->trigger();
    EXPECT_TRUE(ran) << "the dialog never ran";
    EXPECT_FALSE(Program().Form2->isVisible());
}

// The accept button, pressed with the mouse.
inline void PressAccept()
{
    QTest::mouseClick(Program().Form2->SaveSetting, Qt::LeftButton);
}

// The drawing area's signals, which reach the window's handlers through the
// window's own connections, and so through its error reporting.
inline void Move(int x, int y)
{
    emit Program().Form1->Image->PointerMoved(x, y);
}

inline void Click()
{
    emit Program().Form1->Image->Clicked();
}

inline void RightPress()
{
    emit Program().Form1->Image->Pressed(scene::MouseButton::Right);
}

inline QImage Picture()
{
    return PixelsOf(Program().Form1->Area().Picture());
}

inline bool PixelIs(int x, int y, platform::TColor colour)
{
    const QImage& p = Picture();
    return x >= 0 && y >= 0 && x < p.width() && y < p.height() && platform::FromPixel(p.pixel(x, y)) == colour;
}

// Some pixel of the 5 x 5 square about (x, y) has the colour: the centre
// itself may lie on an axis or be the whole of a tiny cylinder.
inline bool ColourNear(int x, int y, platform::TColor colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (PixelIs(x + dx, y + dy, colour))
                return true;
    return false;
}

inline QImage Rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Ticks as the timer delivers them: only while it runs.
inline int DeliverTicks(int count)
{
    int delivered = 0;
    for (int i = 0; i < count && Program().Form1->Timer->Enabled(); ++i, ++delivered)
        Program().Form1->TimerTimer();
    return delivered;
}

// Where the tick draws the cylinder at the current time.
inline QPoint CylinderNow()
{
    const scene::SceneState& s = Program().Scene();
    const long double t = s.Time;
    const long double x = t * (s.AccelX * t + s.SpeedX) + s.CylinderX;
    const long double y = t * (s.AccelY * t + s.SpeedY) + s.CylinderY;
    return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

// Saves through the menu to the given path, as the save dialog would give it.
inline void SaveThroughMenu(const QString& path)
{
    Program().Form1->SavePicture = [path] { return std::optional<QString>(path); };
    Program().Form1->MSave->trigger();
    Program().Form1->SavePicture = [] {
        ADD_FAILURE() << "the save dialog ran";
        return std::optional<QString>();
    };
}

// The file holds what the export buffer composed, at the picture's size.
inline bool SavedAsComposed(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QImage saved = Rgb32(QImage(path));
    return !saved.isNull() && saved.size() == Picture().size() &&
        saved == Rgb32(PixelsOf(Program().Scene().ExportBuffer));
}

// What a user does to get back to placing, with the settings in order: pause
// a running animation, then click and move until the next move places.
inline void BackToPlacing(int x, int y)
{
    if (Program().Scene().Step == scene::Phase::Running && Program().Form1->Timer->Enabled())
        RightPress();
    for (int i = 0; i < 10 && Program().Scene().Step != scene::Phase::Placing; ++i) {
        Click();
        Move(x, y);
    }
    ASSERT_EQ(Program().Scene().Step, scene::Phase::Placing);
    ASSERT_FALSE(Program().Form1->Timer->Enabled());
}

}  // namespace robustness
