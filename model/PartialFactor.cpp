/*
 * Holds, compares and stores a named set of partial factors. Six of them live in an array indexed
 * by Factor; the two unfavourable load factors are separate stored doubles. Set fills all eight in
 * one call. Write and Read carry them through a data file, either as JSON or in the positional
 * non-JSON form, and both must keep the same order: name, factor array, the two unfavourable
 * factors, the user flag, then the use number. XmlElement renders the set for the library file,
 * and BuiltInPartialFactorSets builds the three starting sets.
 */
#include "model/PartialFactor.h"

#include "model/RecordHelpers.h"
#include "platform/core/DataFile.h"

#include <charconv>
#include <cmath>

namespace Vexal::Data
{

using detail::Same;

namespace
{
// Name ids used only in this file, so Write and Read cannot disagree on them.
constexpr JsonNameID kIdPartialFactor = 471;
constexpr JsonNameID kIdFactorArray = 472;

// "%f": six decimals, independent of the locale.
std::string Fixed6(double v)
{
    // 400 characters is more than the longest fixed form a double can take with six decimals:
    // about 309 integer digits, a sign, a point and 6 decimals, roughly 317 in all. This keeps
    // r.ptr inside the buffer.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    // to_chars writes no terminator, so the string is built from the range that ends at r.ptr.
    return std::string(buf, r.ptr);
}

} // namespace

// Replaces each of the five characters with its entity and copies every other byte unchanged. For
// example a<b & "c" becomes a&lt;b &amp; &quot;c&quot;. The reserve is only a lower bound, because
// escaping can only lengthen the text.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        // The input is walked once and the output is never scanned again, so the ampersands that
        // the replacements add are not escaped a second time.
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void RuzXebPartialFactor::Set(const std::string& name, double favPermanent, double favVariable,
                              double unfavPermanent, double unfavVariable, double unitWeight,
                              double drainedCohesion, double undrainedCohesion,
                              double frictionAngle, bool userSet)
{
    m_sName = name;
    // The parameters arrive in load-then-soil order, but the array holds only the six slots named
    // by Factor. For example, Set("X",1.0,0.0,1.35,1.5,1.0,1.25,1.4,1.25,false) gives m_dFactors
    // {1.0,0.0,1.0,1.25,1.4,1.25}, with 1.35 and 1.5 in the two unfavourable fields.
    m_dFactors = {favPermanent,    favVariable,       unitWeight,
                  drainedCohesion, undrainedCohesion, frictionAngle};
    m_dUnfavPermanent = unfavPermanent;
    m_dUnfavVariable = unfavVariable;
    // m_nUse and m_nLibraryIndex are left as they were.
    m_bUserSet = userSet;
}

void RuzXebPartialFactor::Clear()
{
    // The user flag, use number and library index are also left untouched.
    m_dFactors.fill(0.0);
    m_dUnfavPermanent = 0.0;
    m_dUnfavVariable = 0.0;
}

bool RuzXebPartialFactor::operator==(const RuzXebPartialFactor& o) const
{
    return m_dFactors[FavourablePermanent] == o.m_dFactors[FavourablePermanent] &&
           m_dFactors[FavourableVariable] == o.m_dFactors[FavourableVariable] &&
           m_dUnfavPermanent.Value() == o.m_dUnfavPermanent.Value() &&
           m_dUnfavVariable.Value() == o.m_dUnfavVariable.Value() &&
           m_dFactors[UnitWeight] == o.m_dFactors[UnitWeight] &&
           m_dFactors[DrainedCohesion] == o.m_dFactors[DrainedCohesion] &&
           m_dFactors[UndrainedCohesion] == o.m_dFactors[UndrainedCohesion] &&
           m_dFactors[FrictionAngle] == o.m_dFactors[FrictionAngle] &&
           m_sName.Value() == o.m_sName.Value();
}

bool RuzXebPartialFactor::SameAs(const RuzXebPartialFactor& o) const
{
    for (size_t i = 0; i < m_dFactors.size(); ++i)
        if (!Same(m_dFactors[i], o.m_dFactors[i])) return false;
    return Same(m_dUnfavPermanent, o.m_dUnfavPermanent) &&
           Same(m_dUnfavVariable, o.m_dUnfavVariable) && m_bUserSet == o.m_bUserSet &&
           m_nUse == o.m_nUse && m_nLibraryIndex == o.m_nLibraryIndex && m_sName == o.m_sName;
}

std::string RuzXebPartialFactor::XmlElement(int number) const
{
    // The caller's number becomes the id attribute. The trailing newline puts each appended
    // element on its own line.
    std::string s = "<XebPartialFactor id=\"" + std::to_string(number) + "\">";
    s += "<Name>" + XmlEscape(m_sName.Value()) + "</Name>";
    // Appends one tag holding a six-decimal value; tag("UnitWeight", 1.25) adds
    // <UnitWeight>1.250000</UnitWeight>. The tags follow Set's parameter order, which places the
    // unfavourable factors between the variable load and unit weight, not the array order.
    auto tag = [&s](const char* name, double v)
    { s += std::string("<") + name + ">" + Fixed6(v) + "</" + name + ">"; };
    tag("FavourablePermanentLoad", m_dFactors[FavourablePermanent]);
    tag("FavourableVariableLoad", m_dFactors[FavourableVariable]);
    tag("UnFavourablePermanentLoad", m_dUnfavPermanent);
    tag("UnFavourableVariableLoad", m_dUnfavVariable);
    tag("UnitWeight", m_dFactors[UnitWeight]);
    tag("DrainedCohesion", m_dFactors[DrainedCohesion]);
    tag("UndrainedCohesion", m_dFactors[UndrainedCohesion]);
    tag("FrictionAngle", m_dFactors[FrictionAngle]);
    s += "</XebPartialFactor>\n";
    return s;
}

bool RuzXebPartialFactor::WriteXml(std::string& out, int number) const
{
    // Appending cannot report failure here, which is why the result is always true.
    out += XmlElement(number);
    return true;
}

void RuzXebPartialFactor::Write(FileIO::CDataFile& file) const
{
    file.WriteObjectStart(StorageName(kIdPartialFactor));
    file.WriteString(m_sName);
    // JSON writes the six factors as one named array in Factor order. The other form writes them
    // as six bare doubles, a count that matches the array size.
    if (file.IsJson())
    {
        file.WriteArrayStart(StorageName(kIdFactorArray));
        for (double f : m_dFactors)
            file.WriteDouble(f);
        file.WriteArrayEnd(StorageName(kIdFactorArray));
    }
    else
    {
        FileIO::WriteDoubleArrayToFile(file.File(), 6, m_dFactors.data());
    }
    file.WriteDouble(m_dUnfavPermanent);
    file.WriteDouble(m_dUnfavVariable);
    // JSON stores the user flag as a boolean; the other form stores it as 1 or 0, which Read turns
    // back with a nonzero test.
    if (file.IsJson())
        file.WriteBOOL(m_bUserSet);
    else
        file.WriteInt(m_bUserSet.Value() ? 1 : 0);
    file.WriteInt(m_nUse);
    file.WriteObjectEnd(StorageName(kIdPartialFactor));
}

void RuzXebPartialFactor::Read(FileIO::CDataFile& file, int version)
{
    FileIO::ExpectedMembers expected(file);
    file.ReadString(m_sName);
    if (file.IsJson())
    {
        // A fixed number of slots: a shorter array leaves the others as they were, a longer
        // one is read no further; either is told.
        std::size_t n = 0;
        // n ends as the last index seen plus one, and elements past slot 5 are counted but not
        // stored. A 4-element array gives n=4, leaves slots 4 and 5 unchanged and notes "4 factors
        // for 6; the others keep their values". An 8-element array gives n=8 and notes "8 factors
        // for 6; the rest is not read".
        detail::ForEachArrayElement(file, StorageName(kIdFactorArray), false,
                                    [&](std::size_t i, const rapidjson::Value& el)
                                    {
                                        n = i + 1;
                                        if (i < m_dFactors.size())
                                            file.ReadElement(el, m_dFactors[i],
                                                             StorageName(kIdFactorArray), i);
                                    });
        // The HasMember test keeps an absent array, where n stays 0, from being reported as a
        // short one.
        if (n != m_dFactors.size() && file.HasMember(StorageName(kIdFactorArray)))
            file.NoteReadByRule(JsonName(kIdFactorArray),
                                std::to_string(n) + " factors for " +
                                    std::to_string(m_dFactors.size()) +
                                    (n < m_dFactors.size() ? "; the others keep their values"
                                                           : "; the rest is not read"));
        file.ReadDouble(m_dUnfavPermanent);
        file.ReadDouble(m_dUnfavVariable);
        file.ReadBOOL(m_bUserSet);
        file.ReadInt(m_nUse);
        return;
    }
    // Files before version 2 hold the factors as floats. They are read into a temporary and
    // widened, so they keep float precision: 1.35 comes back as 1.35000002384185791015625.
    if (version < 2)
    {
        std::array<float, 6> f{};
        FileIO::ReadFloatArrayFromFile(file.File(), 6, f.data());
        for (size_t i = 0; i < f.size(); ++i)
            m_dFactors[i] = static_cast<double>(f[i]);
    }
    else
    {
        FileIO::ReadDoubleArrayFromFile(file.File(), 6, m_dFactors.data());
    }
    file.ReadDouble(m_dUnfavPermanent, version == 1);
    file.ReadDouble(m_dUnfavVariable, version == 1);
    // The read is seeded with the current flag, so if ReadInt leaves the value untouched the flag
    // keeps its previous state. Any nonzero number means true.
    int user = m_bUserSet.Value() ? 1 : 0;
    file.ReadInt(user);
    m_bUserSet = user != 0;
    file.ReadInt(m_nUse);
}

std::vector<RuzXebPartialFactor> BuiltInPartialFactorSets()
{
    // Set never touches m_nUse, so the loop sets it to 0 explicitly. Set also replaces the default
    // true user flag with false.
    std::vector<RuzXebPartialFactor> sets(3);
    // Every one of the eight factors is 1.0 in the first set.
    sets[0].Set("SLS", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, false);
    sets[1].Set("BS EN 1997-1:2004 (EC7 - UK) DA1-1", 1.0, 0.0, 1.35, 1.5, 1.0, 1.0, 1.0, 1.0,
                false);
    sets[2].Set("BS EN 1997-1:2004 (EC7 - UK) DA1-2", 1.0, 0.0, 1.0, 1.3, 1.0, 1.25, 1.4, 1.25,
                false);
    for (RuzXebPartialFactor& s : sets)
        s.m_nUse = 0;
    return sets;
}

} // namespace Vexal::Data
