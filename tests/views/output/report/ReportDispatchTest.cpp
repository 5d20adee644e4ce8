/*
 * Tests how the report writer chooses and orders its blocks from a context that Ctx builds out of
 * an output item, a set of switches and an automation flag. Each test edits the fixture's model m,
 * writes a report through Doc or WriteReport, and checks the headings, lines or table rows of the
 * parsed ReportDoc. Other tests cover the calculated P-y curves block, row striping, escaping of
 * user text in HTML, the titles table, the section order shared by the input report and the
 * switches, and how a document's report context reads the preferences.
 */
#include "tests/document/DocFixture.h"
#include "tests/views/output/report/ReportFixture.h"
#include "views/output/report/ReportFormat.h"
#include <map>

using namespace Vexal;
using Strings = std::vector<std::string>;

TEST_F(ReportModel, DispatcherWritesTheBlocksOfTheItemAndSwitchesInTheFixedOrder)
{
    // Notes text, the Kq/Kc flag, one groundwater row and one load increment give the notes,
    // Kq/Kc, groundwater and results blocks content, so the cases below can expect their headings.
    m.m_Titles.SetNotes("check the toe");
    m.m_vSoils[0].m_bCalcKqKc = true;
    m.m_vWater.emplace_back(0.0, 0.0, 9810.0);
    AddIncrement(0.01);
    struct Case
    {
        int item;
        std::vector<int> switches;
        bool automation;
        Strings headings;
    };
    const Strings allInput{"Titles",
                           "General Data",
                           "Convergence Control",
                           "Soil Data",
                           "Calculated Kq and Kc Values",
                           "Sections",
                           "Pile Properties",
                           "Geometry and Initial state"};
    const Strings results{"Output for load increment 1", "EXTREME values so far:-"};
    Strings all = allInput;
    all.insert(all.end(), results.begin(), results.end());
    // Item 99 names no report item, so like ReportNodeLevels with no switches it must produce
    // nothing at all.
    const Case cases[] = {
        {ReportNodeLevels, {}, false, {}},
        {99, {}, false, {}},
        {ReportNodeLevels, {SwitchNotes}, false, {"Notes"}},
        {ReportSoil, {}, false, {"Soil Data", "Calculated Kq and Kc Values"}},
        {ReportNone, {SwitchSoil}, false, {"Soil Data", "Calculated Kq and Kc Values"}},
        // Set in any order, written in the fixed order.
        {ReportNone,
         {SwitchGeometry, SwitchPileProperties, SwitchGeneral, SwitchSections},
         false,
         {"General Data", "Sections", "Pile Properties", "Geometry and Initial state"}},
        {ReportGroundwater, {}, false, {"Groundwater"}},
        {ReportAllInput, {}, false, allInput}, // no groundwater in all input
        {ReportResults, {}, false, results},
        {ReportAllInputAndResults, {}, false, all},
        // The results switch counts only for the automation server.
        {ReportNone, {SwitchResults}, false, {}},
        {ReportNone, {SwitchResults}, true, results},
        // An item and a switch for the same block: written once.
        {ReportGeneral, {SwitchGeneral}, false, {"General Data"}},
    };
    for (const Case& c : cases)
    {
        const ReportDoc d = Doc(Ctx(c.item, c.switches, c.automation));
        EXPECT_EQ(Headings(d), c.headings) << "item " << c.item;
        // An empty heading list must also mean no blocks, so no untitled text can slip out of an
        // item that writes nothing.
        if (c.headings.empty()) EXPECT_TRUE(d.blocks.empty()) << "item " << c.item;
    }
    // With only the notes switch, the first line written is the notes text set above.
    EXPECT_EQ(Lines(Doc(Ctx(ReportNodeLevels, {SwitchNotes})))[0], "check the toe");
}

TEST_F(ReportModel, CalculatedCurvesPrecedeTheResultsOnlyWithGeneratedCurves)
{
    AddIncrement(0.01);
    // One P-y curve entry per node, so generated curves can be written once the soil model asks
    // for them.
    m.m_vPYCurves.resize(m.m_vNodes.size());
    const auto firstLine = [&]
    {
        Strings l = Lines(Doc(Ctx(ReportResults)));
        return l.empty() ? std::string() : l[0];
    };
    // With the model's default soil settings, no curves block leads the results.
    EXPECT_NE(firstLine(), "CALCULATED Soil P-y curves");
    m.m_General.m_nSoilModel = 2;
    m.m_vSoils[0].SetSoilType(Vexal::Data::SoilType::SoftClay);
    const ReportDoc d = Doc(Ctx(ReportResults));
    ASSERT_FALSE(d.blocks.empty());
    // The curves block is not a heading: Headings still starts with the increment heading, so it
    // lies outside the heading list.
    EXPECT_EQ(d.blocks[0].Text(), "CALCULATED Soil P-y curves");
    EXPECT_EQ(Headings(d)[0], "Output for load increment 1");
}

TEST_F(ReportModel, StripesFallOnEvenRecordsAndNeverOnHeadingRows)
{
    for (int i = 0; i < 3; ++i)
        m.m_vSurcharges.emplace_back();
    auto c = Ctx(ReportSurcharges);
    c.stripes = true;
    const std::string markup = WriteReport(c);
    const ReportDoc doc = ReportDoc::Parse(markup); // the table below lives in it
    const ReportBlock* t = TableAfter(doc, "Surcharges");
    ASSERT_TRUE(t);
    // Three surcharges give five rows: two heading rows, then three records.
    ASSERT_EQ(t->rows.size(), 5u);
    std::vector<bool> striped;
    for (const auto& r : t->rows)
        striped.push_back(r.striped);
    // The records at rows 2, 3 and 4 are records 0, 1 and 2, and only the even ones, 0 and 2,
    // carry the stripe.
    EXPECT_EQ(striped, (std::vector<bool>{false, false, true, false, true}));
    // The tags sit just outside the row marks.
    EXPECT_NE(markup.find(std::string("<backcolor>") + std::string(ReportMarkup::kRow)),
              std::string::npos);
    EXPECT_NE(markup.find(std::string("</backcolor>") + std::string(ReportMarkup::kRowEnd)),
              std::string::npos);
    // Without the setting no row is striped.
    const ReportDoc plain = Doc(Ctx(ReportSurcharges));
    for (const auto& r : TableAfter(plain, "Surcharges")->rows)
        EXPECT_FALSE(r.striped);
}

TEST_F(ReportModel, HostileTitlesAndNamesShowLiterally)
{
    // Markup characters in a title and a section name test whether user text can alter the
    // report's structure.
    m.m_Titles.SetJobTitle("<b>Pier & deck</table>");
    m.m_vSections[0].SetName("<sub>S1</sub>");
    const ReportDoc d = Doc(Ctx(ReportAllInput));
    const std::string text = d.Text();
    EXPECT_NE(text.find("<b>Pier & deck</table>"), std::string::npos);
    EXPECT_NE(text.find("<sub>S1</sub>"), std::string::npos);
    const std::string html = d.Html();
    // Html escapes &, < and > in user text, while Text gives it verbatim.
    EXPECT_NE(html.find("&lt;b&gt;Pier &amp; deck&lt;/table&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<b>Pier"), std::string::npos);
    // The geometry table still follows: nothing broke the structure.
    EXPECT_EQ(Headings(d).back(), "Geometry and Initial state");
}

TEST_F(ReportModel, TheTitlesTableGivesTheCheckerAndTheDateChecked)
{
    m.m_Titles.SetInitials("C.D.");
    m.m_Titles.SetChecker("A.B.");
    m.m_Titles.SetDateChecked("01-Jan-2026");
    const ReportDoc d = Doc(Ctx(ReportAllInput));
    const auto* titles = TableAfter(d, "Titles");
    ASSERT_NE(titles, nullptr);
    std::map<std::string, std::string> rows;
    for (const auto& r : titles->rows)
        if (r.cells.size() == 2) rows[r.cells[0].Text()] = r.cells[1].Text();
    EXPECT_EQ(rows["Initials:"], "C.D.");
    EXPECT_EQ(rows["Checker:"], "A.B.");
    EXPECT_EQ(rows["Date Checked:"], "01-Jan-2026");
}

// The input report and the report of the switches run down one list of sections: the
// pushover data of a pushover analysis stand before the applied loads in both.
TEST_F(ReportModel, InputReportAndSwitchesFollowOneSectionOrder)
{
    // Analysis type 1 is the pushover analysis, whose data should appear in the input report.
    m.m_General.m_nAnalysisType = 1;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.05, 1, 2);
    Data::RuzLoadData load;
    load.m_nNode = 1;
    load.SetForce(1000.0);
    m.m_vLoads.push_back(load);
    const Strings input = Headings(Doc(Ctx(ReportAllInput)));
    // The titles item with every input switch must yield the same headings, in the same order, as
    // the all-input item.
    const Strings switched = Headings(Doc(Ctx(
        ReportTitles, {SwitchGeneral, SwitchConvergence, SwitchSoil, SwitchSections,
                       SwitchPileProperties, SwitchPushoverData, SwitchLoads, SwitchGeometry})));
    EXPECT_EQ(input, switched);
    const auto at = [&](const char* h)
    { return std::find(input.begin(), input.end(), h) - input.begin(); };
    EXPECT_LT(at("Pushover data"), at("Applied Loads and Displacements"));
    // A standard analysis leaves its pushover data out of the input report.
    m.m_General.m_nAnalysisType = 0;
    const Strings standard = Headings(Doc(Ctx(ReportAllInput)));
    EXPECT_EQ(std::count(standard.begin(), standard.end(), "Pushover data"), 0);
}

// The report of a document takes its number formats from the program's preferences as they
// are when it is written (the Preferences pane edits that object in place).
using ReportPreferences = DocFixture;
TEST_F(ReportPreferences, TheDocumentsReportFollowsThePreferencesOfItsContext)
{
    // The defaults give 3 decimals and 6 significant figures. The preferences are read when each
    // context is made, so contexts made after the edit take 1 and 3.
    const ReportContext before = MakeReportContext(*doc, false, false);
    EXPECT_EQ(before.decimal.Decimals(), 3);
    EXPECT_EQ(before.engineering.SignificantFigures(), 6);
    ctx.prefs.reportDecimalPlaces = 1;
    ctx.prefs.reportSignificantFigures = 3;
    const ReportContext after = MakeReportContext(*doc, false, false);
    EXPECT_EQ(after.decimal.Decimals(), 1);
    EXPECT_EQ(after.engineering.SignificantFigures(), 3);
}
