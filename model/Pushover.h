#pragma once
// Pushover targets and the points of the pushover curve found for them.

#include "platform/core/Entity.h"
#include "platform/core/Storage.h"

#include <memory>
#include <vector>

namespace Vexal::FileIO
{
class CDataFile;
}

namespace Vexal::Data
{

// One pushover target: a specified displacement or load at a node or level.
class RuzXebPushoverData
{
public:
    RuzXebPushoverData() = default;
    RuzXebPushoverData(double loadLevel, double dispLevel, double load, double displacement,
                       int loadNode, int dispNode);
    RuzXebPushoverData(const RuzXebPushoverData&) = default;
    RuzXebPushoverData& operator=(const RuzXebPushoverData&) = default;
    virtual ~RuzXebPushoverData() = default;

    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzXebPushoverData& o) const;

    StoredInt m_nLoadNode{1, StorageName(DIM_NONE, 493)};
    StoredInt m_nDispNode{1, StorageName(DIM_NONE, 484)};
    StoredDouble m_dDisplacement{0.0, StorageName(DIM_DISPLACEMENT, 482)};
    StoredDouble m_dLoad{0.0, StorageName(DIM_FORCE, 491)};
    StoredDouble m_dLoadLevel{0.0, StorageName(DIM_LENGTH, 492)};
    StoredDouble m_dDispLevel{0.0, StorageName(DIM_LENGTH, 483)};
};

// One point of the pushover curve: load, displacement, rotation and the
// largest moment of each pile section.
class RuzXebPushoverResult : public Vexal::BaseEntity
{
public:
    RuzXebPushoverResult() : BaseEntity(0) {}
    // Takes over the section values and leaves the given list empty.
    RuzXebPushoverResult(double load, double displacement, int target,
                         std::vector<double>& sectionValues, double rotation);
    RuzXebPushoverResult(const RuzXebPushoverResult&) = default;
    RuzXebPushoverResult& operator=(const RuzXebPushoverResult&) = default;
    ~RuzXebPushoverResult() override = default;

    std::unique_ptr<BaseEntity> Clone() const override
    {
        return std::make_unique<RuzXebPushoverResult>(*this);
    }
    virtual void Read(FileIO::CDataFile& file, int version);
    virtual void Write(FileIO::CDataFile& file) const;

    bool operator==(const RuzXebPushoverResult& o) const;

    StoredDouble m_dLoad{0.0, StorageName(DIM_FORCE, 496)};
    StoredDouble m_dDisplacement{0.0, StorageName(DIM_DISPLACEMENT, 495)};
    StoredDouble m_dRotation{0.0, StorageName(DIM_ROTATION, 500)};
    std::vector<double> m_vSectionValues;
    StoredInt m_nTarget{1, StorageName(DIM_NONE, 497)};
};

} // namespace Vexal::Data
