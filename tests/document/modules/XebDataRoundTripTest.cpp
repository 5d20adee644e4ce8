// The whole model through the text and the JSON data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "document/modules/XebDataFile.h"
#include "document/modules/XebDataHelpers.h"
#include "document/modules/XebDataModules.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <rapidjson/document.h>

namespace Vexal::Data
{
namespace
{

using ModuleTest::ExpectSameModel;
using ModuleTest::Populate;
using ModuleTest::TextModuleKeys;
using ModuleTest::WriteToText;

class RoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P(RoundTrip, FullyPopulatedModelReadsBackEqual)
{
    const bool json = GetParam();
    XebData model;
    Populate(model);
    const std::string text = WriteToText(model, json);

    XebData back;
    const XebFileResult result = ReadXebData(text, json, back);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    EXPECT_TRUE(result.state.historyRead);
    EXPECT_TRUE(result.state.partialFactorsRead);
    ExpectSameModel(model, back);
}

TEST_P(RoundTrip, ThroughAFileChosenByItsExtension)
{
    const bool json = GetParam();
    const auto path =
        std::filesystem::temp_directory_path() /
        ("xeb_modules_roundtrip_" + std::to_string(::getpid()) + (json ? ".JSON" : ".xbw"));
    XebData model;
    Populate(model);
    ASSERT_TRUE(WriteXebDataFile(path, model).ok);
    XebData back;
    const XebFileResult result = ReadXebDataFile(path, back);
    std::filesystem::remove(path);
    EXPECT_TRUE(result.ok);
    ExpectSameModel(model, back);
}

INSTANTIATE_TEST_SUITE_P(BothForms, RoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

TEST(ModuleOrder, TextModulesComeInTableOrderAndEmptyModulesAreAbsent)
{
    XebData model;
    Populate(model);
    const std::vector<int> keys = TextModuleKeys(WriteToText(model, false));
    const std::vector<int> expected = {MODULE_KEY_TITLES,
                                       10,
                                       200020,
                                       206010,
                                       206020,
                                       206100,
                                       206140,
                                       206130,
                                       200090,
                                       206150,
                                       206050,
                                       206011,
                                       206030,
                                       206170,
                                       206180,
                                       206090,
                                       206200,
                                       206110,
                                       206070,
                                       206012,
                                       206165,
                                       2081,
                                       2046,
                                       2080};
    EXPECT_EQ(expected, keys);
}

TEST(ModuleOrder, OnlyTheJsonFormCarriesTheSchemaModule)
{
    XebData model;
    rapidjson::Document doc;
    doc.Parse(WriteToText(model, true).c_str());
    const rapidjson::Value& schema = doc["XebDataFile"][0]["JsonSchema"];
    ASSERT_TRUE(schema.IsArray());
    EXPECT_STREQ("xeb-data", schema[0]["Format"].GetString());
    const std::vector<int> keys = TextModuleKeys(WriteToText(model, false));
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), 12));
}

TEST(ModuleOrder, ListsWithoutRecordsWriteNoModule)
{
    XebData model;
    model.m_vRebarMaterials.clear(); // no records anywhere but the single-object modules
    const std::vector<int> keys = TextModuleKeys(WriteToText(model, false));
    const std::vector<int> expected = {MODULE_KEY_TITLES, 200020, 206010, 206020, 206140};
    EXPECT_EQ(expected, keys);
}

TEST(ModuleOrder, PileLevelsAreLeftOutWithInputByNode)
{
    XebData model;
    Populate(model);
    model.m_General.m_nInputByNode = 1;
    const std::vector<int> keys = TextModuleKeys(WriteToText(model, false));
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), 206150));
    EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), 206030));
}

TEST(ModuleOrder, EveryHelperHasItsKeyDescriptionAndVersion)
{
    XebData model;
    XebDataHelpers helpers(model.History(), model.Units(), model);
    ASSERT_EQ(26u, helpers.Helpers().size());
    for (const auto& helper : helpers.Helpers())
    {
        const CKeyParam info = KeyInfo(helper->GetDataKey());
        EXPECT_EQ(1, info.m_nLeading) << helper->GetDataKey();
        EXPECT_EQ(info.m_sDescription, helper->GetDataDescription());
        EXPECT_EQ(info.m_Version.Major(), helper->GetDataBinary()) << helper->GetDataDescription();
        EXPECT_EQ(helper->GetDataKey(), helpers.KeyFromName(info.m_sName).m_nKey);
    }
    EXPECT_EQ(0, helpers.KeyFromName("No such module").m_nLeading);
}

// Members of the module object in another order.
std::string ReorderJsonModules(const std::string& text, unsigned seed, const char* first)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    EXPECT_FALSE(doc.HasParseError());
    rapidjson::Value& modules = doc["XebDataFile"][0];
    std::vector<std::pair<std::string, rapidjson::Value>> members;
    for (auto& m : modules.GetObject())
        members.emplace_back(m.name.GetString(), rapidjson::Value(m.value, doc.GetAllocator()));
    std::mt19937 rng(seed);
    std::shuffle(members.begin(), members.end(), rng);
    std::stable_partition(members.begin(), members.end(),
                          [&](const auto& m) { return m.first == first; });
    modules.RemoveAllMembers();
    for (auto& [name, value] : members)
        modules.AddMember(rapidjson::Value(name.c_str(), doc.GetAllocator()), value,
                          doc.GetAllocator());
    return ModuleTest::JsonText(doc);
}

TEST(JsonOrder, ShuffledModulesReadTheSameModel)
{
    XebData model;
    Populate(model);
    const std::string text = WriteToText(model, true);
    for (unsigned seed : {1u, 2u, 3u})
    {
        // The file's own rebar materials must survive the design code's grades.
        XebData back;
        const XebFileResult result =
            ReadXebData(ReorderJsonModules(text, seed, "RebarMaterial"), true, back);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.messages.empty());
        ExpectSameModel(model, back);
    }
}

TEST(JsonOrder, MembersThatAreNoModuleArraysAreToldAndNotRead)
{
    XebData model;
    Populate(model);
    rapidjson::Document doc;
    doc.Parse(WriteToText(model, true).c_str());
    rapidjson::Value& modules = doc["XebDataFile"][0];
    auto& alloc = doc.GetAllocator();
    modules.AddMember("NotAModule", rapidjson::Value(rapidjson::kArrayType), alloc);
    // A module member that is an object, not an array of records.
    modules["SoilData"].SetObject().AddMember("TopLevel", 1.5, alloc);
    modules.AddMember("Version", rapidjson::Value(rapidjson::kArrayType), alloc);
    const std::string edited = ModuleTest::JsonText(doc);

    // The member that is no array is told (a save over the file would drop it), with or
    // without the schema's list; this program's own file lists "SoilData" with its records,
    // and that its array is not there is told too. Empty arrays hold nothing to lose. The
    // model is read whole: what is there.
    for (const bool listed : {false, true})
    {
        rapidjson::Document copy;
        copy.Parse(edited.c_str());
        if (!listed) copy["XebDataFile"][0]["JsonSchema"][0].RemoveMember("ModuleRecords");
        XebData back;
        const XebFileResult result = ReadXebData(ModuleTest::JsonText(copy), true, back);
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.state.moduleFailed);
        // The last message: the results set aside.
        ASSERT_EQ(result.messages.size(), listed ? 3u : 2u);
        EXPECT_NE(result.messages[0].find("\"SoilData\" (no array of records)"), std::string::npos)
            << result.messages[0];
        EXPECT_EQ(result.state.unread,
                  std::vector<std::string>{"the module \"SoilData\" (no array of records)"});
        if (listed)
        {
            EXPECT_EQ(result.messages[1].rfind("Warning reading data - JsonSchema", 0), 0u);
            EXPECT_NE(result.messages[1].find("Soil Data: 0 of its"), std::string::npos);
        }
        EXPECT_TRUE(back.m_vSoils.empty());
        EXPECT_EQ(model.m_vLoads.size(), back.m_vLoads.size());
    }
}

TEST(JsonOrder, AModuleOfANewerProgramIsToldAndKeptInTheUnreadList)
{
    XebData model;
    Populate(model);
    const std::string text = WriteToText(model, true);
    // A module this program does not know, named in the file's list of its modules (as a newer
    // program writes it), only held in the file, or in a file without the list (an older one,
    // another writer's), is told and kept in the list of what was not read (a save over the
    // file asks first); one without records loses nothing. The model is read whole, and its
    // results stay: the module names nothing this version reads.
    const struct
    {
        const char* what;
        bool fileLists;
        bool moduleListed;
        int records;
        bool told;
    } cases[] = {
        {"listed with its records", true, true, 2, true},
        {"held but not listed", true, false, 2, true},
        {"listed without records", true, true, 0, false},
        {"in a file without the list", false, false, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        auto& alloc = doc.GetAllocator();
        rapidjson::Value& modules = doc["XebDataFile"][0];
        rapidjson::Value records(rapidjson::kArrayType);
        for (int i = 0; i < c.records; ++i)
            records.PushBack(rapidjson::Value(rapidjson::kObjectType), alloc);
        modules.AddMember("FutureData", records, alloc);
        rapidjson::Value& schema = modules["JsonSchema"][0];
        if (!c.fileLists) schema.RemoveMember("ModuleRecords");
        if (c.moduleListed)
        {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("Module", "FutureData", alloc);
            entry.AddMember("Records", c.records, alloc);
            schema["ModuleRecords"].PushBack(entry, alloc);
        }
        XebData back;
        const XebFileResult result = ReadXebData(ModuleTest::JsonText(doc), true, back);
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(result.state.moduleFailed);
        if (c.told)
        {
            // Named; the results stay, since the module names nothing this version reads.
            ASSERT_EQ(result.messages.size(), 1u);
            EXPECT_FALSE(result.state.inputDiffers);
            EXPECT_EQ(result.messages[0].rfind("Warning reading data - the file holds modules "
                                               "that this version does not read",
                                               0),
                      0u);
            EXPECT_NE(result.messages[0].find("\"FutureData\""), std::string::npos);
            EXPECT_EQ(result.state.unread, std::vector<std::string>{"the module \"FutureData\""});
        }
        else
        {
            EXPECT_TRUE(result.messages.empty());
            EXPECT_TRUE(result.state.unread.empty());
        }
        ExpectSameModel(model, back); // every module it knows is read all the same
    }
}

} // namespace
} // namespace Vexal::Data
