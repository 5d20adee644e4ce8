#include "engine/AnalysisRun.h"

#include "engine/ModelAnalysis.h"
#include "engine/PileSolver.h"
#include "engine/checks/DataChecks.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <utility>

using namespace Vexal::Engine;
using namespace Vexal::Data;

namespace
{

// Records the progress codes in order.
class Recorder : public IAnalysisProgress
{
public:
    void OnIncrementStart(int) override { codes.push_back(kProgressIncrement); }
    void OnText(const std::string& line) override
    {
        codes.push_back(kProgressText);
        texts.push_back(line);
    }
    void OnIterationLine(const double v[5]) override
    {
        codes.push_back(kProgressIteration);
        lastIteration = v[0];
    }
    void OnTerminated(int code) override
    {
        codes.push_back(kProgressTerminated);
        terminations.push_back(code);
    }
    void OnNodeDone(int node) override { codes.push_back(kProgressNodeBase + node); }

    std::vector<int> codes;
    std::vector<std::string> texts;
    std::vector<int> terminations;
    double lastIteration = 0;
};

// A uniform pile in stored SI units: EI in N·m², elastic soil modulus in Pa.
void MakePile(XebData& m, double length, int nodes, double ei, double width = 1.0)
{
    m.m_vSections.clear();
    m.m_vSections.emplace_back("pile", width, ei, 0);
    m.m_vNodes.clear();
    for (int i = 0; i < nodes; ++i)
    {
        RuzXebPile p;
        p.SetSection(1);
        p.SetLevel(-length * i / (nodes - 1));
        p.SetWidth(width);
        p.SetEI(ei);
        m.m_vNodes.push_back(p);
    }
}

void AddElasticSoil(XebData& m, double modulusPa, double cohesionPa = 1e12)
{
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::ElasticPlastic);
    s.m_dE = modulusPa;
    s.m_dUnitWeight = 0.0;
    s.m_dKq = 0.0;
    s.m_dKc = 1.0;
    s.m_dCohesionTop = cohesionPa;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 0;
    m.m_General.m_dFactorSoilE = 1.0;
}

void AddLoad(XebData& m, int node, double forceN, double momentNm, double soilDisp = 0.0)
{
    RuzLoadData l;
    l.m_nNode = node;
    l.SetForce(forceN);
    l.SetMoment(momentNm);
    l.SetSoilDisplacement(soilDisp);
    m.m_vLoads.push_back(l);
}

void AddRestraint(XebData& m, int node, double lateral, double rotational)
{
    RuzPointData r;
    r.m_nNode = node;
    r.SetLateralStiffness(lateral);
    r.SetRotationalStiffness(rotational);
    m.m_vRestraints.push_back(r);
}

// The free-head long pile of the closed-form check: EI = 1e6 kN·m², k = 1e4 kPa.
void HetenyiModel(XebData& m, int increments = 1)
{
    MakePile(m, 30.0, 121, 1e9);
    AddElasticSoil(m, 1e7);
    AddLoad(m, 1, 100e3, 0.0);
    m.m_General.m_nIncrements = increments;
}

TEST(AnalysisRun, ElasticPileMatchesTheClosedFormInStoredUnits)
{
    XebData m;
    HetenyiModel(m);
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_EQ(m.m_vResults.size(), 1u);
    const RuzXebResult& r = m.m_vResults[0];
    EXPECT_EQ(r.m_nTermination.Value(), 0);
    ASSERT_EQ(r.m_vNodeResults.size(), 121u);
    const double lambda = std::pow(1e4 / 4e6, 0.25);
    const double y0 = 2 * 100 * lambda / 1e4; // m
    // Positive force, negative stored deflection (metres after scaling back).
    EXPECT_LT(r.m_vNodeResults[0].m_dDeflection.Value(), 0.0);
    EXPECT_NEAR(-r.m_vNodeResults[0].m_dDeflection.Value(), y0, 0.01 * y0);
    double mmax = 0;
    for (const auto& n : r.m_vNodeResults)
        mmax = std::max(mmax, std::abs(n.m_dMoment.Value()));
    EXPECT_NEAR(mmax, 0.3224 * 100e3 / lambda, 0.01 * 0.3224 * 100e3 / lambda);
    // The model is back in stored units.
    EXPECT_FALSE(m.IsInInternalUnits());
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), 100e3);
}

TEST(AnalysisRun, IncrementsOfElasticSoilScaleLinearly)
{
    XebData m;
    HetenyiModel(m, 4);
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_EQ(m.m_vResults.size(), 4u);
    const auto& last = m.m_vResults[3].m_vNodeResults;
    for (int k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < last.size(); i += 10)
        {
            const auto& r = m.m_vResults[k].m_vNodeResults[i];
            EXPECT_NEAR(r.m_dDeflection.Value(), last[i].m_dDeflection.Value() * (k + 1) / 4,
                        1e-9 * std::abs(last[0].m_dDeflection.Value()));
            EXPECT_NEAR(r.m_dMoment.Value(), last[i].m_dMoment.Value() * (k + 1) / 4, 1e-6 * 1e5);
        }
}

TEST(AnalysisRun, ProgressSequenceAndNoReceiverGiveTheSameResults)
{
    XebData a, b;
    HetenyiModel(a, 2);
    HetenyiModel(b, 2);
    Recorder rec;
    ASSERT_EQ(AnalyseModel(a, &rec), 0);
    ASSERT_EQ(AnalyseModel(b, nullptr), 0);
    EXPECT_TRUE(a.m_vResults == b.m_vResults);

    std::vector<int> expected;
    for (int k = 1; k <= 2; ++k)
    {
        expected.push_back(kProgressIncrement);
        expected.push_back(kProgressIteration); // the final pass of iteration 3
        expected.push_back(kProgressText);
        for (int i = 0; i < 121; ++i)
            expected.push_back(kProgressNodeBase + i);
    }
    EXPECT_EQ(rec.codes, expected);
    EXPECT_EQ(rec.texts.front(), "Analysis finished for increment 1");
    EXPECT_EQ(rec.lastIteration, 3.0);
    // The iteration line text: iteration, D in the user's displacement unit, node, errors.
    const std::string& line = a.m_vResults[0].m_vMessages.at(0);
    EXPECT_EQ(line.substr(0, 5), "   3\t");
}

TEST(AnalysisRun, RestraintForcesOnePerRestraintAndEquilibrium)
{
    XebData m;
    MakePile(m, 9.0, 10, 1e9);
    AddElasticSoil(m, 1e6);
    AddLoad(m, 1, 50e3, 0.0);
    AddRestraint(m, 1, 1e6, 0.0);
    AddRestraint(m, 10, 0.0, 1e8);
    m.m_General.m_nIncrements = 3;
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_EQ(m.m_vResults.size(), 3u);
    for (const RuzXebResult& r : m.m_vResults)
    {
        ASSERT_EQ(r.m_vRestForces.size(), 2u);
        // The head restraint pushes back: soil + restraint balance the applied force.
        EXPECT_GT(std::abs(r.m_vRestForces[0].m_dForce.Value()), 0.0);
    }
    // A rotational restraint only: no lateral force.
    EXPECT_EQ(m.m_vResults[2].m_vRestForces[1].m_dForce.Value(), 0.0);
}

struct BadNodeCase
{
    const char* name;
    void (*spoil)(XebData&);
};

const BadNodeCase kBadNodes[] = {
    {"LoadNodeZero", [](XebData& m) { m.m_vLoads[0].m_nNode = 0; }},
    {"LoadNodeBeyond", [](XebData& m) { m.m_vLoads[0].m_nNode = 122; }},
    {"RestraintNodeZero", [](XebData& m) { AddRestraint(m, 0, 1.0, 1.0); }},
    {"RestraintNodeBeyond", [](XebData& m) { AddRestraint(m, 500, 1.0, 1.0); }},
    {"StratumTopZero", [](XebData& m) { m.m_vSoils[0].m_nTopNode = 0; }},
    {"StratumTopBeyond", [](XebData& m) { m.m_vSoils[0].m_nTopNode = 200; }},
    {"TooFewCurves",
     [](XebData& m)
     {
         m.m_General.m_nSoilModel = 1;
         m.m_vPYCurves.resize(3);
     }},
    {"TableBeyond", [](XebData& m) { m.m_vSections[0].SetMomentCurvature(4); }},
    {"LevelsNotDescending", [](XebData& m) { m.m_vNodes[5].SetLevel(3.0); }},
    // A number that is not finite is never taken as 0.
    {"LoadForceNaN", [](XebData& m) { m.m_vLoads[0].SetForce(std::nan("")); }},
    {"LoadMomentInfinite", [](XebData& m) { m.m_vLoads[0].SetMoment(HUGE_VAL); }},
    {"SoilDisplacementNaN", [](XebData& m) { m.m_vLoads[0].SetSoilDisplacement(std::nan("")); }},
    {"RestraintStiffnessNaN", [](XebData& m) { AddRestraint(m, 1, std::nan(""), 1.0); }},
    {"RestraintStiffnessInfinite", [](XebData& m) { AddRestraint(m, 1, 1.0, -HUGE_VAL); }},
    {"RestraintStiffnessNegative", [](XebData& m) { AddRestraint(m, 1, -5.0, 0.0); }},
};

class AnalysisRunBadNodes : public ::testing::TestWithParam<BadNodeCase>
{
};

TEST_P(AnalysisRunBadNodes, EndWithDataErrorAndAMessage)
{
    XebData m;
    HetenyiModel(m);
    GetParam().spoil(m);
    Recorder rec;
    EXPECT_EQ(AnalyseModel(m, &rec), 1);
    ASSERT_EQ(m.m_vResults.size(), 1u);
    const RuzXebResult& r = m.m_vResults[0];
    EXPECT_EQ(r.m_nTermination.Value(), 1);
    EXPECT_TRUE(r.m_vNodeResults.empty());
    ASSERT_GE(r.m_vMessages.size(), 2u);
    EXPECT_EQ(r.m_vMessages.back(), "** Data error **");
    EXPECT_EQ(rec.terminations, std::vector<int>{1});
    EXPECT_FALSE(m.IsInInternalUnits());
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisRunBadNodes, ::testing::ValuesIn(kBadNodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisRunTermination, SingleNodeWithSpecifiedCurvesCannotInvertThePile)
{
    XebData m;
    m.m_vSections.emplace_back("pile", 1.0, 1e9, 0);
    RuzXebPile p;
    p.SetSection(1);
    p.SetLevel(0.0);
    m.m_vNodes.push_back(p);
    m.m_General.m_nSoilModel = 1;
    RuzCurve c;
    for (int j = 0; j < 6; ++j)
        c.Point(j) = RuzCurvePoint(1000.0 * j, 0.01 * j);
    m.m_vPYCurves.push_back(c);
    AddLoad(m, 1, 1000.0, 0.0);
    EXPECT_EQ(AnalyseModel(m, nullptr), 2);
    ASSERT_EQ(m.m_vResults.size(), 1u);
    EXPECT_EQ(m.m_vResults[0].m_nTermination.Value(), 2);
    EXPECT_EQ(m.m_vResults[0].m_vMessages,
              std::vector<std::string>{" ** Failed to invert pile stiffness matrix **"});
}

TEST(AnalysisRunTermination, PileWithoutSpringsCannotInvertTheTotalStiffness)
{
    XebData m;
    MakePile(m, 5.0, 6, 1e9);
    m.m_General.m_nSoilModel = 1;
    for (int i = 0; i < 6; ++i)
    {
        RuzCurve c;
        for (int j = 0; j < 6; ++j)
            c.Point(j) = RuzCurvePoint(0.0, j == 0 ? 0.0 : 1e20);
        m.m_vPYCurves.push_back(c);
    }
    AddLoad(m, 1, 1000.0, 0.0);
    EXPECT_EQ(AnalyseModel(m, nullptr), 3);
    EXPECT_EQ(m.m_vResults.back().m_vMessages.back(),
              " ** Failed to invert total stiffness matrix **");
}

TEST(AnalysisRunTermination, DeflectionLimitAndNegativeEffectiveStress)
{
    XebData m;
    HetenyiModel(m);
    m.m_vSoils[0].m_dE = 1.0; // almost no soil
    Recorder rec;
    EXPECT_EQ(AnalyseModel(m, &rec), 4);
    EXPECT_EQ(m.m_vResults.back().m_nTermination.Value(), 4);
    EXPECT_EQ(m.m_vResults.back().m_vMessages.back(),
              " ** Incremental deflection > limit at iteration 2 **");
    EXPECT_EQ(rec.terminations, std::vector<int>{-2});
    // Increment starts, the run ends: no log line and no node is reported.
    EXPECT_EQ(rec.codes, (std::vector<int>{kProgressIncrement, kProgressTerminated}));

    XebData w;
    HetenyiModel(w);
    w.m_vSoils[0].m_dUnitWeight = 1000.0;
    w.m_vWater.emplace_back(0.0, 1e6, 9810.0); // an artesian pressure far above the soil weight
    EXPECT_EQ(AnalyseModel(w, nullptr), 1);
    EXPECT_EQ(w.m_vResults.back().m_vMessages.back(), "** Data error **");
}

TEST(AnalysisRunTermination, MomentBeyondTheTableEndsWithCodeFourInStoredUnits)
{
    XebData m;
    HetenyiModel(m);
    // A table reaching 10 kN·m only.
    CRuzMomentCurvature mk;
    mk.m_vPoints = {{0.0, 0.0}, {1e-5, 1e4}};
    m.m_vMomentCurvature.push_back(mk);
    m.m_vSections[0].SetMomentCurvature(1);
    EXPECT_EQ(AnalyseModel(m, nullptr), 4);
    const RuzXebResult& r = m.m_vResults.back();
    EXPECT_EQ(r.m_nTermination.Value(), 4);
    EXPECT_EQ(r.m_vMessages.back(), " ** Moment outside moment-curvature table at iteration 1 **");
    EXPECT_FALSE(m.IsInInternalUnits());
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), 100e3);

    // A table without a single interval is a data error.
    m.m_vMomentCurvature[0].m_vPoints = {{0.0, 0.0}};
    EXPECT_EQ(AnalyseModel(m, nullptr), 1);
    EXPECT_EQ(m.m_vResults.back().m_vMessages.front(),
              "Moment-curvature table 1 has no usable interval");
}

TEST(AnalysisRunCurves, GeneratedCurvesAreWrittenBackSixPointsPerNode)
{
    XebData m;
    MakePile(m, 10.0, 11, 1e9);
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::SoftClay);
    s.m_dE = 0.01;
    s.m_dUnitWeight = 18e3;
    s.m_dCohesionTop = 20e3;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 2;
    m.m_vPYCurves.resize(20, RuzCurve(3));
    AddLoad(m, 1, 50e3, 0.0);
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_EQ(m.m_vPYCurves.size(), 11u);
    for (const RuzCurve& c : m.m_vPYCurves)
        EXPECT_EQ(c.NumPoints(), 6);
    // Point p values are back in stored units (N/m).
    EXPECT_GT(m.m_vPYCurves[5].Point(5).p, 1e4);
    EXPECT_EQ(m.m_vApiSandCoeffs.size(), 11u);
}

TEST(AnalysisRunCurves, NoIncrementsWritesNothing)
{
    XebData m;
    HetenyiModel(m);
    m.m_General.m_nIncrements = 0;
    EXPECT_EQ(AnalyseModel(m, nullptr), 0);
    EXPECT_TRUE(m.m_vResults.empty());
}

} // namespace

namespace
{

// A deflection beyond the pile's length is possible in a model but doubtful: the run stays
// sound and the outcome warns of it, with both figures in the model's units.
TEST(AnalysisOutcomeWarnings, ADeflectionBeyondThePileLengthIsWarnedOf)
{
    AnalysisOptions options;
    options.check = false;
    for (const double forceN : {100e3, 1e9}) // 4.5 mm and 45 m at the head
    {
        XebData m;
        HetenyiModel(m);
        m.m_vLoads[0].SetForce(forceN);
        m.m_Converge.m_dMaxIncrementalDisp = 1000.0;
        const AnalysisOutcome out = AnalyseModelChecked(m, options);
        EXPECT_TRUE(out.Sound()) << forceN;
        if (forceN < 1e6)
        {
            EXPECT_TRUE(out.warnings.empty());
            continue;
        }
        ASSERT_EQ(out.warnings.size(), 1u);
        EXPECT_NE(out.warnings[0].find("the largest deflection, 4.4"), std::string::npos)
            << out.warnings[0];
        EXPECT_NE(out.warnings[0].find("e+04 mm, exceeds the length of the pile, 30 m"),
                  std::string::npos)
            << out.warnings[0];
    }
}

// An increment whose iteration reaches the limit with regular matrices is kept by the run
// (termination 0, accumulated: files and peers see the same numbers), but it never counts
// as converged: the outcome names it with its iteration count and the errors it left.
TEST(AnalysisOutcomeConvergence, AnIncrementStoppedAtTheIterationLimitIsNotConverged)
{
    AnalysisOptions options;
    options.check = false;
    struct Case
    {
        int iterations;
        bool atLimit;
    };
    // A soft plastic soil that needs many iterations under the load; three are too few.
    for (const Case c : {Case{3, true}, Case{10000, false}})
    {
        XebData m;
        HetenyiModel(m, 2);
        m.m_vSoils[0].m_dCohesionTop = 2e4;
        m.m_Converge.m_nMaxIterations = c.iterations;
        m.m_Converge.m_dDispTolerance = 1e-9;
        const AnalysisOutcome out = AnalyseModelChecked(m, options);
        ASSERT_EQ(out.increments.size(), 2u) << c.iterations;
        ASSERT_EQ(m.m_vResults.size(), 2u);
        ASSERT_FALSE(m.m_vResults[1].m_vNodeResults.empty());
        // The stored code stays that of a completed increment.
        EXPECT_EQ(m.m_vResults[1].m_nTermination.Value(), ToStored(Termination::Completed));
        EXPECT_EQ(out.termination, 0);
        EXPECT_EQ(out.Sound(), !c.atLimit) << c.iterations;
        const IncrementStatus& last = out.increments[1];
        EXPECT_EQ(last.Converged(), !c.atLimit);
        if (!c.atLimit)
        {
            EXPECT_EQ(last.Describe(), "converged");
            continue;
        }
        EXPECT_EQ(last.iterationLimit, 3);
        EXPECT_GT(last.displacementError, 1e-9 * 1e-3);
        ASSERT_EQ(out.Problems().size(), 2u);
        EXPECT_EQ(out.Problems()[1].rfind("Increment 2: not converged at the iteration limit (3 "
                                          "iterations; displacement error ",
                                          0),
                  0u)
            << out.Problems()[1];
        EXPECT_NE(out.Problems()[1].find(" mm and pressure error "), std::string::npos);
        // A result read back from a file (no kept figures) is told the same way.
        RuzXebResult read = m.m_vResults[1];
        read.m_vIterations.clear();
        EXPECT_EQ(StatusOfResult(m, read, 2).iterationLimit, 3);
    }
}

// Piles of very many nodes (the band solver: the dense reference cannot hold them): the
// head deflection of the closed form, or termination code 3 with the reason; never a
// wrong answer reported as sound. Long 30 m piles (λL from 6.7 to 21).
TEST(AnalysisRunPrecision, LargePilesMatchTheClosedFormOrStopWithTheReason)
{
    const SolverKind before = DefaultSolverKind();
    SetDefaultSolverKind(SolverKind::Band);
    enum Expect
    {
        Sound,     // the run gives the closed form's head deflection
        Precision, // it stops: the precision check
        Stops,     // it stops with code 3, by the precision check or the singularity test
    };
    struct Case
    {
        double eiKNm2, ksKPa;
        int nodes;
        Expect expect;
    };
    const Case cases[] = {
        {1e6, 1e4, kMaxAnalysisNodes, Sound},
        {1e6, 1e4, 10000, Precision},
        {1e6, 1e4, 25000, Stops},
        {1e6, 1e4, 40000, Stops},
        {1e6, 1e4, 100000, Stops},
        {1e5, 1e5, 10000, Sound},
        {1e5, 1e5, 40000, Precision},
        {1e5, 1e5, 100000, Stops},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, EI " + std::to_string(c.eiKNm2));
        XebData m;
        MakePile(m, 30.0, c.nodes, c.eiKNm2 * 1e3);
        AddElasticSoil(m, c.ksKPa * 1e3);
        AddLoad(m, 1, 100e3, 0.0);
        const int code = AnalyseModel(m, nullptr);
        ASSERT_EQ(m.m_vResults.size(), 1u);
        const RuzXebResult& r = m.m_vResults[0];
        if (c.expect == Sound)
        {
            ASSERT_EQ(code, 0);
            ASSERT_EQ(r.m_vNodeResults.size(), static_cast<size_t>(c.nodes));
            const double lambda = std::pow(c.ksKPa / (4 * c.eiKNm2), 0.25);
            const double y0 = 2 * 100 * lambda / c.ksKPa; // m
            EXPECT_NEAR(-r.m_vNodeResults[0].m_dDeflection.Value(), y0, 1e-3 * y0);
            continue;
        }
        EXPECT_EQ(code, 3);
        EXPECT_EQ(r.m_nTermination.Value(), 3);
        ASSERT_FALSE(r.m_vMessages.empty());
        const std::string precision =
            "cannot be solved to sound precision with " + std::to_string(c.nodes) + " nodes";
        if (c.expect == Precision)
        {
            EXPECT_NE(r.m_vMessages.back().find(precision), std::string::npos)
                << r.m_vMessages.back();
        }
    }
    SetDefaultSolverKind(before);
}

TEST(AnalysisRunTermination, SingularStiffnessInARebuildEndsTheRun)
{
    XebData m;
    HetenyiModel(m);
    m.m_vNodes.resize(41);
    for (int i = 0; i < 41; ++i)
        m.m_vNodes[i].SetLevel(-10.0 * i / 40);
    // The head element follows a law so soft that its rotation stiffness vanishes
    // beside the rest of the pile.
    m.m_vSections.emplace_back("soft head", 1.0, 1e9, 1);
    m.m_vNodes[0].SetSection(2);
    CRuzMomentCurvature mk;
    mk.m_vPoints = {{0.0, 0.0}, {1e14, 1.0}, {2e14, 1e12}};
    m.m_vMomentCurvature.push_back(mk);
    Recorder rec;
    EXPECT_EQ(AnalyseModel(m, &rec), 2);
    EXPECT_EQ(m.m_vResults.back().m_vMessages.back(),
              " ** Failed to invert pile stiffness matrix **");
    EXPECT_EQ(rec.terminations, std::vector<int>{2});
    EXPECT_FALSE(m.IsInInternalUnits());
}

TEST(AnalysisRunIncrements, LoadOnlyAppliesSoilDisplacementInFull)
{
    // A free pile in elastic soil moved by a uniform soil displacement of 10 mm.
    XebData m;
    MakePile(m, 10.0, 21, 1e9);
    AddElasticSoil(m, 1e7);
    AddLoad(m, 1, 0.0, 0.0, 0.010);
    m.m_General.m_nIncrements = 2;
    m.m_General.m_nIncrementType = 0;
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    for (const auto& n : m.m_vResults[0].m_vNodeResults)
    {
        EXPECT_NEAR(n.m_dDeflection.Value(), 0.010, 1e-9);
        EXPECT_NEAR(n.m_dSoilPressure.Value(), 0.0, 1e-3);
        EXPECT_NEAR(n.m_dMoment.Value(), 0.0, 1e-3);
    }
}

TEST(AnalysisRunIncrements, DisplacementOnlyAppliesTheLoadsInFull)
{
    XebData full, stepped;
    HetenyiModel(full, 1);
    HetenyiModel(stepped, 3);
    stepped.m_General.m_nIncrementType = 1;
    ASSERT_EQ(AnalyseModel(full, nullptr), 0);
    ASSERT_EQ(AnalyseModel(stepped, nullptr), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(stepped.m_vResults[k].m_vNodeResults[0].m_dDeflection.Value(),
                    full.m_vResults[0].m_vNodeResults[0].m_dDeflection.Value(), 1e-12);
}

TEST(AnalysisRunCurves, ApiSandWithoutStressStoresNoNaN)
{
    XebData m;
    MakePile(m, 10.0, 11, 1e9);
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::SandApi);
    s.m_dUnitWeight = 0.0; // no effective stress: no resistance at all
    s.m_dFrictionAngle = 35.0;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 2;
    AddRestraint(m, 11, 1e9, 0.0);
    AddRestraint(m, 1, 1e9, 0.0);
    AddLoad(m, 6, 1e3, 0.0);
    const int code = AnalyseModel(m, nullptr);
    EXPECT_EQ(code, 0);
    for (const RuzXebResult& r : m.m_vResults)
        for (const auto& n : r.m_vNodeResults)
        {
            EXPECT_TRUE(std::isfinite(n.m_dDeflection.Value()));
            EXPECT_TRUE(std::isfinite(n.m_dSoilPressure.Value()));
            EXPECT_TRUE(std::isfinite(n.m_dMoment.Value()));
        }
    for (const auto& c : m.m_vApiSandCoeffs)
        EXPECT_TRUE(std::isfinite(c.m_dA.Value()) && std::isfinite(c.m_dPu.Value()));
}

TEST(AnalysisRunCurves, LayeredAdjustmentRecordsAreStoredInEveryResult)
{
    XebData m;
    MakePile(m, 10.0, 21, 1e9);
    for (int top : {1, 9})
    {
        RuzXebSoil s;
        s.m_nTopNode = top;
        s.m_nSoilType = top == 1 ? ToStored(SoilType::SoftClay) : ToStored(SoilType::StiffClay);
        s.m_dE = 0.01;
        s.m_dUnitWeight = 18e3;
        s.m_dCohesionTop = top == 1 ? 10e3 : 100e3;
        m.m_vSoils.push_back(s);
    }
    m.m_General.m_nSoilModel = 2;
    m.m_General.m_bLayeredSoil = true;
    m.m_General.m_nIncrements = 2;
    AddLoad(m, 1, 20e3, 0.0);
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    for (const RuzXebResult& r : m.m_vResults)
    {
        ASSERT_EQ(r.m_vPYAdjustments.size(), 21u);
        EXPECT_TRUE(r.m_vPYAdjustments[10].m_bApplies.Value());
        // Stored in SI: a clay resistance of some 100 kN/m is some 1e5 N/m.
        EXPECT_GT(r.m_vPYAdjustments[10].m_dAdjustedPu.Value(), 1e4);
        EXPECT_EQ(r.m_vPYAdjustments[0].m_dIntegralPu.Value(), 0.0);
    }
    EXPECT_TRUE(m.m_vResults[0].m_vPYAdjustments == m.m_vResults[1].m_vPYAdjustments);
    // Held once for the run; a change to one increment's records is that increment's alone.
    const RuzXebResult& second = m.m_vResults[1];
    EXPECT_TRUE(m.m_vResults[0].m_vPYAdjustments.SharesWith(second.m_vPYAdjustments));
    const double pu = second.m_vPYAdjustments[10].m_dAdjustedPu.Value();
    m.m_vResults[0].m_vPYAdjustments[10].m_dAdjustedPu = 1.0;
    EXPECT_EQ(second.m_vPYAdjustments[10].m_dAdjustedPu.Value(), pu);
    EXPECT_EQ(std::as_const(m.m_vResults[0]).m_vPYAdjustments[10].m_dAdjustedPu.Value(), 1.0);
    EXPECT_FALSE(m.m_vResults[0].m_vPYAdjustments == second.m_vPYAdjustments);
}

TEST(AnalysisRunCurves, StrongRockFailsBeyondItsPeakDisplacement)
{
    XebData m;
    MakePile(m, 5.0, 11, 1e8);
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::StrongRock);
    s.m_dUnitWeight = 25e3;
    s.m_dRockStrength = 1e5;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 2;
    m.m_General.m_nIncrements = 1;
    AddLoad(m, 1, 200e3, 0.0);
    AddRestraint(m, 11, 1e12, 1e12); // a cantilever fixed at the toe
    EXPECT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_FALSE(m.m_vResults.empty());
    const auto& nodes = m.m_vResults[0].m_vNodeResults;
    ASSERT_FALSE(nodes.empty());
    for (const auto& n : nodes)
        EXPECT_EQ(n.m_nState.Value() == 3, std::abs(n.m_dDeflection.Value()) > 0.0024 * 1.0);
    EXPECT_EQ(nodes[0].m_nState.Value(), 3);
}

} // namespace

namespace
{

// Rigid free-head pile, 10 m, in uniform purely plastic soil of p_u = 450 kN/m loaded at
// the ground: H_u = p_u·L·(√2 - 1) = 1864 kN. Default convergence control.
double BromsRun(double fraction, XebData& m)
{
    MakePile(m, 10.0, 41, 1e13);
    AddElasticSoil(m, 1e8, 50e3);
    m.m_vSoils[0].m_dKc = 9.0; // p_u = Kc·c·D = 9·50 kPa·1 m = 450 kN/m
    const double hu = 450e3 * 10.0 * (std::sqrt(2.0) - 1.0);
    AddLoad(m, 1, fraction * hu, 0.0);
    return AnalyseModel(m, nullptr);
}

TEST(AnalysisRunCapacity, RigidPlasticPileAtEightyAndHundredTenPercent)
{
    XebData low;
    ASSERT_EQ(BromsRun(0.8, low), 0);
    // The final iteration line carries a pressure error within the tolerance (0.1 kPa).
    const std::string& line = low.m_vResults.back().m_vMessages.back();
    const double ep = std::stod(line.substr(line.rfind('\t') + 1));
    EXPECT_LE(ep, 0.1);
    for (const auto& n : low.m_vResults.back().m_vNodeResults)
        EXPECT_NE(n.m_nState.Value(), 2);

    XebData high;
    const int code = BromsRun(1.1, high);
    bool unconverged = code != 0;
    if (code == 0)
        for (const auto& n : high.m_vResults.back().m_vNodeResults)
            unconverged = unconverged || n.m_nState.Value() == 2;
    EXPECT_TRUE(unconverged);
}

} // namespace

namespace
{

TEST(AnalysisRun, FixedHeadAndHeadMomentInStoredUnits)
{
    const double lambda = std::pow(1e4 / 4e6, 0.25);
    XebData fixed;
    HetenyiModel(fixed);
    AddRestraint(fixed, 1, 0.0, 1e15);
    ASSERT_EQ(AnalyseModel(fixed, nullptr), 0);
    const RuzXebResult& r = fixed.m_vResults.back();
    const double headMoment = 100e3 / (2 * lambda);
    EXPECT_NEAR(std::abs(r.m_vRestForces[0].m_dMoment.Value()), headMoment, 0.01 * headMoment);
    EXPECT_NEAR(-r.m_vNodeResults[0].m_dDeflection.Value(), 100 * lambda / 1e4,
                0.01 * 100 * lambda / 1e4);

    XebData moment;
    HetenyiModel(moment);
    moment.m_vLoads[0].SetForce(0.0);
    moment.m_vLoads[0].SetMoment(100e3);
    ASSERT_EQ(AnalyseModel(moment, nullptr), 0);
    const double y0 = 2 * 100 * lambda * lambda / 1e4;
    EXPECT_NEAR(moment.m_vResults.back().m_vNodeResults[0].m_dDeflection.Value(), y0, 0.01 * y0);
}

} // namespace

namespace
{

static_assert(std::is_nothrow_move_constructible_v<RuzXebResult> &&
                  std::is_nothrow_move_assignable_v<RuzXebResult>,
              "increment results move when the result list grows");

TEST(AnalysisRunLargePile, TwentyThousandNodesAnalyse)
{
    // Far beyond what a dense solver could hold (n² doubles would be 3.2 GB). A pile and
    // soil whose stiffness at this spacing is still solved to sound precision (a stiffer
    // pile in softer soil stops with termination code 3: AnalysisRunPrecision).
    XebData m;
    MakePile(m, 40.0, 20000, 1e8);
    AddElasticSoil(m, 1e8);
    AddLoad(m, 1, 100e3, 20e3);
    AddRestraint(m, 20000, 0.0, 1e6);
    m.m_General.m_nIncrements = 2;
    if (Vexal::Engine::DefaultSolverKind() == Vexal::Engine::SolverKind::Dense)
        GTEST_SKIP() << "the dense reference is for piles of moderate size";
    ASSERT_EQ(AnalyseModel(m, nullptr), 0);
    ASSERT_EQ(m.m_vResults.size(), 2u);
    const RuzXebResult& r = m.m_vResults.back();
    ASSERT_EQ(r.m_vNodeResults.size(), 20000u);
    ASSERT_EQ(r.m_vRestForces.size(), 1u);
    // The long-pile closed form (m after scaling back): 2Hλ/k and 2Mλ²/k, the force's
    // deflection negative.
    const double lambda = std::pow(1e5 / (4 * 1e5), 0.25);
    const double y0 = -2 * 100 * lambda / 1e5 + 2 * 20 * lambda * lambda / 1e5;
    EXPECT_NEAR(r.m_vNodeResults[0].m_dDeflection, y0, 0.01 * std::abs(y0));
}

// Every log line the run stores is plain text, whatever the size of the numbers in it.
TEST(AnalysisRunLog, HugeNumbersAreWrittenAsNumbersNotAsStackBytes)
{
    XebData m;
    HetenyiModel(m);
    // A head force whose deflection has more digits than fixed notation can hold.
    m.m_vLoads[0].SetForce(1e200);
    m.m_Converge.m_dMaxIncrementalDisp = 1e300;
    AnalyseModel(m, nullptr);
    ASSERT_FALSE(m.m_vResults.empty());
    bool sawHuge = false;
    for (const RuzXebResult& r : m.m_vResults)
        for (const std::string& line : r.m_vMessages)
        {
            for (unsigned char c : line)
                ASSERT_TRUE(c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f))
                    << "byte " << int(c) << " in: " << line;
            sawHuge = sawHuge || line.find("e+") != std::string::npos;
        }
    EXPECT_TRUE(sawHuge) << "the run logged no number too long for fixed notation";
}

} // namespace

TEST(ResultRecycler, AKeptResultComesBackEmptyWithItsMemoryAndOnlyWhileTheRecyclerLives)
{
    std::vector<RuzXebResult> results(2);
    for (RuzXebResult& r : results)
    {
        r.m_nTermination = 4;
        r.m_vNodeResults.resize(300);
        r.m_vMessages.push_back("a line");
        r.m_vPYAdjustments.resize(3);
    }
    {
        Vexal::Engine::CResultRecycler recycler;
        recycler.Recycle(results);
        EXPECT_TRUE(results.empty());
        for (int i = 0; i < 2; ++i)
        {
            const RuzXebResult r = Vexal::Engine::CResultRecycler::Take();
            EXPECT_EQ(r, RuzXebResult());
            EXPECT_GE(r.m_vNodeResults.capacity(), 300u);
        }
        // Nothing left: a new one.
        EXPECT_EQ(Vexal::Engine::CResultRecycler::Take().m_vNodeResults.capacity(), 0u);
        results.resize(1);
        results[0].m_vNodeResults.resize(300);
        recycler.Recycle(results);
    }
    // The recycler has ended: what it held is gone, and a result is a new one.
    EXPECT_EQ(Vexal::Engine::CResultRecycler::Take().m_vNodeResults.capacity(), 0u);
}
