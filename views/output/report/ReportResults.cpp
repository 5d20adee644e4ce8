// The results of the last analysis: per increment (or pushover point) its
// iteration history, convergence and termination notes, node results with
// their marks, extreme values so far and restraint forces; then the pushover
// curve points.
#include "engine/ModelAnalysis.h"
#include "model/ResultExtremes.h"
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
// Stepped when the shears above and below differ by more than 0.01 or the moment jumps by more
// than 0.01 at the node; shears of 10.0 and 9.995 alone are not stepped. Such a node gets a second
// row in WriteNodeResults.
bool IsStepped(const Data::RuzXebNodeResult& r)
{
    return std::fabs(r.m_dShearAbove.Value() - r.m_dShearBelow.Value()) > 0.01 ||
           std::fabs(r.m_dMomentStep.Value()) > 0.01;
}
} // namespace

void ReportWriter::WriteResults()
{
    const auto& results = M().m_vResults;
    // Set by the first increment that did not complete; later increments and the pushover table
    // are then left out.
    bool stop = false;
    for (size_t k = 0; k < results.size() && !stop; ++k)
        WriteResultsIncrement(static_cast<int>(k), stop);
    // The pushover curve table follows only when the loop ran through every increment without
    // stopping.
    if (!stop && M().m_General.GetAnalysisType() == Data::AnalysisType::Pushover)
        WritePushoverResults();
}

// Writes one increment, with k counted from 0 and shown as k + 1; stop is set when this increment
// ends the output.
void ReportWriter::WriteResultsIncrement(int k, bool& stop)
{
    const Data::XebData& m = M();
    const Data::RuzXebResult& res = m.m_vResults[static_cast<size_t>(k)];
    const bool pushover = m.m_General.GetAnalysisType() == Data::AnalysisType::Pushover;
    // An increment kept at the iteration limit says so in its heading.
    const std::string unconverged = Engine::StatusOfResult(m, res, k + 1).iterationLimit > 0
                                        ? std::string(": ") + Engine::kNotConvergedAtLimit
                                        : std::string();

    // In a pushover analysis, increment k is pushover point k, and the data entry at the same
    // index gives its nodes.
    if (pushover)
    {
        Heading("Output for pushover point " + Util::Int(k + 1) + unconverged);
        // Set to true for a displacement-controlled curve; nothing here sets it back.
        if (m.m_General.GetPushoverCurveType() == Data::PushoverCurveType::Displacements)
            m_bDisplacementControl = true;
        WritePushoverPointLine(k);
    }
    else
        Heading("Output for load increment " + Util::Int(k + 1) + unconverged);

    // The history is written first, so the engine's message lines appear before any termination
    // note that WriteTermination adds.
    WriteIterationHistory(res);
    // On any termination other than Completed, the increment ends here: no node results, extremes
    // or restraint forces are written, and the outer loop stops.
    if (WriteTermination(res))
    {
        stop = true;
        return;
    }
    WriteNodeResults(res);
    WriteExtremeValues(k);
    WriteRestraintForces(res);
}

// The point's load and displacement (only for a point that has its pushover data).
void ReportWriter::WritePushoverPointLine(int k)
{
    const Data::XebData& m = M();
    // Nothing is written for a point that has no pushover data or no result aimed at it.
    if (k >= static_cast<int>(m.m_vPushoverData.size())) return;
    const Data::RuzXebPushoverResult* last = nullptr;
    // When several results target point k, the last one in the list wins.
    for (const auto& p : m.m_vPushoverResults)
        if (p.m_nTarget.Value() == k) last = &p;
    if (!last) return;
    const auto& d = m.m_vPushoverData[static_cast<size_t>(k)];
    Blank();
    Line("The load at node " + Util::Int(d.m_nLoadNode.Value()) + " is " +
         Q(last->m_dLoad.Value(), DIM_FORCE) + U(DIM_FORCE) +
         " corresponding to a displacement of " +
         Q(last->m_dDisplacement.Value(), DIM_DISPLACEMENT) + U(DIM_DISPLACEMENT) + " at node " +
         Util::Int(d.m_nDispNode.Value()));
    Blank();
}

// The iteration history: one row per iteration line of the engine, then the result's
// other message lines (its termination message) and the convergence note.
void ReportWriter::WriteIterationHistory(const Data::RuzXebResult& res)
{
    // With no message lines there is no iteration table and no note at all.
    if (res.m_vMessages.empty()) return;
    const std::vector<Data::RuzIterationFigures> figures =
        res.IterationFigures(F(DIM_DISPLACEMENT));
    const std::vector<Column> c{{"Iteration"},
                                {"Max Inc Disp", DIM_DISPLACEMENT},
                                {"at node"},
                                {"Disp error", DIM_DISPLACEMENT},
                                {"Pressure error", DIM_PRESSURE}};
    const std::vector<int> widths{8, 4, 5, 8, 8};
    Open(5, &widths);
    ColumnHeads(c);
    // Marks the message lines the figures were parsed from, so they are not repeated as plain text
    // below the table. An out-of-range line index marks nothing.
    std::vector<bool> iterationLine(res.m_vMessages.size(), false);
    for (size_t i = 0; i < figures.size(); ++i)
    {
        const Data::RuzIterationFigures& f = figures[i];
        if (f.line >= 0 && f.line < static_cast<int>(iterationLine.size()))
            iterationLine[static_cast<size_t>(f.line)] = true;
        Row(static_cast<int>(i));
        Data(Util::Int(f.iteration));
        Data(Figure(f.maxIncrementalDisp, c[1].quantity));
        Data(Util::Int(f.node));
        Data(Figure(f.displacementError, c[3].quantity));
        Data(Figure(f.pressureError, c[4].quantity));
        EndRow();
    }
    Close();
    for (size_t i = 0; i < res.m_vMessages.size(); ++i)
    {
        if (iterationLine[i]) continue;
        // Engine text goes through Literal, so a '<' in it cannot start a tag.
        Line(Literal(res.m_vMessages[i]));
        Blank();
    }
    Blank();

    // The last line an iteration line whose pressure error is above the tolerance.
    if (!figures.empty() && figures.back().line + 1 == static_cast<int>(res.m_vMessages.size()) &&
        figures.back().pressureError > M().m_Converge.m_dPressureTolerance.Value())
        Line("- The file is not completely converged till the specified tolerance limit. \n");
}

bool ReportWriter::WriteTermination(const Data::RuzXebResult& res)
{
    using Data::Termination;
    const Termination code = Data::FromStored<Termination>(res.m_nTermination.Value());
    if (code == Termination::Completed) return false;
    // No convergence: the message lines already end with the engine's own message. A
    // refusal for precision of a stiffness that was factorised: nothing failed to invert,
    // and its message lines say why it stopped.
    const char* message =
        code == Termination::DataError ? "** Data error **"
        : code == Termination::PileStiffnessSingular
            ? " ** Failed to invert pile stiffness matrix **"
        : code == Termination::TotalStiffnessSingular && !Engine::IsPrecisionRefusal(res)
            ? " ** Failed to invert total stiffness matrix **"
            : nullptr;
    // Data errors and the two inversion failures get a line. Other codes, and a precision refusal
    // of the total stiffness, print nothing but still return true.
    if (message)
    {
        Line(message);
        Blank();
    }
    return true;
}

void ReportWriter::WriteNodeResults(const Data::RuzXebResult& res)
{
    const Data::XebData& m = M();
    const auto& nodes = res.m_vNodeResults;
    const std::vector<Column> c{{"Node"},
                                {"Level", DIM_LENGTH},
                                {"Defl", DIM_DISPLACEMENT},
                                {"Rotation", DIM_ROTATION},
                                {"Soil"},
                                {"Pressure", DIM_PRESSURE},
                                {"Bending", DIM_MOMENT},
                                {"Shear", DIM_FORCE}};
    Open(8);
    ColumnHeads(c);
    bool marks[3] = {false, false, false};
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Data::RuzXebNodeResult& r = nodes[i];
        const int n = static_cast<int>(i);
        std::string level;
        // The level comes from the model's node when one exists at this index, else from the
        // stored result unless it holds the not-stored sentinel; otherwise the cell stays empty.
        if (i < m.m_vNodes.size())
            level = Q(m.m_vNodes[i].GetLevel(), c[1].quantity);
        else if (r.m_dLevel.Value() != Data::RuzXebNodeResult::kLevelNotStored)
            level = Q(r.m_dLevel.Value(), c[1].quantity);
        const int state = r.m_nState.Value();
        // States 1, 2 and 3 map to P, * and #. marks records which ones occurred, so each note
        // below is printed at most once.
        const char* mark = state == 1 ? "P" : state == 2 ? "*" : state == 3 ? "#" : " ";
        if (state >= 1 && state <= 3) marks[state - 1] = true;
        Row(n);
        Data(Util::Int(n + 1));
        Data(level);
        Data(Q(r.m_dDeflection.Value(), c[2].quantity));
        Data(Q(r.m_dRotation.Value(), c[3].quantity));
        Data(Util::Int(m.GetSoilIndexAtNode(n)));
        Data(Q(r.m_dSoilPressure.Value(), c[5].quantity));
        Data(Q(r.m_dMoment.Value(), c[6].quantity));
        Data(Q(r.m_dShearAbove.Value(), c[7].quantity));
        Data(std::string(" ") + mark);
        if (IsStepped(r))
        {
            // The values just below the node, on a row of the same stripe.
            const bool stripe = m_bStripe;
            // EndRow may change m_bStripe. Restoring it gives the below-node row the stripe of the
            // row above, and that row is opened by hand with the same <backcolor> tag instead of
            // through Row.
            EndRow();
            m_bStripe = stripe;
            if (m_ctx.stripes && m_bStripe) m_report += "<backcolor>";
            CTavFormat::StartTableRow(m_report);
            Data(Util::Int(n + 1));
            Data(level);
            // Deflection, rotation, soil and pressure are left blank, since only moment and shear
            // differ below the node.
            for (int e = 0; e < 4; ++e)
                Data("");
            // The moment just below the node: with a moment of 120 and a step of 20, the row shows
            // 100.
            Data(Q(r.m_dMoment.Value() - r.m_dMomentStep.Value(), c[6].quantity));
            Data(Q(r.m_dShearBelow.Value(), c[7].quantity));
        }
        // Closes either the node's only row or, for a stepped node, its below-node row.
        EndRow();
    }
    Close();

    // What the marks mean, each note once.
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
}

// Extreme values over increments 0 to k.
void ReportWriter::WriteExtremeValues(int k)
{
    const Data::XebData& m = M();
    // Each quantity over every node result, the moment and the shear on both sides of each node.
    const Data::ResultQuantity quantities[4] = {
        Data::ResultQuantity::Deflection, Data::ResultQuantity::Rotation,
        Data::ResultQuantity::Moment, Data::ResultQuantity::Shear};
    double lo[4], hi[4];
    for (int q = 0; q < 4; ++q)
    {
        // Each extreme spans increments 0 to k inclusive, so the values can only widen as k grows.
        const Data::ResultExtremes e = Data::ExtremesOfResults(m.m_vResults, quantities[q], 0, k);
        lo[q] = e.min.value;
        hi[q] = e.max.value;
    }
    const std::vector<Column> c{{"Deflections", DIM_DISPLACEMENT},
                                {"Rotations", DIM_ROTATION},
                                {"Moments", DIM_MOMENT},
                                {"Shears", DIM_FORCE}};
    Heading("EXTREME values so far:-");
    // Eight columns: a Min and a Max under each of the four titles, and each title spans two
    // columns.
    Open(8);
    HeadRow();
    for (const Column& col : c)
        Head(col.title, StyleTitle, 2);
    EndRow();
    HeadRow();
    for (size_t q = 0; q < c.size(); ++q)
    {
        Head("Min", StyleTitle);
        Head("Max", StyleTitle);
    }
    EndRow();
    // The unit and value rows are opened with HeadRow but filled with data cells.
    HeadRow();
    for (const Column& col : c)
    {
        Data(U(col.quantity), StyleUnit);
        Data(U(col.quantity), StyleUnit);
    }
    EndRow();
    HeadRow();
    for (size_t q = 0; q < c.size(); ++q)
    {
        Data(Q(lo[q], c[q].quantity));
        Data(Q(hi[q], c[q].quantity));
    }
    EndRow();
    Close();
}

void ReportWriter::WriteRestraintForces(const Data::RuzXebResult& res)
{
    const Data::XebData& m = M();
    // With no restraint forces, not even the heading is written.
    if (res.m_vRestForces.empty()) return;
    const std::vector<Column> c{
        {"No."}, {"Node"}, {"Lateral force", DIM_FORCE}, {"Moment", DIM_MOMENT}};
    Heading("RESTRAINT FORCES");
    Open(4);
    HeadRow();
    for (const Column& col : c)
        Head(col.title, StyleTitle);
    EndRow();
    HeadRow();
    for (const Column& col : c)
        Data(U(col.quantity), StyleUnit);
    EndRow();
    const size_t held = res.m_vRestForces.size();
    // The r-th restraint pairs with the r-th stored force. Rows stop at the shorter of the two
    // lists, so extra forces or restraints are left out.
    for (size_t r = 1; r <= m.m_vRestraints.size() && r <= held; ++r)
    {
        const auto& f = res.m_vRestForces[r - 1];
        Row(static_cast<int>(r - 1));
        Data(Util::Int(static_cast<long long>(r)));
        Data(Util::Int(m.m_vRestraints[r - 1].GetNode()));
        Data(Q(f.m_dForce.Value(), c[2].quantity));
        Data(Q(f.m_dMoment.Value(), c[3].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WritePushoverResults()
{
    const Data::XebData& m = M();
    const auto& points = m.m_vPushoverResults;
    // With no pushover results, not even the heading is written.
    if (points.empty()) return;
    // One max-moment column for each entry of the context's section list; two sections give 6 + 2
    // = 8 columns.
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
    // The first three columns hold a count and node numbers, so they take DIM_NONE units.
    const Data::Quantity units[] = {DIM_NONE,         DIM_NONE,  DIM_NONE,
                                    DIM_DISPLACEMENT, DIM_FORCE, DIM_ROTATION};
    HeadRow();
    for (Data::Quantity u : units)
        Data(U(u), StyleUnit);
    for (int i = 0; i < s; ++i)
        Data(U(DIM_MOMENT), StyleUnit);
    EndRow();
    for (size_t j = 0; j < points.size(); ++j)
    {
        const auto& p = points[j];
        const int target = p.m_nTarget.Value();
        // A point whose target has no pushover data entry gets empty node cells instead of an
        // out-of-range read.
        const bool known = target >= 0 && target < static_cast<int>(m.m_vPushoverData.size());
        Row(static_cast<int>(j));
        Data(Util::Int(static_cast<long long>(j) + 1));
        Data(known ? Util::Int(m.m_vPushoverData[static_cast<size_t>(target)].m_nDispNode.Value())
                   : "");
        Data(known ? Util::Int(m.m_vPushoverData[static_cast<size_t>(target)].m_nLoadNode.Value())
                   : "");
        Data(Q(p.m_dDisplacement.Value(), units[3]));
        Data(Q(p.m_dLoad.Value(), units[4]));
        Data(Q(p.m_dRotation.Value(), units[5]));
        // A point with fewer section values than sections leaves the remaining cells empty.
        for (int i = 0; i < s; ++i)
            Data(i < static_cast<int>(p.m_vSectionValues.size())
                     ? Q(p.m_vSectionValues[static_cast<size_t>(i)], DIM_MOMENT)
                     : std::string());
        EndRow();
    }
    Close();
}

} // namespace Vexal
