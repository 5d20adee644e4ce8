#pragma once
// Small helpers shared by the record implementations: NaN-aware comparison
// and walking the elements of a named JSON array of the current object.

#include "model/FileVocabulary.h"
#include "platform/core/DataFile.h"
#include "platform/core/Storage.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace Vexal::Data::detail
{

// Equal values, NaN matching NaN.
inline bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool Same(const StoredDouble& a, const StoredDouble& b)
{
    return Same(a.Value(), b.Value()) && a.Name() == b.Name();
}
template <std::size_t N> bool Same(const std::array<double, N>& a, const std::array<double, N>& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// Calls fn(index, element) for at most maxCount elements of the named array
// of the current JSON object. With enter set, object elements are entered
// (the current object while fn runs) and other elements are skipped, though
// they count. False when the array is absent.
template <class Fn>
bool ForEachArrayElement(FileIO::CDataFile& file, const StorageName& name, bool enter, Fn fn,
                         std::size_t maxCount = std::numeric_limits<std::size_t>::max())
{
    if (!file.SelectCurrentArray(name)) return false;
    std::size_t i = 0;
    for (const auto& el : file.GetCurrentRJObject().GetArray())
    {
        if (i >= maxCount) break;
        if (!enter)
            fn(i, el);
        else if (el.IsObject())
        {
            file.SetCurrentRJObject(el);
            fn(i, el);
            file.FinishCurrentObject();
        }
        else
            file.NoteReadByRule(JsonName(name.Id()) + "[" + std::to_string(i) + "]",
                                "this is no record; it is not read");
        ++i;
    }
    file.FinishCurrentArray();
    return true;
}

// A keyword field of the JSON form: its text gives the value through fromKeyword; a text
// that names no value (the keyword of the value it gave, toKeyword, differs) is read as the
// fallback that fromKeyword gives, and told. False when the member gave no text: the field
// keeps its value, which a missing member's note names ("0 (LOAD_ONLY)").
template <class Field, class From, class To>
bool ReadKeyword(FileIO::CDataFile& file, const StorageName& name, Field& field, From fromKeyword,
                 To toKeyword)
{
    const int current = field;
    if (!file.HasMember(name))
    {
        file.MemberMissing(name, "the field keeps its default " + std::to_string(current) + " (" +
                                     toKeyword(current) + ")");
        return false;
    }
    std::string s;
    if (!file.ReadString(s, name)) return false;
    const int value = fromKeyword(s);
    const std::string known = toKeyword(value);
    if (known != s)
        file.NoteReadByRule(JsonName(name.Id()),
                            "the keyword \"" + s + "\" is none of its field's; read as " + known);
    field = value;
    return true;
}

// A JSON list with its count: the elements of the array `arrayName` are read in order by
// fn(index, element). With enter set each element must be an object (a record), entered while
// fn runs. Nothing is sized from the count: fn adds each element as it comes.
// Under RequiredMembers (results) the count must be there and agree with the array (an array
// that is left out holds none): otherwise a DataFileError, so that a list cut short fails its
// module. Otherwise (input) the array's elements are the list: a count that disagrees with
// them, or that is no count, is told (CheckCount), and one that is left out is not (a list
// whose array is written only when it holds any is then read from its array alone).
// Returns the number of elements.
template <class Fn>
std::size_t ReadCountedArray(FileIO::CDataFile& file, const StorageName& countName,
                             const StorageName& arrayName, bool enter, Fn fn)
{
    const bool required = file.CurrentMemberRule() == FileIO::CDataFile::MemberRule::Required;
    int count = -1;
    if (required)
        file.ReadCount(count, countName);
    else if (file.HasMember(countName) && file.ReadInt(count, countName) && count < 0)
        file.NoteReadByRule(JsonName(countName.Id()),
                            std::to_string(count) + " is no count; its array's elements are read");
    std::size_t n = 0;
    if (count > 0 || file.HasMember(arrayName))
    {
        if (file.SelectCurrentArray(arrayName))
        {
            for (const auto& el : file.GetCurrentRJObject().GetArray())
            {
                if (enter)
                {
                    if (!file.SetCurrentRJObject(el))
                    {
                        file.FinishCurrentObject();
                        file.FinishCurrentArray();
                        throw FileIO::DataFileError(JsonName(arrayName.Id()) + "[" +
                                                    std::to_string(n) + "] is no record");
                    }
                    fn(n, el);
                    file.FinishCurrentObject();
                }
                else
                    fn(n, el);
                ++n;
            }
            file.FinishCurrentArray();
        }
    }
    file.CheckCount(count, countName, n, arrayName);
    return n;
}

} // namespace Vexal::Data::detail
