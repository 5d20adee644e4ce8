#include "app/core/AnalysisSteps.h"

#include "engine/ModelAnalysis.h"
#include "model/XebData.h"

#include <stdexcept>

namespace Xeb
{

int RunModelAnalysis(Vexal::Data::XebData& model, Vexal::Engine::IAnalysisProgress* progress,
                     Vexal::Engine::INotifier* notifier)
{
    // The progress view has run the data checks itself, line by line, before Proceed.
    Vexal::Engine::AnalysisOptions options;
    options.check = false;
    options.progress = progress;
    options.notifier = notifier;
    const Vexal::Engine::AnalysisOutcome outcome =
        Vexal::Engine::AnalyseModelChecked(model, options);
    // The view reports a run that broke off by its message.
    if (outcome.failed) throw std::runtime_error(outcome.failure);
    // Out of memory all the same: the line says so with the estimate.
    if (outcome.refused && !outcome.checks.vLines.empty())
        throw std::runtime_error(outcome.checks.vLines.back().sText);
    return outcome.termination;
}

} // namespace Xeb
