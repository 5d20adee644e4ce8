#pragma once
// What an analysis will ask of the machine, told before it runs: the memory its results
// take and the work of its iterations. A model within every count limit may still be
// too big for the machine it runs on (3,000 nodes times 1,000 increments keep three
// million node results); the batch tool and automation refuse such a model, the desktop
// asks first.

#include <string>
#include <vector>

namespace Vexal::Data
{
class XebData;
}

namespace Vexal::Engine
{

struct AnalysisEstimate
{
    double bytes = 0; // memory of the results and of the run's own working data
    double work = 0;  // node iterations at most: nodes × increments × iterations (× points)
};

struct AnalysisCapacity
{
    double bytes = 0; // memory the program can still take
    double work = 0;  // node iterations a run may take
};

// The most node iterations a run may take: about an hour at the slowest.
inline constexpr double kMaxAnalysisWork = 1e9;

AnalysisEstimate EstimateAnalysis(const Data::XebData& model);

// The memory this process can still take (the smaller of the memory the system has
// available and the room left under the address-space limit) and kMaxAnalysisWork.
AnalysisCapacity MachineCapacity();

// The line of a run that ran out of memory all the same, with the estimate's words.
std::string OutOfMemoryLine(const Data::XebData& model, const AnalysisCapacity& capacity);

// One "ERROR: ..." line for each estimate beyond the capacity, naming both; empty when
// the analysis fits.
std::vector<std::string> CheckAnalysisSize(const Data::XebData& model,
                                           const AnalysisCapacity& capacity);

} // namespace Vexal::Engine
