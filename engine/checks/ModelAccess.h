/*
 * Gives the data checks a read-only view of the model as stored, through small inline functions
 * that each read one value or one count of XebData. Counts come from the size of the model's
 * lists, and the indexed readers take an index from 0 to that count less one. Levels, stiffnesses
 * and displacements come back as stored, with no scaling to other units. The one function with
 * more logic, FindApiSandNodes, picks one of the model's three sand finders and returns the pairs
 * that finder fills in.
 */
#pragma once
// What the data checks read of the model, one small function each.

#include "model/XebData.h"

#include <optional>
#include <utility>
#include <vector>

namespace Vexal::Engine
{

using Data::XebData;

// Each count is the container's size cast to int. The readers that take i or k do no range check
// of their own, so the caller keeps the index below the matching count.
inline int NodeCount(const XebData& m)
{
    return static_cast<int>(m.m_vNodes.size());
}
inline double NodeLevel(const XebData& m, int i)
{
    return m.m_vNodes[i].GetLevel();
}
inline double WidthAtNode(const XebData& m, int i)
{
    return m.GetWidthAtNode(i);
}
inline double EIAtNode(const XebData& m, int i)
{
    return m.GetEIAtNode(i);
}
inline int SectionCount(const XebData& m)
{
    return static_cast<int>(m.m_vSections.size());
}

inline int PileLevelCount(const XebData& m)
{
    return static_cast<int>(m.m_vPileLevels.size());
}
inline double PileLevel(const XebData& m, int i)
{
    return m.m_vPileLevels[i].GetLevel();
}

// The soil model is returned as the raw stored integer, with no mapping to named modes.
inline int SoilMode(const XebData& m)
{
    return m.m_General.m_nSoilModel;
}
inline int LegacySandMethod(const XebData& m)
{
    return m.m_General.m_nLegacySandMethod;
}
inline bool IsInputByNode(const XebData& m)
{
    return m.m_General.IsInputByNode();
}
// Any analysis type other than 0 counts as pushover: a stored type of 1 gives true, and only 0
// gives false.
inline bool IsPushoverAnalysis(const XebData& m)
{
    return m.m_General.m_nAnalysisType.Value() != 0;
}
inline bool UsesPartialFactors(const XebData& m)
{
    return m.m_PartialFactor.IsUsed();
}
inline double MaxIncrementalDeflection(const XebData& m)
{
    return m.m_Converge.m_dMaxIncrementalDisp.Value();
}

inline int SoilIndexAtNode(const XebData& m, int i)
{
    return m.GetSoilIndexAtNode(i);
}
inline int StratumCount(const XebData& m)
{
    return static_cast<int>(m.m_vSoils.size());
}
inline int StratumSoilType(const XebData& m, int k)
{
    return m.m_vSoils[k].m_nSoilType;
}
inline int StratumTopNode(const XebData& m, int k)
{
    return m.m_vSoils[k].m_nTopNode.Value();
}

// Selects which of the model's three sand finders FindApiSandNodes calls, one per message group.
enum class ApiSandNodes
{
    Above40,
    Below20,
    From20To29,
};
// (0-based node, 1-based stratum) pairs, from an empty list.
inline std::vector<std::pair<int, int>> FindApiSandNodes(const XebData& m, ApiSandNodes which)
{
    // The vector starts empty, so the result holds only the pairs the chosen finder adds.
    std::vector<std::pair<int, int>> v;
    // The switch has no default case. A value outside the three enumerators calls no finder and
    // returns the empty vector.
    switch (which)
    {
    case ApiSandNodes::Above40:
        m.FindApiSandNodesPhiAbove40(v);
        break;
    case ApiSandNodes::Below20:
        m.FindApiSandNodesPhiBelow20(v);
        break;
    case ApiSandNodes::From20To29:
        m.FindApiSandNodesPhi20To29(v);
        break;
    }
    return v;
}

inline int CurveCount(const XebData& m)
{
    return static_cast<int>(m.m_vPYCurves.size());
}
// (p, y) of the curve's first point; none for a curve without points.
inline std::optional<std::pair<double, double>> CurveFirstPoint(const XebData& m, int k)
{
    const Data::RuzCurve& c = m.m_vPYCurves[k];
    // The point count is tested before Point(0) is read, so a curve with no points never reaches
    // that read.
    if (c.NumPoints() < 1) return std::nullopt;
    return std::make_pair(c.Point(0).p, c.Point(0).y);
}

inline int RestraintCount(const XebData& m)
{
    return static_cast<int>(m.m_vRestraints.size());
}
inline int RestraintNode(const XebData& m, int k)
{
    return m.m_vRestraints[k].GetNode();
}
inline double RestraintLevel(const XebData& m, int k)
{
    return m.m_vRestraints[k].GetLevel();
}
inline double RestraintLateral(const XebData& m, int k)
{
    return m.m_vRestraints[k].GetLateralStiffness();
}
inline double RestraintRotational(const XebData& m, int k)
{
    return m.m_vRestraints[k].GetRotationalStiffness();
}

inline int LoadCount(const XebData& m)
{
    return static_cast<int>(m.m_vLoads.size());
}
inline int LoadNode(const XebData& m, int k)
{
    return m.m_vLoads[k].GetNode();
}
inline double LoadLevel(const XebData& m, int k)
{
    return m.m_vLoads[k].GetLevel();
}
inline double LoadSoilDisplacement(const XebData& m, int k)
{
    return m.m_vLoads[k].GetSoilDisplacement();
}

inline int PushoverCount(const XebData& m)
{
    return static_cast<int>(m.m_vPushoverData.size());
}
// Each pushover row stores both a node and a level for its load point and for its displacement
// point, and each is read through Value().
inline int PushoverLoadNode(const XebData& m, int k)
{
    return m.m_vPushoverData[k].m_nLoadNode.Value();
}
inline int PushoverDispNode(const XebData& m, int k)
{
    return m.m_vPushoverData[k].m_nDispNode.Value();
}
inline double PushoverLoadLevel(const XebData& m, int k)
{
    return m.m_vPushoverData[k].m_dLoadLevel.Value();
}
inline double PushoverDispLevel(const XebData& m, int k)
{
    return m.m_vPushoverData[k].m_dDispLevel.Value();
}
inline double PushoverDisplacement(const XebData& m, int k)
{
    return m.m_vPushoverData[k].m_dDisplacement.Value();
}

} // namespace Vexal::Engine
