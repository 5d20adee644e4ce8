#include "platform/core/KeyParam.h"

#include <algorithm>

namespace Vexal::Data
{
namespace
{

struct KeyEntry
{
    int nKey;
    const char* pszName;        // JSON member name
    const char* pszDescription; // module description
    int nVersion;               // current module version
};

// Every module this program knows. The JSON names are part of the ".json"
// format: never change a released one.
constexpr KeyEntry kKeys[] = {
    {MODULE_KEY_TITLES, "Titles", "Titles", 1},
    {10, "FileHistory", "File history", 9},
    {12, "JsonSchema", "JsonSchema", 1},
    {2046, "RebarMaterial", "Rebar Material", 1},
    {2080, "SteelMaterialData", "Steel Material Data", 1},
    {2081, "ConcreteMaterial", "Concrete Material", 1},
    {200001, "Version", "Version", 1},
    {200020, "Units", "Units", 9},
    {200090, "WaterData", "Water Data", 1},
    {206010, "GeneralData", "General Data", 15},
    {206011, "MomentCurvatureData", "Xeb Moment Curvature Data", 5},
    {206012, "ModificationFactorsData", "ModificationFactorsData", 1},
    {206020, "ConvergenceControl", "Convergence Control", 3},
    {206030, "NodeCoordinatesData", "Node Coordinates Data", 6},
    {206040, "Reserved206040", "Reserved", 1},
    {206050, "AppliedLoadsAndSoilDisplacements", "Applied Loads and Soil Displacements", 5},
    {206060, "Reserved206060", "Reserved", 1},
    {206070, "Surcharges", "Surcharges", 2},
    {206080, "LegacyGroundwaterData", "LegacyGroundwaterData", 3},
    {206090, "Restraints", "Restraints", 5},
    {206100, "SoilData", "Soil Data", 5},
    {206110, "SpecPYData", "Spec PY Data", 6},
    {206130, "API21PYSandCoefficients", "API21 PY Sand Coefficients", 2},
    {206140, "PartialFactors", "Partial Factors", 2},
    {206150, "XebLevelsData", "Xeb Levels Data", 6},
    {206160, "PileSections", "Pile Sections", 4},
    {206165, "PileSectionData", "Pile Section Data", 5},
    {206170, "PushoverData", "Pushover Data", 2},
    {206180, "PushoverResults", "Pushover Results", 2},
    {206200, "XebResults", "Xeb Results", 7},
};

CKeyParam FromEntry(const KeyEntry& e)
{
    CKeyParam k;
    k.m_nLeading = 1;
    k.m_sName = e.pszName;
    k.m_nKey = e.nKey;
    k.m_sDescription = e.pszDescription;
    k.m_nCount = 0;
    k.m_Version = Vexal::CVersion(e.nVersion, 0);
    return k;
}

} // namespace

CKeyParam KeyInfo(int nKey)
{
    for (const KeyEntry& e : kKeys)
        if (e.nKey == nKey) return FromEntry(e);
    CKeyParam k;
    k.m_nKey = nKey;
    return k;
}

CKeyParam KeyInfoFromName(std::string_view sName)
{
    for (const KeyEntry& e : kKeys)
        if (sName == e.pszName) return FromEntry(e);
    return CKeyParam();
}

std::vector<CKeyParam> AllKeyInfos()
{
    std::vector<CKeyParam> v;
    for (const KeyEntry& e : kKeys)
        v.push_back(FromEntry(e));
    std::sort(v.begin(), v.end(),
              [](const CKeyParam& a, const CKeyParam& b) { return a.m_nKey < b.m_nKey; });
    return v;
}

} // namespace Vexal::Data
