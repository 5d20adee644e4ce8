/*
 * Parametric section outlines: a shape code and up to MaxDims dimensions in metres, built through
 * MakeChecked, which throws on invalid dimensions. Parse reads them from text such as "RECT 0.5
 * 0.3", and Description prints them back. The kShapes table ties each keyword to its shape code,
 * its number of dimensions and the unit power of each, so parsing, printing and checking agree.
 * Area, second moments, plastic moduli, extent, containment and boundary rings are worked out for
 * the unturned outline about the origin. A MINOR outline is then turned a quarter, from (x, y) to
 * (y, -x). A tube keeps its wall at index 2.
 */
#include "platform/sections/SecGeom.h"

#include "platform/core/NumberText.h"

#include "platform/sections/TextTokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace Vexal::Data
{

namespace
{

// Parse, Description and MakeChecked all read this table, so a new shape needs a row here as well
// as its cases below.
struct ShapeSyntax
{
    const char* keyword;
    int shape;
    int numDims;
    // The power of length of each dimension (areas 2, second moments 4).
    std::array<int, CSecGeom::MaxDims> powers;
    bool minorOption; // may end with "MINOR"
};

// Only the sheet piles have dimensions of other powers: area as dimension 4 and second moment as
// dimension 5. With lengthFactor 1000, an area read as 12000 becomes 0.012.
constexpr ShapeSyntax kShapes[] = {
    {"CIRCLE", CSecGeom::ShapeCircSolid, 1, {1, 1, 1, 1, 1, 1}, false},
    {"TUBE", CSecGeom::ShapeCircHollow, 2, {1, 1, 1, 1, 1, 1}, false},
    {"RECT", CSecGeom::ShapeRectSolid, 2, {1, 1, 1, 1, 1, 1}, false},
    {"BOX", CSecGeom::ShapeRectHollow, 3, {1, 1, 1, 1, 1, 1}, false},
    {"ROUNDED", CSecGeom::ShapeRounded, 2, {1, 1, 1, 1, 1, 1}, false},
    {"ELLIPSE", CSecGeom::ShapeEllipse, 2, {1, 1, 1, 1, 1, 1}, false},
    {"ELLIPTUBE", CSecGeom::ShapeEllipseHollow, 3, {1, 1, 1, 1, 1, 1}, false},
    {"TBEAM", CSecGeom::ShapeTBeam, 4, {1, 1, 1, 1, 1, 1}, false},
    {"TAPER", CSecGeom::ShapeTaper, 3, {1, 1, 1, 1, 1, 1}, false},
    {"ISECTION", CSecGeom::ShapeISection, 5, {1, 1, 1, 1, 1, 1}, true},
    {"USHEET", CSecGeom::ShapeUSheet, 6, {1, 1, 1, 1, 2, 4}, true},
    {"ZSHEET", CSecGeom::ShapeZSheet, 6, {1, 1, 1, 1, 2, 4}, true},
};

// Linear scan; a shape code with no row gives nullptr.
const ShapeSyntax* SyntaxOfShape(int shape)
{
    for (const auto& s : kShapes)
        if (s.shape == shape) return &s;
    return nullptr;
}

// Returns false so that callers can write return Fail(...); a null error pointer drops the text.
bool Fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

// Checks the dimensions of a shape; false with the reason when they describe no outline.
bool CheckDims(int shape, const std::array<double, CSecGeom::MaxDims>& d, std::string* error)
{
    // All MaxDims entries are checked, including the unused ones, which Dims and Parse leave at 0
    // and which therefore pass.
    for (double v : d)
        if (!std::isfinite(v) || v < 0.0) return Fail(error, "dimensions must be positive numbers");
    const ShapeSyntax* syntax = SyntaxOfShape(shape);
    if (!syntax) return Fail(error, "unknown shape");
    // Every dimension is above 0, except the root radius of an I section.
    for (int k = 0; k < syntax->numDims; ++k)
    {
        // A tube keeps its wall as dimension 2.
        const int i = shape == CSecGeom::ShapeCircHollow && k == 1 ? 2 : k;
        // The tube's check therefore reads its wall at index 2 and never its unused index 1.
        if (d[i] <= 0.0 && !(shape == CSecGeom::ShapeISection && i == 4))
            return Fail(error, "every dimension must be above 0");
    }
    switch (shape)
    {
    case CSecGeom::ShapeCircHollow:
        // A tube of diameter 0.3 with wall 0.15 fails, because its bore would be 0.
        if (2.0 * d[2] >= d[0])
            return Fail(error, "the wall thickness must be less than half the diameter");
        break;
    case CSecGeom::ShapeRectHollow:
    case CSecGeom::ShapeEllipseHollow:
        if (2.0 * d[2] >= std::min(d[0], d[1]))
            return Fail(error, "the wall thickness must be less than half the depth and width");
        break;
    case CSecGeom::ShapeTBeam:
        if (d[2] >= d[0]) return Fail(error, "the flange must be thinner than the depth");
        if (d[3] > d[1]) return Fail(error, "the web must not be wider than the flange");
        break;
    case CSecGeom::ShapeISection:
        // For example, h 0.3, tf 0.02 and r 0.015 leave 0.3 - 0.07 = 0.23 of web.
        if (2.0 * (d[3] + d[4]) >= d[0])
            return Fail(error, "the flanges and root radii must leave a web");
        if (d[2] + 2.0 * d[4] > d[1])
            return Fail(error, "the web and root radii must not be wider than the flanges");
        break;
    case CSecGeom::ShapeUSheet:
    case CSecGeom::ShapeZSheet:
        // Both the flange and the web thickness must stay under half the height.
        if (std::max(d[2], d[3]) >= d[0] / 2.0)
            return Fail(error, "the thicknesses must be less than half the height");
        break;
    default:
        break;
    }
    return true;
}

std::array<double, CSecGeom::MaxDims> Dims(std::initializer_list<double> v)
{
    // Values not given stay 0.
    std::array<double, CSecGeom::MaxDims> d{};
    std::copy(v.begin(), v.end(), d.begin());
    return d;
}

constexpr double kPi = std::numbers::pi;

// A fillet of radius r in the corner of two faces (a square r by r less a quarter disc),
// measured from one face: its area, first moment and second moment about that face.
struct Fillet
{
    double a, s, i;
    explicit Fillet(double r)
        : a(r * r * (1.0 - kPi / 4.0)), s(r * r * r * (5.0 / 6.0 - kPi / 4.0)),
          i(std::pow(r, 4) * (1.0 - 5.0 * kPi / 16.0))
    {
    }
};

} // namespace

std::string FormatNumber(double v, bool exact)
{
    // Zero, -0.0 included, prints as "0".
    if (v == 0.0) return "0";
    char buf[64];
    // exact prints the shortest text that reads back as the same double. Otherwise 15 significant
    // figures hide last-digit rounding left by a unit factor.
    auto res = exact ? std::to_chars(buf, buf + sizeof buf, v)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::string FormatLength(double metres, double lengthFactor)
{
    // A factor of 1 means metres, which print exactly so that they read back unchanged.
    return lengthFactor == 1.0 ? FormatNumber(metres, true) : FormatNumber(metres * lengthFactor);
}

bool ParseNumber(const std::string& token, double& v)
{
    if (token.empty()) return false;
    const char* b = token.data();
    const char* e = b + token.size();
    // from_chars rejects a leading '+', so one is skipped here.
    if (*b == '+') ++b;
    double x = 0.0;
    auto res = std::from_chars(b, e, x, std::chars_format::general);
    // The whole token must be a number, so "12x" fails. Infinities and NaN, which from_chars
    // accepts as text, are refused. v is left as it was on failure.
    if (res.ec != std::errc() || res.ptr != e || !std::isfinite(x)) return false;
    v = x;
    return true;
}

CSecGeom CSecGeom::MakeChecked(int shape, const std::array<double, MaxDims>& d, bool minor)
{
    std::string err;
    // Throws rather than returning, so no CSecGeom built here holds an outline that failed the
    // checks.
    if (!CheckDims(shape, d, &err)) throw std::invalid_argument("invalid section outline: " + err);
    const ShapeSyntax* syntax = SyntaxOfShape(shape);
    // syntax is not null here, because CheckDims has already refused unknown shapes.
    if (minor && !syntax->minorOption)
        throw std::invalid_argument("invalid section outline: this shape has no minor axis turn");
    CSecGeom g;
    g.m_nShape = shape;
    g.m_nDefn = DefnParametric;
    g.m_d = d;
    g.m_bMinor = minor;
    return g;
}

CSecGeom CSecGeom::Circle(double d)
{
    return MakeChecked(ShapeCircSolid, Dims({d}));
}
CSecGeom CSecGeom::Tube(double d, double t)
{
    // The wall goes to index 2 and index 1 stays 0, the layout CheckDims and the measures expect.
    return MakeChecked(ShapeCircHollow, Dims({d, 0.0, t}));
}
CSecGeom CSecGeom::Rect(double h, double w)
{
    return MakeChecked(ShapeRectSolid, Dims({h, w}));
}
CSecGeom CSecGeom::Box(double h, double w, double t)
{
    return MakeChecked(ShapeRectHollow, Dims({h, w, t}));
}
CSecGeom CSecGeom::Rounded(double d0, double d1)
{
    // The two dimensions may come in either order; the smaller one is the width of the round ends.
    return MakeChecked(ShapeRounded, Dims({d0, d1}));
}
CSecGeom CSecGeom::Ellipse(double h, double w)
{
    return MakeChecked(ShapeEllipse, Dims({h, w}));
}
CSecGeom CSecGeom::EllipseHollow(double h, double w, double t)
{
    return MakeChecked(ShapeEllipseHollow, Dims({h, w, t}));
}
CSecGeom CSecGeom::TBeam(double h, double b, double tf, double tw)
{
    return MakeChecked(ShapeTBeam, Dims({h, b, tf, tw}));
}
CSecGeom CSecGeom::Taper(double h, double wb, double wt)
{
    return MakeChecked(ShapeTaper, Dims({h, wb, wt}));
}
CSecGeom CSecGeom::ISection(double h, double b, double tw, double tf, double r, bool minor)
{
    return MakeChecked(ShapeISection, Dims({h, b, tw, tf, r}), minor);
}
CSecGeom CSecGeom::Sheet(bool z, double h, double b, double t, double s, double area, double second,
                         bool minor)
{
    // The sheet's area and second moment are kept as dimensions 4 and 5.
    return MakeChecked(z ? ShapeZSheet : ShapeUSheet, Dims({h, b, t, s, area, second}), minor);
}

double CSecGeom::Dimension(double, int i) const
{
    // The position is not used. Undefined outlines and indices out of range give 0.
    if (!IsDefined() || i < 0 || i >= MaxDims) return 0.0;
    // A circular outline reports its diameter as dimension 1 too, so depth and width agree.
    if (IsCircular() && i == 1) return m_d[0];
    return m_d[i];
}

std::string CSecGeom::Description(double lengthFactor) const
{
    const ShapeSyntax* s = IsDefined() ? SyntaxOfShape(m_nShape) : nullptr;
    if (!s) return {};
    std::array<double, MaxDims> vals = m_d;
    // A tube prints its wall second, read from index 2, which is where Parse expects it.
    if (m_nShape == ShapeCircHollow) vals[1] = m_d[2];
    std::string text = s->keyword;
    // In metres every figure; in another unit as a person reads it (six figures, no
    // exponent), which a text left as shown must not change (CSecCompController).
    for (int i = 0; i < s->numDims; ++i)
    {
        // Each figure is scaled by the factor raised to its power: an area is multiplied by 1e6
        // when lengthFactor is 1000.
        const double f = std::pow(lengthFactor, s->powers[i]);
        text += " " + (f == 1.0 ? FormatNumber(vals[i], true)
                                : Vexal::FileIO::FormatFigures(vals[i] * f, 6));
    }
    if (m_bMinor) text += " MINOR";
    return text;
}

std::optional<CSecGeom> CSecGeom::Parse(const std::string& text, double lengthFactor,
                                        std::string* error)
{
    // The factor must be positive and finite; dividing by it turns a value in the unit into
    // metres.
    if (!(lengthFactor > 0.0) || !std::isfinite(lengthFactor))
    {
        Fail(error, "invalid length unit");
        return std::nullopt;
    }
    std::vector<std::string> tok = SplitTokens(text, "");
    if (tok.empty())
    {
        Fail(error, "empty description");
        return std::nullopt;
    }
    // The keyword matches in any letter case.
    const std::string key = ToUpper(tok[0]);
    const ShapeSyntax* s = nullptr;
    for (const auto& k : kShapes)
        if (key == k.keyword) s = &k;
    if (!s)
    {
        Fail(error, "unknown shape keyword \"" + tok[0] + "\"");
        return std::nullopt;
    }
    bool minor = false;
    // MINOR is accepted only as a single extra token after the full set of dimensions; anywhere
    // else it fails the count or the number checks.
    if (s->minorOption && tok.size() == static_cast<size_t>(2 + s->numDims) &&
        ToUpper(tok.back()) == "MINOR")
    {
        minor = true;
        tok.pop_back();
    }
    if (static_cast<int>(tok.size()) != 1 + s->numDims)
    {
        Fail(error, std::string(s->keyword) + " takes " + std::to_string(s->numDims) +
                        (s->numDims == 1 ? " dimension" : " dimensions") +
                        (s->minorOption ? " and may end with MINOR" : ""));
        return std::nullopt;
    }
    std::array<double, MaxDims> vals{};
    for (int i = 0; i < s->numDims; ++i)
    {
        if (!ParseNumber(tok[1 + i], vals[i]))
        {
            Fail(error, "\"" + tok[1 + i] + "\" is not a number");
            return std::nullopt;
        }
        // Converted to metres: "RECT 500 300" with factor 1000 gives 0.5 and 0.3.
        vals[i] /= std::pow(lengthFactor, s->powers[i]);
    }
    std::array<double, MaxDims> d = vals;
    // The tube's second figure is its wall, moved to index 2.
    if (s->shape == ShapeCircHollow) d = Dims({vals[0], 0.0, vals[1]});
    // Checked here with the error text, so MakeChecked below cannot throw.
    if (!CheckDims(s->shape, d, error)) return std::nullopt;
    return MakeChecked(s->shape, d, minor);
}

void CSecGeom::SetFromDesc(const std::string& text, double lengthFactor)
{
    std::string err;
    auto g = Parse(text, lengthFactor, &err);
    // On failure *this is left unchanged, and the exception carries both the text and the reason.
    if (!g) throw std::invalid_argument("invalid section description \"" + text + "\": " + err);
    *this = *g;
}

namespace
{
// Round-ended outline: end diameter w, straight length a.
void RoundedParts(const std::array<double, CSecGeom::MaxDims>& d, double& w, double& a)
{
    // For example, 0.8 by 0.3 gives ends 0.3 across and a straight part 0.5 long, 0.8 overall.
    w = std::min(d[0], d[1]);
    a = std::fabs(d[0] - d[1]);
}

// The schematic centre line of one sheet pile of height h and width b, and the thickness of
// each of its segments (flange t, web s); the wall's axis is y = 0.
std::pair<std::vector<CPoint2>, std::vector<double>> SheetLine(bool z, double h, double b, double t,
                                                               double s)
{
    // Flange centre lines sit half a flange in from ±h/2, so the outer faces reach the full
    // height.
    const double y = h / 2.0 - t / 2.0;
    // A Z pile has three segments (flange, web, flange) and a U pile five; the list gives one
    // thickness per segment.
    if (z) return {{{-b / 2.0, -y}, {-0.3 * b, -y}, {0.3 * b, y}, {b / 2.0, y}}, {t, s, t}};
    return {
        {{-b / 2.0, y}, {-0.38 * b, y}, {-0.2 * b, -y}, {0.2 * b, -y}, {0.38 * b, y}, {b / 2.0, y}},
        {t, s, t, s, t}};
}

// The outline of a polyline drawn with the thickness of each segment.
std::vector<CPoint2> ThickLine(const std::vector<CPoint2>& p, const std::vector<double>& t)
{
    const size_t n = p.size();
    std::vector<CPoint2> left(n), right(n);
    // Unit left normal of segment i; at least two points are needed.
    auto normal = [&](size_t i)
    {
        const CPoint2 d = p[i + 1] - p[i];
        return CPoint2(-d.y, d.x) / d.Length();
    };
    for (size_t i = 0; i < n; ++i)
    {
        CPoint2 off;
        // An end point takes the normal of its only segment and half that segment's thickness.
        if (i == 0)
            off = normal(0) * (t[0] / 2.0);
        else if (i == n - 1)
            off = normal(n - 2) * (t[n - 2] / 2.0);
        else
        {
            // Mitre of the two segments, each offset by half its own thickness.
            const CPoint2 n0 = normal(i - 1), n1 = normal(i);
            const CPoint2 m = n0 + n1;
            const double len = m.Length();
            const double half = (t[i - 1] + t[i]) / 4.0;
            // The unit bisector is scaled by half / cos of its angle to n0, so the offset's
            // component along n0 equals half and the offset lines meet at the mitre. When the
            // segments fold straight back, so that len is near 0, the normal itself is used.
            off = len > 1e-12 ? m / len * (half / (m / len).Dot(n0)) : n0 * half;
        }
        left[i] = p[i] + off;
        right[i] = p[i] - off;
    }
    std::vector<CPoint2> ring = left;
    // The left side forward and then the right side backward close the ring round the line.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

std::vector<CPoint2> EllipseRing(double a, double b, int n = 72)
{
    std::vector<CPoint2> ring;
    for (int i = 0; i < n; ++i)
    {
        // n points evenly spaced in angle, counter-clockwise from (a, 0), with the first not
        // repeated at the end; 72 points lie 5° apart.
        const double t = 2.0 * kPi * i / n;
        ring.emplace_back(a * std::cos(t), b * std::sin(t));
    }
    return ring;
}

// Points of an arc of radius r round c from angle a0 to a1 (both ends included).
void Arc(std::vector<CPoint2>& ring, const CPoint2& c, double r, double a0, double a1, int n = 8)
{
    for (int i = 0; i <= n; ++i)
    {
        // n + 1 points, both ends included, running from a0 to a1 in whichever direction they
        // give.
        const double t = a0 + (a1 - a0) * i / n;
        ring.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
}

} // namespace

double CSecGeom::CentroidHeight() const
{
    const auto& d = m_d;
    // Height of the centroid above the bottom. The other shapes return 0.
    switch (m_nShape)
    {
    case ShapeTBeam:
    {
        const double a = d[1] * d[2] + d[3] * (d[0] - d[2]);
        // The flange is at the top, with its centre at h - tf/2. With h 0.6, b 0.4, tf 0.1 and tw
        // 0.2: area 0.14, centroid 0.047 / 0.14 = 0.336.
        return (d[1] * d[2] * (d[0] - d[2] / 2.0) + d[3] * (d[0] - d[2]) * (d[0] - d[2]) / 2.0) / a;
    }
    case ShapeTaper:
        // Measured from the wb side: h 0.6, wb 0.2 and wt 0.4 give 0.6 × 1.0 / 1.8 = 0.333.
        return d[0] * (d[1] + 2.0 * d[2]) / (3.0 * (d[1] + d[2]));
    default:
        return 0.0;
    }
}

double CSecGeom::Area() const
{
    if (!IsDefined()) return 0.0;
    const auto& d = m_d;
    switch (m_nShape)
    {
    case ShapeCircSolid:
        return kPi * d[0] * d[0] / 4.0;
    case ShapeCircHollow:
    {
        const double di = d[0] - 2.0 * d[2];
        return kPi * (d[0] * d[0] - di * di) / 4.0;
    }
    case ShapeRectSolid:
        return d[0] * d[1];
    case ShapeRectHollow:
        return d[0] * d[1] - (d[0] - 2.0 * d[2]) * (d[1] - 2.0 * d[2]);
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(d, w, a);
        // The straight part is w by a, and the two half discs make one full disc of diameter w.
        return w * a + kPi * w * w / 4.0;
    }
    case ShapeEllipse:
        return kPi * d[0] * d[1] / 4.0;
    case ShapeEllipseHollow:
        return kPi * (d[0] * d[1] - (d[0] - 2.0 * d[2]) * (d[1] - 2.0 * d[2])) / 4.0;
    case ShapeTBeam:
        return d[1] * d[2] + d[3] * (d[0] - d[2]);
    case ShapeTaper:
        return d[0] * (d[1] + d[2]) / 2.0;
    case ShapeISection:
        // Two flanges, the web between them and the four root fillets.
        return 2.0 * d[1] * d[3] + (d[0] - 2.0 * d[3]) * d[2] + 4.0 * Fillet(d[4]).a;
    case ShapeUSheet:
    case ShapeZSheet:
        // Sheet piles use the area given as dimension 4.
        return d[4];
    default:
        return 0.0;
    }
}

CTensor2 CSecGeom::SecondMoments() const
{
    // t[0] is taken about the horizontal axis (depth along y) and t[3] about the vertical one;
    // t[1] and t[2] stay 0.
    CTensor2 t{0.0, 0.0, 0.0, 0.0};
    if (!IsDefined()) return t;
    const auto& d = m_d;
    switch (m_nShape)
    {
    case ShapeCircSolid:
        t[0] = t[3] = kPi * std::pow(d[0], 4) / 64.0;
        break;
    case ShapeCircHollow:
        t[0] = t[3] = kPi * (std::pow(d[0], 4) - std::pow(d[0] - 2.0 * d[2], 4)) / 64.0;
        break;
    case ShapeRectSolid:
        t[0] = d[1] * std::pow(d[0], 3) / 12.0;
        t[3] = d[0] * std::pow(d[1], 3) / 12.0;
        break;
    case ShapeRectHollow:
    {
        const double hi = d[0] - 2.0 * d[2], wi = d[1] - 2.0 * d[2];
        t[0] = (d[1] * std::pow(d[0], 3) - wi * std::pow(hi, 3)) / 12.0;
        t[3] = (d[0] * std::pow(d[1], 3) - hi * std::pow(wi, 3)) / 12.0;
        break;
    }
    case ShapeRounded:
    {
        // The straight part (w by a) and two half discs of radius R whose flat sides lie
        // at y = +-a/2; the long direction is y.
        double w, a;
        RoundedParts(d, w, a);
        const double r = w / 2.0;
        const double ah = kPi * r * r / 2.0;
        const double sy = ah * 4.0 * r / (3.0 * kPi); // first moment of a half disc
        const double iyFlat = kPi * std::pow(r, 4) / 8.0;
        // Each half disc about the axis is ∫(a/2 + u)² dA: its own moment about its flat side,
        // plus the shift a/2 applied through its area and first moment.
        t[0] = w * std::pow(a, 3) / 12.0 + 2.0 * (a * a / 4.0 * ah + a * sy + iyFlat);
        t[3] = a * std::pow(w, 3) / 12.0 + kPi * std::pow(w, 4) / 64.0;
        break;
    }
    case ShapeEllipse:
        t[0] = kPi * d[1] * std::pow(d[0], 3) / 64.0;
        t[3] = kPi * d[0] * std::pow(d[1], 3) / 64.0;
        break;
    case ShapeEllipseHollow:
    {
        const double hi = d[0] - 2.0 * d[2], wi = d[1] - 2.0 * d[2];
        t[0] = kPi * (d[1] * std::pow(d[0], 3) - wi * std::pow(hi, 3)) / 64.0;
        t[3] = kPi * (d[0] * std::pow(d[1], 3) - hi * std::pow(wi, 3)) / 64.0;
        break;
    }
    case ShapeTBeam:
    {
        const double h = d[0], b = d[1], tf = d[2], tw = d[3], hw = h - tf;
        const double yc = CentroidHeight();
        // Parallel axes about the centroid height yc: the flange centre is at h - tf/2 and the web
        // centre at hw/2.
        t[0] = b * std::pow(tf, 3) / 12.0 + b * tf * std::pow(h - tf / 2.0 - yc, 2) +
               tw * std::pow(hw, 3) / 12.0 + tw * hw * std::pow(hw / 2.0 - yc, 2);
        t[3] = tf * std::pow(b, 3) / 12.0 + hw * std::pow(tw, 3) / 12.0;
        break;
    }
    case ShapeTaper:
    {
        const double h = d[0], wb = d[1], wt = d[2];
        t[0] = std::pow(h, 3) * (wb * wb + 4.0 * wb * wt + wt * wt) / (36.0 * (wb + wt));
        t[3] = h * (wb + wt) * (wb * wb + wt * wt) / 48.0;
        break;
    }
    case ShapeISection:
    {
        const double h = d[0], b = d[1], tw = d[2], tf = d[3];
        const Fillet f(d[4]);
        const double y0 = h / 2.0 - tf, x0 = tw / 2.0; // the faces the fillets sit on
        // Each fillet lies between the flange face y0 and the axis, so its moment is ∫(y0 - u)² dA
        // = y0² a - 2 y0 s + i. About the vertical axis the fillets lie outside the web face x0,
        // so the s term changes sign.
        t[0] = (b * std::pow(h, 3) - (b - tw) * std::pow(h - 2.0 * tf, 3)) / 12.0 +
               4.0 * (y0 * y0 * f.a - 2.0 * y0 * f.s + f.i);
        t[3] = (2.0 * tf * std::pow(b, 3) + (h - 2.0 * tf) * std::pow(tw, 3)) / 12.0 +
               4.0 * (x0 * x0 * f.a + 2.0 * x0 * f.s + f.i);
        break;
    }
    case ShapeUSheet:
    case ShapeZSheet:
        // About the wall's axis the pile's own value; across the wall the material taken
        // as spread evenly over the pile's width.
        t[0] = d[5];
        t[3] = d[4] * d[1] * d[1] / 12.0;
        break;
    default:
        break;
    }
    // The quarter turn exchanges the two axes.
    if (m_bMinor) std::swap(t[0], t[3]);
    return t;
}

std::array<double, 2> CSecGeom::PlasticModuli() const
{
    std::array<double, 2> z{0.0, 0.0};
    if (!IsDefined()) return z;
    const auto& d = m_d;
    switch (m_nShape)
    {
    case ShapeCircSolid:
        // d³/6 about either axis.
        z[0] = z[1] = std::pow(d[0], 3) / 6.0;
        break;
    case ShapeCircHollow:
        z[0] = z[1] = (std::pow(d[0], 3) - std::pow(d[0] - 2.0 * d[2], 3)) / 6.0;
        break;
    case ShapeRectSolid:
    case ShapeRectHollow:
    case ShapeEllipse:
    case ShapeEllipseHollow:
    {
        // The outline less its hole: b h^2 / 4 for a rectangle, b h^2 / 6 for an ellipse.
        const double k = m_nShape == ShapeEllipse || m_nShape == ShapeEllipseHollow ? 6.0 : 4.0;
        const bool hollow = IsHollow();
        // A solid shape has a hole of zero size, so the same expression serves both.
        const double hi = hollow ? d[0] - 2.0 * d[2] : 0.0, wi = hollow ? d[1] - 2.0 * d[2] : 0.0;
        z = {(d[1] * d[0] * d[0] - wi * hi * hi) / k, (d[0] * d[1] * d[1] - hi * wi * wi) / k};
        break;
    }
    case ShapeISection:
    {
        const double h = d[0], b = d[1], tw = d[2], tf = d[3];
        const Fillet f(d[4]);
        const double y0 = h / 2.0 - tf, x0 = tw / 2.0;
        z[0] =
            b * tf * (h - tf) + tw * (h - 2.0 * tf) * (h - 2.0 * tf) / 4.0 + 4.0 * (y0 * f.a - f.s);
        z[1] = tf * b * b / 2.0 + (h - 2.0 * tf) * tw * tw / 4.0 + 4.0 * (x0 * f.a + f.s);
        break;
    }
    // Rounded, T beam, taper and sheet outlines get 0 here.
    default:
        break;
    }
    if (m_bMinor) std::swap(z[0], z[1]);
    return z;
}

std::array<double, 4> CSecGeom::OwnExtent() const
{
    const auto& d = m_d;
    double hx = 0.0, hy = 0.0;
    switch (m_nShape)
    {
    case ShapeCircSolid:
    case ShapeCircHollow:
        hx = hy = d[0] / 2.0;
        break;
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(d, w, a);
        hx = w / 2.0;
        hy = a / 2.0 + w / 2.0;
        break;
    }
    case ShapeTBeam:
    case ShapeTaper:
    {
        const double yc = CentroidHeight();
        const double w = m_nShape == ShapeTaper ? std::max(d[1], d[2]) : d[1];
        // Asymmetric in y, running from -yc to h - yc. The T beam example above gives -0.336 to
        // 0.264.
        return {-w / 2.0, w / 2.0, -yc, d[0] - yc};
    }
    default: // the rectangles, ellipses, I sections and sheet piles: depth by width
        hx = d[1] / 2.0;
        hy = d[0] / 2.0;
        break;
    }
    return {-hx, hx, -hy, hy};
}

std::array<double, 4> CSecGeom::Extent() const
{
    if (!IsDefined()) return {0.0, 0.0, 0.0, 0.0};
    const auto e = OwnExtent();
    // The quarter turn takes (x, y) to (y, -x).
    if (m_bMinor) return {e[2], e[3], -e[1], -e[0]};
    return e;
}

bool CSecGeom::OwnContains(const CPoint2& p) const
{
    const auto& d = m_d;
    // Points on the outline count as inside. The absolute values rely on each shape's symmetry
    // about its vertical axis, and about the horizontal one where ay is used.
    const double ax = std::fabs(p.x), ay = std::fabs(p.y);
    switch (m_nShape)
    {
    case ShapeCircSolid:
        return p.Length() <= d[0] / 2.0;
    case ShapeCircHollow:
    {
        const double r = p.Length();
        // The ring, both of its faces included.
        return r <= d[0] / 2.0 && r >= d[0] / 2.0 - d[2];
    }
    case ShapeRectSolid:
        return ax <= d[1] / 2.0 && ay <= d[0] / 2.0;
    case ShapeRectHollow:
        return ax <= d[1] / 2.0 && ay <= d[0] / 2.0 &&
               !(ax < d[1] / 2.0 - d[2] && ay < d[0] / 2.0 - d[2]);
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(d, w, a);
        if (ax > w / 2.0) return false;
        if (ay <= a / 2.0) return true;
        // Beyond the straight part, the point must lie within w/2 of its end's centre at ±a/2.
        return CPoint2(p.x, ay - a / 2.0).Length() <= w / 2.0;
    }
    case ShapeEllipse:
    case ShapeEllipseHollow:
    {
        auto inside = [&](double h, double w)
        { return std::pow(2.0 * p.x / w, 2) + std::pow(2.0 * p.y / h, 2) <= 1.0; };
        if (!inside(d[0], d[1])) return false;
        if (m_nShape == ShapeEllipse) return true;
        const double hi = d[0] - 2.0 * d[2], wi = d[1] - 2.0 * d[2];
        return std::pow(2.0 * p.x / wi, 2) + std::pow(2.0 * p.y / hi, 2) >= 1.0;
    }
    case ShapeTBeam:
    {
        // y is converted to height above the bottom, the frame CentroidHeight uses.
        const double yb = p.y + CentroidHeight();
        if (yb < 0.0 || yb > d[0]) return false;
        return ax <= (yb >= d[0] - d[2] ? d[1] : d[3]) / 2.0;
    }
    case ShapeTaper:
    {
        const double yb = p.y + CentroidHeight();
        if (yb < 0.0 || yb > d[0]) return false;
        // The width changes linearly from wb at the bottom to wt at the top.
        return ax <= (d[1] + (d[2] - d[1]) * yb / d[0]) / 2.0;
    }
    case ShapeISection:
    {
        const double h = d[0], b = d[1], tw = d[2], tf = d[3], r = d[4];
        if (ax > b / 2.0 || ay > h / 2.0) return false;
        if (ay >= h / 2.0 - tf || ax <= tw / 2.0) return true;
        // In a fillet: inside the corner square and outside the rounding.
        if (ax > tw / 2.0 + r || ay < h / 2.0 - tf - r) return false;
        // The fillet's corner square spans out from the web face to tw/2 + r and from the flange
        // face down by r. The point counts as inside when it is at least r from the arc's centre.
        return CPoint2(ax - (tw / 2.0 + r), ay - (h / 2.0 - tf - r)).Length() >= r;
    }
    default: // sheet piles: the pile's box
        return ax <= d[1] / 2.0 && ay <= d[0] / 2.0;
    }
}

bool CSecGeom::Contains(const CPoint2& p) const
{
    if (!IsDefined()) return false;
    // The inverse of the turn in Boundary and Extent: the point is turned back from (x, y) to (-y,
    // x) and tested against the unturned shape.
    return OwnContains(m_bMinor ? CPoint2(-p.y, p.x) : p);
}

std::vector<std::vector<CPoint2>> CSecGeom::Boundary() const
{
    std::vector<std::vector<CPoint2>> rings;
    if (!IsDefined()) return rings;
    const auto& d = m_d;
    auto rect = [](double w, double h)
    {
        return std::vector<CPoint2>{
            {-w / 2.0, -h / 2.0}, {w / 2.0, -h / 2.0}, {w / 2.0, h / 2.0}, {-w / 2.0, h / 2.0}};
    };
    switch (m_nShape)
    {
    case ShapeCircSolid:
    case ShapeCircHollow:
        // 72-point polygons; a hollow shape adds its hole as a second ring.
        rings.push_back(EllipseRing(d[0] / 2.0, d[0] / 2.0));
        if (m_nShape == ShapeCircHollow)
            rings.push_back(EllipseRing(d[0] / 2.0 - d[2], d[0] / 2.0 - d[2]));
        break;
    case ShapeRectSolid:
    case ShapeRectHollow:
        rings.push_back(rect(d[1], d[0]));
        if (m_nShape == ShapeRectHollow)
            rings.push_back(rect(d[1] - 2.0 * d[2], d[0] - 2.0 * d[2]));
        break;
    case ShapeEllipse:
    case ShapeEllipseHollow:
        rings.push_back(EllipseRing(d[1] / 2.0, d[0] / 2.0));
        if (m_nShape == ShapeEllipseHollow)
            rings.push_back(EllipseRing(d[1] / 2.0 - d[2], d[0] / 2.0 - d[2]));
        break;
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(d, w, a);
        std::vector<CPoint2> ring;
        // The lower end runs from π to 2π and then the upper end from 0 to π, counter-clockwise;
        // the straight sides are the joins between the arcs.
        Arc(ring, {0.0, -a / 2.0}, w / 2.0, kPi, 2.0 * kPi, 24);
        Arc(ring, {0.0, a / 2.0}, w / 2.0, 0.0, kPi, 24);
        rings.push_back(ring);
        break;
    }
    case ShapeTBeam:
    {
        // The web bottom is at -yc, and the flange runs from yt - tf to yt.
        const double yb = -CentroidHeight(), yt = yb + d[0], yf = yt - d[2];
        const double b = d[1] / 2.0, w = d[3] / 2.0;
        rings.push_back(
            {{-w, yb}, {w, yb}, {w, yf}, {b, yf}, {b, yt}, {-b, yt}, {-b, yf}, {-w, yf}});
        break;
    }
    case ShapeTaper:
    {
        const double yb = -CentroidHeight(), yt = yb + d[0];
        rings.push_back({{-d[1] / 2.0, yb}, {d[1] / 2.0, yb}, {d[2] / 2.0, yt}, {-d[2] / 2.0, yt}});
        break;
    }
    case ShapeISection:
    {
        const double h = d[0] / 2.0, b = d[1] / 2.0, w = d[2] / 2.0, f = h - d[3], r = d[4];
        // Counter-clockwise from the bottom left, with 8-segment arcs for the four root fillets;
        // with r 0 each arc collapses onto its corner point.
        std::vector<CPoint2> ring{{-b, -h}, {b, -h}, {b, -f}};
        Arc(ring, {w + r, -f + r}, r, -kPi / 2.0, -kPi);
        Arc(ring, {w + r, f - r}, r, kPi, kPi / 2.0);
        ring.insert(ring.end(), {{b, f}, {b, h}, {-b, h}, {-b, f}});
        Arc(ring, {-w - r, f - r}, r, kPi / 2.0, 0.0);
        Arc(ring, {-w - r, -f + r}, r, 0.0, -kPi / 2.0);
        ring.push_back({-b, -f});
        rings.push_back(ring);
        break;
    }
    case ShapeUSheet:
    case ShapeZSheet:
    {
        const auto [line, thick] = SheetLine(m_nShape == ShapeZSheet, d[0], d[1], d[2], d[3]);
        rings.push_back(ThickLine(line, thick));
        break;
    }
    default:
        break;
    }
    if (m_bMinor)
        for (auto& ring : rings)
            for (auto& p : ring)
                p = CPoint2(p.y, -p.x);
    return rings;
}

} // namespace Vexal::Data
