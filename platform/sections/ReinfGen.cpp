/*
 * Builds reinforcement bar groups for one section component from bar inputs, and lays its links.
 * ResetSecComp copies the component into m_comp and reads its dimensions at m_dPos.
 * GenerateGeneralGroups then clears m_general and runs the primitive generators. Each generator
 * takes the inputs of its own definition, resolves their grade into m_nCurGrade, builds groups
 * layer by layer and hands them to Emit, which checks the bundle count, generates the group at
 * m_dPos, shifts it and appends it. A generator stops at its first failure, leaving the reason in
 * m_sFailure and the groups made so far in m_general. GenSec repeats this for each concrete
 * component of a section and writes the bars back to it.
 */
#include "platform/sections/ReinfGen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vexal::Rebar
{

using namespace Vexal::Data;

namespace
{
// Code letter given to every group built by groupFromDefinition.
constexpr char kGeneralCode = 'G';

// Tags count layers from 1: layer 0 of an input is "G1", layer 2 is "G3".
std::string Tag(int layer)
{
    return "G" + std::to_string(layer + 1);
}

// Circle through three points: centre, radius and the signed sweep from a to b through c.
bool ArcThrough(const CPoint2& a, const CPoint2& b, const CPoint2& c, CPoint2& o, double& r,
                double& sweep)
{
    // den is four times the signed area of triangle abc, so it vanishes when the three points are
    // collinear.
    const double den = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    // den grows with length squared, so comparing it with the squared size of the points makes the
    // test unit-free. The 1e-300 floor keeps scale above zero when all three points sit at the
    // origin.
    const double scale = std::max({a.Length(), b.Length(), c.Length(), 1e-300});
    if (std::fabs(den) <= 1e-12 * scale * scale) return false;
    const double a2 = a.Dot(a), b2 = b.Dot(b), c2 = c.Dot(c);
    // Circumcentre by the determinant formula: o is equally far from a, b and c.
    o = CPoint2((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / den,
                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / den);
    r = (a - o).Length();
    const double twoPi = 2.0 * std::numbers::pi;
    auto wrap = [&](double v)
    {
        // fmod keeps the sign of v, so negative angles are lifted into [0, 2π).
        v = std::fmod(v, twoPi);
        return v < 0.0 ? v + twoPi : v;
    };
    auto ang = [&](const CPoint2& p) { return std::atan2(p.y - o.y, p.x - o.x); };
    const double a0 = ang(a);
    // s is the counter-clockwise turn from a to b. If c is reached before b going
    // counter-clockwise, the arc runs that way and the sweep is s; otherwise it runs clockwise and
    // the sweep is s - 2π. With a at 0 and b at π/2: c at π/4 gives π/2, while c at π gives -3π/2.
    const double s = wrap(ang(b) - a0);
    sweep = wrap(ang(c) - a0) < s ? s : s - twoPi;
    // r is tested as well, so overflowed coordinates that pass the collinearity test still fail.
    return std::isfinite(r) && r > 0.0;
}
} // namespace

CReinfGen::CReinfGen(const Design::CConcCode& code, int barDefinition)
    : m_code(code), m_nBarDefinition(barDefinition)
{
}

bool CReinfGen::GenSecComp(int mode, CSecComp& comp)
{
    // The mode is stored before the reset for the virtual GenerateGeneralGroups; the base
    // generation does not read it.
    m_nMode = mode;
    // Without a defined outline m_comp is left as it was and false is returned.
    if (!ResetSecComp(comp)) return false;
    return GenerateGeneralGroups();
}

bool CReinfGen::GenSec(CSection& section)
{
    bool ok = true;
    for (int i = 0; i < section.NumComponents(); ++i)
    {
        CSecComp& comp = section.Component(i);
        // Only components that have concrete and report concrete material are regenerated; others
        // keep their bars untouched.
        if (!comp.ConcreteExist() || !comp.MaterialType(Design::MatConcrete)) continue;
        // Cleared before each component so that nothing generated for the previous component can
        // carry over, whatever GenSecComp does.
        m_general.clear();
        if (!GenSecComp(0, comp))
        {
            // A component that failed but has an outline still gets the groups made before the
            // failure; one without an outline is skipped and keeps its bars.
            ok = false;
            if (!comp.Geometry().IsDefined()) continue; // the component keeps its bars
        }
        // The general groups come from the bar inputs when the generator has any; without
        // bar inputs the component keeps its own general groups.
        if (!m_inputs.empty()) comp.GeneralRebar().SetGroup(m_general);
        // The bars are read from comp, the section's own component, not from the working copy
        // m_comp that the generators filled.
        std::vector<CBar> bars = comp.GeneralRebar().Bars();
        const std::vector<CBar> tmpl = comp.TemplateRebar().Bars();
        bars.insert(bars.end(), tmpl.begin(), tmpl.end());
        comp.SetBars(bars);
    }
    return ok;
}

bool CReinfGen::ResetSecComp(const CSecComp& comp)
{
    if (!comp.Geometry().IsDefined()) return false;
    // Every generator reads this copy (outline, cover, link, bar layout), so later changes to comp
    // are not seen until the next reset.
    m_comp = comp;
    // SetDimensions reads the copy at m_dPos, so SetPos must come before the reset for the
    // dimensions to match the position.
    SetDimensions(false);
    return true;
}

std::vector<CBarGroup> CReinfGen::getBars(const CSection& section)
{
    m_general.clear();
    // Only component 0 is used. An absent or outline-less component gives an empty list; a failure
    // inside the generators still returns the groups made before it, with m_sFailure set.
    if (!section.ComponentExist(0) || !ResetSecComp(section.Component(0))) return {};
    GenerateGeneralGroups();
    return m_general;
}

bool CReinfGen::GenerateGeneralGroups()
{
    m_general.clear();
    bool ok = true;
    // All six definitions run in this order even after a failure, because RunPrimitive is
    // evaluated before "&& ok". m_sFailure then holds the reason from the last primitive that
    // failed.
    for (int d :
         {BarDefPoints, BarDefLine, BarDefArc, BarDefCircle, BarDefCircular, BarDefPerimeter})
        ok = RunPrimitive(d) && ok;
    return ok;
}

bool CReinfGen::RunPrimitive(int definition)
{
    // Definitions that do not suit the outline, and unknown definitions, return true, so they
    // never fail the whole generation.
    switch (definition)
    {
    case BarDefPoints:
        return generatePoints();
    case BarDefLine:
        return generateLines();
    case BarDefArc:
        return generateArcs();
    case BarDefCircle:
        return generateCircles();
    case BarDefCircular:
    // Definition 10 is handled exactly as BarDefCircular, here and in GenCircle.
    case 10:
        // On a non-circular outline, circular inputs make nothing but count as success.
        return m_comp.Geometry().IsCircular() ? GenCircle() : true;
    case BarDefPerimeter:
        // Perimeter inputs on a circular outline become rings through GenCircle instead of a
        // rectangular perimeter.
        return m_comp.Geometry().IsCircular() ? GenCircle() : generatePerims(false);
    default:
        return true;
    }
}

void CReinfGen::SetDefaultLink()
{
    CLink& link = m_comp.Link();
    // Only a link with no zone gets one, so calling this twice adds nothing.
    if (link.NumZones() == 0) link.SetLinkZone(0, CLinkZone(link.Bar(0), 0.0, 0.0, 1.0));
}

bool CReinfGen::GenLinks()
{
    if (!m_comp.Geometry().IsDefined()) return false;
    CLink& link = m_comp.Link();
    // No zone at the current position means no link here: there is nothing to do, and it is not a
    // failure.
    const int z = link.ZoneAtPos(m_dPos);
    if (z < 0) return true;
    const CBarLayout& lay = m_comp.BarLayout();
    const bool rectColumn =
        (lay.Type() == CBarLayout::TypeColumn || lay.Type() == CBarLayout::TypeColumnAlt) &&
        m_comp.Geometry().IsRectangular();
    if (rectColumn) return true; // the column template lays its own loops
    link.ClearLoop(z, -1);
    const double l = link.Bar(0);
    // A zero, negative or NaN link bar makes no loop and is not a failure.
    if (!(l > 0.0)) return true;
    const CCover& c = m_comp.Cover();
    CLinkLoop loop;
    if (m_comp.Geometry().IsCircular())
    {
        // Radius of the loop's centre line: half the diameter less the outer cover and half the
        // link bar. D 0.5, cover 0.04 and l 0.01 give r = 0.205.
        const double r = m_comp.Dimension(m_dPos, 0) / 2.0 - c.Outer() - l / 2.0;
        if (!(r > 0.0)) return false;
        // The single segment sits at the top of the loop, (0, r), with bend radius r.
        loop.AddSegment(CPoint2(0.0, r), r);
    }
    else
    {
        const auto e = m_comp.Geometry().Extent();
        // Loop centre line inside the cover and half the link bar. An extent of ±0.15 by ±0.25
        // with cover 0.03 and l 0.01 gives x from -0.115 to 0.115 and y from -0.215 to 0.215.
        const double x0 = e[0] + c.Left() + l / 2.0, x1 = e[1] - c.Right() - l / 2.0;
        const double y0 = e[2] + c.Bottom() + l / 2.0, y1 = e[3] - c.Top() - l / 2.0;
        if (!(x1 > x0) || !(y1 > y0)) return false;
        // Rounded outlines bend the loop by half its width so that its ends follow the round ends.
        // Other outlines add half the bar to the minimum inner bend to get a centre-line radius: l
        // 0.01 gives 0.02 + 0.005 = 0.025.
        const double rb = m_comp.Geometry().Shape() == CSecGeom::ShapeRounded
                              ? (x1 - x0) / 2.0
                              : BarMinBend() + l / 2.0;
        // Corners go counter-clockwise from the bottom left.
        loop.AddSegment(CPoint2(x0, y0), rb);
        loop.AddSegment(CPoint2(x1, y0), rb);
        loop.AddSegment(CPoint2(x1, y1), rb);
        loop.AddSegment(CPoint2(x0, y1), rb);
    }
    link.AddLoop(z, loop);
    return true;
}

std::vector<CBarInformation> CReinfGen::getLayers(int definition, int) const
{
    // Layers of all matching inputs, in input order and then layer order; the second parameter is
    // not used.
    std::vector<CBarInformation> out;
    for (const auto& in : m_inputs)
        if (in.RebarDefinition() == definition)
            for (const auto& l : in.GetLayers())
                out.push_back(l);
    return out;
}

CBarGroup CReinfGen::groupFromDefinition(const CBarInformation& layer) const
{
    // The grade comes from m_nCurGrade, so callers set it through GradeNumber before building
    // groups for an input. The definition starts as a point, and callers change it for lines, arcs
    // and circles.
    return CBarGroup(layer.Bar(), 0, layer.NumInBundle(), m_nCurGrade, kGeneralCode,
                     CBarGroup::DefPoint);
}

double CReinfGen::BarMinBend() const
{
    const double l = LinkBar();
    // The tolerance sends exactly 16 mm to the 2l rule despite rounding. For example, l 0.012
    // gives 0.024 and l 0.020 gives 0.070.
    return l <= 0.016 + 1e-12 ? 2.0 * l : 3.5 * l;
}

double CReinfGen::BarMinSpacing(double space, double d, double agg, int k, bool)
{
    // The last flag is not used. With space 0 and aggregate 0.020, the aggregate term gives 0.025,
    // which wins unless BarEquiv(d, k) is larger.
    return std::max({space, BarEquiv(d, k), agg + 0.005, 0.020});
}

void CReinfGen::SetDimensions(bool)
{
    // Depth is dimension 0 and both widths are dimension 1 of the working copy at m_dPos.
    m_dHd = m_comp.Dimension(m_dPos, 0);
    m_dWt = m_dWb = m_comp.Dimension(m_dPos, 1);
    m_dXc = m_dYc = 0.0; // every outline here is centred on its centroid
}

void CReinfGen::ShiftRelativeToCentroid(CBarGroup& group, bool)
{
    // With m_dXc and m_dYc left at 0 by SetDimensions, the translation is zero.
    group.Translate(CPoint2(-m_dXc, -m_dYc));
}

int CReinfGen::BundlesAlong(const CBarInformation& layer, double length, bool closed)
{
    // An explicit bundle count in the layer wins over the pitch.
    const int n = layer.NumBundle(true);
    if (n > 0) return n;
    const double p = layer.Pitch(true);
    // A missing pitch, or a negative, infinite or NaN length, gives 0 bundles.
    if (!(p > 0.0) || !std::isfinite(length) || length < 0.0) return 0;
    // More than a layer holds is told by Emit; the count stays within an int.
    const double along = std::floor(length / p + 1e-9);
    // An excessive count is capped at one over the limit, so the cast cannot overflow and Emit
    // reports the layer.
    if (!(along < MaxBundlesPerLayer)) return MaxBundlesPerLayer + 1;
    const int m = static_cast<int>(along);
    // Open paths have a bundle at both ends, so 1.0 at pitch 0.2 gives 6. Closed paths meet
    // themselves, giving 5, and never fewer than 1.
    return closed ? std::max(m, 1) : m + 1;
}

double CReinfGen::LayerPitch(const CBarInformation& first) const
{
    // Every layer of an input is offset by the first layer's minimum clear spacing plus its
    // equivalent diameter, even when later layers use other bars.
    return BarMinSpacing(first.RowSpacing(), first.BarDiameter(), m_comp.Aggregate(),
                         first.NumInBundle(), true) +
           BarEquiv(first.BarDiameter(), first.NumInBundle());
}

int CReinfGen::GradeNumber(const std::string& name) const
{
    if (name.empty()) return m_comp.BarLayout().Grade(); // the component's own bar grade
    // Model materials are searched first, so a model grade shadows a code grade of the same name;
    // the second model material gives 2.
    for (size_t i = 0; i < m_rebarMats.size(); ++i)
        if (m_rebarMats[i].Name() == name) return static_cast<int>(i) + 1;
    // Code grades match by name or tag and are numbered negatively: the first is -1, the third -3.
    // A code without data skips this search.
    if (const auto* data = m_code.Data())
    {
        const auto grades = data->RebarGrades();
        for (size_t i = 0; i < grades.size(); ++i)
            if (grades[i].Name() == name || grades[i].Tag() == name)
                return -static_cast<int>(i) - 1;
    }
    return 0;
}

namespace
{
// Appends a generated group, or notes why it could not be made.
bool Emit(CReinfGen& gen, CBarGroup g, double pos, std::vector<CBarGroup>& out, std::string& why)
{
    // The count is checked before Generate, so an oversized layer (capped by BundlesAlong at the
    // limit + 1) is rejected without placing bars.
    if (g.NumBundles() > MaxBundlesPerLayer)
    {
        why = "the layer asks for " + std::to_string(g.NumBundles()) +
              " bundles; a layer holds at most " + std::to_string(MaxBundlesPerLayer);
        return false;
    }
    // g is a copy, so a failed Generate leaves out untouched.
    if (!g.Generate(pos))
    {
        why = "the bars could not be placed (degenerate geometry)";
        return false;
    }
    gen.ShiftRelativeToCentroid(g, true);
    out.push_back(g);
    return true;
}
} // namespace

bool CReinfGen::generatePoints()
{
    for (const auto& in : m_inputs)
    {
        // Inputs of other definitions or without layers are skipped. Only the first layer is used,
        // and it supplies the bar of every point.
        if (in.RebarDefinition() != BarDefPoints || in.GetLayers().empty()) continue;
        // The grade is resolved per input, before any of its groups is built.
        m_nCurGrade = GradeNumber(in.Grade());
        const auto& g = in.Geometry();
        // Geometry holds x, y pairs, and a trailing odd value is ignored. Each point becomes its
        // own one-bundle group tagged G1.
        for (size_t i = 0; i + 1 < g.size(); i += 2)
        {
            CBarGroup grp = groupFromDefinition(in.GetLayers()[0]);
            grp.SetNumBundles(1);
            grp.SetRefPoint(0, CPoint2(g[i], g[i + 1]));
            grp.SetTag(Tag(0));
            // The first failure stops this generator; groups emitted before it stay in m_general.
            if (!Emit(*this, grp, m_dPos, m_general, m_sFailure)) return false;
        }
    }
    return true;
}

bool CReinfGen::generateLines()
{
    for (const auto& in : m_inputs)
    {
        if (in.RebarDefinition() != BarDefLine || in.GetLayers().empty()) continue;
        m_nCurGrade = GradeNumber(in.Grade());
        const auto& g = in.Geometry();
        // Geometry holds the line's two end points: x0, y0, x1, y1.
        const CPoint2 a(g[0], g[1]), b(g[2], g[3]);
        const CPoint2 t = b - a;
        CPoint2 n(-t.y, t.x);
        n = n / n.Length();
        if (n.Dot((a + b) * -0.5) < 0.0) // further layers lie towards the centroid
            n = n * -1.0;
        const double q = LayerPitch(in.GetLayers()[0]);
        for (size_t i = 0; i < in.GetLayers().size(); ++i)
        {
            const auto& layer = in.GetLayers()[i];
            CBarGroup grp = groupFromDefinition(layer);
            // Bundles are counted from the line's length as an open path, so both ends get a
            // bundle.
            grp.SetNumBundles(BundlesAlong(layer, t.Length(), false));
            grp.SetDefinition(CBarGroup::DefLine);
            // Layer i is the first line moved by i pitches along the inward normal: with pitch
            // 0.05, layer 2 lies 0.10 in.
            grp.SetRefPoint(0, a + n * (q * i));
            grp.SetRefPoint(1, b + n * (q * i));
            grp.SetTag(Tag(static_cast<int>(i)));
            if (!Emit(*this, grp, m_dPos, m_general, m_sFailure)) return false;
        }
    }
    return true;
}

bool CReinfGen::generateArcs()
{
    for (const auto& in : m_inputs)
    {
        if (in.RebarDefinition() != BarDefArc || in.GetLayers().empty()) continue;
        m_nCurGrade = GradeNumber(in.Grade());
        const auto& g = in.Geometry();
        // Geometry holds the start, the end and a third point of the arc, which fix its circle and
        // direction.
        const CPoint2 p[3] = {{g[0], g[1]}, {g[2], g[3]}, {g[4], g[5]}};
        CPoint2 o;
        double r = 0.0, sweep = 0.0;
        if (!ArcThrough(p[0], p[1], p[2], o, r, sweep))
        {
            m_sFailure = "the three points of the arc lie on one line";
            return false;
        }
        const double q = LayerPitch(in.GetLayers()[0]);
        for (size_t i = 0; i < in.GetLayers().size(); ++i)
        {
            // Each layer shrinks the radius by one pitch: r 0.5, pitch 0.05 and layer 2 give 0.4.
            // A layer reaching the centre stops the input.
            const double ri = r - q * i;
            if (!(ri > 0.0))
            {
                m_sFailure = "the layers do not fit inside the arc";
                return false;
            }
            const auto& layer = in.GetLayers()[i];
            CBarGroup grp = groupFromDefinition(layer);
            // Length of this layer's arc: |sweep| × ri.
            grp.SetNumBundles(BundlesAlong(layer, std::fabs(sweep) * ri, false));
            grp.SetDefinition(CBarGroup::DefArc);
            for (int k = 0; k < 3; ++k)
                grp.SetRefPoint(k, o + (p[k] - o) * (ri / r));
            grp.SetTag(Tag(static_cast<int>(i)));
            if (!Emit(*this, grp, m_dPos, m_general, m_sFailure)) return false;
        }
    }
    return true;
}

bool CReinfGen::generateCircles()
{
    for (const auto& in : m_inputs)
    {
        if (in.RebarDefinition() != BarDefCircle || in.GetLayers().empty()) continue;
        m_nCurGrade = GradeNumber(in.Grade());
        const auto& g = in.Geometry();
        // Geometry holds the centre x, y and the radius.
        const CPoint2 o(g[0], g[1]);
        const double q = LayerPitch(in.GetLayers()[0]);
        for (size_t i = 0; i < in.GetLayers().size(); ++i)
        {
            const double ri = g[2] - q * i;
            if (!(ri > 0.0))
            {
                m_sFailure = "the layers do not fit inside the circle";
                return false;
            }
            const auto& layer = in.GetLayers()[i];
            CBarGroup grp = groupFromDefinition(layer);
            grp.SetNumBundles(BundlesAlong(layer, 2.0 * std::numbers::pi * ri, true));
            grp.SetDefinition(CBarGroup::DefCircle);
            // Reference 0 is the top of the ring and reference 1 its centre.
            grp.SetRefPoint(0, o + CPoint2(0.0, ri));
            grp.SetRefPoint(1, o);
            grp.SetTag(Tag(static_cast<int>(i)));
            if (!Emit(*this, grp, m_dPos, m_general, m_sFailure)) return false;
        }
    }
    return true;
}

bool CReinfGen::GenCircle()
{
    // D is the diameter at the current position, and rings are centred on the origin.
    const double D = m_comp.Dimension(m_dPos, 0);
    const double l = LinkBar();
    const CCover& c = m_comp.Cover();
    for (const auto& in : m_inputs)
    {
        const int def = in.RebarDefinition();
        // Circular, definition 10 and perimeter inputs are all laid as rings here.
        if ((def != BarDefCircular && def != 10 && def != BarDefPerimeter) ||
            in.GetLayers().empty())
            continue;
        m_nCurGrade = GradeNumber(in.Grade());
        const double q = LayerPitch(in.GetLayers()[0]);
        for (size_t i = 0; i < in.GetLayers().size(); ++i)
        {
            const auto& layer = in.GetLayers()[i];
            const double d = layer.Bar();
            // Radius of the bar centres inside the outer cover and the whole link bar. D 0.6,
            // cover 0.04, l 0.01 and d 0.02 give 0.3 - 0.04 - 0.01 - 0.01 = 0.24 for layer 0.
            const double ri = D / 2.0 - c.Outer() - l - d / 2.0 - q * i;
            // The ring must stay more than a bar radius away from the centre.
            if (!(ri > d / 2.0))
            {
                m_sFailure = "the layers do not fit inside the cover";
                return false;
            }
            CBarGroup grp = groupFromDefinition(layer);
            grp.SetNumBundles(BundlesAlong(layer, 2.0 * std::numbers::pi * ri, true));
            grp.SetDefinition(CBarGroup::DefCircle);
            grp.SetRefPoint(0, CPoint2(0.0, ri));
            grp.SetRefPoint(1, CPoint2(0.0, 0.0));
            grp.SetTag(Tag(static_cast<int>(i)));
            if (!Emit(*this, grp, m_dPos, m_general, m_sFailure)) return false;
        }
    }
    return true;
}

bool CReinfGen::generatePerims(bool)
{
    const double l = LinkBar();
    const CCover& c = m_comp.Cover();
    // The extent is [xmin, xmax, ymin, ymax], the order used below.
    const auto ext = m_comp.Geometry().Extent();
    for (const auto& in : m_inputs)
    {
        if (in.RebarDefinition() != BarDefPerimeter || in.GetLayers().empty()) continue;
        m_nCurGrade = GradeNumber(in.Grade());
        const double q = LayerPitch(in.GetLayers()[0]);
        for (size_t i = 0; i < in.GetLayers().size(); ++i)
        {
            const auto& layer = in.GetLayers()[i];
            const double d = layer.Bar();
            const double e = q * i;
            // Bar centres lie inside the cover, the whole link bar and half the bar; layer i moves
            // every side in by i pitches.
            const double x0 = ext[0] + c.Left() + l + d / 2.0 + e;
            const double x1 = ext[1] - c.Right() - l - d / 2.0 - e;
            const double y0 = ext[2] + c.Bottom() + l + d / 2.0 + e;
            const double y1 = ext[3] - c.Top() - l - d / 2.0 - e;
            if (!(x1 > x0) || !(y1 > y0))
            {
                m_sFailure = "the layers do not fit inside the cover";
                return false;
            }
            const double lx = x1 - x0, ly = y1 - y0;
            // Bundles are counted round the closed rectangle of bar centres.
            const int n = BundlesAlong(layer, 2.0 * (lx + ly), true);
            if (n < 4)
            {
                m_sFailure = "a perimeter needs at least 4 bundles";
                return false;
            }
            // Four corners, the rest shared out over the faces by their length.
            const int rest = n - 4;
            // nx is the share of the bottom face and of the top face, in proportion to their
            // length. With lx 0.4, ly 0.2 and n 12: rest 8, nx round(2.67) = 3, ny0 1, extra 0.
            // With n 11: nx 2, ny0 1, and the left face gets 2.
            int nx = static_cast<int>(std::lround(rest * lx / (2.0 * (lx + ly))));
            // The clamp keeps 2·nx within rest, so ny0 is never negative.
            nx = std::clamp(nx, 0, rest / 2);
            const int ny0 = (rest - 2 * nx) / 2;
            const int extra = rest - 2 * nx - 2 * ny0; // 0 or 1: to the left face
            const CPoint2 bl(x0, y0), br(x1, y0), tr(x1, y1), tl(x0, y1);
            // Faces in order bottom, right, top, left, each running counter-clockwise from its
            // first corner.
            const std::pair<CPoint2, CPoint2> corners[] = {{bl, br}, {br, tr}, {tr, tl}, {tl, bl}};
            const int counts[] = {nx, ny0, nx, ny0 + extra};
            for (int s = 0; s < 4; ++s)
            {
                CBarGroup corner = groupFromDefinition(layer);
                // Each face starts with a one-bundle group at its first corner, so the four faces
                // emit the four corners once each.
                corner.SetNumBundles(1);
                corner.SetRefPoint(0, corners[s].first);
                corner.SetTag(Tag(static_cast<int>(i)));
                if (!Emit(*this, corner, m_dPos, m_general, m_sFailure)) return false;
                const int m = counts[s];
                if (m < 1) continue;
                const CPoint2 a = corners[s].first, b = corners[s].second;
                CBarGroup side = groupFromDefinition(layer);
                side.SetNumBundles(m);
                side.SetDefinition(CBarGroup::DefLine);
                // The m face bundles sit evenly and strictly between the two corners: m 3 on a 0.4
                // face puts them 0.1, 0.2 and 0.3 from the first corner.
                side.SetRefPoint(0, a + (b - a) * (1.0 / (m + 1)));
                side.SetRefPoint(1, a + (b - a) * (static_cast<double>(m) / (m + 1)));
                side.SetTag(Tag(static_cast<int>(i)));
                if (!Emit(*this, side, m_dPos, m_general, m_sFailure)) return false;
            }
        }
    }
    return true;
}

} // namespace Vexal::Rebar
