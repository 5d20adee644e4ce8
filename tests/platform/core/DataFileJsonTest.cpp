// The JSON form: malformed files, the number rules, the cursor and the
// placement of written objects.
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace Vexal;
using namespace Vexal::FileIO;

namespace
{

std::unique_ptr<CDataFile> Parsed(const std::string& s)
{
    auto f = std::make_unique<CDataFile>();
    EXPECT_TRUE(f->ParseJsonText(s)) << f->LastError();
    return f;
}

// A file whose module container holds the given members.
std::string File(const std::string& members)
{
    return "{\"XebDataFile\": [ {" + members + "} ]}";
}

TEST(DataFileJson, MalformedFilesFailCleanly)
{
    const std::string deep(100000, '[');
    for (const std::string& s :
         {std::string(), std::string("   "), std::string("{"), std::string("[1, 2"),
          std::string("{\"a\": }"), std::string("{\"a\": 1} trailing"), std::string("\xff\xfe"),
          std::string("{\"a\": \"unterminated}"), std::string("{\"a\": 1e400}"), deep})
    {
        CDataFile f;
        EXPECT_FALSE(f.ParseJsonText(s));
        EXPECT_FALSE(f.LastError().empty());
        EXPECT_FALSE(f.IsJson());
    }
    CDataFile f;
    EXPECT_FALSE(f.ParseJsonText("{\n\"a\": 1,\n\"b\": x}"));
    EXPECT_NE(f.LastError().find("line 3"), std::string::npos) << f.LastError();
    EXPECT_FALSE(f.ParseJson("/nonexistent-folder/x.json"));
}

// The parse takes deep nestings, and so does what is done with them after it: arrays nested
// 300,000 deep in a record are walked for the members no read asked for without a call per
// level (the program's stack would not hold them), and names given twice at every level of
// objects nested 5,000 deep are each named by a path cut at about 200 characters ("..." for the
// rest), so that naming them all costs no more than the file's size.
TEST(DataFileJson, DeeplyNestedValidJsonDoesNotOverflowTheStack)
{
    {
        const int n = 200000;
        std::string s = "{\"XebDataFile\": [ {\"SoilData\": " + std::string(n, '[') +
                        std::string(n, ']') + "} ]}";
        auto f = Parsed(s);
        EXPECT_TRUE(f->OpenModuleContainer());
    }
    constexpr int depth = 300000;
    auto f = Parsed(File("\"Surcharges\": [" + std::string(depth, '[') + "{\"A\": 1, \"X\": 2}" +
                         std::string(depth, ']') + "]"));
    ASSERT_TRUE(f->OpenModuleContainer());
    ASSERT_TRUE(f->SelectCurrentArrayByName("Surcharges"));
    const rapidjson::Value& records = f->GetCurrentRJObject();
    const rapidjson::Value* inner = &records;
    while (inner->IsArray() && !inner->Empty())
        inner = &(*inner)[0];
    ASSERT_TRUE(inner->IsObject());
    f->SetCurrentRJObject(*inner);
    EXPECT_FALSE(f->SelectCurrentObjectByName("A")); // asked for
    f->FinishCurrentObject();
    f->CollectUnreadMembers(records);
    EXPECT_EQ(f->TakeUnreadMembers(), std::vector<std::string>{"X"});

    std::string open, close;
    constexpr int levels = 5000;
    for (int i = 0; i < levels; ++i)
    {
        open += "{\"a\": 0, \"a\": 1, \"b\": ";
        close += "}";
    }
    auto g = Parsed(File("\"Deep\": " + open + "0" + close));
    const std::vector<std::string>& repeated = g->RepeatedMembers();
    ASSERT_EQ(repeated.size(), static_cast<std::size_t>(levels));
    EXPECT_EQ(repeated[1], "XebDataFile[0].Deep.b.a");
    for (const std::string& path : repeated)
        ASSERT_LE(path.size(), 210u) << path.substr(0, 300);
    EXPECT_EQ(repeated.back().substr(repeated.back().size() - 5), "....a");
    EXPECT_EQ(repeated.back().substr(0, 25), "XebDataFile[0].Deep.b.b.b");
}

TEST(DataFileJson, FileWithoutModuleContainerIsRefused)
{
    for (const std::string& s :
         {std::string("{}"), std::string("[]"), std::string("{\"XebDataFile\": {}}"),
          std::string("{\"XebDataFile\": []}"), std::string("{\"XebDataFile\": [1]}"),
          std::string("{\"Other\": [ {} ]}")})
    {
        auto f = Parsed(s);
        EXPECT_FALSE(f->OpenModuleContainer()) << s;
    }
    auto f = Parsed(File("\"SoilData\": []"));
    EXPECT_TRUE(f->OpenModuleContainer());
    EXPECT_TRUE(f->GetCurrentRJObject().HasMember("SoilData"));
    EXPECT_FALSE(f->FinishCurrentObject()); // the container is the base: cannot be left
}

struct NumberCase
{
    const char* json;
    bool read; // false: the destination keeps its value
    double value;
    bool negative = false; // for NaN: its sign
};

class JsonNumberRule : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(JsonNumberRule, ElementGivesTheNumberOrLeavesTheDestination)
{
    const NumberCase& c = GetParam();
    auto parsed = Parsed(std::string("[") + c.json + "]");
    const rapidjson::Value& element = parsed->GetCurrentRJObject()[0];
    double d = -42.0;
    EXPECT_EQ(ReadJsonNumber(element, d), c.read) << c.json;
    if (!c.read)
    {
        EXPECT_EQ(d, -42.0) << c.json;
    }
    else if (std::isnan(c.value))
    {
        EXPECT_TRUE(std::isnan(d)) << c.json;
        EXPECT_EQ(std::signbit(d), c.negative) << c.json;
    }
    else
    {
        EXPECT_EQ(d, c.value) << c.json;
        EXPECT_EQ(std::signbit(d), std::signbit(c.value)) << c.json;
    }
    // The same through a member read.
    auto f = Parsed(std::string("{\"Level\": ") + c.json + "}");
    double m = -42.0;
    EXPECT_EQ(f->ReadDouble(m, 433), c.read) << c.json;
    if (c.read && !std::isnan(c.value))
    {
        EXPECT_EQ(m, c.value);
    }
}

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    DataFileJson, JsonNumberRule,
    ::testing::Values(
        NumberCase{"{\"Value\": 2.5}", true, 2.5},
        NumberCase{"{\"Value\": \"-Infinity\"}", true, -kInfinity},
        NumberCase{"{\"Value\": {\"Value\": 3}}", true, 3},
        NumberCase{"{\"value\": 2.5}", false, 0}, NumberCase{"{}", false, 0},
        NumberCase{"\"NaN\"", true, kNotANumber}, NumberCase{"\"-NaN\"", true, kNotANumber, true},
        NumberCase{"\"1.#QNAN\"", true, kNotANumber},
        NumberCase{"\"-1.#QNAN\"", true, kNotANumber, true},
        NumberCase{"\"<N>\"", true, kNotANumber}, NumberCase{"\"-<N>\"", true, kNotANumber, true},
        NumberCase{"\"Infinity\"", true, kInfinity}, NumberCase{"\"-Infinity\"", true, -kInfinity},
        NumberCase{"\"1.#INF0\"", true, kInfinity}, NumberCase{"\"-1.#INF0\"", true, -kInfinity},
        NumberCase{"\"<I>\"", true, kInfinity}, NumberCase{"\"-<I>\"", true, -kInfinity},
        NumberCase{"\"12.5abc\"", true, 12.5}, NumberCase{"\"  -3e2x\"", true, -300},
        NumberCase{"\"0x10\"", true, 16}, NumberCase{"\"abc\"", true, 0},
        NumberCase{"\"\"", true, 0}, NumberCase{"\"nan\"", true, kNotANumber},
        NumberCase{"7", true, 7}, NumberCase{"-2147483648", true, -2147483648.0},
        NumberCase{"2.5", true, 2.5}, NumberCase{"1e-400", true, 0.0},
        NumberCase{"0.00000000000000000000000000000000000001e-300", true, 0.0},
        NumberCase{"-1e-400", true, -0.0},
        NumberCase{"123456789012345678901234567890", true, 1.2345678901234568e29},
        NumberCase{"-0.0", true, -0.0}, NumberCase{"true", true, 1}, NumberCase{"false", true, 0},
        NumberCase{"null", false, 0}, NumberCase{"[1]", false, 0},
        NumberCase{"3000000000", false, 0}, NumberCase{"-3000000000", false, 0},
        NumberCase{"18446744073709551615", false, 0}));

TEST(DataFileJson, MissingOrUnfitMembersLeaveTheDestination)
{
    auto f = Parsed("{\"Level\": \"x\", \"Name\": 5, \"TopNode\": 2.5, \"MaxNodes\": 3000000000,"
                    " \"InputByNode\": [1], \"Drained\": {\"Value\": 4}, \"LoadNode\": \"12\"}");
    int n = -1;
    std::string s = "kept";
    EXPECT_FALSE(f->ReadInt(n, 999999)); // an id without a name
    EXPECT_FALSE(f->ReadInt(n, 539));    // 2.5 is no integer
    EXPECT_FALSE(f->ReadInt(n, 446));    // beyond 32 bits
    EXPECT_FALSE(f->ReadInt(n, 430));    // an array
    EXPECT_FALSE(f->ReadInt(n, 476));    // absent
    EXPECT_FALSE(f->ReadString(s, 538)); // a number is no text
    EXPECT_EQ(n, -1);
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(f->ReadInt(n, 528));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(f->ReadInt(n, 439));
    EXPECT_EQ(n, 12);
    StoredDouble d{1.5, StorageName(2, 476)};
    EXPECT_FALSE(f->ReadDouble(d)); // absent
    EXPECT_EQ(d.Value(), 1.5);
}

TEST(DataFileJson, FlagsFromWordsBooleansAndNumbers)
{
    auto f = Parsed("{\"UserSet\": \"Y\", \"LayeredSoilAdjustment\": \"N\", \"AdjustmentApplies\":"
                    " \"maybe\", \"CalculateCoefficients\": true, \"InputByNode\": 0}");
    bool b = false;
    EXPECT_TRUE(f->ReadBOOL(b, 420));
    EXPECT_TRUE(b);
    EXPECT_TRUE(f->ReadBOOL(b, 508));
    EXPECT_FALSE(b);
    b = false;
    EXPECT_TRUE(f->ReadBOOL(b, 402, true)); // an unknown word gives the default
    EXPECT_TRUE(b);
    EXPECT_TRUE(f->ReadBOOL(b, 541));
    EXPECT_TRUE(b);
    EXPECT_TRUE(f->ReadBool(b, 430));
    EXPECT_FALSE(b);
    b = true;
    EXPECT_FALSE(f->ReadBOOL(b, 473)); // absent: unchanged
    EXPECT_TRUE(b);
    EXPECT_FALSE(f->ReadBool(b, 402)); // "maybe" is no flag for the plain read
    EXPECT_TRUE(b);
}

TEST(DataFileJson, CursorSelectsAndFinishesInPairs)
{
    auto f = Parsed("{\"LoadValues\": {\"Force\": 1.5}, \"Factors\": [1, 2], "
                    "\"Surcharge\": {\"SurchargeLevel\": -2}}");
    const rapidjson::Value* root = &f->GetCurrentRJObject();
    EXPECT_FALSE(f->SelectCurrentObject(518)); // absent: nothing entered
    EXPECT_FALSE(f->SelectCurrentObject(472)); // an array is no object
    EXPECT_FALSE(f->SelectCurrentArray(435));  // an object is no array
    EXPECT_EQ(&f->GetCurrentRJObject(), root);
    ASSERT_TRUE(f->SelectCurrentObject(435));
    double d = 0;
    EXPECT_TRUE(f->ReadDouble(d, 441));
    EXPECT_EQ(d, 1.5);
    EXPECT_FALSE(f->FinishCurrentArray()); // wrong kind: nothing left
    EXPECT_TRUE(f->FinishCurrentObject());
    EXPECT_EQ(&f->GetCurrentRJObject(), root);
    // The second id of a storage name is looked up when the first is absent.
    ASSERT_TRUE(f->SelectCurrentObject(StorageName(0, 479, 548)));
    EXPECT_TRUE(f->ReadDouble(d, 549));
    EXPECT_EQ(d, -2);
    EXPECT_TRUE(f->FinishCurrentObject());
    ASSERT_TRUE(f->SelectCurrentArray(472));
    EXPECT_EQ(f->GetCurrentRJObject().Size(), 2u);
    EXPECT_TRUE(f->FinishCurrentArray());
    EXPECT_FALSE(f->FinishCurrentObject()); // nothing beyond the base
}

TEST(DataFileJson, BaseArrayItemAlwaysBalances)
{
    auto f = Parsed(File("\"GeneralData\": [ {\"NumIncrements\": 5} ], \"Units\": [], "
                         "\"Surcharges\": [1], \"Restraints\": {}"));
    ASSERT_TRUE(f->OpenModuleContainer());
    const rapidjson::Value* container = &f->GetCurrentRJObject();
    for (const char* member : {"GeneralData", "Units", "Surcharges"})
    {
        ASSERT_TRUE(f->SelectCurrentArrayByName(member));
        bool bReal = f->SetBaseArrayRJItem();
        EXPECT_EQ(bReal, std::string(member) == "GeneralData");
        int n = -1;
        EXPECT_EQ(f->ReadInt(n, 465), bReal);
        EXPECT_EQ(n, bReal ? 5 : -1);
        EXPECT_TRUE(f->FinishCurrentObject());
        EXPECT_TRUE(f->FinishCurrentArray());
        EXPECT_EQ(&f->GetCurrentRJObject(), container);
    }
    EXPECT_FALSE(f->SelectCurrentArrayByName("Restraints")); // not an array
    EXPECT_FALSE(f->SetCurrentRJArray(f->GetCurrentRJObject()["Restraints"]));
}

TEST(DataFileJson, TextOnlyCallsAreHarmless)
{
    auto f = Parsed(File(""));
    Data::CKeyParam h;
    EXPECT_FALSE(f->ReadHeader(h));
    EXPECT_TRUE(f->ReadEnd());
    EXPECT_TRUE(f->ReadToEnd(2));
    EXPECT_TRUE(_ReadToEnd(*f, 2));
    EXPECT_TRUE(f->IsJson());
    EXPECT_FALSE(f->IsBinary());
}

TEST(DataFileJson, ObjectStartIsAnElementInAnArrayAndAMemberInAnObject)
{
    CJSONDataFile w(false);
    Data::CKeyParam h = Data::KeyInfo(206140);
    h.m_nCount = 1;
    w.WriteHeader(h);
    w.WriteObjectStart(471); // in the module's array: the element itself
    w.WriteString("DA1", 473);
    w.WriteArrayStart(472); // in an object: a member
    w.WriteDouble(1.35);    // in an array: plain elements
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN(), 999999);
    w.WriteObjectStart(0); // an unnamed element
    w.WriteDouble(2.5, StorageName(0, 10000));
    w.WriteObjectEnd(0);
    w.WriteArrayEnd(472);
    w.WriteObjectStart(StorageName(0, 435));
    w.WriteDouble(-0.0, 441);
    w.WriteObjectEnd(435);
    w.WriteObjectEnd(471);
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
    ASSERT_TRUE(w.Close()) << w.LastError();
    EXPECT_EQ(w.Output(),
              "{\"XebDataFile\":[{\"PartialFactors\":[{\"SetName\":\"DA1\",\"Factors\":[1.35,"
              "\"NaN\",{\"Value\":2.5}],\"LoadValues\":{\"Force\":-0.0}}]}]}\n");
}

TEST(DataFileJson, WriterRefusesWhatWouldMakeAnInvalidOrAmbiguousFile)
{
    Data::CKeyParam h = Data::KeyInfo(206070);
    {
        CJSONDataFile w;
        EXPECT_THROW(w.WriteInt(1, 433), DataFileError); // outside a module
    }
    {
        CJSONDataFile w;
        w.WriteHeader(h);
        EXPECT_THROW(w.WriteInt(1, 433), DataFileError); // straight into the module's array
    }
    {
        CJSONDataFile w;
        w.WriteHeader(h);
        w.WriteObjectStart(0);
        w.WriteInt(1, 433);
        EXPECT_THROW(w.WriteInt(2, 433), DataFileError); // the same member twice
        EXPECT_THROW(w.WriteInt(2, 0), DataFileError);   // a member without a name
        EXPECT_THROW(w.WriteObjectStart(0), DataFileError);
    }
    {
        CJSONDataFile w;
        Data::CKeyParam unknown;
        unknown.m_nKey = 123456;
        EXPECT_THROW(w.WriteHeader(unknown), DataFileError); // no JSON name
    }
    {
        CJSONDataFile w;
        w.WriteHeader(h);
        w.WriteArrayEnd(0);
        w.WriteEnd();
        EXPECT_THROW(w.WriteHeader(h), DataFileError); // the same module twice
    }
}

TEST(DataFileJson, LibraryAssertionsThrowInsteadOfAborting)
{
    rapidjson::Value v; // null
    EXPECT_THROW((void)v.GetInt(), JsonAssertion);
    EXPECT_THROW((void)v.Size(), JsonAssertion);
}

// A name given twice in one object: the last is read, each such name listed once by its path
// (in arrays and nested objects too); content beside the module object is listed unless it
// holds nothing; the records of a one-record array after its first are counted.
TEST(DataFileJson, NamesGivenTwiceContentOutsideAndRecordsAfterTheFirstAreFound)
{
    auto f = Parsed("{\"XebDataFile\": [ {\"GeneralData\": [{\"A\": 1, \"B\": 2, \"A\": 3, "
                    "\"A\": 4, \"C\": {\"D\": 5, \"D\": 6}}, {\"A\": 7}], \"GeneralData\": "
                    "[{\"A\": 8, \"A\": 9}]}, {}, {\"Restraints\": []}, null ], \"Note\": \"x\", "
                    "\"Empty\": {}, \"Nothing\": null}");
    EXPECT_EQ(f->RepeatedMembers(), (std::vector<std::string>{"XebDataFile[0].GeneralData",
                                                              "XebDataFile[0].GeneralData[0].A"}));
    EXPECT_EQ(
        f->ContentOutsideModules(),
        (std::vector<std::string>{"XebDataFile[2]", "the member \"Note\" beside \"XebDataFile\""}));
    ASSERT_TRUE(f->OpenModuleContainer());
    ASSERT_TRUE(f->SelectCurrentArrayByName("GeneralData"));
    EXPECT_TRUE(f->SetBaseArrayRJItem());
    EXPECT_EQ(f->GetCurrentRJObject().MemberCount(), 1u);
    EXPECT_EQ(f->GetCurrentRJObject()["A"].GetInt(), 9);
    EXPECT_EQ(f->TakeRecordsAfterTheFirst(), 0u);

    // Without names given twice, the first object's nested names stay; two records counted.
    auto g = Parsed(File("\"GeneralData\": [{\"A\": 1}, {\"A\": 2}, {\"A\": 3}]"));
    EXPECT_TRUE(g->RepeatedMembers().empty());
    EXPECT_TRUE(g->ContentOutsideModules().empty());
    ASSERT_TRUE(g->OpenModuleContainer());
    ASSERT_TRUE(g->SelectCurrentArrayByName("GeneralData"));
    EXPECT_TRUE(g->SetBaseArrayRJItem());
    EXPECT_EQ(g->TakeRecordsAfterTheFirst(), 2u);
    EXPECT_EQ(g->TakeRecordsAfterTheFirst(), 0u);
}

// Finding the names given twice (the parse) and the members no read asked for (record by
// record) takes work that grows with their number, not with its square: a file of 100,000 such
// names took minutes to open. Twice the names, about twice the work (n log n at most).
TEST(DataFileJson, NamesGivenTwiceAndMembersNotReadCostWorkLinearInTheirNumber)
{
    const auto joined = [](int n, const std::function<std::string(int)>& item)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i == 0 ? "" : ",") + item(i);
        return s;
    };
    // n names, each given twice in one object: the last of each stays, in its place.
    const auto twice = [&](int n)
    {
        auto f = Parsed(File("\"Surcharges\": [{" +
                             joined(n,
                                    [](int i)
                                    {
                                        const std::string name = "\"N" + std::to_string(i) + "\"";
                                        return name + ": 1, " + name + ": 2";
                                    }) +
                             "}]"));
        EXPECT_EQ(f->RepeatedMembers().size(), static_cast<std::size_t>(n));
        EXPECT_TRUE(f->OpenModuleContainer());
        EXPECT_TRUE(f->SelectCurrentArrayByName("Surcharges"));
        const rapidjson::Value& record = f->GetCurrentRJObject()[0];
        EXPECT_EQ(record.MemberCount(), static_cast<rapidjson::SizeType>(n));
        EXPECT_EQ(std::string((record.MemberBegin() + 7)->name.GetString()), "N7");
        EXPECT_EQ(record["N7"].GetInt(), 2);
        return f->NameWork();
    };
    // n records, each with a member that is read and one of its own that is not.
    const auto unread = [&](int n)
    {
        auto f = Parsed(
            File("\"Surcharges\": [" +
                 joined(n, [](int i) { return "{\"A\": 1, \"X" + std::to_string(i) + "\": 2}"; }) +
                 "]"));
        EXPECT_TRUE(f->OpenModuleContainer());
        EXPECT_TRUE(f->SelectCurrentArrayByName("Surcharges"));
        const std::size_t before = f->NameWork();
        for (const rapidjson::Value& record : f->GetCurrentRJObject().GetArray())
        {
            f->SetCurrentRJObject(record);
            EXPECT_FALSE(f->SelectCurrentObjectByName("A")); // asked for, and no object
            f->FinishCurrentObject();
            f->CollectUnreadMembers(record);
        }
        const std::vector<std::string> members = f->TakeUnreadMembers();
        EXPECT_EQ(members.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(members.back(), "X" + std::to_string(n - 1));
        return f->NameWork() - before;
    };
    constexpr int n = 2000;
    const std::size_t twiceWork = twice(n), twiceWork2 = twice(2 * n);
    EXPECT_LE(twiceWork2, twiceWork * 5 / 2) << twiceWork << " then " << twiceWork2;
    const std::size_t unreadWork = unread(n), unreadWork2 = unread(2 * n);
    EXPECT_LE(unreadWork2, unreadWork * 5 / 2) << unreadWork << " then " << unreadWork2;
    EXPECT_LE(unreadWork, 4u * n);
}

} // namespace
