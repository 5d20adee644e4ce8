#include "views/output/report/ReportWriter.h"

#include "document/XebDoc.h"
#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"

#include <cmath>

namespace Vexal
{
using Data::XebData;
using F = CTavFormat;

ReportContext MakeReportContext(const CXebDoc& doc, const ReportNumberPrefs& prefs, bool automation,
                                bool stripes)
{
    ReportContext c;
    c.model = &doc.m_model;
    c.units = &doc.m_model.Units();
    c.decimal = Util::CFormat(6, 1e-30);
    c.decimal.SetDecimalPlaces(prefs.decimalPlaces, true);
    c.engineering.SetSignificantFigures(prefs.significantFigures);
    c.outputItem = doc.m_nOutputItem;
    c.switches = doc.m_reportSwitches;
    c.automation = automation;
    c.stripes = stripes;
    c.nodeSections = doc.GetNodeSectionNumbers();
    return c;
}

std::string WriteReport(const ReportContext& ctx)
{
    ReportWriter w(ctx);
    return w.WriteOutput();
}

ReportWriter::ReportWriter(const ReportContext& ctx) : m_ctx(ctx) {}

// ---- helpers ------------------------------------------------------------------------

double ReportWriter::F(int dim) const
{
    return m_ctx.units->Conversion(dim);
}

std::string ReportWriter::U(int dim) const
{
    return m_ctx.units->Label(dim, true, false);
}

void ReportWriter::Heading(std::string_view text)
{
    F::AddHeader(m_report, text, 1, 3);
}

void ReportWriter::Line(std::string_view text)
{
    F::AddString(m_report, text, 0);
}

void ReportWriter::Blank()
{
    F::AddBlankLine(m_report);
}

void ReportWriter::Open(int columns, const std::vector<int>* widths)
{
    F::StartTable(m_report, columns, widths, 0, nullptr, "");
}

void ReportWriter::Close()
{
    F::EndTable(m_report);
}

void ReportWriter::Row(int index)
{
    m_bStripe = index % 2 == 0;
    if (m_ctx.stripes && m_bStripe) m_report += "<backcolor>";
    F::StartTableRow(m_report);
}

void ReportWriter::HeadRow()
{
    m_bStripe = false;
    F::StartTableRow(m_report);
}

void ReportWriter::EndRow()
{
    if (m_ctx.stripes && m_bStripe) m_report += "</backcolor>";
    F::EndTableRow(m_report);
    m_bStripe = false;
}

void ReportWriter::Head(std::string_view text, int style, int span)
{
    F::AddTableHeader(m_report, text, style, span, 1);
}

void ReportWriter::Data(std::string_view text, int style, int span)
{
    F::AddTableData(m_report, text, style, span, 1, true);
}

void ReportWriter::Titles(const std::vector<std::string_view>& titles, int style)
{
    HeadRow();
    for (std::string_view t : titles)
        Head(t, style);
    EndRow();
}

void ReportWriter::Units(const std::vector<std::string>& units, int style)
{
    HeadRow();
    for (const std::string& u : units)
        Head(u, style);
    EndRow();
}

void ReportWriter::StandardTable(std::string_view heading,
                                 const std::vector<std::string_view>& titles,
                                 const std::vector<std::string>& units)
{
    Heading(heading);
    Open(static_cast<int>(titles.size()));
    Titles(titles, StyleTitle);
    Units(units, StyleUnit);
}

// ---- the dispatcher -------------------------------------------------------------------

std::string ReportWriter::WriteOutput()
{
    m_report.clear();
    if (!m_ctx.model || !m_ctx.units) return m_report;
    const int item = m_ctx.outputItem;
    auto on = [&](int it, int sw) { return item == it || (sw > 0 && m_ctx.Switch(sw)); };

    if (m_ctx.Switch(SwitchNotes))
    {
        Heading("Notes");
        Line(Literal(M().Titles().Notes()));
        Blank();
    }
    if (on(ReportTitles, 0)) WriteTitles();
    if (on(ReportGeneral, SwitchGeneral)) WriteGeneralData();
    if (on(ReportConvergence, SwitchConvergence)) WriteConvergenceControl();
    if (on(ReportPartialFactors, SwitchPartialFactors)) WritePartialFactors();
    if (on(ReportSoil, SwitchSoil))
    {
        WriteSoilData(0);
        WriteCalculatedKqKc();
    }
    if (on(ReportModificationFactors, 0)) WriteModificationFactors();
    if (on(ReportMomentCurvature, 0)) WriteMomentCurvatureCurves();
    if (on(ReportSections, SwitchSections)) WriteSections();
    if (on(ReportPileProperties, SwitchPileProperties)) WritePileProperties();
    if (on(ReportGroundwater, 0)) WriteGroundwater();
    if (on(ReportPushoverData, SwitchPushoverData)) WritePushoverData();
    if (on(ReportLoads, SwitchLoads)) WriteAppliedLoads();
    if (on(ReportRestraints, SwitchRestraints)) WriteRestraints();
    if (on(ReportSurcharges, SwitchSurcharges)) WriteSurcharges();
    if (on(ReportGeometry, SwitchGeometry)) WriteGeometry();
    if (on(ReportAllInput, 0)) WriteAllInput();
    auto results = [&]
    {
        if (M().SoilMode() == Data::SoilModel::GeneratedPY) WriteSoilData(1);
        WriteResults();
    };
    if (item == ReportResults || (m_ctx.automation && m_ctx.Switch(SwitchResults))) results();
    if (item == ReportAllInputAndResults)
    {
        WriteAllInput();
        results();
    }
    return m_report;
}

void ReportWriter::WriteAllInput()
{
    WriteTitles();
    WriteGeneralData();
    WriteConvergenceControl();
    WritePartialFactors();
    WriteSoilData(0);
    WriteCalculatedKqKc();
    WriteModificationFactors();
    WriteMomentCurvatureCurves();
    WriteSections();
    WritePileProperties();
    WriteAppliedLoads();
    if (M().m_General.GetAnalysisType() == Data::AnalysisType::Pushover) WritePushoverData();
    WriteRestraints();
    WriteSurcharges();
    WriteGeometry();
}

// ---- input sections ----------------------------------------------------------------------

void ReportWriter::WriteTitles()
{
    F::AddHeader(m_report, "Titles", 1, 5);
    Blank();
    const std::vector<int> widths{24, 60};
    Open(2, &widths);
    const Data::CTitles& t = M().Titles();
    const std::pair<const char*, std::string> rows[] = {
        {"Job No.:", t.JobNumber()},    {"Job Title:", t.JobTitle()},
        {"Sub-title:", t.SubTitle()},   {"Calculation Heading:", t.CalcHeading()},
        {"Initials:", t.Initials()},    {"Checker:", t.Checker()},
        {"Date Saved:", t.DateSaved()}, {"Date Checked:", t.DateChecked()},
        {"Notes:", t.Notes()},          {"File Name:", t.FileName()},
        {"File Path:", t.FilePath()},
    };
    for (const auto& [label, value] : rows)
    {
        HeadRow();
        Head(label, StyleRowLabel);
        Data(Literal(value), StyleData);
        EndRow();
    }
    Close();
    Blank();
    Blank();
}

void ReportWriter::WriteGeneralData()
{
    const Data::RuzXebGeneral& g = M().m_General;
    Heading("General Data");
    auto line = [&](const std::string& s)
    {
        Line(s);
        Blank();
    };
    line("Number of increments = " + Util::Int(g.m_nIncrements.Value()));
    if (g.GetIncrementType() == Data::IncrementType::LoadAndDisplacement)
        line("Increment both applied loads and displacements");
    else
        line(std::string("Increment ") +
             (g.GetIncrementType() == Data::IncrementType::DisplacementOnly ? "displacements"
                                                                            : "applied loads") +
             " only");
    const bool pushover = g.GetAnalysisType() == Data::AnalysisType::Pushover;
    line(pushover ? "Pushover analysis type" : "Standard analysis type");
    if (pushover)
    {
        line("Displacement tolerance = " + Util::Fixed(g.m_dPushoverTolerance.Value() * F(6)) +
             " " + U(6));
        line("First iteration load = " + Util::Fixed(g.m_dInitialLoad1.Value() * F(1), 2) + " " +
             U(1));
        line("Second iteration load = " + Util::Fixed(g.m_dInitialLoad2.Value() * F(1), 2) + " " +
             U(1));
    }
    if (M().SoilMode() == Data::SoilModel::GeneratedPY)
        line(std::string("Apply layered soil adjustments to P-Y curves: ") +
             (g.m_bLayeredSoil.Value() ? "Yes" : "No"));
}

void ReportWriter::WriteConvergenceControl()
{
    const Data::RuzXebConverge& c = M().m_Converge;
    Heading("Convergence Control");
    auto line = [&](const std::string& s)
    {
        Line(s);
        Blank();
    };
    line("Maximum number of iterations = " + Util::Int(c.m_nMaxIterations.Value()));
    line("Maximum displacement error " + U(6) + " = " + N(c.m_dDispTolerance.Value() * F(6)));
    line("Maximum pressure error " + U(113) + " = " + N(c.m_dPressureTolerance.Value() * F(113)));
    line("Damping coefficient  = " + N(c.m_dDamping.Value()));
    line("Maximum incremental deflection " + U(2) + " = " +
         N(c.m_dMaxIncrementalDisp.Value() * F(2)));
}

void ReportWriter::WritePartialFactors()
{
    const Data::RuzXebPartialFactor& pf = M().m_PartialFactor;
    if (!pf.IsUsed()) return;
    using PF = Data::RuzXebPartialFactor;
    Heading("Partial Factors");
    Blank();
    const std::vector<int> widths{20, 15, 15, 10, 10, 10};
    Open(7, &widths);
    HeadRow();
    Head("Partial Factor Set", StyleRowLabel);
    for (const char* t : {"Variable Load (Rest./Dist.)", "Permanent Load (Rest./Dist.)",
                          "Unit Weight", "Drained Cohesion", "Undrained Cohesion", "Shear Angle"})
        Head(t, StyleTitle);
    EndRow();
    HeadRow();
    Head(Literal(pf.Name()), StyleRowLabel);
    Head(Util::Fixed(pf.Get(PF::FavourableVariable)) + "/ " +
             Util::Fixed(pf.m_dUnfavVariable.Value()),
         StyleTitle);
    Head(Util::Fixed(pf.Get(PF::FavourablePermanent)) + "/ " +
             Util::Fixed(pf.m_dUnfavPermanent.Value()),
         StyleTitle);
    for (PF::Factor f :
         {PF::UnitWeight, PF::DrainedCohesion, PF::UndrainedCohesion, PF::FrictionAngle})
        Head(Util::Fixed(pf.Get(f)), StyleTitle);
    EndRow();
    Close();
    Blank();
}

void ReportWriter::WriteCalculatedKqKc()
{
    if (M().SoilMode() != Data::SoilModel::ElasticPlastic || !M().HasCalculatedKqKc()) return;
    Heading("Calculated K<sub>q</sub> and K<sub>c</sub> Values");
    Open(4);
    Titles({"Node", "Z/D", "K<sub>q</sub>", "K<sub>c</sub>"}, StyleTitle);
    for (size_t n = 0; n < M().m_vNodes.size(); ++n)
    {
        const int layer = M().GetSoilIndexAtNode(static_cast<int>(n));
        if (layer < 1 || layer > static_cast<int>(M().m_vSoils.size())) continue;
        if (!M().m_vSoils[static_cast<size_t>(layer - 1)].m_bCalcKqKc.Value()) continue;
        double zd = 0, kq = 0, kc = 0;
        M().CalcKqKc(static_cast<int>(n), layer, zd, kq, kc);
        Row(static_cast<int>(n));
        Data(Util::Int(static_cast<long long>(n) + 1));
        Data(N(zd));
        Data(N(kq));
        Data(N(kc));
        EndRow();
    }
    Close();
    Blank();
    Blank();
}

void ReportWriter::WriteModificationFactors()
{
    const auto& list = M().m_vModificationFactors;
    if (list.empty()) return;
    StandardTable("Modification Factors", {"No.", "Level", "P"}, {"", U(2), ""});
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(N(list[i].GetLevel() * F(2)));
        Data(N(list[i].GetFactor() * F(0)));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteGroundwater()
{
    const auto& list = M().m_vWater;
    if (list.empty()) return;
    StandardTable("Groundwater", {"No.", "Level", "Pressure", "Unit wt of water"},
                  {"", U(2), U(113), U(134)});
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(N(list[i].GetLevel() * F(2)));
        Data(N(list[i].GetPressure() * F(113)));
        Data(N(list[i].GetUnitWeight() * F(134)));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteSurcharges()
{
    const auto& list = M().m_vSurcharges;
    if (list.empty()) return;
    StandardTable("Surcharges", {"No.", "Level", "Pressure"}, {"", U(2), U(113)});
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(N(list[i].GetLevel() * F(2)));
        Data(N(list[i].GetPressure() * F(113)));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteRestraints()
{
    const auto& list = M().m_vRestraints;
    if (list.empty()) return;
    StandardTable("Restraints", {"No.", "Node", "Lateral Stiffness", "Rotational Stiffness"},
                  {"", "", U(115), U(117)});
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(Util::Int(list[i].GetNode()));
        Data(N(list[i].GetLateralStiffness() * F(Vexal::DIM_FORCE_PER_LENGTH)));
        Data(N(list[i].GetRotationalStiffness() * F(Vexal::DIM_ROTATIONAL_STIFFNESS)));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteAppliedLoads()
{
    const auto& list = M().m_vLoads;
    double sumF = 0, sumM = 0;
    for (const auto& l : list)
    {
        sumF += std::fabs(l.GetForce());
        sumM += std::fabs(l.GetMoment());
    }
    // NaN sums (records without values) compare false: no section.
    if (!(sumF >= 1e-5 || sumM >= 1e-5)) return;
    const bool byNode = M().IsInputByNode();
    StandardTable("Applied Loads and Displacements",
                  {"No.", byNode ? "Node" : "Level", "Force", "Moment", "Displacement"},
                  {"", byNode ? "" : U(2), U(1), U(112), U(6)});
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& l = list[i];
        if (!(std::fabs(l.GetForce()) >= 1e-5 || std::fabs(l.GetMoment()) >= 1e-5)) continue;
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(byNode ? Util::Int(l.GetNode()) : N(l.GetLevel() * F(2)));
        Data(N(l.GetForce() * F(1)));
        Data(N(l.GetMoment() * F(Vexal::DIM_MOMENT)));
        Data(N(l.GetSoilDisplacement() * F(6)));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteGeometry()
{
    const auto& u = *m_ctx.units;
    StandardTable("Geometry and Initial state",
                  {"Node", "Level", "Soil", "EI", "Effective Width", "Water Pressure", "Soil Disp"},
                  {"", U(2), "", "[" + u.Label(1, false, false) + u.Label(2, false, false) + "2]",
                   U(2), U(113), U(6)});
    for (size_t i = 0; i < M().m_vNodes.size(); ++i)
    {
        const int n = static_cast<int>(i);
        Row(n);
        Data(Util::Int(n + 1));
        Data(N(M().m_vNodes[i].GetLevel() * F(2)));
        Data(Util::Int(M().GetSoilIndexAtNode(n)));
        Data(N(M().GetEIAtNode(n) * F(1) * F(2) * F(2))); // in the units of its label
        Data(N(M().GetWidthAtNode(n) * F(2)));
        Data(N(M().GetWaterPressureAtNode(n) * F(113)));
        Data(N(M().GetSoilDisplacementAtNode(n) * F(6)));
        EndRow();
    }
    Close();
}

void ReportWriter::WritePushoverData()
{
    const Data::RuzXebGeneral& g = M().m_General;
    m_bDisplacementControl = g.GetPushoverCurveType() == Data::PushoverCurveType::Displacements;
    const auto& list = M().m_vPushoverData;
    if (list.empty()) return;
    const bool byNode = M().IsInputByNode();
    Heading("Pushover data");
    const std::vector<int> widths{4, 12, 8, 8};
    Open(4, &widths);
    HeadRow();
    Head("No.", StyleRowLabel);
    Head(m_bDisplacementControl ? "Displacement" : "Load", StyleTitle);
    Head(byNode ? "Load Node" : "Load Level", StyleTitle);
    Head(byNode ? "Displacment Node" : "Displacement Level", StyleTitle);
    EndRow();
    HeadRow();
    Head("", StyleRowLabel);
    Head(m_bDisplacementControl ? U(6) : U(1), StyleTitle);
    Head(byNode ? "" : U(2), StyleTitle);
    Head(byNode ? "" : U(2), StyleTitle);
    EndRow();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& d = list[i];
        Row(static_cast<int>(i));
        Head(Util::Int(static_cast<long long>(i)), StyleRowLabel);
        Head(m_bDisplacementControl ? Util::Fixed(d.m_dDisplacement.Value() * F(6), 2)
                                    : Util::Fixed(d.m_dLoad.Value() * F(1), 2),
             StyleTitle);
        if (byNode)
        {
            Head(Util::Int(d.m_nLoadNode.Value()), StyleTitle);
            Head(Util::Int(d.m_nDispNode.Value()), StyleTitle);
        }
        else
        {
            Head(Util::Fixed(d.m_dLoadLevel.Value() * F(2), 2), StyleTitle);
            Head(Util::Fixed(d.m_dDispLevel.Value() * F(2), 2), StyleTitle);
        }
        EndRow();
    }
    Close();
    Blank();
}

} // namespace Vexal
