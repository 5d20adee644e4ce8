/*
 * Runs one analysis of a model and reports how it ended. AnalyseModelChecked checks the data and,
 * if asked, its size. It then clears old results and runs either a standard pass or the pushover
 * driver, inside a scope that scales the model to internal units. StatusOfResult turns each stored
 * result into an IncrementStatus, and ExtremeResultWarnings adds deflection warnings. Sound and
 * Problems read only the flags, lines and increments that AnalyseModelChecked fills.
 */
#include "engine/ModelAnalysis.h"

#include "engine/AnalysisRun.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/ResultExtremes.h"
#include "model/XebData.h"
#include "platform/core/Dimension.h"
#include "platform/core/NumberText.h"

#include <cmath>
#include <exception>
#include <new>

namespace Vexal::Engine
{

// An increment that stopped at the iteration limit has termination Completed, but it still makes
// the outcome unsound through Converged().
bool AnalysisOutcome::Sound() const
{
    if (refused || failed || termination != Data::ToStored(Data::Termination::Completed) ||
        !pushoverFailures.empty())
        return false;
    for (const IncrementStatus& i : increments)
        if (!i.Converged()) return false;
    return true;
}

std::vector<std::string> AnalysisOutcome::Problems() const
{
    std::vector<std::string> lines;
    // Only the error lines of the checks are shown. This includes the out-of-memory line, which is
    // added with its error flag set.
    if (refused)
        for (const CheckLine& l : checks.vLines)
            if (l.bError) lines.push_back(l.sText);
    if (failed) lines.push_back(failure);
    for (const IncrementStatus& i : increments)
        if (!i.Converged())
            lines.push_back("Increment " + std::to_string(i.number) + ": " + i.Describe());
    lines.insert(lines.end(), pushoverFailures.begin(), pushoverFailures.end());
    return lines;
}

namespace
{

// A stored value in the model's unit of its quantity, with that unit's label.
std::string InUserUnits(const Data::XebData& model, double v, Data::Quantity quantity)
{
    return Vexal::FileIO::FormatSignificant(v * model.Units().Factor(quantity), 4) + " " +
           model.Units().Label(quantity, false);
}

} // namespace

std::string IncrementStatus::Describe() const
{
    // The termination code is tested before the iteration limit. For example, code 4 with message
    // "x" gives "termination code 4: x".
    if (termination != Data::ToStored(Data::Termination::Completed))
        return "termination code " + std::to_string(termination) +
               (message.empty() ? std::string() : ": " + message);
    if (iterationLimit > 0)
        return std::string(kNotConvergedAtLimit) + " (" + std::to_string(iterationLimit) +
               " iterations; " + errorsLeft + " left)";
    return "converged";
}

IncrementStatus StatusOfResult(const Data::XebData& model, const Data::RuzXebResult& result,
                               int number)
{
    IncrementStatus s;
    s.number = number;
    s.termination = result.m_nTermination.Value();
    if (!result.m_vMessages.empty()) s.message = result.m_vMessages.back();
    // What stopped it, as the engine named it (stratum, node, value).
    if (const std::string why = result.StopReason(); !why.empty()) s.message += ": " + why;
    // A result that did not complete keeps iterationLimit 0. It is unconverged through its
    // termination alone.
    if (s.termination != Data::ToStored(Data::Termination::Completed)) return s;
    const std::vector<Data::RuzIterationFigures> figures =
        result.IterationFigures(model.Units().Factor(DIM_DISPLACEMENT));
    const std::size_t k = figures.size();
    // The limit is recognised when the last two iteration figures share one iteration number.
    // Figures ending 25, 25 give iterationLimit 25; figures ending 7, 8, or fewer than two
    // figures, leave the increment converged.
    if (k < 2 || figures[k - 1].iteration != figures[k - 2].iteration) return s;
    s.iterationLimit = figures[k - 1].iteration;
    s.displacementError = figures[k - 1].displacementError;
    s.pressureError = figures[k - 1].pressureError;
    s.errorsLeft = "displacement error " +
                   InUserUnits(model, s.displacementError, DIM_DISPLACEMENT) +
                   " and pressure error " + InUserUnits(model, s.pressureError, DIM_PRESSURE);
    return s;
}

// A deflection larger than the pile is long: no p-y curve or beam theory holds there.
std::vector<std::string> ExtremeResultWarnings(const Data::XebData& model)
{
    std::vector<std::string> warnings;
    // With fewer than two nodes there is no length to compare, so no warning is given.
    if (model.m_vNodes.size() < 2) return warnings;
    // Taking the absolute value of the level difference makes the result independent of which end
    // is listed first.
    const double length =
        std::fabs(model.m_vNodes.front().GetLevel() - model.m_vNodes.back().GetLevel());
    const Data::ResultExtreme extreme =
        Data::ExtremesOfResults(model.m_vResults, Data::ResultQuantity::Deflection, 0,
                                static_cast<int>(model.m_vResults.size()) - 1)
            .Largest();
    const double largest = std::fabs(extreme.value);
    // The increment index is 0-based; the message numbers results from 1, as IncrementStatus does.
    const int at = extreme.increment + 1;
    // For example, a pile 20 long with a largest deflection of 25 at index 2 warns about "Result
    // 3".
    if (extreme.Found() && largest > length)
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
        // Size is checked only when the data checks pass. Each size line becomes an error and sets
        // bErrors, so the model is refused.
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
            // The refusal comes before results are cleared, so a refused model keeps its old
            // results.
            return out;
        }
    }
    out.pushover = model.m_General.GetAnalysisType() != Data::AnalysisType::Standard;
    // The standard pass is built for either analysis type, but only the pushover driver uses it. A
    // pass given in the options replaces it there too.
    const auto standard =
        options.pass ? options.pass : CPushoverDriver::StandardAnalysis(options.progress);
    // Results are cleared before the run, so a run that breaks off leaves none of the earlier
    // ones.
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
            // Each unsolved pushover point adds one line, which makes Sound false.
            for (const auto& f : driver.FailedPoints())
                out.pushoverFailures.push_back("Pushover point " + std::to_string(f.point) +
                                               " not solved: " + PointOutcomeText(f.outcome));
        }
    }
    catch (const std::bad_alloc&)
    {
        // Beyond what the estimate foresaw: refused in its words, and nothing of the run
        // is kept (a caller saves no analysed copy of a refused model).
        model.m_vResults.clear();
        // Shrinking also releases the memory the results had reserved.
        model.m_vResults.shrink_to_fit();
        model.m_vPushoverResults.clear();
        out.refused = true;
        out.outOfMemory = true;
        out.checks.bErrors = true;
        // The capacity used is the same one the size check used, or the machine's.
        out.checks.vLines.push_back(
            {true,
             OutOfMemoryLine(model, options.capacity ? *options.capacity : MachineCapacity())});
        return out;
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
    // Both general catches end here; out-of-memory has already returned.
    if (out.failed)
    {
        // Results of a run that broke off belong to no complete analysis.
        model.m_vResults.clear();
        return out;
    }
    // Increments are numbered from 1 in the order of the stored results.
    int number = 0;
    for (const Data::RuzXebResult& r : model.m_vResults)
        out.increments.push_back(StatusOfResult(model, r, ++number));
    // A standard run that reports Completed takes the last increment's code instead. For example,
    // a last increment with code 3 makes the outcome 3. A pushover run keeps its default
    // termination.
    if (!out.pushover && out.termination == Data::ToStored(Data::Termination::Completed) &&
        !out.increments.empty())
        out.termination = out.increments.back().termination;
    // Warnings are read after the scope has restored stored units, which InUserUnits needs to
    // scale correctly.
    out.warnings = ExtremeResultWarnings(model);
    return out;
}

} // namespace Vexal::Engine
