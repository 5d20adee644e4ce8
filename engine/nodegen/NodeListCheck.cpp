// Whether a model entered by level holds the node list its levels give: the node generator's
// placing and numbering rules, read back against the nodes and the records that name them.

#include "engine/nodegen/NodeGenerator.h"

#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"

#include <cmath>

namespace Vexal::Engine
{

namespace
{
// The generator's margins: a level is on the pile within 0.001 of its extent, and a node
// is at a level within 0.001 of it.
constexpr double kSameLevel = 0.001;

class NodeListReader
{
public:
    explicit NodeListReader(const Data::XebData& model)
        : m_model(model), m_nodes(model.m_vNodes), m_head(model.m_vPileLevels.front().GetLevel()),
          m_toe(model.m_vPileLevels.back().GetLevel())
    {
    }

    std::vector<std::string> Disagreements()
    {
        PileExtent();
        const auto& levels = m_model.m_vPileLevels;
        for (std::size_t i = 1; i + 1 < levels.size(); ++i)
            if (OnPile(levels[i].GetLevel()) && !HasNodeAt(levels[i].GetLevel()))
                Say("the pile level " + Shown(levels[i].GetLevel()) + " (section " +
                    FileIO::FormatInt(levels[i].GetSection()) + ") has no node");
        for (std::size_t i = 0; i < m_model.m_vLoads.size(); ++i)
        {
            const Data::RuzLoadData& load = m_model.m_vLoads[i];
            Record("load " + Number(i) + " at", load.GetLevel(), load.GetNode());
        }
        for (std::size_t i = 0; i < m_model.m_vRestraints.size(); ++i)
        {
            const Data::RuzPointData& restraint = m_model.m_vRestraints[i];
            Record("restraint " + Number(i) + " at", restraint.GetLevel(), restraint.GetNode());
        }
        for (std::size_t i = 0; i < m_model.m_vPushoverData.size(); ++i)
        {
            const Data::RuzXebPushoverData& p = m_model.m_vPushoverData[i];
            const std::string target = "pushover target " + Number(i);
            Record(target + ": its load level", p.m_dLoadLevel.Value(), p.m_nLoadNode.Value());
            Record(target + ": its displacement level", p.m_dDispLevel.Value(),
                   p.m_nDispNode.Value());
        }
        Strata();
        Sections();
        return std::move(m_lines);
    }

private:
    static std::string Number(std::size_t i)
    {
        return FileIO::FormatInt(static_cast<long long>(i) + 1);
    }

    std::string Shown(double level) const
    {
        const Data::CUnit& units = m_model.Units();
        return FileIO::FormatFixed(level * units.Factor(DIM_LENGTH), 3) + " " +
               units.Label(DIM_LENGTH);
    }

    void Say(std::string line) { m_lines.push_back(std::move(line)); }

    bool OnPile(double level) const
    {
        return level >= m_toe - kSameLevel && level <= m_head + kSameLevel;
    }

    bool IsAt(std::size_t node, double level) const
    {
        return std::fabs(m_nodes[node].GetLevel() - level) < kSameLevel;
    }

    bool HasNodeAt(double level) const
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
            if (IsAt(i, level)) return true;
        return false;
    }

    // The pile's top and toe each have their node, and no node lies beyond them.
    void PileExtent()
    {
        if (!HasNodeAt(m_head))
            Say("the top level " + Shown(m_head) + " has no node");
        else if (!IsAt(0, m_head) && !(m_nodes.front().GetLevel() < m_head))
            Say("node 1 at " + Shown(m_nodes.front().GetLevel()) + " lies above the top level " +
                Shown(m_head));
        if (!HasNodeAt(m_toe))
            Say("the toe level " + Shown(m_toe) + " has no node");
        else if (const std::size_t last = m_nodes.size() - 1;
                 !IsAt(last, m_toe) && !(m_nodes.back().GetLevel() > m_toe))
            Say("node " + Number(last) + " at " + Shown(m_nodes.back().GetLevel()) +
                " lies below the toe level " + Shown(m_toe));
    }

    // A record at a level of the pile names a node at that level (the generator leaves the
    // node of a record off the pile as it was).
    void Record(const std::string& what, double level, int node)
    {
        if (!OnPile(level)) return;
        if (!HasNodeAt(level))
        {
            Say(what + " " + Shown(level) + " has no node");
            return;
        }
        const bool held = node >= 1 && static_cast<std::size_t>(node) <= m_nodes.size();
        if (held && IsAt(static_cast<std::size_t>(node) - 1, level)) return;
        Say(what + " " + Shown(level) + " names node " + FileIO::FormatInt(node) +
            (held ? ", at " + Shown(m_nodes[static_cast<std::size_t>(node) - 1].GetLevel())
                  : ", which the node list does not hold"));
    }

    // Each stratum starts at the first node at or below its top (one past the last when
    // none is).
    void Strata()
    {
        for (std::size_t k = 0; k < m_model.m_vSoils.size(); ++k)
        {
            const Data::RuzXebSoil& stratum = m_model.m_vSoils[k];
            const double top = stratum.m_dTopLevel.Value();
            std::size_t first = m_nodes.size();
            for (std::size_t i = 0; i < m_nodes.size(); ++i)
                if (m_nodes[i].GetLevel() <= top)
                {
                    first = i;
                    break;
                }
            const int expected = static_cast<int>(first) + 1;
            if (stratum.m_nTopNode.Value() == expected) continue;
            Say("stratum " + Number(k) + " with its top at " + Shown(top) + " starts at node " +
                FileIO::FormatInt(stratum.m_nTopNode.Value()) +
                (first < m_nodes.size()
                     ? "; the first node at or below its top is node " + Number(first)
                     : "; no node lies at or below its top"));
        }
    }

    // Each node is of the section of the last pile level at or above it.
    void Sections()
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
        {
            int section = 0;
            for (const Data::RuzXebPile& level : m_model.m_vPileLevels)
                if (level.GetLevel() >= m_nodes[i].GetLevel() - 1e-9) section = level.GetSection();
            if (section == 0 || m_nodes[i].GetSection() == section) continue;
            Say("node " + Number(i) + " at " + Shown(m_nodes[i].GetLevel()) + " is of section " +
                FileIO::FormatInt(m_nodes[i].GetSection()) +
                "; the pile level at or above it gives section " + FileIO::FormatInt(section));
        }
    }

    const Data::XebData& m_model;
    const std::vector<Data::RuzXebPile>& m_nodes;
    double m_head;
    double m_toe;
    std::vector<std::string> m_lines;
};
} // namespace

std::vector<std::string> NodeListDisagreements(const Data::XebData& model)
{
    if (model.IsInputByNode() || model.m_vPileLevels.size() < 2) return {};
    return NodeListReader(model).Disagreements();
}

} // namespace Vexal::Engine
