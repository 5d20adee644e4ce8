/*
 * Answers three help lookups: the page of a context from HelpTopics, where the first match wins
 * and the contents page is the fallback; the context of a view kind; and the book folder, which is
 * the first candidate holding the project file.
 */
#include "app/core/HelpContexts.h"

#include "views/common/ViewKinds.h"

#include <filesystem>

namespace Xeb
{

std::string HelpPageFor(HelpContext context)
{
    for (const auto& t : HelpTopics())
        if (t.context == context) return t.page;
    return kHelpContentsPage;
}

HelpContext HelpContextOfView(int templateNo)
{
    const ViewKind* kind = FindViewKind(templateNo);
    return kind ? kind->helpContext : HelpNone;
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
