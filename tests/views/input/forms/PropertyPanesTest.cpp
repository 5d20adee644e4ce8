// The five property panes over a grid in memory: items, read-only with results, what an
// edit stores and the hint each pane sends.

#include "tests/views/input/forms/FormsFixture.h"
#include "views/input/forms/FormText.h"
#include "views/input/forms/GeneralDataPropGridUtils.h"
#include "views/input/forms/PropertyPane.h"

using namespace Xeb::Forms;
using Xeb::CPrefData;
using GD = GeneralDataPropGridUtils;

namespace
{
// Builds a fresh pane model over the fixture's shared grid for each call; Rebuild refills that
// grid.
struct Panes : FormsFixture
{
    CPrefData prefs;
    PropertyPaneModel Pane(PaneKind kind) { return PropertyPaneModel(kind, grid, prefs, views); }
    std::vector<FakePropGrid::Item> Items() const
    {
        std::vector<FakePropGrid::Item> out;
        // Group rows are skipped, so the counts and editability checks look only at value rows.
        for (auto id : grid.order)
            if (grid.At(id).kind != FakePropGrid::Kind::Group) out.push_back(grid.At(id));
        return out;
    }
};
} // namespace

TEST_F(Panes, EachPaneSendsItsHintAfterAnEdit)
{
    PileByLevel();
    struct Case
    {
        PaneKind kind;
        PropId item;
        FakePropGrid::Value value;
        const char* hint;
    };
    // Each case gives the item, the value the fake grid takes (a string, a choice index, a bool or
    // an int) and the one hint expected: 146 for titles, 7 for units, and 8 for the rest.
    const Case cases[] = {
        {PaneKind::Titles, TitlesPropGridUtils::ItemJobTitle, std::string("Quay wall"), "hint 146"},
        {PaneKind::Units, Vexal::DIM_FORCE, 1, "hint 7"},
        {PaneKind::Preferences, PreferencesPropGridUtils::ItemNewModelWizard, true, "hint 8"},
        {PaneKind::GeneralData, GD::ItemIncrements, 3, "hint 8"},
        {PaneKind::Convergence, ConvergencePropGridUtils::ItemIterations, 50, "hint 8"},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(PaneTitle(k.kind));
        auto pane = Pane(k.kind);
        pane.Rebuild(doc.get());
        // Cleared after Rebuild, so only the calls made by this edit are counted.
        host.calls.clear();
        ASSERT_TRUE(grid.Edit(k.item, k.value));
        EXPECT_TRUE(pane.ItemChanged(k.item));
        EXPECT_EQ(host.Calls("hint"), std::vector<std::string>{k.hint});
    }
    EXPECT_EQ(M().Titles().JobTitle(), "Quay wall");
    // Choice index 1 of force is "N" here; the program-wide units must change along with the
    // model's.
    EXPECT_EQ(M().Units().UnitString(Vexal::DIM_FORCE), "N");
    EXPECT_EQ(ctx.units.UnitString(Vexal::DIM_FORCE), "N") << "the program's units follow";
    EXPECT_TRUE(prefs.useNewModelWizard);
    EXPECT_EQ(M().m_Converge.m_nMaxIterations.Value(), 50);

    // Without an active model the model panes are empty; the preferences still edit but
    // no document hears of it.
    for (PaneKind kind :
         {PaneKind::Titles, PaneKind::Units, PaneKind::GeneralData, PaneKind::Convergence})
    {
        auto pane = Pane(kind);
        // Without a document, Rebuild leaves the grid empty for each model pane.
        pane.Rebuild(nullptr);
        EXPECT_TRUE(grid.items.empty());
    }
    auto prefPane = Pane(PaneKind::Preferences);
    prefPane.Rebuild(nullptr);
    host.calls.clear();
    ASSERT_TRUE(grid.Edit(PreferencesPropGridUtils::ItemNewModelWizard, false));
    EXPECT_TRUE(prefPane.ItemChanged(PreferencesPropGridUtils::ItemNewModelWizard));
    EXPECT_FALSE(prefs.useNewModelWizard);
    // With no document open, the preference changes but no hint is sent.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(grid.At(PreferencesPropGridUtils::ItemNewModelWizard).label,
              "Begin new file using the New Model Wizard");
    EXPECT_EQ(grid.At(PreferencesPropGridUtils::GroupWizard).label, "New Model Wizard");
}

TEST_F(Panes, TitlesUnitsAndConvergenceEditsAreUndoneAndRedoneInTurn)
{
    PileByLevel();
    const std::string title = M().Titles().JobTitle();
    const std::string force = M().Units().UnitString(Vexal::DIM_FORCE);
    const int iterations = M().m_Converge.m_nMaxIterations.Value();
    const struct
    {
        PaneKind kind;
        PropId item;
        FakePropGrid::Value value;
    } edits[] = {
        {PaneKind::Titles, TitlesPropGridUtils::ItemJobTitle, std::string("Quay wall")},
        {PaneKind::Units, Vexal::DIM_FORCE, 1},
        {PaneKind::Convergence, ConvergencePropGridUtils::ItemIterations, iterations + 5},
    };
    for (const auto& e : edits)
    {
        auto pane = Pane(e.kind);
        pane.Rebuild(doc.get());
        ASSERT_TRUE(grid.Edit(e.item, e.value));
        ASSERT_TRUE(pane.ItemChanged(e.item));
    }
    // An unchanged value is no edit: nothing to undo.
    auto titles = Pane(PaneKind::Titles);
    titles.Rebuild(doc.get());
    // An unchanged value makes ItemChanged return false and adds nothing to the undo list, so the
    // three undos below bring the list back to its start.
    EXPECT_FALSE(titles.ItemChanged(TitlesPropGridUtils::ItemJobTitle));

    host.calls.clear();
    // Undo runs in reverse order, so the convergence edit goes first and sends the same hint the
    // edit sent.
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(M().m_Converge.m_nMaxIterations.Value(), iterations);
    EXPECT_EQ(host.Calls("hint"), std::vector<std::string>{"hint 8"});
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(M().Units().UnitString(Vexal::DIM_FORCE), force);
    EXPECT_EQ(ctx.units.UnitString(Vexal::DIM_FORCE), force) << "the program's units follow";
    EXPECT_EQ(M().Titles().JobTitle(), "Quay wall");
    ASSERT_TRUE(doc->OnEditUndo());
    EXPECT_EQ(M().Titles().JobTitle(), title);
    // All three edits are undone, so nothing is left to undo.
    EXPECT_FALSE(doc->OnUpdateEditUndo());
    ASSERT_TRUE(doc->OnEditRedo());
    EXPECT_EQ(M().Titles().JobTitle(), "Quay wall");
    ASSERT_TRUE(doc->OnEditRedo());
    EXPECT_EQ(M().Units().UnitString(Vexal::DIM_FORCE), "N");
}

TEST_F(Panes, ModelItemsAreReadOnlyWhileResultsExist)
{
    PileByLevel();
    // While results exist, every value row of the general and convergence panes is read-only.
    AddResults();
    for (PaneKind kind : {PaneKind::GeneralData, PaneKind::Convergence})
    {
        SCOPED_TRACE(PaneTitle(kind));
        auto pane = Pane(kind);
        pane.Rebuild(doc.get());
        ASSERT_FALSE(Items().empty());
        for (const auto& item : Items())
            EXPECT_FALSE(item.editable) << item.label;
        // The pane says why, and how to edit.
        EXPECT_NE(pane.ReadOnlyNote().find("Delete Results"), std::string::npos);
    }
    // Panes that stay editable say nothing.
    for (PaneKind kind : {PaneKind::Titles, PaneKind::Units, PaneKind::Preferences})
    {
        auto pane = Pane(kind);
        pane.Rebuild(doc.get());
        EXPECT_EQ(pane.ReadOnlyNote(), "") << PaneTitle(kind);
    }

    doc->DeleteResults();
    for (PaneKind kind : {PaneKind::GeneralData, PaneKind::Convergence})
    {
        SCOPED_TRACE(PaneTitle(kind));
        auto pane = Pane(kind);
        pane.Rebuild(doc.get());
        EXPECT_EQ(pane.ReadOnlyNote(), "");
        // After the results are deleted, the rows are editable again, except the steel design code
        // and steel stiffness rows, which stay read-only for this model.
        for (const auto& item : Items())
            EXPECT_EQ(item.editable,
                      item.label != "Steel Design Code" && item.label != "Steel Stiffness [kPa]")
                << item.label;
    }
}

TEST_F(Panes, ConvergenceItems)
{
    // The units are set before Rebuild, so the labels and values come in mm and MPa.
    M().Units().SetUnitString(Vexal::DIM_DISPLACEMENT, "mm");
    M().Units().SetUnitString(Vexal::DIM_PRESSURE, "MPa");
    auto pane = Pane(PaneKind::Convergence);
    pane.Rebuild(doc.get());
    const auto items = Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].label, "Max number of iterations");
    // Each row with a unit names it; the maximum incremental displacement is a displacement.
    EXPECT_EQ(grid.At(ConvergencePropGridUtils::ItemPressureTolerance).label,
              "Tolerance for pressure convergence [MPa]");
    EXPECT_EQ(grid.At(ConvergencePropGridUtils::ItemMaxIncrementalDisp).label,
              "Maximum incremental displacement [mm]");
    EXPECT_DOUBLE_EQ(grid.GetDouble(ConvergencePropGridUtils::ItemMaxIncrementalDisp),
                     M().m_Converge.m_dMaxIncrementalDisp.Value() * 1000.0);
    EXPECT_EQ(grid.At(ConvergencePropGridUtils::ItemDamping).label, "Damping coefficient");
    EXPECT_EQ(grid.At(ConvergencePropGridUtils::ItemDispTolerance).description,
              "Tolerance for displacement convergence [mm]");
    EXPECT_EQ(grid.At(ConvergencePropGridUtils::ItemDamping).description, "Damping coefficient");
    // The stored 1e-6 m shows as 0.001 mm, and 100 Pa shows as 1e-4 MPa.
    EXPECT_DOUBLE_EQ(grid.GetDouble(ConvergencePropGridUtils::ItemDispTolerance), 0.001);
    EXPECT_DOUBLE_EQ(grid.GetDouble(ConvergencePropGridUtils::ItemPressureTolerance), 1e-4);
    // The grid refuses a damping coefficient below its minimum of 1e-12.
    EXPECT_FALSE(grid.Edit(ConvergencePropGridUtils::ItemDamping, 0.0)) << "below 1e-12";

    ASSERT_TRUE(grid.Edit(ConvergencePropGridUtils::ItemDamping, 0.25));
    ASSERT_TRUE(grid.Edit(ConvergencePropGridUtils::ItemDispTolerance, 0.5));
    // One ItemChanged stores every item of the pane: the damping edited before it is stored too,
    // 0.5 mm goes back as 5e-4 m, and the untouched pressure tolerance comes back as exactly 100
    // Pa.
    EXPECT_TRUE(pane.ItemChanged(ConvergencePropGridUtils::ItemDispTolerance));
    EXPECT_EQ(M().m_Converge.m_dDamping.Value(), 0.25);
    EXPECT_DOUBLE_EQ(M().m_Converge.m_dDispTolerance.Value(), 5e-4);
    EXPECT_DOUBLE_EQ(M().m_Converge.m_dPressureTolerance.Value(), 100.0) << "unchanged items";
}

TEST_F(Panes, GeneralDataGroupsAndShownItems)
{
    PileByLevel();
    // Steel code 6 is shown as "AS 4100:1998", and a set bending-axis flag is shown as "y".
    M().m_General.m_SteelCode.m_nCode = 6;
    M().m_General.m_bBendingAxis = true;
    auto pane = Pane(PaneKind::GeneralData);
    pane.Rebuild(doc.get());

    std::vector<PropId> general, groups;
    for (auto id : grid.order)
    {
        // Top-level groups have group 0; the second test gathers the item ids of the General group
        // in grid order.
        if (grid.At(id).kind == FakePropGrid::Kind::Group && grid.At(id).group == 0)
            groups.push_back(id);
        if (grid.At(id).group == GD::GroupGeneral) general.push_back(id);
    }
    EXPECT_EQ(groups, (std::vector<PropId>{GD::GroupGeneral, GD::GroupNodeGeneration,
                                           GD::GroupSectionWizard}));
    EXPECT_EQ(general, (std::vector<PropId>{1, 2, 3, 4, 5, 6, 7, 12, 16, 21, 22}));
    // The concrete-code list offers 50 choices.
    EXPECT_EQ(grid.At(GD::ItemConcreteCode).choices.size(), 50u);
    EXPECT_EQ(grid.ChoiceText(GD::ItemSteelCode), "AS 4100:1998");
    EXPECT_EQ(grid.ChoiceText(GD::ItemBendingAxis), "y");
    EXPECT_EQ(grid.At(GD::ItemIncrementType).description,
              "Increments are applied to noly loads or only displacements or to both");
    EXPECT_EQ(grid.At(GD::ItemToeLevel).description, "Specify the pile toe level [m]");
    // The rows that hold a value in a unit name it.
    EXPECT_EQ(grid.At(GD::ItemToeLevel).label, "Pile toe level [m]");
    EXPECT_EQ(grid.At(GD::ItemMaxSpacing).label, "Max spacing [m]");
    EXPECT_EQ(grid.At(GD::ItemSteelStiffness).label, "Steel Stiffness [kPa]");
    EXPECT_EQ(grid.At(GD::ItemTolerance).label, "Tolerance [mm]");
    EXPECT_EQ(grid.At(GD::ItemInitialLoad1).label, "Initial load 1 [kN]");

    // Shown items follow soil model, analysis type, curve and input mode.
    struct Case
    {
        PropId changed;
        int value;
        std::vector<std::pair<PropId, bool>> shown;
    };
    // The cases run in order against one pane, so each starts from the state the previous one
    // left: the curve case runs with analysis type 1 already set.
    const Case cases[] = {
        {GD::ItemSoilModel, 0, {{2, true}, {3, false}, {12, false}}},
        {GD::ItemSoilModel, 2, {{2, false}, {3, true}, {12, true}}},
        {GD::ItemAnalysisType, 0, {{7, false}, {8, false}, {9, false}, {10, false}}},
        {GD::ItemAnalysisType, 1, {{7, true}, {8, true}, {9, true}, {11, true}}},
        {GD::ItemCurve, 0, {{8, true}, {9, false}, {10, false}, {11, false}}},
        {GD::ItemInput, 1, {{22, false}}},
        {GD::ItemInput, 0, {{22, true}}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(::testing::Message() << "item " << k.changed << " = " << k.value);
        ASSERT_TRUE(grid.Edit(k.changed, k.value));
        pane.ItemChanged(k.changed);
        for (const auto& [id, shown] : k.shown)
            EXPECT_EQ(grid.At(id).shown, shown) << "item " << id;
    }

    // Storing "z" clears the flag; a refresh shows the model's values again.
    ASSERT_TRUE(grid.Edit(GD::ItemBendingAxis, 1));
    pane.ItemChanged(GD::ItemBendingAxis);
    EXPECT_FALSE(M().m_General.m_bBendingAxis);
    M().m_General.m_bBendingAxis = true;
    pane.Refresh();
    EXPECT_EQ(grid.ChoiceText(GD::ItemBendingAxis), "y");
    EXPECT_EQ(grid.ChoiceText(GD::ItemSteelCode), "AS 4100:1998");
}

TEST_F(Panes, ReportNumberFormatsStayInTheirRanges)
{
    auto pane = Pane(PaneKind::Preferences);
    pane.Rebuild(nullptr);
    using P = PreferencesPropGridUtils;
    struct Case
    {
        PropId item;
        int typed, kept;
        int CPrefData::*field;
    };
    // Decimal places are kept within 0 to 15 and significant figures within 1 to 17; the grid
    // shows the clamped value back.
    const Case cases[] = {
        {P::ItemReportDecimalPlaces, 4, 4, &CPrefData::reportDecimalPlaces},
        {P::ItemReportDecimalPlaces, 40, 15, &CPrefData::reportDecimalPlaces},
        {P::ItemReportDecimalPlaces, -2, 0, &CPrefData::reportDecimalPlaces},
        {P::ItemReportSignificantFigures, 0, 1, &CPrefData::reportSignificantFigures},
        {P::ItemReportSignificantFigures, 99, 17, &CPrefData::reportSignificantFigures},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(::testing::Message() << "item " << k.item << " typed " << k.typed);
        ASSERT_TRUE(grid.Edit(k.item, k.typed));
        pane.ItemChanged(k.item);
        EXPECT_EQ(prefs.*k.field, k.kept);
        EXPECT_EQ(grid.GetInt(k.item), k.kept);
    }
}

// The pane edits the preferences the documents read: File New runs the wizard exactly when
// the pane shows "Begin new file using the New Model Wizard" ticked, from the first start on.
TEST_F(Panes, FileNewFollowsTheWizardItemOfThePane)
{
    // Built on ctx.prefs, the preferences the documents read, rather than on the fixture's own
    // prefs.
    PropertyPaneModel pane(PaneKind::Preferences, grid, ctx.prefs, views);
    pane.Rebuild(nullptr);
    using P = PreferencesPropGridUtils;
    // The first pass stores the current value again and the second flips it, so both ticked and
    // unticked are tried.
    for (bool ticked : {grid.GetBool(P::ItemNewModelWizard), !grid.GetBool(P::ItemNewModelWizard)})
    {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        ASSERT_TRUE(grid.Edit(P::ItemNewModelWizard, ticked));
        pane.ItemChanged(P::ItemNewModelWizard);
        host.wizardRuns = 0;
        auto fresh = Another();
        // OnNewDocument succeeds in both cases; host.wizardRuns counts how many times the wizard
        // ran.
        ASSERT_TRUE(fresh->OnNewDocument()); // a cancelled wizard keeps the default model
        EXPECT_EQ(host.wizardRuns, ticked ? 1 : 0);
    }
}

// Converted values read to their significant figures, never in the exponent form, in
// either unit system.
TEST_F(Panes, ValuesShowToTheirFiguresInSiAndUsUnits)
{
    const struct
    {
        PaneKind pane;
        PropId id;
        const char* si;
        const char* us;
    } cases[] = {
        {PaneKind::GeneralData, GD::ItemSteelStiffness, "205000000", "4281510000"},
        {PaneKind::GeneralData, GD::ItemMaxSpacing, "0.1", "0.328084"},
        {PaneKind::GeneralData, GD::ItemToeLevel, "-19.1", "-62.664"},
        {PaneKind::GeneralData, GD::ItemTolerance, "0.001", "0.0000393701"},
        {PaneKind::Convergence, ConvergencePropGridUtils::ItemDispTolerance, "0.001",
         "0.0000393701"},
        {PaneKind::Convergence, ConvergencePropGridUtils::ItemPressureTolerance, "0.1", "2.08854"},
    };
    PileByLevel({0.0, -19.1});
    M().m_General.m_SteelCode.m_nCode = 1; // BS 5950, 205 GPa
    M().m_General.m_dMaxNodeSpacing = 0.1;
    M().m_General.m_dPushoverTolerance = 1e-6;
    M().m_Converge.m_dDispTolerance = 1e-6;
    M().m_Converge.m_dPressureTolerance = 100.0;
    for (bool us : {false, true})
    {
        // The second pass switches to US units once and rebuilds each pane in them.
        if (us) UsUnits();
        for (const auto& c : cases)
        {
            auto pane = Pane(c.pane);
            pane.Rebuild(doc.get());
            EXPECT_EQ(FormatShown(grid.GetDouble(c.id)), us ? c.us : c.si) << grid.At(c.id).label;
        }
    }
}

// An edit of one item stores the others as they were, to the last bit, although each
// went through the user's unit and back (0.1 m is not 0.1 again after feet).
TEST_F(Panes, AnEditKeepsEveryDigitOfTheItemsItLeftAlone)
{
    PileByLevel({0.0, -19.1});
    UsUnits();
    auto& g = M().m_General;
    g.m_dMaxNodeSpacing = 0.1;
    g.m_nAnalysisType = 1;
    g.m_nPushoverCurveType = 1;
    g.m_dPushoverTolerance = 1e-4;
    g.m_dInitialLoad1 = 0.01;
    g.m_dInitialLoad2 = -0.02;
    // Nodes are regenerated first, so the node count below is measured against a model that
    // already has them.
    ASSERT_TRUE(doc->RegenerateNodes());
    const auto general = g;
    const auto nodes = M().m_vNodes;
    const double toe = M().m_vPileLevels.back().GetLevel();
    auto pane = Pane(PaneKind::GeneralData);
    pane.Rebuild(doc.get());
    ASSERT_TRUE(grid.Edit(GD::ItemIncrements, 7));
    // The pane shows each value converted into feet, and storing one edit writes back every row;
    // the EXPECT_EQ checks require the untouched values to come back to the last bit, not just
    // approximately.
    ASSERT_TRUE(pane.ItemChanged(GD::ItemIncrements));
    EXPECT_EQ(g.m_nIncrements.Value(), 7);
    EXPECT_EQ(g.m_dMaxNodeSpacing.Value(), general.m_dMaxNodeSpacing.Value());
    EXPECT_EQ(g.m_dPushoverTolerance.Value(), general.m_dPushoverTolerance.Value());
    EXPECT_EQ(g.m_dInitialLoad1.Value(), general.m_dInitialLoad1.Value());
    EXPECT_EQ(g.m_dInitialLoad2.Value(), general.m_dInitialLoad2.Value());
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), toe);
    // An edit of the increments alone must not regenerate the nodes.
    EXPECT_EQ(M().m_vNodes.size(), nodes.size()) << "no node regeneration";

    auto& c = M().m_Converge;
    c.m_dDispTolerance = 1e-4;
    c.m_dPressureTolerance = 0.1;
    c.m_dMaxIncrementalDisp = 1e-4;
    const auto converge = c;
    auto conv = Pane(PaneKind::Convergence);
    conv.Rebuild(doc.get());
    ASSERT_TRUE(grid.Edit(ConvergencePropGridUtils::ItemIterations, 250));
    ASSERT_TRUE(conv.ItemChanged(ConvergencePropGridUtils::ItemIterations));
    EXPECT_EQ(c.m_nMaxIterations.Value(), 250);
    EXPECT_EQ(c.m_dDispTolerance.Value(), converge.m_dDispTolerance.Value());
    EXPECT_EQ(c.m_dPressureTolerance.Value(), converge.m_dPressureTolerance.Value());
    EXPECT_EQ(c.m_dMaxIncrementalDisp.Value(), converge.m_dMaxIncrementalDisp.Value());
}

// The Units pane writes each unit as every row heading and label does: one spelling.
TEST_F(Panes, TheUnitsPaneWritesEachUnitAsItsLabel)
{
    UsUnits();
    auto pane = Pane(PaneKind::Units);
    pane.Rebuild(doc.get());
    for (const auto& [dim, name] : UnitsPropGridUtils::Dimensions())
        EXPECT_EQ(grid.ChoiceText(dim), M().Units().Label(dim)) << name;
    M().Units().SetDefaults();
    pane.Rebuild(doc.get());
    EXPECT_EQ(grid.ChoiceText(Vexal::DIM_MOMENT), "kNm");
    // The default units are spelled "kNm" and "kN/m³".
    EXPECT_EQ(grid.ChoiceText(Vexal::DIM_UNIT_WEIGHT), "kN/m³");
    // A choice still sets the unit by its own text.
    const auto moments = Vexal::Data::CUnit::UnitStrings(Vexal::DIM_MOMENT);
    // The grid's choice index is the position of "kip.ft" in UnitStrings, so the choices are in
    // that order.
    const int kipFt = int(std::find(moments.begin(), moments.end(), "kip.ft") - moments.begin());
    ASSERT_TRUE(grid.Edit(Vexal::DIM_MOMENT, kipFt));
    ASSERT_TRUE(pane.ItemChanged(Vexal::DIM_MOMENT));
    EXPECT_EQ(M().Units().UnitString(Vexal::DIM_MOMENT), "kip.ft");
}

// A label too long for its column is cut after a whole word, with an ellipsis; a first
// word too long is cut between characters, never inside one. (Each character is ten
// pixels wide here.)
TEST(PaneLabels, ALabelIsCutAfterTheLastWholeWordThatFits)
{
    auto measure = [](const std::string& s)
    {
        int n = 0;
        for (char c : s)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
        return 10 * n;
    };
    const struct
    {
        const char* label;
        int width;
        const char* shown;
    } cases[] = {
        {"Pile toe level [m]", 180, "Pile toe level [m]"},
        {"Maximum number of nodes along the pile", 200, "Maximum number of\u2026"},
        {"Maximum number of nodes along the pile", 170, "Maximum number\u2026"},
        {"Depth, below ground level", 90, "Depth\u2026"},
        {"Unit weight \u03b3 [kN/m\u00b3]", 150, "Unit weight \u03b3\u2026"},
        {"Supercalifragilistic level", 50, "Supe\u2026"},
        {"\u03b3\u03b3\u03b3\u03b3\u03b3\u03b3\u03b3\u03b3", 40, "\u03b3\u03b3\u03b3\u2026"},
        {"Level", 0, "\u2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelInWidth(c.label, c.width, measure), c.shown) << c.label << " in " << c.width;
}
