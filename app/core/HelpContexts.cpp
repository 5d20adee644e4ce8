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
    const ViewKind* kind = FindViewKind(templateNo);
    return kind ? kind->helpContext : 0;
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
