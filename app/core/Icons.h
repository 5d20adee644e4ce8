#pragma once
// The program's own icons (SVG), built into the program from app/icons.

#include <string>
#include <vector>

namespace Xeb
{

struct EmbeddedIcon
{
    const char* name; // file name in app/icons without ".svg"
    const char* svg;
};

const std::vector<EmbeddedIcon>& EmbeddedIcons();
// The SVG text of an icon, or null when there is none of that name.
const char* IconSvg(const std::string& name);

} // namespace Xeb
