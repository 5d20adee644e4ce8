// JSON forms written by hand: keywords and their fall-backs, number texts,
// counts against array lengths, counts that no input can hold, and records cut short.
#include "RecordFiles.h"
#include "model/XebData.h"
#include "platform/core/DataFileError.h"
#include "platform/core/JsonNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

// A one-module file of the record as its module writes it: records that open their own
// object (general data, partial factors, ...) are not framed again.
template <class R> std::string WrittenAlone(const R& record)
{
    auto write = [&](FileIO::CDataFile& f) { record.Write(f); };
    try
    {
        return ModelTest::WriteOne(true, write, false);
    }
    catch (const FileIO::DataFileError&)
    {
        return ModelTest::WriteOne(true, write, true);
    }
}

// The record's whole JSON element as its writer writes it, with the given members laid over
// it (replaced or added) and the named members taken out.
template <class R>
std::string WholeElement(const R& record, const std::string& members,
                         const std::vector<std::string>& without = {})
{
    rapidjson::Document file;
    file.Parse(WrittenAlone(record).c_str());
    rapidjson::Value& element =
        file[JsonName(1287).c_str()][0][KeyInfo(ModelTest::kTestModuleKey).m_sName.c_str()][0];
    rapidjson::Document over;
    over.Parse(("{" + members + "}").c_str());
    EXPECT_FALSE(over.HasParseError()) << members;
    auto& alloc = file.GetAllocator();
    for (auto& m : over.GetObject())
    {
        element.RemoveMember(m.name.GetString());
        element.AddMember(rapidjson::Value(m.name, alloc), rapidjson::Value(m.value, alloc), alloc);
    }
    for (const std::string& name : without)
        element.RemoveMember(name.c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    file.Accept(writer);
    return buffer.GetString();
}

// Reads the record from its whole element with the given members laid over it: the members
// not given keep the values `record` was written with.
template <class R> R ReadJson(const std::string& members, R record = R())
{
    ReadOne(true, WholeElement(record, members), [&](FileIO::CDataFile& f) { record.Read(f, -1); });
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
    // Members not given keep the record's values.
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
              ToStored(SoilType::WeakRock)); // member not given
}

// A record of input without a member its writer always writes keeps the field's value and
// names the member in the notes, and the members after it are read; a record of results
// without one was cut short: a read error, whichever member it lacks.
TEST(RecordJson, AnInputRecordWithoutAMemberKeepsItsValueAndSaysSoAResultRecordIsAReadError)
{
    auto read = [](auto record, const std::vector<std::string>& without)
    {
        std::vector<std::string> notes;
        decltype(record) read; // the defaults, filled from the file
        ReadOne(true, WholeElement(record, "", without),
                [&](FileIO::CDataFile& f)
                {
                    read.Read(f, -1);
                    notes = f.TakeWrongKindNotes();
                });
        return std::pair{read, notes};
    };
    RuzXebGeneral general;
    general.m_nIncrements = 7;
    general.m_dPushoverTolerance = 0.25;
    general.m_dInitialLoad1 = 55.0;
    {
        // Left out: the number of increments keeps the default 1, the rest is the file's.
        auto [g, notes] = read(general, {JsonName(465), JsonName(502)});
        EXPECT_EQ(g.m_nIncrements.Value(), 1);
        EXPECT_EQ(g.m_dPushoverTolerance.Value(), RuzXebGeneral().m_dPushoverTolerance.Value());
        EXPECT_EQ(g.m_dInitialLoad1.Value(), 55.0); // a member after the gap
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], JsonName(465) + ": missing; the field keeps its default 1");
        EXPECT_NE(notes[1].find(JsonName(502) + ": missing"), std::string::npos);
    }
    {
        RuzXebSoil soil;
        soil.m_nSoilType = 5;
        auto [s, notes] = read(soil, {JsonName(544)});
        EXPECT_EQ(s.m_nSoilType, RuzXebSoil().m_nSoilType);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(JsonName(544) + ": missing"), std::string::npos);
    }
    // The steel code's object is read only when it is there: its absence is told.
    EXPECT_EQ(read(RuzXebGeneral(), {JsonName(1576)}).second.size(), 1u);
    // Whole, an input record tells nothing.
    EXPECT_TRUE(read(RuzXebGeneral(), {}).second.empty());

    auto readResult = [](auto record, const std::vector<std::string>& without)
    {
        ReadOne(true, WholeElement(record, "", without),
                [&](FileIO::CDataFile& f) { record.Read(f, -1); });
    };
    EXPECT_THROW(readResult(RuzXebNodeResult(), {JsonName(459)}), FileIO::DataFileError);
    EXPECT_THROW(readResult(RuzXebResult(), {JsonName(467)}), FileIO::DataFileError);
    EXPECT_THROW(readResult(RuzXebPushoverResult(), {JsonName(499)}), FileIO::DataFileError);
    EXPECT_THROW(readResult(RuzAPI21SandPYCoeffs(), {JsonName(409)}), FileIO::DataFileError);
    // Whole, each reads; a result without node results leaves out their array.
    EXPECT_NO_THROW(readResult(RuzXebResult(), {}));
    EXPECT_NO_THROW(readResult(RuzXebNodeResult(), {}));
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

// The whole JSON object of a record, as a list element.
template <class R> std::string RecordObject(const R& record)
{
    rapidjson::Document file;
    file.Parse(WrittenAlone(record).c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    file[JsonName(1287).c_str()][0][KeyInfo(ModelTest::kTestModuleKey).m_sName.c_str()][0].Accept(
        writer);
    return buffer.GetString();
}

// A count and its array must agree: a list that holds more or fewer elements than its count
// (a file cut short, an element lost) is a read error, never a list padded or trimmed.
TEST(ResultJson, ACountThatDisagreesWithItsArrayIsAReadError)
{
    RuzXebNodeResult half;
    half.m_dDeflection = 0.5;
    const std::string node = RecordObject(half);
    const std::string nodes = M(454, "[" + node + "," + node + "," + node + "]");
    const std::string lines = M(432, "[\"a\\tb\", \"extra\"]");
    const RuzXebResult r =
        ReadJson<RuzXebResult>(M(467, "3") + "," + nodes + "," + M(466, "2") + "," + lines);
    ASSERT_EQ(r.m_vNodeResults.size(), 3u);
    EXPECT_EQ(r.m_vNodeResults[1].m_dDeflection.Value(), 0.5);
    EXPECT_EQ(r.m_vMessages, (std::vector<std::string>{"a\tb", "extra"}));

    RuzXebRestForce force;
    force.m_dForce = 10.0;
    const std::string forces = M(514, "[" + RecordObject(force) + "]");
    const std::string cases[] = {
        M(467, "2") + "," + nodes,                    // a count below its array
        M(467, "4") + "," + nodes,                    // a count above it
        M(466, "1") + "," + lines,                    // the message lines
        M(469, "3") + "," + forces,                   // the restraint forces
        M(467, "1") + "," + M(454, "[]"),             // an empty array
        M(467, "2"),                                  // a count without its array
        M(467, "0") + "," + M(454, "[" + node + "]"), // an array without its count
    };
    for (const std::string& members : cases)
        EXPECT_THROW(ReadJson<RuzXebResult>(members), FileIO::DataFileError) << members;
}

// Lists of input: the array's elements are the list. A count that disagrees with them is
// told; a count the reading does not need may be left out (a section's bar inputs, written
// only when there are any).
TEST(InputListJson, TheArrayIsTheListACountThatDisagreesIsToldOneLeftOutIsNot)
{
    auto readSection = [](const std::string& members, const std::vector<std::string>& without)
    {
        RuzPileSect section("Pile", 0.6, 2.5e5, 0);
        std::vector<std::string> notes;
        ReadOne(true, WholeElement(RuzPileSect("Pile", 0.6, 2.5e5, 0), members, without),
                [&](FileIO::CDataFile& f)
                {
                    section.Read(f, -1);
                    notes = f.TakeWrongKindNotes();
                });
        return std::pair{section, notes};
    };
    RegisterModelJsonNames();
    const std::string count = JsonName(ModelJsonId::BarInputCount);
    {
        // Width, EI and table only: what the section's reading takes.
        auto [section, notes] = readSection("", {count});
        EXPECT_TRUE(notes.empty()) << notes.front();
        EXPECT_EQ(section.m_dWidth.Value(), 0.6);
        EXPECT_TRUE(section.m_vBarInputs.empty());
    }
    {
        auto [section, notes] = readSection(M(ModelJsonId::BarInputCount, "2"), {});
        // The array is missing, and the count disagrees with it.
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1], count + ": 2, but " + JsonName(60) + " holds 0; its elements are read");
    }

    CRuzMomentCurvature table;
    table.m_vPoints = {{0.0, 0.0}, {0.01, 100.0}};
    const std::string points = M(450, "[{" + M(448, "0.0") + "," + M(449, "0.0") + "},{" +
                                          M(448, "0.02") + "," + M(449, "150.0") + "}]");
    for (const std::string& members : {M(463, "5") + "," + points, points})
    {
        CRuzMomentCurvature read;
        std::vector<std::string> notes;
        ReadOne(true,
                WholeElement(table, members,
                             members == points ? std::vector<std::string>{JsonName(463)}
                                               : std::vector<std::string>{}),
                [&](FileIO::CDataFile& f)
                {
                    read.Read(f);
                    notes = f.TakeWrongKindNotes();
                });
        ASSERT_EQ(read.m_vPoints.size(), 2u) << members;
        EXPECT_EQ(read.m_vPoints[1].second, 150.0);
        // The count 5 is told; a count left out is not (the reading does not use it).
        EXPECT_EQ(notes.size(), members == points ? 0u : 1u) << members;
    }
}

TEST(PushoverJson, ACountThatDisagreesWithItsValuesIsAReadError)
{
    EXPECT_THROW(ReadJson<RuzXebPushoverResult>(M(499, "4") + "," + M(498, "[1, 2, 3, 4, 5]")),
                 FileIO::DataFileError);
    const RuzXebPushoverResult p =
        ReadJson<RuzXebPushoverResult>(M(499, "5") + "," + M(498, "[1, 2, 3, 4, 5]"));
    EXPECT_EQ(p.m_vSectionValues, (std::vector<double>{1, 2, 3, 4, 5}));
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
