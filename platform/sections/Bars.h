// Reinforcement of a concrete component: cover, links, bar groups, rebar sets and the
// bar layouts of the column templates. Lengths in metres.
#pragma once

#include "platform/sections/SecTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace Vexal
{
// Equivalent diameter of a bundle of k bars of diameter d: d * sqrt(k) (d for k < 1).
double BarEquiv(double d, int k);
} // namespace Vexal

namespace Vexal::Data
{

// Faces of a component for covers: 0 top, 1 bottom, 2 left, 3 right.
constexpr int FaceTop = 0;
constexpr int FaceBottom = 1;
constexpr int FaceLeft = 2;
constexpr int FaceRight = 3;

// Covers measured from each face to the outside of the links; Outer and Inner serve
// circular outlines (outside face and the bore of a tube).
class CCover
{
public:
    explicit CCover(double all = 0.0) : m_c{all, all, all, all, all, all} {}
    CCover(double top, double bottom, double left, double right, double outer, double inner)
        : m_c{top, bottom, left, right, outer, inner}
    {
    }
    double Top() const { return m_c[0]; }
    double Bottom() const { return m_c[1]; }
    double Left() const { return m_c[2]; }
    double Right() const { return m_c[3]; }
    double Outer() const { return m_c[4]; }
    double Inner() const { return m_c[5]; }
    // Cover of face 0..3 (top, bottom, left, right), 4 outer, 5 inner; 0 otherwise.
    double Face(int face) const { return face >= 0 && face < 6 ? m_c[face] : 0.0; }
    void SetFace(int face, double c)
    {
        if (face >= 0 && face < 6) m_c[face] = c;
    }
    // Distance from a face to the link, and to the main bars (cover + link + transverse).
    double ToLink(double linkBar, double transCover, int face) const;
    double ToMain(double linkBar, double transCover, int face) const;

    bool operator==(const CCover&) const = default;

private:
    double m_c[6];
};

// A stretch of the member (positions 0..1) with links of one bar size and pitch.
struct CLinkZone
{
    double bar = 0.0;
    double pitch = 0.0;
    double start = 0.0;
    double end = 1.0;

    CLinkZone() = default;
    CLinkZone(double b, double p, double s, double e) : bar(b), pitch(p), start(s), end(e) {}
    bool operator==(const CLinkZone&) const = default;
};

// One closed link loop: points with the inner bend radius at each (0 for a straight run).
class CLinkLoop
{
public:
    void AddSegment(const CPoint2& p, double bendRadius) { m_seg.emplace_back(p, bendRadius); }
    int NumSegments() const { return static_cast<int>(m_seg.size()); }
    const CPoint2& Point(int i) const { return m_seg.at(i).first; }
    double Radius(int i) const { return m_seg.at(i).second; }
    const std::vector<std::pair<CPoint2, double>>& Segments() const { return m_seg; }
    bool operator==(const CLinkLoop&) const = default;

private:
    std::vector<std::pair<CPoint2, double>> m_seg;
};

// Links of a component: bar size per leg set (0 outer, 1 vertical inner, 2 horizontal
// inner), legs per set, material number, zones along the member and their loops.
class CLink
{
public:
    CLink(double bar = 0.0, int mat = 0, bool trapezoidal = false, bool spiral = false);

    double Bar(int set) const { return set >= 0 && set < 3 ? m_bar[set] : 0.0; }
    void SetBar(int set, double d);
    int Mat() const { return m_nMat; }
    void SetMat(int m) { m_nMat = m; }
    // Legs of a set and its two flags.
    void SetNumLegs(int set, int legs, int flagA, int flagB);
    int NumLegs(int set) const { return set >= 0 && set < 3 ? m_legs[set][0] : 0; }
    // Value i of a leg set: 0 the legs, 1 and 2 its flags.
    int LegValue(int set, int i) const
    {
        return set >= 0 && set < 3 && i >= 0 && i < 3 ? m_legs[set][i] : 0;
    }
    bool Trapezoidal() const { return m_bTrapezoidal; }
    void SetTrapezoidal(bool b) { m_bTrapezoidal = b; }
    bool Spiral() const { return m_bSpiral; }
    void SetSpiral(bool b) { m_bSpiral = b; }

    int NumZones() const { return static_cast<int>(m_zones.size()); }
    const CLinkZone& Zone(int z) const { return m_zones.at(z); }
    // Sets zone z (z equal to the number of zones appends one).
    void SetLinkZone(int z, const CLinkZone& zone);
    // The zone that holds a position; -1 when none does.
    int ZoneAtPos(double pos) const;
    // Removes the loops of zone z (all loops when which is -1, else loop `which`).
    void ClearLoop(int z, int which);
    void AddLoop(int z, const CLinkLoop& loop);
    int NumLoops(int z) const;
    const CLinkLoop& Loop(int z, int i) const;
    // Inner legs of a zone: vertical (set 1) and horizontal (set 2).
    int NumVertical(int z) const;
    int NumHorizontal(int z) const;

    bool operator==(const CLink&) const = default;

private:
    double m_bar[3] = {0.0, 0.0, 0.0};
    int m_legs[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int m_nMat = 0;
    bool m_bTrapezoidal = false;
    bool m_bSpiral = false;
    std::vector<CLinkZone> m_zones;
    std::vector<std::vector<CLinkLoop>> m_loops; // per zone
};

// Prestress of a bar group (kept and copied; the stiffness ignores it).
struct CPreStress
{
    int loadAction = -1;
    double value = 0.0;
    double xi = 1.0;
    bool exclude = true;
    bool operator==(const CPreStress&) const = default;
};

// One bar: position relative to the component's centroid, diameter and grade.
struct CBar
{
    CPoint2 pos;
    double dia = 0.0;
    int grade = 0;
    double Area() const;
    bool operator==(const CBar&) const = default;
};

// A group of bar bundles laid out by a definition: 1 point, 2 line, 3 arc, 4 circle.
// Grades are material numbers: n >= 1 the model's rebar material n, a negative n the
// code's rebar grade -n-1.
class CBarGroup
{
public:
    static constexpr int DefPoint = 1;
    static constexpr int DefLine = 2;
    static constexpr int DefArc = 3;
    static constexpr int DefCircle = 4;

    CBarGroup() = default;
    CBarGroup(double bar, int bundles, int perBundle, int grade, char code, int defn);

    double Bar() const { return m_dBar; }
    void SetBar(double d) { m_dBar = d; }
    int NumBundles() const { return m_nBundles; }
    void SetNumBundles(int n) { m_nBundles = n; }
    int NumInBundle() const { return m_nPerBundle; }
    void SetNumInBundle(int k) { m_nPerBundle = k; }
    int NumBars() const { return m_nBundles * (m_nPerBundle < 1 ? 1 : m_nPerBundle); }
    int Grade() const { return m_nGrade; }
    void SetGrade(int g) { m_nGrade = g; }
    char Code() const { return m_cCode; }
    void SetCode(char c) { m_cCode = c; }
    int Definition() const { return m_nDefn; }
    void SetDefinition(int d) { m_nDefn = d; }
    const CPoint2& RefPoint(int i) const { return m_ref[i < 0 || i > 2 ? 0 : i]; }
    void SetRefPoint(int i, const CPoint2& p);
    const std::string& Tag() const { return m_sTag; }
    void SetTag(const std::string& t) { m_sTag = t; }
    std::pair<double, double> RelPos() const { return m_relPos; }
    void SetRelPos(std::pair<double, double> r) { m_relPos = r; }
    const CPreStress& PreStress() const { return m_preStress; }
    void SetPreStress(const CPreStress& p) { m_preStress = p; }
    // Kept from older files: the slab factor and the pitch of the group's bundles.
    double SlabFactor() const { return m_dSlab; }
    void SetSlabFactor(double f) { m_dSlab = f; }
    double Pitch() const { return m_dPitch; }
    void SetPitch(double p) { m_dPitch = p; }

    // Computes the bar coordinates from the definition and reference points:
    // point: every bundle at point 0 (bundle turned along point 1 when it is not zero);
    // line: bundles evenly from point 0 to point 1 (one bundle at point 0);
    // arc: bundles evenly along the arc from point 0 to point 1 through point 2;
    // circle: bundles evenly round the circle about point 1 through point 0.
    // False (and no coordinates) when the geometry is degenerate or not finite.
    bool Generate(double pos);

    int NumBarCoor() const { return static_cast<int>(m_coor.size()); }
    const CPoint2& BarCoor(int i) const { return m_coor.at(i); }
    void SetBarCoor(const std::vector<CPoint2>& c) { m_coor = c; }
    const std::vector<CPoint2>& BarCoors() const { return m_coor; }
    // Index of bar j of bundle i in the coordinates.
    int BarInBundle(int i, int j) const { return i * (m_nPerBundle < 1 ? 1 : m_nPerBundle) + j; }
    // Centre of bundle i (mean of its bars).
    CPoint2 BundleCentre(int i) const;
    void Translate(const CPoint2& d);
    // A bar-input line (docs/sections.md) that makes the same bars round the outline: a
    // circle group about the centroid gives "RING n*d[/k]"; other groups give an empty text.
    std::string RebarDescription(double lengthFactor = 1.0) const;

    bool operator==(const CBarGroup&) const = default;

private:
    double m_dBar = 0.0;
    int m_nBundles = 0;
    int m_nPerBundle = 1;
    int m_nGrade = 0;
    char m_cCode = ' ';
    int m_nDefn = DefPoint;
    CPoint2 m_ref[3];
    std::string m_sTag;
    std::pair<double, double> m_relPos{0.0, 0.0};
    CPreStress m_preStress;
    std::vector<CPoint2> m_coor;
    double m_dSlab = 0.0;
    double m_dPitch = 0.0;
};

// Bars placed around a bundle centre, turned so that the bundle's first axis follows dir.
std::vector<CPoint2> BundleBars(const CPoint2& centre, const CPoint2& dir, double d, int k);

// A set of bar groups (the general or the template reinforcement of a component).
class CRebar
{
public:
    void ClearGroups() { m_groups.clear(); }
    void AddGroup(const CBarGroup& g) { m_groups.push_back(g); }
    void SetGroup(const std::vector<CBarGroup>& groups) { m_groups = groups; }
    int NumGroups() const { return static_cast<int>(m_groups.size()); }
    const CBarGroup& Group(int i) const { return m_groups.at(i); }
    CBarGroup& Group(int i) { return m_groups.at(i); }
    const std::vector<CBarGroup>& Groups() const { return m_groups; }
    // Every bar of every group, group by group.
    std::vector<CBar> Bars() const;
    // Kept from older files: the arrangement of the set.
    int Arrange() const { return m_nArrange; }
    void SetArrange(int a) { m_nArrange = a; }

    bool operator==(const CRebar&) const = default;

private:
    std::vector<CBarGroup> m_groups;
    int m_nArrange = 0;
};

// One set of circular layers of a circular column template.
struct CBarCircLayer
{
    int numBars = 0; // bundles per layer
    double bar = 0.0;
    int perBundle = 1;
    int numLayers = 0;
    double space = 0.0; // spacing input (clear distance between layers)
    bool operator==(const CBarCircLayer&) const = default;
};

class CBarCircCol
{
public:
    CBarCircLayer& Outer() { return m_outer; }
    const CBarCircLayer& Outer() const { return m_outer; }
    CBarCircLayer& Inner() { return m_inner; }
    const CBarCircLayer& Inner() const { return m_inner; }
    // Layer set 0 the outer, 1 the inner.
    const CBarCircLayer& Layer(int i) const { return i == 1 ? m_inner : m_outer; }
    bool operator==(const CBarCircCol&) const = default;

private:
    CBarCircLayer m_outer;
    CBarCircLayer m_inner;
};

// Rectangular column template: number of bar positions (bundles), arrangement index,
// corner and face bar, uniform flag, bars per bundle, spacing input and transverse cover.
class CBarRectCol
{
public:
    CBarRectCol(int numBar = 0, int arrangement = 0) : m_nBar(numBar), m_nArrange(arrangement) {}
    int NumBar() const { return m_nBar; }
    void SetNumBar(int n) { m_nBar = n; }
    int Arrangement() const { return m_nArrange; }
    void SetArrangement(int a) { m_nArrange = a; }
    // The corner bar (true) or the face bar (false); the face bar is the corner bar when
    // the layout is uniform.
    double Bar(bool corner) const { return corner || m_bUniform ? m_dCorner : m_dFace; }
    void SetBar(double d, bool corner) { (corner ? m_dCorner : m_dFace) = d; }
    bool Uniform() const { return m_bUniform; }
    void SetUniform(bool b) { m_bUniform = b; }
    int NumInBundle() const { return m_nPerBundle; }
    void SetNumInBundle(int k) { m_nPerBundle = k; }
    double Space() const { return m_dSpace; }
    void SetSpace(double s) { m_dSpace = s; }
    double TransCover() const { return m_dTrans; }
    void SetTransCover(double t) { m_dTrans = t; }
    bool operator==(const CBarRectCol&) const = default;

private:
    int m_nBar = 0;
    int m_nArrange = 0;
    double m_dCorner = 0.0;
    double m_dFace = 0.0;
    bool m_bUniform = true;
    int m_nPerBundle = 1;
    double m_dSpace = 0.0;
    double m_dTrans = 0.0;
};

// One layer of beam bars: defined by its number of bars or by their pitch.
class CBarLayer
{
public:
    explicit CBarLayer(bool defineByNumber = true) : m_bByNumber(defineByNumber) {}
    bool DefineNum() const { return m_bByNumber; }
    void SetDefineNum() { m_bByNumber = true; }
    void SetDefinePitch() { m_bByNumber = false; }
    double bar = 0.0;
    int numBars = 0;
    int numLayers = 0;
    int perBundle = 0;
    double space = 0.0;
    double pitch = 0.0;
    bool operator==(const CBarLayer&) const = default;

private:
    bool m_bByNumber = true;
};

// Side bars of a beam.
struct CBarSide
{
    double bar = 0.0;
    int perBundle = 0;
    int numBars = 0;
    double pitch = 0.0;
    bool operator==(const CBarSide&) const = default;
};

// Beam bars: the main layers of the two faces (their bar size serves the link corner rule;
// beams generate nothing here) and the side bars.
class CBarBeam
{
public:
    double Main(int face) const { return Layer(face).bar; }
    void SetMain(int face, double d) { m_main[face == 1 ? 1 : 0].bar = d; }
    const CBarLayer& Layer(int face) const { return m_main[face == 1 ? 1 : 0]; }
    void SetLayer(int face, const CBarLayer& l) { m_main[face == 1 ? 1 : 0] = l; }
    const CBarSide& Side() const { return m_side; }
    void SetSide(const CBarSide& s) { m_side = s; }
    bool operator==(const CBarBeam&) const = default;

private:
    CBarLayer m_main[2];
    CBarSide m_side;
};

// The template chosen for a component: type 0 none, 15 beam, 16 and 17 column, 19 beam
// template; with its grade and the template data.
class CBarLayout
{
public:
    static constexpr int TypeNone = 0;
    static constexpr int TypeBeam = 15;
    static constexpr int TypeColumn = 16;
    static constexpr int TypeColumnAlt = 17;
    static constexpr int TypeBeamTemplate = 19;

    CBarLayout(std::string name = {}, int type = TypeNone) : m_sName(std::move(name)), m_nType(type)
    {
    }
    const std::string& Name() const { return m_sName; }
    void SetName(const std::string& s) { m_sName = s; }
    int Type() const { return m_nType; }
    void SetType(int t) { m_nType = t; }
    int Grade() const { return m_nGrade; }
    void SetGrade(int g) { m_nGrade = g; }
    CBarRectCol& RectCol() { return m_rect; }
    const CBarRectCol& RectCol() const { return m_rect; }
    CBarCircCol& CircCol() { return m_circ; }
    const CBarCircCol& CircCol() const { return m_circ; }
    CBarBeam& Beam() { return m_beam; }
    const CBarBeam& Beam() const { return m_beam; }
    void Clear() { *this = CBarLayout(); }
    bool operator==(const CBarLayout&) const = default;

private:
    std::string m_sName;
    int m_nType = TypeNone;
    int m_nGrade = 0;
    CBarRectCol m_rect;
    CBarCircCol m_circ;
    CBarBeam m_beam;
};

} // namespace Vexal::Data
