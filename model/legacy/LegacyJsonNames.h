// JSON member names of the legacy records of older data files.
#pragma once

#include "platform/core/JsonNames.h"

namespace Vexal::Data
{

namespace LegacyJsonId
{
inline constexpr JsonNameID GroundwaterUnitWeight = 32001;
inline constexpr JsonNameID GroundwaterPoints = 32002;
} // namespace LegacyJsonId

// Registers the names above; safe to call again. Throws std::logic_error when a name is taken.
void RegisterLegacyJsonNames();

} // namespace Vexal::Data
