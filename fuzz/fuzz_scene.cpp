// Fuzzes the pointer dialogue and the animation tick on a scene without
// windows. The input is the size of the picture, then a sequence of events:
// pointer moves anywhere in the 32-bit range, clicks, presses, ticks, setting
// texts typed from a small alphabet, switches and drawing-area sizes, as
// tests/support/SceneScript.h reads them (without the view menu). After
// every event the scene is checked against a model of the step table, which
// also says which error (if any) the event must raise; every check that fails
// aborts with its reason.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/SceneScript.h"

using platform::clBlack;
using platform::clBlue;
using platform::clMaroon;
using platform::clRed;
using platform::clWhite;
using platform::FillStyle;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using scene::CheckBox;
using scene::EditField;
using scene::MouseButton;
using scene::Phase;
using scene::SceneState;
using scene::Sender;
using scene::StepNumber;
using scene_script::kFullHeight;
using scene_script::kFullWidth;
using scene_script::kMaxEvents;
using scene_script::Size;

// ---- counted canvas primitives --------------------------------------------------
// The linker sends the drawing code's calls of these through the wrappers.

namespace {
std::uint64_t lineTos = 0;
std::uint64_t ellipses = 0;
std::uint64_t floodFills = 0;
}  // namespace

extern "C" {
void __real__ZN8platform7TCanvas6LineToEii(TCanvas* canvas, int x, int y);
void __real__ZN8platform7TCanvas7EllipseEiiii(TCanvas* canvas, int x1, int y1, int x2, int y2);
void __real__ZN8platform7TCanvas9FloodFillEiiiNS_9FillStyleE(TCanvas* canvas, int x, int y, TColor colour,
                                                             FillStyle style);

void __wrap__ZN8platform7TCanvas6LineToEii(TCanvas* canvas, int x, int y)
{
    ++lineTos;
    __real__ZN8platform7TCanvas6LineToEii(canvas, x, y);
}
void __wrap__ZN8platform7TCanvas7EllipseEiiii(TCanvas* canvas, int x1, int y1, int x2, int y2)
{
    ++ellipses;
    __real__ZN8platform7TCanvas7EllipseEiiii(canvas, x1, y1, x2, y2);
}
void __wrap__ZN8platform7TCanvas9FloodFillEiiiNS_9FillStyleE(TCanvas* canvas, int x, int y, TColor colour,
                                                             FillStyle style)
{
    ++floodFills;
    __real__ZN8platform7TCanvas9FloodFillEiiiNS_9FillStyleE(canvas, x, y, colour, style);
}
}

namespace {

// The program's picture is 810 x 570. Every tick and every move on the
// drawing area copies all of it, which under the sanitizers is a fresh
// mapping each time (some milliseconds), so most inputs draw on a smaller
// picture and drawing area, of the size the input's first byte picks
// (scene_script::PictureSize); the handlers, the clipping and the checks are
// the same at every size.

// The picture and drawing-area size of the input being run.
Size area{kFullWidth, kFullHeight};

// A cylinder of no radius, or one larger than the picture, floods all of it,
// and a family may draw 98 members of 360 lines on each tick. The work budget
// of one input, in pixels copied or filled and lines drawn, keeps it well
// inside the per-input time-out, so that only a handler doing unbounded work
// reaches it: thirty copies of the full picture, or about as much time in
// lines. At the program's size, where each copy is a fresh mapping, it is
// six copies, which keeps those inputs from slowing the run down.
constexpr std::int64_t kFullPicture = std::int64_t{kFullWidth} * kFullHeight;
constexpr std::int64_t kWorkPerLine = 60;

std::int64_t WorkBudget()
{
    return (area.width == kFullWidth && area.height == kFullHeight ? 6 : 30) * kFullPicture;
}

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void Check(bool holds, const std::string& what)
{
    if (!holds)
        Fail(what);
}

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// ---- the model ------------------------------------------------------------------

// The integer format: leading blanks, a sign, one or more digits, nothing else.
std::optional<long long> ReadInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > kIntMax || value < kIntMin)
        return std::nullopt;
    return value;
}

// The real format with '.' as separator: blanks, a sign, digits with at most
// one separator and at least one digit, then an optional exponent.
std::optional<long double> ReadReal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    std::string c;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        c += static_cast<char>(text[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= u'0' && text[i] <= u'9') {
            c += static_cast<char>(text[i].unicode());
            ++digits;
        } else if (text[i] == u'.' && !point) {
            c += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            c += static_cast<char>(text[i++].unicode());
        int exponent = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponent)
            c += static_cast<char>(text[i].unicode());
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return std::strtold(c.c_str(), nullptr);
}

QString NotAnInteger(const QString& text)
{
    return u'\'' + text + QStringLiteral("' is not a valid integer value");
}

QString NotAReal(const QString& text)
{
    return u'\'' + text + QStringLiteral("' is not a valid floating point value");
}

enum class Kind { Convert, ZeroDivide, Other };

struct Failure {
    Kind kind;
    QString message;
    bool operator==(const Failure&) const = default;
};

std::string Describe(const std::optional<Failure>& f)
{
    if (!f)
        return "no error";
    const char* kind = f->kind == Kind::Convert      ? "EConvertError"
                       : f->kind == Kind::ZeroDivide ? "EZeroDivide"
                                                     : "other";
    return std::string(kind) + " \"" + Utf8(f->message) + "\"";
}

// Runs a handler; anything it lets out must be one of the program's errors.
template <class Handler>
std::optional<Failure> Run(Handler&& handler)
{
    try {
        handler();
        return std::nullopt;
    } catch (const platform::EConvertError& e) {
        return Failure{Kind::Convert, QString::fromStdU16String(e.Message())};
    } catch (const platform::EZeroDivide& e) {
        return Failure{Kind::ZeroDivide, QString::fromStdU16String(e.Message())};
    } catch (const platform::Exception& e) {
        return Failure{Kind::Other, QString::fromStdU16String(e.Message())};
    } catch (const std::exception& e) {
        Fail(std::string("a handler let out an exception of no program error class: ") + e.what());
    } catch (...) {
        Fail("a handler let out something that is no exception");
    }
}

// What the streamline family reads, and how many members it may draw.
struct Family {
    std::optional<Failure> failure;
    long long members = 0;
};

Family ReadFamily(const FakeControls& controls)
{
    Family family;
    const QString lines = QString::fromStdU16String(controls.text.at(EditField::NumLines));
    const std::optional<long double> n = ReadReal(lines);
    if (!n) {
        family.failure = Failure{Kind::Convert, NotAReal(lines)};
        return family;
    }
    const float count = static_cast<float>(*n);
    if (!(count > 1))
        return family;
    family.members = static_cast<long long>(std::ceil(static_cast<double>(count) - 1));
    const QString density = QString::fromStdU16String(controls.text.at(EditField::Gustota));
    if (!ReadInteger(density))
        family.failure = Failure{Kind::Convert, NotAnInteger(density)};
    return family;
}

// Everything an event may change, as the model expects it afterwards.
struct Expected {
    Phase step;
    bool timer;
    double time;
    std::optional<Failure> failure;
    int reports;
    long long members = 0;  // streamline members the event may draw
};

// The scene as the program wires it after the main window's first showing,
// with the plain stand-ins of the tests, at the input's size: the drawing
// area and the background of that size and the picture a blank copy.
struct Scene : SceneWiring {
    explicit Scene(Size size)
    {
        controls.text[EditField::Width] = QString::number(size.width).toStdU16String();
        controls.text[EditField::Height] = QString::number(size.height).toStdU16String();
        window.image.SetHeight(size.height);
        window.image.SetWidth(size.width);
        // The background shares the pixels of one blank bitmap of its size
        // kept for the whole run, which nothing may draw on either.
        state.Background.Assign(BlankOf(size));
        window.image.AssignPicture(state.Background);
    }

    static const TBitmap& BlankOf(Size size)
    {
        static std::map<std::pair<int, int>, TBitmap> blanks;
        TBitmap& blank = blanks[{size.width, size.height}];
        if (blank.Width() != size.width || blank.Height() != size.height) {
            blank.SetWidth(size.width);
            blank.SetHeight(size.height);
        }
        return blank;
    }
};

struct Fuzzed {
    explicit Fuzzed(Size size) : scene(size) {}
    Scene scene;
    QString lastTickFailure;
    int reports = 0;
    std::int64_t work = 0;
    bool clicked = false;
};

// The picture as it was at the last click, kept in one buffer while the
// inputs keep their size so that keeping it costs no new mapping.
QImage& SnapshotAtClick()
{
    static QImage image;
    if (image.width() != area.width || image.height() != area.height)
        image = QImage(area.width, area.height, QImage::Format_RGB32);
    return image;
}

bool SameAsAtClick(const QImage& image)
{
    const QImage& kept = SnapshotAtClick();
    return image.size() == kept.size() && image.format() == kept.format() &&
           std::memcmp(image.constBits(), kept.constBits(), static_cast<std::size_t>(kept.sizeInBytes())) == 0;
}

int reportsSeen = 0;

Expected Now(const Fuzzed& f)
{
    return {f.scene.state.Step, f.scene.window.timer, f.scene.state.Time, std::nullopt, f.reports};
}

void CheckSizes(const Fuzzed& f)
{
    const SceneState& s = f.scene.state;
    Check(s.Background.Width() == area.width && s.Background.Height() == area.height,
          "the background changed its size");
    const TBitmap& picture = f.scene.window.image.Picture();
    Check(picture.Width() == area.width && picture.Height() == area.height,
          "the picture is " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()));
    const bool snapshotBlank = s.Snapshot.Width() == 0 && s.Snapshot.Height() == 0;
    Check(snapshotBlank || (s.Snapshot.Width() == area.width && s.Snapshot.Height() == area.height),
          "the snapshot has a size of neither the background nor none");
    Check(s.ExportBuffer.Width() == 0 && s.ExportBuffer.Height() == 0, "the export buffer was touched");
}

void CheckOutcome(const Fuzzed& f, const Expected& e, const std::optional<Failure>& failure, const char* event)
{
    const std::string where = std::string(" after ") + event;
    Check(failure == e.failure, "expected " + Describe(e.failure) + ", got " + Describe(failure) + where);
    Check(f.scene.state.Step == e.step,
          "Step is " + std::to_string(StepNumber(f.scene.state.Step)) + ", the table says " +
              std::to_string(StepNumber(e.step)) + where);
    Check(f.scene.window.timer == e.timer, std::string("the timer is ") + (e.timer ? "off" : "on") + where);
    Check(f.scene.state.Time == e.time, "Time is " + std::to_string(f.scene.state.Time) + ", expected " +
                                            std::to_string(e.time) + where);
    Check(reportsSeen == e.reports,
          std::to_string(reportsSeen) + " reports, expected " + std::to_string(e.reports) + where);
    // Work: the axes, two arrowheads and a vector need 7 lines; each member of
    // the family two circles of 180 points; one cylinder and one fill.
    const std::uint64_t lineBound = 16 + 360 * static_cast<std::uint64_t>(e.members);
    Check(lineTos <= lineBound, std::to_string(lineTos) + " lines drawn, at most " + std::to_string(lineBound) +
                                    " allowed" + where);
    Check(ellipses <= 1 && floodFills <= 1, "more than one cylinder drawn" + where);
    CheckSizes(f);
}

void ResetCounters()
{
    lineTos = ellipses = floodFills = 0;
}

// The picture's copy, the lines and the fill of the cylinder's area (all of
// the picture when the outline does not close round the centre).
void Charge(Fuzzed& f)
{
    const double picture = static_cast<double>(area.width) * area.height;
    f.work += static_cast<std::int64_t>(picture) + kWorkPerLine * static_cast<std::int64_t>(lineTos);
    if (floodFills == 0)
        return;
    const double r = std::fabs(static_cast<double>(f.scene.state.Radius));
    f.work += static_cast<std::int64_t>(r < 2 ? picture : std::min(picture, 3.2 * (r + 2) * (r + 2)));
}

// ---- the events -------------------------------------------------------------------

// The pick of a vector at step 1 (or 2 with acceleration): nothing when the
// pointer rests on the centre, the division error with a zero divisor.
void ExpectVector(const SceneState& s, int X, int Y, long long divisor, Expected& e)
{
    if (X == s.CylinderX && Y == s.CylinderY)
        return;
    if (divisor == 0)
        e.failure = Failure{Kind::ZeroDivide, QStringLiteral("Floating point division by zero")};
}

void MoveOnImage(Fuzzed& f, int X, int Y)
{
    Scene& sc = f.scene;
    const SceneState& s = sc.state;
    Expected e = Now(f);
    const Phase before = s.Step;
    const double speedX = s.SpeedX, speedY = s.SpeedY, accelX = s.AccelX, accelY = s.AccelY;
    const int cylinderX = s.CylinderX, cylinderY = s.CylinderY, radius = s.Radius;
    std::optional<long long> placedRadius;
    bool picked = false;

    const QString divisorText = QString::fromStdU16String(sc.controls.text.at(EditField::Divisor));
    const std::optional<long long> divisor = ReadInteger(divisorText);
    if (!divisor) {
        e.failure = Failure{Kind::Convert, NotAnInteger(divisorText)};
    } else if (before == Phase::Placing) {
        const platform::TImage& area = sc.window.image;
        const auto fits = [&](std::int64_t r) {
            return X + r <= area.Width() && Y + r <= area.Height() && X - r >= 0 && Y - r >= 0;
        };
        const QString radiusText = QString::fromStdU16String(sc.controls.text.at(EditField::Radius));
        const std::optional<long long> typed = ReadInteger(radiusText);
        // The held radius decides; where it fails, a typed radius that fits
        // places all the same, and a text that is no number changes nothing.
        if (fits(radius)) {
            placedRadius = typed;
            if (!placedRadius)
                e.failure = Failure{Kind::Convert, NotAnInteger(radiusText)};
        } else if (typed && fits(*typed)) {
            placedRadius = typed;
        }
    } else if (before == Phase::Velocity ||
               (before == Phase::Acceleration && sc.controls.checked.at(CheckBox::SpeedUp))) {
        ExpectVector(s, X, Y, *divisor, e);
        picked = !e.failure && !(X == s.CylinderX && Y == s.CylinderY);
    } else if (before == Phase::Acceleration || before == Phase::Family) {
        e.step = Phase::Family;
        if (sc.window.ideal) {
            const Family family = ReadFamily(sc.controls);
            e.members = family.members;
            e.failure = family.failure;
            if (!family.failure)
                e.step = Phase::FamilyDrawn;
        }
    } else if (before == Phase::Ready) {
        e.step = Phase::Running;
        e.timer = true;
    } else if (before == Phase::Stopping) {
        e.step = Phase::Placing;
        e.time = 0;
        e.timer = false;
    }

    ResetCounters();
    const std::optional<Failure> failure = Run([&] { sc.steps.ImageMouseMove(Sender::Image, X, Y); });
    CheckOutcome(f, e, failure, "a move on the drawing area");
    Charge(f);

    const std::string at = " (move to " + std::to_string(X) + "," + std::to_string(Y) + " at step " +
        std::to_string(StepNumber(before)) + ")";
    if (placedRadius && !failure) {
        Check(s.CylinderX == X && s.CylinderY == Y && s.Radius == *placedRadius,
              "the cylinder is not where placed" + at);
    } else {
        Check(s.CylinderX == cylinderX && s.CylinderY == cylinderY, "the cylinder moved without a placing" + at);
        Check(s.Radius == radius, "the radius changed without a placing" + at);
    }
    if (picked) {
        // The components are the pointer's offset from the centre over the divisor.
        const double x = static_cast<double>(static_cast<long double>(std::int64_t{X} - cylinderX) / *divisor);
        const double y = static_cast<double>(static_cast<long double>(std::int64_t{Y} - cylinderY) / *divisor);
        const bool velocity = before == Phase::Velocity;
        Check((velocity ? s.SpeedX : s.AccelX) == x && (velocity ? s.SpeedY : s.AccelY) == y,
              "the picked vector is not the offset over the divisor" + at);
        Check(velocity ? (s.AccelX == accelX && s.AccelY == accelY) : (s.SpeedX == speedX && s.SpeedY == speedY),
              "picking one vector changed the other" + at);
    } else if (before == Phase::Acceleration && e.step != Phase::Acceleration) {
        Check(s.Accel == 0 && s.AccelX == 0 && s.AccelY == 0, "motion without acceleration kept one" + at);
    } else {
        Check(s.SpeedX == speedX && s.SpeedY == speedY, "the velocity changed without a pick" + at);
    }
    if (before == Phase::Stopping && e.step == Phase::Placing)
        Check(sc.window.line2.empty(), "the stop left the second line");
}

void MoveElsewhere(Fuzzed& f, Sender sender, int X, int Y)
{
    Scene& sc = f.scene;
    Expected e = Now(f);
    const QString divisorText = QString::fromStdU16String(sc.controls.text.at(EditField::Divisor));
    if (!ReadInteger(divisorText))
        e.failure = Failure{Kind::Convert, NotAnInteger(divisorText)};
    ResetCounters();
    const std::optional<Failure> failure = Run([&] { sc.steps.ImageMouseMove(sender, X, Y); });
    CheckOutcome(f, e, failure, "a move outside the drawing area");
    Check(lineTos == 0 && ellipses == 0, "a move outside the drawing area drew");
}

void Click(Fuzzed& f)
{
    Scene& sc = f.scene;
    Expected e = Now(f);
    // Every click counts one on, past the named phases too.
    e.step = Phase{StepNumber(e.step) + 1};
    ResetCounters();
    const std::optional<Failure> failure = Run([&] { sc.steps.ImageClick(); });
    CheckOutcome(f, e, failure, "a click");
    const QImage& picture = app::ImageOf(sc.window.image.Picture());
    Check(app::ImageOf(sc.state.Snapshot) == picture, "the snapshot is not the picture");
    Check(picture.format() == QImage::Format_RGB32, "the picture is not of RGB32 pixels");
    std::memcpy(SnapshotAtClick().bits(), picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes()));
    f.clicked = true;
}

void Press(Fuzzed& f, Sender sender, MouseButton button)
{
    Scene& sc = f.scene;
    Expected e = Now(f);
    const bool restores = sender == Sender::Image && button == MouseButton::Right &&
        (e.step == Phase::Acceleration || e.step == Phase::FamilyDrawn);
    if (sender == Sender::Image && button == MouseButton::Right) {
        if (e.step == Phase::Acceleration)
            e.step = Phase::Velocity;
        else if (e.step == Phase::FamilyDrawn)
            e.step = sc.controls.checked.at(CheckBox::SpeedUp) ? Phase::Acceleration : Phase::Velocity;
        else if (e.step == Phase::Running)
            e.timer = !e.timer;
    }
    const bool clearsLine2 = restores && sc.state.Step == Phase::Acceleration;
    ResetCounters();
    const std::optional<Failure> failure = Run([&] { sc.steps.ImageMouseDown(sender, button); });
    CheckOutcome(f, e, failure, "a press");
    Check(lineTos == 0 && ellipses == 0, "a press drew");
    if (restores)
        Check(SameAsAtClick(app::ImageOf(sc.window.image.Picture())), "stepping back did not restore the snapshot");
    if (clearsLine2)
        Check(sc.window.line2.empty(), "stepping back from the acceleration left the second line");
}

// A timer event, delivered only while the timer runs, as the window does.
void Tick(Fuzzed& f)
{
    Scene& sc = f.scene;
    if (!sc.window.timer || f.work >= WorkBudget())
        return;
    Expected e = Now(f);
    // The first tick of a run reports a failure anew.
    if (sc.state.Time == 0)
        f.lastTickFailure.clear();
    e.time += 1;
    if (sc.window.ideal) {
        const Family family = ReadFamily(sc.controls);
        e.members = family.members;
        if (family.failure && family.failure->message != f.lastTickFailure) {
            ++e.reports;
            f.lastTickFailure = family.failure->message;
        } else if (!family.failure) {
            f.lastTickFailure.clear();
        }
    } else {
        f.lastTickFailure.clear();
    }
    f.reports = e.reports;
    ResetCounters();
    // The tick reports its own failures; nothing may leave it.
    const std::optional<Failure> failure = Run([&] { sc.tick.TimerTimer(); });
    CheckOutcome(f, e, failure, "a tick");
    Charge(f);
}

void Apply(Fuzzed& f, const scene_script::Event& e)
{
    using scene_script::EventKind;
    Scene& sc = f.scene;
    switch (e.kind) {
    case EventKind::MoveOnImage:
        if (f.work < WorkBudget())
            MoveOnImage(f, e.x, e.y);
        break;
    case EventKind::MoveNearCentre: {
        // Onto the centre or right beside it.
        const auto near = [](int c, int d) {
            return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{c} + d, kIntMin, kIntMax));
        };
        const int x = near(sc.state.CylinderX, e.x);
        const int y = near(sc.state.CylinderY, e.y);
        if (f.work < WorkBudget())
            MoveOnImage(f, x, y);
        break;
    }
    case EventKind::MoveElsewhere: MoveElsewhere(f, e.sender, e.x, e.y); break;
    case EventKind::Click:
    // A double click is one click: its second press is no click.
    case EventKind::DoubleClick: Click(f); break;
    case EventKind::Press: Press(f, e.sender, e.button); break;
    case EventKind::Ticks:
        for (int i = 0; i < e.count; ++i)
            Tick(f);
        break;
    case EventKind::Type: sc.controls.text[e.field] = e.text; break;
    case EventKind::Toggle: {
        bool& box = sc.controls.checked[e.box];
        box = !box;
        break;
    }
    case EventKind::FluidMode: sc.window.ideal = !sc.window.ideal; break;
    case EventKind::AreaSize:
        // As the dialog's accept applies them: the height first.
        sc.window.image.SetHeight(e.y);
        sc.window.image.SetWidth(e.x);
        break;
    case EventKind::Colour: sc.controls.colour[e.colourButton] = e.colour; break;
    case EventKind::Particles:
    case EventKind::Paths:
    case EventKind::ChooseFrame:
    case EventKind::Pressure:
    case EventKind::Force:
        // The model has no view: its inputs are read without the menu.
        Fail("a view menu event in a fuzzer input");
    }
}

bool Blank(const QImage& image)
{
    if (image.format() != QImage::Format_RGB32)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](std::uint32_t p) { return p == 0xFFFFFFFFu; }))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetDecimalSeparator(u'.');
    platform::SetErrorSink([](const std::u16string&) { ++reportsSeen; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    scene_script::Decoder script(data, size);
    area = script.Area();
    Fuzzed f(area);
    reportsSeen = 0;
    CheckSizes(f);
    for (int events = 0; script.More() && events < kMaxEvents; ++events)
        Apply(f, script.Next());
    // Drawing on the picture never reaches the pixels it was copied from.
    Check(Blank(app::ImageOf(f.scene.state.Background)), "the background was drawn on");
    if (f.clicked)
        Check(SameAsAtClick(app::ImageOf(f.scene.state.Snapshot)), "the snapshot was drawn on");
    return 0;
}
