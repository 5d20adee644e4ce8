#pragma once

// The soil springs of a run: the p-multiplier by level, the first soil node,
// the walk down the pile with its vertical stresses, the elastic-plastic limits,
// the generated p-y curve of every node with the layered-soil adjustment, and
// the initial spring of each node. Plain inputs in the engine's units; the run
// fills them from the model.

#include "engine/SoilModels.h"
#include "model/Codes.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Vexal::Engine
{

// (level, factor) points with ascending levels; the first factor given at a level wins.
class CPMultiplierTable
{
public:
    void Insert(double level, double factor);
    // 1 without points; the end factors outside the levels; linear between them.
    double At(double level) const;
    bool Empty() const { return m_vLevel.empty(); }

private:
    std::vector<double> m_vLevel;
    std::vector<double> m_vFactor;
};

using Data::SoilModel;
using Data::SoilType;

struct StratumData
{
    SoilType type = SoilType::ElasticPlastic;
    int topNode = 1;       // 1-based
    double unitWeight = 0; // design γ, kN/m³
    double cohesion = 0;   // design cohesion at the top, kPa
    double cohesionGradient = 0;
    double modulus = 0; // E (elastic-plastic, kPa) or E50 (clay)
    double k0 = 0;
    double k1 = 0;
    double frictionAngle = 0; // design φ, degrees
    bool calculateKqKc = false;
    double kq = 0;
    double kc = 0;
    double rockStrength = 0; // design q_ur
    double rockAlpha = 0;
    double rockKrm = 0;
    double rockModulus = 0; // E_ir
};

// The layered-soil adjustment values of one node, in the engine's units (the run
// multiplies stresses, resistances and the integral by 1000 when it stores them).
struct AdjustmentValues
{
    bool applies = true;
    double realDepth = -1;
    double additionalDepth = -1;
    double realStress = -1;
    double adjustedStress = -1;
    double unadjustedPu = -1;
    double integral = -1;
    double adjustedPu = -1;
    double puBelow = -1;
    double puAbove = -1;
};

struct SoilSetupInput
{
    SoilModel soilMode = SoilModel::ElasticPlastic;
    bool cyclic = false;
    bool layeredAdjustment = false;
    double modulusFactor = 1.0; // factor on soil E

    std::vector<double> levels;
    std::vector<double> widths;
    std::vector<StratumData> strata;
    std::vector<int> stratumOfNode; // 1-based stratum per node, 0 none

    // Groundwater: pressure at any level (kPa), the water case (1 none, 2 one record,
    // 3 several), the level of zero pressure in case 2, the unit weight of the first
    // record and the level of the first record.
    std::function<double(double)> waterPressureAtLevel;
    int waterCase = 1;
    double waterTableLevel = 0;
    double waterUnitWeight = 0;
    std::optional<double> firstWaterLevel;

    struct Surcharge
    {
        double level = 0;
        double pressure = 0;
    };
    std::vector<Surcharge> surcharges;
    CPMultiplierTable pMultiplier;
    // Brinch Hansen Kq and Kc of a node (0-based) in a stratum (1-based).
    std::function<std::pair<double, double>(int, int)> brinchHansen;

    // Specified curves (soil mode 1): 6 points per node and the used counts.
    std::vector<int> curveCounts;
    std::vector<double> curveDisp;
    std::vector<double> curvePressure;
};

struct SoilSetup
{
    int status = 0; // -1 negative effective stress
    // What stopped the walk (status -1): the node (1-based), its stratum and the stress.
    int failedNode = 0;
    int failedStratum = 0;
    double failedStress = 0;
    int firstSoilNode = 1; // 1-based
    double soilTopLevel = 0;
    std::vector<double> elementLength;
    std::vector<double> tributaryLength;
    std::vector<double> soilStiffness;
    std::vector<double> curveForce;
    std::vector<int> curveCounts;
    std::vector<double> curveDisp;
    std::vector<double> curvePressure;
    std::vector<AdjustmentValues> adjustments;
    // Per node; set for nodes in API sand (soil mode 2).
    std::vector<std::optional<ApiSandCoefficients>> apiSand;
};

// First soil node and soil top level (element and tributary lengths already set).
void CalcFirstSoilNode(const SoilSetupInput& in, SoilSetup& out);
// The whole set-up: lengths, first soil node, the walk (modes 0 and 2) and the
// initial springs (modes 1 and 2).
SoilSetup BuildSoilSprings(const SoilSetupInput& in);

} // namespace Vexal::Engine
