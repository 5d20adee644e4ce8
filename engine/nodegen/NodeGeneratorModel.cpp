// The node generator on the model: levels and settings from its records, the new nodes
// written back, and everything that refers to nodes renumbered.

#include "engine/nodegen/NodeGenerator.h"

#include "model/XebData.h"
#include "platform/core/Dimension.h"

#include <cmath>

namespace Vexal::Engine
{

namespace
{
constexpr double kSameLevel = 0.001;

NodeGenLevels LevelsOf(const Data::XebData& model)
{
    NodeGenLevels levels;
    for (const auto& p : model.m_vPileLevels)
        levels.vPileLevels.push_back(p.GetLevel());
    for (const auto& l : model.m_vLoads)
        levels.vLoadLevels.push_back(l.GetLevel());
    for (const auto& r : model.m_vRestraints)
        levels.vRestraintLevels.push_back(r.GetLevel());
    for (const auto& p : model.m_vPushoverData)
        levels.vPushoverLevels.emplace_back(p.m_dLoadLevel.Value(), p.m_dDispLevel.Value());
    for (const auto& s : model.m_vSoils)
        levels.vStratumTops.push_back(s.m_dTopLevel.Value());
    return levels;
}

NodeGenSettings SettingsOf(const Data::XebData& model)
{
    NodeGenSettings settings;
    settings.dSpacingRatio = model.m_General.m_dSpacingRatio.Value();
    settings.nMaxNodes = model.m_General.m_nMaxNodes.Value();
    settings.dMaxNodeSpacing = model.m_General.m_dMaxNodeSpacing.Value();
    settings.sLengthLabel = model.Units().Label(DIM_LENGTH, false);
    settings.dLengthFactor = model.Units().Factor(DIM_LENGTH);
    return settings;
}

// 1-based number of the last node within 0.001 of the level; 0 when none is.
int NodeAtLevel(const std::vector<double>& nodes, double level)
{
    int found = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (std::fabs(nodes[i] - level) < kSameLevel) found = static_cast<int>(i) + 1;
    return found;
}
} // namespace

CNodeGenerator::CNodeGenerator(Data::XebData& model, INotifier* pNotifier)
    : CNodeGenerator(LevelsOf(model), SettingsOf(model), pNotifier)
{
    m_pModel = &model;
    // Stratum tops raised by a clash are stored back into the strata.
    for (size_t k = 0; k < model.m_vSoils.size(); ++k)
        if (m_levels.vStratumTops[k] != model.m_vSoils[k].m_dTopLevel.Value())
            model.m_vSoils[k].m_dTopLevel = m_levels.vStratumTops[k];
}

bool CNodeGenerator::WriteNodeLevels()
{
    if (!m_pModel || !ComputeNodeLevels()) return false;
    Data::XebData& model = *m_pModel;
    model.m_vNodes.resize(m_vNodeLevels.size());
    for (size_t i = 0; i < m_vNodeLevels.size(); ++i)
        model.m_vNodes[i].SetLevel(m_vNodeLevels[i]);
    AssignNodeNumbers();
    return true;
}

void CNodeGenerator::AssignNodeNumbers()
{
    Data::XebData& model = *m_pModel;
    const std::vector<double>& nodes = m_vNodeLevels;
    const int n = static_cast<int>(nodes.size());

    for (auto& stratum : model.m_vSoils)
    {
        int top = n + 1;
        for (int i = 0; i < n; ++i)
            if (nodes[i] <= stratum.m_dTopLevel.Value())
            {
                top = i + 1;
                break;
            }
        stratum.m_nTopNode = top;
    }
    for (auto& load : model.m_vLoads)
        if (const int node = NodeAtLevel(nodes, load.GetLevel())) load.m_nNode = node;
    for (auto& restraint : model.m_vRestraints)
        if (const int node = NodeAtLevel(nodes, restraint.GetLevel())) restraint.m_nNode = node;
    for (auto& point : model.m_vPushoverData)
    {
        if (const int node = NodeAtLevel(nodes, point.m_dLoadLevel.Value()))
            point.m_nLoadNode = node;
        if (const int node = NodeAtLevel(nodes, point.m_dDispLevel.Value()))
            point.m_nDispNode = node;
    }

    // Each node takes the section of the last pile level at or above it. Node levels at a
    // property level are that level exactly; the margin only absorbs rounding.
    for (int i = 0; i < n; ++i)
    {
        Data::RuzXebPile& node = model.m_vNodes[i];
        int section = 0;
        for (const auto& level : model.m_vPileLevels)
            if (level.GetLevel() >= nodes[i] - 1e-9) section = level.GetSection();
        if (section == 0) continue;
        node.SetSection(section);
        model.CopySectionWidthAndEI(node);
    }
}

bool GenerateNodes(Data::XebData& model, INotifier* pNotifier, std::string* pError)
{
    CNodeGenerator generator(model, pNotifier);
    const bool bOk =
        generator.BuildSegments() && generator.DistributeNodes() && generator.WriteNodeLevels();
    if (!bOk && pError) *pError = generator.LastError();
    return bOk;
}

} // namespace Vexal::Engine
