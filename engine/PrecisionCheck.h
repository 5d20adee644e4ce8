#pragma once
// How far the solution of a band system can be trusted. The factorisation of the total
// stiffness is backward stable, so a small residual proves nothing; the error of the
// solution is bounded by the condition number times the rounding unit. A long pile cut
// into very many short elements puts bending terms that grow as 1/h³ beside soil springs
// that shrink as h on one diagonal: the condition grows as n⁴, and past some tens of
// thousands of nodes the soil's share is lost to rounding (a head deflection several per
// cent off, then none at all). The run estimates the condition once, after the first
// factorisation, and refuses to go on past the limit.

#include "engine/BandMatrix.h"

namespace Vexal::Engine
{

// The largest 1-norm condition estimate of the scaled total stiffness a run accepts. On
// beams on springs the rounding error of the deflections stays below 2.5e-17 times the
// estimate (measured from 121 to 40,000 nodes): at the limit, 1e-3 of their size.
inline constexpr double kMaxConditionEstimate = 4e13;

// An estimate (a lower bound, in practice within a small factor) of the 1-norm
// condition number of S·M·S, S the scaling of M to a unit diagonal (entries of a
// diagonal that is not positive keep their row unscaled); f is M's regular
// factorisation. A few solves with f (Hager's method with Higham's extra vector): O(n·p).
double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f);

} // namespace Vexal::Engine
