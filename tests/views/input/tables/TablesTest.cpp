// The soil, groundwater, surcharge, modification-factor, load and restraint tables:
// their columns in both input modes and with partial factors, their checks, what a
// store writes, and the explorer items and hints that follow.

#include "platform/core/NumberText.h"
#include "tests/views/input/tables/TableFixture.h"
#include "views/common/ViewKinds.h"
#include "views/input/tables/ActionTables.h"
#include "views/input/tables/LevelValueTables.h"
#include "views/input/tables/SoilTable.h"
#include "views/input/tables/TableFactory.h"
#include "views/input/tables/WaterTable.h"

#include <cmath>

namespace
{

using namespace Xeb::Tables;
using namespace Vexal::Data;
using Xeb::MessageAnswer;
using Edit = TableCore::EditResult;
using Store = TableCore::StoreResult;

using Soil = TableFixture;
using Water = TableFixture;
using LevelValue = TableFixture;
using Loads = TableFixture;
using Restraints = TableFixture;

// Gives one "name|unit" entry per column, with the header text and the unit joined by a bar, so a
// column without a unit ends in a bare bar; the loop runs from column 0, the "No." column, through
// FieldCount, so the soil table's first layout, with FieldCount 9, yields the ten entries compared
// below.
std::vector<std::string> Names(TableCore& t)
{
    std::vector<std::string> out;
    // The bound is <= because fields run from 1 to FieldCount, with column 0 before them; a <
    // would drop the last column, such as the Drained/Undrained one.
    for (int c = 0; c <= t.FieldCount(); ++c)
        out.push_back(t.ColumnName(c) + "|" + t.ColumnUnit(c));
    return out;
}

// ---- elastic-plastic soils
// ----------------------------------------------------------------------------

TEST_F(Soil, ColumnsByNodeAndByLevelWithAndWithoutPartialFactors)
{
    // The table opens in the fixture's level input without partial factors, so the top column is a
    // level in metres held as a double.
    auto& t = Open<SoilTable>();
    EXPECT_EQ(t.Title(), "Elastic-plastic soils");
    EXPECT_EQ(Names(t),
              (std::vector<std::string>{"No.|", "Top\nlevel|[m]", "E|[kPa]", "Unit wt.|[kN/m³]",
                                        "Passive Res. Coeffs.|", "Phi|[deg]", "Kq|", "Kc|",
                                        "c(top)|[kPa]", "dc/dz|[kPa/m]"}));
    EXPECT_EQ(t.TooltipText(SoilTable::FTop), "The top node within this stratum");
    EXPECT_EQ(t.Field(SoilTable::FTop).kind, FieldKind::Double);

    // Node input and partial factors are checked only after the Update with the general hint: the
    // top column becomes an integer node without a unit, Kq and Kc are named as factored, and a
    // tenth field offers Drained and Undrained.
    ByNode(5);
    UsePartialFactors();
    t.Update(Xeb::HintGeneral);
    ASSERT_EQ(t.FieldCount(), 10);
    EXPECT_EQ(t.ColumnName(1), "Top\nnode");
    EXPECT_EQ(t.ColumnUnit(1), "");
    EXPECT_EQ(t.Field(1).kind, FieldKind::Int);
    EXPECT_EQ(t.ColumnName(6), "Factored Kq");
    EXPECT_EQ(t.ColumnName(7), "Factored Kc");
    EXPECT_EQ(t.ColumnName(10), "Drained/\nUndrained\n");
    EXPECT_EQ(t.Field(10).entries, (std::vector<std::string>{"Drained", "Undrained"}));
}

// A small value in a large unit shows its figures, never "0.00"; what the field's decimals
// show stays as it was.
TEST_F(Soil, ASmallValueInALargeUnitNeverShowsAsZero)
{
    // Stress in MPa and length in mm make SI values tiny on screen: 5000 Pa/m is 5 kPa/m, which is
    // 0.005 MPa per 1000 mm, so 5e-6 MPa/mm.
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_STRESS, "MPa"));
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_LENGTH, "mm"));
    Model().m_vSoils.resize(1);
    // s refers into the soil vector, so each write in the loop reaches the row the table shows
    // after the Update.
    Vexal::Data::RuzXebSoil& s = Model().m_vSoils[0];
    auto& t = Open<SoilTable>();
    struct Case
    {
        int field;
        double stored; // SI
        double shown;  // in the user's units
    };
    const Case cases[] = {
        {SoilTable::FGradient, 5000.0, 5e-6}, // 5 kPa/m in MPa/mm
        {SoilTable::FCohesion, 300.0, 3e-4},  // 0.3 kPa in MPa
        {SoilTable::FE, -200.0, -2e-4},       // the sign stays
        {SoilTable::FE, 2.5e7, 25.0},         // shown to the field's decimals
    };
    for (const Case& c : cases)
    {
        // Only the case's own field is non-zero on each pass, so a value left from an earlier case
        // cannot satisfy the check.
        s.m_dCohesionGradient = c.field == SoilTable::FGradient ? c.stored : 0.0;
        s.m_dCohesionTop = c.field == SoilTable::FCohesion ? c.stored : 0.0;
        s.m_dE = c.field == SoilTable::FE ? c.stored : 0.0;
        t.Update(Xeb::HintSoil);
        const std::string text = t.DisplayText(1, c.field);
        // The shown text must parse back as a number; an empty or non-numeric text fails the
        // assertion and is printed.
        const auto value = Vexal::FileIO::ParseDouble(text);
        ASSERT_TRUE(value) << text;
        // The tolerance is one thousandth of the expected size, so 5e-6 must come back within 5e-9
        // and a "0.00" parsing as 0 fails; for 25.0 the field's own decimals are enough.
        EXPECT_NEAR(*value, c.shown, 1e-3 * std::fabs(c.shown)) << text;
    }
}

TEST_F(Soil, PhiBoundsWhenCalculatedAndAnyPhiWhenUserSpecified)
{
    // One soil at node 1 with calculated coefficients, so Phi starts editable and its bounds
    // apply.
    ByNode(10);
    Model().m_vSoils.resize(1);
    Model().m_vSoils[0].m_nTopNode = 1;
    Model().m_vSoils[0].m_bCalcKqKc = true;
    auto& t = Open<SoilTable>();
    // With calculated coefficients Phi must lie between 0.01 and 60: 0.006 is accepted while 0.005
    // and 0.004 are refused, and 60 passes but 60.01 does not; each refusal leaves exactly one
    // message.
    const struct
    {
        const char* phi;
        bool accepted;
    } cases[] = {{"0.006", true}, {"0.005", false}, {"0.004", false},
                 {"60", true},    {"60.01", false}, {"30", true}};
    for (const auto& c : cases)
    {
        // Clearing on each pass ties each message check to its own edit alone.
        host.messages.clear();
        EXPECT_EQ(t.EditCell(1, SoilTable::FPhi, c.phi) == Edit::Accepted, c.accepted) << c.phi;
        EXPECT_EQ(host.messages,
                  c.accepted ? std::vector<std::string>{}
                             : std::vector<std::string>{"Enter a value between 0.01 and 60."})
            << c.phi;
    }
    // "User Spec" greys Phi; Phi is checked only when calculated.
    ASSERT_EQ(t.EditCell(1, SoilTable::FCoeffMode, "User Spec"), Edit::Accepted);
    // Once User Spec is accepted, Phi is not applicable and Kq is editable.
    EXPECT_EQ(t.State(1, SoilTable::FPhi), StateNotApplicable);
    EXPECT_EQ(t.State(1, SoilTable::FKq), StateEditable);
    // An edit of the greyed Phi is refused without the range message, although 0.001 is out of
    // range.
    EXPECT_EQ(t.EditCell(1, SoilTable::FPhi, "0.001"), Edit::Refused); // greyed: no editing
    // The pasted row starts at the coefficient mode, and its second value would land on Phi; Paste
    // reports one row, and the model check below shows that Phi was not written.
    EXPECT_EQ(t.Paste(1, SoilTable::FCoeffMode, "1\t0.001"), 1);       // a paste skips it
    // "User Spec" stores Kq and Kc and keeps the stored Phi.
    EXPECT_FALSE(Model().m_vSoils[0].m_bCalcKqKc.Value());
    // 25.0 is the value the record already held, since this test never sets it, so the pasted
    // 0.001 did not reach it.
    EXPECT_EQ(Model().m_vSoils[0].m_dFrictionAngle, 25.0);
}

TEST_F(Soil, GreyedCellsShowNothingAndTabPassesThem)
{
    ByNode(10);
    Model().m_vSoils.resize(1);
    auto& s = Model().m_vSoils[0];
    s.m_nTopNode = 1;
    s.m_dKq = 1.3;
    // Phi holds 0 under the record's default coefficient mode, which this test expects to grey
    // Phi.
    s.m_dFrictionAngle = 0.0;
    auto& t = Open<SoilTable>();
    // "User Spec" greys Phi, which holds 0: it shows nothing, and Tab passes it.
    ASSERT_EQ(t.State(1, SoilTable::FPhi), StateNotApplicable);
    // A greyed cell shows empty text even though the model holds a value, while the editable Kq
    // shows its 1.3.
    EXPECT_EQ(t.DisplayText(1, SoilTable::FPhi), "");
    EXPECT_NE(t.DisplayText(1, SoilTable::FKq), "");
    // NextEditableField(row, from, forward) gives the neighbouring editable field: forward from
    // the mode it skips Phi to reach Kq, and backward from Kq it skips Phi to reach the mode.
    EXPECT_EQ(t.NextEditableField(1, SoilTable::FCoeffMode, true), SoilTable::FKq);
    EXPECT_EQ(t.NextEditableField(1, SoilTable::FKq, false), SoilTable::FCoeffMode);
    // Calculated coefficients grey Kq and Kc instead.
    ASSERT_EQ(t.EditCell(1, SoilTable::FCoeffMode, "calculated"), Edit::Accepted);
    ASSERT_EQ(t.State(1, SoilTable::FKq), StateNotApplicable);
    EXPECT_EQ(t.DisplayText(1, SoilTable::FKq), "");
    EXPECT_EQ(t.DisplayText(1, SoilTable::FKc), "");
    EXPECT_NE(t.DisplayText(1, SoilTable::FPhi), "");
    // With Kq and Kc greyed, the field after Phi is either past Kc or 0 when none is left; if
    // there is one, stepping back from it must land on Phi.
    const int next = t.NextEditableField(1, SoilTable::FPhi, true);
    EXPECT_TRUE(next == 0 || next > SoilTable::FKc) << next;
    if (next) EXPECT_EQ(t.NextEditableField(1, next, false), SoilTable::FPhi);
    // Past the last editable field there is none: Tab leaves the row.
    EXPECT_EQ(t.NextEditableField(1, t.FieldCount(), true), 0);
    EXPECT_EQ(t.NextEditableField(1, 1, false), 0);
}

TEST_F(Soil, SwitchingToCalculatedKeepsTheStoredKqAndKc)
{
    ByNode(10);
    Model().m_vSoils.resize(1);
    auto& s = Model().m_vSoils[0];
    s.m_nTopNode = 2;
    s.m_dKq = 1.3;
    s.m_dKc = 1.6;
    auto& t = Open<SoilTable>();
    // The record's default mode greys Phi at open, as in the previous test.
    EXPECT_EQ(t.State(1, SoilTable::FPhi), StateNotApplicable);
    // Both cells are stored together; switching to calculated keeps Kq 1.3 and Kc 1.6 in the
    // record while the table greys them.
    EXPECT_EQ(Row(1, {{SoilTable::FCoeffMode, "calculated"}, {SoilTable::FPhi, "32"}}),
              Store::Stored);
    EXPECT_TRUE(s.m_bCalcKqKc.Value());
    EXPECT_EQ(s.m_dFrictionAngle, 32.0);
    EXPECT_EQ(s.m_dKq, 1.3);
    EXPECT_EQ(s.m_dKc, 1.6);
    EXPECT_EQ(s.GetSoilType(), SoilType::ElasticPlastic);
    EXPECT_EQ(t.State(1, SoilTable::FKq), StateNotApplicable);
    EXPECT_EQ(t.State(1, SoilTable::FPhi), StateEditable);
}

TEST_F(Soil, NodeNumbersByNodeOnlyAndTheStoreFollowUp)
{
    // With ten nodes a top node must lie in 1..10; 0 and 11 are refused with the same message.
    ByNode(10);
    auto& t = Open<SoilTable>();
    for (const char* node : {"0", "11"})
    {
        host.messages.clear();
        EXPECT_EQ(t.EditCell(1, SoilTable::FTop, node), Edit::Refused) << node;
        EXPECT_EQ(host.messages, std::vector<std::string>{"Node number out of range"});
    }
    // Storing node 10 with E 20000 must give one undo record, two input items in this order, one
    // hint and the modified flag, all compared exactly.
    EXPECT_EQ(Row(1, {{SoilTable::FTop, "10"}, {SoilTable::FE, "20000"}}), Store::Stored);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206100 1 0"});
    EXPECT_EQ(host.Calls("input item"), (std::vector<std::string>{"input item 7", "input item 6"}));
    EXPECT_EQ(host.Calls("hint"), std::vector<std::string>{"hint 10"});
    EXPECT_TRUE(doc->IsModified());

    // By level there is no node check, and with two pile levels the nodes are regenerated.
    Model().m_General.SetPileInput(PileInput::ByLevel);
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0.0);
    Model().m_vPileLevels[1].SetLevel(-10.0);
    Model().m_vNodes.clear();
    t.Update(Xeb::HintGeneral);
    // -200 lies far below the lowest pile level of -10 and is still stored unchanged, because
    // level input has no range check here.
    EXPECT_EQ(Row(2, {{SoilTable::FTop, "-200"}, {SoilTable::FE, "20000"}}), Store::Stored);
    EXPECT_EQ(Model().m_vSoils[1].m_dTopLevel, -200.0);
    EXPECT_FALSE(Model().m_vNodes.empty());
}

TEST_F(Soil, PasteSkipsTheBlankQuestionAndDeletesRegenerateByLevel)
{
    // The test stays in the fixture's level input, with pile levels at 0 and -10.
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0.0);
    Model().m_vPileLevels[1].SetLevel(-10.0);
    auto& t = Open<SoilTable>();
    // Two tab-separated lines are pasted from the top column: the first leaves E blank and the
    // second gives all three values; Paste returns 2 rows and asks nothing.
    EXPECT_EQ(t.Paste(1, SoilTable::FTop, "0\t\t18\n-5\t30000\t19"), 2);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(Model().m_vSoils.size(), 2u);
    // The blank E of the first pasted row is stored as 0.
    EXPECT_EQ(Model().m_vSoils[0].m_dE, 0.0);
    Model().m_vNodes.clear();
    // The calls are cleared so that only the delete's explorer items are compared.
    host.calls.clear();
    // DeleteRows(2, 2) removes the second row alone; with the nodes cleared, the non-empty node
    // list shows they were regenerated.
    ASSERT_TRUE(t.DeleteRows(2, 2));
    EXPECT_FALSE(Model().m_vNodes.empty());
    EXPECT_EQ(host.Calls("input item"), (std::vector<std::string>{"input item 7", "input item 6"}));
}

// ---- groundwater
// ---------------------------------------------------------------------------------------

TEST_F(Water, FirstPointPressureAndUnitWeightOfTheFirstRecord)
{
    auto& t = Open<WaterTable>();
    EXPECT_EQ(Names(t), (std::vector<std::string>{"No.|", "Level|[m]", "Pressure|[kPa]",
                                                  "Unit wt of water|[kN/m³]"}));
    EXPECT_EQ(t.TooltipText(WaterTable::FPressure),
              "Pressure at the first point must be zero.  Hydrostatic pressure assumed below "
              "lowest point specified.");
    // The first row's pressure must be zero: 5e-7 is accepted but 1e-5 is refused with a message,
    // and the later store holds exactly 0.0.
    EXPECT_EQ(t.EditCell(1, WaterTable::FPressure, "0.0000005"), Edit::Accepted);
    EXPECT_EQ(t.EditCell(1, WaterTable::FPressure, "0.00001"), Edit::Refused);
    EXPECT_EQ(host.messages, std::vector<std::string>{"First point must have zero pressure"});
    EXPECT_EQ(Row(1, {{WaterTable::FLevel, "-1"}, {WaterTable::FUnitWeight, "10"}}), Store::Stored);
    EXPECT_EQ(Model().m_vWater[0].GetPressure(), 0.0);
    // 10 kN/m³ is stored as 10000 N/m³.
    EXPECT_EQ(Model().m_vWater[0].GetUnitWeight(), 10000.0);
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 12"});
    EXPECT_EQ(host.Calls("output item"), std::vector<std::string>{"output item 12"});

    // A later row takes the first record's unit weight; its own cell is greyed.
    EXPECT_EQ(Row(2, {{WaterTable::FLevel, "-5"}, {WaterTable::FPressure, "30"}}), Store::Stored);
    EXPECT_EQ(Model().m_vWater[1].GetUnitWeight(), 10000.0);
    EXPECT_EQ(Model().m_vWater[1].GetPressure(), 30000.0);
    EXPECT_EQ(t.State(2, WaterTable::FUnitWeight), StateNotApplicable);
    EXPECT_EQ(t.DisplayText(2, WaterTable::FUnitWeight), "");

    // Changing row 1's unit weight leaves later records until they are stored again.
    EXPECT_EQ(Row(1, {{WaterTable::FUnitWeight, "9.81"}}), Store::Stored);
    // Row 2's record keeps 10000 after row 1 changes to 9.81; only storing row 2 again copies
    // 9810, compared with DOUBLE_EQ because 9.81 times 1000 need not be exact.
    EXPECT_EQ(Model().m_vWater[1].GetUnitWeight(), 10000.0);
    EXPECT_EQ(Row(2, {{WaterTable::FLevel, "-6"}}), Store::Stored);
    EXPECT_DOUBLE_EQ(Model().m_vWater[1].GetUnitWeight(), 9810.0);
}

// ---- surcharges and modification factors
// ---------------------------------------------------------------

TEST_F(LevelValue, ModificationFactorsRedefineOnUnitsOnlyButReloadAfterUndo)
{
    // One factor of 0.5 at level -1, set before the table opens.
    Model().m_vModificationFactors = {CRuzXebModificationFactors(-1.0, 0.5)};
    auto& t = Open<CTableModificationFactors>();
    EXPECT_EQ(Names(t), (std::vector<std::string>{"No.|", "Level|[m]", "P|"}));
    int redefined = 0;
    // The callback receives a bool for each change; adding it to an int counts only the true
    // calls, the redefinitions.
    t.m_onChanged = [&](bool r) { redefined += r; };
    // The general hint must not redefine the table; the units hint below must redefine it once.
    t.Update(Xeb::HintGeneral);
    EXPECT_EQ(redefined, 0);
    t.Update(Xeb::HintUnits);
    EXPECT_EQ(redefined, 1);

    // Storing 0.8 records the old value in the undo step and sends one input item.
    EXPECT_EQ(Row(1, {{CTableModificationFactors::FFactor, "0.8"}}), Store::Stored);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206012 1 0 old"});
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 8"});
    ASSERT_TRUE(doc->OnEditUndo()); // the document sends hint 8
    // After the undo the table shows 0.50 again, so it reloaded from the model on the document's
    // hint.
    EXPECT_EQ(t.DisplayText(1, CTableModificationFactors::FFactor), "0.50");
    // An edit of the undone row now starts from the undone state.
    EXPECT_EQ(Row(1, {{CTableModificationFactors::FLevel, "-2"}}), Store::Stored);
    EXPECT_EQ(Model().m_vModificationFactors[0].GetFactor(), 0.5);
}

TEST_F(LevelValue, SurchargeColumnsAndNoChecksBeyondTheBlankRule)
{
    // Surcharges accept a negative pressure, and a row stored with the pressure left blank holds
    // 0, with no message at all.
    auto& t = Open<SurchargeTable>();
    EXPECT_EQ(t.Title(), "Surcharges");
    EXPECT_EQ(Names(t), (std::vector<std::string>{"No.|", "Level|[m]", "Pressure|[kPa]"}));
    EXPECT_EQ(Row(1, {{SurchargeTable::FLevel, "5"}, {SurchargeTable::FPressure, "-10"}}),
              Store::Stored);
    EXPECT_EQ(Row(2, {{SurchargeTable::FLevel, "50"}}), Store::Stored);
    EXPECT_EQ(Model().m_vSurcharges[1].GetPressure(), 0.0);
    EXPECT_TRUE(host.messages.empty());
}

// ---- applied loads and soil displacements
// -------------------------------------------------------------

TEST_F(Loads, NodeRangeMomentUnitAndExplorerItems)
{
    // With ten nodes the node column takes whole numbers from 1 to 10 only; 0, 11 and 2.5 are
    // refused.
    ByNode(10);
    auto& t = Open<LoadDispTable>();
    EXPECT_EQ(t.Title(), "Applied Loads and Soil Displacements");
    EXPECT_EQ(Names(t), (std::vector<std::string>{"No.|", "Node|", "Force|[kN]", "Moment|[kNm]",
                                                  "Soil displacement|[mm]"}));
    const struct
    {
        const char* node;
        bool accepted;
    } cases[] = {{"10", true}, {"0", false}, {"11", false}, {"1", true}, {"2.5", false}};
    for (const auto& c : cases)
        EXPECT_EQ(t.EditCell(1, LoadDispTable::FAt, c.node) == Edit::Accepted, c.accepted)
            << c.node;
    // The moment is entered in the shown unit and stored divided by f, the product of the unit
    // set's conversions 1 and 2; it reads back as 100.00.
    EXPECT_EQ(Row(1, {{LoadDispTable::FMoment, "100"}}), Store::Stored);
    const double f = Model().Units().Conversion(1) * Model().Units().Conversion(2);
    EXPECT_DOUBLE_EQ(Model().m_vLoads[0].GetMoment(), 100.0 / f);
    EXPECT_EQ(t.DisplayText(1, LoadDispTable::FMoment), "100.00");
    EXPECT_EQ(host.Calls("input item"),
              (std::vector<std::string>{"input item 14", "input item 6"}));

    // By level any level passes and deleting regenerates the nodes.
    Model().m_General.SetPileInput(PileInput::ByLevel);
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0.0);
    Model().m_vPileLevels[1].SetLevel(-10.0);
    t.Update(Xeb::HintGeneral);
    EXPECT_EQ(t.ColumnName(1), "Level");
    EXPECT_EQ(Row(2, {{LoadDispTable::FAt, "-123"}, {LoadDispTable::FForce, "1"}}), Store::Stored);
    Model().m_vNodes.clear();
    ASSERT_TRUE(t.DeleteRows(2, 2));
    EXPECT_FALSE(Model().m_vNodes.empty());
}

TEST_F(Loads, TypeAndEffectWithPartialFactorsAndKeptWithout)
{
    // Node 1 of five, with type 2 and effect 2 set in the model before the table opens.
    ByNode(5);
    Model().m_vLoads.resize(1);
    Model().m_vLoads[0].m_nNode = 1;
    Model().m_vLoads[0].m_nLoadType = 2;
    Model().m_vLoads[0].m_nLoadEffect = 2;
    auto& t = Open<LoadDispTable>();
    // Without partial factors there are four fields, and storing another cell leaves type 2 and
    // effect 2 as they were.
    EXPECT_EQ(t.FieldCount(), 4);
    EXPECT_EQ(Row(1, {{LoadDispTable::FForce, "5"}}), Store::Stored);
    EXPECT_EQ(Model().m_vLoads[0].m_nLoadType, 2);
    EXPECT_EQ(Model().m_vLoads[0].m_nLoadEffect, 2);

    // With partial factors two choice fields follow, showing type 2 as Variable and effect 2 as
    // Restoring.
    UsePartialFactors();
    t.Update(Xeb::HintGeneral);
    ASSERT_EQ(t.FieldCount(), 6);
    EXPECT_EQ(t.ColumnName(5), "Load type\n");
    EXPECT_EQ(t.DisplayText(1, LoadDispTable::FLoadType), "Variable");
    EXPECT_EQ(t.DisplayText(1, LoadDispTable::FLoadEffect), "Restoring");
    // A new load whose combos were never touched stores type 1 and effect 1.
    EXPECT_EQ(Row(2, {{LoadDispTable::FAt, "2"}}), Store::Stored);
    EXPECT_EQ(Model().m_vLoads[1].m_nLoadType, 1);
    EXPECT_EQ(Model().m_vLoads[1].m_nLoadEffect, 1);
    EXPECT_EQ(Row(2, {{LoadDispTable::FLoadEffect, "2"}}), Store::Stored);
    EXPECT_EQ(Model().m_vLoads[1].m_nLoadEffect, 2);
    EXPECT_EQ(t.EditCell(2, LoadDispTable::FLoadType, "3"), Edit::Refused);
}

// ---- restraints
// ------------------------------------------------------------------------------------------

TEST_F(Restraints, StiffnessesMustNotBeNegativeAndTheThirdValueIsNone)
{
    // With five nodes, zero stiffnesses pass, negative ones are refused with a message of their
    // own, and node 0 is out of range.
    ByNode(5);
    auto& t = Open<RestraintTable>();
    EXPECT_EQ(t.Title(), "Restraints");
    EXPECT_EQ(Names(t), (std::vector<std::string>{"No.|", "Node|", "Lateral stiffness|[kN/m]",
                                                  "Rotational stiffness|[kNm/rad]"}));
    const struct
    {
        int field;
        const char* text;
        const char* message; // none: accepted
    } cases[] = {
        {RestraintTable::FLateral, "0", nullptr},
        {RestraintTable::FLateral, "-0.001", "Lateral stiffnesses must not be negative."},
        {RestraintTable::FRotational, "0", nullptr},
        {RestraintTable::FRotational, "-0.001", "Rotational restraints must not be negative."},
        {RestraintTable::FAt, "0", "Node number out of range"},
        {RestraintTable::FAt, "5", nullptr},
    };
    // A null message means the edit must be accepted with no message; otherwise it must be refused
    // with exactly that message.
    for (const auto& c : cases)
    {
        host.messages.clear();
        EXPECT_EQ(t.EditCell(1, c.field, c.text) == Edit::Accepted, c.message == nullptr) << c.text;
        EXPECT_EQ(host.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.text;
    }
    // Row 1 now holds node 5 and this stiffness, and LeaveRow stores them.
    ASSERT_EQ(t.EditCell(1, RestraintTable::FRotational, "1000"), Edit::Accepted);
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    // As with moments, the stored stiffness is the entered 1000 divided by the product of the two
    // conversions.
    const double f = Model().Units().Conversion(1) * Model().Units().Conversion(2);
    EXPECT_DOUBLE_EQ(Model().m_vRestraints[0].GetRotationalStiffness(), 1000.0 / f);
    // m_v3[2] must be NaN, the empty third value of the test's name.
    EXPECT_TRUE(std::isnan(Model().m_vRestraints[0].m_v3[2]));
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206090 1 0"});
    EXPECT_EQ(host.Calls("input item"),
              (std::vector<std::string>{"input item 15", "input item 6"}));
}

TEST_F(Restraints, ByLevelANegativeLevelPassesAndAStoreRegenerates)
{
    // Level input: the position column is in metres.
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0.0);
    Model().m_vPileLevels[1].SetLevel(-10.0);
    auto& t = Open<RestraintTable>();
    EXPECT_EQ(t.ColumnUnit(1), "[m]");
    // A level of -3 is stored as entered, and after the store the node list built from the pile
    // levels is not empty.
    EXPECT_EQ(Row(1, {{RestraintTable::FAt, "-3"}, {RestraintTable::FLateral, "100"}}),
              Store::Stored);
    EXPECT_EQ(Model().m_vRestraints[0].m_dLevel, -3.0);
    EXPECT_FALSE(Model().m_vNodes.empty());
}

// Each of the three soil models maps to its own template; stored values 3 and -1 lie outside the
// models and give template 0.
TEST(TableFactory, SoilDataOpensTheTableOfTheSoilMode)
{
    EXPECT_EQ(SoilTemplateOfMode(SoilModel::ElasticPlastic), Xeb::TplSoil);
    EXPECT_EQ(SoilTemplateOfMode(SoilModel::SpecifiedPY), Xeb::TplSpecPY);
    EXPECT_EQ(SoilTemplateOfMode(SoilModel::GeneratedPY), Xeb::TplGeneratePY);
    EXPECT_EQ(SoilTemplateOfMode(FromStored<SoilModel>(3)), 0);
    EXPECT_EQ(SoilTemplateOfMode(FromStored<SoilModel>(-1)), 0);
}

} // namespace
