#pragma once
// How far the solution of a band system can be trusted, and what the run does about it.
// The factorisation of the total stiffness is backward stable, so a small residual proves
// nothing; the error of the solution is bounded by the condition number times the
// rounding unit. A long pile cut into very many short elements puts bending terms that
// grow as 1/h³ beside soil springs that shrink as h on one diagonal: the condition grows
// as n⁴, and the soil's share of the diagonal is lost to rounding. The deflections carry
// that error in the pile's softest modes (its sway and tilt on the springs), and the
// moments and shears, summed from the soil forces down the pile, carry it many times
// over: at a condition of 4e13 the head deflection was 1e-3 off, the moments 2e-2 of their
// peak. The run estimates the condition once, after the first factorisation; above
// kRefineConditionEstimate solves are refined (the residual of the pile's equations worked
// out in double-double arithmetic from the elements and springs themselves, not from the
// rounded matrix): with one step of refinement the iterates that may be kept, with more
// every solve; above kMaxConditionEstimate the run is refused.

#include "engine/BandMatrix.h"

#include <functional>
#include <vector>

namespace Vexal::Engine
{

// Measured on beams on springs (10 to 60 m, EI 1e4 to 1e7 kN·m², springs 1e2 to 1e5 kPa,
// 1,000 to 8,000 nodes, head force and moment) against the same runs refined to
// convergence: the largest error of the deflections, rotations, soil pressures, moments
// and shears, relative to each profile's peak, stays below the larger of 3e-5 and
// 2.5e-15 times the estimate unrefined; each refinement step multiplies it by at most
// about 1e-17 times the estimate.
//
// Up to this estimate a solve is taken as it is (errors below 2.5e-4, in practice 1e-4);
// the runs of ordinary piles stay on this side, and their results are those of the
// solve alone to the bit.
inline constexpr double kRefineConditionEstimate = 1e11;
// The largest estimate a run accepts: three steps of refinement leave errors below 1e-5
// of each profile's peak (1e-6 measured); beyond it refinement itself stops converging
// (at 3e16 a step no longer shrinks the error).
inline constexpr double kMaxConditionEstimate = 1e15;

// The steps of refinement a solve of this estimate takes: 0 up to
// kRefineConditionEstimate, then 1 up to 1e13, 2 up to 1e14 and 3 up to
// kMaxConditionEstimate; -1 beyond it (or for an estimate that is not a number): the run
// is refused.
int RefinementStepsFor(double conditionEstimate);

// The largest number of nodes of this pile whose estimate stays within
// kMaxConditionEstimate, from the estimate of a run of `nodes` nodes: the estimate grows
// as the fourth power of the number of elements when they are all shortened alike, and a
// tenth fewer elements leave room for the estimate's own spread. At most `nodeLimit` (the
// node limit of the data checks); 0 when no pile of two or more nodes would do.
int SoundNodeCount(int nodes, double conditionEstimate, int nodeLimit);

// How the total stiffness of a pile stands before its first increment: factorised (its
// rotation block and the total stiffness both regular) and the condition estimate of the
// total stiffness. Sound when a run would go on to its increments.
struct StiffnessVerdict
{
    bool factorised = false;
    double estimate = 0.0;
    // False: no pile could be made at that count (the node generator gives none at that
    // maximum, nor at any smaller one), so no smaller count is tried.
    bool made = true;
    // The nodes of the pile probed: at most the count asked (the node generator's pile at
    // that maximum may have fewer); 0: the count asked.
    int nodes = 0;

    bool Sound() const { return factorised && estimate <= kMaxConditionEstimate; }
};

// The node count named to a refused pile. A count is named only when the pile at that count
// was itself factorised with an estimate within kMaxConditionEstimate: the n⁴ law
// (SoundNodeCount) only proposes counts; sections that alternate along the pile, a soft node
// or lone supports break the law, and a count taken from it alone could fail again.
struct NodeCountAdvice
{
    int nodes = 0; // the count shown sound, below the refused one; 0: none was found
    // For a pile that could not be factorised at all: the nodes of the first smaller pile
    // that was, and its estimate (0: none was).
    int measuredNodes = 0;
    double measuredEstimate = 0.0;
};

// The most counts AdviseNodeCount tries: each is a stiffness build and factorisation of the
// pile at that count, far less than the run that was refused.
inline constexpr int kMaxAdviceProbes = 8;

// Advice for a pile of `nodes` nodes that was refused: `estimate` is its condition estimate,
// or 0 when its total stiffness could not be factorised. probe(m) gives the verdict on the
// same pile at m nodes (or at most m, as its `nodes` says). Without an estimate, the pile
// at half the elements is tried, then at half of those, until one is factorised; from an
// estimate, the count SoundNodeCount proposes (below `nodes`, at most nodeLimit) is tried,
// and from its own estimate (of the pile as probed) the next, each smaller than the last; a
// factorisation that fails halves the elements again, a pile that could not be made ends the
// search. At most kMaxAdviceProbes tries, in an order fixed by the verdicts alone.
NodeCountAdvice AdviseNodeCount(int nodes, double estimate, int nodeLimit,
                                const std::function<StiffnessVerdict(int)>& probe);

// An estimate (a lower bound, in practice within a small factor) of the 1-norm
// condition number of S·M·S, S the scaling of M to a unit diagonal (entries of a
// diagonal that is not positive keep their row unscaled); f is M's regular
// factorisation. A few solves with f (Hager's method with Higham's extra vector): O(n·p).
double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f);
// The same on the memory of buffer (at least 5·Dim() values, grown as needed): a caller that
// estimates again and again keeps its memory, and the estimate touches no new pages.
double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f,
                               std::vector<double>& buffer);

} // namespace Vexal::Engine
