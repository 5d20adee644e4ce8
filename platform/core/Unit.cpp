#include "platform/core/Unit.h"

#include "platform/core/NumberText.h"

#include <numbers>

namespace Vexal::Data
{
namespace
{

constexpr double kLbf = 4.4482216152605;    // N
constexpr double kKip = 4448.2216152605;    // N
constexpr double kFt = 0.3048;              // m
constexpr double kIn = 0.0254;              // m
constexpr double kPsi = kLbf / (kIn * kIn); // Pa

struct UnitDef
{
    const char* pszText;   // what SetUnitString takes and UnitString gives (ASCII)
    const char* pszLabel;  // display label (UTF-8)
    const char* pszMarkup; // label with report mark-up
    double dFactor;        // stored (SI) value times this = value in the unit
};

struct DimensionDef
{
    int nDimension;
    const char* pszKeyword;
    std::vector<UnitDef> units; // the first is the default
};

// Stress and pressure take the same units.
std::vector<UnitDef> StressUnits()
{
    return {{"kPa", "kPa", "kPa", 1e-3},
            {"Pa", "Pa", "Pa", 1.0},
            {"MPa", "MPa", "MPa", 1e-6},
            {"GPa", "GPa", "GPa", 1e-9},
            {"N/mm2", "N/mm²", "N/mm<sup>2</sup>", 1e-6},
            {"psi", "psi", "psi", 1.0 / kPsi},
            {"ksi", "ksi", "ksi", 1.0 / (1000.0 * kPsi)},
            {"psf", "psf", "psf", kFt * kFt / kLbf},
            {"ksf", "ksf", "ksf", kFt * kFt / kKip}};
}

const std::vector<DimensionDef>& Defs()
{
    static const std::vector<DimensionDef> defs = {
        {DIM_FORCE,
         "FORCE",
         {{"kN", "kN", "kN", 1e-3},
          {"N", "N", "N", 1.0},
          {"MN", "MN", "MN", 1e-6},
          {"lbf", "lbf", "lbf", 1.0 / kLbf},
          {"kip", "kip", "kip", 1.0 / kKip}}},
        {DIM_LENGTH,
         "LENGTH",
         {{"m", "m", "m", 1.0},
          {"mm", "mm", "mm", 1e3},
          {"cm", "cm", "cm", 1e2},
          {"ft", "ft", "ft", 1.0 / kFt},
          {"in", "in", "in", 1.0 / kIn}}},
        {DIM_TIME,
         "TIME",
         {{"s", "s", "s", 1.0}, {"min", "min", "min", 1.0 / 60.0}, {"h", "h", "h", 1.0 / 3600.0}}},
        {DIM_DISPLACEMENT,
         "DISPLACEMENT",
         {{"mm", "mm", "mm", 1e3},
          {"m", "m", "m", 1.0},
          {"cm", "cm", "cm", 1e2},
          {"in", "in", "in", 1.0 / kIn},
          {"ft", "ft", "ft", 1.0 / kFt}}},
        {DIM_STRESS, "STRESS", StressUnits()},
        {DIM_ACCELERATION,
         "ACCELERATION",
         {{"m/s2", "m/s²", "m/s<sup>2</sup>", 1.0},
          {"g", "g", "g", 1.0 / 9.80665},
          {"ft/s2", "ft/s²", "ft/s<sup>2</sup>", 1.0 / kFt}}},
        {DIM_VELOCITY,
         "VELOCITY",
         {{"m/s", "m/s", "m/s", 1.0},
          {"mm/s", "mm/s", "mm/s", 1e3},
          {"ft/s", "ft/s", "ft/s", 1.0 / kFt}}},
        // Angles are stored in degrees.
        {DIM_ANGLE,
         "ANGLE",
         {{"deg", "°", "°", 1.0}, {"rad", "rad", "rad", std::numbers::pi / 180.0}}},
        {DIM_STRAIN, "STRAIN", {{"-", "-", "-", 1.0}, {"%", "%", "%", 100.0}}},
        {DIM_MOMENT,
         "MOMENT",
         {{"kN.m", "kNm", "kNm", 1e-3},
          {"N.m", "Nm", "Nm", 1.0},
          {"MN.m", "MNm", "MNm", 1e-6},
          {"kip.ft", "kip ft", "kip ft", 1.0 / (kKip * kFt)},
          {"kip.in", "kip in", "kip in", 1.0 / (kKip * kIn)},
          {"lbf.ft", "lbf ft", "lbf ft", 1.0 / (kLbf * kFt)}}},
        {DIM_PRESSURE, "PRESSURE", StressUnits()},
        {DIM_FORCE_PER_LENGTH,
         "FORCE_PER_LENGTH",
         {{"kN/m", "kN/m", "kN/m", 1e-3},
          {"N/m", "N/m", "N/m", 1.0},
          {"MN/m", "MN/m", "MN/m", 1e-6},
          {"N/mm", "N/mm", "N/mm", 1e-3},
          {"kip/ft", "kip/ft", "kip/ft", kFt / kKip},
          {"kip/in", "kip/in", "kip/in", kIn / kKip},
          {"lbf/in", "lbf/in", "lbf/in", kIn / kLbf}}},
        {DIM_ROTATIONAL_STIFFNESS,
         "ROTATIONAL_STIFFNESS",
         {{"kN.m/rad", "kNm/rad", "kNm/rad", 1e-3},
          {"N.m/rad", "Nm/rad", "Nm/rad", 1.0},
          {"MN.m/rad", "MNm/rad", "MNm/rad", 1e-6},
          {"kip.ft/rad", "kip ft/rad", "kip ft/rad", 1.0 / (kKip * kFt)},
          {"kip.in/rad", "kip in/rad", "kip in/rad", 1.0 / (kKip * kIn)}}},
        {DIM_BENDING_STIFFNESS,
         "BENDING_STIFFNESS",
         {{"kN.m2", "kNm²", "kNm<sup>2</sup>", 1e-3},
          {"N.m2", "Nm²", "Nm<sup>2</sup>", 1.0},
          {"MN.m2", "MNm²", "MNm<sup>2</sup>", 1e-6},
          {"kN.mm2", "kNmm²", "kNmm<sup>2</sup>", 1e3},
          {"kip.ft2", "kip ft²", "kip ft<sup>2</sup>", 1.0 / (kKip * kFt * kFt)},
          {"kip.in2", "kip in²", "kip in<sup>2</sup>", 1.0 / (kKip * kIn * kIn)}}},
        {DIM_BAR_POSITION,
         "BAR_POSITION",
         {{"mm", "mm", "mm", 1e3},
          {"m", "m", "m", 1.0},
          {"cm", "cm", "cm", 1e2},
          {"in", "in", "in", 1.0 / kIn}}},
        {DIM_CURVATURE,
         "CURVATURE",
         {{"1/m", "1/m", "1/m", 1.0},
          {"1/mm", "1/mm", "1/mm", 1e-3},
          {"1/ft", "1/ft", "1/ft", kFt},
          {"1/in", "1/in", "1/in", kIn}}},
        {DIM_UNIT_WEIGHT,
         "UNIT_WEIGHT",
         {{"kN/m3", "kN/m³", "kN/m<sup>3</sup>", 1e-3},
          {"N/m3", "N/m³", "N/m<sup>3</sup>", 1.0},
          {"pcf", "pcf", "pcf", kFt * kFt * kFt / kLbf},
          {"kcf", "kcf", "kcf", kFt * kFt * kFt / kKip}}},
        {DIM_ROTATION,
         "ROTATION",
         {{"rad", "rad", "rad", 1.0},
          {"mrad", "mrad", "mrad", 1e3},
          {"deg", "°", "°", 180.0 / std::numbers::pi}}},
        {DIM_DAMPING, "DAMPING", {{"-", "-", "-", 1.0}}},
        {DIM_FRICTION_ANGLE, "FRICTION_ANGLE", {{"deg", "°", "°", 1.0}}},
    };
    return defs;
}

const DimensionDef* FindDef(int nDimension)
{
    for (const DimensionDef& d : Defs())
        if (d.nDimension == nDimension) return &d;
    return nullptr;
}

} // namespace

CUnit::CUnit()
{
    SetDefaults();
}

void CUnit::SetDefaults()
{
    m_units.clear();
    for (const DimensionDef& d : Defs())
        m_units[d.nDimension] = 0;
}

double CUnit::Conversion(int nDimension) const
{
    const DimensionDef* pDef = FindDef(nDimension);
    auto it = m_units.find(nDimension);
    if (!pDef || it == m_units.end()) return 1.0;
    return pDef->units[static_cast<std::size_t>(it->second)].dFactor;
}

std::string CUnit::Label(int nDimension, bool bBrackets, bool bMarkup) const
{
    const DimensionDef* pDef = FindDef(nDimension);
    auto it = m_units.find(nDimension);
    std::string s;
    if (pDef && it != m_units.end())
    {
        const UnitDef& u = pDef->units[static_cast<std::size_t>(it->second)];
        s = bMarkup ? u.pszMarkup : u.pszLabel;
    }
    return bBrackets ? "[" + s + "]" : s;
}

double CUnit::Factor(Quantity q) const
{
    if (q.per == DIM_NONE) return Conversion(q.dim);
    return Conversion(q.dim) / Conversion(q.per);
}

std::string CUnit::Label(Quantity q, bool bBrackets, bool bMarkup) const
{
    if (q.dim == DIM_NONE) return {};
    std::string s = Label(q.dim, false, bMarkup);
    if (q.per != DIM_NONE) s += "/" + Label(q.per, false, bMarkup);
    return bBrackets ? "[" + s + "]" : s;
}

std::string CUnit::UnitString(int nDimension, bool bBrackets) const
{
    const DimensionDef* pDef = FindDef(nDimension);
    auto it = m_units.find(nDimension);
    std::string s;
    if (pDef && it != m_units.end()) s = pDef->units[static_cast<std::size_t>(it->second)].pszText;
    return bBrackets ? "[" + s + "]" : s;
}

bool CUnit::SetUnitString(int nDimension, std::string_view sUnit)
{
    const DimensionDef* pDef = FindDef(nDimension);
    if (!pDef) return false;
    for (std::size_t i = 0; i < pDef->units.size(); ++i)
    {
        if (sUnit == pDef->units[i].pszText || sUnit == pDef->units[i].pszLabel)
        {
            m_units[nDimension] = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int CUnit::DimensionID(std::string_view sKeyword)
{
    for (const DimensionDef& d : Defs())
        if (sKeyword == d.pszKeyword) return d.nDimension;
    if (auto n = FileIO::ParseInt(sKeyword); n && FindDef(*n)) return *n;
    return DIM_NONE;
}

std::string CUnit::DimensionKeyword(int nDimension)
{
    const DimensionDef* pDef = FindDef(nDimension);
    return pDef ? pDef->pszKeyword : "NONE";
}

std::vector<int> CUnit::Dimensions()
{
    std::vector<int> v;
    for (const DimensionDef& d : Defs())
        v.push_back(d.nDimension);
    return v;
}

std::vector<std::string> CUnit::UnitStrings(int nDimension)
{
    std::vector<std::string> v;
    if (const DimensionDef* pDef = FindDef(nDimension))
        for (const UnitDef& u : pDef->units)
            v.emplace_back(u.pszText);
    return v;
}

} // namespace Vexal::Data
