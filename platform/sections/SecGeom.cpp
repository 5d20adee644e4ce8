#include "platform/sections/SecGeom.h"

#include "platform/sections/TextTokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Vexal::Data
{

namespace
{

struct ShapeSyntax
{
    const char* keyword;
    int shape;
    int numDims;
};

constexpr ShapeSyntax kShapes[] = {
    {"CIRCLE", CSecGeom::ShapeCircSolid, 1}, {"TUBE", CSecGeom::ShapeCircHollow, 2},
    {"RECT", CSecGeom::ShapeRectSolid, 2},   {"BOX", CSecGeom::ShapeRectHollow, 3},
    {"ROUNDED", CSecGeom::ShapeRounded, 2},
};

const ShapeSyntax* SyntaxOfShape(int shape)
{
    for (const auto& s : kShapes)
        if (s.shape == shape) return &s;
    return nullptr;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error) *error = text;
    return false;
}

// Checks the dimensions of a shape; false with the reason when they describe no outline.
bool CheckDims(int shape, const std::array<double, 3>& d, std::string* error)
{
    for (double v : d)
        if (!std::isfinite(v) || v < 0.0) return Fail(error, "dimensions must be positive numbers");
    switch (shape)
    {
    case CSecGeom::ShapeCircSolid:
        if (d[0] <= 0.0) return Fail(error, "the diameter must be above 0");
        break;
    case CSecGeom::ShapeCircHollow:
        if (d[0] <= 0.0 || d[2] <= 0.0)
            return Fail(error, "the diameter and the wall thickness must be above 0");
        if (2.0 * d[2] >= d[0])
            return Fail(error, "the wall thickness must be less than half the diameter");
        break;
    case CSecGeom::ShapeRectSolid:
        if (d[0] <= 0.0 || d[1] <= 0.0)
            return Fail(error, "the depth and the width must be above 0");
        break;
    case CSecGeom::ShapeRectHollow:
        if (d[0] <= 0.0 || d[1] <= 0.0 || d[2] <= 0.0)
            return Fail(error, "the depth, width and wall thickness must be above 0");
        if (2.0 * d[2] >= std::min(d[0], d[1]))
            return Fail(error, "the wall thickness must be less than half the depth and width");
        break;
    case CSecGeom::ShapeRounded:
        if (d[0] <= 0.0 || d[1] <= 0.0) return Fail(error, "both dimensions must be above 0");
        break;
    default:
        return Fail(error, "unknown shape");
    }
    return true;
}

} // namespace

std::string FormatNumber(double v, bool exact)
{
    if (v == 0.0) return "0";
    char buf[64];
    auto res = exact ? std::to_chars(buf, buf + sizeof buf, v)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

std::string FormatLength(double metres, double lengthFactor)
{
    return lengthFactor == 1.0 ? FormatNumber(metres, true) : FormatNumber(metres * lengthFactor);
}

bool ParseNumber(const std::string& token, double& v)
{
    if (token.empty()) return false;
    const char* b = token.data();
    const char* e = b + token.size();
    if (*b == '+') ++b;
    double x = 0.0;
    auto res = std::from_chars(b, e, x, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != e || !std::isfinite(x)) return false;
    v = x;
    return true;
}

CSecGeom CSecGeom::MakeChecked(int shape, const std::array<double, 3>& d)
{
    std::string err;
    if (!CheckDims(shape, d, &err)) throw std::invalid_argument("invalid section outline: " + err);
    CSecGeom g;
    g.m_nShape = shape;
    g.m_nDefn = DefnParametric;
    g.m_d = d;
    return g;
}

CSecGeom CSecGeom::Circle(double d)
{
    return MakeChecked(ShapeCircSolid, {d, 0.0, 0.0});
}
CSecGeom CSecGeom::Tube(double d, double t)
{
    return MakeChecked(ShapeCircHollow, {d, 0.0, t});
}
CSecGeom CSecGeom::Rect(double h, double w)
{
    return MakeChecked(ShapeRectSolid, {h, w, 0.0});
}
CSecGeom CSecGeom::Box(double h, double w, double t)
{
    return MakeChecked(ShapeRectHollow, {h, w, t});
}
CSecGeom CSecGeom::Rounded(double d0, double d1)
{
    return MakeChecked(ShapeRounded, {d0, d1, 0.0});
}

double CSecGeom::Dimension(double, int i) const
{
    if (!IsDefined() || i < 0 || i > 2) return 0.0;
    if (IsCircular() && i == 1) return m_d[0];
    return m_d[i];
}

std::string CSecGeom::Description(double lengthFactor) const
{
    const ShapeSyntax* s = IsDefined() ? SyntaxOfShape(m_nShape) : nullptr;
    if (!s) return {};
    double vals[3] = {m_d[0], m_d[1], m_d[2]};
    if (m_nShape == ShapeCircHollow) vals[1] = m_d[2];
    std::string text = s->keyword;
    for (int i = 0; i < s->numDims; ++i)
        text += " " + FormatLength(vals[i], lengthFactor);
    return text;
}

std::optional<CSecGeom> CSecGeom::Parse(const std::string& text, double lengthFactor,
                                        std::string* error)
{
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
    const std::string key = ToUpper(tok[0]);
    const ShapeSyntax* s = nullptr;
    for (const auto& k : kShapes)
        if (key == k.keyword) s = &k;
    if (!s)
    {
        Fail(error, "unknown shape keyword \"" + tok[0] + "\"");
        return std::nullopt;
    }
    if (static_cast<int>(tok.size()) != 1 + s->numDims)
    {
        Fail(error, std::string(s->keyword) + " takes " + std::to_string(s->numDims) +
                        (s->numDims == 1 ? " dimension" : " dimensions"));
        return std::nullopt;
    }
    double vals[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < s->numDims; ++i)
    {
        if (!ParseNumber(tok[1 + i], vals[i]))
        {
            Fail(error, "\"" + tok[1 + i] + "\" is not a number");
            return std::nullopt;
        }
        vals[i] /= lengthFactor;
    }
    std::array<double, 3> d{vals[0], vals[1], vals[2]};
    if (s->shape == ShapeCircHollow) d = {vals[0], 0.0, vals[1]};
    if (!CheckDims(s->shape, d, error)) return std::nullopt;
    return MakeChecked(s->shape, d);
}

void CSecGeom::SetFromDesc(const std::string& text, double lengthFactor)
{
    std::string err;
    auto g = Parse(text, lengthFactor, &err);
    if (!g) throw std::invalid_argument("invalid section description \"" + text + "\": " + err);
    *this = *g;
}

namespace
{
// Round-ended outline: end diameter w, straight length a.
void RoundedParts(const std::array<double, 3>& d, double& w, double& a)
{
    w = std::min(d[0], d[1]);
    a = std::fabs(d[0] - d[1]);
}
} // namespace

double CSecGeom::Area() const
{
    if (!IsDefined()) return 0.0;
    const double pi = std::numbers::pi;
    switch (m_nShape)
    {
    case ShapeCircSolid:
        return pi * m_d[0] * m_d[0] / 4.0;
    case ShapeCircHollow:
    {
        const double di = m_d[0] - 2.0 * m_d[2];
        return pi * (m_d[0] * m_d[0] - di * di) / 4.0;
    }
    case ShapeRectSolid:
        return m_d[0] * m_d[1];
    case ShapeRectHollow:
        return m_d[0] * m_d[1] - (m_d[0] - 2.0 * m_d[2]) * (m_d[1] - 2.0 * m_d[2]);
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(m_d, w, a);
        return w * a + pi * w * w / 4.0;
    }
    default:
        return 0.0;
    }
}

CTensor2 CSecGeom::SecondMoments() const
{
    CTensor2 t{0.0, 0.0, 0.0, 0.0};
    if (!IsDefined()) return t;
    const double pi = std::numbers::pi;
    switch (m_nShape)
    {
    case ShapeCircSolid:
    {
        const double i = pi * std::pow(m_d[0], 4) / 64.0;
        t[0] = t[3] = i;
        break;
    }
    case ShapeCircHollow:
    {
        const double di = m_d[0] - 2.0 * m_d[2];
        const double i = pi * (std::pow(m_d[0], 4) - std::pow(di, 4)) / 64.0;
        t[0] = t[3] = i;
        break;
    }
    case ShapeRectSolid:
        t[0] = m_d[1] * std::pow(m_d[0], 3) / 12.0;
        t[3] = m_d[0] * std::pow(m_d[1], 3) / 12.0;
        break;
    case ShapeRectHollow:
    {
        const double hi = m_d[0] - 2.0 * m_d[2], wi = m_d[1] - 2.0 * m_d[2];
        t[0] = (m_d[1] * std::pow(m_d[0], 3) - wi * std::pow(hi, 3)) / 12.0;
        t[3] = (m_d[0] * std::pow(m_d[1], 3) - hi * std::pow(wi, 3)) / 12.0;
        break;
    }
    case ShapeRounded:
    {
        // The straight part (w by a) and two half discs of radius R whose flat sides lie
        // at y = +-a/2; the long direction is y.
        double w, a;
        RoundedParts(m_d, w, a);
        const double r = w / 2.0;
        const double ah = pi * r * r / 2.0;
        const double sy =
            ah * 4.0 * r / (3.0 * pi); // first moment of a half disc about its flat side
        const double iyFlat = pi * std::pow(r, 4) / 8.0;
        t[0] = w * std::pow(a, 3) / 12.0 + 2.0 * (a * a / 4.0 * ah + a * sy + iyFlat);
        t[3] = a * std::pow(w, 3) / 12.0 + pi * std::pow(w, 4) / 64.0;
        break;
    }
    default:
        break;
    }
    return t;
}

std::array<double, 4> CSecGeom::Extent() const
{
    if (!IsDefined()) return {0.0, 0.0, 0.0, 0.0};
    double hx = 0.0, hy = 0.0;
    if (IsCircular())
        hx = hy = m_d[0] / 2.0;
    else if (IsRectangular())
    {
        hx = m_d[1] / 2.0;
        hy = m_d[0] / 2.0;
    }
    else if (m_nShape == ShapeRounded)
    {
        double w, a;
        RoundedParts(m_d, w, a);
        hx = w / 2.0;
        hy = a / 2.0 + w / 2.0;
    }
    return {-hx, hx, -hy, hy};
}

bool CSecGeom::Contains(const CPoint2& p) const
{
    if (!IsDefined()) return false;
    switch (m_nShape)
    {
    case ShapeCircSolid:
        return p.Length() <= m_d[0] / 2.0;
    case ShapeCircHollow:
    {
        const double r = p.Length();
        return r <= m_d[0] / 2.0 && r >= m_d[0] / 2.0 - m_d[2];
    }
    case ShapeRectSolid:
        return std::fabs(p.x) <= m_d[1] / 2.0 && std::fabs(p.y) <= m_d[0] / 2.0;
    case ShapeRectHollow:
    {
        const bool outer = std::fabs(p.x) <= m_d[1] / 2.0 && std::fabs(p.y) <= m_d[0] / 2.0;
        const bool inner =
            std::fabs(p.x) < m_d[1] / 2.0 - m_d[2] && std::fabs(p.y) < m_d[0] / 2.0 - m_d[2];
        return outer && !inner;
    }
    case ShapeRounded:
    {
        double w, a;
        RoundedParts(m_d, w, a);
        if (std::fabs(p.x) > w / 2.0) return false;
        if (std::fabs(p.y) <= a / 2.0) return true;
        const CPoint2 c(0.0, p.y > 0 ? a / 2.0 : -a / 2.0);
        return (p - c).Length() <= w / 2.0;
    }
    default:
        return false;
    }
}

} // namespace Vexal::Data
