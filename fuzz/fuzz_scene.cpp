// Fuzzes the pointer dialogue and the animation tick on a scene without
// windows. The input is the size of the picture, then a sequence of events:
// pointer moves anywhere in the 32-bit range, clicks, presses, ticks, setting
// texts typed from a small alphabet, switches and drawing-area sizes. After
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
// picture and drawing area, of the size the input's first byte picks; the
// handlers, the clipping and the checks are the same at every size.
constexpr int kFullWidth = 810;
constexpr int kFullHeight = 570;

struct Size {
    int width, height;
};

// The picture and drawing-area size of the input being run.
Size area{kFullWidth, kFullHeight};

// One input in sixty-four is at the program's size; the others at sizes from
// a tenth of it to a single pixel and thin strips, which put the picture's
// edges under every kind of line.
Size PictureSize(std::uint8_t selector)
{
    static constexpr Size small[] = {{81, 57}, {64, 48}, {120, 90}, {33, 21}, {1, 1}, {7, 150}, {150, 7}, {2, 3}};
    if (selector % 64 == 63)
        return {kFullWidth, kFullHeight};
    return small[selector % std::size(small)];
}

// A cylinder of no radius, or one larger than the picture, floods all of it,
// and a family may draw 98 members of 360 lines on each tick. The work budget
// of one input, in pixels copied or filled and lines drawn, keeps it well
// inside the per-input time-out, so that only a handler doing unbounded work
// reaches it: thirty copies of the full picture, or about as much time in
// lines. At the program's size, where each copy is a fresh mapping, it is
// six copies, which keeps those inputs from slowing the run down.
constexpr int kMaxEvents = 400;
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

// ---- the input --------------------------------------------------------------------

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return pos_ < size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(U16()) | static_cast<std::uint32_t>(U16()) << 16; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Pointer coordinates: mostly around the drawing area (for the program's
// size from -250 to 1049, and in proportion for the others), else at the
// limits.
int Coordinate(Input& in)
{
    const std::int32_t extremes[] = {kIntMin,         kIntMin + 1, kIntMin / 2,    -1000000, -32768,     -31,
                                     -1,              0,           1,              29,       30,         31,
                                     area.height - 1, area.height, area.width - 1, area.width, 32767,    1000000,
                                     kIntMax / 2,     kIntMax - 810, kIntMax - 1,  kIntMax};
    switch (in.Byte() % 4) {
    case 0:
    case 1: {
        const int range = std::max(1, area.width * 1300 / kFullWidth);
        return static_cast<int>(in.U16() % range) - area.width * 250 / kFullWidth;
    }
    case 2: return extremes[in.Byte() % std::size(extremes)];
    default: return static_cast<std::int32_t>(in.U32());
    }
}

int AreaSide(Input& in)
{
    const std::int32_t sides[] = {area.width, area.height, 0, -1, -99, 1, 60, 999, kIntMin, kIntMax};
    if (in.Byte() % 2 == 0)
        return sides[in.Byte() % std::size(sides)];
    return static_cast<std::int16_t>(in.U16());
}

// What a user can type: the field's length at most, from an alphabet that
// covers every part of the number formats and a few things outside them.
QString TypedText(Input& in, int maxLength)
{
    static constexpr char alphabet[] = "0123456789-+.,e x";
    const int length = in.Byte() % (maxLength + 1);
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(alphabet[in.Byte() % (sizeof alphabet - 1)]);
    return text;
}

int MaxLength(EditField field)
{
    return scene::settings_table::Row(field).maxLength;
}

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

void Event(Fuzzed& f, Input& in)
{
    Scene& sc = f.scene;
    switch (in.Byte() % 20) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const int x = Coordinate(in);
        const int y = Coordinate(in);
        if (f.work < WorkBudget())
            MoveOnImage(f, x, y);
        break;
    }
    case 4: {
        // Onto the centre or right beside it.
        const auto near = [&](int c) {
            const std::int64_t v = std::int64_t{c} + static_cast<int>(in.Byte() % 5) - 2;
            return static_cast<int>(std::clamp<std::int64_t>(v, kIntMin, kIntMax));
        };
        const int x = near(sc.state.CylinderX);
        const int y = near(sc.state.CylinderY);
        if (f.work < WorkBudget())
            MoveOnImage(f, x, y);
        break;
    }
    case 5: {
        const int x = Coordinate(in);
        const int y = Coordinate(in);
        MoveElsewhere(f, in.Byte() % 2 ? Sender::Form : Sender::Other, x, y);
        break;
    }
    case 6:
    case 7:
    case 8:
        Click(f);
        break;
    case 9:
        // A double click is one click: its second press is no click.
        Click(f);
        break;
    case 10:
    case 11:
        Press(f, Sender::Image, MouseButton::Right);
        break;
    case 12: {
        static constexpr MouseButton buttons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
        Press(f, in.Byte() % 2 ? Sender::Image : Sender::Other, buttons[in.Byte() % 3]);
        break;
    }
    case 13:
    case 14: {
        const int count = 1 + in.Byte() % 16;
        for (int i = 0; i < count; ++i)
            Tick(f);
        break;
    }
    case 15: {
        const auto& rows = scene::settings_table::kEdits;
        const EditField field = rows[in.Byte() % std::size(rows)].field;
        sc.controls.text[field] = TypedText(in, MaxLength(field)).toStdU16String();
        break;
    }
    case 16: {
        const auto& rows = scene::settings_table::kChecks;
        bool& box = sc.controls.checked[rows[in.Byte() % std::size(rows)].box];
        box = !box;
        break;
    }
    case 17:
        sc.window.ideal = !sc.window.ideal;
        break;
    case 18: {
        // As the dialog's accept applies them: the height first.
        const int width = AreaSide(in);
        const int height = AreaSide(in);
        sc.window.image.SetHeight(height);
        sc.window.image.SetWidth(width);
        break;
    }
    default: {
        const auto& rows = scene::settings_table::kColourButtons;
        static constexpr TColor colours[] = {clRed, clWhite, clBlack, clBlue, clMaroon, scene::defaults::kVectorColour};
        const scene::ColourButton button = rows[in.Byte() % std::size(rows)].button;
        sc.controls.colour[button] = colours[in.Byte() % std::size(colours)];
        break;
    }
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
    Input in(data, size);
    area = PictureSize(in.Byte());
    Fuzzed f(area);
    reportsSeen = 0;
    CheckSizes(f);
    for (int events = 0; in.More() && events < kMaxEvents; ++events)
        Event(f, in);
    // Drawing on the picture never reaches the pixels it was copied from.
    Check(Blank(app::ImageOf(f.scene.state.Background)), "the background was drawn on");
    if (f.clicked)
        Check(SameAsAtClick(app::ImageOf(f.scene.state.Snapshot)), "the snapshot was drawn on");
    return 0;
}
