#pragma once
// The grid tables by view kind.

#include "views/input/tables/TableCore.h"

#include <memory>

namespace Xeb::Tables
{

// The table of a view kind (TplSoil, TplWater, ...); null for a kind without one here.
std::unique_ptr<TableCore> MakeTable(int templateNo, CXebDoc& doc);

// The view kind of the soil table for a soil mode: 0 elastic-plastic, 1 specified p-y
// curves, 2 generated p-y curves; 0 for any other mode.
int SoilTemplateOfMode(int soilMode);

} // namespace Xeb::Tables
