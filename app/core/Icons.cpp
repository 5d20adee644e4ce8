/*
 * Finds an embedded icon by exact name through a linear search.
 */
#include "app/core/Icons.h"

namespace Xeb
{

const char* IconSvg(const std::string& name)
{
    for (const auto& icon : EmbeddedIcons())
        if (name == icon.name) return icon.svg;
    return nullptr;
}

} // namespace Xeb
