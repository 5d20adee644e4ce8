#pragma once
// Records by their 1-based numbers. Files, tables and automation number nodes,
// sections, strata and materials from 1; the model's vectors index from 0. These
// helpers are the one place where the two meet, and they check the range:
//
//     if (const RuzPileSect* s = FindByNumber(model.m_vSections, node.GetSection())) ...
//     const RuzXebSoil& stratum = AtNumber(model.m_vSoils, number);   // throws
//
// XebData offers the same under the record's name (FindNode, FindSection, ...).

#include "platform/core/Precondition.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vexal::Data
{

// Whether number (from 1) names one of count elements.
constexpr bool IsValidNumber(int number, std::size_t count)
{
    return number >= 1 && static_cast<std::size_t>(number) <= count;
}

// The 0-based index of a valid number.
constexpr std::size_t IndexOfNumber(int number)
{
    XEB_EXPECTS(number >= 1);
    return static_cast<std::size_t>(number - 1);
}

// The element with that number, or nullptr when the number is outside the list.
template <class T> const T* FindByNumber(const std::vector<T>& list, int number)
{
    return IsValidNumber(number, list.size()) ? &list[IndexOfNumber(number)] : nullptr;
}
template <class T> T* FindByNumber(std::vector<T>& list, int number)
{
    return IsValidNumber(number, list.size()) ? &list[IndexOfNumber(number)] : nullptr;
}

// The element with that number; std::out_of_range naming the kind ("node 7 is
// outside 1 to 5") when the number is outside the list.
[[noreturn]] inline void ThrowNumberOutside(const char* kind, int number, std::size_t count)
{
    throw std::out_of_range(std::string(kind) + " " + std::to_string(number) +
                            (count == 0 ? std::string(" does not exist: there are none")
                                        : " is outside 1 to " + std::to_string(count)));
}
template <class T>
const T& AtNumber(const std::vector<T>& list, int number, const char* kind = "number")
{
    if (!IsValidNumber(number, list.size())) ThrowNumberOutside(kind, number, list.size());
    return list[IndexOfNumber(number)];
}
template <class T> T& AtNumber(std::vector<T>& list, int number, const char* kind = "number")
{
    if (!IsValidNumber(number, list.size())) ThrowNumberOutside(kind, number, list.size());
    return list[IndexOfNumber(number)];
}

} // namespace Vexal::Data
