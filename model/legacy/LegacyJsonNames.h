// JSON member names of the legacy records and of the material records in the data files.
#pragma once

#include "platform/core/JsonNames.h"

namespace Vexal::Data
{

namespace LegacyJsonId
{
inline constexpr JsonNameID GroundwaterUnitWeight = 32001;
inline constexpr JsonNameID GroundwaterPoints = 32002;
inline constexpr JsonNameID MaterialName = 32101;
inline constexpr JsonNameID MaterialE = 32102;
inline constexpr JsonNameID MaterialDensity = 32103;
inline constexpr JsonNameID MaterialPoisson = 32104;
inline constexpr JsonNameID MaterialThermal = 32105;
inline constexpr JsonNameID MaterialFc = 32106;
inline constexpr JsonNameID MaterialTag = 32107;
inline constexpr JsonNameID MaterialLabel = 32108;
inline constexpr JsonNameID MaterialBarType = 32109;
inline constexpr JsonNameID MaterialFy = 32110;
inline constexpr JsonNameID MaterialStrain = 32111;
inline constexpr JsonNameID MaterialG = 32112;
} // namespace LegacyJsonId

// Registers the names above; safe to call again. Throws std::logic_error when a name is taken.
void RegisterLegacyJsonNames();

} // namespace Vexal::Data
