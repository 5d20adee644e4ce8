// The results of an automation model go with the input that made them: a call that
// changes what an analysis reads drops them once it has made its change, a refused call
// changes nothing (results included), and what no analysis reads (titles, units, views,
// files, exports, getters) keeps them.
#include "AutoFixture.h"
#include "DocExample.h"
#include "app/automation/AutoMethods.h"
#include "tests/document/FileText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

using namespace Xeb;
using namespace XebAutoTest;
using namespace Vexal::Data;

namespace
{

using V = std::vector<AutoValue>;
using S = std::int16_t;

// The example of the docs, analysed: 100 kN at the head of a pile of 61 nodes.
class InputAfterAnalyse : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Analysed()); }
    void Analysed()
    {
        for (const ScriptCall& c : DocExampleScript(dir / "pile.xbw"))
            ASSERT_TRUE(Ok(Call(c.method, c.args))) << c.method;
        ASSERT_TRUE(Model().HasResults());
    }
    AutoResult Call(const std::string& method, const V& args)
    {
        std::vector<AutoValue> out;
        const AutoMethod* m = FindAutoMethod(method);
        if (!m) return AutoResult::Failure("no method " + method);
        return m->call(object, args, out);
    }
    XebData& Model() { return host.Find(object.Document())->Model(); }

    TempDir dir;
    CHeadlessAutomationHost host;
    CXebAuto object{host};
};

} // namespace

// A script that changes the load of an analysed model finds no result of the old load:
// the getters refuse, the curve exports refuse, the reports and the saved file hold none.
TEST_F(InputAfterAnalyse, AnInputChangeAfterAnalyseLeavesNoResultToReadExportOrSave)
{
    ASSERT_TRUE(Ok(Call("DeleteAllLoads", {})));
    ASSERT_TRUE(Ok(Call("AddNodeLoad", V{S{1}, 300.0, 0.0, 0.0})));
    EXPECT_FALSE(Model().HasResults());

    double v = 0;
    S node = 0;
    for (const AutoResult& r :
         {object.GetMaxDeflection(&v), object.GetMaxMoment(&v), object.GetMaxShear(&v),
          object.GetNodeDeflection(1, &v), object.GetNodeMoment(1, 0, &v),
          object.GetMaxMomentNode(&node), object.GetMaxMomentLevel(&v)})
    {
        EXPECT_TRUE(Refused(r));
        EXPECT_NE(r.reason.find("no results"), std::string::npos) << r.reason;
    }
    for (const AutoResult& r : {object.ExportResultCurve(dir / "moment.cur", 0, 1),
                                object.ExportPYCurve(dir / "py.cur", 0)})
    {
        EXPECT_TRUE(Refused(r));
        EXPECT_NE(r.reason.find("no results"), std::string::npos) << r.reason;
    }
    // The reports still write the input; they show no increment.
    ASSERT_TRUE(Ok(object.ExportTabularOutput(dir / "results.txt")));
    ASSERT_TRUE(Ok(object.ExportTextOutput(dir / "all.txt")));
    EXPECT_EQ(Slurp(dir / "results.txt").find("Output for load increment"), std::string::npos);
    EXPECT_EQ(Slurp(dir / "all.txt").find("Output for load increment"), std::string::npos);

    // Saved in both forms: the 300 kN load and no results module.
    ASSERT_TRUE(Ok(Call("SaveAs", V{dir / "after.xbw"})));
    ASSERT_TRUE(Ok(Call("SaveAs", V{dir / "after.json"})));
    EXPECT_EQ(Slurp(dir / "after.xbw").find("MODULE 206200 "), std::string::npos);
    EXPECT_EQ(Slurp(dir / "after.json").find("\"XebResults\""), std::string::npos);
    for (const char* saved : {"after.xbw", "after.json"})
    {
        SCOPED_TRACE(saved);
        S status = -1;
        ASSERT_TRUE(Ok(object.Open(dir / saved, &status)));
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(Model().HasResults());
        ASSERT_EQ(Model().m_vLoads.size(), 1u);
        EXPECT_DOUBLE_EQ(Model().m_vLoads[0].GetForce(), 300e3);
        EXPECT_TRUE(Refused(object.GetMaxDeflection(&v)));
    }
}

// Each method that changes what an analysis reads, on an analysed model: refused, it keeps
// the results as it keeps the rest; done, it drops them. The methods of the other input
// mode and of the other soil model are refused here and keep them.
TEST_F(InputAfterAnalyse, EveryInputMethodDropsTheResultsOnceItHasMadeItsChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const V curve(12, AutoValue{0.0});
    V setCurve = curve;
    setCurve.insert(setCurve.begin(), AutoValue{S{1}});
    const std::string importText = dir / "import.txt";
    {
        std::ofstream out(importText, std::ios::binary);
        for (const char* l : {"h",
                              "J",
                              "T",
                              "S",
                              "C",
                              "",
                              "",
                              "1",
                              "1",
                              "1",
                              "1",
                              "FALSE",
                              "",
                              "",
                              "100",
                              "0.01",
                              "1",
                              "1",
                              "2",
                              "",
                              "",
                              "1",
                              "2",
                              "1",
                              "0",
                              "1",
                              "0",
                              "0",
                              "",
                              "",
                              "P\t1\t1000000",
                              "",
                              "",
                              "0\t1",
                              "-10\t1",
                              "",
                              "",
                              "1\t10000\t20\t0\t30\t3\t9\t50\t0\t1",
                              "",
                              "",
                              "",
                              "",
                              "1\t100\t0\t0\t1\t1"})
            out << l << '\n';
    }
    const struct
    {
        const char* method;
        std::optional<V> done;    // arguments of a call that changes the input
        std::optional<V> refused; // arguments of a call that is refused
    } rows[] = {
        {"SetSoilModel", V{S{2}}, V{S{7}}},
        {"SetSoilEFactor", V{0.9}, std::nullopt},
        {"SetIncrementType", V{S{1}}, V{S{3}}},
        {"SetNumIncrements", V{S{2}}, std::nullopt},
        {"SetAnalysisType", V{S{1}}, V{S{2}}},
        {"SetMaxIterations", V{S{60}}, V{S{0}}},
        {"SetDisplacementTolerance", V{0.01}, V{0.0}},
        {"SetPressureTolerance", V{0.5}, V{-1.0}},
        {"SetDampingCoefficient", V{0.5}, V{0.0}},
        {"SetMaxIncrementalDisplacement", V{500.0}, V{nan}},
        {"DeleteAllNodes", V{}, std::nullopt},
        {"AddNode", V{-31.0, S{1}}, V{-31.0, S{2}}},
        {"SetNodeSection", V{S{2}, S{1}}, V{S{62}, S{1}}},
        {"DeleteNode", V{S{61}}, V{S{62}}},
        {"AddNodeLoad", V{S{1}, 300.0, 0.0, 0.0}, V{S{62}, 300.0, 0.0, 0.0}},
        {"AddNodeLoadWithType", V{S{1}, 1.0, 0.0, 0.0, S{2}, S{2}},
         V{S{0}, 1.0, 0.0, 0.0, S{2}, S{2}}},
        {"SetNodeLoad", V{S{1}, 50.0, 0.0, 0.0}, V{S{62}, 50.0, 0.0, 0.0}},
        {"DeleteLoad", V{S{1}}, V{S{2}}},
        {"DeleteAllLoads", V{}, std::nullopt},
        {"SetSection", V{S{1}, std::string("P"), 0.0, 1.2, 2e6},
         V{S{3}, std::string("P"), 0.0, 1.2, 2e6}},
        {"DeleteAllSections", V{}, std::nullopt},
        {"SetSoilAtNode", V{S{1}, 20000.0, 20.0, 50.0, 0.0}, V{S{62}, 20000.0, 20.0, 50.0, 0.0}},
        {"SetSoilE", V{S{1}, 20000.0}, V{S{2}, 20000.0}},
        {"SetSoilCohesion", V{S{1}, 60.0}, V{S{2}, 60.0}},
        {"SetSoilFrictionAngle", V{S{1}, 20.0}, V{S{2}, 20.0}},
        {"SetSoilCohesionGradient", V{S{1}, 1.0}, V{S{2}, 1.0}},
        {"SetSoilKq", V{S{1}, 2.0}, V{S{2}, 2.0}},
        {"SetSoilKc", V{S{1}, 8.0}, V{S{2}, 8.0}},
        {"DeleteSoil", V{S{1}}, V{S{2}}},
        {"DeleteAllSoils", V{}, std::nullopt},
        {"AddPYCurve", std::nullopt, curve},
        {"SetPYCurve", std::nullopt, setCurve},
        {"DeleteAllPYCurves", std::nullopt, V{}},
        {"SetWaterPoint", V{0.0, 0.0, 10.0}, std::nullopt},
        {"DeleteWaterPoint", std::nullopt, V{S{1}}},
        {"DeleteAllWaterPoints", V{}, std::nullopt},
        {"AddRestraintAtNode", V{S{61}, 1e5, 0.0}, V{S{62}, 1e5, 0.0}},
        {"SetRestraintAtNode", std::nullopt, V{S{1}, S{61}, 1e5, 0.0}},
        {"DeleteRestraint", std::nullopt, V{S{1}}},
        {"AddModificationFactor", V{-2.0, 0.5}, V{nan, 0.5}},
        {"SetModificationFactor", std::nullopt, V{S{1}, -2.0, 0.5}},
        {"DeleteModificationFactor", std::nullopt, V{S{1}}},
        {"ImportData", V{importText}, V{dir / "missing.txt"}},
        // Input by level: refused on a pile entered by node.
        {"SetPileToeLevel", std::nullopt, V{-20.0}},
        {"AddLoadAtLevel", std::nullopt, V{0.0, 10.0, 0.0, 0.0}},
        {"AddRestraintAtLevel", std::nullopt, V{-30.0, 1.0, 0.0}},
        {"AddSoilLayer", std::nullopt, V{0.0, 1.0, 1.0, 1.0, 0.0}},
        {"AddPilePropertyLevel", std::nullopt, V{0.0, S{1}}},
        {"DeleteAllPilePropertyLevels", std::nullopt, V{}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.method);
        if (!Model().HasResults()) ASSERT_NO_FATAL_FAILURE(Analysed());
        if (row.refused)
        {
            EXPECT_TRUE(Refused(Call(row.method, *row.refused)));
            EXPECT_TRUE(Model().HasResults());
        }
        if (row.done)
        {
            EXPECT_TRUE(Ok(Call(row.method, *row.done)));
            EXPECT_FALSE(Model().HasResults());
        }
    }
}

// The by-level methods on a pile entered by level: each drops the results, and so does
// GenerateNodes when it changes the nodes; when the nodes stay as they were, it keeps them.
TEST_F(InputAfterAnalyse, ByLevelEditsDropTheResultsAndGenerateNodesWhenItChangesTheNodes)
{
    const std::string file = dir / "by-level.xbw";
    std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/steel-pipe-soft-clay.xbw",
                               file);
    // Opened, with a restraint, its nodes made from its levels and analysed.
    const auto open = [&]
    {
        S status = -1;
        ASSERT_TRUE(Ok(object.Close()));
        ASSERT_TRUE(Ok(object.Open(file, &status)));
        ASSERT_FALSE(Model().IsInputByNode());
        if (Model().m_vRestraints.empty())
            ASSERT_TRUE(Ok(Call("AddRestraintAtLevel", V{-10.0, 1.0, 0.0})));
        ASSERT_TRUE(Ok(Call("GenerateNodes", {})));
        ASSERT_TRUE(Ok(Call("Analyse", {})));
        ASSERT_TRUE(Model().HasResults());
    };
    ASSERT_NO_FATAL_FAILURE(open());
    // The nodes follow the levels already: nothing changes.
    ASSERT_TRUE(Ok(Call("GenerateNodes", {})));
    EXPECT_TRUE(Model().HasResults());
    // A level moved under the object (as the desktop's table would): the nodes change.
    Model().m_vPileLevels.back().SetLevel(Model().m_vPileLevels.back().GetLevel() - 1.0);
    ASSERT_TRUE(Ok(Call("GenerateNodes", {})));
    EXPECT_FALSE(Model().HasResults());

    const struct
    {
        const char* method;
        V args;
    } rows[] = {
        {"SetPileToeLevel", V{-25.0}},
        {"AddLoadAtLevel", V{0.0, 10.0, 0.0, 0.0}},
        {"SetLoadAtLevel", V{S{1}, 0.0, 10.0, 0.0, 0.0}},
        {"AddRestraintAtLevel", V{-10.0, 1.0, 0.0}},
        {"SetRestraintStiffness", V{S{1}, 1.0, 0.0}},
        {"AddSoilLayer", V{-30.0, 1000.0, 18.0, 10.0, 0.0}},
        {"SetSoilLayer", V{S{1}, 0.0, 1000.0, 18.0, 10.0, 0.0}},
        {"AddPilePropertyLevel", V{-5.0, S{1}}},
        {"SetPilePropertyLevel", V{S{1}, 0.0, S{1}}},
        {"DeletePilePropertyLevel", V{S{1}}},
        {"DeleteAllPilePropertyLevels", V{}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.method);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_TRUE(Ok(Call(row.method, row.args)));
        EXPECT_FALSE(Model().HasResults());
    }
}

// Titles, units, views, files, exports and getters are read by no analysis: the results
// stay, and an analysis afresh makes the same ones.
TEST_F(InputAfterAnalyse, WhatNoAnalysisReadsKeepsTheResults)
{
    const std::vector<RuzXebResult> before = Model().m_vResults;
    double v = 0;
    S n = 0;
    std::string label;
    const std::pair<const char*, std::function<AutoResult()>> calls[] = {
        {"SetJobNumber", [&] { return object.SetJobNumber("J"); }},
        {"SetJobTitle", [&] { return object.SetJobTitle("T"); }},
        {"SetInitials", [&] { return object.SetInitials("I"); }},
        {"SetSubTitle", [&] { return object.SetSubTitle("S"); }},
        {"SetCalcHeading", [&] { return object.SetCalcHeading("C"); }},
        {"SetNotes", [&] { return object.SetNotes("N"); }},
        {"SetLengthUnit", [&] { return object.SetLengthUnit("ft"); }},
        {"SetDisplacementUnit", [&] { return object.SetDisplacementUnit("in"); }},
        {"SetStressUnit", [&] { return object.SetStressUnit("psf"); }},
        {"SetForceUnit", [&] { return object.SetForceUnit("kip"); }},
        {"UpdateViews", [&] { return object.UpdateViews(); }},
        {"Reserved", [&] { return object.Reserved(); }},
        {"ExportTabularOutput", [&] { return object.ExportTabularOutput(dir / "r.txt"); }},
        {"ExportResultCurve", [&] { return object.ExportResultCurve(dir / "m.cur", 0, 1); }},
        {"SaveAs", [&] { return object.SaveAs(dir / "kept.xbw"); }},
        {"GetNumNodes", [&] { return object.GetNumNodes(&n); }},
        {"GetMaxDeflection", [&] { return object.GetMaxDeflection(&v); }},
        {"GetMaxMomentLevel", [&] { return object.GetMaxMomentLevel(&v); }},
        {"GetNodeEI", [&] { return object.GetNodeEI(1, &v); }},
        {"GetLengthUnit", [&] { return object.GetLengthUnit(&label); }},
        {"GetNumIncrements", [&] { return object.GetNumIncrements(&n); }},
    };
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Ok(call()));
        ASSERT_EQ(Model().m_vResults.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_TRUE(Model().m_vResults[k].m_vNodeResults == before[k].m_vNodeResults) << k;
    }
    EXPECT_NE(Slurp(dir / "kept.xbw").find("MODULE 206200 "), std::string::npos);
    ASSERT_TRUE(Ok(object.Analyse()));
    ASSERT_EQ(Model().m_vResults.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_TRUE(Model().m_vResults[k].m_vNodeResults == before[k].m_vNodeResults) << k;
}

// DeleteResults drops every result: no pushover point and no sand coefficient is left for
// Save As to write.
TEST_F(InputAfterAnalyse, DeleteResultsLeavesNothingOfTheResultsToSave)
{
    const std::string file = dir / "pushover.xbw";
    std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/pushover-bored-pile.xbw",
                               file);
    S status = -1;
    ASSERT_TRUE(Ok(object.Open(file, &status)));
    ASSERT_TRUE(Ok(object.Analyse()));
    // Sand coefficients as an analysis in API sand leaves them, one per node.
    Model().m_vApiSandCoeffs.resize(Model().m_vNodes.size());
    ASSERT_FALSE(Model().m_vPushoverResults.empty());
    ASSERT_TRUE(Ok(object.SaveAs(dir / "with.xbw")));
    const std::string with = Slurp(dir / "with.xbw");
    ASSERT_NE(with.find("MODULE 206180 "), std::string::npos);
    ASSERT_NE(with.find("MODULE 206130 "), std::string::npos);

    ASSERT_TRUE(Ok(object.DeleteResults()));
    EXPECT_FALSE(Model().HasResults());
    ASSERT_TRUE(Ok(object.SaveAs(dir / "without.xbw")));
    const std::string without = Slurp(dir / "without.xbw");
    for (const char* module : {"MODULE 206200 ", "MODULE 206180 ", "MODULE 206130 "})
        EXPECT_EQ(without.find(module), std::string::npos) << module;
}
