/*
 * Checks, by tables of worked cases, the two steps of fitting a window to a screen: FitScale picks
 * a scale from the window's size, its frame and the free area, and PlaceWithin then moves a
 * rectangle into an area. Both are called with plain sizes and rectangles, so no window or screen
 * is needed. Each row runs under a trace of its name, which tells a failing row from the others.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/ScreenFit.h"

namespace {

// The main window is 819 x 648 pixels at scale 1 where its menu bar is 18
// high; the areas are screens less a panel or none.
TEST(ScreenFit, LargestScaleInTenthsAtWhichTheWindowFits)
{
    struct Row {
        const char* name;
        QSize window;
        // Left, top, right, bottom, taken off the area before dividing: with {1, 20, 1, 1}, 1080
        // leaves 1059 rows, and 1059 / 671 = 1.57 gives 1.5.
        QMargins frame;
        QSize area;
        // The tighter direction decides, cut down to a tenth and held between 1.0 and 4.0, even
        // where the window does not fit at 1.0.
        double scale;
    };
    const std::vector<Row> table{
        {"projector 1920 x 1080", {819, 648}, {}, {1920, 1080}, 1.6},
        {"projector less a panel of 40", {819, 648}, {}, {1920, 1040}, 1.6},
        {"projector less a panel of 80", {819, 648}, {}, {1920, 1000}, 1.5},
        // Openbox's frame: 1 pixel each side and below, a title of 20 above.
        {"framed, hint line counted", {819, 671}, {1, 20, 1, 1}, {1920, 1080}, 1.5},
        {"framed, the frame not scaled", {819, 648}, {1, 20, 1, 1}, {1920, 1080}, 1.6},
        {"framed on 1024 x 768", {819, 671}, {1, 20, 1, 1}, {1024, 768}, 1.1},
        {"a frame that fills the area", {819, 648}, {0, 1080, 0, 0}, {1920, 1080}, 1.0},
        {"1280 x 1024", {819, 648}, {}, {1280, 1024}, 1.5},
        {"1024 x 768", {819, 648}, {}, {1024, 768}, 1.1},
        {"exactly twice", {819, 648}, {}, {1638, 1296}, 2.0},
        {"a pixel short of twice", {819, 648}, {}, {1637, 1296}, 1.9},
        {"4K", {819, 648}, {}, {3840, 2160}, 3.3},
        {"8K: at most 4", {819, 648}, {}, {7680, 4320}, 4.0},
        {"exactly the window", {819, 648}, {}, {819, 648}, 1.0},
        {"smaller than the window", {819, 648}, {}, {800, 600}, 1.0},
        {"no area", {819, 648}, {}, {0, 0}, 1.0},
        {"portrait 1080 x 1920", {819, 648}, {}, {1080, 1920}, 1.3},
        // 1.1 x 819 is 900.9: 901 pixels.
        {"a tenth rounds its pixels up", {819, 648}, {}, {900, 1000}, 1.0},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(app::FitScale(row.window, row.frame, row.area), row.scale);
    }
}

// The far edges are met first and the top-left corner last, so the corner wins when the window is
// too large: 1920 - 1638 = 282 stands, but 1080 - 1296 = -216 becomes 0.
TEST(ScreenFit, PlacedWithinTheAreaOrAtItsTopLeftCorner)
{
    struct Row {
        const char* name;
        QRect window;
        // Its origin need not be 0,0: a panel or a second screen shifts it, and the result is in
        // the same coordinates.
        QRect area;
        QPoint placed;
    };
    const std::vector<Row> table{
        {"inside stays", {159, 57, 819, 648}, {0, 0, 1920, 1080}, {159, 57}},
        {"past the bottom moves up", {254, 91, 1310, 1037}, {0, 0, 1920, 1080}, {254, 43}},
        {"past the right moves left", {1500, 0, 819, 648}, {0, 0, 1920, 1080}, {1101, 0}},
        {"above a top panel moves down", {159, 10, 819, 648}, {0, 32, 1920, 1048}, {159, 32}},
        {"too large: top-left corner", {318, 114, 1638, 1296}, {0, 0, 1920, 1080}, {282, 0}},
        {"too large both ways", {318, 114, 2000, 1296}, {0, 24, 1920, 1056}, {0, 24}},
        {"a second screen to the right", {159, 57, 819, 648}, {1920, 0, 1280, 1024}, {1920, 57}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::PlaceWithin(row.window, row.area), row.placed);
    }
}

}  // namespace
