#include "engine/NodeCountAdvice.h"

#include "engine/nodegen/NodeGenerator.h"
#include "model/EngineUnits.h"
#include "model/XebData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Vexal::Engine
{

using Data::XebData;

void RegenerateAtNodeCount(XebData& model, int nodes)
{
    const std::vector<Data::RuzXebPile> old = model.m_vNodes;
    const int n = static_cast<int>(old.size());
    if (n < 1 || nodes < 2) return;
    const double head = old.front().GetLevel();
    const double toe = old.back().GetLevel();
    const double length = head - toe;
    // Levels that agree to this are one level.
    const double tol = 1e-9 * std::fabs(length);
    std::vector<double> z(nodes);
    for (int j = 0; j < nodes; ++j)
        z[j] = j + 1 == nodes ? toe : head - length * j / (nodes - 1);

    std::vector<Data::RuzXebPile> fresh(nodes);
    for (int j = 0, k = 0; j < nodes; ++j)
    {
        // The last old node at or above the level: the element below it holds the level.
        while (k + 1 < n && old[k + 1].GetLevel() >= z[j] - tol)
            ++k;
        fresh[j] = old[k];
        fresh[j].SetLevel(z[j]);
    }
    // The new node nearest a level (the upper one of two as near).
    auto nearestNew = [&](double level)
    {
        if (!(std::fabs(length) > 0.0)) return 0;
        const double at = std::ceil((head - level) / length * (nodes - 1) - 0.5);
        return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(nodes - 1)));
    };
    // An old node number as a new one; a number naming no old node stays as it is.
    auto renumber = [&](int number)
    { return number >= 1 && number <= n ? nearestNew(old[number - 1].GetLevel()) + 1 : number; };
    for (Data::RuzPointData& r : model.m_vRestraints)
        r.m_nNode = renumber(r.GetNode());
    for (Data::RuzLoadData& l : model.m_vLoads)
        l.m_nNode = renumber(l.GetNode());
    for (Data::RuzXebPushoverData& p : model.m_vPushoverData)
    {
        p.m_nLoadNode = renumber(p.m_nLoadNode.Value());
        p.m_nDispNode = renumber(p.m_nDispNode.Value());
    }
    for (Data::RuzXebSoil& s : model.m_vSoils)
    {
        const int top = s.m_nTopNode.Value();
        if (top > n)
            s.m_nTopNode = nodes + 1;
        else if (top >= 1)
        {
            const double level = old[top - 1].GetLevel();
            int j = 0;
            while (j < nodes && z[j] > level + tol)
                ++j;
            s.m_nTopNode = j + 1;
        }
    }
    if (model.SoilMode() == Data::SoilModel::SpecifiedPY && !model.m_vPYCurves.empty())
    {
        const std::vector<Data::RuzCurve> curves = model.m_vPYCurves;
        const int last = std::min(n, static_cast<int>(curves.size())) - 1;
        model.m_vPYCurves.resize(nodes);
        for (int j = 0, i = 0; j < nodes; ++j)
        {
            // The old node nearest the level (the upper one of two as near).
            while (i < last &&
                   std::fabs(old[i + 1].GetLevel() - z[j]) < std::fabs(old[i].GetLevel() - z[j]))
                ++i;
            model.m_vPYCurves[j] = curves[i];
        }
    }
    model.m_vNodes = std::move(fresh);
}

bool HasGeneratedNodes(const XebData& model)
{
    return !model.IsInputByNode() && model.m_vPileLevels.size() > 1;
}

bool GenerateAtMaximumNodes(XebData& model, int maxNodes)
{
    model.m_General.m_nMaxNodes = maxNodes;
    // The maximum bounds only the nodes the generator adds: a pile of more fixed levels than
    // that keeps them all, and is no pile of at most maxNodes nodes.
    if (!GenerateNodes(model, nullptr) ||
        model.m_vNodes.size() > static_cast<std::size_t>(maxNodes))
        return false;
    // The generator copies each node's EI from its section in stored N·m²; a model in the
    // engine's units holds those copies in kN·m², as its scaling left the nodes it had.
    if (model.IsInInternalUnits())
        for (Data::RuzXebPile& node : model.m_vNodes)
            node.SetEI(Data::Units::ToKilo(node.GetEI()));
    return true;
}

NodeCountAdvice AdviseNodeCountOfModel(const XebData& model, double estimate, int nodeLimit,
                                       const ModelProbe& probe)
{
    const int n = static_cast<int>(model.m_vNodes.size());
    // The pile a user gets who follows the advice: the node generator's at that maximum
    // where the program makes the nodes from the levels, else the evenly spaced one.
    const bool generated = HasGeneratedNodes(model);
    // The model without the results of the run that was refused (nor any other): each
    // count is built on a copy of it, which the probe may change as it will.
    std::unique_ptr<XebData> pile;
    return AdviseNodeCount(n, estimate, nodeLimit,
                           [&](int nodes)
                           {
                               try
                               {
                                   if (!pile)
                                   {
                                       pile = model.Copy();
                                       pile->ClearResults();
                                       pile->m_vStoredResults.clear();
                                   }
                                   const std::unique_ptr<XebData> trial = pile->Copy();
                                   if (!generated)
                                       RegenerateAtNodeCount(*trial, nodes);
                                   else if (!GenerateAtMaximumNodes(*trial, nodes))
                                       return StiffnessVerdict{.made = false};
                                   StiffnessVerdict v = probe(*trial);
                                   v.nodes = static_cast<int>(trial->m_vNodes.size());
                                   return v;
                               }
                               catch (const std::exception&)
                               {
                                   // No verdict (out of memory): not shown sound.
                                   return StiffnessVerdict{};
                               }
                           });
}

} // namespace Vexal::Engine
