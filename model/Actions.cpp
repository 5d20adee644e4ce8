/*
 * Factors, compares, writes and reads the three action records. Each Write emits its fields in the
 * order its Read expects. JSON files nest the three-value vector in a named object, while binary
 * files write it as one triple. Binary Read branches on the file version so that older layouts
 * still load, and fields absent from a version keep whatever the record already held.
 */
#include "model/Actions.h"

#include "model/PartialFactor.h"
#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <cmath>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// JSON name ids of the objects that hold each record's vector.
constexpr JsonNameID kIdLoadObject = 435;
constexpr JsonNameID kIdRestraintObject = 518;
constexpr JsonNameID kIdSurchargeObject = 548;
} // namespace

// ---- RuzLoadData ------------------------------------------------------------------

Vec3 RuzLoadData::GetDesignLoad(const RuzXebPartialFactor& pf) const
{
    // With partial factors unused, the stored vector is returned unfactored.
    if (!pf.IsUsed()) return m_v3;
    // A restoring effect picks the favourable factor; any other effect picks the unfavourable one.
    const bool restoring = GetLoadEffect() == LoadEffect::Restoring;
    // A load type other than Variable or Permanent keeps the factor at 0, which zeroes force and
    // moment.
    double factor = 0.0;
    if (GetLoadType() == LoadType::Variable)
        factor = restoring ? pf.Get(RuzXebPartialFactor::FavourableVariable)
                           : pf.m_dUnfavVariable.Value();
    else if (GetLoadType() == LoadType::Permanent)
        factor = restoring ? pf.Get(RuzXebPartialFactor::FavourablePermanent)
                           : pf.m_dUnfavPermanent.Value();
    // Only force and moment are factored: force 100 and moment 20 with factor 1.5 give (150, 30),
    // with the soil displacement unchanged.
    return {m_v3[0] * factor, m_v3[1] * factor, m_v3[2]};
}

bool RuzLoadData::operator==(const RuzLoadData& o) const
{
    return m_nLoadType == o.m_nLoadType && m_nLoadEffect == o.m_nLoadEffect &&
           m_nNode == o.m_nNode && Same(m_dLevel, o.m_dLevel) && Same(m_v3, o.m_v3);
}

void RuzLoadData::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_nNode);
    file.WriteDouble(m_dLevel);
    if (file.IsJson())
    {
        file.WriteObjectStart(StorageName(kIdLoadObject));
        file.WriteDouble(m_v3[0], StorageName(DIM_LENGTH, 441));
        file.WriteDouble(m_v3[1], StorageName(DIM_LENGTH, 442));
        file.WriteDouble(m_v3[2], StorageName(DIM_LENGTH, 443));
        file.WriteObjectEnd(StorageName(kIdLoadObject));
    }
    else
    {
        file.WriteVdouble3(m_v3[0], m_v3[1], m_v3[2]);
    }
    file.WriteInt(m_nLoadType);
    file.WriteInt(m_nLoadEffect);
}

void RuzLoadData::Read(FileIO::CDataFile& file, int version)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        file.ReadInt(m_nNode);
        file.ReadDouble(m_dLevel);
        // If the object is absent, the vector keeps its previous values, which are NaN on a new
        // record.
        if (file.SelectCurrentObject(StorageName(kIdLoadObject)))
        {
            file.ReadDouble(m_v3[0], StorageName(DIM_LENGTH, 441));
            file.ReadDouble(m_v3[1], StorageName(DIM_LENGTH, 442));
            file.ReadDouble(m_v3[2], StorageName(DIM_LENGTH, 443));
            file.FinishCurrentObject();
        }
        file.ReadInt(m_nLoadType);
        file.ReadInt(m_nLoadEffect);
        return;
    }
    file.ReadInt(m_nNode);
    // The binary level exists from version 3 and is read with the flag set for versions 3 and 4.
    // Load type and effect exist from version 4, so older files leave them at the record's values,
    // Permanent and Disturbing on a new record.
    if (version > 2) file.ReadDouble(m_dLevel, version < 5);
    file.ReadVdouble3(m_v3[0], m_v3[1], m_v3[2]);
    if (version > 3)
    {
        file.ReadInt(m_nLoadType);
        file.ReadInt(m_nLoadEffect);
    }
}

// ---- RuzPointData -----------------------------------------------------------------

bool RuzPointData::operator==(const RuzPointData& o) const
{
    return m_nNode == o.m_nNode && Same(m_dLevel, o.m_dLevel) && Same(m_v3, o.m_v3);
}

void RuzPointData::Write(FileIO::CDataFile& file) const
{
    file.WriteInt(m_nNode);
    file.WriteDouble(m_dLevel);
    if (file.IsJson())
    {
        file.WriteObjectStart(StorageName(kIdRestraintObject));
        file.WriteDouble(m_v3[0], StorageName(DIM_LENGTH, 488));
        file.WriteDouble(m_v3[1], StorageName(DIM_LENGTH, 489));
        file.WriteDouble(m_v3[2], StorageName(DIM_LENGTH, 490));
        file.WriteObjectEnd(StorageName(kIdRestraintObject));
    }
    else
    {
        file.WriteVdouble3(m_v3[0], m_v3[1], m_v3[2]);
    }
}

void RuzPointData::Read(FileIO::CDataFile& file, int version)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        file.ReadInt(m_nNode);
        file.ReadDouble(m_dLevel);
        if (file.SelectCurrentObject(StorageName(kIdRestraintObject)))
        {
            file.ReadDouble(m_v3[0], StorageName(DIM_LENGTH, 488));
            file.ReadDouble(m_v3[1], StorageName(DIM_LENGTH, 489));
            file.ReadDouble(m_v3[2], StorageName(DIM_LENGTH, 490));
            file.FinishCurrentObject();
        }
        return;
    }
    file.ReadInt(m_nNode);
    // Files before version 3 store no level. Version 3 stores it with the flag set and ends after
    // the vector, and version 4 onwards stores it in Write's layout.
    if (version == 3) file.ReadDouble(m_dLevel, true);
    if (version < 4)
    {
        file.ReadVdouble3(m_v3[0], m_v3[1], m_v3[2]);
        return;
    }
    file.ReadDouble(m_dLevel);
    file.ReadVdouble3(m_v3[0], m_v3[1], m_v3[2]);
}

// ---- RuzXebSurcharge --------------------------------------------------------------

bool RuzXebSurcharge::operator==(const RuzXebSurcharge& o) const
{
    return Same(m_v3, o.m_v3);
}

void RuzXebSurcharge::Write(FileIO::CDataFile& file) const
{
    if (file.IsJson())
    {
        file.WriteObjectStart(StorageName(kIdSurchargeObject));
        // JSON holds only level and pressure, never the reserved third value.
        file.WriteDouble(m_v3[0], StorageName(DIM_LENGTH, 549));
        file.WriteDouble(m_v3[1], StorageName(DIM_PRESSURE, 550));
        file.WriteObjectEnd(StorageName(kIdSurchargeObject));
        return;
    }
    file.WriteVdouble3(m_v3[0], m_v3[1], m_v3[2]);
}

void RuzXebSurcharge::Read(FileIO::CDataFile& file, int version)
{
    if (file.IsJson())
    {
        FileIO::ExpectedMembers expected(file);
        if (file.SelectCurrentObject(StorageName(kIdSurchargeObject)))
        {
            file.ReadDouble(m_v3[0], StorageName(DIM_LENGTH, 549));
            file.ReadDouble(m_v3[1], StorageName(DIM_PRESSURE, 550));
            // The reserved value is absent from JSON, so it is set to 0.
            m_v3[2] = 0.0;
            file.FinishCurrentObject();
        }
        return;
    }
    if (version > 1)
    {
        file.ReadVdouble3(m_v3[0], m_v3[1], m_v3[2]);
        return;
    }
    // Files of version 1 or lower hold the three values as floats, read one by one.
    for (double& v : m_v3)
        file.ReadFloat(v);
}

} // namespace Vexal::Data
