#pragma once
// The node count a refused pile can take, shown on the pile itself at that count.
//
// A pile whose total stiffness cannot be solved to sound precision is told how many nodes
// to use. The pile at a smaller count is the one the user gets by asking for it: the same
// length cut into evenly spaced nodes, each node taking the section (width and bending
// stiffness) of the pile at its level, so that sections that change along the pile change
// at the new nodes as the levels fall (an alternating pattern stays where the new levels
// keep it, and is lost, or turned, where they do not). Each count named was built, its
// stiffness factorised and its condition estimated as a run does it.

#include "engine/PrecisionCheck.h"

namespace Vexal::Data
{
class XebData;
}

namespace Vexal::Engine
{

// Replaces the model's nodes by `nodes` evenly spaced nodes from the level of its first
// node to that of its last (nodes >= 2). Node j takes the section of the last old node at or
// above its level (the element below an old node has that node's section), with its width
// and bending stiffness. Restraints, loads (with their soil displacements) and pushover
// points move to the new node nearest the level of their old node; a stratum starts at the
// first new node at or below the level of its old top node (one past the last when none
// is); with specified p-y curves, each new node takes the curve of the old node nearest
// to it. Works on a model in stored or in the engine's units alike.
void RegenerateAtNodeCount(Data::XebData& model, int nodes);

// For a run of the model (in the engine's units) that was refused: estimate is its
// condition estimate, 0 when its total stiffness could not be factorised. Each count tried
// is regenerated on the model (RegenerateAtNodeCount) and probed to its condition estimate
// (CAnalysisRun::ProbeStiffness); the model is given back as it was, results and all.
NodeCountAdvice AdviseNodeCountOfModel(Data::XebData& model, double estimate, int nodeLimit);

} // namespace Vexal::Engine
