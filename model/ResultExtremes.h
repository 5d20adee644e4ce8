#pragma once
// The extremes of stored results: the one place where the largest and smallest deflection,
// rotation, moment and shear of a run are found. Every figure the program states as an
// extreme (the report's table of extremes, the envelopes, the automation methods, the
// summary of a file, the batch tool's notes) is read from here.

#include "model/Results.h"

#include <vector>

namespace Vexal::Data
{

enum class ResultQuantity
{
    Deflection,
    Rotation,
    Moment,
    Shear,
};

// The values of a quantity at a node: the deflection and the rotation once; the moment and
// the shear on both sides of the node, the side above first (the moment, then the moment
// less the moment step; the shear above, then the shear below). Both sides count at every
// node: where they agree the second changes nothing. Returns the number of values (1 or 2).
int NodeResultValues(const RuzXebNodeResult& r, ResultQuantity q, double values[2]);

// One extreme: its value and where it was first met (0-based increment and node result).
struct ResultExtreme
{
    double value = 0.0;
    int increment = -1;
    int node = -1;
    bool Found() const { return node >= 0; }
};

struct ResultExtremes
{
    // Start values: what an extreme is when no value was met.
    ResultExtreme min{1e20}, max{-1e20};
    // A value that is not a number was met (and left out of the extremes).
    bool notANumber = false;

    // The extreme of the largest magnitude: the maximum when its magnitude exceeds the
    // minimum's, else the minimum (so an equal magnitude gives the negative one).
    const ResultExtreme& Largest() const;
};

// The extremes of a quantity over increments first to last (0-based, both included; last
// beyond the results is the last result) and over every node result (node -1) or the node
// result of that index. A value greater than the maximum so far, or smaller than the
// minimum, takes its place: the first occurrence of an extreme keeps it.
ResultExtremes ExtremesOfResults(const std::vector<RuzXebResult>& results, ResultQuantity q,
                                 int first, int last, int node = -1);

} // namespace Vexal::Data
