// The protocol every record table shares, on the surcharge, load and soil tables of a
// real document: the blank-entry and results questions, the append row, the undo steps
// of stores, pastes and row operations, updates inside a store, and the pending row.

#include "tests/views/input/tables/TableFixture.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/LevelValueTables.h"
#include "views/input/tables/SoilTable.h"

#include <cmath>
#include <limits>

namespace
{

using namespace Xeb::Tables;
using Vexal::Data::RuzXebSurcharge;
using Xeb::MessageAnswer;
using Edit = TableCore::EditResult;
using Store = TableCore::StoreResult;

using Core = TableFixture;

RuzXebSurcharge Surcharge(double level, double pressure, double third)
{
    RuzXebSurcharge s;
    s.m_v3 = {level, pressure, third};
    return s;
}

TEST_F(Core, BlankEntryRetryKeepsEditingAndCancelKeepsTheStoredValue)
{
    Model().m_vSurcharges = {Surcharge(-2.0, 5000.0, 7.0)};
    auto& t = Open<SurchargeTable>();

    host.answers = {MessageAnswer::Retry};
    EXPECT_EQ(t.EditCell(1, SurchargeTable::FPressure, ""), Edit::Refused);
    EXPECT_EQ(host.messages, std::vector<std::string>{"A blank entry is not acceptable"});
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FPressure), "5.00"); // kPa
    EXPECT_FALSE(t.HasPending());

    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(t.EditCell(1, SurchargeTable::FPressure, "  "), Edit::Accepted);
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FPressure), "");
    EXPECT_EQ(t.EditCell(1, SurchargeTable::FLevel, "-3"), Edit::Accepted);
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), -3.0);
    EXPECT_EQ(Model().m_vSurcharges[0].GetPressure(), 5000.0); // the blank did not overwrite it
    EXPECT_EQ(Model().m_vSurcharges[0].m_v3[2], 7.0);          // nor the value without a column
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FPressure), "5.00");
}

TEST_F(Core, ResultsQuestionCancelReloadsTheRowAndKeepsTheResults)
{
    Model().m_vSurcharges = {Surcharge(-2.0, 5000.0, 7.0)};
    WithResults();
    auto& t = Open<SurchargeTable>();

    host.answers = {MessageAnswer::Cancel};
    ASSERT_EQ(t.EditCell(1, SurchargeTable::FLevel, "-4.5"), Edit::Accepted);
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FLevel), "-4.50");
    EXPECT_EQ(t.LeaveRow(), Store::Cancelled);
    EXPECT_EQ(host.messages.back(),
              "This change will invalidate your results and they will be deleted.");
    EXPECT_EQ(Model().m_vResults.size(), 1u);
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), -2.0);
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FLevel), "-2.00");
    EXPECT_FALSE(doc->OnUpdateEditUndo());
    EXPECT_FALSE(doc->IsModified());

    // OK deletes the results (hint 0 to every view) before the row is stored.
    host.answers = {MessageAnswer::Ok};
    ASSERT_EQ(t.EditCell(1, SurchargeTable::FLevel, "-4.5"), Edit::Accepted);
    host.calls.clear();
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_TRUE(Model().m_vResults.empty());
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), -4.5);
    auto hints = host.Calls("hint");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.front(), "hint 0");
}

TEST_F(Core, TheAppendRowAddsOneRecordAndEveryStoreMarksTheDocumentModified)
{
    Model().m_vSurcharges = {Surcharge(-1.0, 1000.0, 7.0), Surcharge(-2.0, 2000.0, 8.0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_FALSE(doc->IsModified());

    EXPECT_EQ(Row(3, {{SurchargeTable::FLevel, "-5"}, {SurchargeTable::FPressure, "12.5"}}),
              Store::Stored);
    ASSERT_EQ(Model().m_vSurcharges.size(), 3u);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206070 3 0"});
    EXPECT_EQ(Model().m_vSurcharges[2].GetLevel(), -5.0);
    EXPECT_EQ(Model().m_vSurcharges[2].GetPressure(), 12500.0);
    EXPECT_TRUE(std::isnan(Model().m_vSurcharges[2].m_v3[2])); // the default third value
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 16"});
    EXPECT_EQ(t.RowCount(), 4);

    // Editing an existing row logs the old record; a row left untouched stores nothing.
    EXPECT_EQ(Row(2, {{SurchargeTable::FPressure, "3"}}), Store::Stored);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206070 2 0 old"});
    EXPECT_EQ(Model().m_vSurcharges[1].m_v3[2], 8.0);
    EXPECT_EQ(t.LeaveRow(), Store::Nothing);

    ASSERT_TRUE(doc->OnEditUndo());
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSurcharges.size(), 2u);
    EXPECT_EQ(Model().m_vSurcharges[1].GetPressure(), 2000.0);
}

TEST_F(Core, ExactStoredValuesSurviveARowStoredWithoutEditingThem)
{
    // 1/3 m shows as 0.33 but a store of another cell keeps every bit of it.
    Model().m_vSurcharges = {Surcharge(1.0 / 3.0, 1000.0 / 7.0, 0.0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.DisplayText(1, SurchargeTable::FLevel), "0.33");
    EXPECT_EQ(t.EditText(1, SurchargeTable::FLevel), "0.333333333333");
    EXPECT_EQ(Row(1, {{SurchargeTable::FPressure, "0.5"}}), Store::Stored);
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), 1.0 / 3.0);
}

TEST_F(Core, TextThatIsNoNumberIsRefusedWithoutTouchingTheCell)
{
    Model().m_vSurcharges = {Surcharge(-1.0, 1000.0, 0.0)};
    auto& t = Open<SurchargeTable>();
    for (const char* bad : {"abc", "1,5", "1.5.2", "nan", "1e999"})
    {
        host.messages.clear();
        EXPECT_EQ(t.EditCell(1, SurchargeTable::FLevel, bad), Edit::Refused) << bad;
        EXPECT_EQ(host.messages, std::vector<std::string>{"Level [m]: enter a number."}) << bad;
        EXPECT_EQ(t.DisplayText(1, SurchargeTable::FLevel), "-1.00");
    }
    EXPECT_FALSE(t.HasPending());
}

// The refusal names the column and the unit the user types in.
TEST_F(Core, ARefusalNamesTheColumnWithTheUsersUnit)
{
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_PRESSURE, "psf"));
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_LENGTH, "ft"));
    Model().m_vSurcharges = {Surcharge(-1.0, 1000.0, 0.0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.EditCell(1, SurchargeTable::FPressure, "x"), Edit::Refused);
    EXPECT_EQ(host.messages.back(), "Pressure [psf]: enter a number.");
    EXPECT_EQ(t.EditCell(1, SurchargeTable::FLevel, "1 ft"), Edit::Refused);
    EXPECT_EQ(host.messages.back(), "Level [ft]: enter a number.");
}

TEST_F(Core, AThreeRowPasteIsOneUndoStep)
{
    Model().m_vSurcharges = {Surcharge(-1.0, 1000.0, 7.0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.Paste(1, SurchargeTable::FLevel, "-10\t1\r\n-20\t2\n-30\t3\tignored\n"), 3);
    ASSERT_EQ(Model().m_vSurcharges.size(), 3u);
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), -10.0);
    EXPECT_EQ(Model().m_vSurcharges[0].m_v3[2], 7.0);
    EXPECT_EQ(Model().m_vSurcharges[2].GetPressure(), 3000.0);
    EXPECT_EQ(LastUndoStep(),
              (std::vector<std::string>{"206070 1 0 old", "206070 2 0", "206070 3 0"}));
    ASSERT_TRUE(doc->OnEditUndo());
    ASSERT_EQ(Model().m_vSurcharges.size(), 1u);
    EXPECT_EQ(Model().m_vSurcharges[0].GetLevel(), -1.0);
    EXPECT_FALSE(doc->OnUpdateEditUndo());
}

TEST_F(Core, PasteStopsAtARefusalAndAtACancelledResultsQuestion)
{
    ByNode(10);
    auto& t = Open<LoadDispTable>();
    // Node 11 is refused: the rows before it stay stored.
    EXPECT_EQ(t.Paste(1, LoadDispTable::FAt, "1\t5\n11\t6\n2\t7"), 1);
    EXPECT_EQ(Model().m_vLoads.size(), 1u);
    EXPECT_EQ(host.messages.back(), "Node number out of range");

    // With results, Cancel stops the paste: the question is asked once, nothing is stored.
    WithResults();
    host.messages.clear();
    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(t.Paste(2, LoadDispTable::FAt, "2\t5\n3\t6\n4\t7"), 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Model().m_vLoads.size(), 1u);
    EXPECT_EQ(Model().m_vResults.size(), 1u);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_FALSE(t.HasPending());
}

TEST_F(Core, InsertAndDeleteGoThroughTheResultsQuestionAndUndo)
{
    Model().m_vSurcharges = {Surcharge(-1, 1, 0), Surcharge(-2, 2, 0), Surcharge(-3, 3, 0),
                             Surcharge(-4, 4, 0)};
    auto& t = Open<SurchargeTable>();
    ASSERT_TRUE(t.InsertRows(2, 2));
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206070 2 -2"});
    ASSERT_EQ(Model().m_vSurcharges.size(), 6u);
    EXPECT_EQ(Model().m_vSurcharges[1].GetLevel(), 0.0);
    EXPECT_EQ(Model().m_vSurcharges[3].GetLevel(), -2.0);
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(t.DeleteRows(2, 4));
    EXPECT_EQ(LastUndoStep(), (std::vector<std::string>{"206070 2 0 old", "206070 3 0 old",
                                                        "206070 4 0 old", "206070 2 3"}));
    ASSERT_EQ(Model().m_vSurcharges.size(), 3u);
    EXPECT_EQ(t.DisplayText(2, SurchargeTable::FLevel), "-3.00");
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSurcharges.size(), 6u);

    // Rows past the records are not deleted; a cancelled question changes nothing.
    EXPECT_FALSE(t.DeleteRows(7, 7));
    WithResults();
    host.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel};
    EXPECT_FALSE(t.DeleteRows(1, 1));
    EXPECT_FALSE(t.InsertRows(1, 1));
    EXPECT_EQ(Model().m_vSurcharges.size(), 6u);
}

TEST_F(Core, AnUpdateInsideAStoreDoesNotChangeWhatTheStoreReads)
{
    // The results question deletes the results, which sends hint 0 to every view, this
    // table included, while it is storing; then the soil table's own hint 10 redefines it.
    ByNode(10);
    Model().m_vSoils.resize(1);
    Model().m_vSoils[0].m_nTopNode = 1;
    WithResults();
    auto& t = Open<SoilTable>();
    int redefined = 0, reloaded = 0;
    t.m_onChanged = [&](bool r) { (r ? redefined : reloaded)++; };
    ASSERT_EQ(t.EditCell(1, SoilTable::FE, "25000"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(1, SoilTable::FUnitWeight, "18"), Edit::Accepted);
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_EQ(Model().m_vSoils[0].m_dE, 25000e3);
    EXPECT_EQ(Model().m_vSoils[0].m_dUnitWeight, 18e3);
    EXPECT_EQ(host.Calls("hint"), (std::vector<std::string>{"hint 0", "hint 10"}));
    EXPECT_EQ(redefined, 1); // once, after the store
    EXPECT_EQ(reloaded, 0);
    EXPECT_EQ(t.DisplayText(1, SoilTable::FE), "25000.00");
}

TEST_F(Core, AnEditOfAnotherRowStoresThePendingOneAndSurvivesTheRedefinition)
{
    // The soil table redefines itself after every store; the edit that moved on to the
    // next row must still be there afterwards.
    ByNode(10);
    Model().m_vSoils.resize(1);
    Model().m_vSoils[0].m_nTopNode = 1;
    auto& t = Open<SoilTable>();
    int redefined = 0;
    t.m_onChanged = [&](bool r) { redefined += r; };
    ASSERT_EQ(t.EditCell(1, SoilTable::FE, "5000"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(2, SoilTable::FTop, "4"), Edit::Accepted);
    EXPECT_EQ(redefined, 1);
    EXPECT_EQ(Model().m_vSoils[0].m_dE, 5e6);
    ASSERT_EQ(Model().m_vSoils.size(), 1u);
    EXPECT_EQ(t.PendingRow(), 2);
    EXPECT_EQ(t.DisplayText(2, SoilTable::FTop), "4");
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    ASSERT_EQ(Model().m_vSoils.size(), 2u);
    EXPECT_EQ(Model().m_vSoils[1].m_nTopNode, 4);
}

// A document command (Exit, Close, Save) stores the typed row first: Cancel at its results
// question stops the command, and the row stays as typed for the user to finish or drop.
TEST_F(Core, ACommandsResultsQuestionCancelledKeepsTheTypedRowPending)
{
    Model().m_vSurcharges = {Surcharge(-2.0, 5000.0, 7.0)};
    WithResults();
    auto& t = Open<SurchargeTable>();
    const int star = t.RecordCount() + 1;
    ASSERT_EQ(t.EditCell(star, SurchargeTable::FLevel, "-5"), Edit::Accepted);
    ASSERT_EQ(t.EditCell(star, SurchargeTable::FPressure, "99"), Edit::Accepted);

    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(t.CommitPending(), Store::Cancelled);
    EXPECT_TRUE(t.HasPending());
    EXPECT_EQ(t.PendingRow(), star);
    EXPECT_EQ(t.DisplayText(star, SurchargeTable::FLevel), "-5.00");
    EXPECT_EQ(t.DisplayText(star, SurchargeTable::FPressure), "99.00");
    EXPECT_EQ(Model().m_vSurcharges.size(), 1u);
    EXPECT_EQ(Model().m_vResults.size(), 1u);
    EXPECT_FALSE(doc->IsModified());

    // Asked again and answered OK, the same row is stored.
    host.answers = {MessageAnswer::Ok};
    EXPECT_EQ(t.CommitPending(), Store::Stored);
    EXPECT_FALSE(t.HasPending());
    ASSERT_EQ(Model().m_vSurcharges.size(), 2u);
    EXPECT_EQ(Model().m_vSurcharges[1].GetPressure(), 99e3);
}

TEST_F(Core, ThePendingRowIsStoredOrKeptWhenItCannotBe)
{
    ByNode(5);
    auto& t = Open<LoadDispTable>();
    // A new load without its node cannot be stored: it stays pending until corrected.
    ASSERT_EQ(t.EditCell(1, LoadDispTable::FForce, "10"), Edit::Accepted);
    EXPECT_EQ(t.CommitPending(), Store::Refused);
    EXPECT_TRUE(t.HasPending());
    EXPECT_TRUE(Model().m_vLoads.empty());
    EXPECT_EQ(t.EditCell(1, LoadDispTable::FAt, "3"), Edit::Accepted);
    EXPECT_EQ(t.CommitPending(), Store::Stored);
    ASSERT_EQ(Model().m_vLoads.size(), 1u);
    EXPECT_EQ(Model().m_vLoads[0].m_nNode, 3);
    EXPECT_EQ(Model().m_vLoads[0].GetForce(), 10e3);
    // Values not typed on a new row are none, not "no value".
    EXPECT_EQ(Model().m_vLoads[0].GetMoment(), 0.0);
    EXPECT_EQ(Model().m_vLoads[0].GetSoilDisplacement(), 0.0);

    ASSERT_EQ(t.EditCell(1, LoadDispTable::FForce, "99"), Edit::Accepted);
    t.CancelPending();
    EXPECT_EQ(t.DisplayText(1, LoadDispTable::FForce), "10.00");
    EXPECT_EQ(t.CommitPending(), Store::Nothing);
}

// A later table's hooks: start of editing, double click and menu entries.
struct HookedTable : SoilTable
{
    using SoilTable::SoilTable;
    std::vector<std::string> calls;
    bool OnStartEditing(int row, int field) override
    {
        calls.push_back("start " + std::to_string(row) + " " + std::to_string(field));
        return field != SoilTable::FE;
    }
    bool OnDoubleClick(int row, int) override
    {
        calls.push_back("dbl " + std::to_string(row));
        return false;
    }
    void AddMenuEntries(int row, std::vector<MenuEntry>& e) override
    {
        e.push_back({49031, "&Wizard", row <= RecordCount()});
    }
    void OnMenuCommand(int id, int row) override
    {
        calls.push_back("menu " + std::to_string(id) + " " + std::to_string(row));
    }
};

TEST_F(Core, TheHooksOfLaterTablesAreAskedOnlyForCellsThatCanBeEdited)
{
    ByNode(5);
    Model().m_vSoils.resize(1); // "User Spec": Phi greyed
    auto& t = Open<HookedTable>();
    EXPECT_TRUE(t.StartEdit(1, SoilTable::FTop));
    EXPECT_FALSE(t.StartEdit(1, SoilTable::FE));   // the table refuses
    EXPECT_FALSE(t.StartEdit(1, SoilTable::FPhi)); // greyed: the table is not asked
    t.DoubleClick(2, 1);
    t.DoubleClick(9, 1); // no such row
    ASSERT_EQ(t.MenuEntries(1).size(), 1u);
    EXPECT_TRUE(t.MenuEntries(1)[0].enabled);
    EXPECT_FALSE(t.MenuEntries(2)[0].enabled);
    t.MenuCommand(49031, 1);
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"start 1 1", "start 1 2", "dbl 2", "menu 49031 1"}));
}

TEST_F(Core, CopyGivesTheCellsAsTabbedLines)
{
    Model().m_vSurcharges = {Surcharge(-1.25, 1000, 0), Surcharge(-2, 2500, 0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.Copy(1, 1, 2, 2), "-1.25\t1\n-2\t2.5\n");
}

TEST_F(Core, FindWalksTheShownTextsRowByRowAndWrapsRound)
{
    Model().m_vSurcharges = {Surcharge(-10.0, 1000.0, 0.0), Surcharge(-20.0, 2500.0, 0.0),
                             Surcharge(-30.0, 1000.0, 0.0)};
    auto& t = Open<SurchargeTable>();
    const int p = SurchargeTable::FPressure;
    using Cell = std::pair<int, int>;
    EXPECT_EQ(t.FindCell("1.00", 1, 1, true, {}), Cell(1, p));  // after the start
    EXPECT_EQ(t.FindCell("1.00", 1, p, true, {}), Cell(3, p));  // the next one down
    EXPECT_EQ(t.FindCell("1.00", 3, p, true, {}), Cell(1, p));  // wrapped round
    EXPECT_EQ(t.FindCell("1.00", 3, p, false, {}), Cell(1, p)); // upwards
    EXPECT_EQ(t.FindCell("2.50", 2, p, true, {}), Cell(2, p));  // only itself
    EXPECT_EQ(t.FindCell("7", 1, 1, true, {}), Cell(0, 0));     // nowhere
    EXPECT_EQ(t.FindCell("", 1, 1, true, {}), Cell(0, 0));
}

TEST_F(Core, ReplaceAllStoresEveryChangedRowAsOneUndoStepAndStopsAtARefusal)
{
    Model().m_vSurcharges = {Surcharge(-10.0, 1000.0, 7.0), Surcharge(-20.0, 2500.0, 0.0),
                             Surcharge(-30.0, 1000.0, 0.0)};
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.ReplaceAll("1.00", "4.25", {true}), 2);
    EXPECT_EQ(Model().m_vSurcharges[0].GetPressure(), 4250.0);
    EXPECT_EQ(Model().m_vSurcharges[0].m_v3[2], 7.0); // a value without a column stays
    EXPECT_EQ(Model().m_vSurcharges[1].GetPressure(), 2500.0);
    EXPECT_EQ(Model().m_vSurcharges[2].GetPressure(), 4250.0);
    EXPECT_EQ(LastUndoStep(), (std::vector<std::string>{"206070 1 0 old", "206070 3 0 old"}));
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSurcharges[0].GetPressure(), 1000.0);
    EXPECT_EQ(Model().m_vSurcharges[2].GetPressure(), 1000.0);

    // A text that is no number stops it there: that row keeps its value, nothing pends.
    host.messages.clear();
    EXPECT_EQ(t.ReplaceAll("-20.00", "-20.x", {true}), 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Model().m_vSurcharges[1].GetLevel(), -20.0);
    EXPECT_FALSE(t.HasPending());
}

TEST(HeadingRuns, MarkUpGivesRunsAndBrokenMarkUpTheErrorText)
{
    auto runs = HeadingRuns("q<sub>ur<\\sub>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "q");
    EXPECT_EQ(runs[1].text, "ur");
    EXPECT_EQ(runs[1].script, HeadingRun::Sub);

    runs = HeadingRuns("<sym>a<\\sym><sub>r<\\sub>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "α");
    EXPECT_TRUE(runs[0].symbol);
    EXPECT_EQ(runs[1].script, HeadingRun::Sub);

    runs = HeadingRuns("E<sup>2</sup>"); // closing tag without its backslash
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Error!Check syntax.");
    EXPECT_EQ(HeadingRuns("Top\nnode")[0].text, "Top\nnode");
}

TEST(CellNumbers, FormatAndParseIgnoreTheLocale)
{
    EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(FormatFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(FormatFixed(-0.0, 3), "0.000");
    EXPECT_EQ(FormatFixed(-1e70, 2), "-1.00e+70");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "");
    EXPECT_EQ(FormatFull(0.1), "0.1");
    EXPECT_EQ(ParseCellNumber(" +2.5 "), 2.5);
    EXPECT_EQ(ParseCellNumber("1e3"), 1000.0);
    EXPECT_FALSE(ParseCellNumber("2,5"));
    EXPECT_FALSE(ParseCellNumber("inf"));
}

} // namespace
