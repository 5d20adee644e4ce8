#pragma once

namespace Vexal
{

// Real roots of c0 + c1·x + c2·x² + c3·x³ = 0.
//
// Returns true when the polynomial has three real roots (a repeated root is
// listed as often as its multiplicity), written in ascending order to roots.
// Returns false when it has a single real root, written to roots[0]; the other
// two entries are then set to that root as well.
//
// Degenerate polynomials: with c3 == 0 the quadratic (or linear) equation is
// solved instead; two real quadratic roots give true with the larger one
// repeated, a linear equation gives false with its root, and an equation with
// no real root (or no unknown at all) gives false with NaN in every entry.
bool CubicSolve(double c0, double c1, double c2, double c3, double roots[3]);

} // namespace Vexal
