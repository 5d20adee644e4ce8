#include "tests/document/DocFixture.h"
#include "tests/document/FileText.h"

#include <cmath>

#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/ResultExtremes.h"
#include "model/sections/XebReinfGen.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{

using namespace Vexal::Data;

using Upgrade = DocFixture;

RuzXebPile Pile(double level, int section)
{
    RuzXebPile p;
    p.SetLevel(level);
    p.SetSection(section);
    return p;
}

TEST_F(Upgrade, ConvertingNodesToLevelsFollowsTheSectionChanges)
{
    XebData& m = doc->m_model;
    m.m_vSections = {RuzPileSect("A", 0.5, 1e8, 0), RuzPileSect("B", 0.8, 3e8, 0)};
    m.m_General.m_nInputByNode = 1;
    m.m_vNodes = {Pile(0, 1), Pile(-1, 1), Pile(-2, 2), Pile(-3, 2), Pile(-4, 2)};
    m.m_vLoads.resize(2);
    m.m_vLoads[0].m_nNode = 2;
    m.m_vLoads[1].m_nNode = 9; // no such node: its level stays
    m.m_vLoads[1].m_dLevel = 7.0;
    m.m_vRestraints.resize(1);
    m.m_vRestraints[0].m_nNode = 5;
    m.m_vPushoverData.resize(1);
    m.m_vPushoverData[0].m_nLoadNode = 1;
    m.m_vPushoverData[0].m_nDispNode = 4;

    doc->ConvertNodesToLevels();
    EXPECT_EQ(m.m_General.m_nInputByNode.Value(), 0);
    ASSERT_EQ(m.m_vPileLevels.size(), 3u);
    const double levels[] = {0, -2, -4};
    const int sections[] = {1, 2, 2};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m.m_vPileLevels[i].GetLevel(), levels[i]);
        EXPECT_EQ(m.m_vPileLevels[i].GetSection(), sections[i]);
    }
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[0].GetWidth(), 0.5);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[2].GetEI(), 3e8);
    EXPECT_EQ(m.m_vLoads[0].m_dLevel.Value(), -1.0);
    EXPECT_EQ(m.m_vLoads[1].m_dLevel.Value(), 7.0);
    EXPECT_EQ(m.m_vRestraints[0].m_dLevel.Value(), -4.0);
    EXPECT_EQ(m.m_vPushoverData[0].m_dLoadLevel.Value(), 0.0);
    EXPECT_EQ(m.m_vPushoverData[0].m_dDispLevel.Value(), -3.0);
    // The nodes were generated again from the levels, with their width and stiffness.
    ASSERT_GE(m.m_vNodes.size(), 3u);
    EXPECT_DOUBLE_EQ(m.m_vNodes.front().GetWidth(), 0.5);
    EXPECT_DOUBLE_EQ(m.m_vNodes.back().GetWidth(), 0.8);
}

TEST_F(Upgrade, StratumTopsLieMidwayToTheNodeAbove)
{
    struct Case
    {
        int topNode;
        double expected;
    };
    // A top past the node list goes to the last node, the toe; the node generator then
    // lifts a stratum top off that fixed level, so only its side is checked.
    for (Case c : {Case{3, -2.25}, Case{1, 0.0}, Case{0, 0.0}, Case{2, -0.75}, Case{5, NAN}})
    {
        auto d = Another();
        XebData& m = d->m_model;
        m.m_General.m_nInputByNode = 1;
        m.m_vNodes = {Pile(0, 1), Pile(-1.5, 1), Pile(-3, 1)};
        m.m_vSoils.resize(1);
        m.m_vSoils[0].m_nTopNode = c.topNode;
        d->ConvertNodesToLevels();
        const double top = m.m_vSoils[0].m_dTopLevel.Value();
        if (std::isnan(c.expected))
            EXPECT_TRUE(top < -2.25 && top >= -3.0) << top;
        else
            EXPECT_EQ(top, c.expected) << c.topNode;
    }
    // Single precision midway: the float sum of the rounded levels, halved.
    auto d = Another();
    XebData& m = d->m_model;
    m.m_vNodes = {Pile(0.1, 1), Pile(-0.7, 1)};
    m.m_vSoils.resize(1);
    m.m_vSoils[0].m_nTopNode = 2;
    d->ConvertNodesToLevels();
    EXPECT_EQ(m.m_vSoils[0].m_dTopLevel.Value(),
              static_cast<double>((static_cast<float>(-0.7) + static_cast<float>(0.1)) * 0.5f));
}

TEST_F(Upgrade, FewerThanTwoNodesEmptyTheLevels)
{
    doc->m_model.m_vPileLevels.resize(3);
    doc->m_model.m_vNodes = {Pile(0, 1)};
    doc->ConvertNodesToLevels();
    EXPECT_TRUE(doc->m_model.m_vPileLevels.empty());
}

TEST_F(Upgrade, AdjustmentsAfterOpen)
{
    XebData& m = doc->m_model;
    m.ProgTitles().SetProgramVersion("20.0.0");
    m.m_vNodes = {Pile(0, 1)};
    m.m_vWater.emplace_back(-2.5, 0.0, 9810.0);
    m.m_vSoils.resize(3);
    m.m_vSoils[0].m_nSoilType = 1;
    m.m_vSoils[1].m_nSoilType = -1;
    m.m_vSoils[2].m_nSoilType = -1;
    m.m_vMomentCurvature.resize(2);
    m.m_vSections = {RuzPileSect("A", 0.5, 1e8, 2), RuzPileSect("B", 0.5, 1e8, 3)};
    doc->m_bPartialFactorsAbsent = true;
    m.m_PartialFactor.m_nUse = 1;

    doc->UpgradeAfterOpen();
    EXPECT_EQ(doc->m_fLowestLevel, -2.5f);
    EXPECT_EQ(doc->m_fHighestLevel, 15.0f);
    ASSERT_EQ(m.m_vSoils.size(), 1u);
    EXPECT_EQ(m.m_vSoils[0].m_nSoilType, 1);
    EXPECT_EQ(m.m_vSections[0].GetMomentCurvature(), 2);
    EXPECT_EQ(m.m_vSections[1].GetMomentCurvature(), 0);
    const RuzXebPartialFactor& pf = m.m_PartialFactor;
    EXPECT_EQ(pf.Name(), "SLS");
    EXPECT_EQ(pf.m_nUse.Value(), 0);
    EXPECT_FALSE(pf.m_bUserSet.Value());
    EXPECT_EQ(pf.Get(RuzXebPartialFactor::FavourablePermanent), 1.0);
    EXPECT_EQ(pf.Get(RuzXebPartialFactor::FavourableVariable), 0.0);
    EXPECT_EQ(pf.m_dUnfavPermanent.Value(), 1.0);
    EXPECT_EQ(pf.m_dUnfavVariable.Value(), 1.0);
    EXPECT_EQ(pf.Get(RuzXebPartialFactor::FrictionAngle), 1.0);

    // The sketch range follows the nodes when there are several.
    auto d = Another();
    d->m_model.ProgTitles().SetProgramVersion("20.0.0");
    d->m_model.m_vNodes = {Pile(2, 1), Pile(-1, 1), Pile(-8, 1)};
    d->UpgradeAfterOpen();
    EXPECT_EQ(d->m_fLowestLevel, -8.0f);
    EXPECT_EQ(d->m_fHighestLevel, 2.0f);
}

TEST_F(Upgrade, AUsedPartialFactorSetIsFoundInOrAddedToTheLibrary)
{
    ctx.partialFactors.push_back(ctx.partialFactors[0]); // the last equal one counts
    auto d = Another();
    d->m_model.ProgTitles().SetProgramVersion("20.0.0");
    d->m_bPartialFactorsAbsent = false;
    d->m_model.m_PartialFactor = ctx.partialFactors[0];
    d->m_model.m_PartialFactor.m_nUse = 1;
    d->UpgradeAfterOpen();
    EXPECT_EQ(d->m_model.m_PartialFactor.m_nLibraryIndex.Value(), 2);
    EXPECT_EQ(ctx.partialFactors.size(), 3u);

    auto e = Another();
    e->m_model.ProgTitles().SetProgramVersion("20.0.0");
    e->m_bPartialFactorsAbsent = false;
    e->m_model.m_PartialFactor.Set("Mine", 1, 0, 1.1, 1.2, 1, 1, 1, 1, true);
    e->m_model.m_PartialFactor.m_nUse = 1;
    e->UpgradeAfterOpen();
    ASSERT_EQ(ctx.partialFactors.size(), 4u);
    EXPECT_EQ(ctx.partialFactors.back().Name(), "Mine");
    EXPECT_EQ(e->m_model.m_PartialFactor.m_nLibraryIndex.Value(), 3);
}

// A file before version 20 entered by level: its pile levels take their width and stiffness
// from their sections, its nodes are made again, and its results go as it opens (in every run
// mode: the file holds them for another pile); the document says why.
TEST_F(Upgrade, AFileBeforeVersionTwentyTakesWidthAndStiffnessFromTheSections)
{
    {
        XebData older;
        older.ProgTitles().SetProgramVersion("19.3.0");
        older.m_General.m_nInputByNode = 0;
        older.m_vSections = {RuzPileSect("A", 0.5, 1e8, 0), RuzPileSect("B", 0.8, 3e8, 0)};
        older.m_vPileLevels = {Pile(0, 1), Pile(-4, 2), Pile(-10, 1)};
        older.m_vNodes = {Pile(0, 1), Pile(-10, 1)};
        older.m_vRestraints.resize(1);
        older.m_vRestraints[0].m_nNode = 1;
        older.m_vResults.resize(1); // a run that stopped before its first increment
        older.m_vResults[0].m_nTermination = 1;
        const std::filesystem::path path = tmp.path / "older.json";
        ASSERT_TRUE(WriteXebDataFile(path, older).ok);
        for (const int mode : {Xeb::RunInteractive, Xeb::RunBatchTest, Xeb::RunAutomation})
        {
            Xeb::CDocumentContext run = ctx;
            run.runMode = mode;
            run.automation = mode == Xeb::RunAutomation;
            FakeHost quiet;
            CXebDoc opened(run, quiet);
            ASSERT_TRUE(opened.OnOpenDocument(path.string()));
            // (The batch test analyses the file again at once: the reference it keeps is empty.)
            if (mode == Xeb::RunBatchTest)
                EXPECT_TRUE(opened.m_model.m_vStoredResults.empty());
            else
                EXPECT_FALSE(opened.m_model.HasResults()) << mode;
            // The desktop deletes the results of every other version's file first.
            EXPECT_EQ(opened.StoredResultsFate(), mode == Xeb::RunInteractive
                                                      ? ResultsFate::OtherVersion
                                                      : ResultsFate::MadeAgain)
                << mode;
            EXPECT_GT(opened.m_model.m_vNodes.size(), 2u) << mode;
            opened.OnCloseDocument();
        }
    }
    XebData& m = doc->m_model;
    m.ProgTitles().SetProgramVersion("19.3.0");
    m.m_General.m_nInputByNode = 0;
    m.m_vSections = {RuzPileSect("A", 0.5, 1e8, 0), RuzPileSect("B", 0.8, 3e8, 0)};
    m.m_vPileLevels = {Pile(0, 1), Pile(-4, 2), Pile(-10, 1)};
    m.m_vRestraints.resize(1);
    doc->UpgradeAfterOpen();
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[0].GetWidth(), 0.5);
    EXPECT_DOUBLE_EQ(m.m_vPileLevels[1].GetEI(), 3e8);
    EXPECT_EQ(m.m_vPileLevels[2].GetSection(), 2);
    ASSERT_GE(m.m_vNodes.size(), 3u);
    EXPECT_EQ(m.m_vNodes.front().GetLevel(), 0.0);
    EXPECT_EQ(m.m_vNodes.back().GetLevel(), -10.0);
}

TEST_F(Upgrade, NodeSectionNumbersInOrderOfFirstAppearance)
{
    EXPECT_TRUE(doc->GetNodeSectionNumbers().empty());
    doc->m_model.m_vNodes = {Pile(0, 2), Pile(-1, 2), Pile(-2, 1), Pile(-3, 3), Pile(-4, 1)};
    EXPECT_EQ(doc->GetNodeSectionNumbers(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(doc->GetNumNodeSections(), 3);
}

TEST_F(Upgrade, ANewDocumentHasTheSpecifiedMembers)
{
    EXPECT_EQ(doc->m_fLowestLevel, 0.0f);
    EXPECT_EQ(doc->m_fHighestLevel, 15.0f);
    for (std::size_t i = 0; i < doc->m_reportSwitches.size(); ++i)
        EXPECT_EQ(doc->m_reportSwitches[i], i == 9 ? 1 : 0) << i;
    EXPECT_TRUE(doc->m_bUpdateTitlesOnSave);
    EXPECT_TRUE(doc->m_bPartialFactorsAbsent);
    EXPECT_EQ(doc->m_nOutputItem, 1);
    EXPECT_EQ(doc->m_undo.StartBatchID(), 320u);
    EXPECT_EQ(doc->m_undo.EndBatchID(), 321u);
    EXPECT_TRUE(doc->m_sWorkingCopyPath.empty());
    EXPECT_EQ(doc->GetWorkingCopyPath("/any/Pile A.xbw"),
              (ctx.workingFolder / "Pile A_M.xbw").string());
    EXPECT_EQ(doc->GetBackupPath("/any/Pile A"), (ctx.workingFolder / "Pile A_bak.xbw").string());
}

} // namespace

namespace
{

// A concrete circle of 1 m with a 50 mm cover and 10 mm links.
CSecComp ConcreteCircle()
{
    CSecComp circle;
    circle.SetFromDesc("CIRCLE 1");
    circle.SetMaterialDesign(Vexal::Data::Design::MatConcrete, -1);
    circle.SetCover(CCover(0.05));
    circle.SetLink(CLink(0.01));
    return circle;
}

TEST_F(Upgrade, ConcreteColumnBarsAreMadeAgainFromTheirLayoutAfterReading)
{
    CSecComp circle = ConcreteCircle();
    circle.BarLayout().SetType(CBarLayout::TypeColumn);
    circle.BarLayout().CircCol().Outer() = CBarCircLayer{12, 0.025, 1, 1, 0.0};
    CSection composed("Bored");
    composed.AddComponent(circle);
    CSection steel("Tube");
    CSecComp tube;
    tube.SetFromDesc("TUBE 0.6 0.02");
    tube.SetMaterialDesign(Vexal::Data::Design::MatSteel, -1);
    steel.AddComponent(tube);

    XebData& m = doc->m_model;
    m.m_vSections = {RuzPileSect(composed), RuzPileSect(steel), RuzPileSect("User", 1, 1, 0)};
    ASSERT_FALSE(m.m_vSections[0].Component(0).RebarExist());
    doc->CompleteSectionReinforcement();
    EXPECT_EQ(m.m_vSections[0].Component(0).Bars().size(), 12u);
    EXPECT_FALSE(m.m_vSections[1].Component(0).RebarExist());
    EXPECT_EQ(m.m_vSections[2].NumComponents(), 0);
}

TEST_F(Upgrade, BarGroupsOfAnOlderCircularSectionBecomeBarInputs)
{
    CSecComp circle = ConcreteCircle();
    // A ring of 12 bars of 25 mm at radius 0.4275 as an older file kept it: one circle
    // group, with no bar input.
    CBarGroup ring(0.025, 12, 1, -1, 'P', CBarGroup::DefCircle);
    std::vector<CPoint2> bars;
    for (int i = 0; i < 12; ++i)
        bars.push_back(CPoint2{0.4275 * std::cos(i * M_PI / 6), 0.4275 * std::sin(i * M_PI / 6)});
    ring.SetBarCoor(bars);
    circle.GeneralRebar().AddGroup(ring);
    CBarGroup odd(0.02, 2, 1, -1, 'P', CBarGroup::DefCircle - 1); // no ring: no bar input
    odd.SetBarCoor({CPoint2{0.1, 0.1}, CPoint2{-0.1, 0.1}});
    circle.TemplateRebar().AddGroup(odd);
    RuzPileSect section{CSection("Old")};
    section.AddComponent(circle);

    XebData& m = doc->m_model;
    m.m_vSections = {section};
    doc->CompleteSectionReinforcement();
    const RuzPileSect& done = m.m_vSections[0];
    ASSERT_EQ(done.m_vBarInputs.size(), 1u);
    EXPECT_EQ(done.m_vBarInputs[0].Name(), "Outer");
    EXPECT_EQ(done.m_vBarInputs[0].Description(), "RING 12*0.025");
    // 0.5 - (0.0125 + 0.4275) = 0.06 for the ring; the last group's cover stays:
    // 0.5 - (0.01 + 0.1414) = 0.3486, to the nearest 5 mm 0.35.
    EXPECT_NEAR(done.Component(0).Cover().Outer(), 0.35, 1e-12);
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "Please re-define reinforcement - reinforcement for non-circular "
                                 "sections is not imported from Xeb 19.3 files"}));
}

// A desktop whose general-data pane takes the model while a message box runs the event
// loop, as the desktop's does: a model by level without a pile level is given its toe at
// level 0 when the pane shows it.
struct PaneHost : FakeHost
{
    XebData* model = nullptr;
    Xeb::MessageAnswer ShowMessage(const std::string& text, Xeb::MessageButtons buttons,
                                   Xeb::MessageIcon icon, Xeb::MessageAnswer answer) override
    {
        if (model && !model->IsInputByNode() && model->m_vPileLevels.empty())
        {
            RuzXebPile toe;
            toe.SetLevel(0.0);
            model->m_vPileLevels.push_back(toe);
        }
        return FakeHost::ShowMessage(text, buttons, icon, answer);
    }
};

double Largest(const XebData& m, ResultQuantity q)
{
    return ExtremesOfResults(m.m_vResults, q, 0, static_cast<int>(m.m_vResults.size()) - 1)
        .Largest()
        .value;
}

// One file reads into one model wherever it is opened: the desktop, where a message is shown
// while the panes show the model, opens a file into the model that the batch tool and
// automation open without a window, and that model has no pile section of no length. The
// model half read is never shown: the desktop's pane gave a model without its pile levels a
// toe at 0 m, and the levels read after it made a section from 0 m to 0 m (a JSON file whose
// Water Data leaves out `Level`, named at open; a newer version's file, whose question is
// asked before its model is read).
// And one file is one pile wherever it is analysed: a model entered by level whose levels a
// script edited, its node list left as written (the analysed steel pipe with its toe moved, a
// load or a restraint added, its stratum's top moved, a section change added), is named at
// open with its results set aside, and the desktop's Analyse (the document's preparation and
// run) and the batch tool analyse the pile its levels describe: equal files, equal extremes.
// Stamped with an older version, the same file gives the same pile.
TEST_F(Upgrade, AFileOpensIntoOneModelWithAndWithoutAWindow)
{
    XebData source;
    ASSERT_TRUE(ReadXebDataFile(std::filesystem::path(XEB_SOURCE_DIR) / "examples" /
                                    "bored-concrete-sand.xbw",
                                source)
                    .ok);
    std::ostringstream json;
    ASSERT_TRUE(WriteXebData(json, source, true).ok);
    auto withoutWaterLevel = [](std::string& text)
    {
        const std::size_t water = text.find("\"Water\": {");
        ASSERT_NE(water, std::string::npos);
        const std::size_t level = text.find("\"Level\":", water);
        ASSERT_LT(level, text.find('}', water));
        text.erase(level, text.find(',', level) + 1 - level);
    };
    auto ofANewerVersion = [](std::string& text)
    {
        const std::size_t version = text.find("\"20.0.0\"");
        ASSERT_NE(version, std::string::npos);
        text.replace(version, 8, "\"99.0.0\"");
    };
    // The analysed steel pipe, entered by level: 15 nodes from its head at 1 m to its toe at
    // -19 m, its clay's top between the first two.
    std::string steel;
    {
        XebData analysed;
        ModuleTest::ReadAnalysedExample("steel-pipe-soft-clay.xbw", analysed);
        ASSERT_FALSE(analysed.m_vResults.empty());
        steel = ModuleTest::WriteToText(analysed, false);
    }
    const struct
    {
        const char* what;
        std::function<void(std::string&)> edit;
        const char* said; // a message the desktop shows (and automation logs)
        // A row of the steel pipe by level: what the script changed of its levels.
        std::function<void(XebData&)> levels = {};
    } cases[] = {
        {"Water Data without Level", withoutWaterLevel, "Water Data"},
        {"a newer version's file", ofANewerVersion, "version 99.0.0 of Xeb"},
        {"both", [&](std::string& t) { withoutWaterLevel(t), ofANewerVersion(t); }, "Water Data"},
        {"the toe moved up", nullptr, "the toe level -6.000 m has no node",
         [](XebData& m) { m.m_vPileLevels.back().SetLevel(-6.0); }},
        {"a load appended", nullptr, "load 2 at -5.000 m has no node",
         [](XebData& m)
         {
             RuzLoadData load = m.m_vLoads.front();
             load.m_dLevel = -5.0;
             load.m_nNode = 1;
             m.m_vLoads.push_back(load);
         }},
        {"a restraint added", nullptr, "restraint 1 at -2.500 m has no node",
         [](XebData& m)
         {
             RuzPointData restraint;
             restraint.m_dLevel = -2.5;
             restraint.m_nNode = 1;
             restraint.SetLateralStiffness(2.0e6);
             restraint.SetRotationalStiffness(0.0);
             m.m_vRestraints.push_back(restraint);
         }},
        {"the stratum's top moved", nullptr, "stratum 1 with its top at -3.000 m starts at node 2;",
         [](XebData& m) { m.m_vSoils.front().m_dTopLevel = -3.0; }},
        {"a section change added", nullptr, "the pile level -8.000 m (section 2) has no node",
         [](XebData& m)
         {
             const RuzPileSect& pipe = m.m_vSections.front();
             m.m_vSections.emplace_back("Thicker wall", pipe.GetUserWidth(), 2.0 * pipe.GetUserEI(),
                                        0);
             m.m_vPileLevels.insert(m.m_vPileLevels.end() - 1, Pile(-8.0, 2));
             m.m_vPileLevels.back().SetSection(2);
         }},
    };
    auto written = [](XebData& m)
    {
        std::ostringstream out;
        EXPECT_TRUE(WriteXebData(out, m, true).ok);
        return out.str();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text = json.str();
        std::size_t pileLevels = source.m_vPileLevels.size();
        if (c.levels)
        {
            XebData m;
            ASSERT_TRUE(ReadXebData(steel, false, m).ok);
            c.levels(m);
            pileLevels = m.m_vPileLevels.size();
            text = ModuleTest::WriteToText(m, false);
        }
        else
            c.edit(text);
        const std::filesystem::path path = tmp.path / (c.levels ? "opened.xbw" : "opened.json");
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        PaneHost desk;
        CXebDoc desktop(ctx, desk);
        desk.model = &desktop.m_model;
        ASSERT_TRUE(desktop.OnOpenDocument(path.string()));
        EXPECT_TRUE(std::any_of(desk.messages.begin(), desk.messages.end(),
                                [&](const std::string& m)
                                { return m.find(c.said) != std::string::npos; }))
            << ModuleTest::Joined(desk.messages);
        const std::vector<RuzXebPile>& levels = desktop.m_model.m_vPileLevels;
        ASSERT_EQ(levels.size(), pileLevels);
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_LT(levels[i].GetLevel(), levels[i - 1].GetLevel()) << "pile level " << i + 1;
        const std::string opened = written(desktop.m_model);
        std::vector<RuzXebPile> pile; // the nodes the desktop analysed
        std::string desktopAnalysed;
        if (c.levels)
        {
            // The results beside those nodes were made from another pile: set aside (or, for
            // a restraint added, dropped as well for their count of restraint forces).
            EXPECT_TRUE(desktop.ResultsSetAside() || desktop.ResultsDropped());
            EXPECT_FALSE(desktop.m_model.HasResults());
            // The desktop's Analyse: the document's preparation, then the run.
            ASSERT_TRUE(desktop.PrepareForAnalysis());
            EXPECT_EQ(Vexal::Engine::NodeListDisagreements(desktop.m_model),
                      std::vector<std::string>{});
            ASSERT_TRUE(desktop.Analyse().Sound());
            pile = desktop.m_model.m_vNodes;
            const std::filesystem::path saved = tmp.path / "desktop.xbw";
            ASSERT_TRUE(desktop.OnSaveDocument(saved.string()));
            desktopAnalysed = Slurp(saved);
        }
        desktop.OnCloseDocument();

        // As the batch tool and automation open a file.
        Xeb::CDocumentContext without = ctx;
        without.runMode = Xeb::RunAutomation;
        without.automation = true;
        FakeHost logged;
        CXebDoc batch(without, logged);
        ASSERT_TRUE(batch.OnOpenDocument(path.string()));
        EXPECT_EQ(written(batch.m_model), opened);
        // What the reader said, said alike (the desktop also asked about the version).
        for (const std::string& m : logged.messages)
            EXPECT_NE(std::find(desk.messages.begin(), desk.messages.end(), m), desk.messages.end())
                << m;
        batch.OnCloseDocument();
        if (!c.levels) continue;

        // The batch tool analyses the pile the desktop analysed.
        std::ostringstream log;
        const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), log);
        ASSERT_TRUE(r.ok) << log.str();
        const std::string batchAnalysed = Slurp(r.savedPath);
        EXPECT_EQ(WithoutTitlesAndHistory(batchAnalysed), WithoutTitlesAndHistory(desktopAnalysed));
        XebData fromBatch, fromDesktop;
        ASSERT_TRUE(ReadXebData(batchAnalysed, false, fromBatch).ok);
        ASSERT_TRUE(ReadXebData(desktopAnalysed, false, fromDesktop).ok);
        for (ResultQuantity q : {ResultQuantity::Deflection, ResultQuantity::Moment})
            EXPECT_EQ(Largest(fromBatch, q), Largest(fromDesktop, q));
        EXPECT_EQ(fromBatch.m_vNodes.back().GetLevel(), fromBatch.m_vPileLevels.back().GetLevel());

        // The batch test analyses it again as it opens: the same pile, the same results, and
        // the file's results, made from another pile, are none to compare with.
        Xeb::CDocumentContext batchTest = without;
        batchTest.runMode = Xeb::RunBatchTest;
        batchTest.automation = false;
        FakeHost testHost;
        CXebDoc tested(batchTest, testHost);
        ASSERT_TRUE(tested.OnOpenDocument(path.string()));
        EXPECT_EQ(tested.m_model.m_vNodes, pile);
        EXPECT_TRUE(tested.m_model.m_vStoredResults.empty());
        for (ResultQuantity q : {ResultQuantity::Deflection, ResultQuantity::Moment})
            EXPECT_EQ(Largest(tested.m_model, q), Largest(fromDesktop, q));
        tested.OnCloseDocument();

        // Stamped with an older version, the file is given its nodes as it opens: the same.
        std::string older = text;
        const std::size_t stamp = older.find("\"20.0.0\"");
        ASSERT_NE(stamp, std::string::npos);
        older.replace(stamp, 8, "\"19.0.0\"");
        {
            std::ofstream out(path, std::ios::binary);
            out << older;
        }
        FakeHost olderHost;
        CXebDoc old(without, olderHost);
        ASSERT_TRUE(old.OnOpenDocument(path.string()));
        EXPECT_EQ(old.m_model.m_vNodes, pile);
        old.OnCloseDocument();
        const Xeb::CAnalyseFileResult o = Xeb::AnalyseFileWithoutWindow(path.string(), log);
        ASSERT_TRUE(o.ok) << log.str();
        EXPECT_EQ(WithoutTitlesAndHistory(Slurp(o.savedPath)),
                  WithoutTitlesAndHistory(desktopAnalysed));
    }
}

// A model by level whose levels the node generator refuses (here at most 3 nodes) is analysed
// on no path: the desktop's preparation tells the generator's reason and stops, the batch
// tool refuses it and saves nothing, and the batch test makes no new results (the file's
// are not passed off as new).
TEST_F(Upgrade, ALevelsRefusalOfTheNodeGeneratorAnalysesNothing)
{
    XebData m;
    ModuleTest::ReadAnalysedExample("steel-pipe-soft-clay.xbw", m);
    ASSERT_FALSE(m.m_vResults.empty());
    m.m_General.m_nMaxNodes = 3;
    const std::filesystem::path path = tmp.path / "few.xbw";
    {
        std::ofstream out(path, std::ios::binary);
        out << ModuleTest::WriteToText(m, false);
    }
    auto saidTheReason = [](const std::vector<std::string>& messages)
    {
        return std::any_of(messages.begin(), messages.end(),
                           [](const std::string& t)
                           { return t.find("Stopping Node Generation") != std::string::npos; });
    };

    ASSERT_TRUE(doc->OnOpenDocument(path.string()));
    const std::vector<RuzXebPile> nodes = doc->m_model.m_vNodes;
    EXPECT_FALSE(doc->PrepareForAnalysis());
    EXPECT_TRUE(saidTheReason(host.messages)) << ModuleTest::Joined(host.messages);
    EXPECT_EQ(doc->m_model.m_vNodes, nodes);
    doc->OnCloseDocument();

    std::ostringstream log;
    const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), log);
    EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::Refused);
    EXPECT_TRUE(r.nodesRefused);
    EXPECT_TRUE(r.savedPath.empty());
    EXPECT_FALSE(std::filesystem::exists(Xeb::AnalysedFilePath(path.string())));
    EXPECT_NE(log.str().find("Stopping Node Generation"), std::string::npos) << log.str();

    ctx.runMode = Xeb::RunBatchTest;
    FakeHost batchHost;
    CXebDoc tested(ctx, batchHost);
    ASSERT_TRUE(tested.OnOpenDocument(path.string()));
    EXPECT_EQ(tested.m_model.m_vStoredResults.size(), m.m_vResults.size());
    EXPECT_FALSE(tested.m_model.HasResults());
    EXPECT_TRUE(saidTheReason(batchHost.messages));
    tested.OnCloseDocument();
}

} // namespace
