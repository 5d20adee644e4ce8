// The automation methods on a headless document: values in SI and non-SI user
// units, guards, index ranges and the rules of each family.

#include "AutoFixture.h"
#include "tests/document/HeadConditions.h"

#include "document/AnalyseFile.h"
#include "platform/core/Dimension.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

using namespace Xeb;
using namespace XebAutoTest;
using namespace Vexal;
using namespace Vexal::Data;

namespace
{

// The units of one run of the value table.
struct UnitProfile
{
    // The name labels the instantiated test.
    const char* name;
    // The unit texts passed to the automation setters. Positional initialisers in
    // INSTANTIATE_TEST_SUITE_P must follow this order: name, length, displacement, stress, force.
    const char* length;
    const char* displacement;
    const char* stress;
    const char* force;
};

// One value passed in: the method, where it is stored, its dimension (-1: stress
// per length) and the getter that reads it back, if any.
struct ValueCase
{
    // Labels the trace.
    const char* what;
    // Calls one automation setter with the value in the user's units.
    std::function<AutoResult(CXebAuto&, double)> set;
    // Reads the stored SI value straight from the model.
    std::function<double(XebData&)> stored;
    // A Dimension index for CUnit::Conversion, or -1 for stress per length, where the conversion
    // is stress over length.
    int dimension;
    // Optional: reads the value back through automation in the user's units. Null means there is
    // no getter to check.
    std::function<AutoResult(CXebAuto&, double*)> get = nullptr;
    // 2.5 unless a case needs a value inside the range the method takes.
    double user = 2.5; // the value passed, in the user's units (within what the method takes)
};

// Outputs start as NaN, so a getter that wrote nothing fails the comparison.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cases run in order on one model built by NodePile({0.0}), and later ones rely on earlier
// ones. "stratum E" creates the stratum at node 1 that the cohesion, Kq and Kc cases edit. The
// levels are chosen so the value just set is always the last entry read back.
std::vector<ValueCase> ValueCases()
{
    using A = CXebAuto;
    return {
        {"displacement tolerance", [](A& a, double v) { return a.SetDisplacementTolerance(v); },
         [](XebData& m) { return m.m_Converge.m_dDispTolerance.Value(); }, DIM_DISPLACEMENT},
        {"pressure tolerance", [](A& a, double v) { return a.SetPressureTolerance(v); },
         [](XebData& m) { return m.m_Converge.m_dPressureTolerance.Value(); }, DIM_PRESSURE},
        {"maximum incremental displacement",
         [](A& a, double v) { return a.SetMaxIncrementalDisplacement(v); },
         [](XebData& m) { return m.m_Converge.m_dMaxIncrementalDisp.Value(); }, DIM_DISPLACEMENT,
         nullptr, 250.0}, // the analysis takes 0.1 m and more
        {"damping", [](A& a, double v) { return a.SetDampingCoefficient(v); },
         [](XebData& m) { return m.m_Converge.m_dDamping.Value(); }, DIM_NONE},
        {"factor on soil E", [](A& a, double v) { return a.SetSoilEFactor(v); },
         [](XebData& m) { return m.m_General.m_dFactorSoilE.Value(); }, DIM_NONE},
        {"node level", [](A& a, double v) { return a.AddNode(-v, 1); },
         [](XebData& m) { return -m.m_vNodes.back().GetLevel(); }, DIM_LENGTH,
         [](A& a, double* v)
         {
             // GetNumNodes gives the 1-based number of the last node, the one just added.
             std::int16_t n = 0;
             a.GetNumNodes(&n);
             AutoResult r = a.GetNodeLevel(n, v);
             *v = -*v;
             return r;
         }},
        {"section width", [](A& a, double v) { return a.SetSection(1, "s", 0, v, 1); },
         [](XebData& m) { return m.m_vSections[0].GetUserWidth(); }, DIM_LENGTH,
         [](A& a, double* v)
         {
             // The node at 1000 is above every other, so it becomes node 1 with section 1's width.
             // The EI case adds at the same level and only updates that node.
             a.AddNode(1000, 1); // a node takes its width from the section
             return a.GetNodeWidth(1, v);
         }},
        {"section EI", [](A& a, double v) { return a.SetSection(1, "s", 0, 1, v); },
         [](XebData& m) { return m.m_vSections[0].GetUserEI(); }, DIM_BENDING_STIFFNESS,
         [](A& a, double* v)
         {
             a.AddNode(1000, 1);
             return a.GetNodeEI(1, v);
         }},
        {"load force", [](A& a, double v) { return a.AddNodeLoad(1, v, 0, 0); },
         [](XebData& m) { return m.m_vLoads.back().GetForce(); }, DIM_FORCE},
        {"load moment", [](A& a, double v) { return a.AddNodeLoad(1, 0, v, 0); },
         [](XebData& m) { return m.m_vLoads.back().GetMoment(); }, DIM_MOMENT},
        {"soil displacement", [](A& a, double v) { return a.SetNodeLoad(1, 0, 0, v); },
         [](XebData& m) { return m.m_vLoads.back().GetSoilDisplacement(); }, DIM_DISPLACEMENT},
        {"stratum E", [](A& a, double v) { return a.SetSoilAtNode(1, v, 0, 0, 0); },
         [](XebData& m) { return m.m_vSoils[0].m_dE.Value(); }, DIM_STRESS},
        {"stratum unit weight", [](A& a, double v) { return a.SetSoilAtNode(1, 0, v, 0, 0); },
         [](XebData& m) { return m.m_vSoils[0].m_dUnitWeight.Value(); }, DIM_UNIT_WEIGHT},
        {"stratum cohesion", [](A& a, double v) { return a.SetSoilCohesion(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dCohesionTop.Value(); }, DIM_STRESS},
        {"stratum E alone", [](A& a, double v) { return a.SetSoilE(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dE.Value(); }, DIM_STRESS},
        {"cohesion gradient", [](A& a, double v) { return a.SetSoilCohesionGradient(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dCohesionGradient.Value(); }, -1},
        {"cohesion gradient at node", [](A& a, double v) { return a.SetSoilAtNode(1, 0, 0, 0, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dCohesionGradient.Value(); }, -1},
        {"friction angle", [](A& a, double v) { return a.SetSoilFrictionAngle(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dFrictionAngle.Value(); }, DIM_NONE},
        {"Kq", [](A& a, double v) { return a.SetSoilKq(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dKq.Value(); }, DIM_NONE},
        {"Kc", [](A& a, double v) { return a.SetSoilKc(1, v); },
         [](XebData& m) { return m.m_vSoils[0].m_dKc.Value(); }, DIM_NONE},
        {"water level", [](A& a, double v) { return a.SetWaterPoint(-v, 0, 0); },
         [](XebData& m) { return -m.m_vWater.back().GetLevel(); }, DIM_LENGTH},
        {"water pressure", [](A& a, double v) { return a.SetWaterPoint(-50, v, 0); },
         [](XebData& m) { return m.m_vWater.back().GetPressure(); }, DIM_PRESSURE},
        {"water unit weight", [](A& a, double v) { return a.SetWaterPoint(-60, 0, v); },
         [](XebData& m) { return m.m_vWater.back().GetUnitWeight(); }, DIM_UNIT_WEIGHT},
        {"modification factor level",
         [](A& a, double v)
         {
             // The status output is required by the call but not checked here.
             std::int16_t s = 0;
             return a.AddModificationFactor(v, 0.5, &s);
         },
         [](XebData& m) { return m.m_vModificationFactors.back().GetLevel(); }, DIM_LENGTH,
         [](A& a, double* v)
         {
             // Only one factor exists, so the count is also its 1-based number.
             std::int16_t n = 0, s = 0;
             double f = 0;
             a.GetNumModificationFactors(&n);
             return a.GetModificationFactor(n, v, &f, &s);
         }},
        {"restraint at node (stored as passed)",
         [](A& a, double v) { return a.AddRestraintAtNode(1, v, 2 * v); },
         [](XebData& m) { return m.m_vRestraints.back().GetLateralStiffness(); }, DIM_NONE},
    };
}

// Combines the automation fixture with one UnitProfile per instantiation.
class AutoValues : public AutoFixture, public ::testing::WithParamInterface<UnitProfile>
{
};

} // namespace

TEST_P(AutoValues, EveryValueIsStoredInSIAndReadBackInTheUserUnits)
{
    const UnitProfile& p = GetParam();
    // All four units are set before any value is passed, so each case converts in the profile's
    // units.
    ASSERT_TRUE(Ok(auto_.SetLengthUnit(p.length)));
    ASSERT_TRUE(Ok(auto_.SetDisplacementUnit(p.displacement)));
    ASSERT_TRUE(Ok(auto_.SetStressUnit(p.stress)));
    ASSERT_TRUE(Ok(auto_.SetForceUnit(p.force)));
    // Node 1 at level 0, which the load, stratum and water cases name.
    NodePile({0.0});
    // The reference stays valid because the units are not changed inside the loop.
    const CUnit& u = Model().Units();
    for (const ValueCase& c : ValueCases())
    {
        SCOPED_TRACE(c.what);
        const double user = c.user;
        ASSERT_TRUE(Ok(c.set(auto_, user)));
        // Conversion maps stored to user values. In the default profile a stratum E of 2.5 kPa is
        // stored as 2.5 / 1e-3 = 2500 Pa, and a cohesion gradient of 2.5 kPa/m as 2500 Pa/m.
        const double conv = c.dimension < 0 ? u.Conversion(DIM_STRESS) / u.Conversion(DIM_LENGTH)
                                            : u.Conversion(c.dimension);
        // The check is relative, because stored values range from micrometres to gigapascals.
        EXPECT_NEAR(c.stored(Model()), user / conv, 1e-12 * std::fabs(user / conv));
        if (c.get)
        {
            double back = kNaN;
            ASSERT_TRUE(Ok(c.get(auto_, &back)));
            // The value read back must be the 2.5 (or 250) passed, to 1e-9 in the user's units.
            EXPECT_NEAR(back, user, 1e-9);
        }
    }
}

// Each profile's name becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Units, AutoValues,
                         ::testing::Values(UnitProfile{"SI", "m", "m", "Pa", "N"},
                                           UnitProfile{"default", "m", "mm", "kPa", "kN"},
                                           UnitProfile{"imperial", "ft", "in", "psf", "kip"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoFixture, LengthUnitChangesLaterConversionsOnly)
{
    // The node is placed at -5 m before the length unit changes.
    NodePile({-5.0});
    std::string label;
    ASSERT_TRUE(Ok(auto_.SetLengthUnit("mm")));
    ASSERT_TRUE(Ok(auto_.GetLengthUnit(&label)));
    EXPECT_EQ(label, "mm");
    double level = 0;
    ASSERT_TRUE(Ok(auto_.GetNodeLevel(1, &level)));
    // The same stored -5 m now reads as -5000 mm.
    EXPECT_DOUBLE_EQ(level, -5000.0);
    EXPECT_DOUBLE_EQ(Model().m_vNodes[0].GetLevel(), -5.0);
    // Only the length unit changed: force, stress and displacement keep kN, kPa and mm.
    ASSERT_TRUE(Ok(auto_.GetForceUnit(&label)));
    EXPECT_EQ(label, "kN");
    ASSERT_TRUE(Ok(auto_.GetStressUnit(&label)));
    EXPECT_EQ(label, "kPa");
    ASSERT_TRUE(Ok(auto_.GetDisplacementUnit(&label)));
    EXPECT_EQ(label, "mm");
}

TEST_F(AutoFixture, UnknownUnitTextIsRefusedAndTheUnitSetStays)
{
    const CUnit before = Model().Units();
    // Pointers to members, so all four setters get the same refused inputs.
    for (auto set : {&CXebAuto::SetLengthUnit, &CXebAuto::SetDisplacementUnit,
                     &CXebAuto::SetStressUnit, &CXebAuto::SetForceUnit})
    {
        EXPECT_TRUE(Refused((auto_.*set)("furlong")));
        EXPECT_TRUE(Refused((auto_.*set)("")));
    }
    // A known unit text of the wrong dimension is refused as well.
    EXPECT_TRUE(Refused(auto_.SetLengthUnit("kN"))); // a unit, but of another dimension
    // The whole unit set is compared, so no setter changed any dimension before refusing.
    EXPECT_TRUE(Model().Units() == before);
}

TEST_F(AutoFixture, NewCompletesThePathAndMakesADocumentOfItsOwn)
{
    // A path without an extension gets ".xbw". ".json", ".xbw" and ".xbwx" endings are kept.
    // "P.XBW" gets ".xbw" appended, so the comparison is case-sensitive.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/pile", "a/b/pile.xbw"},       {"x.json", "x.json"}, {"x.xbw", "x.xbw"},
        {"dir.xbw_old/p", "dir.xbw_old/p"}, {"p.xbwx", "p.xbwx"}, {"P.XBW", "P.XBW.xbw"},
    };
    const DocHandle first = auto_.Document();
    for (const auto& [path, remembered] : cases)
    {
        ASSERT_TRUE(Ok(auto_.New(path)));
        EXPECT_EQ(auto_.RememberedPath(), remembered);
        EXPECT_EQ(Model().Titles().FileName(), remembered);
        // Every New makes a fresh document, never the one first open.
        EXPECT_NE(auto_.Document(), first); // never the document already open
    }
}

TEST_F(AutoFixture, SaveWritesTheRememberedPathAndAFailedSaveAsKeepsThePath)
{
    TempDir dir;
    // The path is remembered as dir/pile.xbw, and Save writes there.
    ASSERT_TRUE(Ok(auto_.New(dir / "pile")));
    ASSERT_TRUE(Ok(auto_.Save()));
    EXPECT_TRUE(std::filesystem::exists(dir / "pile.xbw"));
    const std::string bad = dir / "missing/sub/x.xbw";
    // The refused SaveAs still replaces the remembered path, so the later Save aims at the same
    // missing folder and is refused too.
    EXPECT_TRUE(Refused(auto_.SaveAs(bad)));
    EXPECT_EQ(auto_.RememberedPath(), bad);
    EXPECT_TRUE(Refused(auto_.Save()));
    EXPECT_FALSE(std::filesystem::exists(bad));
}

// Two objects that open one file get a document each: one's change, Close and Save never
// reach the other's model.
TEST_F(AutoFixture, ObjectsOnOneFileHaveDocumentsOfTheirOwn)
{
    TempDir dir;
    const std::string file = dir / "shared.xbw";
    // A copy of the example, so the saves below never touch the bundled file.
    std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw",
                               file);
    CXebAuto a(host), b(host);
    // Each status starts at a value Open does not give on success, so an unset output fails the
    // checks.
    std::int16_t status = 5, loads = -1, other = -1;
    ASSERT_TRUE(Ok(a.Open(file, &status)));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(Ok(b.Open(file, &status)));
    EXPECT_NE(a.Document(), b.Document());
    ASSERT_TRUE(Ok(a.GetNumLoads(&loads)));
    ASSERT_GT(loads, 0);
    // b's deletion must not reach a's model: a still counts its loads.
    ASSERT_TRUE(Ok(b.DeleteAllLoads()));
    ASSERT_TRUE(Ok(a.GetNumLoads(&other)));
    EXPECT_EQ(other, loads);
    // Closing b leaves a's document open and usable.
    ASSERT_TRUE(Ok(b.Close()));
    EXPECT_TRUE(Ok(a.GetNumLoads(&other)));
    EXPECT_TRUE(Ok(a.Save()));
    EXPECT_TRUE(Ok(a.Close()));
    // Opening a missing file and an empty path.
    const AutoResult missing = a.Open(dir / "none.xbw", &status);
    EXPECT_TRUE(Refused(missing));
    // The refusal names the full missing path.
    EXPECT_EQ(missing.reason, "File " + (dir / "none.xbw") + " does not exist");
    // A failed Open sets the status to -1.
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(Refused(a.Open("", &status)));
    EXPECT_EQ(status, -1);
}

// An analysed file the program saved, then edited by a script: each edit is named as the file
// opens, the stored results are set aside where the edit can change what an analysis makes
// (made from other input), so the getters have none to give (a member this version does not
// read names nothing it reads: the results stay); a file that holds what the model does not (a
// member this version does not read, a record past a text module's count) is not saved over:
// the save is refused with its reason.
TEST_F(AutoFixture, AnAnalysedFileEditedByAScriptShowsNoResultsAndKeepsWhatItDoesNotRead)
{
    TempDir dir;
    const std::string analysed = dir / "analysed.json";
    {
        CXebAuto a(host);
        std::int16_t status = -1;
        ASSERT_TRUE(Ok(
            a.Open(std::string(XEB_SOURCE_DIR) + "/examples/steel-pipe-soft-clay.xbw", &status)));
        // The example is analysed so the saved files carry results.
        ASSERT_TRUE(Ok(a.Analyse()));
        double deflection = 0;
        ASSERT_TRUE(Ok(a.GetMaxDeflection(&deflection)));
        ASSERT_TRUE(Ok(a.SaveAs(analysed)));
        // Saved in both forms: JSON for the rapidjson edits, xbw for the text edit.
        ASSERT_TRUE(Ok(a.SaveAs(dir / "analysed.xbw")));
        ASSERT_TRUE(Ok(a.Close()));
    }
    // Reads a whole file as bytes.
    const auto slurp = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Parses the analysed JSON, edits the first model under "XebDataFile", and writes it back
    // compact. Each case compares against its own edited text, so the change in whitespace does
    // not matter.
    const auto edited =
        [&](const std::function<void(rapidjson::Value&, rapidjson::Document&)>& edit)
    {
        rapidjson::Document doc;
        doc.Parse(slurp(analysed).c_str());
        edit(doc["XebDataFile"][0], doc);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString());
    };
    // The xbw text gets one record duplicated inside a module.
    std::string appendedText = slurp(dir / "analysed.xbw");
    {
        // One load more than the module's count (a script that left the count as it was).
        const auto header = appendedText.find("MODULE 206050 ");
        ASSERT_NE(header, std::string::npos);
        // The module's first record is the line after its header line.
        const auto record = appendedText.find('\n', header) + 1;
        const auto recordEnd = appendedText.find('\n', record) + 1;
        // A copy of that record is inserted right after it, so the module holds one record more
        // than its count says.
        appendedText.insert(recordEnd, appendedText.substr(record, recordEnd - record));
    }
    const struct
    {
        const char* name;
        std::string text;
        // The test expects Save to be refused with "does not read" and the file left
        // byte-for-byte.
        bool keepsUnread;         // a save over the file would drop what it holds
        // The test expects the stored results kept and the result getters to answer.
        bool resultsKept = false; // it names nothing an analysis reads
    } cases[] = {
        {"appended.json",
         edited(
             [](rapidjson::Value& m, rapidjson::Document& doc)
             {
                 // The first load is copied and appended to the loads array.
                 rapidjson::Value load(m["AppliedLoadsAndSoilDisplacements"][0],
                                       doc.GetAllocator());
                 m["AppliedLoadsAndSoilDisplacements"].PushBack(load, doc.GetAllocator());
             }),
         false},
        {"deleted.json",
         edited([](rapidjson::Value& m, rapidjson::Document&)
                { m["SoilData"][0].RemoveMember("FrictionAngle"); }),
         false},
        {"text.json",
         edited([](rapidjson::Value& m, rapidjson::Document& doc)
                { m["SoilData"][0]["Kq"].SetString("stiff", doc.GetAllocator()); }),
         false},
        {"count.json",
         edited(
             [](rapidjson::Value& m, rapidjson::Document&)
             {
                 // SoilData's record count is set to 3 in the schema entry.
                 for (auto& entry : m["JsonSchema"][0]["ModuleRecords"].GetArray())
                     if (std::string(entry["Module"].GetString()) == "SoilData")
                         entry["Records"].SetInt(3);
             }),
         false},
        {"unknown.json",
         edited([](rapidjson::Value& m, rapidjson::Document& doc)
                { m["SoilData"][0].AddMember("Colour", "grey", doc.GetAllocator()); }),
         true, true},
        {"appended.xbw", appendedText, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        // Each case is written as its own file, so Save aims at that file.
        std::ofstream(path, std::ios::binary) << c.text;
        CXebAuto a(host);
        std::int16_t status = -1;
        ASSERT_TRUE(Ok(a.Open(path, &status)));
        // Each edited file is read whole.
        EXPECT_EQ(status, 0); // read whole
        // Results are dropped unless the case names nothing an analysis reads.
        EXPECT_EQ(host.Find(a.Document())->Model().m_vResults.empty(), !c.resultsKept);
        double value = 0;
        EXPECT_EQ(Refused(a.GetMaxDeflection(&value)), !c.resultsKept);
        EXPECT_EQ(Refused(a.GetMaxMoment(&value)), !c.resultsKept);
        const AutoResult saved = a.Save();
        if (c.keepsUnread)
        {
            EXPECT_TRUE(Refused(saved));
            EXPECT_NE(saved.reason.find("does not read"), std::string::npos) << saved.reason;
            // A refused save leaves the file exactly as written.
            EXPECT_EQ(slurp(path), c.text);
        }
        else
            EXPECT_TRUE(Ok(saved));
        // Analysed afresh, it has results of its own.
        ASSERT_TRUE(Ok(a.Analyse()));
        EXPECT_TRUE(Ok(a.GetMaxDeflection(&value)));
        ASSERT_TRUE(Ok(a.Close()));
    }
}

TEST_F(AutoFixture, TwoObjectsOpenTwoFilesOnTwoDocuments)
{
    TempDir dir;
    // One model saved twice under different titles, in the two forms.
    ASSERT_TRUE(Ok(auto_.SetJobTitle("one")));
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "one.json")));
    ASSERT_TRUE(Ok(auto_.SetJobTitle("two")));
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "two.xbw")));
    CXebAuto a(host), b(host);
    std::int16_t s = 0;
    // Two new objects on one host each get their own document, one per file.
    ASSERT_TRUE(Ok(a.Open(dir / "one.json", &s)));
    ASSERT_TRUE(Ok(b.Open(dir / "two.xbw", &s)));
    EXPECT_NE(a.Document(), b.Document());
    EXPECT_EQ(host.Find(a.Document())->Model().Titles().JobTitle(), "one");
    EXPECT_EQ(host.Find(b.Document())->Model().Titles().JobTitle(), "two");
}

TEST_F(AutoFixture, TitlesGeneralDataAndIncrements)
{
    ASSERT_TRUE(Ok(auto_.SetJobNumber("J1")));
    ASSERT_TRUE(Ok(auto_.SetJobTitle("T")));
    ASSERT_TRUE(Ok(auto_.SetInitials("AB")));
    ASSERT_TRUE(Ok(auto_.SetSubTitle("S")));
    ASSERT_TRUE(Ok(auto_.SetCalcHeading("C")));
    ASSERT_TRUE(Ok(auto_.SetNotes("N")));
    const CTitles& t = Model().Titles();
    // One concatenation checks all six titles at once.
    EXPECT_EQ(t.JobNumber() + t.JobTitle() + t.Initials() + t.SubTitle() + t.CalcHeading() +
                  t.Notes(),
              "J1TABSCN");
    ASSERT_TRUE(Ok(auto_.SetNumIncrements(25)));
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumIncrements(&n)));
    EXPECT_EQ(n, 25);
    ASSERT_TRUE(Ok(auto_.SetSoilModel(2)));
    ASSERT_TRUE(Ok(auto_.SetIncrementType(1)));
    ASSERT_TRUE(Ok(auto_.SetAnalysisType(1)));
    ASSERT_TRUE(Ok(auto_.SetMaxIterations(50)));
    EXPECT_EQ(Model().m_General.m_nSoilModel, 2);
    EXPECT_EQ(Model().m_General.m_nIncrementType, 1);
    EXPECT_EQ(Model().m_General.m_nAnalysisType.Value(), 1);
    EXPECT_EQ(Model().m_Converge.m_nMaxIterations.Value(), 50);
    // The default displacement unit is mm, so 1 is stored as 0.001 m.
    ASSERT_TRUE(Ok(auto_.SetDisplacementTolerance(1))); // mm by default
    EXPECT_DOUBLE_EQ(Model().m_Converge.m_dDispTolerance.Value(), 0.001);
}

TEST_F(AutoFixture, AnalyseWithADataErrorIsRefusedWithTheChecksReasons)
{
    // Two nodes with no strata, so the data checks fail.
    NodePile({0.0, -1.0}); // no soil strata
    const AutoResult r = auto_.Analyse();
    EXPECT_TRUE(Refused(r));
    // The reason carries both the summary and the check's own line.
    EXPECT_NE(r.reason.find("the data checks found errors"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("ERROR : Soil not defined continuously down pile"), std::string::npos)
        << r.reason;
    // A refused analysis leaves no node results in any increment.
    for (const auto& inc : Model().m_vResults)
        EXPECT_TRUE(inc.m_vNodeResults.empty());
    double v = 0;
    EXPECT_TRUE(Refused(auto_.GetNodeDeflection(1, &v)));
}

TEST_F(AutoFixture, AddNodeKeepsTheListOrderedAndUpdatesAnEqualLevel)
{
    // Two sections added straight to the model, with widths 1 and 2.
    Model().m_vSections.emplace_back("a", 1.0, 10.0, 0);
    Model().m_vSections.emplace_back("b", 2.0, 20.0, 0);
    // The size of the pile level list is kept to check that AddNode never touches it.
    const std::size_t pileLevels = Model().m_vPileLevels.size();
    // The first AddNode switches the model to input by node.
    ASSERT_TRUE(Ok(auto_.AddNode(0, 1)));
    EXPECT_TRUE(Model().IsInputByNode());
    EXPECT_EQ(Model().m_vPileLevels.size(), pileLevels); // pile levels untouched
    ASSERT_TRUE(Ok(auto_.AddNode(-5, 1)));
    ASSERT_TRUE(Ok(auto_.AddNode(2, 1)));
    ASSERT_TRUE(Ok(auto_.AddNode(-2, 2)));
    std::vector<double> levels;
    for (const auto& n : Model().m_vNodes)
        levels.push_back(n.GetLevel());
    // Nodes added as 0, -5, 2, -2 are kept from the top down: 2, 0, -2, -5.
    EXPECT_EQ(levels, (std::vector<double>{2, 0, -2, -5}));
    // A level within 1e-11 of -5 counts as equal: the existing node takes section 2 and its width
    // 2.0, and keeps its exact level -5.
    ASSERT_TRUE(Ok(auto_.AddNode(-5 + 1e-11, 2)));
    EXPECT_EQ(Model().m_vNodes.size(), 4u);
    EXPECT_EQ(Model().m_vNodes[3].GetSection(), 2);
    EXPECT_EQ(Model().m_vNodes[3].GetWidth(), 2.0);
    EXPECT_EQ(Model().m_vNodes[3].GetLevel(), -5.0);
    // A section that does not exist changes nothing.
    EXPECT_TRUE(Refused(auto_.AddNode(-9, 3)));
    EXPECT_TRUE(Refused(auto_.AddNode(-9, 0)));
    EXPECT_EQ(Model().m_vNodes.size(), 4u);
}

TEST_F(AutoFixture, NodeMethodsRefuseIndexesOutsideTheList)
{
    // Nodes 1 and 2; the 1-based numbers 0, 3 and -1 all fall outside.
    NodePile({0.0, -1.0});
    double v = 7;
    for (std::int16_t bad : {std::int16_t{0}, std::int16_t{3}, std::int16_t{-1}})
    {
        EXPECT_TRUE(Refused(auto_.GetNodeLevel(bad, &v)));
        // The first refusal overwrites the 7 in v with 0.
        EXPECT_EQ(v, 0.0);
        EXPECT_TRUE(Refused(auto_.GetNodeWidth(bad, &v)));
        EXPECT_TRUE(Refused(auto_.GetNodeEI(bad, &v)));
        EXPECT_TRUE(Refused(auto_.SetNodeSection(bad, 1)));
        EXPECT_TRUE(Refused(auto_.DeleteNode(bad)));
        EXPECT_TRUE(Refused(auto_.AddNodeLoad(bad, 1, 0, 0)));
        EXPECT_TRUE(Refused(auto_.AddRestraintAtNode(bad, 1, 1)));
        EXPECT_TRUE(Refused(auto_.GetWaterPressureAtNode(bad, &v)));
        EXPECT_TRUE(Refused(auto_.DeleteLoad(bad)));
        EXPECT_TRUE(Refused(auto_.DeleteRestraint(bad)));
        EXPECT_TRUE(Refused(auto_.SetSoilE(bad, 1)));
        EXPECT_TRUE(Refused(auto_.SetSoilKq(bad, 1)));
        EXPECT_TRUE(Refused(auto_.DeleteSoil(bad)));
        EXPECT_TRUE(Refused(auto_.DeleteWaterPoint(bad)));
    }
    // Section 2 does not exist, so the node's section cannot be set to it.
    EXPECT_TRUE(Refused(auto_.SetNodeSection(1, 2)));
    EXPECT_EQ(Model().m_vNodes.size(), 2u);
    EXPECT_TRUE(Model().m_vLoads.empty());
    EXPECT_TRUE(Model().m_vRestraints.empty());
    // Deleting node 1 moves the -1 node to the front.
    ASSERT_TRUE(Ok(auto_.DeleteNode(1)));
    EXPECT_EQ(Model().m_vNodes[0].GetLevel(), -1.0);
}

TEST_F(AutoFixture, ByNodeMethodsAreRefusedOnAPileEnteredByLevel)
{
    NodePile({0.0, -1.0});
    // The model is switched to input by level.
    Model().m_General.m_nInputByNode = 0;
    EXPECT_TRUE(Refused(auto_.DeleteAllNodes()));
    EXPECT_TRUE(Refused(auto_.SetNodeSection(1, 1)));
    EXPECT_TRUE(Refused(auto_.DeleteNode(1)));
    EXPECT_TRUE(Refused(auto_.AddNodeLoad(1, 1, 1, 1)));
    EXPECT_TRUE(Refused(auto_.AddNodeLoadWithType(1, 1, 1, 1, 2, 2)));
    EXPECT_TRUE(Refused(auto_.SetNodeLoad(1, 1, 1, 1)));
    EXPECT_TRUE(Refused(auto_.AddRestraintAtNode(1, 1, 1)));
    EXPECT_TRUE(Refused(auto_.SetRestraintAtNode(1, 1, 1, 1)));
    EXPECT_EQ(Model().m_vNodes.size(), 2u);
    EXPECT_TRUE(Model().m_vLoads.empty());
    // ... and the by-level methods on a pile entered by node.
    Model().m_General.m_nInputByNode = 1;
    double v = 0;
    EXPECT_TRUE(Refused(auto_.SetPileToeLevel(-20)));
    EXPECT_TRUE(Refused(auto_.GetPileToeLevel(&v)));
    EXPECT_TRUE(Refused(auto_.AddLoadAtLevel(0, 1, 0, 0)));
    EXPECT_TRUE(Refused(auto_.AddRestraintAtLevel(0, 1, 1)));
    EXPECT_TRUE(Refused(auto_.AddSoilLayer(0, 1, 1, 1, 1)));
    EXPECT_TRUE(Refused(auto_.AddPilePropertyLevel(0, 1)));
    EXPECT_TRUE(Refused(auto_.DeleteAllPilePropertyLevels()));
    EXPECT_TRUE(Model().m_vLoads.empty());
    EXPECT_TRUE(Model().m_vSoils.empty());
    // No input-mode guard: what refuses is the generator (the pile has no levels).
    const AutoResult generated = auto_.GenerateNodes();
    EXPECT_EQ(generated.reason.find("entered by"), std::string::npos) << generated.reason;
}

TEST_F(AutoFixture, LoadsAtNodes)
{
    NodePile({0.0, -1.0, -2.0});
    // Node 2, force 1 kN, type 2 and effect 2, stored as Variable and Restoring.
    ASSERT_TRUE(Ok(auto_.AddNodeLoadWithType(2, 1, 0, 0, 2, 2)));
    const RuzLoadData& l = Model().m_vLoads[0];
    EXPECT_EQ(l.m_nLoadEffect.Value(), ToStored(LoadEffect::Restoring));
    EXPECT_EQ(l.m_nLoadType.Value(), ToStored(LoadType::Variable));
    // A node load takes the level of its node: node 2 is at -1.
    EXPECT_EQ(l.GetLevel(), -1.0);
    EXPECT_EQ(l.GetNode(), 2);
    // SetNodeLoad at a node with no load appends one.
    ASSERT_TRUE(Ok(auto_.SetNodeLoad(3, 5, 0, 0))); // none there: appended
    EXPECT_EQ(Model().m_vLoads.size(), 2u);
    ASSERT_TRUE(Ok(auto_.AddNodeLoad(2, 7, 0, 0)));
    // SetNodeLoad replaces every load at node 2: 9 kN, stored as 9000 N, in both slots.
    ASSERT_TRUE(Ok(auto_.SetNodeLoad(2, 9, 0, 0))); // both loads at node 2 replaced
    ASSERT_EQ(Model().m_vLoads.size(), 3u);
    EXPECT_DOUBLE_EQ(Model().m_vLoads[0].GetForce(), 9000.0);
    EXPECT_DOUBLE_EQ(Model().m_vLoads[2].GetForce(), 9000.0);
    // The replaced load becomes Permanent, no longer Variable.
    EXPECT_EQ(Model().m_vLoads[0].m_nLoadType.Value(), ToStored(LoadType::Permanent));
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumLoads(&n)));
    EXPECT_EQ(n, 3);
    // DeleteLoad(1) removes the first load, so node 3's 5 kN load moves to the front.
    ASSERT_TRUE(Ok(auto_.DeleteLoad(1)));
    EXPECT_DOUBLE_EQ(Model().m_vLoads[0].GetForce(), 5000.0);
    ASSERT_TRUE(Ok(auto_.DeleteAllLoads()));
    EXPECT_TRUE(Model().m_vLoads.empty());
}

TEST_F(AutoFixture, SectionsAppendAsTheNextOneOnlyAndNodesKeepTheirValues)
{
    NodePile({0.0});
    ASSERT_TRUE(Ok(auto_.SetSection(1, "one", 0, 1, 1)));
    // Index 2 with one section appends a new section.
    ASSERT_TRUE(Ok(auto_.SetSection(2, "new", 0, 2, 3)));
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumSections(&n)));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Model().m_vSections[1].Name(), "new");
    EXPECT_EQ(Model().m_vSections[1].MemberType(), MemberExplicit);
    // Beyond the next section, 0 and negative: refused at the call with the range.
    for (const std::int16_t index : {std::int16_t(5), std::int16_t(0), std::int16_t(-1)})
    {
        const AutoResult r = auto_.SetSection(index, "out", 0, 1, 1);
        EXPECT_EQ(r.reason,
                  "section " + std::to_string(index) + " is outside 1 to 3 (3 adds a section)");
    }
    ASSERT_TRUE(Ok(auto_.GetNumSections(&n)));
    EXPECT_EQ(n, 2);
    // Reserved answers Ok.
    EXPECT_TRUE(Ok(auto_.Reserved()));
    ASSERT_TRUE(Ok(auto_.DeleteAllSections()));
    EXPECT_TRUE(Model().m_vSections.empty());
    // The node's own width stays at 1.0 after the sections are deleted.
    EXPECT_EQ(Model().m_vNodes[0].GetWidth(), 1.0);
}

// A section set through automation after the analysis read it reaches what the next run
// reads at the nodes; so does deleting the sections.
TEST_F(AutoFixture, ASectionSetAfterAReadReachesTheNodes)
{
    NodePile({0.0, -1.0});
    // NodePile's section gives 1e9 N m2.
    EXPECT_DOUBLE_EQ(Model().GetEIAtNode(1), 1e9);
    // 3e6 kN m2 × 1000 = 3e9 N m2, read at the node at once.
    ASSERT_TRUE(Ok(auto_.SetSection(1, "stiffer", 0, 2, 3e6))); // m, kN m2
    EXPECT_DOUBLE_EQ(Model().GetEIAtNode(1), 3e9);
    EXPECT_DOUBLE_EQ(Model().GetWidthAtNode(1), 2.0);
    ASSERT_TRUE(Ok(auto_.DeleteAllSections()));
    // With no sections left, the model reads an EI of 0 at the node.
    EXPECT_EQ(Model().GetEIAtNode(1), 0.0);
}

TEST_F(AutoFixture, RestraintsAtNodesAreStoredAsPassed)
{
    NodePile({0.0, -1.0});
    // Even in N, the stiffnesses are stored exactly as passed.
    ASSERT_TRUE(Ok(auto_.SetForceUnit("N")));
    ASSERT_TRUE(Ok(auto_.AddRestraintAtNode(2, 1000, 50)));
    const RuzPointData& r = Model().m_vRestraints[0];
    EXPECT_EQ(r.GetLateralStiffness(), 1000.0);
    EXPECT_EQ(r.GetRotationalStiffness(), 50.0);
    // The third value of an at-node restraint is left as NaN.
    EXPECT_TRUE(std::isnan(r.m_v3[2]));
    EXPECT_EQ(r.GetLevel(), -1.0);
    // Restraint 1 is moved to node 1 and takes its level 0.
    ASSERT_TRUE(Ok(auto_.SetRestraintAtNode(1, 1, 7, 8)));
    EXPECT_EQ(Model().m_vRestraints[0].GetNode(), 1);
    EXPECT_EQ(Model().m_vRestraints[0].GetLevel(), 0.0);
    // Only one restraint exists.
    EXPECT_TRUE(Refused(auto_.SetRestraintAtNode(2, 1, 7, 8)));
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumRestraints(&n)));
    EXPECT_EQ(n, 1);
}

TEST_F(AutoFixture, AStratumAtANodeOutsideThePileIsRefusedWithTheRange)
{
    // With no nodes, every node number is refused.
    EXPECT_TRUE(Refused(auto_.SetSoilAtNode(0, 10, 18, 5, 1)));
    NodePile({0.0, -1.0, -2.0});
    // 4, 0 and -2 fall outside the three nodes, and the refusal names the range.
    for (const std::int16_t node : {std::int16_t(4), std::int16_t(0), std::int16_t(-2)})
        EXPECT_EQ(auto_.SetSoilAtNode(node, 10, 18, 5, 1).reason,
                  "node " + std::to_string(node) + " is outside 1 to 3");
    EXPECT_TRUE(Model().m_vSoils.empty());
    // The last node, 3, is in range.
    EXPECT_TRUE(Ok(auto_.SetSoilAtNode(3, 10, 18, 5, 1)));
}

// Every method that takes a node number finds the node by it: a number outside the pile
// is refused with the range and leaves the loads and restraints as they were.
TEST_F(AutoFixture, EveryNodeNumberOutsideThePileIsRefusedWithTheRange)
{
    NodePile({0.0, -1.0, -2.0});
    ASSERT_TRUE(Ok(auto_.AddRestraintAtNode(1, 10, 20)));
    double v = 0;
    // Every method that takes a node number. SetRestraintAtNode takes restraint 1 and the node
    // under test.
    const std::vector<std::pair<const char*, std::function<AutoResult(std::int16_t)>>> calls = {
        {"GetNodeLevel", [&](std::int16_t n) { return auto_.GetNodeLevel(n, &v); }},
        {"GetNodeWidth", [&](std::int16_t n) { return auto_.GetNodeWidth(n, &v); }},
        {"GetNodeEI", [&](std::int16_t n) { return auto_.GetNodeEI(n, &v); }},
        {"SetNodeSection", [&](std::int16_t n) { return auto_.SetNodeSection(n, 1); }},
        {"AddNodeLoad", [&](std::int16_t n) { return auto_.AddNodeLoad(n, 1, 2, 0); }},
        {"SetNodeLoad", [&](std::int16_t n) { return auto_.SetNodeLoad(n, 1, 2, 0); }},
        {"AddRestraintAtNode", [&](std::int16_t n) { return auto_.AddRestraintAtNode(n, 1, 2); }},
        {"SetRestraintAtNode",
         [&](std::int16_t n) { return auto_.SetRestraintAtNode(1, n, 1, 2); }},
    };
    for (const auto& [name, call] : calls)
        for (const std::int16_t node : {std::int16_t(4), std::int16_t(0), std::int16_t(-2)})
            EXPECT_EQ(call(node).reason, "node " + std::to_string(node) + " is outside 1 to 3")
                << name;
    // No refused call added a load or changed the restraint.
    EXPECT_TRUE(Model().m_vLoads.empty());
    ASSERT_EQ(Model().m_vRestraints.size(), 1u);
    EXPECT_EQ(Model().m_vRestraints[0].GetNode(), 1);
    EXPECT_EQ(Model().m_vRestraints[0].GetLateralStiffness(), 10.0);
    // The last node is in range.
    EXPECT_TRUE(Ok(auto_.GetNodeLevel(3, &v)));
    EXPECT_DOUBLE_EQ(v, -2.0);
}

TEST_F(AutoFixture, SoilStrataAtNodes)
{
    // Creates the stratum at node 1: 10 kPa gives 10e3 Pa.
    ASSERT_TRUE(Ok(auto_.SetSoilAtNode(1, 10, 18, 5, 1)));
    // A stratum already at node 1 is updated, not added.
    ASSERT_TRUE(Ok(auto_.SetSoilAtNode(1, 20, 18, 5, 1))); // the same stratum again
    // A copy pushed straight into the model, so two strata start at node 1.
    Model().m_vSoils.push_back(Model().m_vSoils[0]);       // a second stratum at node 1
    // Only the first stratum at node 1 is updated: 30e3 in the first, 20e3 left in the second.
    ASSERT_TRUE(Ok(auto_.SetSoilAtNode(1, 30, 18, 5, 1)));
    ASSERT_EQ(Model().m_vSoils.size(), 2u);
    EXPECT_DOUBLE_EQ(Model().m_vSoils[0].m_dE.Value(), 30e3);
    EXPECT_DOUBLE_EQ(Model().m_vSoils[1].m_dE.Value(), 20e3);
    EXPECT_EQ(Model().m_vSoils[0].m_nSoilType, ToStored(SoilType::ElasticPlastic));
    // kPa and m: a gradient of 1 is 1000 Pa/m.
    EXPECT_DOUBLE_EQ(Model().m_vSoils[0].m_dCohesionGradient.Value(), 1000.0);
    // Setting the friction angle turns on the Kq and Kc calculation, and setting Kq leaves it on
    // while storing 3.
    ASSERT_TRUE(Ok(auto_.SetSoilFrictionAngle(1, 30)));
    EXPECT_TRUE(Model().m_vSoils[0].m_bCalcKqKc.Value());
    ASSERT_TRUE(Ok(auto_.SetSoilKq(1, 3)));
    EXPECT_TRUE(Model().m_vSoils[0].m_bCalcKqKc.Value());
    EXPECT_EQ(Model().m_vSoils[0].m_dKq.Value(), 3.0);
    // The top level is written straight into the model and read back through stratum 2.
    Model().m_vSoils[1].m_dTopLevel = -4.0;
    double level = 0;
    ASSERT_TRUE(Ok(auto_.GetSoilTopLevel(2, &level)));
    EXPECT_EQ(level, -4.0);
    // Only two strata exist; the refusal sets the output to 0.
    EXPECT_TRUE(Refused(auto_.GetSoilTopLevel(3, &level)));
    EXPECT_EQ(level, 0.0);
    // Deleting stratum 1 leaves the 20 kPa copy at the front.
    ASSERT_TRUE(Ok(auto_.DeleteSoil(1)));
    EXPECT_DOUBLE_EQ(Model().m_vSoils[0].m_dE.Value(), 20e3);
    ASSERT_TRUE(Ok(auto_.DeleteAllSoils()));
    std::int16_t n = 9;
    ASSERT_TRUE(Ok(auto_.GetNumSoils(&n)));
    EXPECT_EQ(n, 0);
}

TEST_F(AutoFixture, SpecifiedCurvesNeedSoilModeOne)
{
    // With the default soil model 0, curve calls are refused and add nothing.
    EXPECT_TRUE(Refused(auto_.AddPYCurve(1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6)));
    EXPECT_TRUE(Refused(auto_.DeleteAllPYCurves()));
    EXPECT_TRUE(Model().m_vPYCurves.empty());
    ASSERT_TRUE(Ok(auto_.SetSoilModel(1)));
    ASSERT_TRUE(Ok(auto_.AddPYCurve(1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6)));
    ASSERT_TRUE(Ok(auto_.AddPYCurve(1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6)));
    const RuzCurve& c = Model().m_vPYCurves[0];
    // 6 kN/m becomes 6000 N/m, and 6 mm becomes 0.006 m.
    EXPECT_DOUBLE_EQ(c.Point(5).p, 6000.0); // kN/m
    EXPECT_DOUBLE_EQ(c.Point(5).y, 0.006);  // mm
    // AddPYCurve stores z as 0.0, where the import leaves NaN.
    EXPECT_EQ(c.Point(5).z, 0.0);
    // Curve 2 is replaced: 9 kN/m becomes 9000.
    ASSERT_TRUE(Ok(auto_.SetPYCurve(2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)));
    EXPECT_DOUBLE_EQ(Model().m_vPYCurves[1].Point(0).p, 9000.0);
    // Only curves 1 and 2 exist.
    EXPECT_TRUE(Refused(auto_.SetPYCurve(0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)));
    EXPECT_TRUE(Refused(auto_.SetPYCurve(3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)));
    ASSERT_TRUE(Ok(auto_.DeleteAllPYCurves()));
    EXPECT_TRUE(Model().m_vPYCurves.empty());
}

TEST_F(AutoFixture, WaterPointsStayOrderedAndPressureAtALevelIsTheModels)
{
    // Points are added as 0, -10, -5 and kept from the top down.
    ASSERT_TRUE(Ok(auto_.SetWaterPoint(0, 0, 10)));
    ASSERT_TRUE(Ok(auto_.SetWaterPoint(-10, 100, 10)));
    ASSERT_TRUE(Ok(auto_.SetWaterPoint(-5, 50, 10)));
    std::vector<double> levels;
    for (const auto& w : Model().m_vWater)
        levels.push_back(w.GetLevel());
    EXPECT_EQ(levels, (std::vector<double>{0, -5, -10}));
    // A point at an existing level is updated: 60 kPa gives 60e3 and 9 kN/m3 gives 9e3.
    ASSERT_TRUE(Ok(auto_.SetWaterPoint(-5, 60, 9)));
    ASSERT_EQ(Model().m_vWater.size(), 3u);
    EXPECT_DOUBLE_EQ(Model().m_vWater[1].GetPressure(), 60e3);
    EXPECT_DOUBLE_EQ(Model().m_vWater[1].GetUnitWeight(), 9e3);
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumWaterPoints(&n)));
    EXPECT_EQ(n, 3);

    // One point (0 m, 0 Pa, 10 kN/m3): 50 kPa at -5 m, whatever the nodes.
    ASSERT_TRUE(Ok(auto_.DeleteAllWaterPoints()));
    ASSERT_TRUE(Ok(auto_.SetWaterPoint(0, 0, 10)));
    // Nodes are added only after the single water point, so the pressure comes from the water
    // points.
    NodePile({0.0, -5.0});
    double p = 0;
    // 10 kN/m3 × 5 m = 50 kPa at -5 m, and 10 × 2 = 20 kPa at -2 m.
    ASSERT_TRUE(Ok(auto_.GetWaterPressureAtLevel(-5, &p)));
    // Automation gives the model's Pa value in kPa.
    EXPECT_NEAR(p, Model().GetWaterPressureAtLevel(-5.0) * 1e-3, 1e-9);
    EXPECT_NEAR(p, 50.0, 1e-9);
    ASSERT_TRUE(Ok(auto_.GetWaterPressureAtLevel(-2, &p)));
    EXPECT_NEAR(p, 20.0, 1e-9);
    // Node 2 lies at -5 m, so it gets the same 50 kPa.
    ASSERT_TRUE(Ok(auto_.GetWaterPressureAtNode(2, &p)));
    EXPECT_NEAR(p, 50.0, 1e-9);
    ASSERT_TRUE(Ok(auto_.DeleteWaterPoint(1)));
    EXPECT_TRUE(Model().m_vWater.empty());
}

TEST_F(AutoFixture, ModificationFactorsGiveAStatus)
{
    std::int16_t status = 9;
    double level = 1, factor = 1;
    // An empty list refuses factor 0 and sets the status to -1.
    EXPECT_TRUE(Refused(auto_.GetModificationFactor(0, &level, &factor, &status)));
    EXPECT_EQ(status, -1);
    ASSERT_TRUE(Ok(auto_.AddModificationFactor(2.5, 0.8, &status)));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(Ok(auto_.GetModificationFactor(1, &level, &factor, &status)));
    EXPECT_EQ(level, 2.5);
    EXPECT_EQ(factor, 0.8);
    // Factor 1 is moved to -1 m.
    ASSERT_TRUE(Ok(auto_.SetModificationFactor(1, -1, 0.5, &status)));
    EXPECT_EQ(Model().m_vModificationFactors[0].GetLevel(), -1.0);
    // Only one factor exists.
    EXPECT_TRUE(Refused(auto_.SetModificationFactor(2, -1, 0.5, &status)));
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(Refused(auto_.DeleteModificationFactor(2, &status)));
    ASSERT_TRUE(Ok(auto_.DeleteModificationFactor(1, &status)));
    EXPECT_EQ(status, 0);
    std::int16_t n = 5;
    ASSERT_TRUE(Ok(auto_.GetNumModificationFactors(&n)));
    EXPECT_EQ(n, 0);

    // A level or factor that is not a finite number is refused, and changes nothing.
    ASSERT_TRUE(Ok(auto_.AddModificationFactor(-2, 0.5, &status)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [l, f] :
         {std::pair{nan, 0.5}, std::pair{inf, 0.5}, std::pair{-1.0, nan}, std::pair{-1.0, -inf}})
    {
        SCOPED_TRACE(std::to_string(l) + ", " + std::to_string(f));
        status = 9;
        // Each pair has one non-finite value, and the reason must say "finite".
        AutoResult r = auto_.AddModificationFactor(l, f, &status);
        EXPECT_TRUE(Refused(r));
        EXPECT_NE(r.reason.find("finite"), std::string::npos) << r.reason;
        EXPECT_EQ(status, -1);
        status = 9;
        // SetModificationFactor refuses the same pairs the same way.
        EXPECT_TRUE(Refused(auto_.SetModificationFactor(1, l, f, &status)));
        EXPECT_EQ(status, -1);
        ASSERT_EQ(Model().m_vModificationFactors.size(), 1u);
        EXPECT_EQ(Model().m_vModificationFactors[0].GetLevel(), -2.0);
        EXPECT_EQ(Model().m_vModificationFactors[0].GetFactor(), 0.5);
    }
}

// A p-multiplier below zero would turn the soil's resistance round (the pile then deflects
// with the load): the analysis refuses it, naming the factor.
TEST_F(AutoFixture, ANegativePMultiplierIsRefusedByTheDataChecks)
{
    std::int16_t status = 0;
    ASSERT_TRUE(
        Ok(auto_.Open(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw", &status)));
    // Factor 1 at 0 m is 1.0; factor 2 at -5 m is -1.0, which the checks name.
    ASSERT_TRUE(Ok(auto_.AddModificationFactor(0, 1.0, &status)));
    ASSERT_TRUE(Ok(auto_.AddModificationFactor(-5, -1.0, &status)));
    const AutoResult r = auto_.Analyse();
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("ERROR: Modification factor 2: the factor is -1; it must be a finite "
                            "number, not negative"),
              std::string::npos)
        << r.reason;
    // The refused run leaves no results.
    EXPECT_FALSE(Model().HasResults());
    // A factor of 0.0 is accepted: the run then analyses.
    ASSERT_TRUE(Ok(auto_.SetModificationFactor(2, -5, 0.0, &status)));
    EXPECT_TRUE(Ok(auto_.Analyse()));
}

// A setting the analysis would not take as given (it would put its own value in its place,
// or take an unknown code as another) is refused with its range, in the user's units, and
// the model keeps the value it had; the ends of each range are taken.
TEST_F(AutoFixture, SettingsOutsideWhatTheAnalysisTakesAreRefusedWithTheirRange)
{
    using A = CXebAuto;
    // Displacements in inches show the ranges converted from metres.
    ASSERT_TRUE(Ok(auto_.SetDisplacementUnit("in")));
    ASSERT_TRUE(Ok(auto_.SetStressUnit("psf"))); // pressures stay in kPa
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        std::function<AutoResult(A&, double)> set;
        std::vector<double> refused;
        std::vector<double> taken;
        const char* range; // as the refusal names it
    } rows[] = {
        {"maximum iterations",
         [](A& a, double v) { return a.SetMaxIterations(static_cast<std::int16_t>(v)); },
         {0, -1, 10001},
         {1, 10000},
         "1 to 10000"},
        {"displacement tolerance",
         [](A& a, double v) { return a.SetDisplacementTolerance(v); },
         {0, -1, 3e-8, nan, HUGE_VAL},
         {4e-8, 1},
         "at least 3.93701e-08 in"},
        {"pressure tolerance",
         [](A& a, double v) { return a.SetPressureTolerance(v); },
         {0, -0.1, 9e-7, nan},
         {1.1e-6, 5},
         "at least 1e-06 kPa"},
        {"damping coefficient",
         [](A& a, double v) { return a.SetDampingCoefficient(v); },
         {0, -0.5, 0.0099, nan, -HUGE_VAL},
         {0.01, 1, 1.5},
         "at least 0.01"},
        {"maximum incremental displacement",
         [](A& a, double v) { return a.SetMaxIncrementalDisplacement(v); },
         {0, 3.9, -10, nan},
         {3.94, 100},
         "at least 3.93701 in"},
        {"soil model",
         [](A& a, double v) { return a.SetSoilModel(static_cast<std::int16_t>(v)); },
         {-1, 3, 7},
         {0, 1, 2},
         "0 (elastic-plastic soil), 1 (specified p-y curves) or 2 (generated p-y curves)"},
        {"increment type",
         [](A& a, double v) { return a.SetIncrementType(static_cast<std::int16_t>(v)); },
         {-1, 3},
         {0, 1, 2},
         "0 (loads only), 1 (displacements only) or 2 (loads and displacements)"},
        {"analysis type",
         [](A& a, double v) { return a.SetAnalysisType(static_cast<std::int16_t>(v)); },
         {-1, 2},
         {1, 0},
         "0 (standard) or 1 (pushover)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Snapshots, so each refused call can be checked to change nothing in either block.
        const RuzXebGeneral general = Model().m_General;
        const RuzXebConverge converge = Model().m_Converge;
        for (double v : row.refused)
        {
            SCOPED_TRACE(v);
            const AutoResult r = row.set(auto_, v);
            EXPECT_TRUE(Refused(r));
            EXPECT_NE(r.reason.find(row.range), std::string::npos) << r.reason;
            EXPECT_TRUE(Model().m_General == general);
            EXPECT_TRUE(Model().m_Converge == converge);
        }
        // The taken values also check that each end of the range is accepted.
        for (double v : row.taken)
            EXPECT_TRUE(Ok(row.set(auto_, v))) << v;
    }
}

// A failed Open keeps the model the object had: a model built call by call and analysed
// can still be saved after a mistyped name.
TEST_F(AutoFixture, AFailedOpenKeepsTheObjectsModel)
{
    TempDir dir;
    NodePile({0.0, -1.0, -2.0});
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "built.xbw")));
    // Three kinds of bad path: a file that is not a model, a folder named like a model file, and a
    // path that does not exist. The empty path is the fourth.
    std::ofstream(dir / "garbage.xbw") << "not a model\n";
    std::filesystem::create_directories(dir / "folder.xbw");
    const DocHandle doc = auto_.Document();
    for (const std::string& path :
         {dir / "missing.xbw", dir / "folder.xbw", dir / "garbage.xbw", std::string()})
    {
        SCOPED_TRACE(path);
        std::int16_t status = 5;
        EXPECT_TRUE(Refused(auto_.Open(path, &status)));
        EXPECT_EQ(status, -1);
        // The object keeps its document and remembered path after every failed Open.
        EXPECT_EQ(auto_.Document(), doc);
        EXPECT_EQ(auto_.RememberedPath(), dir / "built.xbw");
        std::int16_t nodes = 0;
        ASSERT_TRUE(Ok(auto_.GetNumNodes(&nodes)));
        EXPECT_EQ(nodes, 3);
    }
    // The model built call by call still saves.
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "saved.xbw")));
    std::int16_t status = 5;
    ASSERT_TRUE(Ok(auto_.Open(dir / "saved.xbw", &status)));
    EXPECT_EQ(Model().m_vNodes.size(), 3u);
}

// ---- input by level ------------------------------------------------------------------------

class ByLevel : public AutoFixture
{
protected:
    // Each ByLevel test starts from input by level, with sections a (width 1) and b (width 2) and
    // a single toe at -10 m on section 1.
    void SetUp() override
    {
        AutoFixture::SetUp();
        Model().m_General.m_nInputByNode = 0;
        Model().m_vSections.emplace_back("a", 1.0, 1e9, 0);
        Model().m_vSections.emplace_back("b", 2.0, 2e9, 0);
        RuzXebPile toe;
        toe.SetLevel(-10.0);
        toe.SetSection(1);
        Model().m_vPileLevels.assign(1, toe);
    }
    // The pile levels from the top down.
    std::vector<double> Levels()
    {
        std::vector<double> v;
        for (const auto& p : Model().m_vPileLevels)
            v.push_back(p.GetLevel());
        return v;
    }
};

TEST_F(ByLevel, PilePropertyLevelsMoveTheToeAndRebuildTheNodes)
{
    // Adding 0 m above the toe runs the node generator.
    ASSERT_TRUE(Ok(auto_.AddPilePropertyLevel(0, 1)));
    EXPECT_EQ(Levels(), (std::vector<double>{0, -10}));
    EXPECT_EQ(Model().m_vPileLevels.back().GetSection(), 1);
    EXPECT_FALSE(Model().m_vNodes.empty()); // the generator ran
    ASSERT_TRUE(Ok(auto_.AddPilePropertyLevel(-4, 2)));
    EXPECT_EQ(Levels(), (std::vector<double>{0, -4, -10}));
    // The toe, last in the list, takes the section of the level just added, section 2 with its
    // width 2.0.
    EXPECT_EQ(Model().m_vPileLevels.back().GetSection(), 2);
    EXPECT_EQ(Model().m_vPileLevels.back().GetWidth(), 2.0);
    double toe = 0;
    ASSERT_TRUE(Ok(auto_.GetPileToeLevel(&toe)));
    EXPECT_EQ(toe, -10.0);
    // Moving the toe regenerates the nodes, so the last node follows it to -20.
    ASSERT_TRUE(Ok(auto_.SetPileToeLevel(-20)));
    EXPECT_EQ(Model().m_vPileLevels.back().GetLevel(), -20.0);
    EXPECT_NEAR(Model().m_vNodes.back().GetLevel(), -20.0, 1e-9);
    // Level 3 is the toe, which these calls must not change.
    EXPECT_TRUE(Refused(auto_.SetPilePropertyLevel(3, -1, 1))); // the toe
    EXPECT_TRUE(Refused(auto_.DeletePilePropertyLevel(3)));
    // Only sections 1 and 2 exist.
    EXPECT_TRUE(Refused(auto_.SetPilePropertyLevel(1, -1, 3))); // no section 3
    // The -4 level is moved to -6 on section 1.
    ASSERT_TRUE(Ok(auto_.SetPilePropertyLevel(2, -6, 1)));
    EXPECT_EQ(Levels(), (std::vector<double>{0, -6, -20}));
    ASSERT_TRUE(Ok(auto_.DeletePilePropertyLevel(1)));
    EXPECT_EQ(Levels(), (std::vector<double>{-6, -20}));
    // DeleteAllPilePropertyLevels keeps the toe.
    ASSERT_TRUE(Ok(auto_.DeleteAllPilePropertyLevels()));
    EXPECT_EQ(Levels(), (std::vector<double>{-20}));
}

TEST_F(ByLevel, InMillimetresTheToeGoesTenMetresBelow)
{
    // In mm, the toe that was 10 m below 0 reads as -10000.
    ASSERT_TRUE(Ok(auto_.SetLengthUnit("mm")));
    ASSERT_TRUE(Ok(auto_.AddPilePropertyLevel(0, 1)));
    double toe = 0;
    ASSERT_TRUE(Ok(auto_.GetPileToeLevel(&toe)));
    EXPECT_DOUBLE_EQ(toe, -10000.0);
    EXPECT_DOUBLE_EQ(Model().m_vPileLevels.back().GetLevel(), -10.0);
}

TEST_F(ByLevel, EmptyPileLevelList)
{
    Model().m_vPileLevels.clear();
    double toe = 0;
    EXPECT_TRUE(Ok(auto_.SetPileToeLevel(-3)));
    EXPECT_TRUE(Refused(auto_.GetPileToeLevel(&toe)));
    EXPECT_TRUE(Refused(auto_.AddPilePropertyLevel(0, 1)));
    EXPECT_TRUE(Refused(auto_.DeleteAllPilePropertyLevels()));
    EXPECT_TRUE(Refused(auto_.DeletePilePropertyLevel(1)));
    EXPECT_TRUE(Model().m_vPileLevels.empty());
}

TEST_F(ByLevel, LoadsRestraintsAndLayers)
{
    ASSERT_TRUE(Ok(auto_.AddPilePropertyLevel(0, 1)));
    // A load at -2 m: 100 kN becomes 100e3 N.
    ASSERT_TRUE(Ok(auto_.AddLoadAtLevel(-2, 100, 10, 0)));
    const RuzLoadData& l = Model().m_vLoads[0];
    EXPECT_EQ(l.GetLevel(), -2.0);
    EXPECT_DOUBLE_EQ(l.GetForce(), 100e3);
    bool nodeAtLoad = false;
    // The generator put a node at the load's level.
    for (const auto& n : Model().m_vNodes)
        nodeAtLoad |= std::fabs(n.GetLevel() + 2.0) < 1e-9;
    EXPECT_TRUE(nodeAtLoad);
    // Load 1 is moved to -3 m.
    ASSERT_TRUE(Ok(auto_.SetLoadAtLevel(1, -3, 50, 0, 0)));
    EXPECT_EQ(Model().m_vLoads[0].GetLevel(), -3.0);
    EXPECT_TRUE(Refused(auto_.SetLoadAtLevel(2, -3, 50, 0, 0)));

    // By level, the stiffnesses are scaled: 5 kN/m becomes 5e3 N/m, unlike a restraint at a node.
    ASSERT_TRUE(Ok(auto_.AddRestraintAtLevel(-1, 5, 6)));
    const RuzPointData& r = Model().m_vRestraints[0];
    EXPECT_DOUBLE_EQ(r.GetLateralStiffness(), 5e3); // kN/m
    EXPECT_DOUBLE_EQ(r.GetRotationalStiffness(), 6e3);
    ASSERT_TRUE(Ok(auto_.SetRestraintStiffness(1, 7, 8)));
    EXPECT_DOUBLE_EQ(Model().m_vRestraints[0].GetLateralStiffness(), 7e3);
    EXPECT_TRUE(Refused(auto_.SetRestraintStiffness(2, 7, 8)));

    const std::size_t nodes = Model().m_vNodes.size();
    // AddSoilLayer leaves the node list as it is.
    ASSERT_TRUE(Ok(auto_.AddSoilLayer(-4.5, 10, 18, 5, 1)));
    std::int16_t n = 0;
    ASSERT_TRUE(Ok(auto_.GetNumSoils(&n)));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Model().m_vNodes.size(), nodes); // not rebuilt
    const RuzXebSoil& s = Model().m_vSoils[0];
    EXPECT_EQ(s.m_dTopLevel.Value(), -4.5); // the level argument places the stratum
    // -1: no top node until the generator runs.
    EXPECT_EQ(s.m_nTopNode.Value(), -1);
    // A gradient of 1 kPa/m is stored as 1000 Pa/m.
    EXPECT_DOUBLE_EQ(s.m_dCohesionGradient.Value(), 1000.0);
    ASSERT_TRUE(Ok(auto_.SetSoilLayer(1, -6, 11, 18, 5, 1)));
    EXPECT_EQ(Model().m_vSoils[0].m_dTopLevel.Value(), -6.0);
    EXPECT_TRUE(Refused(auto_.SetSoilLayer(2, -6, 11, 18, 5, 1)));
    ASSERT_TRUE(Ok(auto_.GenerateNodes()));
    // The generator places the stratum by its top level: its top node is the first
    // node at or below it.
    const auto& nodesNow = Model().m_vNodes;
    // The 0-based index of the first node at or below -6 m; the top node is stored 1-based.
    int first = 0;
    while (first < static_cast<int>(nodesNow.size()) && nodesNow[first].GetLevel() > -6.0)
        ++first;
    EXPECT_EQ(Model().m_vSoils[0].m_nTopNode.Value(), first + 1);
}

// Analyse of a pile by level whose nodes do not follow its levels (a stratum left without its
// top node by SetSoilLayer, a toe moved in the model) is refused naming GenerateNodes and what
// disagrees, the model and its results as they were; after GenerateNodes it analyses.
TEST_F(ByLevel, AnalyseOfNodesThatDoNotFollowTheLevelsIsRefusedNamingGenerateNodes)
{
    // A pile, a load and a stratum, generated and analysed, so the edits below start from a model
    // that analyses.
    ASSERT_TRUE(Ok(auto_.AddPilePropertyLevel(0, 1)));
    ASSERT_TRUE(Ok(auto_.AddLoadAtLevel(0, 100, 0, 0)));
    ASSERT_TRUE(Ok(auto_.AddSoilLayer(-1, 10000, 20, 50, 0)));
    ASSERT_TRUE(Ok(auto_.SetSoilKq(1, 3)));
    ASSERT_TRUE(Ok(auto_.SetSoilKc(1, 9)));
    ASSERT_TRUE(Ok(auto_.GenerateNodes()));
    ASSERT_TRUE(Ok(auto_.Analyse()));
    const struct
    {
        const char* what;
        std::function<void()> edit;
        const char* named;
    } cases[] = {
        {"a stratum edited by level",
         [&] { ASSERT_TRUE(Ok(auto_.SetSoilLayer(1, -2, 10000, 20, 50, 0))); },
         "stratum 1 with its top at -2.000 m starts at node -1; the first node at or below its top "
         "is node "},
        {"the toe moved in the model", [&] { Model().m_vPileLevels.back().SetLevel(-12.5); },
         "the toe level -12.500 m has no node"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.edit();
        // Snapshots of the nodes and the result count, which a refused Analyse must leave as they
        // were.
        const std::vector<RuzXebPile> nodes = Model().m_vNodes;
        const std::size_t results = Model().m_vResults.size();
        const AutoResult r = auto_.Analyse();
        ASSERT_TRUE(Refused(r));
        // rfind at position 0 checks that the reason starts with this text.
        EXPECT_EQ(r.reason.rfind("the node list does not follow the pile's levels (", 0), 0u)
            << r.reason;
        EXPECT_NE(r.reason.find(c.named), std::string::npos) << r.reason;
        EXPECT_NE(r.reason.find("): call GenerateNodes first"), std::string::npos) << r.reason;
        EXPECT_EQ(Model().m_vNodes, nodes);
        EXPECT_EQ(Model().m_vResults.size(), results);
        // GenerateNodes makes the nodes agree with the levels, so the next case starts from a good
        // model.
        ASSERT_TRUE(Ok(auto_.GenerateNodes()));
        EXPECT_TRUE(Ok(auto_.Analyse()));
        EXPECT_FALSE(Model().m_vResults.empty());
    }
}

// A file of a model by level whose levels a script edited (the toe moved from -19 m to -6 m,
// the node list left as written): automation does not analyse the old nodes but says so, naming
// GenerateNodes, and after it gives the figures the batch tool (which analyses the pile as the
// desktop's Analyse does) gives for the same file.
TEST_F(AutoFixture, AFileWhoseLevelsAScriptEditedGivesTheBatchToolsFiguresAfterGenerateNodes)
{
    TempDir dir;
    std::string text;
    {
        std::ifstream in(std::string(XEB_SOURCE_DIR) + "/examples/steel-pipe-soft-clay.xbw",
                         std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first occurrence of this text is replaced to move the toe from -19 to -6, leaving the
    // node list as written.
    const std::string toe = "( 0.914 -19 ";
    const auto at = text.find(toe);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, toe.size(), "( 0.914 -6 ");
    const std::string path = dir / "edited.xbw";
    std::ofstream(path, std::ios::binary) << text;

    std::ostringstream log;
    // The batch tool analyses the edited file and saves its own copy at savedPath.
    const Xeb::CAnalyseFileResult batch = Xeb::AnalyseFileWithoutWindow(path, log);
    ASSERT_TRUE(batch.ok) << log.str();

    CXebAuto a(host);
    std::int16_t status = -1;
    ASSERT_TRUE(Ok(a.Open(path, &status)));
    // Automation refuses the stale node list, naming the toe.
    const AutoResult refused = a.Analyse();
    ASSERT_TRUE(Refused(refused));
    EXPECT_NE(refused.reason.find("the toe level -6.000 m has no node"), std::string::npos)
        << refused.reason;
    EXPECT_NE(refused.reason.find("call GenerateNodes first"), std::string::npos);
    ASSERT_TRUE(Ok(a.GenerateNodes()));
    ASSERT_TRUE(Ok(a.Analyse()));

    CXebAuto b(host);
    // The batch tool's saved file is opened on a second object, so its stored figures can be read.
    ASSERT_TRUE(Ok(b.Open(batch.savedPath, &status)));
    double mine = 0, theirs = 0;
    ASSERT_TRUE(Ok(a.GetMaxDeflection(&mine)));
    ASSERT_TRUE(Ok(b.GetMaxDeflection(&theirs)));
    // Exact equality: both runs analyse the same pile.
    EXPECT_EQ(mine, theirs);
    ASSERT_TRUE(Ok(a.GetMaxMoment(&mine)));
    ASSERT_TRUE(Ok(b.GetMaxMoment(&theirs)));
    EXPECT_EQ(mine, theirs);
    double level = 0;
    ASSERT_TRUE(Ok(a.GetPileToeLevel(&level)));
    EXPECT_EQ(level, -6.0);
    ASSERT_TRUE(Ok(a.Close()));
    ASSERT_TRUE(Ok(b.Close()));
}

// ---- results ---------------------------------------------------------------------------------

class Results : public AutoFixture
{
protected:
    // One increment per list of (deflection, moment, shear above, shear below, moment step).
    void AddIncrement(const std::vector<std::array<double, 5>>& nodes, int termination = 0)
    {
        // One increment. termination is stored as given; 4 makes it incomplete.
        RuzXebResult inc;
        inc.m_nTermination = termination;
        for (const auto& v : nodes)
        {
            RuzXebNodeResult r;
            r.m_dDeflection = v[0];
            r.m_dMoment = v[1];
            r.m_dShearAbove = v[2];
            r.m_dShearBelow = v[3];
            r.m_dMomentStep = v[4];
            // Rotation and soil pressure come from the deflection: 0.03 gives 0.003 and 0.03e6 Pa
            // (30 kPa).
            r.m_dRotation = v[0] / 10;
            r.m_dSoilPressure = v[0] * 1e6;
            inc.m_vNodeResults.push_back(r);
        }
        Model().m_vResults.push_back(inc);
    }
};

TEST_F(Results, ExtremeDeflectionOfTheLastIncrement)
{
    // In metres the getters give the stored values.
    ASSERT_TRUE(Ok(auto_.SetDisplacementUnit("m")));
    NodePile({0, -1, -2});
    // Only the last increment counts: here -0.03 is the extreme.
    AddIncrement({{0.02, 0, 0, 0, 0}, {-0.03, 0, 0, 0, 0}, {0.01, 0, 0, 0, 0}});
    double v = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxDeflection(&v)));
    EXPECT_EQ(v, -0.03);
    // 0.03 and -0.03 tie; the value given is 0.03.
    AddIncrement({{0.03, 0, 0, 0, 0}, {-0.03, 0, 0, 0, 0}, {0.0, 0, 0, 0, 0}});
    ASSERT_TRUE(Ok(auto_.GetMaxDeflection(&v)));
    EXPECT_EQ(v, 0.03);
    std::int16_t node = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxDeflectionNode(&node)));
    EXPECT_EQ(node, 2); // equal magnitudes: the node of the minimum, met first
    ASSERT_TRUE(Ok(auto_.GetMaxDeflectionLevel(&v)));
    EXPECT_EQ(v, -1.0);
    ASSERT_TRUE(Ok(auto_.GetNodeDeflection(1, &v)));
    EXPECT_EQ(v, 0.03);
    ASSERT_TRUE(Ok(auto_.GetNodeRotation(1, &v)));
    EXPECT_DOUBLE_EQ(v, 0.003);
    ASSERT_TRUE(Ok(auto_.GetNodePressure(1, &v)));
    EXPECT_DOUBLE_EQ(v, 0.03e6 * 1e-3); // kPa
    ASSERT_TRUE(Ok(auto_.GetMaxRotationNode(&node)));
    EXPECT_EQ(node, 2);
    // Node 4 of three is refused, and the output is set to 0.
    EXPECT_TRUE(Refused(auto_.GetNodeDeflection(4, &v)));
    EXPECT_EQ(v, 0.0);
}

TEST_F(Results, AnIncompleteRunStillAnswersAtNodes)
{
    NodePile({0, -1});
    // Termination code 4: the maxima are refused, while node values still answer.
    AddIncrement({{0.02, 0, 0, 0, 0}, {0.01, 0, 0, 0, 0}}, 4);
    double v = 0;
    EXPECT_TRUE(Refused(auto_.GetMaxDeflection(&v)));
    ASSERT_TRUE(Ok(auto_.GetNodeDeflection(1, &v)));
    // 0.02 m read in the default mm is 20.
    EXPECT_DOUBLE_EQ(v, 20.0); // mm
}

TEST_F(Results, MomentsAndShearsCountBothSidesOfASteppedNode)
{
    NodePile({0, -1, -2});
    // Node 2 carries an applied moment of 20 kNm where the moment is 35.
    AddIncrement({{0, 10e3, 0, 0, 0}, {0, 35e3, 1e3, 1e3, 20e3}, {0, -30e3, 5e3, 0, 0}});
    double v = 0;
    ASSERT_TRUE(Ok(auto_.GetNodeMoment(2, 0, &v)));
    EXPECT_DOUBLE_EQ(v, 35.0);
    ASSERT_TRUE(Ok(auto_.GetNodeMoment(2, 1, &v)));
    // Below node 2 the moment is 35 - 20 = 15 kNm.
    EXPECT_DOUBLE_EQ(v, 15.0);
    ASSERT_TRUE(Ok(auto_.GetNodeShear(3, 0, &v)));
    EXPECT_DOUBLE_EQ(v, 5.0);
    // Any side but 0 reads below the node: node 3's shear below is 0.
    ASSERT_TRUE(Ok(auto_.GetNodeShear(3, 7, &v)));
    EXPECT_DOUBLE_EQ(v, 0.0);
    std::int16_t node = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxMomentNode(&node)));
    // |35| exceeds |30| and |10|, so node 2 has the extreme.
    EXPECT_EQ(node, 2);
    ASSERT_TRUE(Ok(auto_.GetMaxShearNode(&node)));
    EXPECT_EQ(node, 3);
    ASSERT_TRUE(Ok(auto_.GetMaxShearLevel(&v)));
    EXPECT_EQ(v, -2.0);
    ASSERT_TRUE(Ok(auto_.GetMaxMomentLevel(&v)));
    EXPECT_EQ(v, -1.0);

    // The moment below node 2 alone makes it the extreme.
    Model().m_vResults.clear();
    // Below node 2: 5 - (-40) = 45 kNm, above the -30 at node 3.
    AddIncrement({{0, 10e3, 0, 0, 0}, {0, 5e3, 0, 0, -40e3}, {0, -30e3, 0, 0, 0}});
    ASSERT_TRUE(Ok(auto_.GetMaxMomentNode(&node)));
    EXPECT_EQ(node, 2);
}

TEST_F(Results, EnvelopeExtremesPreferTheNegativeOnATie)
{
    NodePile({0, -1});
    // Moments of 50 and -50 tie; the negative one is given. The shears 3 and -1 have no tie, so 3
    // is given.
    AddIncrement({{0, 50e3, 3e3, 3e3, 0}, {0, -50e3, -1e3, -1e3, 0}});
    double v = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxMoment(&v)));
    EXPECT_DOUBLE_EQ(v, -50.0);
    ASSERT_TRUE(Ok(auto_.GetMaxShear(&v)));
    EXPECT_DOUBLE_EQ(v, 3.0);
    std::int16_t node = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxMomentNode(&node)));
    EXPECT_EQ(node, 2);
}

// Both sides of every node count, also where the step of the shear happens to cancel the
// step of the moment in the sum |shear above - shear below + moment step|: the moment of
// 100 kNm just below the head is the extreme.
TEST_F(Results, TheMomentBelowANodeCountsWhateverTheShearStep)
{
    NodePile({0, -1});
    // At node 1 the moment is 0 and the step -100e3, so the moment below is 0 - (-100e3) = 100e3,
    // the extreme.
    AddIncrement({{0, 0, 0, -100e3, -100e3}, {0, 60e3, -90e3, -90e3, 0}});
    double v = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxMoment(&v)));
    EXPECT_DOUBLE_EQ(v, 100.0);
    std::int16_t node = 0;
    ASSERT_TRUE(Ok(auto_.GetMaxMomentNode(&node)));
    EXPECT_EQ(node, 1);
    ASSERT_TRUE(Ok(auto_.GetMaxShear(&v)));
    // The shear below node 1, -100 kN, is the extreme shear.
    EXPECT_DOUBLE_EQ(v, -100.0);
}

// Under every condition of the pile's head the methods give the extremes of the stored
// profile and the level of their node, the moment just below a node (where it steps)
// included.
TEST_F(Results, EveryHeadConditionGivesTheExtremesOfTheStoredProfile)
{
    TempDir dir;
    const std::vector<XebTest::HeadCondition> cases =
        XebTest::AnalysedHeadConditions(std::filesystem::path(dir / ""));
    // Five head conditions, each analysed and saved in dir.
    ASSERT_EQ(cases.size(), 5u);
    for (const XebTest::HeadCondition& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::int16_t status = 5;
        ASSERT_TRUE(Ok(auto_.Open(c.path.string(), &status)));
        const Vexal::Data::CUnit& u = Model().Units();
        const auto& nodes = Model().m_vNodes;
        // A 0-based node's level in the user's length unit.
        auto level = [&](int j)
        { return nodes[static_cast<std::size_t>(j)].GetLevel() * u.Conversion(DIM_LENGTH); };
        double v = 0;
        ASSERT_TRUE(Ok(auto_.GetMaxMoment(&v)));
        EXPECT_DOUBLE_EQ(v, c.moment * u.Conversion(DIM_MOMENT));
        ASSERT_TRUE(Ok(auto_.GetMaxShear(&v)));
        EXPECT_DOUBLE_EQ(v, c.shear * u.Conversion(DIM_FORCE));
        ASSERT_TRUE(Ok(auto_.GetMaxDeflection(&v)));
        EXPECT_DOUBLE_EQ(v, c.deflection * u.Conversion(DIM_DISPLACEMENT));
        std::int16_t node = 0;
        ASSERT_TRUE(Ok(auto_.GetMaxMomentNode(&node)));
        // The stored node indexes are 0-based; the methods answer 1-based.
        EXPECT_EQ(node, c.momentNode + 1);
        ASSERT_TRUE(Ok(auto_.GetMaxMomentLevel(&v)));
        EXPECT_DOUBLE_EQ(v, level(c.momentNode));
        ASSERT_TRUE(Ok(auto_.GetMaxShearNode(&node)));
        EXPECT_EQ(node, c.shearNode + 1);
        ASSERT_TRUE(Ok(auto_.GetMaxDeflectionLevel(&v)));
        EXPECT_DOUBLE_EQ(v, level(c.deflectionNode));
    }
}

TEST_F(Results, WithoutResultsOrNodeResultsEveryResultMethodIsRefused)
{
    NodePile({0, -1});
    double v = 0;
    std::int16_t n = 0;
    // Round 0 has no increments; round 1 has one increment without node results.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(Refused(auto_.GetMaxDeflection(&v)));
        EXPECT_TRUE(Refused(auto_.GetMaxMoment(&v)));
        EXPECT_TRUE(Refused(auto_.GetMaxShear(&v)));
        EXPECT_TRUE(Refused(auto_.GetNodeMoment(1, 0, &v)));
        EXPECT_TRUE(Refused(auto_.GetMaxMomentNode(&n)));
        EXPECT_TRUE(Refused(auto_.GetMaxRotationLevel(&v)));
        Model().m_vResults.emplace_back(); // an increment without node results
    }
    // Node results beyond the node list (nodes changed after the run).
    Model().m_vResults.clear();
    // Three node results for two nodes: the level of the third cannot be found.
    AddIncrement({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0.5, 0, 0, 0, 0}});
    EXPECT_TRUE(Refused(auto_.GetMaxDeflectionLevel(&v)));
    // DeleteResults clears every increment.
    ASSERT_TRUE(Ok(auto_.DeleteResults()));
    EXPECT_TRUE(Model().m_vResults.empty());
}

namespace
{

// A copy of a bundled example opened under feet, kips, pounds per square foot and inches.
class UsExample : public AutoFixture
{
protected:
    // Copies the example into the test's folder so saves never touch the bundled file, then sets
    // feet, kips and psf. The displacement unit stays the file's.
    void OpenExample(const std::string& name)
    {
        std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/" + name, dir / name);
        std::int16_t status = 5;
        ASSERT_TRUE(Ok(auto_.Open(dir / name, &status)));
        ASSERT_TRUE(Ok(auto_.SetLengthUnit("ft")));
        ASSERT_TRUE(Ok(auto_.SetForceUnit("kip")));
        ASSERT_TRUE(Ok(auto_.SetStressUnit("psf")));
    }
    TempDir dir;
};

// The example was analysed with displacements in mm, and its iteration lines hold the
// largest incremental displacement in mm. In inches, the figures the report shows stay the
// same lengths, and so they do in the file saved and opened again.
TEST_F(UsExample, IterationFiguresKeepTheirLengthsWhenTheDisplacementUnitChanges)
{
    OpenExample("bored-concrete-sand.xbw");
    // Analysed in mm and saved: the figures come from the file's iteration lines.
    ASSERT_TRUE(Ok(auto_.Analyse()));
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "mm.xbw")));
    std::int16_t opened = 5;
    ASSERT_TRUE(Ok(auto_.Open(dir / "mm.xbw", &opened)));
    std::string unit;
    ASSERT_TRUE(Ok(auto_.GetDisplacementUnit(&unit)));
    ASSERT_EQ(unit, "mm");
    ASSERT_FALSE(Model().m_vResults.empty());
    ASSERT_TRUE(Model().m_vResults.front().m_vIterations.empty());
    auto figures = [&]
    {
        const XebData& m = Model();
        return m.m_vResults.front().IterationFigures(m.Units().Conversion(DIM_DISPLACEMENT));
    };
    const std::vector<RuzIterationFigures> mm = figures();
    ASSERT_FALSE(mm.empty());
    ASSERT_GT(std::fabs(mm.back().maxIncrementalDisp), 1e-4); // shown as a non-zero figure

    ASSERT_TRUE(Ok(auto_.SetDisplacementUnit("in")));
    // After the switch to inches, the test expects the same numbers as in mm, to 1e-12.
    const std::vector<RuzIterationFigures> in = figures();
    ASSERT_EQ(in.size(), mm.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(in[i].maxIncrementalDisp, mm[i].maxIncrementalDisp, 1e-12) << i;
    // Saved in inches and read back: the lines are in the file's unit.
    ASSERT_TRUE(Ok(auto_.SaveAs(dir / "inches.xbw")));
    std::int16_t status = 5;
    ASSERT_TRUE(Ok(auto_.Open(dir / "inches.xbw", &status)));
    const std::vector<RuzIterationFigures> back = figures();
    ASSERT_EQ(back.size(), mm.size());
    for (size_t i = 0; i < back.size(); ++i) // every figure kept
        EXPECT_NEAR(back[i].maxIncrementalDisp, mm[i].maxIncrementalDisp,
                    1e-9 * std::fabs(mm[i].maxIncrementalDisp))
            << i;
}

// A refusal of the node generator is the answer of GenerateNodes, with the generator's
// reason; the nodes stay as they were. Edits that regenerate on their way still succeed.
TEST_F(UsExample, GenerateNodesRefusedByTheGeneratorFailsWithItsReason)
{
    OpenExample("bored-concrete-sand.xbw");
    const std::vector<RuzXebPile> nodes = Model().m_vNodes;
    ASSERT_GT(nodes.size(), 4u);
    // A node limit of 4, below the example's node count, so the generator refuses.
    Model().m_General.m_nMaxNodes = 4;
    const AutoResult r = auto_.GenerateNodes();
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("limit"), std::string::npos) << r.reason;
    EXPECT_EQ(Model().m_vNodes, nodes);
    double toe = 0;
    ASSERT_TRUE(Ok(auto_.GetPileToeLevel(&toe)));
    // Setting the toe to the level it already has succeeds and leaves the nodes as they were.
    EXPECT_TRUE(Ok(auto_.SetPileToeLevel(toe)));
    EXPECT_EQ(Model().m_vNodes, nodes);

    // With a limit of 200 the generator runs.
    Model().m_General.m_nMaxNodes = 200;
    EXPECT_TRUE(Ok(auto_.GenerateNodes()));
}

// The generator and the analysis take one node limit: a spacing that needs more nodes
// than an analysis takes is refused by GenerateNodes with the count, the spacing in the
// user's length unit and the limit, however many the general data allows; the nodes stay,
// and the model still analyses.
TEST_F(UsExample, GenerateNodesRefusesWhatTheAnalysisWouldRefuse)
{
    OpenExample("steel-pipe-soft-clay.xbw");
    const std::vector<RuzXebPile> nodes = Model().m_vNodes;
    Model().m_General.m_nMaxNodes = 10000;
    // A spacing of 0.0035 m, shown as 0.0114829 ft, needs more than the 5000 nodes an analysis
    // takes.
    Model().m_General.m_dMaxNodeSpacing = 0.0035;
    const AutoResult r = auto_.GenerateNodes();
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("A maximum node spacing of 0.0114829 ft needs "), std::string::npos)
        << r.reason;
    EXPECT_NE(r.reason.find(" nodes; an analysis takes at most 5000 nodes."), std::string::npos)
        << r.reason;
    // The refused generator leaves the nodes, and the model still analyses.
    EXPECT_EQ(Model().m_vNodes, nodes);
    EXPECT_TRUE(Ok(auto_.Analyse()));
}

TEST_F(AutoFixture, AnalyseTellsTheCallerWhichIncrementDidNotConverge)
{
    std::int16_t status = 0;
    ASSERT_TRUE(
        Ok(auto_.Open(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw", &status)));
    // A head force a hundred times the example's: the pile gives way part way.
    Model().m_vLoads[0].SetForce(100.0 * Model().m_vLoads[0].GetForce());
    // The test expects termination code 4 and the words "did not converge" in the reason.
    const AutoResult r = auto_.Analyse();
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("did not converge"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("termination code 4"), std::string::npos) << r.reason;
    // The results stay for the caller to inspect.
    EXPECT_FALSE(Model().m_vResults.empty());
}

// A run that stops in its first increment leaves no results: the caller reads why first,
// not after the iteration lines the run wrote before it gave up.
TEST_F(AutoFixture, AnAnalyseThatLeavesNoResultsSaysWhyBeforeTheRunsOwnLines)
{
    std::int16_t status = 0;
    ASSERT_TRUE(
        Ok(auto_.Open(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw", &status)));
    // With a single increment, a stop in it leaves no results.
    Model().m_General.m_nIncrements = 1;
    // Forty times the example's head force: the deflection limit, after 63 iterations.
    Model().m_vLoads[0].SetForce(40.0 * Model().m_vLoads[0].GetForce());
    const AutoResult r = auto_.Analyse();
    EXPECT_TRUE(Refused(r));
    const std::string first = "the analysis produced no results; Increment 1: termination code ";
    EXPECT_EQ(r.reason.rfind(first, 0), 0u) << r.reason;
    // The run's iteration lines (tab-separated figures) come after the reason.
    const auto reasonEnd = r.reason.find(';', first.size());
    ASSERT_NE(reasonEnd, std::string::npos) << r.reason;
    ASSERT_NE(r.reason.find('\t'), std::string::npos) << r.reason;
    EXPECT_GT(r.reason.find('\t'), reasonEnd) << r.reason;
}

} // namespace

namespace
{

TEST_F(AutoFixture, ACountBeyondTheInterfacesIntegerIsRefusedNotWrapped)
{
    // 100000 nodes do not fit the interface's 16-bit count.
    Model().m_vNodes.resize(100000);
    std::int16_t count = 7;
    const AutoResult r = auto_.GetNumNodes(&count);
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("100000"), std::string::npos) << r.reason;
    // The refused count is written as 0.
    EXPECT_EQ(count, 0);
    // 32767 is the largest count that fits.
    Model().m_vNodes.resize(32767);
    ASSERT_TRUE(Ok(auto_.GetNumNodes(&count)));
    EXPECT_EQ(count, 32767);

    // The increment count, at the int maximum, is refused the same way.
    Model().m_General.m_nIncrements = 2147483647;
    EXPECT_TRUE(Refused(auto_.GetNumIncrements(&count)));
}

} // namespace

namespace
{

TEST_F(AutoFixture, AFileReadInPartIsReportedAndNeverSavedOver)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs apart.
    const fs::path dir = fs::temp_directory_path() / ("xeb_part_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The sand example cut inside its loads module.
    std::ifstream in(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw");
    std::string text, line;
    // The first 30 lines cut the example inside its loads module.
    for (int i = 0; i < 30 && std::getline(in, line); ++i)
        text += line + "\n";
    const fs::path part = dir / "part.xbw";
    std::ofstream(part) << text;

    std::int16_t status = -5;
    ASSERT_TRUE(Ok(auto_.Open(part.string(), &status)));
    // Status 1 means the file was read only in part.
    EXPECT_EQ(status, 1);
    const AutoResult saved = auto_.Save();
    EXPECT_TRUE(Refused(saved));
    EXPECT_NE(saved.reason.find("only in part"), std::string::npos) << saved.reason;
    std::ifstream back(part);
    // The refused Save leaves the cut file byte-for-byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), text);
    // SaveAs to another path is taken.
    EXPECT_TRUE(Ok(auto_.SaveAs((dir / "rest.xbw").string())));
    fs::remove_all(dir);
}

} // namespace

namespace
{

TEST_F(AutoFixture, AFailedSaveSaysWhy)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("xeb_why_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A named pipe where the model file would go.
    ASSERT_EQ(::mkfifo((dir / "pipe.xbw").c_str(), 0600), 0);
    AutoResult r = auto_.SaveAs((dir / "pipe.xbw").string());
    EXPECT_TRUE(Refused(r));
    // The save is refused as "not a regular file", and the pipe stays in place.
    EXPECT_NE(r.reason.find("not a regular file"), std::string::npos) << r.reason;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.xbw"));
    // Missing folders give the system's own error text.
    r = auto_.SaveAs((dir / "no" / "such" / "m.xbw").string());
    EXPECT_TRUE(Refused(r));
    EXPECT_NE(r.reason.find("No such file or directory"), std::string::npos) << r.reason;
    fs::remove_all(dir);
}

} // namespace
