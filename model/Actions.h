#pragma once
// What acts on the pile: applied loads and soil displacements, restraints
// (springs) and surcharges.

#include "model/Codes.h"
#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <array>
#include <limits>
#include <memory>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

class RuzXebPartialFactor;

using Vec3 = std::array<double, 3>;

// An applied lateral force, moment and imposed soil displacement at a node or
// a level.
class RuzLoadData : public Vexal::BaseEntity
{
public:
    RuzLoadData() : BaseEntity(0) {}
    RuzLoadData(const RuzLoadData&) = default;
    RuzLoadData& operator=(const RuzLoadData&) = default;
    ~RuzLoadData() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzLoadData>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    // (force, moment, soil displacement) with force and moment factored.
    Vec3 GetDesignLoad(const RuzXebPartialFactor& pf) const;

    double GetForce() const { return m_v3[0]; }
    double GetMoment() const { return m_v3[1]; }
    double GetSoilDisplacement() const { return m_v3[2]; }
    void SetForce(double v) { m_v3[0] = v; }
    void SetMoment(double v) { m_v3[1] = v; }
    void SetSoilDisplacement(double v) { m_v3[2] = v; }
    int GetNode() const { return m_nNode; }
    double GetLevel() const { return m_dLevel; }
    LoadType GetLoadType() const { return FromStored<LoadType>(m_nLoadType.Value()); }
    void SetLoadType(LoadType t) { m_nLoadType = ToStored(t); }
    LoadEffect GetLoadEffect() const { return FromStored<LoadEffect>(m_nLoadEffect.Value()); }
    void SetLoadEffect(LoadEffect e) { m_nLoadEffect = ToStored(e); }

    // Every field equal; NaN matches NaN.
    bool operator==(const RuzLoadData& o) const;

    StoredInt m_nLoadType{ToStored(LoadType::Permanent), StorageName(DIM_NONE, 437)};
    StoredInt m_nLoadEffect{ToStored(LoadEffect::Disturbing), StorageName(DIM_NONE, 436)};
    StoredInt m_nNode{0, StorageName(DIM_NONE, 439)};
    StoredDouble m_dLevel{0.0, StorageName(DIM_LENGTH, 438)};
    // (force, moment, soil displacement)
    Vec3 m_v3{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
              std::numeric_limits<double>::quiet_NaN()};
};

// A restraint: lateral and rotational springs at a node or a level.
class RuzPointData : public Vexal::BaseEntity
{
public:
    RuzPointData() : BaseEntity(0) {}
    RuzPointData(const RuzPointData&) = default;
    RuzPointData& operator=(const RuzPointData&) = default;
    ~RuzPointData() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzPointData>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    double GetLateralStiffness() const { return m_v3[0]; }
    double GetRotationalStiffness() const { return m_v3[1]; }
    void SetLateralStiffness(double v) { m_v3[0] = v; }
    void SetRotationalStiffness(double v) { m_v3[1] = v; }
    // The third value is reserved: a record the user stores holds no value there.
    void ClearReserved() { m_v3[2] = std::numeric_limits<double>::quiet_NaN(); }
    int GetNode() const { return m_nNode; }
    double GetLevel() const { return m_dLevel; }

    bool operator==(const RuzPointData& o) const;

    StoredInt m_nNode{0, StorageName(DIM_NONE, 487)};
    StoredDouble m_dLevel{0.0, StorageName(DIM_LENGTH, 486)};
    // (lateral stiffness, rotational stiffness, reserved)
    Vec3 m_v3{0.0, 0.0, 0.0};
};

// A surcharge pressure at a level.
class RuzXebSurcharge : public Vexal::BaseEntity
{
public:
    RuzXebSurcharge() : BaseEntity(0) {}
    RuzXebSurcharge(const RuzXebSurcharge&) = default;
    RuzXebSurcharge& operator=(const RuzXebSurcharge&) = default;
    ~RuzXebSurcharge() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebSurcharge>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    double GetLevel() const { return m_v3[0]; }
    double GetPressure() const { return m_v3[1]; }
    void SetLevel(double v) { m_v3[0] = v; }
    void SetPressure(double v) { m_v3[1] = v; }

    bool operator==(const RuzXebSurcharge& o) const;

    // (level, pressure, reserved)
    Vec3 m_v3{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
              std::numeric_limits<double>::quiet_NaN()};
};

} // namespace Vexal::Data
