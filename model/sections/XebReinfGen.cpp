/*
 * Generates the reinforcement of a section component: general bar groups from the bar inputs,
 * template groups from the component's bar layout, and link loops. GenSecComp and
 * GenerateSectionRebar load the working copy m_comp through ResetSecComp, generate into m_general
 * and m_comp's template rebar, then copy groups and the link back into the caller's component. Bar
 * inputs run one at a time through RunDefinition and PlaceBarInputLayers, with m_inputs narrowed
 * to that input; m_sFailure holds the latest failure reason and m_sError the first reported.
 * Rectangular columns get corner bundles first, then face bundles between them, then link loops.
 */
#include "model/sections/XebReinfGen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Vexal::Rebar
{

using namespace Vexal::Data;

namespace
{

// The elliptical outlines: their bars are placed on an ellipse.
bool IsElliptical(int shape)
{
    return shape == CSecGeom::ShapeEllipse || shape == CSecGeom::ShapeEllipseHollow;
}

// The second definition of bars round a circular (or elliptical) outline.
constexpr int kBarDefCircularOther = 10;

// Each row gives, for a total bar count and an arrangement index, the bundles stepped from each
// corner (row.corner), the counts per row on the top and bottom faces (tb) and on the left and
// right faces (lr), and whether the sides are filled first. Example: {8, 2, 1, {1,0,0}, {1,0,0},
// false} seats one bundle in each of the four corners and one between them on each face, 4 + 2 + 2
// = 8.
const std::vector<RectColumnRow> kRectRows = {
    {6, 0, 1, {1, 0, 0}, {0, 0, 0}, false},   {6, 1, 1, {0, 0, 0}, {1, 0, 0}, false},
    {8, 0, 1, {2, 0, 0}, {0, 0, 0}, false},   {8, 1, 1, {0, 0, 0}, {2, 0, 0}, false},
    {8, 2, 1, {1, 0, 0}, {1, 0, 0}, false},   {8, 3, 1, {0, 2, 0}, {0, 0, 0}, false},
    {8, 4, 1, {0, 0, 0}, {0, 2, 0}, true},    {10, 0, 1, {2, 0, 0}, {1, 0, 0}, false},
    {10, 1, 1, {1, 0, 0}, {2, 0, 0}, false},  {10, 2, 1, {3, 0, 0}, {0, 0, 0}, false},
    {10, 3, 1, {0, 0, 0}, {3, 0, 0}, false},  {10, 4, 1, {1, 2, 0}, {0, 0, 0}, false},
    {10, 5, 1, {0, 0, 0}, {1, 2, 0}, true},   {12, 0, 1, {2, 0, 0}, {2, 0, 0}, false},
    {12, 1, 1, {3, 0, 0}, {1, 0, 0}, false},  {12, 2, 1, {1, 0, 0}, {3, 0, 0}, false},
    {12, 3, 1, {4, 0, 0}, {0, 0, 0}, false},  {12, 4, 1, {0, 0, 0}, {4, 0, 0}, false},
    {12, 5, 1, {1, 3, 0}, {0, 0, 0}, false},  {12, 6, 1, {0, 0, 0}, {1, 3, 0}, true},
    {12, 7, 1, {2, 2, 0}, {0, 0, 0}, false},  {12, 8, 1, {0, 0, 0}, {2, 2, 0}, true},
    {14, 0, 1, {3, 0, 0}, {2, 0, 0}, false},  {14, 1, 1, {2, 0, 0}, {3, 0, 0}, false},
    {14, 2, 1, {1, 0, 0}, {4, 0, 0}, false},  {14, 3, 1, {4, 0, 0}, {1, 0, 0}, false},
    {14, 4, 1, {0, 0, 0}, {5, 0, 0}, false},  {14, 5, 1, {5, 0, 0}, {0, 0, 0}, false},
    {14, 6, 3, {0, 0, 0}, {1, 0, 0}, false},  {14, 7, 3, {1, 0, 0}, {0, 0, 0}, false},
    {16, 0, 1, {3, 0, 0}, {3, 0, 0}, false},  {16, 1, 1, {2, 0, 0}, {4, 0, 0}, false},
    {16, 2, 1, {4, 0, 0}, {2, 0, 0}, false},  {16, 3, 1, {1, 0, 0}, {5, 0, 0}, false},
    {16, 4, 1, {5, 0, 0}, {1, 0, 0}, false},  {16, 5, 1, {2, 4, 0}, {0, 0, 0}, false},
    {16, 6, 1, {0, 0, 0}, {2, 4, 0}, true},   {16, 7, 3, {1, 0, 0}, {1, 0, 0}, false},
    {16, 8, 1, {0, 0, 0}, {4, 2, 0}, true},   {16, 9, 1, {4, 2, 0}, {0, 0, 0}, false},
    {18, 0, 1, {4, 0, 0}, {3, 0, 0}, false},  {18, 1, 1, {3, 0, 0}, {4, 0, 0}, false},
    {18, 2, 1, {5, 0, 0}, {2, 0, 0}, false},  {18, 3, 1, {2, 0, 0}, {5, 0, 0}, false},
    {18, 4, 1, {1, 0, 0}, {6, 0, 0}, false},  {18, 5, 1, {6, 0, 0}, {1, 0, 0}, false},
    {18, 6, 1, {4, 2, 0}, {1, 0, 0}, false},  {18, 7, 1, {1, 0, 0}, {4, 2, 0}, true},
    {18, 8, 1, {5, 2, 0}, {0, 0, 0}, false},  {18, 9, 1, {0, 0, 0}, {5, 2, 0}, true},
    {18, 10, 1, {1, 0, 0}, {2, 4, 0}, true},  {18, 11, 1, {2, 4, 0}, {1, 0, 0}, false},
    {20, 0, 1, {4, 0, 0}, {4, 0, 0}, false},  {20, 1, 1, {5, 0, 0}, {3, 0, 0}, false},
    {20, 2, 1, {3, 0, 0}, {5, 0, 0}, false},  {20, 3, 1, {6, 0, 0}, {2, 0, 0}, false},
    {20, 4, 1, {2, 0, 0}, {6, 0, 0}, false},  {20, 5, 5, {0, 0, 0}, {0, 0, 0}, false},
    {20, 6, 1, {0, 0, 0}, {2, 4, 2}, true},   {20, 7, 1, {2, 4, 2}, {0, 0, 0}, false},
    {20, 8, 1, {0, 0, 0}, {3, 5, 0}, true},   {20, 9, 1, {3, 5, 0}, {0, 0, 0}, false},
    {20, 10, 1, {5, 2, 0}, {1, 0, 0}, false}, {20, 11, 1, {1, 0, 0}, {5, 2, 0}, true},
    {24, 0, 1, {5, 0, 0}, {5, 0, 0}, false},  {24, 1, 1, {6, 0, 0}, {4, 0, 0}, false},
    {24, 2, 1, {4, 0, 0}, {6, 0, 0}, false},  {24, 3, 1, {7, 0, 0}, {3, 0, 0}, false},
    {24, 4, 1, {3, 0, 0}, {7, 0, 0}, false},  {24, 5, 1, {3, 5, 2}, {0, 0, 0}, false},
    {24, 6, 1, {0, 0, 0}, {3, 5, 2}, true},   {28, 0, 1, {6, 0, 0}, {6, 0, 0}, false},
    {28, 1, 1, {8, 0, 0}, {4, 0, 0}, false},  {28, 2, 1, {4, 0, 0}, {8, 0, 0}, false},
    {28, 3, 1, {4, 6, 2}, {0, 0, 0}, false},  {28, 4, 1, {0, 0, 0}, {4, 6, 2}, true},
    {30, 0, 1, {7, 0, 0}, {6, 0, 0}, false},  {30, 1, 1, {6, 0, 0}, {7, 0, 0}, false},
    {30, 2, 1, {9, 0, 0}, {4, 0, 0}, false},  {30, 3, 1, {4, 0, 0}, {9, 0, 0}, false},
    {30, 4, 1, {4, 6, 0}, {3, 0, 0}, false},  {30, 5, 1, {3, 0, 0}, {4, 6, 0}, true},
};

constexpr double kMachineEpsilon = 2.220446049250313e-16; // 2^-52

// A vector shorter than machine epsilon becomes the zero vector instead of being divided by a
// near-zero length.
CPoint2 Normalised(const CPoint2& v)
{
    const double len = v.Length();
    return len < kMachineEpsilon ? CPoint2(0.0, 0.0) : v / len;
}

} // namespace

const std::vector<RectColumnRow>& RectColumnTable()
{
    return kRectRows;
}

// The first matching row wins; an unknown pair yields one step per corner and no face bundles, so
// four corner bundles only.
RectColumnRow RectColumnArrangement(int numBar, int arrangement)
{
    for (const auto& r : kRectRows)
        if (r.numBar == numBar && r.arrangement == arrangement) return r;
    return RectColumnRow{numBar, arrangement, 1, {0, 0, 0}, {0, 0, 0}, false};
}

// The offset width of a bundle: d/2 for one or two bars (and for counts below 1), (cos 30° / 3 +
// 0.5) d for three, and d for four or more. Example: d = 20 with k = 3 gives about 15.8.
double BundleOffsetWidth(double d, int k)
{
    if (k <= 2) return d / 2.0;
    if (k == 3) return (std::cos(std::numbers::pi / 6.0) / 3.0 + 0.5) * d;
    return d;
}

// Steps p back against the unit normal by s1 + s2 plus the bundle's depth: d/2 for one or two
// bars, d/2 plus a third of the triangle height sqrt(d² − d²/4) for three, d for four or for
// counts below 1. Example: p = (0, 100), n = (0, 5), s1 = 10, s2 = 30, d = 20, k = 1 give o = 50,
// the point (0, 50) and n = (0, 1). More than four bars give the origin with the normal.
std::pair<CPoint2, CPoint2> BundleRefPoint(const CPoint2& p, CPoint2 n, double s1, double s2,
                                           double d, int k)
{
    n = Normalised(n);
    double o = 0.0;
    if (k == 1 || k == 2)
        o = s1 + s2 + d / 2.0;
    else if (k == 3)
        o = s1 + s2 + d / 2.0 + 0.333333 * std::sqrt(d * d - (d / 2.0) * (d / 2.0));
    else if (k == 4 || k < 1)
        o = s1 + s2 + d;
    else
        return {CPoint2(0.0, 0.0), n};
    return {p - n * o, n};
}

// Distance from the bend centre to the bundle's seat along the corner bisector, for bend radius r
// and half-angle phi. One bar sits at r − d/2; two sit at sqrt((r − d/2)² − (d/2)²) while d < r,
// otherwise at the value from phi; three and four step back from that by a third of the triangle
// height and by d/2. Example: r = 30, d = 20 give 20 for one bar and about 17.3 for two.
double CornerSeatOffset(double r, double phi, double d, int k)
{
    auto two = [&]
    {
        if (d / 2.0 < r - d / 2.0)
            return std::sqrt((r - d / 2.0) * (r - d / 2.0) - (d / 2.0) * (d / 2.0));
        return (r - (1.0 + std::cos(phi)) * d / 2.0) / std::sin(phi);
    };
    switch (k)
    {
    case 1:
        return r - d / 2.0;
    case 2:
        return two();
    case 3:
        return two() - 0.333333 * std::sqrt(d * d - (d / 2.0) * (d / 2.0));
    case 4:
        return two() - d / 2.0;
    default:
        return 0.0;
    }
}

// Seats a corner bundle at vertex v whose faces run along d1 and d2: it finds the bend centre kc
// inset from both faces by cover, link l and radius r, then moves from kc toward v by
// CornerSeatOffset, returning the seat and the unit direction from kc to v. Example: d1 = (1, 0),
// d2 = (0, 1) give theta = 90°, t = r, and p1 = p2 = v + (c2 + l + r, c1 + l + r), which is kc.
std::pair<CPoint2, CPoint2> CXebReinfGen::CornerBarPosition(const CPoint2& v, CPoint2 d1,
                                                            CPoint2 d2, double l,
                                                            std::pair<double, double> covers,
                                                            double r, double d, int k)
{
    d1 = Normalised(d1);
    d2 = Normalised(d2);
    double c1 = covers.first, c2 = covers.second;
    // Ordering the directions anticlockwise, with the covers swapped alongside, lets the two
    // perpendiculars below point into the corner.
    if (d1.x * d2.y - d1.y * d2.x < 0.0)
    {
        std::swap(d1, d2);
        std::swap(c1, c2);
    }
    const double theta = std::acos(std::clamp(d1.Dot(d2), -1.0, 1.0));
    const double t = r / std::tan(theta / 2.0);
    const CPoint2 p1 = v + d2 * (c1 + l + t) + CPoint2(d2.y, -d2.x) * (c2 + l + r);
    const CPoint2 p2 = v + d1 * (c2 + l + t) + CPoint2(-d1.y, d1.x) * (c1 + l + r);
    const CPoint2 kc = (p1 + p2) / 2.0;
    const double dist = (v - kc).Length();
    // When kc coincides with the vertex there is no direction, so the bend centre is returned with
    // a zero vector.
    if (dist < 1e-10) return {kc, CPoint2(0.0, 0.0)};
    const CPoint2 u = (v - kc) / dist;
    return {kc + u * CornerSeatOffset(r, theta / 2.0, d, k), u};
}

// Gives two points of the outer link loop near one corner, relative to that outline corner:
// corners 0 and 1 lie below the top corners (negative y), 2 and 3 above the bottom ones; 0 and 2
// are on the left. The angles come from the slope set by m_dWb, m_dWt and m_dHd, so SetDimensions
// must run first. Example for a rectangle (th = 90°), side 0: corner 0 gives (Lf + a + R, −(a/2 +
// T)) and (Lf + a/2, −(a + R + T)). The third argument is unused.
std::pair<CPoint2, CPoint2> CXebReinfGen::LinkCornerPoints(int corner, int side, int) const
{
    const double a = LinkBar();
    const double h = a / 2.0;
    const CBarLayout& lay = m_comp.BarLayout();
    const int shape = m_comp.Shape();
    double dm = 0.0;
    if (lay.Type() == CBarLayout::TypeBeam || lay.Type() == CBarLayout::TypeBeamTemplate)
        dm = std::max(lay.Beam().Main(1), lay.Beam().Main(0));
    else if (lay.Type() == CBarLayout::TypeColumn || lay.Type() == CBarLayout::TypeColumnAlt)
    {
        if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid ||
            IsElliptical(shape) || shape == CSecGeom::ShapeRounded)
            dm = lay.CircCol().Layer(0).bar;
        else if (shape == CSecGeom::ShapeRectHollow || shape == CSecGeom::ShapeRectSolid)
            dm = lay.RectCol().Bar(true);
    }
    // The bend radius is never below BarMinBend() nor half the main bar diameter dm.
    const double R = std::max(BarMinBend(), dm / 2.0);
    // Example: with a = 10, g is 10, 5 or 0 for side −1, 0 and 1.
    const double f = side == -1 ? 0.5 : side == 1 ? -0.5 : 0.0;
    const double g = (f + 0.5) * a;
    const double th = std::atan2(m_dHd, (m_dWb - m_dWt) / 2.0);
    const double th2 = std::numbers::pi - th;
    const double th3 = std::numbers::pi / 2.0 - th2;
    const double th4 = std::numbers::pi / 2.0 - th;
    const CCover& c = m_comp.Cover();
    const double tc = lay.RectCol().TransCover();
    const double T = c.ToLink(a, tc, FaceTop), B = c.ToLink(a, tc, FaceBottom);
    const double Lf = c.ToLink(a, tc, FaceLeft), Rt = c.ToLink(a, tc, FaceRight);
    const double run = f * a + h + R;
    switch (corner)
    {
    case 0:
    {
        const double x1 = (Lf - T) / std::sin(th2) + (a + R + T) / std::tan(th2 / 2.0);
        const double y1 = -(g + T);
        return {{x1, y1}, {x1 - std::cos(th3) * run, -(std::sin(th3) * run + a + R + T)}};
    }
    case 1:
    {
        const double x1 = -((Rt - T) / std::sin(th2) + (a + R + T) / std::tan(th2 / 2.0));
        const double y1 = -(g + T);
        return {{x1, y1}, {x1 + std::cos(th3) * run, -(std::sin(th3) * run + a + R + T)}};
    }
    case 2:
    {
        const double x1 = (Lf - B) / std::sin(th) + (a + R + B) / std::tan(th / 2.0);
        const double y1 = g + B;
        return {{x1, y1}, {x1 - std::cos(th4) * run, std::sin(th4) * run + a + R + B}};
    }
    case 3:
    {
        const double x1 = -((Rt - B) / std::sin(th) + (a + R + B) / std::tan(th / 2.0));
        const double y1 = g + B;
        return {{x1, y1}, {x1 + std::cos(th4) * run, a + R + B + std::sin(th4) * run}};
    }
    default:
        return {{0.0, 0.0}, {0.0, 0.0}};
    }
}

// Reports success only if all three generators succeed, yet each still runs after an earlier
// failure; only the template groups and the link go back into comp here.
bool CXebReinfGen::GenSecComp(int mode, CSecComp& comp)
{
    m_nMode = mode;
    // Nothing is generated or copied when ResetSecComp fails.
    if (!ResetSecComp(comp)) return false;
    const bool a = GenerateFromBarInput();
    const bool b = GenerateTemplateRebar();
    // Cleared before the copy, so comp keeps none of its earlier template groups.
    comp.TemplateRebar(true).ClearGroups();
    comp.TemplateRebar(true).SetGroup(m_comp.TemplateRebar(true).Groups());
    const bool c = GenLinks();
    comp.SetLink(m_comp.Link());
    return a && b && c;
}

bool CXebReinfGen::GenerateGeneralGroups()
{
    return GenerateFromBarInput();
}

// Sends one bar input's definition to the generator for the component's outline; the circular
// definitions fail on outlines that are neither circles nor ellipses, leaving the reason in
// m_sFailure.
bool CXebReinfGen::RunDefinition(int defn)
{
    const int shape = m_comp.Shape();
    switch (defn)
    {
    case BarDefPoints:
    case BarDefLine:
    case BarDefArc:
    case BarDefCircle:
        return RunPrimitive(defn);
    case BarDefCircular:
    case kBarDefCircularOther:
        if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
            return GenCircle();
        if (IsElliptical(shape)) return GenEllipse();
        m_sFailure = "bars round a circle need a circular outline";
        return false;
    case BarDefPerimeter:
        if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
            return GenCircle();
        if (IsElliptical(shape)) return GenEllipse();
        if (shape == CSecGeom::ShapeRounded) return GenShape1028Bars();
        if (shape == CSecGeom::ShapeRectHollow || shape == CSecGeom::ShapeRectSolid)
            return generatePerims(false);
        // The beams and steel profiles have no perimeter rule: bars round their box would
        // lie outside the material.
        m_sFailure = "bars round the perimeter need a circular, round-ended or rectangular "
                     "outline";
        return false;
    default:
        // The beam definitions (7, 8, 11 to 13) make nothing either: no beam outline is
        // supported.
        return true;
    }
}

// Works from a copy of the inputs because m_inputs is narrowed to one input at a time and only
// restored at the end.
bool CXebReinfGen::GenerateFromBarInput()
{
    SetDefaultLink();
    const std::vector<CBarInput> copy = m_inputs;
    m_sError.clear();
    bool ok = true;

    // First pass: link zones.
    for (const auto& in : copy)
    {
        // Every link input with a layer replaces the component's link, so the last one decides it;
        // its first layer gives the zone's bar, pitch and extent.
        if (in.RebarDefinition() != BarDefLinks) continue;
        if (in.GetLayers().empty())
        {
            m_sError = "a link input has no layer";
            ok = false;
            continue;
        }
        const CBarInformation& layer = in.GetLayers()[0];
        const CLinkZone zone(layer.BarDiameter(), layer.Pitch(true), layer.Extent().first,
                             layer.Extent().second);
        CLink link(0.0, 0, false, false);
        link.SetLinkZone(0, zone);
        link.SetNumLegs(0, 1, 0, layer.NumInBundle());
        // The link bar is the zone's bar; the material stays.
        link.SetBar(0, layer.BarDiameter());
        link.SetMat(m_comp.Link().Mat());
        m_comp.SetLink(link);
    }

    // Second pass: the bars of each input on their own. An input that would take the
    // section beyond the bundles a section holds is refused, before its bars are made when
    // it gives its counts.
    std::vector<CBarGroup> collection;
    // Bundle totals are kept in long long, so summing many int counts does not wrap.
    long long bundles = 0;
    const auto beyond = [&](long long more)
    {
        return "the section would hold " + std::to_string(bundles + more) +
               " bundles; a section holds at most " + std::to_string(MaxBundlesPerSection);
    };
    for (const auto& in : copy)
    {
        // Each input is generated alone, with m_general and m_sFailure empty, so its groups can be
        // counted and then kept or dropped as a whole.
        m_inputs = {in};
        m_general.clear();
        m_sFailure.clear();
        bool done = false;
        long long given = 0;
        for (const CBarInformation& layer : in.GetLayers())
            given += layer.NumBundle(true);
        try
        {
            // The count an input gives is checked before generating; the count actually made is
            // checked again afterwards, since the made groups are counted on their own.
            if (in.RebarDefinition() != BarDefLinks && bundles + given > MaxBundlesPerSection)
                m_sFailure = beyond(given);
            else
            {
                done = RunDefinition(in.RebarDefinition());
                if (done) PlaceBarInputLayers(in);
            }
        }
        catch (const std::exception& e)
        {
            m_sFailure = e.what();
            done = false;
        }
        long long made = 0;
        for (const CBarGroup& g : m_general)
            made += std::max(g.NumBundles(), 0);
        if (done && bundles + made > MaxBundlesPerSection)
        {
            m_sFailure = beyond(made);
            done = false;
        }
        if (!done)
        {
            // Only the first failing input's message is kept in m_sError, prefixed with its
            // description; later failures just clear ok.
            if (m_sError.empty())
                m_sError =
                    "\"" + in.Description() + "\": " +
                    (m_sFailure.empty() ? std::string("the bars could not be made") : m_sFailure);
            ok = false;
            continue;
        }
        // A failed input adds no groups, and the remaining inputs still run.
        collection.insert(collection.end(), m_general.begin(), m_general.end());
        bundles += made;
    }
    m_general = collection;
    m_inputs = copy;
    return ok;
}

// Splits every generated group of each layer into one-bundle point groups, then gives each bundle
// a bar kind from the layer and rebuilds its bars round the bundle centre with BundleBars. A group
// belongs to layer b when its tag's layer index is b + 1. With no layers m_general stays as
// generated; the prestress is set on every group either way.
void CXebReinfGen::PlaceBarInputLayers(const CBarInput& q)
{
    const auto& layers = q.GetLayers();
    if (!layers.empty())
    {
        std::vector<CBarGroup> out;
        for (size_t b = 0; b < layers.size(); ++b)
        {
            const CBarInformation& layer = layers[b];
            const int s = static_cast<int>(layer.SubBarInfo().size());
            std::vector<CBarGroup> bundles;
            for (const auto& g : m_general)
            {
                if (CBarInput::LayerIndex(g.Tag()) != static_cast<int>(b) + 1) continue;
                const int k = std::max(g.NumInBundle(), 1);
                // Integer division: 7 bar coordinates with 2 per bundle give 3 bundles.
                const int nb = g.NumBarCoor() / k;
                // Each bundle starts from the group without its bars: copying every bar of
                // the group for each of its bundles would grow as the square of the bundles.
                CBarGroup empty = g;
                empty.SetBarCoor({});
                empty.SetDefinition(CBarGroup::DefPoint);
                empty.SetNumBundles(1);
                for (int i = 0; i < nb; ++i)
                {
                    CBarGroup one = empty;
                    std::vector<CPoint2> bars;
                    for (int j = 0; j < k; ++j)
                        bars.push_back(g.BarCoor(g.BarInBundle(i, j)));
                    one.SetBarCoor(bars);
                    // The bundle's place and the direction of its bars.
                    one.SetRefPoint(0, g.BundleCentre(i));
                    // A one-bar bundle has no second bar, so the x axis serves as its direction.
                    one.SetRefPoint(1, k > 1 ? bars[1] - bars[0] : CPoint2(1.0, 0.0));
                    one.SetRefPoint(2, CPoint2(0.0, 0.0));
                    bundles.push_back(std::move(one));
                }
            }
            // Kinds: alternately, or kind k takes its own number of bundles in turn and the
            // last kind the rest.
            std::vector<int> kinds(bundles.size(), s);
            // Example with one sub-kind (s = 1): placed alternately, five bundles take kinds 0, 1,
            // 0, 1, 0; otherwise, if kind 0 asks for 2 bundles, they take 0, 0, 1, 1, 1, the last
            // kind s filling the rest.
            if (layer.AlternatelyPlaced())
                for (size_t i = 0; i < bundles.size(); ++i)
                    kinds[i] = static_cast<int>(i % static_cast<size_t>(s + 1));
            else
            {
                size_t next = 0;
                for (int kind = 0; kind < s; ++kind)
                    for (int m = 0; m < layer.Kind(kind).NumBundle() && next < bundles.size(); ++m)
                        kinds[next++] = kind;
            }
            for (size_t i = 0; i < bundles.size(); ++i)
            {
                const CBarKind& kind = layer.Kind(kinds[i]);
                CBarGroup& one = bundles[i];
                one.SetRelPos(layer.Extent());
                one.SetNumInBundle(kind.perBundle);
                one.SetBar(kind.bar);
                one.SetBarCoor(
                    BundleBars(one.RefPoint(0), one.RefPoint(1), kind.bar, kind.perBundle));
                out.push_back(std::move(one));
            }
        }
        m_general = std::move(out);
    }
    for (auto& g : m_general)
        g.SetPreStress(q.PreStress());
}

// Clears the template groups and runs the generator for the layout type and outline; an outline
// with no generator leaves the template empty. It returns true whatever the generators return.
bool CXebReinfGen::GenerateTemplateRebar()
{
    m_comp.TemplateRebar(true).ClearGroups();
    const int type = m_comp.BarLayout().Type();
    const int shape = m_comp.Shape();
    if (type == CBarLayout::TypeColumn || type == CBarLayout::TypeColumnAlt)
    {
        if (shape == CSecGeom::ShapeCircHollow || shape == CSecGeom::ShapeCircSolid)
            GenCircularColumn();
        else if (shape == CSecGeom::ShapeRectHollow || shape == CSecGeom::ShapeRectSolid)
            GenRectColumn();
        else if (IsElliptical(shape))
            GenEllipse();
        else if (shape == CSecGeom::ShapeRounded &&
                 std::none_of(m_general.begin(), m_general.end(),
                              [](const CBarGroup& g) { return g.Code() == 'U'; }))
            GenShape1028Bars(); // once: the perimeter inputs may have made them already
    }
    else if (type == CBarLayout::TypeBeamTemplate)
    {
        if (shape == CSecGeom::ShapeTBeam || shape == CSecGeom::ShapeISection ||
            shape == CSecGeom::ShapeRectSolid || shape == CSecGeom::ShapeTaper)
            GenRectBeam();
    }
    return true;
}

// For each concrete component in turn, reloads m_comp, regenerates only the template rebar and
// copies general, template and link back. A failing ResetSecComp returns false at once, with
// earlier components already updated.
bool CXebReinfGen::GenerateSectionRebar(CSection& section)
{
    for (int i = 0; i < section.NumComponents(); ++i)
    {
        CSecComp& comp = section.Component(i);
        if (!comp.ConcreteExist() || !comp.MaterialType(Design::MatConcrete)) continue;
        m_nMode = 0;
        if (!ResetSecComp(comp)) return false;
        GenerateTemplateRebar();
        comp.SetGeneralRebar(m_comp.GeneralRebar(true), true);
        comp.SetTemplateRebar(m_comp.TemplateRebar(true), true);
        comp.SetLink(m_comp.Link());
    }
    return true;
}

// Outer layers (code 'P') start one cover, link and half bar inside the outer face and step inward
// by spacing plus bar; inner layers (code 'p') start the same way outside the inner face of a
// hollow section and step outward. Example: D = 600, outer cover 50, link 10 and bar 20 give r0 =
// 230; if BarMinSpacing returns 40, the step is −60 and a second layer lies at 170.
bool CXebReinfGen::GenCircularColumn()
{
    const CBarCircCol& cc = m_comp.BarLayout().CircCol();
    const CBarCircLayer& o = cc.Outer();
    const CBarCircLayer& n = cc.Inner();
    if (o.numLayers + n.numLayers == 0) return false;
    const double D = m_comp.Dimension(m_dPos, 0);
    const double t = m_comp.Dimension(m_dPos, 2);
    const double l = LinkBar();
    const double agg = m_comp.Aggregate();
    const int grade = m_comp.BarLayout().Grade();
    const CCover& cover = m_comp.Cover();
    const bool hollow = m_comp.Geometry().IsHollow();

    struct Set
    {
        const CBarCircLayer* layer;
        char code;
        double r0;
        double step;
    };
    std::vector<Set> sets;
    if (o.numLayers > 0)
        sets.push_back({&o, 'P', D / 2.0 - cover.Outer() - l - o.bar / 2.0,
                        -(BarMinSpacing(o.space, o.bar, agg, o.perBundle, true) + o.bar)});
    if (n.numLayers > 0)
        sets.push_back({&n, 'p', cover.Inner() + (D - 2.0 * t) / 2.0 + l + n.bar / 2.0,
                        BarMinSpacing(n.space, n.bar, agg, n.perBundle, true) + n.bar});
    // Every layer must lie within the material; otherwise nothing is made.
    const double rIn = hollow ? D / 2.0 - t : 0.0;
    // Every layer is checked before any group is added, so a failure leaves the template
    // unchanged.
    for (const auto& s : sets)
    {
        const CBarCircLayer& L = *s.layer;
        if (L.numLayers < 0 || L.numBars < 1 || !(L.bar > 0.0) || L.perBundle < 1 ||
            L.perBundle > MaxBarsPerBundle || (s.code == 'p' && !hollow))
            return false;
        for (int j = 0; j < L.numLayers; ++j)
        {
            const double r = s.r0 + j * s.step;
            if (!std::isfinite(r) || r - L.bar / 2.0 < rIn || r + L.bar / 2.0 > D / 2.0)
                return false;
        }
    }
    for (const auto& s : sets)
        for (int j = 0; j < s.layer->numLayers; ++j)
        {
            CBarGroup g(s.layer->bar, s.layer->numBars, s.layer->perBundle, grade, s.code,
                        CBarGroup::DefCircle);
            // Each layer is one circle group centred on the origin, with reference point 0 at its
            // radius on the y axis.
            g.SetRefPoint(0, CPoint2(0.0, s.r0 + j * s.step));
            g.SetRefPoint(1, CPoint2(0.0, 0.0));
            g.Generate(m_dPos);
            ShiftRelativeToCentroid(g, true);
            AddGroup(g, m_comp);
        }
    return true;
}

// Places bars round a round-ended outline for every layer of the perimeter input: an arc at each
// end of the long axis and, when bundles remain, a straight line along each side, each layer set q
// further in. w is the smaller dimension and a the straight length |D0 − D1|.
bool CXebReinfGen::GenShape1028Bars()
{
    const double D0 = m_comp.Dimension(m_dPos, 0), D1 = m_comp.Dimension(m_dPos, 1);
    const double w = std::min(D0, D1);
    const double a = std::fabs(D0 - D1);
    const std::vector<CBarInformation> layers = getLayers(BarDefPerimeter, 0);
    if (layers.empty()) return false;
    for (const auto& in : m_inputs)
        if (in.RebarDefinition() == BarDefPerimeter)
        {
            // The grade comes from the first perimeter input.
            m_nCurGrade = GradeNumber(in.Grade());
            break;
        }
    const double l = LinkBar();
    const CCover& cv = m_comp.Cover();
    const double cT = l + cv.Top(), cB = l + cv.Bottom(), cL = l + cv.Left(), cR = l + cv.Right();
    const int N = layers[0].NumBundle(true);
    const double oT = (w - 2.0 * cT) * 1.5707963705062866;
    const double oB = (w - 2.0 * cB) * 1.5707963705062866;
    // No number of bundles and no pitch, or covers that leave no arc: nothing can be placed.
    if ((N <= 0 && !(layers[0].Pitch(true) > 0.0)) || !(oT > 0.0) || !(oB > 0.0))
    {
        m_sFailure =
            "the perimeter needs a number of bundles or a pitch, and room inside the cover";
        return false;
    }
    // Without a pitch, the perimeter length 2a + oT + oB is shared evenly among the N bundles.
    const double p = layers[0].Pitch(true) > 0.0 ? layers[0].Pitch(true) : (2.0 * a + oT + oB) / N;
    if (!(p > 0.0) || !std::isfinite(p)) return false;
    // The pitch along the whole perimeter: more bundles than a layer holds are refused
    // before any count is taken.
    if (!((2.0 * a + oT + oB) / p <= Vexal::Data::MaxBundlesPerLayer))
    {
        m_sFailure = "the pitch asks for more than " +
                     std::to_string(Vexal::Data::MaxBundlesPerLayer) +
                     " bundles along the perimeter; a layer holds at most that many";
        return false;
    }
    // Each arc takes at least two bundles. Example: N = 12 with 4 on each arc leaves v = 4, so J =
    // 2 on each side; N = 11 leaves v = 3 and J = 2 as well, placing 12 since J rounds up.
    const int uT = std::max(static_cast<int>(std::ceil(oT / p)), 2);
    const int uB = std::max(static_cast<int>(std::ceil(oB / p)), 2);
    const int v = N > 0 ? N - uT - uB : static_cast<int>(std::ceil(2.0 * a / p));
    const int J = static_cast<int>(std::ceil(std::max(v, 0) / 2.0));
    if (J > 0 && !(a > 0.0))
    {
        m_sFailure = "the round-ended outline has no straight sides for the remaining bundles";
        return false;
    }
    const double d1 = layers[0].BarDiameter();
    const int k1 = layers[0].NumInBundle();
    const double q =
        BarMinSpacing(layers[0].RowSpacing(), d1, m_comp.Aggregate(), k1, true) + BarEquiv(d1, k1);

    // Check every layer first, so that a failure adds nothing.
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // Layer i lies i·q further in and must still leave room inside both the top/bottom and the
        // left/right covers.
        const double e = i * q, d = layers[i].Bar();
        if (!(w / 2.0 - (d / 2.0 + std::max(cT, cB) + e) > 0.0) ||
            !(w / 2.0 - d / 2.0 - std::max(cL, cR) - e > 0.0))
        {
            m_sFailure = "the layers do not fit inside the cover";
            return false;
        }
    }
    std::vector<CBarGroup> made;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const double e = i * q, d = layers[i].Bar();
        // The 'U' code and the tags "U1", "U2" and on mark these groups; GenerateTemplateRebar
        // looks for that code so as not to make them twice.
        const std::string tag = "U" + std::to_string(i + 1);
        auto make = [&](int defn, int bundles, CPoint2 p0, CPoint2 p1, CPoint2 p2)
        {
            CBarGroup g = groupFromDefinition(layers[i]);
            g.SetCode('U');
            g.SetTag(tag);
            g.SetDefinition(defn);
            g.SetNumBundles(bundles);
            g.SetRefPoint(0, p0);
            g.SetRefPoint(1, p1);
            g.SetRefPoint(2, p2);
            if (!g.Generate(m_dPos)) return false;
            ShiftRelativeToCentroid(g, true);
            made.push_back(g);
            return true;
        };
        const double rT = w / 2.0 - (d / 2.0 + cT + e);
        const double rB = w / 2.0 - (d / 2.0 + cB + e);
        // The top arc runs from (−rT, a/2) to (rT, a/2) through its apex (0, a/2 + rT); the bottom
        // arc mirrors it below −a/2.
        if (!make(CBarGroup::DefArc, uT, {-rT, a / 2.0}, {rT, a / 2.0}, {0.0, a / 2.0 + rT}) ||
            !make(CBarGroup::DefArc, uB, {-rB, -a / 2.0}, {rB, -a / 2.0}, {0.0, -a / 2.0 - rB}))
            return false;
        if (J > 0)
        {
            // The J bundles of a side split its length into J + 1 equal gaps. Example: a = 300, J
            // = 2 give y0 = 50 and y1 = −50.
            const double y0 = a / 2.0 - a / (J + 1), y1 = a / 2.0 - a * J / (J + 1);
            const double xl = -(w / 2.0 - d / 2.0 - cL - e), xr = w / 2.0 - d / 2.0 - cR - e;
            if (!make(CBarGroup::DefLine, J, {xl, y0}, {xl, y1}, {}) ||
                !make(CBarGroup::DefLine, J, {xr, y0}, {xr, y1}, {}))
                return false;
        }
    }
    // Groups are appended only after every layer has succeeded, so a failure leaves m_general
    // unchanged.
    m_general.insert(m_general.end(), made.begin(), made.end());
    return true;
}

// Seats the corner bundles, then the face bundles in the order the arrangement row asks, then the
// link loops of the zone at m_dPos.
bool CXebReinfGen::GenRectColumn()
{
    const CBarRectCol& rc = m_comp.BarLayout().RectCol();
    const RectColumnRow row = RectColumnArrangement(rc.NumBar(), rc.Arrangement());
    const double W = m_comp.Dimension(m_dPos, 1), H = m_comp.Dimension(m_dPos, 0);
    const double d = rc.Bar(true);
    const int k = rc.NumInBundle();
    if (!(W > 0.0) || !(H > 0.0) || !(d > 0.0) || k < 1 || k > MaxBarsPerBundle ||
        !(rc.Bar(rc.Uniform()) > 0.0))
        return false;
    const double l = LinkBar();
    const double rb = BarMinBend();
    const double agg = m_comp.Aggregate();
    const int grade = m_comp.BarLayout().Grade();
    const CCover& cv = m_comp.Cover();
    const double tc = rc.TransCover();
    // e is the pitch between neighbouring bundles: the minimum spacing plus the equivalent bar
    // size.
    const double e = BarMinSpacing(rc.Space(), d, agg, k, true) + BarEquiv(d, k);

    auto add = [&](const std::pair<CPoint2, CPoint2>& at)
    {
        CBarGroup g(d, 1, k, grade, 'C', CBarGroup::DefPoint);
        g.SetRefPoint(0, at.first);
        g.SetRefPoint(1, at.second);
        g.SetRefPoint(2, CPoint2(0.0, 0.0));
        g.Generate(m_dPos);
        ShiftRelativeToCentroid(g, true);
        AddGroup(g, m_comp);
    };

    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    const int sx[4] = {-1, 1, 1, -1};
    const int sy[4] = {-1, -1, 1, 1};
    CPoint2 P[4];
    // Example with row.corner = 3: step 0 seats a bundle in each corner, step 1 one pitch e
    // further along the top or bottom face, step 2 one pitch along the side; steps 3 and beyond go
    // two pitches.
    for (int X = 0; X < row.corner; ++X)
        for (int c = 0; c < 4; ++c)
        {
            const int faceTB = sy[c] > 0 ? FaceTop : FaceBottom;
            const int faceLR = sx[c] < 0 ? FaceLeft : FaceRight;
            const double cTB = cv.ToLink(l, tc, faceTB), cLR = cv.ToLink(l, tc, faceLR);
            if (X == 0)
            {
                const auto at = CornerBarPosition(CPoint2(sx[c] * W / 2.0, sy[c] * H / 2.0),
                                                  CPoint2(-sx[c], 0.0), CPoint2(0.0, -sy[c]), l,
                                                  {cTB, cLR}, rb, d, k);
                // P keeps each corner's seat; the later corner steps and the link loops measure
                // from it.
                P[c] = at.first;
                add(at);
            }
            else if (X == 1 || X == 3)
            {
                const double shift = X == 1 ? e : 2.0 * e;
                add(BundleRefPoint(CPoint2(P[c].x - sx[c] * shift, sy[c] * H / 2.0),
                                   CPoint2(0.0, sy[c]), l, cTB, d, k));
            }
            else
            {
                const double shift = X == 2 ? e : 2.0 * e;
                add(BundleRefPoint(CPoint2(sx[c] * W / 2.0, P[c].y - sy[c] * shift),
                                   CPoint2(sx[c], 0.0), l, cLR, d, k));
            }
        }

    // The order matters: the faces filled second spread their bundles between those of the first,
    // since Bounds reads the template groups already there.
    if (row.sidesFirst)
    {
        GenRectColSideBars(row.lr);
        GenRectColTopBottomBars(row.tb);
    }
    else
    {
        GenRectColTopBottomBars(row.tb);
        GenRectColSideBars(row.lr);
    }

    // Links of the zone at the position.
    CLink& link = m_comp.Link();
    const int z = link.ZoneAtPos(m_dPos);
    // No zone at this position means no links are made, and the column still counts as generated.
    if (z < 0) return true;
    link.ClearLoop(z, -1);
    // SetDimensions sets the widths, depth and centroid offsets that LinkCornerPoints and the
    // corner points below read.
    SetDimensions(false);
    const auto Q2 = LinkCornerPoints(2, 0, 0);
    const auto Q3 = LinkCornerPoints(3, 0, 0);
    const auto Q1 = LinkCornerPoints(1, 0, 0);
    const auto Q0 = LinkCornerPoints(0, 0, 0);
    const CPoint2 BL(-m_dWb / 2.0 - m_dXc, -m_dHd / 2.0 - m_dYc);
    const CPoint2 BR(m_dWb / 2.0 - m_dXc, -m_dHd / 2.0 - m_dYc);
    const CPoint2 TR(m_dWt / 2.0 - m_dXc, m_dHd / 2.0 - m_dYc);
    const CPoint2 TL(-m_dWt / 2.0 - m_dXc, m_dHd / 2.0 - m_dYc);
    // The eight points of the outer loop, with the side (left/right, bottom/top) of each.
    struct Pt
    {
        CPoint2 p;
        double r;
        bool left, bottom;
    };
    // Each corner gives a point with bend radius rb followed by one with none, going round
    // anticlockwise from the bottom left.
    const Pt outer[8] = {{BL + Q2.second, rb, true, true},   {BL + Q2.first, 0.0, true, true},
                         {BR + Q3.first, rb, false, true},   {BR + Q3.second, 0.0, false, true},
                         {TR + Q1.second, rb, false, false}, {TR + Q1.first, 0.0, false, false},
                         {TL + Q0.first, rb, true, false},   {TL + Q0.second, 0.0, true, false}};
    // Moves every left point right and every right point left by dx, every bottom point up and
    // every top point down by dy, keeping each side's innermost coordinate so the loop's clear
    // width and height can be checked.
    auto loopOf = [&](double dx, double dy)
    {
        CLinkLoop loop;
        double leftMax = -DBL_MAX, rightMin = DBL_MAX, bottomMax = -DBL_MAX, topMin = DBL_MAX;
        for (const auto& q : outer)
        {
            const CPoint2 p(q.p.x + (q.left ? dx : -dx), q.p.y + (q.bottom ? dy : -dy));
            loop.AddSegment(p, q.r);
            (q.left ? leftMax : rightMin) =
                q.left ? std::max(leftMax, p.x) : std::min(rightMin, p.x);
            (q.bottom ? bottomMax : topMin) =
                q.bottom ? std::max(bottomMax, p.y) : std::min(topMin, p.y);
        }
        // A loop narrower than its own bar is left out.
        const bool usable = rightMin - leftMax > l && topMin - bottomMax > l;
        return std::make_pair(loop, usable);
    };
    link.AddLoop(z, loopOf(0.0, 0.0).first);
    const int nv = link.NumVertical(z);
    // Each pair of vertical legs adds a loop whose sides are drawn in by v, a share of the span
    // between the two bottom corner seats over tb[0] + 1 spaces; horizontal legs below do the same
    // with lr[0] and the left corner seats.
    for (int i = 0; i < nv; i += 2)
    {
        // Integer division: tb[0] = 3 with four vertical legs gives Zv = 1.
        const int Zv = (row.tb[0] + 1) / nv;
        const double v = (P[1].x - P[0].x) * Zv * (i / 2 + 1) / (row.tb[0] + 1);
        const auto lp = loopOf(v, 0.0);
        if (lp.second) link.AddLoop(z, lp.first);
    }
    const int nh = link.NumHorizontal(z);
    for (int i = 0; i < nh; i += 2)
    {
        const int Zh = (row.lr[0] + 1) / nh;
        const double h = (P[3].y - P[0].y) * Zh * (i / 2 + 1) / (row.lr[0] + 1);
        const auto lp = loopOf(0.0, h);
        if (lp.second) link.AddLoop(z, lp.first);
    }
    return true;
}

namespace
{
// Nearest negative and positive coordinate (x when alongX, else y) of reference point 0 among
// the template groups whose code is one of codes.
std::pair<double, double> Bounds(const CRebar& r, const std::string& codes, bool alongX)
{
    // A side with no matching group stays at ±DBL_MAX, and GenRectColFaceBars then spreads
    // nothing; values of exactly 0 count on neither side.
    double lo = -1.7976931348623157e308, hi = 1.7976931348623157e308;
    for (const auto& g : r.Groups())
    {
        if (codes.find(g.Code()) == std::string::npos) continue;
        const double v = alongX ? g.RefPoint(0).x : g.RefPoint(0).y;
        if (v < 0.0)
            lo = std::max(lo, v);
        else if (v > 0.0)
            hi = std::min(hi, v);
    }
    return {lo, hi};
}
} // namespace

void CXebReinfGen::GenRectColTopBottomBars(const std::array<int, 3>& tb)
{
    GenRectColFaceBars(tb, false);
}

void CXebReinfGen::GenRectColSideBars(const std::array<int, 3>& lr)
{
    GenRectColFaceBars(lr, true);
}

// The face bundles of a pair of opposite faces. Coordinates are written as (along, across):
// along the face and across it; for the top and bottom faces that is (x, y), for the left and
// right faces (y, x).
void CXebReinfGen::GenRectColFaceBars(const std::array<int, 3>& counts, bool sides)
{
    // For each of the two faces and each of the three rows, places the counted bundles: rows after
    // the first begin with two bundles against the link legs at the face ends, and the rest are
    // spread between the nearest existing bundles found by Bounds.
    const CBarRectCol& rc = m_comp.BarLayout().RectCol();
    const double W = m_comp.Dimension(m_dPos, 1), H = m_comp.Dimension(m_dPos, 0);
    const double alongHalf = sides ? H / 2.0 : W / 2.0;
    const double acrossHalf = sides ? W / 2.0 : H / 2.0;
    auto P = [sides](double along, double across)
    { return sides ? CPoint2(across, along) : CPoint2(along, across); };
    const double dd = rc.Bar(rc.Uniform());
    const int k = rc.NumInBundle();
    const double l = LinkBar();
    const double tc = rc.TransCover();
    const CCover& cv = m_comp.Cover();
    const int grade = m_comp.BarLayout().Grade();
    // Spread bundles lie between the nearest bundles of the corners and the other faces.
    const auto [lo, hi] = Bounds(m_comp.TemplateRebar(true), sides ? "CTB" : "CLR", !sides);
    const double o = BundleOffsetWidth(dd, k);
    const double e = BarMinSpacing(rc.Space(), dd, m_comp.Aggregate(), k, true) + BarEquiv(dd, k);
    // The faces at the ends of these faces, low and high along.
    const int lowEnd = sides ? FaceBottom : FaceLeft, highEnd = sides ? FaceTop : FaceRight;
    for (int f : {-1, 1})
    {
        const int face = sides ? (f < 0 ? FaceLeft : FaceRight) : (f < 0 ? FaceBottom : FaceTop);
        const char code = sides ? (f < 0 ? 'L' : 'R') : (f < 0 ? 'B' : 'T');
        const double m = cv.ToMain(l, tc, face);
        auto add = [&](int bundles, int defn, const CPoint2& p0, const CPoint2& p1)
        {
            CBarGroup g(dd, bundles, k, grade, code, defn);
            g.SetRefPoint(0, p0);
            g.SetRefPoint(1, p1);
            g.SetRefPoint(2, CPoint2(0.0, 0.0));
            g.Generate(m_dPos);
            ShiftRelativeToCentroid(g, true);
            AddGroup(g, m_comp);
        };
        for (int j = 0; j < 3; ++j)
        {
            int n = counts[j];
            if (n <= 0) continue;
            if (j > 0 && n > 1)
            {
                // Two bundles seated against the link legs at the ends of the face.
                const double cj = f * (acrossHalf - m - o - e * j);
                const auto a = BundleRefPoint(P(-alongHalf, cj), P(-1.0, 0.0), l,
                                              cv.ToLink(l, tc, lowEnd), dd, k);
                const auto b = BundleRefPoint(P(alongHalf, cj), P(1.0, 0.0), l,
                                              cv.ToLink(l, tc, highEnd), dd, k);
                add(1, CBarGroup::DefPoint, a.first, a.second);
                add(1, CBarGroup::DefPoint, b.first, b.second);
                n -= 2;
            }
            // Without a bound on both sides nothing is spread on this row.
            if (n > 0 && lo > -DBL_MAX && hi < DBL_MAX)
            {
                // Spread bundles of row j start j pitches in from the face; BundleRefPoint then
                // moves them inward by the main cover m and the bundle depth.
                const double c = f * (acrossHalf - e * j);
                // Example: lo = −200, hi = 200 and n = 3 give s = 100, so bundles at −100, 0 and
                // 100.
                const double s = (hi - lo) / (n + 1);
                const CPoint2 low = BundleRefPoint(P(lo + s, c), P(0.0, f), 0.0, m, dd, k).first;
                const CPoint2 high = BundleRefPoint(P(hi - s, c), P(0.0, f), 0.0, m, dd, k).first;
                // Bottom face from the left, top face from the right; left face from the
                // top, right face from the bottom.
                const bool lowFirst = (f < 0) != sides;
                // A single bundle is a point group; more make a line from low to high or the
                // reverse.
                if (n == 1)
                    add(1, CBarGroup::DefPoint, lowFirst ? low : high, P(1.0, 0.0));
                else
                    add(n, CBarGroup::DefLine, lowFirst ? low : high, lowFirst ? high : low);
            }
        }
    }
}

} // namespace Vexal::Rebar
