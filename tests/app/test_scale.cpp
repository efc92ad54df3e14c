#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "DrawingArea.h"
#include "ErrorReport.h"
#include "MainWindow.h"
#include "Setting.h"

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

class Scaled : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        SetErrorSink([](const QString& text) { ADD_FAILURE() << "reported: " << text.toStdString(); });
        qApp->setQuitOnLastWindowClosed(false);
        main_ = new TForm1;
        Form1 = main_;
        dialog_ = new TForm2;
        Form2 = dialog_;
        Form2->Target = Form1;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    static void TearDownTestSuite()
    {
        delete main_;
        Form1 = nullptr;
        delete dialog_;
        Form2 = nullptr;
        SetErrorSink(nullptr);
    }

protected:
    void SetUp() override
    {
        ASSERT_EQ(Form1->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
        Scene().Step = 0;
    }

    // A pointer move over the drawing area, at a position in its own
    // coordinates as Qt reports it on the scaled screen.
    static void MoveTo(QPointF position)
    {
        QMouseEvent move(QEvent::MouseMove, position, Form1->Image->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form1->Image, &move);
    }

    static inline TForm1* main_ = nullptr;
    static inline TForm2* dialog_ = nullptr;
};

TEST_F(Scaled, WindowsAreTwiceTheirSizeInDevicePixels)
{
    const qreal ratio = Form1->devicePixelRatioF();
    EXPECT_EQ(Form1->Client->size() * ratio, QSize(1638, 1260));
    EXPECT_EQ(Form1->Image->size() * ratio, QSize(1620, 1140));
    EXPECT_EQ(Form2->size() * Form2->devicePixelRatioF(), QSize(676, 448));
    // The picture itself keeps its pixels.
    EXPECT_EQ(Form1->Area().Picture().Image().size(), QSize(810, 570));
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
        EXPECT_EQ(Form1->InfoLine1(), QStringLiteral("%1 : %2").arg(pixel.x()).arg(pixel.y()));
    }
}

TEST_F(Scaled, PictureIsShownPixelForPixelInBlocksOfTwoByTwo)
{
    MoveTo({400.5, 300.5});
    ASSERT_EQ(Scene().CylinderX, 400);
    const QImage picture = Form1->Area().Picture().Image().copy();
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
