// The general-data store rules as the form's Apply and the General Data pane apply them.

#include "tests/views/input/forms/FormsFixture.h"
#include "views/input/forms/GenDataFormModel.h"
#include "views/input/forms/GeneralDataPropGridUtils.h"
#include "views/input/forms/PropertyPane.h"

#include <cstring>

using namespace Xeb::Forms;
using Item = GeneralDataPropGridUtils;

namespace
{
// Puts one form and one pane over the fixture's grid and views, for tests that run the same rule
// through both editors. Each helper clears host.calls after loading or rebuilding, so call checks
// see only what Apply or an edit sends.
struct Store : FormsFixture
{
    Xeb::CPrefData prefs;
    GenDataFormModel form;
    // The pane uses grid and views from the base, which are built first, and prefs, which is
    // declared just above it; prefs must stay declared before pane.
    PropertyPaneModel pane{PaneKind::GeneralData, grid, prefs, views};

    GenDataControls LoadForm()
    {
        form.LoadFromDocument(*doc);
        host.calls.clear();
        return form.ToControls();
    }
    GenDataFormModel::ApplyOutcome Apply(const GenDataControls& c)
    {
        // Passes the counting views, so the store's view closings show in their counters.
        return form.Apply(*doc, c, views, &form);
    }
    void OpenPane()
    {
        pane.Rebuild(doc.get());
        host.calls.clear();
    }
    // A user's edit of one item, then the pane's reaction.
    bool PaneEdit(PropId id, FakePropGrid::Value v)
    {
        // A grid refusal (hidden, read-only, wrong kind, out of bounds) returns false, and the
        // pane is never told; otherwise the result is the pane's own.
        if (!grid.Edit(id, v)) return false;
        return pane.ItemChanged(id);
    }
};
} // namespace

TEST_F(Store, SpecifiedCurvesByLevelAreRefusedWithEachEditorsText)
{
    PileByLevel();
    // A copy of the whole general record, so that any stored field fails the comparison.
    const Vexal::Data::RuzXebGeneral before = M().m_General;

    auto c = LoadForm();
    // Soil model 1 with input by level, plus another edit, must be refused as a whole.
    c.soilModel = 1;
    c.increments = "7";
    EXPECT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Refused);
    EXPECT_EQ(host.messages.back(), kSpecPYByLevelForm);
    EXPECT_TRUE(M().m_General == before);
    EXPECT_EQ(form.m_nSoilModel, 1) << "the form keeps its edits";

    // The grid puts the soil model back at once, without a message.
    OpenPane();
    const auto shown = host.messages.size();
    // The grid accepts the choice; ItemChanged is then called directly, and its result is not
    // checked.
    EXPECT_TRUE(grid.Edit(Item::ItemSoilModel, 1));
    pane.ItemChanged(Item::ItemSoilModel);
    EXPECT_EQ(grid.GetChoice(Item::ItemSoilModel), 0);
    // The message count is unchanged: the pane reverts the choice without saying anything.
    EXPECT_EQ(host.messages.size(), shown);
    EXPECT_EQ(M().m_General.m_nSoilModel, 0);

    // Should the combination still reach the store, the grid's short text and no store.
    GeneralDataPropGridUtils utils(grid, doc.get(), views);
    grid.SetChoice(Item::ItemSoilModel, 1);
    EXPECT_FALSE(utils.GetValues());
    EXPECT_EQ(host.messages.back(), kSpecPYByLevelGrid);
    EXPECT_EQ(M().m_General.m_nSoilModel, 0);
}

TEST_F(Store, InputByNodeRefusedForALoadOutsideThePileOtherValuesStored)
{
    PileByLevel();
    // A load at -12 lies below the -10 toe.
    AddLoadAt(-12.0);
    // A copy of the nodes, compared at the end to show no node was regenerated.
    const auto nodes = M().m_vNodes;

    auto c = LoadForm();
    c.inputMode = 1;
    c.increments = "5";
    EXPECT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::InputByNodeRefused);
    EXPECT_EQ(host.messages.back(), kLoadsOutsidePile);
    // Unlike a bad number or a refusal, this outcome still stores the other edited values.
    EXPECT_EQ(M().m_General.m_nIncrements.Value(), 5);
    EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 0);
    // The form's field, its controls and its last applied values all show by level again.
    EXPECT_EQ(form.m_nInputMode, 0);
    EXPECT_EQ(form.ToControls().inputMode, 0);
    EXPECT_EQ(form.m_applied.inputMode, 0);

    OpenPane();
    EXPECT_TRUE(PaneEdit(Item::ItemInput, 1));
    EXPECT_EQ(host.messages.back(), kLoadsOutsidePile);
    EXPECT_EQ(grid.GetChoice(Item::ItemInput), 0) << "the Input item shows \"By level\" again";
    EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 0);
    // Utils is cast to the general-data utils to read the input mode they last applied.
    auto* utils = static_cast<GeneralDataPropGridUtils*>(pane.Utils());
    EXPECT_EQ(utils->Applied().inputMode, 0);
    EXPECT_TRUE(M().m_vNodes == nodes) << "no node regeneration";
}

TEST_F(Store, LoadsWithinPileLengthComparesBothSidesInSinglePrecision)
{
    // Top at 0.1: float(0.1) lies above the double 0.1, so a load given at the top as a
    // single-precision value must still count as within the pile, in both editors.
    struct Case
    {
        const char* what;
        std::vector<double> levels;
        // Tested with std::isnan below, since a NaN never compares equal.
        double load; // NaN: no load
        bool soil;
        bool within;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"load at the top level", {0.1, -10.0}, static_cast<float>(0.1), false, true},
        {"load at the toe", {0.1, -10.0}, -10.0, false, true},
        {"load below the toe", {0.1, -10.0}, -10.5, false, false},
        {"soil top above the pile", {0.1, -10.0}, none, true, false},
        {"one level, nothing else", {0.0}, none, false, true},
        {"no node with a load", {0.0}, 0.0, false, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        // Each case runs on the document Another returns, so earlier loads and soils stay out.
        doc = Another();
        PileByLevel(k.levels);
        if (!std::isnan(k.load)) AddLoadAt(k.load);
        if (k.soil) AddSoilAt(1.0);
        EXPECT_EQ(LoadsWithinPileLength(M()), k.within);
    }

    // Both editors switch to input by node with the load at the top.
    for (bool useForm : {true, false})
    {
        SCOPED_TRACE(useForm ? "form" : "grid");
        doc = Another();
        PileByLevel({0.1, -10.0});
        AddLoadAt(static_cast<float>(0.1));
        if (useForm)
        {
            auto c = LoadForm();
            c.inputMode = 1;
            EXPECT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
        }
        else
        {
            OpenPane();
            EXPECT_TRUE(PaneEdit(Item::ItemInput, 1));
        }
        EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 1);
    }
}

TEST_F(Store, SpacingAndToeAreSinglePrecisionFromTheFormDoubleFromTheGrid)
{
    PileByLevel();
    auto c = LoadForm();
    c.maxNodeSpacing = "0.1";
    c.toeLevel = "-10.1";
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    // The form reads the text as a float: 0.1f widens to 0.10000000149011612, not 0.1.
    EXPECT_EQ(M().m_General.m_dMaxNodeSpacing.Value(), static_cast<double>(0.1f));
    EXPECT_EQ(M().m_General.m_dMaxNodeSpacing.Value(), 0.10000000149011612);
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), static_cast<double>(-10.1f));

    OpenPane();
    // The grid passes a double, so exactly 0.1 is stored.
    EXPECT_TRUE(PaneEdit(Item::ItemMaxSpacing, 0.1));
    EXPECT_EQ(M().m_General.m_dMaxNodeSpacing.Value(), 0.1);
    EXPECT_TRUE(PaneEdit(Item::ItemToeLevel, -10.1));
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -10.1);
}

TEST_F(Store, ValuesAreShownAndStoredInTheUsersUnits)
{
    PileByLevel({0.0, -4.0});
    M().Units().SetUnitString(Vexal::DIM_LENGTH, "mm");
    M().Units().SetUnitString(Vexal::DIM_DISPLACEMENT, "mm");
    M().Units().SetUnitString(Vexal::DIM_FORCE, "N");
    M().m_General.m_nAnalysisType = 1;
    M().m_General.m_dPushoverTolerance = 1e-6;

    // The grid, when built and after a refresh.
    OpenPane();
    // The first pass checks the values as built; the Refresh at its end makes the second pass
    // check refreshed values.
    for (int pass = 0; pass < 2; ++pass)
    {
        EXPECT_DOUBLE_EQ(grid.GetDouble(Item::ItemToeLevel), -4000.0);
        EXPECT_DOUBLE_EQ(grid.GetDouble(Item::ItemTolerance), 0.001);
        EXPECT_DOUBLE_EQ(grid.GetDouble(Item::ItemInitialLoad2), -1000.0);
        pane.Refresh();
    }
    EXPECT_TRUE(PaneEdit(Item::ItemTolerance, 0.002));
    // 0.002 mm becomes 2e-6 m.
    EXPECT_DOUBLE_EQ(M().m_General.m_dPushoverTolerance.Value(), 2e-6);
    EXPECT_TRUE(PaneEdit(Item::ItemInitialLoad2, -2500.0)) << "a negative load is accepted";
    EXPECT_DOUBLE_EQ(M().m_General.m_dInitialLoad2.Value(), -2500.0);
    // Only the grid is asked: a negative value lies outside its bounds, so the edit never reaches
    // the pane.
    EXPECT_FALSE(grid.Edit(Item::ItemInitialLoad1, -1.0)) << "initial load 1 stays positive";

    // The form.
    auto c = LoadForm();
    EXPECT_EQ(c.toeLevel, "-4000");
    // The form shows the 0.002 mm stored by the pane edit above.
    EXPECT_EQ(c.tolerance, "0.002");
    c.toeLevel = "-5000";
    c.tolerance = "0.003";
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    // -5000 mm stores exactly -5.0.
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -5.0);
    EXPECT_DOUBLE_EQ(M().m_General.m_dPushoverTolerance.Value(), 3e-6);
    EXPECT_EQ(form.UnitLabels(*doc).toeLevel, "Pile toe level [mm]:");
}

TEST_F(Store, AUserSteelModulusStaysBitIdenticalAfterRepeatedApply)
{
    for (const char* pressure : {"kPa", "psi", "ksf"})
    {
        SCOPED_TRACE(pressure);
        doc = Another();
        PileByLevel();
        M().Units().SetUnitString(Vexal::DIM_PRESSURE, pressure);
        M().m_General.m_SteelCode.m_nCode = 0;
        // A user-defined modulus with seventeen significant digits; any round trip through shown
        // text would change its bits.
        M().m_General.m_SteelCode.m_dE = 2.0123456789012345e11;
        const double e = M().m_General.m_SteelCode.m_dE;
        // Three Applies change only the increments, and each reloads the form first.
        for (int i = 0; i < 3; ++i)
        {
            auto c = LoadForm();
            c.increments = std::to_string(i + 2);
            ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
        }
        OpenPane();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(PaneEdit(Item::ItemIncrements, i + 5));
        const double after = M().m_General.m_SteelCode.m_dE;
        // Compares bits, stricter than ==.
        EXPECT_EQ(std::memcmp(&e, &after, sizeof e), 0);
        EXPECT_EQ(M().m_General.m_SteelCode.m_nCode, 0);
    }
}

TEST_F(Store, ASoilModelChangeDeletesTheSoilDataAndClosesTheSoilViews)
{
    for (bool useForm : {true, false})
    {
        SCOPED_TRACE(useForm ? "form" : "grid");
        doc = Another();
        // The counters are reset so each pass counts only its own closings.
        views = {};
        M().m_General.m_nInputByNode = 1;
        PileByLevel();
        // PileByLevel switches to input by level, so by node is set again after it.
        M().m_General.m_nInputByNode = 1;
        AddSoilAt(-1.0);
        M().m_vPYCurves.emplace_back();

        // Another value only: the soil data stay.
        if (useForm)
        {
            auto c = LoadForm();
            c.increments = "3";
            // The outcome is not checked; the checks below look at the soil data.
            Apply(c);
        }
        else
        {
            OpenPane();
            PaneEdit(Item::ItemIncrements, 3);
        }
        EXPECT_EQ(M().m_vSoils.size(), 1u);
        EXPECT_EQ(M().m_vPYCurves.size(), 1u);
        EXPECT_EQ(views.soilViewsClosed, 0);

        // Only calls from the soil model change are counted below.
        host.calls.clear();
        if (useForm)
        {
            auto c = LoadForm();
            c.soilModel = 2;
            Apply(c);
        }
        else
            PaneEdit(Item::ItemSoilModel, 2);
        EXPECT_EQ(M().m_General.m_nSoilModel, 2);
        EXPECT_TRUE(M().m_vSoils.empty());
        EXPECT_TRUE(M().m_vPYCurves.empty());
        EXPECT_EQ(views.soilViewsClosed, 1);
        // Only the form asks every view to refresh and refreshes the soil item.
        EXPECT_EQ(Called("hint 0"), useForm);
        EXPECT_EQ(Called("input item 7"), useForm);
        // The pane instead refreshes the output explorer item.
        EXPECT_EQ(Called("output item 17"), !useForm);
    }
}

TEST_F(Store, SwitchingBetweenInputByNodeAndByLevel)
{
    // By node to by level converts the nodes once.
    PileByLevel({0.0, -6.0});
    // The pile levels are cleared, so the levels seen after Apply can only come from the nodes.
    M().m_General.m_nInputByNode = 1;
    M().m_vPileLevels.clear();
    const auto nodes = M().m_vNodes;
    ASSERT_GE(nodes.size(), 2u);
    auto c = LoadForm();
    c.inputMode = 0;
    c.toeLevel = "-6";
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 0);
    ASSERT_EQ(M().m_vPileLevels.size(), 2u);
    EXPECT_EQ(M().m_vPileLevels.front().GetLevel(), 0.0);
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -6.0);
    EXPECT_EQ(form.m_applied.inputMode, 0);
    // A second Apply converts nothing again.
    M().m_vPileLevels.front().SetLevel(1.0);
    c = LoadForm();
    Apply(c);
    EXPECT_EQ(M().m_vPileLevels.front().GetLevel(), 1.0);

    // By level to by node regenerates the nodes ...
    c = LoadForm();
    c.inputMode = 1;
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 1);
    // The regenerated nodes start at the moved head, 1.0.
    EXPECT_EQ(M().m_vNodes.front().GetLevel(), 1.0);

    // ... or empties them with fewer than two pile levels.
    doc = Another();
    PileByLevel({0.0});
    // Three nodes with a single pile level; switching to by node must empty them.
    M().m_vNodes.resize(3);
    OpenPane();
    EXPECT_TRUE(PaneEdit(Item::ItemInput, 1));
    EXPECT_EQ(M().m_General.m_nInputByNode.Value(), 1);
    EXPECT_TRUE(M().m_vNodes.empty());
}

TEST_F(Store, ToeChangesRegenerateNodesAndFewNodesCloseTheNodeLevels)
{
    PileByLevel({0.0, -10.0});
    auto c = LoadForm();
    c.toeLevel = "-20";
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    // The last regenerated node follows the new toe.
    EXPECT_DOUBLE_EQ(M().m_vNodes.back().GetLevel(), -20.0);
    EXPECT_EQ(views.nodeLevelsClosed, 0);

    // A model by level without pile levels gets one at 0 when the form loads it.
    doc = Another();
    // The new document has no pile levels; LoadForm itself adds the one at 0.
    ASSERT_TRUE(M().m_vPileLevels.empty());
    c = LoadForm();
    ASSERT_EQ(M().m_vPileLevels.size(), 1u);
    EXPECT_EQ(M().m_vPileLevels[0].GetLevel(), 0.0);
    EXPECT_EQ(c.toeLevel, "0");
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(views.nodeLevelsClosed, 1) << "by level with at most one node";
}

TEST_F(Store, ApplyClearsTheUndoHistoryAndSendsTheFormsHints)
{
    PileByLevel();
    LogSomeUndo();
    auto c = LoadForm();
    c.increments = "4";
    ASSERT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_FALSE(doc->m_undo.CanUndo());
    EXPECT_TRUE(doc->IsModified());
    // Apply from the form sends hint 8 twice.
    EXPECT_EQ(host.Calls("hint"), (std::vector<std::string>{"hint 8", "hint 8"}));
    EXPECT_TRUE(Called("input item 0"));

    // The pane: explorer items, output explorer, then its own hint 8.
    LogSomeUndo();
    OpenPane();
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 6));
    EXPECT_FALSE(doc->m_undo.CanUndo());
    // The exact list checks both the calls and their order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"input item 0", "output item 17", "hint 8"}));
}

TEST_F(Store, ClearingAnUndoHistorySaysSoAndAnEmptyOneSaysNothing)
{
    PileByLevel();
    OpenPane();
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 6));
    // Clearing an empty history posts no status.
    EXPECT_TRUE(host.statuses.empty());
    LogSomeUndo();
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 7));
    EXPECT_EQ(host.statuses, std::vector<std::string>{kUndoHistoryCleared});

    // The note speaks of that change only: the next edit, or closing the model, clears it,
    // and a save leaves it.
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 8));
    // The next edit replaces the note with "Ready".
    EXPECT_EQ(host.statuses, (std::vector<std::string>{kUndoHistoryCleared, "Ready"}));
    LogSomeUndo();
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 9));
    // Clearing the modified flag stands for a save, which keeps the note.
    doc->SetModifiedFlag(false);
    EXPECT_EQ(host.statuses.back(), kUndoHistoryCleared);
    host.statuses.clear();
    doc->OnCloseDocument();
    EXPECT_EQ(host.statuses, std::vector<std::string>{"Ready"});
    // A second close posts nothing more.
    doc->OnCloseDocument();
    EXPECT_EQ(host.statuses, std::vector<std::string>{"Ready"}) << "cleared once";
}

TEST_F(Store, AToeNotBelowThePileLevelAboveItIsRefusedAndNothingChanges)
{
    PileByLevel({0.0, -10.0, -20.0});
    LogSomeUndo();
    const auto nodes = M().m_vNodes;
    // "5" lies above the head and "-10" equals the level above; the toe must be strictly below.
    for (const char* toe : {"5", "-10"})
    {
        host.messages.clear();
        auto c = LoadForm();
        c.toeLevel = toe;
        c.increments = "9";
        EXPECT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Refused) << toe;
        ASSERT_EQ(host.messages.size(), 1u);
        // The level above is written with three decimals.
        EXPECT_EQ(host.messages[0], "Pile toe level [m]: enter a level below -10.000, the pile "
                                    "level above the toe.");
    }
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -20.0);
    EXPECT_NE(M().m_General.m_nIncrements.Value(), 9);
    EXPECT_EQ(M().m_vNodes.size(), nodes.size());
    EXPECT_TRUE(doc->m_undo.CanUndo());

    // The pane shows the toe of the model again, and keeps Undo too.
    OpenPane();
    EXPECT_FALSE(PaneEdit(Item::ItemToeLevel, 5.0));
    // Reads the grid item directly to see the toe it shows after the refusal.
    EXPECT_EQ(std::get<double>(grid.At(Item::ItemToeLevel).value), -20.0);
    EXPECT_TRUE(doc->m_undo.CanUndo());
    // Just below the level above it is a toe.
    EXPECT_TRUE(PaneEdit(Item::ItemToeLevel, -10.5));
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -10.5);
}

TEST_F(Store, OnlyAnEditOfTheToeIsRefusedWhileTheToeIsNotBelowTheLevelAbove)
{
    // A new model whose pile levels hold the head and a toe still at the head.
    PileByLevel({0.0});
    // Copying the last level makes the toe equal the head.
    M().m_vPileLevels.push_back(M().m_vPileLevels.back());
    // Other fields store from the form and from the pane; the toe stays where it is.
    auto c = LoadForm();
    c.increments = "5";
    EXPECT_EQ(Apply(c), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(M().m_General.m_nIncrements.Value(), 5);
    OpenPane();
    EXPECT_TRUE(PaneEdit(Item::ItemIncrements, 6));
    EXPECT_EQ(M().m_General.m_nIncrements.Value(), 6);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    ASSERT_EQ(M().m_vPileLevels.size(), 2u);
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), 0.0);
    // An edit of the toe to a level not below the head is still refused.
    EXPECT_FALSE(PaneEdit(Item::ItemToeLevel, 0.5));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), 0.0);
    EXPECT_TRUE(PaneEdit(Item::ItemToeLevel, -12.0));
    EXPECT_EQ(M().m_vPileLevels.back().GetLevel(), -12.0);
}

TEST_F(Store, TheQuestionBeforeASoilModelChangeCountsWhatGoes)
{
    EXPECT_EQ(SoilModelChangeQuestion(M(), M().m_General.m_nSoilModel), "");
    // Picks a soil model different from the current one.
    const int other = M().m_General.m_nSoilModel == 0 ? 2 : 0;
    EXPECT_EQ(SoilModelChangeQuestion(M(), other), "") << "no soil data: nothing to ask";
    M().m_vSoils.resize(2);
    EXPECT_EQ(SoilModelChangeQuestion(M(), other),
              "Changing the soil model deletes the 2 soil strata of the model. Change it?");
    M().m_vSoils.resize(1);
    M().m_vPYCurves.resize(1);
    // With one stratum and one curve, both are counted in the singular.
    EXPECT_EQ(SoilModelChangeQuestion(M(), other),
              "Changing the soil model deletes the 1 soil stratum and 1 specified p-y curve "
              "of the model. Change it?");
}

TEST_F(Store, ConcreteCodeMaterialsAreReloadedOnlyWhenTheCodeChanges)
{
    PileByLevel();
    Vexal::Data::Design::CConcCode code7(7);
    // The model gets code 7's name and materials, then a rebar of the user's own.
    M().m_General.SetConcreteCodeName(Vexal::Data::Design::CConcCode::String(7));
    M().LoadCodeMaterials(code7);
    Vexal::Data::Design::CMatRebar own;
    own.SetName("Own rebar");
    M().m_vRebarMaterials.push_back(own);
    const auto count = M().m_vRebarMaterials.size();

    auto c = LoadForm();
    EXPECT_EQ(c.concreteCode, 7);
    c.increments = "2";
    Apply(c);
    EXPECT_EQ(M().m_vRebarMaterials.size(), count) << "same code: materials untouched";

    c = LoadForm();
    c.concreteCode = 3;
    Apply(c);
    EXPECT_EQ(M().m_General.GetConcreteCodeName(), Vexal::Data::Design::CConcCode::String(3));
    // A new code reloads the materials, and the user's rebar is gone.
    EXPECT_TRUE(std::none_of(M().m_vRebarMaterials.begin(), M().m_vRebarMaterials.end(),
                             [](const auto& r) { return r.Name() == "Own rebar"; }));
}
