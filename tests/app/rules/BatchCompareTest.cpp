/*
 * Tests the comparison of stored stage results against freshly computed ones, and the batch driver
 * built on it. Stage builds one stage from (deflection, moment, shear) triples, and TwoStages
 * gives a pair of them. Each comparison test copies that pair into an old and a new list, alters
 * one value, then checks CompareResults' code (0 identical, -1 different) and the HTML report
 * text. FakeRunner replaces reading and reanalysing files, so RunBatch and UpdateBatch can be
 * driven by paths alone: a path containing "broken" fails, and one containing "drift" gets one
 * changed shear.
 */
#include "app/core/BatchCompare.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace Xeb;
using Vexal::Data::RuzXebNodeResult;
using Vexal::Data::RuzXebResult;

namespace
{
// One stage with one node per (deflection, moment, shear) triple.
RuzXebResult Stage(std::initializer_list<std::array<double, 3>> nodes, int termination = 7)
{
    RuzXebResult r;
    r.m_nTermination = termination;
    for (const auto& n : nodes)
    {
        RuzXebNodeResult nr;
        nr.m_dDeflection = n[0];
        nr.m_dMoment = n[1];
        nr.m_dShearAbove = n[2];
        // The shear below is the negated shear above, so a node's shear extremes are symmetric:
        // 900 above gives -900 below.
        nr.m_dShearBelow = -n[2];
        // Rotation is filled as a tenth of the deflection (0.010 gives 0.001), so comparing
        // rotations is not comparing zeros.
        nr.m_dRotation = n[0] * 0.1;
        r.m_vNodeResults.push_back(nr);
    }
    return r;
}

std::vector<RuzXebResult> TwoStages()
{
    // The second stage doubles the first, so the per-stage extremes differ and a row shows which
    // stages were read.
    return {Stage({{0.010, 1000.0, 500.0}, {0.002, -200.0, 100.0}}),
            Stage({{0.020, 2000.0, 900.0}, {0.004, -400.0, 200.0}})};
}

int Compare(const std::vector<RuzXebResult>& s, const std::vector<RuzXebResult>& t,
            std::string& report, const std::string& oldV = "19.0", const std::string& newV = "20.0")
{
    // Cleared first so that Has only finds text written by this one comparison.
    report.clear();
    return CompareResults(s, t, oldV, newV, report);
}

bool Has(const std::string& s, const std::string& part)
{
    return s.find(part) != std::string::npos;
}
} // namespace

TEST(BatchCompare, IdenticalWithinTolerance)
{
    auto s = TwoStages();
    auto t = TwoStages();
    // 2000 × 1.0009 = 2001.8, a relative change of 0.0009, just inside the 0.001 the test name
    // refers to.
    t[1].m_vNodeResults[0].m_dMoment = 2000.0 * 1.0009; // within 0.001 relative
    std::string r;
    EXPECT_EQ(Compare(s, t, r), 0);
    EXPECT_TRUE(Has(r, "Identical<br>\n"));
    EXPECT_FALSE(Has(r, "**Different**"));
    // Rows: extremes of all stages up to the last, in mm, kNm and kN.
    EXPECT_TRUE(Has(r, "<tr><td>19.0 (old)</td><td>2</td><td>7</td><td>2.0</td><td>20.0</td>"
                       "<td>-0.40</td><td>2.00</td><td>-0.90</td><td>0.90</td></tr>\n"))
        << r;
    // Worked row: deflections 0.002 (first stage) and 0.020 m give 2.0 and 20.0 mm; moments -400
    // and 2000 give -0.40 and 2.00 kNm; shears ±900 give ∓0.90 kN; the 7 is the termination code
    // Stage sets by default.
    EXPECT_TRUE(Has(r, "<td>20.0 (new)</td><td>2</td>"));
    // The third column is the stage's termination code; the headings carry the units.
    EXPECT_TRUE(Has(r, "<td>Termination code</td><td colspan=2>Disp [mm]</td>"
                       "<td colspan=2>Moment [kNm]</td><td colspan=2>Shear [kN]</td>"))
        << r;
    // rfind with start 0 only matches at position 0, so this checks that the report begins with
    // the table heading.
    EXPECT_EQ(
        r.rfind("<table border=\"2\" cellpadding=\"2\" cellspacing=\"2\"><tr><td>Version</td>", 0),
        0u);
}

TEST(BatchCompare, DifferentCases)
{
    struct Case
    {
        const char* what;
        std::function<void(std::vector<RuzXebResult>&, std::vector<RuzXebResult>&)> change;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every case changes one value in one list, and each one must turn the verdict to different.
    const Case cases[] = {
        {"moment beyond 0.001 in an early stage",
         [](auto&, auto& t) { t[0].m_vNodeResults[0].m_dMoment = 1000.0 * 1.0011; }},
        {"stored zero against a tiny new value",
         [](auto& s, auto& t)
         {
             // Rotations are zeroed in both lists first, because Stage derives them from
             // deflections and they would not be zero otherwise.
             for (auto* l : {&s, &t})
                 for (auto& st : *l)
                     for (auto& n : st.m_vNodeResults)
                         n.m_dRotation = 0.0;
             // Against a stored zero, even 1e-30 must count as a difference.
             t[0].m_vNodeResults[1].m_dRotation = 1e-30;
         }},
        {"moment step counts",
         [](auto&, auto& t) { t[1].m_vNodeResults[1].m_dMomentStep = 300.0; }},
        {"NaN in the new results",
         [nan](auto&, auto& t) { t[1].m_vNodeResults[0].m_dDeflection = nan; }},
        {"NaN in the stored results",
         [nan](auto& s, auto&) { s[0].m_vNodeResults[1].m_dShearBelow = nan; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto s = TwoStages();
        auto t = TwoStages();
        c.change(s, t);
        std::string r;
        EXPECT_EQ(Compare(s, t, r), -1);
        EXPECT_TRUE(Has(r, "**Different**<br>\n"));
        EXPECT_FALSE(Has(r, "Identical"));
    }
}

TEST(BatchCompare, StageCountsAndEmptyLists)
{
    std::string r;
    auto s = TwoStages();
    auto t = TwoStages();
    // The new list gets a third stage, a copy of its second, so every stage both lists have agrees
    // and only the stage counts differ.
    t.push_back(t.back());
    EXPECT_EQ(Compare(s, t, r), -1); // more new stages: compared stages agree, counts do not
    EXPECT_TRUE(Has(r, "(old)</td><td>2</td>"));
    EXPECT_FALSE(Has(r, "(new)</td>")); // the new list's last stage is never reached
    EXPECT_TRUE(Has(r, "**Different**<br>\n"));

    EXPECT_EQ(Compare({}, t, r), -1);
    EXPECT_TRUE(Has(r, "</table>19.0 (old) has no results.<br>\n**Different**<br>\n"));

    // Two empty lists of the same version give -1, yet the report states neither verdict, only
    // that both have no results.
    EXPECT_EQ(Compare({}, {}, r, "20.0", "20.0"), -1);
    EXPECT_TRUE(Has(r, "</table>Same version - 20.0 (old) has no results.<br>\n"
                       "20.0 (new) has no results.<br>\n"));
    EXPECT_FALSE(Has(r, "**Different**"));
    EXPECT_FALSE(Has(r, "Identical"));
}

namespace
{
class FakeRunner : public IBatchFileRunner
{
public:
    bool Reanalyse(const std::string& path, std::vector<RuzXebResult>& stored,
                   std::vector<RuzXebResult>& fresh, std::string& oldVersion,
                   std::string& error) override
    {
        // The path alone decides the outcome, so the driver can be tested without real model
        // files.
        if (path.find("broken") != std::string::npos)
        {
            error = "cannot read";
            return false;
        }
        stored = TwoStages();
        fresh = TwoStages();
        if (path.find("drift") != std::string::npos)
            fresh[0].m_vNodeResults[0].m_dShearAbove = 600.0;
        // The stored version equals ProgramVersion, which is why the folder report reads "Same
        // version".
        oldVersion = "20.0";
        return true;
    }
    std::string ProgramVersion() const override { return "20.0"; }
    bool AnalyseAndSave(const std::string& path, std::string& error) override
    {
        // The error is always set, but RunBatch or UpdateBatch should only report it when the call
        // returns false.
        error = "read only";
        return path.find("broken") == std::string::npos;
    }
};
} // namespace

TEST(BatchDriver, FolderReportAndVerdict)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs of the suite apart.
    fs::path dir = fs::temp_directory_path() / ("xeb-batch-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The .txt file must be left out while the upper-case .XBW and the .xbt are kept; the three
    // models come back sorted by name.
    for (const char* n : {"b.xbw", "a.XBW", "c.xbt", "notes.txt"})
        std::ofstream(dir / n) << "x";
    auto files = BatchFiles(dir.string());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files[0]).filename(), "a.XBW");
    EXPECT_EQ(fs::path(files[2]).filename(), "c.xbt");

    FakeRunner runner;
    std::string report;
    std::vector<std::string> seen;
    // The callback is called once per file, in list order, which seen is compared against.
    BatchOutcome ok =
        RunBatch(files, runner, report, [&](const std::string& p) { seen.push_back(p); });
    EXPECT_TRUE(ok.Passed());
    EXPECT_EQ(seen, files);
    EXPECT_TRUE(Has(report, "Same version - Identical<br>\n"));
    // "</body>\n</html>\n" is 16 characters, so the report must end with exactly the closing tags.
    EXPECT_EQ(report.substr(report.size() - 16), "</body>\n</html>\n");

    // One file of each kind: drift counts as different, broken as failed, and fine passes.
    BatchOutcome bad = RunBatch({"x/drift.xbw", "x/broken.xbw", "x/fine.xbw"}, runner, report);
    EXPECT_FALSE(bad.Passed());
    EXPECT_EQ(bad.different, 1);
    EXPECT_EQ(bad.failed, 1);
    EXPECT_TRUE(Has(report, "**Failed** : cannot read"));

    EXPECT_FALSE(RunBatch({}, runner, report).Passed()); // nothing tested is no pass

    // UpdateBatch counts both files, but only the broken one is failed.
    BatchOutcome upd = UpdateBatch({"x/a.xbw", "x/broken.xbw"}, runner, report);
    EXPECT_EQ(upd.files, 2);
    EXPECT_EQ(upd.failed, 1);
    EXPECT_TRUE(Has(report, "x/a.xbw : updated"));
    EXPECT_TRUE(Has(report, "x/broken.xbw : **Failed** : read only"));
    fs::remove_all(dir);
}
