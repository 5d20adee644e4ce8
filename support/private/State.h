#pragma once
// Process-wide state shared by the library's sources.
#include <atomic>
#include <string>

namespace Zarn::Detail
{
// Depth of diagnostics and reports being made on this thread; a check that fails while
// one is being made writes one line to standard error instead of reporting again.
struct ReentryGuard
{
    ReentryGuard();
    ~ReentryGuard();
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    static int Depth();
};

// Resets of the sources' own statics, for the library's test seam.
void ResetDiagnostics();
void ResetLocator();
void ResetVersionBlock();
void ResetRedirections();
void RemoveCrashHandler();
// The module file's cached path ("" until first asked).
std::string ModuleFile();
} // namespace Zarn::Detail
