#include "engine/PrecisionCheck.h"

#include "engine/PileResidual.h"
#include "engine/PileSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vexal::Engine
{

namespace
{
// The sum of |v[i]|, in order, and the first node where |v[i]| is largest (for a guess
// only: any node will do). A function of its own: inlined into the estimate, whose solves
// hold many values, the sum was kept in memory, a store and a load on each term's chain.
struct Magnitudes
{
    double sum = 0.0;
    int largest = 0;
};
__attribute__((noinline)) Magnitudes SumOfMagnitudes(const double* v, int n)
{
    double t = 0.0, top = 0.0;
    int at = 0;
    for (int i = 0; i < n; ++i)
    {
        const double size = std::fabs(v[i]);
        t += size;
        if (size > top)
        {
            top = size;
            at = i;
        }
    }
    return {t, at};
}

// The same for a, and the sum of |b[i]| in order beside it (the same bits as one at a
// time).
__attribute__((noinline)) std::pair<Magnitudes, double> SumsOfMagnitudes(const double* a,
                                                                         const double* b, int n)
{
#if defined(__SSE2__)
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d t = _mm_setzero_pd();
    double top = 0.0;
    int at = 0;
    for (int i = 0; i < n; ++i)
    {
        const __m128d size = _mm_andnot_pd(sign, _mm_set_pd(b[i], a[i]));
        t = _mm_add_pd(t, size);
        if (_mm_cvtsd_f64(size) > top)
        {
            top = _mm_cvtsd_f64(size);
            at = i;
        }
    }
    return {{_mm_cvtsd_f64(t), at}, _mm_cvtsd_f64(_mm_unpackhi_pd(t, t))};
#else
    return {SumOfMagnitudes(a, n), SumOfMagnitudes(b, n).sum};
#endif
}
} // namespace

double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f)
{
    std::vector<double> buffer;
    return EstimateScaledCondition(m, f, buffer);
}

double EstimateScaledCondition(const CBandMatrix& m, const CBandFactor& f,
                               std::vector<double>& buffer)
{
    const int n = m.Dim();
    const int p = m.HalfWidth();
    if (n == 0 || f.Singular() || f.Dim() != n) return 0.0;
    // The scaling s, the solves' answers y and z, and the work of two solves side by side.
    // Each is written before it is read: a kept buffer is not cleared.
    if (buffer.size() < 5 * static_cast<std::size_t>(n))
        buffer.resize(5 * static_cast<std::size_t>(n));
    double* s = buffer.data();
    double* y = s + n;
    double* z = y + n;
    double* pairWork = z + n;
    // The lower band by rows (CBandMatrix::Row), through a local: read through the matrix,
    // its address was loaded again at every row.
    const int stride = p + 1;
    const double* lower = m.Row(0);
    // Where f holds the factors of S·M·S, its S is this one (the same quotients of the same
    // roots: a regular L·D·Lᵀ of S·M·S has a positive diagonal).
    const bool unitForm = f.SolvesUnitDiagonalForm();
    int first = 0;
    if (unitForm)
    {
        f.CopyScaling(s);
        first = n;
    }
#if defined(__SSE2__)
    // Two rows a step: their roots and quotients side by side (the same values).
    const __m128d one = _mm_set1_pd(1.0);
    for (; first + 1 < n; first += 2)
    {
        const double* d0 = lower + static_cast<std::size_t>(first) * stride;
        const __m128d d = _mm_set_pd(d0[stride], d0[0]);
        const __m128d usable =
            _mm_and_pd(_mm_cmpgt_pd(d, _mm_setzero_pd()), _mm_cmplt_pd(d, _mm_set1_pd(HUGE_VAL)));
        _mm_storeu_pd(s + first, _mm_or_pd(_mm_and_pd(usable, _mm_div_pd(one, _mm_sqrt_pd(d))),
                                           _mm_andnot_pd(usable, one)));
    }
#endif
    for (int i = first; i < n; ++i)
    {
        const double d = lower[static_cast<std::size_t>(i) * stride];
        s[i] = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 1.0;
    }
    // ‖S·M·S‖₁: the largest column sum, equal to the largest row sum. Each sum is taken in
    // a local, its terms in the order of a pass down the rows that adds each entry of the
    // lower band to the sums of its row and of its column: the row's own entries from the
    // diagonal out, then those below it in its column.
    auto rowSum = [&](int i, auto below, auto above)
    {
        const double* row = lower + static_cast<std::size_t>(i) * stride;
        const double si = s[i];
        double sum = 0.0;
        for (int k = 0; k <= below; ++k)
            sum += std::fabs(row[k]) * si * s[i - k];
        for (int k = 1; k <= above; ++k)
            sum += std::fabs(row[static_cast<std::size_t>(k) * stride + k]) * s[i + k] * si;
        return sum;
    };
    double norm = 0.0;
    auto take = [&norm](int i, double sum)
    {
        if (i == 0 || norm < sum) norm = sum;
    };
    auto rowsFromTo = [&](int from, int to)
    {
        for (int i = from; i < to; ++i)
            take(i, rowSum(i, std::min(p, i), std::min(p, n - 1 - i)));
    };
    if (p == 3 && n > 2 * 3)
    {
        // The rows with all six neighbours, their terms unrolled (the same terms in the same
        // order).
        using Three = std::integral_constant<int, 3>;
        rowsFromTo(0, 3);
        for (int i = 3; i < n - 3; ++i)
            take(i, rowSum(i, Three{}, Three{}));
        rowsFromTo(n - 3, n);
    }
    else
        rowsFromTo(0, n);

    // (S·M·S)⁻¹·x; the matrix is symmetric, so it is its own transpose. Where f holds the
    // factors of S·M·S itself (the pile's total stiffness is factorised on its
    // unit-diagonal form, and its S is the one above), its solves of that form are taken
    // as they are, two rows a step (CBandFactor::SolveUnitDiagonalForm); otherwise
    // S⁻¹·M⁻¹·S⁻¹·x, streamed, the scaling taken as each sweep reaches a row (the bits of
    // a solve of the scaled vector, scaled again after it).
    auto solveTwice = [&](auto in, auto out)
    {
        if (unitForm)
            f.SolveUnitDiagonalFormTwice(pairWork, in, out);
        else
            f.SolveStreamedTwice(
                pairWork, [&](int i) { return in(i) / s[i]; },
                [&](int i, DoublePair v) { out(i, v / s[i]); });
    };
    auto solveUnitVector = [&](int unit)
    {
        if (unitForm)
            f.SolveUnitDiagonalForm(
                pairWork, [unit](int i) { return i == unit ? 1.0 : 0.0; },
                [y](int i, double v) { y[i] = v; });
        else
            f.SolveStreamedTwoRows(
                pairWork, [&](int i) { return i == unit ? 1.0 / s[i] : 0.0; },
                [y, s](int i, double v) { y[i] = v / s[i]; });
    };

    // The first solve, of the uniform vector 1/n, and that of Higham's vector of
    // alternating signs (which catches what the steps below can miss) side by side: both
    // right-hand sides are known from the start.
    // Higham's entries (−1)^i·(1 + i/(n − 1)), the quotient taken as a product with
    // 1/(n − 1) (a quotient a row would bound the sweep by the divider).
    const double uniform = 1.0 / n;
    const double perRow = n > 1 ? 1.0 / (n - 1) : 0.0;
    solveTwice(
        [&](int i)
        {
            const double v = (i % 2 ? -1.0 : 1.0) * (1.0 + static_cast<double>(i) * perRow);
            return DoublePair{uniform, v};
        },
        [y, z](int i, DoublePair x)
        {
            y[i] = x[0];
            z[i] = x[1];
        });
    const auto [uniformSolved, alternating] = SumsOfMagnitudes(y, z, n);
    double estimate = uniformSolved.sum;

    // x: the uniform vector, then the unit vector of node `unit`. Each step solves for
    // z = sign(y) and beside it (nearly free) for the unit vector of the node where y is
    // largest, the one the step goes on to take in practice; only when it takes another is
    // that solved again. Right-hand sides of ±1 and 0 entries are divided by the scaling
    // as the others are (±1/s is the reciprocal the step scaled by before, to the bit).
    int unit = -1;
    int guess = uniformSolved.largest;
    for (int step = 0; step < 5; ++step)
    {
        solveTwice(
            [&](int i) {
                return DoublePair{y[i] >= 0.0 ? 1.0 : -1.0, i == guess ? 1.0 : 0.0};
            },
            [y, z](int i, DoublePair x)
            {
                z[i] = x[0];
                y[i] = x[1];
            });
        // The first entry of the largest magnitude (kept in a local, not read back).
        int j = 0;
        double largest = std::fabs(z[0]);
        bool finite = true;
        for (int i = 0; i < n; ++i)
        {
            const double size = std::fabs(z[i]);
            if (size > largest)
            {
                largest = size;
                j = i;
            }
            finite = finite && std::isfinite(z[i]);
        }
        if (step > 0)
        {
            // zᵀ·x with x the unit vector: its entry (the other products are zeros,
            // which change no sum of finite values).
            double zx = 0.0;
            if (finite)
                zx += z[unit];
            else
                for (int i = 0; i < n; ++i)
                    zx += z[i] * (i == unit ? 1.0 : 0.0);
            if (largest <= zx) break;
        }
        unit = j;
        if (unit != guess) solveUnitVector(unit);
        const Magnitudes next = SumOfMagnitudes(y, n);
        if (!(next.sum > estimate)) break;
        estimate = next.sum;
        guess = next.largest;
    }
    estimate = std::max(estimate, 2.0 * alternating / (3.0 * n));
    return norm * estimate;
}

int RefinementStepsFor(double conditionEstimate)
{
    if (!(conditionEstimate <= kMaxConditionEstimate)) return -1;
    if (conditionEstimate <= kRefineConditionEstimate) return 0;
    if (conditionEstimate <= 1e13) return 1;
    if (conditionEstimate <= 1e14) return 2;
    return 3;
}

int SoundNodeCount(int nodes, double conditionEstimate, int nodeLimit)
{
    if (nodes < 2 || !(conditionEstimate > 0.0) || !std::isfinite(conditionEstimate)) return 0;
    // The estimate of n nodes grows as (n - 1)⁴; a tenth fewer elements leave room for the
    // spread of the estimate itself (up to a fifth either way from one count to another).
    const double elements =
        0.9 * (nodes - 1) * std::pow(kMaxConditionEstimate / conditionEstimate, 0.25);
    if (!(elements >= 1.0)) return 0;
    return static_cast<int>(std::min<double>(std::floor(elements) + 1.0, nodeLimit));
}

NodeCountAdvice AdviseNodeCount(int nodes, double estimate, int nodeLimit,
                                const std::function<StiffnessVerdict(int)>& probe)
{
    NodeCountAdvice advice;
    int probes = 0;
    // Half the elements (at least one).
    const auto halved = [](int m) { return std::max((m - 1) / 2 + 1, 2); };
    // The largest count below `nodes` already shown sound.
    int shown = 0;
    int count = nodes;
    // A pile that could not be factorised: fewer, longer elements until one is.
    while (!(estimate > 0.0) && count > 2 && probes < kMaxAdviceProbes)
    {
        count = halved(count);
        const StiffnessVerdict v = probe(count);
        ++probes;
        if (!v.made) break;
        if (!v.factorised) continue;
        if (v.Sound() && count <= nodeLimit) shown = count;
        // The law below starts from the pile the estimate is of.
        count = v.nodes > 0 ? v.nodes : count;
        advice.measuredNodes = count;
        advice.measuredEstimate = v.estimate;
        // A solver without an estimate (0) has said all it can.
        estimate = v.estimate;
        break;
    }
    if (!(estimate > 0.0))
    {
        advice.nodes = shown;
        return advice;
    }
    int candidate = std::min(SoundNodeCount(count, estimate, nodeLimit), nodes - 1);
    while (candidate > shown && candidate >= 2 && probes < kMaxAdviceProbes)
    {
        const StiffnessVerdict v = probe(candidate);
        ++probes;
        if (!v.made) break;
        if (v.Sound())
        {
            shown = candidate;
            break;
        }
        if (v.factorised)
            candidate =
                std::min(SoundNodeCount(v.nodes > 0 ? v.nodes : candidate, v.estimate, nodeLimit),
                         candidate - 1);
        else
            candidate = candidate > 2 ? halved(candidate) : 0;
    }
    advice.nodes = shown;
    return advice;
}

void CPileSolver::SetRefinementSteps(int steps, bool everySolve)
{
    m_nRefinementSteps = std::max(steps, 0);
    m_bRefineEverySolve = everySolve;
    if (m_nRefinementSteps == 0) return; // not-a-code: a count
    // The rotation rows' right-hand side of an iteration's solve is zero.
    m_vRefineRhs.assign(2 * static_cast<std::size_t>(m_nNodes), 0.0);
    m_vRefineSolution.assign(2 * static_cast<std::size_t>(m_nNodes), 0.0);
    m_vIterateBefore.assign(m_nNodes, 0.0);
    m_vResidual.assign(2 * static_cast<std::size_t>(m_nNodes), 0.0);
}

void CPileSolver::RefinementResidual(const double* b, const double* x) const
{
    const int n = m_nNodes;
    const std::size_t elements = static_cast<std::size_t>(std::max(n - 1, 0));
    // Each element's factors, the same for every residual until its stiffness changes:
    // worked out again for the elements a build or rebuild changed since the last residual
    // (every element before the first, whatever memory the solver took).
    m_vRefineFactors.resize(4 * elements);
    if (m_nRefineStaleFirst <= m_nRefineStaleLast)
    {
        double* f = m_vRefineFactors.data();
        const std::size_t first = static_cast<std::size_t>(std::max(m_nRefineStaleFirst, 0));
        const std::size_t end =
            std::min(static_cast<std::size_t>(m_nRefineStaleLast) + 1, elements);
        for (std::size_t k = first; k < end; ++k)
        {
            double shear[2], bend[2];
            ResidualElementFactors(m_vElemA[k], m_problem.elementLength[k], shear, bend);
            f[k] = shear[0];
            f[elements + k] = shear[1];
            f[2 * elements + k] = bend[0];
            f[3 * elements + k] = bend[1];
        }
        m_nRefineStaleFirst = kEveryElement;
        m_nRefineStaleLast = -1;
    }
    ResidualPieces pieces;
    pieces.nodes = n;
    pieces.elementA = m_vElemA.data();
    pieces.shearHigh = m_vRefineFactors.data();
    pieces.shearLow = pieces.shearHigh + elements;
    pieces.bendHigh = pieces.shearLow + elements;
    pieces.bendLow = pieces.bendHigh + elements;
    pieces.lateral = m_vLateralSupport.data();
    pieces.rotational = m_vRotationalSupport.data();
    PileResidual(pieces, b, x, m_vResidual.data());
}

double CPileSolver::TotalConditionEstimate() const
{
    if (m_problem.solver != SolverKind::Band) return 0.0;
    return EstimateScaledCondition(m_mBand, m_fTotal, m_vEstimate);
}

} // namespace Vexal::Engine
