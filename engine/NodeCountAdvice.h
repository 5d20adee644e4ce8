#pragma once
// The node count a refused pile can take, shown on the pile itself at that count.
//
// A pile whose total stiffness cannot be solved to sound precision is told how many nodes
// to use. The pile at a smaller count is the one the user gets by asking for it. Where the
// program makes the nodes from the pile's levels, that is the node generator's pile with
// its maximum number of nodes set to the count: graded, with a node at every fixed level
// (and none at all where the generator needs more nodes than that). Where the user defines
// the nodes, it is the same length cut into evenly spaced nodes, each node taking the
// section (width and bending stiffness) of the pile at its level, so that sections that
// change along the pile change at the new nodes as the levels fall (an alternating pattern
// stays where the new levels keep it, and is lost, or turned, where they do not). Each
// count named was built, its stiffness factorised and its condition estimated as a run
// does it.

#include "engine/PrecisionCheck.h"

#include <functional>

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

// Whether the program makes the model's nodes from its levels before a run (input by level,
// with two or more pile levels), as the desktop's Analyse does.
bool HasGeneratedNodes(const Data::XebData& model);

// The node generator's pile of the model with its general data's maximum number of nodes
// set to maxNodes (no messages), each node with its section's width and EI, as before a
// run; the nodes' EI copies in the engine's units when the model is in them. False when
// the generator gives no pile of at most maxNodes nodes: it refuses that maximum (the nodes
// are then as they were), or its fixed levels alone are more (the nodes are then those).
// The maximum stays set, and a stratum top the generator raised clear of a fixed level
// stays raised.
bool GenerateAtMaximumNodes(Data::XebData& model, int maxNodes);

// The verdict on the stiffness of a model (in the engine's units) at the nodes it holds, as a
// run finds it (CAnalysisRun::ProbeStiffness). The model is the probe's own to change.
using ModelProbe = std::function<StiffnessVerdict(Data::XebData&)>;

// For a run of the model (in the engine's units) that was refused: estimate is its
// condition estimate, 0 when its total stiffness could not be factorised. Each count tried
// is built on a copy of the model without its results (GenerateAtMaximumNodes where
// HasGeneratedNodes, else RegenerateAtNodeCount) and probed to its condition estimate; a
// count the generator cannot reach ends the search. The model itself is only read.
NodeCountAdvice AdviseNodeCountOfModel(const Data::XebData& model, double estimate, int nodeLimit,
                                       const ModelProbe& probe);

} // namespace Vexal::Engine
