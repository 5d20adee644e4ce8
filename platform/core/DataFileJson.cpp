// The JSON form of the data file: its parser (numbers converted exactly), the reading
// cursor over the parsed document and the writer's sink.
#include "platform/core/private/DataFileImpl.h"

#include <algorithm>
#include <utility>

#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Vexal::FileIO
{
using namespace DataFileDetail;

namespace
{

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

int LineOfOffset(std::string_view s, std::size_t nOffset)
{
    nOffset = std::min(nOffset, s.size());
    int n = 1;
    for (std::size_t i = 0; i < nOffset; ++i)
        if (s[i] == '\n') ++n;
    return n;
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

namespace DataFileDetail
{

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

} // namespace DataFileDetail

// ===================================================================================
// JSON reading
// ===================================================================================

const rapidjson::Value& CDataFile::Impl::Current() const
{
    return readFrames.empty() ? NullValue() : *readFrames.back().pValue;
}

const rapidjson::Value* CDataFile::Impl::Member(const StorageName& name) const
{
    const rapidjson::Value& cur = Current();
    if (!cur.IsObject()) return nullptr;
    for (JsonNameID id : {name.Id(), name.AltId()})
    {
        if (id == 0) continue;
        const std::string& sName = JsonName(id);
        if (sName.empty()) continue;
        auto it = cur.FindMember(rapidjson::StringRef(sName.data(), sName.size()));
        if (it != cur.MemberEnd())
        {
            Asked(cur, it - cur.MemberBegin());
            return &it->value;
        }
    }
    Asked(cur, -1);
    return nullptr;
}

std::string CDataFile::Impl::WhereOf(const StorageName& name)
{
    const std::string& s = JsonName(name.Id());
    return s.empty() ? "#" + std::to_string(name.Id()) : s;
}

std::string CDataFile::Impl::WhereOf(const StorageName& array, std::size_t i)
{
    return WhereOf(array) + "[" + std::to_string(i) + "]";
}

void CDataFile::Impl::Note(std::string_view where, std::string_view what)
{
    constexpr std::size_t kMaxNoted = 20;
    if (wrongKinds.size() < kMaxNoted)
        wrongKinds.push_back(std::string(where) + ": " + std::string(what));
    else
        ++nWrongKindsMore;
}

std::string CDataFile::Impl::KindOf(const rapidjson::Value& v)
{
    if (v.IsNull()) return "null";
    if (v.IsArray()) return "an array";
    if (v.IsObject()) return "an object";
    if (v.IsBool()) return v.GetBool() ? "true" : "false";
    if (v.IsString())
    {
        constexpr std::size_t kShown = 24;
        const std::string_view s(v.GetString(), v.GetStringLength());
        return "the text \"" + std::string(s.substr(0, kShown)) +
               (s.size() > kShown ? "...\"" : "\"");
    }
    if (v.IsInt()) return std::to_string(v.GetInt());
    if (v.IsUint()) return std::to_string(v.GetUint());
    if (v.IsInt64()) return std::to_string(v.GetInt64());
    if (v.IsUint64()) return std::to_string(v.GetUint64());
    return FormatDouble(v.GetDouble());
}

void CDataFile::Impl::NoteIfNoNumber(std::string_view where, const rapidjson::Value& value,
                                     bool bWhole)
{
    const rapidjson::Value* v = &value;
    for (int depth = 0; v->IsObject() && depth < kMaxValueNesting; ++depth)
    {
        auto it = v->FindMember("Value");
        if (it == v->MemberEnd()) break;
        v = &it->value;
    }
    // The common case first: a number of the field's kind, told nothing (and costs nothing).
    if (v->IsInt() || (v->IsDouble() && !bWhole)) return;
    constexpr std::string_view kKept = "; the field keeps its value";
    if (v->IsBool())
    {
        Note(where, KindOf(*v) + " is no number; read as " + (v->GetBool() ? "1" : "0"));
        return;
    }
    if (v->IsNumber())
    {
        int n = 0;
        if (!v->IsDouble())
            Note(where, "the integer " + KindOf(*v) + " is beyond 32 bits" + std::string(kKept));
        else if (!JsonInt(*v, n, 0))
            Note(where, KindOf(*v) + " is no whole number" + std::string(kKept));
        return;
    }
    if (v->IsString())
    {
        const std::string_view s(v->GetString(), v->GetStringLength());
        const bool number = SpecialNumberFromText(s) || ParseDouble(s);
        if (bWhole)
        {
            if (!ParseInt(s))
                Note(where, KindOf(*v) + (number ? " is no whole number" : " is no number") +
                                std::string(kKept));
        }
        else if (!number)
            Note(where, KindOf(*v) + " is no number; read as " + FormatDouble(LeadingDouble(s)));
        return;
    }
    Note(where, KindOf(*v) + " is no number" + std::string(kKept));
}

const rapidjson::Value* CDataFile::Impl::MemberByName(std::string_view sName) const
{
    const rapidjson::Value& cur = Current();
    if (!cur.IsObject() || sName.empty()) return nullptr;
    auto it = cur.FindMember(rapidjson::StringRef(sName.data(), sName.size()));
    Asked(cur, it == cur.MemberEnd() ? -1 : it - cur.MemberBegin());
    return it == cur.MemberEnd() ? nullptr : &it->value;
}

bool CDataFile::Impl::Enter(const rapidjson::Value* v, bool bArray)
{
    if (!v || (bArray ? !v->IsArray() : !v->IsObject())) return false;
    readFrames.push_back({v, bArray});
    return true;
}

bool CDataFile::Impl::Finish(bool bArray)
{
    if (!JsonReading() || readFrames.size() <= nBaseFrames || readFrames.back().bArray != bArray)
        return false;
    readFrames.pop_back();
    return true;
}

// ===================================================================================
// JSON writing
// ===================================================================================

const std::string& CDataFile::Impl::MemberName(int id)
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

void CDataFile::Impl::OpenJsonRoot()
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

void CDataFile::Impl::PlaceJson(const StorageName& name, bool bContainer)
{
    Pass();
    OpenJsonRoot();
    WriteFrame& f = writeFrames.back();
    if (writeFrames.size() == 1) WriteFail("a value was written outside a module (no WriteHeader)");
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
        if (m == sName) WriteFail("the member \"" + sName + "\" was written twice in one object");
    f.members.push_back(sName);
    Check(pSink->Key(sName), "a member name");
}

// ===================================================================================
// CDataFile: the JSON form
// ===================================================================================

namespace
{

// A name given twice in one object: the earlier members of that name are removed, so that
// every read finds the last (as common JSON readers do), and each name is listed once by its
// path from the root. The walk keeps its own stack of the containers it is in (a file may nest
// deeply); a path is spelt only for a name given twice, so a file without one (every file
// this program writes) costs no more than a look at each object's names. An object's members
// are sorted by name once and those that stay close up in one pass: the work grows with the
// object's members as n log n (`work` counts the comparisons of names and the members moved).
void RemoveRepeatedMembers(rapidjson::Value& root, std::vector<std::string>& repeated,
                           std::size_t& work)
{
    struct Frame
    {
        rapidjson::Value* pValue;
        rapidjson::SizeType nNext; // the next child to visit
    };
    std::vector<Frame> stack;
    // A path is spelt up to about kPathShown characters, and "..." for the rest: a file may
    // give names twice at every depth of a deep nesting, where each full path would cost as
    // much as the depth.
    constexpr std::size_t kPathShown = 200;
    const auto pathTo = [&stack](std::string_view name)
    {
        std::string path;
        // Each container on the stack holds the next one (or the object being looked at) at
        // the child it visited last.
        for (const Frame& f : stack)
        {
            const rapidjson::SizeType at = f.nNext - 1;
            std::string segment;
            if (f.pValue->IsArray())
                segment = "[" + std::to_string(at) + "]";
            else
            {
                const auto& n = (f.pValue->MemberBegin() + at)->name;
                segment = (path.empty() ? "" : ".") +
                          std::string(n.GetString(),
                                      std::min<std::size_t>(n.GetStringLength(), kPathShown + 1));
            }
            if (path.size() + segment.size() > kPathShown)
            {
                path += segment.substr(0, kPathShown - path.size()) + "...";
                break;
            }
            path += segment;
        }
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    };
    const auto nameOf = [](const rapidjson::Value::Member& m)
    { return std::string_view(m.name.GetString(), m.name.GetStringLength()); };
    // The earlier members of each name given again go; each such name is listed once.
    const auto removeRepeated = [&](rapidjson::Value& v)
    {
        const rapidjson::SizeType count = v.MemberCount();
        if (count < 2) return;
        bool any = false;
        if (count <= 32)
        {
            for (rapidjson::SizeType i = 0; i + 1 < count && !any; ++i)
                for (rapidjson::SizeType j = i + 1; j < count && !any; ++j)
                {
                    ++work;
                    any = nameOf(*(v.MemberBegin() + i)) == nameOf(*(v.MemberBegin() + j));
                }
            if (!any) return;
        }
        std::vector<std::pair<std::string_view, rapidjson::SizeType>> names;
        names.reserve(count);
        rapidjson::SizeType i = 0;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it, ++i)
            names.emplace_back(nameOf(*it), i);
        std::stable_sort(names.begin(), names.end(),
                         [&work](const auto& a, const auto& b)
                         {
                             ++work;
                             return a.first < b.first;
                         });
        std::vector<bool> earlier(count, false);
        for (std::size_t k = 0; k + 1 < names.size(); ++k)
        {
            ++work;
            if (names[k].first != names[k + 1].first) continue;
            earlier[names[k].second] = true;
            if (k == 0 || names[k - 1].first != names[k].first)
                repeated.push_back(pathTo(names[k].first));
        }
        // The members that stay close up in their order, each moved once; the rest go at once.
        rapidjson::SizeType kept = 0;
        for (rapidjson::SizeType k = 0; k < count; ++k)
        {
            if (earlier[k]) continue;
            if (kept != k)
            {
                ++work;
                auto& to = *(v.MemberBegin() + kept);
                auto& from = *(v.MemberBegin() + k);
                to.name.Swap(from.name);
                to.value.Swap(from.value);
            }
            ++kept;
        }
        v.EraseMember(v.MemberBegin() + kept, v.MemberEnd());
    };
    const auto enter = [&](rapidjson::Value& v)
    {
        if (v.IsObject()) removeRepeated(v);
        if (v.IsObject() || v.IsArray()) stack.push_back({&v, 0});
    };
    enter(root);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        rapidjson::Value& v = *top.pValue;
        const rapidjson::SizeType size = v.IsArray() ? v.Size() : v.MemberCount();
        if (top.nNext >= size)
        {
            stack.pop_back();
            continue;
        }
        rapidjson::Value& child = v.IsArray() ? v[top.nNext] : (v.MemberBegin() + top.nNext)->value;
        ++top.nNext;
        enter(child);
    }
}

} // namespace

bool HoldsNothing(const rapidjson::Value& v)
{
    return v.IsNull() || (v.IsObject() && v.MemberCount() == 0) || (v.IsArray() && v.Empty());
}

const std::vector<std::string>& CDataFile::RepeatedMembers() const
{
    return m_pImpl->repeatedMembers;
}

std::vector<std::string> CDataFile::ContentOutsideModules() const
{
    const Impl& d = *m_pImpl;
    std::vector<std::string> outside;
    if (!d.JsonReading() || !d.doc.IsObject()) return outside;
    const std::string& sRoot = JsonName(JSON_ID_DATA_FILE_ROOT);
    for (auto it = d.doc.MemberBegin(); it != d.doc.MemberEnd(); ++it)
    {
        const std::string name(it->name.GetString(), it->name.GetStringLength());
        if (name != sRoot)
        {
            if (!HoldsNothing(it->value))
                outside.push_back("the member \"" + name + "\" beside \"" + sRoot + "\"");
            continue;
        }
        if (!it->value.IsArray()) continue;
        for (rapidjson::SizeType i = 1; i < it->value.Size(); ++i)
            if (!HoldsNothing(it->value[i]))
                outside.push_back(sRoot + "[" + std::to_string(i) + "]");
    }
    return outside;
}

std::size_t CDataFile::TakeRecordsAfterTheFirst()
{
    return std::exchange(m_pImpl->nRecordsAfterFirst, 0);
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
    d.repeatedMembers.clear();
    d.nRecordsAfterFirst = 0;
    d.nNameWork = 0;
    RemoveRepeatedMembers(d.doc, d.repeatedMembers, d.nNameWork);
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

bool CDataFile::SelectCurrentObject(const StorageName& name)
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading()) return false;
    const rapidjson::Value* v = d.Field(name, [] { return "its fields keep their defaults"; });
    if (d.Enter(v, false)) return true;
    if (v) d.Note(Impl::WhereOf(name), Impl::KindOf(*v) + " is no object; its fields are not read");
    return false;
}

bool CDataFile::SelectCurrentArray(const StorageName& name)
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading()) return false;
    const rapidjson::Value* v = d.Field(name, [] { return "the list is left as it was"; });
    if (d.Enter(v, true)) return true;
    if (v) d.Note(Impl::WhereOf(name), Impl::KindOf(*v) + " is no array; it is not read");
    return false;
}

void CDataFile::CollectUnreadMembers(const rapidjson::Value& read)
{
    Impl& d = *m_pImpl;
    if (!d.JsonReading()) return;
    // Objects whose members no read asked for by name (a value given as {"Value": x}, a
    // part read as a whole) are not judged. Element numbers are left out of the paths: the
    // same member of every element is one. The walk keeps its own stack of the arrays and
    // objects it is in, each with its path: a file may nest arrays deeply.
    struct Frame
    {
        const rapidjson::Value* pValue;
        std::uint64_t asked; // an object's members asked for (bit i: the member at index i)
        rapidjson::SizeType nNext = 0;
        std::string path;
    };
    std::vector<Frame> stack;
    // Goes into a value that may hold members to judge: an array, or an object that a read
    // asked for members.
    const auto enter = [&](const rapidjson::Value& v, std::string path)
    {
        if (v.IsArray())
            stack.push_back({&v, 0, 0, std::move(path)});
        else if (v.IsObject())
        {
            const auto asked = d.askedByObject.find(&v);
            if (asked != d.askedByObject.end())
                stack.push_back({&v, asked->second, 0, std::move(path)});
        }
    };
    enter(read, std::string());
    while (!stack.empty())
    {
        Frame& top = stack.back();
        const rapidjson::Value& v = *top.pValue;
        const rapidjson::SizeType i = top.nNext;
        if (i >= (v.IsArray() ? v.Size() : v.MemberCount()))
        {
            stack.pop_back();
            continue;
        }
        ++top.nNext;
        if (v.IsArray())
        {
            if (v[i].IsArray() || v[i].IsObject()) enter(v[i], top.path);
            continue;
        }
        const auto& member = *(v.MemberBegin() + i);
        std::string name = (top.path.empty() ? "" : top.path + ".") +
                           std::string(member.name.GetString(), member.name.GetStringLength());
        if (i >= 64 || (top.asked >> i & 1) != 0)
        {
            enter(member.value, std::move(name));
            continue;
        }
        // Each name once, found in constant time: a list searched from its start made the
        // work grow with the square of the members not read.
        d.nNameWork += 1 + d.unreadMemberNames.bucket_size(d.unreadMemberNames.bucket(name));
        if (d.unreadMemberNames.insert(name).second) d.unreadMembers.push_back(std::move(name));
    }
    d.askedByObject.clear();
    d.pLastAsked = nullptr;
    d.pLastAskedMask = nullptr;
}

std::vector<std::string> CDataFile::TakeUnreadMembers()
{
    m_pImpl->unreadMemberNames.clear();
    return std::exchange(m_pImpl->unreadMembers, {});
}

std::size_t CDataFile::NameWork() const
{
    return m_pImpl->nNameWork;
}

bool CDataFile::HasMember(const StorageName& name) const
{
    return m_pImpl->JsonReading() && m_pImpl->Member(name) != nullptr;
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
        d.nRecordsAfterFirst += cur.Size() - 1;
        d.readFrames.push_back({&cur[0], false});
        return true;
    }
    d.readFrames.push_back({&EmptyObject(), false});
    return false;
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
