/*
 * Registers the JSON member names of the legacy groundwater records under their fixed IDs;
 * std::logic_error is thrown when RegisterJsonName refuses either one.
 */
#include "model/legacy/LegacyJsonNames.h"

#include <stdexcept>
#include <string>

namespace Vexal::Data
{

void RegisterLegacyJsonNames()
{
    static const struct
    {
        JsonNameID id;
        const char* name;
    } kNames[] = {
        {LegacyJsonId::GroundwaterUnitWeight, "LegacyWaterUnitWeight"},
        {LegacyJsonId::GroundwaterPoints, "LegacyWaterPoints"},
    };
    for (const auto& entry : kNames)
        if (!RegisterJsonName(entry.id, entry.name))
            throw std::logic_error(std::string("JSON name already taken: ") + entry.name);
}

} // namespace Vexal::Data
