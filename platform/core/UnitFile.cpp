/*
 * Reads and writes a unit set in two forms: text, as a count followed by dimension and unit-text
 * pairs, and JSON, as one object holding an array of dimension/unit objects. The text functions
 * leave JSON files alone. Both readers fill a copy and assign it at the end.
 */
#include "platform/core/UnitFile.h"

namespace Vexal::RuzGlobal
{

void WriteRuzUnitToFile(FileIO::CDataFile& file, const Data::CUnit& units, int)
{
    // A JSON file gets nothing here; WriteUserDisplayUnitsJson writes the JSON form.
    if (file.IsJson()) return;
    const std::vector<int> dims = Data::CUnit::Dimensions();
    file.WriteInt(static_cast<int>(dims.size()));
    for (int nDim : dims)
    {
        file.WriteInt(nDim);
        file.WriteString(units.UnitString(nDim));
    }
}

bool ReadRuzUnitFromFile(FileIO::CDataFile& file, Data::CUnit& units, int)
{
    if (file.IsJson()) return true;
    // Read into a copy: a malformed module changes nothing.
    Data::CUnit read = units;
    int n = 0;
    file.ReadCount(n);
    for (int i = 0; i < n; ++i)
    {
        int nDim = 0;
        std::string sUnit;
        file.ReadInt(nDim);
        file.ReadString(sUnit);
        read.SetUnitString(nDim, sUnit); // unknown dimension or text: kept
    }
    // Assigned only after every pair is read, so a read that throws partway leaves the caller's
    // units unchanged.
    units = read;
    return true;
}

} // namespace Vexal::RuzGlobal

namespace Vexal::Data::JSONDecorator
{

void WriteUserDisplayUnitsJson(FileIO::CDataFile& file, const CUnit& units)
{
    file.WriteObjectStart(0);
    file.WriteArrayStart(JSON_ID_DISPLAY_UNITS);
    for (int nDim : CUnit::Dimensions())
    {
        file.WriteObjectStart(0);
        file.WriteInt(nDim, JSON_ID_DIMENSION);
        file.WriteString(units.UnitString(nDim), JSON_ID_UNIT);
        file.WriteObjectEnd(0);
    }
    file.WriteArrayEnd(JSON_ID_DISPLAY_UNITS);
    file.WriteObjectEnd(0);
}

bool ReadUserDisplayUnitsJson(FileIO::CDataFile& file, CUnit& units)
{
    // Without the display-units array this returns false and leaves units untouched.
    if (!file.SelectCurrentArray(JSON_ID_DISPLAY_UNITS)) return false;
    CUnit read = units;
    const rapidjson::Value& arr = file.GetCurrentRJObject();
    for (const rapidjson::Value& element : arr.GetArray())
    {
        file.SetCurrentRJObject(element);
        int nDim = 0;
        std::string sUnit;
        // An element that lacks either member is passed over, and that dimension keeps its unit in
        // the copy.
        if (file.ReadInt(nDim, JSON_ID_DIMENSION) && file.ReadString(sUnit, JSON_ID_UNIT))
            read.SetUnitString(nDim, sUnit);
        file.FinishCurrentObject();
    }
    file.FinishCurrentArray();
    units = read;
    return true;
}

} // namespace Vexal::Data::JSONDecorator
