/*
 * Builds the fixed soil-type table and answers lookups on it. Each type's row comes from a
 * constexpr builder that starts from kGeneratedNone, where every parameter is unused. The builder
 * then marks the parameters the type reads, saying whether they may be zero or must be above it
 * and giving any name a message should use instead. List packs a builder's fields into an array
 * indexed by SoilParam. The lookups search the rows linearly, and FieldOf maps each SoilParam onto
 * the matching RuzXebSoil field, so the enum, Needs, kParams and FieldOf must all stay in the same
 * parameter order.
 */
#include "model/SoilTypes.h"

#include "model/Soil.h"

#include <algorithm>

namespace Vexal::Data
{

namespace
{

// The quantity of each parameter: kPerLength pairs a stress with a length for the cohesion
// gradient and K1, and kNone marks a dimensionless ratio.
constexpr Quantity kStress{DIM_STRESS};
constexpr Quantity kStrain{DIM_STRAIN};
constexpr Quantity kPerLength{DIM_STRESS, DIM_LENGTH};
constexpr Quantity kWeight{DIM_UNIT_WEIGHT};
constexpr Quantity kAngle{DIM_FRICTION_ANGLE};
constexpr Quantity kNone{};

// Short aliases so each row of the builders fits on one line.
constexpr ParamNeed kNo = ParamNeed::NotUsed;
constexpr ParamNeed kZero = ParamNeed::MayBeZero;
constexpr ParamNeed kAbove = ParamNeed::AboveZero;

// One row's parameters, in the order of SoilParam.
struct Needs
{
    // The fields are declared in SoilParam order, and List copies them in that order. A field put
    // elsewhere would give its need to the wrong parameter.
    SoilParamUse modulus, unitWeight, cohesionTop, cohesionGradient, k0, k1, frictionAngle,
        rockStrength, alphaR, krm, eir, kq, kc;

    constexpr std::array<SoilParamUse, kSoilParamCount> List() const
    {
        return {modulus, unitWeight, cohesionTop,   cohesionGradient,
                k0,      k1,         frictionAngle, rockStrength,
                alphaR,  krm,        eir,           kq,
                kc};
    }
};

// The parameters a generated type does not take, with the quantities the generated
// soil table gives them (the text import reads them by these too, strengths and moduli
// in the pressure unit its file uses).
constexpr Needs kGeneratedNone{
    .modulus = {kStrain, kNo, "E50"},
    .unitWeight = {kWeight, kNo},
    .cohesionTop = {kStress, kNo},
    .cohesionGradient = {kPerLength, kNo},
    .k0 = {kNone, kNo},
    .k1 = {kPerLength, kNo},
    .frictionAngle = {kAngle, kNo},
    .rockStrength = {kStress, kNo},
    .alphaR = {kNone, kNo},
    .krm = {kNone, kNo},
    .eir = {kStress, kNo},
    .kq = {kNone, kNo},
    .kc = {kNone, kNo},
};

constexpr Needs Clay()
{
    Needs n = kGeneratedNone;
    // In a clay the modulus field holds the strain E50, so its quantity is a strain and its
    // message name is "E50", not "the modulus".
    n.modulus = {kStrain, kAbove, "E50"};
    n.unitWeight = {kWeight, kAbove};
    n.cohesionTop = {kStress, kAbove, "the undrained shear strength cu"};
    // The cohesion gradient may be zero, which gives a strength that is constant with depth. Zero
    // cu at the top is not allowed.
    n.cohesionGradient = {kPerLength, kZero};
    return n;
}

constexpr Needs SandReese()
{
    Needs n = kGeneratedNone;
    n.unitWeight = {kWeight, kAbove};
    n.k0 = {kNone, kZero};
    // Only this sand reads K1, and it must be above zero. K0 may be zero.
    n.k1 = {kPerLength, kAbove, "K1, the modulus of subgrade reaction"};
    n.frictionAngle = {kAngle, kAbove};
    return n;
}

constexpr Needs SandApi()
{
    Needs n = kGeneratedNone;
    n.unitWeight = {kWeight, kAbove};
    // The API sand reads only its unit weight and friction angle. Every other field stays unused.
    n.frictionAngle = {kAngle, kAbove};
    return n;
}

constexpr Needs WeakRock()
{
    Needs n = kGeneratedNone;
    n.unitWeight = {kWeight, kAbove};
    n.rockStrength = {kStress, kAbove};
    // Weak rock is the only type that reads alpha r, krm and Eir, and all three must be above
    // zero, as must the rock strength.
    n.alphaR = {kNone, kAbove, "the strength reduction factor alpha r"};
    n.krm = {kNone, kAbove, "the strain factor krm"};
    n.eir = {kStress, kAbove};
    return n;
}

constexpr Needs StrongRock()
{
    Needs n = kGeneratedNone;
    // Strong rock reads only the unit weight and rock strength.
    n.unitWeight = {kWeight, kAbove};
    n.rockStrength = {kStress, kAbove};
    return n;
}

// The elastic-plastic stratum: a modulus (a stress), the passive coefficients, or the
// angle they are calculated from, and a cohesion profile that may be nil (a sand).
constexpr Needs ElasticPlastic()
{
    Needs n = kGeneratedNone;
    n.modulus = {kStress, kAbove, "the modulus"};
    n.unitWeight = {kWeight, kAbove};
    n.cohesionTop = {kStress, kZero};
    n.cohesionGradient = {kPerLength, kZero};
    // The friction angle may be zero here, because Kq and Kc can carry the passive response on
    // their own.
    n.frictionAngle = {kAngle, kZero};
    n.kq = {kNone, kZero};
    n.kc = {kNone, kZero};
    return n;
}

// The elastic-plastic row is the only one whose generated flag is false. The soft and stiff clays
// share one builder and differ only in their keyword, name and noun.
const SoilTypeRow kSoilTypeRows[] = {
    {SoilType::ElasticPlastic, "ELASTIC_PLASTIC", "Elastic-plastic", "an elastic-plastic soil",
     false, ElasticPlastic().List()},
    {SoilType::SoftClay, "SOFT_CLAY", "Soft Clay", "a soft clay", true, Clay().List()},
    {SoilType::StiffClay, "STIFF_CLAY", "Stiff Clay", "a stiff clay", true, Clay().List()},
    {SoilType::SandReese, "SAND_REESE", "Sand (Reese et al.)", "a sand", true, SandReese().List()},
    {SoilType::SandApi, "SAND_API21", "Sand (API 21)", "a sand", true, SandApi().List()},
    {SoilType::WeakRock, "WEAK_ROCK", "Weak Rock", "a weak rock", true, WeakRock().List()},
    {SoilType::StrongRock, "STRONG_ROCK", "Strong Rock", "a strong rock", true,
     StrongRock().List()},
};

// SoilParamName indexes this table by the enum value, so the rows must stay in SoilParam order.
// The static_assert checks only the count. The flag marks the seven parameters whose sign is
// checked for every type.
const SoilParamDef kParams[] = {
    {SoilParam::Modulus, "the modulus", true},
    {SoilParam::UnitWeight, "the unit weight", true},
    {SoilParam::CohesionTop, "the cohesion at the top", true},
    {SoilParam::CohesionGradient, "the cohesion gradient", false},
    {SoilParam::K0, "K0", false},
    {SoilParam::K1, "K1", false},
    {SoilParam::FrictionAngle, "the angle of internal friction", false},
    {SoilParam::RockStrength, "the rock strength", true},
    {SoilParam::AlphaR, "alpha r", false},
    {SoilParam::Krm, "krm", false},
    {SoilParam::Eir, "the initial rock modulus", true},
    {SoilParam::Kq, "Kq", false},
    {SoilParam::Kc, "Kc", false},
};
static_assert(std::size(kParams) == kSoilParamCount);

} // namespace

const char* SoilTypeRow::NameOf(SoilParam p) const
{
    // Falls back to the parameter's own name. For example, CohesionTop gives "the undrained shear
    // strength cu" for a clay and "the cohesion at the top" for the API sand.
    const char* own = Use(p).name;
    return own ? own : SoilParamName(p);
}

std::span<const SoilTypeRow> SoilTypes()
{
    return kSoilTypeRows;
}

const SoilTypeRow* FindSoilType(SoilType type)
{
    // A linear search over seven rows. SoilType::NotSet matches no row, so the result is nullptr.
    const auto* it = std::find_if(std::begin(kSoilTypeRows), std::end(kSoilTypeRows),
                                  [type](const SoilTypeRow& r) { return r.type == type; });
    return it == std::end(kSoilTypeRows) ? nullptr : it;
}

const SoilTypeRow* FindSoilTypeByKeyword(std::string_view keyword)
{
    const auto* it = std::find_if(std::begin(kSoilTypeRows), std::end(kSoilTypeRows),
                                  [keyword](const SoilTypeRow& r) { return r.keyword == keyword; });
    return it == std::end(kSoilTypeRows) ? nullptr : it;
}

const SoilTypeRow* SoilTypeOfStratum(SoilModel model, const RuzXebSoil& stratum)
{
    // Under the elastic-plastic model the stratum's own type is ignored, so a stratum left as a
    // soft clay is still read by the elastic-plastic row.
    return FindSoilType(model == SoilModel::ElasticPlastic ? SoilType::ElasticPlastic
                                                           : stratum.GetSoilType());
}

Quantity SoilParamQuantity(SoilModel model, SoilParam p)
{
    // The soft clay row stands for every generated type. Both rows are in the table, so the
    // dereference always has a row. For example, Modulus gives a strain in the other models and a
    // stress in the elastic-plastic one.
    return FindSoilType(model == SoilModel::ElasticPlastic ? SoilType::ElasticPlastic
                                                           : SoilType::SoftClay)
        ->Use(p)
        .quantity;
}

std::span<const SoilParamDef> SoilParams()
{
    return kParams;
}

const char* SoilParamName(SoilParam p)
{
    // p must be one of the thirteen enumerators, because the index is not range-checked.
    return kParams[static_cast<std::size_t>(p)].name;
}

namespace
{
// The field of a parameter, const or not as the stratum is.
template <class Stratum> auto& FieldOf(Stratum& s, SoilParam p)
{
    switch (p)
    {
    case SoilParam::Modulus:
        return s.m_dE;
    case SoilParam::UnitWeight:
        return s.m_dUnitWeight;
    case SoilParam::CohesionTop:
        return s.m_dCohesionTop;
    case SoilParam::CohesionGradient:
        return s.m_dCohesionGradient;
    case SoilParam::K0:
        return s.m_dK0;
    case SoilParam::K1:
        return s.m_dK1;
    case SoilParam::FrictionAngle:
        return s.m_dFrictionAngle;
    case SoilParam::RockStrength:
        return s.m_dRockStrength;
    case SoilParam::AlphaR:
        return s.m_dAlphaR;
    case SoilParam::Krm:
        return s.m_dKrm;
    case SoilParam::Eir:
        return s.m_dEir;
    case SoilParam::Kq:
        return s.m_dKq;
    case SoilParam::Kc:
    // Kc shares its branch with default, so an out-of-range value maps to Kc rather than falling
    // off the end.
    default:
        return s.m_dKc;
    }
}
} // namespace

StoredDouble& SoilParamField(RuzXebSoil& s, SoilParam p)
{
    return FieldOf(s, p);
}

double SoilParamValue(const RuzXebSoil& s, SoilParam p)
{
    return FieldOf(s, p).Value();
}

} // namespace Vexal::Data
