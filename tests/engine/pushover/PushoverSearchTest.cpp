// The load search of one pushover point against small analytic piles.

#include "engine/pushover/PushoverSearch.h"
#include "engine/checks/Notifier.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vexal::Engine;

namespace
{

// A pile whose head displacement is a function of the load; counts the analyses.
struct FakePile
{
    std::function<TrialOutcome(double)> fn;
    int nCalls = 0;
    PushoverTrial Trial()
    {
        return [this](double L)
        {
            ++nCalls;
            return fn(L);
        };
    }
};

TrialOutcome Done(double d)
{
    return {TrialStatus::Completed, d};
}

// A positive force gives a negative deflection.
FakePile Linear(double dFlexibility)
{
    return {[=](double L) { return Done(-dFlexibility * L); }};
}

TEST(PushoverSearch, DefaultsAreOneMinusOneAndOneMillionth)
{
    PushoverSearchSettings s;
    EXPECT_EQ(s.dInitialLoad1, 1.0);
    EXPECT_EQ(s.dInitialLoad2, -1.0);
    EXPECT_EQ(s.dTolerance, 1e-6);
    EXPECT_EQ(s.nMaxIterations, 100);
}

TEST(PushoverSearch, LinearPileReachesTheTargetInThreeAnalyses)
{
    FakePile pile = Linear(0.37);
    const PointResult r = SolveForTargetDisplacement(-25.0, {}, pile.Trial(), nullptr);
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(pile.nCalls, 3);
    EXPECT_EQ(r.nTrials, 3);
    EXPECT_NEAR(r.dLoad, 25.0 / 0.37, 1e-6);
    EXPECT_NEAR(r.dDisplacement, -25.0, 1e-6);
    EXPECT_TRUE(r.bStoreLastTrial);
}

TEST(PushoverSearch, TargetReachedByTheFirstLoadTakesOneAnalysis)
{
    FakePile pile = Linear(2.0);
    const PointResult r = SolveForTargetDisplacement(-2.0 + 5e-7, {}, pile.Trial(), nullptr);
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(pile.nCalls, 1);
    EXPECT_EQ(r.dLoad, 1.0);
}

TEST(PushoverSearch, NonlinearPileMeetsTheTolerance)
{
    // Softening: the displacement grows faster than the load.
    auto disp = [](double L) { return -(0.5 * L + 0.001 * L * std::fabs(L)); };
    FakePile pile{[&](double L) { return Done(disp(L)); }};
    PushoverSearchSettings s;
    s.dTolerance = 1e-4;
    const PointResult r = SolveForTargetDisplacement(-12.0, s, pile.Trial(), nullptr);
    ASSERT_TRUE(r.Solved()) << static_cast<int>(r.outcome) << " after " << r.nTrials;
    EXPECT_LT(std::fabs(r.dDisplacement + 12.0), 1e-4);
    EXPECT_NEAR(disp(r.dLoad), -12.0, 1e-4);
    EXPECT_GT(pile.nCalls, 3);
}

TEST(PushoverSearch, TrialBeyondTheBracketThatTerminatesIsHalvedTowardsIt)
{
    // Softens beyond a load of 2; any load above 12 exceeds the deflection limit.
    std::vector<double> loads;
    FakePile pile{[&](double L)
                  {
                      loads.push_back(L);
                      if (L > 12.0) return TrialOutcome{TrialStatus::Terminated, 0.0};
                      return Done(L < 2.0 ? -L : -(2.0 + (L - 2.0) * 2.0));
                  }};
    PushoverSearchSettings s;
    s.dInitialLoad2 = 2.0;
    const PointResult r = SolveForTargetDisplacement(-20.0, s, pile.Trial(), nullptr);
    ASSERT_TRUE(r.Solved());
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_DOUBLE_EQ(loads[2], 20.0); // the secant from (1, -1) and (2, -2) terminates
    EXPECT_DOUBLE_EQ(loads[3], 11.0); // halved towards bracket point A (load 2)
    EXPECT_DOUBLE_EQ(r.dLoad, 11.0);
}

TEST(PushoverSearch, InitialTrialThatTerminatesFailsWithTheMessage)
{
    FakePile pile{[](double) { return TrialOutcome{TrialStatus::Terminated, 0.0}; }};
    CCollectingNotifier notifier;
    const PointResult r = SolveForTargetDisplacement(-1.0, {}, pile.Trial(), &notifier);
    EXPECT_EQ(r.outcome, PointOutcome::InitialUnstable);
    EXPECT_EQ(pile.nCalls, 1);
    EXPECT_FALSE(r.bStoreLastTrial);
    EXPECT_EQ(notifier.m_vMessages,
              std::vector<std::string>{"Pile design not stable for initial pushover iteration."});
    // Automation: no notifier, same outcome.
    EXPECT_EQ(SolveForTargetDisplacement(-1.0, {}, pile.Trial(), nullptr).outcome,
              PointOutcome::InitialUnstable);
}

TEST(PushoverSearch, FailuresEndThePointWithoutRunningOn)
{
    struct Row
    {
        const char* name;
        std::function<TrialOutcome(double)> fn;
        PointOutcome outcome;
        int nCalls;
        bool bStore;
    };
    const Row rows[] = {
        // Equal displacements of the two initial trials: no secant, no NaN analyses.
        {"degenerate", [](double) { return Done(-3.0); }, PointOutcome::Degenerate, 2, false},
        {"no result", [](double) { return TrialOutcome{}; }, PointOutcome::NoResult, 1, false},
        {"no result later",
         [](double L) { return std::fabs(L) == 1.0 ? Done(-L) : TrialOutcome{}; },
         PointOutcome::NoResult, 3, false},
        {"not finite", [](double L) { return Done(L == 1.0 ? -1.0 : -1.0 + 1e-300); },
         PointOutcome::Degenerate, 2, false},
        // A step: the load closes in on 0 and never meets the target. The last trial is kept.
        {"exhausted", [](double L) { return Done(L > 0 ? 1.0 : -1.0); }, PointOutcome::Exhausted,
         102, true},
    };
    for (const Row& row : rows)
    {
        FakePile pile{row.fn};
        const PointResult r = SolveForTargetDisplacement(0.5, {}, pile.Trial(), nullptr);
        EXPECT_EQ(r.outcome, row.outcome) << row.name;
        EXPECT_EQ(pile.nCalls, row.nCalls) << row.name;
        EXPECT_EQ(r.bStoreLastTrial, row.bStore) << row.name;
        EXPECT_TRUE(std::isfinite(r.dLoad)) << row.name;
    }
}

TEST(PushoverSearch, LoadModeRunsOneAnalysis)
{
    FakePile pile = Linear(0.5);
    const PointResult r = AnalyseForTargetLoad(8.0, pile.Trial());
    ASSERT_TRUE(r.Solved());
    EXPECT_EQ(pile.nCalls, 1);
    EXPECT_EQ(r.dLoad, 8.0);
    EXPECT_EQ(r.dDisplacement, -4.0);

    FakePile failing{[](double) { return TrialOutcome{TrialStatus::Terminated, 0.0}; }};
    const PointResult f = AnalyseForTargetLoad(8.0, failing.Trial());
    EXPECT_EQ(f.outcome, PointOutcome::Terminated);
    EXPECT_FALSE(f.bStoreLastTrial);
}

TEST(PushoverSearch, SectionMomentsCountTheFirstNodeOfASectionForTheOneAbove)
{
    // Two sections: the second section's first node carries the largest moment.
    EXPECT_EQ(SectionMaxMoments({1.0, -5.0, 6.0, -2.0}, {1, 1, 2, 2}),
              (std::vector<double>{6.0, 6.0}));
    // Sections in order of first appearance, signs kept, a section met again reuses its slot.
    EXPECT_EQ(SectionMaxMoments({-3.0, 2.0, -4.0, 1.0, 0.5}, {2, 2, 1, 1, 2}),
              (std::vector<double>{-4.0, -4.0}));
    EXPECT_TRUE(SectionMaxMoments({}, {}).empty());
}

} // namespace
