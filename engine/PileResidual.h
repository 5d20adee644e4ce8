#pragma once
// The residual b − K·x of a pile's equations, worked out from the pieces of the pile (each
// element's end forces from its 2EI/h and length, each node's springs and restraints),
// never from the assembled matrix, whose rounded diagonal has lost the soil's share. The
// element forces of a long pile cut into short elements are huge beside the residual and
// cancel node by node, so every product is taken exactly (its rounding error kept beside
// it) and every sum carries its rounding error: the residual is that of double-double
// arithmetic, rounded once at the end. Its forms give the same bits: the fused one takes
// each product's error with a fused multiply-add (on a processor that has it; in vectors of
// eight lanes where it has those, else four), the portable one by splitting the factors in
// halves (Dekker's product), both exact.

namespace Vexal::Engine
{

// The pile's pieces the residual reads. Per element k (between nodes k and k + 1), with
// a = 2EI/h and h its length: a itself, and 3a/h and 6a/h² each as an unevaluated sum of
// two doubles (High + Low, High the nearest double). Per node its lateral and rotational
// supports (springs and restraints summed).
struct ResidualPieces
{
    int nodes = 0;
    const double* elementA = nullptr;
    const double* shearHigh = nullptr; // 3a/h
    const double* shearLow = nullptr;
    const double* bendHigh = nullptr; // 6a/h²
    const double* bendLow = nullptr;
    const double* lateral = nullptr;
    const double* rotational = nullptr;
};

// The factors of element k from its a and h, worked out in extended precision and split
// into the two doubles of each: 3a/h into shear[0..1], 6a/h² into bend[0..1].
void ResidualElementFactors(double a, double h, double shear[2], double bend[2]);

enum class ResidualForm
{
    Best, // the fused form, its widest vectors where the processor has it, else the portable one
    FourLanes, // the fused form in vectors of four lanes where the processor has it
    Portable,  // the portable form on any processor
};

// Whether this processor has the fused multiply-add and the vector unit of the fused form.
bool FusedResidualAvailable();
// Whether it has vectors of eight lanes as well (the fused form's widest).
bool WideResidualAvailable();

// r = b − K·x over the interleaved unknowns (deflection and rotation of each node, 2·nodes
// values each): element forces shear = 6a/h²·(u_k − u_{k+1}) + 3a/h·(θ_k + θ_{k+1}),
// end moments 3a/h·(u_k − u_{k+1}) + a·(2θ_k + θ_{k+1}) above and
// 3a/h·(u_k − u_{k+1}) + a·(θ_k + 2θ_{k+1}) below.
void PileResidual(const ResidualPieces& pieces, const double* b, const double* x, double* r,
                  ResidualForm form = ResidualForm::Best);

} // namespace Vexal::Engine
