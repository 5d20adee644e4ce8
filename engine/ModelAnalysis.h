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
}

namespace Vexal::Engine
{

class IAnalysisProgress;
class INotifier;

// How one stored load increment ended.
struct IncrementStatus
{
    int number = 0;      // 1-based
    int termination = 0; // 0: converged; else the termination code (TerminationCode)
    std::string message; // the engine's last message for it, when it has one

    bool Converged() const { return termination == Data::ToStored(Data::Termination::Completed); }
};

struct AnalysisOutcome
{
    CheckReport checks;    // the data checks' lines (empty when not checked)
    bool refused = false;  // the checks found errors: nothing ran, nothing changed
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
