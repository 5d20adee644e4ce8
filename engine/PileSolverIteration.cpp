// The iteration of an increment: the soil update, the streamed solve with the work per
// node in its sweeps (and its refinement where the run needs it), the taking of each
// iterate.

#include "engine/PileSolver.h"

#include "model/EngineUnits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Vexal::Engine
{

// The iteration's work per node is always inlined into the sweeps of its solve: a call
// there would keep the sweep's carried values and the callbacks' running values (the
// largest error, the largest deflection) in memory, stored and loaded again at every node.
#define XEB_ALWAYS_INLINE __attribute__((always_inline))

namespace
{
// The bits of v where c holds, of +0 elsewhere, taken without a branch: whether a node's
// soil force lies outside its curve's force changes down the pile in a pattern a branch
// predictor misses at many nodes of each iteration.
inline std::uint64_t BitsWhere(bool c, double v)
{
    return std::bit_cast<std::uint64_t>(v) & (std::uint64_t{0} - static_cast<std::uint64_t>(c));
}
} // namespace

template <bool Shifted>
XEB_ALWAYS_INLINE inline void CPileSolver::SoilPressureAt(int i, int mode, double& pressureError)
{
    double moved = m_vIncDeflection[i];
    if constexpr (Shifted) moved -= m_problem.soilDisplacement[i] * m_dSoilDispStep;
    const double g0 = moved * m_problem.soilStiffness[i];
    const double g = g0 + m_vSoilForceStart[i];
    if (i < m_problem.firstSoilNode - 1) return;
    const double h = m_vCurveForce[i];
    const bool over = g > h, under = !over & (g < -h);
    const double l = std::bit_cast<double>(BitsWhere(over, h - g) | BitsWhere(under, -h - g));
    const double area = m_vArea[i];
    const double change = std::abs(l - m_vCorrection[i]);
    const double quotient = change / (area != 0.0 ? area : 1.0);
    const double nodeError =
        std::bit_cast<double>(BitsWhere((area != 0.0) & (change != 0.0), quotient));
    pressureError = std::max(pressureError, nodeError);
    if (!std::isfinite(nodeError)) pressureError = nodeError;
    if (mode == 2) // not-a-code: the solver's own pass mode
    {
        m_vState[i] = 0;
        if (std::abs(g) > 1.01 * h) m_vState[i] = 1;
        if (nodeError > m_problem.limits.pressureTolerance) m_vState[i] = 2;
    }
    m_vCorrection[i] += m_problem.limits.damping * (l - m_vCorrection[i]);
    m_vSoilForce[i] = (mode == 1) ? // not-a-code: the solver's pass mode
                          m_vCorrection[i]
                                  : m_vCorrection[i] + g;
}

void CPileSolver::CalcSoilPressures(int mode, double& pressureError)
{
    if (m_bNoSoilDisplacement && std::isfinite(m_dSoilDispStep))
    {
        for (int i = 0; i < m_nNodes; ++i)
            SoilPressureAt<false>(i, mode, pressureError);
        return;
    }
    for (int i = 0; i < m_nNodes; ++i)
        SoilPressureAt(i, mode, pressureError);
}

XEB_ALWAYS_INLINE inline double CPileSolver::CurvePressureAt(int i, double y) const
{
    if (m_vApiSandNode[i]) return ApiSandPressure(*m_problem.apiSand[i], y);
    const std::size_t at = 6 * static_cast<std::size_t>(i);
    const int m = std::clamp(m_problem.curveCounts[i], 1, 6);
    const double* yy = m_problem.curveDisp.data() + at;
    const double* pp = m_problem.curvePressure.data() + at;
    if (y >= yy[m - 1]) return pp[m - 1];
    int j = 0;
    while (j + 1 < m - 1 && !(y < yy[j + 1]))
        ++j;
    return pp[j] + m_vCurveSlope[at + static_cast<std::size_t>(j)] * (y - yy[j]);
}

template <bool Shifted> XEB_ALWAYS_INLINE inline void CPileSolver::CalcNodeSoilPressure(int i)
{
    double moved = m_vDeflection[i] + m_vIncDeflection[i];
    if constexpr (Shifted) moved -= m_problem.soilDisplacement[i] * m_dSoilDispFactor;
    m_vCurveForce[i] = CurvePressureAt(i, std::abs(moved)) * m_problem.tributaryLength[i];
}

void CPileSolver::CalcCurveForces()
{
    // In a loop of its own after the solve: taken inside the backward sweep, the curve
    // force's work kept the sweep's carried values in memory, stored and loaded again on
    // each row's chain.
    const int n = m_nNodes;
    const double* deflection = m_vDeflection.data();
    const double* inc = m_vIncDeflection.data();
    const double* soilDisp = m_problem.soilDisplacement.data();
    const double factor = m_dSoilDispFactor;
    const double* tributary = m_problem.tributaryLength.data();
    double* force = m_vCurveForce.data();
    auto pass = [&](auto noShiftTag)
    {
        for (int i = 0; i < n; ++i)
        {
            double moved = deflection[i] + inc[i];
            if constexpr (!decltype(noShiftTag)::value) moved -= soilDisp[i] * factor;
            force[i] = CurvePressureAt(i, std::abs(moved)) * tributary[i];
        }
    };
    // Without a soil displacement the imposed displacement is a zero (of either sign, the
    // factor being finite), which leaves the deflection's magnitude as it is.
    if (m_bNoSoilDisplacement && std::isfinite(factor))
        pass(std::true_type{});
    else
        pass(std::false_type{});
}

XEB_ALWAYS_INLINE inline void CPileSolver::TakeDeflection(int j, double d,
                                                          double& displacementError)
{
    const double old = m_vIncDeflection[j];
    displacementError = std::max(displacementError, Data::Units::ToMillimetres(std::abs(d - old)));
    m_vIncDeflection[j] = d;
}

template <bool Shifted>
XEB_ALWAYS_INLINE inline void CPileSolver::TakeIterate(int j, double d, double& displacementError)
{
    TakeDeflection(j, d, displacementError);
    if (m_problem.curvesActive) CalcNodeSoilPressure<Shifted>(j);
}

void CPileSolver::IterateIncrement(const std::function<void(const IterationLine&)>& onLine)
{
    const int n = m_nNodes;
    const ConvergenceLimits& lim = m_problem.limits;
    std::fill(m_vIncDeflection.begin(), m_vIncDeflection.end(), 0.0);
    std::fill(m_vCorrection.begin(), m_vCorrection.end(), 0.0);
    std::fill(m_vState.begin(), m_vState.end(), 0);
    m_status = {SolverStatus::Kind::Failed};

    Eigen::VectorXd r, d;
    if (m_problem.solver == SolverKind::Dense)
    {
        r.resize(n);
        d.resize(n);
    }
    IterationLine line;
    // Refinement: whether every solve of the increment is refined from the next on. With
    // more than one step the solve alone may be off by a good part of the peak (2.5e-15
    // times the estimate), enough to trip the deflection limit or leave a moment-curvature
    // table on an iterate that only leads the iteration: every solve is refined then.
    bool refineEvery = m_bRefineEverySolve || m_nRefinementSteps > 1;
    for (int it = 1;; ++it)
    {
        m_nIteration = it;
        double ep = 0.0;
        // The largest deflection of the previous iterate (the first node of the largest
        // magnitude), the displacement error and whether the new iterate is finite.
        double largest = 0.0;
        int largestNode = 0;
        double ed = 0.0;
        bool finite = true;
        if (m_problem.solver == SolverKind::Dense)
        {
            // Its own pressure error: one whose address a call takes would live in memory
            // on the band path too.
            double pressureError = 0.0;
            CalcSoilPressures(1, pressureError);
            ep = pressureError;
            for (int j = 0; j < n; ++j)
                r[j] = m_vLoad[j] - m_vSoilForce[j];
            d.noalias() = m_mTotalInverse * r;
            for (int j = 0; j < n; ++j)
            {
                const double old = m_vIncDeflection[j];
                if (std::abs(old) > std::abs(largest))
                {
                    largest = old;
                    largestNode = j + 1;
                }
                TakeIterate(j, d[j], ed);
            }
            finite = d.allFinite();
        }
        else
        {
            // Each deflection is taken from the toe up, or from the head down where the
            // factors were eliminated from the toe up; either way a tie for the largest
            // deflection goes to the upper node, as in a scan from the head.
            const bool headFirst = m_fTotal.FromTheBottom();
            auto note = [&](int j, double v) XEB_ALWAYS_INLINE
            {
                const double size = std::abs(m_vIncDeflection[j]);
                if (size > std::abs(largest) ||
                    (!headFirst && size == std::abs(largest) && size > 0.0))
                {
                    largest = m_vIncDeflection[j];
                    largestNode = j + 1;
                }
                finite = finite && std::isfinite(v);
            };
            // Each node's soil update gives its residual as the forward sweep reaches it,
            // and each deflection is taken with its curve force as the backward sweep
            // settles it; compiled apart for a pile without an imposed soil displacement
            // (each +0 and finite factors: the deflection is then taken as it is, with
            // the same bits).
            auto solve = [&](auto shiftTag) XEB_ALWAYS_INLINE
            {
                constexpr bool shifted = decltype(shiftTag)::value;
                if (m_nRefinementSteps > 0)
                {
                    // The solve alone, streamed as below, keeping its right-hand side, its
                    // answer (both rows of each node) and the iterate before. Only an iterate
                    // that may be kept is refined: one that passes the convergence test or
                    // ends the iteration at its limit. It is then taken again, its
                    // displacement error against the iterate before worked out again, and it
                    // ends the increment only when it passes the test itself: it is then an
                    // accurate solve of the residual of an iterate within the tolerance of it,
                    // as the iterate of a run whose every solve is refined. Otherwise every
                    // later solve of the increment is refined.
                    double* b = m_vRefineRhs.data();
                    double* x = m_vRefineSolution.data();
                    double* before = m_vIterateBefore.data();
                    m_fTotal.SolveStreamedPairs(
                        m_vWork2.data(),
                        [&](int i) XEB_ALWAYS_INLINE
                        {
                            SoilPressureAt<shifted>(i, 1, ep);
                            const double v = m_vLoad[i] - m_vSoilForce[i];
                            b[2 * i] = v;
                            return v;
                        },
                        [&](int j, double u, double theta) XEB_ALWAYS_INLINE
                        {
                            note(j, u);
                            before[j] = m_vIncDeflection[j];
                            TakeIterate<shifted>(j, u, ed);
                            x[2 * j] = u;
                            x[2 * j + 1] = theta;
                        });
                    const bool mayBeKept =
                        refineEvery || it == lim.maxIterations ||
                        (it > 2 && ed <= lim.displacementTolerance && ep <= lim.pressureTolerance);
                    if (mayBeKept)
                    {
                        RefineTotalSolution(b, x);
                        ed = 0.0;
                        for (int j = 0; j < n; ++j)
                        {
                            finite = finite && std::isfinite(x[2 * j]);
                            m_vIncDeflection[j] = before[j];
                            TakeDeflection(j, x[2 * j], ed);
                        }
                        if (m_problem.curvesActive) CalcCurveForces();
                        refineEvery = true;
                    }
                    return;
                }
                m_fTotal.SolveStreamedPairs(
                    m_vWork2.data(),
                    [&](int i) XEB_ALWAYS_INLINE
                    {
                        SoilPressureAt<shifted>(i, 1, ep);
                        return m_vLoad[i] - m_vSoilForce[i];
                    },
                    [&](int j, double v) XEB_ALWAYS_INLINE
                    {
                        note(j, v);
                        TakeIterate<shifted>(j, v, ed);
                    });
            };
            if (m_bNoSoilDisplacement && std::isfinite(m_dSoilDispStep) &&
                std::isfinite(m_dSoilDispFactor))
                solve(std::false_type{});
            else
                solve(std::true_type{});
        }
        line = {it, largest, largestNode, ed, ep};

        // An iterate that is not finite can never converge: end the increment as failed.
        if (!finite || !std::isfinite(ed) || !std::isfinite(ep))
        {
            m_status = {SolverStatus::Kind::Failed};
            onLine(line);
            return;
        }

        UpdateBendingStiffness();
        if (m_status.kind == SolverStatus::Kind::PileSingular ||
            m_status.kind == SolverStatus::Kind::TotalSingular)
            return;

        if (std::abs(largest) > lim.deflectionLimit)
        {
            m_status = {SolverStatus::Kind::DeflectionLimit, it};
            return;
        }
        if (it > 2 && ed <= lim.displacementTolerance && ep <= lim.pressureTolerance)
        {
            m_status = {SolverStatus::Kind::Regular};
            break;
        }
        if (it % 20 == 0 || it == lim.maxIterations) onLine(line);
        if (it == lim.maxIterations) break;
    }
    if (m_status.Regular())
    {
        double ep = 0.0;
        CalcSoilPressures(2, ep);
        line.pressureError = ep;
        onLine(line);
    }
}

} // namespace Vexal::Engine
