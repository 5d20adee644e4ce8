#pragma once
// The one way to analyse a model in stored units, for every caller (the document,
// the desktop's progress view, the batch tool, automation): check the data, scale to
// the engine's units, run a standard or a pushover analysis by the general data's
// analysis type, scale back on every way out, and say what happened.

#include "engine/checks/AnalysisSize.h"
#include "engine/checks/DataChecks.h"
#include "model/Codes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
class RuzXebResult;
} // namespace Vexal::Data

namespace Vexal::Engine
{

class IAnalysisProgress;
class INotifier;

// What every caller says of an increment whose iteration stopped at the iteration limit.
inline constexpr const char* kNotConvergedAtLimit = "not converged at the iteration limit";

// How one stored load increment (or pushover point) ended.
struct IncrementStatus
{
    int number = 0;      // 1-based
    int termination = 0; // 0: completed; else the termination code (TerminationCode)
    std::string message; // the engine's last message for it, when it has one
    // > 0: the iteration stopped at this limit with regular matrices. The run keeps such
    // an increment (termination 0, accumulated like a converged one), but its
    // deflections do not satisfy the p-y curves within the tolerances.
    int iterationLimit = 0;
    double displacementError = 0; // m: left by its last iteration (with iterationLimit)
    double pressureError = 0;     // Pa: left by its final pass (with iterationLimit)
    std::string errorsLeft;       // those two in the model's units, for the user

    bool Converged() const
    {
        return termination == Data::ToStored(Data::Termination::Completed) && iterationLimit == 0;
    }
    // "converged", "not converged at the iteration limit (...)", "termination code 4: ..."
    std::string Describe() const;
};

// How a stored result ended, from its termination code and its iteration lines: an
// increment that reached the iteration limit holds two lines of its last iteration (the
// line at the limit and the final pass), a converged one never does. Works the same on
// results read from a file.
IncrementStatus StatusOfResult(const Data::XebData& model, const Data::RuzXebResult& result,
                               int number);

// Whether a result's termination code 3 is the refusal of a total stiffness that was
// factorised but whose condition estimate passed the limit: nothing failed to invert, and
// its message lines say so ("The total stiffness cannot be solved to sound precision with
// N nodes (condition estimate ..."). False for a factorisation that failed (its lines hold
// " ** Failed to invert total stiffness matrix **"), for any other code, and for a result
// without such a line (files of programs that had no such refusal). Works the same on
// results read from a file.
bool IsPrecisionRefusal(const Data::RuzXebResult& result);

struct AnalysisOutcome
{
    CheckReport checks; // the data checks' lines (empty when not checked)
    // The checks found errors: nothing ran, nothing changed. Or the run ran out of memory
    // (outOfMemory, one more line in checks): nothing of it is kept.
    bool refused = false;
    bool outOfMemory = false;
    bool failed = false;   // the run broke off: no results are kept
    std::string failure;   // why it broke off
    bool pushover = false; // a pushover analysis ran
    int termination = 0;   // of a standard run
    std::vector<IncrementStatus> increments;
    std::vector<std::string> pushoverFailures; // one line per pushover point not solved
    // Results that are possible but extreme enough to doubt the model (a deflection
    // beyond the pile's length): told, not refused.
    std::vector<std::string> warnings;

    // True only when the run completed, every increment converged and every pushover
    // point was solved.
    bool Sound() const;
    // Every line a caller should show for an outcome that is not sound.
    std::vector<std::string> Problems() const;
};

struct AnalysisOptions
{
    bool check = true; // run the data checks first
    // With the checks: refuse a model whose estimated memory or work is beyond the
    // machine's capacity (engine/checks/AnalysisSize.h); the desktop asks instead.
    bool checkSize = true;
    std::optional<AnalysisCapacity> capacity; // instead of MachineCapacity() (tests)
    IAnalysisProgress* progress = nullptr;    // progress of the standard runs
    INotifier* notifier = nullptr;            // the pushover driver's messages
    std::function<void(Data::XebData&)> pass; // replaces the standard run (tests)
};

// Analyses model (in stored units). Old results are cleared when the run starts.
AnalysisOutcome AnalyseModelChecked(Data::XebData& model, const AnalysisOptions& options = {});

// The warnings of a model's results that are possible but extreme (a deflection beyond
// the pile's length), in the model's units; AnalyseModelChecked fills
// AnalysisOutcome::warnings with them, a caller that runs the analysis itself asks here.
std::vector<std::string> ExtremeResultWarnings(const Data::XebData& model);

} // namespace Vexal::Engine
