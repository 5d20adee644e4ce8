// The generated and specified p-y tables, the pushover table and the moment-curvature
// table with its curve text and the model of its curve dialog.

#include "tests/views/input/tables/TableFixture.h"
#include "views/input/tables/GeneratePYTable.h"
#include "views/input/tables/MomCurvTable.h"
#include "views/input/tables/PushOverTable.h"
#include "views/input/tables/SpecPYTable.h"

#include <cmath>

namespace
{

using namespace Xeb::Tables;
using namespace Vexal::Data;
using Xeb::MessageAnswer;
using Edit = TableCore::EditResult;
using Store = TableCore::StoreResult;

// Adds a helper that lays out ten nodes by node number and a single stratum of the given type
// whose top is node 1. The returned reference points into the soil list, so it stays meaningful
// only while that list is not resized by the test.
struct GeneratedPY : TableFixture
{
    // Ten nodes by node and one stratum of a type from the top node.
    RuzXebSoil& OneStratum(SoilType type)
    {
        ByNode(10);
        // Resizing to one drops any other strata, so row 1 of the table is this stratum.
        Model().m_vSoils.resize(1);
        RuzXebSoil& s = Model().m_vSoils[0];
        s.SetSoilType(type);
        s.m_nTopNode = 1;
        return s;
    }
};
using SpecifiedPY = TableFixture;
using Pushover = TableFixture;
using MomentCurvature = TableFixture;

// The exact text the host is expected to receive when a required cell is left blank; both the
// generated p-y tests and the moment-curvature tests compare against it.
const char* const kBlank = "A blank entry is not acceptable";

// Scans every field numbered from FE50 through FEir, including any lying between them, and returns
// those editable in the row in ascending order. The expected lists in the tests must therefore
// also be in ascending field order to compare equal.
std::vector<int> EditableParameters(TableCore& t, int row)
{
    std::vector<int> open;
    for (int f = GeneratePYTable::FE50; f <= GeneratePYTable::FEir; ++f)
        if (t.State(row, f) == StateEditable) open.push_back(f);
    return open;
}

// ---- generated p-y curves
// -----------------------------------------------------------------------------

TEST_F(GeneratedPY, HeadingsCarryTheirMarkupAndFollowTheInputMode)
{
    // Opened on the fixture's default model, the top column is a level in metres; the block
    // further down changes the input mode and checks that the same column turns into a node
    // column.
    auto& t = Open<GeneratePYTable>();
    EXPECT_EQ(t.Title(), "Generated P-Y curves");
    EXPECT_EQ(t.ColumnName(GeneratePYTable::FTop), "Top\nLevel");
    EXPECT_EQ(t.ColumnUnit(GeneratePYTable::FTop), "[m]");
    EXPECT_EQ(t.TooltipText(GeneratePYTable::FTop), "The top level of this stratum");
    EXPECT_EQ(t.ColumnUnit(GeneratePYTable::FK1), "[kPa/m]");
    EXPECT_EQ(t.TooltipText(GeneratePYTable::FEir), "Initial modulus of rock ");
    // The type list is indexed from 0, so entry 2 is the third type offered; at() fails the test
    // if the list is shorter.
    EXPECT_EQ(t.Field(GeneratePYTable::FType).entries.at(2), "Sand (Reese et al.)");

    // HeadingRuns splits the heading markup into runs: the alpha heading gives a symbol run for
    // the Greek letter followed by a subscript run.
    const auto alpha = HeadingRuns(t.ColumnName(GeneratePYTable::FAlphaR));
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_EQ(alpha[0].text, "α");
    EXPECT_TRUE(alpha[0].symbol);
    EXPECT_EQ(alpha[1].text, "r");
    EXPECT_EQ(alpha[1].script, HeadingRun::Sub);
    // Each rock heading likewise carries exactly two runs, and its second run is a subscript.
    for (int f : {GeneratePYTable::FRockStrength, GeneratePYTable::FKrm, GeneratePYTable::FEir})
    {
        const auto runs = HeadingRuns(t.ColumnName(f));
        ASSERT_EQ(runs.size(), 2u) << t.ColumnName(f);
        EXPECT_EQ(runs[1].script, HeadingRun::Sub);
    }

    // Switching to input by node, partial factors and feet changes only the model; the table shows
    // none of it until Update is called with a hint.
    ByNode(5);
    UsePartialFactors();
    Model().Units().SetUnitString(Vexal::DIM_LENGTH, "ft");
    t.Update(Xeb::HintGeneral);
    EXPECT_EQ(t.ColumnName(GeneratePYTable::FTop), "Top\nnode");
    EXPECT_EQ(t.Field(GeneratePYTable::FTop).kind, FieldKind::Int);
    EXPECT_EQ(t.TooltipText(GeneratePYTable::FTop), "The top node within this stratum");
    // With partial factors in use the field count equals FDrained, so FDrained is the last field
    // shown.
    EXPECT_EQ(t.FieldCount(), GeneratePYTable::FDrained);
}

TEST_F(GeneratedPY, TheTypeOpensOnlyItsParameters)
{
    using G = GeneratePYTable;
    ByNode(10);
    auto& t = Open<GeneratePYTable>();
    // Each type with the parameter columns it opens, listed in ascending field order to match
    // EditableParameters.
    const struct
    {
        const char* type;
        std::vector<int> open;
    } cases[] = {
        {"Soft Clay", {G::FE50, G::FCuTop, G::FCuGradient}},
        {"Stiff Clay", {G::FE50, G::FCuTop, G::FCuGradient}},
        {"Sand (Reese et al.)", {G::FK0, G::FK1, G::FPhi}},
        {"Sand (API 21)", {G::FPhi}},
        {"Weak Rock", {G::FRockStrength, G::FAlphaR, G::FKrm, G::FEir}},
        {"Strong Rock", {G::FRockStrength}},
    };
    // Every edit replaces the type in the same pending row 1 and nothing is stored, so each case
    // sees only the columns of the type just typed.
    for (const auto& c : cases)
    {
        ASSERT_EQ(t.EditCell(1, G::FType, c.type), Edit::Accepted) << c.type;
        EXPECT_EQ(EditableParameters(t, 1), c.open) << c.type;
    }
    // Drops the pending row, so the Update below reloads row 1 from the model rather than keeping
    // the last typed type.
    t.CancelPending();

    // A loaded stratum shows the states of its type; one without a generated type (from
    // the elastic-plastic model) shows the clay columns and a blank type.
    Model().m_vSoils.resize(2);
    // Sand API takes only the friction angle; giving it a K0 value lets the test show that values
    // of other types are neither loaded nor displayed.
    Model().m_vSoils[0].SetSoilType(SoilType::SandApi);
    Model().m_vSoils[0].m_dK0 = 0.4;
    Model().m_vSoils[1].SetSoilType(SoilType::ElasticPlastic);
    // HintAll reloads every row from the two strata just placed in the model.
    t.Update(Xeb::HintAll);
    EXPECT_EQ(EditableParameters(t, 1), std::vector<int>{G::FPhi});
    // A parameter the type does not take is not loaded: greyed and blank.
    EXPECT_EQ(t.EditText(1, G::FK0), "");
    // The display text is blank as well, even though the stratum holds 0.4.
    EXPECT_EQ(t.DisplayText(1, G::FK0), "");
    // The elastic-plastic stratum has no entry in the generated type list, so its type cell is
    // blank.
    EXPECT_EQ(t.DisplayText(2, G::FType), "");
    EXPECT_EQ(EditableParameters(t, 2), (std::vector<int>{G::FE50, G::FCuTop, G::FCuGradient}));
}

TEST_F(GeneratedPY, RockBoundsAndNodeNumber)
{
    using G = GeneratePYTable;
    ByNode(10);
    Model().m_vSoils.resize(2);
    Model().m_vSoils[0].SetSoilType(SoilType::WeakRock);
    Model().m_vSoils[0].m_nTopNode = 1;
    Model().m_vSoils[1].SetSoilType(SoilType::SoftClay);
    Model().m_vSoils[1].m_nTopNode = 2;
    auto& t = Open<GeneratePYTable>();
    // Expected messages for a k_rm outside its range and for an alpha_r outside 0 to 1.
    const char* const krm = "krm must have a value between 0.00005 and 0.0005.";
    const char* const alpha = "Enter a value between 0 and 1.";
    // Each bound is tested at its value and just past it: 0.00005 and 0.0005 pass, 0.000048 and
    // 0.000502 fail, so both ends are inclusive. With ten nodes, top node 10 passes while 11 and 0
    // are refused.
    const struct
    {
        int row, field;
        const char* text;
        const char* message; // null: accepted
    } cases[] = {
        {1, G::FKrm, "0.00005", nullptr},
        {1, G::FKrm, "0.0005", nullptr},
        {1, G::FKrm, "0.000048", krm},
        {1, G::FKrm, "0.000502", krm},
        {1, G::FAlphaR, "1.0", nullptr},
        {1, G::FAlphaR, "0", nullptr},
        {1, G::FAlphaR, "1.01", alpha},
        {1, G::FAlphaR, "-0.01", alpha},
        {1, G::FTop, "10", nullptr},
        {1, G::FTop, "11", "Invalid node number"},
        {1, G::FTop, "0", "Invalid node number"},
    };
    // Clearing the messages for every case means each case sees only the message of its own edit;
    // accepted edits stay pending in row 1 across cases.
    for (const auto& c : cases)
    {
        host.messages.clear();
        const Edit e = t.EditCell(c.row, c.field, c.text);
        EXPECT_EQ(e, c.message ? Edit::Refused : Edit::Accepted) << c.field << " " << c.text;
        EXPECT_EQ(host.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.field << " " << c.text;
    }
    // Discards the accepted values that piled up in row 1 before the model is reloaded.
    t.CancelPending();

    // The rock bounds hold for weak rock only: a clay row may hold any value.
    Model().m_vSoils[1].m_dKrm = 0.1;
    // Row 2 now holds a k_rm of 0.1, far outside the weak-rock range; storing it as strong rock
    // raises no message.
    t.Update(Xeb::HintAll);
    host.messages.clear();
    EXPECT_EQ(Row(2, {{G::FType, "Strong Rock"}}), Store::Stored);
    EXPECT_TRUE(host.messages.empty());

    // The row check: a weak rock row whose k_rm is out of range cannot be stored.
    Model().m_vSoils[0].m_dKrm = 0.0;
    // Row 1 is weak rock with k_rm 0, so storing it after a rock strength edit refuses the row
    // with the k_rm message; the check looks at the whole row at store time, not only the cell
    // that was edited.
    t.Update(Xeb::HintAll);
    EXPECT_EQ(Row(1, {{G::FRockStrength, "5000"}}), Store::Refused);
    EXPECT_EQ(host.messages.back(), krm);
}

TEST_F(GeneratedPY, BlankQuestionOnlyForTopTypeAndUnitWeight)
{
    using G = GeneratePYTable;
    ByNode(10);
    Model().m_vSoils.resize(1);
    Model().m_vSoils[0].SetSoilType(SoilType::SoftClay);
    Model().m_vSoils[0].m_nTopNode = 1;
    auto& t = Open<GeneratePYTable>();
    // E50 may be left blank with no question asked.
    EXPECT_EQ(t.EditCell(1, G::FE50, ""), Edit::Accepted);
    EXPECT_TRUE(host.messages.empty());
    // For each of these fields a blank raises the question; answering Retry refuses the edit.
    for (int f : {G::FTop, G::FType, G::FUnitWeight})
    {
        host.messages.clear();
        // Answers are queued before the edit and consumed by the next question the table asks.
        host.answers = {MessageAnswer::Retry};
        EXPECT_EQ(t.EditCell(1, f, ""), Edit::Refused) << f;
        EXPECT_EQ(host.messages, std::vector<std::string>{kBlank});
    }
    // Also while pasting: a pasted blank unit weight asks too.
    t.CancelPending();
    host.messages.clear();
    host.answers = {MessageAnswer::Retry};
    // The three tab-separated cells fill top, type and a blank unit weight; the blank raises the
    // question, Retry refuses the row, and the return of 0 counts no row as pasted.
    EXPECT_EQ(t.Paste(2, G::FTop, "3\tSoft Clay\t"), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{kBlank});
}

TEST_F(GeneratedPY, StoreKeepsTheParametersOfOtherTypesAndUsesUserUnits)
{
    using G = GeneratePYTable;
    // Values are set for parameters of clay, sand and rock, so the test can check that storing a
    // clay row leaves the sand and rock values untouched.
    RuzXebSoil& s = OneStratum(SoilType::SoftClay);
    s.m_dE = 0.02;
    s.m_dCohesionTop = 20000.0;
    s.m_dK0 = 0.45;
    s.m_dK1 = 16000.0;
    s.m_dFrictionAngle = 33.0;
    s.m_dRockStrength = 5e6;
    s.m_dKrm = 0.0001;
    auto& t = Open<GeneratePYTable>();
    // Cohesion is held in Pa and shown in kPa with two decimals: 20000 becomes 20.00.
    EXPECT_EQ(t.DisplayText(1, G::FCuTop), "20.00");
    EXPECT_EQ(t.DisplayText(1, G::FPhi), ""); // never loaded for a clay

    // Typing 25 stores 25 × 1000 = 25000 Pa.
    EXPECT_EQ(Row(1, {{G::FCuTop, "25"}}), Store::Stored);
    EXPECT_DOUBLE_EQ(s.m_dCohesionTop, 25000.0);
    EXPECT_EQ(s.m_dFrictionAngle, 33.0);
    EXPECT_EQ(s.m_dK0, 0.45);
    EXPECT_EQ(s.m_dRockStrength, 5e6);
    EXPECT_EQ(s.m_dKrm, 0.0001);
    // A single undo entry is recorded for the store; its text is compared verbatim.
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206120 1 0 old"});
    // Storing the row sends exactly one input item notification to the host.
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 7"});

    // A switch to sand writes what was typed and keeps the clay's values for a switch back.
    EXPECT_EQ(Row(1, {{G::FType, "Sand (Reese et al.)"}, {G::FK1, "20"}}), Store::Stored);
    EXPECT_EQ(s.GetSoilType(), SoilType::SandReese);
    // 20 kPa/m is stored as 20000 Pa/m, and the clay's E50 and cohesion stay for a later switch
    // back.
    EXPECT_DOUBLE_EQ(s.m_dK1, 20000.0);
    EXPECT_EQ(s.m_dE, 0.02);
    EXPECT_DOUBLE_EQ(s.m_dCohesionTop, 25000.0);
    EXPECT_EQ(s.m_dFrictionAngle, 33.0);

    // Edit Undo returns the stratum to its clay.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vSoils.at(0).GetSoilType(), SoilType::SoftClay);
    EXPECT_EQ(t.DisplayText(1, G::FType), "Soft Clay");
}

// E50 is a strain: shown and read in the strain unit of the profile, stored as a fraction.
TEST_F(GeneratedPY, E50FollowsTheStrainUnit)
{
    using G = GeneratePYTable;
    RuzXebSoil& s = OneStratum(SoilType::StiffClay);
    // Stored as a fraction: 0.007 is shown as 0.7000 in percent, and 1.5 typed in percent is
    // stored as 0.015.
    s.m_dE = 0.007;
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_STRAIN, "%"));
    auto& t = Open<GeneratePYTable>();
    EXPECT_EQ(t.ColumnUnit(G::FE50), "[%]");
    EXPECT_EQ(t.DisplayText(1, G::FE50), "0.7000");
    EXPECT_EQ(Row(1, {{G::FE50, "1.5"}}), Store::Stored);
    EXPECT_DOUBLE_EQ(s.m_dE, 0.015);

    // After switching the unit to dimensionless, the table keeps its old headings until Update
    // with HintUnits rereads them.
    ASSERT_TRUE(Model().Units().SetUnitString(Vexal::DIM_STRAIN, "-"));
    t.Update(Xeb::HintUnits);
    EXPECT_EQ(t.ColumnUnit(G::FE50), "[-]");
    EXPECT_EQ(t.DisplayText(1, G::FE50), "0.0150");
}

TEST_F(GeneratedPY, ByLevelTheNodesAreRegeneratedAfterTheRowIsStored)
{
    using G = GeneratePYTable;
    // With pile levels and no call to ByNode the model is input by level, so the top column holds
    // a level.
    Model().m_vPileLevels.resize(2);
    Model().m_vPileLevels[0].SetLevel(0.0);
    Model().m_vPileLevels[1].SetLevel(-10.0);
    Model().m_vSoils.resize(1);
    Model().m_vSoils[0].SetSoilType(SoilType::SoftClay);
    Model().Units().SetUnitString(Vexal::DIM_LENGTH, "ft");
    auto& t = Open<GeneratePYTable>();
    EXPECT_EQ(t.ColumnUnit(G::FTop), "[ft]");
    // Entered as -10 ft and stored in metres as -10 × 0.3048 = -3.048; it is shown again as -10.00
    // in feet.
    EXPECT_EQ(Row(1, {{G::FTop, "-10"}}), Store::Stored);
    const RuzXebSoil& s = Model().m_vSoils.at(0);
    EXPECT_NEAR(s.m_dTopLevel, -3.048, 1e-9);
    EXPECT_EQ(t.DisplayText(1, G::FTop), "-10.00");
    // The regenerated node numbers know the new top: its top node is the first node at
    // or below it.
    const auto& nodes = Model().m_vNodes;
    // The node list is regenerated when the row is stored. Requiring a top node above 1 makes
    // nodes[top - 2], the node just above, a valid index for the checks that follow.
    const int top = s.m_nTopNode;
    ASSERT_GT(top, 1);
    ASSERT_LE(top, static_cast<int>(nodes.size()));
    EXPECT_LE(nodes[static_cast<size_t>(top - 1)].GetLevel(), s.m_dTopLevel);
    EXPECT_GT(nodes[static_cast<size_t>(top - 2)].GetLevel(), s.m_dTopLevel);

    // Row operations regenerate nothing.
    Model().m_vNodes.clear();
    ASSERT_TRUE(t.InsertRows(1, 1));
    ASSERT_TRUE(t.DeleteRows(1, 1));
    EXPECT_TRUE(Model().m_vNodes.empty());
}

// ---- specified p-y curves
// -----------------------------------------------------------------------------

TEST_F(SpecifiedPY, HeadingsAndUnits)
{
    ByNode(3);
    Model().m_vPYCurves.resize(1);
    // Points are indexed from 0 while columns are numbered from 1, so point 1 appears under P2 and
    // Y2: 1000 N/m is shown as 1 kN/m and 0.01 m as 10.0 mm.
    Model().m_vPYCurves[0].Point(1) = RuzCurvePoint(1000.0, 0.01);
    auto& t = Open<SpecPYTable>();
    EXPECT_EQ(t.Title(), "Specified P-Y curves");
    EXPECT_EQ(t.ColumnName(0), "Node");
    // Twelve fields, matching six P columns and six Y columns; column 0 is the node heading.
    EXPECT_EQ(t.FieldCount(), 12);
    EXPECT_EQ(t.ColumnName(SpecPYTable::PField(6)), "P6");
    EXPECT_EQ(t.ColumnName(SpecPYTable::YField(2)), "Y2");
    EXPECT_EQ(t.ColumnUnit(SpecPYTable::PField(1)), "[kN/m]");
    EXPECT_EQ(t.ColumnUnit(SpecPYTable::YField(1)), "[mm]");
    EXPECT_EQ(t.DisplayText(1, SpecPYTable::PField(2)), "1");
    EXPECT_EQ(t.DisplayText(1, SpecPYTable::YField(2)), "10.0");
    EXPECT_EQ(t.DisplayText(1, SpecPYTable::PField(3)), ""); // an empty point
}

TEST_F(SpecifiedPY, NewRowsHoldSixPointsAndBlankCellsStayEmpty)
{
    ByNode(3);
    auto& t = Open<SpecPYTable>();
    // Inserting into an empty list creates one curve with six points, each of them NaN.
    ASSERT_TRUE(t.InsertRows(1, 1));
    ASSERT_EQ(Model().m_vPYCurves.size(), 1u);
    EXPECT_EQ(Model().m_vPYCurves[0].NumPoints(), 6);
    EXPECT_TRUE(std::isnan(Model().m_vPYCurves[0].Point(0).p));
    // Insertion records its own undo entry, compared verbatim; the host's calls are then cleared
    // so the following check sees only what the store sends.
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206110 1 -1"});
    host.calls.clear();

    // Row 2 is the row after the inserted curve, so storing it appends a second curve. 5 kN/m is
    // stored as 5000 N/m and 2 mm as 0.002 m.
    EXPECT_EQ(Row(2, {{SpecPYTable::PField(1), "0"},
                      {SpecPYTable::YField(1), "0"},
                      {SpecPYTable::PField(2), "5"},
                      {SpecPYTable::YField(2), "2"}}),
              Store::Stored);
    const RuzCurve& c = Model().m_vPYCurves.at(1);
    ASSERT_EQ(c.NumPoints(), 6);
    EXPECT_EQ(c.Point(0).p, 0.0);
    EXPECT_DOUBLE_EQ(c.Point(1).p, 5000.0);
    EXPECT_DOUBLE_EQ(c.Point(1).y, 0.002);
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(std::isnan(c.Point(i).p) && std::isnan(c.Point(i).y)) << i;
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 7"});

    // A value cleared (and let pass) empties the point: it is not stored as zero.
    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(t.EditCell(2, SpecPYTable::YField(2), ""), Edit::Accepted);
    EXPECT_EQ(t.LeaveRow(), Store::Stored);
    EXPECT_TRUE(std::isnan(Model().m_vPYCurves[1].Point(1).y));
}

TEST_F(SpecifiedPY, FirstPointMustBeZeroUnlessPasted)
{
    ByNode(3);
    Model().m_vPYCurves.resize(1);
    // The first point is zero in the model, so refusing the P1 and Y1 edits leaves a row that can
    // be stored.
    Model().m_vPYCurves[0].Point(0) = RuzCurvePoint(0.0, 0.0);
    auto& t = Open<SpecPYTable>();
    // A nonzero first point, however small, is refused when typed, and each refusal adds its own
    // message.
    EXPECT_EQ(t.EditCell(1, SpecPYTable::PField(1), "0.0001"), Edit::Refused);
    EXPECT_EQ(t.EditCell(1, SpecPYTable::YField(1), "-1"), Edit::Refused);
    EXPECT_EQ(t.EditCell(1, SpecPYTable::PField(2), "3"), Edit::Accepted);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"P1 should be zero", "Y1 should be zero"}));
    EXPECT_EQ(t.LeaveRow(), Store::Stored);

    // A stored curve whose first point is not zero cannot be stored again from the keyboard.
    Model().m_vPYCurves[0].Point(0).p = 5.0;
    // The model now holds 5 for P1; after the reload the row check refuses the store even though
    // only P3 was edited.
    t.Update(Xeb::HintAll);
    EXPECT_EQ(t.EditCell(1, SpecPYTable::PField(3), "4"), Edit::Accepted);
    EXPECT_EQ(t.LeaveRow(), Store::Refused);
    t.CancelPending();

    // A paste skips both checks (the data check reports it before an analysis).
    host.messages.clear();
    // A paste into the next row creates a curve whose first point is 7 kN/m, stored as 7000; no
    // message is shown and the return counts one pasted row.
    EXPECT_EQ(t.Paste(2, SpecPYTable::PField(1), "7\t1\t8\t2\n"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_DOUBLE_EQ(Model().m_vPYCurves.at(1).Point(0).p, 7000.0);
}

TEST_F(SpecifiedPY, ShortAndLongCurvesLoadAndStoreAsSixPoints)
{
    ByNode(3);
    // One curve of two points and one of eight, to show how curves shorter and longer than six are
    // loaded and stored.
    Model().m_vPYCurves.emplace_back(2);
    Model().m_vPYCurves[0].Point(0) = RuzCurvePoint(0.0, 0.0);
    Model().m_vPYCurves[0].Point(1) = RuzCurvePoint(2000.0, 0.001);
    Model().m_vPYCurves.emplace_back(8);
    for (int i = 0; i < 8; ++i)
        Model().m_vPYCurves[1].Point(i) = RuzCurvePoint(1000.0 * i, 0.001 * i);
    auto& t = Open<SpecPYTable>();
    // Only the first six points are loaded: the short curve leaves P3 blank, and the long curve's
    // sixth point (index 5, 5000 N/m) is shown as 5 while its last two are not shown.
    EXPECT_EQ(t.DisplayText(1, SpecPYTable::PField(2)), "2");
    EXPECT_EQ(t.DisplayText(1, SpecPYTable::PField(3)), "");
    EXPECT_EQ(t.DisplayText(2, SpecPYTable::PField(6)), "5");

    // Storing pads the short curve to six points, leaving the unset ones NaN, and the long curve
    // is stored with six points.
    EXPECT_EQ(Row(1, {{SpecPYTable::PField(3), "4"}, {SpecPYTable::YField(3), "3"}}),
              Store::Stored);
    EXPECT_EQ(Row(2, {{SpecPYTable::PField(2), "1.5"}}), Store::Stored);
    ASSERT_EQ(Model().m_vPYCurves[0].NumPoints(), 6);
    EXPECT_DOUBLE_EQ(Model().m_vPYCurves[0].Point(2).p, 4000.0);
    EXPECT_TRUE(std::isnan(Model().m_vPYCurves[0].Point(5).p));
    EXPECT_EQ(Model().m_vPYCurves[1].NumPoints(), 6);
}

// ---- pushover data
// ------------------------------------------------------------------------------------

TEST_F(Pushover, DisplacementNodeRules)
{
    // With 20 nodes, row 2 takes a displacement node only from 1 to 19, while row 1 accepted 20
    // and 99 and the load column accepts any value, negative ones included.
    ByNode(20);
    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    auto& t = Open<PushOverTable>();
    const char* const node = "Please enter number corresponding to node.";
    const struct
    {
        int row, field;
        const char* text;
        bool accepted;
    } cases[] = {
        {2, PushOverTable::FDispAt, "19", true}, {2, PushOverTable::FDispAt, "20", false},
        {2, PushOverTable::FDispAt, "0", false}, {1, PushOverTable::FDispAt, "20", true},
        {1, PushOverTable::FDispAt, "99", true}, {2, PushOverTable::FLoadAt, "99", true},
        {2, PushOverTable::FLoadAt, "-3", true},
    };
    Model().m_vPushoverData.resize(2);
    for (const auto& c : cases)
    {
        host.messages.clear();
        // Each refusal shows the node message once; an accepted value shows nothing.
        EXPECT_EQ(t.EditCell(c.row, c.field, c.text), c.accepted ? Edit::Accepted : Edit::Refused)
            << c.row << " " << c.field << " " << c.text;
        EXPECT_EQ(host.messages,
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{node});
        // Cancelling after each case keeps one case's pending edit from affecting the next.
        t.CancelPending();
    }

    // Without nodes the message is shown and the value passes.
    Model().m_vNodes.clear();
    host.messages.clear();
    EXPECT_EQ(t.EditCell(2, PushOverTable::FDispAt, "4"), Edit::Accepted);
    EXPECT_EQ(host.messages, std::vector<std::string>{node});
}

TEST_F(Pushover, SinglePrecisionNoUndoAndTheDocumentMarkedModified)
{
    // By level, the displacement and load positions are levels in metres rather than node numbers.
    Model().m_General.SetPileInput(PileInput::ByLevel);
    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    auto& t = Open<PushOverTable>();
    EXPECT_EQ(t.Title(), "Pushover data");
    EXPECT_EQ(t.ColumnName(PushOverTable::FTarget), "Displacement");
    EXPECT_EQ(t.ColumnUnit(PushOverTable::FTarget), "[mm]");
    EXPECT_EQ(t.ColumnName(PushOverTable::FDispAt), "Displacement \nElevation");
    EXPECT_EQ(t.ColumnUnit(PushOverTable::FLoadAt), "[m]");

    // Recorded so the test can show that storing a pushover row adds no undo step.
    const auto undoBefore = doc->m_undo.CanUndo();
    EXPECT_EQ(Row(1, {{PushOverTable::FTarget, "25"},
                      {PushOverTable::FDispAt, "0.1"},
                      {PushOverTable::FLoadAt, "-0.3"}}),
              Store::Stored);
    ASSERT_EQ(Model().m_vPushoverData.size(), 1u);
    const RuzXebPushoverData& p = Model().m_vPushoverData[0];
    // Values are kept in single precision: 0.1 is stored as 0.1f widened to double, not as the
    // double 0.1.
    EXPECT_EQ(p.m_dDispLevel.Value(), double(0.1f));
    EXPECT_EQ(p.m_dLoadLevel.Value(), double(-0.3f));
    // 25 mm is converted to metres and then rounded to float: float(25.0f / 1000).
    EXPECT_EQ(p.m_dDisplacement.Value(), double(static_cast<float>(double(25.0f) / 1000.0)));
    EXPECT_EQ(p.m_dLoad.Value(), 0.0);
    EXPECT_EQ(p.m_nDispNode.Value(), 1);
    EXPECT_EQ(doc->m_undo.CanUndo(), undoBefore);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host.Calls("input item"), std::vector<std::string>{"input item 13"});

    // Loads by node: the column changes at the next definition; the other value is 0.
    ByNode(5);
    Model().m_General.SetPushoverCurveType(PushoverCurveType::Loads);
    t.Update(Xeb::HintSections);
    EXPECT_EQ(t.ColumnName(PushOverTable::FTarget), "Load");
    EXPECT_EQ(t.ColumnUnit(PushOverTable::FTarget), "[kN]");
    EXPECT_EQ(t.ColumnName(PushOverTable::FLoadAt), "Load \nNode");
    // 100 kN is stored as 100000 N; the displacement and its level are reset to 0 and the node
    // becomes 3.
    EXPECT_EQ(Row(1, {{PushOverTable::FTarget, "100"}, {PushOverTable::FDispAt, "3"}}),
              Store::Stored);
    EXPECT_EQ(p.m_dLoad.Value(), 100000.0);
    EXPECT_EQ(p.m_dDisplacement.Value(), 0.0);
    EXPECT_EQ(p.m_dDispLevel.Value(), 0.0);
    EXPECT_EQ(p.m_nDispNode.Value(), 3);
}

TEST_F(Pushover, RowOperationsOnlyForAPushoverModel)
{
    ByNode(5);
    Model().m_vPushoverData.resize(2);
    auto& t = Open<PushOverTable>();
    // A standard analysis: the list stays, the document is still marked modified.
    EXPECT_FALSE(t.InsertRows(1, 1));
    EXPECT_FALSE(t.DeleteRows(1, 1));
    EXPECT_EQ(Model().m_vPushoverData.size(), 2u);
    EXPECT_TRUE(doc->IsModified());

    Model().m_General.SetAnalysisType(AnalysisType::Pushover);
    // Marks the second entry with node 4 so its position can be followed through the inserts and
    // deletes.
    Model().m_vPushoverData[1].m_nDispNode = 4;
    // Two rows inserted at the top give four entries; a new entry holds node 1.
    EXPECT_TRUE(t.InsertRows(1, 2));
    ASSERT_EQ(Model().m_vPushoverData.size(), 4u);
    EXPECT_EQ(Model().m_vPushoverData[0].m_nDispNode.Value(), 1);
    // Deleting three rows from the top removes the two new entries and the old first one, leaving
    // the entry that holds node 4. Neither operation records an undo step.
    EXPECT_TRUE(t.DeleteRows(1, 3));
    ASSERT_EQ(Model().m_vPushoverData.size(), 1u);
    EXPECT_EQ(Model().m_vPushoverData[0].m_nDispNode.Value(), 4);
    EXPECT_FALSE(doc->m_undo.CanUndo());

    // A cancelled results question leaves the list.
    WithResults();
    host.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(t.DeleteRows(1, 1));
    EXPECT_EQ(Model().m_vPushoverData.size(), 1u);
}

// ---- moment-curvature curves
// --------------------------------------------------------------------------

TEST(CurveText, ParseAndFormatInBothListSeparators)
{
    // With a default unit set and dimension 0 for both axes, values are parsed and formatted
    // unchanged, as the expected strings show.
    const CUnit none;
    // Points must be separated by whitespace alone; a separator between pairs is refused. A ";"
    // inside a pair is read even when "," is the list separator. Quotes and spaces around points
    // are tolerated, and blank text yields zero points rather than a failure.
    const struct
    {
        const char* text;
        char listSeparator;
        bool ok;
        size_t points;
    } cases[] = {
        {"(0.001,100) (0.002,180)", ',', true, 2},
        {"(0.001,100),(0.002,180)", ',', false, 0},
        {"(0.001;100) (0.002;180)", ';', true, 2},
        {"(0.001;100) (0.002;180)", ',', true, 2}, // ";" in the text wins
        {"  \"(1,2)\"  ( 3 , 4 )(5,6)", ',', true, 3},
        {"(1;2)", ',', true, 1},
        {"(1 2)", ',', false, 0},
        {"(1,2", ',', false, 0},
        {"(1,x)", ',', false, 0},
        {"(0,001;100)", ';', false, 0}, // numbers always with a decimal point
        {"", ',', true, 0},
        {"  ", ';', true, 0},
    };
    for (const auto& c : cases)
    {
        // An empty optional marks malformed text; a present one holds every parsed point.
        const auto points = ParseCurveText(c.text, none, 0, 0, c.listSeparator);
        EXPECT_EQ(points.has_value(), c.ok) << c.text;
        if (points) EXPECT_EQ(points->size(), c.points) << c.text;
    }
    const CurvePoints pts{{0.001, 100.0}, {1.0 / 3.0, -2e-7}};
    // Twelve significant digits: 1/3 is printed as 0.333333333333, and -2e-7 in exponent form as
    // -2e-07.
    EXPECT_EQ(FormatCurveText(pts, none, 0, 0, 12, ','), "(0.001,100) (0.333333333333,-2e-07)");
    EXPECT_EQ(FormatCurveText(pts, none, 0, 0, 12, ';'), "(0.001;100) (0.333333333333;-2e-07)");
    EXPECT_EQ(FormatCurveText({}, none, 0, 0, 12, ','), "");
    // The list separator is chosen to differ from the decimal separator: a "." decimal gives ","
    // and a "," decimal gives ";".
    EXPECT_EQ(ListSeparatorFor('.'), ',');
    EXPECT_EQ(ListSeparatorFor(','), ';');

    // Unit factors: shown values are stored values times the factors.
    CUnit units;
    // Shown values are the stored values multiplied by these factors, so a tolerance of 1e-12 on
    // the shown value becomes 1e-12 / fx on the stored one.
    const double fx = units.Conversion(Vexal::DIM_CURVATURE),
                 fy = units.Conversion(Vexal::DIM_MOMENT);
    const auto back = ParseCurveText(
        FormatCurveText(pts, units, Vexal::DIM_CURVATURE, Vexal::DIM_MOMENT, 12, ','), units,
        Vexal::DIM_CURVATURE, Vexal::DIM_MOMENT, ',');
    ASSERT_TRUE(back && back->size() == 2);
    EXPECT_NEAR((*back)[1].first, pts[1].first, 1e-12 / fx);
    EXPECT_NEAR((*back)[0].second, 100.0, 1e-9 / fy);
}

// A test host for the curve dialog: it records each run, the name and row count the table passed
// in, and the rows shown, then writes the scripted name and rows into the model and returns
// accept.
struct FakeCurveDialog : ICurveDialogHost
{
    int selected = 1;
    int runs = 0;
    bool accept = true;
    std::string name;
    std::vector<std::pair<std::string, std::string>> rows; // typed into the dialog
    std::string seenName;
    int seenRows = -1;
    std::vector<int> shown;
    // Reports how many records are selected; the wizard refuses to run when more than one is.
    int SelectedRecordCount() override { return selected; }
    void ShowRecord(int row) override { shown.push_back(row); }
    bool RunCurveDialog(CurveDefinitionModel& m) override
    {
        ++runs;
        seenName = m.m_sName;
        seenRows = m.RowCount();
        // An empty scripted name leaves the model's name as it was.
        if (!name.empty()) m.m_sName = name;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Column 0 takes the curvature text and column 1 the moment text of each scripted row.
            m.SetCell(static_cast<int>(i), 0, rows[i].first);
            m.SetCell(static_cast<int>(i), 1, rows[i].second);
        }
        return accept;
    }
};

struct MomentCurvatureTable : TableFixture
{
    FakeCurveDialog dialog;
    CTableMomCurv* t = nullptr;
    void SetUp() override
    {
        // Two curves: the first with two points, the second with none.
        Model().m_vMomentCurvature.resize(2);
        Model().m_vMomentCurvature[0].SetName("Pile A");
        Model().m_vMomentCurvature[0].m_vPoints = {{0.0, 0.0}, {0.001, 100000.0}};
        Model().m_vMomentCurvature[1].SetName("Pile B");
        t = &Open<CTableMomCurv>();
        // The separator is fixed rather than taken from the system, so every curve text in these
        // tests uses ",".
        t->SetListSeparator(',');
        t->SetDialogHost(&dialog);
        // Refreshed after the separator and dialog host are set, so the loaded texts use them.
        t->Update(Xeb::HintUnits);
    }
};

TEST_F(MomentCurvatureTable, CellsNamesAndTheCanonicalCurveText)
{
    EXPECT_EQ(t->Title(), "Moment Curvature");
    EXPECT_EQ(t->ColumnName(0), "Ref.");
    EXPECT_EQ(t->ColumnName(CTableMomCurv::FCurve), "Curve");
    const double fy = Model().Units().Conversion(Vexal::DIM_MOMENT);
    // Moments are shown multiplied by the moment unit factor and printed in full precision by
    // FormatFull.
    EXPECT_EQ(t->DisplayText(1, CTableMomCurv::FCurve),
              "(0,0) (0.001," + FormatFull(100000.0 * fy) + ")");

    // A blank name becomes the next default name; a curve is rewritten canonically,
    // without unit factors.
    EXPECT_EQ(t->EditCell(3, CTableMomCurv::FName, ""), Edit::Accepted);
    EXPECT_EQ(t->DisplayText(3, CTableMomCurv::FName), "Moment Curvature 3");
    // Padded, trailing-zero and exponent forms are rewritten in the canonical text.
    EXPECT_EQ(t->EditCell(3, CTableMomCurv::FCurve, " ( 0.0010 , 100.0 )  (2e-3,180)"),
              Edit::Accepted);
    EXPECT_EQ(t->DisplayText(3, CTableMomCurv::FCurve), "(0.001,100) (0.002,180)");
    EXPECT_EQ(t->LeaveRow(), Store::Stored);
    ASSERT_EQ(Model().m_vMomentCurvature.size(), 3u);
    EXPECT_EQ(Model().m_vMomentCurvature[2].Name(), "Moment Curvature 3");
    // The shown 180 is divided by the unit factor for storage, so the moment kept is 180 / fy.
    EXPECT_DOUBLE_EQ(Model().m_vMomentCurvature[2].m_vPoints.at(1).second, 180.0 / fy);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206011 3 0"});
    // Unlike the p-y tables, storing a curve sends no input item notification.
    EXPECT_TRUE(host.Calls("input item").empty());

    // A malformed curve is refused with the format message; so is a blank one on Retry.
    host.messages.clear();
    // The refusal message carries an example in the current list separator.
    EXPECT_EQ(t->EditCell(1, CTableMomCurv::FCurve, "(0.001,100),(0.002,180)"), Edit::Refused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("(0.001,100) (0.002,180)"), std::string::npos);
    host.answers = {MessageAnswer::Retry};
    EXPECT_EQ(t->EditCell(1, CTableMomCurv::FCurve, ""), Edit::Refused);
    EXPECT_EQ(host.messages.back(), kBlank);

    // With ";" as list separator the message and the text use it.
    t->SetListSeparator(';');
    t->Update(Xeb::HintAll);
    EXPECT_EQ(t->DisplayText(3, CTableMomCurv::FCurve), "(0.001;100) (0.002;180)");
    host.messages.clear();
    EXPECT_EQ(t->EditCell(1, CTableMomCurv::FCurve, "nonsense"), Edit::Refused);
    EXPECT_NE(host.messages.at(0).find("(0.001;100) (0.002;180)"), std::string::npos);
}

TEST_F(MomentCurvatureTable, AMalformedPastedCurveIsRefusedAndTheOldPointsKept)
{
    const auto before = Model().m_vMomentCurvature[0].m_vPoints;
    // A pasted row with a malformed curve is refused as a whole: the name is not changed either,
    // and the return counts no rows.
    EXPECT_EQ(t->Paste(1, CTableMomCurv::FName, "New name\t(1,2),(3,4)\n"), 0);
    EXPECT_FALSE(host.messages.empty());
    EXPECT_EQ(Model().m_vMomentCurvature[0].m_vPoints, before);
    EXPECT_EQ(Model().m_vMomentCurvature[0].Name(), "Pile A");
    EXPECT_EQ(t->Paste(2, CTableMomCurv::FName, "C\t(1,2) (3,4)\n"), 1);
    EXPECT_EQ(Model().m_vMomentCurvature[1].Name(), "C");
    EXPECT_EQ(Model().m_vMomentCurvature[1].m_vPoints.size(), 2u);
}

TEST_F(MomentCurvatureTable, TheWizardOnARowAndOnTheAppendRow)
{
    // Column 0 does not open it; any other column of a curve row does.
    t->DoubleClick(1, 0);
    EXPECT_EQ(dialog.runs, 0);
    dialog.rows = {{"0", "0"}, {"0.002", "250"}, {"0.004", "300"}};
    // The dialog opens with the current name and two rows, one for each stored point; on OK its
    // three points replace them, with 300 shown stored as 300 / fy.
    t->DoubleClick(1, CTableMomCurv::FCurve);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.seenName, "Pile A");
    EXPECT_EQ(dialog.seenRows, 2);
    const double fy = Model().Units().Conversion(Vexal::DIM_MOMENT);
    ASSERT_EQ(Model().m_vMomentCurvature[0].m_vPoints.size(), 3u);
    EXPECT_DOUBLE_EQ(Model().m_vMomentCurvature[0].m_vPoints[2].second, 300.0 / fy);
    EXPECT_EQ(LastUndoStep(), std::vector<std::string>{"206011 1 0 old"});
    EXPECT_TRUE(doc->IsModified());

    // On the append row the dialog's curve is appended (not a default one).
    dialog.name = "Pile C";
    // Row 3 is the row after the last curve: the dialog's name and points are appended as a new
    // curve.
    t->DoubleClick(3, CTableMomCurv::FName);
    ASSERT_EQ(Model().m_vMomentCurvature.size(), 3u);
    EXPECT_EQ(Model().m_vMomentCurvature[2].Name(), "Pile C");
    EXPECT_EQ(Model().m_vMomentCurvature[2].m_vPoints.size(), 3u);
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->DisplayText(3, CTableMomCurv::FName), "Pile C");
    // Each wizard run shows its own record: row 1 first, then the appended row 3.
    EXPECT_EQ(dialog.shown, (std::vector<int>{1, 3}));
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vMomentCurvature.size(), 2u);
    ASSERT_TRUE(doc->OnEditRedo());
    EXPECT_EQ(Model().m_vMomentCurvature.at(2).Name(), "Pile C");

    // A typed row is stored before the dialog opens.
    EXPECT_EQ(t->EditCell(2, CTableMomCurv::FName, "Renamed"), Edit::Accepted);
    dialog.accept = false;
    t->DoubleClick(2, CTableMomCurv::FCurve);
    EXPECT_EQ(Model().m_vMomentCurvature[1].Name(), "Renamed");

    // Cancel in the dialog or at the results question changes nothing.
    dialog.accept = true;
    // The dialog would accept with three rows, but Cancel at the results question runs nothing, so
    // the second curve keeps no points.
    WithResults();
    host.answers = {MessageAnswer::Cancel};
    t->DoubleClick(2, CTableMomCurv::FCurve);
    EXPECT_TRUE(Model().m_vMomentCurvature[1].m_vPoints.empty());

    // A block of rows: the message, nothing else.
    dialog.selected = 2;
    host.messages.clear();
    const int runs = dialog.runs;
    t->MenuCommand(CTableMomCurv::kWizardCommand, 1);
    EXPECT_EQ(dialog.runs, runs);
    EXPECT_EQ(host.messages, std::vector<std::string>{"The wizard does not operate on a block of "
                                                      "records:\nonly on a single selected record "
                                                      "or the current record."});
    // With three curves, row 4 is the append row, so the wizard entry is enabled there and
    // disabled on row 5.
    const auto entries = t->MenuEntries(5);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].enabled); // past the append row
    EXPECT_TRUE(t->MenuEntries(4).at(0).enabled);
}

TEST_F(MomentCurvatureTable, TheWizardOnATypedNewRowStoresNothingUntilOk)
{
    // Both cells of a new row are typed and left pending.
    EXPECT_EQ(t->EditCell(3, CTableMomCurv::FName, "MC1"), Edit::Accepted);
    EXPECT_EQ(t->EditCell(3, CTableMomCurv::FCurve, "(0,0) (0.002,250)"), Edit::Accepted);
    // Cancel: the typed row goes into the dialog and nothing is stored.
    dialog.accept = false;
    // The dialog receives the pending typing: its name and its two points.
    t->DoubleClick(3, CTableMomCurv::FCurve);
    EXPECT_EQ(dialog.seenName, "MC1");
    EXPECT_EQ(dialog.seenRows, 2);
    // The heading names the points' units in the order they are typed.
    const auto& u = Model().Units();
    // The curve heading gives the unit labels of curvature and moment in that order.
    EXPECT_EQ(t->ColumnUnit(CTableMomCurv::FCurve),
              "(" + u.Label(Vexal::DIM_CURVATURE) + ", " + u.Label(Vexal::DIM_MOMENT) + ")");
    EXPECT_EQ(Model().m_vMomentCurvature.size(), 2u);
    EXPECT_FALSE(doc->m_undo.CanUndo());
    EXPECT_EQ(t->PendingRow(), 3) << "the typing is still the user's to store or drop";
    // OK: the dialog's curve is appended in its place, as one undo step.
    dialog.accept = true;
    dialog.rows = {{"0", "0"}, {"0.002", "250"}, {"0.004", "300"}};
    // On OK the dialog's curve is appended, the pending row is cleared, and a single undo removes
    // it.
    t->DoubleClick(3, CTableMomCurv::FCurve);
    ASSERT_EQ(Model().m_vMomentCurvature.size(), 3u);
    EXPECT_EQ(Model().m_vMomentCurvature[2].Name(), "MC1");
    EXPECT_EQ(Model().m_vMomentCurvature[2].m_vPoints.size(), 3u);
    EXPECT_FALSE(t->HasPending());
    EXPECT_EQ(t->DisplayText(3, CTableMomCurv::FName), "MC1");
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(Model().m_vMomentCurvature.size(), 2u);
}

TEST_F(MomentCurvatureTable, EditingAndTabAskTheResultsQuestionFirst)
{
    WithResults();
    host.answers = {MessageAnswer::Cancel};
    // On a stored row, Cancel at the results question refuses the edit and keeps the results.
    EXPECT_FALSE(t->StartEdit(1, CTableMomCurv::FName));
    EXPECT_FALSE(Model().m_vResults.empty());
    // The append row starts editing without asking.
    EXPECT_TRUE(t->StartEdit(3, CTableMomCurv::FName)); // the append row: no question
    host.answers = {MessageAnswer::Cancel};
    // The Tab key asks the same question and is refused on Cancel.
    EXPECT_FALSE(t->TabKey());
    // With no answer queued the edit starts and the results are discarded.
    EXPECT_TRUE(t->StartEdit(1, CTableMomCurv::FName));
    EXPECT_TRUE(Model().m_vResults.empty());
}

TEST(CurveDialogModel, PointsInUserUnitsAndBack)
{
    CUnit units;
    CRuzMomentCurvature curve;
    curve.SetName("C1");
    curve.m_vPoints = {{0.001, 2000.0}};
    // The model is built from the curve's table and presents its points in the units given.
    CurveDefinitionModel m(curve.GetTable(), units);
    const double fx = units.Conversion(Vexal::DIM_CURVATURE),
                 fy = units.Conversion(Vexal::DIM_MOMENT);
    // Cells show stored values times the factors: the moment 2000 is shown as 2000 × fy.
    EXPECT_EQ(m.CellText(0, 1), FormatFull(2000.0 * fy));
    EXPECT_NE(m.ColumnHeading(0).find("Curvature"), std::string::npos);
    EXPECT_NE(m.ColumnHeading(1).find(units.Label(Vexal::DIM_MOMENT, true, false)),
              std::string::npos);
    // Text that is not a number is refused.
    EXPECT_FALSE(m.SetCell(0, 0, "abc"));
    // Setting row 2 appends, leaving row 1 empty between; the new row has only a curvature.
    EXPECT_TRUE(m.SetCell(2, 0, "0.5")); // past the end: appended, with an empty row between
    EXPECT_EQ(m.RowCount(), 3);
    std::string error;
    // Rows are numbered from 1 in the error, so index 2 is reported as row 3; the empty row 2 is
    // not reported.
    EXPECT_FALSE(m.Result(error));
    EXPECT_EQ(error, "Row 3 needs both values.");
    // Lines split on tab or "; " overwrite row 2 with (0.5, 7) and add (0.6, 8); a line with three
    // values is refused.
    EXPECT_TRUE(m.PasteRows(2, "0.5\t7\n0.6; 8\n"));
    EXPECT_FALSE(m.PasteRows(0, "1 2 3"));
    // Deleting row 0 leaves an empty row, (0.5, 7) and (0.6, 8). The result drops the empty one
    // and keeps two points, with x = 0.5 / fx and y = 8 / fy.
    m.DeleteRow(0);
    const auto t = m.Result(error);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Name(), "C1");
    ASSERT_EQ(t->NumRows(), 2); // the empty row is dropped
    EXPECT_DOUBLE_EQ(t->GetPoint(0).x, 0.5 / fx);
    EXPECT_DOUBLE_EQ(t->GetPoint(1).y, 8.0 / fy);

    // A file of points replaces them all, or changes nothing when a line is not a point.
    EXPECT_FALSE(m.ReplaceRows("1 2\nthree 4\n"));
    EXPECT_EQ(m.RowCount(), 3);
    // CRLF line ends and comma pairs are read: the two points replace all rows, and cell (1, 1)
    // shows 50.
    EXPECT_TRUE(m.ReplaceRows("0,0\r\n0.001,50\r\n"));
    EXPECT_EQ(m.RowCount(), 2);
    EXPECT_EQ(m.CellText(1, 1), "50");
}

} // namespace
