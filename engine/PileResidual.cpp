#include "engine/PileResidual.h"

#include <algorithm>
#include <limits>

// Every sum and product below is written out in the order that gives its bits: the
// file is compiled without contraction (-ffp-contract=off), so that no a·b + c becomes a
// fused multiply-add in the fused form alone, and its loops are vectorised (the lanes
// take the same operations, so the bits are those of the plain loop).

namespace Vexal::Engine
{

namespace
{
// Extended precision for the element factors: 64 bits of mantissa, so that each factor's
// two doubles hold it to about 1e-19 of itself.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits >= 64,
              "the element factors need an extended-precision long double");

// s + e = a + b exactly (Knuth's sum: no assumption on the sizes of a and b).
[[gnu::always_inline]] inline void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a·b − p exactly, p the rounded product a·b (a and b well inside the range of doubles:
// neither near overflow nor their product near underflow, as every factor and unknown of
// a pile is). The fused form takes it with one fused multiply-add; the portable one
// splits both factors into halves of 26 bits, whose products are exact (Dekker).
template <bool Fused>
[[gnu::always_inline]] inline double ProductError(double a, double b, double p)
{
    if constexpr (Fused)
        return __builtin_fma(a, b, -p);
    else
    {
        constexpr double split = 134217729.0; // 2^27 + 1
        const double ca = split * a, cb = split * b;
        const double ah = ca - (ca - a), al = a - ah;
        const double bh = cb - (cb - b), bl = b - bh;
        return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
}

// The nodes a block takes: the element values of a block (two doubles each) stay in the
// first level of the cache.
constexpr int kBlock = 128;

template <bool Fused>
[[gnu::always_inline]] inline void Residual(const ResidualPieces& g, const double* __restrict b,
                                            const double* __restrict x, double* __restrict r)
{
    const int n = g.nodes;
    const int elements = n - 1;
    const double* __restrict ea = g.elementA;
    const double* __restrict sh = g.shearHigh;
    const double* __restrict sl = g.shearLow;
    const double* __restrict ch = g.bendHigh;
    const double* __restrict cl = g.bendLow;
    const double* __restrict ku = g.lateral;
    const double* __restrict kr = g.rotational;
    // Slot s of a block starting at node i0 holds element i0 − 1 + s; an element that does
    // not exist (above the head, below the toe) is a zero.
    alignas(32) double shearH[kBlock + 1], shearL[kBlock + 1];
    alignas(32) double topH[kBlock + 1], topL[kBlock + 1];
    alignas(32) double bottomH[kBlock + 1], bottomL[kBlock + 1];
    for (int i0 = 0; i0 < n; i0 += kBlock)
    {
        const int i1 = std::min(i0 + kBlock, n);
        const int first = std::max(i0 - 1, 0);
        const int last = std::min(i1, elements); // one past
        const int base = i0 - 1;
        if (i0 == 0) shearH[0] = shearL[0] = topH[0] = topL[0] = bottomH[0] = bottomL[0] = 0.0;
        if (i1 > elements)
        {
            const int s = elements - base;
            shearH[s] = shearL[s] = topH[s] = topL[s] = bottomH[s] = bottomL[s] = 0.0;
        }
        for (int k = first; k < last; ++k)
        {
            const double ui = x[2 * k], ti = x[2 * k + 1];
            const double uj = x[2 * k + 2], tj = x[2 * k + 3];
            double dh, dl, th, tl, ah, al, bh, bl;
            TwoSum(ui, -uj, dh, dl);      // u_k − u_{k+1}
            TwoSum(ti, tj, th, tl);       // θ_k + θ_{k+1}
            TwoSum(2.0 * ti, tj, ah, al); // 2θ_k + θ_{k+1}
            TwoSum(ti, 2.0 * tj, bh, bl); // θ_k + 2θ_{k+1}
            const double a = ea[k];
            // The products, each as its rounded value and the rest (the exact error of the
            // leading product plus the rounded cross terms).
            const double p1 = ch[k] * dh;
            const double l1 = ProductError<Fused>(ch[k], dh, p1) + (ch[k] * dl + cl[k] * dh);
            const double p2 = sh[k] * th;
            const double l2 = ProductError<Fused>(sh[k], th, p2) + (sh[k] * tl + sl[k] * th);
            const double p3 = sh[k] * dh;
            const double l3 = ProductError<Fused>(sh[k], dh, p3) + (sh[k] * dl + sl[k] * dh);
            const double p4 = a * ah;
            const double l4 = ProductError<Fused>(a, ah, p4) + a * al;
            const double p5 = a * bh;
            const double l5 = ProductError<Fused>(a, bh, p5) + a * bl;
            const int s = k - base;
            double v, e;
            TwoSum(p1, p2, v, e);
            shearH[s] = v;
            shearL[s] = e + (l1 + l2);
            TwoSum(p3, p4, v, e);
            topH[s] = v;
            topL[s] = e + (l3 + l4);
            TwoSum(p3, p5, v, e);
            bottomH[s] = v;
            bottomL[s] = e + (l3 + l5);
        }
        for (int i = i0; i < i1; ++i)
        {
            const int below = i - base, above = below - 1; // slots of elements i and i − 1
            const double ui = x[2 * i], ti = x[2 * i + 1];
            double s1, e1, s2, e2, s3, e3;
            // b − ku·u − shear below + shear above
            const double pu = ku[i] * ui;
            const double eu = ProductError<Fused>(ku[i], ui, pu);
            TwoSum(b[2 * i], -pu, s1, e1);
            TwoSum(s1, -shearH[below], s2, e2);
            TwoSum(s2, shearH[above], s3, e3);
            r[2 * i] = s3 + (((e1 + e2) + e3) - ((eu + shearL[below]) - shearL[above]));
            // b − kr·θ − the moment at the top of the element below − the one at the bottom
            // of the element above
            const double pt = kr[i] * ti;
            const double et = ProductError<Fused>(kr[i], ti, pt);
            TwoSum(b[2 * i + 1], -pt, s1, e1);
            TwoSum(s1, -topH[below], s2, e2);
            TwoSum(s2, -bottomH[above], s3, e3);
            r[2 * i + 1] = s3 + (((e1 + e2) + e3) - ((et + topL[below]) + bottomL[above]));
        }
    }
}

#if defined(__x86_64__)
// The fused form, compiled for the processors that have the fused multiply-add and
// four-lane vectors (the rest of the program keeps to the baseline instruction set).
__attribute__((target("arch=x86-64-v3"))) void
FusedResidual(const ResidualPieces& g, const double* b, const double* x, double* r)
{
    Residual<true>(g, b, x, r);
}
#endif

#if defined(__x86_64__)
// The fused form with eight-lane vectors, where the processor has them (the same operations
// lane by lane: the same bits).
__attribute__((target("arch=x86-64-v4,prefer-vector-width=512"))) void
WideResidual(const ResidualPieces& g, const double* b, const double* x, double* r)
{
    Residual<true>(g, b, x, r);
}
#endif

void PortableResidual(const ResidualPieces& g, const double* b, const double* x, double* r)
{
    Residual<false>(g, b, x, r);
}
} // namespace

void ResidualElementFactors(double a, double h, double shear[2], double bend[2])
{
    // One quotient: each factor then lies within a few units of the last of its 64 bits.
    const Extended perLength = 1.0L / static_cast<Extended>(h);
    const Extended s = static_cast<Extended>(a) * 3.0L * perLength;
    const Extended c = 2.0L * s * perLength;
    shear[0] = static_cast<double>(s);
    shear[1] = static_cast<double>(s - static_cast<Extended>(shear[0]));
    bend[0] = static_cast<double>(c);
    bend[1] = static_cast<double>(c - static_cast<Extended>(bend[0]));
}

bool FusedResidualAvailable()
{
#if defined(__x86_64__)
    static const bool available = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return available;
#else
    return false; // elsewhere the portable form alone
#endif
}

bool WideResidualAvailable()
{
#if defined(__x86_64__)
    static const bool available = []
    {
        __builtin_cpu_init();
        return FusedResidualAvailable() && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512bw");
    }();
    return available;
#else
    return false;
#endif
}

void PileResidual(const ResidualPieces& pieces, const double* b, const double* x, double* r,
                  ResidualForm form)
{
    if (pieces.nodes <= 0) return; // not-a-code: a count
#if defined(__x86_64__)
    if (form == ResidualForm::Best && WideResidualAvailable())
    {
        WideResidual(pieces, b, x, r);
        return;
    }
    if (form != ResidualForm::Portable && FusedResidualAvailable())
    {
        FusedResidual(pieces, b, x, r);
        return;
    }
#else
    (void)form;
#endif
    PortableResidual(pieces, b, x, r);
}

} // namespace Vexal::Engine
