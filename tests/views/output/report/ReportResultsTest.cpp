#include "tests/document/HeadConditions.h"
#include "tests/document/TempFolder.h"
#include "tests/views/output/report/ReportFixture.h"

#include <algorithm>
#include <clocale>

using namespace Vexal;
using Strings = std::vector<std::string>;

namespace
{
const char* const kNotConverged =
    "- The file is not completely converged till the specified tolerance limit. \n";

bool Has(const Strings& lines, const std::string& s)
{
    return std::find(lines.begin(), lines.end(), s) != lines.end();
}
} // namespace

TEST_F(ReportModel, NotConvergedLineFollowsAnIncrementWhosePressureErrorExceedsTheTolerance)
{
    m.m_Converge.m_dPressureTolerance = 100.0; // Pa: 0.1 in the engine's kPa
    AddIncrement(0.01).m_vMessages = {"   1\t   0.52\t3\t 0.0100\t   5.00",
                                      "   2\t   0.01\t3\t 0.0001\t   0.05"};
    AddIncrement(0.02).m_vMessages = {"   1\t   0.52\t3\t 0.0100\t   5.00",
                                      "  50\t   0.01\t3\t 0.0001\t   0.25"};
    // A last line that is not an iteration line: no check.
    AddIncrement(0.03).m_vMessages = {"Analysis finished for increment 3"};

    auto check = [&]
    {
        const ReportDoc d = Doc(Ctx(ReportResults));
        std::vector<int> notes; // increment of each not-converged line
        int k = 0;
        for (const auto& b : d.blocks)
        {
            if (b.kind == ReportBlock::Heading &&
                b.Text().rfind("Output for load increment", 0) == 0)
                ++k;
            if (b.kind == ReportBlock::Line && b.Text() == kNotConverged) notes.push_back(k);
        }
        EXPECT_EQ(notes, (std::vector<int>{2}));
        const ReportBlock* it = TableAfter(d, "Output for load increment 1");
        ASSERT_TRUE(it);
        EXPECT_EQ(RowTexts(it->rows[0]), (Strings{"Iteration", "Max Inc Disp", "at node",
                                                  "Disp error", "Pressure error"}));
        EXPECT_EQ(it->widths, (std::vector<int>{8, 4, 5, 8, 8}));
        // The figures of a result read from a file stand in the table, one row each.
        ASSERT_EQ(it->rows.size(), 4u);
        EXPECT_EQ(RowTexts(it->rows[3]), (Strings{"2", "0.01", "3", "0.0001", "0.05"}));
        // The third increment's line is no iteration line: it stays a line of its own.
        EXPECT_TRUE(Has(Lines(d), "Analysis finished for increment 3"));
        EXPECT_FALSE(Has(Lines(d), "   2\t   0.01\t3\t 0.0001\t   0.05"));
    };
    check();
    // The iteration lines are read back with a '.' whatever the locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name))
        {
            check();
            std::setlocale(LC_ALL, "C");
            break;
        }
}

// An increment kept at the iteration limit (two lines of its last iteration: the line at
// the limit and the final pass) says so in its heading; a converged one does not, nor one
// that converged at the limit's iteration (one line of it).
TEST_F(ReportModel, IncrementHeadingSaysNotConvergedAtTheIterationLimit)
{
    AddIncrement(0.01).m_vMessages = {"  20\t   0.52\t3\t 0.0100\t   5.00",
                                      "  50\t   0.01\t3\t 0.0001\t   0.05"};
    AddIncrement(0.02).m_vMessages = {"  20\t   0.52\t3\t 0.0100\t   5.00",
                                      "  50\t   0.01\t3\t 2.4400\t   0.25",
                                      "  50\t   0.01\t3\t 2.4400\t   0.20"};
    Strings headings;
    for (const auto& b : Doc(Ctx(ReportResults)).blocks)
        if (b.kind == ReportBlock::Heading && b.Text().rfind("Output for", 0) == 0)
            headings.push_back(b.Text());
    EXPECT_EQ(headings,
              (Strings{"Output for load increment 1",
                       "Output for load increment 2: not converged at the iteration limit"}));
}

// The engine's figures, kept in stored units, are shown in the user's units with their
// labels; values far below the shown unit keep their significant figures (never 0), none
// in scientific notation; the termination message follows the table as a line.
TEST_F(ReportModel, IterationHistoryRowsFollowTheUsersUnitsAndNumberFormat)
{
    ASSERT_TRUE(m.Units().SetUnitString(DIM_DISPLACEMENT, "in"));
    ASSERT_TRUE(m.Units().SetUnitString(DIM_PRESSURE, "psf"));
    m.m_Converge.m_dPressureTolerance = 1.0; // Pa
    Data::RuzXebResult& r = AddIncrement(0.01);
    // As the engine keeps them: 1 in, a displacement error of 0.5 in and 2 psf; then a
    // converged row whose errors are far below the shown precision.
    r.m_vMessages = {"text in the units of the run", "text", "No convergence after 2"};
    r.m_vIterations = {{1, 0.0254, 3, 0.0127, 95.760518, 0}, {2, -2.54e-9, 4, 3.2e-12, 1e-9, 1}};
    const ReportDoc d = Doc(Ctx(ReportResults));
    const ReportBlock* it = TableAfter(d, "Output for load increment 1");
    ASSERT_TRUE(it);
    ASSERT_EQ(it->rows.size(), 4u);
    EXPECT_EQ(RowTexts(it->rows[1]), (Strings{"", "[in]", "", "[in]", "[psf]"}));
    EXPECT_EQ(RowTexts(it->rows[2]), (Strings{"1", "1", "3", "0.5", "2"}));
    EXPECT_EQ(RowTexts(it->rows[3]),
              (Strings{"2", "-0.0000001", "4", "0.000000000125984", "0.0000000000208854"}));
    const Strings lines = Lines(d);
    EXPECT_TRUE(Has(lines, "No convergence after 2"));
    EXPECT_FALSE(Has(lines, "text in the units of the run"));
    // The last message is no iteration line: no convergence note.
    EXPECT_FALSE(Has(lines, kNotConverged));
}

TEST_F(ReportModel, IterationFiguresOfAVerySmallValueStayInPlainNotation)
{
    m.m_vResults.clear();
    Data::RuzXebResult& r = AddIncrement(0.01);
    r.m_vMessages = {"line"};
    r.m_vIterations = {{1, 0.00012345678, 2, 0.0, 0.0, 0}}; // 0.12345678 mm
    ReportContext c = Ctx(ReportResults);
    c.engineering.SetSignificantFigures(3);
    const ReportDoc d = Doc(c);
    const ReportBlock* it = TableAfter(d, "Output for load increment 1");
    ASSERT_TRUE(it);
    EXPECT_EQ(RowTexts(it->rows[2])[1], "0.123");
    c.decimal.SetDecimalPlaces(6, true);
    r.m_vIterations[0].maxIncrementalDisp = 1.234e-8; // 0.00001234 mm
    const ReportDoc d2 = Doc(c);
    const ReportBlock* small = TableAfter(d2, "Output for load increment 1");
    ASSERT_TRUE(small);
    EXPECT_EQ(RowTexts(small->rows[2])[1], "0.0000123");
}

// Iteration errors far below the unit shown keep their figures, so that they can be
// compared with the tolerance printed above the table: none reads "0".
TEST_F(ReportModel, IterationErrorsBelowTheShownUnitNeverPrintAsZero)
{
    struct Case
    {
        const char* unit;
        double dispError; // m
        const char* text;
    };
    const Case cases[] = {{"m", 2.5e-7, "0.00000025"},
                          {"in", 1.27e-6, "0.00005"},
                          {"mm", 2.5e-7, "0.00025"},
                          {"mm", 0.0, "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unit);
        m.m_vResults.clear();
        Data::RuzXebResult& r = AddIncrement(0.01);
        r.m_vMessages = {"line"};
        r.m_vIterations = {{20, 0.001, 2, c.dispError, 0.0, 0}};
        ASSERT_TRUE(m.Units().SetUnitString(DIM_DISPLACEMENT, c.unit));
        ReportContext ctx = Ctx(ReportResults);
        ctx.engineering.SetSignificantFigures(3);
        const ReportDoc d = Doc(ctx);
        const ReportBlock* it = TableAfter(d, "Output for load increment 1");
        ASSERT_TRUE(it);
        EXPECT_EQ(RowTexts(it->rows[2])[3], c.text);
    }
}

TEST_F(ReportModel, TerminationEndsTheResultsWithTheEngineMessage)
{
    struct Case
    {
        int code;
        const char* message; // null: no line of its own
    };
    const Case cases[] = {{1, "** Data error **"},
                          {2, " ** Failed to invert pile stiffness matrix **"},
                          {3, " ** Failed to invert total stiffness matrix **"},
                          {4, nullptr}};
    for (const Case& c : cases)
    {
        m.m_vResults.clear();
        AddIncrement(0.01);
        AddIncrement(0.02, c.code).m_vMessages = {"   1\t   0.52\t3\t 0.0100\t   0.01",
                                                  "Deflection limit exceeded"};
        AddIncrement(0.03);
        m.m_General.m_nAnalysisType = 1; // a pushover table would follow a finished run
        m.m_vPushoverResults.emplace_back();
        const ReportDoc d = Doc(Ctx(ReportResults));
        const Strings h = Headings(d);
        EXPECT_EQ(h, (Strings{"Output for pushover point 1", "EXTREME values so far:-",
                              "Output for pushover point 2"}))
            << c.code;
        const Strings lines = Lines(d);
        if (c.message)
        {
            EXPECT_EQ(lines.back(), c.message);
        }
        else
        {
            EXPECT_EQ(lines.back(), "Deflection limit exceeded");
        }
        // Nothing after the iteration history of the failed increment but its message.
        EXPECT_EQ(d.blocks.back().kind, ReportBlock::Blank);
        m.m_General.m_nAnalysisType = 0;
        m.m_vPushoverResults.clear();
    }
}

// Termination code 3 stands for two things: a total stiffness that failed to factorise, and
// one that was factorised but refused for its condition estimate. The report adds "Failed
// to invert" only where a factorisation failed, as the run's own message lines tell;
// results of older programs (the line before the refusal, or no lines at all) read so too.
TEST_F(ReportModel, FailedToInvertStandsOnlyWhereAFactorisationFailed)
{
    const std::string failed = " ** Failed to invert total stiffness matrix **";
    const std::string refused = "The total stiffness cannot be solved to sound precision with "
                                "5000 nodes (condition estimate 7.1e+15, limit 1.0e+15): use at "
                                "most 4012 nodes";
    const std::string none = "The total stiffness cannot be solved to sound precision with 1000 "
                             "nodes (condition estimate 3.2e+18, limit 1.0e+15), nor with fewer: "
                             "no smaller node count tried could be; check the bending stiffness "
                             "of the sections against the soil springs and restraints";
    const std::string unfactorised =
        "The total stiffness cannot be solved to sound precision with 2000 nodes (it could not "
        "be factorised; the same pile with 1000 nodes gives a condition estimate of 8.6e+15, "
        "limit 1.0e+15): use at most 525 nodes";
    const std::string older = "The total stiffness cannot be solved to sound precision with 5000 "
                              "nodes (condition estimate 2.3e+15, limit 1.0e+15): use fewer nodes";
    struct Case
    {
        const char* name;
        Strings messages;
        bool failedLine; // the report ends with its own "Failed to invert" line
    };
    const Case cases[] = {
        {"refused for precision", {refused}, false},
        {"refused, no count", {none}, false},
        {"an older program's refusal", {failed, older}, false},
        {"factorisation failed", {failed, unfactorised}, true},
        {"failed in a rebuild", {"   1\t   0.52\t3\t 0.0100\t   0.01", failed}, true},
        {"a file without lines", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m.m_vResults.clear();
        AddIncrement(0.01, 3).m_vMessages = c.messages;
        m.m_vResults.back().m_vNodeResults.clear();
        const Strings lines = Lines(Doc(Ctx(ReportResults)));
        ASSERT_FALSE(lines.empty());
        // The run's own lines, as they stand, then the report's line where it belongs.
        const std::size_t own =
            static_cast<std::size_t>(std::count(c.messages.begin(), c.messages.end(), failed));
        EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), failed)),
                  own + (c.failedLine ? 1 : 0));
        if (c.failedLine)
            EXPECT_EQ(lines.back(), failed);
        else
            EXPECT_EQ(lines.back(), c.messages.back());
    }
}

TEST_F(ReportModel, NodeRowsSecondRowMarksAndTheirNotesOncePerIncrement)
{
    Data::RuzXebResult& r = AddIncrement(0.01);
    r.m_vNodeResults[1].m_dShearBelow = 400.0;   // a point load at node 2
    r.m_vNodeResults[3].m_dMomentStep = 50.0;    // an applied moment at node 4
    r.m_vNodeResults[2].m_dShearBelow = 500.005; // below the 0.01 threshold
    r.m_vNodeResults[0].m_nState = 1;
    r.m_vNodeResults[2].m_nState = 1;
    r.m_vNodeResults[4].m_nState = 2;
    AddIncrement(0.01); // no marks in the second increment

    const ReportDoc d = Doc(Ctx(ReportResults));
    const ReportBlock* t = Tables(d)[0];
    ASSERT_EQ(t->columns, 8);
    // Title and unit rows, five nodes, two second rows.
    ASSERT_EQ(t->rows.size(), 2u + 5u + 2u);
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"1", "0", "10", "0.001", "1", "2", "0", "0.5", " P"}));
    EXPECT_EQ(RowTexts(t->rows[4]), (Strings{"2", "-1", "", "", "", "", "1", "0.4"}));
    EXPECT_EQ(RowTexts(t->rows[5])[8], " P");
    EXPECT_EQ(RowTexts(t->rows[7]), (Strings{"4", "-3", "", "", "", "", "2.95", "0.5"}));
    EXPECT_EQ(RowTexts(t->rows[8])[8], " *");

    const Strings lines = Lines(d);
    const std::string p =
        "- The letter \"P\" next to a result indicates that the effective earth pressure "
        "is greater than 0.99 times the passive limit, but within the convergence "
        "pressure limit.\n";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), p), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& s)
                            { return s.rfind("- The symbol \"*\"", 0) == 0; }),
              1);
    EXPECT_FALSE(Has(lines,
                     "- The symbol \"#\" next to a result indicates that the strong rock in which "
                     "the node is present has failed. Results should be treated with caution.\n"));
}

TEST_F(ReportModel, StrongRockMarkIsExplainedEvenWithoutOtherMarks)
{
    AddIncrement(0.01).m_vNodeResults[2].m_nState = 3;
    const Strings lines = Lines(Doc(Ctx(ReportResults)));
    EXPECT_TRUE(Has(lines,
                    "- The symbol \"#\" next to a result indicates that the strong rock in which "
                    "the node is present has failed. Results should be treated with caution.\n"));
}

TEST_F(ReportModel, ExtremesSoFarCoverOnlyTheIncrementsUpToTheCurrentOne)
{
    AddIncrement(0.002);
    AddIncrement(0.005);
    AddIncrement(0.003).m_vNodeResults[4].m_dShearBelow = -700.0;
    const ReportDoc d = Doc(Ctx(ReportResults));
    std::vector<Strings> values;
    bool next = false;
    for (const auto& b : d.blocks)
    {
        if (b.kind == ReportBlock::Heading)
            next = b.Text() == "EXTREME values so far:-";
        else if (next && b.kind == ReportBlock::Table)
        {
            ASSERT_EQ(b.rows.size(), 4u);
            EXPECT_EQ(b.rows[0].cells[0].span, 2);
            values.push_back(RowTexts(b.rows[3]));
            next = false;
        }
    }
    ASSERT_EQ(values.size(), 3u);
    // Deflections in mm: min, max.
    EXPECT_EQ(values[0][0], "2");
    EXPECT_EQ(values[0][1], "2");
    EXPECT_EQ(values[1][0], "2");
    EXPECT_EQ(values[1][1], "5");
    EXPECT_EQ(values[2][1], "5");
    // Shears, both sides of each node: the third increment's shear below.
    EXPECT_EQ(values[1][6], "0.5");
    EXPECT_EQ(values[2][6], "-0.7");
    // Moments both sides: 0 to 4000 N.m shown in kN.m.
    EXPECT_EQ(values[0][4], "0");
    EXPECT_EQ(values[0][5], "4");
}

TEST_F(ReportModel, RestraintForcesOnlyForTheRestraintsTheResultHolds)
{
    for (int node : {1, 3, 5})
    {
        Data::RuzPointData p;
        p.m_nNode = node;
        m.m_vRestraints.push_back(p);
    }
    Data::RuzXebResult& r = AddIncrement(0.01);
    r.m_vRestForces.resize(2);
    r.m_vRestForces[1].m_dForce = -1500.0;
    const ReportDoc d = Doc(Ctx(ReportResults));
    const ReportBlock* t = TableAfter(d, "RESTRAINT FORCES");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 4u);
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"2", "3", "-1.5", "0"}));
}

TEST_F(ReportModel, PushoverPointsTheirSentenceAndTheCurveTable)
{
    m.m_General.m_nAnalysisType = 1;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.05, 1, 2);
    nodeSections = {1, 2};
    AddIncrement(0.01);
    AddIncrement(0.02); // a point without pushover data (a corrupt file): no sentence, no crash
    std::vector<double> moments{1000.0, 2000.0};
    m.m_vPushoverResults.emplace_back(150000.0, 0.05, 0, moments, 0.002);
    std::vector<double> shortList{3000.0};
    m.m_vPushoverResults.emplace_back(160000.0, 0.06, 7, shortList, 0.003);

    const ReportDoc d = Doc(Ctx(ReportResults));
    EXPECT_EQ(Headings(d), (Strings{"Output for pushover point 1", "EXTREME values so far:-",
                                    "Output for pushover point 2", "EXTREME values so far:-",
                                    "Pushover curve point results"}));
    const Strings lines = Lines(d);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& s)
                            { return s.rfind("The load at node", 0) == 0; }),
              1);
    EXPECT_TRUE(Has(lines, "The load at node 1 is 150[kN] corresponding to a displacement of "
                           "50[mm] at node 2"));
    const ReportBlock* t = TableAfter(d, "Pushover curve point results");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columns, 8);
    EXPECT_EQ(RowTexts(t->rows[0]).back(), "Max Moment\nSection 2");
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"1", "2", "1", "50", "150", "0.002", "1", "2"}));
    // Unknown target and a short moment list: empty cells.
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"2", "", "", "60", "160", "0.003", "3", ""}));
}

TEST_F(ReportModel, PushoverWithoutIncrementsWritesOnlyItsTableAndStandardWithoutResultsNothing)
{
    EXPECT_TRUE(Doc(Ctx(ReportResults)).blocks.empty());
    m.m_General.m_nAnalysisType = 1;
    EXPECT_TRUE(Doc(Ctx(ReportResults)).blocks.empty());
    std::vector<double> moments{1000.0};
    m.m_vPushoverResults.emplace_back(1000.0, 0.01, 0, moments, 0.0);
    EXPECT_EQ(Headings(Doc(Ctx(ReportResults))), (Strings{"Pushover curve point results"}));
}

TEST_F(ReportModel, ValuesAreInTheUnitTheirColumnLabelShows)
{
    // Units chosen independently: kN forces, but moments in N.m and loads per length in N/m.
    ASSERT_TRUE(m.Units().SetUnitString(DIM_MOMENT, "N.m"));
    ASSERT_TRUE(m.Units().SetUnitString(DIM_FORCE_PER_LENGTH, "N/m"));
    AddIncrement(0.01);
    Data::RuzPointData restraint;
    restraint.m_nNode = 2;
    restraint.SetLateralStiffness(5000.0);
    m.m_vRestraints.push_back(restraint);
    const ReportDoc d = Doc(Ctx(ReportResults, {SwitchRestraints}, true));
    const ReportBlock* nodes = TableAfter(d, "Output for load increment 1");
    ASSERT_TRUE(nodes);
    EXPECT_EQ(RowTexts(nodes->rows[1])[6], "[Nm]");
    EXPECT_EQ(RowTexts(nodes->rows[3])[6], "1000"); // 1000 N.m at node 2
    const ReportBlock* r = TableAfter(d, "Restraints");
    ASSERT_TRUE(r);
    EXPECT_EQ(RowTexts(r->rows[1])[2], "[N/m]");
    EXPECT_EQ(RowTexts(r->rows[2])[2], "5000");
}

namespace
{
// The value row of the last table of extremes: deflections, rotations, moments and shears,
// each its minimum and maximum.
std::vector<double> LastExtremesRow(const ReportDoc& d)
{
    std::vector<double> row;
    bool next = false;
    for (const auto& b : d.blocks)
    {
        if (b.kind == ReportBlock::Heading)
            next = b.Text() == "EXTREME values so far:-";
        else if (next && b.kind == ReportBlock::Table && b.rows.size() == 4)
        {
            row.clear();
            for (const auto& c : b.rows[3].cells)
                row.push_back(std::stod(c.Text()));
            next = false;
        }
    }
    return row;
}
} // namespace

// Under every condition of the pile's head the extremes after the last increment are those of
// the stored profile, the moment just below a node (where it steps) included.
TEST(ReportExtremes, EveryHeadConditionGivesTheExtremesOfTheStoredProfile)
{
    const TempFolder tmp;
    const std::vector<XebTest::HeadCondition> cases = XebTest::AnalysedHeadConditions(tmp.path);
    ASSERT_EQ(cases.size(), 5u);
    for (const XebTest::HeadCondition& c : cases)
    {
        SCOPED_TRACE(c.name);
        Data::XebData m;
        ASSERT_TRUE(Data::ReadXebDataFile(c.path, m).ok);
        ReportContext ctx;
        ctx.model = &m;
        ctx.units = &m.Units();
        ctx.decimal.SetDecimalPlaces(6, true);
        ctx.outputItem = ReportResults;
        const std::vector<double> row = LastExtremesRow(ReportDoc::Parse(WriteReport(ctx)));
        ASSERT_EQ(row.size(), 8u);
        // Default units: mm, kNm and kN; the load grows with each increment, so the last
        // increment holds the extremes so far.
        const auto largest = [](double min, double max)
        { return std::fabs(max) > std::fabs(min) ? max : min; };
        EXPECT_NEAR(largest(row[0], row[1]), c.deflection * 1e3,
                    1e-5 * std::fabs(c.deflection * 1e3));
        EXPECT_NEAR(largest(row[4], row[5]), c.moment * 1e-3, 1e-5 * std::fabs(c.moment * 1e-3));
        EXPECT_NEAR(largest(row[6], row[7]), c.shear * 1e-3, 1e-5 * std::fabs(c.shear * 1e-3));
    }
}
