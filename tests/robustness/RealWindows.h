#pragma once

// The two windows as app/main.cpp makes and wires them, shown on the
// offscreen platform once for the whole test program; a recorder in place of
// the message box; the settings dialog opened modally through the menu; and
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

#include "app/MainWindow.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "render/ImageSize.h"
#include "settings/SettingsDialog.h"

namespace robustness {

constexpr int kWidth = 810;
constexpr int kHeight = 570;
constexpr TColor kVectorColour = 12533939;

inline QStringList& Reports()
{
    static QStringList reports;
    return reports;
}

// Made once: the scene they share is released with the main window.
class RealWindows : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetErrorSink([](const QString& text) { Reports().append(text); });
        qApp->setQuitOnLastWindowClosed(false);
        main_ = std::make_unique<TForm1>();
        Form1 = main_.get();
        settings_ = std::make_unique<TForm2>();
        Form2 = settings_.get();
        Form2->Target = Form1;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    void TearDown() override
    {
        main_.reset();
        Form1 = nullptr;
        settings_.reset();
        Form2 = nullptr;
        SetErrorSink(nullptr);
    }

private:
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm2> settings_;
};

inline QLineEdit* Edit(EditField field)
{
    switch (field) {
    case EditField::Radius: return Form2->Edit_Radius;
    case EditField::NumLines: return Form2->Edit_NumLines;
    case EditField::Divisor: return Form2->Edit_Divisor;
    case EditField::Gustota: return Form2->Edit_Gustota;
    case EditField::Width: return Form2->Edit_Width;
    case EditField::Height: return Form2->Edit_Height;
    }
    return nullptr;
}

inline QString DefaultText(EditField field)
{
    static const std::map<EditField, QString> defaults{
        {EditField::Radius, "30"}, {EditField::NumLines, "80"}, {EditField::Divisor, "20"},
        {EditField::Gustota, "1"}, {EditField::Width, "810"},   {EditField::Height, "570"}};
    return defaults.at(field);
}

// The menu item whose view of the dialog shows the field.
inline QAction* ItemShowing(EditField field)
{
    return field == EditField::Width || field == EditField::Height ? Form1->MProperties : Form1->MPerfectLiquid;
}

// The program as it starts: the scene zeroed, the dialog at its defaults,
// the drawing area blank at its designed size, no report pending.
inline void FreshProgram()
{
    SetDecimalSeparator(u'.');
    Form1->Timer->SetEnabled(false);
    SceneState& s = Scene();
    s.Step = 0;
    s.Time = 0;
    s.Radius = 0;
    s.CylinderX = s.CylinderY = 0;
    s.Speed = s.SpeedX = s.SpeedY = s.Accel = s.AccelX = s.AccelY = s.Heading = 0;
    for (EditField f : {EditField::Radius, EditField::NumLines, EditField::Divisor, EditField::Gustota,
                        EditField::Width, EditField::Height})
        Edit(f)->setText(DefaultText(f));
    Form2->Ch_SpeedUp->setChecked(false);
    Form2->Ch_CylinderBrush->setChecked(true);
    Form2->Ch_Axes->setChecked(true);
    Form2->Ch_InformationPanel->setChecked(true);
    Form2->BC_Cylinder->SetFontColor(clRed);
    Form2->BC_Arrows->SetFontColor(kVectorColour);
    Form2->BC_CurrentStreamlets->SetFontColor(clBlue);
    Form2->BC_Axes->SetFontColor(clMaroon);
    Form1->MPerfectLiquid->setChecked(true);
    Form1->SetInfoLine1(QString());
    Form1->SetInfoLine2(QString());
    render::SetImageSize(Form1->Area(), kHeight, kWidth);
    Form1->Area().AssignPicture(*s.Background);
    Reports().clear();
}

// Opens the dialog modally through the menu item, as a user does, and runs
// whileOpen from the dialog's own loop. A dialog still open afterwards is put
// right and closed, so that a failing test cannot hang; that counts as a failure.
inline void WithDialog(QAction* item, const std::function<void()>& whileOpen)
{
    bool ran = false;
    QTimer::singleShot(0, Form2, [&] {
        ran = true;
        if (!Form2->isVisible()) {
            ADD_FAILURE() << "the dialog did not open";
            return;
        }
        whileOpen();
        if (Form2->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            for (EditField f : {EditField::Width, EditField::Height, EditField::Divisor})
                Edit(f)->setText(DefaultText(f));
            Form2->SaveSetting->click();
        }
    });
    item->trigger();
    EXPECT_TRUE(ran) << "the dialog never ran";
    EXPECT_FALSE(Form2->isVisible());
}

// The accept button, pressed with the mouse.
inline void PressAccept()
{
    QTest::mouseClick(Form2->SaveSetting, Qt::LeftButton);
}

// The drawing area's signals, which reach the window's handlers through the
// window's own connections, and so through its error reporting.
inline void Move(int x, int y)
{
    emit Form1->Image->PointerMoved(x, y);
}

inline void Click()
{
    emit Form1->Image->Clicked();
}

inline void RightPress()
{
    emit Form1->Image->Pressed(MouseButton::Right);
}

inline const QImage& Picture()
{
    return Form1->Area().Picture().Image();
}

inline bool PixelIs(int x, int y, TColor colour)
{
    const QImage& p = Picture();
    return x >= 0 && y >= 0 && x < p.width() && y < p.height() && FromPixel(p.pixel(x, y)) == colour;
}

// Some pixel of the 5 x 5 square about (x, y) has the colour: the centre
// itself may lie on an axis or be the whole of a tiny cylinder.
inline bool ColourNear(int x, int y, TColor colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (PixelIs(x + dx, y + dy, colour))
                return true;
    return false;
}

inline int CountPixels(const QImage& image, TColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += FromPixel(image.pixel(x, y)) == colour;
    return n;
}

inline QImage Rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Ticks as the timer delivers them: only while it runs.
inline int DeliverTicks(int count)
{
    int delivered = 0;
    for (int i = 0; i < count && Form1->Timer->Enabled(); ++i, ++delivered)
        Form1->TimerTimer();
    return delivered;
}

// Where the tick draws the cylinder at the current time.
inline QPoint CylinderNow()
{
    const SceneState& s = Scene();
    const long double t = s.Time;
    const long double x = t * (s.AccelX * t + s.SpeedX) + s.CylinderX;
    const long double y = t * (s.AccelY * t + s.SpeedY) + s.CylinderY;
    return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

// Saves through the menu to the given path, as the save dialog would give it.
inline void SaveThroughMenu(const QString& path)
{
    Form1->SavePicture = [path] { return std::optional<QString>(path); };
    Form1->MSave->trigger();
    Form1->SavePicture = [] {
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
    return !saved.isNull() && saved.size() == Picture().size() && saved == Rgb32(Scene().ExportBuffer->Image());
}

// What a user does to get back to placing, with the settings in order: pause
// a running animation, then click and move until the next move places.
inline void BackToPlacing(int x, int y)
{
    if (Scene().Step == 6 && Form1->Timer->Enabled())
        RightPress();
    for (int i = 0; i < 10 && Scene().Step != 0; ++i) {
        Click();
        Move(x, y);
    }
    ASSERT_EQ(Scene().Step, 0);
    ASSERT_FALSE(Form1->Timer->Enabled());
}

}  // namespace robustness
