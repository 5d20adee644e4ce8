#include "app/core/AnalysisSteps.h"

#include "engine/AnalysisRun.h"
#include "engine/pushover/PushoverDriver.h"
#include "model/XebData.h"

namespace Xeb
{

int RunModelAnalysis(Vexal::Data::XebData& model, Vexal::Engine::IAnalysisProgress* progress,
                     Vexal::Engine::INotifier* notifier)
{
    Vexal::Engine::RegisterEngineStrings();
    Vexal::Data::ScopedInternalUnits internal(model);
    if (model.m_General.GetAnalysisType() == Vexal::Data::AnalysisType::Standard)
        return Vexal::Engine::RunAnalysisPass(progress, model);
    Vexal::Engine::CPushoverDriver driver(
        &model, Vexal::Engine::CPushoverDriver::StandardAnalysis(progress), notifier);
    driver.LoadTargetsFromModel();
    driver.RunPushover();
    return 0;
}

} // namespace Xeb
