// The view: particles, paths and the cylinder's frame in the tick, the family
// step and the redraw of the menu's commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/FrameStreamlines.h"
#include "platform/Conversions.h"
#include "render/Cylinder.h"
#include "render/DrawingMath.h"
#include "render/Particles.h"
#include "tests/support/CorePixels.h"
#include "tests/support/ExtendedLiteral.h"
#include "tests/support/SceneFixture.h"

using platform::clMaroon;
using platform::FromPixel;
using platform::TColor;
using scene::Camera;
using scene::CentreAt;
using scene::CheckBox;
using scene::EditField;
using scene::Frame;
using scene::LabPoint;
using scene::Phase;

namespace {

// A run with a slanted, accelerated motion whose centre seldom falls on whole
// pixels: placed at (300, 300), velocity (1.37, -0.61) and acceleration
// (0.02, 0.01) px a tick (drags of 100 times those with the divisor 100).
struct ViewRun : SceneFixture {
    ViewRun()
    {
        platform::SetDecimalSeparator(u'.');
        controls.checked[CheckBox::SpeedUp] = true;
        controls.text[EditField::Divisor] = u"100";
    }

    // Steps 0 to 4: the family is drawn at Time 0.
    void Family(int x = 300, int y = 300)
    {
        Move(x, y);
        Click();
        Move(x + 137, y + 61);
        Click();
        Move(x + 2, y - 1);
        Click();
        Move(x + 5, y + 5);
        ASSERT_EQ(state.Step, Phase::FamilyDrawn);
    }
    // Steps 5 and 6: the animation starts.
    void Start()
    {
        Click();
        Move(10, 10);
        ASSERT_EQ(state.Step, Phase::Running);
        ASSERT_TRUE(window.timer);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick.TimerTimer();
    }
    PixelCopy Shot() { return CorePixelsOf(Picture()); }

    std::vector<PixelPoint> Pixels(TColor colour)
    {
        const PixelCopy& img = CorePixelsOf(Picture());
        std::vector<PixelPoint> found;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (FromPixel(img.pixel(x, y)) == colour)
                    found.push_back({x, y});
        return found;
    }
    // The pixel the cylinder is drawn about at Time.
    PixelPoint Cylinder()
    {
        const LabPoint c = CentreAt(state, state.Time);
        return {fluid.PixelX(c.x), fluid.PixelY(c.y)};
    }
    // The axes: the column and the row with the most maroon pixels.
    PixelPoint Axes()
    {
        std::vector<int> columns(Picture().Width()), rows(Picture().Height());
        for (PixelPoint p : Pixels(clMaroon)) {
            ++columns[p.x()];
            ++rows[p.y()];
        }
        return {static_cast<int>(std::max_element(columns.begin(), columns.end()) - columns.begin()),
                static_cast<int>(std::max_element(rows.begin(), rows.end()) - rows.begin())};
    }
    std::vector<flow::Vec2> Positions()
    {
        std::vector<flow::Vec2> at;
        view.field->ForEach([&](const flow::ParticleField::Particle& p) { at.push_back(p.at); });
        std::sort(at.begin(), at.end(),
                  [](flow::Vec2 a, flow::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        return at;
    }
};

class ViewScene : public ::testing::Test, public ViewRun {};

TEST(CameraPixel, PlainTruncationWhereKIsZeroAndSnapsRoundingElsewhere)
{
    const struct {
        platform::Extended lab, k;
        int pixel;
    } rows[] = {
        {99.9999999999_x, 0, 99},               // K 0: exactly the truncation
        {-0.5_x, 0, 0},
        {137.3_x, 37.3_x, 100},                 // one rounding away from 100
        {100.0_x - 1e-12_x, 1, 99},             // 99 - 1e-12 snaps to 99
        {100.0_x - 1e-12_x, 0.5_x, 99},         // 99.5 - 1e-12 does not snap
        {1e-10_x + 5, 5 + 1e-10_x * 3, 0},      // tiny negative difference snaps to 0
        {-3.7_x, -1.2_x, -2},                   // toward zero
    };
    for (const auto& row : rows)
        EXPECT_EQ(Camera::Pixel(row.lab, row.k), row.pixel) << static_cast<double>(row.lab) << " " << static_cast<double>(row.k);
}

TEST(CameraFollow, AnchorKeepsThePixelDrawnWithKZero)
{
    // The centre was drawn at trunc(99.9999999995) = 99 with K 0; snapping
    // the anchor to 100 would move it when the frame is taken.
    for (platform::Extended at : {99.9999999995_x, 100.0000000005_x, 100.0_x, -4.9999999995_x}) {
        Camera camera;
        camera.Follow({at, 7}, {at + 3.3_x, 7});
        EXPECT_EQ(camera.PixelX(at + 3.3_x), Trunc32(at)) << static_cast<double>(at);
        EXPECT_EQ(camera.Offset().y, 0);
        camera.Follow({at + 3.3_x, 7}, {at + 8.15_x, 7});
        EXPECT_EQ(camera.PixelX(at + 8.15_x), Trunc32(at)) << static_cast<double>(at);
    }
}

TEST_F(ViewScene, NothingChosenRedrawsNothingAndTheCommandsLeaveTodaysPictures)
{
    Family();
    const PixelCopy family = Shot();
    // On and off again at the family step: the same picture.
    viewMenu.ChooseParticles(true);
    EXPECT_GT(Count(render::kParticleColour), 100);
    viewMenu.ChooseParticles(false);
    EXPECT_EQ(Shot(), family);
    Start();
    Ticks(25);
    const PixelCopy ticked = Shot();
    viewMenu.ChoosePaths(true);  // paths alone show nothing
    EXPECT_EQ(Shot(), ticked);
    viewMenu.ChoosePaths(false);
    Ticks(1);
    // The same tick of a scene that never saw the menu.
    ViewRun plain;
    plain.Family();
    plain.Start();
    plain.Ticks(26);
    EXPECT_EQ(Shot(), plain.Shot());
    EXPECT_EQ(window.line1, plain.window.line1);
}

TEST_F(ViewScene, CommandsBeforeTheFamilyAndAfterTheCountChangeNothing)
{
    for (int steps : {0, 1, 2, 3}) {
        SCOPED_TRACE(steps);
        ViewRun scene;
        scene.Move(300, 300);
        for (int i = 0; i < steps; ++i) {
            scene.Click();
            scene.Move(300 + 137, 300 + 61);
        }
        if (steps == 3)
            scene.window.ideal = false;  // the family step waits for the ideal fluid
        const PixelCopy before = scene.Shot();
        scene.viewMenu.ChooseParticles(true);
        scene.viewMenu.ChoosePaths(true);
        scene.viewMenu.ChooseFrame(Frame::Cylinder);
        EXPECT_EQ(scene.Shot(), before);
        EXPECT_FALSE(scene.view.field);
    }
    // Step 8: a click at the stop before any move.
    Family();
    Start();
    Ticks(3);
    Click();
    Click();
    ASSERT_EQ(scene::StepNumber(state.Step), 8);
    const PixelCopy before = Shot();
    viewMenu.ChooseParticles(true);
    EXPECT_EQ(Shot(), before);
}

// A frame switch moves no pixel, in either direction, at the family step, while
// running and while paused, also after K has left 0.
TEST_F(ViewScene, FrameSwitchKeepsEveryPixel)
{
    controls.text[EditField::NumLines] = u"12";
    viewMenu.ChooseParticles(true);
    viewMenu.ChoosePaths(true);
    Family();
    const auto switchKeeps = [&](Frame to, const char* when) {
        SCOPED_TRACE(when);
        const PixelCopy before = Shot();
        const PixelPoint cylinder = Cylinder();
        const PixelPoint axes = Axes();
        const std::vector<PixelPoint> particles = Pixels(render::kParticleColour);
        ASSERT_GT(particles.size(), 1000u);
        window.line1 = u"kept";
        viewMenu.ChooseFrame(to);
        EXPECT_EQ(window.line1, u"kept");
        EXPECT_EQ(view.frame, to);
        // The frame's own drawings, the family or the stream and the paths,
        // differ; the cylinder, the axes and the particles stay.
        EXPECT_EQ(Cylinder(), cylinder);
        EXPECT_EQ(Axes(), axes);
        EXPECT_EQ(Pixels(render::kParticleColour), particles);
        // Switching back at once restores the picture exactly.
        viewMenu.ChooseFrame(to == Frame::Cylinder ? Frame::Laboratory : Frame::Cylinder);
        EXPECT_EQ(Shot(), before);
        viewMenu.ChooseFrame(to);
    };
    switchKeeps(Frame::Cylinder, "family step");
    switchKeeps(Frame::Laboratory, "family step, back");
    Start();
    Ticks(17);
    switchKeeps(Frame::Cylinder, "running, laboratory to cylinder");
    Ticks(23);
    switchKeeps(Frame::Laboratory, "running, cylinder to laboratory");
    ASSERT_NE(view.camera.Offset().x, 0);
    Ticks(9);
    RightPress();
    ASSERT_FALSE(window.timer);
    switchKeeps(Frame::Cylinder, "paused, K not 0");
    Ticks(0);
    switchKeeps(Frame::Laboratory, "paused, back");
}

// Clicks alone can pass the family step without the move that draws the
// family. The choices then start from the picture shown, never from an empty
// picture nor from the family of an earlier run.
TEST(ViewChoices, AfterAFamilyStepWithoutItsMoveStartFromThePictureShown)
{
    for (const bool earlierRun : {false, true}) {
        SCOPED_TRACE(earlierRun ? "after a run" : "first run");
        ViewRun scene;
        if (earlierRun) {
            scene.Family();
            scene.Start();
            scene.Ticks(5);
            scene.steps.NewExperiment(std::nullopt);
        }
        scene.Move(200, 250);
        for (int clicks = 0; clicks < 6 && scene.state.Step != Phase::FamilyDrawn; ++clicks)
            scene.Click();
        ASSERT_EQ(scene.state.Step, Phase::FamilyDrawn);
        const PixelCopy before = scene.Shot();
        scene.viewMenu.ChooseFrame(Frame::Cylinder);
        EXPECT_EQ((PixelSize{scene.Picture().Width(), scene.Picture().Height()}), (PixelSize{810, 570}));
        scene.viewMenu.ChooseFrame(Frame::Laboratory);
        EXPECT_EQ(scene.Shot(), before);
        scene.viewMenu.ChooseParticles(true);
        scene.viewMenu.ChooseParticles(false);
        EXPECT_EQ(scene.Shot(), before);
    }
}

TEST_F(ViewScene, CylinderStandsStillInItsFrameAndKIsTheCentresTravel)
{
    viewMenu.ChooseFrame(Frame::Cylinder);
    Family();
    const PixelPoint start = Cylinder();
    ASSERT_EQ(start, PixelPoint(300, 300));
    Start();
    for (int t = 1; t <= 120; ++t) {
        tick.TimerTimer();
        ASSERT_EQ(Cylinder(), start) << "tick " << t;
    }
    // K is C(120) - C(0), as the sum of each tick's displacement would be.
    const LabPoint c = CentreAt(state, 120), c0 = CentreAt(state, 0);
    EXPECT_EQ(view.camera.Offset().x, c.x - c0.x);
    EXPECT_EQ(view.camera.Offset().y, c.y - c0.y);
    EXPECT_NEAR(static_cast<double>(view.camera.Offset().x), 1.37 * 120 + 0.02 * 120 * 120, 1e-9);
    // Back in the laboratory frame the cylinder moves on from where it stood.
    viewMenu.ChooseFrame(Frame::Laboratory);
    EXPECT_EQ(Cylinder(), start);
    Ticks(1);
    EXPECT_GT(Cylinder().x(), start.x());
}

// In the cylinder's frame the streamline colour marks the lines psi = 15 k of
// the stream past the drawn centre, and the stagnation points carry crosses.
TEST_F(ViewScene, CylinderFrameStreamlinesFollowPsi)
{
    viewMenu.ChooseFrame(Frame::Cylinder);
    Family();
    Start();
    Ticks(40);
    const LabPoint c = CentreAt(state, 40);
    const flow::Vec2 centre{static_cast<double>(c.x - view.camera.Offset().x),
                            static_cast<double>(c.y - view.camera.Offset().y)};
    const flow::Vec2 w{state.SpeedX + 2 * state.AccelX * 40, state.SpeedY + 2 * state.AccelY * 40};
    const double R = state.Radius;
    const auto psi = [&](double x, double y) { return flow::StreamFunction({x, y}, centre, w, R); };
    const std::vector<PixelPoint> blue = Pixels(platform::clBlue);
    ASSERT_GT(blue.size(), 1000u);
    int off = 0;
    for (PixelPoint p : blue) {
        if (std::hypot(p.x() - centre.x, p.y() - centre.y) < R + 2)
            continue;
        const double v = psi(p.x(), p.y());
        const double slope = std::hypot(psi(p.x() + 0.5, p.y()) - psi(p.x() - 0.5, p.y()),
                                        psi(p.x(), p.y() + 0.5) - psi(p.x(), p.y() - 0.5));
        // Within a pixel of the level, the rounding to pixels included.
        if (std::fabs(v - 15 * std::round(v / 15)) > 1.0 * slope)
            ++off;
    }
    EXPECT_EQ(off, 0);
    const double speed = std::hypot(w.x, w.y);
    // The crosses 8 pixels beyond the stagnation points, arms of 6.
    for (int side : {-1, 1}) {
        const int x = render::NearestPixel(centre.x + side * (R + 8) * w.x / speed);
        const int y = render::NearestPixel(centre.y + side * (R + 8) * w.y / speed);
        EXPECT_EQ(Picture().Canvas().Pixel(x + 6, y), clMaroon) << side;
        EXPECT_EQ(Picture().Canvas().Pixel(x, y - 6), clMaroon) << side;
    }
}

// Paths in the cylinder's frame of a straight steady run keep psi (the
// stream is steady there); in the laboratory frame they are the particles'
// own positions less K, loops that close to within the drift.
TEST_F(ViewScene, PathsInEachFrame)
{
    controls.checked[CheckBox::SpeedUp] = false;
    controls.text[EditField::Divisor] = u"20";
    controls.text[EditField::NumLines] = u"1";
    viewMenu.ChooseParticles(true);
    viewMenu.ChoosePaths(true);
    viewMenu.ChooseFrame(Frame::Cylinder);
    // Placed at (100, 285), 5 px a tick to the right.
    Move(100, 285);
    Click();
    Move(200, 285);
    Click();
    Move(110, 290);
    ASSERT_EQ(state.Step, Phase::FamilyDrawn);
    Start();
    Ticks(60);
    const flow::Vec2 centre{100, 285};  // where the cylinder stands on the screen
    const auto psi = [&](PixelPoint p) { return flow::StreamFunction({1.0 * p.x(), 1.0 * p.y()}, centre, {5, 0}, 30); };
    // Each path pixel lies on the line psi of some particle it belongs to.
    std::vector<double> levels;
    view.field->ForEach([&](const flow::ParticleField::Particle& p) {
        levels.push_back(flow::StreamFunction(p.at - flow::Vec2{300, 0}, centre, {5, 0}, 30));
    });
    const std::vector<PixelPoint> olive = Pixels(render::kPathColour);
    ASSERT_GT(olive.size(), 500u);
    int off = 0;
    for (PixelPoint p : olive) {
        if (std::hypot(p.x() - centre.x, p.y() - centre.y) < 33)
            continue;
        const double v = psi(p);
        // Within a pixel of the level, the rounding to pixels included.
        const double slope = std::hypot(psi(p + PixelPoint(1, 0)) - psi(p - PixelPoint(1, 0)),
                                        psi(p + PixelPoint(0, 1)) - psi(p - PixelPoint(0, 1))) / 2;
        off += std::none_of(levels.begin(), levels.end(), [&](double l) { return std::fabs(v - l) < slope; });
    }
    EXPECT_EQ(off, 0);

    // The laboratory frame: each particle's path, less K, as its corners.
    viewMenu.ChooseFrame(Frame::Laboratory);
    const flow::Vec2 k{static_cast<double>(view.camera.Offset().x), static_cast<double>(view.camera.Offset().y)};
    EXPECT_EQ(k.x, 300);
    std::vector<PixelPoint> corners;
    view.field->ForEach([&](const flow::ParticleField::Particle& p) {
        p.path.ForEachCorner([&](const flow::Path::Corner& c) {
            corners.push_back({render::NearestPixel(c.at.x - k.x), render::NearestPixel(c.at.y - k.y)});
        });
    });
    const std::vector<PixelPoint> loops = Pixels(render::kPathColour);
    ASSERT_GT(loops.size(), 50u);
    EXPECT_LT(loops.size(), olive.size());  // loops are short beside streaks of 300 px
    for (PixelPoint c : corners)
        if (CorePixelsOf(Picture()).contains(c) && std::hypot(c.x() - 100.0, c.y() - 285.0) > 40) {
            const TColor at = Picture().Canvas().Pixel(c.x(), c.y());
            EXPECT_TRUE(at == render::kPathColour || at == render::kParticleColour) << c.x() << "," << c.y();
        }
}

// The cylinder moves through where the fluid was: in the laboratory frame the
// paths of the particles it pushed aside start where its disc now is. They
// are not drawn over it, in either frame, and reach up to its edge.
TEST_F(ViewScene, PathsStayOffTheCylindersDisc)
{
    controls.checked[CheckBox::SpeedUp] = false;
    controls.checked[CheckBox::CylinderBrush] = false;
    controls.text[EditField::Divisor] = u"20";
    viewMenu.ChooseParticles(true);
    viewMenu.ChoosePaths(true);
    Move(100, 285);
    Click();
    Move(200, 300);
    Click();
    Move(110, 290);
    Start();
    for (const Frame frame : {Frame::Laboratory, Frame::Cylinder}) {
        SCOPED_TRACE(frame == Frame::Laboratory ? "laboratory" : "cylinder");
        viewMenu.ChooseFrame(frame);
        Ticks(30);
        const PixelPoint c = Cylinder();
        const platform::MaskHole hole = render::CylinderHole(c.x(), c.y(), 3, state.Radius);
        int inside = 0, edge = 0;
        for (const PixelPoint p : Pixels(render::kPathColour)) {
            const double d = std::hypot(p.x() - hole.x, p.y() - hole.y);
            inside += d <= hole.radius;
            edge += d <= hole.radius + 3;
        }
        EXPECT_EQ(inside, 0);
        if (frame == Frame::Laboratory) {
            EXPECT_GT(edge, 0) << "no path reaches the disc";
        }
    }
}

TEST_F(ViewScene, StopForgetsParticlesAndOffsetButKeepsTheFrame)
{
    viewMenu.ChooseParticles(true);
    viewMenu.ChooseFrame(Frame::Cylinder);
    Family();
    Start();
    Ticks(30);
    ASSERT_TRUE(view.field);
    ASSERT_NE(view.camera.Offset().x, 0);
    Click();
    Move(50, 50);
    ASSERT_EQ(state.Step, Phase::Placing);
    EXPECT_FALSE(view.field);
    EXPECT_EQ(view.camera.Offset().x, 0);
    EXPECT_EQ(view.camera.Offset().y, 0);
    EXPECT_EQ(view.frame, Frame::Cylinder);
    EXPECT_TRUE(view.Particles);
    // The next family step seeds the lattice anew.
    Family(400, 200);
    ASSERT_TRUE(view.field);
    EXPECT_EQ(view.field->Tick(), 0);
    view.field->ForEach([](const flow::ParticleField::Particle& p) {
        EXPECT_EQ(std::fmod(p.at.x - 15, 30), 0);
        EXPECT_EQ(std::fmod(p.at.y - 15, 30), 0);
    });
}

TEST_F(ViewScene, ViscousTicksCarryTheParticlesAndDrawNothing)
{
    viewMenu.ChooseParticles(true);
    Family();
    Start();
    Ticks(10);
    window.ideal = false;
    const PixelCopy before = Shot();
    Ticks(20);
    viewMenu.ChoosePaths(true);
    viewMenu.ChooseFrame(Frame::Cylinder);
    EXPECT_EQ(Shot(), before);
    EXPECT_EQ(view.field->Tick(), 30);
    window.ideal = true;
    viewMenu.ChooseFrame(Frame::Laboratory);
    Ticks(1);

    ViewRun ideal;
    ideal.viewMenu.ChooseParticles(true);
    ideal.viewMenu.ChoosePaths(true);
    ideal.Family();
    ideal.Start();
    ideal.Ticks(31);
    EXPECT_EQ(Positions(), ideal.Positions());
    EXPECT_EQ(Shot(), ideal.Shot());
}

// Particles first needed late are carried from tick 0 to the accuracy of
// those that lived all along (far from the cylinder in longer steps): the
// same pixels, and positions within far less than the 0.05 px asked of both.
void ExpectSamePositions(const std::vector<flow::Vec2>& a, const std::vector<flow::Vec2>& b)
{
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, Length(a[i] - b[i]));
    EXPECT_LT(worst, 1e-4);
}

// The paths of particles first needed late are kept as pieces within 0.1 px
// of those that lived all along, so their one-pixel lines may take a
// neighbouring pixel; everything else is the same pixel for pixel.
bool PathPixelNear(const PixelCopy& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
                FromPixel(image.pixel(px, py)) == render::kPathColour)
                return true;
        }
    return false;
}

void ExpectSameUpToPathPixels(const PixelCopy& late, const PixelCopy& along)
{
    ASSERT_EQ(late.size(), along.size());
    int differing = 0, unexplained = 0;
    for (int y = 0; y < late.height(); ++y)
        for (int x = 0; x < late.width(); ++x) {
            const TColor a = FromPixel(late.pixel(x, y)), b = FromPixel(along.pixel(x, y));
            if (a == b)
                continue;
            ++differing;
            const bool explained = (a == render::kPathColour && PathPixelNear(along, x, y)) ||
                                   (b == render::kPathColour && PathPixelNear(late, x, y));
            unexplained += !explained;
        }
    EXPECT_EQ(unexplained, 0) << differing << " pixels differ";
}

TEST_F(ViewScene, ParticlesTurnedOnMidRunAreThoseThatLivedAllAlong)
{
    viewMenu.ChooseParticles(true);
    viewMenu.ChoosePaths(true);
    Family();
    Start();
    Ticks(70);

    ViewRun late;
    late.Family();
    late.Start();
    late.Ticks(70);
    late.RightPress();  // paused: the command redraws at once
    late.viewMenu.ChooseParticles(true);
    late.viewMenu.ChoosePaths(true);
    ExpectSamePositions(late.Positions(), Positions());
    ExpectSameUpToPathPixels(late.Shot(), Shot());
    late.RightPress();
    late.Ticks(5);
    Ticks(5);
    ExpectSamePositions(late.Positions(), Positions());
    ExpectSameUpToPathPixels(late.Shot(), Shot());
    // Off forgets them.
    late.viewMenu.ChooseParticles(false);
    EXPECT_FALSE(late.view.field);
    EXPECT_EQ(late.Count(render::kParticleColour), 0);
}

}  // namespace
