#include "platform/sections/Section.h"

#include <algorithm>
#include <limits>

namespace Vexal::Data
{

bool CSection::SetComponent(int i, const CSecComp& c)
{
    if (i < 0 || i > NumComponents()) return false;
    if (i == NumComponents())
        m_comps.push_back(c);
    else
        m_comps[i] = c;
    return true;
}

bool CSection::RemoveComponent(int i)
{
    if (!ComponentExist(i)) return false;
    m_comps.erase(m_comps.begin() + i);
    return true;
}

bool CSection::SetMaterialDesign(int i, int type, int number)
{
    if (!ComponentExist(i)) return false;
    m_comps[i].SetMaterialDesign(type, number);
    return true;
}

std::array<double, 4> CSection::EnclosingBox(double, int) const
{
    if (m_comps.empty()) return {0.0, 0.0, 0.0, 0.0};
    constexpr double big = std::numeric_limits<double>::max();
    double xmin = big, xmax = -big, ymin = big, ymax = -big;
    for (const auto& c : m_comps)
    {
        const auto e = c.Geometry().Extent();
        xmin = std::min(xmin, e[0]);
        xmax = std::max(xmax, e[1]);
        ymin = std::min(ymin, e[2]);
        ymax = std::max(ymax, e[3]);
    }
    return {ymax, ymin, xmin, xmax};
}

CTensor2 CSection::EI(double pos, int ref, bool cracked, const Util::CMatHelper& mats) const
{
    return EI(pos, ref, cracked, mats, Util::CRebarHelper());
}

CTensor2 CSection::EI(double, int, bool, const Util::CMatHelper& mats,
                      const Util::CRebarHelper& rebars) const
{
    const CTensor2 none{0.0, 0.0, 0.0, 0.0};
    if (m_comps.empty()) return none;

    // Resolve every modulus first: any reference that names nothing gives no stiffness.
    struct Part
    {
        const CSecComp* comp;
        double e;
        std::vector<std::pair<CBar, double>> bars; // bar, Es - Ec
    };
    std::vector<Part> parts;
    for (const auto& c : m_comps)
    {
        const int type = c.MaterialType();
        if (type != Design::MatConcrete && type != Design::MatSteel) return none;
        if (!c.Geometry().IsDefined()) return none;
        const auto* m = mats.Find(type, c.MaterialDesign().second);
        if (!m || !std::isfinite(m->E())) return none;
        Part p{&c, m->E(), {}};
        if (type == Design::MatConcrete)
            for (const auto& b : c.Bars())
            {
                const auto* g = rebars.Find(b.grade);
                if (!g || !std::isfinite(g->e)) return none;
                p.bars.emplace_back(b, g->e - p.e);
            }
        parts.push_back(std::move(p));
    }

    // Centroid of the transformed section (outlines are centred on the origin).
    double ea = 0.0, sx = 0.0, sy = 0.0;
    for (const auto& p : parts)
    {
        ea += p.e * p.comp->Geometry().Area();
        for (const auto& [b, de] : p.bars)
        {
            ea += de * b.Area();
            sx += de * b.Area() * b.pos.x;
            sy += de * b.Area() * b.pos.y;
        }
    }
    const double cx = ea != 0.0 ? sx / ea : 0.0;
    const double cy = ea != 0.0 ? sy / ea : 0.0;

    CTensor2 t{0.0, 0.0, 0.0, 0.0};
    for (const auto& p : parts)
    {
        const CTensor2 i0 = p.comp->Geometry().SecondMoments();
        const double a = p.comp->Geometry().Area();
        t[0] += p.e * (i0[0] + a * cy * cy);
        t[1] += p.e * (i0[1] + a * cx * cy);
        t[3] += p.e * (i0[3] + a * cx * cx);
        for (const auto& [b, de] : p.bars)
        {
            const double dx = b.pos.x - cx, dy = b.pos.y - cy;
            t[0] += de * b.Area() * dy * dy;
            t[1] += de * b.Area() * dx * dy;
            t[3] += de * b.Area() * dx * dx;
        }
    }
    t[2] = t[1];
    return t;
}

double CSection::Width(bool bendingAxisFlag) const
{
    if (m_comps.empty()) return 0.0;
    const int shape = Shape();
    if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
        return m_comps[0].Dimension(0.0, 0);
    const auto b = EnclosingBox(0.0, 0);
    return bendingAxisFlag ? b[3] - b[2] : b[0] - b[1];
}

} // namespace Vexal::Data
