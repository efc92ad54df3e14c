#include "render/ParticlePaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "render/DrawingMath.h"
#include "render/Particles.h"

using platform::PenStyle;
using platform::PixelMask;
using platform::TBitmap;
using platform::TCanvas;

namespace render {

namespace {

// Lines through the points in turn, the first starting afresh; a point on the
// pixel of the one before adds nothing and is passed over.
//
// Paths seen from the cylinder run across the whole picture, and those of
// the particles of one lattice row lie on the same pixel row while the
// cylinder moves along it (those riding ahead of it all the more), so a
// long run along a row or a column is painted once a drawing: such a run
// paints the same pixels whatever of it lies outside the picture, so it is
// cut to the picture and remembered.
template <class Target>
class Polyline {
public:
    Polyline(Target& target, int width, int height) : target_(target), width_(width), height_(height) {}
    ~Polyline() { Flush(); }

    void Break() { fresh_ = true; }
    void To(flow::Vec2 q)
    {
        const int x = NearestPixel(q.x), y = NearestPixel(q.y);
        if (!fresh_ && (x != x_ || y != y_))
            Line(x, y);
        x_ = x;
        y_ = y;
        fresh_ = false;
    }
private:
    // Runs shorter than this are cheaper painted than looked up.
    static constexpr long long kLongRun = 32;

    // The pixels from (x_, y_) towards (x, y), the end excluded. Runs along a
    // row that meet the one before on the same row join it first, so a path
    // running along a row in short steps is one run.
    void Line(int x, int y)
    {
        if (y == y_) {
            const long long lo = std::min(x_, x + (x > x_ ? -1 : 1)), hi = std::max(x_, x + (x > x_ ? -1 : 1));
            if (pending_ && y == row_ && lo <= hi_ + 1 && hi >= lo_ - 1) {
                lo_ = std::min(lo_, lo);
                hi_ = std::max(hi_, hi);
                return;
            }
            Flush();
            pending_ = true;
            row_ = y;
            lo_ = lo;
            hi_ = hi;
            return;
        }
        Flush();
        if (x == x_) {
            const long long lo = std::min(y_, y + (y > y_ ? -1 : 1)), hi = std::max(y_, y + (y > y_ ? -1 : 1));
            if (Run(lo, hi, x, height_, width_, 1))
                return;
        }
        target_.MoveTo(x_, y_);
        target_.LineTo(x, y);
    }

    // Paints the run along a row not painted yet.
    void Flush()
    {
        if (!pending_)
            return;
        pending_ = false;
        if (!Run(lo_, hi_, row_, width_, height_, 0)) {
            target_.MoveTo(static_cast<int>(lo_), row_);
            target_.LineTo(static_cast<int>(hi_) + 1, row_);
        }
    }

    // The run of pixels lo to hi along one axis at `across`, in a picture
    // `size` long along it and `breadth` across: true when it was painted or
    // is painted already.
    bool Run(long long lo, long long hi, int across, int size, int breadth, int axis)
    {
        if (across < 0 || across >= breadth)
            return true;  // wholly outside the picture
        lo = std::max(lo, 0LL);
        hi = std::min(hi, static_cast<long long>(size) - 1);
        if (lo > hi)
            return true;
        if (hi - lo < kLongRun || size > 0xFFFF || breadth > 0xFFFF)
            return false;
        const std::uint64_t key = static_cast<std::uint64_t>(axis) << 48 | static_cast<std::uint64_t>(across) << 32 |
                                  static_cast<std::uint64_t>(lo) << 16 | static_cast<std::uint64_t>(hi);
        if (!painted_.insert(key).second)
            return true;
        if (axis == 0) {
            target_.MoveTo(static_cast<int>(lo), across);
            target_.LineTo(static_cast<int>(hi) + 1, across);
        } else {
            target_.MoveTo(across, static_cast<int>(lo));
            target_.LineTo(across, static_cast<int>(hi) + 1);
        }
        return true;
    }

    Target& target_;
    const int width_, height_;
    bool fresh_ = true;
    int x_ = 0, y_ = 0;
    // A run along a row not yet painted.
    bool pending_ = false;
    int row_ = 0;
    long long lo_ = 0, hi_ = 0;
    std::unordered_set<std::uint64_t> painted_;
};

// A canvas for Polyline that adds its lines to a mask and keeps those that
// lie on the picture, to be taken out again.
template <class Stroke>
class MaskStrokes {
public:
    MaskStrokes(PixelMask& mask, std::vector<Stroke>& kept) : mask_(mask), kept_(kept) {}
    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y)
    {
        if (mask_.Add(x_, y_, x, y))
            kept_.push_back({x_, y_, x, y});
        MoveTo(x, y);
    }

private:
    PixelMask& mask_;
    std::vector<Stroke>& kept_;
    int x_ = 0, y_ = 0;
};

// A canvas for Polyline that paints a line straight unless it may cross the
// hole; such a line goes into the mask, which is painted round the hole.
template <class Stroke>
class AroundHole {
public:
    AroundHole(TCanvas& canvas, const platform::MaskHole& hole, PixelMask& mask, std::vector<Stroke>& kept) :
        canvas_(canvas), mask_(mask), kept_(kept), hole_(hole)
    {
    }
    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y)
    {
        // A line's pixels lie in the box of its ends.
        const double r = hole_.radius + 1;
        const bool near = hole_.radius >= 0 && std::min(x_, x) <= hole_.x + r && std::max(x_, x) >= hole_.x - r &&
                          std::min(y_, y) <= hole_.y + r && std::max(y_, y) >= hole_.y - r;
        if (near) {
            if (mask_.Add(x_, y_, x, y))
                kept_.push_back({x_, y_, x, y});
        } else {
            canvas_.MoveTo(x_, y_);
            canvas_.LineTo(x, y);
        }
        MoveTo(x, y);
    }

private:
    TCanvas& canvas_;
    PixelMask& mask_;
    std::vector<Stroke>& kept_;
    const platform::MaskHole hole_;
    int x_ = 0, y_ = 0;
};

// The range of c(s) = p + v s + a s^2 over 0 <= s <= t.
void Span(double p, double v, double a, double t, double& lo, double& hi)
{
    auto at = [&](double s) { return p + v * s + a * s * s; };
    lo = std::min(at(0), at(t));
    hi = std::max(at(0), at(t));
    if (a != 0) {
        const double s = -v / (2 * a);
        if (s > 0 && s < t) {
            lo = std::min(lo, at(s));
            hi = std::max(hi, at(s));
        }
    }
}

// The smallest interval of ticks in [0, t] holding every s with
// lo <= p + v s + a s^2 <= hi; false when there is none. The ends of the
// pieces on which the quadratic lies wholly inside or outside are its
// crossings of lo and hi and its vertex.
bool TicksWithin(double p, double v, double a, double t, double lo, double hi, double& first, double& last)
{
    double cuts[7] = {0, t};
    int n = 2;
    auto cut = [&](double s) {
        if (s > 0 && s < t)
            cuts[n++] = s;
    };
    for (const double level : {lo, hi}) {
        const double c = p - level;
        if (a == 0) {
            if (v != 0)
                cut(-c / v);
            continue;
        }
        const double disc = v * v - 4 * a * c;
        if (disc < 0)
            continue;
        // The roots without the cancellation of -v + root for small a.
        const double q = -(v + std::copysign(std::sqrt(disc), v)) / 2;
        cut(q / a);
        if (q != 0)
            cut(c / q);
    }
    if (a != 0)
        cut(-v / (2 * a));
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    auto inside = [&](double s) {
        const double c = p + v * s + a * s * s;
        return c >= lo && c <= hi;
    };
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Each cut and the middle of each piece after it stand for the piece.
        const bool here = inside(cuts[i]) || (i + 1 < n && inside((cuts[i] + cuts[i + 1]) / 2));
        if (!here)
            continue;
        if (!any)
            first = cuts[i];
        last = i + 1 < n ? cuts[i + 1] : cuts[i];
        any = true;
    }
    return any;
}

// The picture widened by two pixels, as far as a point may lie and still
// round onto it or join one that does.
flow::Rect Reach(int width, int height)
{
    return {-2, -2, width + 2.0, height + 2.0};
}

// The ticks [from, to] over which the path may meet the picture as drawn;
// false when it cannot meet it at all. In the laboratory frame that is the
// whole path when its extent does. In the cylinder's frame p(s) - C(s) +
// anchor can meet the picture only while C(s) is within the picture less the
// anchor, widened by the path's extent and a pixel for the rounding.
bool TicksShown(const flow::Path& path, PathFrame frame, flow::Vec2 anchor, const flow::Motion& m, int tick,
                const flow::Rect& picture, double& from, double& to)
{
    const flow::Rect& e = path.Extent();
    from = 0;
    to = tick;
    if (frame == PathFrame::Laboratory)
        return e.Shifted(flow::Vec2{} - anchor).Intersects(picture);
    double xlo, xhi, ylo, yhi;
    Span(m.P.x, m.V.x, m.A.x, tick, xlo, xhi);
    Span(m.P.y, m.V.y, m.A.y, tick, ylo, yhi);
    const flow::Rect reach{e.left - xhi + anchor.x, e.top - yhi + anchor.y, e.right - xlo + anchor.x,
                           e.bottom - ylo + anchor.y};
    if (!reach.Intersects(picture))
        return false;
    double x0, x1, y0, y1;
    if (!TicksWithin(m.P.x, m.V.x, m.A.x, tick, e.left + anchor.x - picture.right - 1,
                     e.right + anchor.x - picture.left + 1, x0, x1) ||
        !TicksWithin(m.P.y, m.V.y, m.A.y, tick, e.top + anchor.y - picture.bottom - 1,
                     e.bottom + anchor.y - picture.top + 1, y0, y1))
        return false;
    from = std::max(x0, y0);
    to = std::min(x1, y1);
    return from <= to;
}

// The path between two of its corners as drawn. In the laboratory frame a
// line. In the cylinder's frame p is linear in s between the corners and C
// quadratic, so the curve is a parabola's arc whose chord over an interval
// of length d strays by |A| d^2 / 4: pieces with d at most 1 / sqrt|A| stay
// within a quarter pixel. Pieces that cannot reach the picture are passed
// over.
template <class Target>
void Between(Polyline<Target>& line, const flow::Path::Corner& a, const flow::Path::Corner& b, PathFrame frame,
             flow::Vec2 anchor, const flow::Motion& m, const flow::Rect& picture)
{
    line.Break();
    if (frame == PathFrame::Laboratory) {
        line.To(a.at - anchor);
        line.To(b.at - anchor);
        return;
    }
    const double span = b.tick - a.tick;
    const int pieces = static_cast<int>(std::clamp(std::ceil(span * std::sqrt(Length(m.A))), 1.0, span));
    const double speed = std::max(Length(m.Velocity(a.tick)), Length(m.Velocity(b.tick)));
    auto at = [&](double s) { return a.at + ((s - a.tick) / span) * (b.at - a.at) - m.Centre(s) + anchor; };
    const double step = span / pieces;
    const double stride = Length(b.at - a.at) / pieces + speed * step + 1;
    flow::Vec2 from = at(a.tick);
    for (int i = 1; i <= pieces; ++i) {
        const flow::Vec2 to = at(i == pieces ? b.tick : a.tick + step * i);
        if (flow::Distance(from, picture) > stride) {
            line.Break();
        } else {
            line.To(from);
            line.To(to);
        }
        from = to;
    }
}

}  // namespace

bool PathLayer::Holds(const View& v) const
{
    const View& h = view_;
    return started_ && v.frame == h.frame && std::fabs(v.anchor.x - h.anchor.x) <= 1e-9 &&
           std::fabs(v.anchor.y - h.anchor.y) <= 1e-9 && v.motion.P == h.motion.P && v.motion.V == h.motion.V &&
           v.motion.A == h.motion.A && v.motion.R == h.motion.R && v.width == h.width && v.height == h.height &&
           v.tick >= h.tick;
}

PathLayer::Entry& PathLayer::Next(std::uint64_t path)
{
    // New paths come in between the old ones, and a few old ones drop out, so
    // the search looks a little way ahead; a path found no nearer is taken
    // for a new one, which costs only its lines gathered again.
    constexpr std::size_t kLookAhead = 64;
    const std::size_t end = std::min(entries_.size(), cursor_ + kLookAhead);
    for (std::size_t j = cursor_; j < end; ++j) {
        if (entries_[j].path != path)
            continue;
        for (std::size_t k = cursor_; k < j; ++k)
            Drop(entries_[k]);
        cursor_ = j + 1;
        next_.push_back(std::move(entries_[j]));
        return next_.back();
    }
    next_.push_back({path, 0, {}});
    return next_.back();
}

void PathLayer::Drop(const Entry& entry)
{
    for (const Stroke& s : entry.strokes)
        mask_.Remove(s.x0, s.y0, s.x1, s.y1);
}

PathLayer::Shown PathLayer::ShownOf(const flow::Path& path) const
{
    Shown shown;
    shown.any = TicksShown(path, view_.frame, view_.anchor, view_.motion, view_.tick,
                           Reach(view_.width, view_.height), shown.from, shown.to);
    return shown;
}

// Each path's lines go through a Polyline of their own, so that what one
// path adds, and takes out again, is its own lines alone.
void PathLayer::Settle(const flow::Path& path, const Shown& shown, Entry& entry)
{
    const std::size_t n = path.SettledCount();
    if (entry.settled >= n)
        return;
    if (shown.any) {
        const flow::Rect picture = Reach(view_.width, view_.height);
        MaskStrokes<Stroke> strokes(mask_, entry.strokes);
        Polyline<MaskStrokes<Stroke>> line(strokes, view_.width, view_.height);
        for (std::size_t i = std::max<std::size_t>(entry.settled, 1); i < n; ++i) {
            const flow::Path::Corner &a = path.Settled(i - 1), &b = path.Settled(i);
            if (b.tick >= shown.from && a.tick <= shown.to)
                Between(line, a, b, view_.frame, view_.anchor, view_.motion, picture);
        }
    }
    entry.settled = n;
}

void PathLayer::Draw(TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame, flow::Vec2 offset,
                     const platform::MaskHole& hole)
{
    const flow::Motion& m = field.Of();
    const View view{frame,
                    frame == PathFrame::Laboratory ? offset : m.Centre(field.Tick()) - offset,
                    m,
                    bitmap.Width(),
                    bitmap.Height(),
                    field.Tick()};
    if (Holds(view)) {
        view_.tick = view.tick;
    } else {
        started_ = true;
        view_ = view;
        mask_.Reset(view.width, view.height);
        entries_.clear();
        ++starts_;
    }

    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = kPathColour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    const flow::Rect picture = Reach(view_.width, view_.height);
    {
        // The settled corners into the mask, the moving ends straight onto
        // the picture but near the hole.
        AroundHole<Stroke> endsTarget(canvas, hole, mask_, endStrokes_);
        Polyline<AroundHole<Stroke>> ends(endsTarget, view_.width, view_.height);
        cursor_ = 0;
        next_.clear();
        field.ForEach([&](const flow::ParticleField::Particle& p) {
            const Shown shown = ShownOf(p.path);
            Entry& entry = Next(p.path.Id());
            Settle(p.path, shown, entry);
            const flow::Path::Corner& a = p.path.Settled(p.path.SettledCount() - 1);
            const flow::Path::Corner b = p.path.Last();
            if (shown.any && b.tick > a.tick && b.tick >= shown.from && a.tick <= shown.to)
                Between(ends, a, b, view_.frame, view_.anchor, view_.motion, picture);
        });
        for (std::size_t k = cursor_; k < entries_.size(); ++k)
            Drop(entries_[k]);
        std::swap(entries_, next_);
    }
    canvas.PaintMask(mask_, hole);
    for (const Stroke& s : endStrokes_)
        mask_.Remove(s.x0, s.y0, s.x1, s.y1);
    endStrokes_.clear();
}

void DrawParticlePaths(TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame, flow::Vec2 offset,
                       const platform::MaskHole& hole)
{
    PathLayer().Draw(bitmap, field, frame, offset, hole);
}

}  // namespace render
