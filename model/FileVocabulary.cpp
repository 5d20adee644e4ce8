/*
 * Registers the program's JSON member names and its module keys with the platform's registries,
 * once per process. kNames pairs each JsonNameID with a member name, and kModules gives each
 * module key a member name, a description and a current version. RegisterFileVocabulary walks both
 * tables inside a function-local static initialiser, so the work runs on the first call only. If a
 * registration is refused, the call throws std::logic_error naming the entry.
 */
#include "model/FileVocabulary.h"

#include "platform/core/JsonNames.h"
#include "platform/core/KeyParam.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Vexal::Data
{

namespace
{

// The entries are grouped by subject, not sorted, and are registered in array order. These ids are
// the ones the records pass to StorageName; General.cpp, for example, uses 428 ("GeneralData"),
// 1576 ("SteelCode") and 1700 ("SteelModulus"). A repeated id or name makes RegisterJsonName
// return false, and registration then throws with that name.
constexpr std::pair<JsonNameID, const char*> kNames[] = {
    // Sections, tables
    {60, "BarInputs"},
    {135, "CodeKeyword"},
    {232, "EffectiveWidth"},
    {297, "SectionEI"},
    // API sand coefficients
    {404, "ApiA"},
    {405, "ApiC1"},
    {406, "ApiC2"},
    {407, "ApiC3"},
    {408, "ApiUnitWeight"},
    {409, "ApiH"},
    {410, "ApiK"},
    {411, "ApiPu"},
    {412, "ApiPud"},
    {413, "ApiPus"},
    // p-y adjustments
    {397, "AdjustedDepthAbove"},
    {398, "AdjustedPuStar"},
    {399, "AdjustedPuStarBelow"},
    {400, "AdjustedPuStarAbove"},
    {401, "AdjustedVerticalStress"},
    {402, "AdjustmentApplies"},
    {431, "PuStarIntegral"},
    {470, "UnadjustedPu"},
    {510, "RealDepthBelow"},
    {511, "RealVerticalStress"},
    // General data
    {403, "AnalysisType"},
    {415, "BendingAxis"},
    {416, "ConcreteCode"},
    {421, "SoilEFactor"},
    {428, "GeneralData"},
    {429, "IncrementType"},
    {430, "InputByNode"},
    {434, "LoadCase"},
    {446, "MaxNodes"},
    {447, "MaxNodeSpacing"},
    {462, "SpacingRatio"},
    {465, "NumIncrements"},
    {480, "ReservedFactor"},
    {485, "InitialLoad1"},
    {501, "InitialLoad2"},
    {502, "PushoverTolerance"},
    {503, "PushoverCurveType"},
    {508, "LayeredSoilAdjustment"},
    {537, "SoilModel"},
    {1576, "SteelCode"},
    {1700, "SteelModulus"},
    // Convergence control
    {417, "ConvergenceControl"},
    {418, "DampingCoefficient"},
    {419, "DisplacementTolerance"},
    {444, "MaxIncrementalDisplacement"},
    {445, "MaxIterations"},
    {504, "PressureTolerance"},
    // Legacy section list
    {423, "TableNumber"},
    {424, "ExplicitSection"},
    {425, "ExplicitWidth"},
    {426, "ExplicitEI"},
    {427, "Sections"},
    {522, "SectionName"},
    {523, "SectionKind"},
    // Pile levels and nodes
    {422, "EI"},
    {433, "Level"},
    {476, "Width"},
    {477, "SectionNumber"},
    // Moment curvature
    {448, "Curvature"},
    {449, "Moment"},
    {450, "Points"},
    {463, "NumPoints"},
    {1206, "MomentCurvatureTable"},
    {1212, "TableName"},
    // Loads
    {435, "LoadValues"},
    {436, "LoadEffect"},
    {437, "LoadType"},
    {438, "LoadLevel"},
    {439, "LoadNode"},
    {441, "Force"},
    {442, "AppliedMoment"},
    {443, "SoilDisplacement"},
    // Restraints
    {486, "RestraintLevel"},
    {487, "RestraintNode"},
    {488, "LateralStiffness"},
    {489, "RotationalStiffness"},
    {490, "ThirdStiffness"},
    {518, "Stiffness"},
    // Modification factors, surcharges
    {478, "Factor"},
    {479, "ModificationFactor"},
    {548, "Surcharge"},
    {549, "SurchargeLevel"},
    {550, "SurchargePressure"},
    // Partial factors
    {420, "UserSet"},
    {471, "PartialFactors"},
    {472, "Factors"},
    {473, "SetName"},
    {474, "UsePartialFactors"},
    {552, "UnfavourablePermanent"},
    {553, "UnfavourableVariable"},
    // Pushover
    {482, "TargetDisplacement"},
    {483, "DisplacementLevel"},
    {484, "DisplacementNode"},
    {491, "TargetLoad"},
    {492, "TargetLoadLevel"},
    {493, "TargetLoadNode"},
    {495, "CurveDisplacement"},
    {496, "CurveLoad"},
    {497, "TargetNumber"},
    {498, "SectionMoments"},
    {499, "NumSectionMoments"},
    {500, "CurveRotation"},
    // Increment results
    {432, "MessageLines"},
    {454, "NodeResults"},
    {466, "NumMessageLines"},
    {467, "NumNodeResults"},
    {468, "NumPYAdjustments"},
    {469, "NumRestraintForces"},
    {507, "PYAdjustments"},
    {512, "Termination"},
    {513, "ReservedStatus"},
    {514, "RestraintForces"},
    // Node results
    {453, "BendingMoment"},
    {455, "Deflection"},
    {456, "State"},
    {457, "SoilPressure"},
    {458, "MomentStep"},
    {459, "Rotation"},
    {460, "ShearAbove"},
    {461, "ShearBelow"},
    // Restraint forces
    {515, "RestraintMoment"},
    {517, "RestraintForce"},
    // Soil strata
    {525, "AlphaR"},
    {526, "CohesionGradient"},
    {527, "CohesionTop"},
    {528, "Drained"},
    {529, "Eir"},
    {530, "E"},
    {531, "Identifier"},
    {532, "K0"},
    {533, "K1"},
    {534, "Kc"},
    {535, "Kq"},
    {536, "Krm"},
    {538, "Name"},
    {539, "TopNode"},
    {540, "FrictionAngle"},
    {541, "CalculateCoefficients"},
    {542, "Qur"},
    {543, "TopLevel"},
    {544, "SoilType"},
    {545, "UnitWeight"},
    // Files, pile sections, water
    {1287, "XebDataFile"},
    {1350, "PileSection"},
    {1753, "Water"},
};

// One module's registration data, passed field by field to RegisterKeyInfo.
struct ModuleEntry
{
    // The module key. Each key in kModules is a distinct 206xxx number.
    int key;
    const char* name;        // JSON member name
    const char* description; // module description
    int version;             // current module version
};

// Registered in array order, after all the names. GeneralData's version 15 equals the first text
// version for which RuzXebGeneral::Read also reads the concrete and steel codes.
constexpr ModuleEntry kModules[] = {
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

} // namespace

// Safe to call any number of times. Only the first call registers anything, and later calls return
// at once.
void RegisterFileVocabulary()
{
    // C++ runs a function-local static's initialiser only once, even with concurrent callers. If
    // the initialiser throws, the static counts as uninitialised, and the next call runs the
    // lambda again.
    static const bool done = []
    {
        // Names go first, so every member name is already known before any module key is
        // registered.
        for (const auto& [id, name] : kNames)
            if (!RegisterJsonName(id, name))
                throw std::logic_error(std::string("JSON name already taken: ") + name);
        // A false return from RegisterKeyInfo is treated as a clash with a key already taken.
        for (const ModuleEntry& m : kModules)
            if (!RegisterKeyInfo(m.key, m.name, m.description, m.version))
                throw std::logic_error(std::string("module key already taken: ") + m.name);
        // The value only gives the static something to hold, and the cast below keeps the
        // otherwise unused variable quiet.
        return true;
    }();
    (void)done;
}

} // namespace Vexal::Data
