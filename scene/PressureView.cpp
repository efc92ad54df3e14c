/*
 * Colours the fluid by its pressure and draws the aids that explain it: a colour legend, a plot of
 * the pressure along the cylinder's surface, and the force with its arrow. PutBack or PaintUnder
 * lays the coloured ground first; DrawPressureAids and DrawForce then draw over it, since the
 * ground would cover them. The underlay, legend, plot frame and force text are kept as bitmaps,
 * each with the inputs it was made from, and are remade when those differ. Forget drops these
 * marks, so that the next run starts anew.
 */
#include "scene/PressureView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "flow/Pressure.h"
#include "platform/Conversions.h"
#include "platform/Extended.h"
#include "platform/ExtendedDecimal.h"
#include "render/ArrowHead.h"
#include "render/Particles.h"
#include "render/PressureMap.h"

using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

namespace scene {

namespace {

constexpr int kMargin = 8;  // between a box and the picture's edge
constexpr int kPad = 4;  // inside a box
constexpr int kSwatchWidth = 16;
constexpr int kSwatchHeight = 15;
constexpr TColor kBorder = platform::RGBColor(128, 128, 128);
constexpr TColor kGrid = platform::RGBColor(192, 192, 192);
// The caption kSteadyCurveText calls this curve grey, so the colour and the wording have to change
// together.
constexpr TColor kSteadyCurve = platform::RGBColor(128, 128, 128);

constexpr platform::CatalogueText kPlotTitle = CATALOGUE_TEXT("PressureView", "p − p∞ на поверхности цилиндра");
constexpr platform::CatalogueText kSteadyCurveText =
    CATALOGUE_TEXT("PressureView", "серая: без ускорения, ½ρW²(1 − 4 sin²θ)");
constexpr platform::CatalogueText kParadox = CATALOGUE_TEXT("PressureView", "F = 0 — парадокс Даламбера");
// Ends in a blank because the number is appended directly; a translation has to end the same way.
constexpr platform::CatalogueText kArrowScale = CATALOGUE_TEXT("PressureView", "стрелка: 1 px = ");

// The right and bottom bounds are exclusive, so neighbouring rectangles can share an edge value
// without overlapping. Parts outside the bitmap are clipped away, and an empty or reversed
// rectangle paints nothing.
void FillRect(TBitmap& bitmap, int x0, int y0, int x1, int y1, TColor colour)
{
    std::uint32_t* bits = bitmap.WritableBits();
    const std::uint32_t pixel = platform::ToPixel(colour);
    for (int y = std::max(y0, 0); y < std::min(y1, bitmap.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, bitmap.Width()); ++x)
            bits[static_cast<std::size_t>(y) * bitmap.Width() + x] = pixel;
}

// Here x1 and y1 are inclusive, unlike in FillRect. LineTo leaves out its end pixel, but each side
// starts on the corner where the last one stopped, so the outline closes. The pen stays changed
// for the caller.
void Frame(TCanvas& canvas, int x0, int y0, int x1, int y1, TColor colour)
{
    canvas.Pen.Color = colour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = platform::PenStyle::Solid;
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y0);
    canvas.LineTo(x1, y1);
    canvas.LineTo(x0, y1);
    canvas.LineTo(x0, y0);
}

// Passing through size zero keeps pixels of the previous drawing from being carried into the new
// size. The result is at least 1 by 1.
void Blank(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(0);
    bitmap.SetHeight(0);
    bitmap.SetWidth(std::max(width, 1));
    bitmap.SetHeight(std::max(height, 1));
}

// The surface pressure at the plot's angles, -180 to 180 degrees 2 apart:
// flow::SurfacePressureAt's closed form with the angles' sines and cosines
// made once.
void SurfacePressures(flow::Vec2 W, flow::Vec2 accel, double R, flow::SurfacePressure* out)
{
    constexpr int n = SurfacePlotPlace::kPlotWidth;
    // Built on the first call and shared by all later ones. Entry 0 stands for -180 degrees, entry
    // 90 for 0 and entry 180 for 180.
    static const auto angles = [] {
        std::array<std::pair<double, double>, n> a{};
        for (int i = 0; i < n; ++i) {
            const double theta = (-180 + 2.0 * i) * std::numbers::pi / 180;
            a[i] = {std::cos(theta), std::sin(theta)};
        }
        return a;
    }();
    // The plot's angle is counted from the direction of motion. A cylinder at rest has none, so
    // the x axis serves instead.
    const double heading = (W.x == 0 && W.y == 0) ? 0.0 : std::atan2(W.y, W.x);
    const double ch = std::cos(heading), sh = std::sin(heading);
    const double half = 0.5 * Dot(W, W);
    for (int i = 0; i < n; ++i) {
        const auto [c, s] = angles[i];
        // The angle-sum formulas turn (c, s) by the heading, giving the outward normal in the
        // picture's axes without new sines and cosines for each point.
        const flow::Vec2 normal{ch * c - sh * s, sh * c + ch * s};
        // With half = 12.5 this gives 12.5 at 0 degrees and -37.5 at 90 degrees, that is 1 and -3
        // times the dynamic pressure. The plot's labels stand at these two multiples.
        const double steady = half * (1 - 4 * s * s);
        out[i] = {steady, steady + R * Dot(accel, normal)};
    }
}

}  // namespace

// Takes the larger of the dynamic and the acceleration pressure, the dynamic one on a tie. V = (3,
// 4) without acceleration gives 12.5; with |A| = 1 and R = 40 the other term is 80 and wins. The
// result is positive and finite, as its users divide by it or double it. It rests on the initial
// velocity, not on the time, so the colour scale holds still through a run.
ReferencePressure ReferenceOf(const flow::Motion& motion)
{
    const double v = Length(motion.V);
    const double dynamic = 0.5 * v * v;
    const double unsteady = std::fabs(motion.R) * 2 * Length(motion.A);
    if (dynamic > 0 && std::isfinite(dynamic) && !(unsteady > dynamic))
        return {dynamic, u"½ρV²"};
    if (unsteady > 0 && std::isfinite(unsteady))
        return {unsteady, u"ρR·|dW/dt|"};
    return {1, u"1"};
}

// Writes a value with at most three significant digits, as the narrow labels need. With a comma as
// separator, 1234 becomes 1230, 12.5 becomes 12,5 and 0.0125 becomes 0,0125.
std::u16string ShortNumber(double value)
{
    // A NaN is the one value unequal to itself. Both cases must leave before the digits are asked
    // for.
    if (!std::isfinite(value))
        return value != value ? u"NaN" : value > 0 ? u"∞" : u"−∞";
    // Negative zero compares equal too, so it is shown without a sign.
    if (value == 0)
        return u"0";
    const platform::DecimalDigits d = platform::ScientificDigits(platform::Extended(value), 3);
    std::string digits = d.digits;
    // Trailing zeros carry nothing here: 500 arrives as 500 with exponent 2, shrinks to 5, and
    // gets its zeros back from the padding below. One digit is kept.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::u16string out = value < 0 ? u"−" : u"";
    // Widens char to char16_t one by one, which is right for the ASCII digits and minus sign
    // passed to it.
    const auto put = [&out](std::string_view s) { out.append(s.begin(), s.end()); };
    const int e = d.exponent;
    // Exponents from -4 to 6 are written out in full; outside them the form is 1,5e7, with the
    // separator left out when a single digit remains.
    if (e < -4 || e >= 7) {
        put(digits.substr(0, 1));
        if (digits.size() > 1) {
            out += platform::DecimalSeparator();
            put(digits.substr(1));
        }
        out += u'e';
        put(std::to_string(e));
        return out;
    }
    if (e < 0) {
        out += u'0';
        out += platform::DecimalSeparator();
        // The exponent counts from the first significant digit: 0.0125 has -2, so one zero goes
        // between the separator and 125.
        out.append(static_cast<std::size_t>(-e - 1), u'0');
        put(digits);
        return out;
    }
    const std::size_t whole = static_cast<std::size_t>(e) + 1;
    if (digits.size() <= whole) {
        put(digits);
        out.append(whole - digits.size(), u'0');
        return out;
    }
    put(digits.substr(0, whole));
    out += platform::DecimalSeparator();
    put(digits.substr(whole));
    return out;
}

// Runs from the outermost positive edge inwards, then outwards through the negative ones.
// MakeLegend relies on this order, as entry i labels the border between swatches i and i + 1,
// counted from the top.
std::vector<double> LegendEdges(double q)
{
    std::vector<double> edges;
    for (int k = render::kPressureBands - 1; k >= 0; --k)
        edges.push_back(render::kPressureEdges[k] * q);
    for (int k = 0; k < render::kPressureBands; ++k)
        edges.push_back(-render::kPressureEdges[k] * q);
    return edges;
}

// The top row stands for two units, and each unit below it takes kPlotPerUnit rows, so zero lies 2
// * kPlotPerUnit rows down. Values beyond the plot stick to its edge, which also keeps the
// rounding within int; the negated test sends NaN to the top row.
int SurfacePlotPlace::Row(double p) const
{
    const double below = (2 - p / unit) * kPlotPerUnit;
    if (!(below > 0))
        return top;
    if (below >= kPlotHeight - 1)
        return top + kPlotHeight - 1;
    return top + static_cast<int>(std::lround(below));
}

// Two degrees make a pixel: -180 falls on left, 0 on left + 90 and 180 on left + 180, matching the
// index of the surface values.
int SurfacePlotPlace::Column(double thetaDegrees) const
{
    return left + static_cast<int>(std::lround((thetaDegrees + 180) / 2));
}

// Gathers what the coloured picture depends on. The velocity at t enters instead of t itself, so a
// steady motion with a standing centre yields the same key at each tick. The acceleration is 2A
// because the path is t(At + V) + P.
PressureView::Key PressureView::KeyOf(const TBitmap& background, int cx, int cy, const flow::Motion& motion, double t)
{
    const flow::Vec2 W = motion.Velocity(t);
    const flow::Vec2 accel = 2 * motion.A;
    return {
        background.Generation(), background.Width(), background.Height(), cx, cy, W.x, W.y, accel.x, accel.y, motion.R,
        ReferenceOf(motion).q};
}

// A field that stays while the centre moves is made once for every centre; a
// changing one is painted each time.
void PressureView::Paint(std::uint32_t* to, const TBitmap& background, const Key& key)
{
    const platform::PixelView view{to, background.Width(), background.Width(), background.Height()};
    const render::PressureField field({key.wx, key.wy}, {key.ax, key.ay}, key.R, key.q);
    const double R = std::fabs(key.R);
    // A field seen for the first time is painted directly; centred_ is tried from the second time
    // on, and the direct way remains when it declines. lastField_ is therefore updated after the
    // comparison.
    const bool stays = lastField_ && *lastField_ == field;
    if (!(stays && centred_.Paint(view, background.Bits(), key.cx, key.cy, field, R)))
        render::PaintPressure(view, background.Bits(), key.cx, key.cy, field, R);
    lastField_ = field;
}

// Returns the kept picture when both key and size still fit, and otherwise repaints it in place.
// The reference points to the member, so its contents change with the next call for another key.
const TBitmap& PressureView::Underlay(const TBitmap& background, int cx, int cy, const flow::Motion& motion, double t)
{
    const Key key = KeyOf(background, cx, cy, motion, t);
    if (key == made_ && underlay_.Width() == background.Width() && underlay_.Height() == background.Height())
        return underlay_;
    if (underlay_.Width() != background.Width() || underlay_.Height() != background.Height()) {
        underlay_.SetWidth(background.Width());
        underlay_.SetHeight(background.Height());
    }
    made_ = key;
    if (underlay_.Bits())
        Paint(underlay_.WritableBits(), background, key);
    return underlay_;
}

void PressureView::PutBack(TBitmap& picture, const TBitmap& background, int cx, int cy, const flow::Motion& motion,
                           double t)
{
    // For a key that repeats, the first call paints straight into the picture, the second finds it
    // in last_ and builds the underlay, and the third finds it in made_. A picture of another size
    // must take the underlay's way, since Paint lays out its pixels by the background's size.
    const Key key = KeyOf(background, cx, cy, motion, t);
    // Pictures that repeat are put back from the underlay, which then writes
    // back only what was drawn over it; one that changes each time is painted
    // straight into the picture, sparing the copy.
    if (key == made_ || key == last_ || picture.Width() != background.Width() ||
        picture.Height() != background.Height()) {
        picture.PutBack(Underlay(background, cx, cy, motion, t));
    } else if (picture.Bits()) {
        Paint(picture.OverwrittenBits(), background, key);
    }
    last_ = key;
}

// Colours a picture that already carries drawing: a pixel equal to the background's at the same
// place counts as blank and takes the pressure's colour, others stay. Pixels once coloured no
// longer match, so the picture has to be put back before colouring for another moment, as
// FluidView::RedrawFamily does.
void PressureView::PaintUnder(TBitmap& picture, const TBitmap& background, int cx, int cy, const flow::Motion& motion,
                              double t)
{
    const TBitmap& under = Underlay(background, cx, cy, motion, t);
    // One index runs through all three buffers below, so their sizes must agree; Underlay has
    // already given its bitmap the background's size.
    if (picture.Width() != under.Width() || picture.Height() != under.Height() || !under.Bits())
        return;
    const std::size_t n = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
    std::uint32_t* to = picture.WritableBits();
    const std::uint32_t* blank = background.Bits();
    const std::uint32_t* from = under.Bits();
    for (std::size_t i = 0; i < n; ++i)
        if (to[i] == blank[i])
            to[i] = from[i];
}

// Text takes its box and a margin of 12 pixels, as wide as the margin that
// the desktop's drawing reports around its text; the desktop's look of the
// legend and the plot comes from it.
constexpr int kTextMargin = 12;

int PressureView::TextWidth(const std::u16string& text) const
{
    return text.empty() ? 0 : text_.Measure(platform::TFont(), text).width + kTextMargin;
}

namespace {

// The sample has an accented capital and a descender, so one height suits every line, whatever its
// letters.
int TextHeight(const platform::TextPainter& painter)
{
    return painter.Measure(platform::TFont(), u"Ág").height + kTextMargin;
}

}  // namespace

// The widest line sets the width. Three lines of height 25 make a box 83 pixels high, 75 for the
// text and 4 of padding at each end.
void PressureView::MakeTextBox(TBitmap& box, const std::vector<std::u16string>& lines) const
{
    const int lineHeight = TextHeight(text_);
    int width = 0;
    for (const std::u16string& line : lines)
        width = std::max(width, TextWidth(line));
    Blank(box, width + 2 * kPad, static_cast<int>(lines.size()) * lineHeight + 2 * kPad);
    TCanvas& canvas = box.Canvas();
    Frame(canvas, 0, 0, box.Width() - 1, box.Height() - 1, kBorder);
    canvas.Brush.Color = platform::clWhite;
    int y = kPad;
    for (const std::u16string& line : lines) {
        canvas.TextOut(text_, kPad, y, line);
        y += lineHeight;
    }
}

void PressureView::MakeLegend(const ReferencePressure& reference)
{
    const int lineHeight = TextHeight(text_);
    const std::u16string title = u"p − p∞";
    const std::u16string name = reference.name + u" = " + ShortNumber(reference.q);
    std::vector<std::u16string> labels;
    for (double edge : LegendEdges(reference.q))
        labels.push_back(ShortNumber(edge));
    int labelWidth = 0;
    for (const std::u16string& label : labels)
        labelWidth = std::max(labelWidth, TextWidth(label));
    const int bands = 2 * render::kPressureBands + 1;
    // The labels are centred on the swatch edges and so rise half a line above them; the gap keeps
    // them clear of the title.
    const int barTop = kPad + lineHeight + lineHeight / 2;
    const int barBottom = barTop + bands * kSwatchHeight;
    const int width = std::max({kSwatchWidth + 4 + labelWidth, TextWidth(title), TextWidth(name)}) + 2 * kPad;
    const int height = barBottom + lineHeight / 2 + 2 + lineHeight + kPad;
    Blank(legend_, width, height);
    for (int i = 0; i < bands; ++i) {
        // The highest band comes first: i = 0 is +kPressureBands, the middle swatch is band 0 and
        // the last is -kPressureBands.
        const int band = render::kPressureBands - i;
        FillRect(legend_, kPad, barTop + i * kSwatchHeight, kPad + kSwatchWidth, barTop + (i + 1) * kSwatchHeight,
                 render::PressureBandColour(band));
    }
    TCanvas& canvas = legend_.Canvas();
    Frame(canvas, 0, 0, width - 1, height - 1, kBorder);
    // Lies one pixel outside the swatches, so it covers none of their colour.
    Frame(canvas, kPad - 1, barTop - 1, kPad + kSwatchWidth, barBottom, kBorder);
    canvas.Brush.Color = platform::clWhite;
    canvas.TextOut(text_, kPad, kPad, title);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int edgeY = barTop + static_cast<int>(i + 1) * kSwatchHeight;
        canvas.TextOut(text_, kPad + kSwatchWidth + 4, edgeY - lineHeight / 2, labels[i]);
    }
    canvas.TextOut(text_, kPad, barBottom + lineHeight / 2 + 2, name);
    legendQ_ = reference.q;
}

// Draws what stays the same while the unit does: box, grid, labels and captions. The curves are
// left to DrawPressureAids. plotLeft_ and plotTop_ are relative to this box and are shifted there
// to its place in the picture.
void PressureView::MakePlotFrame(double unit)
{
    using P = SurfacePlotPlace;
    const int lineHeight = TextHeight(text_);
    const std::u16string title = catalogue_.Text(kPlotTitle);
    const std::u16string steady = catalogue_.Text(kSteadyCurveText);
    const std::u16string yLabels[3] = {ShortNumber(unit), u"0", ShortNumber(-3 * unit)};
    int yWidth = 0;
    for (const std::u16string& label : yLabels)
        yWidth = std::max(yWidth, TextWidth(label));
    plotLeft_ = kPad + yWidth + 4;
    plotTop_ = kPad + lineHeight + 4;
    const int width =
        std::max({plotLeft_ + P::kPlotWidth + 16, TextWidth(title) + 2 * kPad, TextWidth(steady) + 2 * kPad});
    const int height = plotTop_ + P::kPlotHeight + 2 + lineHeight + lineHeight + kPad;
    Blank(plotFrame_, width, height);
    TCanvas& canvas = plotFrame_.Canvas();
    Frame(canvas, 0, 0, width - 1, height - 1, kBorder);
    // Using the same Row and Column as the curves makes grid and curves round alike and meet on
    // the same pixels.
    SurfacePlotPlace inside;
    inside.left = plotLeft_;
    inside.top = plotTop_;
    inside.unit = unit;
    for (int k = -3; k <= 1; ++k) {
        const int row = inside.Row(k * unit);
        canvas.Pen.Color = k == 0 ? kBorder : kGrid;
        canvas.Pen.Style = k == 0 ? platform::PenStyle::Solid : platform::PenStyle::Dot;
        canvas.MoveTo(plotLeft_, row);
        canvas.LineTo(plotLeft_ + P::kPlotWidth, row);
    }
    for (double theta : {-90.0, 0.0, 90.0}) {
        const int column = inside.Column(theta);
        canvas.Pen.Color = kGrid;
        canvas.Pen.Style = platform::PenStyle::Dot;
        canvas.MoveTo(column, plotTop_);
        canvas.LineTo(column, plotTop_ + P::kPlotHeight);
    }
    Frame(canvas, plotLeft_ - 1, plotTop_ - 1, plotLeft_ + P::kPlotWidth, plotTop_ + P::kPlotHeight, kBorder);
    canvas.Brush.Color = platform::clWhite;
    canvas.TextOut(text_, kPad, kPad, title);
    const int rows[3] = {inside.Row(unit), inside.Row(0), inside.Row(-3 * unit)};
    for (int i = 0; i < 3; ++i)
        canvas.TextOut(text_, plotLeft_ - 4 - TextWidth(yLabels[i]), rows[i] - lineHeight / 2, yLabels[i]);
    const int below = plotTop_ + P::kPlotHeight + 2;
    const std::u16string thetas[3] = {u"−180°", u"θ = 0°", u"180°"};
    canvas.TextOut(text_, plotLeft_, below, thetas[0]);
    canvas.TextOut(text_, inside.Column(0) - TextWidth(thetas[1]) / 2, below, thetas[1]);
    canvas.TextOut(text_, plotLeft_ + P::kPlotWidth - TextWidth(thetas[2]), below, thetas[2]);
    canvas.Font.Color = kSteadyCurve;
    canvas.TextOut(text_, kPad, below + lineHeight, steady);
    plotUnit_ = unit;
}

void PressureView::DrawPressureAids(TBitmap& picture, const flow::Motion& motion, double t)
{
    using P = SurfacePlotPlace;
    const ReferencePressure reference = ReferenceOf(motion);
    const flow::Vec2 W = motion.Velocity(t);
    const flow::Vec2 accel = 2 * motion.A;
    flow::SurfacePressure values[P::kPlotWidth];
    double unit = reference.q;
    SurfacePressures(W, accel, motion.R, values);
    // Doubles the unit until each value lies between -4 and 2 units. With q = 12.5 a value of -120
    // takes it to 25 and then 50, where the limit is -200. Values checked earlier still fit, as
    // the range just grows. The 1e300 bound ends the loop for infinities. Starting from q at each
    // call lets the unit shrink again, and doubling keeps frame rebuilds rare.
    for (const flow::SurfacePressure& value : values)
        for (double v : {value.steady, value.whole})
            while ((v > 2 * unit || v < -4 * unit) && unit < 1e300)
                unit *= 2;
    if (legendQ_ != reference.q)
        MakeLegend(reference);
    if (plotUnit_ != unit)
        MakePlotFrame(unit);
    TCanvas& canvas = picture.Canvas();
    canvas.Draw(picture.Width() - kMargin - legend_.Width(), kMargin, legend_);
    const int frameX = kMargin, frameY = picture.Height() - kMargin - plotFrame_.Height();
    canvas.Draw(frameX, frameY, plotFrame_);
    // Set before the curves, which find their rows through it; PlotPlace hands out the same place.
    plotPlace_.left = frameX + plotLeft_;
    plotPlace_.top = frameY + plotTop_;
    plotPlace_.unit = unit;

    canvas.Pen.Width = 1;
    canvas.Pen.Style = platform::PenStyle::Solid;
    // The black curve comes second, so without acceleration, when both agree, it covers the grey
    // one.
    for (const bool whole : {false, true}) {
        canvas.Pen.Color = whole ? platform::clBlack : kSteadyCurve;
        // Each column joined to the next; the last pixel, which LineTo
        // leaves, by a step on.
        int x = plotPlace_.left, y = plotPlace_.Row(whole ? values[0].whole : values[0].steady);
        canvas.MoveTo(x, y);
        for (int i = 1; i < P::kPlotWidth; ++i) {
            x = plotPlace_.left + i;
            y = plotPlace_.Row(whole ? values[i].whole : values[i].steady);
            canvas.LineTo(x, y);
        }
        canvas.LineTo(x + 1, y);
    }
}

void PressureView::MakeForceText(const flow::Motion& motion, int divisor)
{
    const double m = flow::AddedMass(motion.R);
    const flow::Vec2 F = flow::Force(motion);
    std::vector<std::u16string> lines;
    // Without acceleration there is no force and no arrow, so a scale for it would mean nothing.
    if (motion.A.x == 0 && motion.A.y == 0) {
        lines.push_back(catalogue_.Text(kParadox));
        lines.push_back(u"m = ρπR² = " + ShortNumber(m));
    } else {
        lines.push_back(u"F = −m·a, m = ρπR²");
        lines.push_back(u"m = " + ShortNumber(m) + u", |F| = " + ShortNumber(Length(F)));
        // The arrow is |A| * divisor pixels long and the force is 2m|A|, hence 2m / divisor per
        // pixel. With m = 100, divisor = 50 and |A| = 1, 50 pixels at 4 each make 200.
        lines.push_back(catalogue_.Text(kArrowScale) + ShortNumber(2 * m / divisor));
    }
    MakeTextBox(forceText_, lines);
    // The first line in the arrow's colour.
    TCanvas& canvas = forceText_.Canvas();
    canvas.Brush.Color = platform::clWhite;
    canvas.Font.Color = kForceColour;
    // Written over the copy that MakeTextBox has just put at this very place.
    canvas.TextOut(text_, kPad, kPad, lines.front());
    forceTextMade_ = true;
    forceA_[0] = motion.A.x;
    forceA_[1] = motion.A.y;
    forceR_ = motion.R;
    forceDivisor_ = divisor;
}

// The text box is drawn in every case; the arrow is left out when it would have no length to show.
void PressureView::DrawForce(TBitmap& picture, const flow::Motion& motion, int cx, int cy, int divisor)
{
    if (!forceTextMade_ || forceA_[0] != motion.A.x || forceA_[1] != motion.A.y || forceR_ != motion.R ||
        forceDivisor_ != divisor)
        MakeForceText(motion, divisor);
    TCanvas& canvas = picture.Canvas();
    canvas.Draw(picture.Width() - kMargin - forceText_.Width(), picture.Height() - kMargin - forceText_.Height(),
                forceText_);
    if (flow::AddedMass(motion.R) == 0)
        return;
    // -W' divisor / 2 = -A divisor: the acceleration's arrow as picked, reversed.
    const double dx = -motion.A.x * divisor, dy = -motion.A.y * divisor;
    // An arrow shorter than a pixel has no usable direction. The negated test also catches NaN,
    // while an infinite length passes it and needs the finite checks, ahead of the conversion to
    // pixels.
    if (!(std::hypot(dx, dy) >= 1) || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const int tipX = render::NearestPixel(cx + dx), tipY = render::NearestPixel(cy + dy);
    canvas.Pen.Color = kForceColour;
    canvas.Pen.Width = 2;
    canvas.Pen.Style = platform::PenStyle::Solid;
    canvas.MoveTo(cx, cy);
    canvas.LineTo(tipX, tipY);
    // The direction from the tip back to the centre, in degrees: an arrow of (0, 10) gives -90.
    const double back = std::atan2(-dy, -dx) * 180 / std::numbers::pi;
    render::DrawArrowHead(picture, kForceColour, static_cast<float>(tipX), static_cast<float>(tipY),
                          static_cast<float>(back), true, 2);
}

void PressureView::Forget()
{
    made_ = last_ = Key{};
    lastField_.reset();
    centred_.Clear();
    // References and units are positive, so -1 matches none and forces both bitmaps to be made
    // again.
    legendQ_ = plotUnit_ = -1;
    forceTextMade_ = false;
}

}  // namespace scene
