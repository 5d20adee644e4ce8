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
        ++i;
    }
    file.FinishCurrentArray();
    return true;
}

} // namespace Vexal::Data::detail
