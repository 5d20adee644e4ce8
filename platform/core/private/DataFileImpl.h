#pragma once
// The state behind CDataFile, shared by its three sources: DataFile.cpp (set-up,
// modules, typed values, output), DataFileText.cpp (the text form) and
// DataFileJson.cpp (the JSON form). Only those sources include it.

#include "platform/core/DataFile.h"
#include "platform/core/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vexal::FileIO
{
namespace DataFileDetail
{

inline constexpr const char* kSignature = "XEBDATA";
inline constexpr std::string_view kModuleWord = "MODULE";
inline constexpr std::string_view kEndWord = "END";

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

// Number conversion depth for {"Value": {"Value": ...}}: deeper is refused.
inline constexpr int kMaxValueNesting = 8;

// The whole file as text; false with sError set when it cannot be read.
bool ReadWholeFile(const std::string& sPath, std::string& sOut, std::string& sError);
// A text in quotes with its escapes, as the text form writes it.
std::string QuoteText(std::string_view s);
// A double as a JSON number text that reads back as a double (never as an
// integer, which would lose the sign of -0).
std::string_view JsonNumberText(double d, char (&buf)[kNumberTextSize + 2]);
// A double narrowed to float without undefined behaviour: beyond the float
// range it becomes an infinity of its sign (as IEEE rounding gives).
float ToFloat(double d);
// Whether sWord is one of the alternatives "A|B|...".
bool MatchesWord(std::string_view sWord, std::string_view sAlternatives);
const rapidjson::Value& NullValue();
const rapidjson::Value& EmptyObject();
// A JSON value as a number or an integer, by the format's rules (a {"Value": ...}
// object, a number text, a flag); false when it gives none.
bool JsonNumber(const rapidjson::Value& v, double& d, int nDepth);
bool JsonInt(const rapidjson::Value& v, int& n, int nDepth);

} // namespace DataFileDetail

// ===================================================================================
// State
// ===================================================================================

struct CDataFile::Impl
{
    using MemberRule = CDataFile::MemberRule;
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
    // reading JSON: values read by the format's rule, not as written, as lines to tell
    std::vector<std::string> wrongKinds;
    std::size_t nWrongKindsMore = 0;
    // reading JSON: the rules of the MemberScopes in force, innermost last
    std::vector<MemberRule> memberRules;
    MemberRule Rule() const
    {
        return memberRules.empty() ? MemberRule::Optional : memberRules.back();
    }
    // reading JSON: the objects whose members a read asked for by name, each with the members
    // asked for (bit i: the member at index i; members from the 64th on count as asked), and
    // the last object asked, looked up once for the reads of one record (CollectUnreadMembers)
    mutable std::unordered_map<const rapidjson::Value*, std::uint64_t> askedByObject;
    mutable const rapidjson::Value* pLastAsked = nullptr;
    mutable std::uint64_t* pLastAskedMask = nullptr;
    // Notes that a read asked the object for a member: the one at index i (-1: none found).
    void Asked(const rapidjson::Value& object, std::ptrdiff_t i) const
    {
        if (&object != pLastAsked)
        {
            pLastAskedMask = &askedByObject[&object];
            pLastAsked = &object;
        }
        if (i >= 0 && i < 64) *pLastAskedMask |= std::uint64_t{1} << i;
    }
    // the members not asked for, collected record by record (paths without element numbers),
    // each once: the list in the order found, and its names for finding one in constant time
    std::vector<std::string> unreadMembers;
    std::unordered_set<std::string> unreadMemberNames;
    // the comparisons of names and the members moved in finding the names given twice and
    // the members not read (NameWork)
    std::size_t nNameWork = 0;
    // reading text: records whose end came after values not read
    std::size_t nRecordsWithTrailing = 0;
    // reading text: the runs of lines passed over without reading (TakeSkippedText)
    struct SkippedRun
    {
        int nFirst = 0;
        int nLast = 0;
        std::string sExcerpt; // the start of the first line
    };
    std::vector<SkippedRun> skipped;
    std::size_t nSkippedRunsMore = 0; // runs past those kept
    int nLastSkippedLine = 0;         // the last line passed over (0: none since the last take)
    // Notes the line that starts at p (up to its end) as passed over, unless it is blank.
    void NoteSkippedLine(std::size_t p);
    // reading JSON: names given twice in one object, the earlier ones removed at parse time
    std::vector<std::string> repeatedMembers;
    // reading JSON: elements of one-record arrays after the first (SetBaseArrayRJItem)
    std::size_t nRecordsAfterFirst = 0;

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
    // is passed on whenever it reaches kPiece (within a line too), so that a file of any
    // size is written holding one piece at a time; without either it holds the whole
    // output.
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
    std::unique_ptr<DataFileDetail::JsonSink> pSink;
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

    void SkipWhitespace();
    void Start();
    void SkipToNextLine();
    // The next token without moving past it (none when it cannot be read).
    std::optional<Token> Peek();
    Token Next();
    static std::string Describe(const Token& t);
    // The next token, which must be a value (a word or a text); on anything
    // else the position stays before it and a DataFileError names what was
    // expected.
    Token NextValue(const char* pszExpected);
    void Expect(Tok kind, const char* pszExpected);
    int TextInt();
    double TextDouble();
    float TextFloat();

    // A value group of exactly n numbers.
    template <class T, class F> void TextGroup(T* p, std::size_t n, F readOne)
    {
        Expect(Tok::Open, "a value group \"(\"");
        for (std::size_t i = 0; i < n; ++i)
            p[i] = readOne();
        Expect(Tok::Close, "the end of the value group \")\"");
    }

    // Position of the first non-blank at or after p on the same line.
    std::size_t FirstNonBlank(std::size_t p) const;
    bool WordAt(std::size_t p, std::string_view w) const;
    bool AtLineStart(std::size_t p) const;
    // Line-based scan from the current position for a line that starts with
    // END or MODULE. Returns the token kind found (Eof when none); the
    // position is then at that keyword (or at the end).
    Tok ScanForModuleLine();

    std::size_t RemainingCapacity() const;

    // =============================== JSON reading ===============================

    const rapidjson::Value& Current() const;
    const rapidjson::Value* Member(const StorageName& name) const;
    // The member of a typed read: null when it is missing. A missing member is then a
    // DataFileError under RequiredMembers, and named by a note ("missing; the field keeps
    // its default " + kept()) under ExpectedMembers.
    template <class Kept> const rapidjson::Value* Field(const StorageName& name, Kept kept)
    {
        const rapidjson::Value* v = Member(name);
        if (!v && name.Id() != 0) Missing(name, kept);
        return v;
    }
    template <class Kept> void Missing(const StorageName& name, Kept kept)
    {
        switch (Rule())
        {
        case MemberRule::Optional:
            return;
        case MemberRule::Expected:
            Note(WhereOf(name), "missing; " + std::string(kept()));
            return;
        case MemberRule::Required:
            Fail("the member \"" + WhereOf(name) + "\" is missing (the record stops short)");
        }
    }
    // The name that a note or an error gives a member ("Factors", "Factors[2]").
    static std::string WhereOf(const StorageName& name);
    static std::string WhereOf(const StorageName& array, std::size_t i);
    // A value read by the format's rule, not as written: noted so that the reader can say so.
    void Note(std::string_view where, std::string_view what);
    // A value given to a number field (bWhole: an int field) that is not a number of that
    // kind: null, an array, an object without "Value", a text that is no number, a flag, an
    // integer beyond 32 bits, a fraction for a whole number.
    void NoteIfNoNumber(std::string_view where, const rapidjson::Value& value, bool bWhole);
    void NoteIfNoNumber(const StorageName& name, const rapidjson::Value& value, bool bWhole)
    {
        if (!PlainNumber(value, bWhole)) NoteIfNoNumber(WhereOf(name), value, bWhole);
    }
    void NoteIfNoNumber(const StorageName& array, std::size_t i, const rapidjson::Value& value,
                        bool bWhole)
    {
        if (!PlainNumber(value, bWhole)) NoteIfNoNumber(WhereOf(array, i), value, bWhole);
    }
    // A number of the field's kind as written (nothing to tell).
    static bool PlainNumber(const rapidjson::Value& v, bool bWhole)
    {
        return v.IsInt() || (v.IsDouble() && !bWhole);
    }
    // What a note calls a value of the wrong kind ("null", "an array", "the text \"x\"").
    static std::string KindOf(const rapidjson::Value& value);
    const rapidjson::Value* MemberByName(std::string_view sName) const;
    // Enters a member found by Member / MemberByName when it is of the kind.
    bool Enter(const rapidjson::Value* v, bool bArray);
    bool Finish(bool bArray);

    // =============================== writing ===============================

    // Passes the output on once a piece is full. After a failed pass the rest of the
    // output is dropped and Close() reports the failure.
    void Pass();
    void PassOn();
    const std::string& MemberName(int id);
    void EmitToken(std::string_view s);
    void EmitLine(std::string_view s);
    void WriteSignature();
    void WriteFail(const std::string& sMessage) const;
    void Check(bool bOk, const char* pszWhat) const;
    void OpenJsonRoot();
    // Places the next JSON value: a member key in an object, nothing in an array.
    void PlaceJson(const StorageName& name, bool bContainer);
    void RequireModuleForText() const;
    void Container(bool bStart, bool bArray, const StorageName& name);
    bool WriteOut(std::string& sError);
};

} // namespace Vexal::FileIO
