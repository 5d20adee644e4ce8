#pragma once
// The unit set in the data files (the body of the "Units" module).
//
// Text: the number of units, then per unit its dimension and unit text, as one
// record. JSON: one object element holding an array of {dimension, unit}
// objects. A unit text that the set does not know keeps that dimension's unit;
// a dimension number that the set does not know is skipped.

#include "platform/core/DataFile.h"
#include "platform/core/Unit.h"

namespace Vexal::RuzGlobal
{

// Text form: writes the units as one record (no record end). JSON: nothing
// (the JSON form is JSONDecorator's). nVersion is ignored (always the current
// layout).
void WriteRuzUnitToFile(FileIO::CDataFile& file, const Data::CUnit& units, int nVersion);
// Text form: reads what WriteRuzUnitToFile wrote (DataFileError for malformed
// input). JSON: reads nothing, true.
bool ReadRuzUnitFromFile(FileIO::CDataFile& file, Data::CUnit& units, int nVersion);

} // namespace Vexal::RuzGlobal

namespace Vexal::Data::JSONDecorator
{

// JSON form: writes the units as one object (an element of the module array).
void WriteUserDisplayUnitsJson(FileIO::CDataFile& file, const CUnit& units);
// JSON form: reads the units from the current object (entered by
// SetBaseArrayRJItem). Missing or malformed entries change nothing.
bool ReadUserDisplayUnitsJson(FileIO::CDataFile& file, CUnit& units);

} // namespace Vexal::Data::JSONDecorator
