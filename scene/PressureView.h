#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flow/Motion.h"
#include "platform/Catalogue.h"
#include "platform/TBitmap.h"
#include "platform/TextPainter.h"
#include "render/PressureMap.h"

namespace scene {

// The colour of the force's arrow, its own among the picture's colours.
inline constexpr platform::TColor kForceColour = platform::RGBColor(200, 80, 0);

// The reference pressure of a run, fixed while it lasts: the larger of the
// dynamic pressure rho |V|^2 / 2 of the velocity picked and rho |R| |W'|, the
// scale of the acceleration's pressure on the surface, so that neither part
// swamps the colours at the start; 1 for a cylinder at rest; rho 1.
struct ReferencePressure {
    double q;
    std::u16string name;  // "½ρV²", "ρR·|dW/dt|" or "1"
};
ReferencePressure ReferenceOf(const flow::Motion& motion);

// A short decimal of the value: at most four significant digits, the
// interface's decimal separator, no exponent between 1e-4 and 1e7.
std::u16string ShortNumber(double value);

// The values of p - p_inf at the colour bar's edges, from the top (the
// highest) down.
std::vector<double> LegendEdges(double q);

// Where the surface plot and its curves lie in the picture: theta from -180
// to 180 degrees, 2 degrees a pixel, across kPlotWidth pixels from left;
// p - p_inf from 2 u at top down to -4 u, u each kPlotPerUnit pixels. The
// unit u is the reference pressure q times the least power of two, 1 or
// more, that keeps both curves inside.
struct SurfacePlotPlace {
    static constexpr int kPlotWidth = 181;
    static constexpr int kPlotPerUnit = 15;
    static constexpr int kPlotHeight = 6 * kPlotPerUnit + 1;
    int left = 0, top = 0;  // the pixel of theta -180, 2 u
    double unit = 1;
    // The picture row of the value, kept inside the plot.
    int Row(double p) const;
    // The plot's column of theta (degrees).
    int Column(double thetaDegrees) const;
};

// The pressure of the fluid in the picture and the force on the cylinder:
// what the "Вид" menu's "Давление" and "Сила" add. The fluid's colours take
// the place of the blank picture beneath everything; the colour bar, the
// surface plot and the force's arrow and texts go over everything.
class PressureView {
public:
    PressureView(const platform::Catalogue& catalogue, const platform::TextPainter& text)
        : catalogue_(catalogue), text_(text)
    {
    }

    // The blank picture with the fluid coloured by its pressure at t about
    // the cylinder drawn centred on (cx, cy); computed again only when
    // something it shows has changed, so that a steady motion seen from the
    // cylinder costs nothing more.
    const platform::TBitmap& Underlay(const platform::TBitmap& background, int cx, int cy, const flow::Motion& motion,
                                      double t);
    // The picture a tick starts from: what Underlay gives, written into the
    // picture as PutBack from it would.
    void PutBack(platform::TBitmap& picture, const platform::TBitmap& background, int cx, int cy,
                 const flow::Motion& motion, double t);
    // Over a picture drawn on the background: its pixels that still show the
    // background show the underlay instead.
    void PaintUnder(platform::TBitmap& picture, const platform::TBitmap& background, int cx, int cy,
                    const flow::Motion& motion, double t);
    // The colour bar at the top right and the surface plot at the bottom
    // left.
    void DrawPressureAids(platform::TBitmap& picture, const flow::Motion& motion, double t);
    // The force's arrow from the centre (cx, cy), -W' at the scale at which
    // the acceleration was picked (divisor pixels a unit), and its texts at
    // the bottom right.
    void DrawForce(platform::TBitmap& picture, const flow::Motion& motion, int cx, int cy, int divisor);

    // Where the last DrawPressureAids put the surface plot.
    SurfacePlotPlace PlotPlace() const { return plotPlace_; }

    // The end of a run: what was made for it is dropped.
    void Forget();

private:
    struct Key {
        std::uint64_t background = 0;
        int width = -1, height = -1, cx = 0, cy = 0;
        double wx = 0, wy = 0, ax = 0, ay = 0, R = 0, q = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const platform::TBitmap& background, int cx, int cy, const flow::Motion& motion, double t);
    void Paint(std::uint32_t* to, const platform::TBitmap& background, const Key& key);
    // A block of text lines on a white box with a grey border.
    void MakeTextBox(platform::TBitmap& box, const std::vector<std::u16string>& lines) const;
    void MakeLegend(const ReferencePressure& reference);
    void MakePlotFrame(double unit);
    void MakeForceText(const flow::Motion& motion, int divisor);
    int TextWidth(const std::u16string& text) const;

    const platform::Catalogue& catalogue_;
    const platform::TextPainter& text_;
    platform::TBitmap underlay_;
    Key made_;  // what the underlay holds
    Key last_;  // what the last picture was given
    std::optional<render::PressureField> lastField_;
    render::CentredPressure centred_;
    platform::TBitmap legend_;
    double legendQ_ = -1;
    platform::TBitmap plotFrame_;
    double plotUnit_ = -1;
    SurfacePlotPlace plotPlace_;
    int plotLeft_ = 0, plotTop_ = 0;  // the plot's area inside plotFrame_
    platform::TBitmap forceText_;
    bool forceTextMade_ = false;
    double forceA_[2] = {0, 0};
    double forceR_ = 0;
    int forceDivisor_ = 0;
};

}  // namespace scene
