#pragma once

// Soil resistance models of the analysis: the p-y curves of clay, sand and
// rock, the resistance functions they share with the layered-soil adjustment,
// and the equivalent depths of that adjustment. Everything here is a pure
// function of plain numbers in the engine's units (kN, kPa, kN/m³, m).

#include <array>

namespace Vexal::Engine
{

// A p-y curve of up to six points; point 0 is (0, 0). count is the number of
// points in use (0 for API sand, whose resistance is a function).
struct PYCurve
{
    int count = 0;
    std::array<double, 6> y{};
    std::array<double, 6> p{};
};

// ---- Clay -------------------------------------------------------------------

struct ClayInput
{
    double width = 0;               // D
    double depth = 0;               // z, real depth below the soil
    double cohesion = 0;            // c at the node
    double effectiveStress = 0;     // σ'v
    double effectiveUnitWeight = 0; // γ', local
    double e50 = 0;
    bool stiff = false;
    bool cyclic = false;
};

// J of the clay model: 0.25 for stiff clay, 0.5 otherwise.
double ClayJ(bool stiff);
// Ultimate resistance per unit area: min(3c + σ' + J·c·z/D, 9c).
double ClayUltimatePressure(double depth, double effectiveStress, double cohesion, double width,
                            double j);
// Critical depth x_r = 6cD / (γ'D + J·c); +infinity when the denominator is not positive.
double ClayCriticalDepth(const ClayInput& in);
// The curve; ultimatePerLength is P = pu·D (the caller passes the adjusted value when the
// layered adjustment is on).
PYCurve ClayCurve(const ClayInput& in, double ultimatePerLength);
PYCurve ClayCurve(const ClayInput& in);

// ---- Sand after Reese et al. ------------------------------------------------

struct SandAngles
{
    double phi = 0;   // radians
    double alpha = 0; // φ/2
    double beta = 0;  // π/4 + φ/2
    double ka = 0;    // tan²(π/4 - φ/2)
};
SandAngles MakeSandAngles(double phiDegrees);

double ReeseWedgePressure(double depth, double stress, double width, const SandAngles& a,
                          double k0);
double ReeseFlowPressure(double stress, const SandAngles& a, double k0);
// A and B of the model at depth z for width D (linear between columns of z/D).
double ReeseA(double depth, double width, bool cyclic);
double ReeseB(double depth, double width, bool cyclic);

struct ReeseInput
{
    double width = 0;
    double depth = 0;  // z (or the equivalent depth)
    double stress = 0; // σ'v (or γ'·z_eq)
    double phiDegrees = 0;
    double k0 = 0;
    double k1 = 0; // initial modulus, kN/m³
    bool cyclic = false;
};
// Ultimate resistance per unit length D·A(z)·p_s(z, σ').
double ReeseUltimate(const ReeseInput& in);
PYCurve ReeseCurve(const ReeseInput& in);

// ---- Sand after API ---------------------------------------------------------

struct ApiSandCoefficients
{
    double c1 = 0, c2 = 0, c3 = 0;
    double unitWeight = 0; // σ'v / z
    double pus = 0, pud = 0, pu = 0;
    double a = 0;
    double k = 0;
    double h = 0; // depth used in the tanh argument
};

double ApiC1(double phiDegrees);
double ApiC2(double phiDegrees);
double ApiC3(double phiDegrees);
// Initial modulus of subgrade reaction (kN/m³); φ below 29° is taken as 29°.
double ApiModulus(double phiDegrees, bool belowWater);
double ApiFactorA(double depth, double width, bool cyclic);
double ApiShallowResistance(double c1, double c2, double depth, double width, double stress);
double ApiDeepResistance(double c3, double width, double stress);

struct ApiSandInput
{
    double width = 0;
    double depth = 0;           // real depth z
    double effectiveStress = 0; // σ'v
    double phiDegrees = 0;
    bool cyclic = false;
    bool belowWater = false;
};
// The coefficients at the real depth and stress.
ApiSandCoefficients ApiSand(const ApiSandInput& in);
// Resistance per unit length A·Pu·tanh(k·H·y / (A·Pu)); 0 when A·Pu is not positive.
double ApiSandPressure(const ApiSandCoefficients& c, double y);

// ---- Rock -------------------------------------------------------------------

struct RockInput
{
    double width = 0;
    double depthBelowRockTop = 0; // x_r
    double strength = 0;          // q_ur (design)
    double alpha = 0;             // α_r
    double krm = 0;
    double modulus = 0; // E_ir
};
double WeakRockUltimate(double depth, const RockInput& in); // P_ur(x)
PYCurve WeakRockCurve(const RockInput& in);
PYCurve StrongRockCurve(double width, double strength);
// A node of strong rock has failed beyond this displacement.
double StrongRockFailureDisplacement(double width);

// ---- Layered-soil adjustment: equivalent depth of a stratum boundary -----------

// Each returns the depth h in the stratum's own soil at which the integral of its
// ultimate resistance from zero depth equals integral (kN). A non-positive or
// non-finite integral gives 0.
double ClayEquivalentDepth(double integral, double cohesion, double width,
                           double effectiveUnitWeight, double j, double criticalDepth);
double ApiEquivalentDepth(double integral, double c1, double c2, double c3, double width,
                          double effectiveUnitWeight);
double ReeseEquivalentDepth(double integral, const SandAngles& a, double k0, double width,
                            double factorA, double effectiveUnitWeight);

} // namespace Vexal::Engine
