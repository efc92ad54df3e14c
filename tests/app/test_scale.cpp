#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPalette>
#include <cmath>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "app/DrawingArea.h"
#include "platform/ErrorReport.h"
#include "settings/SettingsDialog.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Strings.h"

using app::DrawingArea;
using platform::SetErrorSink;

// The windows on a screen that Qt scales by 2, as `cylflow --scale=2` makes
// it (the test runs with QT_SCALE_FACTOR=2).

namespace {

struct PixelCase {
    QPointF position;
    qreal ratio;
    QPoint pixel;
};

// The picture pixel under a pointer: the one holding the centre of the
// device pixel the pointer is on.
TEST(PicturePixel, IsThePixelUnderTheDevicePixelsCentre)
{
    const std::vector<PixelCase> table{
        {{10, 20}, 1, {10, 20}},
        {{0, 0}, 1, {0, 0}},
        {{-3, 809}, 1, {-3, 809}},
        // Picture pixel 10 covers device pixels 20 and 21 at a ratio of 2.
        {{10, 20}, 2, {10, 20}},
        {{10.5, 20.5}, 2, {10, 20}},
        {{11, 20.5}, 2, {11, 20}},
        {{-0.5, -1}, 2, {-1, -1}},
        // At 1.5, device pixels 0 and 1 show picture pixel 0 and 1, 2 and 3 show 1 and 2.
        {{0.0, 0.6666666666666666}, 1.5, {0, 1}},
        {{1.3333333333333333, 2.0}, 1.5, {1, 2}},
        // At 4, device pixels 40 to 43 are picture pixel 10.
        {{10.75, 10.0}, 4, {10, 10}},
        {{11.0, 10.25}, 4, {11, 10}},
    };
    for (const PixelCase& row : table)
        EXPECT_EQ(DrawingArea::PicturePixel(row.position, row.ratio), row.pixel)
            << row.position.x() << "," << row.position.y() << " at " << row.ratio;
}

// Whatever the ratio and wherever the area sits on the device, each device
// pixel shows the picture pixel that a pointer there selects; the window's
// colour shows beyond the picture.
TEST(PicturePixel, IsWhatTheAreaShowsAtEveryRatio)
{
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(166, 202, 240));
    window.setPalette(palette);
    // A picture of 40 x 30 pixels of colours of their own, in an area of 44 x 34.
    platform::TImage image(44, 34);
    platform::TBitmap& picture = image.Picture();
    picture.SetWidth(40);
    picture.SetHeight(30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            picture.Canvas().Pen.Color = platform::RGBColor(x * 6, y * 8, 100);
            picture.Canvas().MoveTo(x, y);
            picture.Canvas().LineTo(x + 1, y);
        }
    DrawingArea area(image, &window);
    ASSERT_EQ(area.size(), QSize(44, 34));

    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 3.7, 4.0}) {
        for (const QPoint offset : {QPoint(0, 0), QPoint(3, 1), QPoint(7, 5)}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << " at " << offset.x() << "," << offset.y());
            QImage device(static_cast<int>(std::ceil(60 * ratio)), static_cast<int>(std::ceil(45 * ratio)),
                          QImage::Format_RGB32);
            device.setDevicePixelRatio(ratio);
            device.fill(Qt::black);
            area.render(&device, offset);
            int wrong = 0, checked = 0;
            for (int j = 0; j < device.height(); ++j)
                for (int i = 0; i < device.width(); ++i) {
                    // Device pixels whose centre lies inside the area; one on its edge is the neighbour's.
                    const QPointF centre((i + 0.5) / ratio - offset.x(), (j + 0.5) / ratio - offset.y());
                    if (centre.x() <= 0 || centre.y() <= 0 || centre.x() >= 44 || centre.y() >= 34)
                        continue;
                    const QPoint p = DrawingArea::PicturePixel(QPointF(i / ratio - offset.x(), j / ratio - offset.y()),
                                                               ratio);
                    const QRgb expected = p.x() >= 0 && p.y() >= 0 && p.x() < 40 && p.y() < 30
                                              ? qRgb(p.x() * 6, p.y() * 8, 100)
                                              : qRgb(166, 202, 240);
                    ++checked;
                    if ((device.pixel(i, j) & 0xFFFFFFu) != (expected & 0xFFFFFFu) && wrong++ == 0)
                        ADD_FAILURE() << "device pixel " << i << "," << j << " does not show picture pixel " << p.x()
                                      << "," << p.y();
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_GE(checked, static_cast<int>(44 * 34 * ratio * ratio) - 2 * static_cast<int>((44 + 34) * ratio) - 4);
        }
    }
}

class Scaled : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        SetErrorSink([](const std::u16string& text) { ADD_FAILURE() << "reported: " << platform::ToUtf8(text); });
        qApp->setQuitOnLastWindowClosed(false);
        program_ = new ProgramUnderTest;
        ASSERT_TRUE(program_->Show());
    }
    static void TearDownTestSuite()
    {
        delete program_;
        program_ = nullptr;
        SetErrorSink(nullptr);
    }

protected:
    void SetUp() override
    {
        ASSERT_EQ(Form1->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
        Scene().Step = scene::Phase::Placing;
    }

    // A pointer move over the drawing area to a position in its own
    // coordinates, as Qt's widget window delivers it on the scaled screen:
    // the position in the window exact, the widget's own rounded to whole
    // logical pixels.
    void MoveTo(QPointF position)
    {
        const QPointF inWindow = Form1->Image->mapTo(Form1, position);
        const QPoint rounded = Form1->Image->mapFrom(Form1, inWindow.toPoint());
        QMouseEvent move(QEvent::MouseMove, rounded, inWindow, Form1->mapToGlobal(inWindow), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form1->Image, &move);
    }

    static inline ProgramUnderTest* program_ = nullptr;
    static scene::SceneState& Scene() { return program_->Scene(); }
    app::TForm1* const Form1 = program_->Form1;
    settings::TForm2* const Form2 = program_->Form2;
};

TEST_F(Scaled, WindowsAreTwiceTheirSizeInDevicePixels)
{
    const qreal ratio = Form1->devicePixelRatioF();
    EXPECT_EQ(Form1->Client->size() * ratio, QSize(1638, 1260));
    EXPECT_EQ(Form1->Image->size() * ratio, QSize(1620, 1140));
    EXPECT_EQ(Form2->size() * Form2->devicePixelRatioF(), QSize(676, 448));
    // The picture itself keeps its pixels.
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()).size(), QSize(810, 570));
}

TEST_F(Scaled, EveryDevicePixelOfAPicturePixelPlacesTheCylinderThere)
{
    // The four device pixels of picture pixel (300, 200) and of (301, 201).
    const std::vector<std::pair<QPointF, QPoint>> moves{
        {{300.0, 200.0}, {300, 200}}, {{300.5, 200.0}, {300, 200}}, {{300.0, 200.5}, {300, 200}},
        {{300.5, 200.5}, {300, 200}}, {{301.0, 201.0}, {301, 201}}, {{301.5, 201.5}, {301, 201}},
    };
    for (const auto& [position, pixel] : moves) {
        MoveTo(position);
        EXPECT_EQ(QPoint(Scene().CylinderX, Scene().CylinderY), pixel) << position.x() << "," << position.y();
        EXPECT_EQ(Form1->I_L1->text(), QStringLiteral("%1 : %2").arg(pixel.x()).arg(pixel.y()));
    }
}

TEST_F(Scaled, PictureIsShownPixelForPixelInBlocksOfTwoByTwo)
{
    MoveTo({400.5, 300.5});
    ASSERT_EQ(Scene().CylinderX, 400);
    const QImage picture = PixelsOf(Form1->Area().Picture()).copy();
    const QImage shown = Form1->Image->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1620, 1140));
    int wrong = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFFu) != (picture.pixel(x / 2, y / 2) & 0xFFFFFFu) && wrong++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(wrong, 0) << "device pixels differ from their picture pixel, the first at " << first.x() << ","
                        << first.y();
}

TEST_F(Scaled, SavedPictureKeepsItsOwnSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scaled.png"));
    MoveTo({200, 150});
    Form1->SavePicture = [&] { return std::optional<QString>(path); };
    Form1->MSave->trigger();
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(810, 570));
    EXPECT_EQ(saved.devicePixelRatio(), 1.0);
}

}  // namespace
