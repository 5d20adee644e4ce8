// The iteration of an increment: the soil update, the streamed solve with the work per
// node in its sweeps (and its refinement where the run needs it), the taking of each
// iterate.

#include "engine/PileSolver.h"
#include "engine/SoilCorrection.h"

#include "model/EngineUnits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The running values of an iteration's backward sweep, carried through it (in registers).
// The pressure error of the forward sweep is not among them: carried in a register it made
// the forward sweep slower than stored and loaded again at every node (about 10 % of the
// whole run at 200 and 800 nodes).
struct SweepRunning
{
    double displacementError = 0.0;
    // The largest deflection of the iterate before (the first node of the largest
    // magnitude, 1-based; 0: none) and its magnitude.
    double largest = 0.0, largestSize = 0.0;
    int largestNode = 0;
    // The deflection the backward sweep took last. Each row the sweep settles takes the
    // rows settled before it into its sum (a product and a difference for each, whatever
    // the factor's entry), so a value that is not finite on any of them leaves every row
    // after it, and so the last deflection, not finite: one test of it, after the sweep,
    // tells what a test of every deflection would. The one way a deflection may be not
    // finite while its row's value is (its row's scale taking it beyond the largest double)
    // leaves it infinite, and its displacement error with it, which fails the iterate too.
    double lastTaken = 0.0;

    void Into(double& ed, double& big, int& bigNode, bool& finite) const
    {
        ed = displacementError;
        big = largest;
        bigNode = largestNode;
        finite = finite && std::isfinite(lastTaken);
    }
};

// The pressure error of a pass of soil updates: the largest of its nodes' errors, or, where
// one was not finite, the last such one (notFinite: +0 where none was).
inline double PassPressureError(double largest, double notFinite)
{
    return std::isfinite(notFinite) ? largest : notFinite;
}

// The streamed solve of an iteration, never inlined into the iteration: the iteration's
// own values would then compete with the sweeps' carried values and the work per node
// for registers (the refined path's sweeps, inlined, made the refined run about a fifth
// slower).
template <class Running, class In, class Out>
__attribute__((noinline)) Running SolveApart(const CBandFactor& f, double* work, Running running,
                                             In in, Out out)
{
    return f.SolveStreamedPairs(work, running, in, out);
}

// The two sweeps of a solve taken apart (CBandFactor::ForwardPairs, BackwardPairs), each
// never inlined into the iteration either.
template <class Running, class In>
__attribute__((noinline)) void ForwardApart(const CBandFactor& f, double* work, Running& running,
                                            In in)
{
    f.ForwardPairs(work, running, in);
}
template <class Running, class Out>
__attribute__((noinline)) Running BackwardApart(const CBandFactor& f, double* work, Running running,
                                                Out out)
{
    return f.BackwardPairs(work, running, out);
}

// A refinement's correction: the row-by-row streamed solve whose sweeps take two rows a
// step (SolveStreamedLookAhead), never inlined into the iteration either; out is taken by
// value, and returned, so that the running values it holds stay in registers.
template <class In, class Out>
__attribute__((noinline)) Out CorrectionApart(const CBandFactor& f, double* work, In in, Out out)
{
    f.SolveStreamedLookAhead(work, in, out);
    return out;
}
} // namespace

// What the work per node reads and writes, taken from the solver once per pass: the
// arrays' addresses and the constants are then held by the pass itself (in the sweeps, in
// registers where there is room), never read again through the solver after each store
// of a double, which might have changed any double the solver holds.
struct CPileSolver::NodeWork
{
    const double* load;
    const double* soilStiffness;
    const double* soilDisplacement;
    const double* soilForceStart;
    const double* area;
    const double* deflection;
    const double* tributary;
    const double* curveDisp;
    const double* curvePressure;
    const double* curveSlope;
    const unsigned char* curveLast;
    const unsigned char* apiSandNode;
    const std::optional<ApiSandCoefficients>* apiSand;
    double* incDeflection;
    double* soilForce;
    double* correction;
    double* curveForce;
    int* state;
    int firstSoil; // 0-based
    bool curvesActive;
    double dispStep, dispFactor, damping, pressureTolerance;

    explicit NodeWork(CPileSolver& s)
        : load(s.m_vLoad.data()), soilStiffness(s.m_problem.soilStiffness.data()),
          soilDisplacement(s.m_problem.soilDisplacement.data()),
          soilForceStart(s.m_vSoilForceStart.data()), area(s.m_vArea.data()),
          deflection(s.m_vDeflection.data()), tributary(s.m_problem.tributaryLength.data()),
          curveDisp(s.m_problem.curveDisp.data()), curvePressure(s.m_problem.curvePressure.data()),
          curveSlope(s.m_vCurveSlope.data()), curveLast(s.m_vCurveLast.data()),
          apiSandNode(s.m_vApiSandNode.data()), apiSand(s.m_problem.apiSand.data()),
          incDeflection(s.m_vIncDeflection.data()), soilForce(s.m_vSoilForce.data()),
          correction(s.m_vCorrection.data()), curveForce(s.m_vCurveForce.data()),
          state(s.m_vState.data()), firstSoil(s.m_problem.firstSoilNode - 1),
          curvesActive(s.m_problem.curvesActive), dispStep(s.m_dSoilDispStep),
          dispFactor(s.m_dSoilDispFactor), damping(s.m_problem.limits.damping),
          pressureTolerance(s.m_problem.limits.pressureTolerance)
    {
    }

    // Node i's soil update: its correction force and soil force from the deflection of
    // the current iterate, and its pressure error, taken into the largest so far; an
    // error that is not finite is written to notFinite as well, and the pass's error is
    // then the last such one (PassPressureError). Mode 1: the soil force is the
    // correction alone (the spring's own force is in the stiffness); mode 2: the whole
    // force, and the node's state. Shifted false: every imposed soil displacement is +0
    // and the step finite (the bits are those of true).
    // The error that is not finite is written apart, so that the largest is a chain of
    // maxima alone. AsSet false: every node's area is finite and above zero.
    template <bool Shifted, bool AsSet = true>
    XEB_ALWAYS_INLINE void SoilPressureAt(int i, int mode, double& largestError,
                                          double* notFinite) const
    {
        double moved = incDeflection[i];
        if constexpr (Shifted) moved -= soilDisplacement[i] * dispStep;
        const double g0 = moved * soilStiffness[i];
        const double g = g0 + soilForceStart[i];
        if (i < firstSoil) return;
#if defined(__SSE2__)
        // In one lane of the vector registers: the masks then need no moves to and from
        // the integer registers.
        const __m128d gLane = _mm_set_sd(g), hLane = _mm_load_sd(curveForce + i);
        // Each branch takes its error: taken once after the branches join, the sweep's loop
        // ran four instructions a node more.
        const __m128d c = _mm_load_sd(correction + i), a = _mm_load_sd(area + i);
        __m128d lane, laneError;
        if (!AsSet && _mm_comigt_sd(hLane, _mm_setzero_pd())) [[likely]]
        {
            lane = ClampedCorrection(gLane, hLane);
            laneError = PressureErrorLanes<AsSet>(lane, c, a);
        }
        else
        {
            lane = MaskedCorrection(gLane, hLane);
            laneError = PressureErrorLanes<AsSet>(lane, c, a);
        }
        const double l = _mm_cvtsd_f64(lane);
        const double nodeError = _mm_cvtsd_f64(laneError);
        const double h = curveForce[i];
#else
        const double h = curveForce[i];
        const bool over = g > h, under = !over & (g < -h);
        const double l = std::bit_cast<double>(BitsWhere(over, h - g) | BitsWhere(under, -h - g));
        const double a = area[i];
        const double c = correction[i];
        const double change = std::abs(l - c);
        const double quotient = change / (!AsSet || a != 0.0 ? a : 1.0);
        const double nodeError =
            AsSet ? std::bit_cast<double>(BitsWhere((a != 0.0) & (change != 0.0), quotient))
                  : quotient;
#endif
        largestError = std::max(largestError, nodeError);
        // AsSet false: the error is never written apart, for it is then never below zero
        // nor not a number, and so the largest wherever it is not finite. The area is
        // finite and above zero, the correction finite (zero at the increment's start, and
        // one that is not finite makes the node's soil force so, and the iterate with it:
        // the increment fails), and the correction l never not a number.
        if (AsSet && !std::isfinite(nodeError)) *notFinite = nodeError;
        if (mode == 2) // not-a-code: the solver's own pass mode
        {
            state[i] = 0;
            if (std::abs(g) > 1.01 * h) state[i] = 1;
            if (nodeError > pressureTolerance) state[i] = 2;
        }
        // The correction is read again here, after the error's store: its update from the
        // value read above (one subtraction fewer) made the forward sweep slower, about a
        // quarter of the whole run at 800 nodes.
        correction[i] += damping * (l - correction[i]);
        soilForce[i] = (mode == 1) ? // not-a-code: the solver's pass mode
                           correction[i]
                                   : correction[i] + g;
    }

#if defined(__SSE2__)
    // The last pass's soil update (mode 2, no imposed soil displacement) of nodes i and
    // i + 1, both in the soil, side by side: each lane the arithmetic of SoilPressureAt,
    // the same bits. The largest error is kept per lane; an error that is not finite is
    // written to notFinite in node order.
    XEB_ALWAYS_INLINE void LastSoilPressuresAt(int i, __m128d& largestError,
                                               double* notFinite) const
    {
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d g =
            _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(incDeflection + i), _mm_loadu_pd(soilStiffness + i)),
                       _mm_loadu_pd(soilForceStart + i));
        const __m128d h = _mm_loadu_pd(curveForce + i);
        const __m128d c = _mm_loadu_pd(correction + i);
        const __m128d l = MaskedCorrection(g, h);
        const __m128d nodeError = PressureErrorLanes(l, c, _mm_loadu_pd(area + i));
        largestError = _mm_max_pd(nodeError, largestError);
        const int bad =
            _mm_movemask_pd(_mm_cmpnlt_pd(_mm_andnot_pd(sign, nodeError), _mm_set1_pd(HUGE_VAL)));
        if (bad != 0) [[unlikely]]
        {
            double e[2];
            _mm_storeu_pd(e, nodeError);
            if (bad & 1) *notFinite = e[0];
            if (bad & 2) *notFinite = e[1];
        }
        const int yielded =
            _mm_movemask_pd(_mm_cmpgt_pd(_mm_andnot_pd(sign, g), _mm_mul_pd(_mm_set1_pd(1.01), h)));
        const int failed = _mm_movemask_pd(_mm_cmpgt_pd(nodeError, _mm_set1_pd(pressureTolerance)));
        state[i] = (failed & 1) ? 2 : (yielded & 1);
        state[i + 1] = (failed & 2) ? 2 : ((yielded >> 1) & 1);
        const __m128d updated = _mm_add_pd(c, _mm_mul_pd(_mm_set1_pd(damping), _mm_sub_pd(l, c)));
        _mm_storeu_pd(correction + i, updated);
        _mm_storeu_pd(soilForce + i, _mm_add_pd(updated, g));
    }
#endif

    // Node i's curve pressure at the deflection y. Sand false: no node of the pile is in
    // API sand (the sweeps then hold no call of its law, across which their carried values
    // would be kept in memory).
    template <bool Sand = true> XEB_ALWAYS_INLINE double CurvePressureAt(int i, double y) const
    {
        if constexpr (Sand)
            if (apiSandNode[i]) return ApiSandPressure(*apiSand[i], y);
        const std::size_t at = 6 * static_cast<std::size_t>(i);
        const int last = curveLast[i];
        const double* yy = curveDisp + at;
        const double* pp = curvePressure + at;
        if (y >= yy[last]) return pp[last];
        int j = 0;
        while (j < last - 1 && !(y < yy[j + 1]))
            ++j;
        return pp[j] + curveSlope[at + static_cast<std::size_t>(j)] * (y - yy[j]);
    }

    // Node i's curve force at its deflection after the current iterate.
    template <bool Shifted, bool Sand = true> XEB_ALWAYS_INLINE void CurveForceAt(int i) const
    {
        double moved = deflection[i] + incDeflection[i];
        if constexpr (Shifted) moved -= soilDisplacement[i] * dispFactor;
        curveForce[i] = CurvePressureAt<Sand>(i, std::abs(moved)) * tributary[i];
    }

    // Node j's deflection d of the new iterate taken, with the displacement error (mm).
    XEB_ALWAYS_INLINE void TakeDeflection(int j, double d, double& displacementError) const
    {
        const double old = incDeflection[j];
        displacementError =
            std::max(displacementError, Data::Units::ToMillimetres(std::abs(d - old)));
        incDeflection[j] = d;
    }

    // TakeDeflection with the node's curve force. AsSet false: the curves are in use and
    // no node is in API sand (neither is then tested at each node).
    template <bool Shifted, bool AsSet = true>
    XEB_ALWAYS_INLINE void TakeIterate(int j, double d, double& displacementError) const
    {
        TakeDeflection(j, d, displacementError);
        if (!AsSet || curvesActive) CurveForceAt<Shifted, AsSet>(j);
    }
};

void CPileSolver::CalcSoilPressures(int mode, double& pressureError)
{
    const NodeWork work(*this);
    double notFinite = 0.0;
    if (m_bNoSoilDisplacement && std::isfinite(m_dSoilDispStep))
    {
        int i = 0;
#if defined(__SSE2__)
        // The last pass runs apart from any solve: two nodes a step. The nodes above the
        // soil take no update; the lanes' largest errors are taken in at the end (every
        // error is +0 or not zero, so the largest is that of any order).
        if (mode == 2) // not-a-code: the solver's own pass mode
        {
            i = std::max(work.firstSoil, 0);
            __m128d largest = _mm_set1_pd(pressureError);
            for (; i + 1 < m_nNodes; i += 2)
                work.LastSoilPressuresAt(i, largest, &notFinite);
            double lanes[2];
            _mm_storeu_pd(lanes, largest);
            pressureError = std::max(std::max(pressureError, lanes[0]), lanes[1]);
        }
#endif
        for (; i < m_nNodes; ++i)
            work.SoilPressureAt<false>(i, mode, pressureError, &notFinite);
    }
    else
    {
        for (int i = 0; i < m_nNodes; ++i)
            work.SoilPressureAt<true>(i, mode, pressureError, &notFinite);
    }
    pressureError = PassPressureError(pressureError, notFinite);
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
            CalcSoilPressures(1, ep);
            for (int j = 0; j < n; ++j)
                r[j] = m_vLoad[j] - m_vSoilForce[j];
            d.noalias() = m_mTotalInverse * r;
            const NodeWork work(*this);
            for (int j = 0; j < n; ++j)
            {
                const double old = m_vIncDeflection[j];
                if (std::abs(old) > std::abs(largest))
                {
                    largest = old;
                    largestNode = j + 1;
                }
                work.TakeIterate<true>(j, d[j], ed);
            }
            finite = d.allFinite();
        }
        else
        {
            // Each node's soil update gives its residual as the forward sweep reaches it,
            // and each deflection is taken with its curve force as the backward sweep
            // settles it (from the toe up, or from the head down where the factors were
            // eliminated from the toe up; either way a tie for the largest deflection goes
            // to the upper node, as in a scan from the head). The errors, the largest
            // deflection and the test of finiteness run through the sweeps as values of
            // their own. Compiled apart for a pile without an imposed soil displacement
            // (each +0 and finite factors: the deflection is then taken as it is, with the
            // same bits).
            const NodeWork work(*this);
            const bool tieGoesUp = !m_fTotal.FromTheBottom();
            const double* load = work.load;
            const double* soilForce = work.soilForce;
            SweepRunning start;
            double* const pressureError = &ep;
            double badPressureError = 0.0;
            double* const notFinite = &badPressureError;
            // inc: the iterate before, through the address the callback's own work per node
            // holds (a second copy of it would take a register of its own, and the value
            // would be loaded twice).
            auto note = [tieGoesUp](const double* inc, int j, double v, SweepRunning& run)
                            XEB_ALWAYS_INLINE
            {
                const double old = inc[j];
                const double size = std::abs(old);
                if (size > run.largestSize || (tieGoesUp && size == run.largestSize && size > 0.0))
                {
                    run.largest = old;
                    run.largestSize = size;
                    run.largestNode = j + 1;
                }
                run.lastTaken = v;
            };
            auto solve = [&](auto shiftTag) XEB_ALWAYS_INLINE
            {
                constexpr bool shifted = decltype(shiftTag)::value;
                // The sweeps' work per node, the refined path's and the plain one's: as the
                // forward sweep reaches a node, its soil update and its residual; as the
                // backward sweep settles its deflection, the deflection taken in place.
                auto soilUpdate = [work, pressureError, notFinite](auto asSetTag)
                {
                    constexpr bool asSet = decltype(asSetTag)::value;
                    return [work, pressureError, notFinite](int i, SweepRunning&) XEB_ALWAYS_INLINE
                    {
                        // The soil force just stored, read through the same pointer.
                        work.SoilPressureAt<shifted, asSet>(i, 1, *pressureError, notFinite);
                        return work.load[i] - work.soilForce[i];
                    };
                };
                auto takeInPlace = [work, note](auto asSetTag)
                {
                    constexpr bool asSet = decltype(asSetTag)::value;
                    return [work, note](int j, double v, SweepRunning& r) XEB_ALWAYS_INLINE
                    {
                        note(work.incDeflection, j, v, r);
                        work.TakeIterate<shifted, asSet>(j, v, r.displacementError);
                    };
                };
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
                    // An iterate that may be kept is taken into the array of the one before
                    // last, so that the iterate before stays where it was (for the refined
                    // iterate's error) and the arrays change places after the sweep; the
                    // sweep keeps its rotations as well. Whether it may be kept is told, as
                    // far as it can be, between the sweeps: it cannot where the pressure
                    // error of the forward sweep fails the test (two iterates in three),
                    // and the backward sweep then takes each deflection in place, as the
                    // plain iteration does (the same values). The right-hand side and the
                    // deflections of the answer are gathered after it, for an iterate that is
                    // refined (the same values: the soil forces are not written again by the
                    // backward sweep). Compiled apart, as the plain iteration is, for a pile
                    // whose curves are in use, no node in API sand and every node's area a
                    // number other than zero.
                    auto refined = [&](auto asSetTag) XEB_ALWAYS_INLINE
                    {
                        constexpr bool asSet = decltype(asSetTag)::value;
                        double* b = m_vRefineRhs.data();
                        double* x = m_vRefineSolution.data();
                        NodeWork into = work;
                        into.incDeflection = m_vIterateBefore.data();
                        const double* inc = work.incDeflection;
                        auto in = soilUpdate(asSetTag);
                        auto keeping = [into, note, inc, x](int j, double u, double theta,
                                                            SweepRunning& r) XEB_ALWAYS_INLINE
                        {
                            note(inc, j, u, r);
                            const double old = inc[j];
                            r.displacementError = std::max(
                                r.displacementError, Data::Units::ToMillimetres(std::abs(u - old)));
                            into.incDeflection[j] = u;
                            if (!asSet || into.curvesActive)
                                into.template CurveForceAt<shifted, asSet>(j);
                            x[2 * j + 1] = theta;
                        };
                        auto inPlace = takeInPlace(asSetTag);
                        SweepRunning run;
                        bool apart = true;
                        if (m_fTotal.SweepsInPairs())
                        {
                            SweepRunning running = start;
                            ForwardApart(m_fTotal, m_vWork2.data(), running, in);
                            apart = refineEvery || it == lim.maxIterations ||
                                    (it > 2 && PassPressureError(ep, badPressureError) <=
                                                   lim.pressureTolerance);
                            run = apart
                                      ? BackwardApart(m_fTotal, m_vWork2.data(), running, keeping)
                                      : BackwardApart(m_fTotal, m_vWork2.data(), running, inPlace);
                        }
                        else
                            run = SolveApart(m_fTotal, m_vWork2.data(), start, in, keeping);
                        if (apart) m_vIncDeflection.swap(m_vIterateBefore);
                        run.Into(ed, largest, largestNode, finite);
                        ep = PassPressureError(ep, badPressureError);
                        // (Never where the iterate was taken in place.)
                        const bool mayBeKept = refineEvery || it == lim.maxIterations ||
                                               (it > 2 && ed <= lim.displacementTolerance &&
                                                ep <= lim.pressureTolerance);
                        if (mayBeKept)
                        {
                            const double* deflection = into.incDeflection;
                            for (int j = 0; j < n; ++j)
                            {
                                b[2 * j] = load[j] - soilForce[j];
                                x[2 * j] = deflection[j];
                            }
                            // Each step solves for the correction of its residual. The last
                            // one takes each node's refined deflection again as its backward
                            // sweep settles it, with its displacement error against the iterate
                            // before and its curve force.
                            const double* residual = m_vResidual.data();
                            auto in = [residual](int row) { return residual[row]; };
                            for (int step = 1; step < m_nRefinementSteps; ++step)
                            {
                                RefinementResidual(b, x);
                                m_fTotal.SolveStreamedLookAhead(
                                    m_vWork.data(), in, [x](int row, double v) { x[row] += v; });
                            }
                            RefinementResidual(b, x);
                            struct Retake
                            {
                                NodeWork work;
                                double* x;
                                const double* before;
                                double error = 0.0;
                                bool finite = true;

                                // The last step's answer is read no more: only the deflections
                                // are taken (into the iterate), the rotations left.
                                XEB_ALWAYS_INLINE void operator()(int row, double v)
                                {
                                    if (row % 2 != 0) return;
                                    const double u = x[row] + v;
                                    const int j = row / 2;
                                    finite = finite && std::isfinite(u);
                                    error = std::max(
                                        error, Data::Units::ToMillimetres(std::abs(u - before[j])));
                                    work.incDeflection[j] = u;
                                    if (!asSet || work.curvesActive)
                                        work.template CurveForceAt<shifted, asSet>(j);
                                }
                            };
                            const Retake taken =
                                CorrectionApart(m_fTotal, m_vWork.data(), in,
                                                Retake{into, x, m_vIterateBefore.data()});
                            ed = taken.error;
                            finite = finite && taken.finite;
                            refineEvery = true;
                        }
                    };
                    if (work.curvesActive && m_bRegularNodes)
                        refined(std::false_type{});
                    else
                        refined(std::true_type{});
                    return;
                }
                // Compiled apart for a pile whose curves are in use, no node in API sand and
                // every node's area a number other than zero, as well.
                auto plain = [&](auto asSetTag) XEB_ALWAYS_INLINE
                {
                    return SolveApart(m_fTotal, m_vWork2.data(), start, soilUpdate(asSetTag),
                                      takeInPlace(asSetTag));
                };
                const SweepRunning run = work.curvesActive && m_bRegularNodes
                                             ? plain(std::false_type{})
                                             : plain(std::true_type{});
                run.Into(ed, largest, largestNode, finite);
                ep = PassPressureError(ep, badPressureError);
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
