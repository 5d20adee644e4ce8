// The results of the last analysis: per increment (or pushover point) its
// iteration history, convergence and termination notes, node results with
// their marks, extreme values so far and restraint forces; then the pushover
// curve points.
#include "model/EngineUnits.h"
#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"
#include "views/output/report/ReportWriter.h"

#include <algorithm>
#include <cmath>

namespace Vexal
{
namespace
{
bool IsStepped(const Data::RuzXebNodeResult& r)
{
    return std::fabs(r.m_dShearAbove.Value() - r.m_dShearBelow.Value()) > 0.01 ||
           std::fabs(r.m_dMomentStep.Value()) > 0.01;
}
} // namespace

void ReportWriter::WriteResults()
{
    const auto& results = M().m_vResults;
    bool stop = false;
    for (size_t k = 0; k < results.size() && !stop; ++k)
        WriteResultsIncrement(static_cast<int>(k), stop);
    if (!stop && M().m_General.GetAnalysisType() == Data::AnalysisType::Pushover)
        WritePushoverResults();
}

void ReportWriter::WriteResultsIncrement(int k, bool& stop)
{
    const Data::XebData& m = M();
    const Data::RuzXebResult& res = m.m_vResults[static_cast<size_t>(k)];
    const bool pushover = m.m_General.GetAnalysisType() == Data::AnalysisType::Pushover;

    // 1. Heading.
    if (pushover)
    {
        Heading("Output for pushover point " + Util::Int(k + 1));
        if (m.m_General.GetPushoverCurveType() == Data::PushoverCurveType::Displacements)
            m_bDisplacementControl = true;
    }
    else
        Heading("Output for load increment " + Util::Int(k + 1));

    // 2. The point's load and displacement (only for a point that has its pushover data).
    if (pushover && k < static_cast<int>(m.m_vPushoverData.size()))
    {
        const Data::RuzXebPushoverResult* last = nullptr;
        for (const auto& p : m.m_vPushoverResults)
            if (p.m_nTarget.Value() == k) last = &p;
        if (last)
        {
            const auto& d = m.m_vPushoverData[static_cast<size_t>(k)];
            Blank();
            Line("The load at node " + Util::Int(d.m_nLoadNode.Value()) + " is " +
                 Util::Fixed(last->m_dLoad.Value() * F(1), 2) + U(1) +
                 " corresponding to a displacement of " +
                 Util::Fixed(last->m_dDisplacement.Value() * F(6), 2) + U(6) + " at node " +
                 Util::Int(d.m_nDispNode.Value()));
            Blank();
        }
    }

    // 3. Iteration history and 4. the convergence note.
    if (!res.m_vMessages.empty())
    {
        const std::vector<int> widths{8, 4, 5, 8, 8};
        Open(5, &widths);
        Titles({"Iteration", "Max Inc Disp", "at node", "Disp error", "Pressure error"},
               StyleTitle);
        Units({"", U(6), "", U(6), U(113)}, StyleUnit);
        Close();
        for (const std::string& line : res.m_vMessages)
        {
            Line(Literal(line));
            Blank();
        }
        Blank();

        // The iteration lines hold the engine's figures: its pressure error in kPa.
        int it = 0, node = 0;
        double disp = 0, dispErr = 0, pressErr = 0;
        if (Util::ScanIterationLine(res.m_vMessages.back(), it, disp, node, dispErr, pressErr) ==
                5 &&
            pressErr > Data::Units::ToKilo(m.m_Converge.m_dPressureTolerance.Value()))
            Line("- The file is not completely converged till the specified tolerance limit. \n");
    }

    // 5. Termination: the results end here.
    using Data::Termination;
    const Termination code = Data::FromStored<Termination>(res.m_nTermination.Value());
    if (code != Termination::Completed)
    {
        // No convergence: the message lines already end with the engine's own message.
        const char* message = code == Termination::DataError ? "** Data error **"
                              : code == Termination::PileStiffnessSingular
                                  ? " ** Failed to invert pile stiffness matrix **"
                              : code == Termination::TotalStiffnessSingular
                                  ? " ** Failed to invert total stiffness matrix **"
                                  : nullptr;
        if (message)
        {
            Line(message);
            Blank();
        }
        stop = true;
        return;
    }

    // 6. Node results.
    const auto& nodes = res.m_vNodeResults;
    Open(8);
    Titles({"Node", "Level", "Defl", "Rotation", "Soil", "Pressure", "Bending", "Shear"},
           StyleTitle);
    Units({"", U(2), U(6), U(144), "", U(113), U(112), U(1)}, StyleUnit);
    const double fM = F(Vexal::DIM_MOMENT); // the factor of the unit the column shows
    bool marks[3] = {false, false, false};
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Data::RuzXebNodeResult& r = nodes[i];
        const int n = static_cast<int>(i);
        std::string level;
        if (i < m.m_vNodes.size())
            level = N(m.m_vNodes[i].GetLevel() * F(2));
        else if (r.m_dLevel.Value() != Data::RuzXebNodeResult::kLevelNotStored)
            level = N(r.m_dLevel.Value() * F(2));
        const int state = r.m_nState.Value();
        const char* mark = state == 1 ? "P" : state == 2 ? "*" : state == 3 ? "#" : " ";
        if (state >= 1 && state <= 3) marks[state - 1] = true;
        Row(n);
        Data(Util::Int(n + 1));
        Data(level);
        Data(N(r.m_dDeflection.Value() * F(6)));
        Data(N(r.m_dRotation.Value() * F(144)));
        Data(Util::Int(m.GetSoilIndexAtNode(n)));
        Data(N(r.m_dSoilPressure.Value() * F(113)));
        Data(N(r.m_dMoment.Value() * fM));
        Data(N(r.m_dShearAbove.Value() * F(1)));
        Data(std::string(" ") + mark);
        if (IsStepped(r))
        {
            // The values just below the node, on a row of the same stripe.
            const bool stripe = m_bStripe;
            EndRow();
            m_bStripe = stripe;
            if (m_ctx.stripes && m_bStripe) m_report += "<backcolor>";
            CTavFormat::StartTableRow(m_report);
            Data(Util::Int(n + 1));
            Data(level);
            for (int e = 0; e < 4; ++e)
                Data("");
            Data(N((r.m_dMoment.Value() - r.m_dMomentStep.Value()) * fM));
            Data(N(r.m_dShearBelow.Value() * F(1)));
        }
        EndRow();
    }
    Close();

    // 7. What the marks mean, each note once.
    if (marks[0] || marks[1] || marks[2]) Blank();
    if (marks[0])
        Line("- The letter \"P\" next to a result indicates that the effective earth pressure is "
             "greater than 0.99 times the passive limit, but within the convergence pressure "
             "limit.\n");
    if (marks[1])
        Line("- The symbol \"*\" next to a result indicates that the nodal correction force has "
             "exceeded the pressure error.\n");
    if (marks[2])
        Line("- The symbol \"#\" next to a result indicates that the strong rock in which the node "
             "is present has failed. Results should be treated with caution.\n");

    // 8. Extreme values over increments 0 to k.
    double lo[4] = {1e20, 1e20, 1e20, 1e20};
    double hi[4] = {-1e20, -1e20, -1e20, -1e20};
    auto take = [&](int q, double v)
    {
        lo[q] = std::min(lo[q], v);
        hi[q] = std::max(hi[q], v);
    };
    for (int j = 0; j <= k; ++j)
        for (const auto& r : m.m_vResults[static_cast<size_t>(j)].m_vNodeResults)
        {
            take(0, r.m_dDeflection.Value());
            take(1, r.m_dRotation.Value());
            take(2, r.m_dMoment.Value());
            take(2, r.m_dMoment.Value() - r.m_dMomentStep.Value());
            take(3, r.m_dShearAbove.Value());
            take(3, r.m_dShearBelow.Value());
        }
    Heading("EXTREME values so far:-");
    Open(8);
    HeadRow();
    for (const char* t : {"Deflections", "Rotations", "Moments", "Shears"})
        Head(t, StyleTitle, 2);
    EndRow();
    HeadRow();
    for (int q = 0; q < 4; ++q)
    {
        Head("Min", StyleTitle);
        Head("Max", StyleTitle);
    }
    EndRow();
    HeadRow();
    for (int dim : {6, 6, 144, 144, 112, 112, 1, 1})
        Data(U(dim), StyleUnit);
    EndRow();
    HeadRow();
    const double factors[4] = {F(6), F(144), F(112), F(1)};
    for (int q = 0; q < 4; ++q)
    {
        Data(N(lo[q] * factors[q]));
        Data(N(hi[q] * factors[q]));
    }
    EndRow();
    Close();

    // 9. Restraint forces.
    if (!res.m_vRestForces.empty())
    {
        Heading("RESTRAINT FORCES");
        Open(4);
        Titles({"No.", "Node", "Lateral force", "Moment"}, StyleTitle);
        HeadRow();
        for (const std::string& u : {std::string(), std::string(), U(1), U(112)})
            Data(u, StyleUnit);
        EndRow();
        const size_t held = res.m_vRestForces.size();
        for (size_t r = 1; r <= m.m_vRestraints.size() && r <= held; ++r)
        {
            const auto& f = res.m_vRestForces[r - 1];
            Row(static_cast<int>(r - 1));
            Data(Util::Int(static_cast<long long>(r)));
            Data(Util::Int(m.m_vRestraints[r - 1].GetNode()));
            Data(N(f.m_dForce.Value() * F(1)));
            Data(N(f.m_dMoment.Value() * F(112)));
            EndRow();
        }
        Close();
    }
}

void ReportWriter::WritePushoverResults()
{
    const Data::XebData& m = M();
    const auto& points = m.m_vPushoverResults;
    if (points.empty()) return;
    const std::vector<int>& sections = m_ctx.nodeSections;
    const int s = static_cast<int>(sections.size());
    Heading("Pushover curve point results");
    Open(s + 6);
    HeadRow();
    for (const char* t :
         {"No.", "Displacement \nNode", "Load \nNode", "Displacement", "Lateral force", "Rotation"})
        Head(t, StyleTitle);
    for (int sec : sections)
        Head("Max Moment\nSection " + Util::Int(sec), StyleTitle);
    EndRow();
    HeadRow();
    for (const std::string& u : {std::string(), std::string(), std::string(), U(6), U(1), U(144)})
        Data(u, StyleUnit);
    for (int i = 0; i < s; ++i)
        Data(U(112), StyleUnit);
    EndRow();
    for (size_t j = 0; j < points.size(); ++j)
    {
        const auto& p = points[j];
        const int target = p.m_nTarget.Value();
        const bool known = target >= 0 && target < static_cast<int>(m.m_vPushoverData.size());
        Row(static_cast<int>(j));
        Data(Util::Int(static_cast<long long>(j) + 1));
        Data(known ? Util::Int(m.m_vPushoverData[static_cast<size_t>(target)].m_nDispNode.Value())
                   : "");
        Data(known ? Util::Int(m.m_vPushoverData[static_cast<size_t>(target)].m_nLoadNode.Value())
                   : "");
        Data(N(p.m_dDisplacement.Value() * F(6)));
        Data(N(p.m_dLoad.Value() * F(1)));
        Data(N(p.m_dRotation.Value() * F(144)));
        for (int i = 0; i < s; ++i)
            Data(i < static_cast<int>(p.m_vSectionValues.size())
                     ? N(p.m_vSectionValues[static_cast<size_t>(i)] * F(112))
                     : std::string());
        EndRow();
    }
    Close();
}

} // namespace Vexal
