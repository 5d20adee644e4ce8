// The stiffness: the pile and total stiffness built from the elements, springs and
// restraints (dense or band), the moment-curvature update after every iteration and the
// rebuild of the rows it changed, with the singularity tests of the band solver.

#include "engine/PileSolver.h"

#include "model/EngineUnits.h"
#include "platform/core/Precondition.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Vexal::Engine
{

namespace
{
// The relative tolerance of the total stiffness's singularity test for a pile of n
// nodes: the full-pivot LU's n·ε, times the factor by which the full-pivot pivot of
// the condensed matrix and the pivot of the unit-diagonal band matrix part on nearly
// singular piles (1.5 to 4.5 on piles of 6 to 500 nodes).
double SingularTolerance(int n)
{
    return 1.5 * n * std::numeric_limits<double>::epsilon();
}

// The update's work per node is always inlined into its pass.
#define XEB_UPDATE_INLINE __attribute__((always_inline))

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
// now (kN·m) where now lies outside the window of the moment before (SecantAt), so that the
// two do not lie on one straight piece of the table (the window holds exactly the moments
// that do) or now is the moment before: from the curvature at now, the tangent where the
// curvature did not change. Out of line: most of a pile stays on one piece from one
// increment to the next, and the update finds that without it. The curvature before is
// looked up here the first time an increment needs it (kBefore not a number until then):
// most element ends never leave their piece and never need it.
[[gnu::noinline]] double SecantBeyondPiece(const CMomentCurvatureLaw& law, double now,
                                           double before, double& kBefore)
{
    const double kNow = CurvatureAt(law, now);
    if (std::isnan(kBefore)) kBefore = CurvatureAt(law, before);
    if (kNow == kBefore) return law.SlopeAtMoment(Data::Units::FromKilo(std::abs(now)));
    return std::abs(Data::Units::FromKilo(now - before) / (kNow - kBefore));
}

// The arrays the update's pass reads and writes, and its running values.
template <class Window, class Settled> struct SettledArrays
{
    const double *len, *soilForce, *soilStart, *incDeflection, *soilStiffness, *soilDisp;
    double dispStep;
    const Window* lowerEnd;
    const Settled* settled;
    double* elementEI;
};
struct PassRunning
{
    double sumAbove, above, secantBelow;
};

// The update's pass with one law for the pile over the nodes k .. stop - 1 (none with a
// load, restraint or torque; k at least 1, the end above element k in its window), while
// each element's lower end stays in its settled window: the moment and its test alone,
// the sums as the pass forms them, each element keeping the stiffness in use. It returns
// the first node that left the run (stop if none did), which the pass then works out again
// from the same sums. Compiled apart from the pass: its few running values then stay in
// registers, and the compiler's pairing of the two sums in one vector register (which
// lengthened their chains) is left out.
template <bool NoShift, class Window, class Settled>
[[gnu::noinline, gnu::optimize("no-tree-slp-vectorize")]] int
SettledRun(const SettledArrays<Window, Settled>& a, int k, int stop, PassRunning& running)
{
    const double *len = a.len, *soilForce = a.soilForce, *soilStart = a.soilStart;
    const double *incDeflection = a.incDeflection, *soilStiffness = a.soilStiffness;
    const double* soilDisp = a.soilDisp;
    const double dispStep = a.dispStep;
    const Settled* settled = a.settled;
    double* elementEI = a.elementEI;
    const int first = k;
    double sumAbove = running.sumAbove, above = running.above;
    for (; k < stop; ++k)
    {
        double moved = incDeflection[k];
        if constexpr (!NoShift) moved -= soilDisp[k] * dispStep;
        const double q = soilForce[k] + soilStart[k] + moved * soilStiffness[k];
        const double sum = sumAbove - q;
        const double below = above - len[k] * sum;
        const Settled& s = settled[k];
        if (!(below >= s.low && below < s.high)) break;
        elementEI[k] = s.ei;
        sumAbove = sum;
        above = below;
    }
    running.sumAbove = sumAbove;
    running.above = above;
    if (k > first) running.secantBelow = a.lowerEnd[k - 1].piece.slope;
    return k;
}

// Turns a settled window to the side of the moment before that up names in the end's
// window w: above it, or from the window's start to it (the moment before itself takes no
// window's slope).
template <class Settled, class Window> void SettledSide(Settled& s, const Window& w, bool up)
{
    if (up)
    {
        s.low = CMomentCurvatureLaw::NextUp(w.before);
        s.high = w.piece.high;
    }
    else
    {
        s.low = w.piece.low;
        s.high = w.before;
    }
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
    SecantWindow* window = m_vSecantWindows.data();
    const NodalTerm* term = m_vNodalTerms.data();
    const NodalTerm* const termEnd = term + m_vNodalTerms.size();
    const int* torqueNode = m_vTorqueNodes.data();
    const int* const torqueEnd = torqueNode + m_vTorqueNodes.size();
    // The next node with a load or restraint, and with a torque (n: none left), and the
    // first of the two: the pass tests each node against that one alone.
    int termAt = term != termEnd ? term->node : n;
    int torqueAt = torqueNode != torqueEnd ? *torqueNode : n;
    int specialAt = std::min(termAt, torqueAt);
    const double loadFactor = m_dLoadFactor;
    PassRunning running{0.0, 0.0, 0.0};
    double& sumAbove = running.sumAbove;
    double& above = running.above;
    double& secantBelow = running.secantBelow;
    const CMomentCurvatureLaw* lawBelow = nullptr;
    int firstChanged = -1, lastChanged = -1;
    const std::size_t elements = static_cast<std::size_t>(std::max(n - 1, 0));
    // The moment at the lower end of element k (node k + 1) from the running sums: the
    // nodal force of node k (its soil force, then its loads and restraints in list order)
    // added to the sum above, the node's torque and the sum times the element's length
    // subtracted from the moment at its upper end. The soil force's negation and its
    // addition are one subtraction, with the same bits.
    auto momentBelow = [&](int k, double q) XEB_UPDATE_INLINE
    {
        if (k != specialAt)
        {
            sumAbove -= q;
            return above - len[k] * sumAbove;
        }
        double nodal = -q;
        for (; term != termEnd && term->node == k; ++term)
        {
            if (term->load >= 0)
            {
                nodal -= loadFactor * m_problem.loads[static_cast<std::size_t>(term->load)].force;
            }
            else
            {
                const PileRestraint& rs =
                    m_problem.restraints[static_cast<std::size_t>(term->restraint)];
                nodal -= rs.lateral * (deflection[k] + incDeflection[k]);
            }
        }
        termAt = term != termEnd ? term->node : n;
        sumAbove += nodal;
        double below = above;
        if (k == torqueAt)
        {
            below -= torques[k];
            ++torqueNode;
            torqueAt = torqueNode != torqueEnd ? *torqueNode : n;
        }
        specialAt = std::min(termAt, torqueAt);
        return below - len[k] * sumAbove;
    };
    // The pass, with or without the comparison with the stiffness in use (there is none
    // before the first build), the soil displacement and one law for the whole pile, each
    // compiled on its own.
    // Without a soil displacement (each +0, and a finite step not below zero) the imposed
    // displacement is +0 at every node, and subtracting it leaves a deflection as it is.
    const bool noShift =
        m_bNoSoilDisplacement && dispStep >= 0.0 && dispStep <= std::numeric_limits<double>::max();
    const CMomentCurvatureLaw* const oneLaw = m_pOneLaw;
    // The pass calls nothing: an element end whose moment left its window (or met the
    // moment before) is marked by a secant that is not a number, which its element's
    // stiffness, and the next element's where it takes that end's secant, carry. Those
    // elements are noted with their moments and worked out after the pass with the
    // look-ups, which give what they gave inside it (a call inside the pass made the
    // compiler keep the pass's addresses in memory and load them again at every node).
    const double pending = std::numeric_limits<double>::quiet_NaN();
    m_vSecantPending.resize(elements);
    PendingElement* const pendingFirst = m_vSecantPending.data();
    PendingElement* pendingEnd = pendingFirst;
    SettledWindow* const settled = m_vSettledWindows.data();
    const SettledArrays<SecantWindow, SettledWindow> settledArrays{
        len,      soilForce, soilStart, incDeflection, soilStiffness,
        soilDisp, dispStep,  window,    settled,       elementEI};
    auto pass = [&](auto compareTag, auto noShiftTag, auto oneLawTag)
    {
        // The windows of the elements' lower ends, then those of their upper ends. With one
        // law for every element each element's upper end is the lower end of the one above,
        // the first element's upper end at the head's zero moment.
        SecantWindow* const lowerEnd = window;
        SecantWindow* const upperEnd = window + elements;
        if constexpr (decltype(oneLawTag)::value)
        {
            // The head's upper end is at its zero moment in every pass: its secant is the
            // same through an increment (a look-up where zero lies outside its window).
            if (m_nHeadSecantIncrement != m_nIncrement)
            {
                m_dHeadSecant = SecantAt(*oneLaw, upperEnd[0], 0.0);
                m_nHeadSecantIncrement = m_nIncrement;
            }
            secantBelow = m_dHeadSecant;
        }
        for (int k = 0; k + 1 < n; ++k)
        {
            if constexpr (decltype(compareTag)::value && decltype(oneLawTag)::value)
            {
                if (k > 0 && !std::isnan(secantBelow))
                {
                    k = SettledRun<decltype(noShiftTag)::value>(
                        settledArrays, k, std::min(specialAt, n - 1), running);
                    if (k + 1 >= n) break;
                }
            }
            double moved = incDeflection[k];
            if constexpr (!decltype(noShiftTag)::value) moved -= soilDisp[k] * dispStep;
            const double q = soilForce[k] + soilStart[k] + moved * soilStiffness[k];
            const double below = momentBelow(k, q);

            double ei;
            if constexpr (decltype(oneLawTag)::value)
            {
                const SecantWindow& w = lowerEnd[k];
                if (w.Holds(below))
                {
                    const double y = w.piece.slope;
                    ei = (y < secantBelow) ? y : secantBelow;
                    secantBelow = y;
                    // The settled window turns to the side of the moment before that the
                    // moment now lies on.
                    if constexpr (decltype(compareTag)::value)
                        if (k > 0 && !std::isnan(settled[k].ei))
                            SettledSide(settled[k], w, below > w.before);
                }
                else
                {
                    ei = pending;
                    secantBelow = pending;
                }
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
                    const SecantWindow& u = upperEnd[k];
                    const SecantWindow& w = lowerEnd[k];
                    const double x = lawBelow == law  ? secantBelow
                                     : u.Holds(above) ? u.piece.slope
                                                      : pending;
                    const double y = w.Holds(below) ? w.piece.slope : pending;
                    ei = std::isnan(y) ? y : (y < x) ? y : x;
                    secantBelow = y;
                }
                lawBelow = law;
            }
            const double momentAbove = above;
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
                    else if (std::isnan(ei))
                    {
                        *pendingEnd++ = {k, momentAbove, below};
                    }
                    else
                    {
                        if (firstChanged < 0) firstChanged = k;
                        lastChanged = k;
                    }
                }
            }
            else if (std::isnan(ei))
            {
                *pendingEnd++ = {k, momentAbove, below};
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

    // The elements the pass left: each end's secant with the look-ups, the element's
    // stiffness and its comparison as in the pass.
    // An element left for its lower end leaves the next one for its upper end, the same end
    // at the same moment: its secant is taken once.
    const SecantWindow* lastEnd = nullptr;
    double lastNow = 0.0, lastSecant = 0.0;
    for (const PendingElement* p = pendingFirst; p != pendingEnd; ++p)
    {
        const int k = p->element;
        const CMomentCurvatureLaw& law = *m_vElementLaw[k];
        SecantWindow& u = k > 0 && m_vElementLaw[k - 1] == &law
                              ? window[k - 1]
                              : window[elements + static_cast<std::size_t>(k)];
        const double x =
            &u == lastEnd && p->above == lastNow ? lastSecant : SecantAt(law, u, p->above);
        const double y = SecantAt(law, window[k], p->below);
        lastEnd = &window[k];
        lastNow = p->below;
        lastSecant = y;
        double ei = (y < x) ? y : x;
        if (compare)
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
                    if (firstChanged < 0 || k < firstChanged) firstChanged = k;
                    lastChanged = std::max(lastChanged, k);
                }
            }
        }
        elementEI[k] = ei;
    }

    // The elements that changed keep their new stiffness where their ends stay.
    if (oneLaw && compare)
        for (int k = std::max(firstChanged, 1); k <= lastChanged; ++k)
            SettleElement(k, elementEI[k]);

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
    // piece of the table with the one before (OnePieceWindow), in kN·m. The windows of the
    // lower ends come first, then those of the upper ends. The upper end of an element
    // that follows the law of the element above is that one's lower end: the update takes
    // its secant from there and never reads its own window, which is left as it was.
    const int n = m_nNodes;
    const bool first = m_nIncrement <= 1;
    const int elements = std::max(n - 1, 0);
    // The elements' laws do not change over a run: they are found at its first increment
    // with a table, with the windows.
    const bool made = m_nKappaIncrement >= 0;
    if (!made)
    {
        m_vElementLaw.assign(elements, nullptr);
        m_vSecantWindows.resize(2 * static_cast<std::size_t>(elements));
        bool oneLaw = elements > 0;
        for (int k = 0; k < elements; ++k)
        {
            const int m = m_problem.momentCurvature[k];
            m_vElementLaw[k] = m > 0 ? &m_problem.laws.at(m - 1) : nullptr;
            oneLaw = oneLaw && m_vElementLaw[k] == m_vElementLaw[0];
        }
        m_pOneLaw = oneLaw ? m_vElementLaw[0] : nullptr;
    }
    SecantWindow* const lowerEnd = m_vSecantWindows.data();
    SecantWindow* const upperEnd = lowerEnd + elements;
    const double* moment = m_vMoment.data();
    // Neighbouring ends mostly share their piece and sign, so their window: the last one
    // worked out in kN·m is kept.
    const CMomentCurvatureLaw::PieceWindow* last = nullptr;
    CMomentCurvatureLaw::PieceWindow lastInKilo;
    // The search of the window of an end's moment before.
    auto find = [&](SecantWindow& w, const CMomentCurvatureLaw& law)
    {
        const CMomentCurvatureLaw::PieceWindow& piece =
            law.OnePieceWindow(Data::Units::FromKilo(w.before));
        if (&piece != last)
        {
            last = &piece;
            lastInKilo = piece.Over(Data::Units::kUnitsPerKilo);
        }
        w.piece = lastInKilo;
    };
    const double kappaBefore = first ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    auto prepare = [&, first, made, moment, kappaBefore](
                       SecantWindow& w, const CMomentCurvatureLaw& law, int node) XEB_UPDATE_INLINE
    {
        const double before = first ? 0.0 : moment[node];
        // Looked up where the update first needs it (SecantBeyondPiece).
        w.kappaBefore = kappaBefore;
        // A window holds the moments of one piece and sign of the table (of a moment that is
        // not zero): a moment before that it holds has the same window, found without the
        // search. Most ends stay on their piece from one increment to the next.
        const bool kept = made && before != 0.0 && w.before != 0.0 && w.piece.Holds(before);
        w.before = before;
        if (!kept) find(w, law);
    };
    m_vSettledWindows.resize(static_cast<std::size_t>(elements));
    if (const CMomentCurvatureLaw* law = m_pOneLaw)
    {
        // One law: each element's upper end is the lower end of the one above. Each element
        // whose ends' windows give it the stiffness in use keeps it while they stay (the
        // pass's short way).
        const bool inUse = m_vBuiltEI.size() == static_cast<std::size_t>(elements);
        const double* built = m_vBuiltEI.data();
        SettledWindow* settled = m_vSettledWindows.data();
        prepare(upperEnd[0], *law, 0);
        if (elements > 0) prepare(lowerEnd[0], *law, 1);
        for (int k = 1; k < elements; ++k)
        {
            prepare(lowerEnd[k], *law, k + 1);
            settled[k] = inUse ? Settled(lowerEnd[k], lowerEnd[k - 1].piece.slope, built[k])
                               : SettledWindow{};
        }
    }
    else
    {
        const CMomentCurvatureLaw* const* laws = m_vElementLaw.data();
        const CMomentCurvatureLaw* above = nullptr;
        for (int k = 0; k < elements; ++k)
        {
            const CMomentCurvatureLaw* law = laws[k];
            if (law)
            {
                if (law != above) prepare(upperEnd[k], *law, k);
                prepare(lowerEnd[k], *law, k + 1);
            }
            above = law;
        }
    }
    m_nKappaIncrement = m_nIncrement;
}

[[gnu::always_inline]] inline CPileSolver::SettledWindow
CPileSolver::Settled(const SecantWindow& w, double slopeAbove, double inUse)
{
    // The element's stiffness while both its ends stay in their windows: the lesser of their
    // slopes, taken as the pass takes it (the stiffness in use where it moved by no more
    // than rounding). Its lower end's window w, to one side of the moment before (the side
    // of its sign), where that is the stiffness in use; an empty one where it is not.
    const double y = w.piece.slope;
    const double ei = (y < slopeAbove) ? y : slopeAbove;
    SettledWindow s;
    if (ei == inUse || std::abs(ei - inUse) <= kUnchangedStiffness * std::abs(inUse))
    {
        s.ei = ei == inUse ? ei : inUse;
        SettledSide(s, w, !(w.before < 0.0));
    }
    return s;
}

void CPileSolver::SettleElement(int k, double inUse)
{
    m_vSettledWindows[k] = Settled(m_vSecantWindows[k], m_vSecantWindows[k - 1].piece.slope, inUse);
}

inline double CPileSolver::SecantAt(const CMomentCurvatureLaw& law, SecantWindow& w,
                                    double now) const
{
    // The window's slope where now takes it, else the look-ups (now and the moment before
    // then lie on no one piece: the window holds every moment that does).
    if (w.Holds(now)) return w.piece.slope;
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
    RefineFactorsStale(0, kEveryElement);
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
    RefineFactorsStale(first, last);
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
    // Element k joins nodes k and k + 1. Each running value is carried in a local as well
    // as stored: read back from memory, each node's sums waited for the store before.
    {
        const int top = std::min(lastNode, elements - 1);
        const double* elemA = m_vElemA.data();
        double* largestA = m_vRigidLargestA.data();
        double* smallestA = m_vRigidSmallestA.data();
        double largest = top >= 0 ? largestA[top + 1] : 0.0;
        const double below = top >= 0 ? smallestA[top + 1] : 0.0;
#if defined(__SSE2__)
        __m128d smallest = _mm_set_sd(below);
#else
        double smallest = below;
#endif
        for (int k = top; k >= 0; --k)
        {
            const double a = std::abs(elemA[k]);
            largest = std::max(largest, a);
            // (a < smallest || a is not a number) ? a : smallest, a NaN staying.
#if defined(__SSE2__)
            // In vector registers: the minimum (a where it is the lesser, else smallest), a
            // where a is not a number. Taken through a comparison and a conditional move,
            // each element's waited for the one before by the time of a round trip through
            // the integer registers; by masks, by three operations. A stiffness that is not
            // a number takes a branch of its own (no pile's does), so that the minimum alone
            // is on the chain from one element to the next.
            const __m128d va = _mm_set_sd(a);
            if (std::isnan(a)) [[unlikely]]
                smallest = va;
            else
                smallest = _mm_min_sd(va, smallest);
            const double least = _mm_cvtsd_f64(smallest);
#else
            smallest = (a < smallest || std::isnan(a)) ? a : smallest;
            const double least = smallest;
#endif
            largestA[k] = largest;
            smallestA[k] = least;
        }
    }
    const std::vector<double>& z = m_problem.levels;
    const double mean = m_dPileMeanLevel;
    {
        double* sums = m_vRigidSums.data();
        const double* at = sums + 3 * (static_cast<std::size_t>(lastNode) + 1);
        double s0 = at[0], s1 = at[1], s2 = at[2];
        for (int i = lastNode; i >= 0; --i)
        {
            const double x = z[i] - mean;
            const double ku = m_mBand.Row(2 * i)[0];
            const double kr = m_mBand.Row(2 * i + 1)[0];
            s0 = s0 + ku;
            s1 = s1 + ku * x;
            s2 = s2 + (ku * x * x + kr);
            double* here = sums + 3 * static_cast<std::size_t>(i);
            here[0] = s0;
            here[1] = s1;
            here[2] = s2;
        }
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

} // namespace Vexal::Engine
