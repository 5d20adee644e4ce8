#pragma once
// Every soil type in one table: its keyword in the data files, its name in the
// tables and the report, and what it asks of each parameter of a stratum (the
// parameter's quantity, and whether it must be above zero, may be zero or is not
// used by the type). The data checks, the soil tables, the report and the text
// import read it; the engine keeps its own dispatch of the physics
// (engine/SoilSprings.cpp). How to add a soil type: docs/conventions.md.

#include "model/Codes.h"
#include "platform/core/Storage.h"
#include "platform/core/Unit.h"

#include <array>
#include <span>
#include <string_view>

namespace Vexal::Data
{

class RuzXebSoil;

// The parameters of a stratum that a soil type may take (fields of RuzXebSoil).
enum class SoilParam : int
{
    Modulus,          // E of an elastic-plastic stratum, the strain E50 of a clay
    UnitWeight,       //
    CohesionTop,      // cohesion, or undrained shear strength cu, at the top
    CohesionGradient, // its increase per unit depth
    K0,               // coefficient of earth pressure at rest
    K1,               // initial modulus of subgrade reaction
    FrictionAngle,    // degrees
    RockStrength,     // q_ur
    AlphaR,           // strength reduction factor of weak rock
    Krm,              // strain factor of weak rock
    Eir,              // initial modulus of weak rock
    Kq,               // passive coefficients of an elastic-plastic stratum
    Kc,
};
inline constexpr int kSoilParamCount = 13;

// What a soil type asks of a parameter.
enum class ParamNeed : unsigned char
{
    NotUsed,   // held and written, but the type's springs never read it
    MayBeZero, // read; zero is a sound value
    AboveZero, // read; zero (or less) leaves the type without a curve
};

struct SoilParamUse
{
    Quantity quantity;
    ParamNeed need = ParamNeed::NotUsed;
    // How a message names the field for this type ("E50", "the undrained shear
    // strength cu"); nullptr: the parameter's own name (SoilParamName).
    const char* name = nullptr;
};

struct SoilTypeRow
{
    SoilType type;
    const char* keyword; // the JSON data file's ("SOFT_CLAY")
    const char* name;    // the tables' and the report's ("Soft Clay")
    const char* noun;    // how a message speaks of the soil ("a soft clay")
    bool generated;      // a type of the generated p-y curves (the soil mode's table)
    std::array<SoilParamUse, kSoilParamCount> params;

    const SoilParamUse& Use(SoilParam p) const { return params[static_cast<std::size_t>(p)]; }
    bool Uses(SoilParam p) const { return Use(p).need != ParamNeed::NotUsed; }
    // The name a message gives the parameter for this type.
    const char* NameOf(SoilParam p) const;
};

// Every soil type, in the order of their stored numbers.
std::span<const SoilTypeRow> SoilTypes();
// The row of a type; nullptr for a number that names no type (-1: not set).
const SoilTypeRow* FindSoilType(SoilType type);
// The row of a JSON keyword; nullptr for any other text.
const SoilTypeRow* FindSoilTypeByKeyword(std::string_view keyword);
// The row a stratum's parameters are read by: every stratum of the elastic-plastic
// soil model is elastic-plastic, whatever type it was left with; otherwise the row
// of its type (nullptr when it has none).
const SoilTypeRow* SoilTypeOfStratum(SoilModel model, const RuzXebSoil& stratum);

// The quantity a soil model's table and report columns give a parameter: the
// elastic-plastic row's in the elastic-plastic model, otherwise that of the generated
// types (which agree on every parameter).
Quantity SoilParamQuantity(SoilModel model, SoilParam p);

// Every parameter in order, with its own name in messages ("the unit weight") and
// whether any stratum, of whatever type, must hold it at zero or above.
struct SoilParamDef
{
    SoilParam param;
    const char* name;
    bool neverNegative;
};
std::span<const SoilParamDef> SoilParams();
const char* SoilParamName(SoilParam p);
// The record's field of a parameter.
StoredDouble& SoilParamField(RuzXebSoil& stratum, SoilParam p);
double SoilParamValue(const RuzXebSoil& stratum, SoilParam p);

} // namespace Vexal::Data
