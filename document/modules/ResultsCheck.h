#pragma once
// Stored results checked against the model read beside them: results whose counts or node
// levels are not those of the model were made from another one, and are no results.

#include "document/modules/XebDataFile.h"

namespace Vexal::Data
{

// Adds to state's results problems (and sets resultsFailed) what the stored results hold
// that the model cannot have given: a completed increment without one node result per node
// of the model, at the nodes' levels (an increment that stopped early may hold none; the
// mark of a level not stored only where the result's layout held none), or without one force
// per restraint; more increments than the analysis makes (a standard one those the model
// plans, a pushover one a target at most); a completed increment whose forces and moments at
// the nodes (the steps of the shear and the moment steps) are not the model's loads at that
// increment under its increment rule and partial factors, or whose restraint forces are not
// its restraints' at the node's deflection and rotation; more pushover points than targets, a
// point of a target the model lacks or out of the targets' order, a point without one largest
// moment per pile section of its nodes, or one that no increment carries (its trial load at
// its target's load node, its displacement there); sand coefficients that are not one per
// node. A model read only in part is not checked: its results are set aside whatever they
// hold. What the results cannot show (the soil, the sections' stiffness) is not checked.
void CheckStoredResults(const XebData& model, ModuleReadState& state);

} // namespace Vexal::Data
