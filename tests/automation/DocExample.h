#pragma once
// The Python example of docs/automation.md, call for call: a 1 m wide pile, 30 m long, in
// a clay of 50 kPa with its passive coefficients set, 100 kN at the head. The results it
// states there are checked in process and over the bus.

#include "WholeJob.h"

namespace XebAutoTest
{

inline std::vector<ScriptCall> DocExampleScript(const std::string& path)
{
    using V = std::vector<Xeb::AutoValue>;
    using S = std::int16_t;
    std::vector<ScriptCall> calls = {{"New", V{path}},
                                     {"SetSection", V{S{1}, std::string("Pile"), 0.0, 1.0, 1e6}}};
    for (int i = 0; i < 61; ++i)
        calls.push_back({"AddNode", V{-0.5 * i, S{1}}});
    const std::vector<ScriptCall> rest = {
        {"SetSoilAtNode", V{S{1}, 10000.0, 20.0, 50.0, 0.0}},
        {"SetSoilKq", V{S{1}, 3.0}},
        {"SetSoilKc", V{S{1}, 9.0}},
        {"AddNodeLoad", V{S{1}, 100.0, 0.0, 0.0}},
        {"Analyse", V{}},
        {"GetMaxDeflection", V{}, true},
        {"GetMaxMoment", V{}, true},
        {"GetMaxMomentLevel", V{}, true},
        {"SaveAs", V{path}},
    };
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

} // namespace XebAutoTest
