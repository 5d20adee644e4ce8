/*
 * Holds the iteration controls of an analysis as five stored values with their defaults. The
 * record is copied whole by Clone and compared field by field.
 */
#pragma once
// Iteration controls of the analysis.

#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <memory>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

class RuzXebConverge : public Vexal::BaseEntity
{
public:
    RuzXebConverge() : BaseEntity(0) {}
    RuzXebConverge(const RuzXebConverge&) = default;
    RuzXebConverge& operator=(const RuzXebConverge&) = default;
    ~RuzXebConverge() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebConverge>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzXebConverge& o) const
    {
        return m_nMaxIterations == o.m_nMaxIterations && m_dDispTolerance == o.m_dDispTolerance &&
               m_dPressureTolerance == o.m_dPressureTolerance && m_dDamping == o.m_dDamping &&
               m_dMaxIncrementalDisp == o.m_dMaxIncrementalDisp;
    }

    // A new record holds 300 iterations, displacement tolerance 1e-6, pressure tolerance 100,
    // damping 1 and maximum incremental displacement 2, each named with its dimension for storage.
    StoredInt m_nMaxIterations{300, StorageName(DIM_NONE, 445)};
    StoredDouble m_dDispTolerance{1e-6, StorageName(DIM_DISPLACEMENT, 419)};
    StoredDouble m_dPressureTolerance{100.0, StorageName(DIM_PRESSURE, 504)};
    StoredDouble m_dDamping{1.0, StorageName(DIM_DAMPING, 418)};
    StoredDouble m_dMaxIncrementalDisp{2.0, StorageName(DIM_LENGTH, 444)};
};

} // namespace Vexal::Data
