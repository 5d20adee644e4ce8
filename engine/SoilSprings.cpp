/*
 * Builds the lateral soil springs of each pile node from its levels, strata, water and surcharges,
 * in one of three modes: elastic-plastic limits, specified p-y curves, or p-y curves generated
 * from the clay, sand and rock models. BuildSoilSprings sizes the outputs, CalcFirstSoilNode finds
 * where soil starts, and for the elastic-plastic and generated modes CSoilWalk walks the nodes
 * from index 0 down, carrying vertical stress from node to node and writing limits, curves and
 * layered-adjustment values into the shared SoilSetup. That order matters: the walk reads
 * firstSoilNode, soilTopLevel and the element lengths, and the final pass takes each node's
 * initial spring from what the walk stored. Levels fall with index, so a depth is a higher level
 * minus a lower one.
 */
#include "engine/SoilSprings.h"

#include "engine/PileSolver.h"
#include "model/Numbering.h"

#include <algorithm>
#include <cmath>

namespace Vexal::Engine
{

namespace
{
// A surcharge counts at a node when it lies at least this far (m) above the bottom of
// the node's tributary length.
constexpr double kSurchargeLevelTolerance = 0.001;
} // namespace

// ---- p-multiplier -----------------------------------------------------------

void CPMultiplierTable::Insert(double level, double factor)
{
    // Non-finite entries are dropped silently, so At never interpolates through a NaN or infinity.
    if (!std::isfinite(level) || !std::isfinite(factor)) return;
    // Levels closer than the table's narrowest interval count as the same level.
    for (double l : m_vLevel)
        if (std::abs(l - level) < 1e-10) return;
    // upper_bound keeps m_vLevel ascending, and the factor goes in at the same index so the two
    // vectors stay paired entry by entry.
    const auto at = std::upper_bound(m_vLevel.begin(), m_vLevel.end(), level);
    const auto index = at - m_vLevel.begin();
    m_vLevel.insert(at, level);
    m_vFactor.insert(m_vFactor.begin() + index, factor);
}

// Piecewise-linear factor held constant beyond the end levels; for levels {0, 10} with factors {1,
// 0.5}, z = 4 gives 1 + (0.5 - 1)·4/10 = 0.8.
double CPMultiplierTable::At(double z) const
{
    // With no entries the multiplier leaves resistances unchanged.
    if (m_vLevel.empty()) return 1.0;
    if (z <= m_vLevel.front()) return m_vFactor.front();
    if (z > m_vLevel.back()) return m_vFactor.back();
    // Intervals are half-open, so a z equal to an inner level takes that level's own factor as the
    // start of the next interval.
    for (std::size_t k = 1; k < m_vLevel.size(); ++k)
    {
        if (m_vLevel[k - 1] <= z && z < m_vLevel[k])
            return m_vFactor[k - 1] + (m_vFactor[k] - m_vFactor[k - 1]) * (z - m_vLevel[k - 1]) /
                                          (m_vLevel[k] - m_vLevel[k - 1]);
    }
    return m_vFactor.back(); // z equals the highest level
}

// ---- First soil node ----------------------------------------------------------

void CalcFirstSoilNode(const SoilSetupInput& in, SoilSetup& out)
{
    const int n = static_cast<int>(in.levels.size());
    const std::vector<double>& z = in.levels;
    // firstSoilNode is 1-based; when no soil is found it stays n, with the soil top at the last
    // node's level.
    out.firstSoilNode = n;
    out.soilTopLevel = n > 0 ? z[n - 1] : 0.0;
    // For specified curves, soil starts at the first node whose point-1 displacement is below
    // 1e19, so curveDisp must already hold the copied curves, as BuildSoilSprings ensures.
    if (in.soilMode == SoilModel::SpecifiedPY)
    {
        for (int i = 0; i < n; ++i)
        {
            const double y1 = out.curveDisp[6 * i + 1];
            if (y1 < 1e19)
            {
                out.firstSoilNode = i + 1;
                break;
            }
        }
        return;
    }
    // Otherwise the first stratum's 1-based topNode decides, and an out-of-range top keeps the
    // defaults.
    if (in.strata.empty()) return;
    const int t = in.strata.front().topNode;
    if (t < 1 || t > n) return;
    // A stratum starting at node 1 has its top at that node's level; a lower one starts midway up,
    // e.g. topNode 3 puts the soil top halfway between z[1] and z[2].
    if (t == 1)
    {
        out.firstSoilNode = 1;
        out.soilTopLevel = z[0];
    }
    else
    {
        out.firstSoilNode = t;
        out.soilTopLevel = (z[t - 2] + z[t - 1]) / 2.0;
    }
}

namespace
{

// The walk down the pile and the curve of every node.
class CSoilWalk
{
public:
    // The walk holds references to the input and to out's element and tributary lengths, so these
    // must outlive it and stay unresized while it runs.
    CSoilWalk(const SoilSetupInput& in, SoilSetup& out)
        : m_in(in), m_out(out), m_n(static_cast<int>(in.levels.size())), m_z(in.levels),
          m_len(out.elementLength), m_trib(out.tributaryLength)
    {
    }

    void Run();

private:
    // Stresses of the current node; bottom is the effective stress at the lower end of its
    // tributary length, cAbove and cBelow the cohesions midway to the neighbouring nodes.
    struct NodeStress
    {
        double effective = 0; // σ'v
        double bottom = 0;    // σ'q
        double c = 0, cAbove = 0, cBelow = 0;
    };

    const StratumData& Stratum(int s) const { return Data::AtNumber(m_in.strata, s, "stratum"); }
    // Indices outside the node range give stratum 0, which callers treat as no stratum.
    int StratumOf(int i) const { return (i >= 0 && i < m_n) ? m_in.stratumOfNode[i] : 0; }
    double Water(int i) const { return m_u[i]; }
    double PorePressureAtLevel(double level) const;
    double EffectiveUnitWeight(int i, double gamma) const;
    void CalcElasticPlasticLimits(int i, int s, NodeStress& ns);
    void GenerateNodePYCurve(int i, int s, const NodeStress& ns, bool flag);
    void ApplyPMultiplier(int i);
    void Store(int i, const PYCurve& c);

    // Layered-soil adjustment of node i in stratum s; R is the stratum's resistance
    // R(z', σ', which) with which = 0 at the node, -1 midway above, +1 midway below.
    void Adjust(int i, int s, const NodeStress& ns, double gammaEff,
                const std::function<double(double, double, int)>& r, bool rock,
                const std::function<double(double)>& equivalentDepth);

    const SoilSetupInput& m_in;
    SoilSetup& m_out;
    int m_n;
    const std::vector<double>& m_z;
    const std::vector<double>& m_len;
    const std::vector<double>& m_trib;
    std::vector<double> m_u;
    // Level of the top node of the stratum being walked, reset whenever the stratum changes;
    // realDepth counts from it.
    double m_dLayerTop = std::numeric_limits<double>::max();
};

// Linear interpolation of node pore pressures, extrapolating from the end segments; the loop stops
// at the first node below the level, so j-1 and j bracket it.
double CSoilWalk::PorePressureAtLevel(double level) const
{
    if (m_n < 2) return m_n == 1 ? m_u[0] : 0.0;
    int j = 1;
    while (j < m_n - 1 && !(level > m_z[j]))
        ++j;
    return m_u[j - 1] + (m_u[j] - m_u[j - 1]) * (level - m_z[j - 1]) / (m_z[j] - m_z[j - 1]);
}

// Unit weight less the downward pore-pressure gradient, by central difference inside and one-sided
// at the ends; pressure rising 9.81 kPa per metre with γ = 19 gives 9.19 kN/m³.
double CSoilWalk::EffectiveUnitWeight(int i, double gamma) const
{
    if (m_n < 2) return gamma;
    double gradient;
    if (i == 0)
        gradient = (m_u[1] - m_u[0]) / m_len[0];
    else if (i == m_n - 1)
        gradient = (m_u[m_n - 1] - m_u[m_n - 2]) / m_len[m_n - 2];
    else
        gradient = (m_u[i + 1] - m_u[i - 1]) / (m_len[i - 1] + m_len[i]);
    return gamma - gradient;
}

// depth runs from the stratum top, taken half an element above its top node unless that is node 1;
// node 0 always gets depth 0.
void CSoilWalk::CalcElasticPlasticLimits(int i, int s, NodeStress& ns)
{
    const StratumData& st = Stratum(s);
    const int t = st.topNode;
    double depth = 0.0;
    if (i > 0 && t >= 1 && t <= m_n)
    {
        depth = m_z[t - 1] - m_z[i];
        if (t > 1) depth += m_len[t - 2] / 2.0;
    }
    ns.c = st.cohesion + st.cohesionGradient * depth;
    // Cohesion grows linearly with depth, so the midway values are the node's value less or plus
    // half the element length times the gradient.
    ns.cAbove = i > 0 ? ns.c - m_len[i - 1] / 2.0 * st.cohesionGradient : 0.0;
    ns.cBelow = ns.c + m_len[i] / 2.0 * st.cohesionGradient;
    if (m_in.soilMode != SoilModel::ElasticPlastic)
        return; // generated curves use only the cohesions
    double kq = st.kq, kc = st.kc;
    // The Brinch Hansen callback replaces kq and kc only when the stratum asks for it and a
    // callback is supplied.
    if (st.calculateKqKc && m_in.brinchHansen) std::tie(kq, kc) = m_in.brinchHansen(i, s);
    const double m = m_in.pMultiplier.At(m_z[i]);
    // Limit force (kq·σ'v + kc·c) times width and tributary length, scaled by the p-multiplier at
    // the node's level.
    m_out.curveForce[i] = (kq * ns.effective + kc * ns.c) * m_in.widths[i] * m_trib[i] * m;
    m_out.soilStiffness[i] = st.modulus * m_trib[i] * m_in.modulusFactor * m;
}

// Copies all six points, used or not, into the flat arrays at offset 6·i.
void CSoilWalk::Store(int i, const PYCurve& c)
{
    for (int j = 0; j < 6; ++j)
    {
        m_out.curveDisp[6 * i + j] = c.y[j];
        m_out.curvePressure[6 * i + j] = c.p[j];
    }
    m_out.curveCounts[i] = c.count;
}

// Point 0 stays at zero pressure; only stored curve points are scaled, while apiSand coefficients
// are left as they are.
void CSoilWalk::ApplyPMultiplier(int i)
{
    const double m = m_in.pMultiplier.At(m_z[i]);
    for (int j = 1; j < 6; ++j)
        m_out.curvePressure[6 * i + j] *= m;
}

// Needs realDepth and realStress already set by Run, and the node above already adjusted, since
// prev supplies the running integral of resistance over depth.
void CSoilWalk::Adjust(int i, int s, const NodeStress& ns, double gammaEff,
                       const std::function<double(double, double, int)>& r, bool rock,
                       const std::function<double(double)>& equivalentDepth)
{
    AdjustmentValues& a = m_out.adjustments[i];
    const double depth = (i == 0) ? m_trib[0] / 2.0 : m_out.soilTopLevel - m_z[i];
    a.unadjustedPu = r(depth, ns.effective, 0);
    const bool last = (i == m_n - 1);
    if (i == 0)
    {
        a.additionalDepth = 0.0;
        a.adjustedPu = a.unadjustedPu;
        a.adjustedStress = a.realStress;
        a.puAbove = 0.0;
        // Node 0 starts the chain with no extra depth; its midway-below resistance uses γ' over
        // half the first element.
        a.puBelow = m_n >= 2 ? r(m_len[0] / 2.0, gammaEff * m_len[0] / 2.0, 1) : 0.0;
        a.integral = 0.0;
        return;
    }
    const AdjustmentValues& prev = m_out.adjustments[i - 1];
    const double above = m_len[i - 1];
    const bool sameStratum = StratumOf(i - 1) == s;
    double boundaryIntegral = 0.0;
    // Within one stratum the equivalent-depth offset carries down unchanged.
    if (sameStratum)
    {
        a.additionalDepth = prev.additionalDepth;
    }
    else
    {
        // The integral is extended over the upper half of the element above by the trapezoid rule;
        // integral 10, adjustedPu 20 and puBelow 24 over a 1 m element give 10 + 44/4 = 21.
        boundaryIntegral = prev.integral + (prev.adjustedPu + prev.puBelow) * above / 4.0;
        // Equivalent depth in the new soil for that integral, plus the half element from the
        // boundary down to the node; rock takes only the half element.
        a.additionalDepth = rock ? above / 2.0 : equivalentDepth(boundaryIntegral) + above / 2.0;
    }
    // realDepth counts from the stratum's top node, so at a boundary zeq is the equivalent depth
    // plus half an element.
    const double zeq = a.realDepth + a.additionalDepth;
    if (!rock)
    {
        const double seq = gammaEff * zeq;
        a.adjustedStress = seq;
        a.adjustedPu = r(zeq, seq, 0);
        a.puAbove = r(zeq - above / 2.0, seq - gammaEff * above / 2.0, -1);
        a.puBelow = last ? 0.0 : r(zeq + m_len[i] / 2.0, seq + gammaEff * m_len[i] / 2.0, 1);
    }
    else
    {
        a.adjustedStress = a.realStress;
        a.adjustedPu = a.unadjustedPu;
        // Rock resistances take the offset from the node's depth below the rock top.
        a.puAbove = r(-above / 2.0, 0.0, -1);
        a.puBelow = last ? 0.0 : r(m_len[i] / 2.0, 0.0, 1);
    }
    // Same stratum: trapezoid between the two nodes; new stratum: boundary integral plus the lower
    // half of the element above.
    if (sameStratum)
        a.integral = prev.integral + (m_z[i - 1] - m_z[i]) * (prev.adjustedPu + a.adjustedPu) / 2.0;
    else
        a.integral = boundaryIntegral + (a.adjustedPu + a.puAbove) * above / 4.0;
}

// flag is false above the soil, where the node gets a one-point curve at the origin.
void CSoilWalk::GenerateNodePYCurve(int i, int s, const NodeStress& ns, bool flag)
{
    m_out.curveDisp[6 * i] = 0.0;
    m_out.curvePressure[6 * i] = 0.0;
    if (!flag)
    {
        m_out.curveCounts[i] = 1;
        return;
    }
    const StratumData& st = Stratum(s);
    const double d = m_in.widths[i];
    const double z = (i == 0) ? m_trib[0] / 2.0 : m_out.soilTopLevel - m_z[i];
    const double gammaEff = EffectiveUnitWeight(i, st.unitWeight);
    const bool layered = m_in.layeredAdjustment;
    AdjustmentValues& adj = m_out.adjustments[i];
    // Store overwrites this for table curves; API sand keeps 0 and takes its resistance from
    // apiSand instead.
    m_out.curveCounts[i] = 0;

    switch (st.type)
    {
    case SoilType::SandReese:
    {
        const SandAngles angles = MakeSandAngles(st.frictionAngle);
        // The Reese resistance ignores which, as it has no cohesion to vary.
        auto r = [&](double zz, double sigma, int)
        {
            ReeseInput ri{d, zz, sigma, st.frictionAngle, st.k0, st.k1, m_in.cyclic};
            return ReeseUltimate(ri);
        };
        ReeseInput ri{d, z, ns.effective, st.frictionAngle, st.k0, st.k1, m_in.cyclic};
        if (layered)
        {
            const double factorA = ReeseA(z, d, m_in.cyclic);
            Adjust(i, s, ns, gammaEff, r, false,
                   [&](double integral)
                   { return ReeseEquivalentDepth(integral, angles, st.k0, d, factorA, gammaEff); });
            // Below node 0 the curve is built at the equivalent depth and its stress γ'·zeq
            // instead of the real ones.
            if (i > 0)
            {
                const double zeq = adj.realDepth + adj.additionalDepth;
                ri.depth = zeq;
                ri.stress = gammaEff * zeq;
            }
        }
        Store(i, ReeseCurve(ri));
        break;
    }
    case SoilType::SandApi:
    {
        // Below water when a first water level exists and lies at or above the node's level,
        // within 1e-5 m.
        ApiSandInput ai{d,
                        z,
                        ns.effective,
                        st.frictionAngle,
                        m_in.cyclic,
                        m_in.firstWaterLevel && *m_in.firstWaterLevel >= m_z[i] - 1e-5};
        ApiSandCoefficients c = ApiSand(ai);
        if (layered)
        {
            auto r = [&](double zz, double sigma, int)
            {
                return std::min(ApiDeepResistance(c.c3, d, sigma),
                                ApiShallowResistance(c.c1, c.c2, zz, d, sigma));
            };
            Adjust(i, s, ns, gammaEff, r, false,
                   [&](double integral)
                   { return ApiEquivalentDepth(integral, c.c1, c.c2, c.c3, d, gammaEff); });
            if (i == 0)
            {
                // Node 0: its midway-below resistance comes from σ'q.
                adj.puBelow =
                    m_n >= 2
                        ? std::min(ApiDeepResistance(c.c3, d, ns.bottom),
                                   ApiShallowResistance(c.c1, c.c2, m_len[0] / 2.0, d, ns.bottom))
                        : 0.0;
            }
            const double zeq = adj.realDepth + adj.additionalDepth;
            const double heq = (i == 0) ? 0.0 : zeq;
            c.a = ApiFactorA(heq, d, m_in.cyclic);
            c.h = heq;
            // Below node 0 the shallow and deep resistances are recomputed at zeq and γ'·zeq and
            // the smaller kept.
            if (i > 0)
            {
                const double seq = gammaEff * zeq;
                c.pus = ApiShallowResistance(c.c1, c.c2, zeq, d, seq);
                c.pud = ApiDeepResistance(c.c3, d, seq);
                c.pu = std::min(c.pud, c.pus);
            }
        }
        // Stored for ApiSandPressure and the initial spring in BuildSoilSprings.
        m_out.apiSand[i] = c;
        m_out.curveCounts[i] = 0;
        break;
    }
    case SoilType::WeakRock:
    case SoilType::StrongRock:
    {
        const int t = st.topNode;
        double xr = 0.0;
        // Depth below the rock top, taken at node 0 for a top at node 1, otherwise midway between
        // the top node and the node above.
        if (i > 0) xr = (t <= 1) ? m_z[0] - m_z[i] : (m_z[t - 2] + m_z[t - 1]) / 2.0 - m_z[i];
        RockInput rin{d, xr, st.rockStrength, st.rockAlpha, st.rockKrm, st.rockModulus};
        const bool weak = st.type == SoilType::WeakRock;
        if (layered)
        {
            adj.applies = false;
            // Strong rock gives q_ur/2 times width at any offset; weak rock evaluates P_ur at the
            // node or the midway point, returning -1 above the rock top.
            auto r = [&](double offset, double, int which)
            {
                if (!weak) return st.rockStrength / 2.0 * d;
                if (which == 0) return WeakRockUltimate(xr, rin);
                const double x = xr + offset;
                if (x < -1e-9) return -1.0; // above the rock top
                return WeakRockUltimate(std::max(x, 0.0), rin);
            };
            // With rock set, Adjust never calls the equivalent-depth function.
            Adjust(i, s, ns, gammaEff, r, true, [](double) { return 0.0; });
        }
        // Rock curves use unadjusted values; the adjustment only records integrals for the strata
        // below.
        Store(i, weak ? WeakRockCurve(rin) : StrongRockCurve(d, st.rockStrength));
        break;
    }
    default:
    {
        const bool stiff = st.type == SoilType::StiffClay;
        const double j = ClayJ(stiff);
        // The stratum's modulus field fills e50.
        ClayInput ci{d, z, ns.c, ns.effective, gammaEff, st.modulus, stiff, m_in.cyclic};
        double ultimate = ClayUltimatePressure(z, ns.effective, ns.c, d, j) * d;
        if (layered)
        {
            auto r = [&](double zz, double sigma, int which)
            {
                // which picks the cohesion midway above, at the node, or midway below.
                const double c = which < 0 ? ns.cAbove : (which > 0 ? ns.cBelow : ns.c);
                return ClayUltimatePressure(zz, sigma, c, d, j) * d;
            };
            const double xr = ClayCriticalDepth(ci);
            Adjust(i, s, ns, gammaEff, r, false,
                   [&](double integral)
                   { return ClayEquivalentDepth(integral, ns.c, d, gammaEff, j, xr); });
            ultimate = adj.adjustedPu;
        }
        Store(i, ClayCurve(ci, ultimate));
        break;
    }
    }
    // Runs after every branch, including a non-soil node's one-point curve.
    ApplyPMultiplier(i);
}

// One top-down pass; sigmaV carries the total vertical stress to the next node, so nodes cannot be
// handled out of order.
void CSoilWalk::Run()
{
    const int n = m_n;
    m_u.resize(n);
    for (int i = 0; i < n; ++i)
        m_u[i] = m_in.waterPressureAtLevel ? m_in.waterPressureAtLevel(m_z[i]) : 0.0;
    m_out.adjustments.assign(n, AdjustmentValues{});
    bool started = false;
    double sigmaV = 0.0;
    NodeStress ns;
    for (int i = 0; i < n; ++i)
    {
        const double ui = m_u[i];
        const double uq = (i < n - 1 && m_in.waterPressureAtLevel)
                              ? m_in.waterPressureAtLevel(m_z[i] - m_len[i] / 2.0)
                              : 0.0;
        // Above the soil sigmaV tracks the pore pressure, so effective stress is 0 until soil
        // starts.
        if (!started) sigmaV = ui;
        int s = 1;
        if (i < m_out.firstSoilNode - 1)
        {
            if (m_in.layeredAdjustment)
            {
                AdjustmentValues zero{};
                zero.applies = false;
                zero.realDepth = zero.additionalDepth = zero.realStress = zero.adjustedStress =
                    zero.unadjustedPu = zero.integral = zero.adjustedPu = zero.puBelow =
                        zero.puAbove = 0.0;
                m_out.adjustments[i] = zero;
            }
        }
        else
        {
            started = true;
            // Nodes without a stratum fall back to stratum 1.
            s = std::max(StratumOf(i), 1);
            const StratumData& st = Stratum(s);
            const double gamma = st.unitWeight;
            const double ha = i > 0 ? m_len[i - 1] / 2.0 : 0.0;
            const double hb = m_len[i] / 2.0;
            const double t = ha + hb;
            if (i == 0 || s != StratumOf(i - 1)) m_dLayerTop = m_z[i];
            // The first soil node below node 0 starts at the soil top half an element up: soil
            // weight over that half plus water pressure there, from the water table in case 2 or
            // interpolated in case 3, else none.
            if (i == m_out.firstSoilNode - 1 && i != 0)
            {
                const double zs = m_z[i] + ha;
                double w = 0.0;
                if (m_in.waterCase == 2)
                    w = zs < m_in.waterTableLevel
                            ? m_in.waterUnitWeight * (m_in.waterTableLevel - zs)
                            : 0.0;
                else if (m_in.waterCase == 3)
                    w = PorePressureAtLevel(zs);
                sigmaV = gamma * ha + w;
            }
            double q = 0.0;
            for (const auto& sc : m_in.surcharges)
            {
                if (!(sc.level >= m_z[i] - hb + kSurchargeLevelTolerance)) continue;
                double share = 1.0;
                // A surcharge within the tributary length counts for the share below it; ha = hb =
                // 0.5 m with the surcharge at the node's level gives 0.5.
                if (sc.level - m_z[i] < ha) share = t > 0.0 ? (sc.level - m_z[i] + hb) / t : 1.0;
                q += share * sc.pressure;
            }
            // q counts for this node only and is taken out before sigmaV moves on, so each node
            // reckons surcharges afresh.
            sigmaV += q;
            ns.effective = sigmaV - ui;
            ns.bottom = gamma * hb + sigmaV - uq;
            // Node 0 uses the stress a quarter of the first element down instead.
            if (i == 0) ns.effective = gamma * m_len[0] * 0.25 + sigmaV - m_u[0];
            const double gammaNext =
                (i < n - 1) ? Stratum(StratumOf(i + 1) > 0 ? StratumOf(i + 1) : s).unitWeight : 0.0;
            // Moves to the next node with the mean unit weight over the element; 18 and 20 kN/m³
            // over 2 m add 38 kPa.
            sigmaV = sigmaV - q + (gamma + gammaNext) * m_len[i] / 2.0;
            if (m_in.layeredAdjustment)
            {
                AdjustmentValues& a = m_out.adjustments[i];
                a.integral = 0.0;
                if (st.type == SoilType::WeakRock || st.type == SoilType::StrongRock)
                    a.applies = false;
                a.realDepth = m_dLayerTop - m_z[i];
                a.realStress = ns.effective;
                a.additionalDepth = 0.0;
            }
        }
        // A negative effective stress stops the walk with status -1 and the 1-based failing node,
        // its stratum and stress; later nodes keep defaults.
        if (ns.effective < -1e-12)
        {
            m_out.status = -1;
            m_out.failedNode = i + 1;
            m_out.failedStratum = s;
            m_out.failedStress = ns.effective;
            return;
        }
        // GenerateNodePYCurve still runs above the soil to store the origin-only curve.
        if (started) CalcElasticPlasticLimits(i, s, ns);
        if (m_in.soilMode == SoilModel::GeneratedPY) GenerateNodePYCurve(i, s, ns, started);
    }
}

} // namespace

SoilSetup BuildSoilSprings(const SoilSetupInput& in)
{
    const int n = static_cast<int>(in.levels.size());
    SoilSetup out;
    CalcElementLengths(in.levels, out.elementLength, out.tributaryLength);
    out.soilStiffness.assign(n, 0.0);
    out.curveForce.assign(n, 0.0);
    out.apiSand.assign(n, std::nullopt);
    if (in.soilMode == SoilModel::SpecifiedPY)
    {
        out.curveCounts = in.curveCounts;
        out.curveDisp = in.curveDisp;
        out.curvePressure = in.curvePressure;
    }
    // Pads with zeros, or cuts, specified curves to n nodes of six points.
    out.curveCounts.resize(n, 0);
    out.curveDisp.resize(6 * n, 0.0);
    out.curvePressure.resize(6 * n, 0.0);

    CalcFirstSoilNode(in, out);
    if (in.soilMode == SoilModel::ElasticPlastic || in.soilMode == SoilModel::GeneratedPY)
    {
        CSoilWalk walk(in, out);
        walk.Run();
        // A failed walk leaves no initial springs.
        if (out.status != 0) return out;
    }
    if (in.soilMode == SoilModel::SpecifiedPY || in.soilMode == SoilModel::GeneratedPY)
    {
        // Initial spring of each node from its curve.
        for (int i = 0; i < n; ++i)
        {
            double k = 0.0;
            out.curveForce[i] = 0.0;
            // API sand takes the slope at zero by a forward difference of step 1e-12.
            if (in.soilMode == SoilModel::GeneratedPY && out.apiSand[i])
                k = (ApiSandPressure(*out.apiSand[i], 1e-12) -
                     ApiSandPressure(*out.apiSand[i], 0.0)) /
                    1e-12;
            const int count = out.curveCounts[i];
            // Table curves take the steepest segment but the last; y {0, 0.01, 0.03} with p {0,
            // 50, 60} gives 5000.
            if (count >= 3)
            {
                for (int j = 1; j <= count - 2; ++j)
                {
                    const double dp =
                        out.curvePressure[6 * i + j] - out.curvePressure[6 * i + j - 1];
                    const double dy = out.curveDisp[6 * i + j] - out.curveDisp[6 * i + j - 1];
                    // Flat segments count as 0, which also avoids dividing by a zero displacement
                    // step.
                    const double slope = std::abs(dp) < 1e-12 ? 0.0 : dp / dy;
                    k = std::max(k, slope);
                }
            }
            // 5000 over a 1.5 m tributary length gives a spring of 7500.
            out.soilStiffness[i] = k * out.tributaryLength[i];
        }
    }
    return out;
}

} // namespace Vexal::Engine
