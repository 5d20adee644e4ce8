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

std::atomic<SolverKind> g_defaultSolver{SolverKind::Band};

// The relative tolerance of the total stiffness's singularity test for a pile of n
// nodes: the full-pivot LU's n·ε, times the factor by which the full-pivot pivot of
// the condensed matrix and the pivot of the unit-diagonal band matrix part on nearly
// singular piles (1.5 to 4.5 on piles of 6 to 500 nodes).
double SingularTolerance(int n)
{
    return 1.5 * n * std::numeric_limits<double>::epsilon();
}

// A change of an element's secant stiffness within this fraction of it is rounding.
constexpr double kUnchangedStiffness = 1e-12;

// The curvature of the law at moment x (kN·m, either sign).
double CurvatureAt(const CMomentCurvatureLaw& law, double x)
{
    if (x == 0.0) return 0.0;
    const double v = law.CurvatureAtMoment(Data::Units::FromKilo(std::abs(x)));
    return x > 0.0 ? v : -v;
}

// The secant stiffness of the law between the moments before (of curvature kBefore) and
// now (kN·m): the piece's slope where both lie on one straight piece of the table (the
// look-up and the quotient would give it up to rounding), else from the curvature at now;
// the tangent where the curvature did not change. Out of line: most of a pile stays on one
// piece from one increment to the next, and the update finds that without it.
[[gnu::noinline]] double SecantBeyondPiece(const CMomentCurvatureLaw& law, double now,
                                           double before, double kBefore)
{
    double slope;
    if (now != before &&
        law.OnOnePiece(Data::Units::FromKilo(now), Data::Units::FromKilo(before), slope))
        return slope;
    const double kNow = CurvatureAt(law, now);
    if (kNow == kBefore) return law.SlopeAtMoment(Data::Units::FromKilo(std::abs(now)));
    return std::abs(Data::Units::FromKilo(now - before) / (kNow - kBefore));
}

// The eigenvalue of least magnitude of G·x = λ·H·x, G and H symmetric 2 x 2, H positive
// definite; 0 when H is not.
double SmallestGeneralised(double g11, double g12, double g22, double h11, double h12, double h22)
{
    const double a = h11 * h22 - h12 * h12;
    const double b = -(g11 * h22 + g22 * h11 - 2.0 * g12 * h12);
    const double c = g11 * g22 - g12 * g12;
    if (!(a > 0.0)) return 0.0;
    const double root = std::sqrt(std::max(b * b - 4.0 * a * c, 0.0));
    const double q = -0.5 * (b + (b >= 0.0 ? root : -root));
    if (q == 0.0) return 0.0;
    return std::min(std::abs(q / a), std::abs(c / q));
}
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
    ConvergenceLimits l;
    l.maxIterations = maxIterations < 1 ? 50 : maxIterations;
    l.displacementTolerance = displacementTolerance < 1e-6 ? 0.001 : displacementTolerance;
    l.pressureTolerance = pressureTolerance < 1e-6 ? 0.1 : pressureTolerance;
    l.damping = damping < 0.01 ? 1.0 : damping;
    l.deflectionLimit = deflectionLimit < 0.1 ? 2.0 : deflectionLimit;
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
                                {&m_vArea, &done.m_vArea},
                                {&m_vCurveSlope, &done.m_vCurveSlope},
                                {&m_vStaticsTheta, &done.m_vStaticsTheta},
                                {&m_vStaticsTorque, &done.m_vStaticsTorque},
                                {&m_vElemA, &done.m_vElemA},
                                {&m_vElemB, &done.m_vElemB},
                                {&m_vElemC, &done.m_vElemC},
                                {&m_vTrialA, &done.m_vTrialA},
                                {&m_vTrialB, &done.m_vTrialB},
                                {&m_vTrialC, &done.m_vTrialC},
                                {&m_vThreeOverLength, &done.m_vThreeOverLength},
                                {&m_vTwoOverLength, &done.m_vTwoOverLength},
                                {&m_vLateralSupport, &done.m_vLateralSupport},
                                {&m_vRotationalSupport, &done.m_vRotationalSupport},
                                {&m_vWork, &done.m_vWork},
                                {&m_vWork2, &done.m_vWork2},
                                {&m_vRefineRhs, &done.m_vRefineRhs},
                                {&m_vRefineSolution, &done.m_vRefineSolution},
                                {&m_vMomentLoad, &done.m_vMomentLoad},
                                {&m_vIterateBefore, &done.m_vIterateBefore},
                                {&m_vResidual, &done.m_vResidual},
                                {&m_vRigidLargestA, &done.m_vRigidLargestA},
                                {&m_vRigidSmallestA, &done.m_vRigidSmallestA},
                                {&m_vRigidSums, &done.m_vRigidSums}})
        take(*mine, *theirs);
    m_dominance.TakeMemory(done.m_dominance);
    take(m_vState, done.m_vState);
    take(m_vApiSandNode, done.m_vApiSandNode);
    take(m_vElementLaw, done.m_vElementLaw);
    take(m_vSecantWindows, done.m_vSecantWindows);
    take(m_vTorqueNodes, done.m_vTorqueNodes);
    take(m_vNodalTerms, done.m_vNodalTerms);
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
    m_vArea.resize(n);
    m_vApiSandNode.resize(n);
    for (int i = 0; i < n; ++i)
        m_vApiSandNode[i] = m_problem.apiSand[i].has_value();
    m_vCurveSlope.assign(6 * static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
    {
        m_vArea[i] = WidthTimesTributary(i);
        const double* yy = &m_problem.curveDisp[6 * i];
        const double* pp = &m_problem.curvePressure[6 * i];
        const int used = std::clamp(m_problem.curveCounts[i], 1, 6);
        // Below the first point a one-point curve still follows its first interval.
        for (int j = 0; j + 1 < std::max(used, 2); ++j)
            m_vCurveSlope[6 * i + j] = (pp[j] - pp[j + 1]) / (yy[j] - yy[j + 1]);
    }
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
        m_vWork.assign(2 * static_cast<std::size_t>(n), 0.0);
        m_vWork2.assign(2 * static_cast<std::size_t>(n), 0.0);
        m_vMomentLoad.assign(n, 0.0);
    }

    m_vThreeOverLength.assign(std::max(n - 1, 0), 0.0);
    m_vTwoOverLength.assign(std::max(n - 1, 0), 0.0);
    for (int k = 0; k + 1 < n; ++k)
    {
        const double h = m_problem.elementLength[k];
        m_vThreeOverLength[k] = 3.0 / h;
        m_vTwoOverLength[k] = 2.0 / h;
        if (m_problem.momentCurvature[k] > 0) m_bMomentCurvature = true;
    }
    for (const PileRestraint& rs : m_problem.restraints)
        if (rs.rotational != 0.0) m_bRotationalRestraint = true;
    m_bStatics = m_bMomentCurvature || m_problem.rebuildEveryIteration;
    m_bNoSoilDisplacement =
        std::all_of(m_problem.soilDisplacement.begin(), m_problem.soilDisplacement.end(),
                    [](double s) { return s == 0.0 && !std::signbit(s); });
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

inline void CPileSolver::ElementStiffness(int i, bool fromElementEI, double& ea, double& eb,
                                          double& ec) const
{
    const bool fromUpdate = fromElementEI && i < static_cast<int>(m_vElementEI.size());
    const double ei = fromUpdate ? m_vElementEI[i] : m_problem.bendingStiffness[i];
    const double h = m_problem.elementLength[i];
    ea = 2.0 * Data::Units::ToKilo(ei) / h; // ei in stored N·m²
    eb = m_vThreeOverLength[i] * ea;
    ec = m_vTwoOverLength[i] * eb;
}

void CPileSolver::BuildPileStiffness(bool fromElementEI)
{
    if (m_problem.solver == SolverKind::Band)
    {
        BuildPileStiffnessBand(fromElementEI);
        return;
    }
    const int n = m_nNodes;
    Matrix a = Matrix::Zero(n, n), b = Matrix::Zero(n, n), r = Matrix::Zero(n, n);
    for (int i = 0; i + 1 < n; ++i)
    {
        double ea, eb, ec;
        ElementStiffness(i, fromElementEI, ea, eb, ec);
        a(i, i) += ec;
        a(i, i + 1) -= ec;
        a(i + 1, i) -= ec;
        a(i + 1, i + 1) += ec;
        b(i, i) += eb;
        b(i, i + 1) -= eb;
        b(i + 1, i) += eb;
        b(i + 1, i + 1) -= eb;
        r(i, i) += 2.0 * ea;
        r(i, i + 1) += ea;
        r(i + 1, i) += ea;
        r(i + 1, i + 1) += 2.0 * ea;
    }
    for (const PileRestraint& rs : m_problem.restraints)
        r(rs.node, rs.node) += rs.rotational;

    if (!InvertMatrix(r, m_mRotationInverse))
    {
        m_status = {SolverStatus::Kind::Failed};
        return;
    }
    m_status = {SolverStatus::Kind::Regular};
    RecordBuiltStiffness(fromElementEI);
    // B is tridiagonal: C = Bᵀ·R⁻¹ and C·B take three terms per entry.
    const int last = n - 1;
    for (int r = 0; r < n; ++r)
    {
        m_mCoupling.row(r) = b(r, r) * m_mRotationInverse.row(r);
        if (r > 0) m_mCoupling.row(r) += b(r - 1, r) * m_mRotationInverse.row(r - 1);
        if (r < last) m_mCoupling.row(r) += b(r + 1, r) * m_mRotationInverse.row(r + 1);
    }
    m_mPileStiffness = a;
    for (int c = 0; c < n; ++c)
    {
        if (c > 0) m_mPileStiffness.col(c) -= m_mCoupling.col(c - 1) * b(c - 1, c);
        m_mPileStiffness.col(c) -= m_mCoupling.col(c) * b(c, c);
        if (c < last) m_mPileStiffness.col(c) -= m_mCoupling.col(c + 1) * b(c + 1, c);
    }
}

void CPileSolver::BuildTotalStiffness()
{
    if (m_problem.solver == SolverKind::Band)
    {
        BuildTotalStiffnessBand();
        return;
    }
    Matrix t = m_mPileStiffness;
    for (int i = 0; i < m_nNodes; ++i)
        t(i, i) += m_problem.soilStiffness[i];
    for (const PileRestraint& rs : m_problem.restraints)
        t(rs.node, rs.node) += rs.lateral;
    m_status = {InvertMatrix(t, m_mTotalInverse) ? SolverStatus::Kind::Regular
                                                 : SolverStatus::Kind::Failed};
}

void CPileSolver::BuildIncrementLoads(int k)
{
    const int n = m_nNodes;
    const int steps = m_problem.increments;
    m_nIncrement = k;
    std::fill(m_vLoad.begin(), m_vLoad.end(), 0.0);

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
    if (addLoads && m_problem.solver == SolverKind::Dense)
    {
        for (const PileLoad& l : m_problem.loads)
        {
            m_vLoad[l.node] -= c * l.force;
            for (int j = 0; j < n; ++j)
                m_vLoad[j] += c * l.moment * m_mCoupling(j, l.node);
        }
    }
    else if (addLoads)
    {
        // The moments reach the deflections through Bᵀ·R⁻¹: one tridiagonal solve.
        std::vector<double>& z = m_vWork;
        std::fill(z.begin(), z.begin() + n, 0.0);
        bool moments = false;
        for (const PileLoad& l : m_problem.loads)
        {
            m_vLoad[l.node] -= c * l.force;
            z[l.node] += c * l.moment;
            moments = moments || l.moment != 0.0;
        }
        if (moments && n > 0)
        {
            // The moments' share is the same in every increment of one step while the
            // rotation block stays as it is (its factorisations count its changes): worked
            // out once for them.
            const CBandFactor& rotation = RotationFactor(); // factorised now if it changed
            const int version = m_nRotationFactorisations;
            if (m_nMomentLoadVersion != version || !(m_dMomentLoadStep == c))
            {
                rotation.Solve(z.data());
                MultiplyBT(z.data(), m_vMomentLoad.data());
                m_nMomentLoadVersion = version;
                m_dMomentLoadStep = c;
            }
            for (int j = 0; j < n; ++j)
                m_vLoad[j] += m_vMomentLoad[j];
        }
    }

    if (m_problem.incrementType == IncrementType::LoadOnly)
    {
        m_dSoilDispFactor = 1.0;
        m_dSoilDispStep = (k == 1) ? 1.0 : 0.0;
        if (k != 1) return;
    }
    else
    {
        m_dSoilDispStep = m_dStep;
        m_dSoilDispFactor = static_cast<double>(k) / steps;
    }
    for (int j = 0; j < n; ++j)
        m_vLoad[j] += m_problem.soilDisplacement[j] * m_problem.soilStiffness[j] * m_dSoilDispStep;
}

double CPileSolver::WidthTimesTributary(int i) const
{
    return m_problem.widths[i] * m_problem.tributaryLength[i];
}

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
    // Refinement: whether every solve of the increment is refined from the next on.
    bool refineEvery = m_bRefineEverySolve;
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
    std::fill(out.begin(), out.end(), 0.0);
    for (const PileLoad& l : m_problem.loads)
        out[l.node] += l.moment;
    MultiplyB(m_vIncDeflection.data(), m_vWork2.data());
    for (int i = 0; i < n; ++i)
        out[i] = out[i] * m_dStep + m_vWork2[i];
    RotationFactor().Solve(out.data());
}

void CPileSolver::AccumulateIncrementResults()
{
    const int n = m_nNodes;
    IncrementRotations(m_vIncRotation);
    for (int i = 0; i < n; ++i)
    {
        const double rot = m_vIncRotation[i];
        m_vIncRotation[i] = rot;
        m_vRotation[i] += rot;
        m_vDeflection[i] += m_vIncDeflection[i];
        const double area = m_vArea[i];
        m_vPressure[i] = area != 0.0 ? m_vSoilForce[i] / area : 0.0;
        m_vSoilForceStart[i] = m_vSoilForce[i];
        m_vSoilForce[i] = -m_vSoilForce[i];
        m_vNodalForce[i] = m_vSoilForce[i];
        m_vNodalMoment[i] = 0.0;
    }
    for (const PileLoad& l : m_problem.loads)
    {
        m_vNodalForce[l.node] -= m_dLoadFactor * l.force;
        m_vNodalMoment[l.node] += m_dLoadFactor * l.moment;
    }
    for (std::size_t j = 0; j < m_problem.restraints.size(); ++j)
    {
        const PileRestraint& rs = m_problem.restraints[j];
        m_vRestraintForce[j] = rs.lateral * m_vDeflection[rs.node];
        m_vNodalForce[rs.node] -= m_vRestraintForce[j];
        m_vRestraintMoment[j] = -rs.rotational * m_vRotation[rs.node];
        m_vNodalMoment[rs.node] += m_vRestraintMoment[j];
    }

    // Statics down the pile; the end values of the soil force are doubled first.
    std::vector<double>& s = m_vSoilForce;
    if (n > 0)
    {
        s[0] *= 2.0;
        if (n > 1) s[n - 1] *= 2.0;
    }
    double moment = 0.0, force = 0.0;
    if (n > 0) m_vShear[0] = 0.0;
    for (int k = 0; k < n; ++k)
    {
        double w;
        if (k > 0)
        {
            m_vShear[2 * k] = m_vShear[2 * k - 1] + (s[k - 1] + s[k]) / 2.0;
            w = (k == n - 1) ? s[k] / 2.0 : s[k];
        }
        else
        {
            w = s[0] / 2.0;
        }
        m_vShear[2 * k + 1] = m_vShear[2 * k] + m_vNodalForce[k] - w;
        if (k > 0) moment -= force * m_problem.elementLength[k - 1];
        m_vMoment[k] = moment;
        force += m_vNodalForce[k];
        moment -= m_vNodalMoment[k];
    }
    m_dToeMoment = moment;
}

void CPileSolver::UpdateBendingStiffness()
{
    // Without a moment-curvature law every rebuild would reproduce the initial
    // matrices exactly; they are kept as they are.
    if (!m_bStatics)
    {
        m_status = {SolverStatus::Kind::Regular};
        return;
    }
    const int n = m_nNodes;

    // The working statics of the current iterate: the nodal forces (each node's soil force,
    // then its loads and restraints in list order) and the torques
    // (only the nodes of m_vTorqueNodes ever take one). The rotations reach the moments
    // only through rotational restraints: without one they are not needed (a zero
    // stiffness adds nothing to a moment).
    std::vector<double>& theta = m_vStaticsTheta;
    std::vector<double>& torque = m_vStaticsTorque;
    if (torque.size() != static_cast<std::size_t>(n)) torque.assign(n, 0.0);
    for (int k : m_vTorqueNodes)
        torque[k] = 0.0;
    if (m_bRotationalRestraint)
    {
        IncrementRotations(theta);
        for (int i = 0; i < n; ++i)
            theta[i] += m_vRotation[i];
    }
    for (const PileLoad& l : m_problem.loads)
        torque[l.node] += m_dLoadFactor * l.moment;
    for (const PileRestraint& rs : m_problem.restraints)
        if (rs.rotational != 0.0) torque[rs.node] += -rs.rotational * theta[rs.node];
    if (m_nKappaIncrement != m_nIncrement) PrepareSecantWindows();

    // Secant stiffness over the increment, the softer end of each element, with the
    // moments summed down the pile as each element is reached. A node without a load
    // moment or a rotational restraint takes no torque (subtracting its zero would leave
    // the moment's bits as they are). The secant stiffness at node k + 1 serves the element
    // below as well when it follows the same law: it is the same look-up of the same
    // moments. An element whose secant stiffness moved by no more than rounding (1e-12 of
    // itself) keeps the stiffness its matrices hold: the matrices then change only where
    // the pile's stiffness really changed, and not at all when it did not.
    m_vElementEI.resize(n);
    if (n > 0) m_vElementEI[n - 1] = 0.0;
    const bool compare = m_vBuiltEI.size() == static_cast<std::size_t>(std::max(n - 1, 0));
    // Everything the pass reads, in locals: its stores of stiffness cannot then make the
    // compiler read them again for every node.
    const double* len = m_problem.elementLength.data();
    const double* soilForce = m_vSoilForce.data();
    const double* soilStart = m_vSoilForceStart.data();
    const double* soilDisp = m_problem.soilDisplacement.data();
    const double* soilStiffness = m_problem.soilStiffness.data();
    const double dispStep = m_dSoilDispStep;
    const double* fixedEI = m_problem.bendingStiffness.data();
    const double* built = m_vBuiltEI.data();
    const double* deflection = m_vDeflection.data();
    const double* incDeflection = m_vIncDeflection.data();
    const double* torques = torque.data();
    double* elementEI = m_vElementEI.data();
    const CMomentCurvatureLaw* const* laws = m_vElementLaw.data();
    const SecantWindow* window = m_vSecantWindows.data();
    const NodalTerm* term = m_vNodalTerms.data();
    const NodalTerm* const termEnd = term + m_vNodalTerms.size();
    const int* torqueNode = m_vTorqueNodes.data();
    const int* const torqueEnd = torqueNode + m_vTorqueNodes.size();
    // The next node with a load or restraint, and with a torque (-1: none left).
    int termAt = term != termEnd ? term->node : -1;
    int torqueAt = torqueNode != torqueEnd ? *torqueNode : -1;
    const double loadFactor = m_dLoadFactor;
    double sumAbove = 0.0, above = 0.0;
    const CMomentCurvatureLaw* lawBelow = nullptr;
    double secantBelow = 0.0;
    int firstChanged = -1, lastChanged = -1;
    // The pass, with or without the comparison with the stiffness in use (there is none
    // before the first build), the soil displacement and one law for the whole pile, each
    // compiled on its own.
    // Without a soil displacement (each +0, and a finite step not below zero) the imposed
    // displacement is +0 at every node, and subtracting it leaves a deflection as it is.
    const bool noShift =
        m_bNoSoilDisplacement && dispStep >= 0.0 && dispStep <= std::numeric_limits<double>::max();
    const CMomentCurvatureLaw* const oneLaw = m_pOneLaw;
    auto pass = [&](auto compareTag, auto noShiftTag, auto oneLawTag)
    {
        // With one law for every element each element's upper end is the lower end of the
        // one above, the first element's upper end at the head's zero moment.
        if constexpr (decltype(oneLawTag)::value) secantBelow = SecantAt(*oneLaw, window[0], 0.0);
        for (int k = 0; k + 1 < n; ++k)
        {
            double moved = incDeflection[k];
            if constexpr (!decltype(noShiftTag)::value) moved -= soilDisp[k] * dispStep;
            const double q = soilForce[k] + soilStart[k] + moved * soilStiffness[k];
            double nodal = -q;
            if (k == termAt)
            {
                for (; term != termEnd && term->node == k; ++term)
                {
                    if (term->load >= 0)
                    {
                        nodal -= loadFactor *
                                 m_problem.loads[static_cast<std::size_t>(term->load)].force;
                    }
                    else
                    {
                        const PileRestraint& rs =
                            m_problem.restraints[static_cast<std::size_t>(term->restraint)];
                        nodal -= rs.lateral * (deflection[k] + incDeflection[k]);
                    }
                }
                termAt = term != termEnd ? term->node : -1;
            }
            sumAbove += nodal;
            double below = above;
            if (k == torqueAt)
            {
                below -= torques[k];
                ++torqueNode;
                torqueAt = torqueNode != torqueEnd ? *torqueNode : -1;
            }
            below -= len[k] * sumAbove;

            double ei;
            if constexpr (decltype(oneLawTag)::value)
            {
                const double y =
                    SecantAt(*oneLaw, window[2 * static_cast<std::size_t>(k) + 1], below);
                ei = (y < secantBelow) ? y : secantBelow;
                secantBelow = y;
            }
            else
            {
                const CMomentCurvatureLaw* law = laws[k];
                if (!law)
                {
                    ei = fixedEI[k];
                }
                else
                {
                    const std::size_t at = 2 * static_cast<std::size_t>(k);
                    const double x =
                        lawBelow == law ? secantBelow : SecantAt(*law, window[at], above);
                    const double y = SecantAt(*law, window[at + 1], below);
                    ei = (y < x) ? y : x;
                    secantBelow = y;
                }
                lawBelow = law;
            }
            above = below;
            if constexpr (decltype(compareTag)::value)
            {
                const double b = built[k];
                if (ei != b)
                {
                    if (std::abs(ei - b) <= kUnchangedStiffness * std::abs(b))
                    {
                        ei = b;
                    }
                    else
                    {
                        if (firstChanged < 0) firstChanged = k;
                        lastChanged = k;
                    }
                }
            }
            elementEI[k] = ei;
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (!compare)
        pass(No{}, No{}, No{});
    else if (oneLaw && noShift)
        pass(Yes{}, Yes{}, Yes{});
    else if (oneLaw)
        pass(Yes{}, No{}, Yes{});
    else if (noShift)
        pass(Yes{}, Yes{}, No{});
    else
        pass(Yes{}, No{}, No{});

    if (!m_problem.rebuildEveryIteration && !m_vBuiltEI.empty())
    {
        if (firstChanged < 0)
        {
            m_status = {SolverStatus::Kind::Regular};
            return;
        }
        if (m_problem.solver == SolverKind::Band)
        {
            UpdateStiffnessBand(firstChanged, lastChanged);
            return;
        }
    }

    // A singular matrix keeps the previous inverses and is reported: 2 for the pile,
    // 3 for the total stiffness (the pile is tested first).
    BuildPileStiffness(true);
    const bool pileRegular = m_status.Regular();
    BuildTotalStiffness();
    if (!pileRegular)
        m_status = {SolverStatus::Kind::PileSingular};
    else if (!m_status.Regular())
        m_status = {SolverStatus::Kind::TotalSingular};
}

void CPileSolver::PrepareSecantWindows()
{
    // The moments of the previous increment of this run (0 in the first increment), their
    // curvatures and the window of each element end: the moments that lie on one straight
    // piece of the table with the one before (OnePieceWindow). The upper end of an element
    // that follows the law of the element above is that one's lower end: the update takes
    // its secant from there and never reads its own window, which is left as it was.
    const int n = m_nNodes;
    const bool first = m_nIncrement <= 1;
    const int elements = std::max(n - 1, 0);
    m_vElementLaw.assign(elements, nullptr);
    m_vSecantWindows.resize(2 * static_cast<std::size_t>(elements));
    for (int k = 0; k < elements; ++k)
    {
        const int m = m_problem.momentCurvature[k];
        if (m <= 0) continue;
        const CMomentCurvatureLaw& law = m_problem.laws.at(m - 1);
        m_vElementLaw[k] = &law;
        for (int e = 0; e < 2; ++e)
        {
            const std::size_t at = 2 * static_cast<std::size_t>(k) + e;
            SecantWindow& w = m_vSecantWindows[at];
            if (e == 0 && k > 0 && m_vElementLaw[k - 1] == &law) continue;
            w.before = first ? 0.0 : m_vMoment[k + e];
            w.kappaBefore = first ? 0.0 : CurvatureAt(law, w.before);
            w.piece = law.OnePieceWindow(Data::Units::FromKilo(w.before));
        }
    }
    m_pOneLaw = elements > 0 ? m_vElementLaw[0] : nullptr;
    for (int k = 1; k < elements && m_pOneLaw; ++k)
        if (m_vElementLaw[k] != m_pOneLaw) m_pOneLaw = nullptr;
    m_nKappaIncrement = m_nIncrement;
}

inline double CPileSolver::SecantAt(const CMomentCurvatureLaw& law, const SecantWindow& w,
                                    double now) const
{
    // The window's slope where now lies in it (with now ≠ before, as OnOnePiece finds it),
    // else the look-ups.
    if (now != w.before && w.piece.Holds(Data::Units::FromKilo(now))) return w.piece.slope;
    return SecantBeyondPiece(law, now, w.before, w.kappaBefore);
}

// ---- Band solver ----------------------------------------------------------------------
//
// Unknowns interleaved by node: deflection of node i at 2i, rotation at 2i + 1. The
// element between nodes i and i + 1 couples 2i .. 2i + 3, so the band has half-width 3.

void CPileSolver::TrialElementStiffness(bool fromElementEI)
{
    const int elements = std::max(m_nNodes - 1, 0);
    m_vTrialA.resize(elements);
    m_vTrialB.resize(elements);
    m_vTrialC.resize(elements);
    for (int i = 0; i < elements; ++i)
        ElementStiffness(i, fromElementEI, m_vTrialA[i], m_vTrialB[i], m_vTrialC[i]);
}

void CPileSolver::AssembleRotationBlock(const std::vector<double>& ea)
{
    m_mRotationTrial.Resize(m_nNodes, 1);
    AssembleRotationRows(m_mRotationTrial, ea, 0, m_nNodes - 1);
}

void CPileSolver::AssembleRotationRows(CBandMatrix& r, const std::vector<double>& ea, int from,
                                       int to) const
{
    // Tridiagonal, written row by row in place (the rows of nodes from .. to). Every entry
    // is the sum of its element terms in element order, then the restraints in list order.
    const int elements = std::max(m_nNodes - 1, 0);
    const double* a = ea.data();
    for (int i = from; i <= to; ++i)
    {
        double* row = r.Row(i);
        double diagonal = 0.0;
        if (i > 0) diagonal += 2.0 * a[i - 1];
        if (i < elements) diagonal += 2.0 * a[i];
        row[0] = diagonal;
        row[1] = i > 0 ? 0.0 + a[i - 1] : 0.0;
    }
    for (const PileRestraint& rs : m_problem.restraints)
        if (rs.node >= from && rs.node <= to) r.Row(rs.node)[0] += rs.rotational;
}

void CPileSolver::AssembleTotal(const std::vector<double>& ea, const std::vector<double>& eb,
                                const std::vector<double>& ec)
{
    m_mBand.Resize(2 * m_nNodes, 3);
    AssembleTotalRows(ea, eb, ec, 0, m_nNodes - 1);
}

void CPileSolver::AssembleTotalRows(const std::vector<double>& ea, const std::vector<double>& eb,
                                    const std::vector<double>& ec, int from, int to)
{
    const int elements = std::max(m_nNodes - 1, 0);
    const double* a = ea.data();
    const double* b = eb.data();
    const double* c = ec.data();
    const double* soil = m_problem.soilStiffness.data();
    // Written row by row in place; every entry is the sum of its element terms in element
    // order, then the soil spring, then the restraints in list order. Row of the
    // deflection of node i: (u_i, u_i), (u_i, θ_{i-1}), (u_i, u_{i-1}), (u_i, θ_{i-2});
    // row of its rotation: (θ_i, θ_i), (θ_i, u_i), (θ_i, θ_{i-1}), (θ_i, u_{i-1}).
    // The rows of nodes from .. to.
    for (int i = from; i <= to; ++i)
    {
        double* u = m_mBand.Row(2 * i);
        double* t = m_mBand.Row(2 * i + 1);
        double uu = 0.0, tt = 0.0, tu = 0.0;
        if (i > 0)
        {
            uu += c[i - 1];
            tt += 2.0 * a[i - 1];
            tu += -b[i - 1];
            u[1] = 0.0 + -b[i - 1];
            u[2] = 0.0 + -c[i - 1];
            t[2] = 0.0 + a[i - 1];
            t[3] = 0.0 + b[i - 1];
        }
        else
        {
            u[1] = u[2] = t[2] = t[3] = 0.0;
        }
        if (i < elements)
        {
            uu += c[i];
            tt += 2.0 * a[i];
            tu += b[i];
        }
        u[0] = uu + soil[i];
        u[3] = 0.0;
        t[0] = tt;
        t[1] = tu;
    }
    for (const PileRestraint& rs : m_problem.restraints)
    {
        if (rs.node < from || rs.node > to) continue;
        m_mBand.Row(2 * rs.node)[0] += rs.lateral;
        m_mBand.Row(2 * rs.node + 1)[0] += rs.rotational;
    }
}

void CPileSolver::BuildPileStiffnessBand(bool fromElementEI)
{
    TrialElementStiffness(fromElementEI);
    AssembleRotationBlock(m_vTrialA);
    // The rotation block alone is tested as the full-pivot LU tests it. A block whose
    // dominance already settles the test is factorised only when a solve needs it (with
    // a moment-curvature law the pile is rebuilt every iteration, and most iterations
    // never solve with it).
    const bool sure = m_dominance.Whole(m_mRotationTrial);
    if (!sure) ++m_nRotationFactorisations;
    if (!sure && !m_fTrial.Factorise(m_mRotationTrial))
    {
        m_dominance.Forget();
        m_status = {SolverStatus::Kind::Failed};
        return;
    }
    std::swap(m_vElemA, m_vTrialA);
    std::swap(m_vElemB, m_vTrialB);
    std::swap(m_vElemC, m_vTrialC);
    std::swap(m_mRotationBand, m_mRotationTrial);
    if (!sure) std::swap(m_fRotation, m_fTrial);
    m_bRotationPending = sure;
    m_status = {SolverStatus::Kind::Regular};
    RecordBuiltStiffness(fromElementEI);
}

void CPileSolver::RecordBuiltStiffness(bool fromElementEI)
{
    const int elements = std::max(m_nNodes - 1, 0);
    m_vBuiltEI.resize(elements);
    for (int i = 0; i < elements; ++i)
        m_vBuiltEI[i] = fromElementEI && i < static_cast<int>(m_vElementEI.size())
                            ? m_vElementEI[i]
                            : m_problem.bendingStiffness[i];
}

void CPileSolver::UpdateStiffnessBand(int first, int last)
{
    // Elements first .. last changed: their stiffness, the rows of nodes first .. last + 1
    // of the rotation block and of the total stiffness, and the factorisation from the
    // first of those rows on. Every entry and factor comes out as a whole rebuild gives
    // it (the same sums in the same order). A singular result ends the run: the factors
    // are then not usable.
    for (int k = first; k <= last; ++k)
    {
        ElementStiffness(k, true, m_vElemA[k], m_vElemB[k], m_vElemC[k]);
        m_vBuiltEI[k] = m_vElementEI[k];
    }
    AssembleRotationRows(m_mRotationBand, m_vElemA, first, last + 1);
    const bool sure = m_dominance.UpperRows(m_mRotationBand, last + 1);
    if (!sure)
    {
        ++m_nRotationFactorisations;
        if (!m_fRotation.Factorise(m_mRotationBand))
        {
            m_status = {SolverStatus::Kind::PileSingular};
            return;
        }
    }
    m_bRotationPending = sure;
    AssembleTotalRows(m_vElemA, m_vElemB, m_vElemC, first, last + 1);
    ++m_nTotalFactorisations;
    const long rows = m_fTotal.RowsFactorised();
    const bool regular = m_fTotal.Refactorise(m_mBand, 2 * first, 2 * (last + 1) + 1,
                                              SingularTolerance(m_nNodes), true);
    m_nTotalRows += m_fTotal.RowsFactorised() - rows;
    // The rigid-body sums follow the matrix only through that test.
    if (!regular) m_nRigidNodes = -1;
    if (!regular || RigidModeUnsupported(last + 1))
    {
        m_status = {SolverStatus::Kind::TotalSingular};
        return;
    }
    m_status = {SolverStatus::Kind::Regular};
}

const CBandFactor& CPileSolver::RotationFactor() const
{
    if (m_bRotationPending)
    {
        // Regular by TridiagonalSurelyRegular, so the factorisation succeeds.
        m_fRotation.Factorise(m_mRotationBand);
        ++m_nRotationFactorisations;
        m_bRotationPending = false;
    }
    return m_fRotation;
}

void CPileSolver::BuildTotalStiffnessBand()
{
    AssembleTotal(m_vElemA, m_vElemB, m_vElemC);
    ++m_nTotalFactorisations;
    const long rows = m_fTrial.RowsFactorised();
    // With a table the pile yields from the head down, and only the rows of the elements
    // whose stiffness changed are written again: eliminated from the toe up, the factors
    // of the unchanged rows below them are kept. Without one the stiffness is factorised
    // once, from the head down.
    const bool regular = m_fTrial.Factorise(m_mBand, SingularTolerance(m_nNodes), true,
                                            m_bMomentCurvature ? CBandFactor::Order::FromTheBottom
                                                               : CBandFactor::Order::FromTheTop);
    m_nTotalRows += m_fTrial.RowsFactorised() - rows;
    // The rigid-body sums follow the matrix only through that test.
    if (!regular) m_nRigidNodes = -1;
    if (!regular || RigidModeUnsupported(m_nNodes - 1))
    {
        m_status = {SolverStatus::Kind::Failed};
        return;
    }
    std::swap(m_fTotal, m_fTrial);
    m_status = {SolverStatus::Kind::Regular};
}

bool CPileSolver::RigidModeUnsupported(int lastNode)
{
    // A long chain of stiff elements resting on almost nothing is a mechanism whose
    // pivot the elimination along the chain blurs by far more than n·ε. So each piece of
    // pile held together by bending stiffness is tested on its own: its translation and
    // its rotation as a rigid body meet only the springs and restraints, and their
    // stiffness, relative to the band's diagonal as the factorisation weighs it, must
    // pass the same tolerance.
    //
    // The usual pile is one piece. Its sums are kept per node over the nodes from there
    // to the toe, so that after a rebuild of the rows of nodes up to lastNode only those
    // nodes' sums are formed again (a yielding pile changes its upper part alone); the
    // supports' sums are formed once. The elements' largest and smallest stiffness,
    // which tell the pieces, are kept the same way.
    const int n = m_nNodes;
    const int elements = std::max(n - 1, 0);
    if (m_nRigidNodes != n)
    {
        m_vRigidLargestA.assign(static_cast<std::size_t>(elements) + 1, 0.0);
        m_vRigidSmallestA.assign(static_cast<std::size_t>(elements) + 1,
                                 std::numeric_limits<double>::infinity());
        m_vRigidSums.assign(3 * (static_cast<std::size_t>(n) + 1), 0.0);
        m_bRigidSupportSums = false;
        m_nRigidNodes = n;
        lastNode = n - 1;
    }
    lastNode = std::min(lastNode, n - 1);
    // Element k joins nodes k and k + 1.
    for (int k = std::min(lastNode, elements - 1); k >= 0; --k)
    {
        const double a = std::abs(m_vElemA[k]);
        m_vRigidLargestA[k] = std::max(m_vRigidLargestA[k + 1], a);
        const double low = m_vRigidSmallestA[k + 1];
        m_vRigidSmallestA[k] = (a < low || std::isnan(a)) ? a : low; // NaN stays
    }
    const std::vector<double>& z = m_problem.levels;
    const double mean = m_dPileMeanLevel;
    for (int i = lastNode; i >= 0; --i)
    {
        const double x = z[i] - mean;
        const double ku = m_mBand.Row(2 * i)[0];
        const double kr = m_mBand.Row(2 * i + 1)[0];
        const double* below = &m_vRigidSums[3 * (static_cast<std::size_t>(i) + 1)];
        double* here = &m_vRigidSums[3 * static_cast<std::size_t>(i)];
        here[0] = below[0] + ku;
        here[1] = below[1] + ku * x;
        here[2] = below[2] + (ku * x * x + kr);
    }
    const double joint = std::numeric_limits<double>::epsilon() * m_vRigidLargestA[0];
    // Calibrated on piles of 6 to 500 nodes: within a factor of about three of where
    // the full-pivot test of the condensed matrix parts.
    const double tolerance = std::numeric_limits<double>::epsilon();
    if (n >= 2 && m_vRigidSmallestA[0] > joint)
    {
        if (!m_bRigidSupportSums)
        {
            const std::vector<double>& su = m_vLateralSupport;
            const std::vector<double>& sr = m_vRotationalSupport;
            double g11 = 0, g12 = 0, g22 = 0;
            for (int i = n - 1; i >= 0; --i)
            {
                const double x = z[i] - mean;
                g11 += su[i];
                g12 += su[i] * x;
                g22 += su[i] * x * x + sr[i];
            }
            m_aRigidSupportSums = {g11, g12, g22};
            m_bRigidSupportSums = true;
        }
        const auto& g = m_aRigidSupportSums;
        const double* h = m_vRigidSums.data();
        return !(SmallestGeneralised(g[0], g[1], g[2], h[0], h[1], h[2]) > tolerance);
    }
    return PieceWithoutSupport(joint, tolerance);
}

bool CPileSolver::PieceWithoutSupport(double joint, double tolerance) const
{
    // A pile in pieces, each piece's sums from its toe up.
    const int n = m_nNodes;
    const std::vector<double>& su = m_vLateralSupport;
    const std::vector<double>& sr = m_vRotationalSupport;
    const std::vector<double>& z = m_problem.levels;
    for (int first = 0; first < n;)
    {
        int last = first;
        while (last + 1 < n && std::abs(m_vElemA[last]) > joint)
            ++last;
        double mean = m_dPileMeanLevel; // the whole pile's
        if (first != 0 || last != n - 1)
        {
            mean = 0.0;
            for (int i = first; i <= last; ++i)
                mean += z[i];
            mean /= (last - first + 1);
        }
        double g11 = 0, g12 = 0, g22 = 0, h11 = 0, h12 = 0, h22 = 0;
        for (int i = last; i >= first; --i)
        {
            const double x = first == last ? 0.0 : z[i] - mean;
            const double ku = m_mBand.Row(2 * i)[0];
            const double kr = m_mBand.Row(2 * i + 1)[0];
            g11 += su[i];
            g12 += su[i] * x;
            g22 += su[i] * x * x + sr[i];
            h11 += ku;
            h12 += ku * x;
            h22 += ku * x * x + kr;
        }
        double smallest;
        if (first == last)
            smallest = h11 > 0.0 ? std::abs(g11 / h11) : 0.0; // the rotation is the pile's test
        else
            smallest = SmallestGeneralised(g11, g12, g22, h11, h12, h22);
        if (!(smallest > tolerance)) return true;
        first = last + 1;
    }
    return false;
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
