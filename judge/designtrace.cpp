// The trace of a design: its surfaces and glasses set up from the file, the pupil, the fields and
// the rays that size each surface.
#include "judge/designtrace.h"

#include "glass/dispersion.h"
#include "judge/lensinput.h"
#include "platform/json.h"
#include "platform/numbers.h"
#include "surface/raytrace.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The number of radians in one degree.
constexpr double Degree = 3.14159265358979323846 / 180;

// Angle, and any value the switch does not list, is written as "angle".
const char* fieldKindText(FieldKind kind)
{
    switch (kind) {
    case FieldKind::ObjectHeight: return "object_height";
    case FieldKind::ParaxialImageHeight: return "paraxial_image_height";
    case FieldKind::RealImageHeight: return "real_image_height";
    case FieldKind::Angle: break;
    }
    return "angle";
}

const char* modeText(ClearMode mode)
{
    // None gives no text, which TraceJson writes as null.
    switch (mode) {
    case ClearMode::Automatic: return "automatic";
    case ClearMode::Fixed: return "fixed";
    case ClearMode::Pickup: return "pickup";
    case ClearMode::None: break;
    }
    return nullptr;
}

// A wavelength in nm as it was written: 0.5875618 µm is 587.5618 nm, not 587.5618000000001.
double nanometres(double micrometres)
{
    // The value is rounded to nine decimal places of a nanometre, which drops the floating-point
    // residue of multiplying by 1000.
    return std::round(micrometres * 1e12) / 1e9;
}

double number(const std::string& text, int surface, const char* what)
{
    try {
        // A text that StrToFloat cannot read becomes an InputError naming the surface and what was
        // being read.
        return StrToFloat(text);
    } catch (const ConversionError&) {
        throw InputError("面 " + std::to_string(surface) + " の" + what + "「" + ShownText(text) + "」は数値ではありません");
    }
}

// The indices of the medium after a surface at each wavelength.
std::vector<double> mediumIndices(const Design& design, size_t k, const std::vector<double>& wavelengths,
                                  std::vector<std::string>& warnings, int depth = 0)
{
    const DesignSurface& s = design.surfaces[k];
    const DesignSystem& sys = design.system;
    // Each wavelength starts at 1.0, the index used when a surface has no glass.
    std::vector<double> out(wavelengths.size(), 1.0);
    // A pickup is followed by the file's surface number, recursively. If the chain goes deeper
    // than 100 pickups, this branch is skipped and the surface's own glass is used. A number that
    // matches no surface is refused.
    if (s.glassPickup >= 0 && depth < 100) {
        for (size_t j = 0; j < design.surfaces.size(); ++j)
            if (design.surfaces[j].number == s.glassPickup)
                return mediumIndices(design, j, wavelengths, warnings, depth + 1);
        throw InputError("面 " + std::to_string(s.number) + " の硝材の元の面 " + std::to_string(s.glassPickup) + " がありません");
    }
    if (s.glass.empty())
        return out;
    std::optional<ModelGlass> model;
    if (s.modelGlass)
        model.emplace(s.modelGlass->first, s.modelGlass->second, s.modelDPgF);
    else
        model = FigureGlass(s.glass);
    const DispersionGlass* glass = nullptr;
    // Only a glass that is not a model is looked up. Zmx files search the catalogues the file
    // names. Seq files try FindSeqGlass first, then accept a name match only when it is unique. An
    // ambiguous match is refused like an unknown one.
    if (!model) {
        if (design.format == DesignFormat::Zmx) {
            glass = FindZmxGlass(s.glass, design.catalogues);
        } else {
            glass = FindSeqGlass(s.glass);
            if (!glass) {
                const std::vector<const DispersionGlass*> named = DispersionNamed(s.glass);
                glass = named.size() == 1 ? named.front() : nullptr;
            }
        }
        if (!glass)
            throw InputError("面 " + std::to_string(s.number) + " の硝材「" + ShownText(s.glass) + "」は分散式のカタログにありません");
    }
    const std::optional<GlassEnvironment> environment =
        sys.correctGlass ? std::optional<GlassEnvironment>(GlassEnvironment{sys.temperature, sys.pressure}) : std::nullopt;
    for (size_t w = 0; w < wavelengths.size(); ++w) {
        out[w] = model ? model->index(wavelengths[w]) : GlassIndex(*glass, wavelengths[w], environment);
        // Model glasses never warn. A catalogue glass is still computed outside its formula's
        // range, but each such wavelength adds a warning.
        if (glass && !WithinFormulaRange(*glass, wavelengths[w]))
            warnings.push_back("面 " + std::to_string(s.number) + " の硝材 " + std::string(glass->name) + " の分散式は波長 " +
                               ShortestText(nanometres(wavelengths[w])) + " nm を含みません（式のまま計算しました）");
    }
    return out;
}

TraceShape shapeOf(const DesignSurface& s)
{
    TraceShape shape;
    if (s.radiusText) {
        const double r = number(*s.radiusText, s.number, "半径");
        // A radius of 0 is taken as a plane with curvature 0, not as a division by zero.
        shape.c = r == 0 ? 0.0 : 1 / r;
    } else {
        shape.c = s.curvature;
    }
    shape.K = number(s.conicText, s.number, "円錐係数");
    // Only terms of order 1 to 20 are stored, indexed by order; any others are ignored.
    for (const auto& [order, text] : s.terms)
        if (order >= 1 && order <= 20)
            shape.a[static_cast<size_t>(order)] = number(text, s.number, "係数");
    return shape;
}

struct Setup {
    TraceSystem system;
    std::vector<std::string> warnings;
    std::vector<int> numbers;  // the file's number of each traced surface
    std::vector<double> wavelengths;
    Paraxial paraxial;
    // This stays in file units; TraceDesign scales it by design.toMm.
    double pupilRadius = 0;   // file units
};

Setup setUp(const Design& design)
{
    const DesignSystem& sys = design.system;
    // At least the object, one surface and the image are needed.
    if (design.surfaces.size() < 3)
        throw InputError("面が足りません");
    if (sys.wavelengths.empty())
        throw InputError("波長がありません");
    Setup out;
    out.wavelengths = sys.wavelengths;
    TraceSystem& system = out.system;
    // Surface 0 is the object. Its thickness becomes the object distance and its medium the object
    // index, so traced surface i is design surface i + 1.
    system.objectDistance = design.surfaces.front().thickness;
    system.objectIndex = mediumIndices(design, 0, out.wavelengths, out.warnings);
    bool stopGiven = false;
    for (size_t k = 1; k < design.surfaces.size(); ++k) {
        const DesignSurface& s = design.surfaces[k];
        if (!s.unsupported.empty())
            throw InputError(s.unsupported);
        TraceSurface t;
        t.shape = shapeOf(s);
        t.thickness = s.thickness;
        t.mirror = s.mirror;
        t.ends = s.diffractive;
        // A mirror keeps the index of the medium the light arrives in.
        t.index = s.mirror ? (system.surfaces.empty() ? system.objectIndex : system.surfaces.back().index)
                           : mediumIndices(design, k, out.wavelengths, out.warnings);
        // Only the first surface marked as the stop counts.
        if (s.stop && !stopGiven) {
            system.stop = system.surfaces.size();
            stopGiven = true;
        }
        system.surfaces.push_back(std::move(t));
        out.numbers.push_back(s.number);
    }
    // A primary wavelength beyond the list falls back to the first wavelength.
    const size_t w = sys.primary < out.wavelengths.size() ? sys.primary : 0;
    out.paraxial = ParaxialData(system, w);
    const Paraxial& p = out.paraxial;
    switch (sys.aperture) {
    case ApertureKind::EntrancePupil: out.pupilRadius = sys.apertureValue / 2; break;
    // For example, an efl of 100 at F/4 gives a pupil radius of 12.5.
    case ApertureKind::FNumber: out.pupilRadius = std::fabs(p.efl / sys.apertureValue) / 2; break;
    case ApertureKind::ObjectNA: {
        // The NA is divided by the object-space index at the primary wavelength. The radius is the
        // object-to-pupil distance times tan(asin(na)): NA 0.1 in air at 100 gives about 10.05.
        const double na = sys.apertureValue / (system.objectIndex.empty() ? 1.0 : system.objectIndex[w]);
        out.pupilRadius = std::fabs((p.pupilPosition + system.objectDistance) * std::tan(std::asin(na)));
        break;
    }
    case ApertureKind::FloatByStop: {
        // system.stop counts traced surfaces, so the design surface is one further on. The stop's
        // clear size is divided by the paraxial stop-to-pupil ratio.
        const DesignSurface& stop = design.surfaces[system.stop + 1];
        out.pupilRadius = std::fabs(stop.clear / p.pupilToStop);
        break;
    }
    case ApertureKind::None: throw InputError("入射瞳の大きさ（ENPD、FNUM、EPD、FNO など）がありません");
    }
    // A zero, negative or non-finite radius, or a non-finite pupil position, is refused here
    // rather than traced.
    if (!(out.pupilRadius > 0) || !std::isfinite(out.pupilRadius) || !std::isfinite(p.pupilPosition))
        throw InputError("入射瞳が求められません");
    return out;
}

// Where a ray of a field starts: its direction (object at infinity) or its object point.
struct FieldPoint {
    bool infinite = true;
    std::array<double, 3> direction{0, 0, 1};
    std::array<double, 3> object{};
};

FieldPoint pointOf(const Setup& s, double fx, double fy, bool angle)
{
    FieldPoint f;
    const double d0 = s.system.objectDistance;
    if (angle) {
        // For an object at infinity the field angles become a unit direction: fields (0, 45) give
        // tangents (0, 1) and the direction (0, 0.7071, 0.7071).
        const double tx = std::tan(fx * Degree), ty = std::tan(fy * Degree);
        if (s.system.objectAtInfinity()) {
            const double n = std::sqrt(1 + tx * tx + ty * ty);
            f.direction = {tx / n, ty / n, 1 / n};
            return f;
        }
        // For an angle with a finite object, the object point is placed so that the line from it
        // to the pupil's centre makes that angle. reach is the distance from the object plane to
        // the pupil.
        const double reach = d0 + s.paraxial.pupilPosition;
        f.infinite = false;
        f.object = {-tx * reach, -ty * reach, -d0};
        return f;
    }
    f.infinite = false;
    f.object = {fx, fy, -d0};
    return f;
}

// The ray of a field through the point (ex, ey) of the entrance pupil's plane.
Ray through(const Setup& s, const FieldPoint& f, double ex, double ey)
{
    Ray ray;
    const std::array<double, 3> pupil{ex, ey, s.paraxial.pupilPosition};
    // An infinite object starts the ray in the pupil's plane along the field's direction. A finite
    // one starts it at the object point, aimed at the pupil point, with its direction normalised.
    if (f.infinite) {
        ray.p = pupil;
        ray.d = f.direction;
        return ray;
    }
    ray.p = f.object;
    std::array<double, 3> d{pupil[0] - f.object[0], pupil[1] - f.object[1], pupil[2] - f.object[2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    ray.d = {d[0] / n, d[1] / n, d[2] / n};
    return ray;
}

// The point of the pupil's plane whose ray meets the stop at (tx, ty); none where none is found.
std::optional<std::pair<double, double>> aimAt(const Setup& s, const FieldPoint& f, size_t w, double tx, double ty,
                                               double ex, double ey)
{
    const size_t stop = s.system.stop;
    auto hit = [&](double x, double y) -> std::optional<std::pair<double, double>> {
        const RayPath path = TraceRay(s.system, w, through(s, f, x, y));
        // A path with no entry at the stop means the ray failed before reaching it.
        if (path.at.size() <= stop)
            return std::nullopt;
        return std::pair{path.at[stop][0] - tx, path.at[stop][1] - ty};
    };
    const double scale = std::max(1.0, s.pupilRadius);
    const double h = 1e-7 * scale;
    // This is Newton's method on the pupil point. The 2×2 Jacobian of the stop miss is taken by
    // forward differences with step h, scaled to the pupil. It stops when the miss is below 1e-13
    // of the scale or the step below 1e-15. After 50 rounds the last point is returned even if it
    // has not converged.
    for (int i = 0; i < 50; ++i) {
        const auto e = hit(ex, ey);
        if (!e)
            return std::nullopt;
        if (std::hypot(e->first, e->second) < 1e-13 * scale)
            return std::pair{ex, ey};
        const auto ex1 = hit(ex + h, ey), ey1 = hit(ex, ey + h);
        if (!ex1 || !ey1)
            return std::nullopt;
        const double a = (ex1->first - e->first) / h, b = (ey1->first - e->first) / h;
        const double c = (ex1->second - e->second) / h, d = (ey1->second - e->second) / h;
        const double det = a * d - b * c;
        // A singular or non-finite Jacobian gives no aim; callers then trace without aiming.
        if (det == 0 || !std::isfinite(det))
            return std::nullopt;
        // This is Cramer's rule for the step that cancels the miss (e.first, e.second).
        const double dx = (d * e->first - b * e->second) / det, dy = (a * e->second - c * e->first) / det;
        ex -= dx;
        ey -= dy;
        if (std::hypot(dx, dy) < 1e-15 * scale)
            return std::pair{ex, ey};
    }
    return std::pair{ex, ey};
}

// The field's value as the trace takes it (an angle or an object height) from an image height.
std::pair<double, double> fromImageHeight(const Setup& s, const DesignField& field, size_t w, bool real, bool& angle)
{
    const TraceSystem& sys = s.system;
    const size_t image = sys.surfaces.size() - 1;
    angle = sys.objectAtInfinity();
    // Image height per unit of the field (tangent of the angle, or object height), paraxially.
    double perUnit = 0;
    if (angle) {
        // This is a paraxial chief ray of unit field. Starting at height −pupilPosition with slope
        // 1, it crosses the axis at the pupil, so its image height is the image height per unit
        // tangent.
        perUnit = TraceParaxial(sys, w, -s.paraxial.pupilPosition, 1, image).y.back();
    } else {
        const double d0 = sys.objectDistance;
        // The slope u takes a ray from object height 1 at −d0 through the pupil's centre. Its
        // height at the first surface is 1 + u·d0.
        const double u = -1 / (d0 + s.paraxial.pupilPosition);
        perUnit = TraceParaxial(sys, w, 1 + u * d0, u, image).y.back();
    }
    // For example, 50 per unit and an image height of 5 give atan(0.1), about 5.71°, or an object
    // height of 0.1.
    auto value = [&](double target) { return angle ? std::atan(target / perUnit) / Degree : target / perUnit; };
    std::pair<double, double> f{value(field.x), value(field.y)};
    if (!real)
        return f;
    // A real image height: the field scaled until the real chief ray meets the image there.
    const double target = std::hypot(field.x, field.y);
    if (target == 0)
        return f;
    auto height = [&](double scale) -> std::optional<double> {
        const FieldPoint p = pointOf(s, f.first * scale, f.second * scale, angle);
        const std::optional<std::pair<double, double>> aim =
            aimAt(s, p, w, 0, 0, 0, 0);  // the chief ray through the stop's centre
        const RayPath path = TraceRay(sys, w, through(s, p, aim ? aim->first : 0, aim ? aim->second : 0));
        if (path.failure != RayFailure::None || path.at.size() != sys.surfaces.size())
            return std::nullopt;
        return std::hypot(path.at.back()[0], path.at.back()[1]) - target;
    };
    // The secant method on a scale factor starting from 1 and 0.99. It ends when a chief ray
    // fails, when two heights are equal, when the miss drops below 1e-13 of the target (at least
    // 1), or after 50 steps. The last scale tried is used in every case.
    double a = 1, b = 0.99;
    std::optional<double> ha = height(a), hb = height(b);
    for (int i = 0; i < 50 && ha && hb && *ha != *hb; ++i) {
        const double c = b - *hb * (b - a) / (*hb - *ha);
        a = b;
        ha = hb;
        b = c;
        hb = height(b);
        if (hb && std::fabs(*hb) < 1e-13 * std::max(1.0, target))
            break;
    }
    return {f.first * b, f.second * b};
}

} // namespace

TracedDesign TraceDesign(const Design& design)
{
    const Setup s = setUp(design);
    const DesignSystem& sys = design.system;
    const double mm = design.toMm;
    TracedDesign out;
    out.warnings = s.warnings;
    out.efl = s.paraxial.efl * mm;
    out.pupilDiameter = 2 * s.pupilRadius * mm;
    out.pupilPosition = s.paraxial.pupilPosition * mm;
    const bool seq = design.format == DesignFormat::Seq;
    // Seq designs are always aimed at the stop; zmx designs are aimed only when the file asks for
    // it.
    out.aimedAtStop = seq || sys.aiming;
    // A value of −1 marks a surface that no ray reached; such a surface gets no traced size.
    std::vector<double> largest(s.system.surfaces.size(), -1);
    const size_t primary = sys.primary < s.wavelengths.size() ? sys.primary : 0;
    // This is the paraxial stop radius: the pupil radius times the pupil-to-stop ratio. Each aimed
    // zmx ray targets its share of it.
    const double stopRadius = s.pupilRadius * s.paraxial.pupilToStop;

    for (size_t fi = 0; fi < sys.fields.size(); ++fi) {
        const DesignField& field = sys.fields[fi];
        bool angle = sys.fieldKind == FieldKind::Angle;
        std::pair<double, double> value{field.x, field.y};
        if (sys.fieldKind == FieldKind::ParaxialImageHeight || sys.fieldKind == FieldKind::RealImageHeight)
            value = fromImageHeight(s, field, primary, sys.fieldKind == FieldKind::RealImageHeight, angle);
        const FieldPoint point = pointOf(s, value.first, value.second, angle);
        out.fields.push_back(value);
        // The pupil coordinates of the rays, vignetting applied.
        struct Pupil {
            const char* name;
            double px, py;
        };
        std::vector<Pupil> pupils;
        if (seq) {
            // Seq vignetting factors pull the margins in: vuy 0.2 puts the +y ray at 0.8 of the
            // pupil. The x rays are traced only for a field with an x component.
            pupils = {{"chief", 0, 0}, {"+y", 0, 1 - field.vuy}, {"-y", 0, -(1 - field.vly)}};
            if (value.first != 0)
                pupils.insert(pupils.end(), {{"+x", 1 - field.vux, 0}, {"-x", -(1 - field.vlx), 0}});
        } else {
            // Zmx fields shift the pupil by vdx and vdy and shrink it by (1 − vcx) and (1 − vcy).
            auto vy = [&](double py) { return field.vdy + (1 - field.vcy) * py; };
            auto vx = [&](double px) { return field.vdx + (1 - field.vcx) * px; };
            pupils = {{"chief", vx(0), vy(0)}, {"+y", vx(0), vy(1)}, {"-y", vx(0), vy(-1)}};
            if (value.first != 0)
                pupils.insert(pupils.end(), {{"+x", vx(1), vy(0)}, {"-x", vx(-1), vy(0)}});
        }
        for (size_t w = 0; w < s.wavelengths.size(); ++w) {
            std::optional<std::pair<double, double>> chief;
            if (out.aimedAtStop)
                chief = aimAt(s, point, w, 0, 0, 0, 0);
            for (const Pupil& pupil : pupils) {
                double ex = pupil.px * s.pupilRadius, ey = pupil.py * s.pupilRadius;
                // With seq, every ray is offset by the aimed chief ray's pupil point. When the
                // chief ray cannot be aimed and the file asks for aiming, each ray is aimed on its
                // own instead.
                if (seq && chief) {
                    ex += chief->first;
                    ey += chief->second;
                } else if (sys.aiming) {
                    const auto aimed = aimAt(s, point, w, pupil.px * stopRadius, pupil.py * stopRadius, ex, ey);
                    // A ray that cannot be aimed is traced unaimed.
                    if (aimed) {
                        ex = aimed->first;
                        ey = aimed->second;
                    }
                }
                const RayPath path = TraceRay(s.system, w, through(s, point, ex, ey));
                if (path.failure != RayFailure::None) {
                    // A failure records the file's surface number, the field counted from 1, the
                    // wavelength in nm and the ray's name. The failed ray adds nothing to the
                    // sizes.
                    out.failures.push_back({s.numbers[path.failedAt], fi + 1, nanometres(s.wavelengths[w]), pupil.name,
                                            path.failure == RayFailure::TotalReflection});
                    continue;
                }
                // Each size is the widest height that any successful ray reaches, over all fields,
                // wavelengths and rays.
                for (size_t k = 0; k < path.at.size(); ++k)
                    largest[k] = std::max(largest[k], std::hypot(path.at[k][0], path.at[k][1]));
            }
        }
    }
    for (size_t k = 0; k < s.system.surfaces.size(); ++k) {
        // Traced surface k is design surface k + 1, because surface 0 is the object.
        const DesignSurface& d = design.surfaces[k + 1];
        TracedSurface t;
        t.number = d.number;
        if (largest[k] >= 0)
            t.traced = largest[k] * mm;
        // The file's size and mode are reported only for surfaces that have a clear mode.
        if (d.clearMode != ClearMode::None) {
            t.file = d.clear * mm;
            t.mode = d.clearMode;
        }
        out.surfaces.push_back(t);
    }
    return out;
}

std::map<int, double> TracedSizes(const Design& design, std::string* why)
{
    std::map<int, double> out;
    try {
        // Only surfaces that some ray reached are included. An InputError from set-up leaves the
        // map empty and, when `why` is given, stores its message there.
        for (const TracedSurface& s : TraceDesign(design).surfaces)
            if (s.traced)
                out[s.number] = *s.traced;
    } catch (const InputError& e) {
        if (why)
            *why = e.what();
    }
    return out;
}

std::string TraceJson(const Design& design, const TracedDesign& traced)
{
    const DesignSystem& sys = design.system;
    std::vector<std::string> fields, waves;
    for (const DesignField& f : sys.fields)
        fields.push_back(std::string("{\"type\": \"") + fieldKindText(sys.fieldKind) + "\", \"x\": " + JsonNumber(f.x) +
                         ", \"y\": " + JsonNumber(f.y) + "}");
    for (const double w : sys.wavelengths)
        waves.push_back(JsonNumber(nanometres(w)));
    // The result is JSON Lines: one line for the system, then one line per traced surface. Fields
    // are given in the file's own kind, and wavelengths in nm.
    std::string out = "{\"system\": {\"efl\": " + JsonNumber(traced.efl) + ", \"entrance_pupil\": {\"diameter\": " +
                      JsonNumber(traced.pupilDiameter) + ", \"position\": " + JsonNumber(traced.pupilPosition) +
                      "}, \"fields\": " + JsonArray(fields) + ", \"wavelengths_nm\": " + JsonArray(waves) +
                      ", \"aiming\": \"" + (traced.aimedAtStop ? "stop" : "entrance_pupil") + "\"}}\n";
    for (const TracedSurface& s : traced.surfaces) {
        const char* mode = modeText(s.mode);
        out += "{\"surface\": " + std::to_string(s.number) + ", \"traced\": " +
               (s.traced ? JsonNumber(*s.traced) : std::string("null")) + ", \"file\": " +
               (s.file ? JsonNumber(*s.file) : std::string("null")) + ", \"mode\": " +
               (mode ? JsonString(mode) : std::string("null")) + "}\n";
    }
    return out;
}

std::string FailedRayJson(const FailedRay& f)
{
    // Unlike TraceJson's lines, this object has no newline at its end.
    return "{\"failed_ray\": {\"surface\": " + std::to_string(f.surface) + ", \"field\": " + std::to_string(f.field) +
           ", \"wavelength_nm\": " + JsonNumber(f.wavelength) + ", \"ray\": " + JsonString(f.ray) + ", \"reason\": " +
           JsonString(f.totalReflection ? "total_reflection" : "misses") + "}}";
}
