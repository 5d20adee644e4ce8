#include "app/core/RunOutcome.h"

#include "model/Codes.h"
#include "model/XebData.h"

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

// Right-aligned in width, with the given decimals (independent of the locale).
std::string Column(double v, int width, int decimals)
{
    char buf[64];
    std::string s;
    if (!std::isfinite(v))
        s = std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    else
    {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        s.assign(buf, r.ptr);
    }
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string Padded(const std::string& text, int width)
{
    std::string s = text;
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

constexpr int kWIteration = 9, kWDisp = 16, kWNode = 6, kWDispErr = 16, kWPressErr = 16;
} // namespace

// The iteration number that starts an iteration line of the log ("  300\t..."), or -1.
int IterationOfLine(const std::string& line)
{
    const auto tab = line.find('\t');
    if (tab == std::string::npos) return -1;
    const auto b = line.find_first_not_of(' ');
    if (b >= tab) return -1;
    int n = -1;
    auto r = std::from_chars(line.data() + b, line.data() + tab, n);
    return r.ec == std::errc() && r.ptr == line.data() + tab ? n : -1;
}

RunOutcome OutcomeOfRun(const Vexal::Data::XebData& model)
{
    RunOutcome o;
    int limit = model.m_Converge.m_nMaxIterations.Value();
    if (limit < 1) limit = 50;
    if (!model.m_General.IsPushover())
        o.planned = std::max(1, model.m_General.m_nIncrements.Value());
    o.stored = static_cast<int>(model.m_vResults.size());
    for (int i = 0; i < o.stored; ++i)
    {
        const auto& r = model.m_vResults[static_cast<size_t>(i)];
        const bool completed =
            r.m_nTermination.Value() == Vexal::Data::ToStored(Vexal::Data::Termination::Completed);
        int linesAtLimit = 0;
        for (const auto& m : r.m_vMessages)
            if (IterationOfLine(m) == limit) ++linesAtLimit;
        // A converged increment has one line at the limit at most (its final pass).
        const bool atLimit = completed && linesAtLimit >= 2;
        if (completed && !atLimit) continue;
        IncrementProblem p;
        p.increment = i + 1;
        p.termination = r.m_nTermination.Value();
        if (atLimit)
        {
            p.iterationLimit = limit;
            o.problems.push_back(std::move(p));
            continue;
        }
        if (!r.m_vMessages.empty()) p.message = Trimmed(r.m_vMessages.back());
        // What stopped it, as the engine named it (stratum, node, value).
        if (const std::string why = r.StopReason(); !why.empty())
            p.message += (p.message.empty() ? "" : ": ") + why;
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
            lines.push_back(line + " did not converge within " + std::to_string(p.iterationLimit) +
                            " iterations (its results are those of the last iteration)");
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
    return Column(v[0], kWIteration, 0) + Column(v[1] * u.displacementPerMetre, kWDisp, 3) +
           Column(v[2], kWNode, 0) + Column(v[3] * 0.001 * u.displacementPerMetre, kWDispErr, 5) +
           Column(v[4] * 1000.0 * u.pressurePerPascal, kWPressErr, 3);
}

} // namespace Xeb
