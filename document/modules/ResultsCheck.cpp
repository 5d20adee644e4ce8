#include "document/modules/ResultsCheck.h"

#include "document/modules/XebDataModules.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vexal::Data
{
namespace
{

std::string Count(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What is wrong with the node results of one increment (0-based k), or nothing.
std::string NodeResultsProblem(const XebData& model, const RuzXebResult& r, std::size_t k,
                               double tolerance)
{
    const std::size_t nodes = model.m_vNodes.size();
    const std::size_t held = r.m_vNodeResults.size();
    const bool completed = r.m_nTermination.Value() == ToStored(Termination::Completed);
    const std::string increment = "increment " + std::to_string(k + 1);
    // An increment that stopped before its node results holds none.
    if (held != nodes && (completed || held != 0))
        return increment + " holds " + Count(held, "node result", "node results") +
               " for the model's " + Count(nodes, "node", "nodes");
    const CUnit& u = model.Units();
    const double factor = u.Conversion(DIM_LENGTH);
    for (std::size_t j = 0; j < held; ++j)
    {
        const double level = r.m_vNodeResults[j].m_dLevel.Value();
        if (level == RuzXebNodeResult::kLevelNotStored) continue; // an older layout
        const double nodeLevel = model.m_vNodes[j].GetLevel();
        if (!(std::fabs(level - nodeLevel) <= tolerance))
            return increment + ": the result of node " + std::to_string(j + 1) + " is at level " +
                   FileIO::FormatFixedWidth(level * factor, 3) + " " + u.Label(DIM_LENGTH) +
                   ", the node at " + FileIO::FormatFixedWidth(nodeLevel * factor, 3) + " " +
                   u.Label(DIM_LENGTH);
    }
    const std::size_t restraints = model.m_vRestraints.size();
    if (completed && held > 0 && r.m_vRestForces.size() != restraints)
        return increment + " holds " +
               Count(r.m_vRestForces.size(), "restraint force", "restraint forces") +
               " for the model's " + Count(restraints, "restraint", "restraints");
    return {};
}

std::string PushoverProblem(const XebData& model)
{
    const auto& points = model.m_vPushoverResults;
    const std::size_t targets = model.m_vPushoverData.size();
    if (points.size() > targets)
        return Count(points.size(), "point", "points") + " for the model's " +
               Count(targets, "pushover target", "pushover targets");
    // One largest moment per pile section met along the nodes.
    std::vector<int> sections;
    for (const RuzXebPile& n : model.m_vNodes)
        if (std::find(sections.begin(), sections.end(), n.GetSection()) == sections.end())
            sections.push_back(n.GetSection());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const RuzXebPushoverResult& p = points[i];
        const int target = p.m_nTarget.Value();
        const std::string point = "point " + std::to_string(i + 1);
        if (target < 0 || static_cast<std::size_t>(target) >= targets)
            return point + " is of target " + std::to_string(target + 1) + ", the model has " +
                   Count(targets, "pushover target", "pushover targets");
        // An older layout held no moments.
        const std::size_t moments = p.m_vSectionValues.size();
        if (moments != 0 && moments != sections.size())
            return point + " holds " + Count(moments, "largest moment", "largest moments") +
                   " for the " + Count(sections.size(), "pile section", "pile sections") +
                   " of the model's nodes";
    }
    return {};
}

} // namespace

void CheckStoredResults(const XebData& model, ModuleReadState& state)
{
    if (state.moduleFailed) return;
    auto fail = [&](int key, const std::string& what)
    {
        state.resultsFailed = true;
        state.resultsProblems.push_back(KeyInfo(key).m_sDescription + ": " + what +
                                        " (made from another model)");
    };
    // Levels as the file gives them, to a part in ten thousand of the pile's length: a file
    // of this program gives them to the bit, an older one may have rounded them.
    double length = 0.0;
    if (!model.m_vNodes.empty())
        length = std::fabs(model.m_vNodes.front().GetLevel() - model.m_vNodes.back().GetLevel());
    const double tolerance = std::max(1e-4 * length, 1e-9);
    for (std::size_t k = 0; k < model.m_vResults.size(); ++k)
        if (const std::string p = NodeResultsProblem(model, model.m_vResults[k], k, tolerance);
            !p.empty())
        {
            fail(kKeyResults, p);
            break;
        }
    if (const std::string p = PushoverProblem(model); !p.empty()) fail(kKeyPushoverResults, p);
    const std::size_t sand = model.m_vApiSandCoeffs.size();
    if (sand != 0 && sand != model.m_vNodes.size())
        fail(kKeyApiSandCoeffs, Count(sand, "record", "records") + " for the model's " +
                                    Count(model.m_vNodes.size(), "node", "nodes"));
}

} // namespace Vexal::Data
