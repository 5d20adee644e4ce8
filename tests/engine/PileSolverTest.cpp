#include "engine/PileSolver.h"
#include "engine/PrecisionCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <thread>

using namespace Vexal::Engine;

namespace
{

// A uniform pile on elastic (or elastic-plastic) springs: EI in kN·m², k_s in kPa.
PileProblem BeamOnSprings(double length, int nodes, double eiKNm2, double ks,
                          double ultimatePerLength = 1e30)
{
    PileProblem p;
    for (int i = 0; i < nodes; ++i)
        p.levels.push_back(-length * i / (nodes - 1));
    CalcElementLengths(p.levels, p.elementLength, p.tributaryLength);
    p.widths.assign(nodes, 1.0);
    p.bendingStiffness.assign(nodes, eiKNm2 * 1000.0); // sections' EI stays in N·m²
    p.soilStiffness.resize(nodes);
    p.curveForce.resize(nodes);
    for (int i = 0; i < nodes; ++i)
    {
        p.soilStiffness[i] = ks * p.tributaryLength[i];
        p.curveForce[i] = ultimatePerLength * p.tributaryLength[i];
    }
    p.firstSoilNode = 1;
    return p;
}

struct RunResult
{
    std::vector<SolverStatus> status;
    std::vector<IterationLine> lastLines;
    std::vector<std::vector<double>> deflections;
    std::vector<int> iterations;
};

RunResult RunIncrements(CPileSolver& s, std::vector<IterationLine>* lines = nullptr)
{
    RunResult r;
    s.BuildPileStiffness(false);
    EXPECT_TRUE(s.Status().Regular());
    s.BuildTotalStiffness();
    EXPECT_TRUE(s.Status().Regular());
    for (int k = 1; k <= s.Problem().increments; ++k)
    {
        IterationLine last;
        s.BuildIncrementLoads(k);
        s.IterateIncrement(
            [&](const IterationLine& l)
            {
                last = l;
                if (lines) lines->push_back(l);
            });
        r.status.push_back(s.Status());
        r.lastLines.push_back(last);
        r.iterations.push_back(s.CurrentIteration());
        if (!s.Status().Regular()) break;
        s.AccumulateIncrementResults();
        r.deflections.push_back(s.Deflection());
    }
    return r;
}

// Closed form: long beam on an elastic foundation, EI = 1e6 kN·m², k = 1e4 kPa.
constexpr double kEI = 1e6;
constexpr double kKs = 1e4;
const double kLambda = std::pow(kKs / (4 * kEI), 0.25);

TEST(PileSolverClosedForm, LongFreeHeadPileUnderHeadForce)
{
    PileProblem p = BeamOnSprings(30, 121, kEI, kKs);
    p.loads = {{0, 100.0, 0.0}};
    CPileSolver s(p);
    const RunResult r = RunIncrements(s);
    ASSERT_TRUE(r.status.back().Regular());
    const double y0 = 2 * 100 * kLambda / kKs;
    // A positive applied force gives a negative deflection.
    EXPECT_LT(s.Deflection()[0], 0.0);
    EXPECT_NEAR(-s.Deflection()[0], y0, 0.01 * y0);
    const double mMax = 0.3224 * 100 / kLambda;
    double largest = 0;
    int at = 0;
    for (int i = 0; i < s.Nodes(); ++i)
        if (std::abs(s.Moment()[i]) > largest)
        {
            largest = std::abs(s.Moment()[i]);
            at = i;
        }
    EXPECT_NEAR(largest, mMax, 0.01 * mMax);
    EXPECT_NEAR(-p.levels[at], std::numbers::pi / (4 * kLambda), 0.3);
    EXPECT_NEAR(std::abs(s.Rotation()[0]), 2 * 100 * kLambda * kLambda / kKs, 0.01e-3);
}

TEST(PileSolverClosedForm, FixedHeadRestraintMoment)
{
    PileProblem p = BeamOnSprings(30, 121, kEI, kKs);
    p.loads = {{0, 100.0, 0.0}};
    p.restraints = {{0, 0.0, 1e12}};
    CPileSolver s(p);
    ASSERT_TRUE(RunIncrements(s).status.back().Regular());
    const double y0 = 100 * kLambda / kKs;
    EXPECT_NEAR(-s.Deflection()[0], y0, 0.01 * y0);
    const double headMoment = 100 / (2 * kLambda);
    EXPECT_NEAR(std::abs(s.RestraintMoment()[0]), headMoment, 0.01 * headMoment);
    EXPECT_EQ(s.Moment()[0], 0.0);
}

TEST(PileSolverClosedForm, HeadMoment)
{
    PileProblem p = BeamOnSprings(30, 121, kEI, kKs);
    p.loads = {{0, 0.0, 100.0}};
    CPileSolver s(p);
    ASSERT_TRUE(RunIncrements(s).status.back().Regular());
    const double y0 = 2 * 100 * kLambda * kLambda / kKs;
    EXPECT_NEAR(s.Deflection()[0], y0, 0.01 * y0);
    const double theta0 = 4 * 100 * std::pow(kLambda, 3) / kKs;
    EXPECT_NEAR(std::abs(s.Rotation()[0]), theta0, 0.01 * theta0);
}

TEST(PileSolverClosedForm, RigidShortPile)
{
    PileProblem p = BeamOnSprings(10, 41, 1e10, kKs);
    p.loads = {{0, 100.0, 0.0}};
    CPileSolver s(p);
    ASSERT_TRUE(RunIncrements(s).status.back().Regular());
    const double y0 = 4 * 100 / (kKs * 10);
    EXPECT_NEAR(-s.Deflection()[0], y0, 0.01 * y0);
    const double theta = 6 * 100 / (kKs * 100);
    EXPECT_NEAR(std::abs(s.Rotation()[0]), theta, 0.01 * theta);
}

// A converged nonlinear increment balances up to its correction-force change, which the
// pressure tolerance bounds; the tests tighten it so that the balance shows clearly.
void ExpectEquilibrium(const CPileSolver& s, double appliedForce)
{
    // Soil forces + restraint forces balance the applied force...
    double soil = 0, restraint = 0;
    for (double f : s.SoilForceTotal())
        soil += f;
    for (double f : s.RestraintForce())
        restraint += f;
    EXPECT_NEAR(soil + restraint, -s.LoadFactor() * appliedForce, 1e-6 * std::abs(appliedForce));
    // ... the nodal forces sum to zero and no moment is left below the toe.
    double nodal = 0;
    for (double f : s.NodalForce())
        nodal += f;
    EXPECT_NEAR(nodal, 0.0, 1e-6 * std::abs(appliedForce));
    EXPECT_NEAR(s.ToeMoment(), 0.0, 1e-6 * std::abs(appliedForce) * 30);
}

// A pile in yielding soil under a head force and moment and a force part way down, held
// by a lateral spring at its head and a rotational one part way down; 4 increments.
PileProblem RestrainedPile()
{
    PileProblem p = BeamOnSprings(30, 61, kEI, kKs, 60.0);
    p.loads = {{0, 300.0, 50.0}, {10, -40.0, 0.0}};
    p.restraints = {{0, 2000.0, 0.0}, {30, 0.0, 1e5}};
    p.increments = 4;
    return p;
}

TEST(PileSolverEquilibrium, EveryIncrementBalancesTheAppliedLoad)
{
    PileProblem p = RestrainedPile();
    p.limits.maxIterations = 5000;
    p.limits.pressureTolerance = 1e-8;
    p.limits.displacementTolerance = 1e-8;
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    for (int k = 1; k <= 4; ++k)
    {
        s.BuildIncrementLoads(k);
        s.IterateIncrement([](const IterationLine&) {});
        ASSERT_TRUE(s.Status().Regular()) << k;
        s.AccumulateIncrementResults();
        SCOPED_TRACE(k);
        ExpectEquilibrium(s, 300.0 - 40.0);
    }
}

TEST(PileSolverLinear, IncrementsScaleAndConvergeAtIterationThree)
{
    PileProblem p = BeamOnSprings(20, 41, kEI, kKs);
    p.loads = {{0, 100.0, 20.0}};
    p.increments = 4;
    CPileSolver s(p);
    const RunResult r = RunIncrements(s);
    ASSERT_EQ(r.deflections.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(r.iterations[k], 3);
        for (int i = 0; i < s.Nodes(); ++i)
            EXPECT_NEAR(r.deflections[k][i], r.deflections[3][i] * (k + 1) / 4.0,
                        1e-12 + 1e-9 * std::abs(r.deflections[3][i]));
    }
}

// Rigid free-head pile in uniform purely plastic soil: H_u = p_u·L·(√2 - 1).
PileProblem RigidPlasticPile(double fraction)
{
    const double pu = 450.0, length = 10.0;
    PileProblem p = BeamOnSprings(length, 41, 1e9, 1e5, pu);
    p.loads = {{0, fraction * pu * length * (std::sqrt(2.0) - 1.0), 0.0}};
    p.limits.maxIterations = 2000;
    p.limits.pressureTolerance = 1e-6;
    p.limits.displacementTolerance = 1e-6;
    return p;
}

TEST(PileSolverCapacity, ConvergesAtEightyPercentOfRigidPlasticCapacity)
{
    CPileSolver s(RigidPlasticPile(0.8));
    const RunResult r = RunIncrements(s);
    ASSERT_TRUE(r.status.back().Regular());
    EXPECT_LT(r.iterations.back(), 2000);
    EXPECT_LE(r.lastLines.back().pressureError, 1e-6);
    ExpectEquilibrium(s, 0.8 * 450 * 10 * (std::sqrt(2.0) - 1.0));
}

TEST(PileSolverCapacity, IsNotReportedConvergedAboveCapacity)
{
    CPileSolver s(RigidPlasticPile(1.1));
    const RunResult r = RunIncrements(s);
    // Either the deflection limit ends it, or the limit is reached with the pressure
    // error left above its tolerance.
    const bool terminated = !r.status.back().Regular();
    const bool unconverged = r.iterations.back() == 2000 && r.lastLines.back().pressureError > 1e-6;
    EXPECT_TRUE(terminated || unconverged);
}

TEST(PileSolverIteration, LinesAtEveryTwentiethIterationAndTheLimit)
{
    // An accepted increment at the limit has two lines for its last iteration.
    CPileSolver s(RigidPlasticPile(1.1));
    PileProblem p = RigidPlasticPile(1.1);
    p.limits.maxIterations = 45;
    p.limits.deflectionLimit = 1e6;
    CPileSolver t(p);
    std::vector<IterationLine> lines;
    const RunResult r = RunIncrements(t, &lines);
    ASSERT_TRUE(r.status.back().Regular());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].iteration, 20);
    EXPECT_EQ(lines[1].iteration, 40);
    EXPECT_EQ(lines[2].iteration, 45);
    EXPECT_EQ(lines[3].iteration, 45);
}

TEST(PileSolverIteration, LargestDeflectionIsThePreviousIterates)
{
    // Iteration 1 measures a previous iterate of zeros: no node. Later lines name the
    // head, where a head force deflects the pile most.
    for (int limit : {1, 2, 3})
    {
        SCOPED_TRACE(limit);
        PileProblem p = BeamOnSprings(30, 31, kEI, 1e4, 5.0);
        p.loads = {{0, 100.0, 0.0}};
        p.limits.maxIterations = limit;
        p.limits.deflectionLimit = 1e6;
        CPileSolver s(p);
        std::vector<IterationLine> lines;
        RunIncrements(s, &lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().iteration, limit);
        EXPECT_EQ(lines.front().node, limit == 1 ? 0 : 1);
        if (limit == 1)
        {
            EXPECT_EQ(lines.front().largestDeflection, 0.0);
        }
        else
        {
            EXPECT_LT(lines.front().largestDeflection, 0.0); // a positive force, sign kept
        }
    }
}

TEST(PileSolverIteration, DeflectionLimitTripsFromIterationTwo)
{
    PileProblem p = BeamOnSprings(10, 11, kEI, 1.0);
    p.loads = {{0, 1e6, 0.0}};
    CPileSolver s(p);
    const RunResult r = RunIncrements(s);
    EXPECT_EQ(r.status.back(), (SolverStatus{SolverStatus::Kind::DeflectionLimit, 2}));
}

// An iterate with a deflection that is not finite ends its increment as failed, wherever
// down the pile it arises, whichever way the factors were eliminated, refined or not: the
// band solver tests the last deflection its backward sweep takes, and every other would
// carry to it.
TEST(PileSolverIteration, AnIterateThatIsNotFiniteFailsWhereverItArises)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int node;     // 0-based
        double force; // N
        double ks;    // kPa
    };
    const Case cases[] = {
        {"not a number at the head", 0, nan, kKs},
        {"not a number halfway down", 20, nan, kKs},
        {"not a number at the toe", 40, nan, kKs},
        {"infinite halfway down", 20, inf, kKs},
        {"infinite at the toe", 40, -inf, kKs},
        // Finite loads whose deflections overflow on nearly free springs.
        {"overflowing at the head", 0, 1e308, 1e-5},
        {"overflowing at the toe", 40, -1e308, 1e-5},
    };
    for (const Case& c : cases)
        for (SolverKind kind : {SolverKind::Dense, SolverKind::Band})
            for (bool law : {false, true}) // with a law the factors run from the toe up
                for (int steps : {0, 1})
                {
                    if (kind == SolverKind::Dense && steps > 0) continue;
                    SCOPED_TRACE(::testing::Message()
                                 << c.name << (kind == SolverKind::Dense ? ", dense" : ", band")
                                 << (law ? ", a law" : "") << ", steps " << steps);
                    PileProblem p = BeamOnSprings(20, 41, kEI, c.ks);
                    p.solver = kind;
                    p.loads = {{c.node, c.force, 0.0}};
                    if (law)
                    {
                        p.laws.emplace_back(std::vector<double>{0.0, 1.0},
                                            std::vector<double>{0.0, 1e6}); // EI as the sections'
                        p.momentCurvature.assign(41, 1);
                    }
                    CPileSolver s(p);
                    s.SetRefinementSteps(steps);
                    s.BuildPileStiffness(false);
                    s.BuildTotalStiffness();
                    ASSERT_TRUE(s.Status().Regular());
                    s.BuildIncrementLoads(1);
                    s.IterateIncrement([](const IterationLine&) {});
                    EXPECT_EQ(s.Status().kind, SolverStatus::Kind::Failed);
                    EXPECT_EQ(s.CurrentIteration(), 1);
                }
}

TEST(PileSolverIteration, EffectiveLimitsFallBack)
{
    const ConvergenceLimits l = ConvergenceLimits::Effective(0, 0, 0, 0, 0.05);
    EXPECT_EQ(l.maxIterations, 50);
    EXPECT_EQ(l.displacementTolerance, 0.001);
    EXPECT_EQ(l.pressureTolerance, 0.1);
    EXPECT_EQ(l.damping, 1.0);
    EXPECT_EQ(l.deflectionLimit, 2.0);
}

TEST(PileSolverStiffness, TwoNodesRotateAsARigidBody)
{
    PileProblem p = BeamOnSprings(2, 2, 1e3, 0.0);
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    ASSERT_TRUE(s.Status().Regular());
    EXPECT_NEAR(s.PileStiffness().norm(), 0.0, 1e-9);
    p.restraints = {{1, 0.0, 10.0}};
    CPileSolver t(p);
    t.BuildPileStiffness(false);
    ASSERT_TRUE(t.Status().Regular());
    EXPECT_GT(t.PileStiffness().norm(), 1e-3);
}

TEST(PileSolverStiffness, SingularMatricesAreReported)
{
    // One node: no element, R is zero unless rotationally restrained.
    PileProblem one = BeamOnSprings(1, 1, 1e3, 0.0);
    one.levels = {0.0};
    CPileSolver s(one);
    s.BuildPileStiffness(false);
    EXPECT_EQ(s.Status().kind, SolverStatus::Kind::Failed);
    // A free pile without springs: the total stiffness is singular.
    CPileSolver t(BeamOnSprings(5, 6, 1e3, 0.0));
    t.BuildPileStiffness(false);
    ASSERT_TRUE(t.Status().Regular());
    t.BuildTotalStiffness();
    EXPECT_EQ(t.Status().kind, SolverStatus::Kind::Failed);
}

// A moment-curvature law M = EI·κ (stored units) reproduces the constant stiffness.
TEST(PileSolverMomentCurvature, LinearLawReproducesConstantStiffness)
{
    PileProblem p = BeamOnSprings(20, 41, kEI, kKs);
    p.loads = {{0, 100.0, 0.0}};
    p.increments = 2;
    CPileSolver plain(p);
    RunIncrements(plain);

    p.laws.emplace_back(std::vector<double>{0.0, 1.0}, std::vector<double>{0.0, kEI * 1000.0});
    p.momentCurvature.assign(41, 1);
    CPileSolver mk(p);
    ASSERT_TRUE(mk.UsesMomentCurvature());
    const RunResult r = RunIncrements(mk);
    ASSERT_TRUE(r.status.back().Regular());
    for (int i = 0; i < 41; ++i)
        EXPECT_NEAR(mk.Deflection()[i], plain.Deflection()[i],
                    1e-9 * std::abs(plain.Deflection()[0]));
}

TEST(PileSolverMomentCurvature, SkippedRebuildIsBitIdentical)
{
    PileProblem p = BeamOnSprings(20, 41, kEI, kKs, 40.0);
    p.loads = {{0, 300.0, 30.0}};
    p.restraints = {{5, 100.0, 1e4}};
    p.increments = 3;
    p.limits.maxIterations = 300;
    CPileSolver skipped(p);
    std::vector<IterationLine> a, b;
    RunIncrements(skipped, &a);
    p.rebuildEveryIteration = true;
    CPileSolver rebuilt(p);
    RunIncrements(rebuilt, &b);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].iteration, b[i].iteration);
        EXPECT_EQ(a[i].pressureError, b[i].pressureError);
    }
    EXPECT_EQ(skipped.Deflection(), rebuilt.Deflection());
    EXPECT_EQ(skipped.Moment(), rebuilt.Moment());
    EXPECT_EQ(skipped.Rotation(), rebuilt.Rotation());
    EXPECT_TRUE(skipped.TotalInverse() == rebuilt.TotalInverse());
}

// A pile whose upper 25 nodes follow a bilinear law (EI up to 400 kN·m, a tenth of it
// beyond; the lower part elastic), pushed at its head and held by a spring part way down.
PileProblem PartlyYieldingPile(double force)
{
    PileProblem p = BeamOnSprings(20, 41, kEI, kKs, 60.0);
    p.loads = {{0, force, 30.0}};
    p.restraints = {{30, 100.0, 0.0}};
    p.increments = 4;
    p.limits.maxIterations = 300;
    p.laws.emplace_back(std::vector<double>{0.0, 4e5 / (kEI * 1000.0), 1.0},
                        std::vector<double>{0.0, 4e5, 4e5 + kEI * 100.0});
    p.momentCurvature.assign(41, 0);
    for (int i = 0; i < 25; ++i)
        p.momentCurvature[i] = 1;
    return p;
}

// Two runs of a pile that must agree to the bit: their iterations, the pressure errors of
// their lines, their deflections, moments and rotations.
void ExpectTheSameBits(const CPileSolver& a, const RunResult& ra,
                       const std::vector<IterationLine>& la, const CPileSolver& b,
                       const RunResult& rb, const std::vector<IterationLine>& lb)
{
    EXPECT_EQ(ra.iterations, rb.iterations);
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i)
        EXPECT_EQ(la[i].pressureError, lb[i].pressureError);
    EXPECT_EQ(a.Deflection(), b.Deflection());
    EXPECT_EQ(a.Moment(), b.Moment());
    EXPECT_EQ(a.Rotation(), b.Rotation());
}

// With a table, an iteration rebuilds only the rows of the elements whose stiffness
// changed and factorises from the first of them on: the run is that of a whole rebuild
// after every iteration, to the bit, in increments where the pile yields part way down
// and where it does not yield at all.
TEST(PileSolverMomentCurvature, RebuildingTheChangedRowsGivesTheBitsOfAWholeRebuild)
{
    for (double force : {40.0, 300.0})
    {
        SCOPED_TRACE(force);
        PileProblem p = PartlyYieldingPile(force);
        CPileSolver changed(p);
        std::vector<IterationLine> a, b;
        const RunResult ra = RunIncrements(changed, &a);
        p.rebuildEveryIteration = true;
        CPileSolver whole(p);
        const RunResult rb = RunIncrements(whole, &b);
        ASSERT_TRUE(ra.status.back().Regular());
        ExpectTheSameBits(changed, ra, a, whole, rb, b);
        EXPECT_EQ(changed.RestraintForce(), whole.RestraintForce());
        if (p.solver == SolverKind::Band)
            EXPECT_LT(changed.TotalRowsFactorised(), whole.TotalRowsFactorised());
    }
}

// Solvers made one after another on a thread (a pushover's trials) build on the memory
// of the one before: each gives the bits of a solver on new memory (made on a thread of
// its own), whatever the one before held (more nodes, a table that yielded, a rotational
// restraint, more increments).
TEST(PileSolverMemory, ASolverOnTheMemoryOfOneDoneGivesTheBitsOfANewOne)
{
    struct Outcome
    {
        RunResult run;
        std::vector<double> moment, rotation, shear, restraintForce, restraintMoment;
        int factorisations = 0;
        long rows = 0;
        double estimate = 0.0;
    };
    auto outcome = [](CPileSolver& s)
    {
        Outcome o;
        o.run = RunIncrements(s);
        o.estimate = s.TotalConditionEstimate();
        o.moment = s.Moment();
        o.rotation = s.Rotation();
        o.shear = s.Shear();
        o.restraintForce = s.RestraintForce();
        o.restraintMoment = s.RestraintMoment();
        o.factorisations = s.TotalFactorisations();
        o.rows = s.TotalRowsFactorised();
        return o;
    };
    PileProblem plain = BeamOnSprings(20, 41, kEI, kKs, 60.0);
    plain.loads = {{0, 150.0, 0.0}};
    const PileProblem problems[] = {RestrainedPile(), PartlyYieldingPile(300.0), plain,
                                    PartlyYieldingPile(40.0), RestrainedPile()};
    std::unique_ptr<CPileSolver> before;
    for (const PileProblem& p : problems)
    {
        SCOPED_TRACE(p.levels.size());
        Outcome fresh;
        std::thread(
            [&]
            {
                CPileSolver s(p);
                fresh = outcome(s);
            })
            .join();
        const double* bandBefore = before ? before->LastBandMatrix().Row(0) : nullptr;
        before.reset(); // ends: its memory stays with this thread
        before = std::make_unique<CPileSolver>(p);
        const Outcome next = outcome(*before);
        EXPECT_EQ(fresh.run.iterations, next.run.iterations);
        EXPECT_EQ(fresh.run.deflections, next.run.deflections);
        EXPECT_EQ(fresh.moment, next.moment);
        EXPECT_EQ(fresh.rotation, next.rotation);
        EXPECT_EQ(fresh.shear, next.shear);
        EXPECT_EQ(fresh.restraintForce, next.restraintForce);
        EXPECT_EQ(fresh.restraintMoment, next.restraintMoment);
        EXPECT_EQ(fresh.factorisations, next.factorisations);
        EXPECT_EQ(fresh.rows, next.rows);
        EXPECT_EQ(fresh.estimate, next.estimate);
        // No pile here is larger than the first: each fits in the memory before.
        if (p.solver == SolverKind::Band && bandBefore)
            EXPECT_EQ(before->LastBandMatrix().Row(0), bandBefore) << "new memory taken";
    }
}

// A 15 m pile of 31 nodes on p-y curves from its fourth node down, under a head force
// and moment, in four increments; the pressure error decides where each converges.
PileProblem CurvedPile()
{
    const int n = 31;
    PileProblem p = BeamOnSprings(15, n, 3e5, 0.0);
    p.firstSoilNode = 4;
    p.curvesActive = true;
    p.curveCounts.assign(n, 4);
    p.curveDisp.assign(6 * n, 0.0);
    p.curvePressure.assign(6 * n, 0.0);
    for (int i = p.firstSoilNode - 1; i < n; ++i)
    {
        const double depth = 15.0 * i / (n - 1);
        const double y[4] = {0.0, 0.005, 0.02, 0.1};
        const double pr[4] = {0.0, 20 + 10 * depth, 40 + 20 * depth, 45 + 22 * depth};
        std::copy(y, y + 4, &p.curveDisp[6 * i]);
        std::copy(pr, pr + 4, &p.curvePressure[6 * i]);
        p.soilStiffness[i] = (20 + 10 * depth) / 0.005 * p.tributaryLength[i];
    }
    p.loads = {{0, 120.0, 30.0}};
    p.increments = 4;
    p.limits.maxIterations = 300;
    p.limits.displacementTolerance = 1.0;
    p.limits.pressureTolerance = 1e-3;
    return p;
}

// Where the curves are in use, no node lies in API sand and every node's area is finite
// and above zero, the iteration takes a case of its own, its pressure error the quotient
// alone. A head node above the soil without width (its area zero) sends the same pile down
// the general case: every bit the same, pressure errors and states as well, with and
// without an imposed soil displacement, solved alone and refined (the kept iterates, or
// every solve, with one or two steps).
TEST(PileSolverIteration, TheCaseOfRegularNodesGivesTheBitsOfTheGeneralOne)
{
    struct Refinement
    {
        int steps;
        bool everySolve;
    };
    for (const Refinement refinement :
         {Refinement{0, false}, Refinement{1, false}, Refinement{1, true}, Refinement{2, false}})
        for (bool shifted : {false, true})
        {
            SCOPED_TRACE(::testing::Message()
                         << "shifted " << shifted << ", steps " << refinement.steps
                         << ", every solve " << refinement.everySolve);
            PileProblem p = CurvedPile();
            if (shifted)
            {
                p.incrementType = IncrementType::LoadAndDisplacement;
                p.soilDisplacement.assign(p.levels.size(), 0.0);
                for (int i = 0; i < 10; ++i)
                    p.soilDisplacement[i] = 0.002 * (10 - i);
            }
            CPileSolver regular(p);
            regular.SetRefinementSteps(refinement.steps, refinement.everySolve);
            std::vector<IterationLine> a, b;
            const RunResult ra = RunIncrements(regular, &a);
            p.widths[0] = 0.0;
            CPileSolver general(p);
            general.SetRefinementSteps(refinement.steps, refinement.everySolve);
            const RunResult rb = RunIncrements(general, &b);
            ASSERT_TRUE(ra.status.back().Regular());
            ASSERT_FALSE(a.empty());
            ExpectTheSameBits(regular, ra, a, general, rb, b);
            EXPECT_EQ(regular.Pressure(), general.Pressure());
            EXPECT_EQ(regular.SoilForceTotal(), general.SoilForceTotal());
            EXPECT_EQ(regular.State(), general.State());
        }
}

// A node whose area is so small that its pressure error is beyond the largest double
// fails the iterate with that error, on the path for piles whose every area is above
// zero as on the general one; a node of an area below zero takes the general path, and
// its error of minus infinity fails the iterate too.
TEST(PileSolverIteration, APressureErrorThatIsNotFiniteFailsTheIterateOnEitherPath)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double width : {1e-320, -1e-320})
        for (bool general : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", general " << general);
            PileProblem p = CurvedPile();
            p.widths[3] = width;
            if (general) p.widths[0] = 0.0;
            CPileSolver s(p);
            std::vector<IterationLine> lines;
            const RunResult r = RunIncrements(s, &lines);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(r.status.back().kind, SolverStatus::Kind::Failed);
            EXPECT_EQ(lines.back().pressureError, width > 0.0 ? inf : -inf);
        }
}

// The law reaches the upper 25 of the 41 nodes, so no element below node 25 ever changes
// its stiffness: a rebuild factorises again at most the rows of nodes 1 to 26 (52 of 82),
// whichever element near the head changed.
TEST(PileSolverMomentCurvature, ARebuildKeepsTheFactorsOfTheRowsBelowTheChange)
{
    const PileProblem p = PartlyYieldingPile(300.0);
    if (p.solver != SolverKind::Band) GTEST_SKIP() << "the dense reference has no rows";
    CPileSolver s(p);
    const RunResult r = RunIncrements(s);
    ASSERT_TRUE(r.status.back().Regular());
    const long rebuilds = s.TotalFactorisations() - 1;
    ASSERT_GT(rebuilds, 0);
    EXPECT_LE(s.TotalRowsFactorised() - 82, rebuilds * 52);
}

// With one law for the whole pile each element's upper secant is the lower one of the
// element above; with a copy of the law for each element (or for runs of elements) every
// end is worked out from its own window. Both are the same look-ups of the same moments:
// a run that yields part way down (ends leaving their pieces, elements changing), with a
// head moment and a rotational restraint, gives the same bits however the law is shared.
TEST(PileSolverMomentCurvature, OneSharedLawGivesTheBitsOfACopyPerElement)
{
    auto pile = [](int run)
    {
        PileProblem p = PartlyYieldingPile(300.0);
        p.restraints = {{30, 100.0, 1e4}};
        p.laws.push_back(p.laws.front());
        p.momentCurvature.assign(41, 1);
        if (run > 0)
            for (int i = 0; i < 41; ++i)
                if ((i / run) % 2 == 1) p.momentCurvature[i] = 2;
        return p;
    };
    CPileSolver shared(pile(0));
    std::vector<IterationLine> a;
    const RunResult ra = RunIncrements(shared, &a);
    ASSERT_TRUE(ra.status.back().Regular());
    double peak = 0.0;
    for (double m : shared.Moment())
        peak = std::max(peak, std::abs(m));
    ASSERT_GT(peak, 400.0) << "the pile never yielded"; // kN·m
    for (int run : {1, 3})
    {
        SCOPED_TRACE(run);
        CPileSolver copies(pile(run));
        std::vector<IterationLine> b;
        const RunResult rb = RunIncrements(copies, &b);
        ExpectTheSameBits(shared, ra, a, copies, rb, b);
        EXPECT_EQ(shared.TotalFactorisations(), copies.TotalFactorisations());
    }
}

// The secants of a yielding run as the update has always worked them out: the iterations,
// the head deflection to the bit and the rows factorised after each increment of the run
// above (in the fourth the iteration reaches its limit, its elements changing back and
// forth across the yield). A secant taken from the wrong end, moment or window changes
// them.
TEST(PileSolverMomentCurvature, AYieldingRunKeepsTheBitsOfItsSecants)
{
    PileProblem p = PartlyYieldingPile(300.0);
    if (p.solver != SolverKind::Band) GTEST_SKIP() << "the figures are the band solver's";
    p.restraints = {{30, 100.0, 1e4}};
    p.momentCurvature.assign(41, 1);
    struct Expected
    {
        int iterations;
        double headDeflection;
        long rows;
    };
    const Expected expected[] = {{3, -0x1.ac470959379eep-9, 82},
                                 {4, -0x1.b0aac49e1893ep-8, 82},
                                 {27, -0x1.bf85de628b75p-7, 382},
                                 {300, -0x1.9645b0ae4a18ep-4, 11528}};
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    for (int k = 1; k <= p.increments; ++k)
    {
        SCOPED_TRACE(k);
        s.BuildIncrementLoads(k);
        s.IterateIncrement([](const IterationLine&) {});
        s.AccumulateIncrementResults();
        const Expected& e = expected[k - 1];
        EXPECT_EQ(s.CurrentIteration(), e.iterations);
        EXPECT_EQ(s.Deflection()[0], e.headDeflection);
        EXPECT_EQ(s.TotalRowsFactorised(), e.rows);
    }
}

TEST(PileSolverMomentCurvature, MomentBeyondTheTableThrows)
{
    PileProblem p = BeamOnSprings(20, 41, kEI, kKs);
    p.loads = {{0, 100.0, 0.0}};
    p.laws.emplace_back(std::vector<double>{0.0, 1e-3}, std::vector<double>{0.0, 1000.0});
    p.momentCurvature.assign(41, 1);
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    s.BuildIncrementLoads(1);
    EXPECT_THROW(s.IterateIncrement([](const IterationLine&) {}), Vexal::Util::CRange<double>);
}

} // namespace

namespace
{

TEST(PileSolverStiffness, SingularRebuildKeepsThePreviousInverses)
{
    PileProblem p = BeamOnSprings(4, 5, kEI, kKs);
    CPileSolver s(p);
    s.BuildPileStiffness(false);
    s.BuildTotalStiffness();
    ASSERT_TRUE(s.Status().Regular());
    const CPileSolver::Matrix rInv = s.RotationInverse();
    const CPileSolver::Matrix pile = s.PileStiffness();
    const CPileSolver::Matrix coupling = s.Coupling();
    // Every element without stiffness: the rotation block is zero.
    s.SetElementStiffness(std::vector<double>(5, 0.0));
    s.BuildPileStiffness(true);
    EXPECT_EQ(s.Status().kind, SolverStatus::Kind::Failed);
    EXPECT_TRUE(s.RotationInverse() == rInv);
    EXPECT_TRUE(s.PileStiffness() == pile);
    EXPECT_TRUE(s.Coupling() == coupling);
}

} // namespace

namespace
{

// Every value of got within fraction of the largest magnitude of want.
void ExpectWithinOfPeak(const std::vector<double>& got, const std::vector<double>& want,
                        double fraction)
{
    double peak = 0;
    for (double w : want)
        peak = std::max(peak, std::abs(w));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], fraction * peak) << i;
}

// A refined solve answers the same equations as the solve alone. On piles whose solve
// alone is good to about 1e-12 every increment of a refined run takes as many iterations,
// and every result agrees to 1e-9 of its peak: with restraints, loads part way down, a
// head moment and yielding soil, and with a pile that yields under a moment-curvature law
// (the refinement must follow the stiffness in use). A residual that left out a term
// would pull the refined run onto other equations.
TEST(PileSolverRefinement, ARefinedRunSolvesTheSameEquations)
{
    PileProblem restrained = RestrainedPile();
    restrained.limits.maxIterations = 300;
    for (PileProblem p : {restrained, PartlyYieldingPile(300.0)})
    {
        SCOPED_TRACE(p.laws.empty() ? "restrained" : "yielding");
        p.solver = SolverKind::Band;
        CPileSolver alone(p), refined(p);
        refined.SetRefinementSteps(2);
        const RunResult a = RunIncrements(alone), r = RunIncrements(refined);
        ASSERT_TRUE(a.status.back().Regular());
        ASSERT_EQ(r.status, a.status);
        EXPECT_EQ(r.iterations, a.iterations);
        auto expectNear = [](const std::vector<double>& got, const std::vector<double>& want)
        { ExpectWithinOfPeak(got, want, 1e-9); };
        expectNear(refined.Deflection(), alone.Deflection());
        expectNear(refined.Rotation(), alone.Rotation());
        expectNear(refined.Moment(), alone.Moment());
        expectNear(refined.Shear(), alone.Shear());
        expectNear(refined.Pressure(), alone.Pressure());
        expectNear(refined.RestraintForce(), alone.RestraintForce());
        expectNear(refined.RestraintMoment(), alone.RestraintMoment());
    }
}

} // namespace

namespace
{

// Where every solve needs one step of refinement, only the iterates that may be kept are
// refined, and one is kept only when it passes the convergence test once refined. On long
// piles whose soil yields down a good part of their length (the iteration's fixed point
// then moves with each solve's error) and on one that yields under a moment-curvature law
// (factors eliminated from the toe up), every increment ends as the run whose every solve
// is refined ends, and every result lies within 1e-3 of its profile's peak of that run's
// (unrefined, the 5,000-node pile's moments part by more). Where two steps are needed, the
// solve alone may be far off: every solve is refined, and the runs are the same.
TEST(PileSolverRefinement, RefiningTheKeptIteratesGivesTheResultsOfRefiningEverySolve)
{
    struct Case
    {
        const char* name;
        int nodes;
        bool table;
        int steps;
    };
    const Case cases[] = {{"5,000 nodes", 5000, false, 1},
                          {"3,000 nodes, a table", 3000, true, 1},
                          {"7,000 nodes", 7000, false, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PileProblem p = BeamOnSprings(30, c.nodes, kEI, kKs, 60.0);
        p.solver = SolverKind::Band;
        p.loads = {{0, 300.0, 50.0}};
        p.increments = 3;
        p.limits.maxIterations = 300;
        if (c.table)
        {
            p.laws.emplace_back(std::vector<double>{0.0, 1e6 / (kEI * 1000.0), 1.0},
                                std::vector<double>{0.0, 1e6, 1e6 + kEI * 100.0});
            p.momentCurvature.assign(c.nodes, 0);
            for (int i = 0; i < c.nodes / 3; ++i)
                p.momentCurvature[i] = 1;
        }
        CPileSolver kept(p), every(p);
        for (CPileSolver* s : {&kept, &every})
        {
            s->BuildPileStiffness(false);
            s->BuildTotalStiffness();
            ASSERT_TRUE(s->Status().Regular());
        }
        const int steps = RefinementStepsFor(kept.TotalConditionEstimate());
        ASSERT_EQ(steps, c.steps) << kept.TotalConditionEstimate();
        kept.SetRefinementSteps(steps);
        every.SetRefinementSteps(steps, true);
        int yielding = 0;
        for (int k = 1; k <= p.increments; ++k)
        {
            for (CPileSolver* s : {&kept, &every})
            {
                s->BuildIncrementLoads(k);
                s->IterateIncrement([](const IterationLine&) {});
            }
            ASSERT_TRUE(every.Status().Regular()) << k;
            ASSERT_LT(every.CurrentIteration(), p.limits.maxIterations) << k;
            ASSERT_EQ(kept.Status(), every.Status()) << k;
            kept.AccumulateIncrementResults();
            every.AccumulateIncrementResults();
        }
        for (int s : every.State())
            yielding += s != 0;
        EXPECT_GT(yielding, c.nodes / 20); // the soil yields down a good part of the pile
        using Profile = const std::vector<double>& (CPileSolver::*)() const;
        for (Profile profile : {&CPileSolver::Deflection, &CPileSolver::Rotation,
                                &CPileSolver::Moment, &CPileSolver::Shear, &CPileSolver::Pressure})
            ExpectWithinOfPeak((kept.*profile)(), (every.*profile)(), steps > 1 ? 0.0 : 1e-3);
    }
}

} // namespace
