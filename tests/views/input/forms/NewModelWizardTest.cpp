// The new-model wizard's pages: their first values, which controls they enable, their
// labels in the chosen units, the checks before Finish, and the model the document
// makes of their answers.

#include "views/input/forms/NewModelWizardPages.h"

#include "tests/views/input/forms/FormsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace
{

using namespace Vexal::Data;
using namespace Xeb::Forms;

TEST(WizardGeneralPage, LoadsTheDocumentsValuesInItsUnitsAndNeverOffersPYCurves)
{
    XebData m;
    m.m_General.m_dInitialLoad1 = 2000.0; // N
    m.m_General.m_dPushoverTolerance = 0.002;
    WizardGeneralPage page;
    // Before Load the page holds its own defaults, not the model's: soilModel stays -1 until Load
    // sets it from the document.
    EXPECT_DOUBLE_EQ(page.tolerance, 0.001);
    EXPECT_EQ(page.soilModel, -1);
    page.Load(m);
    EXPECT_EQ(page.soilModel, 0);
    // Load converts the stored values into the document's units: 2000 N shows as 2.0 kN, and 0.002
    // m as 2.0 mm.
    EXPECT_DOUBLE_EQ(page.initialLoad1, 2.0); // kN
    EXPECT_DOUBLE_EQ(page.tolerance, 2.0);    // mm
    EXPECT_FALSE(page.states.specifiedPY);
    EXPECT_FALSE(page.states.generatedPY);
    EXPECT_TRUE(page.states.factorSoilE);
    EXPECT_FALSE(page.states.loadCase); // elastic-plastic soil: no static/cyclic
    EXPECT_EQ(WizardGeneralPage::ToleranceLabel(m.Units()), "Pushover tolerance [mm]:");
    EXPECT_EQ(WizardGeneralPage::InitialLoadsLabel(m.Units()), "Initial loads [kN]:");

    // Units chosen on the first page: the values come in them, as the labels say.
    CUnit chosen = m.Units();
    chosen.SetUnitString(Vexal::DIM_DISPLACEMENT, "m");
    chosen.SetUnitString(Vexal::DIM_FORCE, "N");
    // The second argument replaces the document's units, so with m and N the stored values come
    // through unconverted as 0.002 and 2000.
    page.Load(m, chosen);
    EXPECT_DOUBLE_EQ(page.tolerance, 0.002);
    EXPECT_DOUBLE_EQ(page.initialLoad1, 2000.0);
    EXPECT_EQ(WizardGeneralPage::ToleranceLabel(chosen), "Pushover tolerance [m]:");
}

TEST(WizardGeneralPage, PushoverEnablesTheCurveListAndDisplacementsTheToleranceAndLoads)
{
    struct Case
    {
        int analysis, curve;
        bool list, tolerance;
    };
    // Each case gives analysis type, curve type, then the expected curve-list and tolerance
    // states: the curve list needs only analysis type 1, while the tolerance needs analysis 1 and
    // curve 1 together.
    const Case cases[] = {
        {0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, true, true}};
    for (const Case& c : cases)
    {
        WizardGeneralPage page;
        page.analysisType = c.analysis;
        page.curveType = c.curve;
        page.UpdateControls();
        EXPECT_EQ(page.states.curveList, c.list) << c.analysis << c.curve;
        EXPECT_EQ(page.states.tolerance, c.tolerance) << c.analysis << c.curve;
        // The initial-load edits are expected to follow the tolerance's state in every case.
        EXPECT_EQ(page.states.initialLoads, c.tolerance) << c.analysis << c.curve;
    }
}

TEST(WizardGeneralPage, AnEditThatIsNoNumberKeepsThePageAndReadsNothing)
{
    WizardGeneralPage page;
    auto t = page.ToTexts();
    // A single bad text among good ones fails the whole read: the message names the field, and
    // factorSoilE, though typed as "2", is expected to stay 0.0.
    t.increments = "ten";
    t.factorSoilE = "2";
    const auto msg = page.FromTexts(t, CUnit{});
    ASSERT_TRUE(msg);
    EXPECT_NE(msg->find("Number of increments"), std::string::npos);
    EXPECT_DOUBLE_EQ(page.factorSoilE, 0.0);
}

// A converted value shows as the panes show it, six figures without an exponent (a
// clipped "3.93700787..." read as 3.9 in for 3.937e-05 in), and a text left as shown gives
// back every figure of the value; a text typed anew is read as typed.
TEST(WizardGeneralPage, ConvertedValuesShowSixFiguresAndComeBackWholeWhenLeftAsShown)
{
    XebData m;
    m.m_General.m_dPushoverTolerance = 1e-6; // m
    m.m_General.m_dInitialLoad1 = 1000.0;    // N
    CUnit us = m.Units();
    ASSERT_TRUE(us.SetUnitString(Vexal::DIM_DISPLACEMENT, "in"));
    ASSERT_TRUE(us.SetUnitString(Vexal::DIM_FORCE, "kip"));
    WizardGeneralPage page;
    page.Load(m, us);
    // Taken before formatting so the round trip below can be compared bit for bit with EXPECT_EQ.
    const double tolerance = page.tolerance, load = page.initialLoad1;
    auto t = page.ToTexts();
    // 1e-6 m is 3.93701e-05 in, written with six significant figures and no exponent; 1000 N is
    // 0.224809 kip.
    EXPECT_EQ(t.tolerance, "0.0000393701");
    EXPECT_EQ(t.initialLoad1, "0.224809");
    // FromTexts returns an empty optional on success; a text left exactly as shown gives back the
    // full stored value, not the six-figure reading of it.
    ASSERT_FALSE(page.FromTexts(t, us));
    EXPECT_EQ(page.tolerance, tolerance);
    EXPECT_EQ(page.initialLoad1, load);
    // A changed text is read as typed, so the tolerance becomes exactly 0.00004.
    t.tolerance = "0.00004";
    ASSERT_FALSE(page.FromTexts(t, us));
    EXPECT_EQ(page.tolerance, 0.00004);

    // The pile page's texts are keyed by control id; the width of 24.015748... is shown as
    // "24.0157" and still comes back whole.
    WizardPileSoilPage pile = WizardPileSoilPage::DefaultsIn(us);
    pile.width = 24.015748031496063;
    const WizardPileSoilPage before = pile;
    auto texts = pile.ToTexts();
    EXPECT_EQ(texts[1161], "24.0157");
    ASSERT_FALSE(pile.FromTexts(texts, us));
    EXPECT_EQ(pile.width, before.width);
}

TEST(WizardPileSoilPage, LabelsFollowTheUnitsWhileTheNumbersStayAsTyped)
{
    WizardPileSoilPage page;
    // A default-constructed CUnit gives the SI labels.
    CUnit u;
    auto labels = WizardPileSoilPage::Labels(u);
    EXPECT_EQ(labels[1178], "Pile bottom level [m]");
    EXPECT_EQ(labels[1181], "EI [kNm²]");
    // The kq label carries sub mark-up and no unit.
    EXPECT_EQ(labels[1190], "k<sub>q</sub> ");
    EXPECT_EQ(labels[1193], "dc/dz [kPa/m]");
    // count 0 means Labels has no entry for that control.
    EXPECT_EQ(labels.count(1195), 0u); // keeps its own text
    ASSERT_TRUE(u.SetUnitString(Vexal::DIM_LENGTH, "ft"));
    labels = WizardPileSoilPage::Labels(u);
    EXPECT_EQ(labels[1179], "Pile top level [ft]");
    EXPECT_EQ(labels[1193], "dc/dz [kPa/ft]");
    // The numbers are not converted when the labels change: topLevel stays 10 and shows as "10".
    EXPECT_DOUBLE_EQ(page.topLevel, 10.0);
    EXPECT_EQ(page.ToTexts()[1160], "10");
}

// Under US units the page offered the SI numbers under US labels (19 "pcf" of soil, 10
// "pcf" of water, 150 "kip"): each offered value is the default converted.
TEST(WizardPileSoilPage, TheOfferedValuesAreTheDefaultsInTheUsersUnits)
{
    CUnit us;
    for (const auto& [dim, unit] : std::initializer_list<std::pair<int, const char*>>{
             {Vexal::DIM_LENGTH, "ft"},
             {Vexal::DIM_FORCE, "kip"},
             {Vexal::DIM_STRESS, "psf"},
             {Vexal::DIM_UNIT_WEIGHT, "pcf"},
             {Vexal::DIM_BENDING_STIFFNESS, "kip.ft2"},
             {Vexal::DIM_MOMENT, "kip.ft"}})
        ASSERT_TRUE(us.SetUnitString(dim, unit)) << unit;
    // DefaultsIn for SI must match a default-constructed page, and DefaultsIn for US units must
    // hold those same defaults converted.
    const WizardPileSoilPage si = WizardPileSoilPage::DefaultsIn(CUnit());
    const WizardPileSoilPage page = WizardPileSoilPage::DefaultsIn(us);
    const WizardPileSoilPage offered;
    const struct
    {
        const char* field;
        // A pointer to member lets one loop check every field by name.
        double WizardPileSoilPage::*value;
        double want; // in the US units, four figures
    } cases[] = {
        {"pile bottom level", &WizardPileSoilPage::bottomLevel, -13.12},
        {"pile top level", &WizardPileSoilPage::topLevel, 32.81},
        {"width", &WizardPileSoilPage::width, 3.937},
        {"EI", &WizardPileSoilPage::ei, 96790},
        {"force", &WizardPileSoilPage::force, 33.72},
        {"soil E", &WizardPileSoilPage::soilE, 417700},
        {"soil unit weight", &WizardPileSoilPage::soilUnitWeight, 121.0},
        {"cohesion", &WizardPileSoilPage::cohesion, 208.9},
        {"dc/dz", &WizardPileSoilPage::cohesionGradient, 1.273},
        {"water unit weight", &WizardPileSoilPage::waterUnitWeight, 63.66},
        {"kq (no unit)", &WizardPileSoilPage::kq, 1.3},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(si.*c.value, offered.*c.value) << c.field;
        // A relative tolerance of 1e-9 only admits values rounded to four figures: width 1.2 m is
        // 3.93701 ft, offered as 3.937; water at 10 kN/m³ becomes 63.66 pcf.
        EXPECT_NEAR(page.*c.value, c.want, std::abs(c.want) * 1e-9) << c.field;
    }
    // The text shows the rounded value, with no trailing conversion digits.
    EXPECT_EQ(page.ToTexts()[WizardPileSoilPage::EditWaterUnitWeight], "63.66");
    // maxNodes has no unit, so it is left as it is.
    EXPECT_EQ(page.maxNodes, offered.maxNodes);
    // The converted pile still makes a pile the checks accept.
    EXPECT_FALSE(page.Check());
    // Check and CheckNodes return an empty optional when they accept the page.
    EXPECT_FALSE(page.CheckNodes(us));
}

TEST(WizardPileSoilPage, NoGroundwaterDisablesAndSkipsTheWaterEdits)
{
    WizardPileSoilPage page;
    EXPECT_TRUE(page.WaterEditsEnabled());
    auto texts = page.ToTexts();
    texts[WizardPileSoilPage::EditWaterLevel] = "";
    // While the water edits are enabled, an empty water-level text is refused.
    EXPECT_TRUE(page.FromTexts(texts, CUnit{})); // enabled: it must be a number
    page.noGroundwater = true;
    EXPECT_FALSE(page.WaterEditsEnabled());
    // With noGroundwater set, the same texts are accepted and the water level is not read, so it
    // keeps its default of 6.0.
    EXPECT_FALSE(page.FromTexts(texts, CUnit{}));
    EXPECT_DOUBLE_EQ(page.waterLevel, 6.0);
}

TEST(WizardPileSoilPage, FinishIsRefusedOnLevelsOrSizesThatMakeNoPile)
{
    struct Case
    {
        void (*change)(WizardPileSoilPage&);
        const char* words;
    };
    // Each case changes one field of the accepted defaults and gives words the refusal message
    // must contain.
    const Case cases[] = {
        {[](WizardPileSoilPage& p) { p.topLevel = p.bottomLevel; }, "top level"},
        {[](WizardPileSoilPage& p) { p.topLevel = -10.0; }, "top level"},
        {[](WizardPileSoilPage& p) { p.loadLevel = 12.0; }, "applied load"},
        {[](WizardPileSoilPage& p) { p.soilTopLevel = -5.0; }, "soil top level"},
        {[](WizardPileSoilPage& p) { p.width = 0.0; }, "greater than zero"},
        {[](WizardPileSoilPage& p) { p.ei = -1.0; }, "greater than zero"},
        {[](WizardPileSoilPage& p) { p.maxNodes = 1; }, "number of nodes"},
        {[](WizardPileSoilPage& p) { p.spacingRatio = 0.5; }, "spacing"},
    };
    EXPECT_FALSE(WizardPileSoilPage().Check());
    for (const Case& c : cases)
    {
        WizardPileSoilPage page;
        c.change(page);
        const auto msg = page.Check();
        ASSERT_TRUE(msg) << c.words;
        EXPECT_NE(msg->find(c.words), std::string::npos) << *msg;
    }
}

TEST(WizardPileSoilPage, FinishIsRefusedWhenTheNodesCannotBeGenerated)
{
    WizardPileSoilPage page;
    CUnit u;
    EXPECT_FALSE(page.CheckNodes(u));
    page.maxNodes = 3; // fewer than the levels of the head, load, soil top and toe
    // Check passes here; only CheckNodes compares maxNodes with the levels the pile needs, so both
    // must be called before Finish.
    ASSERT_TRUE(page.Check() == std::nullopt);
    const auto msg = page.CheckNodes(u);
    ASSERT_TRUE(msg);
    EXPECT_NE(msg->find("maximum number of nodes"), std::string::npos);
}

// Builds a document the way File New does when the wizard is on, from the given page answers.
struct WizardModel : FormsFixture
{
    // A new document through the wizard with the pages' answers.
    CXebDoc& NewThrough(const WizardPileSoilPage& pile, WizardGeneralPage general = {})
    {
        // With the preference on, OnNewDocument takes its model from host.wizard.
        ctx.prefs.useNewModelWizard = true;
        // The general page is loaded from a default XebData, so its values are a default model's
        // values in that model's units.
        general.Load(XebData{});
        host.wizard =
            MakeNewModelAnswers(WizardTitles{"Job", "", "", "J-1", "", ""}, general, pile);
        // The document lives in fresh, so each call destroys the one made before; a reference from
        // an earlier call must not be used after the next call.
        fresh = Another();
        EXPECT_TRUE(fresh->OnNewDocument());
        return *fresh;
    }
    std::unique_ptr<CXebDoc> fresh;
};

TEST_F(WizardModel, UntouchedPagesGiveTheDefaultPileLoadStratumAndWater)
{
    // Untouched pages give a pile from 10 down to -4; kN values entered on the page are stored in
    // N, for example 150 kN becomes 150e3.
    const XebData& m = NewThrough(WizardPileSoilPage{}).m_model;
    ASSERT_EQ(m.m_vPileLevels.size(), 2u);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[0].GetLevel(), 10.0);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[1].GetLevel(), -4.0);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[0].GetWidth(), 1.2);
    EXPECT_NEAR(m.m_vPileLevels[0].GetEI(), 40000.0e3, 1e-3); // kN.m2 → N.m2
    ASSERT_EQ(m.m_vLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].m_dLevel.Value(), 8.5);
    EXPECT_DOUBLE_EQ(m.m_vLoads[0].GetForce(), 150e3);
    ASSERT_EQ(m.m_vSoils.size(), 1u);
    const RuzXebSoil& s = m.m_vSoils[0];
    EXPECT_DOUBLE_EQ(s.m_dTopLevel.Value(), 8.0);
    EXPECT_DOUBLE_EQ(s.m_dE.Value(), 20000e3);
    EXPECT_DOUBLE_EQ(s.m_dUnitWeight.Value(), 19e3);
    EXPECT_DOUBLE_EQ(s.m_dKq.Value(), 1.3);
    EXPECT_DOUBLE_EQ(s.m_dKc.Value(), 1.6);
    EXPECT_DOUBLE_EQ(s.m_dCohesionTop.Value(), 10e3);
    EXPECT_DOUBLE_EQ(s.m_dCohesionGradient.Value(), 0.2e3);
    ASSERT_EQ(m.m_vWater.size(), 1u);
    EXPECT_EQ(m.m_General.m_nMaxNodes.Value(), 200);
    EXPECT_DOUBLE_EQ(m.m_General.m_dSpacingRatio.Value(), 1.5);
    // Nodes are generated during creation: at least the two pile levels.
    EXPECT_GE(m.m_vNodes.size(), 2u);
    EXPECT_EQ(m.Titles().JobTitle(), "Job");

    WizardPileSoilPage dry;
    dry.noGroundwater = true;
    // With noGroundwater set, the model gets no water entry.
    EXPECT_TRUE(NewThrough(dry).m_model.m_vWater.empty());
}

} // namespace
