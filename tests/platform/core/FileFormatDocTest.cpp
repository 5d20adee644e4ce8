// docs/file-format.md shows what the writer writes: its two examples are
// produced here through the API and compared byte for byte, and read back.
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace Vexal;
using namespace Vexal::FileIO;

namespace
{

// Reads the doc at the build-time path XEB_SOURCE_DIR, finds the marker, and returns the text
// between the next ``` fence line and the closing fence. A missing file or marker gives nothing,
// so the later comparison fails.
std::string Example(const std::string& sForm)
{
    std::ifstream in(std::string(XEB_SOURCE_DIR) + "/docs/file-format.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    const std::string marker = "<!-- example: " + sForm + " -->";
    auto m = doc.find(marker);
    if (m == std::string::npos) return {};
    // The +1 steps past the newline of the opening fence line, along with any language tag it
    // carries.
    auto start = doc.find('\n', doc.find("```", m)) + 1;
    auto end = doc.find("```", start);
    return doc.substr(start, end - start);
}

struct Load
{
    int node;
    double level;
    double force, moment, displacement;
    int type, effect;
};

// The NaN displacement checks that the special-number text matches the doc in both forms; the
// readers compare it with isnan.
const Load kLoads[] = {{1, 0.0, 150000.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 1, 1},
                       {3, -2.5, -0.1, 2e6, 0.005, 2, 1}};

void WriteLoads(CDataFile& f)
{
    Data::CKeyParam h = Data::KeyInfo(206050);
    h.m_nCount = 2;
    f.WriteHeader(h);
    for (const Load& l : kLoads)
    {
        f.WriteObjectStart(0);
        f.WriteInt(l.node, 439);
        f.WriteDouble(l.level, StorageName(DIM_LENGTH, 438));
        // JSON holds the three values as a nested object whose members have their own ids, while
        // text writes them as one group of three.
        if (f.IsJson())
        {
            f.WriteObjectStart(435);
            f.WriteDouble(l.force, 441);
            f.WriteDouble(l.moment, 442);
            f.WriteDouble(l.displacement, 443);
            f.WriteObjectEnd(435);
        }
        else
            f.WriteVdouble3(l.force, l.moment, l.displacement);
        f.WriteInt(l.type, 437);
        f.WriteInt(l.effect, 436);
        f.WriteObjectEnd(0);
        f.WriteEnd();
    }
    f.WriteArrayEnd(0);
    f.WriteEnd();
}

TEST(FileFormatDoc, ExamplesAreWhatTheWriterWrites)
{
    CDataFile text;
    text.SetMode(1);
    WriteLoads(text);
    ASSERT_TRUE(text.Close());
    EXPECT_EQ(text.Output(), Example("text"));

    // The JSON writer is used without SetMode, and its output must still match the json example
    // byte for byte.
    CJSONDataFile json;
    WriteLoads(json);
    ASSERT_TRUE(json.Close());
    EXPECT_EQ(json.Output(), Example("json"));
}

TEST(FileFormatDoc, ExamplesReadBack)
{
    CDataFile text;
    text.SetText(Example("text"));
    Data::CKeyParam h;
    // The header's m_sName is then used to select the JSON array, so both forms are looked up
    // through the same key table entry.
    ASSERT_TRUE(text.ReadHeader(h));
    ASSERT_EQ(h.m_nCount, 2);
    CDataFile json;
    ASSERT_TRUE(json.ParseJsonText(Example("json")));
    ASSERT_TRUE(json.OpenModuleContainer());
    ASSERT_TRUE(json.SelectCurrentArrayByName(h.m_sName));
    const rapidjson::Value& records = json.GetCurrentRJObject();
    ASSERT_EQ(records.Size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        Load t{}, j{};
        text.ReadInt(t.node);
        text.ReadDouble(t.level);
        text.ReadVdouble3(t.force, t.moment, t.displacement);
        text.ReadInt(t.type);
        text.ReadInt(t.effect);
        EXPECT_TRUE(text.ReadEnd());
        json.SetCurrentRJObject(records[i]);
        json.ReadInt(j.node, 439);
        json.ReadDouble(j.level, 438);
        ASSERT_TRUE(json.SelectCurrentObject(435));
        json.ReadDouble(j.force, 441);
        json.ReadDouble(j.moment, 442);
        json.ReadDouble(j.displacement, 443);
        // The first FinishCurrentObject leaves the nested object, and the second finishes the
        // record; the remaining ints are read from the record in between.
        json.FinishCurrentObject();
        json.ReadInt(j.type, 437);
        json.ReadInt(j.effect, 436);
        json.FinishCurrentObject();
        for (const Load& r : {t, j})
        {
            const Load& e = kLoads[i];
            EXPECT_EQ(r.node, e.node);
            EXPECT_EQ(r.level, e.level);
            EXPECT_EQ(r.force, e.force);
            EXPECT_EQ(r.moment, e.moment);
            EXPECT_EQ(std::isnan(r.displacement), std::isnan(e.displacement));
            if (!std::isnan(e.displacement))
            {
                EXPECT_EQ(r.displacement, e.displacement);
            }
            EXPECT_EQ(r.type, e.type);
            EXPECT_EQ(r.effect, e.effect);
        }
    }
}

} // namespace
