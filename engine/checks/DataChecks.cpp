#include "engine/checks/DataChecks.h"

#include "model/XebData.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace Vexal::Engine
{

namespace
{

using Data::XebData;
using PairFinder = bool (XebData::*)(std::vector<std::pair<int, int>>&) const;

template <class V> int Count(const V& v)
{
    return static_cast<int>(v.size());
}

std::string Int(int n)
{
    return std::to_string(n);
}

// Fixed notation with two decimals, whatever the locale.
std::string Fixed2(double d)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 2);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("nan");
}

class CChecker
{
public:
    explicit CChecker(const Data::XebData& model) : m(model), n(Count(model.m_vNodes)) {}

    CheckReport Run()
    {
        NodeOrder();
        NodeSpacing();
        PartialFactorsWithSoilDisplacement();
        PileContinuity();
        Sections();
        SoilCoverage();
        SpecifiedCurveOrigins();
        RockLoadCase();
        RestraintStiffness();
        Pushover();
        RestraintNodes();
        LevelsOnPile();
        LoadNodes();
        StratumTopNodes();
        return std::move(m_report);
    }

private:
    void Error(std::string text)
    {
        m_report.vLines.push_back({true, std::move(text)});
        m_report.bErrors = true;
    }
    void Warning(std::string text) { m_report.vLines.push_back({false, std::move(text)}); }

    void NodeOrder()
    {
        for (int i = 1; i < n; ++i)
            if (!(m.m_vNodes[i].GetLevel() < m.m_vNodes[i - 1].GetLevel()))
            {
                Error(CheckText::NodesNotDescending);
                return;
            }
    }

    void NodeSpacing()
    {
        double dLargest = 0.0, dSmallest = 1e12;
        for (int i = 1; i < n; ++i)
        {
            const double d = std::fabs(m.m_vNodes[i].GetLevel() - m.m_vNodes[i - 1].GetLevel());
            dLargest = std::max(dLargest, d);
            dSmallest = std::min(dSmallest, d);
        }
        if (dLargest > 2.0 * dSmallest) Warning(CheckText::SpacingVaries);
    }

    void PartialFactorsWithSoilDisplacement()
    {
        if (!m.m_PartialFactor.IsUsed()) return;
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (std::fabs(m.m_vLoads[k].GetSoilDisplacement()) > 1e-5)
                Warning(CheckText::PartialFactorsWithSoilDisp);
    }

    void PileContinuity()
    {
        // A width or stiffness that is not a number is no more continuous than a zero one.
        for (int i = 0; i + 1 < n; ++i)
            if (!(m.GetWidthAtNode(i) >= 1e-6) || !(m.GetEIAtNode(i) >= 1e-6))
            {
                Error(CheckText::PileNotContinuous);
                return;
            }
    }

    void Sections()
    {
        if (m.m_vSections.empty()) Error(CheckText::NoSections);
    }

    void SoilCoverage()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode == Data::SoilModel::SpecifiedPY)
        {
            const int nCurves = Count(m.m_vPYCurves);
            if (nCurves < n)
                Error(CheckText::InsufficientCurves);
            else if (nCurves > n)
                Warning(CheckText::ExcessiveCurves);
            return;
        }
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        if (n == 0) Error(CheckText::SoilNotContinuous);
        int first = n - 1;
        for (int i = 0; i < n; ++i)
            if (m.GetSoilIndexAtNode(i) > 0)
            {
                first = i;
                break;
            }
        for (int i = std::max(first, 0); i < n; ++i)
            if (m.GetSoilIndexAtNode(i) <= 0) Error(CheckText::SoilNotContinuous);

        if (m.m_General.m_nLegacySandMethod != 1) return;
        ApiSandList(&XebData::FindApiSandNodesPhiAbove40, CheckText::PhiAbove40, true);
        ApiSandList(&XebData::FindApiSandNodesPhiBelow20, CheckText::PhiBelow20, true);
        ApiSandList(&XebData::FindApiSandNodesPhi20To29, CheckText::Phi20To29, false);
    }

    template <size_t N>
    void ApiSandList(PairFinder find, const char* const (&header)[N], bool bError)
    {
        // Each list starts empty: it names only its own nodes.
        std::vector<std::pair<int, int>> nodes;
        (m.*find)(nodes);
        if (nodes.empty()) return;
        auto line = [&](std::string text)
        { bError ? Error(std::move(text)) : Warning(std::move(text)); };
        for (const char* text : header)
            line(text);
        line(" ");
        for (const auto& [node, stratum] : nodes)
            line("\tNode " + Int(node + 1) + " in Soil " + Int(stratum));
    }

    void SpecifiedCurveOrigins()
    {
        if (m.SoilMode() != Data::SoilModel::SpecifiedPY) return;
        for (int k = 0; k < Count(m.m_vPYCurves); ++k)
        {
            const Data::RuzCurve& curve = m.m_vPYCurves[k];
            // A curve without points has no origin either; a NaN is not 0.
            if (curve.NumPoints() < 1 || !(curve.Point(0).p == 0.0 && curve.Point(0).y == 0.0))
                Error("ERROR : Specified P-y curve " + Int(k + 1) +
                      " : (P1,Y1) should always be (0,0)");
        }
    }

    void RockLoadCase()
    {
        if (m.SoilMode() != Data::SoilModel::GeneratedPY) return;
        for (int k = 0; k < Count(m.m_vSoils); ++k)
            if (const Data::SoilType t = m.m_vSoils[k].GetSoilType();
                t == Data::SoilType::WeakRock || t == Data::SoilType::StrongRock)
            {
                Warning(CheckText::RockLoadCase);
                return;
            }
    }

    void RestraintStiffness()
    {
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (m.m_vRestraints[k].GetLateralStiffness() < 0)
            {
                Error(CheckText::NegativeLateral);
                break;
            }
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (m.m_vRestraints[k].GetRotationalStiffness() < 0)
            {
                Error(CheckText::NegativeRotational);
                break;
            }
    }

    void Pushover()
    {
        if (m.m_General.GetAnalysisType() == Data::AnalysisType::Standard) return;
        const int nPoints = Count(m.m_vPushoverData);
        if (nPoints == 0) Error(CheckText::PushoverDataNeeded);
        if (!m.IsInputByNode())
        {
            const double top = n > 0 ? m.m_vNodes[0].GetLevel() : 0.0;
            const double bottom = n > 0 ? m.m_vNodes[n - 1].GetLevel() : 0.0;
            auto outside = [&](double z) { return n == 0 || !(z <= top && z >= bottom); };
            for (int k = 0; k < nPoints; ++k)
                if (outside(m.m_vPushoverData[k].m_dLoadLevel.Value()) ||
                    outside(m.m_vPushoverData[k].m_dDispLevel.Value()))
                {
                    Error(CheckText::PushoverLevelOutside);
                    break;
                }
        }
        else
        {
            auto outside = [&](int node) { return node < 1 || node > n; };
            for (int k = 0; k < nPoints; ++k)
                if (outside(m.m_vPushoverData[k].m_nLoadNode.Value()) ||
                    outside(m.m_vPushoverData[k].m_nDispNode.Value()))
                {
                    Error(CheckText::PushoverNodeOutside);
                    break;
                }
        }
        const double dLimit = m.m_Converge.m_dMaxIncrementalDisp.Value();
        for (int k = 0; k < nPoints; ++k)
            if (std::fabs(m.m_vPushoverData[k].m_dDisplacement.Value()) > dLimit)
            {
                Error("ERROR: Pushover data table includes displacements greater than " +
                      Fixed2(dLimit));
                break;
            }
    }

    // Node numbers count from 1: node 0 names no node either.
    bool BadNode(int node) const { return node < 1 || node > n; }

    void RestraintNodes()
    {
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (BadNode(m.m_vRestraints[k].GetNode()))
            {
                Error("ERROR: Restraints table references node " +
                      Int(m.m_vRestraints[k].GetNode()) + " which is deleted");
                return;
            }
    }

    void LevelsOnPile()
    {
        if (m.IsInputByNode() || m.m_vPileLevels.empty()) return;
        const double top = m.m_vPileLevels.front().GetLevel();
        const double bottom = m.m_vPileLevels.back().GetLevel();
        auto outside = [&](double z) { return !(z <= top && z >= bottom); };
        for (int k = 0; k < Count(m.m_vRestraints); ++k)
            if (outside(m.m_vRestraints[k].GetLevel()))
                Error("ERROR: Restraint " + Int(k + 1) + " is outside the length of the pile.");
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (outside(m.m_vLoads[k].GetLevel()))
                Error("ERROR: Load/displacement " + Int(k + 1) +
                      " is outside the length of the pile.");
    }

    void LoadNodes()
    {
        for (int k = 0; k < Count(m.m_vLoads); ++k)
            if (BadNode(m.m_vLoads[k].GetNode()))
            {
                Error("ERROR: Applied Loads and Soil Displacements table references node " +
                      Int(m.m_vLoads[k].GetNode()) + " which is deleted");
                return;
            }
    }

    void StratumTopNodes()
    {
        const Data::SoilModel mode = m.SoilMode();
        if (mode != Data::SoilModel::ElasticPlastic && mode != Data::SoilModel::GeneratedPY) return;
        const int nStrata = Count(m.m_vSoils);
        for (int s = 0; s < nStrata; ++s)
        {
            const int top = m.m_vSoils[s].m_nTopNode.Value();
            if (top > n)
            {
                Warning("WARNING: Soil Data table references node " + Int(top) +
                        " which is deleted");
                return;
            }
            if (top <= 0)
            {
                Error("ERROR: Soil Data table references node " + Int(top) + " which is invalid");
                return;
            }
            for (int u = s + 1; u < nStrata; ++u)
            {
                const int other = m.m_vSoils[u].m_nTopNode.Value();
                if (other == top)
                    Error("ERROR: Layer " + Int(u + 1) + "'s top node is the same as layer " +
                          Int(s + 1) + "'s top node");
                else if (top > other)
                    Error("ERROR: Layer " + Int(u + 1) + "'s top node is above layer " +
                          Int(s + 1) + "'s top node");
            }
        }
    }

    const Data::XebData& m;
    const int n;
    CheckReport m_report;
};

} // namespace

CheckReport CheckAnalysisData(const Data::XebData& model)
{
    return CChecker(model).Run();
}

} // namespace Vexal::Engine
