// What an analysis will hold, told before it runs, against what a run really holds; and a
// run that runs out of memory all the same.

#include "engine/checks/AnalysisSize.h"
#include "engine/ModelAnalysis.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

using namespace Vexal::Engine;
using namespace Vexal::Data;

namespace
{

// A 20 m pile of nodes in stiff clay, pushed at its head to points 5 mm apart.
void PushoverPile(XebData& m, int nodes, int points)
{
    m.m_vSections.emplace_back("pile", 1.0, 1e9, 0);
    for (int i = 0; i < nodes; ++i)
    {
        RuzXebPile p;
        p.SetSection(1);
        p.SetLevel(-20.0 * i / (nodes - 1));
        m.m_vNodes.push_back(p);
    }
    RuzXebSoil s;
    s.m_nTopNode = 1;
    s.m_nSoilType = ToStored(SoilType::ElasticPlastic);
    s.m_dE = 2e7;
    s.m_dUnitWeight = 18e3;
    s.m_dKc = 1.0;
    s.m_dCohesionTop = 1e5;
    m.m_vSoils.push_back(s);
    m.m_General.m_nSoilModel = 0;
    m.m_General.m_dFactorSoilE = 1.0;
    m.m_General.m_nIncrements = 1;
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nPushoverCurveType = 1;
    for (int i = 1; i <= points; ++i)
        m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.005 * i, 1, 1);
}

// The bytes the model's results take in memory, as they are held.
double HeldBytes(const XebData& m)
{
    double bytes = 0;
    const RuzXebResult* previous = nullptr;
    for (const RuzXebResult& r : m.m_vResults)
    {
        // An adjustment list shared with the result before is held once.
        if (!previous || !r.m_vPYAdjustments.SharesWith(previous->m_vPYAdjustments))
            bytes += static_cast<double>(r.m_vPYAdjustments.Values().capacity()) *
                     sizeof(RuzXebPYAdjustmentData);
        previous = &r;
        bytes += sizeof(RuzXebResult) +
                 static_cast<double>(r.m_vNodeResults.capacity()) * sizeof(RuzXebNodeResult) +
                 static_cast<double>(r.m_vRestForces.capacity()) * sizeof(RuzXebRestForce) +
                 static_cast<double>(r.m_vIterations.capacity()) * sizeof(RuzIterationFigures);
        for (const std::string& line : r.m_vMessages)
            bytes += sizeof(std::string) + static_cast<double>(line.capacity());
    }
    return bytes;
}

} // namespace

// A pushover keeps the last result of every point (they move into the model as it ends):
// the estimate covers them, measured on the records a run really keeps.
TEST(AnalysisSize, APushoverEstimateCoversTheResultsItHoldsAsItEnds)
{
    XebData m;
    PushoverPile(m, 60, 100);
    const AnalysisEstimate before = EstimateAnalysis(m);
    AnalysisOptions options;
    options.checkSize = false;
    const AnalysisOutcome out = AnalyseModelChecked(m, options);
    ASSERT_FALSE(out.refused);
    ASSERT_EQ(m.m_vResults.size(), 100u) << out.Problems().size() << " problems";
    EXPECT_GE(before.bytes, HeldBytes(m));
}

// More memory than the estimate foresaw: the run is refused in the estimate's words and
// nothing of it is kept, so no caller saves an empty analysed copy.
TEST(AnalysisSize, ARunThatRunsOutOfMemoryIsRefusedWithTheEstimate)
{
    XebData m;
    PushoverPile(m, 60, 3);
    m.m_General.m_nAnalysisType = 0;
    m.m_vResults.resize(2); // an earlier run's
    AnalysisOptions options;
    options.capacity = AnalysisCapacity{1e12, kMaxAnalysisWork};
    options.pass = [](XebData& model)
    {
        model.m_vResults.resize(1);
        throw std::bad_alloc();
    };
    const AnalysisOutcome out = AnalyseModelChecked(m, options);
    EXPECT_TRUE(out.refused);
    EXPECT_TRUE(out.outOfMemory);
    EXPECT_FALSE(out.failed);
    EXPECT_TRUE(m.m_vResults.empty());
    ASSERT_FALSE(out.Problems().empty());
    EXPECT_EQ(out.Problems().back().rfind("ERROR: The analysis ran out of memory: it needs more "
                                          "than the ",
                                          0),
              0u)
        << out.Problems().back();
    EXPECT_NE(out.Problems().back().find(" estimated for 60 nodes and 1 increments; the program "
                                         "could take about 931.3 GB more on this machine"),
              std::string::npos)
        << out.Problems().back();
}

namespace
{
// The two amounts of memory a refusal names: what the analysis needs and what the
// program can take.
std::pair<std::string, std::string> FiguresOf(const std::string& line)
{
    // "<figure> <unit>" after the words.
    const auto after = [&](const std::string& words)
    {
        const auto at = line.find(words);
        if (at == std::string::npos) return std::string();
        const auto start = at + words.size();
        const auto end = line.find(' ', line.find(' ', start) + 1);
        return line.substr(start, end - start);
    };
    return {after("needs about "), after("can take about ")};
}

// "1.64 GB" or "840.2 MB" as megabytes.
double InMegabytes(const std::string& figure)
{
    const double v = std::stod(figure);
    return figure.find(" GB") != std::string::npos ? v * 1024.0 : v;
}
} // namespace

// The refusal of an analysis too large for the machine: its two figures read differently
// whenever the amounts differ, even by a hair, and the larger is what it needs.
TEST(AnalysisSize, TheRefusalsTwoFiguresDifferWhereverTheAmountsDo)
{
    XebData m;
    PushoverPile(m, 3000, 1);
    m.m_General.m_nAnalysisType = 0;
    m.m_General.m_nIncrements = 1000;
    const double needed = EstimateAnalysis(m).bytes;
    for (const double share : {0.5, 0.99, 0.999, 0.9999, 0.999999})
    {
        SCOPED_TRACE(share);
        const std::vector<std::string> lines =
            CheckAnalysisSize(m, AnalysisCapacity{needed * share, kMaxAnalysisWork});
        ASSERT_EQ(lines.size(), 1u);
        const auto [need, room] = FiguresOf(lines.front());
        ASSERT_FALSE(need.empty()) << lines.front();
        ASSERT_FALSE(room.empty()) << lines.front();
        EXPECT_NE(need, room) << lines.front();
        EXPECT_GT(InMegabytes(need), InMegabytes(room)) << lines.front();
        EXPECT_NE(lines.front().find(" for 3000 nodes and 1000 increments;"), std::string::npos)
            << lines.front();
    }
    EXPECT_TRUE(CheckAnalysisSize(m, AnalysisCapacity{needed, kMaxAnalysisWork}).empty());
}

// A pushover's results are its points: its refusal counts them, not the increments of
// one trial.
TEST(AnalysisSize, APushoverRefusalCountsItsPoints)
{
    XebData m;
    PushoverPile(m, 3000, 40);
    m.m_General.m_nIncrements = 5;
    const std::vector<std::string> lines =
        CheckAnalysisSize(m, AnalysisCapacity{EstimateAnalysis(m).bytes / 2, kMaxAnalysisWork});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find(" for 3000 nodes and 40 pushover points "), std::string::npos)
        << lines.front();
    EXPECT_EQ(lines.front().find("nodes and 5 increments"), std::string::npos) << lines.front();
}

// Either side of a GB the two figures stand in different units: what the analysis needs
// still reads as more than what the program can take ("1.0 GB" is no more than
// "1024.0 MB").
TEST(AnalysisSize, TheRefusalsFiguresKeepTheirOrderAcrossTheUnits)
{
    constexpr double kMB = 1024.0 * 1024.0;
    // A standard run of enough increments to need the bytes (about 2 MB an increment).
    const auto needing = [](XebData& m, double bytes)
    {
        PushoverPile(m, 3000, 1);
        m.m_General.m_nAnalysisType = 0;
        const double one = EstimateAnalysis(m).bytes;
        m.m_General.m_nIncrements = 2;
        const double perIncrement = EstimateAnalysis(m).bytes - one;
        m.m_General.m_nIncrements =
            static_cast<int>(std::ceil((bytes - (one - perIncrement)) / perIncrement));
    };
    const struct
    {
        double needs, room; // MB
    } cases[] = {
        {1.04 * 1024.0, 1023.97},
        {1.0001 * 1024.0, 1023.999},
        {1.04 * 1024.0, 1000.0},
        {1.04 * 1024.0, 1030.0},
    };
    for (const auto& c : cases)
    {
        XebData m;
        needing(m, c.needs * kMB);
        const double needed = EstimateAnalysis(m).bytes;
        ASSERT_GE(needed, c.needs * kMB);
        ASSERT_LT(needed, c.needs * kMB + 3.0 * kMB);
        const std::vector<std::string> lines =
            CheckAnalysisSize(m, AnalysisCapacity{c.room * kMB, kMaxAnalysisWork});
        ASSERT_EQ(lines.size(), 1u);
        const auto [need, room] = FiguresOf(lines.front());
        EXPECT_GT(InMegabytes(need), InMegabytes(room)) << lines.front();
    }
}
