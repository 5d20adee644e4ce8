#include "engine/AnalysisRun.h"

#include "engine/ModelAnalysis.h"
#include "engine/NodeCountAdvice.h"
#include "engine/PileSolver.h"
#include "engine/checks/DataChecks.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "tests/engine/RefusedPiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <utility>

using namespace Vexal::Engine;
using namespace Vexal::Data;
using namespace PileTests;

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
    const std::vector<std::string>& messages = m.m_vResults.back().m_vMessages;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], " ** Failed to invert total stiffness matrix **");
    // No count of nodes will do: the pile rests on nothing.
    EXPECT_EQ(messages[1], "The total stiffness cannot be solved to sound precision with 6 nodes "
                           "(it could not be factorised), nor with fewer: no smaller node count "
                           "tried could be; check the bending stiffness of the sections against "
                           "the soil springs and restraints, and, where the program makes the "
                           "nodes, the levels and node spacing that fix their count");
    // A factorisation failed: not a refusal of a stiffness that was factorised.
    EXPECT_FALSE(IsPrecisionRefusal(m.m_vResults.back()));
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

// The stop for a negative effective stress names the stress in the user's unit, and a
// small one never as zero (-0.4 kPa once read "-0.000 MPa", -1.9 Pa "-0.000 ksf").
TEST(AnalysisRunTermination, ANegativeEffectiveStressNeverReadsAsZero)
{
    struct Case
    {
        double stressBelowZeroPa; // the effective stress, negated
        const char* unit;
        const char* shown;
    };
    const Case cases[] = {
        {400.0, "MPa", "-0.0004 MPa"},
        {1.9, "ksf", "-0.0000397 ksf"},
        {1.9, "Pa", "-1.900 Pa"},
        {50.0, "kPa", "-0.050 kPa"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        XebData m;
        HetenyiModel(m);
        ASSERT_TRUE(m.Units().SetUnitString(Vexal::DIM_STRESS, c.unit));
        // Water from the head down, a soil a little lighter than water: a quarter metre
        // down, the second node's effective stress is minus a quarter of the difference.
        m.m_vWater.emplace_back(0.0, 0.0, 9810.0);
        m.m_vSoils[0].m_dUnitWeight = 9810.0 - 4.0 * c.stressBelowZeroPa;
        EXPECT_EQ(AnalyseModel(m, nullptr), 1);
        const std::string why = m.m_vResults.back().StopReason();
        EXPECT_NE(
            why.find(std::string("the vertical effective stress is ") + c.shown + ", below zero"),
            std::string::npos)
            << why;
    }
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

// The closed form of a beam on springs, free at both ends: EI·y⁗ + k·y = 0 over
// 0 ≤ x ≤ L (x down from the head), pushed by P at the head: M(0) = M(L) = V(L) = 0 and
// EI·y‴(0) = P. The deflection is a sum of the four waves of λ = (k/4EI)^¼ that decay
// from either end, solved for in long double.
class BeamOnSpringsClosedForm
{
public:
    BeamOnSpringsClosedForm(long double length, long double ei, long double k, long double force)
        : m_length(length), m_lambda(std::pow(k / (4 * ei), 0.25L))
    {
        // Rows: y″(0) = 0, y‴(0) = P/EI, y″(L) = 0, y‴(L) = 0; Gauss-Jordan with row
        // interchanges.
        const int order[4] = {2, 3, 2, 3};
        const long double at[4] = {0, 0, length, length};
        long double a[4][5];
        for (int r = 0; r < 4; ++r)
        {
            for (int j = 0; j < 4; ++j)
                a[r][j] = Wave(j, order[r], at[r]);
            a[r][4] = r == 1 ? force / ei : 0;
        }
        for (int c = 0; c < 4; ++c)
        {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
            std::swap(a[c], a[pivot]);
            for (int r = 0; r < 4; ++r)
                if (r != c)
                {
                    const long double f = a[r][c] / a[c][c];
                    for (int j = c; j < 5; ++j)
                        a[r][j] -= f * a[c][j];
                }
        }
        for (int j = 0; j < 4; ++j)
            m_c[j] = a[j][4] / a[j][j];
    }

    // The d-th derivative of the deflection at depth x (d = 0..3).
    long double Y(int d, long double x) const
    {
        long double v = 0;
        for (int j = 0; j < 4; ++j)
            v += m_c[j] * Wave(j, d, x);
        return v;
    }

private:
    // The d-th derivative in x of e^-t·cos t (j even) or e^-t·sin t (j odd), with
    // t = λx (j < 2) or t = λ(L - x): per derivative in t, the factors of e^-t·cos t and
    // e^-t·sin t.
    long double Wave(int j, int d, long double x) const
    {
        const long double t = j < 2 ? m_lambda * x : m_lambda * (m_length - x);
        const long double e = std::exp(-t), c = std::cos(t), s = std::sin(t);
        static const int kOfCos[4][2] = {{1, 0}, {-1, -1}, {0, 2}, {2, -2}};
        static const int kOfSin[4][2] = {{0, 1}, {1, -1}, {-2, 0}, {2, 2}};
        const int* k = j % 2 == 0 ? kOfCos[d] : kOfSin[d];
        const long double dt = j < 2 ? m_lambda : -m_lambda;
        return e * (k[0] * c + k[1] * s) * std::pow(dt, static_cast<long double>(d));
    }

    long double m_length, m_lambda;
    long double m_c[4] = {};
};

// The largest difference of each profile of a result from the closed form, relative to
// the profile's peak; the stored result is in SI units (the closed form in kN and m).
struct ProfileErrors
{
    double deflection = 0, rotation = 0, pressure = 0, moment = 0, shear = 0;

    double Largest() const { return std::max({deflection, rotation, pressure, moment, shear}); }
};

ProfileErrors CompareWithClosedForm(const RuzXebResult& r, const BeamOnSpringsClosedForm& cf,
                                    double eiKNm2, double ksKPa)
{
    // Each profile as (stored value, closed form): a positive force gives a negative
    // deflection, a positive rotation and moment and a positive shear below the head.
    std::vector<std::pair<double, double>> q[5];
    const std::size_t n = r.m_vNodeResults.size();
    const double head = r.m_vNodeResults.front().m_dLevel;
    for (std::size_t i = 0; i < n; ++i)
    {
        const RuzXebNodeResult& node = r.m_vNodeResults[i];
        const long double x = head - node.m_dLevel;
        q[0].push_back({node.m_dDeflection, -cf.Y(0, x)});
        q[1].push_back({node.m_dRotation, cf.Y(1, x)});
        q[2].push_back({node.m_dSoilPressure, -1e3 * ksKPa * cf.Y(0, x)});
        q[3].push_back({node.m_dMoment, 1e3 * eiKNm2 * cf.Y(2, x)});
        // The shear just below each node but the toe, just above each node but the head.
        if (i + 1 < n) q[4].push_back({node.m_dShearBelow, -1e3 * eiKNm2 * cf.Y(3, x)});
        if (i > 0) q[4].push_back({node.m_dShearAbove, -1e3 * eiKNm2 * cf.Y(3, x)});
    }
    double e[5];
    for (int k = 0; k < 5; ++k)
    {
        double peak = 0, worst = 0;
        for (const auto& [got, want] : q[k])
        {
            peak = std::max(peak, std::abs(want));
            worst = std::max(worst, std::abs(got - want));
        }
        e[k] = worst / peak;
    }
    return {e[0], e[1], e[2], e[3], e[4]};
}

// "... use at most N nodes": N, or -1.
int NamedNodeCount(const std::string& message)
{
    const std::string key = "use at most ";
    const auto at = message.find(key);
    if (at == std::string::npos) return -1;
    return std::atoi(message.c_str() + at + key.size());
}

// A refusal's advice: where none is expected, no count and the words that say so; else a
// count of two or more below the refused one, and the model made with that many nodes
// (make) analyses soundly, without the data checks as the refused run.
void ExpectNamedCountAnalyses(const std::string& why, int nodes, bool expectNamed,
                              const std::function<void(XebData&, int)>& make, bool atMost = false)
{
    const int named = NamedNodeCount(why);
    if (!expectNamed)
    {
        EXPECT_EQ(named, -1) << why;
        EXPECT_NE(why.find("nor with fewer"), std::string::npos) << why;
        return;
    }
    ASSERT_GE(named, 2) << why;
    EXPECT_LT(named, nodes) << why;
    XebData m;
    make(m, named);
    if (atMost)
        ASSERT_LE(m.m_vNodes.size(), static_cast<std::size_t>(named));
    else
        ASSERT_EQ(m.m_vNodes.size(), static_cast<std::size_t>(named));
    AnalysisOptions options;
    options.check = atMost;
    const AnalysisOutcome rerun = AnalyseModelChecked(m, options);
    EXPECT_FALSE(rerun.refused) << ::testing::PrintToString(rerun.Problems());
    EXPECT_TRUE(rerun.Sound()) << named << " nodes: " << m.m_vResults.back().m_vMessages.back();
}

// Piles of very many nodes (the band solver: the dense reference cannot hold them):
// every profile within 1e-3 of its peak from the closed form, or termination code 3 with
// the reason; never a wrong answer reported as sound. Each case's condition estimate is
// named: refined above 1e11, refused above 1e15.
TEST(AnalysisRunPrecision, LargePilesMatchTheClosedFormOrStopWithTheReason)
{
    const SolverKind before = DefaultSolverKind();
    SetDefaultSolverKind(SolverKind::Band);
    enum Expect
    {
        Sound,     // every profile of the run is the closed form's
        Precision, // it stops: the precision check, naming the node count it would take
        Stops,     // it stops with code 3, before or after the estimate, and says why
    };
    struct Case
    {
        double length, eiKNm2, ksKPa;
        int nodes;
        Expect expect;
        int named = 0; // the node count the refusal names
    };
    const Case cases[] = {
        // Soft soil, λL 4.6: 6e10, solved alone; 4e13 (moments 2e-2 of their peak off
        // when solved alone, the toe moment 8.2 kN·m against a peak of 423).
        {60, 1e6, 135, 1000, Sound},
        {60, 1e6, 135, 5000, Sound},
        // Stiffer soil, λL 6.7: 9e12 (moments 5e-3 off alone), 1.4e14 (refused before).
        {30, 1e6, 1e4, kMaxAnalysisNodes, Sound},
        {30, 1e6, 1e4, 10000, Sound},
        // Stiff soil: a short pile, λL 7.1, at 7e12; λL 21 at 1.4e12 and 3.5e14.
        {10, 1e5, 1e5, 5000, Sound},
        {30, 1e5, 1e5, 10000, Sound},
        {30, 1e5, 1e5, 40000, Sound},
        // 2.3e15: about 16,000 nodes would do, more than the data checks take.
        {30, 1e6, 1e4, 20000, Precision, kMaxAnalysisNodes},
        {30, 1e6, 1e4, 25000, Stops},
        {30, 1e6, 1e4, 40000, Stops},
        {30, 1e6, 1e4, 100000, Stops},
        {30, 1e5, 1e5, 100000, Stops},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " m, " + std::to_string(c.nodes) + " nodes, EI " +
                     std::to_string(c.eiKNm2) + ", k " + std::to_string(c.ksKPa));
        XebData m;
        MakePile(m, c.length, c.nodes, c.eiKNm2 * 1e3);
        AddElasticSoil(m, c.ksKPa * 1e3);
        AddLoad(m, 1, 100e3, 0.0);
        const int code = AnalyseModel(m, nullptr);
        ASSERT_EQ(m.m_vResults.size(), 1u);
        const RuzXebResult& r = m.m_vResults[0];
        if (c.expect == Sound)
        {
            ASSERT_EQ(code, 0);
            ASSERT_EQ(r.m_vNodeResults.size(), static_cast<size_t>(c.nodes));
            const ProfileErrors e = CompareWithClosedForm(
                r, BeamOnSpringsClosedForm(c.length, c.eiKNm2, c.ksKPa, 100), c.eiKNm2, c.ksKPa);
            EXPECT_LT(e.deflection, 1e-3);
            EXPECT_LT(e.rotation, 1e-3);
            EXPECT_LT(e.pressure, 1e-3);
            EXPECT_LT(e.moment, 1e-3);
            EXPECT_LT(e.shear, 1e-3);
            continue;
        }
        EXPECT_EQ(code, 3);
        EXPECT_EQ(r.m_nTermination.Value(), 3);
        ASSERT_FALSE(r.m_vMessages.empty());
        const std::string precision =
            "cannot be solved to sound precision with " + std::to_string(c.nodes) + " nodes";
        EXPECT_NE(r.m_vMessages.back().find(precision), std::string::npos) << r.m_vMessages.back();
        if (c.expect == Precision)
            EXPECT_EQ(NamedNodeCount(r.m_vMessages.back()), c.named) << r.m_vMessages.back();
    }
    SetDefaultSolverKind(before);
}

// A refused pile is told how many nodes it can take: a run with that many is sound, one
// with a quarter more is refused again. A stiff short pile in soft soil (λL 1.8, 7e15 at
// 5,000 nodes).
TEST(AnalysisRunPrecision, TheRefusalNamesTheNodeCountThePileCanTake)
{
    const SolverKind before = DefaultSolverKind();
    SetDefaultSolverKind(SolverKind::Band);
    const double length = 10, ei = 1e6, ks = 1e3;
    auto run = [&](int nodes)
    {
        XebData m;
        MakePile(m, length, nodes, ei * 1e3);
        AddElasticSoil(m, ks * 1e3);
        AddLoad(m, 1, 100e3, 0.0);
        AnalyseModel(m, nullptr);
        return m.m_vResults.back();
    };
    const RuzXebResult refused = run(kMaxAnalysisNodes);
    ASSERT_EQ(refused.m_nTermination.Value(), 3);
    const int named = NamedNodeCount(refused.m_vMessages.back());
    EXPECT_GT(named, kMaxAnalysisNodes / 2) << refused.m_vMessages.back();
    EXPECT_LT(named, kMaxAnalysisNodes) << refused.m_vMessages.back();

    const RuzXebResult sound = run(named);
    ASSERT_EQ(sound.m_nTermination.Value(), 0) << sound.m_vMessages.back();
    EXPECT_LT(CompareWithClosedForm(sound, BeamOnSpringsClosedForm(length, ei, ks, 100), ei, ks)
                  .Largest(),
              1e-3);
    const RuzXebResult again = run(named + named / 4);
    EXPECT_EQ(again.m_nTermination.Value(), 3);
    EXPECT_GT(NamedNodeCount(again.m_vMessages.back()), 0) << again.m_vMessages.back();
    SetDefaultSolverKind(before);
}

// Every refusal for precision names what the pile can take, whether its factorisation
// failed before any estimate was taken or its estimate was too large: a node count, which
// then runs sound, or that no count will do. Through the outcome every caller shows (the
// batch tool, the progress view, automation), and without "Failed to invert" where
// nothing failed to invert. Long piles in very soft soil (E 50 kPa).
TEST(AnalysisRunPrecision, EveryRefusalNamesACountThatRunsOrSaysNoneWill)
{
    const SolverKind before = DefaultSolverKind();
    SetDefaultSolverKind(SolverKind::Band);
    struct Case
    {
        double length, eiKNm2, ksKPa;
        int nodes;
        bool factorised; // the estimate was taken (else the factorisation failed first)
        bool named;      // a count is named (else: none will do)
    };
    const Case cases[] = {
        {10, 1e7, 50, 1000, true, true},
        {10, 1e7, 50, 2000, false, true},
        {10, 1e7, 50, 5000, false, true},
        {10, 1e6, 50, 3500, false, true},
        {10, 1e6, 50, 5000, false, true},
        {10, 1e6, 1e3, 5000, true, true},
        {30, 1e7, 50, 5000, true, true},
        {60, 1e7, 50, 5000, true, true},
        // On nothing at all, or on so little that no two nodes will do.
        {10, 1e6, 0.0, 200, false, false},
        {10, 1e11, 1e-9, 3, false, false},
        {10, 1e11, 1e-9, 50, false, false},
    };
    auto pile = [](XebData& m, const Case& c, int nodes)
    {
        MakePile(m, c.length, nodes, c.eiKNm2 * 1e3);
        AddElasticSoil(m, c.ksKPa * 1e3);
        AddLoad(m, 1, 10e3, 0.0);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " m, " + std::to_string(c.nodes) + " nodes, EI " +
                     std::to_string(c.eiKNm2) + ", k " + std::to_string(c.ksKPa));
        XebData m;
        pile(m, c, c.nodes);
        AnalysisOptions options;
        options.check = false;
        const AnalysisOutcome outcome = AnalyseModelChecked(m, options);
        ASSERT_EQ(outcome.termination, 3);
        ASSERT_EQ(m.m_vResults.size(), 1u);
        const std::vector<std::string>& messages = m.m_vResults[0].m_vMessages;
        ASSERT_FALSE(messages.empty());
        const std::string& why = messages.back();
        EXPECT_NE(why.find("cannot be solved to sound precision with " + std::to_string(c.nodes) +
                           " nodes"),
                  std::string::npos)
            << why;
        EXPECT_EQ(why.find("could not be factorised") == std::string::npos, c.factorised) << why;
        const bool failedToInvert =
            std::find(messages.begin(), messages.end(),
                      " ** Failed to invert total stiffness matrix **") != messages.end();
        EXPECT_EQ(failedToInvert, !c.factorised);
        // What the report reads of it: only a factorised stiffness is a precision refusal.
        EXPECT_EQ(IsPrecisionRefusal(m.m_vResults[0]), c.factorised);
        // What every caller prints.
        std::string told;
        for (const std::string& line : outcome.Problems())
            told += line + "\n";
        EXPECT_NE(told.find(why), std::string::npos) << told;
        ExpectNamedCountAnalyses(why, c.nodes, c.named,
                                 [&](XebData& sound, int named) { pile(sound, c, named); });
    }
    SetDefaultSolverKind(before);
}

// The pile a count names: evenly spaced nodes, each with the section of the pile at its
// level (that of the last old node at or above it), so a pattern of sections follows the
// levels; restraints, loads and pushover points at the nearest new node, a stratum from the
// first new node at or below its top, specified curves from the nearest old node.
TEST(AnalysisRunPrecision, APileRegeneratedAtACountKeepsItsSectionsByLevel)
{
    XebData m;
    MakePile(m, 4.0, 5, 1e9); // levels 0, -1, ..., -4
    m.m_vSections.emplace_back("soft", 0.5, 1e6, 0);
    for (int i : {1, 3})
        m.m_vNodes[i].SetSection(2);
    AddElasticSoil(m, 1e6);
    m.m_vSoils[0].m_nTopNode = 3; // -2
    AddRestraint(m, 4, 1e6, 0.0); // -3
    AddLoad(m, 2, 1e3, 0.0);      // -1
    m.m_vPushoverData.emplace_back();
    m.m_vPushoverData[0].m_nLoadNode = 1;
    m.m_vPushoverData[0].m_nDispNode = 5;

    RegenerateAtNodeCount(m, 9); // levels 0, -0.5, ..., -4
    ASSERT_EQ(m.m_vNodes.size(), 9u);
    const std::vector<int> sections{1, 1, 2, 2, 1, 1, 2, 2, 1};
    for (int j = 0; j < 9; ++j)
    {
        EXPECT_DOUBLE_EQ(m.m_vNodes[j].GetLevel(), -0.5 * j) << j;
        EXPECT_EQ(m.m_vNodes[j].GetSection(), sections[j]) << j;
        EXPECT_EQ(m.GetEIAtNode(j), sections[j] == 1 ? 1e9 : 1e6) << j;
    }
    EXPECT_EQ(m.m_vNodes.back().GetLevel(), -4.0);
    EXPECT_EQ(m.m_vSoils[0].m_nTopNode.Value(), 5);
    EXPECT_EQ(m.m_vRestraints[0].GetNode(), 7);
    EXPECT_EQ(m.m_vLoads[0].GetNode(), 3);
    EXPECT_EQ(m.m_vPushoverData[0].m_nLoadNode.Value(), 1);
    EXPECT_EQ(m.m_vPushoverData[0].m_nDispNode.Value(), 9);

    // Three nodes fall on the stiff sections alone; the restraint's -3 is as near -2 as -4:
    // the upper one.
    XebData coarse;
    MakePile(coarse, 4.0, 5, 1e9);
    coarse.m_vSections.emplace_back("soft", 0.5, 1e6, 0);
    coarse.m_vNodes[1].SetSection(2);
    coarse.m_vNodes[3].SetSection(2);
    AddRestraint(coarse, 4, 1e6, 0.0);
    // Specified curves: each new node takes the curve of the old node nearest it.
    coarse.m_General.m_nSoilModel = 1;
    for (int i = 0; i < 5; ++i)
    {
        RuzCurve c;
        c.Point(1) = RuzCurvePoint(100.0 * (i + 1), 0.01);
        coarse.m_vPYCurves.push_back(c);
    }
    RegenerateAtNodeCount(coarse, 3); // 0, -2, -4
    ASSERT_EQ(coarse.m_vNodes.size(), 3u);
    for (const RuzXebPile& p : coarse.m_vNodes)
        EXPECT_EQ(p.GetSection(), 1);
    EXPECT_EQ(coarse.m_vRestraints[0].GetNode(), 2);
    ASSERT_EQ(coarse.m_vPYCurves.size(), 3u);
    EXPECT_EQ(coarse.m_vPYCurves[0].Point(1).p, 100.0);
    EXPECT_EQ(coarse.m_vPYCurves[1].Point(1).p, 300.0);
    EXPECT_EQ(coarse.m_vPYCurves[2].Point(1).p, 500.0);
}

// The search for a count: a count the law proposes is named only when its own verdict is
// sound; a failed factorisation halves the elements; no more than kMaxAdviceProbes tries,
// and none named when none passed.
TEST(AnalysisRunPrecision, TheAdviceNamesOnlyACountItsProbePassed)
{
    struct Case
    {
        const char* name;
        int nodes;
        double estimate;
        std::function<StiffnessVerdict(int)> probe;
        int named;
        int tries = kMaxAdviceProbes; // at most
    };
    // The n⁴ law holds: the estimate of m nodes.
    const auto law = [](int m) {
        return StiffnessVerdict{true, 1e15 * std::pow((m - 1) / 999.0, 4)};
    };
    const Case cases[] = {
        {"the law's count passes", 2000, 16e15, law, SoundNodeCount(2000, 16e15, 5000)},
        // Odd counts cannot be factorised: the law's count (901) fails, and so does its
        // half (451); the half of that (226) passes.
        {"odd counts fail", 2001, 16e15, [&](int m) { return m % 2 ? StiffnessVerdict{} : law(m); },
         226},
        // Every count is refused: none is named.
        {"none passes", 2000, 16e15,
         [](int) {
             return StiffnessVerdict{true, 1e16};
         },
         0},
        {"none factorises", 2000, 0.0, [](int) { return StiffnessVerdict{}; }, 0},
        // Not factorised above 500 nodes: halved to 1,000, then to 500, which passes; the
        // law's count from there (899) does not factorise.
        {"halved until factorised", 2000, 0.0,
         [&](int m) { return m > 500 ? StiffnessVerdict{} : law(m); }, 500},
        // As the last, but the law's count from 500 passes.
        {"halved, then the law", 2000, 0.0,
         [&](int m) {
             return m > 500 && m < 1000 ? law(m) : m > 500 ? StiffnessVerdict{} : law(m);
         },
         std::min(SoundNodeCount(500, law(500).estimate, 5000), 1999)},
        // No pile can be made below 1,500 nodes (the node generator gives none at a smaller
        // maximum): the search ends at the first such count, whatever the law says.
        {"no pile below a count", 2000, 16e15,
         [&](int m) { return m < 1500 ? StiffnessVerdict{.made = false} : law(m); }, 0, 1},
        // The node generator's pile at a maximum of 1,000 has 11 nodes, and passes: the
        // maximum is named (the law from the 11 nodes proposes fewer).
        {"a pile of fewer nodes than asked", 2000, 0.0,
         [&](int m) {
             return m == 1000 ? StiffnessVerdict{true, 1e10, true, 11} : StiffnessVerdict{};
         },
         1000, 1},
        {"no pile below a count, unfactorised", 2000, 0.0,
         [&](int m) { return m < 1500 ? StiffnessVerdict{.made = false} : law(m); }, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int tries = 0;
        std::vector<int> passed;
        const NodeCountAdvice a = AdviseNodeCount(c.nodes, c.estimate, 5000,
                                                  [&](int m)
                                                  {
                                                      ++tries;
                                                      const StiffnessVerdict v = c.probe(m);
                                                      if (v.Sound()) passed.push_back(m);
                                                      return v;
                                                  });
        EXPECT_LE(tries, c.tries);
        EXPECT_EQ(a.nodes, c.named);
        if (a.nodes > 0) EXPECT_NE(std::find(passed.begin(), passed.end(), a.nodes), passed.end());
    }
}

// Piles the n⁴ law of the estimate does not describe: sections that alternate node by
// node, one soft node, springs at the toe alone, a head restraint alone, very stiff
// restraints. Each refusal names a count only when the pile the user gets with that count
// analyses soundly, which the test does; otherwise it names none. With nodes the user
// defines, that pile is the one regenerated at that count (the same sections along it);
// with nodes made from the levels, it is the node generator's pile once the user has set
// the maximum number of nodes to the count, analysed as the program does. 1,000 alternating
// nodes were told "use at most 999 nodes", which failed to invert the pile stiffness; a
// pile by level was told a count at which the node generator gives no pile.
TEST(AnalysisRunPrecision, AdversarialPilesNameOnlyACountThatAnalyses)
{
    const SolverKind before = DefaultSolverKind();
    SetDefaultSolverKind(SolverKind::Band);
    AnalysisOptions options;
    options.check = false;
    for (const RefusedPile& c : RefusedPiles())
    {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.nodes) + " nodes");
        XebData m, fresh;
        ASSERT_EQ(BuildRefusedPile(m, c), "");
        ASSERT_EQ(BuildRefusedPile(fresh, c), "");
        const int nodes = static_cast<int>(m.m_vNodes.size());
        if (c.nodes > 0) EXPECT_EQ(nodes, c.nodes);
        // A pile by level is analysed as the program does, its data checked first.
        options.check = c.byLevel;
        const AnalysisOutcome outcome = AnalyseModelChecked(m, options);
        ASSERT_FALSE(outcome.refused) << ::testing::PrintToString(outcome.Problems());
        ASSERT_EQ(outcome.termination, 3)
            << nodes << " nodes: " << ::testing::PrintToString(outcome.Problems());
        const std::string why = m.m_vResults.back().m_vMessages.back();
        EXPECT_NE(why.find("cannot be solved to sound precision with " + std::to_string(nodes) +
                           " nodes"),
                  std::string::npos)
            << why;
        // The refused model is left as it was (the whole model, as its file holds it, is
        // compared by the document's tests).
        EXPECT_EQ(m.m_vNodes, fresh.m_vNodes);
        EXPECT_EQ(m.m_vRestraints, fresh.m_vRestraints);
        EXPECT_EQ(m.m_vLoads, fresh.m_vLoads);
        EXPECT_EQ(m.m_vSoils, fresh.m_vSoils);
        EXPECT_TRUE(m.m_General == fresh.m_General);
        EXPECT_EQ(m.m_vResults.size(), 1u);
        if (!c.byLevel)
        {
            // The model as the user regenerates it with that many nodes.
            ExpectNamedCountAnalyses(why, nodes, c.named,
                                     [&](XebData& fewer, int named)
                                     {
                                         BuildByNode(fewer, c);
                                         RegenerateAtNodeCount(fewer, named);
                                     });
            continue;
        }
        // The model once the user has set its maximum number of nodes to the count named,
        // its nodes generated again as before a run: the generator must give a pile, and
        // that pile must analyse soundly.
        ExpectNamedCountAnalyses(
            why, nodes, c.named,
            [&](XebData& fewer, int named)
            {
                BuildByLevel(fewer, c);
                fewer.m_General.m_nMaxNodes = named;
                ASSERT_EQ(GenerateAsBeforeARun(fewer), "") << "a maximum of " << named << " nodes";
            },
            true);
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
