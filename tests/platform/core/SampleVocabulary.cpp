// The file vocabulary that the reader and writer tests use as their sample data: the
// names and modules of the program's records (the program registers the same ones from
// its model), registered before any test runs.
#include "platform/core/JsonNames.h"
#include "platform/core/KeyParam.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace
{

constexpr std::pair<Vexal::JsonNameID, const char*> kSampleNames[] = {
    {400, "AdjustedPuStarAbove"},
    {402, "AdjustmentApplies"},
    {428, "GeneralData"},
    {430, "InputByNode"},
    {446, "MaxNodes"},
    {465, "NumIncrements"},
    {508, "LayeredSoilAdjustment"},
    {433, "Level"},
    {476, "Width"},
    {463, "NumPoints"},
    {435, "LoadValues"},
    {436, "LoadEffect"},
    {437, "LoadType"},
    {438, "LoadLevel"},
    {439, "LoadNode"},
    {441, "Force"},
    {442, "AppliedMoment"},
    {443, "SoilDisplacement"},
    {518, "Stiffness"},
    {479, "ModificationFactor"},
    {548, "Surcharge"},
    {549, "SurchargeLevel"},
    {420, "UserSet"},
    {471, "PartialFactors"},
    {472, "Factors"},
    {473, "SetName"},
    {528, "Drained"},
    {530, "E"},
    {538, "Name"},
    {539, "TopNode"},
    {541, "CalculateCoefficients"},
    {1287, "XebDataFile"},
};

struct SampleModule
{
    int key;
    const char* name;
    const char* description;
    int version;
};

constexpr SampleModule kSampleModules[] = {
    {206010, "GeneralData", "General Data", 15},
    {206040, "Reserved206040", "Reserved", 1},
    {206050, "AppliedLoadsAndSoilDisplacements", "Applied Loads and Soil Displacements", 5},
    {206070, "Surcharges", "Surcharges", 2},
    {206090, "Restraints", "Restraints", 5},
    {206100, "SoilData", "Soil Data", 5},
    {206140, "PartialFactors", "Partial Factors", 2},
};

const bool kRegistered = []
{
    for (const auto& [id, name] : kSampleNames)
        if (!Vexal::RegisterJsonName(id, name))
            throw std::logic_error(std::string("sample JSON name taken: ") + name);
    // A pool of plain members for tests that need many distinct named ids.
    for (int i = 0; i < 64; ++i)
        if (!Vexal::RegisterJsonName(21000 + i, "SampleMember" + std::to_string(i)))
            throw std::logic_error("sample member pool taken");
    for (const SampleModule& m : kSampleModules)
        if (!Vexal::Data::RegisterKeyInfo(m.key, m.name, m.description, m.version))
            throw std::logic_error(std::string("sample module taken: ") + m.name);
    return true;
}();

} // namespace
