// The model root: a new model, record counts and titles of the input items,
// width and bending stiffness, strata queries, earth-pressure coefficients,
// actions at nodes, envelopes and the merging of section materials.
#include "model/ExplorerItems.h"
#include "model/XebData.h"
#include "platform/core/Precondition.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <cmath>
#include <numbers>

using namespace Vexal::Data;

namespace
{

constexpr double kPi = std::numbers::pi;

// A model entered by node: n nodes 1 m apart from level 0 down, all of
// section 1 (an explicit section of width 1 and EI 1e8).
class Model : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.m_General.m_nInputByNode = 1;
        m.m_vSections.emplace_back("S1", 1.0, 1e8, 0);
        for (int i = 0; i < 11; ++i)
        {
            RuzXebPile p;
            p.SetLevel(-1.0 * i);
            m.m_vNodes.push_back(p);
        }
    }

    RuzXebSoil& AddStratum(int topNode, int type, double phi = 30.0)
    {
        RuzXebSoil s;
        s.m_nTopNode = topNode;
        s.m_nSoilType = type;
        s.m_dFrictionAngle = phi;
        m.m_vSoils.push_back(s);
        return m.m_vSoils.back();
    }

    XebData m;
};

TEST(NewModel, HasTheDefaults)
{
    const XebData m;
    EXPECT_EQ(m.m_Version.DataVersion(), 17);
    EXPECT_EQ(m.m_Version.FileVersion(), 1);
    EXPECT_EQ(m.m_General.GetConcreteCodeName(), Design::CConcCode::String(7));
    EXPECT_FALSE(m.m_General.GetConcreteCodeName().empty());
    EXPECT_FALSE(m.m_vCodeConcreteGrades.empty());
    EXPECT_FALSE(m.m_vCodeRebarGrades.empty());
    EXPECT_EQ(m.m_vRebarMaterials, m.m_vCodeRebarGrades);
    EXPECT_TRUE(m.m_vSoils.empty() && m.m_vPYCurves.empty() && m.m_vRestraints.empty() &&
                m.m_vSurcharges.empty() && m.m_vLoads.empty() && m.m_vWater.empty() &&
                m.m_vSections.empty() && m.m_vPushoverData.empty() &&
                m.m_vPushoverResults.empty() && m.m_vConcreteMaterials.empty() &&
                m.m_vSteelMaterials.empty() && m.m_vResults.empty() && m.m_vStoredResults.empty() &&
                m.m_vApiSandCoeffs.empty() && m.m_vMomentCurvature.empty() &&
                m.m_vModificationFactors.empty() && m.m_vNodes.empty() && m.m_vPileLevels.empty());
    EXPECT_FALSE(m.IsInInternalUnits());
}

TEST(InputItems, TitleIds)
{
    EXPECT_EQ(GetModuleTitleId(1), 49616);
    EXPECT_EQ(GetModuleTitleId(7), 45520);
    EXPECT_EQ(GetModuleTitleId(14), 58);
    EXPECT_EQ(GetModuleTitleId(16), 45330);
    EXPECT_EQ(GetModuleTitleId(0), 0);
    EXPECT_EQ(GetModuleTitleId(17), 0);
    EXPECT_EQ(GetModuleTitle(14), "App. Loads and Disp.");
}

// One table names every explorer item: input items carry their string id, output items
// none, and a code between the items (or a refresh request) has no title.
TEST(ExplorerItems, EachCodeFindsItsOwnRowAndTitle)
{
    const struct
    {
        int code;
        const char* title;
        int titleId;
    } cases[] = {
        {1, "Titles", 49616},
        {14, "App. Loads and Disp.", 58},
        {16, "Surcharges", 45330},
        {18, "Text", 0},
        {22, "Titles", 0},
        {34, "App. Loads and Disp.", 0},
        {37, "Geometry and Initial state", 0},
        {40, "Charts", 0},
        {48, "Displacement vs Max. Moment", 0},
    };
    for (const auto& c : cases)
    {
        const ExplorerItemRow* row = FindExplorerItem(c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(ToStored(row->item), c.code);
        EXPECT_STREQ(row->title, c.title) << c.code;
        EXPECT_EQ(row->titleId, c.titleId) << c.code;
        EXPECT_EQ(ExplorerItemTitle(c.code), c.title);
    }
    for (int code : {-1, 0, 17, 20, 41, 49, 1257})
    {
        EXPECT_EQ(FindExplorerItem(code), nullptr) << code;
        EXPECT_EQ(ExplorerItemTitle(code), "") << code;
    }
    // The input items' lookups stay within 1 to 16: an output code has no module title.
    EXPECT_EQ(GetModuleTitle(22), "");
    EXPECT_EQ(GetModuleTitleId(22), 0);
    for (const ExplorerItemRow& row : ExplorerItemRows())
        EXPECT_EQ(FindExplorerItem(ToStored(row.item)), &row) << row.title;
}

TEST_F(Model, RecordCountsPerItem)
{
    AddStratum(1, ToStored(SoilType::NotSet));
    AddStratum(3, ToStored(SoilType::ElasticPlastic));
    AddStratum(5, ToStored(SoilType::SoftClay));
    m.m_vPYCurves.resize(4);
    m.m_General.m_nSoilModel = 2;
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::SoilData)), 1);
    m.m_General.m_nSoilModel = 0;
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::SoilData)), 3);
    m.m_General.m_nSoilModel = 1;
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::SoilData)), 4);
    m.m_General.m_nSoilModel = 5;
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::SoilData)), 0);

    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::NodeLevels)), 11);
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::Sections)), 1);
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::GeneralData)), 0);
    EXPECT_EQ(m.GetRecordCount(17), 0);
    EXPECT_EQ(m.GetRecordCount(-3), 0);
}

TEST_F(Model, PilePropertiesCountByNodeAndByLevel)
{
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 11);
    m.m_vNodes[3].SetSection(2); // no such section: counts as width 0
    m.m_vNodes[4].SetSection(-7);
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 9);
    m.m_vSections.clear();
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 11);

    m.m_General.m_nInputByNode = 0;
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 0);
    m.m_vPileLevels.resize(1);
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 0);
    m.m_vPileLevels.resize(3);
    EXPECT_EQ(m.GetRecordCount(ToStored(ExplorerItem::PileProperties)), 2);
}

TEST_F(Model, WidthAndStiffnessAtNodes)
{
    EXPECT_EQ(m.GetWidthAtNode(0), 1.0);
    EXPECT_EQ(m.GetEIAtNode(10), 1e8);
    EXPECT_EQ(m.GetWidthAtNode(11), 0.0);
    EXPECT_EQ(m.GetEIAtNode(11), 0.0);
    EXPECT_EQ(m.GetWidthAtNode(-1), 0.0);
    EXPECT_EQ(m.GetEIAtNode(-1), 0.0);
    EXPECT_EQ(m.GetSectionWidth(2), 0.0);
    EXPECT_EQ(m.GetSectionEI(0), 0.0);
}

TEST_F(Model, UpdateWidthAndEIByLevelAndByNode)
{
    m.m_vSections.emplace_back("S2", 2.0, 3e8, 0);
    m.m_vPileLevels.resize(2);
    m.m_vPileLevels[1].SetSection(2);
    m.m_vNodes[5].SetSection(2);
    m.m_vNodes[6].SetSection(9);

    m.UpdateWidthAndEI(); // by node: levels untouched
    EXPECT_TRUE(std::isnan(m.m_vPileLevels[0].GetWidth()));
    EXPECT_EQ(m.m_vNodes[5].GetWidth(), 2.0);
    EXPECT_EQ(m.m_vNodes[5].GetEI(), 3e8);
    EXPECT_EQ(m.m_vNodes[4].GetEI(), 1e8);
    EXPECT_EQ(m.m_vNodes[6].GetWidth(), 0.0);

    m.m_General.m_nInputByNode = 0;
    m.UpdateWidthAndEI();
    EXPECT_EQ(m.m_vPileLevels[0].GetWidth(), 1.0);
    EXPECT_EQ(m.m_vPileLevels[1].GetEI(), 3e8);
}

// A copy is the whole model and its own: its widths and EIs are those of its own sections,
// kept or not when it was made, and an edit of either model leaves the other as it was.
TEST_F(Model, ACopyIsWholeAndItsOwn)
{
    m.m_vSections.emplace_back("S2", 2.0, 3e8, 0);
    m.m_vNodes[5].SetSection(2);
    m.m_vLoads.resize(1);
    m.m_vResults.resize(2);
    m.Titles().SetJobTitle("job");
    for (const bool kept : {false, true})
    {
        SCOPED_TRACE(kept ? "widths kept" : "widths not yet computed");
        m.SectionsEdited();
        if (kept) EXPECT_EQ(m.GetEIAtNode(5), 3e8);
        std::unique_ptr<XebData> copy = m.Copy();
        EXPECT_EQ(copy->m_vNodes, m.m_vNodes);
        EXPECT_EQ(copy->m_vLoads.size(), 1u);
        EXPECT_EQ(copy->m_vResults.size(), 2u);
        EXPECT_EQ(copy->Titles().JobTitle(), "job");
        EXPECT_EQ(copy->GetEIAtNode(5), 3e8);
        EXPECT_EQ(copy->GetWidthAtNode(0), 1.0);

        copy->m_vSections[1] = RuzPileSect("S2", 4.0, 5e8, 0);
        copy->SectionsEdited();
        copy->m_vNodes.pop_back();
        EXPECT_EQ(copy->GetEIAtNode(5), 5e8);
        EXPECT_EQ(m.GetEIAtNode(5), 3e8);
        EXPECT_EQ(m.GetWidthAtNode(5), 2.0);
        EXPECT_EQ(m.m_vNodes.size(), 11u);
    }
}

// A 0.4 m wide, 0.6 m deep concrete rectangle (E 30 GPa) without bars, in
// both bending directions, as an explicit section of the same numbers.
TEST(SectionStiffness, WidthAndEIPairUpForBothAxisFlags)
{
    XebData m;
    Design::CMatConc c("C30", 30e9, 30e6);
    m.m_vConcreteMaterials.push_back(c);
    CSection sec("Rect");
    sec.AddComponent(CSecComp(CSecGeom::Rect(0.6, 0.4), Design::MatConcrete, 1));
    m.m_vSections.emplace_back(sec);
    m.m_vSections.emplace_back("Explicit", 0.4, 2.16e8, 0);

    m.m_General.m_bBendingAxis = true;
    EXPECT_NEAR(m.GetSectionWidth(1), 0.4, 1e-12);
    EXPECT_NEAR(m.GetSectionEI(1), 2.16e8, 1e-3);
    m.m_General.m_bBendingAxis = false;
    EXPECT_NEAR(m.GetSectionWidth(1), 0.6, 1e-12);
    EXPECT_NEAR(m.GetSectionEI(1), 9.6e7, 1e-3);
    // Explicit sections give the user's numbers whatever the flag.
    EXPECT_EQ(m.GetSectionWidth(2), 0.4);
    EXPECT_EQ(m.GetSectionEI(2), 2.16e8);
}

TEST(SectionStiffness, CirclesSteelAndVoids)
{
    XebData m;
    m.m_vSteelMaterials.emplace_back("S355", 2.05e11, 355e6);
    CSection tube("Tube");
    tube.AddComponent(CSecComp(CSecGeom::Tube(0.5, 0.01), Design::MatSteel, 1));
    m.m_vSections.emplace_back(tube);
    CSection hole("Hole");
    hole.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatVoid, 1));
    m.m_vSections.emplace_back(hole);
    CSection noMaterial("Concrete without a material");
    noMaterial.AddComponent(CSecComp(CSecGeom::Circle(1.0), Design::MatConcrete, 3));
    m.m_vSections.emplace_back(noMaterial);

    EXPECT_NEAR(m.GetSectionWidth(1), 0.5, 1e-12);
    EXPECT_NEAR(m.GetSectionEI(1) / 9.4751e7, 1.0, 1e-4);
    EXPECT_EQ(m.GetSectionEI(2), 0.0);
    EXPECT_NEAR(m.GetSectionWidth(3), 1.0, 1e-12);
    EXPECT_EQ(m.GetSectionEI(3), 0.0);
}

// A reinforced concrete section whose bars are of the model's rebar material 2 ("B500B", a
// grade of the design code): a rebar material of the same name appended to the list (as a
// file may give it) is a grade of its own and leaves the bars their grade, and their
// stiffness.
TEST(SectionStiffness, ARebarMaterialOfANameGivenAgainLeavesTheBarsTheirGrade)
{
    XebData m;
    ASSERT_GE(m.m_vRebarMaterials.size(), 2u);
    const std::string name = m.m_vRebarMaterials[1].Name();
    ASSERT_TRUE(m.CodeRebarGradeNamed(name).has_value()) << name;
    m.m_vConcreteMaterials.emplace_back("C30", 30e9, 30e6);
    CSection sec("Reinforced");
    CSecComp comp(CSecGeom::Rect(0.6, 0.4), Design::MatConcrete, 1);
    comp.SetBars({CBar{{0.0, 0.25}, 0.025, 2}, CBar{{0.0, -0.25}, 0.025, 2}});
    sec.AddComponent(comp);
    m.m_vSections.emplace_back(sec);
    const double ei = m.GetSectionEI(1);
    ASSERT_GT(ei, 9.6e7) << "the bars stiffen the concrete";

    for (int appended = 1; appended <= 2; ++appended)
    {
        m.m_vRebarMaterials.push_back(m.m_vRebarMaterials[1]);
        m.SectionsEdited();
        EXPECT_DOUBLE_EQ(m.GetSectionEI(1), ei) << appended;
        // Each of them is a grade of the sections' list, the first as the code's grade.
        Util::CRebarHelper grades;
        m.FillRebarGrades(grades);
        for (int n : {2, 3 + appended})
            EXPECT_NE(grades.Find(n), nullptr) << n;
        EXPECT_EQ(grades.NumberOf(name), 2);
    }
}

// The kept width and EI against a fresh computation, in builds that check: an edit of a
// material or a section without SectionsEdited is caught at the next read.
TEST(SectionStiffnessDeathTest, AStaleKeptValueIsCaughtWhenChecksAreOn)
{
#if !XEB_CHECK_PRECONDITIONS
    GTEST_SKIP() << "this build does not check preconditions";
#else
    XebData m;
    m.m_vConcreteMaterials.emplace_back("C30", 30e9, 30e6);
    CSection sec("Rect");
    sec.AddComponent(CSecComp(CSecGeom::Rect(0.6, 0.4), Design::MatConcrete, 1));
    m.m_vSections.emplace_back(sec);
    const double ei = m.GetSectionEI(1);

    m.m_vConcreteMaterials[0] = Design::CMatConc("C30", 60e9, 30e6);
    EXPECT_DEATH(static_cast<void>(m.GetSectionEI(1)),
                 "precondition failed: keptWidthAndEIAreCurrent");
    m.SectionsEdited();
    EXPECT_NEAR(m.GetSectionEI(1), 2.0 * ei, 1e-6 * ei);

    CSection wider("Rect");
    wider.AddComponent(CSecComp(CSecGeom::Rect(0.9, 0.4), Design::MatConcrete, 1));
    m.m_vSections[0] = RuzPileSect(wider);
    EXPECT_DEATH(static_cast<void>(m.GetSectionWidth(1)),
                 "precondition failed: keptWidthAndEIAreCurrent");
#endif
}

TEST_F(Model, StratumOfANodeAndApiSandQueries)
{
    AddStratum(3, ToStored(SoilType::SoftClay));
    AddStratum(6, ToStored(SoilType::SandApi), 20.0);
    m.m_General.m_nSoilModel = 2;
    EXPECT_EQ(m.GetSoilIndexAtNode(0), 0);
    EXPECT_EQ(m.GetSoilIndexAtNode(2), 1);
    EXPECT_EQ(m.GetSoilIndexAtNode(4), 1);
    EXPECT_EQ(m.GetSoilIndexAtNode(5), 2);
    EXPECT_FALSE(m.IsNodeInApiSand(4));
    EXPECT_TRUE(m.IsNodeInApiSand(5));
    EXPECT_TRUE(m.HasApiSandNode());
    EXPECT_FALSE(m.AreAllSoilNodesInApiSand());
    m.m_vSoils[0].m_nSoilType = ToStored(SoilType::SandApi);
    EXPECT_TRUE(m.AreAllSoilNodesInApiSand());

    m.m_General.m_nSoilModel = 1;
    EXPECT_EQ(m.GetSoilIndexAtNode(5), 0);
    EXPECT_FALSE(m.IsNodeInApiSand(5));
    EXPECT_TRUE(m.AreAllSoilNodesInApiSand());
    m.m_General.m_nSoilModel = 0;
    EXPECT_FALSE(m.AreAllSoilNodesInApiSand());

    EXPECT_FALSE(m.HasCalculatedKqKc());
    m.m_vSoils[1].m_bCalcKqKc = true;
    EXPECT_TRUE(m.HasCalculatedKqKc());
    m.m_General.m_nSoilModel = 1;
    EXPECT_FALSE(m.HasCalculatedKqKc());
}

TEST_F(Model, ApiSandFrictionAngleBands)
{
    m.m_General.m_nSoilModel = 2;
    AddStratum(1, ToStored(SoilType::SandApi), 19.9);
    AddStratum(3, ToStored(SoilType::SandApi), 20.0);
    AddStratum(5, ToStored(SoilType::SandApi), 29.0);
    AddStratum(7, ToStored(SoilType::SandApi), 40.0);
    AddStratum(9, ToStored(SoilType::SandApi), 40.5);
    std::vector<std::pair<int, int>> below, mid, above;
    EXPECT_TRUE(m.FindApiSandNodesPhiBelow20(below));
    EXPECT_TRUE(m.FindApiSandNodesPhi20To29(mid));
    EXPECT_TRUE(m.FindApiSandNodesPhiAbove40(above));
    EXPECT_EQ(below, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(mid, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
    EXPECT_EQ(above, (std::vector<std::pair<int, int>>{{8, 5}, {9, 5}, {10, 5}}));

    // With partial factors the design angle decides; the list is appended to.
    m.m_PartialFactor.Set("F", 1, 1, 1, 1, 1, 1, 1, 1.25, true);
    m.m_PartialFactor.m_nUse = 1;
    EXPECT_TRUE(m.FindApiSandNodesPhi20To29(mid));
    EXPECT_EQ(mid, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 3}, {5, 3}}));
}

TEST_F(Model, BrinchHansenCoefficients)
{
    AddStratum(1, ToStored(SoilType::ElasticPlastic), 30.0);
    double x = -1, kq = 0, kc = 0;
    m.CalcKqKc(0, 1, x, kq, kc);
    EXPECT_EQ(x, 0.0);
    EXPECT_NEAR(kq, 4.753056, 1e-6);
    EXPECT_NEAR(kc, 6.973587, 1e-6);
    m.CalcKqKc(2, 1, x, kq, kc);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_NEAR(kq, 7.017337, 1e-6);
    EXPECT_NEAR(kc, 23.696873, 1e-6);
    m.CalcBrinchHansenCoefficients(10, 30.0 * kPi / 180.0, x, kq, kc);
    EXPECT_NEAR(kq, 11.414613, 1e-6);
    EXPECT_NEAR(kc, 44.454200, 1e-6);

    // Ground half-way between nodes 1 and 2 for a first top node of 3.
    m.m_vSoils[0].m_nTopNode = 3;
    m.CalcKqKc(4, 1, x, kq, kc);
    EXPECT_DOUBLE_EQ(x, 2.5);
}

TEST_F(Model, BrinchHansenStaysFiniteAndInRange)
{
    // A friction angle of 0 and a first top node of 0 or below.
    AddStratum(0, ToStored(SoilType::ElasticPlastic), 0.0);
    double x = 0, kq = 0, kc = 0;
    m.CalcKqKc(3, 1, x, kq, kc);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(kq));
    EXPECT_TRUE(std::isfinite(kc));
    EXPECT_EQ(x, 3.0); // ground at node 0
    m.CalcKqKc(0, 1, x, kq, kc);
    EXPECT_NEAR(kc, kPi / 2 + 1, 1e-4); // the limit of Kc0 at a friction angle of 0
    m.m_vSoils[0].m_nTopNode = -4;
    m.CalcBrinchHansenCoefficients(0, -0.2, x, kq, kc);
    EXPECT_TRUE(std::isfinite(kc));
    // A stratum or node that does not exist gives zeros.
    m.CalcKqKc(0, 2, x, kq, kc);
    EXPECT_EQ(kq, 0.0);
    m.CalcBrinchHansenCoefficients(99, 0.5, x, kq, kc);
    EXPECT_EQ(kc, 0.0);
}

TEST_F(Model, SoilDisplacementAtNodes)
{
    EXPECT_EQ(m.GetSoilDisplacementAtNode(3), 0.0); // no loads
    RuzLoadData one;
    one.m_nNode = 5;
    one.SetSoilDisplacement(0.02);
    m.m_vLoads.push_back(one);
    EXPECT_EQ(m.GetSoilDisplacementAtNode(3), 0.0); // no strata
    AddStratum(3, ToStored(SoilType::SoftClay));
    EXPECT_EQ(m.GetSoilDisplacementAtNode(0), 0.0); // above the first stratum
    EXPECT_EQ(m.GetSoilDisplacementAtNode(1), 0.0);
    for (int i = 2; i < 11; ++i)
        EXPECT_EQ(m.GetSoilDisplacementAtNode(i), 0.02) << i;
    m.m_General.m_nSoilModel = 1;
    EXPECT_EQ(m.GetSoilDisplacementAtNode(0), 0.02);

    // Linear by node level between two records.
    RuzLoadData two;
    two.m_nNode = 9;
    two.SetSoilDisplacement(0.06);
    m.m_vLoads.push_back(two);
    EXPECT_EQ(m.GetSoilDisplacementAtNode(4), 0.02);
    EXPECT_DOUBLE_EQ(m.GetSoilDisplacementAtNode(6), 0.04);
    EXPECT_EQ(m.GetSoilDisplacementAtNode(8), 0.06);
    EXPECT_EQ(m.GetSoilDisplacementAtNode(10), 0.06);
}

TEST_F(Model, WaterPressureAtLevelsAndNodes)
{
    EXPECT_EQ(m.GetWaterPressureAtLevel(-3.0), 0.0);
    m.m_vWater.emplace_back(0.0, 0.0, 10000.0);
    EXPECT_EQ(m.GetWaterPressureAtLevel(2.0), 0.0);
    EXPECT_EQ(m.GetWaterPressureAtLevel(0.0), 0.0);
    EXPECT_EQ(m.GetWaterPressureAtLevel(-5.0), 50000.0);
    EXPECT_EQ(m.GetWaterPressureAtNode(5), 50000.0);
    EXPECT_EQ(m.GetWaterPressureAtNode(11), 0.0);

    // Two records: interpolation between them, and below the last the first
    // record's unit weight.
    m.m_vWater.emplace_back(-2.0, 30000.0, 99999.0);
    EXPECT_DOUBLE_EQ(m.GetWaterPressureAtLevel(-1.0), 15000.0);
    EXPECT_EQ(m.GetWaterPressureAtLevel(-2.0), 30000.0);
    EXPECT_DOUBLE_EQ(m.GetWaterPressureAtLevel(-4.0), 50000.0);
}

TEST_F(Model, EnvelopesOverIncrements)
{
    auto nodeResult = [](double defl, double moment, double above, double below, double step)
    {
        RuzXebNodeResult r;
        r.m_dDeflection = defl;
        r.m_dRotation = -defl;
        r.m_dMoment = moment;
        r.m_dShearAbove = above;
        r.m_dShearBelow = below;
        r.m_dMomentStep = step;
        return r;
    };
    RuzXebResult inc1, inc2;
    inc1.m_vNodeResults = {nodeResult(0.01, 100, 10, 10, 0.005), nodeResult(0.02, 50, 5, 5, 0)};
    inc2.m_vNodeResults = {nodeResult(0.03, 200, 20, -30, 50)};
    m.m_vResults = {inc1, inc2};

    EXPECT_EQ(m.GetMaxMoment(0, -1), -1e20);
    EXPECT_EQ(m.GetMinMoment(0, -1), 1e20);
    EXPECT_EQ(m.GetMaxMoment(7, 1), -1e20);
    EXPECT_EQ(m.GetMinShear(7, 1), 1e20);

    // Increment 0 only: both sides of node 0 count, the moment just below it (100 - 0.005)
    // too, though a step so small leaves the node unstepped.
    EXPECT_FALSE(inc1.m_vNodeResults[0].IsStepped());
    EXPECT_EQ(m.GetMaxMoment(0, 0), 100.0);
    EXPECT_EQ(m.GetMinMoment(0, 0), 100.0 - 0.005);
    EXPECT_EQ(m.GetMaxShear(-1, 0), 10.0);
    EXPECT_EQ(m.GetMinShear(-1, 0), 5.0);
    // Increment 1 adds a stepped node: moment - step and the shear below count.
    EXPECT_EQ(m.GetMinMoment(0, 1), 100.0 - 0.005);
    EXPECT_EQ(m.GetMaxMoment(0, 1), 200.0);
    EXPECT_EQ(m.GetMinShear(0, 1), -30.0);
    EXPECT_EQ(m.GetMaxShear(0, 1), 20.0);
    EXPECT_EQ(m.GetMaxDeflection(-1, 1), 0.03);
    EXPECT_EQ(m.GetMinDeflection(1, 1), 0.02);
    EXPECT_EQ(m.GetMinRotation(-1, 1), -0.03);
    EXPECT_EQ(m.GetMaxRotation(-1, 1), -0.01);
    // An increment beyond the results counts as the last one.
    EXPECT_EQ(m.GetMaxDeflection(-1, 99), 0.03);
    inc2.m_vNodeResults[0].m_dMomentStep = 250;
    m.m_vResults[1] = inc2;
    EXPECT_EQ(m.GetMinMoment(0, 1), -50.0);
}

// A change of the displacement unit rewrites the one figure of each iteration line held in
// that unit, read back whole in any unit and any number of times: very large and very small
// figures in the exponent form, never a non-zero one as zero. A line of an older file (two
// decimals) converts from what it says.
TEST(IterationLines, ChangingUnitsKeepsEveryFigure)
{
    const struct
    {
        const char* line; // as stored, the model in mm
        double metres;    // the largest incremental displacement it holds
    } cases[] = {
        {"   3\t  -0.43\t7\t 0.0012\t   0.01", -0.43e-3}, // an older file's line
        {nullptr, -4.27186123456789e-4},
        {nullptr, 1e297}, // 1e300 mm
        {nullptr, 1e-303},
        {nullptr, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.metres);
        XebData m;
        ASSERT_TRUE(m.Units().SetUnitString(Vexal::DIM_DISPLACEMENT, "mm"));
        RuzXebResult r;
        r.m_vMessages = {c.line ? c.line
                                : FormatIterationLine(3, c.metres * 1e3, 7, 0.0012, 1e-300),
                         "Analysis finished"};
        m.m_vResults = {r};
        for (const char* unit : {"m", "in", "ft", "cm", "mm", "in"})
        {
            CUnit units = m.Units();
            ASSERT_TRUE(units.SetUnitString(Vexal::DIM_DISPLACEMENT, unit));
            m.ChangeUnits(units);
            // As a file holds the result: the lines alone.
            RuzXebResult read;
            read.m_vMessages = m.m_vResults[0].m_vMessages;
            const std::string& line = read.m_vMessages[0];
            const auto f = read.IterationFigures(units.Conversion(Vexal::DIM_DISPLACEMENT));
            ASSERT_EQ(f.size(), 1u) << line;
            EXPECT_EQ(f[0].iteration, 3);
            EXPECT_EQ(f[0].node, 7);
            EXPECT_NEAR(f[0].maxIncrementalDisp, c.metres, 1e-12 * std::fabs(c.metres)) << line;
            EXPECT_LE(line.size(), 80u) << line;
            // The errors keep their own figures.
            EXPECT_DOUBLE_EQ(f[0].displacementError, 0.0012e-3);
            EXPECT_DOUBLE_EQ(f[0].pressureError, c.line ? 10.0 : 1e-297);
            EXPECT_EQ(read.m_vMessages[1], "Analysis finished");
            // Reopened in this unit: the model starts again from the text.
            m.m_vResults = {read};
        }
    }
}

TEST(Materials, MergeMovesCodeGradesIntoTheModel)
{
    XebData m;
    ASSERT_GE(m.m_vCodeConcreteGrades.size(), 2u);
    CSection sec("Two parts");
    sec.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatConcrete, -2));
    sec.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatConcrete, -2));
    CSecComp linked(CSecGeom::Rect(1, 1), Design::MatConcrete, 0);
    linked.Link().SetMat(-1);
    sec.AddComponent(linked);
    const size_t rebars = m.m_vRebarMaterials.size();
    EXPECT_TRUE(m.MergeSectionMaterials(sec));
    ASSERT_EQ(m.m_vConcreteMaterials.size(), 1u); // the same grade is added once
    EXPECT_EQ(m.m_vConcreteMaterials[0], m.m_vCodeConcreteGrades[1]);
    EXPECT_EQ(sec.MaterialDesign(0), (std::pair<int, int>{Design::MatConcrete, 1}));
    EXPECT_EQ(sec.MaterialDesign(1), (std::pair<int, int>{Design::MatConcrete, 1}));
    EXPECT_EQ(m.m_vRebarMaterials.size(), rebars); // already a model material
    EXPECT_EQ(sec.Component(2).Link().Mat(), 1);
}

TEST(Materials, MergeStopsAtACodeSteelGradeLeavingEarlierComponentsChanged)
{
    XebData m;
    CSection sec("Mixed");
    sec.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatConcrete, -1));
    sec.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatSteel, -1));
    EXPECT_FALSE(m.MergeSectionMaterials(sec));
    EXPECT_EQ(sec.MaterialDesign(0).second, 1);
    EXPECT_EQ(sec.MaterialDesign(1).second, -1);

    CSection beyond("Beyond the code list");
    beyond.AddComponent(CSecComp(CSecGeom::Rect(1, 1), Design::MatConcrete, -100000));
    EXPECT_FALSE(m.MergeSectionMaterials(beyond));
}

TEST(Materials, GradeListsMarkTheModelsOwnMaterials)
{
    XebData m;
    m.m_vConcreteMaterials.push_back(m.m_vCodeConcreteGrades.at(0));
    m.m_vConcreteMaterials.emplace_back("Own mix", 28e9, 25e6);
    Vexal::Util::CGradeHelper grades;
    m.FillMaterialGrades(grades, 2);
    int marked = 0, own = 0;
    for (int i = 0; i < grades.NumMatInfo(true); ++i)
    {
        const Vexal::Util::CMatData d = grades.MatInfo(i, true);
        if (d.name == m.m_vCodeConcreteGrades[0].Name() + "*")
        {
            ++marked;
            EXPECT_EQ(d.number, 1);
        }
        if (d.name == "Own mix")
        {
            ++own;
            EXPECT_EQ(d.number, 2);
        }
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(own, 1);

    Vexal::Util::CRebarHelper rebars;
    m.FillRebarGrades(rebars);
    EXPECT_GE(rebars.NumRebarGrade(true), static_cast<int>(m.m_vCodeRebarGrades.size()));
    Vexal::Util::CBarHelper bars;
    m.FillBarSizes(bars);
    EXPECT_GT(bars.NumBarSizes(), 0);
}

} // namespace

namespace
{

// Section numbers come from files and automation: any int, the extremes included.
TEST(SectionLookups, ANumberOutsideTheListGivesZeroWithoutOverflow)
{
    Vexal::Data::XebData m;
    m.m_vSections.emplace_back("s", 1.5, 2.5e6, 0);
    Vexal::Data::RuzXebPile node;
    node.SetLevel(0.0);
    for (int section : {std::numeric_limits<int>::min(), -1, 0, 2, std::numeric_limits<int>::max()})
    {
        node.SetSection(section);
        m.m_vNodes = {node};
        m.m_vPileLevels = {node};
        EXPECT_EQ(m.GetWidthAtNode(0), 0.0) << section;
        EXPECT_EQ(m.GetEIAtNode(0), 0.0) << section;
        m.UpdateWidthAndEI();
        EXPECT_EQ(m.m_vNodes[0].GetWidth(), 0.0) << section;
        EXPECT_EQ(m.m_vPileLevels[0].GetEI(), 0.0) << section;
    }
    node.SetSection(1);
    m.m_vNodes = {node};
    EXPECT_EQ(m.GetWidthAtNode(0), 1.5);
    EXPECT_EQ(m.GetEIAtNode(0), 2.5e6);
}

} // namespace
