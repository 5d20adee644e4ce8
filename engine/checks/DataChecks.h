#pragma once
// The checks of a model before an analysis: one line per finding, errors and warnings.
//
// The analysis progress view writes every line into its log, refuses to proceed while
// an error was found, and shows "OK" beside "Checking data :" otherwise. The checks run
// on the model as stored (not scaled to the engine's units).

#include <string>
#include <vector>

#include "platform/core/Unit.h"

namespace Vexal::Data
{
class XebData;
class CSection;
} // namespace Vexal::Data

namespace Vexal::Engine
{

struct CheckLine
{
    bool bError = false; // error (blocks the analysis) or warning
    std::string sText;

    bool operator==(const CheckLine&) const = default;
};

struct CheckReport
{
    std::vector<CheckLine> vLines;
    bool bErrors = false;

    // "OK" is shown when no error was found (warnings may exist).
    bool Ok() const { return !bErrors; }
};

// Runs every check in order; no check stops the others.
CheckReport CheckAnalysisData(const Data::XebData& model);

// A stored value as a message names it: in the user's unit of its quantity, with its
// label ("-5000 kN/m"; "nan" and "inf" as such).
std::string ShownValue(const Data::CUnit& units, double stored, Data::Quantity q);

// Limits on the work one analysis may ask for; a model beyond them is refused.
inline constexpr int kMaxIncrements = 1000;  // load increments per run
inline constexpr int kMaxIterations = 10000; // iterations per increment
// Nodes of the pile. A 30 m pile of EI 1e6 kN·m² in soil of 1e4 kPa stays within the
// precision the run checks (engine/PrecisionCheck.h) up to about 16,000 nodes; stiffer
// piles in softer soil may stop earlier with termination code 3, whose message names the
// node count the pile can take (never more than this limit).
inline constexpr int kMaxAnalysisNodes = 5000;
inline constexpr int kMaxPushoverPoints = 1000; // points of a pushover curve
// The physical range of a pile section's width (m) and bending stiffness EI (N·m²): from
// a thin bar (EI of a 10 mm steel bar is about 100 N·m²) to a pile of 20 m (a solid one
// of concrete about 3e14 N·m²). A value outside it is a mistake in the data: the run would
// divide by it or lose the soil beside it.
inline constexpr double kMinSectionWidth = 0.001;
inline constexpr double kMaxSectionWidth = 20.0;
inline constexpr double kMinSectionEI = 1.0;
inline constexpr double kMaxSectionEI = 1e15;
// The largest surcharge pressure (Pa, 1 GPa) taken as meant; more is a mistake in the data.
inline constexpr double kMaxSurcharge = 1e9;
// The relative tolerance at each end of a bound on a stored value (see WithinBounds).
inline constexpr double kBoundTolerance = 1e-9;

// Whether a stored (SI) value lies from lo to hi, each end widened by kBoundTolerance of
// itself: a bound typed in another unit converts to a value a few units in the last place
// beyond it (20 m typed as 65.61679790026247 ft is 20.000000000000004 m) and is the bound
// as meant. Not a number lies outside; so do the infinities (against finite bounds).
bool WithinBounds(double value, double lo, double hi);

// Bundles of bars a section holds (over every component, its general and template bar
// groups; a list of single bars, which a file may hold without its groups, counts as at
// least one bundle per MaxBarsPerBundle bars). The data checks refuse a section that the
// nodes use with more than MaxBundlesPerSection, the most a typed or generated section
// may hold, whatever the file gave.
long long SectionBundles(const Data::CSection& section);
// The largest angle of internal friction (degrees) taken as meant for a sand.
inline constexpr double kMaxSandFrictionAngle = 50.0;
// The lines kept of one check; further findings are counted in one last line.
inline constexpr int kMaxCheckLines = 1000;

// Texts of the checks, as written into the log.
namespace CheckText
{
inline constexpr const char* NodesNotDescending = "ERROR: Nodes not in descending order";
inline constexpr const char* SpacingVaries =
    "WARNING : Node spacing varies more than recommended - may cause instability";
inline constexpr const char* PartialFactorsWithSoilDisp =
    "WARNING : Partial factors have been selected in conjunction with soil displacement";
inline constexpr const char* PileNotContinuous = "ERROR : Pile is not continuous. Please check "
                                                 "the diameter and EI values for the sections in "
                                                 "use.";
inline constexpr const char* NoSections = "ERROR : No pile sections have been created";
inline constexpr const char* InsufficientCurves = "ERROR : Insufficient PY curves in Soil Data";
inline constexpr const char* ExcessiveCurves = "WARNING : Excessive PY curves in Soil Data";
inline constexpr const char* SoilNotContinuous = "ERROR : Soil not defined continuously down pile";
inline constexpr const char* PhiAbove40[] = {
    "ERROR: The following nodes lie in sands whose angle of internal",
    "friction is above 40\u00b0.  API RP2A 21st Edition does not provide C or k",
    "coefficients for such high values. An analysis cannot be performed."};
inline constexpr const char* PhiBelow20[] = {
    "ERROR: The following nodes lie in sands whose angle of internal",
    "friction is below 20\u00b0. API RP2A 21st Edition does not provide C or k",
    "coefficients for such low values. An analysis cannot be performed."};
inline constexpr const char* Phi20To29[] = {
    "WARNING: The following nodes lie in sands whose angle of internal",
    "friction is above 20\u00b0 but below 29\u00b0.  API RP2A 21st Edition does not",
    "provide k coefficients for values in that range.  Xeb calculates such k",
    "coefficients using an angle of internal friction of 29\u00b0."};
inline constexpr const char* RockLoadCase =
    "WARNING : Xeb does not consider the type of load case temp.e. static or cyclic, if the soil "
    "type is weak or strong rock.";
inline constexpr const char* NegativeLateral = "Lateral stiffnesses must not be negative.";
inline constexpr const char* NegativeRotational = "Rotational restraints must not be negative.";
inline constexpr const char* PushoverDataNeeded =
    "ERROR : Pushover data necessary for Pushover analysis type";
inline constexpr const char* PushoverLevelOutside =
    "ERROR: Pushover data table references level outside pile length";
inline constexpr const char* PushoverNodeOutside =
    "ERROR: Pushover data table references node outside pile length";
inline constexpr const char* Ok = "OK";
} // namespace CheckText

} // namespace Vexal::Engine
