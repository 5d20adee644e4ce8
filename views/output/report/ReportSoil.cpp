// The soil part of the report: the strata or curves of the model's soil mode,
// and for a generated-curve analysis the calculated p-y curves, the
// layered-soil adjustments of the first increment and the API sand
// coefficients with their warning.
#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/report/ReportFormat.h"
#include "views/output/report/ReportWriter.h"

#include <cmath>

namespace Vexal
{
namespace
{
std::string SoilTypeName(int type)
{
    static const char* const names[6] = {"Soft Clay",     "Stiff Clay", "Sand (Reese et al.)",
                                         "Sand (API 21)", "Weak Rock",  "Strong Rock"};
    if (type >= 1 && type <= 6) return names[type - 1];
    return "(type " + std::to_string(type) + ")";
}
} // namespace

void ReportWriter::WriteSoilData(int part)
{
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
    const double fWeight = F(Vexal::DIM_UNIT_WEIGHT);
    const double fGradient = F(113) / F(2);
    const std::string uGradient = "[" + m_ctx.units->Label(113, false, false) + "/" +
                                  m_ctx.units->Label(2, false, false) + "]";
    Heading(mode == Data::SoilModel::SpecifiedPY ? "Specified P-Y curves" : "Soil Data");

    if (mode == Data::SoilModel::SpecifiedPY)
    {
        WriteCurveTables(true, false);
        return;
    }
    if (mode == Data::SoilModel::ElasticPlastic)
    {
        Line("Elastic-plastic soils");
        Blank();
        Line("Factor on soil E value: ");
        Line(Zarn::StringFrom(m.m_General.m_dFactorSoilE.Value(), m_ctx.decimal));
        Blank();
        const bool factored = m.m_PartialFactor.IsUsed();
        Open(9);
        Titles({"No.", byNode ? "Top\nnode" : "Level", "E", "Unit wt.", "Phi",
                factored ? "Factored Kq" : "Kq", factored ? "Factored Kc" : "Kc", "c(top)",
                "dc/dz"},
               StyleTitle);
        Units({"", byNode ? "" : U(2), U(113), U(134), "[deg]", "", "", U(113), uGradient},
              StyleUnit);
        for (size_t i = 0; i < m.m_vSoils.size(); ++i)
        {
            const Data::RuzXebSoil& s = m.m_vSoils[i];
            Row(static_cast<int>(i));
            Data(Util::Int(static_cast<long long>(i) + 1));
            Data(byNode ? Util::Int(s.m_nTopNode.Value()) : N(s.m_dTopLevel.Value() * F(2)));
            Data(N(s.m_dE.Value() * F(113)));
            Data(N(s.GetUnitWeight() * fWeight));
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
            Data(N(s.m_dCohesionTop.Value() * F(113)));
            Data(N(s.m_dCohesionGradient.Value() * fGradient));
            EndRow();
        }
        Close();
        return;
    }

    // Generated p-y curves.
    Line(std::string("Soil model : Generated P-Y curves ") +
         (m.m_General.GetLoadCase() == Data::LoadCase::Cyclic ? "for cyclic loads"
                                                              : "for static loads"));
    Open(14);
    Titles({"No.", byNode ? "Top Node" : "Level", "Type", "Unit wt", "E50", "C<sub>u</sub> top",
            "dC<sub>u</sub>/dz", "K<sub>0</sub>", "K<sub>1</sub>", "Phi", "q<sub>ur</sub>",
            "<symbol>a</symbol><sub>r</sub>", "k<sub>rm</sub>", "E<sub>ir</sub>"},
           StyleTitle);
    Units({"", byNode ? "" : U(2), "", U(134), "", U(113), uGradient, "", uGradient, U(201), U(7),
           "", "", U(7)},
          StyleUnit);
    const std::string na = " - ";
    for (size_t i = 0; i < m.m_vSoils.size(); ++i)
    {
        const Data::RuzXebSoil& s = m.m_vSoils[i];
        const Data::SoilType type = s.GetSoilType();
        std::string cells[10] = {na, na, na, na, na, na, na, na, na, na};
        switch (type)
        {
        case Data::SoilType::SoftClay:
        case Data::SoilType::StiffClay:
            cells[0] = N(s.m_dE.Value());
            cells[1] = N(s.m_dCohesionTop.Value() * F(113));
            cells[2] = N(s.m_dCohesionGradient.Value() * fGradient);
            break;
        case Data::SoilType::SandReese:
            cells[3] = N(s.m_dK0.Value());
            cells[4] = N(s.m_dK1.Value() * fGradient);
            cells[5] = N(s.m_dFrictionAngle.Value());
            break;
        case Data::SoilType::SandApi:
            cells[5] = N(s.m_dFrictionAngle.Value());
            break;
        case Data::SoilType::WeakRock:
            cells[6] = N(s.m_dRockStrength.Value() * F(7));
            cells[7] = N(s.m_dAlphaR.Value());
            cells[8] = N(s.m_dKrm.Value());
            cells[9] = N(s.m_dEir.Value() * F(7));
            break;
        case Data::SoilType::StrongRock:
            cells[6] = N(s.m_dRockStrength.Value() * F(7));
            break;
        default:
            break; // a stratum without a soil type: no parameters apply
        }
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(byNode ? Util::Int(s.m_nTopNode.Value()) : N(s.m_dTopLevel.Value() * F(2)));
        Data(SoilTypeName(Data::ToStored(type)));
        Data(N(s.GetUnitWeight() * fWeight));
        for (const std::string& c : cells)
            Data(c);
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
    const double fP = F(Vexal::DIM_FORCE_PER_LENGTH);
    const std::string uP = U(115), uY = U(6);
    for (int half = 0; half < 2; ++half)
    {
        Open(7);
        const bool first = half == 0;
        std::string t0 = (specified && first && !m.IsInputByNode()) ? "Level" : "Node";
        const std::string p[3] = {Util::Int(half * 3 + 1), Util::Int(half * 3 + 2),
                                  Util::Int(half * 3 + 3)};
        Titles({t0, "P" + p[0], "Y" + p[0], "P" + p[1], "Y" + p[1], "P" + p[2], "Y" + p[2]},
               StyleTitle);
        std::vector<std::string> units{"", uP, uY, uP, uY, uP, uY};
        if (!first) units.push_back("");
        Units(units, StyleUnit);
        for (size_t k = 0; k < m.m_vPYCurves.size(); ++k)
        {
            const int node = static_cast<int>(k);
            if (skipNodes && (m.IsNodeInApiSand(node) || m.GetSoilIndexAtNode(node) == 0)) continue;
            const Data::RuzCurve& c = m.m_vPYCurves[k];
            Row(node);
            Data(Util::Int(node + 1));
            for (int j = half * 3; j < half * 3 + 3; ++j)
            {
                if (j < c.NumPoints())
                {
                    Data(N(c.Point(j).p * fP));
                    Data(N(c.Point(j).y * F(6)));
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
    const double fP = F(Vexal::DIM_FORCE_PER_LENGTH);
    const double fWeight = F(Vexal::DIM_UNIT_WEIGHT);
    if (!m.AreAllSoilNodesInApiSand())
    {
        Line("CALCULATED Soil P-y curves");
        WriteCurveTables(false, true);

        if (!m.m_vResults.empty() && m.m_General.m_bLayeredSoil.Value())
        {
            Blank();
            Open(10);
            Titles({"Node", "Original Pu", "Integral(Pu*)dy",
                    "Real depth below current layer top node", "Real effective vertical stress",
                    "Additional adjusted depth above current layer top node",
                    "Adjusted vertical effective stress", "Adjusted Pu*",
                    "Adjusted Pu* (midway above node)", "Adjusted Pu* (midway below node)"},
                   StyleTitle);
            Units({"", U(115), U(1), U(2), U(7), U(2), U(7), U(115), U(115), U(115)}, StyleUnit);
            const auto& adj = m.m_vResults.front().m_vPYAdjustments;
            for (size_t n = 0; n < adj.size(); ++n)
            {
                const auto& a = adj[n];
                Row(static_cast<int>(n));
                Data(Util::Int(static_cast<long long>(n) + 1));
                Data(N(a.m_dUnadjustedPu.Value() * fP));
                Data(N(a.m_dIntegralPu.Value() * F(1)));
                Data(N(a.m_dRealDepth.Value() * F(2)));
                Data(N(a.m_dRealStress.Value() * F(7)));
                Data(N(a.m_dAdditionalDepth.Value() * F(2)));
                Data(N(a.m_dAdjustedStress.Value() * F(7)));
                Data(N(a.m_dAdjustedPu.Value() * fP));
                Data(N(a.m_dAdjustedPuAbove.Value() * fP));
                Data(N(a.m_dAdjustedPuBelow.Value() * fP));
                EndRow();
            }
            Close();
        }
    }

    if (!m.HasApiSandNode()) return;
    Heading("API (21st Edition) Sand P-Y Curve Coefficients");
    Open(11);
    Titles({"Node", "C<sub>1</sub>", "C<sub>2</sub>", "C<sub>3</sub>", "<symbol>g</symbol>",
            "P<sub>us</sub>", "P<sub>ud</sub>", "P<sub>u</sub>", "A", "k", "H"},
           StyleTitle);
    Units({"", "", "", "", U(134), U(115), U(115), U(115), "", U(134), U(2)}, StyleUnit);
    const auto& coeffs = m.m_vApiSandCoeffs;
    for (size_t i = 0; i < coeffs.size(); ++i)
    {
        if (!m.IsNodeInApiSand(static_cast<int>(i))) continue;
        const auto& c = coeffs[i];
        Row(static_cast<int>(i));
        Data(Util::Int(static_cast<long long>(i) + 1));
        Data(N(c.m_dC1.Value()));
        Data(N(c.m_dC2.Value()));
        Data(N(c.m_dC3.Value()));
        Data(N(c.m_dUnitWeight.Value() * fWeight));
        Data(N(c.m_dPus.Value() * fP));
        Data(N(c.m_dPud.Value() * fP));
        Data(N(c.m_dPu.Value() * fP));
        Data(N(c.m_dA.Value()));
        Data(N(c.m_dK.Value() * fWeight));
        Data(N(c.m_dH.Value() * F(2)));
        EndRow();
    }
    Close();
    std::vector<std::pair<int, int>> warn;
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
            Blank();
        }
        Blank();
        for (const auto& [node, layer] : warn)
        {
            Line("\tNode " + Util::Int(node + 1) + " in Soil " + Util::Int(layer));
            Blank();
        }
    }
}

} // namespace Vexal
