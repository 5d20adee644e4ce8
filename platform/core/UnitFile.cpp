#include "platform/core/UnitFile.h"

namespace Vexal::RuzGlobal
{
void WriteRuzUnitToFile(FileIO::CDataFile&, const Data::CUnit&, int) {}
bool ReadRuzUnitFromFile(FileIO::CDataFile&, Data::CUnit&, int)
{
    return true;
}
} // namespace Vexal::RuzGlobal

namespace Vexal::Data::JSONDecorator
{
void WriteUserDisplayUnitsJson(FileIO::CDataFile&, const CUnit&, bool) {}
bool ReadUserDisplayUnitsJson(FileIO::CDataFile&, CUnit&, bool)
{
    return true;
}
} // namespace Vexal::Data::JSONDecorator
