#pragma once
// One soil stratum: its top, its soil model and the parameters of that model,
// with design values under a partial-factor set.

#include "model/Codes.h"
#include "model/PlatformRecords.h"
#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <memory>
#include <string>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

class RuzXebPartialFactor;

class RuzXebSoil : public Vexal::NamedEntity
{
public:
    RuzXebSoil() : NamedEntity(538, "") {}
    RuzXebSoil(const RuzXebSoil&) = default;
    RuzXebSoil& operator=(const RuzXebSoil&) = default;
    ~RuzXebSoil() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebSoil>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    double GetUnitWeight() const { return m_dUnitWeight.Value(); }
    // Design values: the stored value when the set's use number is 0.
    double GetDesignUnitWeight(const RuzXebPartialFactor& pf) const;
    // Drained when the stored selector is Drainage::Drained; any other number is undrained.
    bool IsDrained() const { return FromStored<Drainage>(m_nDrained.Value()) == Drainage::Drained; }
    double GetDesignCohesion(const RuzXebPartialFactor& pf) const;
    double GetDesignCohesionGradient(const RuzXebPartialFactor& pf) const;
    // Degrees.
    double GetDesignFrictionAngle(const RuzXebPartialFactor& pf) const;
    double GetDesignRockStrength(const RuzXebPartialFactor& pf) const;

    SoilType GetSoilType() const { return FromStored<SoilType>(m_nSoilType); }
    void SetSoilType(SoilType t) { m_nSoilType = ToStored(t); }

    // Every field equal; NaN matches NaN.
    bool operator==(const RuzXebSoil& o) const;

    StoredInt m_nTopNode{0, StorageName(DIM_NONE, 539)};
    int m_nSoilType = ToStored(SoilType::NotSet); // read through GetSoilType
    StoredDouble m_dE{0.0, StorageName(DIM_STRESS, 530)};
    StoredDouble m_dUnitWeight{0.0, StorageName(DIM_UNIT_WEIGHT, 545)};
    StoredBool m_bCalcKqKc{false, StorageName(DIM_NONE, 541)};
    StoredDouble m_dKq{0.0, StorageName(DIM_NONE, 535)};
    StoredDouble m_dKc{0.0, StorageName(DIM_NONE, 534)};
    StoredDouble m_dCohesionTop{0.0, StorageName(DIM_STRESS, 527)};
    StoredDouble m_dCohesionGradient{0.0, StorageName(DIM_NONE, 526)};
    StoredDouble m_dK0{0.0, StorageName(DIM_NONE, 532)};
    StoredDouble m_dK1{0.0, StorageName(DIM_NONE, 533)};
    StoredDouble m_dFrictionAngle{25.0, StorageName(DIM_ANGLE, 540)};
    StoredDouble m_dRockStrength{0.0, StorageName(DIM_NONE, 542)};
    StoredDouble m_dAlphaR{0.0, StorageName(DIM_NONE, 525)};
    StoredDouble m_dKrm{0.0, StorageName(DIM_NONE, 536)};
    StoredDouble m_dEir{0.0, StorageName(DIM_STRESS, 529)};
    StoredDouble m_dTopLevel{0.0, StorageName(DIM_LENGTH, 543)};
    StoredInt m_nDrained{1, StorageName(DIM_NONE, 528)};
    RuzID m_ID;
};

} // namespace Vexal::Data
