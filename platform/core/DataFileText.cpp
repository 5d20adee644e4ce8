// The text form of the data file: its reader (tokens, module lines, records) and
// the writer's tokens and lines.
#include "platform/core/private/DataFileImpl.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Vexal::FileIO
{
using namespace DataFileDetail;

namespace DataFileDetail
{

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

} // namespace DataFileDetail

// ===================================================================================
// Text reading
// ===================================================================================

void CDataFile::Impl::SkipWhitespace()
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

void CDataFile::Impl::Start()
{
    if (bStarted) return;
    bStarted = true;
    if (sInput.compare(0, 3, "\xEF\xBB\xBF") == 0) nPos = 3;
    SkipWhitespace();
    if (nPos >= sInput.size()) Fail("the file is empty", 1);
    Token t = Next();
    Token v = Next();
    if (t.kind != Tok::Word || t.text != kSignature || v.kind != Tok::Word || !ParseInt(v.text))
        Fail("not a data file of this program (the first line must be \"XEBDATA <n>\")", t.nLine);
    // The rest of the signature line is ignored.
    SkipToNextLine();
}

void CDataFile::Impl::SkipToNextLine()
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

std::optional<CDataFile::Impl::Token> CDataFile::Impl::Peek()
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

CDataFile::Impl::Token CDataFile::Impl::Next()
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
            if (d == '\n') Fail("a text in quotes is not closed at the end of its line", t.nLine);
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
                if (hi < 0 || lo < 0) Fail("a \\x escape needs two hexadecimal digits", t.nLine);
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

std::string CDataFile::Impl::Describe(const Token& t)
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

CDataFile::Impl::Token CDataFile::Impl::NextValue(const char* pszExpected)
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

void CDataFile::Impl::Expect(Tok kind, const char* pszExpected)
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

int CDataFile::Impl::TextInt()
{
    Token t = NextValue("an integer");
    auto v = t.kind == Tok::Word ? ParseInt(t.text) : std::nullopt;
    if (!v) Fail("expected an integer, found " + Describe(t), t.nLine);
    return *v;
}

double CDataFile::Impl::TextDouble()
{
    Token t = NextValue("a number");
    auto v = t.kind == Tok::Word ? ParseDouble(t.text) : std::nullopt;
    if (!v) Fail("expected a number, found " + Describe(t), t.nLine);
    return *v;
}

float CDataFile::Impl::TextFloat()
{
    Token t = NextValue("a number");
    auto v = t.kind == Tok::Word ? ParseFloat(t.text) : std::nullopt;
    if (!v) Fail("expected a single-precision number, found " + Describe(t), t.nLine);
    return *v;
}

std::size_t CDataFile::Impl::FirstNonBlank(std::size_t p) const
{
    while (p < sInput.size() && IsBlank(sInput[p]))
        ++p;
    return p;
}

bool CDataFile::Impl::WordAt(std::size_t p, std::string_view w) const
{
    if (sInput.compare(p, w.size(), w) != 0) return false;
    std::size_t e = p + w.size();
    if (e >= sInput.size()) return true;
    char c = sInput[e];
    return IsBlank(c) || c == '\n' || c == ';' || c == '"' || c == '(' || c == ')';
}

bool CDataFile::Impl::AtLineStart(std::size_t p) const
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

CDataFile::Impl::Tok CDataFile::Impl::ScanForModuleLine()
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
        // A whole line passed over is told (the rest of a record's line is the record's).
        if (!bFirst || AtLineStart(p)) NoteSkippedLine(p);
        bFirst = false;
        SkipToNextLine();
        if (nPos >= sInput.size()) return Tok::Eof;
    }
}

void CDataFile::Impl::NoteSkippedLine(std::size_t p)
{
    const std::size_t eol = std::min(sInput.find('\n', p), sInput.size());
    std::size_t end = eol;
    while (end > p && (IsBlank(sInput[end - 1])))
        --end;
    if (end <= p) return; // a blank line
    // A line right after the last one passed over continues its run (kept or only counted).
    const bool continues = nLastSkippedLine > 0 && nLastSkippedLine + 1 >= nLine;
    nLastSkippedLine = nLine;
    if (continues)
    {
        if (nSkippedRunsMore == 0 && !skipped.empty()) skipped.back().nLast = nLine;
        return;
    }
    constexpr std::size_t kMaxRuns = 20;
    constexpr std::size_t kExcerpt = 60;
    if (skipped.size() >= kMaxRuns)
    {
        ++nSkippedRunsMore;
        return;
    }
    std::string excerpt = sInput.substr(p, std::min(end - p, kExcerpt));
    if (end - p > kExcerpt) excerpt += "...";
    skipped.push_back({nLine, nLine, std::move(excerpt)});
}

// ===================================================================================
// Text writing
// ===================================================================================

void CDataFile::Impl::EmitToken(std::string_view s)
{
    if (!bSignatureWritten) WriteSignature();
    if (!bAtLineStart) sOutput += ' ';
    sOutput += s;
    bAtLineStart = false;
    // A record's line may be long (the node results of an increment): passed on in pieces
    // as well, the output never grows past one piece.
    Pass();
}

void CDataFile::Impl::EmitLine(std::string_view s)
{
    Pass();
    if (!bSignatureWritten) WriteSignature();
    if (!bAtLineStart) sOutput += '\n';
    sOutput += s;
    sOutput += '\n';
    bAtLineStart = true;
}

void CDataFile::Impl::WriteSignature()
{
    sOutput += std::string(kSignature) + " " + std::to_string(nVersion) + "\n";
    bAtLineStart = true;
    bSignatureWritten = true;
}

// ===================================================================================
// CDataFile: the text form
// ===================================================================================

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
    d.skipped.clear();
    d.nSkippedRunsMore = 0;
    d.nLastSkippedLine = 0;
}

std::vector<std::string> CDataFile::TakeSkippedText()
{
    Impl& d = *m_pImpl;
    std::vector<std::string> runs;
    for (const Impl::SkippedRun& r : d.skipped)
        runs.push_back((r.nFirst == r.nLast ? "line " + std::to_string(r.nFirst)
                                            : "lines " + std::to_string(r.nFirst) + " to " +
                                                  std::to_string(r.nLast)) +
                       ": " + r.sExcerpt);
    if (d.nSkippedRunsMore > 0)
        runs.push_back("and " + std::to_string(d.nSkippedRunsMore) + " more runs of lines");
    d.skipped.clear();
    d.nSkippedRunsMore = 0;
    d.nLastSkippedLine = 0;
    return runs;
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
    bool bSkipped = false; // values before the record end that the record did not read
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
            bSkipped = true;
            continue;
        }
        if (t.kind == Impl::Tok::Semicolon)
        {
            if (bSkipped) ++d.nRecordsWithTrailing;
            return true;
        }
        bSkipped = true;
        if (t.kind == Impl::Tok::Eof || t.kind == Impl::Tok::End || t.kind == Impl::Tok::Module)
        {
            d.nPos = nSavePos;
            d.nLine = nSaveLine;
            return false;
        }
    }
}

std::vector<std::string> CDataFile::ModulesAhead() const
{
    const Impl& d = *m_pImpl;
    std::vector<std::string> names;
    if (d.bParsedJson || d.Writing()) return names;
    const std::string& in = d.sInput;
    std::size_t p = d.nPos;
    // From the start of the next line: a header stands on a line of its own.
    while (p < in.size())
    {
        const std::size_t eol = std::min(in.find('\n', p), in.size());
        const std::size_t first = d.FirstNonBlank(p);
        if (first < eol && d.AtLineStart(first) && d.WordAt(first, kModuleWord))
        {
            // MODULE key major minor count "description": the description, else the key.
            const std::string_view line(in.data() + first, eol - first);
            const std::size_t open = line.find('"');
            const std::size_t close = open == line.npos ? line.npos : line.rfind('"');
            if (open != line.npos && close > open)
                names.emplace_back(line.substr(open + 1, close - open - 1));
            else
                names.emplace_back(line);
        }
        p = eol + 1;
    }
    return names;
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

} // namespace Vexal::FileIO
