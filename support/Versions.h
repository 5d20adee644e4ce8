#pragma once

namespace Zarn
{
// Whether the running system is of the given kind. The kinds name versions of one other
// operating system, so on this one no kind matches and the answer is always false.
bool IsOSVersion(int kind);
} // namespace Zarn
