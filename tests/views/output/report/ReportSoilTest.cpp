/*
 * Exercises the soil section of the report against the shared ReportModel fixture, one soil model
 * per test: elastic-plastic strata, generated P-Y strata, specified P-Y curves, and the calculated
 * curves and API sand coefficients that ReportResults writes. Each test edits the fixture's model
 * `m`, builds a document with Doc(Ctx(...)), and reads it back through Lines, Headings, Tables,
 * TableAfter and RowTexts. Table rows start with a header row and then a unit row, so data begins
 * at row 2.
 */
#include "tests/views/output/report/ReportFixture.h"

using namespace Vexal;
using Strings = std::vector<std::string>;

TEST_F(ReportModel, ElasticPlasticStrataByCoefficientSourceInputModeAndPartialFactors)
{
    // The copy is taken before stratum 0 is changed, so the second stratum keeps user-entered Kq
    // and Kc and starts at node 3.
    Data::RuzXebSoil user = m.m_vSoils[0];
    user.m_dKq = 2.5;
    user.m_dKc = 7.5;
    m.m_vSoils[0].m_bCalcKqKc = true;
    m.m_vSoils[0].m_dFrictionAngle = 32.0;
    // With m_bCalcKqKc set, the stored Kq of 9 must not reach the table; row 2 shows "-" for Kq
    // and Kc and gives phi instead.
    m.m_vSoils[0].m_dKq = 9.0; // not shown: calculated
    user.m_nTopNode = 3;
    m.m_vSoils.push_back(user);

    ReportDoc d = Doc(Ctx(ReportSoil));
    EXPECT_EQ(Lines(d), (Strings{"Elastic-plastic soils", "Factor on soil E value: ", "0.800"}));
    const ReportBlock* t = TableAfter(d, "Soil Data");
    ASSERT_TRUE(t);
    EXPECT_EQ(RowTexts(t->rows[0]),
              (Strings{"No.", "Top\nnode", "E", "Unit wt.", "Phi", "Kq", "Kc", "c(top)", "dc/dz"}));
    // Row 1 is the unit row; the top-node column has no unit.
    EXPECT_EQ(RowTexts(t->rows[1])[1], "");
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"1", "1", "10000", "18", "32", "-", "-", "0", "0"}));
    // The user-input stratum is the reverse of row 2: phi is "-" and the entered Kq and Kc are
    // printed.
    EXPECT_EQ(RowTexts(t->rows[3]),
              (Strings{"2", "3", "10000", "18", "-", "2.5", "7.5", "0", "0"}));
    // The calculated block follows for the stratum that asks for it.
    EXPECT_EQ(Headings(d).back(), "Calculated Kq and Kc Values");

    // With partial factors on and input by level rather than by node, the second column becomes
    // Level in metres and the Kq and Kc headers gain "Factored".
    m.m_PartialFactor.m_nUse = 1;
    m.m_General.m_nInputByNode = 0;
    m.m_vSoils[0].m_dTopLevel = -2.0;
    d = Doc(Ctx(ReportSoil));
    t = TableAfter(d, "Soil Data");
    EXPECT_EQ(RowTexts(t->rows[0]), (Strings{"No.", "Level", "E", "Unit wt.", "Phi", "Factored Kq",
                                             "Factored Kc", "c(top)", "dc/dz"}));
    EXPECT_EQ(RowTexts(t->rows[1])[1], "[m]");
    EXPECT_EQ(RowTexts(t->rows[2])[1], "-2");
}

TEST_F(ReportModel, GeneratedStrataShowOnlyTheParametersOfTheirSoilTypeAndRunToTheEnd)
{
    // Soil model 2 with load case 1 gives the cyclic generated P-Y title; load case 0 at the end
    // gives the static one.
    m.m_General.m_nSoilModel = 2;
    m.m_General.m_nLoadCase = 1;
    // Every stratum gets the same values for all parameters, so each row shows which of them its
    // soil type prints, and the rest show " - ".
    auto stratum = [](Data::SoilType type, int top)
    {
        Data::RuzXebSoil s;
        s.SetSoilType(type);
        s.m_nTopNode = top;
        s.m_dK0 = 0.4;
        s.m_dK1 = 1e6;
        s.m_dFrictionAngle = 35.0;
        s.m_dE = 0.005;
        s.m_dCohesionTop = 20000.0;
        return s;
    };
    m.m_vSoils = {stratum(Data::SoilType::SoftClay, 1), stratum(Data::SoilType::SandApi, 2),
                  stratum(Data::SoilType::SandReese, 3), stratum(Data::SoilType::NotSet, 4),
                  stratum(Data::SoilType::StrongRock, 5)};
    const ReportDoc d = Doc(Ctx(ReportSoil));
    EXPECT_EQ(Lines(d)[0], "Soil model : Generated P-Y curves for cyclic loads");
    const ReportBlock* t = TableAfter(d, "Soil Data");
    ASSERT_TRUE(t);
    // Seven rows are the header, the unit row and the five strata.
    ASSERT_EQ(t->rows.size(), 7u);
    EXPECT_EQ(t->columns, 14);
    EXPECT_EQ(RowTexts(t->rows[0])[11], "αr");
    // The cohesion of 20000 prints as 20, a factor of 1000 from the stored value.
    EXPECT_EQ(RowTexts(t->rows[2]), (Strings{"1", "1", "Soft Clay", "0", "0.005", "20", "0", " - ",
                                             " - ", " - ", " - ", " - ", " - ", " - "}));
    // API sand: K0 and K1 hidden although the stratum stores them.
    EXPECT_EQ(RowTexts(t->rows[3]), (Strings{"2", "2", "Sand (API 21)", "0", " - ", " - ", " - ",
                                             " - ", " - ", "35", " - ", " - ", " - ", " - "}));
    EXPECT_EQ(RowTexts(t->rows[4])[7], "0.4");
    // Here K1 of 1e6 prints as 1000.
    EXPECT_EQ(RowTexts(t->rows[4])[8], "1000");
    // A stratum without a soil type (a corrupt file): its row, no parameters, the report goes on.
    EXPECT_EQ(RowTexts(t->rows[5])[2], "(type -1)");
    EXPECT_EQ(RowTexts(t->rows[5])[9], " - ");
    EXPECT_EQ(RowTexts(t->rows[6])[2], "Strong Rock");

    m.m_General.m_nLoadCase = 0;
    EXPECT_EQ(Lines(Doc(Ctx(ReportSoil)))[0], "Soil model : Generated P-Y curves for static loads");
}

TEST_F(ReportModel, SpecifiedCurvesInTwoTablesWithTheExtraUnitCell)
{
    // Soil model 1 with input by level produces two tables, the first headed by Level and the
    // second by Node.
    m.m_General.m_nSoilModel = 1;
    m.m_General.m_nInputByNode = 0;
    Data::RuzCurve c;
    for (int i = 0; i < 6; ++i)
    {
        c.Point(i).p = 1000.0 * i;
        c.Point(i).y = 0.001 * i;
    }
    m.m_vPYCurves = {c, c};
    const ReportDoc d = Doc(Ctx(ReportSoil));
    EXPECT_EQ(Headings(d), (Strings{"Specified P-Y curves"}));
    const auto t = Tables(d);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(RowTexts(t[0]->rows[0])[0], "Level");
    EXPECT_EQ(RowTexts(t[1]->rows[0])[0], "Node");
    EXPECT_EQ(t[0]->rows[1].cells.size(), 7u);
    // The second table's unit row has one cell more than the first's.
    EXPECT_EQ(t[1]->rows[1].cells.size(), 8u);
    EXPECT_EQ(RowTexts(t[1]->rows[3]), (Strings{"2", "3", "3", "4", "4", "5", "5"}));
}

TEST_F(ReportModel, CalculatedCurvesSkipNodesAboveTheSoilAndInApiSandKeepingTheirStripe)
{
    m.m_General.m_nSoilModel = 2;
    Data::RuzXebSoil clay = m.m_vSoils[0];
    clay.SetSoilType(Vexal::Data::SoilType::SoftClay);
    clay.m_nTopNode = 2;
    Data::RuzXebSoil sand = clay;
    sand.SetSoilType(Vexal::Data::SoilType::SandApi);
    sand.m_nTopNode = 4;
    sand.m_dFrictionAngle = 25.0;
    m.m_vSoils = {clay, sand};
    // Five curves and five API coefficient entries, one per node; entry 3 is node 4, the first
    // sand node.
    m.m_vPYCurves.resize(5);
    m.m_vApiSandCoeffs.resize(5);
    m.m_vApiSandCoeffs[3].m_dA = 0.9;
    AddIncrement(0.01);

    auto c = Ctx(ReportResults);
    c.stripes = true;
    const ReportDoc d = Doc(c);
    EXPECT_EQ(Lines(d)[0], "CALCULATED Soil P-y curves");
    const auto t = Tables(d);
    // Node 1 is above the clay top at node 2, so it is left out, and nodes 4 and 5 are in API sand
    // and go to the API table instead.
    ASSERT_GE(t.size(), 3u);
    // Nodes 2 and 3 only (index 1 and 2): stripes by node index, not by rows written.
    ASSERT_EQ(t[0]->rows.size(), 4u);
    EXPECT_EQ(RowTexts(t[0]->rows[2])[0], "2");
    EXPECT_FALSE(t[0]->rows[2].striped);
    EXPECT_TRUE(t[0]->rows[3].striped);
    // The API table holds the two sand nodes, then the warning for phi in [20, 29).
    const ReportBlock* api = TableAfter(d, "API (21st Edition) Sand P-Y Curve Coefficients");
    ASSERT_TRUE(api);
    // Header, unit row, nodes 4 and 5.
    ASSERT_EQ(api->rows.size(), 4u);
    EXPECT_EQ(RowTexts(api->rows[2])[0], "4");
    EXPECT_EQ(RowTexts(api->rows[2])[8], "0.9");
    const Strings lines = Lines(d);
    const auto w = std::find(lines.begin(), lines.end(),
                             "WARNING: The following nodes lie in sands whose angle of internal");
    ASSERT_NE(w, lines.end());
    // The node list begins four lines after the warning's first line; phi of 25 lies in [20, 29),
    // so both sand nodes are listed under soil 2.
    ASSERT_GE(lines.end() - w, 6);
    EXPECT_EQ(*(w + 4), "\tNode 4 in Soil 2");
    EXPECT_EQ(*(w + 5), "\tNode 5 in Soil 2");
}

TEST_F(ReportModel, EverySoilNodeInApiSandGivesOnlyTheApiTable)
{
    m.m_General.m_nSoilModel = 2;
    m.m_General.m_bLayeredSoil = true;
    m.m_vSoils[0].SetSoilType(Vexal::Data::SoilType::SandApi);
    m.m_vSoils[0].m_dFrictionAngle = 35.0;
    m.m_vPYCurves.resize(5);
    m.m_vApiSandCoeffs.resize(5);
    // When every node is in API sand, the calculated curves table and its title are left out, and
    // the API table is the first heading.
    AddIncrement(0.01).m_vPYAdjustments.resize(5);
    const ReportDoc d = Doc(Ctx(ReportResults));
    const Strings lines = Lines(d);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "CALCULATED Soil P-y curves") == lines.end());
    EXPECT_EQ(Headings(d)[0], "API (21st Edition) Sand P-Y Curve Coefficients");
}
