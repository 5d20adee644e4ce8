// Module framing on reading: unknown modules, missing module ends, older module versions,
// failed modules in JSON, and the record count of a text header.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>

#include "document/modules/XebDataFile.h"
#include "tests/document/modules/ModuleTestModel.h"

#include <rapidjson/document.h>

namespace Vexal::Data
{
namespace
{

const std::string kTitles = "XEBDATA 3\n"
                            "MODULE 1 1 0 1 \"Titles\"\n"
                            "\"\" \"Job\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"Xeb\" \"20.0.0\" ;\n"
                            "END\n";
const std::string kConverge = "MODULE 206020 3 0 1 \"Convergence Control\"\n"
                              "123 1e-06 100 0.75 2\n"
                              "END\n";
const std::string kSurcharges = "MODULE 206070 2 0 2 \"Surcharges\"\n"
                                "( -1 10000 0 ) ;\n"
                                "( -2 20000 0 ) ;\n"
                                "END\n";
const std::string kFactors = "MODULE 206012 1 0 1 \"ModificationFactorsData\"\n"
                             "-3 0.5 ;\n"
                             "END\n";

XebFileResult ReadText(const std::string& text, XebData& model)
{
    return ReadXebData(text, false, model);
}

TEST(TextFraming, AllModulesOfAWellFormedFileAreRead)
{
    XebData model;
    const XebFileResult result = ReadText(kTitles + kConverge + kSurcharges + kFactors, model);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ("Job", model.Titles().JobTitle());
    EXPECT_EQ(123, model.m_Converge.m_nMaxIterations.Value());
    EXPECT_EQ(2u, model.m_vSurcharges.size());
    EXPECT_EQ(1u, model.m_vModificationFactors.size());
}

TEST(TextFraming, AnUnknownThirdModuleStopsReadingWithOneMessage)
{
    const std::string unknown = "MODULE 999999 1 0 1 \"Mystery\"\n1 2 3 ;\nEND\n";
    for (const std::string& key : {std::string("999999"), std::string("206120")})
    {
        std::string module = unknown;
        module.replace(module.find("999999"), 6, key);
        XebData model;
        const XebFileResult result =
            ReadText(kTitles + kConverge + kSurcharges + module + kFactors, model);
        EXPECT_FALSE(result.ok);
        // One message, which names every module not read: this one and each after it.
        EXPECT_EQ(std::vector<std::string>{"Error reading data - Unrecognised module\nReading "
                                           "stopped at the module \"Mystery\"; these modules "
                                           "were not read: \"Mystery\", "
                                           "\"ModificationFactorsData\". The model holds only "
                                           "the modules before it."},
                  result.messages);
        EXPECT_EQ(123, model.m_Converge.m_nMaxIterations.Value());
        EXPECT_EQ(2u, model.m_vSurcharges.size());
        EXPECT_TRUE(model.m_vModificationFactors.empty()) << "reading must stop";
    }
}

TEST(TextFraming, AModuleWithoutItsEndFailsWithModuleEnd)
{
    std::string noEnd = kSurcharges;
    noEnd.erase(noEnd.find("END\n"));
    // Records complete but no end before the next module, and a file cut off after them.
    for (const std::string& text :
         {kTitles + kConverge + noEnd + kFactors, kTitles + kConverge + noEnd})
    {
        XebData model;
        const XebFileResult result = ReadText(text, model);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(1u, result.messages.size());
        EXPECT_EQ(0u, result.messages[0].find("Error reading data - Module end: the module "
                                              "\"Surcharges\" has no end after its records"))
            << result.messages[0];
        // Its records are in the model, and the message says so.
        EXPECT_NE(std::string::npos,
                  result.messages[0].find("Reading stopped at the module \"Surcharges\", read in "
                                          "part: the model holds its first 2 records of the 2 "
                                          "its header counts"));
        EXPECT_EQ(std::string::npos, result.messages[0].find("not read: \"Surcharges\""));
        EXPECT_NE(std::string::npos, result.messages[0].find("before it and those records."));
        EXPECT_EQ(2u, model.m_vSurcharges.size());
        EXPECT_EQ(123, model.m_Converge.m_nMaxIterations.Value());
        EXPECT_TRUE(model.m_vModificationFactors.empty());
    }
}

TEST(TextFraming, ARecordRunningIntoTheNextModuleNamesItsModule)
{
    std::string shortModule = kSurcharges;
    shortModule.replace(shortModule.find("2 \"Surcharges\""), 1, "3");
    shortModule.erase(shortModule.find("END\n"));
    XebData model;
    const XebFileResult result = ReadText(kTitles + shortModule + kFactors, model);
    EXPECT_FALSE(result.ok);
    // One message, naming the module (its missing end is not told a second time) and every
    // module not read.
    ASSERT_EQ(1u, result.messages.size());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Surcharges"));
    EXPECT_NE(std::string::npos,
              result.messages[0].find("\"Surcharges\", read in part: the model holds its first 2 "
                                      "records of the 3 its header counts; these modules were "
                                      "not read: \"ModificationFactorsData\"."));
    EXPECT_EQ(2u, model.m_vSurcharges.size());
}

// Fields after those a record reads (a newer version's) are skipped, named, and kept in the
// list of what was not read: a save over the file drops them.
TEST(TextFraming, FieldsAfterARecordAreNamedAndKeptAsNotRead)
{
    std::string newer = kSurcharges;
    newer.replace(newer.find(" ;\n"), 3, " 7 \"wet\" ;\n");
    XebData model;
    const XebFileResult result = ReadText(kTitles + kConverge + newer + kFactors, model);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(1u, result.messages.size());
    EXPECT_EQ(0u, result.messages[0].find("Warning reading data - Surcharges: "));
    EXPECT_NE(std::string::npos, result.messages[0].find("1 record holds fields after those"));
    EXPECT_EQ(std::vector<std::string>{"Surcharges: fields after those this version reads"},
              result.state.unread);
    EXPECT_EQ(2u, model.m_vSurcharges.size());
    EXPECT_EQ(1u, model.m_vModificationFactors.size());
}

TEST(TextFraming, TheHeaderCountDecidesHowManyRecordsAreRead)
{
    std::string one = kSurcharges;
    one.replace(one.find("2 \"Surcharges\""), 1, "1");
    XebData model;
    const XebFileResult result = ReadText(kTitles + one + kFactors, model);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(1u, model.m_vSurcharges.size());
    EXPECT_EQ(-1.0, model.m_vSurcharges[0].GetLevel());
    EXPECT_EQ(1u, model.m_vModificationFactors.size());
}

TEST(TextFraming, IgnoredAndReadOnlyKeysAreSkippedOrRead)
{
    const std::string ignored = "MODULE 206040 1 0 2 \"Old\"\n1 2 ;\n3 4 ;\nEND\n"
                                "MODULE 206060 1 0 1 \"Old\"\n\"x\" ;\nEND\n";
    const std::string version = "MODULE 200001 1 0 1 \"Version\"\n16 2 ;\nEND\n";
    XebData model;
    const XebFileResult result = ReadText(kTitles + ignored + version + kFactors, model);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(16, model.m_Version.DataVersion());
    EXPECT_EQ(1u, model.m_vModificationFactors.size());
}

TEST(TextFraming, OlderGeneralAndConvergenceModulesSkipToTheirEnd)
{
    struct Case
    {
        std::string module;
        int expectedIterations;
        int expectedMaxNodes;
    };
    const Case cases[] = {
        // General data version 7: its fields, then whatever follows, up to the module end.
        {"MODULE 206010 7 0 1 \"General Data\"\n1 5 1 0.7 0 1 0 1.5 150 1.2 9 9 \"more\"\nEND\n",
         300, 150},
        {"MODULE 206010 8 0 1 \"General Data\"\n1 5 1 0.7 0 1 0 1.5 150 1.2 ;\nEND\n", 300, 150},
        // Convergence control version 2: five values without a record end.
        {"MODULE 206020 2 0 1 \"Convergence Control\"\n77 1e-05 50 0.5 1 trailing 1 2\nEND\n", 77,
         200},
        {"MODULE 206020 3 0 1 \"Convergence Control\"\n77 1e-05 50 0.5 1 ;\nEND\n", 77, 200},
    };
    for (const Case& c : cases)
    {
        XebData model;
        const XebFileResult result = ReadText(kTitles + c.module + kFactors, model);
        EXPECT_TRUE(result.ok) << c.module;
        EXPECT_TRUE(result.messages.empty()) << c.module;
        EXPECT_EQ(c.expectedIterations, model.m_Converge.m_nMaxIterations.Value());
        EXPECT_EQ(c.expectedMaxNodes, model.m_General.m_nMaxNodes.Value());
        EXPECT_EQ(1u, model.m_vModificationFactors.size()) << "the next module is read";
    }
}

TEST(TextFraming, TheCheckerAndDateCheckedFollowTheProgramInTheTitlesRecord)
{
    // Files of older versions end the record after the program; newer ones may add the
    // checker and the date checked there, and the modules after it are read alike.
    const std::string checked = "XEBDATA 3\n"
                                "MODULE 1 1 0 1 \"Titles\"\n"
                                "\"\" \"Job\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"Xeb\" "
                                "\"20.0.0\" \"A.B.\" \"01-Jan-2026\" ;\n"
                                "END\n";
    for (const auto& [titles, checker, date] :
         {std::tuple{kTitles, "", ""}, std::tuple{checked, "A.B.", "01-Jan-2026"}})
    {
        XebData model;
        const XebFileResult result = ReadText(titles + kConverge + kFactors, model);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(model.Titles().JobTitle(), "Job");
        EXPECT_EQ(model.Titles().Checker(), checker);
        EXPECT_EQ(model.Titles().DateChecked(), date);
        EXPECT_EQ(model.m_vModificationFactors.size(), 1u);
    }
    // Written and read back in both forms; a model without them writes nothing new.
    for (const bool json : {false, true})
    {
        XebData model;
        model.Titles().SetJobTitle("Job");
        std::ostringstream plain;
        ASSERT_TRUE(WriteXebData(plain, model, json).ok);
        if (json) EXPECT_EQ(plain.str().find("Checker"), std::string::npos);
        model.Titles().SetChecker("A.B.");
        model.Titles().SetDateChecked("01-Jan-2026");
        std::ostringstream out;
        ASSERT_TRUE(WriteXebData(out, model, json).ok);
        XebData back;
        ASSERT_TRUE(ReadXebData(out.str(), json, back).ok) << json;
        EXPECT_EQ(back.Titles(), model.Titles()) << json;
    }
}

// A file in which no module ends holds no model; one whose first module is not the titles is
// read without them, in part (its titles are skipped, as the open says).
TEST(TextFraming, AFileWithoutTitlesOrWithGarbageIsRefused)
{
    for (const std::string& text : {std::string(), std::string("XEBDATA 3\n"),
                                    std::string("not a data file\n"), "XEBDATA 3\n" + kConverge})
    {
        XebData model;
        const XebFileResult result = ReadText(text, model);
        EXPECT_FALSE(result.ok);
        ASSERT_FALSE(result.messages.empty());
        const bool aModule = text.find("MODULE") != std::string::npos;
        EXPECT_EQ(result.opened, aModule) << text;
        if (aModule) EXPECT_TRUE(result.headerFailed);
        EXPECT_EQ(0u, result.messages[0].find(aModule ? "Skipping Titles module"
                                                      : "Error reading data - the file holds no "
                                                        "model"))
            << result.messages[0];
    }
}

TEST(JsonFraming, AFailedModuleDoesNotStopTheOthersButLeavesTheModelReadInPart)
{
    XebData model;
    ModuleTest::Populate(model);
    rapidjson::Document doc;
    doc.Parse(ModuleTest::WriteToText(model, true).c_str());
    rapidjson::Value& modules = doc["XebDataFile"][0];
    // A section outline that cannot be read fails the pile-section module.
    modules["PileSectionData"][1]["Section"]["SecComponents"][0]["SecOutline"].SetString(
        "RECT banana");
    const std::string edited = ModuleTest::JsonText(doc);

    XebData back;
    const XebFileResult result = ReadXebData(edited, true, back);
    EXPECT_FALSE(result.ok) << "saved again, the file would lose the module";
    ASSERT_EQ(2u, result.messages.size());
    EXPECT_EQ(0u, result.messages[0].find("Error reading data - Pile Section Data"));
    // The results, made by an analysis of the whole model, are set aside, and it says so.
    EXPECT_NE(std::string::npos, result.messages[1].find("were set aside"));
    EXPECT_TRUE(back.m_vResults.empty());
    EXPECT_TRUE(back.m_vApiSandCoeffs.empty());
    // The modules before and after it in the list are read, and so is the history.
    EXPECT_TRUE(model.m_vSoils == back.m_vSoils);
    EXPECT_TRUE(model.m_vSteelMaterials == back.m_vSteelMaterials);
    EXPECT_TRUE(model.m_vModificationFactors == back.m_vModificationFactors);
    EXPECT_TRUE(model.History() == back.History());
}

// The first member of that name anywhere below v, or null.
rapidjson::Value* FindMemberBelow(rapidjson::Value& v, const char* name)
{
    if (v.IsObject())
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
        {
            if (it->name == name) return &it->value;
            if (rapidjson::Value* found = FindMemberBelow(it->value, name)) return found;
        }
    if (v.IsArray())
        for (auto& element : v.GetArray())
            if (rapidjson::Value* found = FindMemberBelow(element, name)) return found;
    return nullptr;
}

// Number fields holding null, an array or a text that is no number are read by the format's
// rule, and the open's messages name each of them; numbers given as texts pass quietly.
TEST(JsonFraming, NumberFieldsOfAnotherKindAreNamedInTheMessages)
{
    XebData model;
    ModuleTest::Populate(model);
    rapidjson::Document doc;
    doc.Parse(ModuleTest::WriteToText(model, true).c_str());
    auto& alloc = doc.GetAllocator();
    rapidjson::Value* iterations = FindMemberBelow(doc, "MaxIterations");
    rapidjson::Value* damping = FindMemberBelow(doc, "DampingCoefficient");
    rapidjson::Value* level = FindMemberBelow(doc, "SurchargeLevel");
    rapidjson::Value* pressure = FindMemberBelow(doc, "SurchargePressure");
    ASSERT_TRUE(iterations && damping && level && pressure);
    iterations->SetNull();
    damping->SetString("banana", alloc);
    level->SetArray();
    pressure->SetString("2.5e3", alloc); // a number written as a text: no word
    const std::string edited = ModuleTest::JsonText(doc);

    XebData back;
    const XebFileResult result = ReadXebData(edited, true, back);
    EXPECT_TRUE(result.ok) << "the format's rule reads them; the model is whole";
    std::string all;
    for (const std::string& m : result.messages)
        all += m + "\n";
    EXPECT_NE(std::string::npos, all.find("MaxIterations: null is no number")) << all;
    EXPECT_NE(std::string::npos, all.find("DampingCoefficient: the text \"banana\" is no number"))
        << all;
    EXPECT_NE(std::string::npos, all.find("SurchargeLevel: an array is no number")) << all;
    EXPECT_EQ(std::string::npos, all.find("SurchargePressure")) << all;
    EXPECT_EQ(0u, all.find("Warning reading data - ")) << all;
}

// Much content that this version does not read (a script's, another program's): the open's
// lists of it take work that grows with its size, not with its square (a file of 100,000 such
// items took minutes to open), and each warning names 20 of it and counts the rest. The lists
// of what was not read keep every item, for the save question's count.
TEST(Unread, MuchContentNotReadCostsWorkLinearInItsSizeAndIsNamedTwentyItemsAndACount)
{
    const auto joined = [](int n, const std::function<std::string(int)>& item)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i == 0 ? "" : ",") + item(i);
        return s;
    };
    const auto number = [](int i) { return std::to_string(i); };
    const struct
    {
        const char* what;
        bool json;
        std::function<std::string(int)> file; // with n items
        int more;                             // the items a warning counts past the 20 named
    } cases[] = {
        {"further elements of the root array", true,
         [&](int n)
         {
             return "{\"XebDataFile\": [{}, " +
                    joined(n, [&](int i) { return "{\"e\": " + number(i) + "}"; }) + "]}";
         },
         -20},
        {"members of the root beside its array", true,
         [&](int n)
         {
             return "{" + joined(n, [&](int i) { return "\"Note" + number(i) + "\": 1"; }) +
                    ", \"XebDataFile\": [{}]}";
         },
         -20},
        {"modules this version does not know", true,
         [&](int n)
         {
             return "{\"XebDataFile\": [{" +
                    joined(n, [&](int i) { return "\"Future" + number(i) + "\": [1]"; }) + "}]}";
         },
         -20},
        {"names given twice", true,
         [&](int n)
         {
             return "{\"XebDataFile\": [{\"Surcharges\": [{" +
                    joined(n,
                           [&](int i)
                           {
                               const std::string name = "\"Twice" + number(i) + "\"";
                               return name + ": 1, " + name + ": 2";
                           }) +
                    "}]}]}";
         },
         -20},
        {"members of records this version does not read", true,
         [&](int n)
         {
             return "{\"XebDataFile\": [{\"Surcharges\": [" +
                    joined(n, [&](int i) { return "{\"Extra" + number(i) + "\": 1}"; }) + "]}]}";
         },
         -20},
        {"module headers after one this version does not know", false,
         [&](int n)
         {
             std::string text = kTitles + kConverge + "MODULE 999999 1 0 0 \"Bogus\"\nEND\n";
             for (int i = 0; i < n; ++i)
                 text += "MODULE 999999 1 0 0 \"Bogus " + number(i) + "\"\nEND\n";
             return text;
         },
         -19},
    };
    constexpr int n = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::size_t work[2] = {0, 0};
        for (const int size : {n, 2 * n})
        {
            XebData model;
            const XebFileResult result = ReadXebData(c.file(size), c.json, model);
            work[size == n ? 0 : 1] = result.state.listWork;
            EXPECT_GE(result.state.unread.size() + result.state.unreadModules.size(),
                      static_cast<std::size_t>(size));
            const std::string all = ModuleTest::Joined(result.messages);
            EXPECT_NE(all.find("and " + number(size + c.more) + " more"), std::string::npos)
                << all.substr(0, 2000);
            for (const std::string& message : result.messages)
                EXPECT_LT(message.size(), 3000u) << message.substr(0, 2000);
        }
        EXPECT_LE(work[0], 4u * n);
        EXPECT_LE(work[1], work[0] * 5 / 2) << work[0] << " then " << work[1];
    }
}

} // namespace
} // namespace Vexal::Data
