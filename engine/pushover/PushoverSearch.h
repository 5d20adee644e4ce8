#pragma once
// The load search of one pushover point, independent of how a trial is analysed.
//
// A trial applies one lateral load and reports the displacement it produced. The search
// finds the load whose displacement lies within the tolerance of the target by a
// bracketing secant method that halves the load towards the bracket after a trial
// that did not complete.

#include <functional>
#include <vector>

namespace Vexal::Engine
{

class INotifier;

enum class TrialStatus
{
    Completed,  // the analysis completed; the displacement is valid
    Terminated, // the analysis ended with a termination code above 0
    NoResult,   // the analysis wrote no result (for example no load increment)
};

struct TrialOutcome
{
    TrialStatus status = TrialStatus::NoResult;
    double dDisplacement = 0.0;
};

// Runs one complete analysis under the lateral trial load.
using PushoverTrial = std::function<TrialOutcome(double dLoad)>;

struct PushoverSearchSettings
{
    double dInitialLoad1 = 1.0;
    double dInitialLoad2 = -1.0;
    double dTolerance = 1e-6;
    int nMaxIterations = 100;
};

enum class PointOutcome
{
    Solved,          // m_dLoad and m_dDisplacement are the solution
    InitialUnstable, // a trial under an initial load terminated
    NoResult,        // a trial wrote no result
    Degenerate,      // the two bracket trials gave the same displacement, or the load is not finite
    OutsideBracket,  // the target no longer lies within the bracket
    Exhausted,       // no solution within the iteration limit
    Terminated,      // the analysis under the target load terminated (load mode)
    InvalidNode,     // the point's load or displacement node is not a node of the pile
};

struct PointResult
{
    PointOutcome outcome = PointOutcome::NoResult;
    double dLoad = 0.0;         // the last trial load (the solution when solved)
    double dDisplacement = 0.0; // its displacement
    int nTrials = 0;            // analyses run for the point
    // The last trial's result is kept: when the point was solved, and when the search ran
    // out of iterations.
    bool bStoreLastTrial = false;

    bool Solved() const { return outcome == PointOutcome::Solved; }
};

inline constexpr const char* kPushoverUnstableText =
    "Pile design not stable for initial pushover iteration.";

// Finds the load that gives the target displacement. pNotifier (null in automation) shows
// the message of an initial trial that terminates.
PointResult SolveForTargetDisplacement(double dTarget, const PushoverSearchSettings& settings,
                                       const PushoverTrial& trial, INotifier* pNotifier);

// Applies the target load in one analysis.
PointResult AnalyseForTargetLoad(double dLoad, const PushoverTrial& trial);

// The largest moment (by magnitude, with its sign) of each pile section, sections in the
// order in which they first appear down the pile. The first node of a section also counts
// for the section above it. vSections holds each node's section number.
std::vector<double> SectionMaxMoments(const std::vector<double>& vMoments,
                                      const std::vector<int>& vSections);

} // namespace Vexal::Engine
