#include "app/core/RunOutcome.h"

#include "engine/ModelAnalysis.h"
#include "model/Codes.h"
#include "model/EngineUnits.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"
#include "platform/core/Unit.h"

#include <charconv>
#include <cmath>

namespace Xeb
{

namespace
{
std::string Trimmed(std::string s)
{
    const auto b = s.find_first_not_of(" \t\r\n*");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n*");
    return s.substr(b, e - b + 1);
}

std::string Padded(const std::string& text, int width)
{
    std::string s = text;
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

constexpr int kWIteration = 9, kWDisp = 16, kWNode = 6, kWDispErr = 16, kWPressErr = 16;

// A figure of the log: the given decimals, except that a value they round to nothing keeps
// three significant figures (a small displacement in m is not shown as zero).
std::string LogFigure(double v, int decimals, int width)
{
    using namespace Vexal::FileIO;
    std::string s = FormatFixedWidth(v, decimals);
    if (v != 0.0 && std::isfinite(v) && s.find_first_of("123456789") == std::string::npos)
        s = FormatFixedNonZero(v, decimals, 3);
    return Padded(s, width);
}
} // namespace

RunOutcome OutcomeOfRun(const Vexal::Data::XebData& model)
{
    RunOutcome o;
    if (!model.m_General.IsPushover())
        o.planned = std::max(1, model.m_General.m_nIncrements.Value());
    o.stored = static_cast<int>(model.m_vResults.size());
    for (int i = 0; i < o.stored; ++i)
    {
        const auto& r = model.m_vResults[static_cast<size_t>(i)];
        const Vexal::Engine::IncrementStatus s = Vexal::Engine::StatusOfResult(model, r, i + 1);
        if (s.Converged()) continue;
        IncrementProblem p;
        p.increment = i + 1;
        p.termination = s.termination;
        p.iterationLimit = s.iterationLimit;
        p.errorsLeft = s.errorsLeft;
        if (p.iterationLimit == 0 && !r.m_vMessages.empty())
        {
            p.message = Trimmed(r.m_vMessages.back());
            // What stopped it, as the engine named it (stratum, node, value).
            if (const std::string why = r.StopReason(); !why.empty())
                p.message += (p.message.empty() ? "" : ": ") + why;
        }
        o.problems.push_back(std::move(p));
    }
    return o;
}

std::vector<std::string> RunOutcome::Lines() const
{
    if (Sound()) return {"Analysis Complete"};
    std::vector<std::string> lines;
    lines.push_back("Analysis ended without a converged result for every increment:");
    for (const auto& p : problems)
    {
        std::string line = "  Increment " + std::to_string(p.increment);
        if (p.iterationLimit > 0)
        {
            // Two short lines: the log shows them whole beside the explorers.
            lines.push_back(line + ": " + Vexal::Engine::kNotConvergedAtLimit + " (" +
                            std::to_string(p.iterationLimit) + " iterations)");
            lines.push_back("    left: " + p.errorsLeft);
            continue;
        }
        line += p.termination == Vexal::Data::ToStored(Vexal::Data::Termination::NoConvergence)
                    ? " did not converge"
                    : " ended with termination code " + std::to_string(p.termination);
        if (!p.message.empty()) line += ": " + p.message;
        lines.push_back(line);
    }
    if (stored < planned)
        lines.push_back(stored + 1 == planned
                            ? "  Increment " + std::to_string(planned) + " was not analysed."
                            : "  Increments " + std::to_string(stored + 1) + " to " +
                                  std::to_string(planned) + " were not analysed.");
    return lines;
}

IterationLogUnits IterationLogUnitsOf(const Vexal::Data::CUnit& units)
{
    IterationLogUnits u;
    u.displacement = units.Label(Vexal::DIM_DISPLACEMENT);
    u.displacementPerMetre = units.Conversion(Vexal::DIM_DISPLACEMENT);
    u.pressure = units.Label(Vexal::DIM_PRESSURE);
    u.pressurePerPascal = units.Conversion(Vexal::DIM_PRESSURE);
    return u;
}

std::string IterationLogHeading(const IterationLogUnits& u)
{
    return Padded("Iteration", kWIteration) + Padded("Largest inc.", kWDisp) +
           Padded("Node", kWNode) + Padded("Displacement", kWDispErr) +
           Padded("Pressure", kWPressErr) + "\n" + Padded("", kWIteration) +
           Padded("displ. (" + u.displacement + ")", kWDisp) + Padded("", kWNode) +
           Padded("error (" + u.displacement + ")", kWDispErr) +
           Padded("error (" + u.pressure + ")", kWPressErr);
}

std::string IterationLogRow(const double v[5], const IterationLogUnits& u)
{
    // The engine gives the displacement in m, its error in mm and the pressure error
    // in kPa.
    using Vexal::FileIO::FormatFixedWidth;
    using namespace Vexal::Data::Units;
    return FormatFixedWidth(v[0], 0, kWIteration) +
           LogFigure(v[1] * u.displacementPerMetre, 3, kWDisp) + FormatFixedWidth(v[2], 0, kWNode) +
           LogFigure(v[3] * kMetresPerMillimetre * u.displacementPerMetre, 5, kWDispErr) +
           LogFigure(v[4] * kUnitsPerKilo * u.pressurePerPascal, 3, kWPressErr);
}

} // namespace Xeb
