#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>

// Seams for the library's tests. The program never calls these.
namespace Zarn::Testing
{
// Puts every switch, cache and singleton back to its state at load (hooks and run mode
// included); removes an installed crash handler.
void ResetLibrary();
// Answers the module file (and so the program folder) with this path; "" goes back to
// the running program.
void SetModuleFile(const std::string& path);
// Replaces the boot-time source; an empty function goes back to /proc/stat.
void SetBootTimeSource(std::function<std::optional<std::time_t>()> source);
// Forgets the cached log paths (the next use builds them anew).
void ResetLogPathCaches();
} // namespace Zarn::Testing
