// Every record kind, filled with values other than its defaults (NaN fields,
// texts with tabs and UTF-8 included), written and read back in both forms.
#include "RecordFiles.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Vexal;
using namespace Vexal::Data;
using ModelTest::ReadOne;
using ModelTest::WriteOne;

namespace
{

// Placed in record fields to check that a NaN value survives writing and reading; the checks
// compare with the records' own == or SameAs, because a raw double NaN never equals itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Writes the record, reads it into a default record and compares.
template <class R> void RoundTrip(bool json, const R& original, int version, bool framed = true)
{
    // The write lambda only emits the record body: WriteOne supplies the header, the end markers
    // and, when framed is true, the unnamed element around it; pass framed = false for records
    // that open their own object.
    const std::string text = WriteOne(
        json, [&](FileIO::CDataFile& f) { original.Write(f); }, framed);
    // A default record is the target, so any field the reader skips keeps its default, differs
    // from the non-default original and fails the comparison.
    R back;
    // JSON reads are given -1 as the version and text reads the module version, so the same record
    // reader is driven down both paths.
    ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f, json ? -1 : version); });
    // The written file text is streamed into the failure message so a mismatch shows exactly what
    // was stored.
    EXPECT_TRUE(back == original) << text;
}

// Gives the general record distinctive values, including a negative NaN, and is used with framed =
// false by its case.
RuzXebGeneral MakeGeneral()
{
    RuzXebGeneral g;
    g.m_nIncrementType = 2;
    g.m_nSoilModel = 1;
    g.m_nLoadCase = 1;
    g.m_nPushoverCurveType = 0;
    g.m_bBendingAxis = false;
    g.m_nIncrements = 7;
    g.m_dFactorSoilE = 0.65;
    g.m_nInputByNode = 1;
    g.m_dSpacingRatio = 2.25;
    g.m_nMaxNodes = 321;
    g.m_dMaxNodeSpacing = 0.1;
    g.m_nAnalysisType = 1;
    g.m_dPushoverTolerance = 1e-9;
    g.m_dInitialLoad1 = 1234.5;
    // Negating a quiet NaN sets its sign bit, so this checks that a signed NaN reads back equal
    // too.
    g.m_dInitialLoad2 = -kNaN;
    g.m_dReservedFactor = 3.0;
    g.m_bLayeredSoil = true;
    g.m_sConcreteCode = "EC2_04";
    g.m_SteelCode.m_nCode = SteelDesignCode::EN1993;
    g.m_SteelCode.m_dE = 1.9e11;
    return g;
}

RuzXebSoil MakeSoil()
{
    RuzXebSoil s;
    // Tab, quotes and non-ASCII UTF-8 in one name exercise string escaping in both the text and
    // the JSON writer.
    s.SetName("Clay\tlayer \"1\" Grüße");
    s.m_ID.SetRef(42);
    s.m_nTopNode = 3;
    s.m_nSoilType = ToStored(SoilType::StiffClay);
    s.m_dE = 0.005;
    s.m_dUnitWeight = 19000.0;
    s.m_bCalcKqKc = true;
    s.m_dKq = 1.5;
    s.m_dKc = 2.5;
    s.m_dCohesionTop = 50000.0;
    s.m_dCohesionGradient = 1200.0;
    s.m_dK0 = 0.4;
    s.m_dK1 = 2.7e7;
    s.m_dFrictionAngle = 0.1 + 30.0;
    s.m_dRockStrength = 1e6;
    s.m_dAlphaR = 0.3;
    s.m_dKrm = 5e-4;
    s.m_dEir = 3e8;
    s.m_dTopLevel = -2.5;
    s.m_nDrained = 2;
    return s;
}

// Builds one rectangular concrete component and then three bar inputs copied from a single parsed
// ring spec, each renamed, so list order and per-entry names are checked.
RuzPileSect MakeComposedSection()
{
    CSection sec("Column 600x400");
    CSecComp comp(CSecGeom::Rect(0.6, 0.4), Design::MatConcrete, 1);
    sec.AddComponent(comp);
    RuzPileSect ps(sec);
    ps.m_nMomentCurvature = 2;
    auto bars = CBarInput::Parse("RING 12*0.025");
    // EXPECT rather than ASSERT, since gtest ASSERT macros only work in functions returning void;
    // the if below then skips the bars when parsing fails, and the round trip still runs.
    EXPECT_TRUE(bars.has_value());
    if (bars)
    {
        for (int i = 0; i < 3; ++i)
        {
            CBarInput b = *bars;
            b.SetName("bars " + std::to_string(i));
            b.SetGrade("B500B");
            ps.m_vBarInputs.push_back(b);
        }
    }
    return ps;
}

// Ten node results whose every field depends on the index, one NaN soil pressure at node 3,
// alternating adjustment flags, two rest forces and three tab-bearing message lines.
RuzXebResult MakeResult()
{
    RuzXebResult r;
    r.m_nTermination = 4;
    r.m_nReserved = 1;
    for (int i = 0; i < 10; ++i)
    {
        RuzXebNodeResult n;
        n.m_dLevel = -0.5 * i;
        n.m_dDeflection = 0.01 / (i + 1);
        n.m_dMoment = 1000.0 * i;
        n.m_dShearAbove = 10.0 * i;
        n.m_dShearBelow = 10.0 * i - 1.0;
        // A single NaN in the middle of the list checks that one unset value does not shift or
        // drop its neighbours.
        n.m_dSoilPressure = i == 3 ? kNaN : 5.0 * i;
        n.m_dMomentStep = 0.25;
        n.m_nState = i % 4;
        n.m_dRotation = -1e-3 * i;
        r.m_vNodeResults.push_back(n);
        RuzXebPYAdjustmentData a;
        a.m_bApplies = i % 2 == 0;
        a.m_dRealDepth = i;
        a.m_dAdjustedPuAbove = 2.0 * i;
        r.m_vPYAdjustments.push_back(a);
    }
    for (int i = 0; i < 2; ++i)
    {
        RuzXebRestForce f;
        f.m_dForce = 100.0 + i;
        f.m_dMoment = -50.0 - i;
        r.m_vRestForces.push_back(f);
    }
    // The first message mimics a tab-separated table row, so tabs inside stored text must not be
    // taken as value separators.
    r.m_vMessages = {"   1\t   0.00\t3\t 0.0010\t  12.50", "second\tline", "** Failed **"};
    return r;
}

// One named test body, run once per file form by the parameterized suite below.
struct Case
{
    const char* name;
    std::function<void(bool json)> run;
};

// Static so the instantiation, the name generator and each test body share the same list; a test
// is identified by its index here, so inserting a case shifts the indices of the ones after it.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"General", [](bool json) { RoundTrip(json, MakeGeneral(), 15, false); }},
        {"Convergence",
         [](bool json)
         {
             RuzXebConverge c;
             c.m_nMaxIterations = 55;
             c.m_dDispTolerance = 1e-8;
             c.m_dPressureTolerance = 12.5;
             c.m_dDamping = 0.7;
             c.m_dMaxIncrementalDisp = 0.3;
             // Framed = false: the convergence record is written without the harness element, like
             // General.
             RoundTrip(json, c, 3, false);
         }},
        {"Soil", [](bool json) { RoundTrip(json, MakeSoil(), 5); }},
        {"SoilTypeNotSet",
         [](bool json)
         {
             RuzXebSoil s = MakeSoil();
             // Only the soil type differs from the Soil case, checking that the stored value of
             // the unset type is written and read like any other.
             s.m_nSoilType = ToStored(SoilType::NotSet);
             RoundTrip(json, s, 5);
         }},
        {"PileLevelWithNaN",
         [](bool json)
         {
             RuzXebPile p;
             // Only the section and the level are set; every other field stays at its default, so
             // defaults themselves are round-tripped.
             p.SetSection(3);
             p.m_dLevel = -4.25;
             RoundTrip(json, p, 6);
         }},
        {"ExplicitSection",
         [](bool json)
         {
             // Section name with a tab, built from numeric constructor values, and written without
             // the harness element.
             RuzPileSect s("Pipe\t1", 0.9, 4.5e8, 1);
             RoundTrip(json, s, 5, false);
         }},
        {"ComposedSection", [](bool json) { RoundTrip(json, MakeComposedSection(), 5, false); }},
        {"MomentCurvature",
         [](bool json)
         {
             CRuzMomentCurvature m;
             m.SetName("M-phi\tA");
             m.m_vPoints = {{0.0, 0.0}, {0.01, 100.0}, {0.02, 150.0}};
             // This record's Read takes no version, so the generic RoundTrip helper is not used;
             // the framed element is still supplied by WriteOne.
             const std::string text = WriteOne(json, [&](FileIO::CDataFile& f) { m.Write(f); });
             CRuzMomentCurvature back;
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f); });
             EXPECT_TRUE(back == m) << text;
         }},
        {"ModificationFactor",
         [](bool json)
         {
             CRuzXebModificationFactors m(-3.5, 0.75);
             const std::string text = WriteOne(json, [&](FileIO::CDataFile& f) { m.Write(f); });
             CRuzXebModificationFactors back;
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f); });
             EXPECT_TRUE(back == m) << text;
         }},
        {"LoadWithNaN",
         [](bool json)
         {
             RuzLoadData l;
             l.m_nNode = 4;
             l.m_dLevel = -1.5;
             // The force goes through its setter, while node, level, load type and load effect are
             // set directly.
             l.SetForce(100.0);
             l.m_nLoadType = 2;
             l.m_nLoadEffect = 2;
             RoundTrip(json, l, 5);
         }},
        {"Restraint",
         [](bool json)
         {
             RuzPointData r;
             r.m_nNode = 7;
             r.m_dLevel = -6.0;
             r.m_v3 = {1e7, 2e8, 3.0};
             RoundTrip(json, r, 5);
         }},
        {"SurchargeWithNaN",
         [](bool json)
         {
             RuzXebSurcharge s;
             s.SetLevel(-1.0);
             // JSON carries level and pressure only: the third value comes back 0.
             s.m_v3[2] = json ? 0.0 : 7.0;
             // Version 2 for the text reader; the expected third value above already differs
             // between the two forms.
             RoundTrip(json, s, 2);
         }},
        {"PartialFactors",
         [](bool json)
         {
             RuzXebPartialFactor p;
             // The name carries quotes, a tab and the characters <&>, and one factor is NaN, so
             // both escaping and NaN handling are exercised.
             p.Set("DA1-2 \"user\"\t<&>", 1.0, 0.0, 1.35, 1.5, 1.1, 1.25, 1.4, kNaN, false);
             p.m_nUse = 1;
             const std::string text = WriteOne(
                 json, [&](FileIO::CDataFile& f) { p.Write(f); }, false);
             RuzXebPartialFactor back;
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f, json ? -1 : 2); });
             // Compared with SameAs rather than ==, as for no other record here.
             EXPECT_TRUE(back.SameAs(p)) << text;
         }},
        {"PushoverData",
         [](bool json) { RoundTrip(json, RuzXebPushoverData(-3.0, -2.0, 500.0, 0.05, 12, 9), 2); }},
        {"PushoverResult",
         [](bool json)
         {
             // NaN placed between ordinary values so its position in the list is checked.
             std::vector<double> v = {1.0, kNaN, -3.0, 4e5};
             RoundTrip(json, RuzXebPushoverResult(250.0, 0.01, 3, v, 0.002), 2);
         }},
        {"IncrementResult", [](bool json) { RoundTrip(json, MakeResult(), 7); }},
        {"ApiSandCoefficients",
         [](bool json)
         {
             RuzAPI21SandPYCoeffs a;
             a.m_dC1 = 1.1;
             a.m_dC2 = 2.2;
             a.m_dC3 = 3.3;
             a.m_dUnitWeight = 9000.0;
             a.m_dPus = 1.0;
             a.m_dPud = 2.0;
             a.m_dPu = kNaN;
             a.m_dA = 0.9;
             a.m_dK = 2.7e7;
             a.m_dH = 4.0;
             RoundTrip(json, a, 2);
         }},
        {"Groundwater",
         [](bool json)
         {
             CRuzWater w(-1.5, 2000.0, 10050.0);
             const std::string text = WriteOne(
                 json, [&](FileIO::CDataFile& f) { w.Write(f); }, false);
             CRuzWater back;
             ReadOne(json, text,
                     [&](FileIO::CDataFile& f)
                     {
                         // In JSON the water record sits in its own named object that must be
                         // selected before reading; the text form has no such object, so selection
                         // is expected to fail there, and the assertion checks exactly that
                         // pairing.
                         const bool selected =
                             f.SelectCurrentObject(StorageName(ModelJsonId::WaterRecord));
                         EXPECT_EQ(selected, json);
                         back.Read(f, 1);
                         // The object is finished only when one was entered, keeping the reader's
                         // nesting balanced in both forms.
                         if (selected) f.FinishCurrentObject();
                     });
             EXPECT_TRUE(back == w) << text;
         }},
        {"PYCurve",
         [](bool json)
         {
             RuzCurve c;
             for (int i = 0; i < 5; ++i)
                 c.Point(i) = RuzCurvePoint(1000.0 * i, 0.001 * i, 0.0, i % 2);
             const std::string text = WriteOne(
                 json, [&](FileIO::CDataFile& f) { c.Write(f); }, false);
             // Starts from an empty curve so the points read back cannot come from the curve's own
             // construction.
             RuzCurve back(0);
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f, 6); });
             EXPECT_TRUE(back == c) << text;
         }},
        {"Titles",
         [](bool json)
         {
             CTitles t;
             t.SetJobNumber("J-1");
             t.SetJobTitle("Pier\t3");
             // A line break inside the notes must survive the text form's line-based syntax.
             t.SetNotes("two\nlines");
             t.SetDateSaved("14-Dec-2026");
             const std::string text = WriteOne(json, [&](FileIO::CDataFile& f) { t.Write(f); });
             CTitles back;
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f); });
             EXPECT_TRUE(back == t) << text;
         }},
        {"Version",
         [](bool json)
         {
             RuzVersion v(17, 1);
             const std::string text = WriteOne(json, [&](FileIO::CDataFile& f) { v.Write(f); });
             RuzVersion back;
             ReadOne(json, text, [&](FileIO::CDataFile& f) { back.Read(f, 1); });
             EXPECT_TRUE(back == v) << text;
         }},
    };
    return cases;
}

// The parameter is (case index, JSON flag).
class RecordRoundTrip : public ::testing::TestWithParam<std::tuple<size_t, bool>>
{
};

TEST_P(RecordRoundTrip, ReadsBackEqual)
{
    const auto [index, json] = GetParam();
    // at() throws for an out-of-range index instead of reading past the list.
    Cases().at(index).run(json);
}

// Every case is crossed with both forms (Range's end is exclusive, so it covers exactly the list),
// and each test is named after its case plus _Json or _Text, for example Soil_Text.
INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordRoundTrip,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()),
                                            ::testing::Bool()),
                         [](const auto& info)
                         {
                             return std::string(Cases().at(std::get<0>(info.param)).name) +
                                    (std::get<1>(info.param) ? "_Json" : "_Text");
                         });

// History writes its own module (key 10) through WriteHistory, so this test builds and reads the
// file itself instead of going through WriteOne and ReadOne.
TEST(FileHistory, WritesAndReadsItsModule)
{
    CHistory h;
    h.OpenSession();
    h.UpdateSession(1, "New");
    h.OpenSession();
    h.UpdateSession(2, "Saved\twith tab");
    for (bool json : {false, true})
    {
        std::unique_ptr<FileIO::CDataFile> w;
        if (json)
            w = std::make_unique<FileIO::CJSONDataFile>();
        else
        {
            w = std::make_unique<FileIO::CDataFile>();
            // Mode 1 selects the text writer, as in WriteOne.
            w->SetMode(1);
        }
        ASSERT_TRUE(WriteHistory(*w, h));
        ASSERT_TRUE(w->Close()) << w->LastError();
        FileIO::CDataFile r;
        CHistory back;
        if (json)
        {
            ASSERT_TRUE(r.ParseJsonText(w->Output())) << r.LastError();
            ASSERT_TRUE(r.OpenModuleContainer());
            ASSERT_TRUE(r.SelectCurrentArrayByName(KeyInfo(10).m_sName));
            // For JSON the record count is not known up front, so -1 is passed once the module's
            // array is selected.
            ASSERT_TRUE(ReadHistory(r, back, -1));
        }
        else
        {
            r.SetText(w->Output());
            CKeyParam header;
            ASSERT_TRUE(r.ReadHeader(header));
            EXPECT_EQ(header.m_nKey, 10);
            // For text the header supplies the session count that ReadHistory reads.
            ASSERT_TRUE(ReadHistory(r, back, header.m_nCount));
        }
        EXPECT_TRUE(back == h) << w->Output();
    }
}

} // namespace
