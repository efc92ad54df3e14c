#include "flow/Motion.h"

#include <algorithm>
#include <cmath>

namespace flow {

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

Vec2 At(Vec2 p, const Motion& m, double t)
{
    return FluidVelocity(p, m.Centre(t), m.Velocity(t), m.R);
}

// Keeps p at least R from c, as measured after rounding too.
Vec2 Outside(Vec2 p, Vec2 c, double R)
{
    const Vec2 d = p - c;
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
    const double speed = std::max(Length(m.Velocity(t0)), Length(m.Velocity(t1)));
    const double travel = speed * span;
    if (!(travel > 0))
        return p;
    const double distance = Length(p - m.Centre(t0));
    const double scale = std::max(m.R, distance - 2 * travel);
    const double steps = std::ceil(travel * 20 / scale);
    const int n = steps < 1 ? 1 : steps > 1e6 ? 1000000 : static_cast<int>(steps);
    const double h = span / n;
    for (int i = 0; i < n; ++i) {
        const double t = t0 + h * i;
        const double next = i + 1 == n ? t1 : t0 + h * (i + 1);
        const Vec2 k1 = At(p, m, t);
        const Vec2 k2 = At(p + (h / 2) * k1, m, t + h / 2);
        const Vec2 k3 = At(p + (h / 2) * k2, m, t + h / 2);
        const Vec2 k4 = At(p + h * k3, m, next);
        p = p + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
        p = Outside(p, m.Centre(next), m.R);
    }
    return p;
}

}  // namespace flow
