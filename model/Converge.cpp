/*
 * Writes and reads the analysis iteration controls in one fixed member order.
 */
#include "model/Converge.h"

#include "platform/core/DataFile.h"

namespace Vexal::Data
{

namespace
{
constexpr JsonNameID kIdConverge = 417;
}

void RuzXebConverge::Write(FileIO::CDataFile& file) const
{
    // Write wraps the five values in a named object whatever the file format.
    file.WriteObjectStart(StorageName(kIdConverge));
    file.WriteInt(m_nMaxIterations);
    file.WriteDouble(m_dDispTolerance);
    file.WriteDouble(m_dPressureTolerance);
    file.WriteDouble(m_dDamping);
    file.WriteDouble(m_dMaxIncrementalDisp);
    file.WriteObjectEnd(StorageName(kIdConverge));
}

void RuzXebConverge::Read(FileIO::CDataFile& file, int version)
{
    // Only binary files before version 2 read the doubles with the legacy flag set.
    const bool legacy = !file.IsJson() && version < 2;
    FileIO::ExpectedMembers expected(file);
    file.ReadInt(m_nMaxIterations);
    file.ReadDouble(m_dDispTolerance, legacy);
    file.ReadDouble(m_dPressureTolerance, legacy);
    file.ReadDouble(m_dDamping, legacy);
    file.ReadDouble(m_dMaxIncrementalDisp, legacy);
}

} // namespace Vexal::Data
