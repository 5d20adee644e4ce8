// The groundwater object of older data files: one unit weight of water and a list of
// (level, pore pressure) points. Opening such a file turns each point into a groundwater record.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/DataFile.h"

namespace Vexal::Data
{

class RuzGroundWater
{
public:
    double UnitWeight() const { return m_dUnitWeight; }
    void SetUnitWeight(double v) { m_dUnitWeight = v; }
    const std::vector<std::pair<double, double>>& Points() const { return m_vPoints; }
    void AddPoint(double level, double pressure) { m_vPoints.emplace_back(level, pressure); }

    // Text: the unit weight, the number of points, then each point as ( level pressure ).
    // JSON: the unit weight and an array of [level, pressure] pairs, members of the current
    // object. Every module version has the same layout.
    void Read(FileIO::CDataFile& file, int version);
    // Only files made for tests hold this object: the program never writes it.
    void Write(FileIO::CDataFile& file) const;

private:
    double m_dUnitWeight = 9810.0;
    std::vector<std::pair<double, double>> m_vPoints;
};

} // namespace Vexal::Data
