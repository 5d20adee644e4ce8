/*
 * Implements CDataFile, which writes modules of records either as a quoted-token text form or as
 * JSON through pSink, and reads them back from parsed JSON or from text tokens. Writes build up in
 * sOutput; Pass hands full pieces to the file or stream, and Close checks that every module and
 * container was closed before WriteOut sends the rest. WriteHeader opens a module whose array the
 * caller closes with WriteArrayEnd and then ends with WriteEnd, and the depth and kind stacks
 * enforce this order. JSON reads record notes for missing or wrongly typed members and leave the
 * caller's value in place, while text reads take the next token and fail when it does not fit.
 */
#include "platform/core/private/DataFileImpl.h"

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
#include <utility>
#include <vector>

namespace Vexal::FileIO
{
using namespace DataFileDetail;

namespace DataFileDetail
{

// Reads the file in 64 KiB chunks. On success all bytes are moved into sOut; on failure sOut is
// left untouched and sError gives the path and the system's reason.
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
    // errno is saved before fclose because fclose may change it, and the read error must report
    // the failure of fread.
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

// A double narrowed to float without undefined behaviour: beyond the float
// range it becomes an infinity of its sign (as IEEE rounding gives).
float ToFloat(double d)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // This lies halfway between the largest float and 2^128. For example, 3.5e38 is past it and
    // becomes infinity, while a value just above the float maximum but below the halfway point
    // becomes that maximum. NaN and infinities skip the branch and go straight to the cast.
    constexpr double kHalfwayToOverflow = 0x1.ffffffp+127; // rounds to infinity from here
    if (std::isfinite(d) && std::fabs(d) > kMax)
    {
        float f = std::fabs(d) >= kHalfwayToOverflow ? std::numeric_limits<float>::infinity()
                                                     : std::numeric_limits<float>::max();
        return d < 0 ? -f : f;
    }
    return static_cast<float>(d);
}

// Splits sAlternatives on '|' and compares each piece exactly, with case counted. For example, "Y"
// against "YES|Y" misses "YES", drops the first four characters and then matches "Y"; "yes"
// matches nothing.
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

} // namespace DataFileDetail

// ===================================================================================
// State
// ===================================================================================

std::size_t CDataFile::Impl::RemainingCapacity() const
{
    // While reading JSON the limit is the count budget that ReadCount draws down. For text it is
    // half the unread bytes plus one, so 10 unread bytes allow a count of at most 6.
    if (JsonReading()) return nJsonCountBudget;
    std::size_t nLeft = nPos < sInput.size() ? sInput.size() - nPos : 0;
    return nLeft / 2 + 1;
}

void CDataFile::Impl::Pass()
{
    // Output is held back until it reaches kPiece. With no file or stream it stays in sOutput,
    // where Output() can return it.
    if (sOutput.size() >= kPiece && (pFile || pStream)) PassOn();
}

// After the first write error later pieces are discarded, but sOutput is still cleared so the
// buffer does not grow. The error waits in sOutputError until WriteOut reports it.
void CDataFile::Impl::PassOn()
{
    if (sOutputError.empty())
    {
        if (pStream)
        {
            pStream->write(sOutput.data(), static_cast<std::streamsize>(sOutput.size()));
            if (!*pStream) sOutputError = "cannot write the output";
        }
        else if (pFile && std::fwrite(sOutput.data(), 1, sOutput.size(), pFile) != sOutput.size())
            sOutputError = "cannot write \"" + sOutPath + "\": " + std::strerror(errno);
    }
    sOutput.clear();
}

void CDataFile::Impl::WriteFail(const std::string& sMessage) const
{
    // The module key and description are attached only while a module is open, so a failure
    // outside a module carries 0 and an empty text.
    throw DataFileError(sMessage, 0, bInModule ? nModuleKey : 0,
                        bInModule ? sModuleDescription : std::string());
}

void CDataFile::Impl::Check(bool bOk, const char* pszWhat) const
{
    if (!bOk) WriteFail(std::string("the JSON writer refused ") + pszWhat);
}

void CDataFile::Impl::RequireModuleForText() const
{
    // Values outside a module are allowed in the text form (a record on
    // its own); nothing to check.
}

// The JSON writer and the module bookkeeping each keep their own stack. A start pushes onto both,
// and an end must match the kind on top of each, so an array cannot close an object.
void CDataFile::Impl::Container(bool bStart, bool bArray, const StorageName& name)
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
        // The bottom frame belongs to the document root, which only Close ends, so an end that
        // would pop it is refused.
        if (writeFrames.size() <= 1)
            WriteFail(std::string(bArray ? "an array" : "an object") + " end without its start");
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
            WriteFail(bArray ? "an array end closes an object" : "an object end closes an array");
        kinds.pop_back();
        // WriteHeader starts the depth at 1 for the module's own array. Getting back to zero means
        // that array is closed, which is the state WriteEnd and Close look for.
        if (--nDepth == 0) bModuleArrayClosed = true;
    }
}

// When a stream is set it takes precedence: the remaining output is passed on and flushed. With
// only a file, pFile is detached before writing so it is not closed twice. The first of the write,
// flush and close errors is kept, and EIO stands in when errno was zero.
bool CDataFile::Impl::WriteOut(std::string& sError)
{
    if (pStream)
    {
        PassOn();
        if (sOutputError.empty() && !pStream->flush()) sOutputError = "cannot write the output";
        sError = sOutputError;
        return sError.empty();
    }
    // Without a destination the output stays in sOutput and counts as success.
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

bool CDataFile::OpenWrite(const std::string& sPath)
{
    Impl& d = *m_pImpl;
    // A file left open by an earlier OpenWrite is closed before the new one is opened.
    if (d.pFile)
    {
        std::fclose(d.pFile);
        d.pFile = nullptr;
    }
    // Mode "wb" truncates an existing file, so a failed write later leaves it shorter than before.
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
    // Pass and WriteOut test pStream before pFile, so a stream set here wins over an opened file.
    d.pStream = &out;
    d.sOutPath.clear();
    d.nMode = MODE_WRITE;
}

bool CDataFile::Close()
{
    Impl& d = *m_pImpl;
    // A reader has nothing to write, so Close only frees the input text.
    if (!d.Writing())
    {
        d.sInput.clear();
        d.sInput.shrink_to_fit();
        return true;
    }
    // A second Close writes nothing and repeats the outcome of the first.
    if (d.bClosed) return d.sLastError.empty();
    d.bClosed = true;
    try
    {
        if (d.bInModule && !d.bModuleArrayClosed)
            d.WriteFail("the module was not closed (WriteArrayEnd and WriteEnd missing)");
        if (d.nDepth > 0) d.WriteFail("an object or array was not closed");
        if (d.bJsonWriter)
        {
            // OpenJsonRoot runs even when no module was written. The three ends then close the
            // module object, the root array and the root object, innermost first.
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
        // A failed check throws, so the file is closed without the buffered output being written,
        // and the message stays in LastError.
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
    // Moves the notes out and adds one summary line for the overflow, for example "and 3 more
    // fields" when nWrongKindsMore is 3. Both counters are then reset, so the next call starts
    // empty.
    std::vector<std::string> notes = std::move(d.wrongKinds);
    if (d.nWrongKindsMore > 0)
        notes.push_back("and " + std::to_string(d.nWrongKindsMore) + " more fields");
    d.wrongKinds.clear();
    d.nWrongKindsMore = 0;
    return notes;
}

void CDataFile::SetMode(int nMode)
{
    // Any value other than MODE_WRITE is taken as MODE_READ.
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
    // While writing this reports the chosen writer form; while reading it reports whether the
    // input parsed as JSON.
    return m_pImpl->Writing() ? m_pImpl->bJsonWriter : m_pImpl->bParsedJson;
}
bool CDataFile::IsBinary() const
{
    return false;
}

// ---- modules ------------------------------------------------------------------------

void CDataFile::WriteHeader(const Data::CKeyParam& header)
{
    // A module must be closed before the next header. In JSON the module name comes from the key's
    // info, falling back to the header's own name, and a name already used under the root is
    // refused.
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
        // f.members keeps string_views of the stored names, so the strings in moduleNames must
        // stay valid for as long as the frame does.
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
    // Both forms start the module at depth 1 with one array kind, which the caller must close with
    // WriteArrayEnd before WriteEnd.
    d.bInModule = true;
    d.nDepth = 1;
    d.kinds.assign(1, true);
    d.bModuleArrayClosed = false;
}

// Has two roles. Once the module array is closed it ends the module, and the text form writes the
// end word. Otherwise the text form ends the current record with ";" and a new line, while the
// JSON form does nothing.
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

// Clears the module state and the skip notes. Parsed JSON read frames are cut back to the base
// frames, keeping at least one: five frames with base 2 leave two, and base 0 leaves one.
void CDataFile::ResetScope()
{
    Impl& d = *m_pImpl;
    d.bInModule = false;
    d.nDepth = 0;
    d.bModuleArrayClosed = false;
    d.skipped.clear();
    d.nSkippedRunsMore = 0;
    d.nLastSkippedLine = 0;
    if (d.bParsedJson)
        d.readFrames.resize(std::min(d.readFrames.size(), std::max<std::size_t>(d.nBaseFrames, 1)));
}

int CDataFile::CurrentModuleKey() const
{
    return m_pImpl->bInModule ? m_pImpl->nModuleKey : 0;
}
const std::string& CDataFile::CurrentModuleDescription() const
{
    // A static empty string lets the function return a reference when no module is open.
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
        // For a 32-bit int the longest text is "-2147483648", 11 characters, which fits in 16
        // bytes.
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
        // JSON has no literal for NaN or infinity, so such values are written as strings holding
        // their text form.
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
            // A finite float whose text has no point or exponent gets ".0", so 3 is written as
            // 3.0.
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

// The JSON form writes "YES" or "NO" like WriteBOOL; only the text form differs, writing 1 or 0.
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

// The JSON form writes an array, and the text form writes the values between "(" and ")" tokens.
// With n of 0 this gives an empty array or "( )".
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
    // The text form keeps float formatting, while the JSON form widens the values and shares the
    // double path.
    d.EmitToken("(");
    d.EmitToken(FormatFloat(x));
    d.EmitToken(FormatFloat(y));
    d.EmitToken(")");
}

// ---- typed reads --------------------------------------------------------------------

namespace
{
// What a note says of a field whose member is missing.
std::string Kept(std::string_view value)
{
    return "the field keeps its default " + std::string(value);
}
} // namespace

bool CDataFile::ReadInt(int& nValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadInt");
    if (d.bParsedJson)
    {
        // The lambda builds the note from the value held before the read, so a missing member is
        // reported along with the default it keeps. The result is false when the member is absent
        // or JsonInt refuses it.
        const rapidjson::Value* v = d.Field(name, [&] { return Kept(std::to_string(nValue)); });
        if (v) d.NoteIfNoNumber(name, *v, true);
        return v && JsonInt(*v, nValue, 0);
    }
    // The text form always returns true; a token that does not fit is left to TextInt to handle.
    nValue = d.TextInt();
    return true;
}

bool CDataFile::ReadDouble(double& dValue, const StorageName& name, bool)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadDouble");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Field(name, [&] { return Kept(FormatDouble(dValue)); });
        if (v) d.NoteIfNoNumber(name, *v, false);
        return v && JsonNumber(*v, dValue, 0);
    }
    dValue = d.TextDouble();
    return true;
}

// JSON numbers are read as double and narrowed with ToFloat, so one beyond the float range becomes
// an infinity or the float maximum rather than an undefined conversion.
bool CDataFile::ReadFloat(float& fValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadFloat");
    if (d.bParsedJson)
    {
        double v = 0;
        const rapidjson::Value* p =
            d.Field(name, [&] { return Kept(FormatDouble(static_cast<double>(fValue))); });
        if (p) d.NoteIfNoNumber(name, *p, false);
        if (!p || !JsonNumber(*p, v, 0)) return false;
        fValue = ToFloat(v);
        return true;
    }
    fValue = d.TextFloat();
    return true;
}

// Round-trips through float. On success dValue holds a value of float precision, so 0.1 comes back
// as the float nearest to 0.1; on failure dValue is unchanged.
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
        const rapidjson::Value* v = d.Field(name, [&] { return Kept(QuoteText(sValue)); });
        if (!v) return false;
        // A JSON value that is not text is noted and the caller's string kept. In the text form
        // the token must be quoted text.
        if (ReadJsonString(*v, sValue)) return true;
        d.Note(Impl::WhereOf(name), Impl::KindOf(*v) + " is no text; the field keeps its value");
        return false;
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
        const rapidjson::Value* v =
            d.Field(name, [&] { return Kept(QuoteText(std::string(1, cValue))); });
        if (!v) return false;
        // The length is counted in bytes, so a character that takes more than one byte in UTF-8 is
        // refused.
        if (!v->IsString() || v->GetStringLength() != 1)
        {
            d.Note(Impl::WhereOf(name),
                   Impl::KindOf(*v) + " is no single character; the field keeps its value");
            return false;
        }
        cValue = v->GetString()[0];
        return true;
    }
    Impl::Token t = d.NextValue("a character");
    // In the text form a token of any kind is accepted when its text is exactly one character.
    if (t.text.size() != 1)
        d.Fail("expected a single character, found " + Impl::Describe(t), t.nLine);
    cValue = t.text[0];
    return true;
}

bool CDataFile::ReadBool(bool& bValue, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadBool");
    // JSON accepts a bool, one of the words YES, Y, NO or N, or a number, where any non-zero
    // number is true. Anything else is noted and the value kept.
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Field(name, [&] { return Kept(bValue ? "YES" : "NO"); });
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
            {
                d.Note(Impl::WhereOf(name),
                       Impl::KindOf(*v) + " is no flag; the field keeps its value");
                return false;
            }
            return true;
        }
        double x = 0;
        if (v->IsNumber() && JsonNumber(*v, x, 0))
        {
            bValue = x != 0.0;
            return true;
        }
        d.Note(Impl::WhereOf(name), Impl::KindOf(*v) + " is no flag; the field keeps its value");
        return false;
    }
    Impl::Token t = d.NextValue("a flag");
    if (t.kind == Impl::Tok::Word)
    {
        // A number is tried before the words, so a token "2" reads as true.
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

// fromWord tries sTrue, then sFalse, then an integer, and otherwise uses bDefault. In the text
// form an unknown word falls to bDefault silently and the call still returns true.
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
        const rapidjson::Value* v = d.Field(name, [&] { return Kept(bValue ? "YES" : "NO"); });
        if (!v) return false;
        if (v->IsString())
        {
            const std::string_view s(v->GetString(), v->GetStringLength());
            fromWord(s);
            // The three tests are repeated to tell whether fromWord fell back to bDefault, which
            // is the only string case that gets a note.
            if (!MatchesWord(s, sTrue) && !MatchesWord(s, sFalse) && !ParseInt(s))
                d.Note(Impl::WhereOf(name),
                       Impl::KindOf(*v) + " is no flag; read as " + (bDefault ? "YES" : "NO"));
        }
        else if (v->IsBool())
            bValue = v->GetBool();
        else if (v->IsInt())
            bValue = v->GetInt() != 0;
        else if (v->IsDouble())
            bValue = v->GetDouble() != 0.0;
        else
        {
            d.Note(Impl::WhereOf(name),
                   Impl::KindOf(*v) + " is no flag; the field keeps its value");
            return false;
        }
        return true;
    }
    Impl::Token t = d.NextValue("a flag word");
    fromWord(t.text);
    return true;
}

// A JSON array of another length is noted. For example, with n of 3 an array of two reads both
// values and returns false, leaving the third value in place; an array of four reads three and
// ignores the fourth.
bool CDataFile::ReadDoubleGroup(double* pValues, std::size_t n, const StorageName& name)
{
    Impl& d = *m_pImpl;
    d.RequireReading("ReadDoubleGroup");
    if (d.bParsedJson)
    {
        const rapidjson::Value* v = d.Field(name,
                                            [&]
                                            {
                                                std::string s = "the fields keep their defaults (";
                                                for (std::size_t i = 0; i < n; ++i)
                                                    s += " " + FormatDouble(pValues[i]);
                                                return s + " )";
                                            });
        if (!v) return false;
        if (!v->IsArray())
        {
            d.Note(Impl::WhereOf(name), Impl::KindOf(*v) + " is no group of " + std::to_string(n) +
                                            " numbers; the fields keep their values");
            return false;
        }
        bool bAll = v->Size() >= n;
        if (v->Size() != n)
            d.Note(
                Impl::WhereOf(name),
                "a group of " + std::to_string(v->Size()) + " numbers for " + std::to_string(n) +
                    (v->Size() < n ? "; the others keep their values" : "; the rest is not read"));
        for (rapidjson::SizeType i = 0; i < v->Size() && i < n; ++i)
        {
            d.NoteIfNoNumber(name, i, (*v)[i], false);
            // JsonNumber runs before bAll is tested, so later elements are still read after one
            // fails.
            bAll = JsonNumber((*v)[i], pValues[i], 0) && bAll;
        }
        return bAll;
    }
    d.TextGroup(pValues, n, [&] { return d.TextDouble(); });
    return true;
}

bool CDataFile::ReadVdouble2(double& x, double& y, const StorageName& name)
{
    // Seeding with the current values keeps them for any element the file does not supply.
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
        // JSON values are narrowed to float precision before being stored back in the doubles. The
        // text form reads floats, so its results are of float precision too.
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
    // The line is taken before the read, so a bad count is reported at the count's own line.
    int nLineBefore = d.nLine;
    if (!ReadInt(n, name)) return false;
    // Negative counts, and counts larger than the remaining input could hold, are rejected. For
    // example, 100 unread text bytes allow at most 51, so a count of 60 fails.
    if (n < 0 || static_cast<std::size_t>(n) > d.RemainingCapacity())
        d.Fail("impossible count " + std::to_string(n), d.bParsedJson ? 0 : nLineBefore);
    // Each JSON count uses up part of the budget, so several counts together cannot exceed it.
    if (d.JsonReading()) d.nJsonCountBudget -= static_cast<std::size_t>(n);
    nCount = n;
    return true;
}

std::size_t CDataFile::MaxCount() const
{
    return m_pImpl->RemainingCapacity();
}

bool CDataFile::ReadElement(const rapidjson::Value& element, double& dValue,
                            const StorageName& array, std::size_t i)
{
    Impl& d = *m_pImpl;
    d.NoteIfNoNumber(array, i, element, false);
    return JsonNumber(element, dValue, 0);
}

bool CDataFile::ReadElement(const rapidjson::Value& element, std::string& sValue,
                            const StorageName& array, std::size_t i)
{
    if (ReadJsonString(element, sValue)) return true;
    m_pImpl->Note(Impl::WhereOf(array, i),
                  Impl::KindOf(element) + " is no text; the element keeps its value");
    return false;
}

void CDataFile::CheckCount(int nCount, const StorageName& countName, std::size_t nElements,
                           const StorageName& array)
{
    // A negative nCount is taken as no count given, and a matching count needs no check.
    if (nCount < 0 || static_cast<std::size_t>(nCount) == nElements) return;
    const std::string what = Impl::WhereOf(countName) + " " + std::to_string(nCount) + " but " +
                             Impl::WhereOf(array) + " holds " + std::to_string(nElements);
    // Under the Required rule a mismatch fails the read; under any other rule it is only noted and
    // the elements are read.
    if (m_pImpl->Rule() == MemberRule::Required) m_pImpl->Fail(what);
    m_pImpl->Note(Impl::WhereOf(countName),
                  std::to_string(nCount) + ", but " + Impl::WhereOf(array) + " holds " +
                      std::to_string(nElements) + "; its elements are read");
}

void CDataFile::NoteReadByRule(std::string_view where, std::string_view what)
{
    // Notes are kept only while reading; while writing the call does nothing.
    if (!m_pImpl->Writing()) m_pImpl->Note(where, what);
}

void CDataFile::PushMemberRule(MemberRule rule)
{
    m_pImpl->memberRules.push_back(rule);
}

void CDataFile::PopMemberRule()
{
    // A pop on an empty rule stack is ignored.
    if (!m_pImpl->memberRules.empty()) m_pImpl->memberRules.pop_back();
}

CDataFile::MemberRule CDataFile::CurrentMemberRule() const
{
    // Outside JSON reading every member counts as Optional.
    return m_pImpl->JsonReading() ? m_pImpl->Rule() : MemberRule::Optional;
}

std::size_t CDataFile::TakeRecordsWithTrailingFields()
{
    // Returns the count and resets it to zero in one step.
    return std::exchange(m_pImpl->nRecordsWithTrailing, 0);
}

void CDataFile::MemberMissing(const StorageName& name, std::string_view kept)
{
    Impl& d = *m_pImpl;
    // Only JSON reading records the missing member; the text form does nothing here.
    if (d.JsonReading()) d.Missing(name, [&] { return kept; });
}

// ===================================================================================
// Free functions
// ===================================================================================

bool _ReadToEnd(CDataFile& file, int nScope)
{
    // The scope is reset even when ReadToEnd fails, so the next module starts clean.
    bool b = file.ReadToEnd(nScope);
    file.ResetScope();
    return b;
}

void WriteDoubleArrayToFile(CDataFile& file, int n, const double* pValues)
{
    // The check comes before the cast to size_t, where -1 would turn into a huge size.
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
    // The current values are copied in as doubles, so elements the file lacks keep them;
    // everything read is narrowed back with ToFloat.
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = pValues[i];
    bool b = file.ReadDoubleGroup(v.data(), v.size());
    for (int i = 0; i < n; ++i)
        pValues[i] = ToFloat(v[static_cast<std::size_t>(i)]);
    return b;
}

} // namespace Vexal::FileIO
