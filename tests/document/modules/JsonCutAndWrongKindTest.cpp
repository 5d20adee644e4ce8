// JSON files that stop short or hold values of the wrong kind: the analysed steel-pipe example
// in JSON, cut at many places (the open arrays and objects closed, so that it stays valid
// JSON) and with null, flags, texts, arrays and objects in its number fields and array
// elements. What such a file lacks or holds amiss is named in the open's warnings (or, where
// an input record cannot be read, the model is read in part); results that are not whole are
// dropped; none reads as if nothing were amiss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/AnalyseFile.h"
#include "document/modules/XebDataFile.h"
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
using ModuleTest::ReadAnalysedExample;
using ModuleTest::SteelPipeJson;

// The model read holds the input of the model in `wholeJson` and no results.
void ExpectSameInput(const std::string& wholeJson, const XebData& read)
{
    XebData whole;
    ASSERT_TRUE(ReadXebData(wholeJson, true, whole).ok);
    whole.ClearResults();
    ModuleTest::ExpectSameModel(whole, read);
}

// ---- cuts -----------------------------------------------------------------------------------

// The values of a JSON document in the order they are written (members and elements; a
// container counts once, when it opens).
std::size_t CountValues(const rapidjson::Value& v)
{
    std::size_t n = 1;
    if (v.IsObject())
        for (const auto& m : v.GetObject())
            n += CountValues(m.value);
    if (v.IsArray())
        for (const auto& e : v.GetArray())
            n += CountValues(e);
    return n;
}

// The first `budget` values of src copied into dst, the containers open at the cut closed: the
// file as it would be had it stopped there. False once the budget is spent.
bool CopyFirst(const rapidjson::Value& src, rapidjson::Value& dst,
               rapidjson::Document::AllocatorType& alloc, std::size_t& budget)
{
    if (budget == 0) return false;
    --budget;
    if (src.IsObject())
    {
        dst.SetObject();
        for (const auto& m : src.GetObject())
        {
            if (budget == 0) return false;
            rapidjson::Value value;
            const bool whole = CopyFirst(m.value, value, alloc, budget);
            dst.AddMember(rapidjson::Value(m.name, alloc), value, alloc);
            if (!whole) return false;
        }
        return true;
    }
    if (src.IsArray())
    {
        dst.SetArray();
        for (const auto& e : src.GetArray())
        {
            if (budget == 0) return false;
            rapidjson::Value value;
            const bool whole = CopyFirst(e, value, alloc, budget);
            dst.PushBack(value, alloc);
            if (!whole) return false;
        }
        return true;
    }
    dst.CopyFrom(src, alloc);
    return true;
}

std::string CutAfter(const rapidjson::Document& doc, std::size_t values)
{
    rapidjson::Document cut;
    std::size_t budget = values;
    CopyFirst(doc, cut, cut.GetAllocator(), budget);
    return ModuleTest::JsonText(cut);
}

TEST(JsonCut, AFileCutAnywhereSaysSoAndShowsNoCutResult)
{
    rapidjson::Document doc;
    doc.Parse(SteelPipeJson().c_str());
    ASSERT_FALSE(doc.HasParseError());
    // Read from the document as the cuts are written (its numbers as they print).
    XebData whole;
    ASSERT_TRUE(ReadXebData(ModuleTest::JsonText(doc), true, whole).ok);
    const std::size_t total = CountValues(doc);
    // The root, its array and the module object stay; then every 37th place (a prime, so the
    // cuts fall at every depth: between modules and records, inside records and lists).
    int told = 0, dropped = 0;
    for (std::size_t values = 4; values < total; values += 37)
    {
        SCOPED_TRACE("cut after " + std::to_string(values) + " of " + std::to_string(total));
        XebData model;
        const XebFileResult result = ReadXebData(CutAfter(doc, values), true, model);
        const std::string all = Joined(result.messages);
        // Results are either the file's whole results or none: never part of them.
        if (!model.m_vResults.empty())
        {
            EXPECT_TRUE(model.m_vResults == whole.m_vResults);
            EXPECT_TRUE(model.m_vApiSandCoeffs == whole.m_vApiSandCoeffs);
        }
        if (result.state.resultsFailed)
        {
            ++dropped;
            EXPECT_NE(all.find("the results in the file are not whole"), std::string::npos);
        }
        if (!result.messages.empty())
        {
            ++told;
            continue;
        }
        // Only a file that stops right after its titles reads without a word: it holds no
        // model at all, so nothing of it can be taken for a result.
        EXPECT_TRUE(model.m_vResults.empty() && model.m_vNodes.empty() &&
                    model.m_vPileLevels.empty());
    }
    EXPECT_GT(told, 100);
    EXPECT_GT(dropped, 50);
}

// The cases the report found, each in the form it was found, and the same in the text form
// where the text form can hold it.
TEST(JsonCut, ResultsThatStopShortOrAreNotFiniteAreNoResults)
{
    using Alloc = rapidjson::Document::AllocatorType;
    struct Case
    {
        const char* what;
        std::function<void(rapidjson::Value& results, Alloc&)> edit; // on "XebResults"
        const char* message;
    };
    const Case cases[] = {
        {"7 of 15 node results, the count kept",
         [](rapidjson::Value& results, Alloc&)
         {
             auto& nodes = results[9]["NodeResults"];
             while (nodes.Size() > 7)
                 nodes.PopBack();
         },
         "NumNodeResults 15 but NodeResults holds 7"},
        {"the 7th node result without its last fields",
         [](rapidjson::Value& results, Alloc&)
         {
             auto& node = results[9]["NodeResults"][6];
             for (const char* name :
                  {"ShearBelow", "SoilPressure", "MomentStep", "State", "Rotation"})
                 node.RemoveMember(name);
         },
         "\"ShearBelow\" is missing"},
        {"one message line more than its count",
         [](rapidjson::Value& results, Alloc& alloc)
         { results[9]["MessageLines"].PushBack(rapidjson::Value("extra", alloc), alloc); },
         "NumMessageLines"},
        {"node 1's deflection not a number, the increment completed",
         [](rapidjson::Value& results, Alloc& alloc)
         { results[9]["NodeResults"][0]["Deflection"].SetString("NaN", alloc); },
         "node 1's deflection is NaN"},
        {"a moment that is infinite",
         [](rapidjson::Value& results, Alloc& alloc)
         { results[4]["NodeResults"][3]["BendingMoment"].SetString("-Infinity", alloc); },
         "node 4's moment is -Infinity"},
        {"an increment lost", [](rapidjson::Value& results, Alloc&) { results.PopBack(); },
         "Xeb Results: 9 of its 10 records"},
    };
    // The example as the edited documents print it (their numbers as they print).
    const std::string reprinted = []
    {
        rapidjson::Document doc;
        doc.Parse(SteelPipeJson().c_str());
        return ModuleTest::JsonText(doc);
    }();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        doc.Parse(SteelPipeJson().c_str());
        auto& results = doc["XebDataFile"][0]["XebResults"];
        ASSERT_EQ(results.Size(), 10u);
        ASSERT_EQ(results[9]["NodeResults"].Size(), 15u);
        c.edit(results, doc.GetAllocator());
        XebData model;
        const XebFileResult result = ReadXebData(ModuleTest::JsonText(doc), true, model);
        // The model is whole; every result is gone, and one message says why.
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.state.moduleFailed);
        EXPECT_TRUE(result.state.resultsFailed);
        EXPECT_TRUE(model.m_vResults.empty() && model.m_vPushoverResults.empty() &&
                    model.m_vApiSandCoeffs.empty());
        ExpectSameInput(reprinted, model);
        const std::string all = Joined(result.messages);
        ASSERT_EQ(result.messages.size(), 1u) << all;
        EXPECT_EQ(all.rfind("Warning reading data - the results in the file are not whole", 0), 0u)
            << all;
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
    }

    // The text form drops a completed increment that is not finite the same way, and reads on.
    XebData model;
    ASSERT_TRUE(ReadXebData(SteelPipeJson(), true, model).ok);
    model.m_vResults.back().m_vNodeResults.front().m_dDeflection = std::nan("");
    XebData back;
    const XebFileResult text = ReadXebData(ModuleTest::WriteToText(model, false), false, back);
    EXPECT_TRUE(text.ok);
    EXPECT_TRUE(text.state.resultsFailed);
    EXPECT_TRUE(back.m_vResults.empty());
    // The modules after the results are read.
    EXPECT_FALSE(back.m_vSections.empty());
    EXPECT_TRUE(back.m_vSections == model.m_vSections);
    EXPECT_TRUE(back.m_vRebarMaterials == model.m_vRebarMaterials);
    EXPECT_NE(Joined(text.messages).find("node 1's deflection is NaN"), std::string::npos)
        << Joined(text.messages);
    // An increment that did not complete may hold what its run left.
    model.m_vResults.back().m_nTermination = 4;
    XebData stopped;
    EXPECT_TRUE(ReadXebData(ModuleTest::WriteToText(model, true), true, stopped).ok);
}

// ---- values of the wrong kind ------------------------------------------------------------------

// Every number of the document (a JSON number, or a text the format reads as a special
// number), with the name a warning gives it: the member's name, or "<array>[i]" for an element.
struct NumberPlace
{
    rapidjson::Value* value;
    std::string where;
    std::string path; // for the trace
};

void FindNumbers(rapidjson::Value& v, const std::string& name, const std::string& path,
                 std::vector<NumberPlace>& out)
{
    if (v.IsObject())
    {
        for (auto& m : v.GetObject())
        {
            const std::string member = m.name.GetString();
            FindNumbers(m.value, member, path + "." + member, out);
        }
        return;
    }
    if (v.IsArray())
    {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
        {
            const std::string index = "[" + std::to_string(i) + "]";
            if (v[i].IsObject() || v[i].IsArray())
                FindNumbers(v[i], name, path + index, out);
            else
                FindNumbers(v[i], name + index, path + index, out);
        }
        return;
    }
    const bool special = v.IsString() && (std::string(v.GetString()) == "NaN" ||
                                          std::string(v.GetString()) == "Infinity" ||
                                          std::string(v.GetString()) == "-Infinity");
    if (v.IsNumber() || special) out.push_back({&v, name, path});
}

TEST(JsonWrongKind, EveryNumberOfAnotherKindIsNamedOrDropsTheResultsOrTheFileIsReadInPart)
{
    rapidjson::Document doc;
    doc.Parse(SteelPipeJson().c_str());
    auto& alloc = doc.GetAllocator();
    std::vector<NumberPlace> places;
    FindNumbers(doc, "", "", places);
    ASSERT_GT(places.size(), 1000u);
    // Each kind of place once (the member path with its indices left out), and the first two
    // elements of every array of numbers.
    std::vector<NumberPlace> chosen;
    std::vector<std::string> seen;
    for (const NumberPlace& p : places)
    {
        std::string shape;
        bool inBrackets = false;
        for (char c : p.path)
        {
            if (c == '[') inBrackets = true;
            if (!inBrackets) shape += c;
            if (c == ']') inBrackets = false;
        }
        const bool element = p.where.back() == ']';
        const bool firstElements =
            element && (p.where.ends_with("[0]") || p.where.ends_with("[1]"));
        if (std::find(seen.begin(), seen.end(), shape) != seen.end() && !firstElements) continue;
        seen.push_back(shape);
        chosen.push_back(p);
    }
    using Make = std::function<rapidjson::Value()>;
    const std::pair<const char*, Make> substitutes[] = {
        {"null", [] { return rapidjson::Value(); }},
        {"true", [] { return rapidjson::Value(true); }},
        {"false", [] { return rapidjson::Value(false); }},
        {"a text", [&] { return rapidjson::Value("banana", alloc); }},
        {"an array", [] { return rapidjson::Value(rapidjson::kArrayType); }},
        {"an object", [] { return rapidjson::Value(rapidjson::kObjectType); }},
        {"a fraction", [] { return rapidjson::Value(2.5); }},
    };
    int named = 0;
    for (const NumberPlace& p : chosen)
    {
        const bool whole = p.value->IsInt();
        for (const auto& [kind, make] : substitutes)
        {
            // A fraction is of the wrong kind only where a whole number belongs.
            if (std::string(kind) == "a fraction" && !whole) continue;
            SCOPED_TRACE(p.path + " := " + kind);
            rapidjson::Value saved;
            saved.CopyFrom(*p.value, alloc);
            *p.value = make();
            XebData model;
            const XebFileResult result = ReadXebData(ModuleTest::JsonText(doc), true, model);
            p.value->CopyFrom(saved, alloc);
            if (!result.ok) continue; // read in part
            const std::string all = Joined(result.messages);
            if (result.state.resultsFailed)
            {
                // A count that no longer agrees with its list: the results are dropped, named.
                EXPECT_TRUE(model.m_vResults.empty());
                EXPECT_NE(all.find("the results in the file are not whole"), std::string::npos);
                continue;
            }
            EXPECT_NE(all.find("Warning reading data"), std::string::npos) << all;
            EXPECT_NE(all.find("\n" + p.where + ": "), std::string::npos) << all;
            ++named;
        }
    }
    EXPECT_GT(named, 500);
}

// Flags, keywords and texts of another kind, and arrays of another length: named too; a
// keyword left out is named with the value its field keeps.
TEST(JsonWrongKind, FlagsKeywordsTextsAndGroupsOfAnotherKindAreNamed)
{
    rapidjson::Document whole;
    whole.Parse(SteelPipeJson().c_str());
    struct Case
    {
        const char* path; // module, then members and element indices
        std::function<void(rapidjson::Value&, rapidjson::Document::AllocatorType&)> edit;
        const char* named;
    };
    auto set = [](auto make)
    { return [make](rapidjson::Value& v, rapidjson::Document::AllocatorType& a) { v = make(a); }; };
    using Alloc = rapidjson::Document::AllocatorType;
    const Case cases[] = {
        {"GeneralData/0/LayeredSoilAdjustment",
         set([](Alloc& a) { return rapidjson::Value("maybe", a); }),
         "LayeredSoilAdjustment: the text \"maybe\" is no flag"},
        {"GeneralData/0/LayeredSoilAdjustment", set([](Alloc&) { return rapidjson::Value(); }),
         "LayeredSoilAdjustment: null is no flag"},
        {"GeneralData/0/SoilModel", set([](Alloc& a) { return rapidjson::Value("GEN_PI", a); }),
         "SoilModel: the keyword \"GEN_PI\" is none of its field's"},
        {"SoilData/0/Name", set([](Alloc&) { return rapidjson::Value(5); }), "Name: 5 is no text"},
        {"PartialFactors/0/Factors", [](rapidjson::Value& v, Alloc&) { v.PopBack(); },
         "Factors: 5 factors for 6"},
        {"PartialFactors/0/Factors/2", set([](Alloc&) { return rapidjson::Value(); }),
         "Factors[2]: null is no number"},
        {"AppliedLoadsAndSoilDisplacements/0/LoadValues",
         set([](Alloc&) { return rapidjson::Value(3.0); }), "LoadValues: 3 is no object"},
        {"XebResults/9/MessageLines/0", set([](Alloc&) { return rapidjson::Value(7); }),
         "MessageLines[0]: 7 is no text"},
        {"JsonSchema/0/Generation", set([](Alloc& a) { return rapidjson::Value("three", a); }),
         "Generation: the text \"three\" is no number"},
        // A keyword left out: named with the value its field keeps, as a number and a keyword.
        {"GeneralData/0", [](rapidjson::Value& v, Alloc&) { v.RemoveMember("IncrementType"); },
         "IncrementType: missing; the field keeps its default 0 (LOAD_ONLY)"},
        {"GeneralData/0", [](rapidjson::Value& v, Alloc&) { v.RemoveMember("LoadCase"); },
         "LoadCase: missing; the field keeps its default 0 (STATIC)"},
        {"SoilData/0", [](rapidjson::Value& v, Alloc&) { v.RemoveMember("SoilType"); },
         "SoilType: missing; the field keeps its default -1 (Unknown Type)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        rapidjson::Document doc;
        doc.CopyFrom(whole, doc.GetAllocator());
        rapidjson::Value* v = &doc["XebDataFile"][0];
        std::stringstream parts(c.path);
        for (std::string part; std::getline(parts, part, '/');)
        {
            if (v->IsArray())
                v = &(*v)[static_cast<rapidjson::SizeType>(std::stoi(part))];
            else
            {
                ASSERT_TRUE(v->HasMember(part.c_str())) << part;
                v = &(*v)[part.c_str()];
            }
        }
        c.edit(*v, doc.GetAllocator());
        XebData model;
        const XebFileResult result = ReadXebData(ModuleTest::JsonText(doc), true, model);
        const std::string all = Joined(result.messages);
        EXPECT_TRUE(result.ok) << all;
        EXPECT_NE(all.find(c.named), std::string::npos) << all;
    }
}

// The bundled examples, analysed, read whole and without a word in both forms.
TEST(JsonWrongKind, TheAnalysedExamplesReadWholeWithoutAWord)
{
    for (const char* name : {"steel-pipe-soft-clay.xbw", "bored-concrete-sand.xbw",
                             "pushover-bored-pile.xbw", "rock-socket.xbw"})
    {
        SCOPED_TRACE(name);
        XebData model;
        ReadAnalysedExample(name, model);
        for (const bool json : {false, true})
        {
            XebData back;
            const XebFileResult result =
                ReadXebData(ModuleTest::WriteToText(model, json), json, back);
            EXPECT_TRUE(result.ok) << json;
            EXPECT_TRUE(result.messages.empty()) << Joined(result.messages);
            ModuleTest::ExpectSameModel(model, back);
        }
    }
}

} // namespace
} // namespace Vexal::Data
