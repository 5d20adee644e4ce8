// The text form: malformed input, the module scan and skips, flags, failed
// writes and misuse of the writer.
#include "platform/core/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

using namespace Vexal;
using namespace Vexal::FileIO;

namespace
{

// The reader lives in a unique_ptr, and each test binds a reference to it.
std::unique_ptr<CDataFile> Reader(const std::string& s)
{
    auto f = std::make_unique<CDataFile>();
    f->SetText(s);
    return f;
}

// A module header line for the soil module with n records.
std::string Soil(int n)
{
    // Header fields in order: key, major and minor version, record count, quoted description.
    return "MODULE 206100 5 0 " + std::to_string(n) + " \"Soil Data\"\n";
}

// One malformed input: read runs the reads that must throw, message must appear in the error text,
// and line and moduleKey are the position the error must report (moduleKey is 0 while no header
// has been accepted).
struct BadInput
{
    const char* name;
    std::string text;
    std::function<void(CDataFile&)> read;
    const char* message; // part of the error message
    int line;
    int moduleKey;
};

// The results of the reads are ignored, because every case that uses this function must throw
// before it returns.
void ReadRecordOfThree(CDataFile& f)
{
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    int n = 0;
    double d = 0;
    std::string s;
    f.ReadInt(n);
    f.ReadDouble(d);
    f.ReadString(s);
}

// Reads headers until none is left; the cases that use it must throw before the loop ends.
void ReadHeaders(CDataFile& f)
{
    Data::CKeyParam h;
    while (f.ReadHeader(h))
    {
    }
}

void ReadOneCount(CDataFile& f)
{
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    int n = 0;
    f.ReadCount(n);
}

const std::string kSig = "XEBDATA 3\n";

std::vector<BadInput> BadInputs()
{
    return {
        {"EmptyFile", "", ReadHeaders, "empty", 1, 0},
        {"OnlyBlanks", " \n\n \t", ReadHeaders, "empty", 1, 0},
        {"NoSignature", "hello world\n", ReadHeaders, "not a data file", 1, 0},
        {"TruncatedRecord", kSig + Soil(1) + "3 0.1", ReadRecordOfThree,
         "unexpected end of the file", 3, 206100},
        {"TruncatedText", kSig + Soil(1) + "3 0.1 \"abc", ReadRecordOfThree,
         "not closed before the end of the file", 3, 206100},
        {"TextOverLineEnd", kSig + Soil(1) + "3 0.1 \"abc\n\" ;\nEND\n", ReadRecordOfThree,
         "not closed at the end of its line", 3, 206100},
        {"WrongTypeInt", kSig + Soil(1) + "abc 0.1 \"x\" ;\nEND\n", ReadRecordOfThree,
         "expected an integer, found \"abc\"", 3, 206100},
        {"WrongTypeNumber", kSig + Soil(1) + "3 0,1 \"x\" ;\nEND\n", ReadRecordOfThree,
         "expected a number, found \"0,1\"", 3, 206100},
        {"WrongTypeText", kSig + Soil(1) + "3 0.1 x ;\nEND\n", ReadRecordOfThree,
         "expected a text in quotes", 3, 206100},
        {"IntegerOverflow", kSig + Soil(1) + "2147483648 0.1 \"x\" ;\nEND\n", ReadRecordOfThree,
         "expected an integer", 3, 206100},
        {"PastRecordEnd", kSig + Soil(1) + "3 ;\nEND\n", ReadRecordOfThree,
         "read past the end of the record", 3, 206100},
        {"PastModuleEnd", kSig + Soil(1) + "3 0.1\nEND\n", ReadRecordOfThree,
         "read past the end of the module", 4, 206100},
        {"BadEscape", kSig + Soil(1) + "3 0.1 \"a\\qb\" ;\nEND\n", ReadRecordOfThree,
         "unknown escape", 3, 206100},
        {"NoModuleEndBeforeNextModule", kSig + Soil(1) + "3 0.1 \"x\" ;\n" + Soil(0) + "END\n",
         ReadHeaders, "no end before the next module", 4, 206100},
        {"NoModuleEndAtEndOfFile", kSig + Soil(1) + "3 0.1 \"x\" ;\n", ReadHeaders,
         "ends inside the module", 4, 206100},
        {"AbsurdHeaderCount", kSig + "MODULE 206100 5 0 2147483647 \"Soil Data\"\nEND\n",
         ReadHeaders, "impossible record count 2147483647", 2, 206100},
        {"NegativeHeaderCount", kSig + "MODULE 206100 5 0 -1 \"Soil Data\"\nEND\n", ReadHeaders,
         "impossible record count -1", 2, 206100},
        {"AbsurdCountInRecord", kSig + Soil(1) + "1000000 ;\nEND\n", ReadOneCount,
         "impossible count 1000000", 3, 206100},
        {"NegativeCountInRecord", kSig + Soil(1) + "-3 ;\nEND\n", ReadOneCount,
         "impossible count -3", 3, 206100},
        {"MalformedHeader", kSig + "MODULE x 5 0 1 \"Soil Data\"\nEND\n", ReadHeaders,
         "malformed module header", 2, 0},
        {"HeaderWithoutDescription", kSig + "MODULE 206100 5 0 1\nEND\n", ReadHeaders,
         "malformed module header", 2, 0},
    };
}

class TextBadInput : public ::testing::TestWithParam<BadInput>
{
};

// Any case that returns without throwing fails. An exception of another type escapes the catch,
// and gtest reports it as a failure.
TEST_P(TextBadInput, GivesAReadErrorWithLineAndModule)
{
    const BadInput& c = GetParam();
    auto p_f = Reader(c.text);
    CDataFile& f = *p_f;
    try
    {
        c.read(f);
        FAIL() << "no error for " << c.name;
    }
    catch (const DataFileError& e)
    {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_EQ(e.Line(), c.line) << e.what();
        EXPECT_EQ(e.ModuleKey(), c.moduleKey) << e.what();
        // Every case in the table has a line of at least 1, so the message must also name that
        // line.
        if (c.line > 0)
        {
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)),
                      std::string::npos)
                << e.what();
        }
    }
}

// Each case name becomes the test name, so names must stay valid gtest identifiers (letters,
// digits, underscores).
INSTANTIATE_TEST_SUITE_P(DataFile, TextBadInput, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// Three modules: A with two records, B with one, then C with one.
const std::string kThree = kSig + "MODULE 206100 5 0 2 \"Soil Data\"\n"
                                  "1 \"MODULE 9 9 9 9 \\\"fake\\\"\" ;\n"
                                  "2 \"END\" ;\n"
                                  "END\n"
                                  "MODULE 206040 1 0 1 \"Reserved\"\n"
                                  "7 8 ;\n"
                                  "END\n"
                                  "MODULE 206070 2 0 1 \"Surcharges\"\n"
                                  "( 1 2 ) ;\n"
                                  "END\n";

TEST(DataFileText, HeaderScanFindsTheNextModuleWhateverWasReadBefore)
{
    auto p_f = Reader(kThree);
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206100);
    EXPECT_EQ(h.m_nCount, 2);
    EXPECT_EQ(h.m_Version, CVersion(5, 0));
    EXPECT_EQ(h.m_nLeading, 1);
    EXPECT_EQ(f.CurrentModuleKey(), 206100);
    // Module A not read at all: the texts that look like headers or ends are
    // not taken for them.
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206040);
    // Module B left in the middle of its record.
    int n = 0;
    f.ReadInt(n);
    EXPECT_EQ(n, 7);
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206070);
    double x = 0, y = 0;
    f.ReadVdouble2(x, y);
    // After the group is read, the reader stands at C's record end.
    EXPECT_TRUE(f.ReadEnd()); // left at the record end
    // C's END and then the end of the file follow, so no header is found and no error is raised.
    EXPECT_FALSE(f.ReadHeader(h));
}

TEST(DataFileText, ModuleReadToItsRecordEndsThenNextHeader)
{
    auto p_f = Reader(kThree);
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    // The loop runs for A's two records, "1 ..." and "2 ...", each ended by ';'.
    for (int i = 0; i < h.m_nCount; ++i)
    {
        int n = 0;
        std::string s;
        f.ReadInt(n);
        f.ReadString(s);
        EXPECT_EQ(n, i + 1);
        EXPECT_TRUE(f.ReadEnd());
    }
    EXPECT_FALSE(f.ReadEnd()); // no further record: stops at the module end
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206040);
}

TEST(DataFileText, SkipToModuleEnd)
{
    auto p_f = Reader(kThree);
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    int n = 0;
    f.ReadInt(n);
    // Skipping from the middle of A's first record to the module end leaves the module, so the
    // current key becomes 0.
    EXPECT_TRUE(f.ReadToEnd(2));
    EXPECT_EQ(f.CurrentModuleKey(), 0);
    // A second skip after the first (as after a failed module) stays put.
    EXPECT_TRUE(f.ReadToModuleEnd());
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206040);
    // The raw skip of scope 1 ends at the record end.
    EXPECT_TRUE(_ReadToEnd(f, 1));
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206070);
}

TEST(DataFileText, SkipFailsWhenTheModuleHasNoEnd)
{
    // Before another module's header: false, and the header is still found
    // after the scope reset.
    auto p_f = Reader(kSig + Soil(1) + "1 ;\n" + "MODULE 206070 2 0 0 \"Surcharges\"\nEND\n");
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    // The skip fails because the next module's header comes before any END.
    EXPECT_FALSE(f.ReadToEnd(2));
    EXPECT_THROW(f.ReadHeader(h), DataFileError); // the missing end is an error...
    auto p_g = Reader(kSig + Soil(1) + "1 ;\n" + "MODULE 206070 2 0 0 \"Surcharges\"\nEND\n");
    CDataFile& g = *p_g;
    ASSERT_TRUE(g.ReadHeader(h));
    EXPECT_FALSE(_ReadToEnd(g, 2)); // ... unless the reader's scope was reset
    ASSERT_TRUE(g.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206070);
    // At the end of the file: false.
    auto p_e = Reader(kSig + Soil(1) + "1 ;\n");
    CDataFile& e = *p_e;
    ASSERT_TRUE(e.ReadHeader(h));
    // With no END before the end of the file the skip also fails, without throwing.
    EXPECT_FALSE(e.ReadToEnd(2));
}

TEST(DataFileText, FlagWords)
{
    // ReadBOOL with true as its third argument reads YES, Y, NO, N, the digits and even a quoted
    // "Y", and returns true for the unknown word "maybe". ReadBool takes YES, 1, 0, Y and N, but
    // throws on "maybe".
    auto p_f = Reader(kSig + "YES Y NO N maybe 1 0 \"Y\" YES 1 0 Y N maybe\n");
    CDataFile& f = *p_f;
    struct
    {
        bool expected;
    } words[] = {{true}, {true}, {false}, {false}, {true} /* default */, {true}, {false}, {true}};
    for (auto w : words)
    {
        // Starting at the opposite of the expected value shows a read that stores nothing.
        bool b = !w.expected;
        EXPECT_TRUE(f.ReadBOOL(b, {}, true));
        EXPECT_EQ(b, w.expected);
    }
    bool b = false;
    for (bool expected : {true, true, false, true, false})
    {
        EXPECT_TRUE(f.ReadBool(b));
        EXPECT_EQ(b, expected);
    }
    EXPECT_THROW(f.ReadBool(b), DataFileError); // "maybe" is no flag
}

TEST(DataFileText, SpecialNumberTexts)
{
    // Several spellings of NaN and infinity, each also with a minus sign; 1e-400 is too small and
    // reads as +0.0, -1e999 is too large and reads as -infinity, and a leading plus is accepted.
    auto p_f = Reader(kSig + "NaN -NaN 1.#QNAN -1.#QNAN <N> -<N> Infinity -Infinity 1.#INF0 "
                             "-1.#INF0 <I> -<I> 1e-400 -1e999 +2.5\n");
    CDataFile& f = *p_f;
    const double inf = std::numeric_limits<double>::infinity();
    struct
    {
        bool nan;
        bool negative;
        double value;
    } expected[] = {{true, false, 0},    {true, true, 0},     {true, false, 0},
                    {true, true, 0},     {true, false, 0},    {true, true, 0},
                    {false, false, inf}, {false, true, -inf}, {false, false, inf},
                    {false, true, -inf}, {false, false, inf}, {false, true, -inf},
                    {false, false, 0.0}, {false, true, -inf}, {false, false, 2.5}};
    for (auto e : expected)
    {
        // Starting at 1 makes the underflow to 0.0 visible.
        double d = 1;
        f.ReadDouble(d);
        // The sign is checked apart from the value because NaN never compares equal and -0.0 ==
        // 0.0.
        EXPECT_EQ(std::isnan(d), e.nan);
        EXPECT_EQ(std::signbit(d), e.negative);
        if (!e.nan)
        {
            EXPECT_EQ(d, e.value);
        }
    }
}

TEST(DataFileText, LegacyEndMarkReadsAsCharacters)
{
    // A quoted and a bare # both read as the character '#'; the two-character text "##" must
    // throw.
    auto p_f = Reader(kSig + "\"#\" \"#\" # \"##\"\n");
    CDataFile& f = *p_f;
    char c = 0;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(f.ReadChar(c));
        EXPECT_EQ(c, '#');
    }
    EXPECT_THROW(f.ReadChar(c), DataFileError);
}

TEST(DataFileText, ValueGroupsMustHaveTheirSize)
{
    // A group of three where a pair is expected throws, and so does a group of one; the six-value
    // group reads in full and leaves the 7 unread.
    auto p_f = Reader(kSig + "( 1 2 3 ) ( 1 ) 4\n");
    CDataFile& f = *p_f;
    double x = 0, y = 0;
    EXPECT_THROW(f.ReadVdouble2(x, y), DataFileError); // three numbers where two are expected
    auto p_g = Reader(kSig + "( 1 ) ;\n");
    CDataFile& g = *p_g;
    EXPECT_THROW(g.ReadVdouble2(x, y), DataFileError);
    double six[6] = {};
    auto p_h = Reader(kSig + "( 1 2 3 4 5 6 ) 7\n");
    CDataFile& h = *p_h;
    EXPECT_TRUE(ReadDoubleArrayFromFile(h, 6, six));
    EXPECT_EQ(six[5], 6);
}

TEST(DataFileText, ArrayFunctionsReadBackWhatTheyWrote)
{
    CDataFile w;
    w.SetMode(1);
    const double d[6] = {1.35, 1.5, 0.1, -0.0, 1e-300, 2};
    const float fl[3] = {0.1f, 1e-40f, 3.5f};
    // The arrays are written without any module header, so the reader reads them as bare values
    // too.
    WriteDoubleArrayToFile(w, 6, d);
    WriteFloatArrayToFile(w, 3, fl);
    ASSERT_TRUE(w.Close());
    auto p_r = Reader(w.Output());
    CDataFile& r = *p_r;
    double d2[6] = {};
    float f2[3] = {};
    EXPECT_TRUE(ReadDoubleArrayFromFile(r, 6, d2));
    EXPECT_TRUE(ReadFloatArrayFromFile(r, 3, f2));
    // Comparing bytes checks -0.0 and the float denormal exactly, which == would not.
    EXPECT_EQ(0, std::memcmp(d, d2, sizeof d));
    EXPECT_EQ(0, std::memcmp(fl, f2, sizeof fl));
}

TEST(DataFileText, CrLfLineEndsAndByteOrderMarkAreAccepted)
{
    // A UTF-8 byte order mark before the signature, and CR LF line ends throughout.
    auto p_f = Reader("\xEF\xBB\xBFXEBDATA 3\r\nMODULE 206070 2 0 1 \"Surcharges\"\r\n"
                      "1.5 \"a\" ;\r\nEND\r\n");
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    double d = 0;
    std::string s;
    f.ReadDouble(d);
    f.ReadString(s);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(s, "a");
    EXPECT_TRUE(f.ReadEnd());
    EXPECT_FALSE(f.ReadHeader(h));
}

// The smallest complete module: a header with count 1, one record with one double, closed in the
// same order as elsewhere.
void WriteOneModule(CDataFile& w)
{
    Data::CKeyParam h = Data::KeyInfo(206070);
    h.m_nCount = 1;
    w.WriteHeader(h);
    w.WriteObjectStart(0);
    w.WriteDouble(1.5, 549);
    w.WriteObjectEnd(0);
    w.WriteEnd();
    w.WriteArrayEnd(0);
    w.WriteEnd();
}

// Written to a stream, a large file passes through the writer one piece at a time and
// comes out byte for byte as the writer makes it in memory, whether it is made of many
// records or (as text) of one line as long as the file, as an increment's node results
// are; a stream that fails part way fails the close.
TEST(DataFileWrite, AStreamGetsTheFileInPiecesWithTheSameBytes)
{
    // 20000 records (or one record holding 20000 values) make the in-memory file larger than 4 <<
    // 16 = 262144 bytes, while the streamed writer may never hold more than 1 << 17 = 131072
    // bytes. So it must pass bytes on before the end, even in the middle of a single line.
    constexpr int kRecords = 20000;
    bool bOneRecord = false;
    auto writeRecords = [&bOneRecord](CDataFile& w, std::size_t* largestHeld)
    {
        Data::CKeyParam h = Data::KeyInfo(206070);
        h.m_nCount = bOneRecord ? 1 : kRecords;
        w.WriteHeader(h);
        for (int i = 0; i < kRecords; ++i)
        {
            if (!bOneRecord || i == 0) w.WriteObjectStart(0);
            w.WriteDouble(std::sin(0.001 * i) * 1e5, 549);
            if (!bOneRecord || i == kRecords - 1)
            {
                w.WriteObjectEnd(0);
                w.WriteEnd();
            }
            // Output() measured after each value shows how much the writer is still holding; the
            // in-memory run passes nullptr and skips this.
            if (largestHeld) *largestHeld = std::max(*largestHeld, w.Output().size());
        }
        w.WriteArrayEnd(0);
        w.WriteEnd();
    };
    // (A JSON object holds each member once: its long records are lists of objects.)
    for (const auto& [bJson, bOne] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}})
    {
        SCOPED_TRACE(std::string(bJson ? "json" : "text") + (bOne ? ", one record" : ""));
        bOneRecord = bOne;
        auto make = [bJson]() -> std::unique_ptr<CDataFile>
        {
            auto w = bJson ? std::make_unique<CJSONDataFile>() : std::make_unique<CDataFile>();
            w->SetMode(1);
            return w;
        };
        auto inMemory = make();
        writeRecords(*inMemory, nullptr);
        ASSERT_TRUE(inMemory->Close());
        // This size keeps the holding bound below a meaningful fraction of the file.
        ASSERT_GT(inMemory->Output().size(), std::size_t{4} << 16);

        std::ostringstream out;
        auto streamed = make();
        streamed->StreamTo(out);
        std::size_t largestHeld = 0;
        writeRecords(*streamed, &largestHeld);
        ASSERT_TRUE(streamed->Close()) << streamed->LastError();
        EXPECT_LE(largestHeld, std::size_t{1} << 17);
        EXPECT_EQ(out.str(), inMemory->Output());

        // A stream that stops taking bytes part way.
        std::ostringstream broken;
        auto failing = make();
        failing->StreamTo(broken);
        Data::CKeyParam h = Data::KeyInfo(206070);
        h.m_nCount = 1;
        failing->WriteHeader(h);
        // badbit is set after the header, so the failure comes during the record writes. Those
        // writes go on without throwing, and only Close reports the failure, with a message.
        broken.setstate(std::ios::badbit);
        for (int i = 0; i < kRecords / 4; ++i)
        {
            failing->WriteObjectStart(0);
            failing->WriteDouble(1.0, 549);
            failing->WriteObjectEnd(0);
            failing->WriteEnd();
        }
        failing->WriteArrayEnd(0);
        failing->WriteEnd();
        EXPECT_FALSE(failing->Close());
        EXPECT_FALSE(failing->LastError().empty());
    }
}

TEST(DataFileWrite, AFailedWriteIsReported)
{
    for (bool bJson : {false, true})
    {
        std::unique_ptr<CDataFile> w =
            bJson ? std::make_unique<CJSONDataFile>() : std::make_unique<CDataFile>();
        w->SetMode(1);
        // /dev/full opens but rejects every write with no space left, so opening succeeds and the
        // failure comes from Close, whose message must name the path.
        ASSERT_TRUE(w->OpenWrite("/dev/full"));
        WriteOneModule(*w);
        EXPECT_FALSE(w->Close());
        EXPECT_NE(w->LastError().find("/dev/full"), std::string::npos) << w->LastError();
    }
    CDataFile w;
    w.SetMode(1);
    // A missing folder fails at once, when the file is opened.
    EXPECT_FALSE(w.OpenWrite("/nonexistent-folder/x.xbw"));
    EXPECT_FALSE(w.LastError().empty());
}

TEST(DataFileWrite, MisuseOfTheWriterIsAnError)
{
    for (bool bJson : {false, true})
    {
        auto make = [&]
        {
            std::unique_ptr<CDataFile> w =
                bJson ? std::make_unique<CJSONDataFile>() : std::make_unique<CDataFile>();
            w->SetMode(1);
            return w;
        };
        Data::CKeyParam h = Data::KeyInfo(206070);
        {
            auto w = make();
            w->WriteHeader(h);
            EXPECT_THROW(w->WriteHeader(h), DataFileError); // previous module not closed
            EXPECT_FALSE(w->Close());
        }
        {
            auto w = make();
            w->WriteHeader(h);
            w->WriteObjectStart(0);
            // Ending an array while an object is open must throw; any std::exception satisfies the
            // check.
            EXPECT_THROW(w->WriteArrayEnd(0), std::exception); // closes an object
        }
        {
            auto w = make();
            w->WriteHeader(h);
            w->WriteObjectStart(0);
            EXPECT_FALSE(w->Close()); // unbalanced
        }
        {
            auto w = make();
            int n = 0;
            EXPECT_THROW(w->ReadInt(n), DataFileError); // reading a writer
        }
    }
}

// The lines a reading passes over are told, a run of lines once with the start of its first:
// records past a module's count (skipped to its end), a line between modules, a header in
// lower case; blank lines and the rest of a record's line are not. A scope reset forgets them.
TEST(DataFileText, LinesPassedOverAreToldAsRunsWithTheirLineNumbers)
{
    // Lines: 1 signature, 2 header (count 1), 3 record plus trailing words, 4–5 extra records, 6
    // END, 7 blank, 8 note, 9 lower-case header, 10 its record, 11 END, 12 a real header with
    // count 0, 13 END.
    const std::string text = kSig + Soil(1) + "1 ; trailing\n" + "2 ;\n" + "3 ;\n" + "END\n" +
                             "\n" + "a note between modules\n" +
                             "module 206070 2 0 1 \"Surcharges\"\n" + "4 ;\n" + "END\n" +
                             "MODULE 206070 2 0 0 \"Surcharges\"\nEND\n";
    auto p_f = Reader(text);
    CDataFile& f = *p_f;
    Data::CKeyParam h;
    ASSERT_TRUE(f.ReadHeader(h));
    // The header itself passes over nothing.
    EXPECT_TRUE(f.TakeSkippedText().empty());
    int n = 0;
    f.ReadInt(n);
    EXPECT_TRUE(f.ReadEnd());
    EXPECT_TRUE(f.ReadToEnd(2));
    EXPECT_EQ(f.TakeSkippedText(), std::vector<std::string>{"lines 4 to 5: 2 ;"});
    ASSERT_TRUE(f.ReadHeader(h));
    EXPECT_EQ(h.m_nKey, 206070);
    EXPECT_EQ(h.m_nCount, 0);
    EXPECT_EQ(f.TakeSkippedText(),
              (std::vector<std::string>{"lines 8 to 10: a note between modules"}));
    // TakeSkippedText empties the list, so a second call returns nothing.
    EXPECT_TRUE(f.TakeSkippedText().empty());

    // Past the runs kept, the rest are counted as runs, whatever their lines.
    std::string runs = kSig + Soil(1) + "1 ;\n";
    for (int r = 0; r < 25; ++r)
        runs += "2 ;\n3 ;\n\n";
    runs += "END\n";
    auto p_r = Reader(runs);
    CDataFile& rf = *p_r;
    ASSERT_TRUE(rf.ReadHeader(h));
    rf.ReadInt(n);
    EXPECT_TRUE(rf.ReadEnd());
    EXPECT_TRUE(rf.ReadToEnd(2));
    const std::vector<std::string> told = rf.TakeSkippedText();
    // 20 runs are kept, and the remaining 5 are summed up in one final entry, making 21.
    ASSERT_EQ(told.size(), 21u);
    EXPECT_EQ(told.front(), "lines 4 to 5: 2 ;");
    EXPECT_EQ(told.back(), "and 5 more runs of lines");

    // Skipped as a whole and reset: nothing is kept.
    auto p_g = Reader(text);
    CDataFile& g = *p_g;
    ASSERT_TRUE(g.ReadHeader(h));
    EXPECT_TRUE(_ReadToEnd(g, 2));
    EXPECT_TRUE(g.TakeSkippedText().empty());
}

} // namespace
