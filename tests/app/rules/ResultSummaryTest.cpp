// The command-line summary of an analysed model.
#include "app/core/ResultSummary.h"
#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "model/XebData.h"
#include "tests/document/HeadConditions.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

using namespace Xeb;

TEST(ResultSummary, ConvergenceAndLargestValuesWithLevelsAndUnits)
{
    Vexal::Data::XebData m;
    m.m_General.m_nIncrements = 3;
    m.m_Converge.m_nMaxIterations = 40;
    m.Units().SetDefaults();
    auto node = [](double level, double defl, double moment, double above, double below)
    {
        Vexal::Data::RuzXebNodeResult n;
        n.m_dLevel = level;
        n.m_dDeflection = defl;
        n.m_dMoment = moment;
        n.m_dShearAbove = above;
        n.m_dShearBelow = below;
        return n;
    };
    Vexal::Data::RuzXebResult first, second;
    first.m_vNodeResults = {node(0.0, 0.001, 0.0, 0.0, 0.0)};
    // The last increment: the largest magnitudes are negative or below a node.
    second.m_vMessages = {"  40\t 1.0\t1\t 0.5\t 2.0", "  40\t 1.0\t1\t 0.5\t 1.0"};
    second.m_vNodeResults = {node(1.0, -0.0275, 1000.0, -150000.0, 20000.0),
                             node(-4.5, 0.002, 501000.0, 10.0, 160000.0),
                             node(-9.0, 0.0, -2000.0, 0.0, 0.0)};
    m.m_vResults = {first, second};
    const std::string text = ResultSummaryText(m);
    EXPECT_NE(text.find("  Increment 1: converged\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Increment 2: not converged at the iteration limit (40 iterations)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Increment 3: not analysed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Results of increment 2 (the last):"), std::string::npos) << text;
    // Default units: mm, kNm, kN and m.
    EXPECT_NE(text.find("-27.500 mm"), std::string::npos) << text;
    EXPECT_NE(text.find("at level     1.00 m"), std::string::npos) << text;
    EXPECT_NE(text.find("501.000 kNm"), std::string::npos) << text;
    EXPECT_NE(text.find("160.000 kN "), std::string::npos) << text;
    EXPECT_NE(text.find("at level    -4.50 m"), std::string::npos) << text;
    EXPECT_NE(text.find("not in balance"), std::string::npos) << text;

    Vexal::Data::XebData none;
    EXPECT_NE(ResultSummaryText(none).find("has not been analysed"), std::string::npos);
}

// A largest value whose fixed form is longer than any column shows in exponent form.
TEST(ResultSummary, AnAbsurdlyLargeValueShowsAsItsFigure)
{
    Vexal::Data::XebData m;
    m.m_General.m_nIncrements = 1;
    m.Units().SetDefaults();
    Vexal::Data::RuzXebResult r;
    Vexal::Data::RuzXebNodeResult n;
    n.m_dLevel = -2.0;
    n.m_dDeflection = -1e70;
    r.m_vNodeResults = {n};
    m.m_vResults = {r};
    const std::string text = ResultSummaryText(m);
    EXPECT_NE(text.find("  Maximum deflection    -1.000e+73 mm     at level    -2.00 m\n"),
              std::string::npos)
        << text;
}

// The summary's exit status from files: an analysed model read whole, one read only in part
// (a module after the results it cannot read, or cut inside its results), and files that
// hold no model. A file read in part exits 2, as the batch tool refuses it, and shows no
// result of a module it did not read whole. Every warning of the open is printed, and a
// model without results exits 2.
TEST(ResultSummary, TheExitStatusOfFilesReadWholeInPartWithoutTheirResultsOrHoldingNoModel)
{
    namespace fs = std::filesystem;
    const TempFolder tmp;
    const fs::path model = tmp.path / "pipe.xbw";
    fs::copy_file(fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw", model);
    std::ostringstream log;
    const Xeb::CAnalyseFileResult run = Xeb::AnalyseFileWithoutWindow(model.string(), log);
    ASSERT_TRUE(run.ok) << log.str();
    std::ifstream in(run.savedPath, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    const auto results = whole.find("MODULE 206200");
    ASSERT_NE(results, std::string::npos);
    const auto resultsEnd = whole.find("\nEND\n", results);
    ASSERT_NE(resultsEnd, std::string::npos);
    std::string spoiltAfter = whole;
    spoiltAfter.insert(resultsEnd + 5, "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n");

    // A stored result that is not finite in a completed increment: the results are not whole.
    std::string notFinite;
    {
        Vexal::Data::XebData m;
        ASSERT_TRUE(Vexal::Data::ReadXebDataFile(run.savedPath, m).ok);
        m.m_vResults.front().m_vNodeResults[2].m_dMoment = std::numeric_limits<double>::quiet_NaN();
        std::ostringstream text;
        ASSERT_TRUE(Vexal::Data::WriteXebData(text, m, false).ok);
        notFinite = text.str();
    }

    // A model never analysed whose open warns of a field it does not read.
    std::string unreadField;
    {
        std::ifstream src(fs::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw",
                          std::ios::binary);
        unreadField.assign(std::istreambuf_iterator<char>(src), {});
        const std::string load = "1 1 ( 150000 0 0 ) 1 1 ;";
        const auto at = unreadField.find(load);
        ASSERT_NE(at, std::string::npos);
        unreadField.replace(at, load.size(), "1 1 ( 150000 0 0 ) 1 1 7 ;");
    }

    // An analysed file a script edited: a line between its modules (it names nothing the
    // model holds); a second loads block appended, of another force (the model holds the
    // last); the results block given twice.
    std::string lineBetween = whole;
    lineBetween.insert(lineBetween.find("MODULE", lineBetween.find("MODULE") + 6),
                       "a line a script left here\n");
    const auto block = [&whole](const std::string& header)
    {
        const auto at = whole.find(header);
        return whole.substr(at, whole.find("\nEND\n", at) + 5 - at);
    };
    std::string loadsTwice = whole + block("MODULE 206050 ");
    {
        const std::string force = "( 150000 0 0 )";
        const auto at = loadsTwice.rfind(force);
        ASSERT_NE(at, std::string::npos);
        loadsTwice.replace(at, force.size(), "( 300000 0 0 )");
    }
    const std::string resultsTwice = whole + block("MODULE 206200 ");
    // The analysed file stamped with another version: an older one's pile, entered by level, is
    // made again as it opens, and its results go; a newer one's are read as the file gives them.
    const auto stamped = [&whole](const std::string& version)
    {
        std::string t = whole;
        const auto at = t.find("\"Xeb\" \"20.0.0\"");
        EXPECT_NE(at, std::string::npos);
        t.replace(at, 16, "\"Xeb\" \"" + version + "\"");
        return t;
    };

    struct Case
    {
        const char* name;
        std::string text;
        int status;
        bool resultsShown;
        const char* says;
    };
    const Case cases[] = {
        {"whole.xbw", whole, 0, true, "Increment 1: converged"},
        {"module-after-results.xbw", spoiltAfter, 2, false, "were set aside"},
        {"cut-in-results.xbw", whole.substr(0, (results + resultsEnd) / 2), 2, false,
         "could be read only in part"},
        {"not-finite.xbw", notFinite, 2, false,
         "The model holds no results: those in the file were not whole and were dropped"},
        {"unread-field.xbw", unreadField, 2, false,
         "1 record holds fields after those this version reads"},
        {"line-between.xbw", lineBetween, 0, true, "line 5: a line a script left here"},
        // (The results no longer carry the model's loads: they are no results of it.)
        {"loads-twice.xbw", loadsTwice, 2, false,
         "The model holds no results: those in the file were not whole and were dropped (above); "
         "analyse it again."},
        {"results-twice.xbw", resultsTwice, 2, false,
         "the module \"Xeb Results\" more than once: the model holds the last of them"},
        // Its titles taken out: read in part, its results set aside (they belong to the whole).
        {"without-titles.xbw", whole.substr(whole.find("MODULE", whole.find("MODULE") + 6)), 2,
         false, "Skipping Titles module"},
        {"older.xbw", stamped("19.3.0"), 2, false,
         "The model holds no results: those in the file were deleted, since the file was written "
         "by version 19.3.0 of Xeb, whose pile is made again from its levels as it opens; "
         "analyse it again."},
        {"newer.xbw", stamped("99.0.0"), 0, true,
         "This file was written by version 99.0.0 of Xeb which is later than this one.\nReading "
         "it may lead to unpredictable errors.\n"},
        {"words.xbw", "This is a letter, not a model.\n", 2, false, ""},
        {"empty.json", "{}", 2, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = tmp.path / c.name;
        std::ofstream(path, std::ios::binary) << c.text;
        std::string out;
        EXPECT_EQ(PrintResultSummary(path.string(), out), c.status) << out;
        EXPECT_EQ(out.find("Maximum deflection") != std::string::npos, c.resultsShown) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // Nothing said that the summary does not do: results it shows are not removed, and an
        // analysed file is not one never analysed.
        EXPECT_EQ(out.find("any results will be removed"), std::string::npos) << out;
        if (c.text.find("MODULE 206200 ") != std::string::npos)
            EXPECT_EQ(out.find("has not been analysed"), std::string::npos) << out;
    }

    // The batch tool analyses such a model afresh.
    const fs::path path = tmp.path / "not-finite.xbw";
    std::ostringstream batchLog;
    const Xeb::CAnalyseFileResult again = Xeb::AnalyseFileWithoutWindow(path.string(), batchLog);
    EXPECT_TRUE(again.ok) << batchLog.str();
    EXPECT_GT(again.increments, 0);
}

namespace
{
// The figure and level of one line of the summary ("  Maximum moment  -2664.200 kNm  at level
// 1.00 m"); false when there is no such line.
bool SummaryFigure(const std::string& text, const std::string& name, double& value, double& level)
{
    const auto at = text.find("  " + name + " ");
    if (at == std::string::npos) return false;
    std::istringstream line(text.substr(at + name.size() + 2));
    std::string unit, word1, word2;
    line >> value >> unit >> word1 >> word2 >> level;
    return word1 == "at" && word2 == "level" && !line.fail();
}

double Largest(double min, double max)
{
    return std::fabs(max) > std::fabs(min) ? max : min;
}
} // namespace

// Under every condition of the pile's head the summary and the model's envelopes give the largest
// deflection, moment and shear of the stored profile, the moment just below a node included: where
// the head is restrained or carries a moment, the moment steps there and the largest moment is the
// one below the head.
TEST(ResultSummary, ExtremesOfEveryHeadConditionAreThoseOfTheStoredProfile)
{
    const TempFolder tmp;
    const std::vector<XebTest::HeadCondition> cases = XebTest::AnalysedHeadConditions(tmp.path);
    ASSERT_EQ(cases.size(), 5u);
    int below = 0;
    for (const XebTest::HeadCondition& c : cases)
    {
        SCOPED_TRACE(c.name);
        below += c.momentBelowANode;
        Vexal::Data::XebData m;
        ASSERT_TRUE(Vexal::Data::ReadXebDataFile(c.path, m).ok);
        ASSERT_FALSE(m.m_vResults.empty());
        const double kNm = 1e-3, mm = 1e3, kN = 1e-3;
        auto level = [&](int node)
        { return m.m_vNodes[static_cast<std::size_t>(node)].GetLevel(); };

        std::string out;
        EXPECT_EQ(PrintResultSummary(c.path.string(), out), 0) << out;
        const struct
        {
            const char* name;
            double value, factor, level;
        } lines[] = {{"Maximum deflection", c.deflection, mm, level(c.deflectionNode)},
                     {"Maximum moment", c.moment, kNm, level(c.momentNode)},
                     {"Maximum shear", c.shear, kN, level(c.shearNode)}};
        for (const auto& l : lines)
        {
            double value = 0.0, at = 0.0;
            ASSERT_TRUE(SummaryFigure(out, l.name, value, at)) << out;
            EXPECT_NEAR(value, l.value * l.factor, 0.0005) << l.name << "\n" << out;
            EXPECT_NEAR(at, l.level, 0.005) << l.name << "\n" << out;
        }

        // The model's envelopes, which the plot and the automation methods read.
        const int k = static_cast<int>(m.m_vResults.size()) - 1;
        EXPECT_EQ(Largest(m.GetMinMoment(-1, k), m.GetMaxMoment(-1, k)), c.moment);
        EXPECT_EQ(Largest(m.GetMinShear(-1, k), m.GetMaxShear(-1, k)), c.shear);
        EXPECT_EQ(Largest(m.GetMinDeflection(-1, k), m.GetMaxDeflection(-1, k)), c.deflection);
    }
    // The restrained head, the head moment, the fixed head and the moment below the head.
    EXPECT_EQ(below, 4);
}
