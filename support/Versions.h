#pragma once

namespace Zarn
{
// Operating-system facts used by the kind test.
struct OSVersionInfo
{
    enum Platform
    {
        Other,
        NT,
        Win9x
    } platform = Other;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
};

// The answer of the kind table for the given facts.
bool IsOSVersionOf(int kind, const OSVersionInfo& info);
// The kind test for the running system (on Linux: neither platform, so always false).
bool IsOSVersion(int kind);
} // namespace Zarn
