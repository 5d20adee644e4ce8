/*
 * Builds the report for the pile model as one marked-up string, using the table-format helpers.
 * MakeReportContext gathers the document's model, units, number formats, chosen output item and
 * report switches, and WriteReport runs a fresh ReportWriter over that context. WriteOutput walks
 * a fixed, ordered table of input sections and writes each one that the output item picks alone or
 * that a report switch selects. It then adds the full input, the calculated soil data and the
 * results as the item requires. The helpers share a stripe flag, so each row must be opened with
 * Row or HeadRow and closed with EndRow, and each table must be bracketed by Open and Close.
 */
#include "views/output/report/ReportWriter.h"

#include "document/XebDoc.h"
#include "model/XebData.h"
#include "platform/core/NumberText.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"

#include <algorithm>
#include <cmath>

namespace Vexal
{
using Data::XebData;
using F = CTavFormat;

ReportContext MakeReportContext(const CXebDoc& doc, bool automation, bool stripes)
{
    const Xeb::CPrefData& prefs = doc.Context().prefs;
    ReportContext c;
    c.model = &doc.m_model;
    c.units = &doc.m_model.Units();
    c.decimal = Util::CFormat(6, 1e-30);
    // The preferences set the decimal places used by the decimal format and the significant
    // figures used by Figure when it rewrites numbers in exponent form.
    c.decimal.SetDecimalPlaces(prefs.reportDecimalPlaces, true);
    c.engineering.SetSignificantFigures(prefs.reportSignificantFigures);
    c.outputItem = doc.m_nOutputItem;
    c.switches = doc.m_reportSwitches;
    c.automation = automation;
    c.stripes = stripes;
    // The node section numbers are copied from the document when the context is made, not read
    // again while writing.
    c.nodeSections = doc.GetNodeSectionNumbers();
    return c;
}

std::string WriteReport(const ReportContext& ctx)
{
    ReportWriter w(ctx);
    // The writer is built per call and lives only for this report.
    return w.WriteOutput();
}

ReportWriter::ReportWriter(const ReportContext& ctx) : m_ctx(ctx) {}

// ---- helpers ------------------------------------------------------------------------

double ReportWriter::F(Data::Quantity q) const
{
    // Returns the factor that turns a stored value into the display unit of quantity q; Figure
    // multiplies by it.
    return m_ctx.units->Factor(q);
}

std::string ReportWriter::U(Data::Quantity q) const
{
    return m_ctx.units->Label(q, true, false);
}

std::string ReportWriter::Figure(double stored, Data::Quantity q) const
{
    // Infinite and NaN values keep N's own form, because fixed formatting cannot show them.
    const double v = stored * F(q);
    if (!std::isfinite(v)) return N(v);
    std::string s = N(v);
    // A value that N already writes without an exponent is returned unchanged.
    if (s.find_first_of("eE") == std::string::npos) return s;
    // Plain notation: whole numbers for a large value, the significant figures for a small
    // one, which never shows as zero.
    return FileIO::FormatFixedNonZero(v, 0, m_ctx.engineering.SignificantFigures());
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
    // Even indices are striped: rows 0, 2, 4 get the background tag when stripes are on. The flag
    // is kept so EndRow closes the same tag.
    m_bStripe = index % 2 == 0;
    if (m_ctx.stripes && m_bStripe) m_report += "<backcolor>";
    F::StartTableRow(m_report);
}

void ReportWriter::HeadRow()
{
    // Header rows are never striped, so EndRow emits no closing tag for them.
    m_bStripe = false;
    F::StartTableRow(m_report);
}

void ReportWriter::EndRow()
{
    // The closing tag is written only if Row opened one. The flag is then reset, so the next row
    // starts unstriped unless Row sets it again.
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
    // All titles go into a single header row.
    HeadRow();
    for (std::string_view t : titles)
        Head(t, style);
    EndRow();
}

void ReportWriter::Units(const std::vector<Data::Quantity>& units, int style)
{
    HeadRow();
    for (Data::Quantity u : units)
        Head(U(u), style);
    EndRow();
}

void ReportWriter::StandardTable(std::string_view heading, const std::vector<Column>& columns)
{
    // The column count comes from the column list; the caller writes the rows and must call Close.
    Heading(heading);
    Open(static_cast<int>(columns.size()));
    ColumnHeads(columns);
}

void ReportWriter::ColumnHeads(const std::vector<Column>& columns)
{
    // This writes two header rows, titles first and then units; a column without a quantity gets
    // the label of the empty quantity.
    HeadRow();
    for (const Column& c : columns)
        Head(c.title, StyleTitle);
    EndRow();
    HeadRow();
    for (const Column& c : columns)
        Head(U(c.quantity), StyleUnit);
    EndRow();
}

// ---- the dispatcher -------------------------------------------------------------------

namespace
{
// Where a section appears in the input report.
enum class InInput
{
    // Written only when the output item or its report switch selects it, never by the full input
    // run.
    Never,
    // Written by every full input run.
    Always,
    PushoverOnly, // only for a pushover analysis
};

// The input sections in report order: the output item (an explorer item of the model's
// table) that writes a section alone, the report switch that selects it (0: none) and
// whether the input report holds it. Both the full report and the input report run down
// this table.
struct ReportSection
{
    // The output item that writes this section on its own.
    Data::ExplorerItem item;
    // A switch of 0 means the section cannot be selected by switch, only by its item or a full
    // input run.
    int reportSwitch;
    InInput input;
    // Called on the writer through the member pointer.
    void (ReportWriter::*write)();
};

using Item = Data::ExplorerItem;
// The order of this array is the order of sections in the report, both for selection by item or
// switch and for WriteAllInput.
const ReportSection kSections[] = {
    {Item::OutTitles, 0, InInput::Always, &ReportWriter::WriteTitles},
    {Item::OutGeneralData, SwitchGeneral, InInput::Always, &ReportWriter::WriteGeneralData},
    {Item::OutConvergenceControl, SwitchConvergence, InInput::Always,
     &ReportWriter::WriteConvergenceControl},
    {Item::OutPartialFactors, SwitchPartialFactors, InInput::Always,
     &ReportWriter::WritePartialFactors},
    {Item::OutSoilData, SwitchSoil, InInput::Always, &ReportWriter::WriteSoilInputAndKqKc},
    {Item::OutModificationFactors, 0, InInput::Always, &ReportWriter::WriteModificationFactors},
    {Item::OutMomentCurvature, 0, InInput::Always, &ReportWriter::WriteMomentCurvatureCurves},
    {Item::OutSections, SwitchSections, InInput::Always, &ReportWriter::WriteSections},
    {Item::OutPileProperties, SwitchPileProperties, InInput::Always,
     &ReportWriter::WritePileProperties},
    {Item::OutGroundwater, 0, InInput::Never, &ReportWriter::WriteGroundwater},
    {Item::OutPushoverData, SwitchPushoverData, InInput::PushoverOnly,
     &ReportWriter::WritePushoverData},
    {Item::OutLoads, SwitchLoads, InInput::Always, &ReportWriter::WriteAppliedLoads},
    {Item::OutRestraints, SwitchRestraints, InInput::Always, &ReportWriter::WriteRestraints},
    {Item::OutSurcharges, SwitchSurcharges, InInput::Always, &ReportWriter::WriteSurcharges},
    {Item::GeometryAndInitialState, SwitchGeometry, InInput::Always, &ReportWriter::WriteGeometry},
};
} // namespace

std::string ReportWriter::WriteOutput()
{
    // The string is cleared so that a second call does not append to an earlier report.
    m_report.clear();
    // Without a model or units, an empty report is returned.
    if (!m_ctx.model || !m_ctx.units) return m_report;
    const int item = m_ctx.outputItem;

    // The notes come before every table section, including the titles.
    if (m_ctx.Switch(SwitchNotes))
    {
        Heading("Notes");
        Line(Literal(M().Titles().Notes()));
        Blank();
    }
    for (const ReportSection& s : kSections)
        if (item == Data::ToStored(s.item) || (s.reportSwitch > 0 && m_ctx.Switch(s.reportSwitch)))
            (this->*s.write)();
    if (item == ReportAllInput) WriteAllInput();
    auto results = [&]
    {
        // Calculated soil data exists only for generated p-y curves, and it is written before the
        // results.
        if (M().SoilMode() == Data::SoilModel::GeneratedPY) WriteSoilData(1);
        WriteResults();
    };
    // Results are written for the results item, or in automation when the results switch is set.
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
    // The analysis type decides whether the pushover-only sections are included.
    const bool pushover = M().m_General.GetAnalysisType() == Data::AnalysisType::Pushover;
    for (const ReportSection& s : kSections)
        if (s.input == InInput::Always || (s.input == InInput::PushoverOnly && pushover))
            (this->*s.write)();
}

void ReportWriter::WriteSoilInputAndKqKc()
{
    // The soil input comes first so the calculated Kq and Kc table follows it directly.
    WriteSoilData(0);
    WriteCalculatedKqKc();
}

// ---- input sections ----------------------------------------------------------------------

void ReportWriter::WriteTitles()
{
    // The header is added directly instead of through Heading, so the titles section can use its
    // own header arguments.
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
    // Each value goes through Literal before it is placed in the row; the label is a header cell.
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
    // There are three wordings: both loads and displacements, displacements only, or otherwise
    // applied loads only.
    if (g.GetIncrementType() == Data::IncrementType::LoadAndDisplacement)
        line("Increment both applied loads and displacements");
    else
        line(std::string("Increment ") +
             (g.GetIncrementType() == Data::IncrementType::DisplacementOnly ? "displacements"
                                                                            : "applied loads") +
             " only");
    const bool pushover = g.GetAnalysisType() == Data::AnalysisType::Pushover;
    line(pushover ? "Pushover analysis type" : "Standard analysis type");
    // The tolerance and the two iteration loads are printed only for a pushover analysis.
    if (pushover)
    {
        line("Displacement tolerance = " + Q(g.m_dPushoverTolerance.Value(), DIM_DISPLACEMENT) +
             " " + U(DIM_DISPLACEMENT));
        line("First iteration load = " + Q(g.m_dInitialLoad1.Value(), DIM_FORCE) + " " +
             U(DIM_FORCE));
        line("Second iteration load = " + Q(g.m_dInitialLoad2.Value(), DIM_FORCE) + " " +
             U(DIM_FORCE));
    }
    // The layered-soil option applies only to generated p-y curves, so it is shown only in that
    // mode.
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
    line("Maximum displacement error " + U(DIM_DISPLACEMENT) + " = " +
         Q(c.m_dDispTolerance.Value(), DIM_DISPLACEMENT));
    line("Maximum pressure error " + U(DIM_PRESSURE) + " = " +
         Q(c.m_dPressureTolerance.Value(), DIM_PRESSURE));
    line("Damping coefficient  = " + N(c.m_dDamping.Value()));
    line("Maximum incremental deflection " + U(DIM_DISPLACEMENT) + " = " +
         Q(c.m_dMaxIncrementalDisp.Value(), DIM_DISPLACEMENT));
}

void ReportWriter::WritePartialFactors()
{
    const Data::RuzXebPartialFactor& pf = M().m_PartialFactor;
    // No section is written when partial factors are not in use.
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
    // Each load cell pairs the favourable factor, read through Get, with the unfavourable factor,
    // read from its own field, separated by "/ ".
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
    // The table is written only for elastic-plastic soil with at least one stratum whose Kq and Kc
    // are calculated.
    if (M().SoilMode() != Data::SoilModel::ElasticPlastic || !M().HasCalculatedKqKc()) return;
    Heading("Calculated K<sub>q</sub> and K<sub>c</sub> Values");
    Open(4);
    Titles({"Node", "Z/D", "K<sub>q</sub>", "K<sub>c</sub>"}, StyleTitle);
    for (size_t n = 0; n < M().m_vNodes.size(); ++n)
    {
        const int layer = M().GetSoilIndexAtNode(static_cast<int>(n));
        // Soil indices start at 1. An index of 0, or one beyond the strata, has no stratum and is
        // skipped; for example, layer 2 reads m_vSoils[1].
        if (layer < 1 || layer > static_cast<int>(M().m_vSoils.size())) continue;
        if (!M().m_vSoils[static_cast<size_t>(layer - 1)].m_bCalcKqKc.Value()) continue;
        double zd = 0, kq = 0, kc = 0;
        // CalcKqKc writes the depth ratio, Kq and Kc into the three outputs, which are set to zero
        // beforehand.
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
    // The P column has no quantity, so its unit cell uses the empty quantity and its value is
    // converted with it.
    const std::vector<Column> c{{"No."}, {"Level", DIM_LENGTH}, {"P"}};
    StandardTable("Modification Factors", c);
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(Q(list[i].GetLevel(), c[1].quantity));
        Data(Q(list[i].GetFactor(), c[2].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteGroundwater()
{
    const auto& list = M().m_vWater;
    if (list.empty()) return;
    const std::vector<Column> c{{"No."},
                                {"Level", DIM_LENGTH},
                                {"Pressure", DIM_PRESSURE},
                                {"Unit wt of water", DIM_UNIT_WEIGHT}};
    StandardTable("Groundwater", c);
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(Q(list[i].GetLevel(), c[1].quantity));
        Data(Q(list[i].GetPressure(), c[2].quantity));
        Data(Q(list[i].GetUnitWeight(), c[3].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteSurcharges()
{
    const auto& list = M().m_vSurcharges;
    if (list.empty()) return;
    const std::vector<Column> c{{"No."}, {"Level", DIM_LENGTH}, {"Pressure", DIM_PRESSURE}};
    StandardTable("Surcharges", c);
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(Q(list[i].GetLevel(), c[1].quantity));
        Data(Q(list[i].GetPressure(), c[2].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteRestraints()
{
    const auto& list = M().m_vRestraints;
    if (list.empty()) return;
    const std::vector<Column> c{{"No."},
                                {"Node"},
                                {"Lateral Stiffness", DIM_FORCE_PER_LENGTH},
                                {"Rotational Stiffness", DIM_ROTATIONAL_STIFFNESS}};
    StandardTable("Restraints", c);
    for (size_t i = 0; i < list.size(); ++i)
    {
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(Util::Int(list[i].GetNode()));
        Data(Q(list[i].GetLateralStiffness(), c[2].quantity));
        Data(Q(list[i].GetRotationalStiffness(), c[3].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteAppliedLoads()
{
    const auto& list = M().m_vLoads;
    // The sums are of absolute values, so opposing loads do not cancel: forces of +5 and -5 sum to
    // 10.
    double sumF = 0, sumM = 0;
    for (const auto& l : list)
    {
        sumF += std::fabs(l.GetForce());
        sumM += std::fabs(l.GetMoment());
    }
    // NaN sums (records without values) compare false: no section.
    if (!(sumF >= 1e-5 || sumM >= 1e-5)) return;
    const bool byNode = M().IsInputByNode();
    // In node mode the second column holds a node number and has no unit.
    const std::vector<Column> c{{"No."},
                                byNode ? Column{"Node"} : Column{"Level", DIM_LENGTH},
                                {"Force", DIM_FORCE},
                                {"Moment", DIM_MOMENT},
                                {"Displacement", DIM_DISPLACEMENT}};
    StandardTable("Applied Loads and Displacements", c);
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& l = list[i];
        // A load whose force and moment are both below 1e-5 is skipped but keeps its index, so the
        // numbers can jump, for example 1 then 3.
        if (!(std::fabs(l.GetForce()) >= 1e-5 || std::fabs(l.GetMoment()) >= 1e-5)) continue;
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(byNode ? Util::Int(l.GetNode()) : Q(l.GetLevel(), c[1].quantity));
        Data(Q(l.GetForce(), c[2].quantity));
        Data(Q(l.GetMoment(), c[3].quantity));
        Data(Q(l.GetSoilDisplacement(), c[4].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WriteGeometry()
{
    const std::vector<Column> c{{"Node"},
                                {"Level", DIM_LENGTH},
                                {"Soil"},
                                {"EI", DIM_BENDING_STIFFNESS},
                                {"Effective Width", DIM_LENGTH},
                                {"Water Pressure", DIM_PRESSURE},
                                {"Soil Disp", DIM_DISPLACEMENT}};
    StandardTable("Geometry and Initial state", c);
    // Every node gets a row; its soil index is printed as stored, so 0 means no stratum.
    for (size_t i = 0; i < M().m_vNodes.size(); ++i)
    {
        const int n = static_cast<int>(i);
        Row(n);
        Data(Util::Int(n + 1));
        Data(Q(M().m_vNodes[i].GetLevel(), c[1].quantity));
        Data(Util::Int(M().GetSoilIndexAtNode(n)));
        Data(Q(M().GetEIAtNode(n), c[3].quantity));
        Data(Q(M().GetWidthAtNode(n), c[4].quantity));
        Data(Q(M().GetWaterPressureAtNode(n), c[5].quantity));
        Data(Q(M().GetSoilDisplacementAtNode(n), c[6].quantity));
        EndRow();
    }
    Close();
}

void ReportWriter::WritePushoverData()
{
    const Data::RuzXebGeneral& g = M().m_General;
    // The flag is set before the empty check, so it reflects the curve type even when no table is
    // written.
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
    const Data::Quantity target = m_bDisplacementControl ? DIM_DISPLACEMENT : DIM_FORCE;
    // In node mode the level columns hold node numbers, so their unit cells use the quantity
    // without dimension.
    const Data::Quantity level = byNode ? DIM_NONE : DIM_LENGTH;
    HeadRow();
    Head("", StyleRowLabel);
    Head(U(target), StyleTitle);
    Head(U(level), StyleTitle);
    Head(U(level), StyleTitle);
    EndRow();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& d = list[i];
        Row(static_cast<int>(i));
        // The rows of this table are numbered from 0 and written as header cells.
        Head(Util::Int(static_cast<long long>(i)), StyleRowLabel);
        // The target column shows the displacement or the load, depending on the curve type, in
        // the unit from the header.
        Head(Q(m_bDisplacementControl ? d.m_dDisplacement.Value() : d.m_dLoad.Value(), target),
             StyleTitle);
        if (byNode)
        {
            Head(Util::Int(d.m_nLoadNode.Value()), StyleTitle);
            Head(Util::Int(d.m_nDispNode.Value()), StyleTitle);
        }
        else
        {
            Head(Q(d.m_dLoadLevel.Value(), level), StyleTitle);
            Head(Q(d.m_dDispLevel.Value(), level), StyleTitle);
        }
        EndRow();
    }
    Close();
    Blank();
}

} // namespace Vexal
