#include "scene/Camera.h"

#include <cmath>

#include "render/DrawingMath.h"

namespace scene {

namespace {

constexpr long double kSnap = 1e-9L;

long double Snapped(long double v)
{
    const long double n = std::nearbyint(v);
    return std::fabs(v - n) <= kSnap ? n : v;
}

// The anchor along an axis where K is 0: the centre was drawn at the plain
// truncation of `at`; an anchor that the snapping would carry to another
// pixel is moved by less than 1e-8 px to stay on that one.
long double AnchorOf(long double at, long double k)
{
    const long double a = at - k;
    if (k != 0 || Trunc32(Snapped(a)) == Trunc32(a))
        return a;
    const long double n = std::nearbyint(a);
    return n + (a > n ? 2 * kSnap : -2 * kSnap);
}

}  // namespace

std::int32_t Camera::Pixel(long double lab, long double k)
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
