#include "model/EngineUnits.h"
#include "model/XebData.h"
#include "platform/core/Precondition.h"

#include <algorithm>

namespace Vexal::Data
{

// Forces (and stiffnesses, pressures, unit weights, moduli, strengths) are
// multiplied by f (N to kN), displacements by d (m to mm); levels, widths, angles, rotations,
// strains, ratios, the pile levels, the stored reference results, the
// layered-soil adjustments and the materials are left as they are.
void XebData::ScaleToInternalUnits(std::uint8_t flag)
{
    // Back only from the engine's units: scaling back twice would leave the model a
    // thousandth of itself.
    XEB_EXPECTS(flag == 0 || m_nInternalScale > 0);
    const double f = flag == 0 ? Units::kKiloPerUnit : Units::kUnitsPerKilo;
    const double d = flag == 0 ? Units::kMillimetresPerMetre : Units::kMetresPerMillimetre;
    m_nInternalScale += flag == 0 ? 1 : -1;

    for (RuzXebPile& n : m_vNodes)
        n.m_dEI *= f;

    // E is a modulus for every stratum of an elastic-plastic model (whatever
    // type a stratum was left with) and for elastic-plastic strata otherwise;
    // in the clays the same field holds the strain E50, which does not scale.
    const bool elasticPlasticModel = m_General.GetSoilModel() == SoilModel::ElasticPlastic;
    for (RuzXebSoil& s : m_vSoils)
    {
        if (elasticPlasticModel || s.GetSoilType() == SoilType::ElasticPlastic) s.m_dE.Value() *= f;
        s.m_dUnitWeight = s.GetUnitWeight() * f;
        s.m_dCohesionTop.Value() *= f;
        s.m_dCohesionGradient.Value() *= f;
        s.m_dK1.Value() *= f;
        s.m_dRockStrength.Value() *= f;
        s.m_dEir.Value() *= f;
    }

    for (RuzCurve& c : m_vPYCurves)
    {
        const int n = std::min(c.NumPoints(), RuzCurve::kPoints);
        for (int i = 0; i < n; ++i)
            c.Point(i).p *= f;
    }

    for (RuzAPI21SandPYCoeffs& a : m_vApiSandCoeffs)
    {
        a.m_dUnitWeight.Value() *= f;
        a.m_dPus.Value() *= f;
        a.m_dPud.Value() *= f;
        a.m_dPu.Value() *= f;
        a.m_dK.Value() *= f;
    }

    for (RuzPointData& r : m_vRestraints)
    {
        r.m_v3[0] *= f;
        r.m_v3[1] *= f;
    }

    for (RuzXebSurcharge& s : m_vSurcharges)
        s.m_v3[1] *= f;

    for (RuzLoadData& l : m_vLoads)
    {
        l.m_v3[0] *= f;
        l.m_v3[1] *= f;
        l.m_v3[2] *= d;
    }

    for (RuzXebPushoverData& p : m_vPushoverData)
    {
        p.m_dDisplacement.Value() *= d;
        p.m_dLoad.Value() *= f;
    }

    m_General.m_dPushoverTolerance.Value() *= d;
    m_General.m_dInitialLoad1.Value() *= f;
    m_General.m_dInitialLoad2.Value() *= f;

    for (RuzXebPushoverResult& p : m_vPushoverResults)
    {
        p.m_dDisplacement.Value() *= d;
        p.m_dLoad.Value() *= f;
        for (double& v : p.m_vSectionValues)
            v *= f;
    }

    for (CRuzWater& w : m_vWater)
    {
        w.SetPressure(w.GetPressure() * f);
        w.SetUnitWeight(w.GetUnitWeight() * f);
    }

    m_Converge.m_dDispTolerance.Value() *= d;
    m_Converge.m_dPressureTolerance.Value() *= f;

    for (RuzXebResult& r : m_vResults)
    {
        for (RuzXebNodeResult& n : r.m_vNodeResults)
        {
            n.m_dDeflection.Value() *= d;
            n.m_dMoment.Value() *= f;
            n.m_dShearAbove.Value() *= f;
            n.m_dShearBelow.Value() *= f;
            n.m_dSoilPressure.Value() *= f;
            n.m_dMomentStep.Value() *= f;
        }
        for (RuzXebRestForce& rf : r.m_vRestForces)
        {
            rf.m_dForce.Value() *= f;
            rf.m_dMoment.Value() *= f;
        }
    }
}

} // namespace Vexal::Data
