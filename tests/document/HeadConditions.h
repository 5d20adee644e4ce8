#pragma once
// One pile analysed under each condition of its head (free, restrained against rotation, a
// moment at the head, fixed, a moment below the head) and saved: files whose largest
// moment may lie just below a node, where the moment steps. Each comes with the extremes of
// its stored profile, found here plainly from every value of the last increment.

#include "document/modules/XebDataFile.h"
#include "engine/ModelAnalysis.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace XebTest
{

struct HeadCondition
{
    std::string name;
    std::filesystem::path path; // the analysed model, saved
    // The extremes of the last increment, signed, with the 0-based index of their node:
    // the deflection, the moment (above and below each node) and the shear (both sides).
    double deflection = 0.0, moment = 0.0, shear = 0.0;
    int deflectionNode = -1, momentNode = -1, shearNode = -1;
    // Whether the largest moment is one just below a node (none above it is as large).
    bool momentBelowANode = false;
};

// The largest magnitude among the values of the nodes, the negative one on a tie.
inline void LargestOf(const std::vector<std::vector<double>>& perNode, double& value, int& node)
{
    value = 0.0;
    node = -1;
    for (std::size_t j = 0; j < perNode.size(); ++j)
        for (double v : perNode[j])
            if (node < 0 || std::fabs(v) > std::fabs(value) ||
                (std::fabs(v) == std::fabs(value) && v < value))
            {
                value = v;
                node = static_cast<int>(j);
            }
}

// The bundled steel pipe in soft clay (a lateral load at its head, node 1), under each head
// condition, analysed and saved into the folder.
inline std::vector<HeadCondition> AnalysedHeadConditions(const std::filesystem::path& folder)
{
    using namespace Vexal::Data;
    const std::filesystem::path source =
        std::filesystem::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw";
    auto restrain = [](XebData& m, double rotational)
    {
        RuzPointData r;
        r.m_nNode = 1;
        r.m_dLevel = m.m_vNodes.front().GetLevel();
        r.SetLateralStiffness(0.0);
        r.SetRotationalStiffness(rotational);
        m.m_vRestraints.push_back(r);
    };
    auto moment = [](XebData& m, int node, double value)
    {
        for (RuzLoadData& l : m.m_vLoads)
            if (l.GetNode() == node)
            {
                l.SetMoment(value);
                return;
            }
        RuzLoadData l = m.m_vLoads.front(); // a moment alone, of the same kind and case
        l.SetForce(0.0);
        l.SetSoilDisplacement(0.0);
        l.m_nNode = node;
        l.m_dLevel = m.m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel();
        l.SetMoment(value);
        m.m_vLoads.push_back(l);
    };
    const struct
    {
        const char* name;
        std::function<void(XebData&)> change;
    } cases[] = {
        {"free-head", [](XebData&) {}},
        {"restrained-head", [&](XebData& m) { restrain(m, 2.0e8); }},
        {"head-moment", [&](XebData& m) { moment(m, 1, 1200.0e3); }},
        {"fixed-head",
         [&](XebData& m)
         {
             restrain(m, 1.0e12);
             moment(m, 1, 200.0e3);
         }},
        {"moment-below-head", [&](XebData& m) { moment(m, 2, 900.0e3); }},
    };
    std::vector<HeadCondition> out;
    for (const auto& c : cases)
    {
        XebData m;
        EXPECT_TRUE(ReadXebDataFile(source, m).ok) << c.name;
        c.change(m);
        const Vexal::Engine::AnalysisOutcome run = Vexal::Engine::AnalyseModelChecked(m);
        std::string checks;
        for (const auto& line : run.checks.vLines)
            checks += line.sText + "\n";
        EXPECT_FALSE(run.refused) << c.name << "\n" << checks;
        EXPECT_FALSE(m.m_vResults.empty()) << c.name;
        if (m.m_vResults.empty()) continue;
        HeadCondition h;
        h.name = c.name;
        h.path = folder / (std::string(c.name) + ".xbw");
        std::ostringstream text;
        EXPECT_TRUE(WriteXebData(text, m, false).ok) << c.name;
        std::ofstream(h.path, std::ios::binary) << text.str();

        std::vector<std::vector<double>> d, above, both, shear;
        for (const RuzXebNodeResult& r : m.m_vResults.back().m_vNodeResults)
        {
            d.push_back({r.m_dDeflection.Value()});
            above.push_back({r.m_dMoment.Value()});
            both.push_back({r.m_dMoment.Value(), r.m_dMoment.Value() - r.m_dMomentStep.Value()});
            shear.push_back({r.m_dShearAbove.Value(), r.m_dShearBelow.Value()});
        }
        LargestOf(d, h.deflection, h.deflectionNode);
        LargestOf(both, h.moment, h.momentNode);
        LargestOf(shear, h.shear, h.shearNode);
        double largestAbove = 0.0;
        int at = -1;
        LargestOf(above, largestAbove, at);
        h.momentBelowANode = std::fabs(h.moment) > std::fabs(largestAbove) * (1 + 1e-9);
        out.push_back(std::move(h));
    }
    return out;
}

} // namespace XebTest
