#include <gtest/gtest.h>

#include <QTest>

#include "app/QtCatalogue.h"
#include "settings/SettingsDialog.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/MainWindowParts.h"

// The whole life of a window pair on its scene, made as the program makes them.

namespace {

bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (platform::FromPixel(image.pixel(x, y)) != platform::clWhite)
                return false;
    return true;
}

TEST(StartUp, WindowsInOrderOneActivationAndTheBitmapsKeptWithTheScene)
{
    // The scene's bitmaps exist, empty, before any window.
    scene::SceneState scene;
    for (const platform::TBitmap* bitmap : {&scene.Background, &scene.Snapshot, &scene.ExportBuffer})
        EXPECT_EQ(bitmap->Width(), 0);

    // The dialog comes first, hidden, and is handed to the main window, which
    // reads no setting until it is shown.
    auto* form2 = new settings::TForm2();
    EXPECT_FALSE(form2->isVisible());
    const app::QtCatalogue catalogue;
    auto* form1 = new app::TForm1(scene, *form2, catalogue);
    EXPECT_EQ(form1->ActivationCount(), 0);
    EXPECT_FALSE(form1->Timer->Enabled());
    EXPECT_EQ(form1->Timer->Interval(), 1u);

    // The activation takes the sizes from the dialog as it stands.
    form2->Edit_Width->setText("640");
    form2->Edit_Height->setText("480");
    form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
    EXPECT_EQ(form1->ActivationCount(), 1);
    EXPECT_EQ(form1->Area().Width(), 640);
    EXPECT_EQ(form1->Area().Height(), 480);
    EXPECT_EQ(form1->Image->size(), QSize(640, 480));
    EXPECT_EQ(scene.Background.Width(), 640);
    EXPECT_EQ(scene.Background.Height(), 480);
    const QImage& picture = PixelsOf(form1->Area().Picture());
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_TRUE(AllWhite(picture));
    EXPECT_TRUE(form1->Information->isVisible());
    EXPECT_EQ(form1->I_L1->text(), "");
    EXPECT_EQ(form1->I_L2->text(), "");

    // Showing again, or after a minimised spell, activates nothing.
    form2->Edit_Width->setText("100");
    form1->hide();
    form1->show();
    form1->showMinimized();
    form1->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(form1->ActivationCount(), 1);
    EXPECT_EQ(form1->Area().Width(), 640);

    // The window's going stops the timer; the scene keeps its bitmaps, whole,
    // for as long as it lives, and the dialog no longer applies to the window.
    form1->Timer->SetEnabled(true);
    form1->FormDestroy();
    EXPECT_FALSE(form1->Timer->Enabled());
    delete form1;
    EXPECT_EQ(scene.Background.Width(), 640);
    EXPECT_EQ(scene.Background.Height(), 480);
    form2->SaveSetting->click();
    delete form2;
}

}  // namespace
