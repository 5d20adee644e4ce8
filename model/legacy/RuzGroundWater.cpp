/*
 * Reads and writes the groundwater object in either JSON or text form. Both forms put the unit
 * weight first; JSON then holds an optional array of two-element [level, pressure] arrays, and
 * text a count followed by pairs. Every point read goes through AddPoint and is appended to any
 * points already held.
 */
#include "model/legacy/RuzGroundWater.h"

#include "model/legacy/LegacyJsonNames.h"

namespace Vexal::Data
{

void RuzGroundWater::Read(FileIO::CDataFile& file, int /*version*/)
{
    // The legacy names are registered before any StorageName built from LegacyJsonId is used.
    RegisterLegacyJsonNames();
    const StorageName unitWeight(DIM_UNIT_WEIGHT, LegacyJsonId::GroundwaterUnitWeight);
    if (file.IsJson())
    {
        file.ReadDouble(m_dUnitWeight, unitWeight);
        // Without a points array the object keeps only the unit weight.
        if (!file.SelectCurrentArray(LegacyJsonId::GroundwaterPoints)) return;
        const rapidjson::Value& points = file.GetCurrentRJObject();
        const StorageName name(LegacyJsonId::GroundwaterPoints);
        std::size_t i = 0;
        for (const auto& point : points.GetArray())
        {
            double level = 0.0, pressure = 0.0;
            // Anything but a two-element array whose elements ReadElement both accepts stops the
            // read; i tells ReadElement which point it is at.
            if (!point.IsArray() || point.Size() != 2 ||
                !file.ReadElement(point[0], level, name, i) ||
                !file.ReadElement(point[1], pressure, name, i))
                throw FileIO::DataFileError("a groundwater point needs a level and a pressure");
            AddPoint(level, pressure);
            ++i;
        }
        file.FinishCurrentArray();
        return;
    }
    file.ReadDouble(m_dUnitWeight, unitWeight);
    int count = 0;
    file.ReadCount(count);
    for (int i = 0; i < count; ++i)
    {
        double level = 0.0, pressure = 0.0;
        file.ReadVdouble2(level, pressure);
        AddPoint(level, pressure);
    }
}

void RuzGroundWater::Write(FileIO::CDataFile& file) const
{
    RegisterLegacyJsonNames();
    file.WriteDouble(m_dUnitWeight,
                     StorageName(DIM_UNIT_WEIGHT, LegacyJsonId::GroundwaterUnitWeight));
    if (file.IsJson())
    {
        file.WriteArrayStart(LegacyJsonId::GroundwaterPoints);
        for (const auto& [level, pressure] : m_vPoints)
            file.WriteVdouble2(level, pressure);
        file.WriteArrayEnd(LegacyJsonId::GroundwaterPoints);
        return;
    }
    file.WriteInt(static_cast<int>(m_vPoints.size()));
    for (const auto& [level, pressure] : m_vPoints)
        file.WriteVdouble2(level, pressure);
}

} // namespace Vexal::Data
