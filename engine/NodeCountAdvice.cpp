#include "engine/NodeCountAdvice.h"

#include "engine/AnalysisRun.h"
#include "engine/nodegen/NodeGenerator.h"
#include "model/EngineUnits.h"
#include "model/XebData.h"

#include <algorithm>
#include <cmath>
#include <exception>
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

namespace
{

// The lists of a model that a regeneration and a probe change (with the general data, whose
// maximum number of nodes a generated pile is made with), taken out of the model and
// given back when it ends, whatever the exit.
class KeptLists
{
public:
    explicit KeptLists(XebData& model)
        : m_model(model), m_nodes(model.m_vNodes), m_restraints(model.m_vRestraints),
          m_loads(model.m_vLoads), m_pushover(model.m_vPushoverData), m_soils(model.m_vSoils),
          m_curves(model.m_vPYCurves), m_general(model.m_General)
    {
        m_results.swap(model.m_vResults);
        m_apiSand.swap(model.m_vApiSandCoeffs);
    }
    ~KeptLists()
    {
        m_model.m_vNodes = std::move(m_nodes);
        m_model.m_vRestraints = std::move(m_restraints);
        m_model.m_vLoads = std::move(m_loads);
        m_model.m_vPushoverData = std::move(m_pushover);
        m_model.m_vSoils = std::move(m_soils);
        m_model.m_vPYCurves = std::move(m_curves);
        m_model.m_General = m_general;
        m_model.m_vResults.swap(m_results);
        m_model.m_vApiSandCoeffs.swap(m_apiSand);
    }
    KeptLists(const KeptLists&) = delete;
    KeptLists& operator=(const KeptLists&) = delete;

private:
    XebData& m_model;
    std::vector<Data::RuzXebPile> m_nodes;
    std::vector<Data::RuzPointData> m_restraints;
    std::vector<Data::RuzLoadData> m_loads;
    std::vector<Data::RuzXebPushoverData> m_pushover;
    std::vector<Data::RuzXebSoil> m_soils;
    std::vector<Data::RuzCurve> m_curves;
    Data::RuzXebGeneral m_general;
    std::vector<Data::RuzXebResult> m_results;
    std::vector<Data::RuzAPI21SandPYCoeffs> m_apiSand;
};

} // namespace

NodeCountAdvice AdviseNodeCountOfModel(XebData& model, double estimate, int nodeLimit)
{
    const int n = static_cast<int>(model.m_vNodes.size());
    // The pile a user gets who follows the advice: the node generator's at that maximum
    // where the program makes the nodes from the levels, else the evenly spaced one.
    const bool generated = HasGeneratedNodes(model);
    return AdviseNodeCount(n, estimate, nodeLimit,
                           [&model, generated](int nodes)
                           {
                               try
                               {
                                   const KeptLists kept(model);
                                   if (!generated)
                                       RegenerateAtNodeCount(model, nodes);
                                   else if (!GenerateAtMaximumNodes(model, nodes))
                                       return StiffnessVerdict{.made = false};
                                   StiffnessVerdict v = CAnalysisRun::ProbeStiffness(model);
                                   v.nodes = static_cast<int>(model.m_vNodes.size());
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
