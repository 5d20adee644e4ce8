#include "app/core/HelpContexts.h"

#include "views/common/ViewKinds.h"

#include <filesystem>

namespace Xeb
{

const std::vector<HelpTopic>& HelpTopics()
{
    static const std::vector<HelpTopic> topics = {
        {2, "data.html#loads"},
        {kHelpContextNoView, "getting-started.html"},
        {5, "data.html#surcharges"},
        {6, "data.html#groundwater"},
        {21, "results.html#tabular"},
        {22, "data.html#partial-factors"},
        {24, "data.html#restraints"},
        {35, "data.html#nodes"},
        {38, "results.html#graphics"},
        {kHelpContextPushoverData, "pushover-data.html"},
        {kHelpContextMomentCurvature, "moment-curvature.html"},
        {41, "soils.html#generated"},
        {45, "soils.html#elastic-plastic"},
        {47, "soils.html#specified"},
        {80, "results.html#pushover"},
        {115, "analysis.html#progress"},
        {129, "data.html#titles"},
    };
    return topics;
}

std::string HelpPageFor(int context)
{
    for (const auto& t : HelpTopics())
        if (t.context == context) return t.page;
    return kHelpContentsPage;
}

int HelpContextOfView(int templateNo)
{
    switch (templateNo)
    {
    case TplGraphics:
        return 38;
    case TplSoil:
        return 45;
    case TplGeneratePY:
        return 41;
    case TplSpecPY:
        return 47;
    case TplWater:
    case TplModFactors:
        return 6;
    case TplRestraint:
        return 24;
    case TplSurcharge:
        return 5;
    case TplLoadDisp:
        return 2;
    case TplNodeLevels:
    case TplPileProps:
    case TplSection:
        return 35;
    case TplPushover:
        return kHelpContextPushoverData;
    case TplMomCurv:
        return kHelpContextMomentCurvature;
    case TplCalcView:
        return 115;
    case TplResults:
    case TplTextInput:
    case TplTextResults:
        return 21;
    case TplPushoverForceDisp:
    case TplPushoverMaxMom:
    case TplPushoverRot:
    case TplPushoverDispForceMom:
        return 80;
    default:
        return 0;
    }
}

std::string HelpBookFolder(const std::string& programPath)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(programPath).parent_path();
    std::error_code ec;
    for (const fs::path& candidate : {dir / "help", dir.parent_path() / "share" / "xeb" / "help"})
        if (fs::is_regular_file(candidate / kHelpProjectFile, ec)) return candidate.string();
    return {};
}

} // namespace Xeb
