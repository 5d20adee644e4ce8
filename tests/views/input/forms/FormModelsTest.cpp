// The two forms without their windows: enabled controls, bad numbers, a refused results
// question and the convergence form's units.

#include "tests/views/input/forms/FormsFixture.h"
#include "views/input/forms/ConvergeFormModel.h"
#include "views/input/forms/GenDataFormModel.h"
#include "views/input/forms/NewModelWizardPages.h"

#include <functional>

using namespace Xeb::Forms;

// Each row gives the four selections and the enabled state expected for each group of controls. In
// these rows apply follows only the fifth argument.
TEST(GenDataStates, EnableTable)
{
    struct Case
    {
        int soil, input, analysis, curve;
        // Two columns each cover two controls: loadCase is also expected for layeredSoil, and
        // pushoverValues for both tolerance and initialLoads.
        bool factor, loadCase, toe, curveList, pushoverValues;
    };
    // curve: the list's selection, -1 none.
    const Case cases[] = {
        {0, 0, 0, 0, true, false, true, false, false},
        {1, 1, 0, 1, false, false, false, false, false},
        {2, 0, 0, -1, false, true, true, false, false},
        {2, 1, 1, 0, false, true, false, true, false},
        {0, 0, 1, 1, true, false, true, true, true},
        {0, 0, 1, -1, true, false, true, true, true},
        {0, 0, 2, 0, true, false, true, false, false},
        {0, 0, 2, 1, true, false, true, true, true},
    };
    for (const auto& k : cases)
    {
        // The trace names the failing row, since all rows share one set of checks.
        SCOPED_TRACE(::testing::Message() << "soil " << k.soil << " input " << k.input
                                          << " analysis " << k.analysis << " curve " << k.curve);
        const auto s = GenDataStates(k.soil, k.input, k.analysis, k.curve, false);
        EXPECT_EQ(s.factorSoilE, k.factor);
        EXPECT_EQ(s.loadCase, k.loadCase);
        EXPECT_EQ(s.layeredSoil, k.loadCase);
        EXPECT_EQ(s.toeLevel, k.toe);
        EXPECT_EQ(s.curveList, k.curveList);
        EXPECT_EQ(s.tolerance, k.pushoverValues);
        EXPECT_EQ(s.initialLoads, k.pushoverValues);
        // Steel code and stiffness stay disabled in every row.
        EXPECT_FALSE(s.steelCode);
        EXPECT_FALSE(s.steelStiffness);
        EXPECT_FALSE(s.apply);
    }
    EXPECT_TRUE(GenDataStates(0, 0, 0, 0, true).apply);
}

TEST_F(FormsFixture, GenDataFormListsShowTheModelsCodes)
{
    PileByLevel();
    // The model's stored codes become list indices: code 6 shows as the AS 4100 entry, curve type
    // 0 as Loads, and a true bending axis as index 0.
    M().m_General.m_SteelCode.m_nCode = 6;
    M().m_General.m_bBendingAxis = true;
    M().m_General.m_nPushoverCurveType = 0;
    GenDataFormModel form;
    form.LoadFromDocument(*doc);
    const auto c = form.ToControls();
    EXPECT_EQ(GenDataFormModel::SteelCodes().at(c.steelCode), "AS 4100:1998");
    EXPECT_EQ(GenDataFormModel::CurveTypes().at(c.curveType), "Loads");
    EXPECT_EQ(c.bendingAxis, 0);
    EXPECT_EQ(GenDataFormModel::ConcreteCodes().size(), 50u);
    // With the fixture's units, the label carries the pressure unit kPa.
    EXPECT_EQ(form.UnitLabels(*doc).steelStiffness, "User defined steel stiffness [kPa]:");
}

TEST_F(FormsFixture, ANonNumericEntryStoresNothing)
{
    PileByLevel();
    const Vexal::Data::RuzXebGeneral before = M().m_General;
    GenDataFormModel form;
    form.LoadFromDocument(*doc);
    auto c = form.ToControls();
    // A valid entry comes before the bad one, so the whole-structure comparison below proves
    // nothing was stored field by field.
    c.increments = "9";
    c.maxNodes = "many";
    // Marks the form edited; it is still modified after the refusal.
    form.SetModified();
    EXPECT_EQ(form.Apply(*doc, c, views, &form), GenDataFormModel::ApplyOutcome::BadNumber);
    EXPECT_TRUE(M().m_General == before) << "not even the values before the bad one";
    EXPECT_EQ(host.messages.back(), "Maximum number of nodes: enter a number.");
    EXPECT_TRUE(form.IsModified());
    EXPECT_TRUE(host.Calls("hint").empty());

    Xeb::Forms::ConvergeFormModel converge;
    converge.LoadFromDocument(*doc);
    auto cc = converge.ToControls();
    cc.damping = "0.5";
    // A comma as the decimal mark is not a number.
    cc.pressureTolerance = "1,5";
    // A result is added before Apply; the count below shows a bad number stops Apply before any
    // results are removed.
    AddResults();
    EXPECT_EQ(converge.Apply(*doc, cc, nullptr), ConvergeFormModel::ApplyOutcome::BadNumber);
    // Damping is still 1.0, so the valid "0.5" was not stored either.
    EXPECT_EQ(M().m_Converge.m_dDamping.Value(), 1.0);
    EXPECT_EQ(M().m_vResults.size(), 1u) << "a bad number deletes no results";
}

// A refusal names the field with the unit its text was typed in, under a profile that is
// not the default one.
TEST_F(FormsFixture, RefusalsNameTheFieldWithItsUnit)
{
    PileByLevel();
    Vexal::Data::CUnit& u = M().Units();
    // ASSERT stops the test if a unit cannot be set, since every message below depends on these
    // units.
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_LENGTH, "ft"));
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_DISPLACEMENT, "in"));
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_FORCE, "kip"));
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_PRESSURE, "psf"));
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_STRESS, "psf"));

    struct Case
    {
        std::function<void(GenDataControls&)> general;
        std::function<void(Xeb::Forms::ConvergeControls&)> converge;
        const char* message;
    };
    // Each case sets exactly one of the two functions and changes one field. Its message gives
    // that field's label and, when it has one, its unit in the profile above.
    const Case cases[] = {
        {[](GenDataControls& c) { c.toeLevel = "deep"; }, nullptr,
         "Pile toe level [ft]: enter a number."},
        {[](GenDataControls& c) { c.initialLoad2 = "x"; }, nullptr,
         "Initial loads [kip]: enter a number."},
        {[](GenDataControls& c) { c.tolerance = ""; }, nullptr,
         "Pushover tolerance [in]: enter a number."},
        {[](GenDataControls& c) { c.increments = "2.5"; }, nullptr,
         "Number of increments: enter a number."},
        {nullptr, [](Xeb::Forms::ConvergeControls& c) { c.pressureTolerance = "1,5"; },
         "Tolerance for pressure convergence [psf]: enter a number."},
        {nullptr, [](Xeb::Forms::ConvergeControls& c) { c.maxIncrementalDisp = "?"; },
         "Maximum incremental displacement [in]: enter a number."},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.message);
        if (k.general)
        {
            GenDataFormModel form;
            form.LoadFromDocument(*doc);
            auto c = form.ToControls();
            k.general(c);
            // Only the general form is marked modified before Apply; the convergence form is
            // applied as loaded plus the one change.
            form.SetModified();
            EXPECT_EQ(form.Apply(*doc, c, views, &form), GenDataFormModel::ApplyOutcome::BadNumber);
        }
        else
        {
            Xeb::Forms::ConvergeFormModel form;
            form.LoadFromDocument(*doc);
            auto c = form.ToControls();
            k.converge(c);
            EXPECT_EQ(form.Apply(*doc, c, nullptr), ConvergeFormModel::ApplyOutcome::BadNumber);
        }
        // Only the last host message is compared, so earlier messages do not matter.
        EXPECT_EQ(host.messages.back(), k.message);
    }

    // The new-model wizard's pages read in the same units.
    Xeb::Forms::WizardGeneralPage general;
    auto t = general.ToTexts();
    t.tolerance = "tight";
    // FromTexts returns the refusal text, in the same unit profile u as the forms.
    EXPECT_EQ(general.FromTexts(t, u), "Pushover tolerance [in]: enter a number.");
    Xeb::Forms::WizardPileSoilPage pile;
    // Each key picks one text of the page; kq's message carries no unit.
    for (auto [edit, message] : {std::pair{1170, "dc/dz [psf/ft]: enter a number."},
                                 {1175, "Force [kip]: enter a number."},
                                 {1167, "kq: enter a number."}})
    {
        auto texts = pile.ToTexts();
        texts[edit] = "n/a";
        EXPECT_EQ(pile.FromTexts(texts, u), message);
    }
}

TEST_F(FormsFixture, ARefusedResultsQuestionReloadsAndStops)
{
    PileByLevel();
    AddResults();
    LogSomeUndo();
    // One Cancel for each of the first two Apply calls that find results.
    host.answers = {Xeb::MessageAnswer::Cancel, Xeb::MessageAnswer::Cancel};
    GenDataFormModel form;
    form.LoadFromDocument(*doc);
    auto c = form.ToControls();
    c.increments = "9";
    c.toeLevel = "-3";
    EXPECT_EQ(form.Apply(*doc, c, views, &form), GenDataFormModel::ApplyOutcome::Reloaded);
    // The form reloads from the model, so it shows the stored 1 rather than the 9 that was typed.
    EXPECT_EQ(form.m_nIncrements, 1) << "the edits were discarded";
    EXPECT_EQ(M().m_General.m_nIncrements.Value(), 1);
    EXPECT_EQ(M().m_vResults.size(), 1u);
    EXPECT_TRUE(doc->m_undo.CanUndo()) << "the undo history is kept";
    EXPECT_TRUE(host.Calls("hint").empty());
    // The toe edit was discarded, so the node-level view was not closed.
    EXPECT_EQ(views.nodeLevelsClosed, 0);

    ConvergeFormModel converge;
    converge.LoadFromDocument(*doc);
    auto cc = converge.ToControls();
    cc.maxIterations = "10";
    EXPECT_EQ(converge.Apply(*doc, cc, nullptr), ConvergeFormModel::ApplyOutcome::Reloaded);
    // 300 is the model's value, reloaded into the form after the refusal.
    EXPECT_EQ(converge.m_nMaxIterations, 300);
    EXPECT_EQ(M().m_Converge.m_nMaxIterations.Value(), 300);

    // Accepting deletes the results and stores.
    cc.maxIterations = "10";
    EXPECT_EQ(converge.Apply(*doc, cc, nullptr), ConvergeFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(M().m_Converge.m_nMaxIterations.Value(), 10);
    EXPECT_TRUE(M().m_vResults.empty());
}

TEST_F(FormsFixture, ConvergenceFormUnits)
{
    M().Units().SetUnitString(Vexal::DIM_DISPLACEMENT, "mm");
    M().Units().SetUnitString(Vexal::DIM_LENGTH, "ft");
    // The value is stored in metres: 1e-6 m is shown as 0.001 mm, and 0.002 mm is stored as 2e-6.
    M().m_Converge.m_dDispTolerance = 1e-6;
    ConvergeFormModel form;
    form.LoadFromDocument(*doc);
    auto c = form.ToControls();
    EXPECT_EQ(c.dispTolerance, "0.001");
    EXPECT_EQ(form.UnitLabels(*doc).dispTolerance, "mm");
    c.dispTolerance = "0.002";
    c.damping = "0.7";
    // 1 mm is stored as 0.001.
    c.maxIncrementalDisp = "1";
    ASSERT_EQ(form.Apply(*doc, c, &form), ConvergeFormModel::ApplyOutcome::Stored);
    EXPECT_DOUBLE_EQ(M().m_Converge.m_dDispTolerance.Value(), 2e-6);
    EXPECT_EQ(M().m_Converge.m_dDamping.Value(), 0.7) << "damping is not converted";
    // A displacement: in the displacement unit (mm), not the length unit (ft).
    EXPECT_DOUBLE_EQ(M().m_Converge.m_dMaxIncrementalDisp.Value(), 0.001);
    // A stored Apply leaves the form unmodified.
    EXPECT_FALSE(form.IsModified());
}

// The forms show converted values to their significant figures; Apply stores a field the
// user left alone with every digit it had, whatever its text showed.
TEST_F(FormsFixture, FormsShowFiguresAndKeepTheDigitsOfFieldsLeftAlone)
{
    UsUnits();
    auto& c = M().m_Converge;
    c.m_dDispTolerance = 1e-6;
    c.m_dPressureTolerance = 0.1;
    c.m_dMaxIncrementalDisp = 1e-4;
    const auto converge = c;
    ConvergeFormModel form;
    form.LoadFromDocument(*doc);
    auto cc = form.ToControls();
    // 1e-6 m is 1e-6 / 0.0254 = 3.93701e-5 in, shown to six significant figures.
    EXPECT_EQ(cc.dispTolerance, "0.0000393701");
    EXPECT_EQ(cc.pressureTolerance, "0.00208854");
    // Only this field changes; the fields left alone must not be read back from their rounded
    // text.
    cc.maxIterations = "250";
    ASSERT_EQ(form.Apply(*doc, cc, &form), ConvergeFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(c.m_nMaxIterations.Value(), 250);
    EXPECT_EQ(c.m_dDispTolerance.Value(), converge.m_dDispTolerance.Value());
    EXPECT_EQ(c.m_dPressureTolerance.Value(), converge.m_dPressureTolerance.Value());
    EXPECT_EQ(c.m_dMaxIncrementalDisp.Value(), converge.m_dMaxIncrementalDisp.Value());
    // A typed value is taken as typed.
    cc.dispTolerance = "0.00004";
    ASSERT_EQ(form.Apply(*doc, cc, &form), ConvergeFormModel::ApplyOutcome::Stored);
    // Typed inches are stored as metres: 0.00004 × 0.0254.
    EXPECT_DOUBLE_EQ(c.m_dDispTolerance.Value(), 0.00004 * 0.0254);

    PileByLevel();
    auto& g = M().m_General;
    g.m_SteelCode.m_nCode = 1; // 205 GPa
    g.m_nAnalysisType = 1;
    g.m_nPushoverCurveType = 1;
    g.m_dPushoverTolerance = 1e-4;
    g.m_dInitialLoad1 = 0.01;
    const auto general = g;
    GenDataFormModel gd;
    gd.LoadFromDocument(*doc);
    auto gc = gd.ToControls();
    // 205e9 shown in psf is about 4.28151e9, six figures written out in full.
    EXPECT_EQ(gc.steelStiffness, "4281510000");
    // 1e-4 m / 0.0254 = 0.00393701 in.
    EXPECT_EQ(gc.tolerance, "0.00393701");
    gc.increments = "9";
    // This Apply passes no form as its last argument; the fields left alone keep their digits all
    // the same.
    ASSERT_EQ(gd.Apply(*doc, gc, views, nullptr), GenDataFormModel::ApplyOutcome::Stored);
    EXPECT_EQ(g.m_nIncrements.Value(), 9);
    EXPECT_EQ(g.m_dPushoverTolerance.Value(), general.m_dPushoverTolerance.Value());
    EXPECT_EQ(g.m_dInitialLoad1.Value(), general.m_dInitialLoad1.Value());
}
