#pragma once
// The methods of the automation object as a table, in the interface's order: each
// with its name, its bus signatures (in and out) and a call that takes and gives
// plain values. The bus server dispatches through it; the shipped interface
// description is checked against it.

#include "app/automation/XebAuto.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Xeb
{

// One argument or result: 'n' 16-bit integer, 'i' 32-bit integer, 'd' double, 's' text.
using AutoValue = std::variant<std::int16_t, std::int32_t, double, std::string>;

struct AutoMethod
{
    std::string name;
    std::string in;  // bus signature of the arguments, e.g. "nd"
    std::string out; // bus signature of the results
    // Calls the method; false arguments (count or types) give a failure.
    std::function<AutoResult(CXebAuto&, const std::vector<AutoValue>& in,
                             std::vector<AutoValue>& out)>
        call;
};

// All 122 methods in the interface's order.
const std::vector<AutoMethod>& AutoMethods();
// The method of a name; null for an unknown name.
const AutoMethod* FindAutoMethod(const std::string& name);

} // namespace Xeb
