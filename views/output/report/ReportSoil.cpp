// The soil part of the report: the strata or curves of the model's soil mode,
// and for a generated-curve analysis the calculated p-y curves, the
// layered-soil adjustments of the first increment and the API sand
// coefficients with their warning.
#include "model/SoilTypes.h"
#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"
#include "views/output/report/ReportWriter.h"

#include <cmath>

namespace Vexal
{
namespace
{
using Data::SoilParam;

// The row of a stratum's type in the generated soil model; nullptr for a stratum
// without one of its types.
const Data::SoilTypeRow* GeneratedRow(const Data::RuzXebSoil& s)
{
    // An unknown stored type, and a known type that is not part of the generated model, both give
    // null. The caller then prints the type number and dashes for it.
    const Data::SoilTypeRow* row = Data::FindSoilType(s.GetSoilType());
    return row && row->generated ? row : nullptr;
}

// The parameter columns of the generated soil table, in order.
constexpr SoilParam kGeneratedColumns[] = {
    SoilParam::Modulus,      SoilParam::CohesionTop, SoilParam::CohesionGradient,
    SoilParam::K0,           SoilParam::K1,          SoilParam::FrictionAngle,
    SoilParam::RockStrength, SoilParam::AlphaR,      SoilParam::Krm,
    SoilParam::Eir};
} // namespace

void ReportWriter::WriteSoilData(int part)
{
    // Part 0 writes the input tables; any other value writes the calculated soil data.
    if (part == 0)
        WriteSoilInput();
    else
        WriteSoilCalculated();
}

void ReportWriter::WriteSoilInput()
{
    const Data::XebData& m = M();
    const Data::SoilModel mode = m.SoilMode();
    const bool byNode = m.IsInputByNode();
    // In node mode the Level column holds a node number, so its unit cell uses the quantity
    // without dimension.
    const Data::Quantity level = byNode ? DIM_NONE : DIM_LENGTH;
    // The heading is chosen before the mode branches, so each soil mode gets exactly one heading.
    Heading(mode == Data::SoilModel::SpecifiedPY ? "Specified P-Y curves" : "Soil Data");

    if (mode == Data::SoilModel::SpecifiedPY)
    {
        // Specified curves are printed as they were entered: the first title follows the input
        // mode, and no node is skipped.
        WriteCurveTables(true, false);
        return;
    }
    if (mode == Data::SoilModel::ElasticPlastic)
    {
        Line("Elastic-plastic soils");
        Blank();
        Line("Factor on soil E value: ");
        // The factor is printed with the report's decimal format, not with a unit conversion.
        Line(Zarn::StringFrom(m.m_General.m_dFactorSoilE.Value(), m_ctx.decimal));
        Blank();
        // Partial factors in use change only the Kq and Kc titles; the values in the rows are
        // printed as stored.
        const bool factored = m.m_PartialFactor.IsUsed();
        auto q = [](SoilParam p)
        { return Data::SoilParamQuantity(Data::SoilModel::ElasticPlastic, p); };
        const Data::Quantity modulus = q(SoilParam::Modulus), weight = q(SoilParam::UnitWeight);
        const Data::Quantity cohesion = q(SoilParam::CohesionTop);
        const Data::Quantity gradient = q(SoilParam::CohesionGradient);
        Open(9);
        Titles({"No.", byNode ? "Top\nnode" : "Level", "E", "Unit wt.", "Phi",
                factored ? "Factored Kq" : "Kq", factored ? "Factored Kc" : "Kc", "c(top)",
                "dc/dz"},
               StyleTitle);
        HeadRow();
        // The unit row is built in three parts so that the Phi column gets a literal degree label
        // between the unit weight and Kq columns.
        for (Data::Quantity u : {Data::Quantity{}, level, modulus, weight})
            Head(U(u), StyleUnit);
        Head("[deg]", StyleUnit);
        // Kq and Kc have no dimension, so their unit cells use empty quantities.
        for (Data::Quantity u : {Data::Quantity{}, Data::Quantity{}, cohesion, gradient})
            Head(U(u), StyleUnit);
        EndRow();
        for (size_t i = 0; i < m.m_vSoils.size(); ++i)
        {
            const Data::RuzXebSoil& s = m.m_vSoils[i];
            Row(static_cast<int>(i));
            Data(Util::Int(static_cast<long long>(i) + 1));
            Data(byNode ? Util::Int(s.m_nTopNode.Value()) : Q(s.m_dTopLevel.Value(), level));
            Data(Q(s.m_dE.Value(), modulus));
            Data(Q(s.GetUnitWeight(), weight));
            // When Kq and Kc are calculated, only the friction angle is shown and the Kq and Kc
            // cells get dashes. Otherwise the friction angle is dashed and the input Kq and Kc are
            // shown. The calculated values appear in the Calculated Kq and Kc table.
            if (s.m_bCalcKqKc.Value())
            {
                Data(N(s.m_dFrictionAngle.Value()));
                Data("-");
                Data("-");
            }
            else
            {
                Data("-");
                Data(N(s.m_dKq.Value()));
                Data(N(s.m_dKc.Value()));
            }
            Data(Q(s.m_dCohesionTop.Value(), cohesion));
            Data(Q(s.m_dCohesionGradient.Value(), gradient));
            EndRow();
        }
        Close();
        return;
    }

    // Generated p-y curves.
    Line(std::string("Soil model : Generated P-Y curves ") +
         (m.m_General.GetLoadCase() == Data::LoadCase::Cyclic ? "for cyclic loads"
                                                              : "for static loads"));
    // The 14 columns are No., level, type and unit weight, followed by the ten parameter columns
    // in kGeneratedColumns order.
    Open(14);
    auto q = [](SoilParam p) { return Data::SoilParamQuantity(Data::SoilModel::GeneratedPY, p); };
    ColumnHeads({{"No."},
                 {byNode ? "Top Node" : "Level", level},
                 {"Type"},
                 {"Unit wt", q(SoilParam::UnitWeight)},
                 {"E50", q(SoilParam::Modulus)},
                 {"C<sub>u</sub> top", q(SoilParam::CohesionTop)},
                 {"dC<sub>u</sub>/dz", q(SoilParam::CohesionGradient)},
                 {"K<sub>0</sub>", q(SoilParam::K0)},
                 {"K<sub>1</sub>", q(SoilParam::K1)},
                 {"Phi", q(SoilParam::FrictionAngle)},
                 {"q<sub>ur</sub>", q(SoilParam::RockStrength)},
                 {"<symbol>a</symbol><sub>r</sub>", q(SoilParam::AlphaR)},
                 {"k<sub>rm</sub>", q(SoilParam::Krm)},
                 {"E<sub>ir</sub>", q(SoilParam::Eir)}});
    const std::string na = " - ";
    for (size_t i = 0; i < m.m_vSoils.size(); ++i)
    {
        const Data::RuzXebSoil& s = m.m_vSoils[i];
        // A stratum without a soil type: no parameters apply.
        const Data::SoilTypeRow* row = GeneratedRow(s);
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(byNode ? Util::Int(s.m_nTopNode.Value()) : Q(s.m_dTopLevel.Value(), level));
        // A stratum whose type has no generated row shows its stored type number in brackets, for
        // example "(type 7)".
        Data(row ? std::string(row->name)
                 : "(type " + std::to_string(Data::ToStored(s.GetSoilType())) + ")");
        Data(Q(s.GetUnitWeight(), q(SoilParam::UnitWeight)));
        for (SoilParam p : kGeneratedColumns)
            Data(row && row->Uses(p) ? Q(Data::SoilParamValue(s, p), row->Use(p).quantity) : na);
        EndRow();
    }
    Close();
}

// The two tables of p-y curve points (1 to 3, then 4 to 6). specified: the
// user's curves (first title by input mode); otherwise the engine's curves,
// one per node, skipping nodes in API sand and above the first layer.
void ReportWriter::WriteCurveTables(bool specified, bool skipNodes)
{
    const Data::XebData& m = M();
    const Data::Quantity p = DIM_FORCE_PER_LENGTH, y = DIM_DISPLACEMENT;
    for (int half = 0; half < 2; ++half)
    {
        Open(7);
        const bool first = half == 0;
        // "Level" appears only in the first table of specified curves entered by level. The second
        // table, and all engine curves, use "Node".
        std::string t0 = (specified && first && !m.IsInputByNode()) ? "Level" : "Node";
        // The first pass names points 1 to 3 and the second names points 4 to 6.
        const std::string n[3] = {Util::Int(half * 3 + 1), Util::Int(half * 3 + 2),
                                  Util::Int(half * 3 + 3)};
        Titles({t0, "P" + n[0], "Y" + n[0], "P" + n[1], "Y" + n[1], "P" + n[2], "Y" + n[2]},
               StyleTitle);
        std::vector<Data::Quantity> units{{}, p, y, p, y, p, y};
        if (!first) units.emplace_back();
        Units(units, StyleUnit);
        for (size_t k = 0; k < m.m_vPYCurves.size(); ++k)
        {
            // The curve index is the node index, and rows are striped by node number, so the
            // stripes follow the node numbers even when rows are skipped.
            const int node = static_cast<int>(k);
            // Nodes in API sand are skipped because their coefficients get their own table; nodes
            // with soil index 0 are skipped because they have no stratum.
            if (skipNodes && (m.IsNodeInApiSand(node) || m.GetSoilIndexAtNode(node) == 0)) continue;
            const Data::RuzCurve& c = m.m_vPYCurves[k];
            Row(node);
            Data(Util::Int(node + 1));
            for (int j = half * 3; j < half * 3 + 3; ++j)
            {
                // A curve with fewer points gets blank cells, so each row keeps seven cells. For
                // example, a 4-point curve fills all three pairs in the first table but only one
                // pair in the second.
                if (j < c.NumPoints())
                {
                    Data(Q(c.Point(j).p, p));
                    Data(Q(c.Point(j).y, y));
                }
                else
                {
                    Data("");
                    Data("");
                }
            }
            EndRow();
        }
        Close();
    }
}

void ReportWriter::WriteSoilCalculated()
{
    const Data::XebData& m = M();
    const Data::Quantity p = DIM_FORCE_PER_LENGTH, weight = DIM_UNIT_WEIGHT;
    // If every soil node lies in API sand, no calculated curves table is written.
    if (!m.AreAllSoilNodesInApiSand())
    {
        Line("CALCULATED Soil P-y curves");
        WriteCurveTables(false, true);

        // The adjustments need a stored result as well as the layered-soil option, and they are
        // read from the first result only.
        if (!m.m_vResults.empty() && m.m_General.m_bLayeredSoil.Value())
        {
            Blank();
            Open(10);
            // The column list is kept in a variable so that each value below is converted with the
            // same quantity that its unit header shows, c[k].quantity.
            const std::vector<Column> c{
                {"Node"},
                {"Original Pu", p},
                {"Integral(Pu*)dy", DIM_FORCE},
                {"Real depth below current layer top node", DIM_LENGTH},
                {"Real effective vertical stress", DIM_STRESS},
                {"Additional adjusted depth above current layer top node", DIM_LENGTH},
                {"Adjusted vertical effective stress", DIM_STRESS},
                {"Adjusted Pu*", p},
                {"Adjusted Pu* (midway above node)", p},
                {"Adjusted Pu* (midway below node)", p}};
            ColumnHeads(c);
            const auto& adj = m.m_vResults.front().m_vPYAdjustments;
            for (size_t n = 0; n < adj.size(); ++n)
            {
                const auto& a = adj[n];
                Row(static_cast<int>(n));
                // Rows are numbered from 1 by adjustment index, which stands for the node.
                Data(Util::Int(static_cast<long long>(n) + 1));
                Data(Q(a.m_dUnadjustedPu.Value(), c[1].quantity));
                Data(Q(a.m_dIntegralPu.Value(), c[2].quantity));
                Data(Q(a.m_dRealDepth.Value(), c[3].quantity));
                Data(Q(a.m_dRealStress.Value(), c[4].quantity));
                Data(Q(a.m_dAdditionalDepth.Value(), c[5].quantity));
                Data(Q(a.m_dAdjustedStress.Value(), c[6].quantity));
                Data(Q(a.m_dAdjustedPu.Value(), c[7].quantity));
                Data(Q(a.m_dAdjustedPuAbove.Value(), c[8].quantity));
                Data(Q(a.m_dAdjustedPuBelow.Value(), c[9].quantity));
                EndRow();
            }
            Close();
        }
    }

    // Without any node in API sand, the coefficient table and its warning are left out.
    if (!m.HasApiSandNode()) return;
    Heading("API (21st Edition) Sand P-Y Curve Coefficients");
    Open(11);
    ColumnHeads({{"Node"},
                 {"C<sub>1</sub>"},
                 {"C<sub>2</sub>"},
                 {"C<sub>3</sub>"},
                 {"<symbol>g</symbol>", weight},
                 {"P<sub>us</sub>", p},
                 {"P<sub>ud</sub>", p},
                 {"P<sub>u</sub>", p},
                 {"A"},
                 {"k", weight},
                 {"H", DIM_LENGTH}});
    const auto& coeffs = m.m_vApiSandCoeffs;
    for (size_t i = 0; i < coeffs.size(); ++i)
    {
        // The coefficients are indexed by node; entries for nodes outside API sand are skipped,
        // but the numbering still follows the node index.
        if (!m.IsNodeInApiSand(static_cast<int>(i))) continue;
        const auto& c = coeffs[i];
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(N(c.m_dC1.Value()));
        Data(N(c.m_dC2.Value()));
        Data(N(c.m_dC3.Value()));
        Data(Q(c.m_dUnitWeight.Value(), weight));
        Data(Q(c.m_dPus.Value(), p));
        Data(Q(c.m_dPud.Value(), p));
        Data(Q(c.m_dPu.Value(), p));
        Data(N(c.m_dA.Value()));
        Data(Q(c.m_dK.Value(), weight));
        Data(Q(c.m_dH.Value(), DIM_LENGTH));
        EndRow();
    }
    Close();
    std::vector<std::pair<int, int>> warn;
    // This fills warn with (node, layer) pairs and returns whether any were found; the warning
    // text and node list are written only in that case.
    if (m.FindApiSandNodesPhi20To29(warn))
    {
        Blank();
        for (const char* l :
             {"WARNING: The following nodes lie in sands whose angle of internal",
              "friction is above 20° but below 29°.  API RP2A 21st Edition does not",
              "provide k coefficients for values in that range.  Xeb calculates such k",
              "coefficients using an angle of internal friction of 29°."})
        {
            Line(l);
            // Each line of the warning text is followed by a blank line.
            Blank();
        }
        Blank();
        for (const auto& [node, layer] : warn)
        {
            // The node is stored from 0 and printed from 1; the layer number is printed as it is
            // stored.
            Line("\tNode " + Util::Int(node + 1) + " in Soil " + Util::Int(layer));
            Blank();
        }
    }
}

} // namespace Vexal
