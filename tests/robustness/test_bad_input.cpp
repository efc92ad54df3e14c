// Every edit field of the settings dialog given texts a user may type (or the
// program may hold), each followed by a whole experiment through the real
// windows: the row states the reports shown and what was drawn, and that the
// next experiment works once the field is put back to its default.

#include "tests/robustness/RealWindows.h"
#include "tests/support/Strings.h"

#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

using platform::clRed;
using scene::EditField;
using scene::Phase;

using namespace robustness;

namespace {

// How the text got into the field: typed into the open dialog and accepted,
// or set while the dialog was closed, which only a program state bypassing
// the accept can give.
enum class Entry { Accepted, Bypassed };

// What one experiment showed.
struct Outcome {
    QStringList reports;    // as displayed, in order
    bool placed = false;    // the cylinder stands at the placing point
    bool picked = false;    // the velocity was taken and its arrow drawn
    bool family = false;    // the streamline dots are on the picture
    bool animated = false;  // ticks ran and drew the cylinder where the motion puts it
    bool saved = false;     // the file holds the composed picture
    Phase step = Phase::Placing;  // Step when the experiment is over
    bool timer = false;  // the timer then
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os << "{reports [" << o.reports.join(" | ").toStdString() << "], placed " << o.placed << ", picked " << o.picked
       << ", family " << o.family << ", animated " << o.animated << ", saved " << o.saved << ", step "
       << scene::StepNumber(o.step) << ", timer " << o.timer << "}";
    return os;
}

// The experiment done right: everything drawn, stopped at the end.
const Outcome kWorks{{}, true, true, true, true, true, Phase::Placing, false};

Outcome Reported(QStringList reports, Outcome o)
{
    o.reports = std::move(reports);
    return o;
}

// The same with parts missing.
Outcome Without(std::initializer_list<bool Outcome::*> parts)
{
    Outcome o = kWorks;
    for (bool Outcome::*part : parts)
        o.*part = false;
    return o;
}

struct Experiment {
    QPoint place;
    QPoint velocity;  // the pointer's offset from the centre for the velocity
};

// The cylinder is placed, given its velocity, the family drawn, the animation
// started, three ticks delivered, the picture saved, the animation stopped.
Outcome RunExperiment(const Experiment& e, const QString& path)
{
    Outcome o;
    scene::SceneState& s = Program().Scene();
    const qsizetype reportsBefore = Reports().size();
    const int x = e.place.x(), y = e.place.y();
    const int vx = x + e.velocity.x(), vy = y + e.velocity.y();

    Move(x, y);
    o.placed = s.CylinderX == x && s.CylinderY == y && ColourNear(x, y, clRed);
    Click();

    const double speedX = s.SpeedX, speedY = s.SpeedY;
    Move(vx, vy);
    o.picked = (s.SpeedX != speedX || s.SpeedY != speedY) && PixelIs(vx, vy, kVectorColour);
    Click();

    Move(vx + 1, vy);
    o.family = CountPixels(Picture(), platform::clBlue) > 0;
    Click();

    Move(vx + 2, vy);
    const double timeBefore = s.Time;
    if (DeliverTicks(3) == 3) {
        const QPoint centre = CylinderNow();
        o.animated = s.Time == timeBefore + 3 && ColourNear(centre.x(), centre.y(), clRed);
    }

    SaveThroughMenu(path);
    o.saved = SavedAsComposed(path);

    Click();
    Move(vx + 3, vy);
    o.step = s.Step;
    o.timer = Program().Form1->Timer->Enabled();
    o.reports = Reports().mid(reportsBefore);
    return o;
}

struct Row {
    const char* name;
    EditField field;
    QString text;
    Entry entry;
    // The accept's report; a failing accept leaves the dialog open, and the
    // user puts the field right there before closing it.
    QString acceptReport;
    // The field's text after the accept, where the accept changes it.
    std::optional<QString> textAfterAccept;
    Outcome outcome;
    // The experiment after the field is back at its default.
    Outcome mended = kWorks;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

const QString kInt = QStringLiteral("' is not a valid integer value.");
const QString kReal = QStringLiteral("' is not a valid floating point value.");

QString NotInt(const QString& text)
{
    return u'\'' + text + kInt;
}

QString NotReal(const QString& text)
{
    return u'\'' + text + kReal;
}

using E = EditField;
using O = Outcome;

// The radius is read when a cylinder is placed; the placing test uses the
// radius held from before. A failed read leaves the cylinder at the origin
// with radius 0, whose family has no strength and whose fill floods the picture.
const Outcome kNotPlaced = Without({&O::placed, &O::family});
// Without lines to draw (none asked for, no strength, or all inside the cylinder).
const Outcome kNoFamily = Without({&O::family});
// The family read fails at the move after the velocity: Step stays 3, the
// next click makes it 4, where moves do nothing; the last two events then
// start the animation (5 -> 6).
const Outcome kFamilyFailed = [] {
    Outcome o = Without({&O::family, &O::animated});
    o.step = Phase::Running;
    o.timer = true;
    return o;
}();
// A divisor that is no number fails every move: only the clicks advance.
const Outcome kEveryMoveFails = [] {
    Outcome o = Without({&O::placed, &O::picked, &O::family, &O::animated});
    o.step = Phase::FamilyDrawn;
    return o;
}();

const std::vector<Row> kRows{
    // ---- radius: three characters, read when placing
    {"RadiusNotANumber", E::Radius, "x", Entry::Accepted, {}, {}, Reported({NotInt("x")}, kNotPlaced)},
    {"RadiusEmpty", E::Radius, "", Entry::Accepted, {}, {}, Reported({NotInt("")}, kNotPlaced)},
    {"RadiusZero", E::Radius, "0", Entry::Accepted, {}, {}, kNoFamily},
    {"RadiusNegative", E::Radius, "-1", Entry::Accepted, {}, {}, kWorks},
    // Covers the whole picture, so every member lies inside it. Once held, it
    // fails the placing test everywhere in an area of at most 999 x 999; the
    // radius put back in the dialog is then tried instead, and places again.
    {"RadiusLargest", E::Radius, "999", Entry::Accepted, {}, {}, kNoFamily},
    {"RadiusSmallest", E::Radius, "-99", Entry::Accepted, {}, {}, kWorks},
    {"RadiusFraction", E::Radius, "1.5", Entry::Accepted, {}, {}, Reported({NotInt("1.5")}, kNotPlaced)},

    // ---- number of lines: two characters, a real number, read with the family
    {"LinesNotANumber", E::NumLines, "x", Entry::Accepted, {}, {}, Reported({NotReal("x")}, kFamilyFailed)},
    {"LinesEmpty", E::NumLines, "", Entry::Accepted, {}, {}, Reported({NotReal("")}, kFamilyFailed)},
    {"LinesZero", E::NumLines, "0", Entry::Accepted, {}, {}, kNoFamily},
    {"LinesNegative", E::NumLines, "-1", Entry::Accepted, {}, {}, kNoFamily},
    {"LinesLargest", E::NumLines, "99", Entry::Accepted, {}, {}, kWorks},
    {"LinesSmallest", E::NumLines, "-9", Entry::Accepted, {}, {}, kNoFamily},
    {"LinesFraction", E::NumLines, ".5", Entry::Accepted, {}, {}, kNoFamily},

    // ---- divisor: three characters, read at every move; the accept reads it
    // and makes anything below 5 into 5
    {"DivisorNotANumber", E::Divisor, "x", Entry::Accepted, NotInt("x"), {}, kWorks},
    {"DivisorEmpty", E::Divisor, "", Entry::Accepted, NotInt(""), {}, kWorks},
    {"DivisorZero", E::Divisor, "0", Entry::Accepted, {}, "5", kWorks},
    {"DivisorNegative", E::Divisor, "-1", Entry::Accepted, {}, "5", kWorks},
    // 0.3 pixels a tick: the family lies inside the cylinder.
    {"DivisorLargest", E::Divisor, "999", Entry::Accepted, {}, "999", kNoFamily},
    {"DivisorSmallest", E::Divisor, "-99", Entry::Accepted, {}, "5", kWorks},
    {"DivisorFraction", E::Divisor, "1.5", Entry::Accepted, NotInt("1.5"), {}, kWorks},
    {"DivisorNotANumberHeld", E::Divisor, "x", Entry::Bypassed, {}, {},
     Reported(QStringList(5, NotInt("x")), kEveryMoveFails)},
    {"DivisorEmptyHeld", E::Divisor, "", Entry::Bypassed, {}, {},
     Reported(QStringList(5, NotInt("")), kEveryMoveFails)},
    {"DivisorFractionHeld", E::Divisor, "1.5", Entry::Bypassed, {}, {},
     Reported(QStringList(5, NotInt("1.5")), kEveryMoveFails)},
    // The velocity's division fails and keeps the old (zero) velocity; the
    // cylinder then stands still under the ticks.
    {"DivisorZeroHeld", E::Divisor, "0", Entry::Bypassed, {}, {},
     Reported({"Floating point division by zero."}, Without({&O::picked, &O::family}))},

    // ---- width and height: three characters, read only by the accept, which
    // sizes the drawing area (not the picture); no point of an area of no
    // width or height passes the placing test
    {"WidthNotANumber", E::Width, "x", Entry::Accepted, NotInt("x"), {}, kWorks},
    {"WidthEmpty", E::Width, "", Entry::Accepted, NotInt(""), {}, kWorks},
    {"WidthZero", E::Width, "0", Entry::Accepted, {}, {}, kNotPlaced},
    {"WidthNegative", E::Width, "-1", Entry::Accepted, {}, {}, kNotPlaced},
    {"WidthLargest", E::Width, "999", Entry::Accepted, {}, {}, kWorks},
    {"WidthSmallest", E::Width, "-99", Entry::Accepted, {}, {}, kNotPlaced},
    {"WidthFraction", E::Width, "1.5", Entry::Accepted, NotInt("1.5"), {}, kWorks},
    {"WidthNotANumberHeld", E::Width, "x", Entry::Bypassed, {}, {}, kWorks},
    {"HeightNotANumber", E::Height, "x", Entry::Accepted, NotInt("x"), {}, kWorks},
    {"HeightEmpty", E::Height, "", Entry::Accepted, NotInt(""), {}, kWorks},
    {"HeightZero", E::Height, "0", Entry::Accepted, {}, {}, kNotPlaced},
    {"HeightNegative", E::Height, "-1", Entry::Accepted, {}, {}, kNotPlaced},
    {"HeightLargest", E::Height, "999", Entry::Accepted, {}, {}, kWorks},
    {"HeightSmallest", E::Height, "-99", Entry::Accepted, {}, {}, kNotPlaced},
    {"HeightFraction", E::Height, "1.5", Entry::Accepted, NotInt("1.5"), {}, kWorks},
    {"HeightNotANumberHeld", E::Height, "x", Entry::Bypassed, {}, {}, kWorks},

    // ---- density: three characters, read with the family when it has members
    {"DensityNotANumber", E::Gustota, "x", Entry::Accepted, {}, {}, Reported({NotInt("x")}, kFamilyFailed)},
    {"DensityEmpty", E::Gustota, "", Entry::Accepted, {}, {}, Reported({NotInt("")}, kFamilyFailed)},
    {"DensityZero", E::Gustota, "0", Entry::Accepted, {}, {}, kNoFamily},
    {"DensityNegative", E::Gustota, "-1", Entry::Accepted, {}, {}, kWorks},
    {"DensityLargest", E::Gustota, "999", Entry::Accepted, {}, {}, kWorks},
    {"DensitySmallest", E::Gustota, "-99", Entry::Accepted, {}, {}, kWorks},
    {"DensityFraction", E::Gustota, "1.5", Entry::Accepted, {}, {}, Reported({NotInt("1.5")}, kFamilyFailed)},
};

class BadInput : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FreshProgram();
    }
    void TearDown() override
    {
        Program().Form1->Timer->SetEnabled(false);
        EXPECT_FALSE(Program().Form2->isVisible());
    }

    QTemporaryDir dir;
};

TEST_P(BadInput, ReportsOrDrawsThenWorksOnceMended)
{
    const Row& row = GetParam();
    QLineEdit* edit = Edit(row.field);

    if (row.entry == Entry::Accepted) {
        WithDialog(ItemShowing(row.field), [&] {
            edit->setText(row.text);
            ASSERT_EQ(edit->text(), row.text) << "the field does not take the text whole";
            PressAccept();
            if (row.acceptReport.isEmpty()) {
                EXPECT_TRUE(Reports().isEmpty()) << Reports().join('\n').toStdString();
                EXPECT_FALSE(Program().Form2->isVisible());
            } else {
                EXPECT_EQ(Reports(), QStringList{row.acceptReport});
                ASSERT_TRUE(Program().Form2->isVisible()) << "a failing accept closed the dialog";
                edit->setText(Q(scene::defaults::Text(row.field)));
                PressAccept();
            }
        });
        if (row.textAfterAccept) {
            EXPECT_EQ(edit->text(), *row.textAfterAccept);
        }
    } else {
        edit->setText(row.text);
    }
    Reports().clear();

    const Outcome outcome = RunExperiment({{200, 300}, {300, 0}}, dir.filePath(QStringLiteral("first.bmp")));
    EXPECT_EQ(outcome, row.outcome);
    EXPECT_EQ(Program().Scene().Background.Width(), kWidth);
    EXPECT_EQ(Program().Scene().Background.Height(), kHeight);
    EXPECT_EQ(Program().Form1->Area().Picture().Width(), kWidth);
    EXPECT_EQ(Program().Form1->Area().Picture().Height(), kHeight);

    // Put right in the dialog as a user does, then back to placing.
    if (outcome.timer)
        RightPress();
    WithDialog(ItemShowing(row.field), [&] {
        edit->setText(Q(scene::defaults::Text(row.field)));
        PressAccept();
    });
    Reports().clear();
    ASSERT_NO_FATAL_FAILURE(BackToPlacing(600, 100));
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join('\n').toStdString();
    Reports().clear();

    const Outcome mended = RunExperiment({{330, 260}, {240, -30}}, dir.filePath(QStringLiteral("second.bmp")));
    EXPECT_EQ(mended, row.mended);
}

INSTANTIATE_TEST_SUITE_P(Fields, BadInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

[[maybe_unused]] const auto* const windows = ::testing::AddGlobalTestEnvironment(new RealWindows);

}  // namespace
