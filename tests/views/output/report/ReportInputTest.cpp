#include "tests/views/output/report/ReportFixture.h"

#include <cmath>

using namespace Vexal;
using Strings = std::vector<std::string>;

TEST_F(ReportModel, AppliedLoadsKeepTheirPlaceNumbersAndDisplacementOnlyGivesNoSection)
{
    auto load = [](double f, double mo, double d, int node)
    {
        Data::RuzLoadData l;
        l.SetForce(f);
        l.SetMoment(mo);
        l.SetSoilDisplacement(d);
        l.m_nNode = node;
        return l;
    };
    m.m_vLoads = {load(0, 0, 0.01, 1), load(0, 0, 0.02, 2)};
    EXPECT_TRUE(Doc(Ctx(ReportLoads)).blocks.empty());

    m.m_vLoads = {load(1000, 0, 0, 1), load(0, 0, 0.01, 2), load(0, 2000, 0, 3)};
    const ReportDoc d = Doc(Ctx(ReportLoads));
    const ReportBlock* t = TableAfter(d, "Applied Loads and Displacements");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 4u);
    EXPECT_EQ(RowTexts(t->rows[0]), (Strings{"No.", "Node", "Force", "Moment", "Displacement"}));
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"1", "1", "1", "0", "0"}));
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"3", "3", "0", "2", "0"}));
}

TEST_F(ReportModel, PushoverDataRowsCountFromZeroWithTheTitlesAsWritten)
{
    m.m_General.m_nPushoverCurveType = 1;
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.05, 1, 3);
    m.m_vPushoverData.emplace_back(0.0, 0.0, 0.0, 0.1, 1, 3);
    const ReportDoc d = Doc(Ctx(ReportPushoverData));
    const ReportBlock* t = TableAfter(d, "Pushover data");
    ASSERT_TRUE(t);
    EXPECT_EQ(RowTexts(t->rows[0]),
              (Strings{"No.", "Displacement", "Load Node", "Displacment Node"}));
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"0", "50", "1", "3"}));
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"1", "100", "1", "3"}));
    // A target of 0.005 m in metres keeps its digits (it read "0.01" at two decimals).
    ASSERT_TRUE(m.Units().SetUnitString(DIM_DISPLACEMENT, "m"));
    m.m_vPushoverData[0].m_dDisplacement = 0.005;
    const ReportDoc inMetres = Doc(Ctx(ReportPushoverData));
    EXPECT_EQ(RowTexts(TableAfter(inMetres, "Pushover data")->rows[2])[1], "0.005");
    for (const auto& r : t->rows)
        for (const auto& c : r.cells)
            EXPECT_TRUE(c.heading);
}

TEST_F(ReportModel, GeneralDataLinesByAnalysisTypeAndSoilMode)
{
    auto lines = [&]
    {
        Strings out;
        for (const auto& s : Lines(Doc(Ctx(ReportGeneral))))
            out.push_back(s);
        return out;
    };
    EXPECT_EQ(lines(), (Strings{"Number of increments = 1", "Increment applied loads only",
                                "Standard analysis type"}));
    m.m_General.m_nAnalysisType = 1;
    m.m_General.m_nIncrementType = 2;
    m.m_General.m_dPushoverTolerance = 0.001;
    EXPECT_EQ(lines(),
              (Strings{"Number of increments = 1", "Increment both applied loads and displacements",
                       "Pushover analysis type", "Displacement tolerance = 1 [mm]",
                       "First iteration load = 1 [kN]", "Second iteration load = -1 [kN]"}));
    m.m_General.m_nSoilModel = 2;
    m.m_General.m_bLayeredSoil = true;
    EXPECT_EQ(lines().size(), 7u);
    EXPECT_EQ(lines().back(), "Apply layered soil adjustments to P-Y curves: Yes");
}

TEST_F(ReportModel, ConvergencePartialFactorsAndTitlesTexts)
{
    m.m_PartialFactor.Set("DA1-1", 1.0, 0.0, 1.35, 1.5, 1.0, 1.0, 1.0, 1.25, false);
    m.m_PartialFactor.m_nUse = 1;
    const ReportDoc d = Doc(Ctx(ReportNone, {SwitchConvergence, SwitchPartialFactors}));
    const Strings lines = Lines(d);
    EXPECT_EQ(lines, (Strings{"Maximum number of iterations = 300",
                              "Maximum displacement error [mm] = 0.001",
                              "Maximum pressure error [kPa] = 0.1", "Damping coefficient  = 1",
                              "Maximum incremental deflection [mm] = 2000"}));
    const ReportBlock* t = TableAfter(d, "Partial Factors");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->columns, 7);
    EXPECT_EQ(t->widths.size(), 6u);
    const Strings row = RowTexts(t->rows[1]);
    EXPECT_EQ(row[0], "DA1-1");
    EXPECT_EQ(row[1], "0.000000/ 1.500000");
    EXPECT_EQ(row[2], "1.000000/ 1.350000");
    EXPECT_EQ(row[6], "1.250000");
}

TEST_F(ReportModel, GeometryAlwaysHasItsTitleRowsAndEmptyListsGiveNoSection)
{
    m.m_vNodes.clear();
    const ReportDoc d = Doc(Ctx(ReportNone, {SwitchRestraints, SwitchSurcharges, SwitchGeometry}));
    EXPECT_EQ(Headings(d), (Strings{"Geometry and Initial state"}));
    const ReportBlock* t = TableAfter(d, "Geometry and Initial state");
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(RowTexts(t->rows[1])[3], "[kNm²]"); // the unit of bending stiffness
}

TEST_F(ReportModel, PilePropertiesByLevelEndWithThePileBaseInTheUsersUnit)
{
    m.m_General.m_nInputByNode = 0;
    for (double level : {0.0, -5.0, -12.5})
    {
        Data::RuzXebPile p;
        p.SetLevel(level);
        p.SetSection(level < -1 ? 0 : 1); // section 0: a corrupt file
        m.m_vPileLevels.push_back(p);
    }
    ASSERT_TRUE(m.Units().SetUnitString(2, "ft"));
    const ReportDoc d = Doc(Ctx(ReportPileProperties));
    const ReportBlock* t = TableAfter(d, "Pile Properties");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 6u); // a blank row before the pile base
    EXPECT_EQ(RowTexts(t->rows[1]), (Strings{"[ft]"}));
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"0", "Pile A"}));
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"-16.4042", ""}));
    EXPECT_TRUE(t->rows[4].cells.empty());
    EXPECT_EQ(t->rows[5].cells[0].span, 2);
    EXPECT_EQ(t->rows[5].cells[0].Text(), "Pile base at -41.0105 ft");
}

TEST_F(ReportModel, SectionsExplicitComposedAndTheBarTableInTheBarUnit)
{
    using namespace Vexal::Data;
    // A concrete section with a 20 mm bar, a steel section with bars it does not use.
    auto composed = [](const char* name, int mat, double dia)
    {
        RuzPileSect s;
        s.SetName(name);
        s.SetMemberType(MemberComposed);
        CSecComp c;
        c.SetMaterialDesign(mat, 1);
        CBar bar;
        bar.pos.x = 0.25;
        bar.pos.y = -0.1;
        bar.dia = dia;
        c.SetBars({bar});
        s.AddComponent(c);
        return s;
    };
    m.m_vSections.push_back(composed("C1", Design::MatConcrete, 0.020));
    m.m_vSections.push_back(composed("S1", Design::MatSteel, 0.032));
    const ReportDoc d = Doc(Ctx(ReportSections));
    const auto tables = Tables(d);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(RowTexts(tables[0]->rows[2])[1], "Explicit");
    EXPECT_EQ(tables[0]->rows[2].cells[2].span, 3);
    EXPECT_EQ(RowTexts(tables[0]->rows[3])[1], "Wizard Generated");
    EXPECT_EQ(RowTexts(tables[0]->rows[3])[3], "Concrete");
    EXPECT_EQ(RowTexts(tables[0]->rows[4])[3], "Steel");
    const ReportBlock& bars = *tables[1];
    ASSERT_EQ(bars.rows.size(), 3u); // the steel section is never in it
    EXPECT_EQ(RowTexts(bars.rows[1]), (Strings{"", "", "[mm]", "[mm]", "[mm]"}));
    EXPECT_EQ(RowTexts(bars.rows[2]), (Strings{"C1", "1", "250", "-100", "20"}));

    // Only explicit sections: no bar table.
    m.m_vSections.resize(1);
    EXPECT_EQ(Tables(Doc(Ctx(ReportSections))).size(), 1u);
}

TEST_F(ReportModel, MomentCurvatureCurveWithoutPointsKeepsItsLineAndTitleRows)
{
    Data::CRuzMomentCurvature c;
    c.SetName("M-K <1>");
    m.m_vMomentCurvature.push_back(c);
    c.SetName("second");
    c.m_vPoints = {{0.0, 0.0}, {0.01, 5000.0}};
    m.m_vMomentCurvature.push_back(c);
    const ReportDoc d = Doc(Ctx(ReportMomentCurvature));
    EXPECT_EQ(Lines(d), (Strings{"Curve 1 : M-K <1>", "Curve 2 : second"}));
    const auto tables = Tables(d);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->rows.size(), 2u);
    EXPECT_EQ(RowTexts(tables[1]->rows[3]), (Strings{"2", "0.01", "5"}));
}

// Under a US profile whose pressure and stress units differ, each quantity shows in the
// one unit the tables use for it, with that unit's factor.
TEST_F(ReportModel, EachQuantityShowsInItsOneUnitUnderAUsProfile)
{
    for (auto [dim, unit] : {std::pair{DIM_FORCE, "kip"},
                             {DIM_LENGTH, "ft"},
                             {DIM_STRESS, "psf"},
                             {DIM_PRESSURE, "ksf"},
                             {DIM_MOMENT, "kip.ft"},
                             {DIM_BENDING_STIFFNESS, "kip.in2"}})
        ASSERT_TRUE(m.Units().SetUnitString(dim, unit));
    m.m_vSoils[0].m_dE = 47.880258 * 1000.0;                      // 1000 psf
    m.m_vSoils[0].m_dCohesionTop = 47.880258 * 200.0;             // 200 psf
    m.m_vSoils[0].m_dCohesionGradient = 47.880258 / 0.3048;       // 1 psf/ft
    m.m_vSections[0].SetEI(4448.2216152605 * 0.0254 * 0.0254 * 5.0); // 5 kip in²
    const ReportDoc d = Doc(Ctx(ReportNone, {SwitchSoil, SwitchGeometry}));

    const ReportBlock* soil = TableAfter(d, "Soil Data");
    ASSERT_TRUE(soil);
    const Strings units = RowTexts(soil->rows[1]);
    EXPECT_EQ(units[2], "[psf]");
    EXPECT_EQ(units[7], "[psf]");
    EXPECT_EQ(units[8], "[psf/ft]");
    const Strings row = RowTexts(soil->rows[2]);
    EXPECT_EQ(row[2], "1000");
    EXPECT_EQ(row[7], "200");
    EXPECT_EQ(row[8], "1");

    const ReportBlock* geometry = TableAfter(d, "Geometry and Initial state");
    ASSERT_TRUE(geometry);
    EXPECT_EQ(RowTexts(geometry->rows[1])[3], "[kip in²]");
    EXPECT_EQ(RowTexts(geometry->rows[2])[3], "5");
}

// E50 of a clay is a strain: the report shows it in the strain unit, as the table does.
TEST_F(ReportModel, E50ShowsInTheStrainUnit)
{
    ASSERT_TRUE(m.Units().SetUnitString(DIM_STRAIN, "%"));
    m.m_General.m_nSoilModel = 2;
    m.m_vSoils[0].SetSoilType(Data::SoilType::SoftClay);
    m.m_vSoils[0].m_dE = 0.007;
    const ReportDoc d = Doc(Ctx(ReportNone, {SwitchSoil}));
    const ReportBlock* soil = TableAfter(d, "Soil Data");
    ASSERT_TRUE(soil);
    EXPECT_EQ(RowTexts(soil->rows[0])[4], "E50");
    EXPECT_EQ(RowTexts(soil->rows[1])[4], "[%]");
    EXPECT_EQ(RowTexts(soil->rows[2])[4], "0.7");
}
