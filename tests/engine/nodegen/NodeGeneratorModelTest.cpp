// The node generator on a model: nodes written, strata, loads, restraints and pushover
// points renumbered, sections per node, and the node list untouched on failure.

#include "engine/nodegen/NodeGenerator.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Vexal::Engine;
using namespace Vexal::Data;

namespace
{

RuzXebPile Level(double z, int section)
{
    RuzXebPile p;
    p.SetLevel(z);
    p.SetSection(section);
    return p;
}

RuzLoadData Load(double z, double force)
{
    RuzLoadData l;
    l.m_dLevel = z;
    l.SetForce(force);
    l.SetMoment(0.0);
    l.SetSoilDisplacement(0.0);
    return l;
}

RuzPointData Restraint(double z, int node = 0)
{
    RuzPointData r;
    r.m_dLevel = z;
    r.m_nNode = node;
    return r;
}

RuzXebSoil Stratum(double top)
{
    RuzXebSoil s;
    s.m_dTopLevel = top;
    return s;
}

// A pile with 3 m of free length above the ground, two sections, loads, a restraint, a
// pushover point and three strata at awkward levels.
struct NodeGeneratorModel : ::testing::Test
{
    NodeGeneratorModel()
    {
        m.m_vSections.emplace_back("upper", 1.2, 4.0e6, 0);
        m.m_vSections.emplace_back("lower", 0.9, 1.5e6, 0);
        m.m_vPileLevels = {Level(3.0, 1), Level(-1.13, 2), Level(-18.0, 2)};
        m.m_vLoads = {Load(3.0, 100.0), Load(0.77, 20.0)};
        m.m_vRestraints = {Restraint(-17.33)};
        m.m_vPushoverData.emplace_back(3.0, 1.111, 0.0, 0.05, 1, 1);
        m.m_vSoils = {Stratum(0.0), Stratum(-4.44), Stratum(-9.9)};
    }
    std::vector<double> NodeLevels() const
    {
        std::vector<double> v;
        for (const auto& n : m.m_vNodes)
            v.push_back(n.GetLevel());
        return v;
    }
    XebData m;
};

TEST_F(NodeGeneratorModel, WritesNodesAndRenumbersEverythingThatRefersToThem)
{
    CCollectingNotifier notifier;
    ASSERT_TRUE(GenerateNodes(m, &notifier));
    EXPECT_TRUE(notifier.m_vMessages.empty());
    const std::vector<double> z = NodeLevels();
    const int n = static_cast<int>(z.size());
    ASSERT_GT(n, 10);
    ASSERT_LE(n, 200);
    for (int i = 1; i < n; ++i)
    {
        EXPECT_LT(z[i], z[i - 1]);
        EXPECT_LE(z[i - 1] - z[i], 1.5 + 1e-12);
    }
    EXPECT_DOUBLE_EQ(z.front(), 3.0);
    EXPECT_DOUBLE_EQ(z.back(), -18.0);

    // Every stratum top lies midway between two nodes; its top node is the first below it.
    for (const RuzXebSoil& s : m.m_vSoils)
    {
        const int top = s.m_nTopNode.Value();
        ASSERT_GE(top, 2);
        ASSERT_LE(top, n);
        EXPECT_LT(z[top - 1], s.m_dTopLevel.Value());
        EXPECT_NEAR(z[top - 2] + z[top - 1], 2 * s.m_dTopLevel.Value(), 1e-9);
    }
    // Loads, restraint and pushover point: the node at their level.
    for (const RuzLoadData& l : m.m_vLoads)
        EXPECT_NEAR(z[l.GetNode() - 1], l.GetLevel(), 1e-9);
    EXPECT_NEAR(z[m.m_vRestraints[0].GetNode() - 1], -17.33, 1e-9);
    EXPECT_EQ(m.m_vPushoverData[0].m_nLoadNode.Value(), 1);
    EXPECT_NEAR(z[m.m_vPushoverData[0].m_nDispNode.Value() - 1], 1.111, 1e-9);

    // Sections: the last pile level at or above the node.
    for (int i = 0; i < n; ++i)
    {
        const bool bUpper = z[i] > -1.13;
        EXPECT_EQ(m.m_vNodes[i].GetSection(), bUpper ? 1 : 2) << z[i];
        EXPECT_EQ(m.m_vNodes[i].GetWidth(), bUpper ? 1.2 : 0.9);
        EXPECT_EQ(m.m_vNodes[i].GetEI(), bUpper ? 4.0e6 : 1.5e6);
    }
}

TEST_F(NodeGeneratorModel, FailureLeavesTheNodeListAsItWas)
{
    m.m_vNodes = {Level(3.0, 1), Level(-18.0, 1)};
    m.m_vRestraints[0].m_nNode = 2;
    for (int nMax : {5, 200})
    {
        m.m_General.m_nMaxNodes = nMax;                         // 5: the distribution fails
        m.m_General.m_dMaxNodeSpacing = nMax == 5 ? 1.5 : 0.01; // 0.01: the spacing limit does
        CCollectingNotifier notifier;
        std::string error;
        EXPECT_FALSE(GenerateNodes(m, &notifier, &error)) << nMax;
        ASSERT_EQ(m.m_vNodes.size(), 2u);
        EXPECT_EQ(m.m_vNodes[1].GetLevel(), -18.0);
        EXPECT_EQ(m.m_vRestraints[0].GetNode(), 2);
        ASSERT_EQ(notifier.m_vMessages.size(), 1u);
        EXPECT_EQ(notifier.m_vMessages[0], error);
        EXPECT_EQ(
            error.rfind(nMax == 5 ? NodeGenText::TooManyNodes : NodeGenText::MaxSpacingTooMany, 0),
            0u)
            << error;
    }
}

// The generator makes no pile the analysis would refuse for its count, whatever the
// maximum number of nodes of the general data allows: it refuses with the count the
// spacing needs, the spacing in the user's length unit and the limit that was passed (the
// user's only when the count passes it), and keeps the nodes.
// A spacing that fits is generated.
TEST_F(NodeGeneratorModel, NoMorePilesThanAnAnalysisTakes)
{
    // Without a spacing limit: the levels the spacing limit then subdivides.
    m.m_General.m_dMaxNodeSpacing = 0.0;
    ASSERT_TRUE(GenerateNodes(m, nullptr));
    std::vector<double> levels;
    for (const RuzXebPile& p : m.m_vNodes)
        levels.push_back(p.GetLevel());
    const std::size_t nodesBefore = m.m_vNodes.size();
    struct Case
    {
        double spacing; // m
        int maxNodes;
        const char* lengthUnit;
        const char* spacingText; // in the length unit
        const char* opening;     // whose limit was passed
        const char* limitText;
    };
    // The spacing of 0.0035 m needs 6,651 nodes: below a maximum of 10,000 only the count an
    // analysis takes is passed, and the message says that alone.
    const char* analysis = NodeGenText::MaxSpacingTooManyForAnalysis;
    const char* user = NodeGenText::MaxSpacingTooMany;
    const Case cases[] = {
        {0.0035, 10000, "m", "0.0035 m", analysis, "an analysis takes at most 5000 nodes"},
        {0.0035, 1000000, "ft", "0.0114829 ft", analysis, "an analysis takes at most 5000 nodes"},
        {0.0035, 3000, "m", "0.0035 m", user, "the maximum number of nodes is 3000"},
        {0.0035, 6000, "m", "0.0035 m", user,
         "the maximum number of nodes is 6000, and an analysis takes at most 5000 nodes"},
        {0.02, 10000, "m", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.spacing) + " m, N_max " + std::to_string(c.maxNodes));
        XebData& model = m; // a refusal leaves it as it was; the case that fits comes last
        ASSERT_TRUE(model.Units().SetUnitString(Vexal::DIM_LENGTH, c.lengthUnit));
        model.m_General.m_nMaxNodes = c.maxNodes;
        model.m_General.m_dMaxNodeSpacing = c.spacing;
        std::vector<double> fine = levels;
        double needed = 0.0;
        const bool fits = CNodeGenerator::EnforceMaxNodeSpacing(fine, c.spacing, 1000000, &needed);
        ASSERT_TRUE(fits);
        ASSERT_EQ(needed, static_cast<double>(fine.size()));
        std::string error;
        const bool made = GenerateNodes(model, nullptr, &error);
        if (!c.spacingText)
        {
            ASSERT_TRUE(made) << error;
            EXPECT_EQ(model.m_vNodes.size(), fine.size());
            continue;
        }
        EXPECT_GT(needed, 5000.0);
        EXPECT_FALSE(made);
        EXPECT_EQ(model.m_vNodes.size(), nodesBefore);
        EXPECT_EQ(error, std::string(c.opening) + " A maximum node spacing of " + c.spacingText +
                             " needs " + std::to_string(fine.size()) + " nodes; " + c.limitText +
                             ".");
    }
}

TEST_F(NodeGeneratorModel, LevelAtNoNodeKeepsItsNumberAndStratumBelowTheToeGetsOnePastTheLast)
{
    m.m_vRestraints = {Restraint(-17.33, 3), Restraint(-18.2, 7)}; // the second is off the pile
    m.m_vSoils.push_back(Stratum(-25.0));
    ASSERT_TRUE(GenerateNodes(m, nullptr));
    EXPECT_NE(m.m_vRestraints[0].GetNode(), 3);
    EXPECT_EQ(m.m_vRestraints[1].GetNode(), 7);
    EXPECT_EQ(m.m_vSoils.back().m_nTopNode.Value(), static_cast<int>(m.m_vNodes.size()) + 1);
}

TEST_F(NodeGeneratorModel, ClashRaisesTheStoredStratumTopInSinglePrecision)
{
    m.m_vSoils[1].m_dTopLevel = -1.18; // 0.05 m below a property level
    CCollectingNotifier notifier;
    ASSERT_TRUE(GenerateNodes(m, &notifier));
    // Half the gap up to the next fixed level above (0.77), at most 0.5.
    EXPECT_EQ(m.m_vSoils[1].m_dTopLevel.Value(),
              static_cast<double>(static_cast<float>(-1.18 + 0.5)));
    ASSERT_EQ(notifier.m_vMessages.size(), 1u);
    EXPECT_EQ(notifier.m_vMessages[0],
              "Warning: There is a clash between a fixed node and top of soil layer 2, soil level "
              "increased to allow node generation\n");
}

TEST_F(NodeGeneratorModel, PileWithAStratumAtItsHeadStartsWithANodeThere)
{
    m.m_vPileLevels = {Level(0.0, 1), Level(-20.0, 1)};
    m.m_vLoads.clear();
    m.m_vRestraints.clear();
    m.m_vPushoverData.clear();
    m.m_vSoils = {Stratum(0.0)};
    ASSERT_TRUE(GenerateNodes(m, nullptr));
    EXPECT_EQ(m.m_vNodes.front().GetLevel(), 0.0);
    EXPECT_EQ(m.m_vSoils[0].m_nTopNode.Value(), 1);
}

// The node list the generator writes follows the model's levels; each way a node list can
// leave them is named, one line each, levels in the model's length unit.
TEST_F(NodeGeneratorModel, NodeListDisagreementsNameWhereTheNodesLeaveTheLevels)
{
    // Beside the awkward levels: a restraint off the pile (its node kept), a stratum below
    // the toe (one past the last node) and a stratum top raised off a fixed level.
    m.m_vRestraints.push_back(Restraint(-18.2, 7));
    m.m_vSoils.push_back(Stratum(-25.0));
    m.m_vSoils[1].m_dTopLevel = -1.18;
    ASSERT_TRUE(GenerateNodes(m, nullptr));
    ASSERT_EQ(NodeListDisagreements(m), std::vector<std::string>{});
    const XebData& generated = m;
    const std::vector<double> z = NodeLevels();
    const std::size_t n = z.size();
    // A level midway between two nodes of the lower section.
    const std::size_t k = n - 3;
    const double between = (z[k] + z[k + 1]) / 2;
    auto shown = [](double v) { return Vexal::FileIO::FormatFixed(v, 3) + " m"; };
    int firstBelowSecond = 0;
    while (z[firstBelowSecond] > generated.m_vSoils[1].m_dTopLevel.Value())
        ++firstBelowSecond;

    struct Case
    {
        const char* what;
        std::function<std::string(XebData&)> edit; // returns the line it makes named
    };
    const Case cases[] = {
        {"the toe moved",
         [](XebData& d)
         {
             d.m_vPileLevels.back().SetLevel(-6.0);
             return std::string("the toe level -6.000 m has no node");
         }},
        {"the toe moved, in feet",
         [](XebData& d)
         {
             EXPECT_TRUE(d.Units().SetUnitString(Vexal::DIM_LENGTH, "ft"));
             d.m_vPileLevels.back().SetLevel(-6.0);
             return std::string("the toe level -19.685 ft has no node");
         }},
        {"the top moved",
         [](XebData& d)
         {
             d.m_vPileLevels.front().SetLevel(4.0);
             return std::string("the top level 4.000 m has no node");
         }},
        {"a node below the toe",
         [&](XebData& d)
         {
             d.m_vSoils.pop_back(); // below the toe: its node would be one past the new one
             d.m_vNodes.push_back(Level(-19.0, 2));
             return "node " + std::to_string(n + 1) +
                    " at -19.000 m lies below the toe level -18.000 m";
         }},
        {"a pile level added",
         [&](XebData& d)
         {
             d.m_vPileLevels.insert(d.m_vPileLevels.end() - 1, Level(between, 2));
             return "the pile level " + shown(between) + " (section 2) has no node";
         }},
        {"a load appended",
         [&](XebData& d)
         {
             RuzLoadData load = Load(between, 50.0);
             load.m_nNode = 1;
             d.m_vLoads.push_back(load);
             return "load 3 at " + shown(between) + " has no node";
         }},
        {"a load's node",
         [](XebData& d)
         {
             d.m_vLoads[1].m_nNode = 1;
             return std::string("load 2 at 0.770 m names node 1, at 3.000 m");
         }},
        {"a restraint's node",
         [](XebData& d)
         {
             d.m_vRestraints[0].m_nNode = 99;
             return std::string(
                 "restraint 1 at -17.330 m names node 99, which the node list does not hold");
         }},
        {"a restraint added",
         [&](XebData& d)
         {
             d.m_vRestraints.push_back(Restraint(between, 1));
             return "restraint 3 at " + shown(between) + " has no node";
         }},
        {"a pushover level's node",
         [](XebData& d)
         {
             d.m_vPushoverData[0].m_nDispNode = 1;
             return std::string(
                 "pushover target 1: its displacement level 1.111 m names node 1, at 3.000 m");
         }},
        {"a stratum without its top node",
         [&](XebData& d)
         {
             d.m_vSoils[1].m_nTopNode = -1;
             return "stratum 2 with its top at " + shown(d.m_vSoils[1].m_dTopLevel.Value()) +
                    " starts at node -1; the first node at or below its top is node " +
                    std::to_string(firstBelowSecond + 1);
         }},
        {"a stratum top moved below the toe",
         [&](XebData& d)
         {
             d.m_vSoils[2].m_dTopLevel = -18.5;
             return "stratum 3 with its top at -18.500 m starts at node " +
                    std::to_string(d.m_vSoils[2].m_nTopNode.Value()) +
                    "; no node lies at or below its top";
         }},
        {"a node's section",
         [](XebData& d)
         {
             d.m_vNodes[0].SetSection(2);
             return std::string("node 1 at 3.000 m is of section 2; the pile level at or above it "
                                "gives section 1");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XebData d;
        d.Units() = generated.Units();
        d.m_General = generated.m_General;
        d.m_vSections = generated.m_vSections;
        d.m_vPileLevels = generated.m_vPileLevels;
        d.m_vNodes = generated.m_vNodes;
        d.m_vLoads = generated.m_vLoads;
        d.m_vRestraints = generated.m_vRestraints;
        d.m_vPushoverData = generated.m_vPushoverData;
        d.m_vSoils = generated.m_vSoils;
        ASSERT_EQ(NodeListDisagreements(d), std::vector<std::string>{});
        const std::string expected = c.edit(d);
        EXPECT_EQ(NodeListDisagreements(d), std::vector<std::string>{expected});
        // Entered by node, the same nodes are the user's: nothing to name.
        d.m_General.m_nInputByNode = 1;
        EXPECT_EQ(NodeListDisagreements(d), std::vector<std::string>{});
    }
    // Fewer than two pile levels give no nodes to follow.
    m.m_vPileLevels.resize(1);
    m.m_vNodes.clear();
    EXPECT_EQ(NodeListDisagreements(m), std::vector<std::string>{});
}

} // namespace
