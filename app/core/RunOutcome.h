#pragma once
// What a finished analysis run left in the model, increment by increment, and the
// lines of the iteration log, told the user in the units of the analysed model.

#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
class CUnit;
} // namespace Vexal::Data

namespace Xeb
{

// An increment that did not converge or that ended with another termination code. The
// engine accepts an increment that reaches the iteration limit with regular matrices
// (termination code 0); its log then holds two lines at the limit.
struct IncrementProblem
{
    int increment = 0;      // 1-based
    int termination = 0;    // the stored termination code
    int iterationLimit = 0; // > 0: accepted at this iteration limit, not converged
    std::string errorsLeft; // with iterationLimit: the errors its last iteration left
    std::string message;    // the engine's last message for it ("" none)
};

struct RunOutcome
{
    int planned = 0; // load increments asked for (standard analysis), 0 for a pushover
    int stored = 0;  // increment results stored
    std::vector<IncrementProblem> problems;
    // Every planned increment was stored and every stored one converged.
    bool Sound() const { return problems.empty() && stored >= planned; }
    // The closing lines of a run: "Analysis Complete" when sound, else one line per
    // increment that failed or was never reached (and one more with the errors left for
    // one not converged at the iteration limit).
    std::vector<std::string> Lines() const;
};

// Reads the outcome of the last run from the model's results (stored units).
RunOutcome OutcomeOfRun(const Vexal::Data::XebData& model);

// The iteration log: column headings (two lines) and one row per iteration line of the
// engine (iteration, largest increment displacement in m, its node, displacement error
// in mm, pressure error in kPa), in the given display units and fixed widths so that
// the rows stand under the headings in a fixed-pitch font.
struct IterationLogUnits
{
    std::string displacement = "mm"; // label of the displacement unit
    double displacementPerMetre = 1000.0;
    std::string pressure = "kPa";
    double pressurePerPascal = 0.001;
};
// The log's units of a model: those of its own unit set, as its report uses.
IterationLogUnits IterationLogUnitsOf(const Vexal::Data::CUnit& units);
std::string IterationLogHeading(const IterationLogUnits& units);
std::string IterationLogRow(const double values[5], const IterationLogUnits& units);

} // namespace Xeb
