#pragma once
// The model's named codes. Each enumerator carries the number that the data
// files, the automation interface and the records store, so a code converts to
// and from its stored number without a table:
//
//     const SoilModel m = model.m_General.GetSoilModel();   // typed
//     file.WriteInt(ToStored(m));                           // at the file edge
//
// A stored number that names no enumerator still round-trips unchanged (the
// enumerations are int-based); code that switches on one keeps a default.
// The records keep their stored members as numbers; their typed accessors and
// the readers, writers and automation methods are the only places that convert.

#include <type_traits>

namespace Vexal::Data
{

// The model's soil mode.
enum class SoilModel : int
{
    ElasticPlastic = 0,
    SpecifiedPY = 1,
    GeneratedPY = 2,
};

// The soil type of a stratum (generated p-y curves use 1 to 6).
enum class SoilType : int
{
    NotSet = -1,
    ElasticPlastic = 0,
    SoftClay = 1,
    StiffClay = 2,
    SandReese = 3,
    SandApi = 4,
    WeakRock = 5,
    StrongRock = 6,
};

enum class AnalysisType : int
{
    Standard = 0,
    Pushover = 1,
};

// What the pushover curves are plotted against: the load found for each
// specified pile displacement, or the displacement under each specified load.
enum class PushoverCurveType : int
{
    Loads = 0,
    Displacements = 1,
};

// Whether the pile is entered node by node or by levels that the node
// generator turns into nodes.
enum class PileInput : int
{
    ByLevel = 0,
    ByNode = 1,
};

// What the load increments apply.
enum class IncrementType : int
{
    LoadOnly = 0,
    DisplacementOnly = 1,
    LoadAndDisplacement = 2,
};

enum class LoadCase : int
{
    Static = 0,
    Cyclic = 1,
};

// Kind of an applied load, for its partial factor.
enum class LoadType : int
{
    Permanent = 1,
    Variable = 2,
};

enum class LoadEffect : int
{
    Disturbing = 1,
    Restoring = 2,
};

// Whether a stratum is drained; it chooses the cohesion's partial factor. Any number
// other than Drained counts as undrained.
enum class Drainage : int
{
    Drained = 1,
    Undrained = 2,
};

// The use flag of the model's partial factors: NotUsed leaves the design values equal to
// the stored ones, any other number applies the factors; the tables and the general-data
// form show the factors as used when the flag is Used.
enum class PartialFactorUse : int
{
    NotUsed = 0,
    Used = 1,
};

// The bending axis of the general data, numbered as its radio group (the general data
// store it as a flag, set for Y).
enum class BendingAxis : int
{
    Y = 0,
    Z = 1,
};

// How an analysis run ended; stored in the last increment result.
enum class Termination : int
{
    Completed = 0,
    DataError = 1,
    PileStiffnessSingular = 2,
    TotalStiffnessSingular = 3,
    NoConvergence = 4, // deflection limit exceeded or no convergence
};

// The items of the input and output explorers. Their numbers key the explorers'
// refresh requests, the undo callback and the report's output item.
enum class ExplorerItem : int
{
    // input
    Titles = 1,
    Units = 2,
    GeneralData = 3,
    ConvergenceControl = 4,
    PartialFactors = 5,
    NodeLevels = 6,
    SoilData = 7,
    ModificationFactors = 8,
    MomentCurvature = 9,
    Sections = 10,
    PileProperties = 11,
    Groundwater = 12,
    PushoverData = 13,
    Loads = 14,
    Restraints = 15,
    Surcharges = 16,
    // refresh requests that rebuild the whole input tree (as GeneralData does)
    RefreshInput = 0,
    RebuildInputTree = 1257,
    // refresh request: rebuild the output tree (results deleted, general data changed)
    RebuildOutput = 17,
    // output (20 and 41 name nothing and are never offered)
    TextGroup = 18,
    AllInputAndResults = 19,
    AllInput = 21,
    OutTitles = 22,
    OutGeneralData = 23,
    OutConvergenceControl = 24,
    OutPartialFactors = 25,
    OutNodeLevels = 26,
    OutSoilData = 27,
    OutModificationFactors = 28,
    OutMomentCurvature = 29,
    OutSections = 30,
    OutPileProperties = 31,
    OutGroundwater = 32,
    OutPushoverData = 33,
    OutLoads = 34,
    OutRestraints = 35,
    OutSurcharges = 36,
    GeometryAndInitialState = 37,
    Results = 38,
    Graphics = 39,
    ChartsGroup = 40,
    ForceVsDisplacement = 42,
    MaxMomentVsDisplacement = 43,
    RotationVsDisplacement = 44,
    ForceVsMaxMoment = 45,
    MaxMomentVsLateralLoad = 46,
    RotationVsLateralLoad = 47,
    DisplacementVsMaxMoment = 48,
    // refresh request: rebuild the output tree after an analysis
    AnalysisFinished = 49,
};

// The stored number of a code.
template <class E>
requires std::is_enum_v<E>
constexpr int ToStored(E code)
{
    return static_cast<int>(code);
}

// The code of a stored number (any number is kept, named or not).
template <class E>
requires std::is_enum_v<E>
constexpr E FromStored(int stored)
{
    return static_cast<E>(stored);
}

} // namespace Vexal::Data
