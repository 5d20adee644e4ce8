#pragma once

// The numerical core of one analysis: the pile as a beam of two-degree-of-
// freedom nodes (deflection and rotation), one linear soil spring per
// node plus a nodal correction force that brings the spring back onto its p-y
// curve, load increments with relaxed iteration, and the statics of each
// converged increment. It works on a plain description of the pile (PileProblem)
// in the engine's units; CAnalysisRun builds that description from the model.
//
// Sign convention: the load vector holds the negated applied force, so a
// positive applied force gives a negative deflection. Stored files and reports
// rely on it.
//
// Two ways of solving the same equations, chosen per problem:
// - band (the default): the beam is assembled uncondensed, deflection and rotation
//   of every node interleaved, a band of half-width 3 (plus springs and restraints);
//   it is factorised once per stiffness build and every iteration is one band
//   solve. The rotation block alone is a tridiagonal matrix, factorised with it, and
//   gives the rotations and the moment loads by one tridiagonal solve. Time and
//   memory grow as n; no n x n matrix is formed.
// - dense: the rotations are condensed out and both inverses are stored as dense
//   n x n matrices (full-pivot LU); time grows as n³ and memory as n². It is kept as
//   the reference the band solution is checked against.
// Both give the same results to round-off and the same singularity decisions on
// the piles this program builds (see CBandFactor for the band's rule).

#include "engine/BandMatrix.h"
#include "engine/MomentCurvature.h"
#include "engine/SoilModels.h"
#include "model/Codes.h"

#include <Eigen/Core>
#include <Eigen/LU>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Vexal::Engine
{

struct PileRestraint
{
    int node = 0;          // 0-based
    double lateral = 0;    // kN/m
    double rotational = 0; // kNm/rad
};

struct PileLoad
{
    int node = 0;      // 0-based
    double force = 0;  // design force, kN
    double moment = 0; // design moment, kNm
};

struct ConvergenceLimits
{
    int maxIterations = 50;
    double displacementTolerance = 0.001; // on 1000·|Δd| (mm for metres)
    double pressureTolerance = 0.1;       // kPa
    double damping = 1.0;
    double deflectionLimit = 2.0; // m

    // The least values the iteration takes as given, in the engine's units; Effective
    // puts the defaults above in place of smaller ones. (Automation refuses a setting
    // below them; a file's value below them is taken as the default.)
    static constexpr int kMinIterations = 1;
    static constexpr double kMinDisplacementTolerance = 1e-6; // mm
    static constexpr double kMinPressureTolerance = 1e-6;     // kPa
    static constexpr double kMinDamping = 0.01;
    static constexpr double kMinDeflectionLimit = 0.1; // m

    // The limits as the iteration applies them: values out of their range fall back
    // to 50 iterations, 0.001, 0.1, damping 1.0 and a deflection limit of 2.0.
    static ConvergenceLimits Effective(int maxIterations, double displacementTolerance,
                                       double pressureTolerance, double damping,
                                       double deflectionLimit);
};

enum class SolverKind
{
    Band,
    Dense
};

// The solver that new problems take (Band unless changed; the tests switch it to run
// everything through the dense reference as well).
SolverKind DefaultSolverKind();
void SetDefaultSolverKind(SolverKind kind);

using IncrementType = Data::IncrementType;

struct PileProblem
{
    // Per node, top down.
    std::vector<double> levels;
    std::vector<double> widths;
    std::vector<double> bendingStiffness; // EI of the node's section, stored units (N·m²)
    std::vector<int> momentCurvature;     // 0 or the 1-based law of the node's section
    std::vector<CMomentCurvatureLaw> laws;

    std::vector<PileRestraint> restraints;
    std::vector<PileLoad> loads;
    std::vector<double> soilDisplacement; // imposed soil displacement per node, m

    // Soil: springs and curves per node.
    int firstSoilNode = 1;     // 1-based
    bool curvesActive = false; // p-y curves (specified or generated) in use
    std::vector<double> tributaryLength;
    std::vector<double> elementLength;
    std::vector<double> soilStiffness; // initial spring per node (kN/m)
    std::vector<double> curveForce;    // elastic-plastic: the constant ultimate force
    std::vector<int> curveCounts;      // used points per node
    std::vector<double> curveDisp;     // 6 per node
    std::vector<double> curvePressure; // 6 per node
    std::vector<std::optional<ApiSandCoefficients>> apiSand; // per node when in API sand

    // Rebuild the stiffness after every iteration even when no section uses a
    // moment-curvature law (the matrices are then the same; for checks and timing).
    bool rebuildEveryIteration = false;

    SolverKind solver = DefaultSolverKind();

    int increments = 1;
    IncrementType incrementType = IncrementType::LoadOnly;
    ConvergenceLimits limits;
};

// Lengths of the elements below each node and tributary lengths of the nodes.
void CalcElementLengths(const std::vector<double>& levels, std::vector<double>& element,
                        std::vector<double>& tributary);

struct IterationLine
{
    int iteration = 0;
    double largestDeflection = 0; // signed, m
    int node = 0;                 // 1-based
    double displacementError = 0;
    double pressureError = 0;
};

// What the last stiffness build, increment iteration or stiffness update left.
struct SolverStatus
{
    enum class Kind
    {
        // Built; or the increment converged, or reached the iteration limit with regular
        // matrices (it is then accepted).
        Regular,
        // A build met a singular matrix; or the iteration met an iterate that is not
        // finite.
        Failed,
        // The previous iterate's deflection exceeded the deflection limit at `iteration`.
        DeflectionLimit,
        // A stiffness rebuild during the iteration met a singular pile stiffness (the
        // rotation block) or a singular total stiffness; the previous factors are kept.
        PileSingular,
        TotalSingular,
    };
    Kind kind = Kind::Regular;
    int iteration = 0; // DeflectionLimit only

    bool Regular() const { return kind == Kind::Regular; }
    bool operator==(const SolverStatus&) const = default;
};

class CPileSolver
{
public:
    using Matrix = Eigen::MatrixXd;

    // A solver of problem. Runs in a row on one thread (the trials of a pushover, the
    // analyses of a session) build on the memory of the solver before: a solver that
    // ends hands its lists and band matrices to the thread (piles of up to
    // kKeptMemoryNodes nodes), and the next solver made on the thread takes them.
    explicit CPileSolver(PileProblem problem);
    ~CPileSolver();
    CPileSolver(const CPileSolver&) = default;
    CPileSolver& operator=(const CPileSolver&) = default;
    static constexpr int kKeptMemoryNodes = 5000;

    int Nodes() const { return m_nNodes; }
    SolverStatus Status() const { return m_status; }
    const PileProblem& Problem() const { return m_problem; }

    // Stiffness (status Regular or Failed: singular). With fromElementEI the element
    // stiffness comes from the moment-curvature update. When a matrix is singular the
    // previous inverse and the matrices derived from it are kept.
    void BuildPileStiffness(bool fromElementEI);
    void BuildTotalStiffness();
    // target = source⁻¹; false (target unchanged) when source is singular or not finite.
    bool InvertMatrix(const Matrix& source, Matrix& target);

    // One increment k (1-based) of N.
    void BuildIncrementLoads(int k);
    // Iterates the increment; onLine receives every iteration line. Leaves the status
    // Regular, DeflectionLimit, Failed, PileSingular or TotalSingular (see SolverStatus).
    void IterateIncrement(const std::function<void(const IterationLine&)>& onLine);
    void AccumulateIncrementResults();
    // Element stiffness from the moment-curvature laws and rebuild; throws
    // Vexal::Util::CRange<double>. Leaves the status Regular, PileSingular or
    // TotalSingular.
    void UpdateBendingStiffness();
    // Element stiffness (stored units) for BuildPileStiffness(true); elements beyond the
    // list keep their section's stiffness.
    void SetElementStiffness(std::vector<double> elementEI) { m_vElementEI = std::move(elementEI); }

    // Whether any element takes its stiffness from a moment-curvature law.
    bool UsesMomentCurvature() const { return m_bMomentCurvature; }
    int CurrentIteration() const { return m_nIteration; }
    int IterationLimit() const { return m_problem.limits.maxIterations; }

    // Results of the last accumulated increment (engine units).
    const std::vector<double>& Deflection() const { return m_vDeflection; }
    const std::vector<double>& Rotation() const { return m_vRotation; }
    const std::vector<double>& Moment() const { return m_vMoment; }
    const std::vector<double>& Shear() const { return m_vShear; } // 2 per node: above, below
    const std::vector<double>& Pressure() const { return m_vPressure; }
    const std::vector<double>& NodalMoment() const { return m_vNodalMoment; }
    const std::vector<double>& NodalForce() const { return m_vNodalForce; }
    const std::vector<int>& State() const { return m_vState; }
    const std::vector<double>& RestraintForce() const { return m_vRestraintForce; }
    const std::vector<double>& RestraintMoment() const { return m_vRestraintMoment; }
    // Total soil force of each node at the end of the last increment (kN).
    const std::vector<double>& SoilForceTotal() const { return m_vSoilForceStart; }
    // Moment just below the toe after the statics (≈ 0 in equilibrium).
    double ToeMoment() const { return m_dToeMoment; }
    double LoadFactor() const { return m_dLoadFactor; }

    SolverKind Solver() const { return m_problem.solver; }
    // The matrices of the last regular builds as dense n x n matrices: stored by the
    // dense solver; formed column by column from the factors by the band solver (for
    // checks only: n² memory).
    Matrix PileStiffness() const;
    Matrix TotalInverse() const;
    Matrix RotationInverse() const;
    Matrix Coupling() const;
    // Band solver: the interleaved total stiffness assembled last and the rotation block
    // of the last regular pile build; for timing and checks.
    const CBandMatrix& LastBandMatrix() const { return m_mBand; }
    // Band factorisations done so far: of the total stiffness (whole or from a row on)
    // and of the rotation block; and the rows of the total stiffness factorised.
    int TotalFactorisations() const { return m_nTotalFactorisations; }
    long TotalRowsFactorised() const { return m_nTotalRows; }
    int RotationFactorisations() const { return m_nRotationFactorisations; }
    const CBandMatrix& LastRotationBlock() const { return m_mRotationBand; }
    // Band solver: the condition estimate of the total stiffness as last factorised
    // (EstimateScaledCondition, engine/PrecisionCheck.h); 0 for the dense reference.
    double TotalConditionEstimate() const;
    // T⁻¹·r with the current total stiffness (r of n values).
    std::vector<double> ApplyTotalInverse(const std::vector<double>& r) const;
    // Band solver: steps of iterative refinement of the solves of an iteration (0, the
    // default: the solve alone). Each step works out the residual of the pile's equations
    // in double-double arithmetic from the elements, springs and restraints themselves and
    // solves for its correction with the same factors (engine/PrecisionCheck.h). With one
    // step the iterates that may be kept are refined (one that passes the convergence
    // test, or ends the iteration at its limit, is accepted only if it passes the test
    // once refined); with more, or with everySolve, every solve.
    void SetRefinementSteps(int steps, bool everySolve = false);
    int RefinementSteps() const { return m_nRefinementSteps; }

private:
    // Memory only: an empty solver that holds the memory a thread keeps.
    struct MemoryOnly
    {
    };
    explicit CPileSolver(MemoryOnly) : m_bKeepsMemory(false) {}
    // What the constructors share: the solver set up for m_problem.
    void Prepare();
    // Takes the memory of done's lists and band matrices, each left empty.
    void TakeMemory(CPileSolver& done);
    // An element end's window (see m_vSecantWindows).
    struct SecantWindow
    {
        double before = 0.0, kappaBefore = 0.0;
        CMomentCurvatureLaw::PieceWindow piece; // in kN·m

        // Whether the moment now (kN·m) takes the window's slope: it lies in the window
        // and is not the moment before (as OnOnePiece finds it).
        [[gnu::always_inline]] bool Holds(double now) const
        {
            return now != before && piece.Holds(now);
        }
    };

    // What the iteration's work per node reads and writes, and that work.
    struct NodeWork;
    // The soil update of every node (NodeWork::SoilPressureAt), with the largest pressure
    // error.
    void CalcSoilPressures(int mode, double& pressureError);
    // The windows of the element ends for the current increment; the secant of a law at
    // the moment now (kN·m) for an element end.
    void PrepareSecantWindows();
    double SecantAt(const CMomentCurvatureLaw& law, SecantWindow& w, double now) const;
    // Rotation of node i over the current increment for the current iterate.
    double IncrementRotation(int i) const;
    // The rotations of all nodes over the current increment for the current iterate.
    void IncrementRotations(std::vector<double>& out) const;
    // 2EI'/h, 6EI'/h² and 12EI'/h³ of element i (EI' = EI in the engine's force unit).
    void ElementStiffness(int i, bool fromElementEI, double& ea, double& eb, double& ec) const;
    // Band solver: element stiffness (a trial set until the rotation block is regular),
    // the rotation block and the total stiffness.
    void TrialElementStiffness(bool fromElementEI);
    void AssembleRotationBlock(const std::vector<double>& ea);
    void AssembleRotationRows(CBandMatrix& r, const std::vector<double>& ea, int from,
                              int to) const;
    void AssembleTotal(const std::vector<double>& ea, const std::vector<double>& eb,
                       const std::vector<double>& ec);
    void AssembleTotalRows(const std::vector<double>& ea, const std::vector<double>& eb,
                           const std::vector<double>& ec, int from, int to);
    void RecordBuiltStiffness(bool fromElementEI);
    void UpdateStiffnessBand(int first, int last);
    void BuildPileStiffnessBand(bool fromElementEI);
    // The factors of the last regular rotation block, factorised on first use.
    const CBandFactor& RotationFactor() const;
    void BuildTotalStiffnessBand();
    // Whether a piece of the pile can move as a rigid body against (almost) no support.
    // After a build of the total stiffness whose rows of nodes above lastNode + 1 alone
    // changed since the last call (every node on a solver's first call).
    bool RigidModeUnsupported(int lastNode);
    bool PieceWithoutSupport(double joint, double tolerance) const;
    // (B·x)_k over rotations k and (Bᵀ·y)_j over deflections j, B the rotation-deflection
    // block of the last regular build.
    void MultiplyB(const double* x, double* out) const;
    void MultiplyBT(const double* y, double* out) const;
    // d = T⁻¹·r (band: one solve of the interleaved system with zero moments).
    void SolveTotal(const double* r, double* d) const;
    // The residual b - K·x of the pile's equations over the interleaved unknowns (2n values
    // each), worked out from the pile's pieces in double-double arithmetic
    // (engine/PileResidual.h) into m_vResidual: a refinement step solves for its correction
    // with the same factors.
    void RefinementResidual(const double* b, const double* x) const;

    PileProblem m_problem;
    bool m_bKeepsMemory = true; // hands its memory to the thread when it ends
    int m_nNodes = 0;
    int m_nIncrement = 0;
    SolverStatus m_status;
    int m_nIteration = 0;
    bool m_bMomentCurvature = false;
    bool m_bRotationalRestraint = false; // a restraint with a rotational stiffness
    bool m_bNoSoilDisplacement = false;  // every node's imposed soil displacement +0
    // Every node's soil displacement a zero and its spring finite: the loads' term of the
    // imposed soil displacement is a zero at every node.
    bool m_bSoilDisplacementTermZero = false;
    double m_dStep = 1.0;
    double m_dLoadFactor = 0;
    double m_dSoilDispStep = 0;
    double m_dSoilDispFactor = 0;
    double m_dToeMoment = 0;

    std::vector<int> m_vState;
    std::vector<double> m_vDeflection, m_vMoment, m_vShear, m_vPressure, m_vNodalMoment;
    std::vector<double> m_vRestraintForce, m_vRestraintMoment, m_vIncDeflection;
    std::vector<double> m_vSoilForce, m_vLoad, m_vNodalForce, m_vRotation, m_vIncRotation;
    std::vector<double> m_vCurveForce, m_vSoilForceStart, m_vCorrection;
    std::vector<double> m_vElementEI;
    std::vector<double> m_vBuiltEI; // per element: the EI of the pile stiffness in use
    // Per node: width times tributary length; the slope of each interval of its curve.
    std::vector<double> m_vArea, m_vCurveSlope;
    std::vector<unsigned char> m_vApiSandNode; // whether the node is in API sand
    std::vector<unsigned char> m_vCurveLast;   // the index of its curve's last point used
    // No node in API sand, and every node's area finite and above zero (the iteration is
    // then compiled apart without the tests of either).
    bool m_bRegularNodes = false;
    // Moment-curvature update: whether the iteration updates the stiffness (a law in use,
    // or a rebuild every iteration), the working statics (the rotations and the torques),
    // and per element its law (or none) and the window of each of its two ends for
    // increment m_nKappaIncrement (the lower ends' first, then the upper ends'): the moment
    // before (kN·m) and its curvature (not a number until the update first needs it), and
    // the moments on one piece of the table with it (CMomentCurvatureLaw::OnePieceWindow,
    // in kN·m; an empty window where there are none).
    bool m_bStatics = false;
    std::vector<double> m_vStaticsTheta, m_vStaticsTorque;
    std::vector<const CMomentCurvatureLaw*> m_vElementLaw;
    std::vector<SecantWindow> m_vSecantWindows;
    // The elements the update's pass leaves to its look-ups, with the moments at their ends
    // (kN·m).
    struct PendingElement
    {
        int element;
        double above, below;
    };
    std::vector<PendingElement> m_vSecantPending;
    // With one law for the pile, per element (the first's unused): the moments at its lower
    // end [low, high) for which the update keeps the element's stiffness in use, ei (one
    // side of the moment before in the end's window, while the end above stays in its own;
    // empty where the element's stiffness would change), and the element's settling.
    struct SettledWindow
    {
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        double ei = std::numeric_limits<double>::quiet_NaN();
    };
    std::vector<SettledWindow> m_vSettledWindows;
    static SettledWindow Settled(const SecantWindow& w, double slopeAbove, double inUse);
    void SettleElement(int k, double inUse);
    const CMomentCurvatureLaw* m_pOneLaw = nullptr; // the law of every element, if one is
    int m_nKappaIncrement = -1;
    // With one law: the secant of the head's upper end at its zero moment, for increment
    // m_nHeadSecantIncrement.
    double m_dHeadSecant = 0.0;
    int m_nHeadSecantIncrement = -1;
    // The nodes that may take a torque in the update's statics (a load or a rotational
    // restraint), in order.
    std::vector<int> m_vTorqueNodes;
    // The loads and restraints by node, each node's loads first, in list order: the terms
    // of the nodal forces of the update's statics.
    struct NodalTerm
    {
        int node = 0;
        int load = -1;      // index in the loads, or -1
        int restraint = -1; // index in the restraints, or -1
    };
    std::vector<NodalTerm> m_vNodalTerms;

    // Dense solver.
    Matrix m_mRotationInverse, m_mCoupling, m_mTotalInverse, m_mPileStiffness;

    // Band solver: per element 2EI'/h, 6EI'/h², 12EI'/h³ of the last regular pile build
    // (and a trial set), the rotation block's and the total stiffness's factors.
    std::vector<double> m_vElemA, m_vElemB, m_vElemC;
    std::vector<double> m_vTrialA, m_vTrialB, m_vTrialC;
    std::vector<double> m_vThreeOverLength, m_vTwoOverLength; // 3/h and 2/h per element
    CBandMatrix m_mRotationBand, m_mBand;
    // The rotation block of a pile build, m_mRotationBand once found regular; the factors
    // of m_mRotationBand are computed on first use when m_bRotationPending.
    CBandMatrix m_mRotationTrial;
    mutable bool m_bRotationPending = false;
    // Per node the lateral springs and restraints and the rotational restraints, and the
    // mean level of the nodes (for RigidModeUnsupported).
    std::vector<double> m_vLateralSupport, m_vRotationalSupport;
    double m_dPileMeanLevel = 0.0;
    // RigidModeUnsupported's sums over the nodes from each to the toe (three per node,
    // and the empty sum), the elements' largest and smallest |2EI/h| from each to the
    // toe, and the supports' sums (formed once).
    int m_nRigidNodes = -1;
    std::vector<double> m_vRigidSums, m_vRigidLargestA, m_vRigidSmallestA;
    bool m_bRigidSupportSums = false;
    std::array<double, 3> m_aRigidSupportSums{};
    // The rotation block's dominance test, kept from one rebuild to the next.
    CDominanceTest m_dominance;
    mutable CBandFactor m_fRotation;
    int m_nTotalFactorisations = 0;
    long m_nTotalRows = 0;
    mutable int m_nRotationFactorisations = 0;
    CBandFactor m_fTotal, m_fTrial;
    mutable std::vector<double> m_vWork, m_vWork2;
    // The moments' share of an increment's loads, with the rotation block's version (its
    // factorisations) and the step it was worked out for.
    std::vector<double> m_vMomentLoad;
    int m_nMomentLoadVersion = -1;
    double m_dMomentLoadStep = 0.0;
    // Refinement: its steps, whether every solve is refined, the right-hand side of the
    // solve, its answer and the residual (2n each), and the deflections of the iterate
    // before (n).
    int m_nRefinementSteps = 0;
    bool m_bRefineEverySolve = false;
    std::vector<double> m_vRefineRhs, m_vRefineSolution, m_vIterateBefore;
    mutable std::vector<double> m_vResidual;
    // Per element 3a/h and 6a/h² (a = 2EI/h), each as two doubles (PileResidual.h): four
    // lists of n − 1 values one after the other. Those of the elements from
    // m_nRefineStaleFirst to m_nRefineStaleLast are not yet those of their stiffness (a
    // rebuild changes the elements of the rows it rebuilds alone; a new solver's are all
    // stale); none where first > last.
    static constexpr int kEveryElement = std::numeric_limits<int>::max();
    mutable std::vector<double> m_vRefineFactors;
    mutable int m_nRefineStaleFirst = 0, m_nRefineStaleLast = kEveryElement;
    // Notes that the stiffness of elements first .. last changed.
    void RefineFactorsStale(int first, int last) const
    {
        m_nRefineStaleFirst = std::min(m_nRefineStaleFirst, first);
        m_nRefineStaleLast = std::max(m_nRefineStaleLast, last);
    }
    // The condition estimate's work (kept with the solver's memory: a run that asked for
    // it anew would touch fresh pages wherever the allocator maps such blocks apart).
    mutable std::vector<double> m_vEstimate;
};

} // namespace Vexal::Engine
