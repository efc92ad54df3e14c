#include "scene/Camera.h"

#include <cmath>

#include "render/DrawingMath.h"
#include "platform/Extended.h"

// The extended type's functions are found by their argument, the others here.
using std::fabs;
using std::nearbyint;

namespace scene {

using platform::Extended;

namespace {

// 1e-9 in the extended format, as the literal 1e-9L reads on x87.
const Extended kSnap = platform::ExtendedOf(0x3FE1, 0x89705F4136B4A597ULL);

Extended Snapped(Extended v)
{
    const Extended n = nearbyint(v);
    return fabs(v - n) <= kSnap ? n : v;
}

// The anchor along an axis where K is 0: the centre was drawn at the plain
// truncation of `at`; an anchor that the snapping would carry to another
// pixel is moved by less than 1e-8 px to stay on that one.
Extended AnchorOf(Extended at, Extended k)
{
    const Extended a = at - k;
    if (k != 0 || Trunc32(Snapped(a)) == Trunc32(a))
        return a;
    const Extended n = nearbyint(a);
    return n + (a > n ? 2 * kSnap : -2 * kSnap);
}

}  // namespace

std::int32_t Camera::Pixel(Extended lab, Extended k)
{
    if (k == 0)
        return Trunc32(lab);
    return Trunc32(Snapped(lab - k));
}

void Camera::Follow(LabPoint before, LabPoint now)
{
    if (!anchor_)
        anchor_ = LabPoint{AnchorOf(before.x, k_.x), AnchorOf(before.y, k_.y)};
    k_ = {now.x - anchor_->x, now.y - anchor_->y};
}

void Camera::Reset()
{
    k_ = {};
    anchor_.reset();
}

}  // namespace scene
