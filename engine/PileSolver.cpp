#include "engine/PileSolver.h"

#include "model/EngineUnits.h"
#include "platform/core/Precondition.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Vexal::Engine
{

namespace
{
std::atomic<SolverKind> g_defaultSolver{SolverKind::Band};

// The right-hand side step·M + B·d of the rotations' solve (band), node by node from the
// head down: M the nodes' load moments, written into moments when it is made (each node's
// value is read before anything else is written there), and B·d as MultiplyB forms it
// (each element's term added to a zero at its upper node, then to its lower node's), the
// term of the element above carried.
class RotationRhs
{
public:
    RotationRhs(const std::vector<PileLoad>& loads, const double* b, const double* d, double step,
                double* moments, int n)
        : m_b(b), m_d(d), m_moments(moments), m_step(step), m_last(n - 1)
    {
        std::fill(moments, moments + n, 0.0);
        for (const PileLoad& l : loads)
            moments[l.node] += l.moment;
    }

    double operator()(int i)
    {
        if (i == m_last) return m_moments[i] * m_step + m_carried;
        const double v = m_b[i] * (m_d[i] - m_d[i + 1]);
        const double rhs = m_moments[i] * m_step + (m_carried + v);
        m_carried = 0.0 + v;
        return rhs;
    }

private:
    const double* m_b;
    const double* m_d;
    const double* m_moments;
    double m_step;
    int m_last;
    double m_carried = 0.0; // the sum of the node so far
};
} // namespace

SolverKind DefaultSolverKind()
{
    return g_defaultSolver.load(std::memory_order_relaxed);
}

void SetDefaultSolverKind(SolverKind kind)
{
    g_defaultSolver.store(kind, std::memory_order_relaxed);
}

ConvergenceLimits ConvergenceLimits::Effective(int maxIterations, double displacementTolerance,
                                               double pressureTolerance, double damping,
                                               double deflectionLimit)
{
    // Each limit below its least value keeps its default.
    ConvergenceLimits l;
    if (maxIterations >= kMinIterations) l.maxIterations = maxIterations;
    if (!(displacementTolerance < kMinDisplacementTolerance))
        l.displacementTolerance = displacementTolerance;
    if (!(pressureTolerance < kMinPressureTolerance)) l.pressureTolerance = pressureTolerance;
    if (!(damping < kMinDamping)) l.damping = damping;
    if (!(deflectionLimit < kMinDeflectionLimit)) l.deflectionLimit = deflectionLimit;
    return l;
}

void CalcElementLengths(const std::vector<double>& z, std::vector<double>& element,
                        std::vector<double>& tributary)
{
    const std::size_t n = z.size();
    element.assign(n, 0.0);
    tributary.assign(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        element[i] = z[i] - z[i + 1];
    if (n < 2) return;
    tributary[0] = element[0] / 2.0;
    for (std::size_t i = 1; i < n; ++i)
        tributary[i] = (element[i - 1] + element[i]) / 2.0;
}

namespace
{
// The memory of the last solver this thread was done with, for the next one to build on.
struct SpareMemory
{
    std::unique_ptr<CPileSolver> solver;
    bool ended = false; // the thread is ending: nothing is kept any more
    ~SpareMemory() { ended = true; }
};
thread_local SpareMemory t_spare;
} // namespace

CPileSolver::CPileSolver(PileProblem problem) : m_problem(std::move(problem))
{
    if (t_spare.solver)
    {
        const std::unique_ptr<CPileSolver> spare = std::move(t_spare.solver);
        TakeMemory(*spare);
    }
    Prepare();
}

CPileSolver::~CPileSolver()
{
    if (!m_bKeepsMemory || m_nNodes > kKeptMemoryNodes || t_spare.ended || t_spare.solver) return;
    try
    {
        std::unique_ptr<CPileSolver> spare(new CPileSolver(MemoryOnly{}));
        spare->TakeMemory(*this);
        t_spare.solver = std::move(spare);
    }
    catch (const std::bad_alloc&)
    {
        // Nothing kept: the next solver asks for its memory again.
    }
}

void CPileSolver::TakeMemory(CPileSolver& done)
{
    auto take = [](auto& mine, auto& theirs)
    {
        mine.swap(theirs);
        mine.clear();
    };
    for (auto [mine, theirs] : {std::pair{&m_vDeflection, &done.m_vDeflection},
                                {&m_vMoment, &done.m_vMoment},
                                {&m_vShear, &done.m_vShear},
                                {&m_vPressure, &done.m_vPressure},
                                {&m_vNodalMoment, &done.m_vNodalMoment},
                                {&m_vRestraintForce, &done.m_vRestraintForce},
                                {&m_vRestraintMoment, &done.m_vRestraintMoment},
                                {&m_vIncDeflection, &done.m_vIncDeflection},
                                {&m_vSoilForce, &done.m_vSoilForce},
                                {&m_vLoad, &done.m_vLoad},
                                {&m_vNodalForce, &done.m_vNodalForce},
                                {&m_vRotation, &done.m_vRotation},
                                {&m_vIncRotation, &done.m_vIncRotation},
                                {&m_vCurveForce, &done.m_vCurveForce},
                                {&m_vSoilForceStart, &done.m_vSoilForceStart},
                                {&m_vCorrection, &done.m_vCorrection},
                                {&m_vElementEI, &done.m_vElementEI},
                                {&m_vBuiltEI, &done.m_vBuiltEI},
                                {&m_vStaticsTheta, &done.m_vStaticsTheta},
                                {&m_vStaticsTorque, &done.m_vStaticsTorque},
                                {&m_vElemA, &done.m_vElemA},
                                {&m_vElemB, &done.m_vElemB},
                                {&m_vElemC, &done.m_vElemC},
                                {&m_vTrialA, &done.m_vTrialA},
                                {&m_vTrialB, &done.m_vTrialB},
                                {&m_vTrialC, &done.m_vTrialC},
                                {&m_vLateralSupport, &done.m_vLateralSupport},
                                {&m_vRotationalSupport, &done.m_vRotationalSupport},
                                {&m_vRefineRhs, &done.m_vRefineRhs},
                                {&m_vRefineSolution, &done.m_vRefineSolution},
                                {&m_vIterateBefore, &done.m_vIterateBefore},
                                {&m_vResidual, &done.m_vResidual},
                                {&m_vRigidLargestA, &done.m_vRigidLargestA},
                                {&m_vRigidSmallestA, &done.m_vRigidSmallestA},
                                {&m_vRigidSums, &done.m_vRigidSums}})
        take(*mine, *theirs);
    // Lists whose every value is written before it is read keep what they hold: Prepare
    // sizes them without clearing, and the condition estimate's work is not cleared either.
    for (auto [mine, theirs] : {std::pair{&m_vArea, &done.m_vArea},
                                {&m_vCurveSlope, &done.m_vCurveSlope},
                                {&m_vWork, &done.m_vWork},
                                {&m_vWork2, &done.m_vWork2},
                                {&m_vMomentLoad, &done.m_vMomentLoad},
                                {&m_vThreeOverLength, &done.m_vThreeOverLength},
                                {&m_vTwoOverLength, &done.m_vTwoOverLength},
                                {&m_vEstimate, &done.m_vEstimate}})
        mine->swap(*theirs);
    m_dominance.TakeMemory(done.m_dominance);
    take(m_vState, done.m_vState);
    m_vApiSandNode.swap(done.m_vApiSandNode);
    take(m_vCurveLast, done.m_vCurveLast);
    take(m_vElementLaw, done.m_vElementLaw);
    take(m_vSecantWindows, done.m_vSecantWindows);
    take(m_vSecantPending, done.m_vSecantPending);
    take(m_vSettledWindows, done.m_vSettledWindows);
    take(m_vTorqueNodes, done.m_vTorqueNodes);
    take(m_vNodalTerms, done.m_vNodalTerms);
    take(m_vRefineFactors, done.m_vRefineFactors);
    for (auto [mine, theirs] : {std::pair{&m_mRotationBand, &done.m_mRotationBand},
                                {&m_mBand, &done.m_mBand},
                                {&m_mRotationTrial, &done.m_mRotationTrial}})
        mine->TakeMemory(*theirs);
    for (auto [mine, theirs] : {std::pair{&m_fRotation, &done.m_fRotation},
                                {&m_fTotal, &done.m_fTotal},
                                {&m_fTrial, &done.m_fTrial}})
        mine->TakeMemory(*theirs);
}

void CPileSolver::Prepare()
{
    const int n = static_cast<int>(m_problem.levels.size());
    m_nNodes = n;
    auto fit = [n](std::vector<double>& v) { v.resize(n, 0.0); };
    fit(m_problem.widths);
    fit(m_problem.bendingStiffness);
    fit(m_problem.soilDisplacement);
    fit(m_problem.soilStiffness);
    fit(m_problem.curveForce);
    m_problem.momentCurvature.resize(n, 0);
    m_problem.curveCounts.resize(n, 0);
    m_problem.curveDisp.resize(6 * n, 0.0);
    m_problem.curvePressure.resize(6 * n, 0.0);
    m_problem.apiSand.resize(n);
    if (m_problem.elementLength.size() != static_cast<std::size_t>(n) ||
        m_problem.tributaryLength.size() != static_cast<std::size_t>(n))
        CalcElementLengths(m_problem.levels, m_problem.elementLength, m_problem.tributaryLength);

    for (std::vector<double>* v :
         {&m_vDeflection, &m_vMoment, &m_vPressure, &m_vNodalMoment, &m_vIncDeflection,
          &m_vSoilForce, &m_vLoad, &m_vNodalForce, &m_vRotation, &m_vIncRotation,
          &m_vSoilForceStart, &m_vCorrection})
        v->assign(n, 0.0);
    m_vShear.assign(2 * n, 0.0);
    m_vState.assign(n, 0);
    m_vRestraintForce.assign(m_problem.restraints.size(), 0.0);
    m_vRestraintMoment.assign(m_problem.restraints.size(), 0.0);
    m_vCurveForce = m_problem.curveForce;
    // Every value of these is written here (each kept list holds what the solver before
    // left, and a resize to a size it holds writes nothing).
    m_vArea.resize(n);
    m_vApiSandNode.resize(n);
    m_vCurveSlope.resize(6 * static_cast<std::size_t>(n));
    m_vCurveLast.resize(n);
    bool regular = true;
    {
        const double* width = m_problem.widths.data();
        const double* tributary = m_problem.tributaryLength.data();
        const int* counts = m_problem.curveCounts.data();
        const std::optional<ApiSandCoefficients>* apiSand = m_problem.apiSand.data();
        double* area = m_vArea.data();
        unsigned char* apiSandNode = m_vApiSandNode.data();
        for (int i = 0; i < n; ++i)
        {
            area[i] = width[i] * tributary[i];
            apiSandNode[i] = apiSand[i].has_value();
            regular = regular && !apiSandNode[i] && area[i] > 0.0 && area[i] < HUGE_VAL;
            const double* yy = &m_problem.curveDisp[6 * static_cast<std::size_t>(i)];
            const double* pp = &m_problem.curvePressure[6 * static_cast<std::size_t>(i)];
            double* slope = &m_vCurveSlope[6 * static_cast<std::size_t>(i)];
            // Below the first point a one-point curve still follows its first interval. Two
            // intervals a step, their quotients side by side (the same values); none beyond
            // the curve's last point.
            const int used = std::clamp(counts[i], 1, 6);
            m_vCurveLast[i] = static_cast<unsigned char>(used - 1);
            const int slopes = std::max(used, 2) - 1;
            int j = 0;
            for (; j + 1 < slopes; j += 2)
            {
                const DoublePair q = (LoadPair(pp + j) - LoadPair(pp + j + 1)) /
                                     (LoadPair(yy + j) - LoadPair(yy + j + 1));
                StorePair(slope + j, q);
            }
            if (j < slopes)
            {
                slope[j] = (pp[j] - pp[j + 1]) / (yy[j] - yy[j + 1]);
                ++j;
            }
            for (; j < 6; ++j)
                slope[j] = 0.0;
        }
    }
    m_bRegularNodes = regular;
    if (m_problem.solver == SolverKind::Dense)
    {
        m_mRotationInverse = Matrix::Zero(n, n);
        m_mCoupling = Matrix::Zero(n, n);
        m_mTotalInverse = Matrix::Zero(n, n);
        m_mPileStiffness = Matrix::Zero(n, n);
    }
    else
    {
        // Before the first regular build: no element stiffness, nothing factorised.
        const int elements = std::max(n - 1, 0);
        m_vElemA.assign(elements, 0.0);
        m_vElemB.assign(elements, 0.0);
        m_vElemC.assign(elements, 0.0);
        // Work written before it is read.
        if (m_vWork.size() < 2 * static_cast<std::size_t>(n))
            m_vWork.resize(2 * static_cast<std::size_t>(n));
        if (m_vWork2.size() < 2 * static_cast<std::size_t>(n))
            m_vWork2.resize(2 * static_cast<std::size_t>(n));
        if (m_vMomentLoad.size() < static_cast<std::size_t>(n)) m_vMomentLoad.resize(n);
    }

    m_vThreeOverLength.resize(std::max(n - 1, 0));
    m_vTwoOverLength.resize(std::max(n - 1, 0));
    for (int k = 0; k + 1 < n; ++k)
    {
        // Both quotients in one division of a pair (the same values).
        const DoublePair q = DoublePair{3.0, 2.0} / m_problem.elementLength[k];
        m_vThreeOverLength[k] = q[0];
        m_vTwoOverLength[k] = q[1];
        if (m_problem.momentCurvature[k] > 0) m_bMomentCurvature = true;
    }
    for (const PileRestraint& rs : m_problem.restraints)
        if (rs.rotational != 0.0) m_bRotationalRestraint = true;
    m_bStatics = m_bMomentCurvature || m_problem.rebuildEveryIteration;
    m_bNoSoilDisplacement = true;
    m_bSoilDisplacementTermZero = true;
    for (int i = 0; i < n; ++i)
    {
        const double s = m_problem.soilDisplacement[i];
        m_bNoSoilDisplacement = m_bNoSoilDisplacement && s == 0.0 && !std::signbit(s);
        m_bSoilDisplacementTermZero =
            m_bSoilDisplacementTermZero && s == 0.0 && std::isfinite(m_problem.soilStiffness[i]);
    }
    for (const PileLoad& l : m_problem.loads)
        m_vTorqueNodes.push_back(l.node);
    for (const PileRestraint& rs : m_problem.restraints)
        if (rs.rotational != 0.0) m_vTorqueNodes.push_back(rs.node);
    std::sort(m_vTorqueNodes.begin(), m_vTorqueNodes.end());
    for (std::size_t j = 0; j < m_problem.loads.size(); ++j)
        m_vNodalTerms.push_back({m_problem.loads[j].node, static_cast<int>(j), -1});
    for (std::size_t j = 0; j < m_problem.restraints.size(); ++j)
        m_vNodalTerms.push_back({m_problem.restraints[j].node, -1, static_cast<int>(j)});
    std::stable_sort(m_vNodalTerms.begin(), m_vNodalTerms.end(),
                     [](const NodalTerm& a, const NodalTerm& b) { return a.node < b.node; });
    m_vTorqueNodes.erase(std::unique(m_vTorqueNodes.begin(), m_vTorqueNodes.end()),
                         m_vTorqueNodes.end());
    // What the rigid-body test of the band solver reads: the support of each node and
    // the mean level of the pile.
    if (m_problem.solver == SolverKind::Band)
    {
        m_vLateralSupport = m_problem.soilStiffness;
        m_vRotationalSupport.assign(n, 0.0);
        for (const PileRestraint& rs : m_problem.restraints)
        {
            m_vLateralSupport[rs.node] += rs.lateral;
            m_vRotationalSupport[rs.node] += rs.rotational;
        }
        m_dPileMeanLevel = 0.0;
        for (int i = 0; i < n; ++i)
            m_dPileMeanLevel += m_problem.levels[i];
        if (n > 0) m_dPileMeanLevel /= n;
    }
    m_dStep = m_problem.increments > 0 ? 1.0 / m_problem.increments : 1.0;
}

bool CPileSolver::InvertMatrix(const Matrix& source, Matrix& target)
{
    if (!source.allFinite()) return false;
    Eigen::FullPivLU<Matrix> lu(source);
    if (!lu.isInvertible()) return false;
    Matrix inverse = lu.inverse();
    if (!inverse.allFinite()) return false;
    target = std::move(inverse);
    return true;
}

void CPileSolver::BuildIncrementLoads(int k)
{
    const int n = m_nNodes;
    const int steps = m_problem.increments;
    m_nIncrement = k;

    const bool dispOnly = m_problem.incrementType == IncrementType::DisplacementOnly;
    bool addLoads = true;
    double c = m_dStep;
    if (dispOnly)
    {
        m_dLoadFactor = 1.0;
        c = 1.0;
        addLoads = (k == 1);
    }
    else
    {
        m_dLoadFactor = static_cast<double>(k) / steps;
    }
    // The imposed soil displacement's term: only in the first increment of loads alone.
    bool soilTerm = true;
    if (m_problem.incrementType == IncrementType::LoadOnly)
    {
        m_dSoilDispFactor = 1.0;
        m_dSoilDispStep = (k == 1) ? 1.0 : 0.0;
        soilTerm = k == 1;
    }
    else
    {
        m_dSoilDispStep = m_dStep;
        m_dSoilDispFactor = static_cast<double>(k) / steps;
    }
    const double* soilDisplacement = m_problem.soilDisplacement.data();
    const double* soilStiffness = m_problem.soilStiffness.data();
    const double dispStep = m_dSoilDispStep;

    if (m_problem.solver == SolverKind::Dense)
    {
        std::fill(m_vLoad.begin(), m_vLoad.end(), 0.0);
        if (addLoads)
            for (const PileLoad& l : m_problem.loads)
            {
                m_vLoad[l.node] -= c * l.force;
                for (int j = 0; j < n; ++j)
                    m_vLoad[j] += c * l.moment * m_mCoupling(j, l.node);
            }
        if (soilTerm)
            for (int j = 0; j < n; ++j)
                m_vLoad[j] += soilDisplacement[j] * soilStiffness[j] * dispStep;
        return;
    }

    bool moments = false;
    if (addLoads)
        for (const PileLoad& l : m_problem.loads)
            moments = moments || l.moment != 0.0;
    if (moments && n > 0)
    {
        // The moments reach the deflections through Bᵀ·R⁻¹: one tridiagonal solve. Their
        // share is the same in every increment of one step while the rotation block stays
        // as it is (its factorisations count its changes): worked out once for them.
        const CBandFactor& rotation = RotationFactor(); // factorised now if it changed
        const int version = m_nRotationFactorisations;
        if (m_nMomentLoadVersion != version || !(m_dMomentLoadStep == c))
        {
            double* z = m_vWork.data();
            std::fill(z, z + n, 0.0);
            for (const PileLoad& l : m_problem.loads)
                z[l.node] += c * l.moment;
            rotation.Solve(z);
            MultiplyBT(z, m_vMomentLoad.data());
            m_nMomentLoadVersion = version;
            m_dMomentLoadStep = c;
        }
    }
    // One pass down the pile: each node's load from zero, its forces (in list order), the
    // moments' share and the soil displacement's term, the sums of the separate passes in
    // their order. A term left out is a zero that changes no bit: the sum is never -0
    // (from +0, a difference or sum of zeros is +0 and one of equal values +0), and x + ±0
    // is x for every other x, infinite or not a number included. The soil's term is such a
    // zero at every node whose displacement is a zero and spring finite (the step is
    // finite).
    soilTerm = soilTerm && !m_bSoilDisplacementTermZero;
    double* load = m_vLoad.data();
    const double* momentLoad = m_vMomentLoad.data();
    const PileLoad* loads = m_problem.loads.data();
    const NodalTerm* term = m_vNodalTerms.data();
    const NodalTerm* const termEnd = addLoads ? term + m_vNodalTerms.size() : term;
    // Compiled apart for the terms it takes; the nodes between those with forces two a
    // step, side by side in a pair (each lane the arithmetic of one node).
    auto pass = [&](auto withMoments, auto withSoil)
    {
        for (int j = 0; j < n;)
        {
            const int end = term != termEnd ? std::min(term->node, n) : n; // next with forces
            for (; j + 1 < end; j += 2)
            {
                DoublePair v{0.0, 0.0};
                if constexpr (withMoments) v += LoadPair(momentLoad + j);
                if constexpr (withSoil)
                    v += LoadPair(soilDisplacement + j) * LoadPair(soilStiffness + j) * dispStep;
                StorePair(load + j, v);
            }
            if (j >= n) break;
            double v = 0.0;
            for (; term != termEnd && term->node == j; ++term)
                if (term->load >= 0) v -= c * loads[term->load].force;
            if constexpr (withMoments) v += momentLoad[j];
            if constexpr (withSoil) v += soilDisplacement[j] * soilStiffness[j] * dispStep;
            load[j] = v;
            ++j;
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (moments)
        soilTerm ? pass(Yes{}, Yes{}) : pass(Yes{}, No{});
    else
        soilTerm ? pass(No{}, Yes{}) : pass(No{}, No{});
}

double CPileSolver::IncrementRotation(int i) const
{
    // The applied moments enter with the step in every increment, whatever its type.
    double rot = 0.0;
    for (const PileLoad& l : m_problem.loads)
        rot += l.moment * m_mRotationInverse(i, l.node);
    rot *= m_dStep;
    for (int k = 0; k < m_nNodes; ++k)
        rot += m_mCoupling(k, i) * m_vIncDeflection[k];
    return rot;
}

void CPileSolver::IncrementRotations(std::vector<double>& out) const
{
    const int n = m_nNodes;
    out.resize(n);
    if (m_problem.solver == SolverKind::Dense)
    {
        for (int i = 0; i < n; ++i)
            out[i] = IncrementRotation(i);
        return;
    }
    // R⁻¹·(step·M + B·d): one tridiagonal solve for every node.
    if (n == 0) return;
    double* x = out.data();
    RotationRhs rhs(m_problem.loads, m_vElemB.data(), m_vIncDeflection.data(), m_dStep, x, n);
    for (int i = 0; i < n; ++i)
        x[i] = rhs(i);
    RotationFactor().Solve(x);
}

// Flattened: the rotations' streamed solve and its callbacks are inlined into the pass,
// whose running values then stay in registers (called, they were stored and loaded again
// at every node).
__attribute__((flatten)) void CPileSolver::AccumulateIncrementResults()
{
    const int n = m_nNodes;
    // One pass down the pile: each node's totals, its soil force (negated, the end values
    // doubled) and its nodal force and moment (the soil's, then its loads' and its
    // restraints', each in list order), and the statics as the node is reached, the
    // values of the node above carried in locals.
    const double* incDeflection = m_vIncDeflection.data();
    const double* area = m_vArea.data();
    const double* length = m_problem.elementLength.data();
    double* rotation = m_vRotation.data();
    double* deflection = m_vDeflection.data();
    double* pressure = m_vPressure.data();
    double* soilStart = m_vSoilForceStart.data();
    double* soil = m_vSoilForce.data();
    double* nodalForce = m_vNodalForce.data();
    double* nodalMoment = m_vNodalMoment.data();
    double* shear = m_vShear.data();
    double* bending = m_vMoment.data();
    const NodalTerm* term = m_vNodalTerms.data();
    const NodalTerm* const termEnd = term + m_vNodalTerms.size();
    int termAt = term != termEnd ? term->node : -1;
    const double loadFactor = m_dLoadFactor;
    double moment = 0.0, force = 0.0;
    double soilAbove = 0.0,
           shearAbove = 0.0; // of the node above: its soil force, the shear below it
    // Node k of the pass, its rotation's total taken before (the restraints need it).
    auto accumulate = [&](int k)
    {
        deflection[k] += incDeflection[k];
        const double f = soil[k];
        pressure[k] = area[k] != 0.0 ? f / area[k] : 0.0;
        soilStart[k] = f;
        double sk = -f;
        double nf = sk, nm = 0.0;
        if (k == termAt)
        {
            for (; term != termEnd && term->node == k; ++term)
            {
                if (term->load >= 0)
                {
                    const PileLoad& l = m_problem.loads[static_cast<std::size_t>(term->load)];
                    nf -= loadFactor * l.force;
                    nm += loadFactor * l.moment;
                }
                else
                {
                    const std::size_t j = static_cast<std::size_t>(term->restraint);
                    const PileRestraint& rs = m_problem.restraints[j];
                    m_vRestraintForce[j] = rs.lateral * deflection[k];
                    nf -= m_vRestraintForce[j];
                    m_vRestraintMoment[j] = -rs.rotational * rotation[k];
                    nm += m_vRestraintMoment[j];
                }
            }
            termAt = term != termEnd ? term->node : -1;
        }
        nodalForce[k] = nf;
        nodalMoment[k] = nm;
        if (k == 0 || k == n - 1) sk *= 2.0;
        soil[k] = sk;
        double w, top;
        if (k > 0)
        {
            top = shearAbove + (soilAbove + sk) / 2.0;
            w = (k == n - 1) ? sk / 2.0 : sk;
        }
        else
        {
            top = 0.0;
            w = sk / 2.0;
        }
        shear[2 * k] = top;
        shearAbove = top + nf - w;
        shear[2 * k + 1] = shearAbove;
        soilAbove = sk;
        if (k > 0) moment -= force * length[k - 1];
        bending[k] = moment;
        force += nf;
        moment -= nm;
    };
    const CBandFactor* rotationFactor =
        m_problem.solver == SolverKind::Band && n > 0 ? &RotationFactor() : nullptr;
    if (rotationFactor && m_problem.restraints.empty() && !rotationFactor->FromTheBottom())
    {
        // Without restraints the statics need no rotation: the pass runs beside the
        // forward sweep of the rotations' solve, which asks for each node's right-hand side
        // from the head down (RotationRhs, as IncrementRotations forms it), and its
        // backward sweep takes each rotation.
        double* incRotation = m_vIncRotation.data();
        RotationRhs rotationRhs(m_problem.loads, m_vElemB.data(), incDeflection, m_dStep,
                                incRotation, n);
        rotationFactor->SolveStreamed(
            m_vWork.data(),
            [&](int i)
            {
                const double rhs = rotationRhs(i);
                accumulate(i);
                return rhs;
            },
            [incRotation, rotation](int i, double v)
            {
                incRotation[i] = v;
                rotation[i] += v;
            });
    }
    else
    {
        IncrementRotations(m_vIncRotation);
        const double* incRotation = m_vIncRotation.data();
        for (int k = 0; k < n; ++k)
        {
            rotation[k] += incRotation[k];
            accumulate(k);
        }
    }
    m_dToeMoment = moment;
}

void CPileSolver::MultiplyB(const double* x, double* out) const
{
    const int n = m_nNodes;
    for (int k = 0; k < n; ++k)
        out[k] = 0.0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double v = m_vElemB[i] * (x[i] - x[i + 1]);
        out[i] += v;
        out[i + 1] += v;
    }
}

void CPileSolver::MultiplyBT(const double* y, double* out) const
{
    const int n = m_nNodes;
    for (int j = 0; j < n; ++j)
        out[j] = 0.0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double v = m_vElemB[i] * (y[i] + y[i + 1]);
        out[i] += v;
        out[i + 1] -= v;
    }
}

void CPileSolver::SolveTotal(const double* r, double* d) const
{
    const int n = m_nNodes;
    std::vector<double>& x = m_vWork;
    for (int i = 0; i < n; ++i)
    {
        x[2 * i] = r[i];
        x[2 * i + 1] = 0.0;
    }
    m_fTotal.Solve(x.data());
    for (int i = 0; i < n; ++i)
        d[i] = x[2 * i];
}

std::vector<double> CPileSolver::ApplyTotalInverse(const std::vector<double>& r) const
{
    XEB_EXPECTS(static_cast<int>(r.size()) == m_nNodes);
    std::vector<double> d(m_nNodes, 0.0);
    if (m_problem.solver == SolverKind::Dense)
    {
        Eigen::Map<const Eigen::VectorXd> rv(r.data(), m_nNodes);
        Eigen::Map<Eigen::VectorXd>(d.data(), m_nNodes) = m_mTotalInverse * rv;
    }
    else if (m_fTotal.Dim() == 2 * m_nNodes)
        SolveTotal(r.data(), d.data());
    return d;
}

CPileSolver::Matrix CPileSolver::TotalInverse() const
{
    if (m_problem.solver == SolverKind::Dense) return m_mTotalInverse;
    const int n = m_nNodes;
    Matrix m = Matrix::Zero(n, n);
    if (m_fTotal.Dim() != 2 * n) return m;
    std::vector<double> e(n, 0.0);
    for (int j = 0; j < n; ++j)
    {
        e[j] = 1.0;
        const std::vector<double> col = ApplyTotalInverse(e);
        e[j] = 0.0;
        for (int i = 0; i < n; ++i)
            m(i, j) = col[i];
    }
    return m;
}

CPileSolver::Matrix CPileSolver::RotationInverse() const
{
    if (m_problem.solver == SolverKind::Dense) return m_mRotationInverse;
    const int n = m_nNodes;
    Matrix m = Matrix::Zero(n, n);
    if (RotationFactor().Dim() != n) return m;
    std::vector<double> e(n);
    for (int j = 0; j < n; ++j)
    {
        std::fill(e.begin(), e.end(), 0.0);
        e[j] = 1.0;
        RotationFactor().Solve(e);
        for (int i = 0; i < n; ++i)
            m(i, j) = e[i];
    }
    return m;
}

CPileSolver::Matrix CPileSolver::Coupling() const
{
    if (m_problem.solver == SolverKind::Dense) return m_mCoupling;
    // C = Bᵀ·R⁻¹, column by column.
    const Matrix rInv = RotationInverse();
    const int n = m_nNodes;
    Matrix m = Matrix::Zero(n, n);
    std::vector<double> col(n);
    for (int j = 0; j < n; ++j)
    {
        MultiplyBT(rInv.col(j).data(), col.data());
        for (int i = 0; i < n; ++i)
            m(i, j) = col[i];
    }
    return m;
}

CPileSolver::Matrix CPileSolver::PileStiffness() const
{
    if (m_problem.solver == SolverKind::Dense) return m_mPileStiffness;
    // P = A - Bᵀ·R⁻¹·B, column by column.
    const int n = m_nNodes;
    Matrix m = Matrix::Zero(n, n);
    if (RotationFactor().Dim() != n) return m;
    std::vector<double> e(n, 0.0), bx(n), col(n);
    for (int j = 0; j < n; ++j)
    {
        e[j] = 1.0;
        MultiplyB(e.data(), bx.data());
        RotationFactor().Solve(bx);
        MultiplyBT(bx.data(), col.data());
        e[j] = 0.0;
        for (int i = 0; i < n; ++i)
            m(i, j) = -col[i];
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        const double ec = m_vElemC[i];
        m(i, i) += ec;
        m(i, i + 1) -= ec;
        m(i + 1, i) -= ec;
        m(i + 1, i + 1) += ec;
    }
    return m;
}

} // namespace Vexal::Engine
