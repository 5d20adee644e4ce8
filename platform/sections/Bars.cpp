#include "platform/sections/Bars.h"

#include "platform/sections/SecGeom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vexal
{
double BarEquiv(double d, int k)
{
    return k >= 1 ? d * std::sqrt(static_cast<double>(k)) : d;
}
} // namespace Vexal

namespace Vexal::Data
{

namespace
{
bool Finite(const CPoint2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

CPoint2 Unit(const CPoint2& v)
{
    const double l = v.Length();
    return l > 0.0 ? v / l : CPoint2(1.0, 0.0);
}
} // namespace

double CCover::ToLink(double, double, int face) const
{
    return Face(face);
}

double CCover::ToMain(double linkBar, double transCover, int face) const
{
    return Face(face) + linkBar + transCover;
}

CLink::CLink(double bar, int mat, bool trapezoidal, bool spiral)
    : m_nMat(mat), m_bTrapezoidal(trapezoidal), m_bSpiral(spiral)
{
    m_bar[0] = bar;
}

void CLink::SetBar(int set, double d)
{
    if (set >= 0 && set < 3) m_bar[set] = d;
}

void CLink::SetNumLegs(int set, int legs, int flagA, int flagB)
{
    if (set < 0 || set > 2) return;
    m_legs[set][0] = legs;
    m_legs[set][1] = flagA;
    m_legs[set][2] = flagB;
}

void CLink::SetLinkZone(int z, const CLinkZone& zone)
{
    if (z < 0 || z > NumZones()) return;
    if (z == NumZones())
    {
        m_zones.push_back(zone);
        m_loops.emplace_back();
    }
    else
        m_zones[z] = zone;
}

int CLink::ZoneAtPos(double pos) const
{
    for (int z = 0; z < NumZones(); ++z)
        if (pos >= m_zones[z].start && pos <= m_zones[z].end) return z;
    return -1;
}

void CLink::ClearLoop(int z, int which)
{
    if (z < 0 || z >= NumZones()) return;
    auto& loops = m_loops[z];
    if (which == -1)
        loops.clear();
    else if (which >= 0 && which < static_cast<int>(loops.size()))
        loops.erase(loops.begin() + which);
}

void CLink::AddLoop(int z, const CLinkLoop& loop)
{
    if (z >= 0 && z < NumZones()) m_loops[z].push_back(loop);
}

int CLink::NumLoops(int z) const
{
    return z >= 0 && z < NumZones() ? static_cast<int>(m_loops[z].size()) : 0;
}

const CLinkLoop& CLink::Loop(int z, int i) const
{
    return m_loops.at(z).at(i);
}

int CLink::NumVertical(int z) const
{
    return z >= 0 && z < NumZones() ? m_legs[1][0] : 0;
}

int CLink::NumHorizontal(int z) const
{
    return z >= 0 && z < NumZones() ? m_legs[2][0] : 0;
}

double CBar::Area() const
{
    return std::numbers::pi * dia * dia / 4.0;
}

CBarGroup::CBarGroup(double bar, int bundles, int perBundle, int grade, char code, int defn)
    : m_dBar(bar), m_nBundles(bundles), m_nPerBundle(perBundle), m_nGrade(grade), m_cCode(code),
      m_nDefn(defn)
{
}

void CBarGroup::SetRefPoint(int i, const CPoint2& p)
{
    if (i >= 0 && i < 3) m_ref[i] = p;
}

std::vector<CPoint2> BundleBars(const CPoint2& c, const CPoint2& dir, double d, int k)
{
    const CPoint2 t = Unit(dir);
    const CPoint2 n(-t.y, t.x);
    auto at = [&](double a, double b) { return c + t * a + n * b; };
    switch (k)
    {
    case 2:
        return {at(-d / 2, 0.0), at(d / 2, 0.0)};
    case 3:
    {
        const double r = d / std::sqrt(3.0);
        return {at(-d / 2, -r / 2), at(d / 2, -r / 2), at(0.0, r)};
    }
    case 4:
        return {at(-d / 2, -d / 2), at(d / 2, -d / 2), at(d / 2, d / 2), at(-d / 2, d / 2)};
    default:
        return {c};
    }
}

bool CBarGroup::Generate(double)
{
    m_coor.clear();
    const int n = m_nBundles;
    const int k = m_nPerBundle < 1 ? 1 : m_nPerBundle;
    if (n < 1 || !(m_dBar > 0.0) || !std::isfinite(m_dBar) || !Finite(m_ref[0]) ||
        !Finite(m_ref[1]) || !Finite(m_ref[2]))
        return false;
    std::vector<std::pair<CPoint2, CPoint2>> bundles; // centre, direction
    const double twoPi = 2.0 * std::numbers::pi;
    switch (m_nDefn)
    {
    case DefPoint:
    {
        const CPoint2 dir = m_ref[1].Length() > 0.0 ? m_ref[1] : CPoint2(1.0, 0.0);
        for (int i = 0; i < n; ++i)
            bundles.emplace_back(m_ref[0], dir);
        break;
    }
    case DefLine:
    {
        const CPoint2 span = m_ref[1] - m_ref[0];
        if (n > 1 && span.Length() <= 0.0) return false;
        for (int i = 0; i < n; ++i)
        {
            const double f = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
            bundles.emplace_back(m_ref[0] + span * f, span);
        }
        break;
    }
    case DefArc:
    {
        const CPoint2 a = m_ref[0], b = m_ref[1], c = m_ref[2];
        const double den = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double scale = std::max({a.Length(), b.Length(), c.Length(), 1e-300});
        if (std::fabs(den) <= 1e-12 * scale * scale) return false;
        const double a2 = a.Dot(a), b2 = b.Dot(b), c2 = c.Dot(c);
        const CPoint2 o((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / den,
                        (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / den);
        const double r = (a - o).Length();
        auto ang = [&](const CPoint2& p) { return std::atan2(p.y - o.y, p.x - o.x); };
        auto wrap = [&](double v)
        {
            v = std::fmod(v, twoPi);
            return v < 0.0 ? v + twoPi : v;
        };
        const double a0 = ang(a);
        const double s = wrap(ang(b) - a0);
        const double sweep = wrap(ang(c) - a0) < s ? s : s - twoPi;
        for (int i = 0; i < n; ++i)
        {
            const double t = a0 + (n > 1 ? sweep * i / (n - 1) : 0.0);
            bundles.emplace_back(o + CPoint2(std::cos(t), std::sin(t)) * r,
                                 CPoint2(-std::sin(t), std::cos(t)));
        }
        break;
    }
    case DefCircle:
    {
        const CPoint2 o = m_ref[1];
        const CPoint2 v = m_ref[0] - o;
        const double r = v.Length();
        if (!(r > 0.0)) return false;
        const double a0 = std::atan2(v.y, v.x);
        for (int i = 0; i < n; ++i)
        {
            const double t = a0 + twoPi * i / n;
            bundles.emplace_back(o + CPoint2(std::cos(t), std::sin(t)) * r,
                                 CPoint2(-std::sin(t), std::cos(t)));
        }
        break;
    }
    default:
        return false;
    }
    for (const auto& [c, dir] : bundles)
        for (const CPoint2& p : BundleBars(c, dir, m_dBar, k))
            m_coor.push_back(p);
    return true;
}

CPoint2 CBarGroup::BundleCentre(int i) const
{
    const int k = m_nPerBundle < 1 ? 1 : m_nPerBundle;
    CPoint2 s;
    int m = 0;
    for (int j = 0; j < k; ++j)
    {
        const int idx = BarInBundle(i, j);
        if (idx >= 0 && idx < NumBarCoor())
        {
            s = s + m_coor[idx];
            ++m;
        }
    }
    return m > 0 ? s / m : s;
}

void CBarGroup::Translate(const CPoint2& d)
{
    for (auto& p : m_coor)
        p = p + d;
    // A point group's second reference point is a direction, not a place.
    const int places = m_nDefn == DefPoint ? 1 : 3;
    for (int i = 0; i < places; ++i)
        m_ref[i] = m_ref[i] + d;
}

std::string CBarGroup::RebarDescription(double lengthFactor) const
{
    if (m_nDefn != DefCircle || m_nBundles < 1 || !(m_dBar > 0.0) || m_ref[1].Length() > 1e-12)
        return {};
    std::string s = "RING " + std::to_string(m_nBundles) + "*" + FormatLength(m_dBar, lengthFactor);
    if (m_nPerBundle > 1) s += "/" + std::to_string(m_nPerBundle);
    return s;
}

std::vector<CBar> CRebar::Bars() const
{
    std::vector<CBar> out;
    for (const auto& g : m_groups)
        for (const auto& p : g.BarCoors())
            out.push_back(CBar{p, g.Bar(), g.Grade()});
    return out;
}

} // namespace Vexal::Data
