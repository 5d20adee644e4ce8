#pragma once
// One whole job as a list of calls by method name: build a pile, soil, loads and a
// restraint, analyse, read the results and save. Run in process through the
// method table and over the bus with the same calls.

#include "app/automation/AutoMethods.h"

#include <string>
#include <vector>

namespace XebAutoTest
{

struct ScriptCall
{
    std::string method;
    std::vector<Xeb::AutoValue> args;
    bool result = false; // its outputs are results to compare
};

inline std::vector<ScriptCall> WholeJobScript(const std::string& savePath)
{
    using V = std::vector<Xeb::AutoValue>;
    using S = std::int16_t;
    std::vector<ScriptCall> calls = {
        {"New", V{savePath}},          {"SetJobTitle", V{std::string("Whole job")}},
        {"SetSoilModel", V{S{0}}},     {"SetSoilEFactor", V{1.0}},
        {"SetNumIncrements", V{S{2}}}, {"SetSection", V{S{1}, std::string("Pile"), 0.0, 1.0, 1e6}},
    };
    for (int i = 0; i <= 60; ++i)
        calls.push_back({"AddNode", V{-0.5 * i, S{1}}});
    const std::vector<ScriptCall> rest = {
        {"SetSoilAtNode", V{S{1}, 10000.0, 20.0, 1e9, 0.0}},
        {"SetSoilKq", V{S{1}, 0.0}},
        {"SetSoilKc", V{S{1}, 1.0}},
        {"SetWaterPoint", V{0.0, 0.0, 10.0}},
        {"AddNodeLoad", V{S{1}, 100.0, 10.0, 0.0}},
        {"AddRestraintAtNode", V{S{61}, 1e5, 0.0}},
        {"Analyse", V{}},
        {"GetMaxDeflection", V{}, true},
        {"GetMaxMoment", V{}, true},
        {"GetMaxShear", V{}, true},
        {"GetMaxDeflectionNode", V{}, true},
        {"GetMaxMomentNode", V{}, true},
        {"GetMaxMomentLevel", V{}, true},
        {"GetMaxShearLevel", V{}, true},
        {"GetNodeDeflection", V{S{1}}, true},
        {"GetNodeRotation", V{S{1}}, true},
        {"GetNodeMoment", V{S{11}, std::int32_t{0}}, true},
        {"GetNodeShear", V{S{11}, std::int32_t{1}}, true},
        {"GetNodePressure", V{S{5}}, true},
        {"SaveAs", V{savePath}},
    };
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// The result calls of the script alone (for a model opened from the saved file).
inline std::vector<ScriptCall> ResultCalls(const std::vector<ScriptCall>& script)
{
    std::vector<ScriptCall> r{{"Analyse", {}}};
    for (const ScriptCall& c : script)
        if (c.result) r.push_back(c);
    return r;
}

} // namespace XebAutoTest
