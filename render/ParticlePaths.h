#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "flow/Motion.h"
#include "flow/ParticleField.h"
#include "flow/Vec2.h"
#include "platform/PixelMask.h"
#include "platform/TBitmap.h"

namespace render {

// Where a particle's path is seen from: the laboratory, where the fluid runs
// its loops, or the moving cylinder, where it streams past.
enum class PathFrame { Laboratory, Cylinder };

// Every living particle's path from tick 0 to the field's tick as solid
// one-pixel lines joining its successive corners, in the path colour. In the
// laboratory frame the position of tick s is drawn at p(s) - offset; in the
// cylinder's frame at p(s) - C(s) + C(t) - offset, the path relative to the
// cylinder, with t the field's tick. The positions are the path's, within
// its tolerance.
//
// A layer draws the paths of one run again and again at little cost: the
// lines between the paths' settled corners are gathered once, in a mask, and
// only what each path settled since and its moving end are worked out anew;
// the lines of a path no longer drawn are taken out of the mask again. It
// starts afresh when the frame, the anchor of the drawing (the offset in the
// laboratory, C(t) - offset in the cylinder's frame, where it stays put as
// the camera follows the cylinder; within 1e-9 px is the same), the motion,
// the picture's size or the field's tick going back says the gathered lines
// are no longer those.
//
// The pixels in the hole (the cylinder's disc) are left as they are.
class PathLayer {
public:
    void Draw(platform::TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame, flow::Vec2 offset,
              const platform::MaskHole& hole = {});

    // How often the layer started afresh.
    std::uint64_t Starts() const { return starts_; }

private:
    struct View {
        PathFrame frame = PathFrame::Laboratory;
        flow::Vec2 anchor;
        flow::Motion motion;
        int width = 0, height = 0;
        int tick = 0;
    };
    // A line in the mask, to be taken out with its path.
    struct Stroke {
        int x0, y0, x1, y1;
    };
    // A drawn path: its id, how many of its settled corners the mask holds,
    // and the lines they added.
    struct Entry {
        std::uint64_t path = 0;
        std::size_t settled = 0;
        std::vector<Stroke> strokes;
    };

    // The ticks [from, to] over which a path may meet the picture as drawn,
    // if any.
    struct Shown {
        bool any = false;
        double from = 0, to = 0;
    };

    bool Holds(const View& view) const;
    Shown ShownOf(const flow::Path& path) const;
    // The entry of the path drawn next, paths keeping their order from one
    // drawing to the next; the entries passed over belong to paths no
    // longer drawn, and their lines leave the mask.
    Entry& Next(std::uint64_t path);
    void Drop(const Entry& entry);
    // Adds to the mask the pieces between the settled corners the entry
    // does not hold yet.
    void Settle(const flow::Path& path, const Shown& shown, Entry& entry);

    bool started_ = false;
    View view_;
    platform::PixelMask mask_;
    // The lines of the moving ends that may cross the hole: in the mask for
    // one drawing, taken out again once painted.
    std::vector<Stroke> endStrokes_;
    std::vector<Entry> entries_, next_;
    std::size_t cursor_ = 0;
    std::uint64_t starts_ = 0;
};

// The paths of the field drawn once, by a layer of their own.
void DrawParticlePaths(platform::TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame,
                       flow::Vec2 offset, const platform::MaskHole& hole = {});

}  // namespace render
