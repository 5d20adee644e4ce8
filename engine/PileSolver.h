#pragma once

// The numerical core of one analysis: the pile as a beam of two-degree-of-
// freedom nodes with the rotations condensed out, one linear soil spring per
// node plus a nodal correction force that brings the spring back onto its p-y
// curve, load increments with relaxed iteration, and the statics of each
// converged increment. It works on a plain description of the pile (PileProblem)
// in the engine's units; CAnalysisRun builds that description from the model.
//
// Sign convention: the load vector holds the negated applied force, so a
// positive applied force gives a negative deflection. Stored files and reports
// rely on it.

#include "engine/MomentCurvature.h"
#include "engine/SoilModels.h"
#include "model/Codes.h"

#include <Eigen/Core>
#include <Eigen/LU>

#include <functional>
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

    // The limits as the iteration applies them: values out of their range fall back
    // to 50 iterations, 0.001, 0.1, damping 1.0 and a deflection limit of 2.0.
    static ConvergenceLimits Effective(int maxIterations, double displacementTolerance,
                                       double pressureTolerance, double damping,
                                       double deflectionLimit);
};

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

class CPileSolver
{
public:
    static constexpr int kRebuildPileSingular = 2;
    static constexpr int kRebuildTotalSingular = 3;

    using Matrix = Eigen::MatrixXd;

    explicit CPileSolver(PileProblem problem);

    int Nodes() const { return m_nNodes; }
    int Status() const { return m_nStatus; }
    const PileProblem& Problem() const { return m_problem; }

    // Stiffness (status 0 regular, 1 singular). With fromElementEI the element
    // stiffness comes from the moment-curvature update. When a matrix is singular the
    // previous inverse and the matrices derived from it are kept.
    void BuildPileStiffness(bool fromElementEI);
    void BuildTotalStiffness();
    // target = source⁻¹; false (target unchanged) when source is singular or not finite.
    bool InvertMatrix(const Matrix& source, Matrix& target);

    // One increment k (1-based) of N.
    void BuildIncrementLoads(int k);
    // Iterates the increment; onLine receives every iteration line. Leaves the status:
    // 0 converged (or accepted at the limit), negative -i deflection limit at iteration i,
    // 1 an iterate that is not finite, kRebuildPileSingular or kRebuildTotalSingular when
    // a stiffness rebuild met a singular matrix (the previous inverses are kept).
    void IterateIncrement(const std::function<void(const IterationLine&)>& onLine);
    void AccumulateIncrementResults();
    // Element stiffness from the moment-curvature laws and rebuild; throws
    // Vexal::Util::CRange<double>. Leaves the status 0, kRebuildPileSingular or
    // kRebuildTotalSingular.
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

    const Matrix& PileStiffness() const { return m_mPileStiffness; }
    const Matrix& TotalInverse() const { return m_mTotalInverse; }
    const Matrix& RotationInverse() const { return m_mRotationInverse; }
    const Matrix& Coupling() const { return m_mCoupling; }

private:
    void CalcSoilPressures(int mode, double& pressureError);
    void CalcNodeSoilPressure(int i);
    double WidthTimesTributary(int i) const;
    // Rotation of node i over the current increment for the current iterate.
    double IncrementRotation(int i) const;

    PileProblem m_problem;
    int m_nNodes = 0;
    int m_nIncrement = 0;
    int m_nStatus = 0;
    int m_nIteration = 0;
    bool m_bMomentCurvature = false;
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

    Matrix m_mRotationInverse, m_mCoupling, m_mTotalInverse, m_mPileStiffness;
};

} // namespace Vexal::Engine
