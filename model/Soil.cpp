/*
 * Reads, writes and compares one soil stratum record, and works out its design values under a
 * partial-factor set. Each design getter returns the stored value when the set is not in use.
 * Otherwise it divides the value, or for the friction angle its tangent, by the factor that fits
 * the parameter. For cohesion that factor also depends on the stratum's drainage. Write and Read
 * keep a single field order. The JSON form names the identifier and soil-type members and spells
 * the type as a keyword, while the older form reads later fields only when the file version is
 * high enough.
 */
#include "model/Soil.h"

#include "model/Keywords.h"
#include "model/PartialFactor.h"
#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <cmath>
#include <numbers>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// JSON member names for the two fields that the JSON form stores differently from the older form.
constexpr JsonNameID kIdSoilType = 544;
constexpr JsonNameID kIdIdentifier = 531;

} // namespace

double RuzXebSoil::GetDesignUnitWeight(const RuzXebPartialFactor& pf) const
{
    if (!pf.IsUsed()) return m_dUnitWeight;
    // Dividing makes the design value smaller whenever the factor is above 1. For example, 20 with
    // a factor of 1.25 gives 16.
    return m_dUnitWeight / pf.Get(RuzXebPartialFactor::UnitWeight);
}

double RuzXebSoil::GetDesignCohesion(const RuzXebPartialFactor& pf) const
{
    if (!pf.IsUsed()) return m_dCohesionTop;
    // A drained stratum takes the drained-cohesion factor and any other stratum takes the
    // undrained one. The gradient below makes the same choice, so the top value and the gradient
    // are scaled by the same number.
    const double f = IsDrained() ? pf.Get(RuzXebPartialFactor::DrainedCohesion)
                                 : pf.Get(RuzXebPartialFactor::UndrainedCohesion);
    return m_dCohesionTop / f;
}

double RuzXebSoil::GetDesignCohesionGradient(const RuzXebPartialFactor& pf) const
{
    if (!pf.IsUsed()) return m_dCohesionGradient;
    const double f = IsDrained() ? pf.Get(RuzXebPartialFactor::DrainedCohesion)
                                 : pf.Get(RuzXebPartialFactor::UndrainedCohesion);
    return m_dCohesionGradient / f;
}

double RuzXebSoil::GetDesignFrictionAngle(const RuzXebPartialFactor& pf) const
{
    // The factor applies to the tangent, not to the angle. For example, 30 degrees with a factor
    // of 1.25 gives atan(0.577 / 1.25) = atan(0.462), about 24.8 degrees.
    if (!pf.IsUsed()) return m_dFrictionAngle;
    const double pi = std::numbers::pi;
    return std::atan(std::tan(m_dFrictionAngle * pi / 180.0) /
                     pf.Get(RuzXebPartialFactor::FrictionAngle)) *
           180.0 / pi;
}

double RuzXebSoil::GetDesignRockStrength(const RuzXebPartialFactor& pf) const
{
    // Rock strength is divided by the undrained-cohesion factor whatever the stratum's drainage
    // is.
    if (!pf.IsUsed()) return m_dRockStrength;
    return m_dRockStrength / pf.Get(RuzXebPartialFactor::UndrainedCohesion);
}

bool RuzXebSoil::operator==(const RuzXebSoil& o) const
{
    // The soil type and drainage are compared as stored integers. The name and identifier take
    // part too, so two strata with equal parameters but different names are not equal.
    return SCStrName() == o.SCStrName() && m_nTopNode == o.m_nTopNode &&
           m_nSoilType == o.m_nSoilType && Same(m_dE, o.m_dE) &&
           Same(m_dUnitWeight, o.m_dUnitWeight) && m_bCalcKqKc == o.m_bCalcKqKc &&
           Same(m_dKq, o.m_dKq) && Same(m_dKc, o.m_dKc) && Same(m_dCohesionTop, o.m_dCohesionTop) &&
           Same(m_dCohesionGradient, o.m_dCohesionGradient) && Same(m_dK0, o.m_dK0) &&
           Same(m_dK1, o.m_dK1) && Same(m_dFrictionAngle, o.m_dFrictionAngle) &&
           Same(m_dRockStrength, o.m_dRockStrength) && Same(m_dAlphaR, o.m_dAlphaR) &&
           Same(m_dKrm, o.m_dKrm) && Same(m_dEir, o.m_dEir) && Same(m_dTopLevel, o.m_dTopLevel) &&
           m_nDrained == o.m_nDrained && m_ID == o.m_ID;
}

void RuzXebSoil::Write(FileIO::CDataFile& file) const
{
    // The fields are written in the order Read expects. A new field has to go in the same place in
    // both methods.
    const bool json = file.IsJson();
    file.WriteString(SCStrName());
    // JSON stores the identifier as a named plain integer and the type as its keyword. The other
    // form lets the identifier write itself and stores the type's number.
    if (json)
        file.WriteInt(m_ID.GetID(), StorageName(kIdIdentifier));
    else
        m_ID.Write(file);
    file.WriteInt(m_nTopNode);
    if (json)
        file.WriteString(SoilTypeKeyword(m_nSoilType), StorageName(kIdSoilType));
    else
        file.WriteInt(m_nSoilType);
    file.WriteDouble(m_dE);
    file.WriteDouble(m_dUnitWeight);
    file.WriteBOOL(m_bCalcKqKc);
    file.WriteDouble(m_dKq);
    file.WriteDouble(m_dKc);
    file.WriteDouble(m_dCohesionTop);
    file.WriteDouble(m_dCohesionGradient);
    file.WriteDouble(m_dK0);
    file.WriteDouble(m_dK1);
    file.WriteDouble(m_dFrictionAngle);
    file.WriteDouble(m_dRockStrength);
    file.WriteDouble(m_dAlphaR);
    file.WriteDouble(m_dKrm);
    file.WriteDouble(m_dEir);
    file.WriteDouble(m_dTopLevel);
    file.WriteInt(m_nDrained);
}

void RuzXebSoil::Read(FileIO::CDataFile& file, int version)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        file.ReadString(SCStrName());
        // The read starts from the current identifier and calls SetRef only when the member was
        // found, so a file without it leaves the identifier unchanged.
        int id = m_ID.GetID();
        if (file.ReadInt(id, StorageName(kIdIdentifier))) m_ID.SetRef(id);
        file.ReadInt(m_nTopNode);
        // Turns the keyword back into the stored type number. The same pair of conversion
        // functions that Write uses for spelling is passed in here.
        detail::ReadKeyword(file, StorageName(kIdSoilType), m_nSoilType, SoilTypeFromKeyword,
                            SoilTypeKeyword);
        file.ReadDouble(m_dE);
        file.ReadDouble(m_dUnitWeight);
        file.ReadBOOL(m_bCalcKqKc);
        file.ReadDouble(m_dKq);
        file.ReadDouble(m_dKc);
        file.ReadDouble(m_dCohesionTop);
        file.ReadDouble(m_dCohesionGradient);
        file.ReadDouble(m_dK0);
        file.ReadDouble(m_dK1);
        file.ReadDouble(m_dFrictionAngle);
        file.ReadDouble(m_dRockStrength);
        file.ReadDouble(m_dAlphaR);
        file.ReadDouble(m_dKrm);
        file.ReadDouble(m_dEir);
        file.ReadDouble(m_dTopLevel);
        file.ReadInt(m_nDrained);
        // The JSON branch reads every field without any version check, matching Write, which
        // always writes them all.
        return;
    }

    // Files older than version 5 pass the legacy flag to every double read.
    const bool legacy = version < 5;
    file.ReadString(SCStrName());
    m_ID.Read(file);
    file.ReadInt(m_nTopNode);
    file.ReadInt(m_nSoilType);
    file.ReadDouble(m_dE, legacy);
    file.ReadDouble(m_dUnitWeight, legacy);
    // Fields that an older version does not hold are skipped and keep whatever the record held
    // before the call. For a new record these are the constructor defaults, such as a 25 degree
    // friction angle and drainage selector 1.
    if (version > 1)
    {
        // Versions below 5 hold the flag as an integer, later ones as a word;
        // the flag read takes both.
        file.ReadBOOL(m_bCalcKqKc, false, "YES|Y", "NO|N");
    }
    file.ReadDouble(m_dKq, legacy);
    file.ReadDouble(m_dKc, legacy);
    file.ReadDouble(m_dCohesionTop, legacy);
    file.ReadDouble(m_dCohesionGradient, legacy);
    file.ReadDouble(m_dK0, legacy);
    file.ReadDouble(m_dK1, legacy);
    file.ReadDouble(m_dFrictionAngle, legacy);
    // Only files of version 3 or later hold the four rock parameters, and only version 4 or later
    // hold the top level and drainage.
    if (version > 2)
    {
        file.ReadDouble(m_dRockStrength, legacy);
        file.ReadDouble(m_dAlphaR, legacy);
        file.ReadDouble(m_dKrm, legacy);
        file.ReadDouble(m_dEir, legacy);
    }
    if (version > 3)
    {
        file.ReadDouble(m_dTopLevel, legacy);
        file.ReadInt(m_nDrained);
    }
}

} // namespace Vexal::Data
