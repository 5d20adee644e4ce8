/*
 * Reads, writes and compares pushover targets and pushover curve points through CDataFile, in both
 * text and JSON. Targets are written as displacement, load, displacement node, load node,
 * displacement level and load level, and Read picks one of three layouts by file kind and version.
 * Results are written as load, displacement, target, rotation, then a count followed by the
 * section values. Both comparisons test doubles with Same rather than ==.
 */
#include "model/Pushover.h"

#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <cmath>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// Member names of a result's section-value count and of its array of values.
constexpr JsonNameID kIdValueCount = 499;
constexpr JsonNameID kIdValues = 498;

} // namespace

RuzXebPushoverData::RuzXebPushoverData(double loadLevel, double dispLevel, double load,
                                       double displacement, int loadNode, int dispNode)
{
    m_dLoadLevel = loadLevel;
    m_dDispLevel = dispLevel;
    m_dLoad = load;
    m_dDisplacement = displacement;
    m_nLoadNode = loadNode;
    m_nDispNode = dispNode;
}

bool RuzXebPushoverData::operator==(const RuzXebPushoverData& o) const
{
    return m_nLoadNode == o.m_nLoadNode && m_nDispNode == o.m_nDispNode &&
           Same(m_dDisplacement, o.m_dDisplacement) && Same(m_dLoad, o.m_dLoad) &&
           Same(m_dLoadLevel, o.m_dLoadLevel) && Same(m_dDispLevel, o.m_dDispLevel);
}

void RuzXebPushoverData::Write(FileIO::CDataFile& file) const
{
    file.WriteDouble(m_dDisplacement);
    file.WriteDouble(m_dLoad);
    file.WriteInt(m_nDispNode);
    file.WriteInt(m_nLoadNode);
    file.WriteDouble(m_dDispLevel);
    file.WriteDouble(m_dLoadLevel);
}

void RuzXebPushoverData::Read(FileIO::CDataFile& file, int version)
{
    // JSON and text newer than version 1 follow exactly the order that Write uses.
    if (file.IsJson() || version > 1)
    {
        FileIO::ExpectedMembers expected(file);
        file.ReadDouble(m_dDisplacement);
        file.ReadDouble(m_dLoad);
        file.ReadInt(m_nDispNode);
        file.ReadInt(m_nLoadNode);
        file.ReadDouble(m_dDispLevel);
        file.ReadDouble(m_dLoadLevel);
        return;
    }
    file.ReadDouble(m_dDisplacement);
    // Version 1 text holds one node and one level, which are copied so that the load node and load
    // level equal the displacement ones. The load is not read and keeps its current value.
    if (version == 1)
    {
        file.ReadInt(m_nDispNode);
        m_nLoadNode = m_nDispNode.Value();
        file.ReadDouble(m_dDispLevel);
        m_dLoadLevel = m_dDispLevel.Value();
        return;
    }
    // Text below version 1 holds both nodes and both levels but no load, so m_dLoad keeps its
    // current value.
    file.ReadInt(m_nDispNode);
    file.ReadInt(m_nLoadNode);
    file.ReadDouble(m_dDispLevel);
    file.ReadDouble(m_dLoadLevel);
}

RuzXebPushoverResult::RuzXebPushoverResult(double load, double displacement, int target,
                                           std::vector<double>& sectionValues, double rotation)
    : BaseEntity(0)
{
    m_dLoad = load;
    m_dDisplacement = displacement;
    m_nTarget = target;
    m_vSectionValues = std::move(sectionValues);
    // A moved-from vector is valid but its contents are unspecified; clearing it makes sure the
    // caller's list ends up empty.
    sectionValues.clear();
    m_dRotation = rotation;
}

bool RuzXebPushoverResult::operator==(const RuzXebPushoverResult& o) const
{
    // Sizes are compared first so that the element loop never indexes past the shorter list.
    if (m_vSectionValues.size() != o.m_vSectionValues.size()) return false;
    for (size_t i = 0; i < m_vSectionValues.size(); ++i)
        if (!Same(m_vSectionValues[i], o.m_vSectionValues[i])) return false;
    return Same(m_dLoad, o.m_dLoad) && Same(m_dDisplacement, o.m_dDisplacement) &&
           Same(m_dRotation, o.m_dRotation) && m_nTarget == o.m_nTarget;
}

void RuzXebPushoverResult::Write(FileIO::CDataFile& file) const
{
    file.WriteDouble(m_dLoad);
    file.WriteDouble(m_dDisplacement);
    file.WriteInt(m_nTarget);
    file.WriteDouble(m_dRotation);
    // The count is written in both forms; in text the bare values follow it and Read uses the
    // count to know how many to take.
    file.WriteInt(static_cast<int>(m_vSectionValues.size()), StorageName(kIdValueCount));
    if (file.IsJson())
    {
        file.WriteArrayStart(StorageName(kIdValues));
        for (double v : m_vSectionValues)
            file.WriteDouble(v);
        file.WriteArrayEnd(StorageName(kIdValues));
        return;
    }
    for (double v : m_vSectionValues)
        file.WriteDouble(v);
}

void RuzXebPushoverResult::Read(FileIO::CDataFile& file, int version)
{
    FileIO::RequiredMembers required(file);
    file.ReadDouble(m_dLoad);
    file.ReadDouble(m_dDisplacement);
    file.ReadInt(m_nTarget);
    if (file.IsJson())
    {
        file.ReadDouble(m_dRotation);
        std::vector<double> values;
        detail::ReadCountedArray(file, StorageName(kIdValueCount), StorageName(kIdValues), false,
                                 [&](std::size_t i, const rapidjson::Value& el)
                                 {
                                     double v = 0.0;
                                     file.ReadElement(el, v, StorageName(kIdValues), i);
                                     values.push_back(v);
                                 });
        m_vSectionValues = std::move(values);
        return;
    }
    // Text of version 1 or lower holds only load, displacement and target, so rotation and section
    // values keep what they held, for example 0.0 and an empty list on a new object.
    if (version > 1)
    {
        file.ReadDouble(m_dRotation);
        int n = 0;
        file.ReadCount(n);
        std::vector<double> values;
        for (int i = 0; i < n; ++i)
        {
            double v = 0.0;
            file.ReadDouble(v);
            values.push_back(v);
        }
        m_vSectionValues = std::move(values);
    }
}

} // namespace Vexal::Data
