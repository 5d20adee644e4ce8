#pragma once
// The analysis that the progress view runs on a model in stored units.

#include "engine/AnalysisProgress.h"

#include <string>

namespace Vexal::Data
{
class XebData;
}

namespace Vexal::Engine
{
class INotifier;
}

namespace Xeb
{

// Runs a standard or a pushover analysis (by the general data's analysis type) on the
// model, scaled to the engine's units for the run and back on every exit path.
// Returns the termination code of a standard run, 0 after a pushover. The pushover search
// tells its messages to notifier (none when null).
int RunModelAnalysis(Vexal::Data::XebData& model, Vexal::Engine::IAnalysisProgress* progress,
                     Vexal::Engine::INotifier* notifier = nullptr);

} // namespace Xeb
