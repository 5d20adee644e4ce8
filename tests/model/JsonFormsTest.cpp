// JSON forms written by hand: keywords and their fall-backs, number texts,
// counts against array lengths, and counts that no input can hold.
#include "RecordFiles.h"
#include "model/XebData.h"
#include "platform/core/DataFileError.h"
#include "platform/core/JsonNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vexal;
using namespace Vexal::Data;
using ModelTest::ReadOne;

namespace
{

// "name": value for an id.
std::string M(JsonNameID id, const std::string& value)
{
    return "\"" + JsonName(id) + "\": " + value;
}

std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

// A JSON data file whose test module holds one element with these members.
std::string JsonElement(const std::string& members)
{
    return "{\"" + JsonName(1287) + "\": [{\"" + KeyInfo(ModelTest::kTestModuleKey).m_sName +
           "\": [{" + members + "}]}]}";
}

template <class R> R ReadJson(const std::string& members, R record = R())
{
    ReadOne(true, JsonElement(members), [&](FileIO::CDataFile& f) { record.Read(f, -1); });
    return record;
}

TEST(GeneralJson, LoadCaseIsStaticOnlyForTheExactKeyword)
{
    const std::pair<const char*, int> cases[] = {
        {"CYCLIC", 1}, {"cyclic", 1}, {"", 1}, {"STATIC", 0}, {"static", 1}};
    for (const auto& [text, expected] : cases)
    {
        const RuzXebGeneral g = ReadJson<RuzXebGeneral>(M(434, Quote(text)));
        EXPECT_EQ(g.m_nLoadCase, expected) << text;
    }
}

TEST(GeneralJson, KeywordFallBacksAndMissingMembersKeepValues)
{
    RuzXebGeneral start;
    start.m_nSoilModel = 1;
    start.m_bBendingAxis = false;
    // Missing members keep the record's values.
    RuzXebGeneral g = ReadJson(M(465, "3"), start);
    EXPECT_EQ(g.m_nSoilModel, 1);
    EXPECT_FALSE(g.m_bBendingAxis);
    EXPECT_EQ(g.m_nIncrements.Value(), 3);
    // Unknown keywords take each field's fall-back.
    g = ReadJson<RuzXebGeneral>(M(429, "\"x\"") + "," + M(537, "\"x\"") + "," + M(503, "\"x\"") +
                                "," + M(415, "2"));
    EXPECT_EQ(g.m_nIncrementType, 2);
    EXPECT_EQ(g.m_nSoilModel, 2);
    EXPECT_EQ(g.m_nPushoverCurveType, 1);
    EXPECT_FALSE(g.m_bBendingAxis); // only 1 means set
}

TEST(GeneralJson, SteelCodeKeywordsAndDisplayNames)
{
    const std::pair<const char*, int> cases[] = {
        {"EN_1993-1-1", 2}, {"EN 1993-1-1:2005", 2}, {"EN_1993_1_1", 2}, {"en_1993-1-1", 0},
        {"AS4100_1998", 6}, {"IS 800:1984", 5},      {"Unknown", 0}};
    for (const auto& [text, expected] : cases)
    {
        const RuzXebGeneral g = ReadJson<RuzXebGeneral>(
            M(1576, "{" + M(135, Quote(text)) + "," + M(1700, "2.07e11") + "}"));
        EXPECT_EQ(g.m_SteelCode.m_nCode, expected) << text;
        EXPECT_EQ(g.m_SteelCode.m_dE.Value(), 2.07e11);
    }
}

TEST(SoilJson, UnknownTypeReadsBackAsNotSetOtherUnknownKeywordsAsStrongRock)
{
    EXPECT_EQ(ReadJson<RuzXebSoil>(M(544, "\"Unknown Type\"")).m_nSoilType,
              ToStored(SoilType::NotSet));
    EXPECT_EQ(ReadJson<RuzXebSoil>(M(544, "\"PEAT\"")).m_nSoilType, ToStored(SoilType::StrongRock));
    EXPECT_EQ(ReadJson<RuzXebSoil>(M(544, "\"SAND_API21\"")).m_nSoilType,
              ToStored(SoilType::SandApi));
    RuzXebSoil start;
    start.m_nSoilType = ToStored(SoilType::WeakRock);
    EXPECT_EQ(ReadJson(M(539, "2"), start).m_nSoilType,
              ToStored(SoilType::WeakRock)); // member missing
}

TEST(PartialFactorJson, SevenFactorsFillSixAndNumberFormsAreAccepted)
{
    const RuzXebPartialFactor p = ReadJson<RuzXebPartialFactor>(
        M(473, "\"Set\"") + "," +
        M(472, "[1.1, {\"Value\": 1.25}, \"NaN\", \"-Infinity\", \"<I>\", \"1.4abc\", 9]") + "," +
        M(420, "\"NO\""));
    EXPECT_EQ(p.Get(RuzXebPartialFactor::FavourablePermanent), 1.1);
    EXPECT_EQ(p.Get(RuzXebPartialFactor::FavourableVariable), 1.25);
    EXPECT_TRUE(std::isnan(p.Get(RuzXebPartialFactor::UnitWeight)));
    EXPECT_FALSE(std::signbit(p.Get(RuzXebPartialFactor::UnitWeight)));
    EXPECT_EQ(p.Get(RuzXebPartialFactor::DrainedCohesion),
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.Get(RuzXebPartialFactor::UndrainedCohesion),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(p.Get(RuzXebPartialFactor::FrictionAngle), 1.4);
    EXPECT_FALSE(p.m_bUserSet.Value());
}

TEST(ResultJson, CountsLimitTheElementsTaken)
{
    const std::string node = "{" + M(455, "0.5") + "}";
    const RuzXebResult r = ReadJson<RuzXebResult>(
        M(467, "2") + "," + M(454, "[" + node + "," + node + "," + node + "]") + "," + M(466, "1") +
        "," + M(432, "[\"a\\tb\", \"extra\"]"));
    ASSERT_EQ(r.m_vNodeResults.size(), 2u);
    EXPECT_EQ(r.m_vNodeResults[1].m_dDeflection.Value(), 0.5);
    EXPECT_EQ(r.m_vMessages, std::vector<std::string>{"a\tb"});
}

TEST(ResultJson, ACountAboveTheArrayGivesDefaultElements)
{
    const RuzXebResult r =
        ReadJson<RuzXebResult>(M(469, "3") + "," + M(514, "[{" + M(517, "10") + "}]"));
    ASSERT_EQ(r.m_vRestForces.size(), 3u);
    EXPECT_EQ(r.m_vRestForces[0].m_dForce.Value(), 10.0);
    EXPECT_EQ(r.m_vRestForces[2].m_dForce.Value(), 0.0);
}

TEST(PushoverJson, CountFourWithFiveValuesKeepsFour)
{
    const RuzXebPushoverResult p =
        ReadJson<RuzXebPushoverResult>(M(499, "4") + "," + M(498, "[1, 2, 3, 4, 5]"));
    EXPECT_EQ(p.m_vSectionValues, (std::vector<double>{1, 2, 3, 4}));
}

TEST(Counts, NegativeOrImpossibleCountsAreReadErrors)
{
    EXPECT_THROW(ReadJson<RuzXebPushoverResult>(M(499, "-1")), FileIO::DataFileError);
    EXPECT_THROW(ReadJson<RuzXebPushoverResult>(M(499, "2147483647")), FileIO::DataFileError);
    EXPECT_THROW(ReadJson<RuzXebResult>(M(467, "-5")), FileIO::DataFileError);
    auto text = [](int version, const std::string& values)
    {
        RuzXebResult r;
        ReadOne(false, ModelTest::TextModule(version, values),
                [&](FileIO::CDataFile& f) { r.Read(f, version); });
    };
    EXPECT_THROW(text(7, "0 0 4 -3"), FileIO::DataFileError);
    EXPECT_THROW(text(7, "0 0 4 1000000000"), FileIO::DataFileError);
    auto curve = [](const std::string& values)
    {
        RuzCurve c;
        ReadOne(false, ModelTest::TextModule(6, values),
                [&](FileIO::CDataFile& f) { c.Read(f, 6); });
    };
    EXPECT_THROW(curve("-1"), FileIO::DataFileError);
}

TEST(TextFlags, YesAndNoWordsAndTheirShortForms)
{
    for (const auto& [word, expected] : std::vector<std::pair<std::string, bool>>{
             {"Y", true}, {"N", false}, {"YES", true}, {"NO", false}})
    {
        RuzXebPYAdjustmentData a;
        a.m_bApplies = !expected;
        ReadOne(false, ModelTest::TextModule(1, word + " 1 2 3 4 5 6 7 8 9"),
                [&](FileIO::CDataFile& f) { a.Read(f, 1); });
        EXPECT_EQ(a.m_bApplies.Value(), expected) << word;
    }
}

} // namespace
