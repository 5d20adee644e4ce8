// The pushover driver on small piles analysed by the engine: defaults, targets, what
// the model holds afterwards, and the model back in stored units on every exit path.

#include "engine/pushover/PushoverDriver.h"
#include "engine/AnalysisRun.h"
#include "engine/checks/Notifier.h"
#include "model/XebData.h"
#include "tests/engine/RefusedPiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vexal::Engine;
using namespace Vexal::Data;

namespace
{

// A 10 m pile of 21 nodes in elastic soil; with a large cohesion the soil never yields
// and the pile is linear. Stored SI units.
void MakePile(XebData& m, double cohesionPa = 1e12, int sections = 1)
{
    m.m_vSections.emplace_back("upper", 1.0, 1e8, 0);
    if (sections > 1) m.m_vSections.emplace_back("lower", 0.8, 5e7, 0);
    for (int i = 0; i < 21; ++i)
    {
        RuzXebPile p;
        p.SetSection(sections > 1 && i >= 10 ? 2 : 1);
        p.SetLevel(-0.5 * i);
        m.m_vNodes.push_back(p);
    }
    m.UpdateWidthAndEI();
    PileTests::AddElasticSoil(m, 1e7, cohesionPa);
    m.m_General.m_nIncrements = 1;
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
}

void AddPoint(XebData& m, double disp, double load, int node = 1)
{
    m.m_vPushoverData.emplace_back(-0.5 * (node - 1), -0.5 * (node - 1), load, disp, node, node);
}

// Counts the analyses and checks that every trial starts without results.
struct CountingAnalysis
{
    int nCalls = 0;
    int nWithLeftovers = 0;
    CPushoverDriver::Analysis Get()
    {
        return [this](XebData& model)
        {
            ++nCalls;
            if (!model.m_vResults.empty()) ++nWithLeftovers;
            RunAnalysisPass(nullptr, model);
        };
    }
};

// Head deflection (stored units, m) of a standard analysis under a head force (N).
double HeadDeflection(double forceN, double cohesionPa = 1e12)
{
    XebData m;
    MakePile(m, cohesionPa);
    m.m_General.m_nAnalysisType = 0;
    RuzLoadData l;
    l.m_nNode = 1;
    l.SetForce(forceN);
    l.SetMoment(0.0);
    l.SetSoilDisplacement(0.0);
    m.m_vLoads.push_back(l);
    if (AnalyseModel(m, nullptr) != 0 || m.m_vResults.back().m_vNodeResults.empty())
        return std::nan("");
    return m.m_vResults.back().m_vNodeResults[0].m_dDeflection.Value();
}

TEST(PushoverDriver, DefaultsAndTheGeneralDataInTheEnginesUnits)
{
    XebData m;
    MakePile(m);
    CPushoverDriver driver(&m, CPushoverDriver::StandardAnalysis(nullptr));
    EXPECT_EQ(driver.m_dInitialLoad1, 1.0);
    EXPECT_EQ(driver.m_dInitialLoad2, -1.0);
    EXPECT_EQ(driver.m_dTolerance, 1e-6);
    EXPECT_TRUE(driver.m_bByDisplacement);
    EXPECT_EQ(driver.m_nTrialLoad, -1);

    // 1000 N, -1000 N and 1e-6 m in the general data: 1 kN, -1 kN and 0.001 mm in the run.
    EXPECT_EQ(m.m_General.m_dInitialLoad1.Value(), 1000.0);
    EXPECT_EQ(m.m_General.m_dInitialLoad2.Value(), -1000.0);
    EXPECT_EQ(m.m_General.m_dPushoverTolerance.Value(), 1e-6);
    ScopedInternalUnits internal(m);
    driver.LoadTargetsFromModel();
    driver.RunPushover();
    EXPECT_DOUBLE_EQ(driver.m_dInitialLoad1, 1.0);
    EXPECT_DOUBLE_EQ(driver.m_dInitialLoad2, -1.0);
    EXPECT_DOUBLE_EQ(driver.m_dTolerance, 0.001);
}

TEST(PushoverDriver, LinearPileReachesADisplacementTargetInThreeAnalyses)
{
    XebData m;
    MakePile(m);
    AddPoint(m, -0.004, 0.0);
    CountingAnalysis analysis;
    RunPushoverAnalysis(m, analysis.Get(), nullptr);
    EXPECT_EQ(analysis.nCalls, 3);
    EXPECT_EQ(analysis.nWithLeftovers, 0);
    ASSERT_EQ(m.m_vPushoverResults.size(), 1u);
    const RuzXebPushoverResult& r = m.m_vPushoverResults[0];
    EXPECT_LT(std::fabs(r.m_dDisplacement.Value() + 0.004), 1e-6);
    EXPECT_EQ(r.m_nTarget.Value(), 0);
    // The load is the target over the deflection per unit load of one standard run.
    const double flexibility = HeadDeflection(1000.0) / 1000.0;
    EXPECT_NEAR(r.m_dLoad.Value(), -0.004 / flexibility, 1e-6 * std::fabs(-0.004 / flexibility));
    ASSERT_EQ(m.m_vResults.size(), 1u);
    EXPECT_NEAR(m.m_vResults[0].m_vNodeResults[0].m_dDeflection.Value(), r.m_dDisplacement.Value(),
                1e-12);
    EXPECT_TRUE(m.m_vLoads.empty());
}

TEST(PushoverDriver, NonlinearPileMeetsTheTargetWithinTheTolerance)
{
    // The soil near the head yields: the head stiffness falls as the load grows.
    const double cohesion = 5e4;
    const double small = HeadDeflection(1e3, cohesion) / 1e3;
    const double large = HeadDeflection(1e5, cohesion) / 1e5;
    ASSERT_GT(std::fabs(large), 1.2 * std::fabs(small)) << "the pile must be nonlinear";

    XebData m;
    MakePile(m, cohesion);
    m.m_General.m_dPushoverTolerance = 1e-5;
    const double target = 1e5 * large;
    AddPoint(m, target, 0.0);
    CountingAnalysis analysis;
    RunPushoverAnalysis(m, analysis.Get(), nullptr);
    EXPECT_GT(analysis.nCalls, 3);
    EXPECT_EQ(analysis.nWithLeftovers, 0); // every trial starts without results
    EXPECT_EQ(m.m_vResults.size(), 1u);
    ASSERT_EQ(m.m_vPushoverResults.size(), 1u);
    EXPECT_LT(std::fabs(m.m_vPushoverResults[0].m_dDisplacement.Value() - target), 1e-5);
    EXPECT_NEAR(m.m_vPushoverResults[0].m_dLoad.Value(), 1e5, 1e5 * 0.01);
}

TEST(PushoverDriver, LoadModeRunsOneAnalysisPerPoint)
{
    XebData m;
    MakePile(m, 5e4);
    m.m_General.m_nPushoverCurveType = 0;
    AddPoint(m, 0.0, 5e4);
    AddPoint(m, 0.0, 1e5);
    AddPoint(m, 0.0, 2e5, 3);
    CountingAnalysis analysis;
    RunPushoverAnalysis(m, analysis.Get(), nullptr);
    EXPECT_EQ(analysis.nCalls, 3);
    ASSERT_EQ(m.m_vPushoverResults.size(), 3u);
    EXPECT_EQ(m.m_vResults.size(), 3u);
    EXPECT_NEAR(m.m_vPushoverResults[1].m_dLoad.Value(), 1e5, 1e-6);
    EXPECT_NEAR(m.m_vPushoverResults[1].m_dDisplacement.Value(), HeadDeflection(1e5, 5e4), 1e-12);
    EXPECT_EQ(m.m_vPushoverResults[2].m_nTarget.Value(), 2);
}

TEST(PushoverDriver, TrialsLeaveTheImposedSoilDisplacementsAsTheyWere)
{
    for (int node : {1, 5, 10, 20})
    {
        XebData m;
        MakePile(m);
        m.m_vSoils[0].m_nTopNode = 3;
        for (auto [at, disp] : {std::pair{5, 0.01}, std::pair{15, 0.02}})
        {
            RuzLoadData l;
            l.m_nNode = at;
            l.SetForce(0.0);
            l.SetMoment(0.0);
            l.SetSoilDisplacement(disp);
            m.m_vLoads.push_back(l);
        }
        AddPoint(m, -0.004, 0.0, node);
        const std::vector<RuzLoadData> loads = m.m_vLoads;

        ScopedInternalUnits internal(m);
        std::vector<double> before;
        for (int i = 0; i < 21; ++i)
            before.push_back(m.GetSoilDisplacementAtNode(i));
        ASSERT_GT(before[10], 0.0);
        int nTrials = 0;
        CPushoverDriver driver(&m,
                               [&](XebData& model)
                               {
                                   ++nTrials;
                                   ASSERT_EQ(model.m_vLoads.size(), 3u);
                                   for (int i = 0; i < 21; ++i)
                                       EXPECT_NEAR(model.GetSoilDisplacementAtNode(i), before[i],
                                                   1e-12 * std::fabs(before[i]))
                                           << "trial load at node " << node << ", node " << i;
                                   RunAnalysisPass(nullptr, model);
                               });
        driver.LoadTargetsFromModel();
        driver.RunPushover();
        EXPECT_GE(nTrials, 3);
        ASSERT_EQ(m.m_vLoads.size(), 2u);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(m.m_vLoads[k].GetNode(), loads[k].GetNode());
    }
}

TEST(PushoverDriver, TwoSectionsGiveTwoSectionMoments)
{
    XebData m;
    MakePile(m, 1e12, 2);
    AddPoint(m, -0.004, 0.0);
    RunPushoverAnalysis(m, static_cast<IAnalysisProgress*>(nullptr), nullptr);
    ASSERT_EQ(m.m_vPushoverResults.size(), 1u);
    const auto& values = m.m_vPushoverResults[0].m_vSectionValues;
    ASSERT_EQ(values.size(), 2u);
    const auto& nodes = m.m_vResults[0].m_vNodeResults;
    double upper = 0.0, lower = 0.0;
    for (size_t k = 0; k < nodes.size(); ++k)
    {
        const double M = nodes[k].m_dMoment.Value();
        if (k <= 10 && std::fabs(M) > std::fabs(upper)) // node 10 starts the lower section
            upper = M;
        if (k >= 10 && std::fabs(M) > std::fabs(lower)) lower = M;
    }
    EXPECT_DOUBLE_EQ(values[0], upper);
    EXPECT_DOUBLE_EQ(values[1], lower);
    EXPECT_DOUBLE_EQ(m.m_vPushoverResults[0].m_dRotation.Value(), nodes[0].m_dRotation.Value());
}

// A head held against rotation: the moment steps there, from none above the head to the
// restraint's moment below it, the largest of the pile, and the section's largest moment.
TEST(PushoverDriver, TheSectionMomentCountsTheMomentBelowARestrainedHead)
{
    XebData m;
    MakePile(m);
    RuzPointData r;
    r.m_nNode = 1;
    r.m_dLevel = 0.0;
    r.SetLateralStiffness(0.0);
    r.SetRotationalStiffness(1e12);
    m.m_vRestraints.push_back(r);
    AddPoint(m, -0.004, 0.0);
    RunPushoverAnalysis(m, static_cast<IAnalysisProgress*>(nullptr), nullptr);
    ASSERT_EQ(m.m_vPushoverResults.size(), 1u);
    const auto& values = m.m_vPushoverResults[0].m_vSectionValues;
    ASSERT_EQ(values.size(), 1u);
    double above = 0.0, both = 0.0;
    for (const RuzXebNodeResult& n : m.m_vResults[0].m_vNodeResults)
        for (const double M : {n.m_dMoment.Value(), n.m_dMoment.Value() - n.m_dMomentStep.Value()})
        {
            if (M == n.m_dMoment.Value() && std::fabs(M) > std::fabs(above)) above = M;
            if (std::fabs(M) > std::fabs(both)) both = M;
        }
    EXPECT_GT(std::fabs(both), 1.2 * std::fabs(above)) << "the head's moment is the largest";
    EXPECT_DOUBLE_EQ(values[0], both);
}

// Values that the scaling changes, to see that the model is back in stored units.
std::vector<double> ScaledValues(const XebData& m)
{
    std::vector<double> v{m.m_General.m_dInitialLoad1.Value(),
                          m.m_General.m_dInitialLoad2.Value(),
                          m.m_General.m_dPushoverTolerance.Value(),
                          m.m_vSoils[0].m_dE.Value(),
                          m.m_vNodes[3].GetEI(),
                          m.m_Converge.m_dDispTolerance.Value()};
    for (const auto& p : m.m_vPushoverData)
    {
        v.push_back(p.m_dDisplacement.Value());
        v.push_back(p.m_dLoad.Value());
    }
    for (const auto& l : m.m_vLoads)
        v.push_back(l.GetForce());
    return v;
}

TEST(PushoverDriver, ModelIsBackInStoredUnitsOnEveryExitPath)
{
    struct Row
    {
        const char* name;
        std::function<void(XebData&)> change;
        std::function<void(XebData&, int)> analyse; // model, call number
        bool bThrows;
        size_t nPushoverResults;
        size_t nMessages;
        int nCalls;
    };
    auto standard = [](XebData& m, int) { RunAnalysisPass(nullptr, m); };
    const Row rows[] = {
        {"solved", [](XebData&) {}, standard, false, 2, 0, 6},
        {"first trial terminates", [](XebData& m) { m.m_vSoils[0].m_dE = 1.0; }, standard, false, 0,
         2, 2},
        {"analysis throws", [](XebData&) {},
         [](XebData& m, int call)
         {
             if (call == 2) throw std::runtime_error("broken table");
             RunAnalysisPass(nullptr, m);
         },
         true, 0, 0, 2},
        {"no increments", [](XebData& m) { m.m_General.m_nIncrements = 0; }, standard, false, 0, 0,
         2},
        {"same displacement twice", [](XebData&) {},
         [](XebData& m, int)
         {
             RunAnalysisPass(nullptr, m);
             for (auto& n : m.m_vResults.back().m_vNodeResults)
                 n.m_dDeflection = -1.0;
         },
         false, 0, 0, 4},
        {"point at a node off the pile", [](XebData& m) { m.m_vPushoverData[1].m_nDispNode = 22; },
         standard, false, 1, 0, 3},
    };
    for (const Row& row : rows)
    {
        XebData m;
        MakePile(m);
        AddPoint(m, -0.004, 0.0);
        AddPoint(m, -0.002, 0.0, 3);
        RuzLoadData head;
        head.m_nNode = 1;
        head.SetForce(10.0);
        head.SetMoment(0.0);
        head.SetSoilDisplacement(0.0);
        m.m_vLoads.push_back(head);
        row.change(m);
        const std::vector<double> before = ScaledValues(m);

        int nCalls = 0;
        CCollectingNotifier notifier;
        auto run = [&]
        {
            RunPushoverAnalysis(
                m, [&](XebData& model) { row.analyse(model, ++nCalls); }, &notifier);
        };
        if (row.bThrows)
        {
            EXPECT_THROW(run(), std::runtime_error) << row.name;
        }
        else
        {
            EXPECT_NO_THROW(run()) << row.name;
        }
        EXPECT_FALSE(m.IsInInternalUnits()) << row.name;
        const std::vector<double> after = ScaledValues(m);
        ASSERT_EQ(after.size(), before.size()) << row.name << ": the trial load must be gone";
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1e-12 * std::fabs(before[i])) << row.name << " " << i;
        EXPECT_EQ(m.m_vPushoverResults.size(), row.nPushoverResults) << row.name;
        EXPECT_EQ(notifier.m_vMessages.size(), row.nMessages) << row.name;
        EXPECT_EQ(nCalls, row.nCalls) << row.name;
    }
}

} // namespace

TEST(PushoverDriver, TheProgressLogNamesEachPointBeforeItsAnalyses)
{
    // A log of texts and increment starts, in the order they arrive.
    struct Log : IAnalysisProgress
    {
        std::vector<std::string> lines;
        void OnIncrementStart(int) override { lines.push_back("increment"); }
        void OnText(const std::string& line) override { lines.push_back(line); }
        void OnIterationLine(const double*) override {}
        void OnTerminated(int) override {}
        void OnNodeDone(int) override {}
    } log;
    XebData m;
    MakePile(m);
    AddPoint(m, -0.002, 0.0, 1);
    AddPoint(m, -0.004, 0.0, 3);
    RunPushoverAnalysis(m, &log, nullptr);
    ASSERT_EQ(m.m_vPushoverResults.size(), 2u);
    const std::string first = "Pushover point 1 of 2: load at node 1, displacement at node 1";
    const std::string second = "Pushover point 2 of 2: load at node 3, displacement at node 3";
    const auto a = std::find(log.lines.begin(), log.lines.end(), first);
    const auto b = std::find(log.lines.begin(), log.lines.end(), second);
    ASSERT_NE(a, log.lines.end());
    ASSERT_NE(b, log.lines.end());
    // Each heading comes before the analyses of its point, the first before any.
    EXPECT_EQ(a, log.lines.begin());
    EXPECT_LT(a, b);
    EXPECT_EQ(std::count(a, b, "increment") > 0, true);
    EXPECT_GT(std::count(b, log.lines.end(), "increment"), 0);
}
