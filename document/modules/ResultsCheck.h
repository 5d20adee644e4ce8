#pragma once
// Stored results checked against the model read beside them: results whose counts or node
// levels are not those of the model were made from another one, and are no results.

#include "document/modules/XebDataFile.h"

namespace Vexal::Data
{

// Adds to state's results problems (and sets resultsFailed) what the stored results hold
// that the model cannot have given: a completed increment without one node result per node
// of the model, at the nodes' levels (an increment that stopped early may hold none), or
// without one force per restraint; more pushover points than targets, a point of a target
// the model lacks, or a point without one largest moment per pile section of its nodes;
// sand coefficients that are not one per node. A model read only in part is not checked:
// its results are set aside whatever they hold.
void CheckStoredResults(const XebData& model, ModuleReadState& state);

} // namespace Vexal::Data
