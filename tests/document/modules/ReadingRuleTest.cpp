// The reading rule of the data files, case by case from files the program writes: input is
// read as far as it goes and every default is named; results that are not whole are dropped;
// a text read that stops names every module it did not read.
//  - every member of every record of every module of the fully populated model, left out in
//    turn (JSON): the model opens whole, the member named (results: dropped; input: the
//    results set aside, made from other input);
//  - the analysed steel-pipe example with each member of each module's first record left
//    out, with records appended or removed by a script, and with its list of modules wrong:
//    each opens whole and is analysed through the batch tool's entry point wherever the
//    data checks let it;
//  - the populated model in the text form with a stored result that is not finite: every
//    module after the results is read;
//  - a text file whose levels cannot be read: the message names every module not read.
//  - one file of each kind a reader must take whole (a member left out, a record a script
//    added, another writer's file, an older version's file), analysed as the batch tool does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
#include "document/modules/XebDataModules.h"
#include "engine/nodegen/NodeGenerator.h"
#include "tests/document/TempFolder.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <rapidjson/document.h>

namespace Vexal::Data
{
namespace
{

namespace fs = std::filesystem;
using ModuleTest::Examples;
using ModuleTest::Joined;
using ModuleTest::SteelPipeJson;

bool IsResultsModule(const std::string& name)
{
    return name == "XebResults" || name == "PushoverResults" || name == "API21PYSandCoefficients";
}

// The modules whose records name a member left out: every module of input (the sections with
// their components, links, layouts and bar inputs, the materials, the units and the history
// among them). Only the schema's descriptor is read by its own rule.
bool NamesMissingMembers(const std::string& module)
{
    static const std::vector<std::string> named = {"Titles",
                                                   "FileHistory",
                                                   "Units",
                                                   "GeneralData",
                                                   "ConvergenceControl",
                                                   "SoilData",
                                                   "PartialFactors",
                                                   "WaterData",
                                                   "XebLevelsData",
                                                   "AppliedLoadsAndSoilDisplacements",
                                                   "MomentCurvatureData",
                                                   "NodeCoordinatesData",
                                                   "PushoverData",
                                                   "Restraints",
                                                   "SpecPYData",
                                                   "Surcharges",
                                                   "ModificationFactorsData",
                                                   "PileSectionData",
                                                   "ConcreteMaterial",
                                                   "RebarMaterial",
                                                   "SteelMaterialData"};
    return std::find(named.begin(), named.end(), module) != named.end();
}

// Counts that the reading does not use (the elements are the list): left out, nothing is told.
bool IsUnusedCount(const std::string& member)
{
    return member == "BarInputCount" || member == "NumPoints";
}

// One member of one record (or of an object inside it) to leave out.
struct Place
{
    std::string module;
    rapidjson::SizeType record;
    std::vector<std::string> path; // members and element numbers down to the member
    std::string Describe() const
    {
        std::string s = module + "[" + std::to_string(record) + "]";
        for (const std::string& p : path)
            s += "." + p;
        return s;
    }
};

// The members of v (a record or an object in it), and of the objects and of the first object
// element of the arrays inside it.
void CollectMembers(const rapidjson::Value& v, Place at, std::vector<Place>& out)
{
    if (!v.IsObject()) return;
    for (const auto& m : v.GetObject())
    {
        Place p = at;
        p.path.push_back(m.name.GetString());
        out.push_back(p);
        if (m.value.IsObject()) CollectMembers(m.value, p, out);
        if (m.value.IsArray() && !m.value.Empty() && m.value[0].IsObject())
        {
            Place element = p;
            element.path.push_back("0");
            CollectMembers(m.value[0], element, out);
        }
    }
}

std::vector<Place> EveryMember(const rapidjson::Value& modules, bool firstRecordOnly)
{
    std::vector<Place> places;
    for (const auto& module : modules.GetObject())
    {
        const std::string name = module.name.GetString();
        if (name == "JsonSchema" || !module.value.IsArray()) continue;
        const rapidjson::SizeType n = firstRecordOnly ? 1 : module.value.Size();
        for (rapidjson::SizeType r = 0; r < n && r < module.value.Size(); ++r)
            CollectMembers(module.value[r], Place{name, r, {}}, places);
    }
    return places;
}

// The document with the member at `place` taken out (every number as it was).
std::string WithoutMember(const std::string& json, const Place& place)
{
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(json.c_str());
    rapidjson::Value* v = &doc["XebDataFile"][0][place.module.c_str()][place.record];
    for (std::size_t i = 0; i + 1 < place.path.size(); ++i)
        v = v->IsArray() ? &(*v)[static_cast<rapidjson::SizeType>(std::stoi(place.path[i]))]
                         : &(*v)[place.path[i].c_str()];
    EXPECT_TRUE(v->RemoveMember(place.path.back().c_str())) << place.Describe();
    return ModuleTest::JsonText(doc);
}

// The file analysed as the batch tool does: opened whole, and analysed unless the data
// checks refuse the model. True when it was analysed; `said` gets the tool's log.
bool ExpectAnalysedLikeTheBatchTool(const std::string& json, const std::string& what,
                                    std::string* said = nullptr)
{
    const TempFolder folder;
    const fs::path path = folder.path / "edited.json";
    std::ofstream(path, std::ios::binary) << json;
    std::ostringstream log;
    const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), log);
    if (said) *said = log.str();
    EXPECT_NE(r.status, Xeb::AnalyseFileStatus::FileProblem) << what << "\n" << log.str();
    if (r.status == Xeb::AnalyseFileStatus::Refused) return false; // the data checks said why
    EXPECT_GT(r.increments, 0) << what << "\n" << log.str();
    EXPECT_FALSE(r.savedPath.empty()) << what << "\n" << log.str();
    return true;
}

TEST(JsonReadingRule, EveryMemberOfEveryRecordLeftOutOpensWholeAndIsNamed)
{
    XebData model;
    ModuleTest::Populate(model);
    const std::string json = ModuleTest::WriteToText(model, true);
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    const std::vector<Place> places = EveryMember(doc["XebDataFile"][0], false);
    ASSERT_GT(places.size(), 300u);
    int named = 0, dropped = 0;
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.Describe());
        XebData back;
        const XebFileResult result = ReadXebData(WithoutMember(json, place), true, back);
        const std::string all = Joined(result.messages);
        EXPECT_TRUE(result.ok) << all;
        EXPECT_FALSE(result.state.moduleFailed) << all;
        const std::string& member = place.path.back();
        if (IsResultsModule(place.module))
        {
            // Results without a member are not whole: all of them go, the model stays.
            EXPECT_TRUE(result.state.resultsFailed) << all;
            EXPECT_TRUE(back.m_vResults.empty() && back.m_vPushoverResults.empty() &&
                        back.m_vApiSandCoeffs.empty());
            EXPECT_NE(all.find("the results in the file are not whole"), std::string::npos);
            EXPECT_NE(all.find(member), std::string::npos) << all;
            EXPECT_EQ(back.m_vSections.size(), model.m_vSections.size());
            ++dropped;
            continue;
        }
        if (place.module == "NodeCoordinatesData" && member == "Level")
        {
            // A node without its level: the stored node results, at the nodes' levels, are
            // not this model's.
            EXPECT_TRUE(result.state.resultsFailed) << all;
            EXPECT_TRUE(back.m_vResults.empty());
            EXPECT_NE(all.find("Xeb Results: increment 1: the result of node"), std::string::npos)
                << all;
        }
        else if (place.module == "GeneralData" && member == "NumIncrements")
        {
            // The model plans one increment: the file's two are not its results.
            EXPECT_TRUE(result.state.resultsFailed) << all;
            EXPECT_TRUE(back.m_vResults.empty());
            EXPECT_NE(all.find("Xeb Results: 2 increments for the model's 1 increment"),
                      std::string::npos)
                << all;
        }
        else
        {
            EXPECT_FALSE(result.state.resultsFailed) << all;
            // Results stay beside the input they were made from; a member named as left to its
            // default sets them aside where an analysis reads it (every module but the titles,
            // the file history and the display units; of the titles, the program that wrote
            // the file, whose version decides whether its results stand), and the last message
            // says so.
            const bool noAnalysisReads =
                place.module == "FileHistory" || place.module == "Units" ||
                (place.module == "Titles" && member != "ProgramName" && member != "ProgramVersion");
            EXPECT_EQ(result.state.inputDiffers, !result.messages.empty() && !noAnalysisReads)
                << all;
            EXPECT_EQ(back.m_vResults.empty(), result.state.inputDiffers) << all;
            if (result.state.inputDiffers)
                EXPECT_EQ(
                    result.messages.back(),
                    "Warning reading data - the model differs from the input its results were "
                    "made from (above): its results were set aside: analyse it again.");
        }
        if (!NamesMissingMembers(place.module)) continue;
        if (IsUnusedCount(member))
        {
            EXPECT_TRUE(result.messages.empty()) << all;
            continue;
        }
        EXPECT_NE(all.find("Warning reading data - "), std::string::npos) << all;
        EXPECT_NE(all.find("\n" + member + ": "), std::string::npos) << all;
        ++named;
    }
    EXPECT_GT(named, 150);
    EXPECT_GT(dropped, 30);
}

TEST(JsonReadingRule, EachMemberLeftOutOfTheExampleOpensWholeAndIsAnalysed)
{
    const std::string& json = SteelPipeJson();
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    const std::vector<Place> places = EveryMember(doc["XebDataFile"][0], true);
    ASSERT_GT(places.size(), 80u);
    std::size_t analysed = 0;
    for (const Place& place : places)
        analysed += ExpectAnalysedLikeTheBatchTool(WithoutMember(json, place), place.Describe());
    // Most of the defaults pass the data checks (a pile without its width does not).
    EXPECT_GT(analysed, places.size() / 2);
}

// The steel-pipe example with its pile made of three sections, each over a length of its own:
// a composed concrete section with bars (its own concrete and rebar materials), a composed
// steel tube (its own steel) and the example's explicit section; display units of a US user.
std::string SectionsAndMaterialsJson()
{
    XebData model;
    ModuleTest::ReadAnalysedExample("steel-pipe-soft-clay.xbw", model);
    model.m_vResults.clear();
    model.m_vPushoverResults.clear();
    model.m_vApiSandCoeffs.clear();
    model.m_vConcreteMaterials = {Design::CMatConc("C40 own", 3.8e10, 4.0e7)};
    model.m_vRebarMaterials.push_back(Design::CMatRebar("B500 own", "H", 1, 1.95e11, 5.0e8, 0.05));
    const int rebar = static_cast<int>(model.m_vRebarMaterials.size());
    model.m_vSteelMaterials = {Design::CMatSteel("S355 own", 2.1e11, 3.55e8)};

    CSection concrete("Concrete with bars");
    concrete.SetMemberType(MemberComposed);
    CSecComp comp(CSecGeom::Circle(0.914), Design::MatConcrete, 1);
    std::vector<CBar> bars;
    for (int i = 0; i < 16; ++i)
    {
        const double a = 2.0 * 3.141592653589793 * i / 16;
        bars.push_back(CBar{{0.38 * std::cos(a), 0.38 * std::sin(a)}, 0.04, rebar});
    }
    comp.SetBars(bars);
    // The bars' group, as the generator leaves it beside them.
    CBarGroup ring(0.04, 16, 1, rebar, 'P', CBarGroup::DefCircle);
    ring.SetRefPoint(0, {0.0, 0.38});
    ring.SetTag("P1");
    CRebar general;
    general.AddGroup(ring);
    comp.SetGeneralRebar(general);
    concrete.AddComponent(comp);
    CSection steel("Steel tube");
    steel.SetMemberType(MemberComposed);
    steel.AddComponent(CSecComp(CSecGeom::Tube(0.914, 0.02), Design::MatSteel, 1));
    const RuzPileSect explicitSection = model.m_vSections.at(0);
    model.m_vSections = {RuzPileSect(concrete), RuzPileSect(steel), explicitSection};

    RuzXebPile level = model.m_vPileLevels.at(0);
    model.m_vPileLevels.clear();
    const std::pair<double, int> levels[] = {{1.0, 1}, {-5.0, 2}, {-11.0, 3}, {-19.0, 3}};
    for (const auto& [at, section] : levels)
    {
        level.SetLevel(at);
        level.SetSection(section);
        model.m_vPileLevels.push_back(level);
    }
    // The nodes of these levels, as the program makes them.
    EXPECT_TRUE(Vexal::Engine::GenerateNodes(model, nullptr));
    model.UpdateWidthAndEI();
    model.Units().SetUnitString(DIM_FORCE, "kip");
    model.Units().SetUnitString(DIM_LENGTH, "ft");
    return ModuleTest::WriteToText(model, true);
}

// A file analysed as the batch tool does, and what it gave: the open's messages and the
// results as the analysed file holds them (none when the run was refused).
struct Analysed
{
    Xeb::AnalyseFileStatus status = Xeb::AnalyseFileStatus::FileProblem;
    std::string log;
    std::vector<std::vector<std::pair<double, double>>> results; // per increment, per node
};

Analysed AnalyseLikeTheBatchTool(const std::string& json)
{
    const TempFolder folder;
    const fs::path path = folder.path / "sections.json";
    std::ofstream(path, std::ios::binary) << json;
    std::ostringstream log;
    const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), log);
    Analysed out{r.status, log.str(), {}};
    if (r.savedPath.empty()) return out;
    std::ifstream in(r.savedPath, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XebData back;
    EXPECT_TRUE(ReadXebData(saved, true, back).ok);
    for (const RuzXebResult& increment : back.m_vResults)
    {
        out.results.emplace_back();
        for (const RuzXebNodeResult& node : increment.m_vNodeResults)
            out.results.back().emplace_back(node.m_dDeflection.Value(), node.m_dMoment.Value());
    }
    return out;
}

// Each member of the sections (their components, bars, links and layouts), of each material,
// of the units and of the history left out in turn, and the file analysed as the batch tool
// does: the member is named among the open's messages, or the results are those of the whole
// file. The members that change the pile are named whatever the results.
TEST(JsonReadingRule, EachMemberOfTheSectionsMaterialsUnitsAndHistoryLeftOutIsNamedOrChangesNothing)
{
    const std::string json = SectionsAndMaterialsJson();
    const Analysed whole = AnalyseLikeTheBatchTool(json);
    ASSERT_EQ(whole.status, Xeb::AnalyseFileStatus::Sound) << whole.log;
    ASSERT_EQ(whole.results.size(), 10u);
    EXPECT_EQ(whole.log.find("Warning reading data"), std::string::npos) << whole.log;

    rapidjson::Document doc;
    doc.Parse(json.c_str());
    std::vector<Place> places;
    for (const char* module : {"PileSectionData", "ConcreteMaterial", "RebarMaterial",
                               "SteelMaterialData", "Units", "FileHistory"})
    {
        const rapidjson::Value& records = doc["XebDataFile"][0][module];
        ASSERT_TRUE(records.IsArray() && !records.Empty()) << module;
        for (rapidjson::SizeType r = 0; r < records.Size(); ++r)
            CollectMembers(records[r], Place{module, r, {}}, places);
    }
    ASSERT_GT(places.size(), 100u);
    // Left out, these change the pile (or what the user reads): they must be named.
    const std::vector<std::string> mustBeNamed = {
        "PileSectionData[0].Section.SecMemberType",
        "PileSectionData[0].Section.SecComponents",
        "PileSectionData[0].Section.SecComponents.0.SecOutline",
        "PileSectionData[0].Section.SecComponents.0.SecMaterialType",
        "PileSectionData[0].Section.SecComponents.0.SecBars",
        "PileSectionData[1].Section.SecComponents.0.SecMaterialNumber",
        "PileSectionData[2].Section.SecMemberType",
        "ConcreteMaterial[0].MatE",
        "RebarMaterial[" + std::to_string(doc["XebDataFile"][0]["RebarMaterial"].Size() - 1) +
            "].MatE",
        "SteelMaterialData[0].MatE",
        "Units[0].DisplayUnits",
        "FileHistory[0].HistoryDate"};
    // The pile uses each section and material: without these the results differ.
    const std::vector<std::string> changeThePile = {
        "PileSectionData[0].Section.SecComponents.0.SecBars", "ConcreteMaterial[0].MatE",
        "SteelMaterialData[0].MatE"};
    std::size_t named = 0, checked = 0, changed = 0;
    for (const Place& place : places)
    {
        const std::string what = place.Describe();
        SCOPED_TRACE(what);
        const Analysed edited = AnalyseLikeTheBatchTool(WithoutMember(json, place));
        EXPECT_NE(edited.status, Xeb::AnalyseFileStatus::FileProblem) << edited.log;
        const bool isNamed =
            edited.log.find("\n" + place.path.back() + ": missing") != std::string::npos;
        const bool isSame =
            edited.status == Xeb::AnalyseFileStatus::Sound && edited.results == whole.results;
        // (A count the reading does not use need not be named.)
        EXPECT_TRUE(isNamed || isSame || IsUnusedCount(place.path.back())) << edited.log;
        if (std::find(mustBeNamed.begin(), mustBeNamed.end(), what) != mustBeNamed.end())
        {
            EXPECT_TRUE(isNamed) << edited.log;
            ++checked;
        }
        if (std::find(changeThePile.begin(), changeThePile.end(), what) != changeThePile.end())
        {
            EXPECT_FALSE(isSame);
            ++changed;
        }
        named += isNamed;
    }
    EXPECT_EQ(checked, mustBeNamed.size());
    EXPECT_EQ(changed, changeThePile.size());
    // An explicit section's object without its member type, or holding only its name as a
    // converter writes it, stays explicit: its width and EI stand, and the pile is the same.
    std::string nameOnly;
    {
        rapidjson::Document edited;
        edited.Parse<rapidjson::kParseFullPrecisionFlag>(json.c_str());
        rapidjson::Value& section = edited["XebDataFile"][0]["PileSectionData"][2]["Section"];
        rapidjson::Value name(section["SecName"], edited.GetAllocator());
        section.SetObject();
        section.AddMember("SecName", name, edited.GetAllocator());
        nameOnly = ModuleTest::JsonText(edited);
    }
    for (const std::string& file :
         {WithoutMember(json, Place{"PileSectionData", 2, {"Section", "SecMemberType"}}), nameOnly})
    {
        const Analysed edited = AnalyseLikeTheBatchTool(file);
        EXPECT_EQ(edited.status, Xeb::AnalyseFileStatus::Sound) << edited.log;
        EXPECT_NE(edited.log.find("\nSecMemberType: missing; the field keeps its default 1"),
                  std::string::npos)
            << edited.log;
        EXPECT_EQ(edited.results, whole.results);
    }
    EXPECT_GT(named, places.size() / 2);
}

// A value read by the rule that leads to a refusal: the refusal names it beside its own
// reason (a composed section without its member type keeps the pile section's, explicit, with
// the file's width 0), so the user finds in the file what the refusal is about. Saved, the
// file holds what the model holds: no longer named.
TEST(JsonReadingRule, ARefusalThatFollowsFromAValueReadByTheRuleNamesIt)
{
    const std::string json = WithoutMember(
        SectionsAndMaterialsJson(), Place{"PileSectionData", 0, {"Section", "SecMemberType"}});
    const Analysed edited = AnalyseLikeTheBatchTool(json);
    ASSERT_EQ(edited.status, Xeb::AnalyseFileStatus::Refused) << edited.log;
    const std::string refusal = "ERROR: the file this model was read from did not give every "
                                "value as written; these were read by the file format's rule, "
                                "as its opening said: ";
    const auto at = edited.log.find(refusal);
    ASSERT_NE(at, std::string::npos) << edited.log;
    const std::string line = edited.log.substr(at, edited.log.find('\n', at) - at);
    EXPECT_NE(line.find("SecMemberType: missing; the field keeps its default 1"), std::string::npos)
        << line;

    XebData model;
    ASSERT_TRUE(ReadXebData(json, true, model).ok);
    EXPECT_FALSE(model.m_vReadByRule.empty());
    XebData saved;
    ASSERT_TRUE(ReadXebData(ModuleTest::WriteToText(model, true), true, saved).ok);
    EXPECT_TRUE(saved.m_vReadByRule.empty());
}

// A script's edits to an analysed file the program wrote: records appended or removed, the
// list of modules that no longer agrees with them, counts that are -1, missing or no count, a
// member deleted, a value given as text. Each is named, and the results are set aside (the model
// is not the input they were made from): the batch tool analyses afresh and says so. What no
// analysis reads (titles, file history, display units) and what names nothing this version
// reads (a member it does not know, a comment) is named and keeps the results. Modules in another
// order change nothing.
TEST(JsonReadingRule, RecordsAddedOrRemovedByAScriptAndWrongListsOpenWholeAndAreAnalysed)
{
    using Edit = std::function<void(rapidjson::Value & modules, rapidjson::Document & doc)>;
    const auto listed = [](rapidjson::Value& modules, const char* name) -> rapidjson::Value&
    {
        for (auto& entry : modules["JsonSchema"][0]["ModuleRecords"].GetArray())
            if (std::string(entry["Module"].GetString()) == name) return entry;
        ADD_FAILURE() << name << " is not listed";
        return modules["JsonSchema"][0]["ModuleRecords"][0];
    };
    const struct
    {
        const char* what;
        Edit edit;
        const char* told;
        bool resultsKept;
    } cases[] = {
        {"a load appended",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         {
             rapidjson::Value load(m["AppliedLoadsAndSoilDisplacements"][0], doc.GetAllocator());
             m["AppliedLoadsAndSoilDisplacements"].PushBack(load, doc.GetAllocator());
         },
         "Applied Loads and Soil Displacements: 2 of its 1 records", false},
        {"a node removed",
         [](rapidjson::Value& m, rapidjson::Document&) { m["NodeCoordinatesData"].PopBack(); },
         "Xeb Results: increment 1 holds 15 node results for the model's 14 nodes", false},
        {"the count of the loads -1",
         [&](rapidjson::Value& m, rapidjson::Document&)
         { listed(m, "AppliedLoadsAndSoilDisplacements")["Records"].SetInt(-1); },
         "listed with the number of records -1", false},
        {"the count of the loads left out",
         [&](rapidjson::Value& m, rapidjson::Document&)
         { listed(m, "AppliedLoadsAndSoilDisplacements").RemoveMember("Records"); },
         "listed with no number of records", false},
        {"the count of the soil no count",
         [&](rapidjson::Value& m, rapidjson::Document& doc)
         { listed(m, "SoilData")["Records"].SetString("many", doc.GetAllocator()); },
         "listed with a number of records that is no count", false},
        {"the count of the soil wrong",
         [&](rapidjson::Value& m, rapidjson::Document&)
         { listed(m, "SoilData")["Records"].SetInt(7); },
         "Soil Data: 1 of its 7 records", false},
        {"a section as another program's converter writes it: width, EI and table",
         [](rapidjson::Value& m, rapidjson::Document&)
         {
             for (auto& section : m["PileSectionData"].GetArray())
             {
                 section.RemoveMember("Section");
                 section.RemoveMember("BarInputCount");
             }
         },
         "Section: missing", false},
        {"a stratum without the members its soil does not use",
         [](rapidjson::Value& m, rapidjson::Document&)
         {
             m["SoilData"][0].RemoveMember("Eir");
             m["SoilData"][0].RemoveMember("Identifier");
         },
         "Eir: missing", false},
        {"an increment appended",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         {
             rapidjson::Value result(m["XebResults"][0], doc.GetAllocator());
             m["XebResults"].PushBack(result, doc.GetAllocator());
         },
         "Xeb Results: 11 of its 10 records", false},
        {"a member of a stratum deleted",
         [](rapidjson::Value& m, rapidjson::Document&)
         { m["SoilData"][0].RemoveMember("FrictionAngle"); },
         "FrictionAngle: missing", false},
        {"a soil value given as text",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         { m["SoilData"][0]["Kq"].SetString("heavy", doc.GetAllocator()); },
         "Kq: the text \"heavy\"", false},
        // What no analysis reads, and what names nothing this version reads: named, and the
        // results kept.
        {"a member this version does not read",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         { m["SoilData"][0].AddMember("Colour", "grey", doc.GetAllocator()); },
         "Colour: a member this version does not read", true},
        {"a comment among the modules",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         { m.AddMember("$comment", "checked 2026-12-01", doc.GetAllocator()); },
         "\"$comment\"", true},
        {"a comment in a record",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         {
             m["AppliedLoadsAndSoilDisplacements"][0].AddMember("$comment", "from the brief",
                                                                doc.GetAllocator());
         },
         "$comment: a member this version does not read", true},
        {"the titles without their notes",
         [](rapidjson::Value& m, rapidjson::Document&) { m["Titles"][0].RemoveMember("Notes"); },
         "Notes: missing", true},
        {"the file history without a date",
         [](rapidjson::Value& m, rapidjson::Document&)
         { m["FileHistory"][0].RemoveMember("HistoryDate"); },
         "HistoryDate: missing", true},
        {"a rebar grade of the design code with another modulus",
         [](rapidjson::Value& m, rapidjson::Document&) { m["RebarMaterial"][0]["MatE"] = 1.9e11; },
         "is not taken (the code's", true},
        {"the display units without the force unit",
         [](rapidjson::Value& m, rapidjson::Document&)
         {
             rapidjson::Value& units = m["Units"][0];
             units.RemoveMember(units.MemberBegin()->name);
         },
         "Warning reading data - Units", true},
        {"the modules in another order",
         [](rapidjson::Value& m, rapidjson::Document& doc)
         {
             rapidjson::Value reordered(rapidjson::kObjectType);
             for (auto it = m.MemberEnd(); it != m.MemberBegin();)
             {
                 --it;
                 reordered.AddMember(rapidjson::Value(it->name, doc.GetAllocator()),
                                     rapidjson::Value(it->value, doc.GetAllocator()),
                                     doc.GetAllocator());
             }
             m = reordered;
         },
         "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        doc.Parse(SteelPipeJson().c_str());
        c.edit(doc["XebDataFile"][0], doc);
        const std::string json = ModuleTest::JsonText(doc);
        XebData model;
        const XebFileResult result = ReadXebData(json, true, model);
        const std::string all = Joined(result.messages);
        EXPECT_TRUE(result.ok) << all;
        EXPECT_FALSE(result.state.moduleFailed) << all;
        EXPECT_NE(all.find(c.told), std::string::npos) << all;
        // An edit sets the results aside: those of the input, made from other input, and those
        // of the results, not whole. The batch tool, opening the file the same way, says so.
        EXPECT_EQ(model.m_vResults.empty(), !c.resultsKept) << all;
        EXPECT_EQ(model.m_vPushoverResults.empty() && model.m_vApiSandCoeffs.empty(),
                  model.m_vResults.empty());
        const std::string setAside = "its results were set aside: analyse it again.";
        const std::string notWhole = "the results in the file are not whole";
        EXPECT_EQ(all.find(c.resultsKept ? "results" : setAside) != std::string::npos ||
                      all.find(notWhole) != std::string::npos,
                  !c.resultsKept)
            << all;
        std::string said;
        EXPECT_TRUE(ExpectAnalysedLikeTheBatchTool(json, c.what, &said));
        if (!c.resultsKept)
            EXPECT_TRUE(said.find(setAside) != std::string::npos ||
                        said.find(notWhole) != std::string::npos)
                << said;
    }
}

// A stored result that is not finite in a completed increment drops the results and costs no
// input: every module after the results is read (the text form reads on past its end).
TEST(TextReadingRule, AResultThatIsNotFiniteDropsTheResultsAndEveryModuleAfterItIsRead)
{
    XebData model;
    ModuleTest::Populate(model);
    model.m_vResults.front().m_nTermination = ToStored(Termination::Completed);
    model.m_vResults.front().m_vNodeResults[1].m_dDeflection =
        std::numeric_limits<double>::quiet_NaN();
    const std::string text = ModuleTest::WriteToText(model, false);
    XebData back;
    const XebFileResult result = ReadXebData(text, false, back);
    const std::string all = Joined(result.messages);
    EXPECT_TRUE(result.ok) << all;
    EXPECT_FALSE(result.state.moduleFailed);
    EXPECT_TRUE(result.state.resultsFailed);
    ASSERT_EQ(result.messages.size(), 1u) << all;
    EXPECT_NE(all.find("node 2's deflection is NaN"), std::string::npos) << all;
    EXPECT_TRUE(back.m_vResults.empty() && back.m_vPushoverResults.empty() &&
                back.m_vApiSandCoeffs.empty());
    // Every module of input, those after the results among them (the generated p-y curves,
    // which are results too, go with them).
    model.ClearResults();
    XebData expected;
    ASSERT_TRUE(ReadXebData(ModuleTest::WriteToText(model, false), false, expected).ok);
    ModuleTest::ExpectSameModel(expected, back);
    EXPECT_TRUE(back.m_vPYCurves.empty());
    EXPECT_FALSE(back.m_vSections.empty());
    EXPECT_FALSE(back.m_vSurcharges.empty());
    EXPECT_FALSE(back.m_vModificationFactors.empty());
    EXPECT_FALSE(back.m_vSteelMaterials.empty());
}

// Where reading stops (a module of input that cannot be read), the message names that module
// and every module after it: none of them is in the model.
TEST(TextReadingRule, ReadingStoppedAtAModuleOfInputNamesEveryModuleNotRead)
{
    XebData model;
    ModuleTest::Populate(model);
    std::string text = ModuleTest::WriteToText(model, false);
    const std::string header = "MODULE 206150 ";
    const std::size_t at = text.find(header);
    ASSERT_NE(at, std::string::npos);
    const std::size_t record = text.find('\n', at) + 1;
    text.insert(record, "banana ");
    // The descriptions of the headers from the levels on.
    std::vector<std::string> after;
    for (std::size_t p = at; p != std::string::npos; p = text.find("\nMODULE ", p + 1))
    {
        const std::size_t open = text.find('"', p);
        const std::size_t close = text.find('"', open + 1);
        after.push_back(text.substr(open + 1, close - open - 1));
    }
    ASSERT_GT(after.size(), 8u);
    EXPECT_EQ(after.front(), "Xeb Levels Data");
    XebData back;
    const XebFileResult result = ReadXebData(text, false, back);
    EXPECT_FALSE(result.ok);
    const std::string all = Joined(result.messages);
    std::string named = "these modules were not read: ";
    for (std::size_t i = 0; i < after.size(); ++i)
        named += (i == 0 ? "\"" : ", \"") + after[i] + "\"";
    ASSERT_EQ(result.messages.size(), 1u) << all;
    EXPECT_EQ(result.messages[0].rfind("Error reading data - Xeb Levels Data: ", 0), 0u) << all;
    EXPECT_NE(all.find("\nReading stopped at the module \"Xeb Levels Data\"; " + named + ". "),
              std::string::npos)
        << all;
    EXPECT_TRUE(back.m_vPileLevels.empty() && back.m_vLoads.empty() && back.m_vNodes.empty() &&
                back.m_vSections.empty());
}

// A JSON module of input whose second record cannot be read: the model holds the first, and
// the message and the list of what the model lacks say so (not "not read").
TEST(JsonReadingRule, AModuleThatFailsPartWayNamesTheRecordsTheModelHolds)
{
    XebData model;
    ModuleTest::Populate(model);
    rapidjson::Document doc;
    doc.Parse(ModuleTest::WriteToText(model, true).c_str());
    rapidjson::Value& sections = doc["XebDataFile"][0]["PileSectionData"];
    ASSERT_GE(sections.Size(), 1u);
    while (sections.Size() > 1)
        sections.PopBack();
    rapidjson::Value second(sections[0], doc.GetAllocator());
    rapidjson::Document broken(&doc.GetAllocator());
    broken.Parse("{\"SecComponents\": [{\"SecOutline\": \"RECT banana\"}]}");
    second["Section"].CopyFrom(broken, doc.GetAllocator());
    sections.PushBack(second, doc.GetAllocator());
    XebData back;
    const XebFileResult result = ReadXebData(ModuleTest::JsonText(doc), true, back);
    const std::string all = Joined(result.messages);
    EXPECT_FALSE(result.ok) << all;
    EXPECT_EQ(back.m_vSections.size(), 1u);
    EXPECT_NE(all.find("Error reading data - Pile Section Data: "), std::string::npos) << all;
    EXPECT_NE(all.find(". The module was read in part: the model holds its first record, those "
                       "before the one that failed"),
              std::string::npos)
        << all;
    EXPECT_EQ(result.state.unreadModules,
              std::vector<std::string>{
                  "Pile Section Data (read in part: the model holds its first record)"});
    EXPECT_TRUE(back.m_vResults.empty());
}

// One file of each kind a reader must take whole, opened as the desktop and the batch tool
// open it and analysed: a member left out (its default named), a record a script added (the
// difference named), another writer's file (no list of modules, no titles or history, its
// modules in another order, no results) and an older version's file (an older General Data,
// written by an earlier program: its results go, to be made again, and nothing is lost).
TEST(ReadingRule, AFileOfEachKindAReaderMustTakeOpensWholeAndIsAnalysed)
{
    std::string olderText;
    {
        XebData model;
        ModuleTest::ReadAnalysedExample("steel-pipe-soft-clay.xbw", model);
        olderText = ModuleTest::WriteToText(model, false);
        // The program that wrote it: an earlier version.
        const auto version = olderText.find("\"20.0.0\"");
        ASSERT_NE(version, std::string::npos);
        olderText.replace(version, 8, "\"19.0.0\"");
        // General Data of module version 9: the fields up to the spacing ratio.
        const auto general = olderText.find("MODULE 206010 15 ");
        ASSERT_NE(general, std::string::npos);
        olderText.replace(general, 17, "MODULE 206010 9 ");
        const auto record = olderText.find('\n', general) + 1;
        const auto recordEnd = olderText.find('\n', record);
        std::istringstream fields(olderText.substr(record, recordEnd - record));
        std::string kept, field;
        for (int n = 0; n < 10 && fields >> field; ++n)
            kept += (n ? " " : "") + field;
        olderText.replace(record, recordEnd - record, kept);
    }
    const auto edited = [](const std::function<void(rapidjson::Value&, rapidjson::Document&)>& edit)
    {
        rapidjson::Document doc;
        doc.Parse(SteelPipeJson().c_str());
        edit(doc["XebDataFile"][0], doc);
        return ModuleTest::JsonText(doc);
    };
    const struct
    {
        const char* what;
        const char* file;
        std::string text;
        const char* told; // "" nothing need be told
    } cases[] = {
        {"a member left out", "member.json",
         edited([](rapidjson::Value& m, rapidjson::Document&)
                { m["GeneralData"][0].RemoveMember("PushoverTolerance"); }),
         "PushoverTolerance: missing; the field keeps its default"},
        {"a record a script added", "script.json",
         edited(
             [](rapidjson::Value& m, rapidjson::Document& doc)
             {
                 rapidjson::Value load(m["AppliedLoadsAndSoilDisplacements"][0],
                                       doc.GetAllocator());
                 m["AppliedLoadsAndSoilDisplacements"].PushBack(load, doc.GetAllocator());
             }),
         "Applied Loads and Soil Displacements: 2 of its 1 records"},
        {"another writer's file", "other.json",
         edited(
             [](rapidjson::Value& m, rapidjson::Document& doc)
             {
                 rapidjson::Value reordered(rapidjson::kObjectType);
                 std::vector<std::string> names;
                 for (auto it = m.MemberBegin(); it != m.MemberEnd(); ++it)
                     names.insert(names.begin(), it->name.GetString());
                 for (const std::string& name : names)
                 {
                     if (name == "JsonSchema" || name == "Titles" || name == "FileHistory" ||
                         IsResultsModule(name) || name == "SpecPYData")
                         continue;
                     reordered.AddMember(rapidjson::Value(name.c_str(), doc.GetAllocator()),
                                         rapidjson::Value(m[name.c_str()], doc.GetAllocator()),
                                         doc.GetAllocator());
                 }
                 m = reordered;
             }),
         ""},
        {"an older version's file", "older.xbw", olderText, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const fs::path path = folder.path / c.file;
        std::ofstream(path, std::ios::binary) << c.text;
        std::ostringstream log;
        const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), log);
        EXPECT_EQ(r.status, Xeb::AnalyseFileStatus::Sound) << log.str();
        EXPECT_EQ(r.increments, 10) << log.str();
        EXPECT_NE(log.str().find(c.told), std::string::npos) << log.str();
        EXPECT_EQ(log.str().find("read only in part"), std::string::npos) << log.str();
        EXPECT_EQ(log.str().find("Error reading data"), std::string::npos) << log.str();
    }
}

} // namespace
} // namespace Vexal::Data
