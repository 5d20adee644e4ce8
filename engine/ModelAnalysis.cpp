#include "engine/ModelAnalysis.h"

#include "engine/AnalysisRun.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace Vexal::Engine
{

bool AnalysisOutcome::Sound() const
{
    if (refused || failed || termination != 0 || !pushoverFailures.empty()) return false;
    for (const IncrementStatus& i : increments)
        if (!i.Converged()) return false;
    return true;
}

std::vector<std::string> AnalysisOutcome::Problems() const
{
    std::vector<std::string> lines;
    if (refused)
        for (const CheckLine& l : checks.vLines)
            if (l.bError) lines.push_back(l.sText);
    if (failed) lines.push_back(failure);
    for (const IncrementStatus& i : increments)
        if (!i.Converged())
            lines.push_back("Increment " + std::to_string(i.number) + ": termination code " +
                            std::to_string(i.termination) +
                            (i.message.empty() ? std::string() : ": " + i.message));
    lines.insert(lines.end(), pushoverFailures.begin(), pushoverFailures.end());
    return lines;
}

namespace
{

// A stored value in the model's unit of its quantity, with that unit's label.
std::string InUserUnits(const Data::XebData& model, double v, Data::Quantity quantity)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v * model.Units().Factor(quantity),
                                 std::chars_format::general, 4);
    return std::string(buf, r.ptr) + " " + model.Units().Label(quantity, false);
}

} // namespace

// A deflection larger than the pile is long: no p-y curve or beam theory holds there.
std::vector<std::string> ExtremeResultWarnings(const Data::XebData& model)
{
    std::vector<std::string> warnings;
    if (model.m_vNodes.size() < 2) return warnings;
    const double length =
        std::fabs(model.m_vNodes.front().GetLevel() - model.m_vNodes.back().GetLevel());
    double largest = 0.0;
    int at = 0;
    for (std::size_t k = 0; k < model.m_vResults.size(); ++k)
        for (const Data::RuzXebNodeResult& n : model.m_vResults[k].m_vNodeResults)
            if (std::fabs(n.m_dDeflection.Value()) > largest)
            {
                largest = std::fabs(n.m_dDeflection.Value());
                at = static_cast<int>(k) + 1;
            }
    if (largest > length)
        warnings.push_back("WARNING: Result " + std::to_string(at) + ": the largest deflection, " +
                           InUserUnits(model, largest, DIM_DISPLACEMENT) +
                           ", exceeds the length of the pile, " +
                           InUserUnits(model, length, DIM_LENGTH) +
                           ": check the loads, the soil and the sections");
    return warnings;
}

AnalysisOutcome AnalyseModelChecked(Data::XebData& model, const AnalysisOptions& options)
{
    AnalysisOutcome out;
    RegisterEngineStrings();
    if (options.check)
    {
        out.checks = CheckAnalysisData(model);
        if (options.checkSize && out.checks.Ok())
            for (std::string& line :
                 CheckAnalysisSize(model, options.capacity ? *options.capacity : MachineCapacity()))
            {
                out.checks.vLines.push_back({true, std::move(line)});
                out.checks.bErrors = true;
            }
        if (!out.checks.Ok())
        {
            out.refused = true;
            return out;
        }
    }
    out.pushover = model.m_General.GetAnalysisType() != Data::AnalysisType::Standard;
    const auto standard =
        options.pass ? options.pass : CPushoverDriver::StandardAnalysis(options.progress);
    model.m_vResults.clear();
    try
    {
        // Back in stored units on every way out, an exception included.
        Data::ScopedInternalUnits internal(model);
        if (!out.pushover)
        {
            if (options.pass)
                options.pass(model);
            else
                out.termination = RunAnalysisPass(options.progress, model);
        }
        else
        {
            CPushoverDriver driver(&model, standard, options.notifier);
            driver.SetProgress(options.progress);
            driver.LoadTargetsFromModel();
            driver.RunPushover();
            for (const auto& f : driver.FailedPoints())
                out.pushoverFailures.push_back("Pushover point " + std::to_string(f.point) +
                                               " not solved: " + PointOutcomeText(f.outcome));
        }
    }
    catch (const std::exception& e)
    {
        out.failed = true;
        out.failure = e.what();
    }
    catch (...)
    {
        out.failed = true;
        out.failure = "The analysis stopped on an unknown error.";
    }
    if (out.failed)
    {
        // Results of a run that broke off belong to no complete analysis.
        model.m_vResults.clear();
        return out;
    }
    int number = 0;
    for (const Data::RuzXebResult& r : model.m_vResults)
    {
        IncrementStatus s;
        s.number = ++number;
        s.termination = r.m_nTermination.Value();
        if (!r.m_vMessages.empty()) s.message = r.m_vMessages.back();
        if (const std::string why = r.StopReason(); !why.empty()) s.message += ": " + why;
        out.increments.push_back(std::move(s));
    }
    if (!out.pushover && out.termination == 0 && !out.increments.empty())
        out.termination = out.increments.back().termination;
    out.warnings = ExtremeResultWarnings(model);
    return out;
}

} // namespace Vexal::Engine
