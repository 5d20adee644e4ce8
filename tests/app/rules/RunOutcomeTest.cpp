// The end of an analysis run as the user reads it, and the iteration log's columns.
#include "app/core/RunOutcome.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Xeb;

namespace
{
void ModelWithResults(Vexal::Data::XebData& m, int planned,
                      const std::vector<std::pair<int, std::string>>& runs)
{
    m.m_General.m_nIncrements = planned;
    for (const auto& [code, message] : runs)
    {
        Vexal::Data::RuzXebResult r;
        r.m_nTermination = code;
        r.m_vMessages.push_back("   1\t   0.52\t3\t 0.0100\t 12.00");
        if (!message.empty()) r.m_vMessages.push_back(message);
        m.m_vResults.push_back(r);
    }
}
} // namespace

TEST(RunOutcome, NamesEveryIncrementThatFailedOrWasNotReached)
{
    struct Case
    {
        const char* name;
        int planned;
        std::vector<std::pair<int, std::string>> runs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"all converged", 2, {{0, ""}, {0, ""}}, {"Analysis Complete"}},
        {"iteration limit in the last increment",
         2,
         {{0, ""}, {4, " ** Failed to converge at iteration 300 **"}},
         {"Analysis ended without a converged result for every increment:",
          "  Increment 2 did not converge: Failed to converge at iteration 300"}},
        {"singular matrix stops the run early",
         4,
         {{2, "Failed to invert pile stiffness matrix"}},
         {"Analysis ended without a converged result for every increment:",
          "  Increment 1 ended with termination code 2: Failed to invert pile stiffness matrix",
          "  Increments 2 to 4 were not analysed."}},
        {"nothing stored",
         1,
         {},
         {"Analysis ended without a converged result for every increment:",
          "  Increment 1 was not analysed."}},
    };
    for (const auto& c : cases)
    {
        Vexal::Data::XebData m;
        ModelWithResults(m, c.planned, c.runs);
        const RunOutcome o = OutcomeOfRun(m);
        EXPECT_EQ(o.Lines(), c.lines) << c.name;
        EXPECT_EQ(o.Sound(), c.lines.size() == 1) << c.name;
    }
}

// The engine accepts an increment at the iteration limit (code 0); its log then has the
// line at the limit and the line of the final pass.
TEST(RunOutcome, IncrementAcceptedAtTheIterationLimitIsNamed)
{
    Vexal::Data::XebData m;
    m.m_General.m_nIncrements = 3;
    m.m_Converge.m_nMaxIterations = 45;
    const std::vector<std::vector<std::string>> logs = {
        {"  20\t 1.00\t2\t 0.5000\t 3.00", "  45\t 1.20\t2\t 0.0000\t 0.00"}, // converged at 45
        {"  20\t 1.00\t2\t 0.5000\t 3.00", "  40\t 1.10\t2\t 0.4000\t 2.00",
         "  45\t 1.20\t2\t 0.3000\t 2.00", "  45\t 1.20\t2\t 0.3000\t 1.50"}, // at the limit
        {"45 lines of text", "45 more", "  45 no tab"}};                      // not log rows
    for (const auto& log : logs)
    {
        Vexal::Data::RuzXebResult r;
        r.m_vMessages = log;
        m.m_vResults.push_back(r);
    }
    const RunOutcome o = OutcomeOfRun(m);
    EXPECT_FALSE(o.Sound());
    ASSERT_EQ(o.problems.size(), 1u);
    EXPECT_EQ(o.problems[0].increment, 2);
    const std::vector<std::string> lines = o.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "  Increment 2: not converged at the iteration limit (45 iterations)");
    EXPECT_EQ(lines.back(), "    left: displacement error 0.3 mm and pressure error 1.5 kPa");
}

TEST(RunOutcome, PushoverHasNoPlannedIncrementCount)
{
    Vexal::Data::XebData m;
    ModelWithResults(m, 5, {{0, ""}});
    m.m_General.SetAnalysisType(Vexal::Data::AnalysisType::Pushover);
    EXPECT_TRUE(OutcomeOfRun(m).Sound());
}

TEST(IterationLog, RowsStandUnderTheHeadingsWithUnits)
{
    IterationLogUnits mm; // mm and kPa
    const std::string heading = IterationLogHeading(mm);
    const auto nl = heading.find('\n');
    ASSERT_NE(nl, std::string::npos);
    const std::string first = heading.substr(0, nl), second = heading.substr(nl + 1);
    EXPECT_NE(second.find("(mm)"), std::string::npos);
    EXPECT_NE(second.find("(kPa)"), std::string::npos);

    // Wide and narrow figures end at the same columns as the headings.
    const double rows[][5] = {{1, 0.000512, 3, 0.0123, 0.5}, {300, -1.25, 120, 1234.5, 98765.4}};
    for (const auto& v : rows)
    {
        const std::string row = IterationLogRow(v, mm);
        EXPECT_EQ(row.size(), first.size()) << row;
        EXPECT_EQ(row.find('\t'), std::string::npos);
        // Each heading word ends where its figure ends.
        for (const char* word : {"Iteration", "inc.", "Node", "Displacement", "Pressure"})
        {
            const auto end = first.find(word) + std::string(word).size();
            EXPECT_NE(row[end - 1], ' ') << word << " | " << row;
            if (end < row.size())
            {
                EXPECT_EQ(row[end], ' ') << word << " | " << row;
            }
        }
    }
    // The displacement in the chosen unit: 0.000512 m is 0.512 mm; the error from mm,
    // the pressure error from kPa.
    const double v[5] = {7, 0.000512, 3, 0.25, 1.5};
    EXPECT_NE(IterationLogRow(v, mm).find(" 0.512 "), std::string::npos) << IterationLogRow(v, mm);
    IterationLogUnits metres{"m", 1.0, "Pa", 1.0};
    const std::string r = IterationLogRow(v, metres);
    EXPECT_NE(r.find("0.00025"), std::string::npos) << r;
    EXPECT_NE(r.find("1500.000"), std::string::npos) << r;
}

// A figure that the column's decimals round to nothing keeps three significant figures:
// the run's -0.43 mm in m, a displacement error of 2e-6 mm, a pressure error of 2e-6 kPa.
TEST(IterationLog, ASmallFigureIsNeverShownAsZero)
{
    IterationLogUnits metres{"m", 1.0, "kPa", 0.001};
    const double v[5] = {3, -0.000427186, 7, 2e-6, 2e-6};
    const std::string r = IterationLogRow(v, metres);
    EXPECT_EQ(r, "        3"
                 "       -0.000427"
                 "     7"
                 "     0.000000002"
                 "        0.000002")
        << r;
    const double zero[5] = {3, 0.0, 7, 0.0, 0.0};
    EXPECT_EQ(IterationLogRow(zero, metres), "        3"
                                             "           0.000"
                                             "     7"
                                             "         0.00000"
                                             "           0.000");
}

// A figure too long for its column, or no number at all, still shows as itself: the row
// holds nothing but the five figures and their padding.
TEST(IterationLog, FiguresTooLongOrNotNumbersShowAsThemselves)
{
    IterationLogUnits mm;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double v[5] = {12, 1e70, 3, -std::numeric_limits<double>::infinity(), nan};
    EXPECT_EQ(IterationLogRow(v, mm), "       12"
                                      "       1.000e+73"
                                      "     3"
                                      "            -inf"
                                      "             nan");
}
