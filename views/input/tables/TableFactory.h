#pragma once
// The grid tables by view kind.

#include "model/Codes.h"
#include "views/input/tables/TableCore.h"

#include <memory>

namespace Xeb::Tables
{

// The table of a view kind (TplSoil, TplWater, ...): every kind of the registry
// (views/common/ViewKinds.h) made as a table, a sketch or the curve table has one; null
// for any other kind.
std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc);

// The view kind of the soil table for a soil mode (elastic-plastic, specified p-y curves,
// generated p-y curves); 0 for any other mode.
int SoilTemplateOfMode(Vexal::Data::SoilModel mode);

} // namespace Xeb::Tables
