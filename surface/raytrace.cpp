// Paraxial and real rays through a centred system.
#include "surface/raytrace.h"

#include <cmath>
#include <limits>

namespace {

using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Where a ray meets a surface: from the vertex plane, Newton's iteration on z − sag(r) along the
// ray (Spencer and Murty). The distance along the ray, or none where it never meets it.
std::optional<double> meet(const TraceShape& shape, const Vec& p, const Vec& d)
{
    if (d[2] == 0)
        return std::nullopt;
    double s = -p[2] / d[2];
    for (int i = 0; i < 100; ++i) {
        const double x = p[0] + s * d[0], y = p[1] + s * d[1], z = p[2] + s * d[2];
        const double r = std::hypot(x, y);
        double sag = 0, slope = 0;
        shape.evaluate(r, sag, slope);
        if (!std::isfinite(sag) || !std::isfinite(slope))
            return std::nullopt;
        const double radial = r > 0 ? (x * d[0] + y * d[1]) / r : 0.0;
        const double f = z - sag, fd = d[2] - slope * radial;
        if (fd == 0)
            return std::nullopt;
        const double step = f / fd;
        s -= step;
        if (std::fabs(step) <= 1e-14 * (1 + std::fabs(s)))
            return s;
    }
    return std::nullopt;
}

} // namespace

void TraceShape::evaluate(double r, double& z, double& slope) const
{
    const double t = 1 - (1 + K) * c * c * r * r;
    if (t < 0) {
        z = slope = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double root = std::sqrt(t);
    z = c * r * r / (1 + root);
    slope = root > 0 ? c * r / root : (c == 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN());
    double power = 1;  // r^(i−1)
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] != 0) {
            slope += static_cast<double>(i) * a[i] * power;
            z += a[i] * power * r;
        }
        power *= r;
    }
}

bool TraceSystem::objectAtInfinity() const
{
    return !(std::fabs(objectDistance) < 1e10);
}

ParaxialRay TraceParaxial(const TraceSystem& system, size_t w, double y, double u, size_t upTo)
{
    // n carries the sign of the direction: a mirror turns it.
    ParaxialRay out;
    double n = system.objectIndex.empty() ? 1.0 : system.objectIndex[w];
    double nu = n * u;
    for (size_t k = 0; k <= upTo && k < system.surfaces.size(); ++k) {
        const TraceSurface& s = system.surfaces[k];
        out.y.push_back(y);
        const double after = s.mirror ? -n : std::copysign(s.index[w], n);
        nu = nu - y * (after - n) * s.shape.c;
        n = after;
        if (k < upTo)
            y += s.thickness * nu / n;
    }
    out.nu = nu;
    return out;
}

Paraxial ParaxialData(const TraceSystem& system, size_t w)
{
    Paraxial p;
    if (system.surfaces.size() < 2)
        return p;
    // The image is the last surface: power from the one before it.
    const size_t last = system.surfaces.size() - 2;
    const ParaxialRay parallel = TraceParaxial(system, w, 1, 0, last);
    p.efl = -1 / parallel.nu;
    // The stop's heights of a ray parallel at unit height and of one through the first vertex at
    // unit angle: the ray through the stop's centre crosses the axis at yB / yA.
    const double yA = TraceParaxial(system, w, 1, 0, system.stop).y.back();
    const double yB = TraceParaxial(system, w, 0, 1, system.stop).y.back();
    p.pupilPosition = yB / yA;
    p.pupilToStop = yA;
    return p;
}

RayPath TraceRay(const TraceSystem& system, size_t w, const Ray& ray)
{
    RayPath path;
    Vec p = ray.p, d = ray.d;
    double n = system.objectIndex.empty() ? 1.0 : system.objectIndex[w];
    for (size_t k = 0; k < system.surfaces.size(); ++k) {
        const TraceSurface& s = system.surfaces[k];
        const std::optional<double> at = meet(s.shape, p, d);
        if (!at) {
            path.failure = RayFailure::Misses;
            path.failedAt = k;
            break;
        }
        const Vec q{p[0] + *at * d[0], p[1] + *at * d[1], p[2] + *at * d[2]};
        path.at.push_back(q);
        path.last = {q, d};
        if (s.ends || k + 1 == system.surfaces.size())
            break;
        const double r = std::hypot(q[0], q[1]);
        double sag = 0, slope = 0;
        s.shape.evaluate(r, sag, slope);
        Vec normal{r > 0 ? -slope * q[0] / r : 0.0, r > 0 ? -slope * q[1] / r : 0.0, 1};
        const double length = std::sqrt(dot(normal, normal));
        for (double& v : normal)
            v /= length;
        double cosI = dot(d, normal);
        if (cosI < 0) {
            for (double& v : normal)
                v = -v;
            cosI = -cosI;
        }
        if (s.mirror) {
            for (size_t i = 0; i < 3; ++i)
                d[i] -= 2 * cosI * normal[i];
        } else {
            const double after = s.index[w];
            const double mu = n / after;
            const double k2 = 1 - mu * mu * (1 - cosI * cosI);
            if (k2 < 0) {
                path.failure = RayFailure::TotalReflection;
                path.failedAt = k;
                break;
            }
            const double gamma = std::sqrt(k2) - mu * cosI;
            for (size_t i = 0; i < 3; ++i)
                d[i] = mu * d[i] + gamma * normal[i];
            n = after;
        }
        path.last = {q, d};
        p = {q[0], q[1], q[2] - s.thickness};
    }
    return path;
}
