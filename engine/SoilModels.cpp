/*
 * Builds soil force–displacement curves (p-y curves) for clay, two forms of sand, and weak and
 * strong rock, and turns a pressure integral back into the depth that would give it. Each curve is
 * a PYCurve whose count includes point 0, and the builders write their own points from index 1.
 * The ultimate-resistance functions feed the curve builders. The equivalent-depth functions invert
 * the integral over depth of those same resistance laws in closed form: first the shallow piece,
 * then the deeper piece past the depth where the two laws meet. The unnamed helpers interpolate
 * the depth tables, pick a cubic root and turn unusable depths into zero.
 */
#include "engine/SoilModels.h"

#include "platform/numeric/CubicSolve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexal::Engine
{
namespace
{

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Sq(double x)
{
    return x * x;
}

// Linear interpolation in a row of six values by z/D (columns 0..5).
double InterpolateByDepthRatio(const double (&row)[6], double depth, double width)
{
    // A width that is not positive (or NaN) and a ratio of 5 or more (or NaN) both take the last
    // column. A negative ratio takes the first column.
    if (!(width > 0.0)) return row[5];
    const double ratio = depth / width;
    if (!(ratio < 5.0)) return row[5];
    if (ratio <= 0.0) return row[0];
    // Because ratio < 5 here, k is at most 4, so k + 1 stays in the row. For example, z/D = 3.5
    // gives k = 3 and row[3] + (row[4] − row[3])·0.5.
    const int k = static_cast<int>(std::trunc(ratio));
    return row[k] + (row[k + 1] - row[k]) * (ratio - k);
}

// Weak rock: a yield displacement within this of the curve's end spreads the curve
// evenly instead.
constexpr double kWeakRockEndTolerance = 0.001;

constexpr double kReeseAStatic[6] = {2.9, 2.1, 1.5, 1.1, 0.9, 0.88};
constexpr double kReeseACyclic[6] = {0.78, 1.1, 1.05, 0.96, 0.9, 0.88};
constexpr double kReeseBStatic[6] = {2.1, 1.5, 1.1, 0.71, 0.52, 0.5};
constexpr double kReeseBCyclic[6] = {0.51, 0.83, 0.8, 0.69, 0.55, 0.55};

// Smallest positive root of a·h³ + b·h² - integral = 0 as the adjustment takes it.
double PositiveCubicDepth(double integral, double b, double a)
{
    double roots[3];
    double h;
    // Passes the constant term first, then zero, b and a, matching a·h³ + b·h² − integral.
    if (CubicSolve(-integral, 0.0, b, a, roots))
    {
        // A true result selects the smallest of the three roots that is above zero. If none is, h
        // stays −1, which SoundDepth turns into 0.
        h = -1.0;
        for (double r : roots)
            if (r > 0.0 && (h < 0.0 || r < h)) h = r;
    }
    else
    {
        h = roots[0];
    }
    return h;
}

double SoundDepth(double h)
{
    // NaN, infinities and depths of zero or less all become 0.
    return (std::isfinite(h) && h > 0.0) ? h : 0.0;
}

} // namespace

// ---- Clay -------------------------------------------------------------------

double ClayJ(bool stiff)
{
    return stiff ? 0.25 : 0.5;
}

double ClayUltimatePressure(double depth, double effectiveStress, double cohesion, double width,
                            double j)
{
    // With effectiveStress = γ·z this is 3c + γz + j·c·z/D, capped at 9c. It meets the cap at the
    // depth ClayCriticalDepth returns.
    const double shallow = 3.0 * cohesion + effectiveStress + j * cohesion * depth / width;
    return std::min(shallow, 9.0 * cohesion);
}

double ClayCriticalDepth(const ClayInput& in)
{
    const double j = ClayJ(in.stiff);
    const double denominator = in.effectiveUnitWeight * in.width + j * in.cohesion;
    if (!(denominator > 0.0)) return kInfinity;
    // Solving 3c + γz + jcz/D = 9c for z gives 6cD/(γD + jc). When the denominator is not positive
    // there is no such depth, so the cyclic curve below always takes its shallow branch, and
    // reduced is then 0 for any finite depth.
    return 6.0 * in.cohesion * in.width / denominator;
}

PYCurve ClayCurve(const ClayInput& in)
{
    const double pu =
        ClayUltimatePressure(in.depth, in.effectiveStress, in.cohesion, in.width, ClayJ(in.stiff));
    return ClayCurve(in, pu * in.width);
}

PYCurve ClayCurve(const ClayInput& in, double ultimate)
{
    const double y50 = 2.5 * in.e50 * in.width;
    // This is 0.5·pu·(y/y50)^(1/3) evaluated at y = 0.2·y50, so the first point lies on the same
    // cube-root law that reaches 0.5·pu at y50.
    const double first = 0.5 * std::pow(0.2, 1.0 / 3.0) * ultimate;
    const double xr = ClayCriticalDepth(in);
    PYCurve c;
    // Increments count before writing, so the first point lands at index 1 and point 0 is left as
    // it is.
    auto add = [&c](double y, double p)
    {
        ++c.count;
        c.y[c.count] = y;
        c.p[c.count] = p;
    };
    c.count = 0;
    if (!in.cyclic)
    {
        add(0.2 * y50, first);
        add(y50, 0.5 * ultimate);
        add(3.0 * y50, 0.72 * ultimate);
        add(8.0 * y50, ultimate);
        add(2.5 * in.width, ultimate);
    }
    else if (in.depth >= xr)
    {
        add(0.2 * y50, first);
        add(y50, 0.5 * ultimate);
        add(3.0 * y50, 0.72 * ultimate);
        add(2.5 * in.width, 0.72 * ultimate);
    }
    else
    {
        // Above the critical depth, the cyclic plateau falls in proportion to depth/xr. For
        // example, at half of xr it is 0.36·ultimate.
        const double reduced = 0.72 * ultimate * in.depth / xr;
        add(0.2 * y50, first);
        add(y50, 0.5 * ultimate);
        // Stiff clay drops the 3·y50 point, so its curve has one point fewer.
        if (!in.stiff) add(3.0 * y50, 0.72 * ultimate);
        add(15.0 * y50, reduced);
        add(2.5 * in.width, reduced);
    }
    // Five adds give count 6. The cyclic stiff shallow case gives 5.
    ++c.count; // point 0 counts
    return c;
}

// ---- Sand after Reese et al. ------------------------------------------------

SandAngles MakeSandAngles(double phiDegrees)
{
    // asin(1) is π/2, so phi is in radians, alpha = φ/2, beta = 45° + φ/2 and ka = tan²(45° −
    // φ/2).
    const double halfPi = std::asin(1.0);
    SandAngles a;
    a.phi = phiDegrees * halfPi / 90.0;
    a.alpha = a.phi / 2.0;
    a.beta = halfPi / 2.0 + a.phi / 2.0;
    a.ka = Sq(std::tan(halfPi / 2.0 - a.phi / 2.0));
    return a;
}

double ReeseWedgePressure(double z, double stress, double d, const SandAngles& a, double k0)
{
    const double tanPhi = std::tan(a.phi);
    const double tanBeta = std::tan(a.beta);
    const double tanAlpha = std::tan(a.alpha);
    const double sinBeta = std::sin(a.beta);
    const double tanBmP = std::tan(a.beta - a.phi);
    // The bracket is z·c1 + D·c2, using the same c1 and c2 that ReeseEquivalentDepth builds. With
    // stress = γz this makes the wedge pressure γz(c1·z + c2·D)/D.
    const double bracket = k0 * z * tanPhi * sinBeta / (tanBmP * std::cos(a.alpha)) +
                           tanBeta / tanBmP * (d + z * tanBeta * tanAlpha) +
                           k0 * z * tanBeta * (tanPhi * sinBeta - tanAlpha) - a.ka * d;
    return stress / d * bracket;
}

double ReeseFlowPressure(double stress, const SandAngles& a, double k0)
{
    const double tanBeta = std::tan(a.beta);
    return stress *
           (a.ka * (std::pow(tanBeta, 8) - 1.0) + k0 * std::tan(a.phi) * std::pow(tanBeta, 4));
}

double ReeseA(double depth, double width, bool cyclic)
{
    return InterpolateByDepthRatio(cyclic ? kReeseACyclic : kReeseAStatic, depth, width);
}

double ReeseB(double depth, double width, bool cyclic)
{
    return InterpolateByDepthRatio(cyclic ? kReeseBCyclic : kReeseBStatic, depth, width);
}

namespace
{
double ReesePs(const ReeseInput& in, const SandAngles& a)
{
    // The pressure per unit width is the smaller of the wedge and flow values.
    return std::min(ReeseWedgePressure(in.depth, in.stress, in.width, a, in.k0),
                    ReeseFlowPressure(in.stress, a, in.k0));
}
} // namespace

double ReeseUltimate(const ReeseInput& in)
{
    const SandAngles a = MakeSandAngles(in.phiDegrees);
    return in.width * ReeseA(in.depth, in.width, in.cyclic) * ReesePs(in, a);
}

PYCurve ReeseCurve(const ReeseInput& in)
{
    const SandAngles a = MakeSandAngles(in.phiDegrees);
    const double d = in.width;
    const double ps = ReesePs(in, a);
    PYCurve c;
    c.count = 1;
    // Without resistance (no effective stress) the node keeps a zero curve.
    if (!(ps > 0.0) || !std::isfinite(ps)) return c;
    const double pu = ReeseA(in.depth, d, in.cyclic) * ps;
    const double pm = ReeseB(in.depth, d, in.cyclic) * ps;
    const double bigPu = d * pu;
    const double bigPm = d * pm;
    const double ym = d / 60.0;
    const double yu = 3.0 * d / 80.0;
    // This exponent makes the power curve C·y^(1/n) through (ym, Pm) have the same slope there as
    // the straight line to (yu, Pu). Since yu − ym = D/48, that slope times ym is 0.8·(Pu − Pm).
    const double n = 1.25 * pm / (pu - pm);
    const double cc = bigPm / std::pow(ym, 1.0 / n);
    const double initial = in.k1 * in.depth;
    // This is where the initial line k1·z·y meets C·y^(1/n): solving y^(1−1/n) = C/initial.
    const double yk = std::pow(cc / initial, n / (n - 1.0));
    if (ym > yk)
    {
        // When the line meets the power curve before ym, three points split yk..ym into quarters
        // on the power curve. Otherwise the curve is just the two points ym and yu.
        const double step = (ym - yk) / 4.0;
        c.y = {0, yk, yk + step, yk + 2.0 * step, ym, yu};
        c.p = {0,
               initial * yk,
               cc * std::pow(yk + step, 1.0 / n),
               cc * std::pow(yk + 2.0 * step, 1.0 / n),
               bigPm,
               bigPu};
        c.count = 6;
    }
    else
    {
        c.y[1] = ym;
        c.p[1] = bigPm;
        c.y[2] = yu;
        c.p[2] = bigPu;
        c.count = 3;
    }
    return c;
}

// ---- Sand after API ---------------------------------------------------------

double ApiC1(double f)
{
    return 1.0269e-5 * std::pow(f, 4) - 9.9506e-4 * std::pow(f, 3) + 0.040977 * f * f - 0.7084 * f +
           4.8279;
}

double ApiC2(double f)
{
    return 4.3588e-6 * std::pow(f, 4) - 5.8019e-4 * std::pow(f, 3) + 0.031094 * f * f -
           0.62469 * f + 5.5664;
}

double ApiC3(double f)
{
    return 5.6237e-4 * std::pow(f, 4) - 0.056056 * std::pow(f, 3) + 2.2312 * f * f - 39.644 * f +
           267.42;
}

double ApiModulus(double phiDegrees, bool belowWater)
{
    // Friction angles below 29 degrees are taken as 29 for the modulus.
    const double f = std::max(29.0, phiDegrees);
    if (belowWater)
        return 67.4052173 * f * f * f - 6989.38841 * f * f + 243167.168 * f - 2815172.47;
    return 89.4450704 * f * f * f - 9184.19045 * f * f + 318225.725 * f - 3683572.07;
}

double ApiFactorA(double depth, double width, bool cyclic)
{
    if (cyclic) return 0.9;
    // Static A falls linearly with z/D and stops at 0.9. For example, z/D = 2 gives 1.4.
    return std::max(0.9, 3.0 - 0.8 * depth / width);
}

double ApiShallowResistance(double c1, double c2, double depth, double width, double stress)
{
    return (c1 * depth + c2 * width) * stress;
}

double ApiDeepResistance(double c3, double width, double stress)
{
    return c3 * width * stress;
}

ApiSandCoefficients ApiSand(const ApiSandInput& in)
{
    ApiSandCoefficients c;
    c.c1 = ApiC1(in.phiDegrees);
    c.c2 = ApiC2(in.phiDegrees);
    c.c3 = ApiC3(in.phiDegrees);
    // The unit weight is recovered as stress over depth, and taken as 0 at the surface.
    c.unitWeight = in.depth > 0.0 ? in.effectiveStress / in.depth : 0.0;
    c.pus = ApiShallowResistance(c.c1, c.c2, in.depth, in.width, in.effectiveStress);
    c.pud = ApiDeepResistance(c.c3, in.width, in.effectiveStress);
    c.pu = std::min(c.pud, c.pus);
    c.a = ApiFactorA(in.depth, in.width, in.cyclic);
    c.k = ApiModulus(in.phiDegrees, in.belowWater);
    c.h = in.depth;
    return c;
}

double ApiSandPressure(const ApiSandCoefficients& c, double y)
{
    const double g = c.a * c.pu;
    // g·tanh(x/g) tends to 0 as g tends to 0: a node without resistance carries nothing.
    if (!(g > 0.0) || !std::isfinite(g)) return 0.0;
    // Near zero the initial slope is k·h (modulus times depth), and the pressure tends to A·pu for
    // large y.
    return g * std::tanh(c.k * c.h * y / g);
}

// ---- Rock -------------------------------------------------------------------

double WeakRockUltimate(double x, const RockInput& in)
{
    const double d = in.width;
    // At x = 3D the shallow law gives 1 + 1.4·3 = 5.2, so it joins the deep value without a step.
    if (x <= 3.0 * d) return in.alpha * in.strength * d * (1.0 + 1.4 * x / d);
    return 5.2 * in.alpha * in.strength * d;
}

PYCurve WeakRockCurve(const RockInput& in)
{
    const double d = in.width;
    const double x = in.depthBelowRockTop;
    const double pur = WeakRockUltimate(x, in);
    // The factor rises linearly from 100 at the rock top to 500 at 3D and stays 500 below.
    const double kir = (x <= 3.0 * d) ? 100.0 + 400.0 * x / (3.0 * d) : 500.0;
    const double ki = kir * in.modulus;
    const double yrm = in.krm * d;
    // This is where ki·y meets (pur/2)·(y/yrm)^0.25, which gives y^0.75 = pur/(2·ki·yrm^0.25). The
    // power 1.333 stands in for 4/3.
    const double ya = std::pow(pur / (2.0 * std::pow(yrm, 0.25) * ki), 1.333);
    const double yEnd = 16.0 * yrm;
    PYCurve c;
    c.count = 6;
    // When ya is at or past the end within the tolerance, five equal steps to yEnd follow the
    // initial line capped at pur.
    if (ya > yEnd - kWeakRockEndTolerance)
    {
        for (int j = 1; j <= 4; ++j)
            c.y[j] = yEnd / 5.0 * j;
        c.y[5] = yEnd;
        for (int j = 1; j <= 5; ++j)
            c.p[j] = std::min(pur, ki * c.y[j]);
    }
    else
    {
        c.y[1] = ya;
        c.p[1] = ki * ya;
        // The three inner points split ya..yEnd into quarters, and every point from index 2
        // follows the power law capped at pur.
        for (int j = 1; j <= 3; ++j)
            c.y[1 + j] = ya + j * (yEnd - ya) / 4.0;
        c.y[5] = yEnd;
        for (int j = 2; j <= 5; ++j)
            c.p[j] = std::min(pur, (pur / 2.0) * std::pow(c.y[j] / yrm, 0.25));
    }
    return c;
}

PYCurve StrongRockCurve(double d, double strength)
{
    const double su = strength / 2.0;
    PYCurve c;
    c.count = 6;
    c.y = {0, d * 0.0002, d * 0.0004, d * 0.0011, d * 0.0024, d * 0.0024001};
    // Past the peak at 0.0024·D, the last point, a ten-millionth of D further on, carries no
    // force.
    c.p = {0, d * su * 0.4, d * su * 0.8, d * su * 0.87, d * su, 0};
    return c;
}

double StrongRockFailureDisplacement(double width)
{
    // This is the displacement of the strong-rock curve's peak.
    return 0.0024 * width;
}

// ---- Layered-soil adjustment --------------------------------------------------

double ClayEquivalentDepth(double integral, double c, double d, double gammaEff, double j,
                           double xr)
{
    if (!(integral > 0.0) || !std::isfinite(integral)) return 0.0;
    // With pu = 3cD + γDz + jcz, the integral to depth h is 3cD·h + (γD + jc)·h²/2, and the next
    // statement solves that quadratic for h.
    const double a2 = (gammaEff * d + j * c) / 2.0;
    const double linear = 3.0 * c * d;
    double h;
    if (a2 > 0.0)
        h = (std::sqrt(Sq(linear) + 4.0 * a2 * integral) - linear) / (2.0 * a2);
    else
        h = linear > 0.0 ? integral / linear : 0.0;
    // Past xr the resistance is the cap 9cD, so the remaining integral is added linearly beyond
    // xr.
    if (h > xr && c > 0.0)
        h = xr + (integral - (linear * xr + gammaEff * d * xr * xr / 2.0 + j * c * xr * xr / 2.0)) /
                     (9.0 * c * d);
    return SoundDepth(h);
}

double ApiEquivalentDepth(double integral, double c1, double c2, double c3, double d,
                          double gammaEff)
{
    if (!(integral > 0.0) || !std::isfinite(integral) || !(gammaEff > 0.0)) return 0.0;
    // This is the depth where c1·z + c2·D = c3·D, so that the shallow and deep resistances are
    // equal there.
    const double ht = (c3 - c2) * d / c1;
    double h = PositiveCubicDepth(integral, gammaEff * c2 * d / 2.0, gammaEff * c1 / 3.0);
    // Beyond ht the resistance is γ·c3·D·z, and its integral from ht to h is γc3D(h² − ht²)/2,
    // which is solved here for h.
    if (h > ht)
        h = std::sqrt(2.0 *
                          (integral - (gammaEff * c1 * ht * ht * ht / 3.0 +
                                       gammaEff * c2 * d * ht * ht / 2.0)) /
                          (gammaEff * c3 * d) +
                      ht * ht);
    return SoundDepth(h);
}

double ReeseEquivalentDepth(double integral, const SandAngles& a, double k0, double d,
                            double factorA, double gammaEff)
{
    if (!(integral > 0.0) || !std::isfinite(integral) || !(gammaEff > 0.0) || !(factorA > 0.0))
        return 0.0;
    const double tanPhi = std::tan(a.phi);
    const double tanBeta = std::tan(a.beta);
    const double tanAlpha = std::tan(a.alpha);
    const double sinBeta = std::sin(a.beta);
    const double tanBmP = std::tan(a.beta - a.phi);
    // Factor A is held at factorA over the whole depth, so the resistance is A·γ·z·(c1·z + c2·D)
    // up to zt and A·γ·D·fd·z beyond it.
    const double c1 = k0 * tanPhi * sinBeta / (std::cos(a.alpha) * tanBmP) +
                      tanBeta * tanBeta * tanAlpha / tanBmP +
                      k0 * tanBeta * (sinBeta * tanPhi - tanAlpha);
    const double c2 = tanBeta / tanBmP - a.ka;
    const double fd = a.ka * (std::pow(tanBeta, 8) - 1.0) + k0 * tanPhi * std::pow(tanBeta, 4);
    // This is the depth where the wedge bracket c1·z + c2·D reaches the flow value D·fd.
    const double zt = d * (fd - c2) / c1;
    const double ag = factorA * gammaEff;
    double h = PositiveCubicDepth(integral, ag * d * c2 / 2.0, ag * c1 / 3.0);
    if (h > zt)
        h = std::sqrt(
            2.0 * (integral - (ag * c1 * zt * zt * zt / 3.0 + ag * d * c2 * zt * zt / 2.0)) /
                (factorA * d * gammaEff * fd) +
            zt * zt);
    return SoundDepth(h);
}

} // namespace Vexal::Engine
