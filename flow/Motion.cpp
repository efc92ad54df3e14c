#include "flow/Motion.h"

#include <algorithm>
#include <cmath>

namespace flow {

Motion MotionOf(const PickedMotion& picked)
{
    return {{static_cast<double>(picked.CylinderX), static_cast<double>(picked.CylinderY)},
            {picked.SpeedX, picked.SpeedY},
            {picked.AccelX, picked.AccelY},
            static_cast<double>(picked.Radius)};
}

Vec2 FluidVelocity(Vec2 z, Vec2 c, Vec2 w, double R)
{
    const double dx = z.x - c.x, dy = z.y - c.y;
    // 1 / d^2 = conj(d^2) / |d|^4 with d^2 = a + i b.
    const double a = dx * dx - dy * dy, b = 2 * dx * dy;
    const double r2 = dx * dx + dy * dy;
    const double s = R * R / (r2 * r2);
    // w conj(d^2) = (wx a + wy b) + i (wy a - wx b); the fluid moves with its conjugate.
    return {s * (w.x * a + w.y * b), -s * (w.y * a - w.x * b)};
}

namespace {

// Keeps p at least R from c, as measured after rounding too.
Vec2 Outside(Vec2 p, Vec2 c, double R)
{
    const Vec2 d = p - c;
    if (!(Dot(d, d) < R * R))
        return p;
    const double r = Length(d);
    if (r >= R || !(r > 0))
        return p;
    double k = R / r;
    for (int i = 0; i < 64; ++i) {
        const Vec2 q = c + k * d;
        if (Length(q - c) >= R)
            return q;
        k *= 1 + 0x1p-50;
    }
    return c + (2 * k) * d;
}

}  // namespace

Vec2 Carry(Vec2 p, const Motion& m, double t0, double t1)
{
    const double span = t1 - t0;
    if (!(span > 0))
        return p;
    // |W| is linear in t along each component, so its largest value on the
    // interval is at one end; neither the centre nor the particle (whose speed
    // outside the cylinder is at most |W|) covers more than speed * span.
    Vec2 c = m.Centre(t0), w = m.Velocity(t0);
    const Vec2 w1 = m.Velocity(t1);
    const double travel = std::sqrt(std::max(Dot(w, w), Dot(w1, w1))) * span;
    if (!(travel > 0))
        return p;
    // Steps so that travel / n <= scale / 20 with scale = max(R, distance - 2 travel);
    // one step whenever that holds for n = 1, which most particles meet.
    const Vec2 d0 = p - c;
    const double far = 22 * travel;
    int n = 1;
    if (!(m.R >= 20 * travel || Dot(d0, d0) >= far * far)) {
        const double scale = std::max(m.R, Length(d0) - 2 * travel);
        const double steps = std::ceil(travel * 20 / scale);
        n = steps < 1 ? 1 : steps > 1e6 ? 1000000 : static_cast<int>(steps);
    }
    const double h = span / n;
    for (int i = 0; i < n; ++i) {
        const double t = t0 + h * i;
        const double next = i + 1 == n ? t1 : t0 + h * (i + 1);
        const Vec2 cm = m.Centre(t + h / 2), wm = m.Velocity(t + h / 2);
        const Vec2 c1 = m.Centre(next), wn = m.Velocity(next);
        const Vec2 k1 = FluidVelocity(p, c, w, m.R);
        const Vec2 k2 = FluidVelocity(p + (h / 2) * k1, cm, wm, m.R);
        const Vec2 k3 = FluidVelocity(p + (h / 2) * k2, cm, wm, m.R);
        const Vec2 k4 = FluidVelocity(p + h * k3, c1, wn, m.R);
        p = p + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
        p = Outside(p, c1, m.R);
        c = c1;
        w = wn;
    }
    return p;
}

}  // namespace flow
