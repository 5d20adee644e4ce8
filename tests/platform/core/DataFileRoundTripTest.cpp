// Every value kind written and read back in both forms, bit-exact, also under a
// decimal-comma locale.
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Vexal;
using namespace Vexal::FileIO;

namespace
{

// Shared by the double list and the vector writes below, so the writer and the reader compare
// against the very same values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each value needs text that parses back to the same bits: 0.1 and 1/3 have no short exact decimal
// form, -0.0 differs from 0.0 only in its sign bit, and the list also covers denormals, both
// extremes, NaN of either sign and both infinities.
const std::vector<double> kDoubles = {
    0.1,
    -0.0,
    0.0,
    1e-300,
    std::numeric_limits<double>::denorm_min(),
    2.2250738585072009e-308, // largest denormal
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    1.0 / 3.0,
    -123456789.125,
    1e21,
    kNaN,
    std::copysign(kNaN, -1.0),
    kInf,
    -kInf,
};

const std::vector<float> kFloats = {
    0.1f, -0.0f, 1e-40f, std::numeric_limits<float>::max(), 3.4028235e38f, 16777217.0f};

// Covers escapes, line breaks, words and shapes the text form uses itself (END, a module header
// line, ; ( )), multi-byte UTF-8 and control bytes; the NUL case is built with an explicit length
// of 10 so that it is not cut at the NUL.
const std::vector<std::string> kTexts = {
    "",
    "plain",
    "tab\there",
    "quote \" and backslash \\",
    "two\nlines\r\n",
    "END",
    "MODULE 1 2 3 4 \"x\"",
    " ; ( ) ",
    "Grüße, 土, ∑",
    std::string("nul\0inside", 10),
    "\x01\x1f\x7f",
};

// The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
// int.
const std::vector<int> kInts = {0, 1, -1, 2147483647, -2147483647 - 1};

// Same bits, except that every NaN of one sign counts as equal (payloads are
// not kept; quiet NaN with its sign is).
bool SameDouble(double a, double b)
{
    // NaN never compares equal, not even to itself, so NaNs are matched only by their sign; any
    // non-NaN compared with a NaN fails.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    // Comparing bits rather than using == keeps -0.0 and 0.0 apart.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The i-th id of the name table: any distinct ids that have member names.
JsonNameID NamedId(std::size_t i)
{
    // Writer and reader both count ids from 0 in the same order, so the i-th value written is read
    // back under the same id.
    return JsonNameTable().at(i).first;
}

constexpr int kKey = 206100; // a known module (its JSON name comes from the key table)

// One module with one record holding every value kind.
void WriteAll(CDataFile& f)
{
    // The header comes from the key table entry for kKey with only its count changed; the text
    // reader checks the description and version that this entry supplies.
    Data::CKeyParam h = Data::KeyInfo(kKey);
    h.m_nCount = 1;
    f.WriteHeader(h);
    f.WriteObjectStart(0);
    // Every call to next() takes the next id, so the calls must happen in exactly the order that
    // ReadAllAndCheck makes them.
    std::size_t id = 0;
    auto next = [&]() { return StorageName(NamedId(id++)); }; // distinct ids with names
    for (int n : kInts)
        f.WriteInt(n, next());
    for (double d : kDoubles)
        f.WriteDouble(d, next());
    for (float x : kFloats)
        f.WriteFloat(x, next());
    for (const std::string& s : kTexts)
        f.WriteString(s, next());
    f.WriteChar('#', next());
    f.WriteBool(true, next());
    f.WriteBool(false, next());
    f.WriteBOOL(true, next());
    f.WriteBOOL(false, next());
    f.WriteVdouble2(0.1, -0.0, next());
    f.WriteVdouble3(kNaN, -kInf, 1e-300, next());
    f.WriteVsingle2(0.1f, 1e-40f, next());
    // The stored values take the ids after the last next() call; the reader builds them in the
    // same order and with the same StorageName(2, ...).
    StoredDouble sd{0.2, StorageName(2, NamedId(id++))};
    StoredInt si{7, NamedId(id++)};
    StoredString ss{"stored", NamedId(id++)};
    StoredBool sb{true, NamedId(id++)};
    f.WriteDouble(sd);
    f.WriteInt(si);
    f.WriteString(ss);
    f.WriteBOOL(sb);
    // Closing order: the record object, its end, the module's array, then the module's end.
    f.WriteObjectEnd(0);
    f.WriteEnd();
    f.WriteArrayEnd(0);
    f.WriteEnd();
}

void ReadAllAndCheck(CDataFile& f)
{
    // JSON is looked up by name: the module container, then the array named after the key, which
    // must hold exactly one record, and that record is made current. Text is read in order,
    // starting from the header.
    if (f.IsJson())
    {
        ASSERT_TRUE(f.OpenModuleContainer());
        ASSERT_TRUE(f.SelectCurrentArrayByName(Data::KeyInfo(kKey).m_sName));
        const rapidjson::Value& arr = f.GetCurrentRJObject();
        ASSERT_TRUE(arr.IsArray());
        ASSERT_EQ(arr.Size(), 1u);
        f.SetCurrentRJObject(arr[0]);
    }
    else
    {
        Data::CKeyParam h;
        ASSERT_TRUE(f.ReadHeader(h));
        EXPECT_EQ(h.m_nKey, kKey);
        EXPECT_EQ(h.m_nCount, 1);
        EXPECT_EQ(h.m_sDescription, "Soil Data");
        EXPECT_EQ(h.m_Version.Major(), 5);
    }
    std::size_t id = 0;
    auto next = [&]() { return StorageName(NamedId(id++)); };
    for (int n : kInts)
    {
        // The starting values differ from every expected value, so a read that reports success
        // without storing anything fails the check.
        int v = 12345;
        EXPECT_TRUE(f.ReadInt(v, next()));
        EXPECT_EQ(v, n);
    }
    for (double d : kDoubles)
    {
        double v = 12345;
        EXPECT_TRUE(f.ReadDouble(v, next()));
        EXPECT_TRUE(SameDouble(v, d)) << "wrote " << d << " read " << v;
    }
    for (float x : kFloats)
    {
        float v = 12345;
        EXPECT_TRUE(f.ReadFloat(v, next()));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(x)) << x;
    }
    for (const std::string& s : kTexts)
    {
        std::string v = "unchanged";
        EXPECT_TRUE(f.ReadString(v, next()));
        EXPECT_EQ(v, s);
    }
    char c = 0;
    EXPECT_TRUE(f.ReadChar(c, next()));
    EXPECT_EQ(c, '#');
    // Each flag starts at the opposite of the value expected to be read.
    bool b1 = false, b2 = true, b3 = false, b4 = true;
    EXPECT_TRUE(f.ReadBool(b1, next()));
    EXPECT_TRUE(f.ReadBool(b2, next()));
    EXPECT_TRUE(f.ReadBOOL(b3, next()));
    EXPECT_TRUE(f.ReadBOOL(b4, next()));
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    EXPECT_TRUE(b3);
    EXPECT_FALSE(b4);
    // ReadVsingle2 also reads into doubles, so the expected values are double(0.1f) and
    // double(1e-40f), not 0.1.
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(f.ReadVdouble2(x, y, next()));
    EXPECT_TRUE(SameDouble(x, 0.1));
    EXPECT_TRUE(SameDouble(y, -0.0));
    EXPECT_TRUE(f.ReadVdouble3(x, y, z, next()));
    EXPECT_TRUE(SameDouble(x, kNaN));
    EXPECT_TRUE(SameDouble(y, -kInf));
    EXPECT_TRUE(SameDouble(z, 1e-300));
    EXPECT_TRUE(f.ReadVsingle2(x, y, next()));
    EXPECT_TRUE(SameDouble(x, double(0.1f)));
    EXPECT_TRUE(SameDouble(y, double(1e-40f)));
    StoredDouble sd{0.0, StorageName(2, NamedId(id++))};
    StoredInt si{0, NamedId(id++)};
    StoredString ss{"", NamedId(id++)};
    StoredBool sb{false, NamedId(id++)};
    EXPECT_TRUE(f.ReadDouble(sd));
    EXPECT_TRUE(f.ReadInt(si));
    EXPECT_TRUE(f.ReadString(ss));
    EXPECT_TRUE(f.ReadBOOL(sb));
    EXPECT_EQ(sd.Value(), 0.2);
    EXPECT_EQ(si.Value(), 7);
    EXPECT_EQ(ss.Value(), "stored");
    EXPECT_TRUE(sb.Value());
    // JSON only has to finish the record object. Text must find the record's end, and then
    // ReadHeader must find no further module.
    if (f.IsJson())
        EXPECT_TRUE(f.FinishCurrentObject());
    else
    {
        EXPECT_TRUE(f.ReadEnd());
        Data::CKeyParam h;
        EXPECT_FALSE(f.ReadHeader(h)); // the module's end, then the end of the file
    }
}

// Both forms get the same SetMode and SetVersion settings, so a round trip differs only in the
// form used.
std::unique_ptr<CDataFile> MakeWriter(bool bJson)
{
    std::unique_ptr<CDataFile> w;
    if (bJson)
        w = std::make_unique<CJSONDataFile>();
    else
        w = std::make_unique<CDataFile>();
    w->SetMode(1);
    w->SetVersion(3, false);
    return w;
}

// The closed writer's Output() goes to one plain CDataFile reader in both forms: JSON through
// ParseJsonText and text through SetText.
void RoundTrip(bool bJson)
{
    std::unique_ptr<CDataFile> w = MakeWriter(bJson);
    WriteAll(*w);
    ASSERT_TRUE(w->Close()) << w->LastError();
    CDataFile r;
    if (bJson)
        ASSERT_TRUE(r.ParseJsonText(w->Output())) << r.LastError();
    else
        r.SetText(w->Output());
    ReadAllAndCheck(r);
}

class Forms : public ::testing::TestWithParam<bool>
{
};

TEST_P(Forms, EveryValueKindRoundTripsBitExact)
{
    RoundTrip(GetParam());
}

TEST_P(Forms, RoundTripIsTheSameUnderADecimalCommaLocale)
{
    // Calling setlocale with nullptr only queries the locale. The result is copied because the
    // next setlocale call may overwrite the text it points to.
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string sOld = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh provides it)";
    // The locale really uses a decimal comma.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    RoundTrip(GetParam());
    std::setlocale(LC_ALL, sOld.c_str());
}

// Each TEST_P of Forms runs twice, named Text and Json; this covers TEST_Ps defined after it as
// well, because gtest expands them at run time.
INSTANTIATE_TEST_SUITE_P(DataFile, Forms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Json" : "Text"; });

TEST_P(Forms, RoundTripThroughARealFile)
{
    const bool bJson = GetParam();
    std::string sPath = ::testing::TempDir() + (bJson ? "/roundtrip.json" : "/roundtrip.xbw");
    {
        std::unique_ptr<CDataFile> w = MakeWriter(bJson);
        ASSERT_TRUE(w->OpenWrite(sPath)) << w->LastError();
        WriteAll(*w);
        // The writer's scope ends before the reader opens the same path.
        ASSERT_TRUE(w->Close()) << w->LastError();
    }
    CDataFile r;
    if (bJson)
        ASSERT_TRUE(r.ParseJson(sPath)) << r.LastError();
    else
        ASSERT_TRUE(r.OpenRead(sPath)) << r.LastError();
    ReadAllAndCheck(r);
    std::remove(sPath.c_str());
}

} // namespace
