// The node generator on plain level lists: invariants over a table of piles, the
// worked cases, and the failure paths.

#include "engine/nodegen/NodeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

using namespace Vexal::Engine;

namespace
{

// One row of the parameterised table: the name becomes the test's suffix, and the levels and
// settings go straight to the generator's constructor.
struct PileCase
{
    const char* name;
    NodeGenLevels levels;
    NodeGenSettings settings;
};

// Runs the three steps; returns the node levels (top down) or empty on failure.
std::vector<double> Generate(CNodeGenerator& gen)
{
    // The steps run in this order and || stops at the first that fails, so a later step never runs
    // on a failed earlier one; the node levels are read only after all three succeed.
    if (!gen.BuildSegments() || !gen.DistributeNodes() || !gen.ComputeNodeLevels()) return {};
    return gen.m_vNodeLevels;
}

// Holds the rules every generated pile must keep: at least two nodes, strictly descending, each
// fixed level a node (within 1e-9), each soil level midway between its two neighbours, no more
// than nMaxNodes nodes, and, when a spacing limit is set, every gap below it.
void ExpectInvariants(const CNodeGenerator& gen, const std::vector<double>& nodes,
                      const NodeGenSettings& settings)
{
    // A fatal assertion here leaves only this helper, so with fewer than two nodes the caller
    // still runs its own later checks.
    ASSERT_GE(nodes.size(), 2u);
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LT(nodes[i], nodes[i - 1]) << "levels must strictly descend at " << i;
    for (double f : gen.m_vFixedLevels)
    {
        bool bFound = false;
        for (double d : nodes)
            bFound = bFound || std::fabs(d - f) < 1e-9;
        EXPECT_TRUE(bFound) << "fixed level " << f << " is not a node";
    }
    for (double s : gen.m_vSoilLevels)
    {
        bool bMidway = false;
        // Levels strictly descend, so only one pair can straddle s and bMidway ends holding that
        // pair's result; nodes -2 and -4 around s = -3 give -2 + -4 - 2·(-3) = 0, midway.
        for (size_t i = 1; i < nodes.size(); ++i)
            if (nodes[i - 1] > s && nodes[i] < s)
                bMidway = std::fabs(nodes[i - 1] + nodes[i] - 2.0 * s) < 1e-9;
        EXPECT_TRUE(bMidway) << "soil level " << s << " is not midway between two nodes";
    }
    // The cast compares the count as an int against nMaxNodes.
    EXPECT_LE(static_cast<int>(nodes.size()), settings.nMaxNodes);
    if (settings.dMaxNodeSpacing > 0)
    {
        // The 1e-12 margin lets a gap exactly equal to the limit pass.
        for (size_t i = 1; i < nodes.size(); ++i)
            EXPECT_LT(nodes[i - 1] - nodes[i], settings.dMaxNodeSpacing + 1e-12);
    }
}

// Settings braces read ratio, maximum node count, maximum spacing; a maximum spacing of 0 turns
// the limit off, as ExpectInvariants shows by testing it only when positive.
std::vector<PileCase> Piles()
{
    NodeGenSettings def;
    NodeGenSettings noMax = def;
    noMax.dMaxNodeSpacing = 0; // the distribution alone
    return {
        {"FixedLevelsOnly", {{0, -3.3, -20}, {0}, {}, {}, {}}, noMax},
        {"OneStratum", {{0, -30}, {}, {}, {}, {-2.3}}, noMax},
        {"ThreeStrata", {{0, -10, -25}, {0}, {}, {}, {-1.7, -6.25, -13.1}}, noMax},
        {"StratumAtHead", {{0, -20}, {}, {}, {}, {0, -7.77}}, noMax},
        {"ClashNearPropertyLevel", {{0, -10, -30}, {}, {}, {}, {-10.05}}, def},
        {"ClashNearHighestLevel", {{0, -30}, {}, {}, {}, {-0.1, -12.2}}, def},
        {"FreeLengthLoadsRestraintsPushover",
         {{3.0, -1.13, -18.0},
          {3.0, 0.77},
          {-17.33},
          {{3.0, 1.111}, {3.0, 1.111}},
          {0.0, -4.44, -9.9}},
         def},
        {"MaxSpacingSplit", {{0, -4, -7.5, -12}, {-1.0}, {}, {}, {-2.2, -8.1}}, def},
        {"CloseStrata", {{1.0, -15.0}, {}, {}, {}, {-0.3, -0.6, -0.95, -8.0}}, def},
        {"TightRatio", {{0, -0.4, -15.0}, {}, {}, {}, {-0.25, -5.0}}, {1.1, 400, 1.0}},
    };
}

class NodeGeneratorPiles : public ::testing::TestWithParam<PileCase>
{
};

TEST_P(NodeGeneratorPiles, KeepsEveryRule)
{
    const PileCase& pc = GetParam();
    // With no notifier nothing is collected; errors are still read through LastError.
    CNodeGenerator gen(pc.levels, pc.settings, nullptr);
    ASSERT_TRUE(gen.BuildSegments()) << gen.LastError();
    ASSERT_TRUE(gen.DistributeNodes()) << gen.LastError();
    // Read before ComputeNodeLevels, which only the spacing limit makes add levels: without a
    // limit the final count must equal this one.
    const int nDistributed = gen.m_nNodeCount;
    ASSERT_TRUE(gen.ComputeNodeLevels()) << gen.LastError();
    const auto& nodes = gen.m_vNodeLevels;
    if (pc.settings.dMaxNodeSpacing <= 0)
    {
        EXPECT_EQ(static_cast<int>(nodes.size()), nDistributed);
    }
    ExpectInvariants(gen, nodes, pc.settings);
}

// The lambda names each instance after its row, so names must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(Table, NodeGeneratorPiles, ::testing::ValuesIn(Piles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NodeGeneratorLevels, StratumAtPileHeadGivesNoSoilLevel)
{
    NodeGenSettings settings;
    // A stratum top at the pile head is not kept as a soil level, yet the nodes still run from
    // head to toe.
    CNodeGenerator gen({{0, -20}, {}, {}, {}, {0}}, settings, nullptr);
    EXPECT_TRUE(gen.m_vSoilLevels.empty());
    const auto nodes = Generate(gen);
    ASSERT_FALSE(nodes.empty());
    EXPECT_DOUBLE_EQ(nodes.front(), 0.0);
    EXPECT_DOUBLE_EQ(nodes.back(), -20.0);
}

TEST(NodeGeneratorLevels, ClashRaisesStratumTopByHalfTheGapAtMostHalfAMetre)
{
    // tol = (t1 - toe) / max(N_max, 150) = 28.35 / 200, about 0.14 m on a 30 m pile.
    struct Row
    {
        std::vector<double> pile;
        double top;
        double raised;
    };
    // Each expected top goes through float because the raised top is stored in single precision.
    // In the first row -0.65 clashes with -0.6 and rises by half the 0.6 m gap above it to -0.35;
    // in the second the 2.0 m gap would give 1.0, capped at 0.5; in the third the clash is with
    // the highest level, so nothing is added.
    const Row rows[] = {
        {{0, -0.6, -30}, -0.65, static_cast<float>(-0.65 + 0.3)}, // half of the 0.6 m gap
        {{0, -2.0, -30}, -2.05, static_cast<float>(-2.05 + 0.5)}, // capped at 0.5 m
        {{0, -30}, -0.05, static_cast<float>(-0.05)},             // below the highest level: gap 0
    };
    for (const Row& row : rows)
    {
        CCollectingNotifier notifier;
        // The second top, -10, is not a fixed level in these piles, so exactly one clash warning
        // is expected.
        CNodeGenerator gen({row.pile, {}, {}, {}, {row.top, -10.0}}, {}, &notifier);
        EXPECT_DOUBLE_EQ(gen.Levels().vStratumTops[0], row.raised) << row.top;
        ASSERT_EQ(notifier.m_vMessages.size(), 1u);
        EXPECT_EQ(notifier.m_vMessages[0],
                  "Warning: There is a clash between a fixed node and top of soil layer 1, soil "
                  "level increased to allow node generation\n");
    }
}

TEST(NodeGeneratorLevels, LaterStratumThatClashesIsNamedAndGivesNoSoilLevel)
{
    CCollectingNotifier notifier;
    // -12.05 clashes with the fixed level -12 and rises by 0.5 m to -11.55; the raised top is left
    // out of the soil levels, which keep only -3.0.
    CNodeGenerator gen({{0, -12, -30}, {}, {}, {}, {-3.0, -12.05}}, {}, &notifier);
    ASSERT_EQ(notifier.m_vMessages.size(), 1u);
    EXPECT_NE(notifier.m_vMessages[0].find("top of soil layer 2, soil level increased"),
              std::string::npos);
    EXPECT_EQ(gen.m_vSoilLevels, std::vector<double>{-3.0});
    EXPECT_FLOAT_EQ(static_cast<float>(gen.Levels().vStratumTops[1]), -11.55f);
    // Without a notifier the same happens silently.
    CNodeGenerator quiet({{0, -12, -30}, {}, {}, {}, {-3.0, -12.05}}, {}, nullptr);
    EXPECT_EQ(quiet.m_vSoilLevels, gen.m_vSoilLevels);
    // Without a notifier the warning text is still kept on the generator.
    EXPECT_FALSE(quiet.ClashWarning().empty());
}

TEST(NodeGeneratorLevels, DuplicateLevelsGiveOneFixedLevel)
{
    // -5.0004 counts as the same level as -5.0, and the 0.0 pair value repeats the head; fixed
    // levels list the pile levels first, then -5.0 once.
    CNodeGenerator gen({{0, -20}, {-5.0, -5.0004}, {-5.0}, {{-5.0, -5.0}, {-5.0, 0.0}}, {}}, {},
                       nullptr);
    EXPECT_EQ(gen.m_vFixedLevels, (std::vector<double>{0, -20, -5.0}));
}

TEST(NodeGeneratorLevels, LevelsOffThePileAreIgnored)
{
    // None of the levels above the head or below the toe adds a fixed level, and a stratum top
    // below the toe gives no soil level.
    CNodeGenerator gen({{0, -20}, {0.0009, 0.5, -20.5}, {}, {}, {-25.0}}, {}, nullptr);
    EXPECT_EQ(gen.m_vFixedLevels, (std::vector<double>{0, -20}));
    EXPECT_TRUE(gen.m_vSoilLevels.empty());
}

TEST(NodeGeneratorLevels, MaxSpacingSplitsEveryIntervalIntoAnOddNumberOfParts)
{
    // s_max 1.5 and a largest interval 2.0: m = 2, k = 3.
    std::vector<double> levels{0.0, -2.0, -3.0};
    // m = floor(2.0/1.5 + 1) = 2 is even, so k = 3 and each interval is cut into thirds: 0..-2
    // gives steps of 2/3 and -2..-3 steps of 1/3. The third argument is the node cap; true means
    // the result fits.
    ASSERT_TRUE(CNodeGenerator::EnforceMaxNodeSpacing(levels, 1.5, 200));
    const std::vector<double> expected{0.0, -2.0 / 3, -4.0 / 3, -2.0, -7.0 / 3, -8.0 / 3, -3.0};
    ASSERT_EQ(levels.size(), expected.size());
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i], expected[i], 1e-12);

    // An odd m is used as it is: 3.0/1.4 + 1 = 3.14, k = 3.
    std::vector<double> odd{0.0, -3.0};
    ASSERT_TRUE(CNodeGenerator::EnforceMaxNodeSpacing(odd, 1.4, 200));
    // Splitting 0..-3 into three parts gives four levels.
    EXPECT_EQ(odd.size(), 4u);

    // No limit, or a limit above the largest interval: unchanged.
    std::vector<double> same{0.0, -2.0, -3.0};
    // A limit of 0 means no limit; 2.5 exceeds the largest gap of 2.0.
    EXPECT_TRUE(CNodeGenerator::EnforceMaxNodeSpacing(same, 0.0, 200));
    EXPECT_TRUE(CNodeGenerator::EnforceMaxNodeSpacing(same, 2.5, 200));
    EXPECT_EQ(same, (std::vector<double>{0.0, -2.0, -3.0}));
}

TEST(NodeGeneratorLevels, EachFailureGivesItsTextAndNoLevels)
{
    struct Row
    {
        const char* name;
        NodeGenLevels levels;
        NodeGenSettings settings;
        const char* text;
    };
    NodeGenSettings def;
    // Each row must fail with its text; LastError only has to start with it, since spacing
    // failures append figures.
    const Row rows[] = {
        {"one fixed level", {{0}, {}, {}, {}, {}}, def, NodeGenText::TooFewFixed},
        {"no pile levels", {{}, {0.0}, {}, {}, {}}, def, NodeGenText::TooFewFixed},
        {"soil below lowest fixed",
         {{0, -20}, {}, {}, {}, {-20.0005}},
         def,
         NodeGenText::SoilOutside},
        // A first stratum below the toe makes the clash tolerance negative.
        {"coincident", {{0, -10, -20}, {}, {}, {}, {-25.0, -10.0}}, def, NodeGenText::Coincident},
        {"too many nodes",
         {{0, -30}, {}, {}, {}, {-0.01, -0.02, -15}},
         {1.5, 50, 0},
         NodeGenText::TooManyNodes},
        {"ratio below one",
         {{0, -30}, {}, {}, {}, {-3}},
         {0.5, 200, 1.5},
         NodeGenText::TooManyNodes},
        {"ratio not a number",
         {{0, -30}, {}, {}, {}, {-3}},
         {std::nan(""), 200, 1.5},
         NodeGenText::TooManyNodes},
        {"tiny max spacing",
         {{0, -30}, {}, {}, {}, {-3}},
         {1.5, 200, 1e-12},
         NodeGenText::MaxSpacingTooMany},
        {"tiny max spacing, huge N_max",
         {{0, -30}, {}, {}, {}, {-3}},
         {1.5, 2000000000, 1e-9},
         NodeGenText::MaxSpacingTooMany},
        {"max spacing beyond N_max",
         {{0, -30}, {}, {}, {}, {}},
         {1.5, 20, 1.5},
         NodeGenText::MaxSpacingTooMany},
    };
    for (const Row& row : rows)
    {
        CCollectingNotifier notifier;
        CNodeGenerator gen(row.levels, row.settings, &notifier);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Generate(gen).empty()) << row.name;
        // Guards against a failing case running long, for instance by generating nodes one by one
        // before refusing.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << row.name;
        EXPECT_TRUE(gen.m_vNodeLevels.empty()) << row.name;
        // The text, and for a spacing the figures after it.
        EXPECT_EQ(gen.LastError().rfind(row.text, 0), 0u) << row.name << ": " << gen.LastError();
        ASSERT_FALSE(notifier.m_vMessages.empty()) << row.name;
        // The last message sent equals LastError, so a notifier sees the error itself.
        EXPECT_EQ(notifier.m_vMessages.back(), gen.LastError()) << row.name;

        // The same input with no notifier must fail identically, so the error does not depend on
        // messages being collected.
        CNodeGenerator quiet(row.levels, row.settings, nullptr);
        EXPECT_TRUE(Generate(quiet).empty()) << row.name;
        EXPECT_EQ(quiet.LastError(), gen.LastError()) << row.name;
    }
}

// A maximum above what an analysis takes (5,000 nodes) is not what stops a generation that
// passes only the analysis's count: the message names that count alone. Where the user's
// maximum is passed, the message says so.
TEST(NodeGeneratorLevels, AtTheAnalysisCountTheMessageNamesThatCountAlone)
{
    struct Row
    {
        const char* name;
        NodeGenLevels levels;
        NodeGenSettings settings;
        std::string text;
    };
    // Two stratum tops 4 mm apart and no growth allowed: about 7,500 nodes.
    const NodeGenLevels close{{0, -30}, {}, {}, {}, {-0.012, -0.016}};
    const NodeGenLevels plain{{0, -30}, {}, {}, {}, {}};
    // Shared middle of the spacing messages; what follows names whichever limit the count passed.
    const std::string spacing = " A maximum node spacing of 0.005 m needs 6002 nodes; ";
    // A maximum of 10,000 is passed only by the analysis count of 5,000, so the message names that
    // count; 3,000 names the user's maximum alone; 6,000 lies between and names both.
    const Row rows[] = {
        {"distribution, maximum 10,000",
         close,
         {1.0, 10000, 0},
         std::string(NodeGenText::TooManyNodesForAnalysis) +
             " More than 5000 nodes are needed; an analysis takes at most 5000 nodes."},
        {"distribution, maximum 3,000", close, {1.0, 3000, 0}, NodeGenText::TooManyNodes},
        {"spacing, maximum 10,000",
         plain,
         {1.5, 10000, 0.005},
         NodeGenText::MaxSpacingTooManyForAnalysis + spacing +
             "an analysis takes at most 5000 nodes."},
        {"spacing, maximum 6,000",
         plain,
         {1.5, 6000, 0.005},
         NodeGenText::MaxSpacingTooMany + spacing +
             "the maximum number of nodes is 6000, and an analysis takes at most 5000 nodes."},
        {"spacing, maximum 3,000",
         plain,
         {1.5, 3000, 0.005},
         NodeGenText::MaxSpacingTooMany + spacing + "the maximum number of nodes is 3000."},
    };
    for (const Row& row : rows)
    {
        CCollectingNotifier notifier;
        CNodeGenerator gen(row.levels, row.settings, &notifier);
        EXPECT_TRUE(Generate(gen).empty()) << row.name;
        EXPECT_EQ(gen.LastError(), row.text) << row.name;
        // Exactly one message per refusal: the error, with no other warning before it.
        ASSERT_EQ(notifier.m_vMessages.size(), 1u) << row.name;
        EXPECT_EQ(notifier.m_vMessages[0], row.text) << row.name;
    }
}

TEST(NodeGeneratorLevels, MaximumIsTestedOnlyWhenANodeIsAdded)
{
    // Five fixed levels at even spacing need no added node: N_max 3 does not stop them.
    NodeGenSettings settings{1.5, 3, 0};
    CNodeGenerator gen({{0, -1, -2, -3, -4}, {}, {}, {}, {}}, settings, nullptr);
    ASSERT_TRUE(gen.BuildSegments());
    EXPECT_TRUE(gen.DistributeNodes());
    EXPECT_EQ(gen.m_nNodeCount, 5);
}

TEST(NodeGeneratorLevels, FirstOfEqualSmallestSpacingsIsTheReference)
{
    // Segments are listed bottom-up: -4..-2, -2..-1, -1..0.
    CNodeGenerator gen({{0, -1, -2, -4}, {}, {}, {}, {}}, {1.5, 200, 0}, nullptr);
    ASSERT_TRUE(gen.BuildSegments());
    for (CSegment& sg : gen.m_vSegments)
        sg.Recompute(1.5, nullptr);
    EXPECT_EQ(gen.FindSmallestSpacingSegment(true), 1); // bottom-up: -4..-2, -2..-1, -1..0
    // Setting the spacings exactly equal rules out rounding; the tie still goes to index 1, the
    // first in bottom-up order.
    gen.m_vSegments[2].m_dUniformSpacing = gen.m_vSegments[1].m_dUniformSpacing;
    EXPECT_EQ(gen.FindSmallestSpacingSegment(true), 1);
}

TEST(NodeGeneratorLevels, OnlyFixedLevelsKeepEverySpacingWithinTheRatio)
{
    const double r = 1.5;
    CNodeGenerator gen({{0, -0.5, -12.0, -30.0}, {}, {}, {}, {}}, {r, 200, 0}, nullptr);
    const auto nodes = Generate(gen);
    ASSERT_FALSE(nodes.empty());
    double finest = 1e9;
    for (size_t i = 1; i < nodes.size(); ++i)
        finest = std::min(finest, nodes[i - 1] - nodes[i]);
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LE(nodes[i - 1] - nodes[i], r * finest + 1e-9);
}

TEST(NodeGeneratorLevels, SingleSoilLevelRunGetsEqualSpacingsAroundIt)
{
    // The single soil level -6.3 splits the pile into two segments, and both get the same uniform
    // spacing so that -6.3 can lie midway.
    CNodeGenerator gen({{0, -20}, {}, {}, {}, {-6.3}}, {1.5, 200, 0}, nullptr);
    ASSERT_FALSE(Generate(gen).empty());
    ASSERT_EQ(gen.m_vSegments.size(), 2u);
    EXPECT_DOUBLE_EQ(gen.m_vSegments[0].m_dUniformSpacing, gen.m_vSegments[1].m_dUniformSpacing);
}

// Frozen from a reviewed run: any change to the distribution shows here first.
TEST(NodeGeneratorLevels, GoldenDistributions)
{
    NodeGenSettings noMax;
    noMax.dMaxNodeSpacing = 0;
    // Same pile as the ThreeStrata row. Each soil level is midway in the result: -1.7 between
    // -1.1333 and -2.2667 (sum -3.4), -6.25 between -5.6667 and -6.8333 (sum -12.5).
    CNodeGenerator three({{0, -10, -25}, {0}, {}, {}, {-1.7, -6.25, -13.1}}, noMax, nullptr);
    const std::vector<double> expected{0,
                                       -1.13333333333,
                                       -2.26666666667,
                                       -3.96666666667,
                                       -5.66666666667,
                                       -6.83333333333,
                                       -8.41666666667,
                                       -10,
                                       -11.24,
                                       -12.48,
                                       -13.72,
                                       -15.3314285714,
                                       -16.9428571429,
                                       -18.5542857143,
                                       -20.1657142857,
                                       -21.7771428571,
                                       -23.3885714286,
                                       -25};
    auto expectLevels = [](const std::vector<double>& nodes, const std::vector<double>& want)
    {
        ASSERT_EQ(nodes.size(), want.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            EXPECT_NEAR(nodes[i], want[i], 1e-9) << i;
    };
    expectLevels(Generate(three), expected);

    CNodeGenerator one({{0, -30}, {}, {}, {}, {-2.3}}, noMax, nullptr);
    // -2.3 sits midway between 0 and -4.6; the remaining 25.4 m is cut into four equal steps of
    // 6.35.
    expectLevels(Generate(one), {0, -4.6, -10.95, -17.3, -23.65, -30});

    CNodeGenerator awkward(
        {{3.0, -1.13, -18.0}, {3.0, 0.77}, {-17.33}, {{3.0, 1.111}}, {0.0, -4.44, -9.9}}, {},
        nullptr);
    // Like the FreeLengthLoadsRestraintsPushover row, but with one pair and default settings, so
    // the default spacing limit applies.
    EXPECT_EQ(Generate(awkward).size(), 51u);
}

// Seeded piles of every shape: each either keeps every rule or fails with the text for
// too many nodes.
TEST(NodeGeneratorLevels, SweepOfPilesKeepsEveryRuleOrRunsOutOfNodes)
{
    // A fixed seed makes all 2,000 piles the same on every run.
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    int nGenerated = 0;
    for (int t = 0; t < 2000; ++t)
    {
        NodeGenLevels levels;
        // Head rounded to 0.1 m within -1 to 4; length from 5 to 45 m.
        const double head = std::round(U(rng) * 50) / 10 - 1, length = 5 + U(rng) * 40;
        std::vector<double> inner;
        // Up to two inner pile levels, sorted descending so the pile levels run from head to toe.
        for (int i = static_cast<int>(rng() % 3); i > 0; --i)
            inner.push_back(head - U(rng) * length);
        std::sort(inner.rbegin(), inner.rend());
        levels.vPileLevels.push_back(head);
        levels.vPileLevels.insert(levels.vPileLevels.end(), inner.begin(), inner.end());
        levels.vPileLevels.push_back(head - length);
        for (int i = static_cast<int>(rng() % 3); i > 0; --i)
            levels.vLoadLevels.push_back(head - U(rng) * length);
        // Up to five stratum tops, sorted descending; the up to two load levels above are left
        // unsorted.
        for (int i = static_cast<int>(rng() % 6); i > 0; --i)
            levels.vStratumTops.push_back(head - U(rng) * length);
        std::sort(levels.vStratumTops.rbegin(), levels.vStratumTops.rend());
        // Ratio from 1 to 2.5, maximum 100 to 399 nodes, and in half the piles no spacing limit,
        // otherwise one from 0.5 to 2.5 m.
        NodeGenSettings settings{1.0 + U(rng) * 1.5, 100 + static_cast<int>(rng() % 300),
                                 rng() % 2 ? 0.0 : 0.5 + U(rng) * 2};

        CNodeGenerator gen(levels, settings, nullptr);
        // Building segments must succeed on every pile; only the two later steps may fail.
        ASSERT_TRUE(gen.BuildSegments()) << t << ": " << gen.LastError();
        if (!gen.DistributeNodes() || !gen.ComputeNodeLevels())
        {
            // The only accepted failures are the exact too-many-nodes text or a spacing message
            // that begins with its text.
            EXPECT_TRUE(gen.LastError() == NodeGenText::TooManyNodes ||
                        gen.LastError().rfind(NodeGenText::MaxSpacingTooMany, 0) == 0)
                << t;
            continue;
        }
        ++nGenerated;
        ExpectInvariants(gen, gen.m_vNodeLevels, settings);
        // Stops at the first pile that breaks a rule, naming it, instead of collecting failures
        // from the rest.
        if (HasFailure()) FAIL() << "pile " << t;
    }
    // At least 1,500 of the 2,000 piles must generate, so a growing rate of refusals cannot hide
    // behind the allowed failures.
    EXPECT_GT(nGenerated, 1500);
}

} // namespace
