// Replays scripts of scene events (tests/support/SceneScript.h) on a scene
// wired as the fuzzer wires it, and prints one line per script: its name and
// a digest of everything the user would see after every event, the picture's
// pixels, the two information lines and the error reports. The same scripts
// must give the same lines in every build of the core, native or WebAssembly.
//
//   scene_replay [--verbose] [--generated N] [--only NAME] [FILE or FOLDER...]
//
// The files (a folder's files in the order of their names) are replayed as
// the fuzzer reads its inputs; then N scripts generated from a fixed seed,
// named generated-0001 and on, which also use the "Вид" menu. --verbose
// prints each event and what it left before the script's line; --only
// replays the script of that name alone. A summary goes to standard error.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/SceneScript.h"

using scene::CheckBox;
using scene::EditField;
using scene::Phase;
using scene_script::Event;
using scene_script::EventKind;
using scene_script::Size;
using scene_script::Writer;

namespace {

// FNV-1a, 64 bits; the picture is folded a pixel word at a time.
class Fnv {
public:
    void Byte(std::uint8_t b)
    {
        hash_ ^= b;
        hash_ *= kPrime;
    }
    void Word(std::uint64_t w)
    {
        hash_ ^= w;
        hash_ *= kPrime;
    }
    void Text(const std::string& s)
    {
        Word(s.size());
        for (const char c : s)
            Byte(static_cast<std::uint8_t>(c));
    }
    std::uint64_t Value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash_ = 14695981039346656037ULL;
};

std::string Hex(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::uint64_t PictureHash(const platform::TBitmap& picture)
{
    Fnv h;
    h.Word(static_cast<std::uint32_t>(picture.Width()));
    h.Word(static_cast<std::uint32_t>(picture.Height()));
    if (const std::uint32_t* bits = picture.Bits()) {
        const std::size_t n = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
        for (std::size_t i = 0; i < n; ++i)
            h.Word(bits[i]);
    }
    return h.Value();
}

// The reports of the event being replayed, as the error box would show them.
std::vector<std::u16string> reports;

// The box's title: the program's file name, as the installed program has it.
const std::u16string& ReportTitle()
{
    static const std::u16string title = platform::ApplicationTitle(u"/usr/bin/cylflow");
    return title;
}

// The fuzzer's blank background, kept apart from the scene so that it
// outlives the bitmaps drawn from it.
struct Blank {
    explicit Blank(Size size)
    {
        bitmap.SetWidth(size.width);
        bitmap.SetHeight(size.height);
    }
    platform::TBitmap bitmap;
};

// The scene as the fuzzer builds it: the drawing area, the background and
// the size fields at the script's size, the picture a blank copy.
struct Replay : Blank, SceneWiring {
    explicit Replay(Size size) : Blank(size)
    {
        controls.text[EditField::Width] = platform::FromUtf8(std::to_string(size.width));
        controls.text[EditField::Height] = platform::FromUtf8(std::to_string(size.height));
        window.image.SetHeight(size.height);
        window.image.SetWidth(size.width);
        state.Background.Assign(bitmap);
        window.image.AssignPicture(state.Background);
    }
};

struct Summary {
    long scripts = 0;
    long events = 0;
    long ticks = 0;          // delivered ticks
    long familyTicks = 0;    // of which in the ideal fluid and with no failure
    long particleTicks = 0;  // of which with the fluid particles on
    long pathTicks = 0;      // of which with their paths too
    long cylinderFrameTicks = 0;
    long pressureTicks = 0;  // with the pressure's colours
    long forceTicks = 0;     // with the force
    long reports = 0;
    long scriptsReported = 0;
    long scriptsFamilyTicks = 0;
};

class Runner {
public:
    Runner(bool verbose, Summary& summary) : verbose_(verbose), summary_(summary) {}

    std::uint64_t Run(const std::vector<std::uint8_t>& bytes, scene_script::DecodeOptions options)
    {
        scene_script::Decoder decoder(bytes.data(), bytes.size(), options);
        Replay scene(decoder.Area());
        digest_ = Fnv();
        index_ = 0;
        const long reportsBefore = summary_.reports, familyBefore = summary_.familyTicks;
        for (int events = 0; decoder.More() && events < scene_script::kMaxEvents; ++events) {
            const Event e = decoder.Next();
            ++index_;
            ++summary_.events;
            Apply(scene, e);
        }
        ++summary_.scripts;
        summary_.scriptsReported += summary_.reports != reportsBefore;
        summary_.scriptsFamilyTicks += summary_.familyTicks != familyBefore;
        return digest_.Value();
    }

private:
    // Every handler runs as the window runs it, its failures reported.
    template <class Handler>
    static void Guarded(Handler&& handler)
    {
        platform::Guarded(handler);
    }

    void Apply(Replay& sc, const Event& e)
    {
        reports.clear();
        switch (e.kind) {
        case EventKind::MoveOnImage:
            Guarded([&] { sc.steps.ImageMouseMove(scene::Sender::Image, e.x, e.y); });
            break;
        case EventKind::MoveNearCentre: {
            const auto near = [](int c, int d) {
                return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{c} + d, INT32_MIN, INT32_MAX));
            };
            const int x = near(sc.state.CylinderX, e.x), y = near(sc.state.CylinderY, e.y);
            Guarded([&] { sc.steps.ImageMouseMove(scene::Sender::Image, x, y); });
            break;
        }
        case EventKind::MoveElsewhere: Guarded([&] { sc.steps.ImageMouseMove(e.sender, e.x, e.y); }); break;
        case EventKind::Click:
        case EventKind::DoubleClick: Guarded([&] { sc.steps.ImageClick(); }); break;
        case EventKind::Press: Guarded([&] { sc.steps.ImageMouseDown(e.sender, e.button); }); break;
        case EventKind::Ticks: {
            int delivered = 0;
            for (int i = 0; i < e.count; ++i) {
                if (!sc.window.timer)
                    break;
                Guarded([&] { sc.tick.TimerTimer(); });
                Count(sc);
                Record(sc, e, ++delivered);
                reports.clear();
            }
            if (delivered == 0)
                Record(sc, e, 0);
            return;
        }
        case EventKind::Type: sc.controls.text[e.field] = e.text; break;
        case EventKind::Toggle: sc.controls.checked[e.box] = !sc.controls.checked[e.box]; break;
        case EventKind::FluidMode: sc.window.ideal = !sc.window.ideal; break;
        case EventKind::AreaSize:
            sc.window.image.SetHeight(e.y);
            sc.window.image.SetWidth(e.x);
            break;
        case EventKind::Colour: sc.controls.colour[e.colourButton] = e.colour; break;
        case EventKind::Particles: Guarded([&] { sc.viewMenu.ChooseParticles(!sc.view.Particles); }); break;
        case EventKind::Paths: Guarded([&] { sc.viewMenu.ChoosePaths(!sc.view.Paths); }); break;
        case EventKind::ChooseFrame: Guarded([&] { sc.viewMenu.ChooseFrame(e.frame); }); break;
        case EventKind::Pressure: Guarded([&] { sc.viewMenu.ChoosePressure(!sc.view.Pressure); }); break;
        case EventKind::Force: Guarded([&] { sc.viewMenu.ChooseForce(!sc.view.Force); }); break;
        }
        Record(sc, e, 0);
    }

    void Count(const Replay& sc)
    {
        ++summary_.ticks;
        if (!sc.window.ideal || !sc.tick.StandingFailure().empty())
            return;
        ++summary_.familyTicks;
        summary_.particleTicks += sc.view.Particles;
        summary_.pathTicks += sc.view.Particles && sc.view.Paths;
        summary_.cylinderFrameTicks += sc.view.frame == scene::Frame::Cylinder;
        summary_.pressureTicks += sc.view.Pressure;
        summary_.forceTicks += sc.view.Force;
    }

    // Folds what the event left into the script's digest: the picture, the
    // lines and the reports with their title.
    void Record(const Replay& sc, const Event& e, int tick)
    {
        const std::uint64_t picture = PictureHash(sc.window.image.Picture());
        const std::string line1 = platform::ToUtf8(sc.window.line1), line2 = platform::ToUtf8(sc.window.line2);
        digest_.Word(static_cast<std::uint64_t>(index_) << 8 | static_cast<std::uint64_t>(tick));
        digest_.Word(picture);
        digest_.Text(line1);
        digest_.Text(line2);
        digest_.Word(reports.size());
        summary_.reports += static_cast<long>(reports.size());
        const std::string title = platform::ToUtf8(ReportTitle());
        for (const std::u16string& report : reports) {
            digest_.Text(title);
            digest_.Text(platform::ToUtf8(report));
        }
        if (!verbose_)
            return;
        std::string line = "  " + std::to_string(index_);
        if (tick > 0)
            line += "." + std::to_string(tick);
        line += " " + scene_script::Describe(e) + " | step " + std::to_string(scene::StepNumber(sc.state.Step)) +
                " | picture " + std::to_string(sc.window.image.Picture().Width()) + "x" +
                std::to_string(sc.window.image.Picture().Height()) + " " + Hex(picture) + " | line1 \"" + line1 +
                "\" | line2 \"" + line2 + "\"";
        for (const std::u16string& report : reports)
            line += " | report " + title + ": \"" + platform::ToUtf8(report) + "\"";
        std::printf("%s\n", line.c_str());
    }

    bool verbose_;
    Summary& summary_;
    Fnv digest_;
    int index_ = 0;
};

// ---- the generated scripts ------------------------------------------------------

// SplitMix64: the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From lo to hi, both included.
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Between(0, 99) < percent; }
    template <class T, std::size_t n>
    const T& Pick(const T (&table)[n])
    {
        return table[Next() % n];
    }

private:
    std::uint64_t state_;
};

// Texts each field takes, and texts of the alphabet that no field takes.
std::string GoodText(Random& r, EditField field)
{
    switch (field) {
    case EditField::Radius: return std::to_string(r.Between(3, 45));
    case EditField::NumLines: {
        static constexpr const char* lines[] = {"0", "1", "2", "3", "5", "8", "12", "20", "2.5", "1e1", " 6", "+4"};
        return r.Pick(lines);
    }
    case EditField::Divisor: {
        // Small divisors make fast cylinders, past which the particles take
        // many steps a tick.
        static constexpr const char* divisors[] = {"5", "10", "20", "20", "40", "100", "-7", "0"};
        return r.Pick(divisors);
    }
    case EditField::Gustota: return std::to_string(r.Between(0, 4));
    default: return std::to_string(r.Between(1, 999));
    }
}

std::string BadText(Random& r, int maxLength)
{
    static constexpr const char* bad[] = {"", "x", "1,5", "e", "-", ".", "1e", "5 5", "+-1", "1.5.", "9e99"};
    std::string text = r.Pick(bad);
    return text.substr(0, static_cast<std::size_t>(maxLength));
}

int MaxLength(EditField field)
{
    return scene::settings_table::Row(field).maxLength;
}

// A point with x from x0 to x1 and y from y0 to y1. The numbers are drawn
// one statement after the other: the order in which a call's arguments are
// evaluated differs between compilers (g++ and clang here), and with it
// would the scripts.
struct Point {
    int x, y;
};

Point Within(Random& r, int x0, int x1, int y0, int y1)
{
    const int x = r.Between(x0, x1);
    const int y = r.Between(y0, y1);
    return {x, y};
}

// A point of the drawing area, now and then just outside it.
void MoveInside(Random& r, Writer& w)
{
    const Size a = w.Area();
    const Point p = r.Chance(8) ? Within(r, -20, a.width + 20, -20, a.height + 20)
                                : Within(r, 0, std::max(0, a.width - 1), 0, std::max(0, a.height - 1));
    w.MoveOnImage(p.x, p.y);
}

// The whole dialogue: placing, the vectors, the family, the start and ticks.
void Dialogue(Random& r, Writer& w, bool& accelerated)
{
    const Size a = w.Area();
    const Point place = Within(r, a.width / 4, a.width * 3 / 4, a.height / 4, a.height * 3 / 4);
    w.MoveOnImage(place.x, place.y);
    w.Click();
    MoveInside(r, w);
    w.Click();
    if (accelerated) {
        MoveInside(r, w);
        w.Click();
    }
    MoveInside(r, w);
    if (r.Chance(20)) {
        w.Press(scene::Sender::Image, scene::MouseButton::Right);
        MoveInside(r, w);
    }
    w.Click();
    MoveInside(r, w);
    for (int i = r.Between(1, 4); i > 0; --i) {
        w.Ticks(r.Between(1, 16));
        if (r.Chance(15))
            w.Press(scene::Sender::Image, scene::MouseButton::Right);
    }
}

std::vector<std::uint8_t> Generated(std::uint64_t seed)
{
    Random r(seed * 0x2545F4914F6CDD1DULL + 0x1234567ULL);
    // Selectors of PictureSize: 120x90 most, the program's size, the rest.
    static constexpr std::uint8_t sizes[] = {2, 2, 2, 2, 2, 0, 0, 1, 63, 63, 3, 5, 6, 4, 7};
    Writer w(r.Pick(sizes));
    const Size a = w.Area();
    bool accelerated = false;
    // The fluid particles take seconds a tick past a fast cylinder, at the
    // program's size from some 30 px a tick, on the small pictures past a
    // small one that speeds up: a script has either the particles (on a
    // small picture) or the acceleration.
    const bool particles = a.width != scene_script::kFullWidth && r.Chance(60);
    // Mostly a family of few members, which keeps the program's size fast.
    if (a.width < 100 || r.Chance(60))
        w.Type(EditField::Radius, std::to_string(r.Between(3, std::max(3, std::min(a.width, a.height) / 3))));
    if (r.Chance(80))
        w.Type(EditField::NumLines, std::to_string(r.Between(2, a.width == scene_script::kFullWidth ? 12 : 30)));
    if (!particles && r.Chance(50)) {
        w.Toggle(CheckBox::SpeedUp);
        accelerated = true;
    }
    if (particles && r.Chance(50))
        w.Particles();
    const int length = r.Between(10, 160);
    while (w.Events() < length) {
        const int pick = r.Between(0, 99);
        if (pick < 10) {
            Dialogue(r, w, accelerated);
        } else if (pick < 30) {
            MoveInside(r, w);
        } else if (pick < 32) {
            // Far outside, though not so far that the particles' catching up
            // with a cylinder of such speed takes seconds a tick.
            const Point p = Within(r, -3 * a.width - 30, 4 * a.width + 30, -3 * a.height - 30, 4 * a.height + 30);
            w.MoveOnImage(p.x, p.y);
        } else if (pick < 35) {
            const Point d = Within(r, -2, 2, -2, 2);
            w.MoveNearCentre(d.x, d.y);
        } else if (pick < 37) {
            const scene::Sender sender = r.Chance(50) ? scene::Sender::Form : scene::Sender::Other;
            const Point p = Within(r, -50, 900, -50, 600);
            w.MoveElsewhere(sender, p.x, p.y);
        } else if (pick < 49) {
            w.Click();
        } else if (pick < 50) {
            w.DoubleClick();
        } else if (pick < 55) {
            w.Press(scene::Sender::Image, scene::MouseButton::Right);
        } else if (pick < 57) {
            const scene::Sender sender = r.Chance(50) ? scene::Sender::Image : scene::Sender::Other;
            w.Press(sender, r.Pick({scene::MouseButton::Left, scene::MouseButton::Middle, scene::MouseButton::Right}));
        } else if (pick < 71) {
            w.Ticks(r.Between(1, 16));
        } else if (pick < 76) {
            const EditField field = r.Pick({EditField::Radius, EditField::NumLines, EditField::NumLines,
                                            EditField::Divisor, EditField::Divisor, EditField::Gustota,
                                            EditField::Width, EditField::Height});
            w.Type(field, GoodText(r, field).substr(0, static_cast<std::size_t>(MaxLength(field))));
        } else if (pick < 79) {
            const EditField field =
                r.Pick({EditField::Radius, EditField::NumLines, EditField::Divisor, EditField::Gustota});
            w.Type(field, BadText(r, MaxLength(field)));
        } else if (pick < 83) {
            const CheckBox box =
                particles ? r.Pick({CheckBox::CylinderBrush, CheckBox::Axes, CheckBox::InformationPanel})
                          : r.Pick({CheckBox::SpeedUp, CheckBox::CylinderBrush, CheckBox::Axes,
                                    CheckBox::InformationPanel});
            accelerated ^= box == CheckBox::SpeedUp;
            w.Toggle(box);
        } else if (pick < 85) {
            w.FluidMode();
        } else if (pick < 86) {
            const Point side = Within(r, -5, 900, -5, 600);
            w.AreaSize(side.x, side.y);
        } else if (pick < 89) {
            const scene::ColourButton button =
                r.Pick({scene::ColourButton::Cylinder, scene::ColourButton::Arrows,
                        scene::ColourButton::CurrentStreamlets, scene::ColourButton::Axes});
            w.Colour(button, r.Pick({platform::clRed, platform::clWhite, platform::clBlack, platform::clBlue,
                                     platform::clMaroon, scene::settings_table::kVectorColour}));
        } else if (pick < 91) {
            w.Pressure();
        } else if (pick < 92) {
            w.Force();
        } else if (pick < 95 && particles) {
            w.Particles();
        } else if (pick < 97 && particles) {
            w.Paths();
        } else {
            w.ChooseFrame(r.Chance(50) ? scene::Frame::Laboratory : scene::Frame::Cylinder);
        }
    }
    return w.Bytes();
}

// ---- the scripts ------------------------------------------------------------------

struct Script {
    std::string name;
    std::filesystem::path file;  // empty for a generated one
    std::uint64_t seed = 0;
};

std::vector<std::uint8_t> Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "scene_replay: cannot read %s\n", file.string().c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: scene_replay [--verbose] [--generated N] [--only NAME] [FILE or FOLDER...]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    bool verbose = false;
    long generated = 0;
    std::string only;
    std::vector<Script> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--generated" && i + 1 < argc) {
            generated = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg.starts_with("--")) {
            Usage();
        } else if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                scripts.push_back({file.filename().string(), file});
        } else {
            const std::filesystem::path file(arg);
            scripts.push_back({file.filename().string(), file});
        }
    }
    for (long n = 1; n <= generated; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "generated-%04ld", n);
        scripts.push_back({name, {}, static_cast<std::uint64_t>(n)});
    }

    // The numbers of the information lines in one format everywhere.
    platform::SetDecimalSeparator(u'.');
    platform::SetErrorSink([](const std::u16string& text) { reports.push_back(text); });

    Summary summary;
    Runner runner(verbose, summary);
    for (const Script& script : scripts) {
        if (!only.empty() && script.name != only)
            continue;
        const bool fromFile = !script.file.empty();
        const std::vector<std::uint8_t> bytes = fromFile ? Read(script.file) : Generated(script.seed);
        // The fuzzer's inputs mean what they mean to the fuzzer; the
        // generated scripts also choose from the "Вид" menu.
        const std::uint64_t digest = runner.Run(bytes, {.viewMenu = !fromFile});
        std::printf("%s %s\n", script.name.c_str(), Hex(digest).c_str());
    }
    std::fflush(stdout);
    std::fprintf(stderr,
                 "scenes: %ld, events: %ld, ticks: %ld (family drawn %ld, particles %ld, paths %ld, cylinder's "
                 "frame %ld, pressure %ld, force %ld), reports: %ld, scenes with reports: %ld, scenes with family "
                 "ticks: %ld\n",
                 summary.scripts, summary.events, summary.ticks, summary.familyTicks, summary.particleTicks,
                 summary.pathTicks, summary.cylinderFrameTicks, summary.pressureTicks, summary.forceTicks,
                 summary.reports, summary.scriptsReported, summary.scriptsFamilyTicks);
    return 0;
}
