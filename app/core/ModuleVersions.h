#pragma once
// The versions the About box lists: each program module with a version block, then the
// libraries the program was built with.

#include <string>
#include <vector>

namespace Xeb
{

// The program modules, in the order the About box lists them.
const std::vector<std::string>& ProgramModules();

// "<module> <file version>" for each module of ProgramModules() found in programFolder
// with a readable version block; modules without one are left out.
std::vector<std::string> ModuleVersionLines(const std::string& programFolder);

// "<library> <version>" for the libraries of the headless core.
std::vector<std::string> LibraryVersionLines();

} // namespace Xeb
