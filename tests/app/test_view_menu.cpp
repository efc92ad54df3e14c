// The "Вид" menu of the main window: its items, their shortcuts and what
// they reach.

#include <gtest/gtest.h>

#include "render/PressureMap.h"
#include "scene/PressureView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/MainWindow.h"
#include "render/Particles.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/ProgramUnderTest.h"

using app::TForm1;

namespace {

// QImage::pixel returns a QRgb, so every pixel is turned into a TColor before it is compared, and
// a match adds 1 to n. Blended shades of the colour do not count.
int CountPixels(const QImage& image, platform::TColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += platform::FromPixel(image.pixel(x, y)) == colour;
    return n;
}

// Steps 0 to 4 through the window's handlers: placed at (200, 280), moving
// 4 px a tick to the right.
void ToTheFamily(ProgramUnderTest& program)
{
    TForm1* f = program.Form1;
    // The first move places the cylinder and the click confirms it. The next move, 80 pixels to
    // the right, gives 80 / 20 = 4 pixels a tick with the dialog's starting divisor of 20, and the
    // last move draws the family.
    f->ImageMouseMove(f->Image, 200, 280);
    f->ImageClick(f->Image);
    f->ImageMouseMove(f->Image, 280, 270);
    f->ImageClick(f->Image);
    f->ImageMouseMove(f->Image, 290, 300);
    // A fatal assertion leaves just this helper, so a calling test would still go on, with the
    // scene in another step.
    ASSERT_EQ(program.Scene().Step, scene::Phase::FamilyDrawn);
}

TEST(ViewMenu, ThirdMenuWithItsItemsShortcutsAndStartingChecks)
{
    ProgramUnderTest program;
    TForm1* f = program.Form1;
    ASSERT_EQ(f->MainMenu->actions().size(), 3);
    EXPECT_EQ(f->MainMenu->actions()[2], f->MView->menuAction());
    // Each text keeps its letters; the first of them is its access key.
    EXPECT_EQ(f->MView->title(), "&Вид");
    const struct {
        QAction* item;
        const char* text;
        const char* shortcut;
        bool checked;
    } rows[] = {
        {f->MParticles, "&Частицы жидкости", "Ctrl+1", false},
        {f->MPaths, "&Траектории частиц", "Ctrl+2", false},
        {f->MLabFrame, "&Лабораторная система отсчёта", "Ctrl+3", true},
        {f->MCylinderFrame, "&Система отсчёта цилиндра", "Ctrl+4", false},
        {f->MPressure, "&Давление", "Ctrl+5", false},
        {f->MForce, "С&ила", "Ctrl+6", false},
    };
    const QList<QAction*> actions = f->MView->actions();
    ASSERT_EQ(actions.size(), 8);
    EXPECT_EQ(actions[2], f->MLine3);
    EXPECT_TRUE(f->MLine3->isSeparator());
    EXPECT_EQ(actions[5], f->MLine4);
    EXPECT_TRUE(f->MLine4->isSeparator());
    for (int i = 0; i < 6; ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.text);
        // The rows skip the separators at places 2 and 5 of the menu: rows 0 and 1 map to 0 and 1,
        // rows 2 and 3 to 3 and 4, rows 4 and 5 to 6 and 7.
        EXPECT_EQ(actions[i < 2 ? i : i < 4 ? i + 1 : i + 2], row.item);
        EXPECT_EQ(row.item->text(), QString::fromUtf8(row.text));
        // PortableText does not vary with the platform or the interface language, so the expected
        // strings can be fixed.
        EXPECT_EQ(row.item->shortcut().toString(QKeySequence::PortableText), row.shortcut);
        EXPECT_TRUE(row.item->isCheckable());
        EXPECT_EQ(row.item->isChecked(), row.checked);
    }
    EXPECT_EQ(f->MParticles->actionGroup(), nullptr);
    EXPECT_EQ(f->MPaths->actionGroup(), nullptr);
    // The two frames exclude each other through one shared group, while the other four items have
    // no group and toggle on their own.
    ASSERT_NE(f->MLabFrame->actionGroup(), nullptr);
    EXPECT_EQ(f->MLabFrame->actionGroup(), f->MCylinderFrame->actionGroup());
    EXPECT_EQ(f->MPressure->actionGroup(), nullptr);
    EXPECT_EQ(f->MForce->actionGroup(), nullptr);
}

TEST(ViewMenu, ItemsReachTheViewAndRedrawAtOnceButNotThroughTheClickHandler)
{
    ProgramUnderTest program;
    TForm1* f = program.Form1;
    ASSERT_TRUE(program.Show());
    ToTheFamily(program);
    platform::TImage& area = f->Area();
    // The deep copy keeps the reference picture apart from later drawing in the area.
    const QImage family = PixelsOf(area.Picture()).copy();
    // The shared click handler knows nothing of them.
    f->ImageClick(f->MParticles);
    EXPECT_EQ(PixelsOf(area.Picture()), family);

    f->MParticles->trigger();
    EXPECT_TRUE(f->MParticles->isChecked());
    EXPECT_GT(CountPixels(PixelsOf(area.Picture()), render::kParticleColour), 1000);
    f->MCylinderFrame->trigger();
    EXPECT_TRUE(f->MCylinderFrame->isChecked());
    EXPECT_FALSE(f->MLabFrame->isChecked());
    // Going back to the laboratory frame first restores the starting choice, so that the
    // comparison with family can ask for equal pictures.
    f->MLabFrame->trigger();
    f->MParticles->trigger();
    EXPECT_FALSE(f->MParticles->isChecked());
    EXPECT_EQ(PixelsOf(area.Picture()), family);

    // The pressure's colours and the force's texts, and today's picture again.
    f->MPressure->trigger();
    EXPECT_GT(CountPixels(PixelsOf(area.Picture()), render::PressureBandColour(1)), 1000);
    f->MForce->trigger();
    EXPECT_GT(CountPixels(PixelsOf(area.Picture()), scene::kForceColour), 10);
    f->MPressure->trigger();
    f->MForce->trigger();
    EXPECT_EQ(PixelsOf(area.Picture()), family);
}

TEST(ViewMenu, ShortcutsChooseWithTheWindowActive)
{
    ProgramUnderTest program;
    TForm1* f = program.Form1;
    ASSERT_TRUE(program.Show());
    f->activateWindow();
    // A window's shortcuts are matched while it is active, and activation arrives through the
    // event loop, so the keys have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ToTheFamily(program);
    QTest::keyClick(f, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(f->MParticles->isChecked());
    EXPECT_GT(CountPixels(PixelsOf(f->Area().Picture()), render::kParticleColour), 1000);
    // Ctrl+4 comes before Ctrl+3 because the laboratory frame is checked from the start: its
    // shortcut can show an effect only after that frame has been left.
    QTest::keyClick(f, Qt::Key_4, Qt::ControlModifier);
    EXPECT_TRUE(f->MCylinderFrame->isChecked());
    QTest::keyClick(f, Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(f->MLabFrame->isChecked());
    QTest::keyClick(f, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(f->MPaths->isChecked());
    QTest::keyClick(f, Qt::Key_5, Qt::ControlModifier);
    EXPECT_TRUE(f->MPressure->isChecked());
    QTest::keyClick(f, Qt::Key_6, Qt::ControlModifier);
    EXPECT_TRUE(f->MForce->isChecked());
}

}  // namespace
