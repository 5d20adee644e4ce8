#include "platform/core/DataFile.h"

#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace Vexal::FileIO
{
namespace
{

constexpr const char* kSignature = "XEBDATA";
constexpr std::string_view kModuleWord = "MODULE";
constexpr std::string_view kEndWord = "END";

// ---- JSON output sink: one interface over the compact and the pretty writer --------

class JsonSink
{
public:
    virtual ~JsonSink() = default;
    virtual bool StartObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
    virtual bool Key(std::string_view s) = 0;
    virtual bool String(std::string_view s) = 0;
    virtual bool Int(int n) = 0;
    virtual bool Raw(std::string_view s) = 0;
    virtual bool IsComplete() const = 0;
};

// The JSON writers' output stream: appends to the writer's buffer, which the data file
// passes on to its file or stream in pieces.
struct OutText
{
    using Ch = char;
    std::string* text;
    void Put(char c) { text->push_back(c); }
    void Flush() {}
};

template <class W> class JsonSinkT : public JsonSink
{
public:
    explicit JsonSinkT(std::string& out) : m_stream{&out}, m_writer(m_stream) {}
    bool StartObject() override { return m_writer.StartObject(); }
    bool EndObject() override { return m_writer.EndObject(); }
    bool StartArray() override { return m_writer.StartArray(); }
    bool EndArray() override { return m_writer.EndArray(); }
    bool Key(std::string_view s) override
    {
        return m_writer.Key(s.data(), static_cast<rapidjson::SizeType>(s.size()), true);
    }
    bool String(std::string_view s) override
    {
        return m_writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()), true);
    }
    bool Int(int n) override { return m_writer.Int(n); }
    bool Raw(std::string_view s) override
    {
        return m_writer.RawValue(s.data(), s.size(), rapidjson::kNumberType);
    }
    bool IsComplete() const override { return m_writer.IsComplete(); }

private:
    OutText m_stream;
    W m_writer;
};

bool ReadWholeFile(const std::string& sPath, std::string& sOut, std::string& sError)
{
    std::FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f)
    {
        sError = "cannot open \"" + sPath + "\": " + std::strerror(errno);
        return false;
    }
    std::string s;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    bool bError = std::ferror(f) != 0;
    int nErr = errno;
    std::fclose(f);
    if (bError)
    {
        sError = "cannot read \"" + sPath + "\": " + std::strerror(nErr);
        return false;
    }
    sOut = std::move(s);
    return true;
}

std::string QuoteText(std::string_view s)
{
    std::string r;
    r.reserve(s.size() + 2);
    r += '"';
    for (char c : s)
    {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"':
            r += "\\\"";
            break;
        case '\\':
            r += "\\\\";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7F)
            {
                static const char* hex = "0123456789ABCDEF";
                r += "\\x";
                r += hex[u >> 4];
                r += hex[u & 15];
            }
            else
                r += c;
        }
    }
    r += '"';
    return r;
}

// A double as a JSON number text that reads back as a double (never as an
// integer, which would lose the sign of -0).
std::string_view JsonNumberText(double d, char (&buf)[kNumberTextSize + 2])
{
    std::size_t n = FormatDoubleInto(buf, d);
    if (std::string_view(buf, n).find_first_of(".eE") == std::string_view::npos)
    {
        buf[n++] = '.';
        buf[n++] = '0';
    }
    return {buf, n};
}

// A double narrowed to float without undefined behaviour: beyond the float
// range it becomes an infinity of its sign (as IEEE rounding gives).
float ToFloat(double d)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kHalfwayToOverflow = 0x1.ffffffp+127; // rounds to infinity from here
    if (std::isfinite(d) && std::fabs(d) > kMax)
    {
        float f = std::fabs(d) >= kHalfwayToOverflow ? std::numeric_limits<float>::infinity()
                                                     : std::numeric_limits<float>::max();
        return d < 0 ? -f : f;
    }
    return static_cast<float>(d);
}

bool MatchesWord(std::string_view sWord, std::string_view sAlternatives)
{
    while (true)
    {
        auto bar = sAlternatives.find('|');
        if (sWord == sAlternatives.substr(0, bar)) return true;
        if (bar == std::string_view::npos) return false;
        sAlternatives.remove_prefix(bar + 1);
    }
}

int LineOfOffset(std::string_view s, std::size_t nOffset)
{
    nOffset = std::min(nOffset, s.size());
    int n = 1;
    for (std::size_t i = 0; i < nOffset; ++i)
        if (s[i] == '\n') ++n;
    return n;
}

const rapidjson::Value& NullValue()
{
    static const rapidjson::Value v;
    return v;
}

const rapidjson::Value& EmptyObject()
{
    static const rapidjson::Value v(rapidjson::kObjectType);
    return v;
}

// Number conversion depth for {"Value": {"Value": ...}}: deeper is refused.
constexpr int kMaxValueNesting = 8;

bool JsonNumber(const rapidjson::Value& v, double& d, int nDepth)
{
    if (v.IsObject())
    {
        if (nDepth >= kMaxValueNesting) return false;
        auto it = v.FindMember("Value");
        return it != v.MemberEnd() && JsonNumber(it->value, d, nDepth + 1);
    }
    if (v.IsString())
    {
        std::string_view s(v.GetString(), v.GetStringLength());
        if (auto special = SpecialNumberFromText(s))
            d = *special;
        else
            d = LeadingDouble(s);
        return true;
    }
    if (v.IsInt())
    {
        d = v.GetInt();
        return true;
    }
    if (v.IsDouble())
    {
        d = v.GetDouble();
        return true;
    }
    if (v.IsBool())
    {
        d = v.GetBool() ? 1.0 : 0.0;
        return true;
    }
    return false;
}

bool JsonInt(const rapidjson::Value& v, int& n, int nDepth)
{
    if (v.IsObject())
    {
        if (nDepth >= kMaxValueNesting) return false;
        auto it = v.FindMember("Value");
        return it != v.MemberEnd() && JsonInt(it->value, n, nDepth + 1);
    }
    if (v.IsInt())
    {
        n = v.GetInt();
        return true;
    }
    if (v.IsDouble())
    {
        double d = v.GetDouble();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0)
        {
            n = static_cast<int>(d);
            return true;
        }
        return false;
    }
    if (v.IsBool())
    {
        n = v.GetBool() ? 1 : 0;
        return true;
    }
    if (v.IsString())
    {
        if (auto p = ParseInt(std::string_view(v.GetString(), v.GetStringLength())))
        {
            n = *p;
            return true;
        }
    }
    return false;
}

// Passes the parser's events to the document, converting each number from its
// text: integers to the narrowest integer kind that holds them (as the library
// does), other numbers with std::from_chars (exact). A number beyond the range
// of a double is an error.
struct JsonNumberFilter
{
    rapidjson::Document& doc;
    std::string* pError;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double x) { return doc.Double(x); }
    bool String(const char* p, rapidjson::SizeType n, bool copy) { return doc.String(p, n, copy); }
    bool StartObject() { return doc.StartObject(); }
    bool Key(const char* p, rapidjson::SizeType n, bool copy) { return doc.Key(p, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return doc.EndObject(n); }
    bool StartArray() { return doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return doc.EndArray(n); }

    bool RawNumber(const char* p, rapidjson::SizeType n, bool)
    {
        std::string_view t(p, n);
        if (t.find_first_of(".eEIN") == std::string_view::npos)
        {
            std::int64_t i = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
            if (ec == std::errc() && end == t.data() + t.size())
            {
                if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                    return i < 0 ? doc.Int(static_cast<int>(i))
                                 : doc.Uint(static_cast<unsigned>(i));
                if (i >= 0 && i <= std::numeric_limits<unsigned>::max())
                    return doc.Uint(static_cast<unsigned>(i));
                return i < 0 ? doc.Int64(i) : doc.Uint64(static_cast<std::uint64_t>(i));
            }
            std::uint64_t u = 0;
            auto [end2, ec2] = std::from_chars(t.data(), t.data() + t.size(), u);
            if (ec2 == std::errc() && end2 == t.data() + t.size()) return doc.Uint64(u);
        }
        auto v = ParseDouble(t);
        if (!v || (std::isinf(*v) && !SpecialNumberFromText(t)))
        {
            *pError = "the number " + std::string(t.substr(0, 40)) + " is out of range";
            return false;
        }
        return doc.Double(*v);
    }

    // For Document::Populate: runs the parser over the text.
    struct Generator
    {
        std::string_view text;
        rapidjson::ParseResult result;
        std::string sNumberError;

        bool operator()(rapidjson::Document& target)
        {
            JsonNumberFilter filter{target, &sNumberError};
            rapidjson::MemoryStream ms(text.data(), text.size());
            rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> is(ms);
            rapidjson::Reader reader;
            constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                                        rapidjson::kParseNanAndInfFlag |
                                        rapidjson::kParseIterativeFlag;
            result = reader.Parse<kFlags>(is, filter);
            return !result.IsError();
        }
    };
};

} // namespace

// ===================================================================================
// State
// ===================================================================================

struct CDataFile::Impl
{
    // ---- common ----
    int nMode = MODE_READ;
    int nVersion = 3;
    bool bVersionForced = false;
    int nType = 0;
    std::string sRealPath;
    std::string sLastError;
    bool bJsonWriter = false; // CJSONDataFile
    bool bPretty = true;
    bool bParsedJson = false; // reading: ParseJson succeeded
    // reading JSON: number fields whose value was of another kind, as lines to tell
    std::vector<std::string> wrongKinds;
    std::size_t nWrongKindsMore = 0;

    // Module and nesting state (both forms, both directions)
    int nModuleKey = 0;
    std::string sModuleDescription;
    bool bInModule = false;
    bool bAtModuleEnd = false; // reading: a module end was just passed
    int nDepth = 0;            // writing: containers open inside the module
    std::vector<bool> kinds;   // writing: whether each open container of the module is an array
    bool bModuleArrayClosed = false;

    // ---- text reading ----
    std::string sInput;
    std::size_t nPos = 0;
    int nLine = 1;
    bool bStarted = false;

    // ---- text / JSON writing ----
    // The output not yet passed on. With a file (OpenWrite) or a stream (StreamTo) it
    // is passed on whenever it reaches kPiece, so that a file of any size is written
    // holding one piece at a time; without either it holds the whole output.
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string sOutput;
    bool bAtLineStart = true;
    bool bSignatureWritten = false;
    std::FILE* pFile = nullptr;
    std::ostream* pStream = nullptr;
    std::string sOutPath;
    std::string sOutputError; // the first failed pass to the file or stream
    bool bClosed = false;
    // Member names by id, looked up once per writer.
    std::vector<const std::string*> nameCache;
    std::deque<std::string> moduleNames; // the JSON names of the modules written

    struct WriteFrame
    {
        bool bArray;
        bool bModuleArray;
        std::vector<std::string_view> members; // written member names (objects)
    };
    std::unique_ptr<JsonSink> pSink;
    std::vector<WriteFrame> writeFrames; // JSON: frames below the module container
    bool bJsonRootOpen = false;

    // ---- JSON reading ----
    rapidjson::Document doc;
    std::size_t nJsonSize = 0;
    // What the counts of a JSON file may still claim: every element takes at least one
    // byte of the file, so all counts together never exceed its size. (A count checked
    // against the whole file each time would let each of many counts claim all of it.)
    std::size_t nJsonCountBudget = 0;
    struct ReadFrame
    {
        const rapidjson::Value* pValue;
        bool bArray;
    };
    std::vector<ReadFrame> readFrames;
    std::size_t nBaseFrames = 0;

    ~Impl()
    {
        if (pFile) std::fclose(pFile);
    }

    bool Writing() const { return nMode == MODE_WRITE; }
    bool JsonReading() const { return !Writing() && bParsedJson; }
    bool TextReading() const { return !Writing() && !bParsedJson; }
    bool JsonWriting() const { return Writing() && bJsonWriter; }
    bool TextWriting() const { return Writing() && !bJsonWriter; }

    [[noreturn]] void Fail(const std::string& sMessage, int nAtLine = -1) const
    {
        int nL = nAtLine >= 0 ? nAtLine : (TextReading() ? nLine : 0);
        throw DataFileError(sMessage, nL, bInModule ? nModuleKey : 0,
                            bInModule ? sModuleDescription : std::string());
    }

    void RequireReading(const char* pszWhat) const
    {
        if (Writing()) Fail(std::string(pszWhat) + " on a file opened for writing");
    }
    void RequireWriting(const char* pszWhat) const
    {
        if (!Writing()) Fail(std::string(pszWhat) + " on a file opened for reading");
        if (bClosed) Fail(std::string(pszWhat) + " after the file was closed");
    }

    // =============================== text reading ===============================

    enum class Tok
    {
        Eof,
        Word,
        Text,
        Semicolon,
        Open,
        Close,
        Module,
        End,
    };
    struct Token
    {
        Tok kind = Tok::Eof;
        std::string text;
        int nLine = 0;
    };

    static bool IsBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
    }

    void SkipWhitespace()
    {
        while (nPos < sInput.size())
        {
            char c = sInput[nPos];
            if (c == '\n')
                ++nLine;
            else if (!IsBlank(c))
                break;
            ++nPos;
        }
    }

    void Start()
    {
        if (bStarted) return;
        bStarted = true;
        if (sInput.compare(0, 3, "\xEF\xBB\xBF") == 0) nPos = 3;
        SkipWhitespace();
        if (nPos >= sInput.size()) Fail("the file is empty", 1);
        Token t = Next();
        Token v = Next();
        if (t.kind != Tok::Word || t.text != kSignature || v.kind != Tok::Word || !ParseInt(v.text))
            Fail("not a data file of this program (the first line must be \"XEBDATA <n>\")",
                 t.nLine);
        // The rest of the signature line is ignored.
        SkipToNextLine();
    }

    void SkipToNextLine()
    {
        auto nl = sInput.find('\n', nPos);
        if (nl == std::string::npos)
            nPos = sInput.size();
        else
        {
            nPos = nl + 1;
            ++nLine;
        }
    }

    // The next token without moving past it (none when it cannot be read).
    std::optional<Token> Peek()
    {
        Start();
        const std::size_t nSavePos = nPos;
        const int nSaveLine = nLine;
        std::optional<Token> t;
        try
        {
            t = Next();
        }
        catch (const DataFileError&)
        {
        }
        nPos = nSavePos;
        nLine = nSaveLine;
        return t;
    }

    Token Next()
    {
        SkipWhitespace();
        Token t;
        t.nLine = nLine;
        if (nPos >= sInput.size()) return t;
        char c = sInput[nPos];
        if (c == ';' || c == '(' || c == ')')
        {
            ++nPos;
            t.kind = c == ';' ? Tok::Semicolon : (c == '(' ? Tok::Open : Tok::Close);
            t.text = std::string(1, c);
            return t;
        }
        if (c == '"')
        {
            t.kind = Tok::Text;
            ++nPos;
            while (true)
            {
                if (nPos >= sInput.size())
                    Fail("a text in quotes is not closed before the end of the file", t.nLine);
                char d = sInput[nPos++];
                if (d == '"') break;
                if (d == '\n')
                    Fail("a text in quotes is not closed at the end of its line", t.nLine);
                if (d != '\\')
                {
                    t.text += d;
                    continue;
                }
                if (nPos >= sInput.size())
                    Fail("a text in quotes is not closed before the end of the file", t.nLine);
                char e = sInput[nPos++];
                switch (e)
                {
                case '"':
                    t.text += '"';
                    break;
                case '\\':
                    t.text += '\\';
                    break;
                case 'n':
                    t.text += '\n';
                    break;
                case 'r':
                    t.text += '\r';
                    break;
                case 't':
                    t.text += '\t';
                    break;
                case 'x':
                {
                    auto hexval = [](char h) -> int
                    {
                        if (h >= '0' && h <= '9') return h - '0';
                        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                        return -1;
                    };
                    int hi = nPos < sInput.size() ? hexval(sInput[nPos]) : -1;
                    int lo = nPos + 1 < sInput.size() ? hexval(sInput[nPos + 1]) : -1;
                    if (hi < 0 || lo < 0)
                        Fail("a \\x escape needs two hexadecimal digits", t.nLine);
                    t.text += static_cast<char>(hi * 16 + lo);
                    nPos += 2;
                    break;
                }
                default:
                    Fail(std::string("unknown escape \\") + e + " in a text", t.nLine);
                }
            }
            return t;
        }
        std::size_t start = nPos;
        while (nPos < sInput.size())
        {
            char d = sInput[nPos];
            if (IsBlank(d) || d == '\n' || d == ';' || d == '(' || d == ')' || d == '"') break;
            ++nPos;
        }
        t.text = sInput.substr(start, nPos - start);
        t.kind = t.text == kModuleWord ? Tok::Module : (t.text == kEndWord ? Tok::End : Tok::Word);
        return t;
    }

    static std::string Describe(const Token& t)
    {
        switch (t.kind)
        {
        case Tok::Eof:
            return "the end of the file";
        case Tok::Semicolon:
            return "the end of the record";
        case Tok::Module:
            return "the next module's header";
        case Tok::End:
            return "the end of the module";
        case Tok::Open:
            return "a value group";
        case Tok::Close:
            return "the end of a value group";
        case Tok::Text:
            return "the text \"" + t.text.substr(0, 40) + "\"";
        case Tok::Word:
            break;
        }
        return "\"" + t.text.substr(0, 40) + "\"";
    }

    // The next token, which must be a value (a word or a text); on anything
    // else the position stays before it and a DataFileError names what was
    // expected.
    Token NextValue(const char* pszExpected)
    {
        Start();
        std::size_t nSavePos = nPos;
        int nSaveLine = nLine;
        Token t = Next();
        if (t.kind == Tok::Word || t.kind == Tok::Text) return t;
        nPos = nSavePos;
        nLine = nSaveLine;
        if (t.kind == Tok::Semicolon)
            Fail(std::string("read past the end of the record (expected ") + pszExpected + ")",
                 t.nLine);
        if (t.kind == Tok::End || t.kind == Tok::Module)
            Fail(std::string("read past the end of the module (expected ") + pszExpected + ")",
                 t.nLine);
        if (t.kind == Tok::Eof)
            Fail(std::string("unexpected end of the file (expected ") + pszExpected + ")", t.nLine);
        Fail(std::string("expected ") + pszExpected + ", found " + Describe(t), t.nLine);
    }

    void Expect(Tok kind, const char* pszExpected)
    {
        Start();
        std::size_t nSavePos = nPos;
        int nSaveLine = nLine;
        Token t = Next();
        if (t.kind == kind) return;
        nPos = nSavePos;
        nLine = nSaveLine;
        Fail(std::string("expected ") + pszExpected + ", found " + Describe(t), t.nLine);
    }

    int TextInt()
    {
        Token t = NextValue("an integer");
        auto v = t.kind == Tok::Word ? ParseInt(t.text) : std::nullopt;
        if (!v) Fail("expected an integer, found " + Describe(t), t.nLine);
        return *v;
    }

    double TextDouble()
    {
        Token t = NextValue("a number");
        auto v = t.kind == Tok::Word ? ParseDouble(t.text) : std::nullopt;
        if (!v) Fail("expected a number, found " + Describe(t), t.nLine);
        return *v;
    }

    float TextFloat()
    {
        Token t = NextValue("a number");
        auto v = t.kind == Tok::Word ? ParseFloat(t.text) : std::nullopt;
        if (!v) Fail("expected a single-precision number, found " + Describe(t), t.nLine);
        return *v;
    }

    // A value group of exactly n numbers.
    template <class T, class F> void TextGroup(T* p, std::size_t n, F readOne)
    {
        Expect(Tok::Open, "a value group \"(\"");
        for (std::size_t i = 0; i < n; ++i)
            p[i] = readOne();
        Expect(Tok::Close, "the end of the value group \")\"");
    }

    // Position of the first non-blank at or after p on the same line.
    std::size_t FirstNonBlank(std::size_t p) const
    {
        while (p < sInput.size() && IsBlank(sInput[p]))
            ++p;
        return p;
    }

    bool WordAt(std::size_t p, std::string_view w) const
    {
        if (sInput.compare(p, w.size(), w) != 0) return false;
        std::size_t e = p + w.size();
        if (e >= sInput.size()) return true;
        char c = sInput[e];
        return IsBlank(c) || c == '\n' || c == ';' || c == '"' || c == '(' || c == ')';
    }

    bool AtLineStart(std::size_t p) const
    {
        while (p > 0)
        {
            char c = sInput[p - 1];
            if (c == '\n') return true;
            if (!IsBlank(c)) return false;
            --p;
        }
        return true;
    }

    // Line-based scan from the current position for a line that starts with
    // END or MODULE. Returns the token kind found (Eof when none); the
    // position is then at that keyword (or at the end).
    Tok ScanForModuleLine()
    {
        bool bFirst = true;
        while (true)
        {
            std::size_t p = FirstNonBlank(nPos);
            if (p >= sInput.size())
            {
                nPos = sInput.size();
                return Tok::Eof;
            }
            // The rest of the current line counts only when it is all there is
            // on the line before it (a keyword never follows a value).
            if (!bFirst || AtLineStart(p))
            {
                if (WordAt(p, kEndWord))
                {
                    nPos = p;
                    return Tok::End;
                }
                if (WordAt(p, kModuleWord))
                {
                    nPos = p;
                    return Tok::Module;
                }
            }
            bFirst = false;
            SkipToNextLine();
            if (nPos >= sInput.size()) return Tok::Eof;
        }
    }

    std::size_t RemainingCapacity() const
    {
        if (JsonReading()) return nJsonCountBudget;
        std::size_t nLeft = nPos < sInput.size() ? sInput.size() - nPos : 0;
        return nLeft / 2 + 1;
    }

    // =============================== JSON reading ===============================

    const rapidjson::Value& Current() const
    {
        return readFrames.empty() ? NullValue() : *readFrames.back().pValue;
    }

    const rapidjson::Value* Member(const StorageName& name) const
    {
        const rapidjson::Value& cur = Current();
        if (!cur.IsObject()) return nullptr;
        for (JsonNameID id : {name.Id(), name.AltId()})
        {
            if (id == 0) continue;
            const std::string& sName = JsonName(id);
            if (sName.empty()) continue;
            auto it = cur.FindMember(rapidjson::StringRef(sName.data(), sName.size()));
            if (it != cur.MemberEnd()) return &it->value;
        }
        return nullptr;
    }

    // A number field whose value is null, an array, an object without "Value" or a text that
    // is no number is read by the format's rule (its default kept, or the text's leading
    // number); it is noted here so that the reader can say so.
    void NoteIfNoNumber(const StorageName& name, const rapidjson::Value& value)
    {
        const rapidjson::Value* v = &value;
        for (int depth = 0; v->IsObject() && depth < kMaxValueNesting; ++depth)
        {
            auto it = v->FindMember("Value");
            if (it == v->MemberEnd()) break;
            v = &it->value;
        }
        if (v->IsNumber() || v->IsBool()) return;
        std::string what;
        if (v->IsString())
        {
            const std::string_view s(v->GetString(), v->GetStringLength());
            if (SpecialNumberFromText(s) || ParseDouble(s)) return;
            constexpr std::size_t kShown = 24;
            what = "the text \"" + std::string(s.substr(0, kShown)) +
                   (s.size() > kShown ? "...\"" : "\"") + " is no number; read as " +
                   FormatDouble(LeadingDouble(s));
        }
        else
            what = std::string(v->IsNull()    ? "null"
                               : v->IsArray() ? "an array"
                                              : "an object") +
                   " is no number; the field keeps its value";
        constexpr std::size_t kMaxNoted = 20;
        if (wrongKinds.size() < kMaxNoted)
            wrongKinds.push_back(JsonName(name.Id()) + ": " + what);
        else
            ++nWrongKindsMore;
    }

    const rapidjson::Value* MemberByName(std::string_view sName) const
    {
        const rapidjson::Value& cur = Current();
        if (!cur.IsObject() || sName.empty()) return nullptr;
        auto it = cur.FindMember(rapidjson::StringRef(sName.data(), sName.size()));
        return it == cur.MemberEnd() ? nullptr : &it->value;
    }

    // Enters a member found by Member / MemberByName when it is of the kind.
    bool Enter(const rapidjson::Value* v, bool bArray)
    {
        if (!v || (bArray ? !v->IsArray() : !v->IsObject())) return false;
        readFrames.push_back({v, bArray});
        return true;
    }

    bool Finish(bool bArray)
    {
        if (!JsonReading() || readFrames.size() <= nBaseFrames ||
            readFrames.back().bArray != bArray)
            return false;
        readFrames.pop_back();
        return true;
    }

    // =============================== writing ===============================

    // Passes the output on once a piece is full. After a failed pass the rest of the
    // output is dropped and Close() reports the failure.
    void Pass()
    {
        if (sOutput.size() >= kPiece && (pFile || pStream)) PassOn();
    }

    void PassOn()
    {
        if (sOutputError.empty())
        {
            if (pStream)
            {
                pStream->write(sOutput.data(), static_cast<std::streamsize>(sOutput.size()));
                if (!*pStream) sOutputError = "cannot write the output";
            }
            else if (pFile &&
                     std::fwrite(sOutput.data(), 1, sOutput.size(), pFile) != sOutput.size())
                sOutputError = "cannot write \"" + sOutPath + "\": " + std::strerror(errno);
        }
        sOutput.clear();
    }

    const std::string& MemberName(int id)
    {
        if (id >= 0 && static_cast<std::size_t>(id) < 65536)
        {
            const auto i = static_cast<std::size_t>(id);
            if (i >= nameCache.size()) nameCache.resize(i + 1, nullptr);
            if (!nameCache[i]) nameCache[i] = &JsonName(id);
            return *nameCache[i];
        }
        return JsonName(id);
    }

    void EmitToken(std::string_view s)
    {
        if (!bSignatureWritten) WriteSignature();
        if (!bAtLineStart) sOutput += ' ';
        sOutput += s;
        bAtLineStart = false;
    }

    void EmitLine(std::string_view s)
    {
        Pass();
        if (!bSignatureWritten) WriteSignature();
        if (!bAtLineStart) sOutput += '\n';
        sOutput += s;
        sOutput += '\n';
        bAtLineStart = true;
    }

    void WriteSignature()
    {
        sOutput += std::string(kSignature) + " " + std::to_string(nVersion) + "\n";
        bAtLineStart = true;
        bSignatureWritten = true;
    }

    void WriteFail(const std::string& sMessage) const
    {
        throw DataFileError(sMessage, 0, bInModule ? nModuleKey : 0,
                            bInModule ? sModuleDescription : std::string());
    }

    void Check(bool bOk, const char* pszWhat) const
    {
        if (!bOk) WriteFail(std::string("the JSON writer refused ") + pszWhat);
    }

    void OpenJsonRoot()
    {
        if (bJsonRootOpen) return;
        if (!pSink)
        {
            if (bPretty)
                pSink = std::make_unique<JsonSinkT<rapidjson::PrettyWriter<OutText>>>(sOutput);
            else
                pSink = std::make_unique<JsonSinkT<rapidjson::Writer<OutText>>>(sOutput);
        }
        Check(pSink->StartObject(), "the root object");
        const std::string& sRoot = JsonName(JSON_ID_DATA_FILE_ROOT);
        Check(pSink->Key(sRoot), "the root member");
        Check(pSink->StartArray(), "the root array");
        Check(pSink->StartObject(), "the module object");
        bJsonRootOpen = true;
        writeFrames.clear();
        writeFrames.push_back({false, false, {}}); // the module container
    }

    // Places the next JSON value: a member key in an object, nothing in an array.
    void PlaceJson(const StorageName& name, bool bContainer)
    {
        Pass();
        OpenJsonRoot();
        WriteFrame& f = writeFrames.back();
        if (writeFrames.size() == 1)
            WriteFail("a value was written outside a module (no WriteHeader)");
        if (f.bArray)
        {
            if (f.bModuleArray && !bContainer)
                WriteFail("a value was written straight into the module's array (a record "
                          "must be an object: WriteObjectStart first)");
            return;
        }
        const std::string& sName = MemberName(name.Id());
        if (sName.empty())
            WriteFail("a member has no JSON name (name id " + std::to_string(name.Id()) + ")");
        for (std::string_view m : f.members)
            if (m == sName)
                WriteFail("the member \"" + sName + "\" was written twice in one object");
        f.members.push_back(sName);
        Check(pSink->Key(sName), "a member name");
    }

    void RequireModuleForText() const
    {
        // Values outside a module are allowed in the text form (a record on
        // its own); nothing to check.
    }

    void Container(bool bStart, bool bArray, const StorageName& name)
    {
        if (bStart)
        {
            if (JsonWriting())
            {
                PlaceJson(name, true);
                Check(bArray ? pSink->StartArray() : pSink->StartObject(), "a container start");
                writeFrames.push_back({bArray, false, {}});
            }
            if (bInModule)
            {
                ++nDepth;
                kinds.push_back(bArray);
            }
            return;
        }
        if (JsonWriting())
        {
            if (writeFrames.size() <= 1)
                WriteFail(std::string(bArray ? "an array" : "an object") +
                          " end without its start");
            WriteFrame& f = writeFrames.back();
            if (f.bArray != bArray)
                WriteFail(std::string(bArray ? "an array end closes an object"
                                             : "an object end closes an array"));
            Check(bArray ? pSink->EndArray() : pSink->EndObject(), "a container end");
            writeFrames.pop_back();
        }
        if (bInModule)
        {
            if (nDepth <= 0 || kinds.empty()) WriteFail("a container end without its start");
            if (kinds.back() != bArray)
                WriteFail(bArray ? "an array end closes an object"
                                 : "an object end closes an array");
            kinds.pop_back();
            if (--nDepth == 0) bModuleArrayClosed = true;
        }
    }

    bool WriteOut(std::string& sError)
    {
        if (pStream)
        {
            PassOn();
            if (sOutputError.empty() && !pStream->flush()) sOutputError = "cannot write the output";
            sError = sOutputError;
            return sError.empty();
        }
        if (!pFile) return true;
        if (!sOutputError.empty())
        {
            std::fclose(pFile);
            pFile = nullptr;
            sError = sOutputError;
            return false;
        }
        std::FILE* f = pFile;
        pFile = nullptr;
        bool bOk = std::fwrite(sOutput.data(), 1, sOutput.size(), f) == sOutput.size();
        sOutput.clear();
        int nErr = bOk ? 0 : errno;
        if (bOk && std::fflush(f) != 0)
        {
            bOk = false;
            nErr = errno;
        }
        if (std::fclose(f) != 0 && bOk)
        {
            bOk = false;
            nErr = errno;
        }
        if (!bOk) sError = "cannot write \"" + sOutPath + "\": " + std::strerror(nErr ? nErr : EIO);
        return bOk;
    }
};

// ===================================================================================
// CDataFile
// ===================================================================================

CDataFile::CDataFile() : m_pImpl(std::make_unique<Impl>()) {}
CDataFile::~CDataFile() = default;

void CDataFile::MakeJsonWriter(bool bPretty)
{
    m_pImpl->bJsonWriter = true;
    m_pImpl->bPretty = bPretty;
    m_pImpl->nMode = MODE_WRITE;
}

CJSONDataFile::CJSONDataFile(bool bPretty)
{
    MakeJsonWriter(bPretty);
}

// ---- set-up -------------------------------------------------------------------------

bool CDataFile::OpenRead(const std::string& sPath)
{
    Impl& d = *m_pImpl;
    std::string s;
    if (!ReadWholeFile(sPath, s, d.sLastError)) return false;
    SetText(std::move(s));
    return true;
}

void CDataFile::SetText(std::string sText)
{
    Impl& d = *m_pImpl;
    d.nMode = MODE_READ;
    d.bParsedJson = false;
    d.sInput = std::move(sText);
    d.nPos = 0;
    d.nLine = 1;
    d.bStarted = false;
    d.bInModule = false;
    d.bAtModuleEnd = false;
    d.nModuleKey = 0;
    d.sModuleDescription.clear();
}

bool CDataFile::ParseJson(const std::string& sPath)
{
    Impl& d = *m_pImpl;
    std::string s;
    if (!ReadWholeFile(sPath, s, d.sLastError)) return false;
    return ParseJsonText(s);
}

bool CDataFile::ParseJsonText(std::string_view sText)
{
    Impl& d = *m_pImpl;
    d.nMode = MODE_READ;
    d.bParsedJson = false;
    d.readFrames.clear();
    d.nBaseFrames = 0;
    // Numbers are taken from the parser as text and converted here: the
    // library's own conversion of extreme exponents is not sound.
    JsonNumberFilter::Generator gen{sText, {}, {}};
    try
    {
        d.doc.SetNull();
        d.doc.Populate(gen);
    }
    catch (const std::exception& e)
    {
        d.doc.SetObject();
        d.sLastError = std::string("invalid JSON: ") + e.what();
        return false;
    }
    if (gen.result.IsError())
    {
        std::string sWhy = gen.sNumberError.empty()
                               ? std::string(rapidjson::GetParseError_En(gen.result.Code()))
                               : gen.sNumberError;
        d.sLastError = "invalid JSON at line " +
                       std::to_string(LineOfOffset(sText, gen.result.Offset())) + ": " + sWhy;
        d.doc.SetObject();
        return false;
    }
    d.bParsedJson = true;
    d.nJsonSize = sText.size();
    d.nJsonCountBudget = sText.size();
    d.readFrames.push_back({&d.doc, false});
    d.nBaseFrames = 1;
    return true;
}

bool CDataFile::OpenModuleContainer()
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading() || !d.doc.IsObject()) return false;
    const std::string& sRoot = JsonName(JSON_ID_DATA_FILE_ROOT);
    auto it = d.doc.FindMember(rapidjson::StringRef(sRoot.data(), sRoot.size()));
    if (it == d.doc.MemberEnd() || !it->value.IsArray() || it->value.Empty() ||
        !it->value[0].IsObject())
    {
        d.sLastError = "the JSON file has no \"" + sRoot + "\" array with a module object";
        return false;
    }
    d.readFrames.clear();
    d.readFrames.push_back({&it->value[0], false});
    d.nBaseFrames = 1;
    return true;
}

bool CDataFile::OpenWrite(const std::string& sPath)
{
    Impl& d = *m_pImpl;
    if (d.pFile)
    {
        std::fclose(d.pFile);
        d.pFile = nullptr;
    }
    d.pFile = std::fopen(sPath.c_str(), "wb");
    if (!d.pFile)
    {
        d.sLastError = "cannot open \"" + sPath + "\" for writing: " + std::strerror(errno);
        return false;
    }
    d.sOutPath = sPath;
    d.nMode = MODE_WRITE;
    return true;
}

void CDataFile::StreamTo(std::ostream& out)
{
    Impl& d = *m_pImpl;
    d.pStream = &out;
    d.sOutPath.clear();
    d.nMode = MODE_WRITE;
}

bool CDataFile::Close()
{
    Impl& d = *m_pImpl;
    if (!d.Writing())
    {
        d.sInput.clear();
        d.sInput.shrink_to_fit();
        return true;
    }
    if (d.bClosed) return d.sLastError.empty();
    d.bClosed = true;
    try
    {
        if (d.bInModule && !d.bModuleArrayClosed)
            d.WriteFail("the module was not closed (WriteArrayEnd and WriteEnd missing)");
        if (d.nDepth > 0) d.WriteFail("an object or array was not closed");
        if (d.bJsonWriter)
        {
            d.OpenJsonRoot();
            if (d.writeFrames.size() != 1) d.WriteFail("an object or array was not closed");
            d.Check(d.pSink->EndObject(), "the module object end");
            d.Check(d.pSink->EndArray(), "the root array end");
            d.Check(d.pSink->EndObject(), "the root object end");
            d.Check(d.pSink->IsComplete(), "an incomplete document");
            d.sOutput += '\n';
        }
        else if (!d.bSignatureWritten)
            d.WriteSignature();
    }
    catch (const std::exception& e)
    {
        d.sLastError = e.what();
        if (d.pFile)
        {
            std::fclose(d.pFile);
            d.pFile = nullptr;
        }
        return false;
    }
    d.sLastError.clear();
    return d.WriteOut(d.sLastError);
}

const std::string& CDataFile::Output() const
{
    return m_pImpl->sOutput;
}
const std::string& CDataFile::LastError() const
{
    return m_pImpl->sLastError;
}

std::vector<std::string> CDataFile::TakeWrongKindNotes()
{
    Impl& d = *m_pImpl;
    std::vector<std::string> notes = std::move(d.wrongKinds);
    if (d.nWrongKindsMore > 0)
        notes.push_back("and " + std::to_string(d.nWrongKindsMore) + " more fields");
    d.wrongKinds.clear();
    d.nWrongKindsMore = 0;
    return notes;
}

void CDataFile::SetMode(int nMode)
{
    m_pImpl->nMode = nMode == MODE_WRITE ? MODE_WRITE : MODE_READ;
}
int CDataFile::Mode() const
{
    return m_pImpl->nMode;
}
void CDataFile::SetVersion(int nVersion, bool bForce)
{
    m_pImpl->nVersion = nVersion;
    m_pImpl->bVersionForced = bForce;
}
int CDataFile::Version() const
{
    return m_pImpl->nVersion;
}
void CDataFile::SetType(int nType)
{
    m_pImpl->nType = nType;
}
int CDataFile::Type() const
{
    return m_pImpl->nType;
}
void CDataFile::SetRealFilePath(const std::string& sPath)
{
    m_pImpl->sRealPath = sPath;
}
const std::string& CDataFile::RealFilePath() const
{
    return m_pImpl->sRealPath;
}
void CDataFile::SetLegacyCodepage(int) {}

bool CDataFile::IsJson() const
{
    return m_pImpl->Writing() ? m_pImpl->bJsonWriter : m_pImpl->bParsedJson;
}
bool CDataFile::IsBinary() const
{
    return false;
}

// ---- modules ------------------------------------------------------------------------

void CDataFile::WriteHeader(const Data::CKeyParam& header)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteHeader");
    if (d.bInModule)
        d.WriteFail("a module header was written before the previous module was closed");
    if (header.m_nCount < 0) d.WriteFail("a module header with a negative record count");
    d.nModuleKey = header.m_nKey;
    d.sModuleDescription = header.m_sDescription;
    if (d.bJsonWriter)
    {
        std::string sName = Data::KeyInfo(header.m_nKey).m_sName;
        if (sName.empty()) sName = header.m_sName;
        if (sName.empty())
            d.WriteFail("module " + std::to_string(header.m_nKey) + " has no JSON name");
        d.Pass();
        d.OpenJsonRoot();
        if (d.writeFrames.size() != 1) d.WriteFail("a module header inside a record");
        Impl::WriteFrame& f = d.writeFrames.back();
        for (std::string_view m : f.members)
            if (m == sName) d.WriteFail("the module \"" + sName + "\" was written twice");
        const std::string& stored = d.moduleNames.emplace_back(std::move(sName));
        f.members.push_back(stored);
        d.Check(d.pSink->Key(stored), "the module name");
        d.Check(d.pSink->StartArray(), "the module array");
        d.writeFrames.push_back({true, true, {}});
    }
    else
    {
        d.EmitLine(std::string(kModuleWord) + " " + std::to_string(header.m_nKey) + " " +
                   std::to_string(header.m_Version.Major()) + " " +
                   std::to_string(header.m_Version.Minor()) + " " +
                   std::to_string(header.m_nCount) + " " + QuoteText(header.m_sDescription));
    }
    d.bInModule = true;
    d.nDepth = 1;
    d.kinds.assign(1, true);
    d.bModuleArrayClosed = false;
}

bool CDataFile::ReadHeader(Data::CKeyParam& header)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadHeader");
    if (d.bParsedJson) return false;
    d.Start();
    while (true)
    {
        Impl::Tok k = d.ScanForModuleLine();
        if (k == Impl::Tok::Eof)
        {
            if (d.bInModule) d.Fail("the file ends inside the module (no module end)");
            return false;
        }
        if (k == Impl::Tok::End)
        {
            d.SkipToNextLine();
            d.bInModule = false;
            d.bAtModuleEnd = true;
            continue;
        }
        // A module header.
        if (d.bInModule) d.Fail("the module has no end before the next module's header");
        int nHeaderLine = d.nLine;
        d.Next(); // MODULE
        auto intField = [&](const char* pszWhat)
        {
            Impl::Token t = d.Next();
            auto v = t.kind == Impl::Tok::Word ? ParseInt(t.text) : std::nullopt;
            if (!v)
                d.Fail(std::string("malformed module header: expected ") + pszWhat + ", found " +
                           Impl::Describe(t),
                       nHeaderLine);
            return *v;
        };
        int nKey = intField("the module key");
        int nMajor = intField("the module version");
        int nMinor = intField("the module version's minor number");
        int nCount = intField("the record count");
        Impl::Token desc = d.Next();
        if (desc.kind != Impl::Tok::Text)
            d.Fail("malformed module header: expected the description in quotes, found " +
                       Impl::Describe(desc),
                   nHeaderLine);
        std::size_t p = d.FirstNonBlank(d.nPos);
        if (p < d.sInput.size() && d.sInput[p] != '\n')
            d.Fail("malformed module header: unexpected text after the description", nHeaderLine);
        d.SkipToNextLine();
        d.nModuleKey = nKey;
        d.sModuleDescription = desc.text;
        d.bInModule = true;
        d.bAtModuleEnd = false;
        if (nCount < 0 || static_cast<std::size_t>(nCount) > d.RemainingCapacity())
            d.Fail("impossible record count " + std::to_string(nCount) + " in the module header",
                   nHeaderLine);
        Data::CKeyParam known = Data::KeyInfo(nKey);
        header.m_nLeading = known.m_nLeading;
        header.m_sName = known.m_sName;
        header.m_nKey = nKey;
        header.m_sDescription = desc.text;
        header.m_nCount = nCount;
        header.m_Version = Vexal::CVersion(nMajor, nMinor);
        return true;
    }
}

void CDataFile::WriteEnd()
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteEnd");
    if (d.bInModule && d.bModuleArrayClosed)
    {
        if (!d.bJsonWriter) d.EmitLine(kEndWord);
        d.bInModule = false;
        d.nDepth = 0;
        d.bModuleArrayClosed = false;
        return;
    }
    if (!d.bJsonWriter)
    {
        d.EmitToken(";");
        d.sOutput += '\n';
        d.bAtLineStart = true;
        d.Pass();
    }
}

bool CDataFile::TextBeforeRecordEnd()
{
    Impl& d = *m_pImpl;
    d.RequireReading("TextBeforeRecordEnd");
    if (d.bParsedJson) return true;
    const auto t = d.Peek();
    return t && t->kind == Impl::Tok::Text;
}

bool CDataFile::NextTextIs(std::string_view word)
{
    Impl& d = *m_pImpl;
    d.RequireReading("NextTextIs");
    if (d.bParsedJson) return false;
    const auto t = d.Peek();
    return t && t->kind == Impl::Tok::Text && t->text == word;
}

bool CDataFile::ReadEnd()
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadEnd");
    if (d.bParsedJson) return true;
    d.Start();
    while (true)
    {
        std::size_t nSavePos = d.nPos;
        int nSaveLine = d.nLine;
        Impl::Token t;
        try
        {
            t = d.Next();
        }
        catch (const DataFileError&)
        {
            // A malformed token inside the skipped part: skip its line.
            d.nPos = nSavePos;
            d.nLine = nSaveLine;
            d.SkipToNextLine();
            continue;
        }
        if (t.kind == Impl::Tok::Semicolon) return true;
        if (t.kind == Impl::Tok::Eof || t.kind == Impl::Tok::End || t.kind == Impl::Tok::Module)
        {
            d.nPos = nSavePos;
            d.nLine = nSaveLine;
            return false;
        }
    }
}

bool CDataFile::ReadToEnd(int nScope)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadToEnd");
    if (d.bParsedJson) return true;
    if (nScope == 1) return ReadEnd();
    d.Start();
    // Already just past the module's end (a second skip after a failure).
    if (d.bAtModuleEnd) return true;
    if (d.ScanForModuleLine() != Impl::Tok::End)
        return false; // a module header or the end of the file
    d.SkipToNextLine();
    d.bInModule = false;
    d.bAtModuleEnd = true;
    return true;
}

void CDataFile::ResetScope()
{
    Impl& d = *m_pImpl;
    d.bInModule = false;
    d.nDepth = 0;
    d.bModuleArrayClosed = false;
    if (d.bParsedJson)
        d.readFrames.resize(std::min(d.readFrames.size(), std::max<std::size_t>(d.nBaseFrames, 1)));
}

int CDataFile::CurrentModuleKey() const
{
    return m_pImpl->bInModule ? m_pImpl->nModuleKey : 0;
}
const std::string& CDataFile::CurrentModuleDescription() const
{
    static const std::string empty;
    return m_pImpl->bInModule ? m_pImpl->sModuleDescription : empty;
}

// ---- JSON containers ----------------------------------------------------------------

void CDataFile::WriteObjectStart(const StorageName& name)
{
    m_pImpl->RequireWriting("WriteObjectStart");
    m_pImpl->Container(true, false, name);
}
void CDataFile::WriteObjectEnd(const StorageName& name)
{
    m_pImpl->RequireWriting("WriteObjectEnd");
    m_pImpl->Container(false, false, name);
}
void CDataFile::WriteArrayStart(const StorageName& name)
{
    m_pImpl->RequireWriting("WriteArrayStart");
    m_pImpl->Container(true, true, name);
}
void CDataFile::WriteArrayEnd(const StorageName& name)
{
    m_pImpl->RequireWriting("WriteArrayEnd");
    m_pImpl->Container(false, true, name);
}

bool CDataFile::SelectCurrentObject(const StorageName& name)
{
    Impl& d = *m_pImpl;
    return d.JsonReading() && d.Enter(d.Member(name), false);
}

bool CDataFile::SelectCurrentArray(const StorageName& name)
{
    Impl& d = *m_pImpl;
    return d.JsonReading() && d.Enter(d.Member(name), true);
}

bool CDataFile::SelectCurrentObjectByName(std::string_view sMember)
{
    Impl& d = *m_pImpl;
    return d.JsonReading() && d.Enter(d.MemberByName(sMember), false);
}

bool CDataFile::SelectCurrentArrayByName(std::string_view sMember)
{
    Impl& d = *m_pImpl;
    return d.JsonReading() && d.Enter(d.MemberByName(sMember), true);
}

bool CDataFile::FinishCurrentObject()
{
    return m_pImpl->Finish(false);
}
bool CDataFile::FinishCurrentArray()
{
    return m_pImpl->Finish(true);
}

const rapidjson::Value& CDataFile::GetCurrentRJObject() const
{
    return m_pImpl->JsonReading() ? m_pImpl->Current() : NullValue();
}

bool CDataFile::SetCurrentRJArray(const rapidjson::Value& value)
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading() || !value.IsArray()) return false;
    d.readFrames.push_back({&value, true});
    return true;
}

bool CDataFile::SetCurrentRJObject(const rapidjson::Value& value)
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading()) return false;
    d.readFrames.push_back({&value, false});
    return value.IsObject();
}

bool CDataFile::SetBaseArrayRJItem()
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading()) return true;
    const rapidjson::Value& cur = d.Current();
    if (cur.IsArray() && !cur.Empty() && cur[0].IsObject())
    {
        d.readFrames.push_back({&cur[0], false});
        return true;
    }
    d.readFrames.push_back({&EmptyObject(), false});
    return false;
}

// ---- typed writes -------------------------------------------------------------------

void CDataFile::WriteInt(int nValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteInt");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        d.Check(d.pSink->Int(nValue), "an integer");
    }
    else
    {
        char buf[16];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, nValue);
        d.EmitToken({buf, static_cast<std::size_t>(end - buf)});
    }
}

void CDataFile::WriteDouble(double dValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteDouble");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        char buf[kNumberTextSize + 2];
        if (std::isfinite(dValue))
            d.Check(d.pSink->Raw(JsonNumberText(dValue, buf)), "a number");
        else
            d.Check(d.pSink->String({buf, FormatDoubleInto(buf, dValue)}), "a number text");
    }
    else
    {
        char buf[kNumberTextSize];
        d.EmitToken({buf, FormatDoubleInto(buf, dValue)});
    }
}

void CDataFile::WriteFloat(float fValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteFloat");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        std::string s = FormatFloat(fValue);
        if (std::isfinite(fValue))
        {
            if (s.find_first_of(".eE") == std::string::npos) s += ".0";
            d.Check(d.pSink->Raw(s), "a number");
        }
        else
            d.Check(d.pSink->String(s), "a number text");
    }
    else
        d.EmitToken(FormatFloat(fValue));
}

void CDataFile::WriteString(std::string_view sValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteString");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        d.Check(d.pSink->String(sValue), "a text");
    }
    else
        d.EmitToken(QuoteText(sValue));
}

void CDataFile::WriteChar(char cValue, const StorageName& name)
{
    WriteString(std::string_view(&cValue, 1), name);
}

void CDataFile::WriteBool(bool bValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteBool");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        d.Check(d.pSink->String(bValue ? "YES" : "NO"), "a flag");
    }
    else
        d.EmitToken(bValue ? "1" : "0");
}

void CDataFile::WriteBOOL(bool bValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteBOOL");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, false);
        d.Check(d.pSink->String(bValue ? "YES" : "NO"), "a flag");
    }
    else
        d.EmitToken(bValue ? "YES" : "NO");
}

void CDataFile::WriteDoubleGroup(const double* pValues, std::size_t n, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteDoubleGroup");
    if (d.bJsonWriter)
    {
        d.PlaceJson(name, true);
        d.Check(d.pSink->StartArray(), "a value group");
        char buf[kNumberTextSize + 2];
        for (std::size_t i = 0; i < n; ++i)
        {
            if (std::isfinite(pValues[i]))
                d.Check(d.pSink->Raw(JsonNumberText(pValues[i], buf)), "a number");
            else
                d.Check(d.pSink->String({buf, FormatDoubleInto(buf, pValues[i])}), "a number text");
        }
        d.Check(d.pSink->EndArray(), "a value group end");
        return;
    }
    d.EmitToken("(");
    char buf[kNumberTextSize];
    for (std::size_t i = 0; i < n; ++i)
        d.EmitToken({buf, FormatDoubleInto(buf, pValues[i])});
    d.EmitToken(")");
}

void CDataFile::WriteVdouble2(double x, double y, const StorageName& name)
{
    const double v[2] = {x, y};
    WriteDoubleGroup(v, 2, name);
}

void CDataFile::WriteVdouble3(double x, double y, double z, const StorageName& name)
{
    const double v[3] = {x, y, z};
    WriteDoubleGroup(v, 3, name);
}

void CDataFile::WriteVsingle2(float x, float y, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireWriting("WriteVsingle2");
    if (d.bJsonWriter)
    {
        // Widened: every float is exactly a double.
        const double v[2] = {x, y};
        WriteDoubleGroup(v, 2, name);
        return;
    }
    d.EmitToken("(");
    d.EmitToken(FormatFloat(x));
    d.EmitToken(FormatFloat(y));
    d.EmitToken(")");
}

// ---- typed reads --------------------------------------------------------------------

bool CDataFile::ReadInt(int& nValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadInt");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (v) d.NoteIfNoNumber(name, *v);
        return v && JsonInt(*v, nValue, 0);
    }
    nValue = d.TextInt();
    return true;
}

bool CDataFile::ReadDouble(double& dValue, const StorageName& name, bool)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadDouble");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (v) d.NoteIfNoNumber(name, *v);
        return v && JsonNumber(*v, dValue, 0);
    }
    dValue = d.TextDouble();
    return true;
}

bool CDataFile::ReadFloat(float& fValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadFloat");
    if (d.bParsedJson)
    {
        double v = 0;
        const rapidjson::Value* p = d.Member(name);
        if (p) d.NoteIfNoNumber(name, *p);
        if (!p || !JsonNumber(*p, v, 0)) return false;
        fValue = ToFloat(v);
        return true;
    }
    fValue = d.TextFloat();
    return true;
}

bool CDataFile::ReadFloat(double& dValue, const StorageName& name)
{
    float f = ToFloat(dValue);
    if (!ReadFloat(f, name)) return false;
    dValue = f;
    return true;
}

bool CDataFile::ReadString(std::string& sValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadString");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        return v && ReadJsonString(*v, sValue);
    }
    Impl::Token t = d.NextValue("a text in quotes");
    if (t.kind != Impl::Tok::Text)
        d.Fail("expected a text in quotes, found " + Impl::Describe(t), t.nLine);
    sValue = std::move(t.text);
    return true;
}

bool CDataFile::ReadChar(char& cValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadChar");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (!v || !v->IsString() || v->GetStringLength() != 1) return false;
        cValue = v->GetString()[0];
        return true;
    }
    Impl::Token t = d.NextValue("a character");
    if (t.text.size() != 1)
        d.Fail("expected a single character, found " + Impl::Describe(t), t.nLine);
    cValue = t.text[0];
    return true;
}

bool CDataFile::ReadBool(bool& bValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadBool");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (!v) return false;
        if (v->IsBool())
        {
            bValue = v->GetBool();
            return true;
        }
        if (v->IsString())
        {
            std::string_view s(v->GetString(), v->GetStringLength());
            if (MatchesWord(s, "YES|Y"))
                bValue = true;
            else if (MatchesWord(s, "NO|N"))
                bValue = false;
            else
                return false;
            return true;
        }
        double x = 0;
        if (v->IsNumber() && JsonNumber(*v, x, 0))
        {
            bValue = x != 0.0;
            return true;
        }
        return false;
    }
    Impl::Token t = d.NextValue("a flag");
    if (t.kind == Impl::Tok::Word)
    {
        if (auto n = ParseInt(t.text))
        {
            bValue = *n != 0;
            return true;
        }
        if (MatchesWord(t.text, "YES|Y"))
        {
            bValue = true;
            return true;
        }
        if (MatchesWord(t.text, "NO|N"))
        {
            bValue = false;
            return true;
        }
    }
    d.Fail("expected a flag (0, 1, YES or NO), found " + Impl::Describe(t), t.nLine);
}

bool CDataFile::ReadBOOL(bool& bValue, const StorageName& name, bool bDefault,
                         std::string_view sTrue, std::string_view sFalse)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadBOOL");
    auto fromWord = [&](std::string_view s)
    {
        if (MatchesWord(s, sTrue))
            bValue = true;
        else if (MatchesWord(s, sFalse))
            bValue = false;
        else if (auto n = ParseInt(s))
            bValue = *n != 0;
        else
            bValue = bDefault;
    };
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (!v) return false;
        if (v->IsString())
            fromWord(std::string_view(v->GetString(), v->GetStringLength()));
        else if (v->IsBool())
            bValue = v->GetBool();
        else if (v->IsInt())
            bValue = v->GetInt() != 0;
        else if (v->IsDouble())
            bValue = v->GetDouble() != 0.0;
        else
            return false;
        return true;
    }
    Impl::Token t = d.NextValue("a flag word");
    fromWord(t.text);
    return true;
}

bool CDataFile::ReadDoubleGroup(double* pValues, std::size_t n, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadDoubleGroup");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Member(name);
        if (!v || !v->IsArray()) return false;
        bool bAll = v->Size() >= n;
        for (rapidjson::SizeType i = 0; i < v->Size() && i < n; ++i)
            bAll = JsonNumber((*v)[i], pValues[i], 0) && bAll;
        return bAll;
    }
    d.TextGroup(pValues, n, [&] { return d.TextDouble(); });
    return true;
}

bool CDataFile::ReadVdouble2(double& x, double& y, const StorageName& name)
{
    double v[2] = {x, y};
    bool b = ReadDoubleGroup(v, 2, name);
    x = v[0];
    y = v[1];
    return b;
}

bool CDataFile::ReadVdouble3(double& x, double& y, double& z, const StorageName& name)
{
    double v[3] = {x, y, z};
    bool b = ReadDoubleGroup(v, 3, name);
    x = v[0];
    y = v[1];
    z = v[2];
    return b;
}

bool CDataFile::ReadVsingle2(double& x, double& y, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadVsingle2");
    if (d.bParsedJson)
    {
        double v[2] = {x, y};
        bool b = ReadDoubleGroup(v, 2, name);
        x = ToFloat(v[0]);
        y = ToFloat(v[1]);
        return b;
    }
    float v[2] = {0, 0};
    d.TextGroup(v, 2, [&] { return d.TextFloat(); });
    x = v[0];
    y = v[1];
    return true;
}

bool CDataFile::ReadCount(int& nCount, const StorageName& name)
{
    Impl& d = *m_pImpl;
    int n = 0;
    int nLineBefore = d.nLine;
    if (!ReadInt(n, name)) return false;
    if (n < 0 || static_cast<std::size_t>(n) > d.RemainingCapacity())
        d.Fail("impossible count " + std::to_string(n), d.bParsedJson ? 0 : nLineBefore);
    if (d.JsonReading()) d.nJsonCountBudget -= static_cast<std::size_t>(n);
    nCount = n;
    return true;
}

std::size_t CDataFile::MaxCount() const
{
    return m_pImpl->RemainingCapacity();
}

// ===================================================================================
// Free functions
// ===================================================================================

bool _ReadToEnd(CDataFile& file, int nScope)
{
    bool b = file.ReadToEnd(nScope);
    file.ResetScope();
    return b;
}

void WriteDoubleArrayToFile(CDataFile& file, int n, const double* pValues)
{
    if (n < 0) throw DataFileError("a negative array size");
    file.WriteDoubleGroup(pValues, static_cast<std::size_t>(n));
}

bool ReadDoubleArrayFromFile(CDataFile& file, int n, double* pValues)
{
    if (n < 0) throw DataFileError("a negative array size");
    return file.ReadDoubleGroup(pValues, static_cast<std::size_t>(n));
}

void WriteFloatArrayToFile(CDataFile& file, int n, const float* pValues)
{
    if (n < 0) throw DataFileError("a negative array size");
    // Widened: every float is exactly a double, so the values read back exactly.
    std::vector<double> v(pValues, pValues + n);
    file.WriteDoubleGroup(v.data(), v.size());
}

bool ReadFloatArrayFromFile(CDataFile& file, int n, float* pValues)
{
    if (n < 0) throw DataFileError("a negative array size");
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = pValues[i];
    bool b = file.ReadDoubleGroup(v.data(), v.size());
    for (int i = 0; i < n; ++i)
        pValues[i] = ToFloat(v[static_cast<std::size_t>(i)]);
    return b;
}

bool ReadJsonNumber(const rapidjson::Value& value, double& dValue)
{
    return JsonNumber(value, dValue, 0);
}

bool ReadJsonInt(const rapidjson::Value& value, int& nValue)
{
    return JsonInt(value, nValue, 0);
}

bool ReadJsonString(const rapidjson::Value& value, std::string& sValue)
{
    if (!value.IsString()) return false;
    sValue.assign(value.GetString(), value.GetStringLength());
    return true;
}

} // namespace Vexal::FileIO
