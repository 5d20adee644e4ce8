#include "engine/checks/DataChecks.h"

#include "engine/checks/ModelAccess.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace Vexal::Engine
{

namespace
{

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
    explicit CChecker(const Data::XebData& model) : m(model), n(NodeCount(model)) {}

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
            if (!(NodeLevel(m, i) < NodeLevel(m, i - 1)))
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
            const double d = std::fabs(NodeLevel(m, i) - NodeLevel(m, i - 1));
            dLargest = std::max(dLargest, d);
            dSmallest = std::min(dSmallest, d);
        }
        if (dLargest > 2.0 * dSmallest) Warning(CheckText::SpacingVaries);
    }

    void PartialFactorsWithSoilDisplacement()
    {
        if (!UsesPartialFactors(m)) return;
        for (int k = 0; k < LoadCount(m); ++k)
            if (std::fabs(LoadSoilDisplacement(m, k)) > 1e-5)
                Warning(CheckText::PartialFactorsWithSoilDisp);
    }

    void PileContinuity()
    {
        // A width or stiffness that is not a number is no more continuous than a zero one.
        for (int i = 0; i + 1 < n; ++i)
            if (!(WidthAtNode(m, i) >= 1e-6) || !(EIAtNode(m, i) >= 1e-6))
            {
                Error(CheckText::PileNotContinuous);
                return;
            }
    }

    void Sections()
    {
        if (SectionCount(m) == 0) Error(CheckText::NoSections);
    }

    void SoilCoverage()
    {
        const int mode = SoilMode(m);
        if (mode == 1)
        {
            const int nCurves = CurveCount(m);
            if (nCurves < n)
                Error(CheckText::InsufficientCurves);
            else if (nCurves > n)
                Warning(CheckText::ExcessiveCurves);
            return;
        }
        if (mode != 0 && mode != 2) return;
        if (n == 0) Error(CheckText::SoilNotContinuous);
        int first = n - 1;
        for (int i = 0; i < n; ++i)
            if (SoilIndexAtNode(m, i) > 0)
            {
                first = i;
                break;
            }
        for (int i = std::max(first, 0); i < n; ++i)
            if (SoilIndexAtNode(m, i) <= 0) Error(CheckText::SoilNotContinuous);

        if (LegacySandMethod(m) != 1) return;
        ApiSandList(ApiSandNodes::Above40, CheckText::PhiAbove40, true);
        ApiSandList(ApiSandNodes::Below20, CheckText::PhiBelow20, true);
        ApiSandList(ApiSandNodes::From20To29, CheckText::Phi20To29, false);
    }

    template <size_t N>
    void ApiSandList(ApiSandNodes which, const char* const (&header)[N], bool bError)
    {
        const std::vector<std::pair<int, int>> nodes = FindApiSandNodes(m, which);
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
        if (SoilMode(m) != 1) return;
        for (int k = 0; k < CurveCount(m); ++k)
        {
            const auto origin = CurveFirstPoint(m, k);
            // A curve without points has no origin either; a NaN is not 0.
            if (!origin || !(origin->first == 0.0 && origin->second == 0.0))
                Error("ERROR : Specified P-y curve " + Int(k + 1) +
                      " : (P1,Y1) should always be (0,0)");
        }
    }

    void RockLoadCase()
    {
        if (SoilMode(m) != 2) return;
        for (int k = 0; k < StratumCount(m); ++k)
            if (StratumSoilType(m, k) == 5 || StratumSoilType(m, k) == 6)
            {
                Warning(CheckText::RockLoadCase);
                return;
            }
    }

    void RestraintStiffness()
    {
        for (int k = 0; k < RestraintCount(m); ++k)
            if (RestraintLateral(m, k) < 0)
            {
                Error(CheckText::NegativeLateral);
                break;
            }
        for (int k = 0; k < RestraintCount(m); ++k)
            if (RestraintRotational(m, k) < 0)
            {
                Error(CheckText::NegativeRotational);
                break;
            }
    }

    void Pushover()
    {
        if (!IsPushoverAnalysis(m)) return;
        const int nPoints = PushoverCount(m);
        if (nPoints == 0) Error(CheckText::PushoverDataNeeded);
        if (!IsInputByNode(m))
        {
            const double top = n > 0 ? NodeLevel(m, 0) : 0.0;
            const double bottom = n > 0 ? NodeLevel(m, n - 1) : 0.0;
            auto outside = [&](double z) { return n == 0 || !(z <= top && z >= bottom); };
            for (int k = 0; k < nPoints; ++k)
                if (outside(PushoverLoadLevel(m, k)) || outside(PushoverDispLevel(m, k)))
                {
                    Error(CheckText::PushoverLevelOutside);
                    break;
                }
        }
        else
        {
            auto outside = [&](int node) { return node < 1 || node > n; };
            for (int k = 0; k < nPoints; ++k)
                if (outside(PushoverLoadNode(m, k)) || outside(PushoverDispNode(m, k)))
                {
                    Error(CheckText::PushoverNodeOutside);
                    break;
                }
        }
        const double dLimit = MaxIncrementalDeflection(m);
        for (int k = 0; k < nPoints; ++k)
            if (std::fabs(PushoverDisplacement(m, k)) > dLimit)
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
        for (int k = 0; k < RestraintCount(m); ++k)
            if (BadNode(RestraintNode(m, k)))
            {
                Error("ERROR: Restraints table references node " + Int(RestraintNode(m, k)) +
                      " which is deleted");
                return;
            }
    }

    void LevelsOnPile()
    {
        if (IsInputByNode(m) || PileLevelCount(m) == 0) return;
        const double top = PileLevel(m, 0);
        const double bottom = PileLevel(m, PileLevelCount(m) - 1);
        auto outside = [&](double z) { return !(z <= top && z >= bottom); };
        for (int k = 0; k < RestraintCount(m); ++k)
            if (outside(RestraintLevel(m, k)))
                Error("ERROR: Restraint " + Int(k + 1) + " is outside the length of the pile.");
        for (int k = 0; k < LoadCount(m); ++k)
            if (outside(LoadLevel(m, k)))
                Error("ERROR: Load/displacement " + Int(k + 1) +
                      " is outside the length of the pile.");
    }

    void LoadNodes()
    {
        for (int k = 0; k < LoadCount(m); ++k)
            if (BadNode(LoadNode(m, k)))
            {
                Error("ERROR: Applied Loads and Soil Displacements table references node " +
                      Int(LoadNode(m, k)) + " which is deleted");
                return;
            }
    }

    void StratumTopNodes()
    {
        const int mode = SoilMode(m);
        if (mode != 0 && mode != 2) return;
        const int nStrata = StratumCount(m);
        for (int s = 0; s < nStrata; ++s)
        {
            const int top = StratumTopNode(m, s);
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
                const int other = StratumTopNode(m, u);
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
